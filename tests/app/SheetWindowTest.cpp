// The sheets of the real main window, driven as a person drives them: typing into the
// channel list, moving with the keys and the wheel, marking rows, the cell's pop-up
// menu, resizing a column, leaving a sheet with an edit open, and a settings sheet.
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"

#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ListLayout.h"
#include "image/datCh.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/cuiToolBar.h"
#include "sheets/widgets/iuiTree.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Cells by column and row in failure messages.
static void PrintTo(const GridCoord& at, std::ostream* out) { *out << "(col " << at.col << ", row " << at.row << ")"; }

namespace {

using testing_support::ProgramHarness;

constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
constexpr const char* kBeepSheet = "[St_Channels]GI_Sheet_Set_Beep";
constexpr const char* kChannelListWidths = "Display/ChannelList/colwidth";
// Room for calls beside painting each cell in view once, such as questions about the
// current cell.
constexpr int kFewMoreCalls = 16;
// Where the beep level is kept in the image.
constexpr int64_t kBeepLevelAddress = 0xD308;

// Watches a widget for its first new child: the moment a new sheet's window is made.
class FirstChildProbe : public QObject {
public:
    explicit FirstChildProbe(std::function<void()> onChild) : onChild_(std::move(onChild)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && onChild_)
            std::exchange(onChild_, {})();
        return false;
    }

private:
    std::function<void()> onChild_;
};

class SheetWindowTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Sheet().GetSheetRef(), kChannelList) << "the first node opens the channel list"; }

    SheetView& View() { return program.ShownSheet(); }
    cuiSheet& Sheet() { return View().Sheet(); }
    cuiGrid& Grid() { return View().Grid(); }

    const TreeNode& NodeOf(const std::string& reference) { return program.NodeOf(reference); }
    void OpenNode(const std::string& reference)
    {
        program.OpenNode(reference);
        ASSERT_EQ(Sheet().GetSheetRef(), reference);
    }

    // Where the open sheet shows the cell of `label` and `index`; {-1, -1} for nowhere.
    GridCoord CellOf(int32_t label, int32_t index = 0)
    {
        return testing_support::FindCell(Sheet(), label, index).value_or(GridCoord{});
    }
    QPoint CentreOf(GridCoord at) { return testing_support::Centre(Sheet().Grid().GetCellRect(at.col, at.row)); }
    void Click(GridCoord at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Grid().viewport(), button, Qt::NoModifier, CentreOf(at));
    }
    // Types `text` into a cell and presses Enter: the first key opens the editor.
    void TypeInto(GridCoord at, const char* text)
    {
        Click(at);
        QTest::keyClicks(&Grid(), QString::fromLatin1(text, 1));
        QTest::keyClicks(&View().Editor(), QString::fromLatin1(text + 1));
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        program.Settle();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&Grid(), key, modifiers);
    }
    // Turns the wheel over the grid by `notches`; negative turns it towards the user (down).
    void Wheel(int notches)
    {
        const QPoint at = Grid().viewport()->rect().center();
        QWheelEvent event(at, Grid().viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Grid().viewport(), &event);
    }
    // The channel list's row of channel `channel` (its receive frequency's row).
    int RowOf(int channel) { return CellOf(CL_ChL_FreqR, channel).row; }

    static QMenu* ShownMenu()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    // The shown menu's items by their cells' names, each with whether it is enabled.
    static std::map<std::string, bool> ItemStates(const QMenu& menu)
    {
        std::map<std::string, bool> states;
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                states[action->objectName().toStdString()] = action->isEnabled();
        return states;
    }

    // Pops the current cell's menu with the Menu key and clicks `item` in it.
    void ChooseFromCellMenu(const char* item)
    {
        Key(Qt::Key_Menu);
        program.Settle();
        QMenu* menu = ShownMenu();
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        program.Settle();
    }
    QMenu& EditMenu()
    {
        auto* top = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Edit_Top");
        if (!top || !top->menu<QMenu*>())
            throw std::logic_error("the main menu has no Edit menu");
        return *top->menu<QMenu*>();
    }
    // Alt and the access key of the menu bar's `top` item on `widget`, as a person opens
    // its menu from the keys. As its menu drops down, a real menu bar takes the keys with
    // the pop-up reason (offscreen it may not).
    void OpenMenuFrom(QWidget& widget, const QAction& top)
    {
        QTest::keySequence(&widget, QKeySequence::mnemonic(top.text()));
        if (widget.hasFocus()) {
            QFocusEvent away(QEvent::FocusOut, Qt::PopupFocusReason);
            QApplication::sendEvent(&widget, &away);
        }
        program.Settle();
    }
    // Alt+E in English.
    void OpenEditMenuFrom(QWidget& widget)
    {
        const auto* top = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Edit_Top");
        ASSERT_NE(top, nullptr);
        OpenMenuFrom(widget, *top);
    }

    datCh Channel(int index)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kListChannel, index);
        return record;
    }
    // Channel `index` in use, named `name` (five characters) on `frequency`.
    void StoreChannel(int index, const char* name, uint32_t frequency)
    {
        datCh channel = Channel(index);
        channel.RxFreq = frequency;
        channel.TxFreq = frequency;
        channel.Name.fill(0xFF);
        std::copy_n(name, 5, channel.Name.begin());
        channel.Commit();
    }
    int32_t StoredWidth(int col)
    {
        return EnvironService::Current().RegReadInt(kChannelListWidths, std::to_string(col));
    }
    void Screenshot(const char* name, QMenu* menu = nullptr)
    {
        const char* folder = std::getenv("R5520_SCREENSHOT_DIR");
        if (!folder)
            return;
        QImage image = program.Form().grab().toImage();
        if (menu) {
            QPainter painter(&image);
            painter.drawPixmap(program.Form().mapFromGlobal(menu->pos()), menu->grab());
        }
        image.save(QString::fromUtf8(folder) + "/" + name);
    }

    ProgramHarness program;
};

