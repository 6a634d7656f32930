// Choosers beside a cell: a person opens the list of choices from a cell, picks one with
// the keyboard, and the cell's value changes; every other way out changes nothing.
#include "foundation/EventObjects.h"
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"

#include "app/cuiLanguage.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/indEnviron.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/datCh.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/PopupPlacement.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiFlector.h"
#include "sheets/widgets/cuiGrid.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using testing_support::ProgramHarness;

// ---- Where the window goes: cell R, work area A = (0, 0) to (800, 600), size w x h.

struct PlacementCase {
    const char* name;
    Rect cell;
    int width;
    int height;
    int x;
    int y;
};

// The work area as a Rect of left, top, width and height: a window 120 wide fits when its left
// edge is at most 680.
constexpr Rect kArea{0, 0, 800, 600};

// Each case is traced through PlaceBesideCell. For "room below", the cell {100, 100, 60, 20} ends
// at 120, so the window starts there; its x is 100 + 8 = 108. For "near the bottom", 520 + 200
// would pass 600, so the window goes above the cell at 500 − 200 = 300. A window 500 high fits
// neither above nor below a cell at 250..270, so its y is brought to 600 − 500 = 100.
TEST(PopupPlacementTest, BesideTheCellAndInsideTheWorkArea)
{
    const PlacementCase cases[] = {
        {"room below", {100, 100, 60, 20}, 120, 200, 108, 120},
        {"near the bottom: above the cell", {100, 500, 60, 20}, 120, 200, 108, 300},
        {"near the right edge: against it", {750, 100, 40, 20}, 120, 200, 680, 120},
        {"no room above or below, room left: left of the cell", {700, 250, 60, 20}, 120, 500, 580, 100},
        {"no room above or below nor left: against the right edge", {50, 250, 60, 20}, 780, 500, 20, 100},
        {"no room above or below, fits right: beside the cell's edge", {100, 250, 60, 20}, 120, 500, 108, 100},
        {"cell left of the area: pulled inside", {-300, 100, 60, 20}, 120, 200, 0, 120},
        {"cell above the area: pulled inside", {100, -200, 60, 20}, 120, 200, 108, 0},
        {"cell right of the area, no room above or below: pulled inside", {900, 250, 60, 20}, 120, 500, 680, 100},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected rect keeps the asked width and height: placement moves the window and never
        // resizes it.
        EXPECT_EQ(PlaceBesideCell(c.cell, kArea, c.width, c.height), (Rect{c.x, c.y, c.width, c.height}));
    }
}

// ---- The real window.

enum class Open { Enter, DoubleClick };
// The five ways a chooser can end in the finishing test; only Choose is expected to store
// anything.
enum class Finish { Choose, Escape, ClickOutside, EndEditing, OpenerClosing };

class CellPopupsTest : public testing::Test {
protected:
    SheetView& View() { return program.ShownSheet(); }

    // A label with no cell on the sheet yields a default GridCoord instead of failing, so callers
    // that need a real cell assert its column first.
    static GridCoord CellOf(cuiSheet& sheet, int32_t label, int32_t index = 0)
    {
        return testing_support::FindCell(sheet, label, index).value_or(GridCoord{});
    }

