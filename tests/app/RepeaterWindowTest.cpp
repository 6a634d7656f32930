// The repeater setting window, opened as a repeater cell opens it: the lock it holds, the
// placement it keeps, every way it closes and what it announces then, its Load and Save
// buttons, and its copy of the opening cell.
#include "foundation/EventObjects.h"
#include "tests/support/PaintCounter.h"
#include "tests/support/BusLog.h"
#include "tests/support/ProgramHarness.h"

#include "app/iuiRptSetWin.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "foundation/EventIds.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "sheets/iuiSh_Mch.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

using testing_support::BusLog;
using testing_support::ProgramHarness;

constexpr const char* kSheet = "GI_Sheet_RptSetWin";
constexpr int32_t kOpeningChannel = 3;

class RepeaterWindow : public testing::Test {
protected:
    indEnviron& Settings() { return EnvironService::Current(); }
    cmcEvMan& Bus() { return EvManService::Current(); }
    const EditFormPos* Record() { return Settings().GetEditFormPos(kSheet); }
    iuiRptSetWin* Window() { return program.Form().RepeaterWindow(); }

    // Enter on the repeater column of a channel, as the cell passes it on; the cell is
    // gone once the call returns, as a rebuilt channel sheet's cells would be. A cell of
    // a shown sheet names its grid by the sheet's token and gives its rectangle.
    iuiRptSetWin& Open(const void* ownerControl = nullptr, std::optional<CellRect> rect = std::nullopt)
    {
        {
            auto cell = std::make_unique<cmcCellObj>();
            cell->Category = CT_Mch;
            cell->Label = CL_Mch_Rpt;
            cell->Index = kOpeningChannel;
            cmcCellCapsule capsule;
            capsule.Cell = cell.get();
            capsule.Command = kCommandEnter;
            capsule.OwnerControl = capsule.FocusControl = ownerControl;
            capsule.Rect = rect;
            program.Controller().ShowRepeaterWindow(capsule);
        }
        program.Settle();
        if (!Window())
            throw std::logic_error("the repeater window did not open");
        return *Window();
    }
    bool MainWindowTakesInput() { return program.Form().menuBar()->isEnabled(); }
    void Screenshot(QWidget& window, const char* name)
    {
        if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
            window.grab().save(QString::fromUtf8(folder) + "/" + name);
    }

    ProgramHarness program;
};

// From a cell of the sheet on the screen: the window opens on that grid's screen.
TEST_F(RepeaterWindow, OpensFromACellOfTheShownSheet)
{
    cuiSheet& sheet = *program.OpenSheet();
    program.ShownSheet(); // on the screen
    const CellRect cell = sheet.Grid().GetCellRect(0, 0);
    iuiRptSetWin& window = Open(sheet.GridToken(), cell);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(program.Form().screen()->availableGeometry().intersects(window.frameGeometry()));
}