// An empty row takes a typed character to its receive frequency: the cursor lands there
// with the editor holding the character, and Esc leaves the image as it was.
TEST_F(SheetWindowTest, TypingIntoAnEmptyRowsNameStartsItsFrequency)
{
    ASSERT_FALSE(Channel(1).HasData) << "row 2 starts empty";
    cmcEeprom before;
    before.Assign(program.Controller().CurrentImage());
    const GridCoord name = CellOf(CL_ChL_Name, 1);
    ASSERT_GE(name.col, 0);
    Click(name);
    ASSERT_EQ(Sheet().Current(), name);

    Key(Qt::Key_7);
    EXPECT_EQ(Sheet().Current(), CellOf(CL_ChL_FreqR, 1));
    ASSERT_TRUE(View().Editor().isVisible());
    EXPECT_EQ(View().Editor().text(), "7");
    EXPECT_EQ(Sheet().Editor().Cell(), CellOf(CL_ChL_FreqR, 1));

    QTest::keyClick(&View().Editor(), Qt::Key_Escape);
    program.Settle();
    EXPECT_FALSE(View().Editor().isVisible());
    EXPECT_TRUE(Grid().hasFocus());
    EXPECT_TRUE(program.Controller().CurrentImage().Equals(before));
    EXPECT_FALSE(program.Form().isWindowModified());
}

// The keys and the wheel move over the selectable cells: one row, ten rows a page, one
// row a notch, and Right on the last column stays where it is.
TEST_F(SheetWindowTest, KeysAndTheWheelMoveTheCursor)
{
    const int name = CellOf(CL_ChL_Name, 0).col;
    Click({name, RowOf(0)});
    struct Step {
        const char* what;
        std::function<void()> act;
        int channel; // where the cursor is after the step
        int col;
    };
    const int mode = CellOf(CL_ChL_Mode, 0).col;
    ASSERT_EQ(mode, Sheet().Grid().ColCount() - 1);
    const Step steps[] = {
        {"Down", [&] { Key(Qt::Key_Down); }, 1, name},
        {"Up", [&] { Key(Qt::Key_Up); }, 0, name},
        {"Up at the top", [&] { Key(Qt::Key_Up); }, 0, name},
        {"Page Down", [&] { Key(Qt::Key_PageDown); }, 10, name},
        {"a wheel notch down", [&] { Wheel(-1); }, 11, name},
        {"a wheel notch up", [&] { Wheel(1); }, 10, name},
        {"Page Down again", [&] { Key(Qt::Key_PageDown); }, 20, name},
        {"Page Up", [&] { Key(Qt::Key_PageUp); }, 10, name},
        {"Right", [&] { Key(Qt::Key_Right); }, 10, name + 1},
        {"End of the row", [&] { for (int col = name + 1; col < mode; ++col) Key(Qt::Key_Right); }, 10, mode},
        {"Right on the last column", [&] { Key(Qt::Key_Right); }, 10, mode},
        {"Page Down to the end", [&] { for (int page = 0; page < 50; ++page) Key(Qt::Key_PageDown); }, 499, mode},
        {"Down on the last row", [&] { Key(Qt::Key_Down); }, 499, mode},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        program.Settle();
        const GridCoord expected{step.col, RowOf(step.channel)};
        EXPECT_EQ(Sheet().Current(), expected);
        const CellRect rect = Sheet().Grid().GetCellRect(expected.col, expected.row);
        EXPECT_LT(rect.left, rect.right) << "the cursor's cell is in view";
        EXPECT_GE(rect.top, Sheet().Grid().FixedHeight()) << "below the header rows";
        EXPECT_LE(rect.bottom, Grid().viewport()->height());
    }
}

// Shift+Down marks the rows it passes, whole rows on a line-marking sheet; a plain move
// clears them.
TEST_F(SheetWindowTest, ShiftDownMarksWholeRowsAndAPlainMoveClearsThem)
{
    const GridGeometry& grid = Sheet().Grid();
    const int name = CellOf(CL_ChL_Name, 0).col;
    // Whether exactly the rows of channels 0 to marked - 1 show as selected, the
    // current cell aside.
    const auto expectMarked = [&](int marked) {
        for (int channel = 0; channel <= 3; ++channel)
            for (int col = grid.FixedCols(); col < grid.ColCount(); ++col)
                EXPECT_EQ(Sheet().IsCellSelected(col, RowOf(channel)),
                          (channel < marked || GridCoord{col, RowOf(channel)} == Sheet().Current()))
                    << "channel " << channel << ", column " << col;
    };
    const std::pair<const char*, std::function<void()>> plainMoves[] = {
        {"Down", [&] { Key(Qt::Key_Down); }},
        {"a wheel notch", [&] { Wheel(-1); }},
        {"a click", [&] { Click({name, RowOf(5)}); }},
    };
    for (const auto& [what, move] : plainMoves) {
        SCOPED_TRACE(what);
        Click({name, RowOf(0)});
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        program.Settle();
        EXPECT_TRUE(Sheet().Cursor().MarksPresent());
        EXPECT_EQ(Sheet().Current(), (GridCoord{name, RowOf(2)}));
        expectMarked(3);

        move();
        program.Settle();
        EXPECT_FALSE(Sheet().Cursor().MarksPresent());
        expectMarked(0);
    }
}

