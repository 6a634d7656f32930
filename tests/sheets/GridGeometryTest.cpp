#include "sheets/GridGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(GridGeometry, CountsShrinkKeepEverythingInRange)
{
    GridGeometry grid;
    grid.SetColCount(6);
    grid.SetRowCount(20);
    grid.SetFixedCols(1);
    grid.SetFixedRows(1);
    grid.SetTopRow(15);
    grid.SetLeftCol(4);
    grid.SetCurrent(5, 19);

    grid.SetRowCount(10);
    grid.SetColCount(3);
    EXPECT_EQ(grid.TopRow(), 9);
    EXPECT_EQ(grid.LeftCol(), 2);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.Row(), 9);

    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.FixedRows(), 0);
}

TEST(GridGeometry, FixedCountsAndSizesAreClamped)
{
    GridGeometry grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    grid.SetFixedRows(5);
    grid.SetFixedCols(-1);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(grid.FixedCols(), 0);
    grid.SetColWidth(1, -5);
    grid.SetColWidth(7, 40);
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(7), 0);
    grid.SetDefaultRowHeight(17);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.RowHeight(3), 17);
    EXPECT_EQ(grid.RowHeight(0), GridGeometry::kDefaultRowHeight);
}

} // namespace

namespace {

// Six columns 30, 40, 0, 50, 40, 30 wide (the third hidden), twenty rows 20 high, one
// fixed column and row, a 140 x 110 client scrolled to LeftCol 2 and TopRow 5:
//
//   x:  col 0 [0,30)  col 3 [30,80)  col 4 [80,120)  col 5 [120,150) cut off at 140
//   y:  row 0 [0,20)  row 5 [20,40)  row 6 ... row 9 [100,120) cut off at 110
class ScrolledGrid : public testing::Test {
protected:
    ScrolledGrid()
    {
        grid.SetColCount(6);
        grid.SetRowCount(20);
        const int widths[] = {30, 40, 0, 50, 40, 30};
        for (int col = 0; col < 6; ++col)
            grid.SetColWidth(col, widths[col]);
        for (int row = 0; row < 20; ++row)
            grid.SetRowHeight(row, 20);
        grid.SetFixedCols(1);
        grid.SetFixedRows(1);
        grid.SetClientSize(140, 110);
        grid.SetLeftCol(2);
        grid.SetTopRow(5);
    }