    // Makes the cell current with a click, then opens its chooser as asked. The cursor
    // goes there first, as the keys would take it: the cell may lie right of the window.
    static void OpenFrom(SheetView& view, GridCoord at, Open how)
    {
        view.Sheet().SetCurrentCell(at.col, at.row);
        // The cell rect is in the grid's own coordinates; its centre is where both the click and
        // the double click land.
        const QPoint centre = testing_support::Centre(view.Sheet().Grid().GetCellRect(at.col, at.row));
        QTest::mouseClick(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        // Enter goes to the grid widget, while a double click goes to its viewport at the same
        // point as the first click.
        if (how == Open::Enter)
            QTest::keyClick(&view.Grid(), Qt::Key_Return);
        else
            QTest::mouseDClick(view.Grid().viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    }

    // An unused channel's cells send every key to its name; a receive frequency makes it used.
    void UseChannel(int channel)
    {
        // `channel` picks the row of that channel's receive frequency cell.
        const GridCoord at = CellOf(View().Sheet(), CL_ChL_FreqR, channel);
        QTest::mouseClick(View().Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                          testing_support::Centre(View().Sheet().Grid().GetCellRect(at.col, at.row)));
        // The first key on the grid opens the editor with "1" in it, so after the next keys the
        // editor holds "14200" when Enter commits it.
        QTest::keyClick(&View().Grid(), Qt::Key_1);
        QTest::keyClicks(&View().Editor(), "4200");
        QTest::keyClick(&View().Editor(), Qt::Key_Return);
        // Settle lets the queued events after the commit run, so the channel counts as used before
        // the chooser is opened.
        program.Settle();
    }

    // The chooser on screen; null when none is shown.
    cuiFlector* Chooser()
    {
        // Several cuiFlector children may exist at once; only a visible one counts. A chooser that
        // is hidden but not yet deleted is therefore reported as none.
        for (cuiFlector* chooser : program.Form().findChildren<cuiFlector*>())
            if (chooser->isVisible())
                return chooser;
        return nullptr;
    }

    uint8_t StoredMode(int channel)
    {
        // Reads the channel record straight from the current image, so the mode is what was
        // stored, not what a sheet shows.
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kListChannel, channel);
        return record.Mode;
    }

    void Press(cuiFlector& chooser, const std::vector<Qt::Key>& keys)
    {
        // Keys go to the chooser's own grid in the given order, not to the sheet that opened it.
        for (Qt::Key key : keys)
            QTest::keyClick(&chooser.View().Grid(), key);
    }

    // A fresh harness, and so a fresh main window and image, for each test.
    ProgramHarness program;
};

TEST_F(CellPopupsTest, TheModeChooserOpensBesideItsCellOnTheCurrentMode)
{
    // Channel 0 must be used first; otherwise its mode cell would pass the key to the name cell
    // and no chooser would open.
    UseChannel(0);
    // The same cell is opened once by Enter and once by a double click; the Escape at the end of
    // each pass closes the first chooser before the second opens.
    for (Open how : {Open::Enter, Open::DoubleClick}) {
        SCOPED_TRACE(how == Open::Enter ? "Enter" : "double click");
        const GridCoord at = CellOf(View().Sheet(), CL_ChL_Mode, 0);
        ASSERT_GE(at.col, 0);
        OpenFrom(View(), at, how);
        // A QPointer turns null when the chooser is deleted, which the end of the loop relies on.
        QPointer<cuiFlector> chooser = Chooser();
        ASSERT_NE(chooser, nullptr);

        cuiSheet& choices = chooser->View().Sheet();
        EXPECT_EQ(choices.Key(), "GI_Sheet_Sel_SetM_TxRxMode");
        EXPECT_TRUE(choices.IsPopup());
        const GridCoord current = choices.Current();
        // The choice under the chooser's cursor carries the stored mode as its Index: the chooser
        // opens on the current mode.
        EXPECT_EQ(choices.GetCell(current.col, current.row).Index, StoredMode(0));

        const CellRect rect = View().Sheet().Grid().GetCellRect(at.col, at.row);
        // The chooser's geometry is in screen coordinates, so the cell's corner is mapped from the
        // viewport to global.
        const QPoint cellTopLeft = View().Grid().viewport()->mapToGlobal(QPoint(rect.left, rect.top));
        const QRect placed = chooser->geometry();
        const QRect area = chooser->screen()->availableGeometry();
        // A little right of the cell's left edge, unless the screen's right edge is nearer.
        EXPECT_EQ(placed.left(), std::min(cellTopLeft.x() + 8, area.right() + 1 - placed.width()));
        // The cell's height added to its global top; a cell at 200 that is 20 high gives 220.
        const int cellBottom = cellTopLeft.y() + rect.bottom - rect.top;
        // QRect::bottom() is top + height − 1, hence the + 1 when the chooser sits directly above
        // the cell.
        EXPECT_TRUE(placed.top() == cellBottom || placed.bottom() + 1 == cellTopLeft.y())
            << "beside the cell: " << placed.top() << " for a cell from " << cellTopLeft.y() << " to " << cellBottom;
        EXPECT_TRUE(area.contains(placed));
        // Every choice shows whole, without scroll bars.
        const GridGeometry& geometry = choices.Grid();
        // The summed column widths and row heights are the room every choice needs, compared with
        // the viewport below.
        int width = 0;
        int height = 0;
        for (int col = 0; col < geometry.ColCount(); ++col)
            width += geometry.ColWidth(col);
        for (int row = 0; row < geometry.RowCount(); ++row)
            height += geometry.RowHeight(row);
        EXPECT_EQ(geometry.RowCount(), 11);
        EXPECT_GT(geometry.RowHeight(0), 10) << "a row as tall as its text";
        EXPECT_GE(chooser->View().Grid().viewport()->width(), width);
        EXPECT_GE(chooser->View().Grid().viewport()->height(), height);
        // A screenshot of the window and of the chooser is saved only when the environment
        // variable names a path.
        if (const char* path = std::getenv("R5520_SHOT"))
            program.Form().grab().save(path), chooser->grab().save(QString(path) + ".popup.png");

        QTest::keyClick(&chooser->View().Grid(), Qt::Key_Escape);
        program.Settle();
        // After Escape and Settle the chooser is gone, not just hidden.
        EXPECT_TRUE(chooser.isNull());
    }
}

struct FinishCase {
    Finish finish;
    const char* name;
    bool stored; // the choice two rows down reaches the image
};

TEST_F(CellPopupsTest, OnlyAChoiceChangesTheModeAndEveryWayOutClosesTheChooser)
{
    const FinishCase cases[] = {
        {Finish::Choose, "Enter on a choice", true},       {Finish::Escape, "Escape", false},
        {Finish::ClickOutside, "a click outside", false},  {Finish::EndEditing, "event 21", false},
        {Finish::OpenerClosing, "the opening sheet closes", false},
    };
    // Channel 1 is made used once; every case reopens its mode cell.
    UseChannel(1);
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again each pass, because the Choose case changes the stored mode for the cases
        // after it.
        const uint8_t before = StoredMode(1);
        // An earlier case may already have marked the window modified; the last check keeps that
        // flag.
        const bool wasModified = program.Form().isWindowModified();
        OpenFrom(View(), CellOf(View().Sheet(), CL_ChL_Mode, 1), Open::Enter);
        QPointer<cuiFlector> chooser = Chooser();
        ASSERT_NE(chooser, nullptr);
        // Two rows down from the current mode: with a stored mode of 0, Enter would store 2.
        Press(*chooser, {Qt::Key_Down, Qt::Key_Down});
        cmcEvMan& bus = EvManService::Current();
        switch (c.finish) {
        case Finish::Choose: Press(*chooser, {Qt::Key_Return}); break;
        case Finish::Escape: Press(*chooser, {Qt::Key_Escape}); break;
        // Closing the chooser widget is how this test models a click outside it.
        case Finish::ClickOutside: chooser->close(); break;
        case Finish::EndEditing: bus.Send(EV_EndEditing); break;
        case Finish::OpenerClosing:
            // Announces that the opening sheet's grid is closing, which must take its chooser with
            // it.
            SendObjectClosing(bus, View().Sheet().GridToken());
            break;
        }
        // When the chooser is already null, the condition is false and the check passes.
        EXPECT_FALSE(chooser && chooser->isVisible()) << "hidden at once";
        program.Settle();
        EXPECT_TRUE(chooser.isNull()) << "and deleted";
        // The sum is an int, so it is cast back to the byte the record stores.
        const uint8_t expected = c.stored ? static_cast<uint8_t>(before + 2) : before;
        EXPECT_EQ(StoredMode(1), expected);
        // Only a stored choice may set the modified flag; the other ways out leave it as it was.
        EXPECT_EQ(program.Form().isWindowModified(), c.stored || wasModified);
    }
}