// The right button and the Menu key pop the cell's menu, built from its PopupMenu; what
// it offers for the marked rows follows the list clipboard.
TEST_F(SheetWindowTest, TheCellsMenuPopsUpWithItsItemsStates)
{
    // Where the menu pops is not pushed aside by the edge of the offscreen screen.
    program.Form().move(0, 0);
    TypeInto(CellOf(CL_ChL_FreqR, 0), "14200");
    TypeInto(CellOf(CL_ChL_FreqR, 1), "7100");

    // Without marks the right button first makes the cell under it current.
    const GridCoord third = CellOf(CL_ChL_Name, 2);
    Click(third, Qt::RightButton);
    program.Settle();
    QMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr) << "the right button pops the menu";
    EXPECT_EQ(Sheet().Current(), third);
    EXPECT_EQ(menu->pos(), Grid().viewport()->mapToGlobal(CentreOf(third))) << "at the mouse";
    QTest::keyClick(menu, Qt::Key_Escape);
    program.Settle();
    EXPECT_EQ(ShownMenu(), nullptr);

    const int name = CellOf(CL_ChL_Name, 0).col;
    Click({name, RowOf(0)});
    Key(Qt::Key_Down, Qt::ShiftModifier);
    program.Settle();
    ASSERT_TRUE(Sheet().Cursor().MarksPresent());

    Click(CellOf(CL_ChL_FreqR, 1), Qt::RightButton);
    program.Settle();
    menu = ShownMenu();
    ASSERT_NE(menu, nullptr) << "the right button pops the menu on a marked row";
    EXPECT_TRUE(Sheet().Cursor().MarksPresent()) << "the click on a marked row keeps the marks";
    Screenshot("sheet_menu.png", menu);
    const std::map<std::string, bool> empty = ItemStates(*menu);
    EXPECT_TRUE(empty.at("CL_PMenu_Edit"));
    EXPECT_TRUE(empty.at("CL_PMenu_Copy"));
    EXPECT_FALSE(empty.at("CL_PMenu_Paste")) << "nothing copied yet";
    EXPECT_TRUE(empty.at("CL_PMenu_Clear"));
    EXPECT_TRUE(empty.at("CL_PMenu_Delete"));
    EXPECT_TRUE(empty.at("CL_Menu_File_Import")) << "the list's CSV file, as in the File menu";
    EXPECT_TRUE(empty.at("CL_Menu_File_Export"));

    QTest::keyClick(menu, Qt::Key_Escape);
    program.Settle();
    EXPECT_EQ(ShownMenu(), nullptr);

    // Two rows on the list clipboard, as Copy leaves them.
    program.Controller().ClipCh().Copy(program.Controller().CurrentImage(), kListChannel, 0, 2);
    Key(Qt::Key_Menu);
    program.Settle();
    menu = ShownMenu();
    ASSERT_NE(menu, nullptr) << "the Menu key pops the menu";
    const std::map<std::string, bool> full = ItemStates(*menu);
    EXPECT_TRUE(full.at("CL_PMenu_Paste")) << "rows were copied";
    EXPECT_EQ(full.size(), empty.size());
    const CellRect current = Sheet().Grid().GetCellRect(Sheet().Current().col, Sheet().Current().row);
    const QPoint at = Grid().viewport()->mapToGlobal(QPoint(current.left, current.bottom));
    const QRect screen = menu->screen()->availableGeometry();
    EXPECT_EQ(menu->pos(), QPoint(std::min(at.x(), screen.right() + 1 - menu->width()), at.y()))
        << "at the current cell, moved left only as far as the screen needs";

    // An item chosen with the mouse goes to the current cell: Edit opens its editor.
    QAction* edit = menu->findChild<QAction*>("CL_PMenu_Edit");
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(edit).center());
    program.Settle();
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_TRUE(View().Editor().isVisible());
    EXPECT_EQ(Sheet().Editor().Cell(), Sheet().Current());
}

