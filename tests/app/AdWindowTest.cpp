// The A/D window: opened and closed by the View menu's command, closed by its name, its
// buttons and its owner's end, refreshed and rebuilt by the bus, and placed where the
// user left it.
#include "foundation/EventObjects.h"
#include "tests/app/MainFixture.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/BusLog.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RecordingCellCommands.h"

#include "app/iuiWinAd.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::BusLog;
using testing_support::ProgramHarness;
using testing_support::RecordingCellCommands;

constexpr const char* kSheet = "GI_Sheet_Win_AD";


// ---- the command, over a recording window ----

class AdWindowCommand : public testing_support::MainFixture {
protected:
    AdWindowCommand() { BuildWindow(); }
    BusLog log{bus};
};

TEST_F(AdWindowCommand, OpensTheWindowWhenNoneIsOpen)
{
    bus.Send(EV_ToggleAdjustWindow);
    ASSERT_EQ(view.adWindows.size(), 1u);
    EXPECT_EQ(view.adWindows[0].caption, AppTitle());
    EXPECT_EQ(view.adWindows[0].sheetKey, kSheet);
    EXPECT_EQ(log.Count(EV_CloseToolWindow), 0);
}

TEST_F(AdWindowCommand, ClosesTheOpenWindowByItsName)
{
    view.adWindowOpen = true;
    settings->SetEditFormPos(kSheet, 10, 10, 300, 200, -1, -1, -1, -1, 0, 1);
    bus.Send(EV_ToggleAdjustWindow);
    EXPECT_TRUE(view.adWindows.empty());
    ASSERT_EQ(log.Count(EV_CloseToolWindow), 1);
    EXPECT_TRUE(log.Has(EV_CloseToolWindow, kSheet));
}

// A record left saying "open" by a window that is gone does not turn the command into
// one that only ever closes.
TEST_F(AdWindowCommand, StaleOpenFlagStillOpens)
{
    settings->SetEditFormPos(kSheet, 10, 10, 300, 200, -1, -1, -1, -1, 0, 1);
    bus.Send(EV_ToggleAdjustWindow);
    EXPECT_EQ(view.adWindows.size(), 1u);
    EXPECT_EQ(log.Count(EV_CloseToolWindow), 0);
}

// ---- the real window ----

class AdWindowTest : public testing::Test {
protected:
    indEnviron& Settings() { return EnvironService::Current(); }
    cmcEvMan& Bus() { return EvManService::Current(); }
    const EditFormPos* Record() { return Settings().GetEditFormPos(kSheet); }
    iuiWinAd* Window() { return program.Form().AdWindow(); }

    QAction* MenuItem() { return program.Form().menuBar()->findChild<QAction*>("CL_Menu_View_Ad"); }
    // The View menu's A/D item, as a person picks it.
    void PickMenuItem()
    {
        QAction* item = MenuItem();
        ASSERT_NE(item, nullptr);
        item->trigger();
        program.Settle();
    }
    iuiWinAd& Open()
    {
        PickMenuItem();
        if (!Window())
            throw std::logic_error("the A/D window did not open");
        return *Window();
    }
    // A window over the program's controller whose status reads are recorded.
    QPointer<iuiWinAd> OpenRecorded()
    {
        auto* window = new iuiWinAd(program.Form(), program.Controller(), commands, "A/D", kSheet);
        program.Settle();
        return window;
    }
    void ExpectFirstPlacement(bool roomAbove);
    int StatusReads() const { return static_cast<int>(std::ranges::count(commands.commands, "StartStatusRead")); }
    void Screenshot(QWidget& window, const char* name)
    {
        if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
            window.grab().save(QString::fromUtf8(folder) + "/" + name);
    }

    ProgramHarness program;
    RecordingCellCommands commands;
};

TEST_F(AdWindowTest, MenuItemOpensThenCloses)
{
    iuiWinAd& window = Open();
    QPointer<iuiWinAd> opened = &window;
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.parentWidget(), &program.Form());
    EXPECT_EQ(window.windowTitle().toStdString(), GTexService::Current().GetLine("GI_Sys_AppTitle", 0));
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(program.Form().isEnabled());
    EXPECT_EQ(Settings().AdWindowActive, 1);
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->OpenFlag, 1);
    EXPECT_EQ(window.View()->Sheet().Key(), kSheet);
    EXPECT_TRUE(MenuItem()->isChecked());
    Screenshot(window, "ad-window.png");

    BusLog log(Bus());
    PickMenuItem();
    EXPECT_TRUE(opened.isNull());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Settings().AdWindowActive, 0);
    EXPECT_EQ(Record()->OpenFlag, 0);
    EXPECT_TRUE(log.Has(EV_CloseToolWindow, kSheet));
    EXPECT_GE(log.Count(EV_UiStateChanged), 1);
    EXPECT_FALSE(MenuItem()->isChecked());

    // And the third time it opens again.
    PickMenuItem();
    EXPECT_NE(Window(), nullptr);
    EXPECT_EQ(Record()->OpenFlag, 1);
}