// A chooser of more choices than the screen holds: a network of 400 member channels, from
// an address's channel cell. The window keeps inside the work area with a scroll bar, the
// current choice far down is in view, and the bar reaches the last choice.
TEST_F(CellPopupsTest, AChooserTallerThanTheScreenFitsTheWorkAreaWithAScrollBar)
{
    // 350 lies far down a 400-row list, beyond what the work area shows at once.
    constexpr int kMembers = 400;
    constexpr int kCurrent = 350;
    cmcEeprom& image = program.Controller().CurrentImage();
    const ListLayout& networks = *FindListLayout(kListNetwork);
    const ListLayout& addresses = *FindListLayout(kListAddress);
    SetBit(image, networks.usedBitmap, 0, false);
    FillBytes(image, EntryAddress(networks, 0) + NetworkField::Name, 1, 'N');
    for (int channel = 0; channel < kMembers; ++channel)
        SetNetworkMember(image, 0, channel, true);
    SetBit(image, addresses.usedBitmap, 0, false);
    FillBytes(image, EntryAddress(addresses, 0) + AddressField::Name, 1, 'A');
    image.SetByte(EntryAddress(addresses, 0) + AddressField::NetRef, 0);
    // The address refers through network 0 to channel 350, which the chooser must open on.
    WriteU16(image, EntryAddress(addresses, 0) + AddressField::ChRef, kCurrent);
    program.OpenNode("[St_Channels]GI_Sheet_AddressList");
    OpenFrom(View(), CellOf(View().Sheet(), CL_AddrL_Channel, 0), Open::Enter);
    program.Settle();
    QPointer<cuiFlector> chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    const GridGeometry& choices = chooser->View().Sheet().Grid();
    // At least one row per member; the sheet may hold more rows than that.
    ASSERT_GE(choices.RowCount(), kMembers);

    const QRect area = chooser->screen()->availableGeometry();
    // frameGeometry includes the window frame, so the check covers the whole window.
    EXPECT_TRUE(area.contains(chooser->frameGeometry())) << "the chooser is " << chooser->width() << " x "
                                                         << chooser->height() << " at " << chooser->x() << ", "
                                                         << chooser->y() << " in " << area.x() << ", "
                                                         << area.y() << ", " << area.width() << " x "
                                                         << area.height();
    cuiGrid& grid = chooser->View().Grid();
    QScrollBar* bar = grid.verticalScrollBar();
    EXPECT_TRUE(bar->isVisible());
    // The grid's client height matching the viewport shows the layout used the final size.
    EXPECT_EQ(choices.ClientHeight(), grid.viewport()->height()) << "laid out";
    const int fixedWidth = choices.FixedWidth();
    int dataWidth = 0;
    for (int col = choices.FixedCols(); col < choices.ColCount(); ++col)
        dataWidth += choices.ColWidth(col);
    // Fixed and data columns together must fit beside the vertical bar, so no text is covered.
    EXPECT_GE(grid.viewport()->width(), fixedWidth + dataWidth) << "the bar takes no choice's text";
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    if (const char* path = std::getenv("R5520_SHOT"))
        chooser->grab().save(path);

    // A cell counts as in view when its rect lies fully between the viewport's top and its height,
    // and the rect is not empty.
    const auto inView = [&](GridCoord at) {
        const CellRect rect = choices.GetCellRect(at.col, at.row);
        return rect.top >= 0 && rect.bottom > rect.top && rect.bottom <= grid.viewport()->height();
    };
    const GridCoord current = chooser->View().Sheet().Current();
    EXPECT_EQ(chooser->View().Sheet().GetCell(current.col, current.row).Index, kCurrent);
    EXPECT_TRUE(inView(current)) << "the current choice, row " << current.row << ", from top row " << choices.TopRow();
    // Scrolling to the bar's maximum must bring the last row fully into view.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(inView({current.col, choices.RowCount() - 1})) << "the last choice can be reached";
    QTest::keyClick(&grid, Qt::Key_Escape);
    program.Settle();
}

