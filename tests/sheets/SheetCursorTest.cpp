/*
 * Tests SheetCursor on its own, over a SheetSlots array and a GridGeometry, with a SheetStyle
 * choosing the multi-select mode and a callback that records each cell the cursor asks to repaint.
 * MoveTo calls UpdateMarks before SetCurrent, the order the sheet uses. Marked leaves out the
 * current cell.
 */
#include "sheets/SheetCursor.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// A 4 x 4 grid of selectable cells without a window: the cursor alone, marking cells
// one by one (MultiSelect=Cell), with every repaint it asks for recorded.
class SheetCursorTest : public testing::Test {
protected:
    SheetCursorTest()
    {
        slots.Allocate(4, 4, 0);
        grid.SetColCount(4);
        grid.SetRowCount(4);
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                slots.At(col, row).Cell.SecondFlags |= kCellFlagS;
        style.MultiSelect = kMultiSelectCell;
    }

    // As the sheet moves: the marks follow before the grid's current cell does.
    void MoveTo(int col, int row, bool shift)
    {
        cursor.UpdateMarks({col, row}, shift);
        grid.SetCurrent(col, row);
    }

    std::set<std::pair<int, int>> Marked() const
    {
        std::set<std::pair<int, int>> marked;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                if (cursor.IsSelected(col, row) && GridCoord{col, row} != GridCoord{grid.Col(), grid.Row()})
                    marked.insert({col, row});
        return marked;
    }

    SheetSlots slots;
    GridGeometry grid;
    SheetStyle style;
    std::set<std::pair<int, int>> repainted;
    // Declared after the members it refers to, since members are constructed in declaration order.
    SheetCursor cursor{slots, grid, style, [this](int col, int row) { repainted.insert({col, row}); }};
};

TEST_F(SheetCursorTest, AShiftMoveBackShrinksTheBoxAndRepaintsWhatItLeaves)
{
    MoveTo(0, 0, false);
    MoveTo(2, 0, true);
    MoveTo(2, 2, true);
    EXPECT_EQ(Marked().size(), 8u) << "the box from the anchor to (2, 2), less the current cell";

    repainted.clear();
    // The box from the anchor shrinks to 2 x 2, which is four cells less the current one. The five
    // cells it leaves in row 2 and column 2 must be repainted, or they would still look marked.
    MoveTo(1, 1, true);
    using Cells = std::set<std::pair<int, int>>;
    EXPECT_EQ(Marked(), (Cells{{0, 0}, {1, 0}, {0, 1}}));
    for (const auto& left : Cells{{2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2}})
        EXPECT_TRUE(repainted.count(left)) << left.first << "," << left.second << " still looks marked";
    EXPECT_EQ(cursor.Anchor(), (GridCoord{0, 0}));
    ASSERT_TRUE(cursor.MarkedIndexRange().has_value());

    // A move without shift drops every mark.
    MoveTo(3, 3, false);
    EXPECT_TRUE(Marked().empty());
    EXPECT_FALSE(cursor.MarksPresent());
}

} // namespace
