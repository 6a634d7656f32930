// The access rights of one channel through the real window: the row's pop-up menu opens
// the rights window beside the row, a person ticks "locked by the maker", and the row is
// locked: typing into it is refused with the status text. Every other way out of the
// window changes nothing, or applies, as its buttons and the pop-up rules say.
#include "foundation/EventObjects.h"
#include "tests/support/SheetCells.h"
#include "tests/support/ProgramHarness.h"

#include "cells/indActiveCell.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"
#include "image/datCh.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiFBitsR.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/iuiFBitsR.h"
#include "sheets/widgets/iuiTree.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using testing_support::Centre;

using testing_support::ProgramHarness;

// Sheet reference of the channel list; every test here starts on it, and CellOf looks cells up on
// whatever sheet is shown.
constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";
// RowFlag() is compared with these bits. Ticking position 5 and applying on a row whose flag
// starts at 0 leaves exactly 0x08, and ticking position 1 flips 0x80.
constexpr uint8_t kMakerLocked = 0x08; // position 5 of the rights window
constexpr uint8_t kMakerHidden = 0x80; // position 1

// Each test starts on the channel list with a receive frequency typed into row 0, and records
// every event the event manager delivers from then on.
class FlagBitsWindowTest : public testing::Test {
protected:
    FlagBitsWindowTest()
    {
        // This must come first, because CellOf and Click work on the shown sheet.
        program.OpenNode(kChannelList);
        TypeInto(CellOf(CL_ChL_FreqR, 0), "14200");
        // The listener is added after the typing above, so events caused by the setup are not in
        // events.
        EvManService::Current().AddListener<&FlagBitsWindowTest::Heard>(this);
    }
    // Removes the listener registered with this, so no event reaches the fixture once it is
    // destroyed.
    ~FlagBitsWindowTest() override { EvManService::Current().RemoveListener<&FlagBitsWindowTest::Heard>(this); }

    SheetView& View() { return program.ShownSheet(); }
    cuiSheet& Sheet() { return View().Sheet(); }
    // Returns the first cell on the shown sheet with this label and index. A missing cell throws,
    // naming only the label, so the test fails instead of clicking somewhere else.
    GridCoord CellOf(int32_t label, int32_t index)
    {
        if (const auto at = testing_support::FindCell(Sheet(), label, index))
            return *at;
        throw std::logic_error("no cell " + std::to_string(label));
    }
    void Click(GridCoord at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(View().Grid().viewport(), button, Qt::NoModifier,
                          Centre(Sheet().Grid().GetCellRect(at.col, at.row)));
    }
    void TypeInto(GridCoord at, const char* text)
    {
        Click(at);
        // Only the first character goes to the grid, which may open the editor. For "14200" the
        // grid gets "1" and the editor gets "4200", then Return commits. If the editor stays
        // hidden, as on a locked row, the rest is dropped and nothing is committed.
        QTest::keyClicks(&View().Grid(), QString::fromLatin1(text, 1));
        if (View().Editor().isVisible()) {
            QTest::keyClicks(&View().Editor(), QString::fromLatin1(text + 1));
            QTest::keyClick(&View().Editor(), Qt::Key_Return);
        }
        // Lets queued work run so the model and widgets show the result before the test reads
        // them.
        program.Settle();
    }

    // The rights window of channel 0, opened from the row's pop-up menu.
    cuiFBitsR& OpenRights()
    {
        Click(CellOf(CL_ChL_Name, 0), Qt::RightButton);
        program.Settle();
        program.ChooseFromShownMenu("CL_PMenu_Rights_Entry");
        // Only a visible window is returned, so one closed but not yet deleted is passed over; if
        // none is visible, it throws.
        for (cuiFBitsR* window : program.Form().findChildren<cuiFBitsR*>())
            if (window->isVisible())
                return *window;
        throw std::logic_error("no rights window opened");
    }
    // Ticks position `k` of the window as a person does: a click on it, then Space.
    static void Tick(cuiFBitsR& window, int k)
    {
        cuiSheet& sheet = window.View().Sheet();
        // Scans the window's own sheet for the rights cell with index k. The click puts the cursor
        // on it, Space toggles it, and the first match ends the scan.
        for (int col = 0; col < sheet.Grid().ColCount(); ++col)
            for (int row = 0; row < sheet.Grid().RowCount(); ++row)
                if (const cmcCellObj& cell = sheet.GetCell(col, row); cell.Label == CL_FBits_AR && cell.Index == k) {
                    QTest::mouseClick(window.View().Grid().viewport(), Qt::LeftButton, Qt::NoModifier,
                                      Centre(sheet.Grid().GetCellRect(col, row)));
                    QTest::keyClick(&window.View().Grid(), Qt::Key_Space);
                    return;
                }
        throw std::logic_error("no tick " + std::to_string(k));
    }

    // The flag stored in the model for row 0 of the channel list table; the rights window changes
    // it only when it applies.
    uint8_t RowFlag() { return program.Controller().Model().GetOwnRowFlag(CT_ChannelList, 0); }
    void Heard(const cmcEvent& event) { events.push_back(event); }
    int Count(int32_t id) const
    {
        return static_cast<int>(std::ranges::count_if(events, [id](const cmcEvent& e) { return e.Id == id; }));
    }

    ProgramHarness program;
    std::vector<cmcEvent> events;
};

