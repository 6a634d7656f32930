/*
 * Checks ClampToWorkArea, which pulls a stored window rectangle back into a work area. A window
 * pushed off any side keeps a 16-pixel strip inside, never starts above the area's top, grows to
 * at least 400 x 200 and shrinks to the area's size. Far right, 5000 becomes 1920 - 16 = 1904; far
 * left, -2000 becomes 0 + 16 - 800 = -784.
 */
#include "app/FormBounds.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    Rect stored;
    Rect expected;
};

// Work area 0,0 1920x1040 (a task bar below).
const Rect kArea{0, 0, 1920, 1040};

const Case kCases[] = {
    {"inside stays", {100, 50, 800, 600}, {100, 50, 800, 600}},
    {"far right keeps 16 px", {5000, 50, 800, 600}, {1904, 50, 800, 600}},
    {"far below keeps 16 px", {100, 3000, 800, 600}, {100, 1024, 800, 600}},
    {"far left keeps 16 px", {-2000, 50, 800, 600}, {-784, 50, 800, 600}},
    {"above the top", {100, -300, 800, 600}, {100, 0, 800, 600}},
    {"zero size grows to the minimum", {100, 50, 0, 0}, {100, 50, 400, 200}},
    {"negative size grows to the minimum", {100, 50, -5, -9}, {100, 50, 400, 200}},
    {"huge size shrinks to the area", {0, 0, 100000, 100000}, {0, 0, 1920, 1040}},
};

} // namespace

TEST(FormBounds, StoredBoundsArePulledBackIntoTheWorkArea)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const Rect r = ClampToWorkArea(c.stored, kArea);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST(FormBounds, WorkAreaWithAnOffsetOrigin)
{
    // A second monitor left of the primary one: the area starts at a negative x.
    const Rect area{-1280, 0, 1280, 1024};
    const Rect r = ClampToWorkArea({-3000, 10, 640, 480}, area);
    // The same rule from a negative origin: -1904 puts the window's right edge at -1264, 16 pixels
    // inside the area's left edge at -1280.
    EXPECT_EQ(r.left, -1280 + 16 - 640);
    EXPECT_EQ(r.top, 10);
}
