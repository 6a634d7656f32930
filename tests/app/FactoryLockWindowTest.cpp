// The maker's lock on list entries in the real main window, one rule however a command
// comes (the cell's pop-up menu, the Edit menu, Ctrl+C and Ctrl+V): a locked entry moves
// with its row flag when rows are inserted or deleted above it or it is moved, but it is
// never removed, overwritten, copied or pushed off the list's end. A refused command shows
// the lock box, keeps the image byte for byte, marks the refused rows and leaves the
// clipboard as it was.
#include "tests/support/FilledLists.h"
#include "tests/support/ListSheets.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/SheetCells.h"

#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"
#include "image/datCh.h"
#include "image/datClipCh.h"
#include "sheets/AccessIcons.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/AccessPictures.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::ProgramHarness;
using Answer = platform::Prompter::Answer;
using Rows = std::pair<int, int>;

constexpr uint8_t kMakerLocked = 0x08;

using testing_support::kListSheets;
using testing_support::ListSheet;

// How a person gives the command.
enum class Way { Popup, EditMenu, Keys };

class FactoryLockWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        cmcEeprom& current = program.Controller().CurrentImage();
        testing_support::FillLists(current, 7);
        testing_support::StoreEveryEntry(Model(), current);
    }

    ModelData& Model() { return program.Controller().Model(); }
    cmcEeprom& Image() { return program.Controller().CurrentImage(); }
    std::vector<uint8_t> Bytes() { return {Image().Bytes().begin(), Image().Bytes().end()}; }
    SheetView& View() { return program.ShownSheet(); }
    cuiSheet& Sheet() { return View().Sheet(); }
    datClipCh& Clipboard() { return program.Controller().ClipCh(); }
    std::string StatusText() { return program.Form().StatusLabel()->text().toStdString(); }
    static std::string Message(const char* key) { return GetGtexMessage(GTexService::Current(), key); }

    datCh Entry(int kind, int row)
    {
        datCh record(Model(), &Image());
        record.LoadAt(kind, row);
        return record;
    }
    // The entry's fields, its row flag among them, without its position.
    datChFields Fields(int kind, int row) { return Entry(kind, row); }

    GridCoord CellOf(int32_t label, int32_t index)
    {
        if (const auto at = testing_support::FindCell(Sheet(), label, index))
            return *at;
        throw std::logic_error("the sheet has no cell " + std::to_string(label) + "[" + std::to_string(index) + "]");
    }
    void Click(GridCoord at, Qt::MouseButton button = Qt::LeftButton)
    {
        const CellRect rect = Sheet().Grid().GetCellRect(at.col, at.row);
        QTest::mouseClick(View().Grid().viewport(), button, Qt::NoModifier,
                          QPoint(rect.left + 4, testing_support::Centre(rect).y()));
        program.Settle();
    }
    // Marks rows `from`..`to` with Shift and the arrow keys; the cursor ends on `to`.
    void Mark(int32_t label, int from, int to)
    {
        Click(CellOf(label, from));
        for (int row = from; row != to; row += to > from ? 1 : -1)
            QTest::keyClick(&View().Grid(), to > from ? Qt::Key_Down : Qt::Key_Up, Qt::ShiftModifier);
        program.Settle();
    }
    std::optional<Rows> Marks() const
    {
        auto& sheet = const_cast<FactoryLockWindowTest*>(this)->Sheet();
        return sheet.Cursor().MarkedIndexRange();
    }

    // Chooses the item of cell `item` from the cell's pop-up menu or from the Edit menu;
    // throws when the menu does not offer it.
    void Choose(Way way, const char* item)
    {
        if (way == Way::EditMenu) {
            QAction* action = program.Form().menuBar()->findChild<QAction*>(item);
            if (!action || !action->isEnabled())
                throw std::logic_error(std::string("the Edit menu offers no ") + item);
            action->trigger();
            program.Settle();
            return;
        }
        Click(Sheet().Current(), Qt::RightButton);
        program.ChooseFromShownMenu(item);
    }
    void Keys(Qt::Key key)
    {
        QTest::keyClick(&View().Grid(), key, Qt::ControlModifier);
        program.Settle();
    }

    ProgramHarness program;
};

