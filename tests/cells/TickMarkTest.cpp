// The tick mark's polygon for given cell rectangles.
#include "cells/TickMark.h"

#include <gtest/gtest.h>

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

} // namespace