// A dragged column width is kept in the settings when the sheet goes and comes back
// with the sheet; the narrowest a drag leaves is 10 pixels.
TEST_F(SheetWindowTest, ADraggedColumnWidthIsStoredAndRestored)
{
    const int name = CellOf(CL_ChL_Name, 0).col;
    const int before = Sheet().Grid().ColWidth(name);
    const auto drag = [&](int by) {
        const CellRect header = Sheet().Grid().GetCellRect(name, 0);
        const QPoint from(header.right, (header.top + header.bottom) / 2);
        QTest::mousePress(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(Grid().viewport(), from + QPoint(by / 2, 0));
        QTest::mouseMove(Grid().viewport(), from + QPoint(by, 0));
        QTest::mouseRelease(Grid().viewport(), Qt::LeftButton, Qt::NoModifier, from + QPoint(by, 0));
        program.Settle();
    };
    drag(40);
    EXPECT_EQ(Sheet().Grid().ColWidth(name), before + 40);

    OpenNode(kBeepSheet);
    EXPECT_EQ(StoredWidth(name), before + 40);
    OpenNode(kChannelList);
    EXPECT_EQ(Sheet().Grid().ColWidth(name), before + 40);

    // No wider than the data area leaves room for.
    drag(2000);
    EXPECT_EQ(Sheet().Grid().ColWidth(name),
              std::min(cuiSheet::kMaxColWidth, Sheet().Grid().ClientWidth() - Sheet().Grid().FixedWidth()));

    drag(3 - Sheet().Grid().ColWidth(name));
    EXPECT_EQ(Sheet().Grid().ColWidth(name), cuiSheet::kMinColWidth);
    OpenNode(kBeepSheet);
    EXPECT_EQ(StoredWidth(name), cuiSheet::kMinColWidth);
}

// A sheet left scrolled to its end comes back in a taller window: its remembered top row
// is only a start, and the rows come down until the next row up would not fit.
TEST_F(SheetWindowTest, ASheetReopenedInATallerWindowFillsItsClient)
{
    constexpr const char* kNetIds = "[St_Channels]GI_Sheet_AleNetId";
    OpenNode(kNetIds);
    QScrollBar* bar = Grid().verticalScrollBar();
    bar->setValue(bar->maximum());
    Key(Qt::Key_End, Qt::ControlModifier);
    program.Settle();
    const GridCoord last = Sheet().Current();
    const int storedTop = Sheet().Grid().TopRow();
    ASSERT_GT(storedTop, Sheet().Grid().FixedRows()) << "a sheet longer than its window";

    OpenNode(kBeepSheet);
    program.Form().resize(program.Form().width(), program.Form().height() + 200);
    program.Settle();
    OpenNode(kNetIds);
    program.Settle();
    Screenshot("reopened-taller.png");

    const GridGeometry& grid = Sheet().Grid();
    EXPECT_EQ(grid.ClientHeight(), Grid().viewport()->height()) << "laid out";
    EXPECT_EQ(Sheet().Current(), last) << "the cursor is remembered";
    EXPECT_LT(grid.TopRow(), storedTop);
    int shown = 0;
    for (int row = 0; row < grid.FixedRows(); ++row)
        shown += grid.RowHeight(row);
    for (int row = grid.TopRow(); row < grid.RowCount(); ++row)
        shown += grid.RowHeight(row);
    ASSERT_GT(grid.TopRow(), grid.FixedRows()) << "still longer than its window";
    EXPECT_GT(shown + grid.RowHeight(grid.TopRow() - 1), grid.ClientHeight())
        << "the band below the last row has no room for the row hidden above, from row " << grid.TopRow();
}

// Leaving a sheet with the editor open keeps the edit: it reaches the image before the
// next sheet's window is made, whether the click on the tree took the focus from the
// editor or the node changed while the editor kept it.
TEST_F(SheetWindowTest, AnOpenEditIsCommittedBeforeTheNextSheetOpens)
{
    const std::function<void(const TreeNode&)> ways[] = {
        [this](const TreeNode& node) { program.ClickTreeNode(node); },
        [this](const TreeNode& node) {
            iuiTree& tree = program.Tree();
            tree.setCurrentItem(tree.ItemOf(node));
            ASSERT_TRUE(View().Editor().hasFocus());
            program.Settle(static_cast<uint32_t>(tree.ChangeDelay()) + 60);
        },
    };
    uint32_t frequency = 7100000;
    for (const auto& leave : ways) {
        SCOPED_TRACE(frequency);
        OpenNode(kChannelList);
        Click(CellOf(CL_ChL_FreqR, 0));
        const std::string typed = std::to_string(frequency / 1000);
        QTest::keyClicks(&Grid(), QString::fromStdString(typed.substr(0, 1)));
        ASSERT_TRUE(View().Editor().isVisible());
        QTest::keyClicks(&View().Editor(), QString::fromStdString(typed.substr(1)));

        uint32_t whenNextSheetCame = 0;
        FirstChildProbe probe([&] { whenNextSheetCame = Channel(0).RxFreq; });
        QWidget* sheetArea = View().parentWidget();
        sheetArea->installEventFilter(&probe);
        leave(NodeOf(kBeepSheet));
        sheetArea->removeEventFilter(&probe);

        EXPECT_EQ(Sheet().GetSheetRef(), kBeepSheet);
        EXPECT_EQ(whenNextSheetCame, frequency);
        EXPECT_EQ(Channel(0).RxFreq, frequency);
        EXPECT_TRUE(program.Form().isWindowModified());
        frequency += 1000000;
    }
}

// Opening the channel list and painting it asks the cell procedure about the cells in
// view, once each, and little else.
TEST_F(SheetWindowTest, OpeningAndPaintingTheChannelListAsksOnlyForTheCellsInView)
{
    OpenNode(kBeepSheet);
    iuiTree& tree = program.Tree();
    const QRect item = tree.visualItemRect(tree.ItemOf(NodeOf(kChannelList)));
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, item.center());
    // The change delay passes: the sheet is built and its window made, not yet painted.
    program.scheduler.AdvanceBy(static_cast<uint32_t>(tree.ChangeDelay()) + 60);
    ASSERT_EQ(Sheet().GetSheetRef(), kChannelList);
    int calls = 0;
    Sheet().SetNotify([&calls](cmcCellCapsule& capsule, CellNotify notify) {
        ++calls;
        return indActiveCell::Proc(capsule, notify);
    });
    program.Settle(); // delivers the first paint

    const GridGeometry& grid = Sheet().Grid();
    const int visibleCells = static_cast<int>(grid.VisibleCols().size() * grid.VisibleRows().size());
    ASSERT_GT(visibleCells, 6 * 10);
    EXPECT_GE(calls, visibleCells - grid.ColCount() * grid.FixedRows()) << "every cell in view was painted";
    EXPECT_LE(calls, visibleCells + kFewMoreCalls);
}

