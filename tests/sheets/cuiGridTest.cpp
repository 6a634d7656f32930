#include "sheets/widgets/cuiGrid.h"

#include "foundation/ColorNames.h"
#include "foundation/FontSpec.h"
#include "platform/Painter.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include "tests/support/SheetCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

// Six columns 40 wide (column 2 hidden), thirty rows 20 high, one fixed column and
// row, in a 200 x 150 viewport without a frame: columns 0, 1, 3, 4 and 5 (cut off at
// 200) and rows 0 to 7 (cut off at 150) are in view.
class GridWidget : public testing::Test {
protected:
    GridWidget() : grid(geometry)
    {
        geometry.SetColCount(6);
        geometry.SetRowCount(30);
        for (int col = 0; col < 6; ++col)
            geometry.SetColWidth(col, col == 2 ? 0 : 40);
        for (int row = 0; row < 30; ++row)
            geometry.SetRowHeight(row, 20);
        geometry.SetFixedCols(1);
        geometry.SetFixedRows(1);
        geometry.SetCurrent(1, 1);
        grid.setFrameShape(QFrame::NoFrame);
        grid.SetScrollBars(false);
        grid.resize(200, 150);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.GeometryChanged();
        grid.onSelectCell = [this](int col, int row, bool& canSelect) {
            chosen.push_back({col, row});
            canSelect = allowChoice;
        };
        grid.onColWidthsChanged = [this] { ++widthChanges; };
    }

    QPoint Centre(int col, int row) const { return testing_support::Centre(geometry.GetCellRect(col, row)); }

    // A move with the buttons held, as the window system sends it during a drag.
    void DragTo(QPoint position)
    {
        QMouseEvent move(QEvent::MouseMove, position, grid.viewport()->mapToGlobal(position), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, from);
        DragTo(to);
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, to);
    }

    GridGeometry geometry;
    cuiGrid grid;
    std::vector<GridCoord> chosen;
    bool allowChoice = true;
    int widthChanges = 0;
};

TEST_F(GridWidget, AClickAsksTheSelectHookOnceAndItsVetoKeepsTheCell)
{
    struct Case {
        bool allow;
        GridCoord current;
    };
    for (const Case& c : {Case{false, {1, 1}}, Case{true, {3, 4}}}) {
        SCOPED_TRACE(c.allow);
        chosen.clear();
        allowChoice = c.allow;
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 4));
        EXPECT_EQ(chosen, (std::vector<GridCoord>{{3, 4}}));
        EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), c.current);
    }
}

TEST_F(GridWidget, ClicksOnFixedCellsOrBeyondTheCellsChooseNothing)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(0, 4));
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), (GridCoord{1, 1}));
}

TEST_F(GridWidget, AProgrammaticMoveRunsTheHookAndScrollsTheLeast)
{
    EXPECT_TRUE(grid.MoveCursorTo(3, 20, true, true));
    EXPECT_EQ(chosen, (std::vector<GridCoord>{{3, 20}}));
    EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), (GridCoord{3, 20}));
    EXPECT_EQ(geometry.TopRow(), 15); // rows 15 to 20 fill the 130 pixels below the fixed row
    EXPECT_EQ(grid.verticalScrollBar()->value(), 15);
    EXPECT_EQ(grid.Anchor(), (GridCoord{3, 20}));

    allowChoice = false;
    EXPECT_FALSE(grid.MoveCursorTo(0, 0, true, true));
    EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), (GridCoord{3, 20}));
    EXPECT_FALSE(grid.MoveCursorTo(6, 0, true, true)); // out of range: not even asked
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(GridWidget, ScrollBarsCountColumnsAndRows)
{
    grid.SetScrollBars(true);
    QApplication::processEvents();
    EXPECT_EQ(geometry.ClientHeight(), grid.viewport()->height()); // the bars take their room
    QScrollBar* vertical = grid.verticalScrollBar();
    EXPECT_EQ(vertical->minimum(), 1);
    EXPECT_EQ(vertical->maximum(), geometry.MaxTopRow());
    EXPECT_GT(vertical->maximum(), 20);
    EXPECT_EQ(vertical->pageStep(), geometry.PageRows());
    vertical->setValue(10);
    EXPECT_EQ(geometry.TopRow(), 10);
    QScrollBar* horizontal = grid.horizontalScrollBar();
    EXPECT_EQ(horizontal->minimum(), 1);
    horizontal->setValue(horizontal->maximum());
    EXPECT_EQ(geometry.LeftCol(), geometry.MaxLeftCol());
    EXPECT_GT(geometry.LeftCol(), 1);
}

