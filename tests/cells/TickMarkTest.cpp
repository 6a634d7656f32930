// The tick mark's polygon for given cell rectangles.
#include "cells/TickMark.h"

#include "tests/support/RecordingPainter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TickMarkTest, PointsInTheMiddleSquareTruncated)
{
    struct Case {
        const char* name;
        CellRect rect;
        std::array<TickMarkPoint, 6> points;
        TickOrigin origin = TickOrigin::Truncated;
    };
    const Case cases[] = {
        {"a wide cell", {10, 20, 50, 40}, {{{23, 28}, {23, 31}, {28, 37}, {37, 27}, {37, 25}, {28, 32}}}},
        {"half pixels of centring", {0, 0, 21, 10}, {{{7, 4}, {7, 5}, {9, 8}, {14, 3}, {14, 2}, {9, 6}}}},
        {"a tall cell", {0, 0, 20, 40}, {{{3, 18}, {3, 21}, {8, 27}, {17, 17}, {17, 15}, {8, 22}}}},
        // The origin's half pixel (1.5) rounds up to 2, and every point below it follows.
        {"half pixels, rounded origin", {0, 0, 21, 10}, {{{7, 4}, {7, 6}, {9, 9}, {14, 4}, {14, 3}, {9, 6}}},
         TickOrigin::Rounded},
        {"a wide cell, rounded origin", {10, 20, 50, 40}, {{{23, 28}, {23, 31}, {28, 37}, {37, 27}, {37, 25}, {28, 32}}},
         TickOrigin::Rounded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TickMarkPoints(c.rect, c.origin), c.points);
    }
}

// The painted tick: an empty text, the polygon filled in the font colour, the origin's
// half pixel truncated (a rounded origin would put the second point at y 6).
TEST(PaintCellMarkTest, FillsTheTruncatedTickInTheFontColour)
{
    using testing_support::PaintOp;
    testing_support::RecordingPainter painter;
    painter.SetFontColor(0x008080);
    cmcCellCapsule capsule;
    capsule.DisplayText = "Yes";
    capsule.Canvas = &painter;
    capsule.Rect = CellRect{0, 0, 21, 10};
    PaintCellMark(capsule);
    EXPECT_EQ(capsule.DisplayText, "");
    const auto polygons = painter.OpsOf(PaintOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points,
              (std::vector<platform::PaintPoint>{{7, 4}, {7, 5}, {9, 8}, {14, 3}, {14, 2}, {9, 6}}));
    EXPECT_EQ(polygons[0].colour, 0x008080u);
}

// Shown but not painted, or painted without a rectangle: only the text is emptied.
TEST(PaintCellMarkTest, DrawsNothingWithoutACanvasAndARectangle)
{
    testing_support::RecordingPainter painter;
    struct Case {
        const char* name;
        bool canvas;
        bool rect;
    };
    for (const Case c : {Case{"display only", false, true}, Case{"no rectangle", true, false}}) {
        SCOPED_TRACE(c.name);
        cmcCellCapsule capsule;
        capsule.DisplayText = "Yes";
        if (c.canvas)
            capsule.Canvas = &painter;
        if (c.rect)
            capsule.Rect = CellRect{0, 0, 21, 10};
        PaintCellMark(capsule);
        EXPECT_EQ(capsule.DisplayText, "");
    }
    EXPECT_TRUE(painter.OpsOf(testing_support::PaintOp::Polygon).empty());
}

} // namespace