    GridGeometry grid;
};

TEST_F(ScrolledGrid, CellRectsOfFixedVisibleHiddenAndScrolledOutCells)
{
    struct Case {
        int col, row;
        CellRect rect;
    };
    const Case cases[] = {
        {0, 0, {0, 0, 30, 20}},      // fixed corner
        {3, 0, {30, 0, 80, 20}},     // fixed row, first column in view
        {0, 6, {0, 40, 30, 60}},     // fixed column, second row in view
        {4, 7, {80, 60, 120, 80}},   // data cell
        {5, 9, {120, 100, 150, 120}}, // cut off by the client: keeps its whole size
        {2, 6, {}},                   // width 0
        {1, 6, {}},                   // scrolled out to the left
        {3, 4, {}},                   // scrolled out above
        {3, 10, {}},                  // below the client
        {6, 6, {}},                   // out of range
        {-1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(grid.GetCellRect(c.col, c.row), c.rect);
    }
}

TEST_F(ScrolledGrid, MouseToCellTakesFixedAreasAndScrollIntoAccount)
{
    struct Case {
        int x, y;
        GridCoord cell;
    };
    const Case cases[] = {
        {10, 10, {0, 0}},   {29, 19, {0, 0}},   {30, 10, {3, 0}},  // the hidden column 2 is never hit
        {10, 50, {0, 6}},   {50, 50, {3, 6}},   {79, 20, {3, 5}},  {80, 20, {4, 5}},
        {139, 109, {5, 9}}, {140, 50, {}},      {50, 110, {}},     // past the client
        {-1, 10, {}},       {10, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(grid.MouseToCell(c.x, c.y), c.cell);
    }
}

TEST_F(ScrolledGrid, PointsBeyondTheLastColumnAndRowAreNoCell)
{
    grid.SetLeftCol(grid.MaxLeftCol());
    grid.SetTopRow(grid.MaxTopRow());
    // Now columns 4 and 5 end at 100, rows 16 to 19 at 100.
    EXPECT_EQ(grid.MouseToCell(99, 99), (GridCoord{5, 19}));
    EXPECT_EQ(grid.MouseToCell(120, 50), GridCoord{});
    EXPECT_EQ(grid.MouseToCell(50, 105), GridCoord{});
    EXPECT_EQ(grid.UsedWidth(), 100);
    EXPECT_EQ(grid.UsedHeight(), 100);
}

TEST_F(ScrolledGrid, VisibleRangeAndPage)
{
    EXPECT_EQ(grid.VisibleCols(), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(grid.VisibleRows(), (std::vector<int>{0, 5, 6, 7, 8, 9}));
    EXPECT_EQ(grid.PageRows(), 4); // row 9 is cut off
    EXPECT_EQ(grid.PageCols(), 3); // the hidden column 2, then 3 and 4; 5 is cut off
    EXPECT_EQ(grid.FixedWidth(), 30);
    EXPECT_EQ(grid.FixedHeight(), 20);
    EXPECT_EQ(grid.UsedWidth(), 140);
    EXPECT_EQ(grid.UsedHeight(), 110);
}

TEST_F(ScrolledGrid, ColumnsAreSizedOnlyFromTheirRightEdgeInAFixedRow)
{
    struct Case {
        int x, y, col;
    };
    const Case cases[] = {
        {30, 10, 0},  // column 0's edge, where the hidden column 2 also ends
        {27, 0, 0},   {33, 19, 0}, {26, 10, -1}, {34, 10, -1},
        {78, 10, 3},  {82, 10, 3}, {118, 10, 4}, {50, 10, -1},
        {139, 10, -1}, // column 5 ends past the client
        {30, 20, -1}, {80, 50, -1}, // data rows never size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(grid.SizingColAt(c.x, c.y), c.col);
    }
    // Two edges near the point: the nearer one wins, the left one of two as near.
    grid.SetColWidth(4, 4);
    EXPECT_EQ(grid.SizingColAt(83, 10), 4);
    EXPECT_EQ(grid.SizingColAt(82, 10), 3);
}

TEST_F(ScrolledGrid, LargestScrollPositionsStillFillTheClient)
{
    // 90 pixels below the fixed row hold rows 16 to 19; 110 beside the fixed column
    // hold columns 4 and 5 (column 3 would make 120).
    EXPECT_EQ(grid.MaxTopRow(), 16);
    EXPECT_EQ(grid.MaxLeftCol(), 4);
    grid.SetClientSize(140, 1000);
    EXPECT_EQ(grid.MaxTopRow(), 1);
    grid.SetClientSize(140, 10);
    EXPECT_EQ(grid.MaxTopRow(), 19); // not even the last row fits
}

TEST_F(ScrolledGrid, MoveCursorToScrollsTheLeast)
{
    struct Case {
        int col, row;
        bool show;
        int leftCol, topRow;
        bool scrolled;
    };
    const Case cases[] = {
        {4, 7, true, 2, 5, false},   // already wholly in view
        {0, 0, true, 2, 5, false},   // fixed cells never scroll
        {5, 8, true, 4, 5, true},    // cut off on the right: just enough to show it
        {3, 12, true, 2, 9, true},   // below: it becomes the last row in view
        {1, 3, true, 1, 3, true},    // left and above: it becomes the first in view
        {5, 12, false, 2, 5, false}, // without show nothing scrolls
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        grid.SetLeftCol(2);
        grid.SetTopRow(5);
        EXPECT_EQ(grid.MoveCursorTo(c.col, c.row, c.show), c.scrolled);
        EXPECT_EQ(grid.Col(), c.col);
        EXPECT_EQ(grid.Row(), c.row);
        EXPECT_EQ(grid.LeftCol(), c.leftCol);
        EXPECT_EQ(grid.TopRow(), c.topRow);
    }
}

TEST_F(ScrolledGrid, ACellLargerThanTheClientBecomesTheFirstInView)
{
    grid.SetColWidth(5, 500);
    EXPECT_TRUE(grid.MoveCursorTo(5, 5, true));
    EXPECT_EQ(grid.LeftCol(), 5);
    EXPECT_EQ(grid.GetCellRect(5, 5), (CellRect{30, 20, 530, 40}));
}

TEST_F(ScrolledGrid, MovesOutOfRangeChangeNothing)
{
    grid.SetCurrent(3, 6);
    EXPECT_FALSE(grid.MoveCursorTo(6, 6, true));
    EXPECT_FALSE(grid.MoveCursorTo(3, -1, true));
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 6);
}

TEST(GridGeometry, NothingIsInViewWithoutAClientArea)
{
    GridGeometry grid;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    EXPECT_TRUE(grid.VisibleCols().empty());
    EXPECT_EQ(grid.GetCellRect(0, 0), CellRect{});
    EXPECT_EQ(grid.MouseToCell(0, 0), GridCoord{});
    EXPECT_EQ(grid.PageRows(), 1);
}

} // namespace