TEST_F(GridWidget, AFixedCellCanBeMadeCurrentByTheProgram)
{
    grid.MoveCursorTo(3, 4, true, false);
    EXPECT_TRUE(grid.MoveCursorTo(0, 0, false, true));
    EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), (GridCoord{0, 0}));
    EXPECT_EQ(geometry.TopRow(), 1); // fixed cells never scroll
    EXPECT_EQ(grid.Anchor(), (GridCoord{3, 4}));
}

TEST_F(GridWidget, DraggingAColumnEdgeInAFixedRowSizesTheColumn)
{
    grid.SetColSizing(true);
    const CellRect header = geometry.GetCellRect(3, 0); // column 3 ends at 120
    Drag({header.right - 1, 10}, {header.right + 24, 10});
    EXPECT_EQ(geometry.ColWidth(3), 65);
    EXPECT_GE(widthChanges, 1);
    EXPECT_TRUE(chosen.empty());
}

TEST_F(GridWidget, DraggingAColumnEdgeElsewhereSizesNothing)
{
    struct Case {
        const char* what;
        bool colSizing;
        int y;
    };
    for (const Case& c : {Case{"data row", true, 50}, Case{"sizing off", false, 10}}) {
        SCOPED_TRACE(c.what);
        const int right = geometry.GetCellRect(3, 0).right;
        Drag({right - 1, c.y}, {right + 24, c.y});
        EXPECT_EQ(geometry.ColWidth(3), 40);
        EXPECT_EQ(widthChanges, 0);
    }
}

TEST_F(GridWidget, TheWidthsHookMayCorrectTheDraggedWidth)
{
    grid.SetColSizing(true);
    grid.onColWidthsChanged = [this] { geometry.SetColWidth(3, std::max(geometry.ColWidth(3), 10)); };
    const int right = geometry.GetCellRect(3, 0).right;
    Drag({right, 10}, {right - 38, 10});
    EXPECT_EQ(geometry.ColWidth(3), 10);
}

TEST_F(GridWidget, HoldingTheButtonBelowTheCellsScrollsOnATimerUntilRelease)
{
    std::vector<int> directions;
    grid.onTimedScroll = [&](int direction) { directions.push_back(direction); };
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 4));
    const QPoint below(Centre(3, 4).x(), grid.viewport()->height() + 15);
    DragTo(below);
    QTest::qWait(5 * cuiGrid::kTimedScrollMs);
    ASSERT_GE(directions.size(), 2u);
    for (const int direction : directions)
        EXPECT_EQ(direction, cuiGrid::kScrollDown);

    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    const size_t fired = directions.size();
    QTest::qWait(3 * cuiGrid::kTimedScrollMs);
    EXPECT_EQ(directions.size(), fired);
}

TEST_F(GridWidget, DraggingOverTheCellsMovesTheCursorWithoutTheAnchor)
{
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 2));
    DragTo(Centre(3, 2) + QPoint(5, 0)); // the same cell: not asked again
    DragTo(Centre(4, 5));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(4, 5));
    EXPECT_EQ(chosen, (std::vector<GridCoord>{{3, 2}, {4, 5}}));
    EXPECT_EQ(grid.Anchor(), (GridCoord{3, 2}));
    EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), (GridCoord{4, 5}));
}

TEST_F(GridWidget, KeysGoToTheHookAndCtrlDownScrollsWithoutMovingTheCursor)
{
    std::vector<int> keys;
    grid.onKeyDown = [&](QKeyEvent& event) {
        if (event.key() != Qt::Key_Control) // QTest presses the modifier key itself first
            keys.push_back(event.key());
        return event.modifiers() == Qt::NoModifier;
    };
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(geometry.TopRow(), 1); // the hook handled it
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Down, Qt::Key_Down}));
    EXPECT_EQ(geometry.TopRow(), 2);
    EXPECT_EQ(GridCoord(geometry.Col(), geometry.Row()), (GridCoord{1, 1}));
}

