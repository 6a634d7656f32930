#pragma once
#include "cells/cmcCellObj.h"

#include <cstdint>

// Bits of clsSheetCellId::Bits.
enum SheetSlotBits : uint8_t {
    kSlotMultiSelect = 0x01, // the cell may be marked together with others
    kSlotMarked = 0x02,
    kSlotHighlighted = 0x04,
};

// One position of a sheet's grid: its cell and the cell's marking state.
struct clsSheetCellId {
    cmcCellObj Cell;
    uint8_t Bits = kSlotMultiSelect;
};