// The language dialog's cell opens the list of languages; German chosen there and
// confirmed with OK switches the window.
TEST_F(CellPopupsTest, TheLanguageDialogChoosesGermanThroughItsChooser)
{
    // The language item is found by its object name, not by its shown text.
    QAction* item = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Lang");
    ASSERT_NE(item, nullptr);
    item->trigger();
    QPointer<cuiLanguage> dialog = program.Form().LanguageDialog();
    ASSERT_NE(dialog, nullptr);
    SheetView& view = *dialog->View();
    OpenFrom(view, CellOf(view.Sheet(), CL_Langage_Select), Open::Enter);
    QPointer<cuiFlector> chooser = Chooser();
    ASSERT_NE(chooser, nullptr);
    // The chooser's parent is the modal dialog itself, so it is shown above that dialog.
    EXPECT_EQ(chooser->parentWidget(), dialog.data()) << "above the dialog, whose window is modal";
    // Down then Enter picks the choice below the current one; the environment's language becomes
    // 1.
    Press(*chooser, {Qt::Key_Down, Qt::Key_Return});
    program.Settle();
    EXPECT_TRUE(chooser.isNull());
    EXPECT_EQ(EnvironService::Current().Language, 1);

    // The choice alone sets the language; only OK closes the dialog and renames the menus, so the
    // first menu then reads "&Datei".
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    program.Settle();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(program.Form().menuBar()->actions().value(0)->text(), "&Datei");
}

} // namespace