TEST_F(GridWidget, MouseEventsReachTheHooksAfterTheGridsOwnChoice)
{
    std::vector<std::string> calls;
    grid.onSelectCell = [&](int, int, bool&) { calls.push_back("select"); };
    grid.onMouseDown = [&](QMouseEvent& event) { calls.push_back(event.button() == Qt::RightButton ? "right" : "down"); };
    grid.onMouseUp = [&](QMouseEvent&) { calls.push_back("up"); };
    grid.onDblClick = [&](QMouseEvent&) { calls.push_back("double"); };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 4));
    QTest::mouseClick(grid.viewport(), Qt::RightButton, Qt::NoModifier, Centre(4, 4)); // the sheet's to handle
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(3, 4)); // the double click alone
    EXPECT_EQ(calls, (std::vector<std::string>{"select", "down", "up", "right", "up", "double"}));
}

TEST_F(GridWidget, FocusHooksRunOnFocusChanges)
{
    QWidget window;
    grid.setParent(&window);
    QWidget other(&window);
    other.setFocusPolicy(Qt::StrongFocus);
    std::vector<std::string> calls;
    grid.onFocus = [&] { calls.push_back("focus"); };
    grid.onKillFocus = [&] { calls.push_back("kill"); };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    grid.setFocus();
    other.setFocus();
    EXPECT_EQ(calls, (std::vector<std::string>{"focus", "kill"}));
    grid.setParent(nullptr);
}

// Paints each cell with its own shade and its coordinates, and keeps the order.
class PaintedGrid : public GridWidget {
protected:
    PaintedGrid()
    {
        grid.SetGridColour(0x00FFFF); // yellow, beyond the cells
        grid.onDrawCell = [this](int col, int row, const CellRect& rect, platform::Painter& painter) {
            painted.push_back({col, row});
            const bool fixed = col < geometry.FixedCols() || row < geometry.FixedRows();
            const platform::PaintRect area{rect.left, rect.top, rect.right, rect.bottom};
            painter.FillRect(area, fixed ? clBtnFace : (GridCoord{col, row} == marked ? 0x00C000u : clWindow));
            painter.Line(rect.left, rect.bottom - 1, rect.right, rect.bottom - 1, 0x808080);
            painter.SetFont(FontSpec{});
            painter.SetFontColor(fixed ? uint32_t{clBtnText} : 0x0000C0u);
            painter.DrawText(rect.left + 4, rect.top + 2, std::to_string(col) + "," + std::to_string(row), area);
        };
    }

    // What the window shows of the grid: the backing store, not a fresh paint.
    QImage Shown() const
    {
        return grid.screen()->grabWindow(grid.winId(), 0, 0, grid.width(), grid.height()).toImage();
    }

    std::vector<GridCoord> painted;
    GridCoord marked{-1, -1}; // drawn green
};

TEST_F(PaintedGrid, EveryCellInViewIsPaintedOnceFixedCellsFirst)
{
    grid.viewport()->grab();

    // Columns 0, 1, 3, 4, 5 by rows 0 to 7; the hidden column 2 never.
    ASSERT_EQ(painted.size(), 5u * 8u);
    size_t firstData = 0;
    while (firstData < painted.size() && (painted[firstData].col == 0 || painted[firstData].row == 0))
        ++firstData;
    EXPECT_EQ(firstData, 5u + 7u);
    for (size_t i = firstData; i < painted.size(); ++i) {
        EXPECT_NE(painted[i].col, 0);
        EXPECT_NE(painted[i].row, 0);
    }
    for (const GridCoord& cell : painted)
        EXPECT_NE(cell.col, 2);
}

TEST_F(PaintedGrid, TheClientBeyondTheCellsTakesTheGridColour)
{
    geometry.SetColWidth(5, 20); // the columns now end at 180
    geometry.SetRowCount(5);     // the rows at 100
    grid.GeometryChanged();
    const QImage image = grid.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(190, 50), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(50, 120), QColor(255, 255, 0));
    EXPECT_NE(image.pixelColor(170, 50), QColor(255, 255, 0));
}