// A settings sheet: Space steps the value, and the image holds the new value.
TEST_F(SheetWindowTest, ASettingSteppedWithSpaceReachesTheImage)
{
    OpenNode(kBeepSheet);
    const uint8_t before = program.Controller().CurrentImage().GetByte(kBeepLevelAddress);
    const GridCoord level = CellOf(CL_SetM_BeepLv, 0);
    ASSERT_GE(level.col, 0);
    Click(level);
    Key(Qt::Key_Space);
    program.Settle();
    const uint8_t after = program.Controller().CurrentImage().GetByte(kBeepLevelAddress);
    EXPECT_EQ(after, before >= 50 ? 0 : before + 1);
    EXPECT_EQ(Sheet().Current(), level);
    EXPECT_TRUE(program.Form().isWindowModified());
    EXPECT_FALSE(View().Editor().isVisible());
}

// The editor's own menu (right button) is part of editing: it neither commits nor closes
// the editor, so what it pastes lands in the text being edited.
TEST_F(SheetWindowTest, TheEditorsOwnMenuKeepsTheEditorOpen)
{
    Click(CellOf(CL_ChL_FreqR, 0));
    QTest::keyClicks(&Grid(), "7");
    QTest::keyClicks(&View().Editor(), "1");
    ASSERT_TRUE(View().Editor().hasFocus());
    QWindow* window = program.Form().windowHandle();
    const QPoint at = View().Editor().mapTo(&program.Form(), View().Editor().rect().center());
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, at);
    program.Settle();
    QMenu* menu = ShownMenu();
    ASSERT_NE(menu, nullptr) << "the editor's menu is up";
    EXPECT_TRUE(View().Editor().isVisible());
    EXPECT_EQ(Channel(0).RxFreq, 0u) << "nothing committed yet";

    QTest::keyClick(menu, Qt::Key_Escape);
    program.Settle();
    ASSERT_TRUE(View().Editor().isVisible());
    QTest::keyClicks(&View().Editor(), "00");
    QTest::keyClick(&View().Editor(), Qt::Key_Return);
    program.Settle();
    EXPECT_EQ(Channel(0).RxFreq, 7100000u);
}

// The grid's scroll bars are part of it: a click on one scrolls the view, commits an
// open edit as leaving the cell does, and leaves the keys with the grid.
TEST_F(SheetWindowTest, TheScrollBarScrollsAndTheKeysStayWithTheGrid)
{
    Click(CellOf(CL_ChL_FreqR, 0));
    QTest::keyClicks(&Grid(), "7");
    QTest::keyClicks(&View().Editor(), "100");
    QScrollBar* bar = Grid().verticalScrollBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(bar->width() / 2, bar->height() - bar->width() - 4));
    program.Settle();
    EXPECT_GT(Sheet().Grid().TopRow(), RowOf(10)) << "a page further on";
    EXPECT_FALSE(View().Editor().isVisible());
    EXPECT_EQ(Channel(0).RxFreq, 7100000u);
    EXPECT_TRUE(Grid().hasFocus());

    Key(Qt::Key_Down);
    program.Settle();
    EXPECT_EQ(Sheet().Current(), CellOf(CL_ChL_FreqR, 1));
    const CellRect rect = Sheet().Grid().GetCellRect(Sheet().Current().col, Sheet().Current().row);
    EXPECT_LT(rect.left, rect.right) << "the cursor's cell is in view again";
}

// Two marked channel rows copied from the pop-up menu and pasted further down: the
// rows below the cursor hold the copied channels, and the sheet marks them.
TEST_F(SheetWindowTest, TwoMarkedChannelRowsCopiedAndPastedElsewhereAreCopied)
{
    StoreChannel(0, "ALPHA", 7050000);
    StoreChannel(1, "BRAVO", 14200000);

    Click(CellOf(CL_ChL_Name, 0));
    Key(Qt::Key_Down, Qt::ShiftModifier);
    program.Settle();
    ChooseFromCellMenu("CL_PMenu_Copy");
    EXPECT_EQ(program.Controller().ClipCh().Count(), 2);

    const GridCoord target = CellOf(CL_ChL_Name, 10);
    Click(target);
    program.Settle();
    ASSERT_FALSE(Sheet().Cursor().MarksPresent());
    ChooseFromCellMenu("CL_PMenu_Paste");

    EXPECT_TRUE(program.prompter.boxes.empty()) << "empty rows are pasted over without a question";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Channel(10 + i).Name, Channel(i).Name) << i;
        EXPECT_EQ(Channel(10 + i).RxFreq, Channel(i).RxFreq) << i;
    }
    EXPECT_FALSE(Channel(12).HasData);
    EXPECT_TRUE(Sheet().Cursor().MarksPresent()) << "the pasted rows are marked";
    EXPECT_EQ(Sheet().Current(), target);
}

