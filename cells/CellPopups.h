#pragma once
#include "cells/cmcCellCapsule.h"

#include <cstdint>
#include <string>

// What the flag-bit window needs to open beside a cell.
struct FlagBitsRequest {
    cmcCellCapsule opener; // the opening cell's capsule; the window answers through it
    // The bits being edited, left-aligned: the number `first` at bit 25, the number
    // first + p at bit 25 - p.
    uint32_t pattern = 0;
    int first = 0;
    int last = 0;
    int headingKind = 0; // how the column headings name the bits
    int displayMode = 0; // 0 a letter, 1 a drawn tick
    std::string sheetKey; // the window's sheet definition; "" for the generated one
    bool modelRules = false; // the model's rule that some bits lock others
};

// The windows a cell opens beside itself. The sheets implement them; a window that
// is closed with a new value answers by running the cell procedure on a copy of the
// opener's capsule, with edit mode 2 and the value as the typed text.
class CellPopups {
public:
    virtual ~CellPopups() = default;
    virtual void OpenFlagBits(const FlagBitsRequest& request) = 0;
};