// One command on a list whose row 2 is locked (or, with `lockLast`, whose last row is).
struct Case {
    const char* what;
    Way way;
    const char* item; // the menu item's cell; for Keys the key's item
    Rows marked;      // from, to: the cursor ends on `to`
    bool lockLast;
    // Refused: the rows the lock box marks. Else the row the locked entry moves to.
    std::optional<Rows> refused;
    int movesTo;
};

constexpr int kLocked = 2;

const Case kCases[] = {
    {"Insert on the locked row moves it down", Way::Popup, "CL_PMenu_Insert", {2, 2}, false, {}, 3},
    {"Insert of rows 1-3 moves it down three", Way::EditMenu, "CL_PMenu_Insert", {3, 1}, false, {}, 5},
    {"Delete above moves it up", Way::Popup, "CL_PMenu_Delete", {1, 1}, false, {}, 1},
    {"Move up takes it along", Way::EditMenu, "CL_PMenu_CarryUp", {2, 2}, false, {}, 1},
    {"Move down of rows 1-2 takes it along", Way::Popup, "CL_PMenu_CarryDown", {1, 2}, false, {}, 3},
    {"Delete of rows 1-3 would remove it", Way::Popup, "CL_PMenu_Delete", {1, 3}, false, Rows{1, 3}, kLocked},
    {"Clear would overwrite it", Way::EditMenu, "CL_PMenu_Clear", {2, 2}, false, Rows{2, 2}, kLocked},
    {"Delete on it would remove it", Way::EditMenu, "CL_PMenu_Delete", {2, 2}, false, Rows{2, 2}, kLocked},
    {"Insert would push the locked last row out", Way::Popup, "CL_PMenu_Insert", {1, 1}, true, Rows{1, 1}, 0},
    {"Ctrl+C on a block with the cursor on it", Way::Keys, "CL_PMenu_Copy", {3, 2}, false, Rows{2, 3}, kLocked},
    {"Ctrl+C on a block below the cursor", Way::Keys, "CL_PMenu_Copy", {1, 3}, false, Rows{1, 3}, kLocked},
    {"Ctrl+V onto it would overwrite it", Way::Keys, "CL_PMenu_Paste", {2, 2}, false, Rows{2, 3}, kLocked},
};

TEST_F(FactoryLockWindowTest, LockedEntriesMoveWithTheirFlagButAreNeverTakenAwayInEveryList)
{
    for (const ListSheet& list : kListSheets) {
        SCOPED_TRACE(list.reference);
        program.OpenNode(list.reference);
        cmcCellCapsule probe;
        const GridCoord first = CellOf(list.label, 0);
        Sheet().FillCellCapsule(first.col, first.row, probe);
        const int32_t table = probe.Cell->Category;
        const int last = FindListLayout(list.kind)->entries - 1;
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            const int locked = c.lockLast ? last : kLocked;
            Model().SetOwnRowFlag(table, locked, kMakerLocked);
            const datChFields entry = Fields(list.kind, locked);
            // The clipboard holds rows 5 and 6 of the list: a paste has two rows to fill.
            Mark(list.label, 5, 6);
            Keys(Qt::Key_C);
            const std::vector<datCh> clipped = Clipboard().Records();
            ASSERT_EQ(clipped.size(), 2u);
            Mark(list.label, c.marked.first, c.marked.second);
            const std::vector<uint8_t> before = Bytes();
            program.prompter.boxes.clear();
            program.prompter.answers = {Answer::Ok, Answer::Ok};

            if (c.way == Way::Keys)
                Keys(std::string(c.item) == "CL_PMenu_Copy" ? Qt::Key_C : Qt::Key_V);
            else
                Choose(c.way, c.item);

            if (c.refused) {
                ASSERT_EQ(program.prompter.boxes.size(), 1u);
                EXPECT_EQ(program.prompter.boxes[0].text, Message("GI_AppMess_ChErr_FactoryLocked"));
                EXPECT_EQ(program.prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
                EXPECT_TRUE(Bytes() == before) << "the image, flag bytes and all, stays as it was";
                EXPECT_EQ(Marks(), c.refused) << "the refused rows stay marked";
                EXPECT_EQ(Clipboard().Start(), 5) << "the clipboard keeps what it held";
                EXPECT_EQ(Clipboard().Count(), 2);
                EXPECT_NE(StatusText(), GTexService::Current().GetLine("GI_AppMess_S_Copy", 0));
            } else {
                for (const auto& box : program.prompter.boxes)
                    EXPECT_NE(box.text, Message("GI_AppMess_ChErr_FactoryLocked"));
                datChFields moved = Fields(list.kind, c.movesTo);
                moved.index = entry.index;
                EXPECT_TRUE(moved == entry) << "the locked entry, its row flag with it, is at row " << c.movesTo;
                EXPECT_EQ(Model().GetOwnRowFlag(table, c.movesTo) & kMakerLocked, kMakerLocked);
                EXPECT_EQ(Model().GetOwnRowFlag(table, locked) & kMakerLocked, 0) << "no lock stays behind";
            }
            // The next case starts from a list without locks.
            for (int row = 0; row <= last; ++row)
                Model().SetOwnRowFlag(table, row, 0);
        }
    }
}

