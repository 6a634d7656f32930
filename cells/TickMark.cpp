#include "cells/TickMark.h"

#include "platform/Painter.h"

#include <algorithm>

namespace {

// The corners of the mark in hundredths of its side.
constexpr std::array<TickMarkPoint, 6> kShape{{{0, 40}, {0, 60}, {40, 100}, {100, 35}, {100, 15}, {40, 70}}};

// left + (width - side) / 2 + 0.15 side + 0.7 side x hundredths / 100, truncated, or with
// the origin (the first three terms) rounded first; worked in two-thousandths so that no
// rounding of fractions moves a point.
int32_t Coordinate(int32_t start, int32_t extent, int32_t side, int32_t hundredths, TickOrigin origin)
{
    const int64_t originScaled = 1000 * int64_t{extent - side} + 300 * int64_t{side};
    const int64_t offsetScaled = 14 * int64_t{side} * hundredths;
    if (origin == TickOrigin::Rounded)
        return static_cast<int32_t>(start + (originScaled + 1000) / 2000 + offsetScaled / 2000);
    return static_cast<int32_t>((2000 * int64_t{start} + originScaled + offsetScaled) / 2000);
}

} // namespace

std::array<TickMarkPoint, 6> TickMarkPoints(const CellRect& rect, TickOrigin origin)
{
    const int32_t width = rect.right - rect.left;
    const int32_t height = rect.bottom - rect.top;
    const int32_t side = std::min(width, height);
    std::array<TickMarkPoint, 6> points;
    std::ranges::transform(kShape, points.begin(), [&](const TickMarkPoint& corner) {
        return TickMarkPoint{Coordinate(rect.left, width, side, corner.x, origin),
                             Coordinate(rect.top, height, side, corner.y, origin)};
    });
    return points;
}

void PaintCellMark(cmcCellCapsule& capsule, TickOrigin origin)
{
    capsule.DisplayText.clear();
    if (!capsule.Canvas || !capsule.Rect)
        return;
    const auto corners = TickMarkPoints(*capsule.Rect, origin);
    std::array<platform::PaintPoint, 6> points;
    std::ranges::transform(corners, points.begin(), [](const TickMarkPoint& p) { return platform::PaintPoint{p.x, p.y}; });
    capsule.Canvas->FillPolygon(points, capsule.Canvas->FontColor());
}