TEST_F(FlagBitsWindowTest, LockedByTheMakerThenTypingIntoTheRowIsRefused)
{
    ASSERT_EQ(RowFlag(), 0);
    cuiFBitsR& window = OpenRights();
    EXPECT_NE(qobject_cast<iuiFBitsR*>(&window), nullptr) << "the model's window, with its locks";
    EXPECT_EQ(window.View().Sheet().Key(), "GI_Sheet_Win_AccessRights");
    EXPECT_EQ(window.OwnTable(), nullptr) << "the authored sheet of the main texts";
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.geometry())) << "inside the screen";
    const CellRect row = Sheet().Grid().GetCellRect(CellOf(CL_ChL_Name, 0).col, CellOf(CL_ChL_Name, 0).row);
    const QPoint cellTop = View().Grid().viewport()->mapToGlobal(QPoint(row.left, row.top));
    // The window either starts one cell height below the cell's top, under the row, or ends above
    // it. For a cell at global y 300 that is 20 high, the top must be 320 or the bottom less than
    // 300.
    EXPECT_TRUE(window.geometry().top() == cellTop.y() + row.bottom - row.top || window.geometry().bottom() < cellTop.y())
        << "beside its cell";
    EXPECT_EQ(window.OkButton().text(), "OK");

    Tick(window, 5);
    EXPECT_EQ(RowFlag(), 0) << "nothing is stored while the window is open";
    // When the shot variable is set and not empty, a picture of the open window is saved to the
    // path it names.
    const QString shot = std::getenv("R5520_SHOT") ? QString(std::getenv("R5520_SHOT")) : QString();
    if (!shot.isEmpty())
        window.grab().save(shot);
    // This becomes null once the window is deleted, so deletion can be checked without touching a
    // dangling reference.
    QPointer<cuiFBitsR> open(&window);
    events.clear();
    window.close(); // a click outside
    program.Settle();
    // Closing applies the tick and deletes the window once the queued work has run.
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(RowFlag(), kMakerLocked);
    EXPECT_EQ(Count(EV_RefreshIndex), 1);

    datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
    record.LoadAt(kListChannel, 0);
    const auto name = record.Name;
    TypeInto(CellOf(CL_ChL_Name, 0), "X");
    record.LoadAt(kListChannel, 0);
    EXPECT_EQ(record.Name, name) << "the locked row keeps its name";
    // The first character did not open the editor, so the rest of the text went nowhere.
    EXPECT_FALSE(View().Editor().isVisible());
    EXPECT_EQ(program.Form().StatusLabel()->text().toStdString(),
              GTexService::Current().GetText("GI_Botttom_EditRestrected"));
}

// Every way a rights window can end. The test below expects OK, Enter, a click outside,
// deactivation and event 21 to store the ticks, and the others not to.
enum class Way { Ok, Enter, Cancel, Escape, ClickOutside, Deactivation, EndEditing, OpenerClosing };

TEST_F(FlagBitsWindowTest, OkAClickOutsideAndEvent21ApplyCancelEscapeAndTheOpenerClosingDoNot)
{
    struct Case {
        Way way;
        const char* name;
        bool applied;
    };
    const Case cases[] = {
        {Way::Ok, "OK", true},
        {Way::Enter, "Enter", true},
        {Way::Cancel, "Cancel", false},
        {Way::Escape, "Escape", false},
        {Way::ClickOutside, "a click outside", true},
        {Way::Deactivation, "the window losing the focus", true},
        {Way::EndEditing, "event 21", true},
        {Way::OpenerClosing, "the opening sheet closes", false},
    };
    uint8_t expected = RowFlag();
    // Tick toggles, so each case flips bit 0x80 of whatever the last applying case stored. From a
    // start of 0: OK gives 0x80, Enter 0, Cancel and Escape keep 0, a click outside gives 0x80,
    // deactivation 0, event 21 0x80, and the opener closing keeps 0x80.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cuiFBitsR& window = OpenRights();
        QPointer<cuiFBitsR> open(&window);
        Tick(window, 1); // toggles "hidden by the maker"
        switch (c.way) {
        case Way::Ok: QTest::mouseClick(&window.OkButton(), Qt::LeftButton); break;
        case Way::Enter: QTest::keyClick(&window.View().Grid(), Qt::Key_Return); break;
        case Way::Cancel: QTest::mouseClick(&window.CancelButton(), Qt::LeftButton); break;
        case Way::Escape: QTest::keyClick(&window.View().Grid(), Qt::Key_Escape); break;
        case Way::ClickOutside: window.close(); break;
        case Way::Deactivation: {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(&window, &deactivate);
            break;
        }
        case Way::EndEditing: EvManService::Current().Send(EV_EndEditing); break;
        case Way::OpenerClosing:
            // The channel sheet's grid token marks the window's opener as closing.
            SendObjectClosing(EvManService::Current(), Sheet().GridToken());
            break;
        }
        // This is checked before Settle; open may already be null, hence the test of open first.
        EXPECT_FALSE(open && open->isVisible()) << "hidden at once";
        program.Settle();
        EXPECT_TRUE(open.isNull()) << "and deleted";
        if (c.applied)
            expected ^= kMakerHidden;
        EXPECT_EQ(RowFlag(), expected);
    }
}

} // namespace