// The Edit menu is the menu of the cell with the keys: Alt+E shows the same items in the
// same states as the cell's own menu, and an item chosen there runs on the cell.
TEST_F(SheetWindowTest, AltEOpensTheEditMenuWithTheCellsItemsAndOneRuns)
{
    const GridCoord third = CellOf(CL_ChL_FreqR, 2);
    Click(third);
    program.Settle();
    Key(Qt::Key_Menu);
    program.Settle();
    ASSERT_NE(ShownMenu(), nullptr);
    const std::map<std::string, bool> cellMenu = ItemStates(*ShownMenu());
    QTest::keyClick(ShownMenu(), Qt::Key_Escape);
    program.Settle();
    ASSERT_TRUE(Grid().hasFocus());

    QMenu& edit = EditMenu();
    OpenEditMenuFrom(Grid());
    ASSERT_EQ(ShownMenu(), &edit) << "Alt+E drops the Edit menu down";
    EXPECT_EQ(ItemStates(edit), cellMenu);
    EXPECT_FALSE(ItemStates(edit).at("CL_PMenu_Paste")) << "nothing copied yet";
    Screenshot("edit_menu.png", &edit);

    QAction* editItem = edit.findChild<QAction*>("CL_PMenu_Edit");
    ASSERT_NE(editItem, nullptr);
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, edit.actionGeometry(editItem).center());
    program.Settle();
    EXPECT_EQ(ShownMenu(), nullptr);
    EXPECT_TRUE(View().Editor().isVisible()) << "Edit opened the cell's editor";
    EXPECT_EQ(Sheet().Editor().Cell(), third);
}

// A key held with Alt or Super that no menu or shortcut takes is nobody's, in either
// language: on a named channel's name it neither opens the editor nor types, nor does it
// type into an open editor. A menu's access key still drops its menu down.
TEST_F(SheetWindowTest, AnAltOrSuperKeyNoMenuTakesNeitherTypesNorOpensTheEditor)
{
    StoreChannel(0, "ALPHA", 7050000);
    const datCh before = Channel(0);
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Alt+K", Qt::Key_K, Qt::AltModifier},
        {"Super+K", Qt::Key_K, Qt::MetaModifier},
        {"Alt+Shift+K", Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier},
        {"Alt+7", Qt::Key_7, Qt::AltModifier},
        {"Alt+Enter", Qt::Key_Return, Qt::AltModifier},
        {"Super+Space", Qt::Key_Space, Qt::MetaModifier},
    };
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        const GridCoord name = CellOf(CL_ChL_Name, 0);
        Click(name);
        program.Settle();
        const bool modified = program.Form().isWindowModified();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Click(name);
            Key(c.key, c.modifiers);
            program.Settle();
            EXPECT_FALSE(View().Editor().isVisible());
            EXPECT_EQ(ShownMenu(), nullptr);
            EXPECT_EQ(Sheet().Current(), name);
            EXPECT_TRUE(static_cast<const datChFields&>(Channel(0)) == before) << "the channel is as it was";
            EXPECT_EQ(program.Form().isWindowModified(), modified);
        }

        // A plain key opens the editor with its character; Alt and Super add none.
        Click(name);
        Key(Qt::Key_B);
        ASSERT_TRUE(View().Editor().isVisible());
        QTest::keyClick(&View().Editor(), Qt::Key_K, Qt::AltModifier);
        QTest::keyClick(&View().Editor(), Qt::Key_K, Qt::MetaModifier);
        EXPECT_EQ(View().Editor().text(), "b");
        QTest::keyClick(&View().Editor(), Qt::Key_Escape);
        program.Settle();

        QAction* file = program.Form().menuBar()->actions().value(0);
        ASSERT_NE(file, nullptr);
        ASSERT_NE(file->menu(), nullptr);
        OpenMenuFrom(Grid(), *file);
        EXPECT_EQ(ShownMenu(), file->menu()) << "Alt and the File menu's key drop it down";
        file->menu()->hide();
        program.Settle();
    }
}

namespace {

// The items of `menu` (a menu bar or a menu) and of the menus under them that share their
// access key with an item before them in the same menu, each as "menu: item".
void CollectSharedAccessKeys(const QWidget& menu, const QString& name, QStringList& shared)
{
    std::map<QString, QString> taken;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString key = QKeySequence::mnemonic(action->text()).toString().toLower();
        if (!key.isEmpty() && !taken.try_emplace(key, action->text()).second)
            shared.push_back(name + ": " + action->text() + " and " + taken[key]);
        if (const QMenu* sub = action->menu())
            CollectSharedAccessKeys(*sub, action->text(), shared);
    }
}

} // namespace

