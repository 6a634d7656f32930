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