TEST_F(RepeaterWindow, OpensOverTheLockedMainWindow)
{
    BusLog log(Bus());
    iuiRptSetWin& window = Open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.parentWidget(), &program.Form());
    EXPECT_EQ(window.windowTitle().toStdString(), GTexService::Current().GetLine("GI_Sys_AppTitle", 0));
    EXPECT_FALSE(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.isEnabled()) << "the lock never disables the windows over the main window";
    EXPECT_TRUE(program.Controller().IsLocked());
    EXPECT_FALSE(MainWindowTakesInput());
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->OpenFlag, 1);
    EXPECT_EQ(log.Count(EV_RefreshBankSheet), 1);
    EXPECT_GE(log.Count(EV_UiStateChanged), 1);

    EXPECT_EQ(window.TitleStrip()->height(), 24);
    const auto* label = window.TitleStrip()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), GTexService::Current().GetLine("GI_AppInd_ChTextSheet", 0));
    EXPECT_EQ(window.LoadButton()->text().toStdString(), GTexService::Current().GetLine("GI_AppInd_Button_LoadSave", 0));
    EXPECT_EQ(window.SaveButton()->text().toStdString(), GTexService::Current().GetLine("GI_AppInd_Button_LoadSave", 1));

    // The sheet is the opening channel's repeater site, its cells told of the cell that
    // opened it through the window's own copy.
    auto& sheet = dynamic_cast<iuiSh_Mch&>(window.View()->Sheet());
    EXPECT_EQ(sheet.Key(), kSheet);
    EXPECT_EQ(sheet.GetParam(), "R 9");
    EXPECT_EQ(sheet.SiteNumber(), kOpeningChannel);
    EXPECT_EQ(sheet.Grid().RowCount(), 2) << "the headings and the end row";
    ASSERT_NE(sheet.OpenerCapsule(), nullptr);
    ASSERT_NE(sheet.OpenerCapsule()->Cell, nullptr);
    EXPECT_EQ(sheet.OpenerCapsule()->Cell->Label, CL_Mch_Rpt);
    EXPECT_EQ(sheet.OpenerCapsule()->Cell->Index, kOpeningChannel);
    window.View()->Grid().viewport()->update();
    program.Settle();
    Screenshot(window, "repeater-window.png");
    // At the first opening every column is in view.
    const cuiGrid& grid = window.View()->Grid();
    int columns = 0;
    for (int col = 0; col < grid.Geometry().ColCount(); ++col)
        columns += grid.Geometry().ColWidth(col);
    EXPECT_GE(grid.viewport()->width(), columns);

    // A second request while it is open opens nothing more.
    Open();
    EXPECT_EQ(program.Form().findChildren<iuiRptSetWin*>().size(), 1);
}

