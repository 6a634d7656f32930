#pragma once
#include "cells/cmcCellCapsule.h"

#include <array>
#include <cstdint>

struct TickMarkPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TickMarkPoint&) const = default;
};

// Where the mark's corner (0, 0) lies inside the middle square: truncated, as the
// selected cells draw it, or rounded to the nearest pixel (halves up), as the flag-bit
// window draws its ticks.
enum class TickOrigin { Truncated, Rounded };

// The filled six-point polygon of the tick mark that marks a selected cell: drawn in the
// middle square of the cell's rectangle, 70 % of its side, offsets within it truncated.
std::array<TickMarkPoint, 6> TickMarkPoints(const CellRect& rect, TickOrigin origin = TickOrigin::Truncated);

// A cell that shows a tick instead of text: the display text becomes empty and, while the
// cell is painted in a known rectangle, the tick is filled in the canvas's font colour
// (the colour the cell's text would have, so a locked cell's tick is olive like its text).
void PaintCellMark(cmcCellCapsule& capsule, TickOrigin origin = TickOrigin::Truncated);