TEST_F(PaintedGrid, AnInvalidatedCellIsRepaintedAlone)
{
    QApplication::processEvents();
    painted.clear();
    grid.InvalidateCellAt(3, 4);
    EXPECT_TRUE(painted.empty()); // coalesced, never painted from the call
    QApplication::processEvents();
    EXPECT_EQ(painted, (std::vector<GridCoord>{{3, 4}}));
}

// A scroll by one row moves what is shown and paints only the rows coming into view (and
// a cell invalidated just before, where it now stands); the window then shows what a
// full repaint shows.
TEST_F(PaintedGrid, AScrollByARowPaintsOnlyTheRowsComingIntoView)
{
    for (const int rows : {1, -1}) {
        SCOPED_TRACE(rows);
        marked = {3, 4};
        grid.viewport()->update();
        QApplication::processEvents();
        painted.clear();
        // The mark moves from row 4 to its neighbour, as the cursor would with the step.
        marked = {3, 4 + rows};
        grid.InvalidateCellAt(3, 4 + rows);
        grid.InvalidateCellAt(3, 4);
        QTest::keyClick(&grid, rows > 0 ? Qt::Key_Down : Qt::Key_Up, Qt::ControlModifier);
        QApplication::processEvents();

        // Rows 2..8 in view after the step down (row 8 cut off at 150), rows 1..7 after
        // the step up: the band that comes into view holds two rows.
        const std::vector<int> comingIn = rows > 0 ? std::vector<int>{7, 8} : std::vector<int>{1};
        for (const GridCoord& cell : painted) {
            const bool inBand = std::find(comingIn.begin(), comingIn.end(), cell.row) != comingIn.end();
            const bool invalidated = cell.col == 3 && (cell.row == 4 || cell.row == 4 + rows);
            EXPECT_TRUE(inBand || invalidated || cell.row == 0) << cell.col << "," << cell.row;
        }
        EXPECT_LT(painted.size(), 5u * 4u) << "not the whole view";

        const QImage scrolled = Shown();
        grid.viewport()->update();
        QApplication::processEvents();
        EXPECT_EQ(scrolled, Shown()) << "the step shows what a full repaint shows";
    }
}

// Each cell's text from a table, in the table's font, centred in the cell by its measured
// width as the sheets centre theirs.
struct CellTexts {
    std::map<std::pair<int, int>, std::string> texts; // by column and row
    FontSpec font;

    void DrawIn(cuiGrid& target)
    {
        target.onDrawCell = [this](int col, int row, const CellRect& rect, platform::Painter& painter) {
            const platform::PaintRect area{rect.left, rect.top, rect.right, rect.bottom};
            painter.FillRect(area, clWindow);
            painter.SetFont(font);
            painter.SetFontColor(0x0000C0);
            const std::string& text = texts[{col, row}];
            const int x = rect.left + (area.Width() - painter.TextWidth(text)) / 2;
            const int y = rect.top + (area.Height() - painter.TextHeight(text)) / 2;
            painter.DrawText(x, y, text, area);
        };
    }
};

// The grid keeps what its cells' text measured from one paint to the next; after a change
// of a text, the font or a column's width it shows what a grid painting for the first
// time shows.
TEST_F(GridWidget, ARepaintShowsTheChangedTextFontAndWidthAsAFirstPaint)
{
    CellTexts cells;
    for (int col = 0; col < 6; ++col)
        for (int row = 0; row < 30; ++row)
            cells.texts[{col, row}] = std::to_string(col * 100 + row) + ".5";
    cells.DrawIn(grid);
    grid.viewport()->grab();
    const std::function<void()> changes[] = {
        [&] { cells.texts[{3, 4}] = "WWW"; },
        [&] { cells.font.style = fsBold; },
        [&] { cells.font.height = -15; },
        [&] { geometry.SetColWidth(3, 70); },
        [&] { cells.texts[{3, 4}] = "105.5"; }, // shown before, in another cell
        [&] { cells.font = FontSpec{}; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        changes[i]();
        grid.GeometryChanged();
        const QImage shown = grid.viewport()->grab().toImage();
        cuiGrid fresh(geometry);
        fresh.setFrameShape(QFrame::NoFrame);
        fresh.SetScrollBars(false);
        cells.DrawIn(fresh);
        fresh.resize(grid.size());
        EXPECT_EQ(shown, fresh.viewport()->grab().toImage());
    }
}

} // namespace
