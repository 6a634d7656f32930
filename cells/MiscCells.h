#pragma once
#include "cells/cmcCellCapsule.h"

#include <cstdint>

class CellCaseTable;

// The row numbers of list sheets, counted from 0 or from 1, and the quarter pillar
// (a grey band along the bottom of a cell).
void RegisterMiscCells(CellCaseTable& cases);

// The band the quarter pillar fills: the bottom three tenths of the cell's height, over
// its full width.
CellRect QuarterPillarRect(const CellRect& cell);
inline constexpr uint32_t kQuarterPillarColour = 0x808080;