// Every way it closes leaves the record saying closed, releases the lock, and ends with
// the window gone, its end announced (event 1 with the window) before every cell is
// refreshed, and the warning checks re-run.
TEST_F(RepeaterWindow, EveryWayOfClosingReleasesTheMainWindow)
{
    const struct {
        const char* name;
        std::function<void(iuiRptSetWin&)> close;
    } ways[] = {
        {"OK", [](iuiRptSetWin& w) { QTest::mouseClick(w.OkButton(), Qt::LeftButton); }},
        {"Cancel", [](iuiRptSetWin& w) { QTest::mouseClick(w.CancelButton(), Qt::LeftButton); }},
        {"Escape", [](iuiRptSetWin& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](iuiRptSetWin& w) { w.close(); }},
        {"end editing", [this](iuiRptSetWin&) { Bus().Send(EV_EndEditing); }},
        {"owner's end", [this](iuiRptSetWin&) {
             SendObjectClosing(Bus(), static_cast<QWidget*>(&program.Form()));
         }},
        {"deleted outright", [](iuiRptSetWin& w) { delete &w; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        QPointer<iuiRptSetWin> window = &Open();
        const auto windowId = reinterpret_cast<intptr_t>(static_cast<QWidget*>(window.data()));
        program.Settle(400);
        BusLog log(Bus());
        way.close(*window);
        program.Settle();    // the window goes
        program.Settle(400); // the re-check it armed runs
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(Window(), nullptr);
        EXPECT_EQ(Record()->OpenFlag, 0);
        EXPECT_FALSE(program.Controller().IsLocked());
        EXPECT_TRUE(MainWindowTakesInput());
        const auto closing = std::ranges::find_if(
            log.entries, [&](const BusLog::Entry& e) { return e.id == EV_ObjectClosing && e.p2 == windowId; });
        ASSERT_NE(closing, log.entries.end());
        EXPECT_NE(std::find_if(closing, log.entries.end(), [](const BusLog::Entry& e) { return e.id == EV_RefreshAllCells; }),
                  log.entries.end());
        EXPECT_GE(log.Count(EV_UiStateChanged), 1);
        EXPECT_GE(log.Count(EV_RefreshHexDump), 1) << "the re-check ran";
    }
}

// The lock counts its holders: a clone request's end does not free the main window while
// the repeater window is open, nor the window's end while a request runs.
TEST_F(RepeaterWindow, TheLockIsHeldUntilEveryHolderReleasesIt)
{
    iuiRptSetWin& window = Open();
    program.Controller().SetInteractionLock(true);
    program.Controller().SetInteractionLock(false);
    EXPECT_TRUE(program.Controller().IsLocked());
    EXPECT_FALSE(MainWindowTakesInput());

    program.Controller().SetInteractionLock(true);
    window.OkClick();
    program.Settle();
    EXPECT_TRUE(program.Controller().IsLocked());
    program.Controller().SetInteractionLock(false);
    EXPECT_FALSE(program.Controller().IsLocked());
    EXPECT_TRUE(MainWindowTakesInput());
}

// Event 44 repaints its cells, and the window stays open.
TEST_F(RepeaterWindow, RefreshEventRepaintsTheCells)
{
    iuiRptSetWin& window = Open();
    QWidget* viewport = window.View()->Grid().viewport();
    testing_support::PaintCounter counter(*viewport);
    program.Settle();
    counter.paints = 0;
    Bus().Send(EV_RefreshRepeaterWindow);
    program.Settle();
    EXPECT_GE(counter.paints, 1);
    EXPECT_EQ(Window(), &window);
}

// While it is open the main window refuses to close.
TEST_F(RepeaterWindow, MainWindowStaysWhileItIsOpen)
{
    QPointer<iuiRptSetWin> window = &Open();
    program.Form().close();
    program.Settle();
    EXPECT_TRUE(program.Form().isVisible());
    EXPECT_FALSE(window.isNull());
    EXPECT_TRUE(program.prompter.boxes.empty());
}

// Save writes the repeater file the person names; Load reads one back; a cancelled
// dialog changes nothing.
TEST_F(RepeaterWindow, LoadAndSaveReachTheRepeaterFile)
{
    iuiRptSetWin& window = Open();
    const std::string path = program.folder.Path("sites.rpt").string();
    QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
    QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
    EXPECT_EQ(program.prompter.files.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(program.Controller().Document().ModifiedFlag());
    EXPECT_TRUE(program.Controller().RepeaterPath().empty());

    program.prompter.fileAnswers.push_back(path);
    QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(program.Controller().Document().ModifiedFlag());
    program.prompter.fileAnswers.push_back(path);
    QTest::mouseClick(window.LoadButton(), Qt::LeftButton);
    EXPECT_TRUE(program.Controller().Document().ModifiedFlag());
    EXPECT_EQ(program.Controller().RepeaterPath(), path);
    EXPECT_TRUE(program.prompter.boxes.empty());
    EXPECT_EQ(Window(), &window) << "the buttons leave the window open";
}

// The first opening centres it on the main window, its sheet area half the screen high;
// reopening restores the rectangle and a maximised state, never a minimised one.
TEST_F(RepeaterWindow, PlacementIsRememberedUnderItsSheetKey)
{
    ASSERT_EQ(Record(), nullptr);
    const QRect area = program.Form().screen()->availableGeometry();
    program.Form().move(area.x() + 100, area.y() + 200);
    program.Form().resize(area.width() - 200, 250);
    program.Settle();
    {
        iuiRptSetWin& window = Open();
        const QRect owner = program.Form().frameGeometry();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(program.Form().screen()->availableGeometry().contains(frame));
        EXPECT_NEAR(frame.center().x(), owner.center().x(), 1);
        EXPECT_EQ(window.View()->height(), program.Form().screen()->geometry().height() / 2);
        window.move(30, 40);
        window.resize(420, 260);
        program.Settle();
        window.OkClick();
        program.Settle();
    }
    {
        iuiRptSetWin& window = Open();
        EXPECT_EQ(window.pos(), QPoint(30, 40));
        EXPECT_EQ(window.size(), QSize(420, 260));
        window.showMaximized();
        program.Settle();
        window.OkClick();
        program.Settle();
    }
    EXPECT_EQ(Record()->WindowState, 2);
    EXPECT_TRUE(Open().isMaximized());
    Window()->OkClick();
    program.Settle();

    Settings().SetEditFormPos(kSheet, 30, 40, 420, 260, -1, -1, -1, -1, 1, 0);
    EXPECT_FALSE(Open().isMinimized());
}

} // namespace