// The sheet is two narrow columns, but a title bar holds the whole title beside its
// buttons, in each language, and the user cannot shrink the window below it.
TEST_F(AdWindowTest, TheWindowIsWideEnoughForItsTitle)
{
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        program.ShowLanguage(language);
        iuiWinAd& window = Open();
        QFont bold = window.font();
        bold.setBold(true);
        const int title = QFontMetrics(bold).horizontalAdvance(window.windowTitle());
        EXPECT_GT(window.width(), title + 3 * 20) << window.windowTitle().toStdString();
        window.resize(60, window.height());
        program.Settle();
        EXPECT_GT(window.width(), title + 3 * 20) << "shrunk by the user";
        Screenshot(window, language == 0 ? "ad-window-title.png" : "ad-window-title-de.png");
        PickMenuItem();
        ASSERT_EQ(Window(), nullptr);
    }
}

// Opened again before the closed one is deleted: the old one's going leaves the new one
// marked open.
TEST_F(AdWindowTest, ReopenedBeforeTheOldOneGoesStaysMarkedOpen)
{
    QPointer<iuiWinAd> old = &Open();
    Bus().SendText(EV_CloseToolWindow, kSheet);
    Bus().Send(EV_ToggleAdjustWindow);
    ASSERT_NE(Window(), nullptr);
    EXPECT_NE(Window(), old.data());
    program.Settle();
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Settings().AdWindowActive, 1);
    EXPECT_EQ(Record()->OpenFlag, 1);
}

// Only its exact name closes it.
TEST_F(AdWindowTest, OtherNamesLeaveItOpen)
{
    iuiWinAd& window = Open();
    for (const char* other : {"GI_Sheet_Win_Ad", "gi_sheet_win_ad", "GI_Sheet_RptSetWin", ""}) {
        Bus().SendText(EV_CloseToolWindow, other);
        program.Settle();
        EXPECT_EQ(Window(), &window) << other;
    }
    BusLog log(Bus());
    Bus().SendText(EV_CloseToolWindow, kSheet);
    program.Settle();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(log.Count(EV_UiStateChanged), 2) << "one as it closes, one as it goes";
    EXPECT_EQ(log.Count(EV_RefreshAllCells), 1);
}

