// Where a tool window goes the first time, and which of its states come back.
#include "app/EditWindowPlacement.h"

#include "sheets/GridGeometry.h"

#include <gtest/gtest.h>

namespace {

struct FirstCase {
    const char* name;
    FirstPlacementInput in;
    Rect expected;
};

// A full-HD desktop with a 40-pixel panel at the bottom; the window adds 20 x 60 pixels
// around its sheet area.
constexpr Rect kDesktop{0, 0, 1920, 1040};
constexpr Size kAround{20, 60};

const FirstCase kFirstCases[] = {
    // 1081 / 2 = 540 (toward zero), + 60 = 600 high; centred on the owner; above it there
    // are only 300 pixels, so it stays.
    {"centred on the owner", {400, 1081, kAround, {400, 300, 1000, 700}, kDesktop}, {690, 350, 420, 600}},
    // Centred it would hang below the work area (pulled up to 440); 700 pixels above the
    // owner hold all 600, so it sits right on top of the owner.
    {"moved above the owner", {400, 1080, kAround, {400, 700, 1000, 300}, kDesktop}, {690, 100, 420, 600}},
    {"room above exactly its height", {400, 1080, kAround, {400, 600, 1000, 400}, kDesktop}, {690, 0, 420, 600}},
    {"one pixel short of room above", {400, 1080, kAround, {400, 599, 1000, 400}, kDesktop}, {690, 440, 420, 600}},
    // Centred it would pass the right edge.
    {"kept in the work area", {600, 1080, kAround, {1500, 300, 400, 700}, kDesktop}, {1300, 350, 620, 600}},
    // Wider than the work area: its size stays, its left edge at the area's.
    {"wider than the work area", {2000, 1080, kAround, {400, 300, 1000, 700}, kDesktop}, {0, 350, 2020, 600}},
    // A second monitor right of the first, 900 high: 450 + 60.
    {"on a second monitor", {300, 900, kAround, {2200, 100, 800, 600}, {1920, 0, 1600, 900}}, {2440, 145, 320, 510}},
};

TEST(EditWindowPlacement, FirstOpeningWithoutRecord)
{
    for (const FirstCase& c : kFirstCases) {
        SCOPED_TRACE(c.name);
        const Rect frame = FirstEditWindowFrame(c.in);
        EXPECT_EQ(frame.left, c.expected.left);
        EXPECT_EQ(frame.top, c.expected.top);
        EXPECT_EQ(frame.width, c.expected.width);
        EXPECT_EQ(frame.height, c.expected.height);
    }
}

TEST(EditWindowPlacement, OnlyNormalAndMaximisedStatesComeBack)
{
    const struct {
        Qt::WindowStates shown;
        int32_t stored;
        Qt::WindowStates restored;
    } cases[] = {
        {Qt::WindowNoState, kEditWindowNormal, Qt::WindowNoState},
        {Qt::WindowMaximized, kEditWindowMaximized, Qt::WindowMaximized},
        {Qt::WindowFullScreen, kEditWindowMaximized, Qt::WindowMaximized},
        {Qt::WindowMinimized, kEditWindowMinimized, Qt::WindowNoState},
        // Minimised from maximised: it is out of sight, so it opens normal.
        {Qt::WindowMinimized | Qt::WindowMaximized, kEditWindowMinimized, Qt::WindowNoState},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shown));
        EXPECT_EQ(StoredWindowState(c.shown), c.stored);
        EXPECT_EQ(RestoredWindowState(c.stored), c.restored);
    }
    // Values no window stores.
    for (const int32_t stored : {-1, 3, 7})
        EXPECT_EQ(RestoredWindowState(stored), Qt::WindowNoState) << stored;
}

TEST(EditWindowPlacement, SmallestSheetAreaShowsFixedCellsAndOneMore)
{
    GridGeometry grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    for (const auto& [col, width] : {std::pair{0, 50}, {1, 60}, {2, 70}})
        grid.SetColWidth(col, width);
    grid.SetRowHeight(0, 20);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    const Size least = SheetMinimumClient(grid);
    EXPECT_EQ(least.width, 50 + 60);
    EXPECT_EQ(least.height, 20 + GridGeometry::kDefaultRowHeight);
}

} // namespace