// A refused Ctrl+V leaves the menus' states with the row the cursor goes to next: Ctrl+V
// on another row pastes there.
TEST_F(FactoryLockWindowTest, CtrlVPastesOnAnotherRowAfterTheLockRefusedIt)
{
    const ListSheet& list = kListSheets[0];
    program.OpenNode(list.reference);
    Model().SetOwnRowFlag(CT_ChannelList, kLocked, kMakerLocked);
    Mark(list.label, 6, 7);
    Keys(Qt::Key_C);
    const datChFields copied = Fields(list.kind, 6);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        Click(CellOf(list.label, kLocked));
        program.prompter.boxes.clear();
        Keys(Qt::Key_V);
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text, Message("GI_AppMess_ChErr_FactoryLocked"));

        const int target = 10 + 3 * attempt;
        Click(CellOf(list.label, target));
        program.prompter.boxes.clear();
        program.prompter.answers = {Answer::Ok};
        Keys(Qt::Key_V);
        datChFields pasted = Fields(list.kind, target);
        pasted.RowFlag = copied.RowFlag;
        pasted.index = copied.index;
        EXPECT_TRUE(pasted == copied) << "row " << target << " holds the copied entry";
        EXPECT_EQ(StatusText(), GTexService::Current().GetLine("GI_AppMess_S_Paste", 0));
    }
}

// The maker's red: the padlock's pixels, told from the grid's greys and the black digits.
bool IsMakerRed(QRgb pixel) { return qRed(pixel) > 150 && qGreen(pixel) < 110 && qBlue(pixel) < 110; }

int MakerRedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += IsMakerRed(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The lock mark beside a locked row's number shows the whole padlock, in English and in
// German, and resting the mouse on it says what the lock keeps.
TEST_F(FactoryLockWindowTest, TheLockMarkBesideTheRowNumberShowsWholeAndSaysWhatItKeeps)
{
    const QImage padlock = AccessPicturePixmap(static_cast<int>(AccessPicture::imgIcon_Tree_Warn_FactoryLock))
                               .toImage()
                               .scaled(16, 14, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int whole = MakerRedPixels(padlock);
    ASSERT_GT(whole, 20);
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        program.OpenNode(kListSheets[0].reference);
        Model().SetOwnRowFlag(CT_ChannelList, kLocked, kMakerLocked);
        Sheet().UpdateAllCells();
        program.Settle();
        const GridCoord mark = CellOf(CL_AR_ChNo, kLocked);
        const CellRect r = Sheet().Grid().GetCellRect(mark.col, mark.row);
        const QImage shown =
            View().Grid().viewport()->grab(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)).toImage();
        EXPECT_GE(MakerRedPixels(shown), whole * 8 / 10) << "the padlock shows whole, not a sliver";
        const GridCoord free = CellOf(CL_AR_ChNo, kLocked + 1);
        const CellRect f = Sheet().Grid().GetCellRect(free.col, free.row);
        EXPECT_EQ(MakerRedPixels(View().Grid().viewport()->grab(QRect(f.left, f.top, f.right - f.left, f.bottom - f.top)).toImage()), 0);

        QToolTip::hideText();
        QWidget* viewport = View().Grid().viewport();
        const QPoint at = testing_support::Centre(r);
        QHelpEvent tip(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &tip);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text().toStdString(), GTexService::Current().GetText("GI_CellMark_MakerLocked"));
        Model().SetOwnRowFlag(CT_ChannelList, kLocked, 0);
    }
}

} // namespace