// Every way it closes leaves the record saying closed and the menu's flag clear.
TEST_F(AdWindowTest, EveryWayOfClosingMarksItClosed)
{
    const struct {
        const char* name;
        std::function<void(iuiWinAd&)> close;
    } ways[] = {
        {"Close button", [](iuiWinAd& w) { QTest::mouseClick(w.CloseButton(), Qt::LeftButton); }},
        {"Escape", [](iuiWinAd& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](iuiWinAd& w) { w.close(); }},
        {"owner's end", [this](iuiWinAd&) {
             SendObjectClosing(Bus(), static_cast<QWidget*>(&program.Form()));
         }},
        {"deleted outright", [](iuiWinAd& w) { delete &w; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<iuiWinAd> window = &Open();
        way.close(*window);
        program.Settle();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(Record()->OpenFlag, 0);
        EXPECT_EQ(Settings().AdWindowActive, 0);
    }
}

// While a clone request holds the lock the buttons do nothing; the close box still closes.
TEST_F(AdWindowTest, ButtonsDoNothingWhileLocked)
{
    QPointer<iuiWinAd> window = OpenRecorded();
    EXPECT_EQ(StatusReads(), 1) << "opening reads the status at once";

    program.Controller().SetInteractionLock(true);
    QTest::mouseClick(window->UpdateButton(), Qt::LeftButton);
    QTest::mouseClick(window->CloseButton(), Qt::LeftButton);
    QTest::keyClick(window.data(), Qt::Key_Escape);
    program.Settle();
    EXPECT_EQ(StatusReads(), 1);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());

    program.Controller().SetInteractionLock(false);
    QTest::mouseClick(window->UpdateButton(), Qt::LeftButton);
    EXPECT_EQ(StatusReads(), 2);

    program.Controller().SetInteractionLock(true);
    window->close();
    program.Settle();
    EXPECT_TRUE(window.isNull());
    program.Controller().SetInteractionLock(false);
}

// Event 48 repaints the values in view.
TEST_F(AdWindowTest, RefreshRepaintsTheCells)
{
    iuiWinAd& window = Open();
    QWidget* viewport = window.View()->Grid().viewport();
    testing_support::PaintCounter counter(*viewport);
    program.Settle();
    counter.paints = 0;
    Bus().Send(EV_RefreshAdjustWindow);
    program.Settle();
    EXPECT_GE(counter.paints, 1);
}

// Event 50 builds the sheet anew; the old one goes once control is back in the loop.
TEST_F(AdWindowTest, RebuildReplacesTheSheet)
{
    iuiWinAd& window = Open();
    QPointer<SheetView> before = window.View();
    Bus().Send(EV_RebuildAdjustWindow);
    program.Settle();
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(window.View(), nullptr);
    EXPECT_TRUE(window.View()->isVisible());
    EXPECT_EQ(window.View()->Sheet().Key(), kSheet);
    EXPECT_EQ(window.View()->Sheet().Grid().RowCount(), 18);
    EXPECT_EQ(Record()->OpenFlag, 1);
}

// The first opening: every column in view (the button row may make it wider still), the
// sheet area half the screen high, the window centred on the main window; or right above
// it when the work area has room for it there.
void AdWindowTest::ExpectFirstPlacement(bool roomAbove)
{
    ASSERT_EQ(Record(), nullptr);
    const QRect area = program.Form().screen()->availableGeometry();
    ASSERT_GE(area.height(), 700);
    // A main window across the work area's middle, or low in it.
    program.Form().move(area.x() + 100, roomAbove ? area.bottom() - 250 : area.y() + 200);
    program.Form().resize(area.width() - 200, roomAbove ? 200 : 250);
    program.Settle();
    const QRect owner = program.Form().frameGeometry();
    ASSERT_TRUE(area.contains(owner));

    iuiWinAd& window = Open();
    const cuiGrid& grid = window.View()->Grid();
    int columns = 0;
    for (int col = 0; col < grid.Geometry().ColCount(); ++col)
        columns += grid.Geometry().ColWidth(col);
    EXPECT_GE(grid.viewport()->width(), columns);
    EXPECT_LT(grid.viewport()->width(),
              std::max({columns + 20, window.UpdateButton()->width() * 3, platform::TitleBarWidth(window)}));
    EXPECT_EQ(window.View()->height(), program.Form().screen()->geometry().height() / 2);

    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(area.contains(frame));
    EXPECT_NEAR(frame.center().x(), owner.center().x(), 1);
    if (roomAbove) {
        EXPECT_EQ(frame.y() + frame.height(), owner.y());
    } else {
        EXPECT_NEAR(frame.center().y(), owner.center().y(), 1);
    }
}

TEST_F(AdWindowTest, FirstOpeningIsCentredOnTheMainWindow) { ExpectFirstPlacement(false); }

TEST_F(AdWindowTest, FirstOpeningSitsAboveTheMainWindowWhenThereIsRoom) { ExpectFirstPlacement(true); }

// Reopening restores the rectangle, a maximised state and the grid position; a
// minimised state is not restored.
TEST_F(AdWindowTest, ReopeningRestoresWhereItWasLeft)
{
    {
        iuiWinAd& window = Open();
        window.move(30, 40);
        window.resize(420, 220);
        window.View()->Sheet().SetCurrentCell(1, 15);
        program.Settle();
    }
    const GridGeometry left = Window()->View()->Sheet().Grid();
    ASSERT_GT(left.TopRow(), 1) << "the cell is scrolled to";
    PickMenuItem();
    ASSERT_EQ(Window(), nullptr);

    iuiWinAd& again = Open();
    EXPECT_EQ(again.pos(), QPoint(30, 40));
    EXPECT_EQ(again.size(), QSize(420, 220));
    const GridGeometry& grid = again.View()->Sheet().Grid();
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 15);
    EXPECT_EQ(grid.TopRow(), left.TopRow());

    again.showMaximized();
    program.Settle();
    PickMenuItem();
    EXPECT_EQ(Record()->WindowState, kEditWindowMaximized);
    EXPECT_EQ(Record()->Left, 30) << "the normal placement is kept";
    EXPECT_EQ(Record()->Width, 420);
    EXPECT_TRUE(Open().isMaximized());

    Window()->setWindowState(Qt::WindowMinimized);
    program.Settle();
    PickMenuItem();
    EXPECT_EQ(Record()->WindowState, kEditWindowMinimized);
    iuiWinAd& last = Open();
    EXPECT_FALSE(last.isMinimized());
    EXPECT_FALSE(last.isMaximized());
}

} // namespace