// Every menu gives each of its items a key of its own, in each language: the menu bar,
// its menus and their sub-menus, the Edit menu as a channel cell fills it, and the cell's
// own pop-up menu.
TEST_F(SheetWindowTest, NoTwoItemsOfAMenuShareTheirAccessKey)
{
    // The File menu lists as many recent files as it can hold.
    for (int n = 10; n >= 1; --n)
        EnvironService::Current().Recent.AddFront("/srv/radios/fleet" + std::to_string(n) + ".qcf");
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        Click(CellOf(CL_ChL_FreqR, 2));
        program.Settle();
        OpenEditMenuFrom(Grid());
        ASSERT_EQ(ShownMenu(), &EditMenu());
        QStringList shared;
        CollectSharedAccessKeys(*program.Form().menuBar(), "menu bar", shared);
        const QMenu* file = program.Form().menuBar()->actions().value(0)->menu();
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->findChild<QAction*>("CL_Menu_File_Recent[9]")->isVisible()) << "the tenth recent file";
        EXPECT_GT(EditMenu().actions().size(), 5) << "the Edit menu holds the channel cell's items";
        EditMenu().hide();
        program.Settle();
        Key(Qt::Key_Menu);
        program.Settle();
        ASSERT_NE(ShownMenu(), nullptr);
        CollectSharedAccessKeys(*ShownMenu(), "cell menu", shared);
        ShownMenu()->hide();
        program.Settle();
        EXPECT_TRUE(shared.isEmpty()) << shared.join("\n").toStdString();
    }
}

// With the keys away from the sheet's cells the Edit menu holds its one stand-in, disabled.
TEST_F(SheetWindowTest, TheEditMenuOfTheTreeHoldsNoItem)
{
    iuiTree& tree = program.Tree();
    QTreeWidgetItem* open = tree.currentItem();
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(open).center());
    program.Settle();
    ASSERT_TRUE(tree.hasFocus());

    OpenEditMenuFrom(tree);
    ASSERT_EQ(ShownMenu(), &EditMenu());
    EXPECT_EQ(ItemStates(EditMenu()), (std::map<std::string, bool>{{"CL_PMenu_NoItem", false}}));
    EXPECT_TRUE(EditMenu().actions().front()->isVisible());
}

// The menu bar took the keys from the grid (Alt pressed alone), then a click gave them
// to the tree: the grid has lost them, and the Edit menu holds its stand-in.
TEST_F(SheetWindowTest, KeysLeavingTheMenuBarForTheTreeLeaveTheEditMenuEmpty)
{
    Click(CellOf(CL_ChL_FreqR, 2));
    program.Settle();
    ASSERT_TRUE(Grid().hasFocus());
    program.Form().menuBar()->setFocus(Qt::MenuBarFocusReason);
    program.Settle();
    ASSERT_FALSE(EditMenu().actions().isEmpty()) << "the bar only borrows the keys";

    iuiTree& tree = program.Tree();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.currentItem()).center());
    program.Settle();
    ASSERT_TRUE(tree.hasFocus());
    OpenEditMenuFrom(tree);
    EXPECT_EQ(ItemStates(EditMenu()), (std::map<std::string, bool>{{"CL_PMenu_NoItem", false}}));
}

// The list file commands of a cell's menu are the File menu's: its Export writes the
// list's file and its Import reads the file back into the list.
TEST_F(SheetWindowTest, TheCellMenusExportWritesTheListAndItsImportReadsItBack)
{
    StoreChannel(0, "ALPHA", 7050000);
    const auto exported = Channel(0).Name;
    Click(CellOf(CL_ChL_Name, 0));
    program.Settle();

    const std::string path = program.folder.Path("from_the_menu.csv").string();
    program.prompter.fileAnswers.push_back(path);
    ChooseFromCellMenu("CL_Menu_File_Export");
    ASSERT_EQ(program.prompter.files.size(), 1u);
    EXPECT_EQ(program.prompter.files[0].dialog, testing_support::ScriptedPrompter::FileDialog::Save);
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(text.starts_with("#35000001\n#" + Sheet().GetTitle() + "\n")) << text;
    EXPECT_NE(text.find("ALPHA"), std::string::npos) << text;

    datCh renamed = Channel(0);
    std::copy_n("ZULU!", 5, renamed.Name.begin());
    renamed.Commit();
    program.prompter.fileAnswers.push_back(path);
    program.prompter.answers.push_back(platform::Prompter::Answer::Ok); // replace the list
    ChooseFromCellMenu("CL_Menu_File_Import");
    ASSERT_EQ(program.prompter.files.size(), 2u);
    EXPECT_EQ(program.prompter.files[1].dialog, testing_support::ScriptedPrompter::FileDialog::Open);
    EXPECT_EQ(Channel(0).Name, exported) << "the file's name is back";
    EXPECT_EQ(Channel(0).RxFreq, 7050000u);
}

