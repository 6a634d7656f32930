#pragma once
#include "cells/cmcCellCapsule.h"

#include <array>
#include <cstdint>

struct TickMarkPoint {
    int32_t x = 0;
    int32_t y = 0;

    bool operator==(const TickMarkPoint&) const = default;
};

// The filled six-point polygon of the tick mark that marks a selected cell: drawn in the
// middle square of the cell's rectangle, 70 % of its side, coordinates truncated.
std::array<TickMarkPoint, 6> TickMarkPoints(const CellRect& rect);