// Enter at a question whose OK loses rows (clear them, delete them, paste over them)
// answers Cancel: the list stays as it was.
TEST_F(SheetWindowTest, EnterAtAQuestionThatLosesRowsLeavesTheList)
{
    TypeInto(CellOf(CL_ChL_FreqR, 0), "7100");
    TypeInto(CellOf(CL_ChL_Name, 0), "ALPHA");
    TypeInto(CellOf(CL_ChL_FreqR, 1), "7200");
    TypeInto(CellOf(CL_ChL_Name, 1), "BRAVO");
    Click(CellOf(CL_ChL_Name, 0));
    ChooseFromCellMenu("CL_PMenu_Copy");
    const auto ImageBytes = [this] {
        const auto bytes = program.Controller().CurrentImage().Bytes();
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const std::vector<uint8_t> before = ImageBytes();
    program.prompter.unscripted = testing_support::ScriptedPrompter::Unscripted::Enter;
    for (const char* command : {"CL_PMenu_Clear", "CL_PMenu_Delete", "CL_PMenu_Paste"}) {
        SCOPED_TRACE(command);
        program.prompter.boxes.clear();
        Click(CellOf(CL_ChL_Name, 1));
        ChooseFromCellMenu(command);
        ASSERT_EQ(program.prompter.boxes.size(), 1u) << "the command asks first";
        EXPECT_EQ(program.prompter.boxes[0].buttons, platform::Prompter::Buttons::OkCancelDefaultCancel);
        EXPECT_TRUE(ImageBytes() == before) << "nothing was lost";
    }
}

// A command's text in the status line goes as the next command starts, whether that is
// chosen from the menu or from the tool bar.
TEST_F(SheetWindowTest, TheNextCommandClearsTheLastCommandsStatusText)
{
    const QString cleared = QString::fromStdString(GTexService::Current().GetLine("GI_AppMess_S_Clear", 0));
    QAction* fromMenu = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Clone_Write");
    QAction* fromToolBar = nullptr;
    for (QToolBar* bar : program.Form().ToolBar().Bars())
        if (!fromToolBar)
            fromToolBar = bar->findChild<QAction*>("CL_Menu_Clone_Write");
    for (QAction* write : {fromMenu, fromToolBar}) {
        ASSERT_NE(write, nullptr);
        Click(CellOf(CL_ChL_Name, 0));
        program.Settle();
        program.prompter.answers.push_back(platform::Prompter::Answer::Ok); // clear the row
        ChooseFromCellMenu("CL_PMenu_Clear");
        ASSERT_EQ(program.Form().StatusLabel()->text(), cleared);

        const size_t asked = program.prompter.boxes.size();
        write->trigger(); // its question is left unanswered: the write stops there
        program.Settle();
        EXPECT_GT(program.prompter.boxes.size(), asked) << "the write started";
        EXPECT_EQ(program.Form().StatusLabel()->text(), QString());
    }
}

// While a Delete sends its row events the rows move up under the marks, so a drag in
// the channel list marks nothing then; before and after the command, and after a
// refused one, the same drag marks the rows it passes.
TEST_F(SheetWindowTest, ADeleteOrInsertHoldsTheSheetsMarksWhileItsRowsMove)
{
    const auto fillChannels = [this] {
        for (int index = 0; index < 3; ++index) {
            datCh channel = Channel(index);
            channel.RxFreq = 7050000u + 1000u * static_cast<uint32_t>(index);
            channel.TxFreq = channel.RxFreq;
            channel.Commit();
        }
    };
    fillChannels();
    const int name = CellOf(CL_ChL_Name, 0).col;
    // A drag from the marked rows down to channel 5 takes channel 4 on the way unless
    // the marks are locked.
    const auto dragMarks = [&] {
        cuiSheet& sheet = Sheet();
        sheet.GridMouseDown(SheetButton::Left, 0, 0);
        sheet.UpdateMarks(name, RowOf(5));
        const bool marked = sheet.IsCellSelected(name, RowOf(4));
        sheet.GridMouseUp(SheetButton::Left, 0, 0);
        return marked;
    };
    const auto markChannels = [&] {
        Click(CellOf(CL_ChL_Name, 0));
        Key(Qt::Key_Down, Qt::ShiftModifier);
        Key(Qt::Key_Down, Qt::ShiftModifier);
        program.Settle();
    };
    struct Probe {
        std::function<void()> onDelete;
        static void On(void* context, const cmcEvent& event)
        {
            // Each row's event, and the refresh of the rows once they moved.
            if (event.Id == EV_ChannelRowDelete || event.Id == EV_ChannelRowInsert ||
                event.Id == EV_RefreshIndexAtLeast)
                static_cast<Probe*>(context)->onDelete();
        }
    };
    std::vector<bool> duringDelete;
    Probe probe{[&] { duringDelete.push_back(dragMarks()); }};
    cmcEvMan& bus = EvManService::Current();
    bus.AddListener(&Probe::On, &probe);

    markChannels();
    EXPECT_TRUE(dragMarks()) << "free before any delete";
    using Answer = platform::Prompter::Answer;
    for (const Answer answer : {Answer::Cancel, Answer::Ok}) {
        const bool deletes = answer == Answer::Ok;
        SCOPED_TRACE(deletes ? "deleted" : "refused");
        duringDelete.clear();
        markChannels();
        program.prompter.answers = {answer};
        ChooseFromCellMenu("CL_PMenu_Delete");
        EXPECT_EQ(duringDelete, std::vector<bool>(deletes ? 3 + 1 : 0, false));
        EXPECT_EQ(Channel(0).HasData, !deletes);
        markChannels();
        EXPECT_TRUE(dragMarks()) << "free again after the command";
    }
    // An insert moves the rows down under the marks as a delete moves them up.
    fillChannels();
    duringDelete.clear();
    markChannels();
    ChooseFromCellMenu("CL_PMenu_Insert");
    EXPECT_EQ(duringDelete, std::vector<bool>(3 + 1, false));
    EXPECT_FALSE(Channel(0).HasData) << "three blank rows at the top";
    EXPECT_EQ(Channel(3).RxFreq, 7050000u) << "the channels below them";
    markChannels();
    EXPECT_TRUE(dragMarks()) << "free again after the insert";
    bus.RemoveListener(&Probe::On, &probe);
}

} // namespace
