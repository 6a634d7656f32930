// The debug windows: the free log and the image hex dump, opened by the bus, and the
// controller's image comparison behind them.
#include "tests/app/MainFixture.h"
#include "tests/support/BusLog.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RecordingPainter.h"

#include "app/TextWindow.h"
#include "app/cuiDebugWin.h"
#include "app/cuiEeDebugWin.h"
#include "cells/HexDumpCells.h"
#include "cells/cmcCellCapsule.h"
#include "cells/indActiveCell.h"
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "image/cmcEeprom.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testing_support::BusLog;
using testing_support::ProgramHarness;

std::string Hex2(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// ---- the controller, over a recording window ----

class DebugCommands : public testing_support::MainFixture {
protected:
    // Each test builds the window first, so `view` records every window the controller asks for
    // from here on.
    DebugCommands() { BuildWindow(); }
};

TEST_F(DebugCommands, EventsFiveAndSixOpenTheWindows)
{
    // Sending the open event twice counts as two log windows, so a second request opens another
    // window rather than reusing the first.
    bus.Send(EV_OpenDebugWindow);
    bus.Send(EV_OpenDebugWindow);
    EXPECT_EQ(view.debugWindows, 2);
    bus.Send(EV_OpenHexDump);
    ASSERT_EQ(view.hexDumps.size(), 1u);
    EXPECT_EQ(view.hexDumps[0].caption, AppTitle());
    EXPECT_EQ(view.hexDumps[0].sheetKey, "GI_Sheet_EeDebugWin");
}

// The comparison lists each change once, in address order, then takes the image as its
// base; event 8 takes the base without showing anything.
TEST_F(DebugCommands, CompareListsChangesOnceInAddressOrder)
{
    // XOR flips bits, so each new byte differs from its old value whatever the image held. The
    // higher address is written first, so the expected listing shows the comparison sorts by
    // address rather than by write order.
    cmcEeprom& current = main.CurrentImage();
    const unsigned was10 = current.GetByte(0x0010);
    const unsigned was1234 = current.GetByte(0x1234);
    current.SetByte(0x1234, static_cast<uint8_t>(was1234 ^ 0xFF));
    current.SetByte(0x0010, static_cast<uint8_t>(was10 ^ 0x41));

    bus.Send(EV_OpenImageCompare);
    ASSERT_EQ(view.textWindows.size(), 1u);
    EXPECT_EQ(view.textWindows[0].caption, "Debug compare");
    EXPECT_EQ(view.textWindows[0].button, "Close");
    // Each line is the four-digit address, " : ", the old byte, " -> ", and the new byte. Lines
    // are joined by "\n" with nothing after the last one.
    EXPECT_EQ(view.textWindows[0].text, "0010 : " + Hex2(was10) + " -> " + Hex2(was10 ^ 0x41) + "\n1234 : " +
                                            Hex2(was1234) + " -> " + Hex2(was1234 ^ 0xFF));

    // The first comparison took the image as its base, so an immediate second one finds no changes
    // and shows an empty text.
    bus.Send(EV_OpenImageCompare);
    ASSERT_EQ(view.textWindows.size(), 2u);
    EXPECT_EQ(view.textWindows[1].text, "");

    // Taking the base after changing 0x0020 opens no window, which the unchanged count of two
    // shows. The comparison after it is empty, so 0x0020 was absorbed into the base.
    current.SetByte(0x0020, static_cast<uint8_t>(current.GetByte(0x0020) ^ 1));
    bus.Send(EV_TakeCompareBase);
    EXPECT_EQ(view.textWindows.size(), 2u);
    bus.Send(EV_OpenImageCompare);
    EXPECT_EQ(view.textWindows[2].text, "");
}

TEST_F(DebugCommands, CompareOfDifferentSizesSaysSo)
{
    // A 16-byte base cannot match the image, so only the size message is shown. The last check
    // shows the base was still replaced to the image's size afterwards.
    main.Document().Compare() = cmcEeprom(16);
    bus.Send(EV_OpenImageCompare);
    ASSERT_EQ(view.textWindows.size(), 1u);
    EXPECT_EQ(view.textWindows[0].text, "Not match size !");
    EXPECT_EQ(main.Document().Compare().Size(), main.CurrentImage().Size()) << "the base followed the image";
}

// ---- the real windows ----

class DebugWindowsTest : public testing::Test {
protected:
    cmcEvMan& Bus() { return EvManService::Current(); }

    // Collects the form's child windows of one type, keeping only visible ones, so hidden windows
    // that have not yet been deleted are not counted.
    template <class Window>
    std::vector<Window*> Windows()
    {
        std::vector<Window*> found;
        for (Window* window : program.Form().findChildren<Window*>())
            if (window->isVisible())
                found.push_back(window);
        return found;
    }
    // Settle runs the queued work the event caused before looking. The newest visible log is the
    // last found, and the call throws if the event opened none.
    cuiDebugWin& OpenLog()
    {
        Bus().Send(EV_OpenDebugWindow);
        program.Settle();
        const auto windows = Windows<cuiDebugWin>();
        if (windows.empty())
            throw std::logic_error("no debug window opened");
        return *windows.back();
    }
    // The hex dump must be the only visible one; zero or several throws.
    cuiEeDebugWin& OpenHexDump()
    {
        Bus().Send(EV_OpenHexDump);
        program.Settle();
        const auto windows = Windows<cuiEeDebugWin>();
        if (windows.size() != 1)
            throw std::logic_error("no hex-dump window opened");
        return *windows.front();
    }
    static std::string Lines(const cuiDebugWin& window) { return window.Log().toPlainText().toStdString(); }
    // Saves a picture only when R5520_SCREENSHOT_DIR is set; otherwise it does nothing.
    void Screenshot(QWidget& window, const char* name)
    {
        if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
            window.grab().save(QString::fromUtf8(folder) + "/" + name);
    }

    // What the byte cell of `address` shows, and whether it is painted as changed.
    struct Painted {
        std::string text;
        bool marked = false;
    };
    // Fills the capsule for the cell holding `address`, points its drawing at a recording painter,
    // and runs the cell's paint step quietly. A byte counts as marked when its font colour equals
    // kHexDumpChangedColour.
    Painted PaintByte(cuiEeDebugWin& window, int address)
    {
        testing_support::RecordingPainter painter;
        cmcCellCapsule capsule;
        window.View().Sheet().FillCellCapsule(cuiEeDebugWin::ColumnOf(address), cuiEeDebugWin::RowOf(address),
                                              capsule);
        capsule.Canvas = &painter;
        indActiveCell::Proc(capsule, CellNotify::Quiet);
        return {capsule.DisplayText, painter.FontColor() == kHexDumpChangedColour};
    }

    ProgramHarness program;
};

TEST(DebugWindowHeight, FollowsTheOwnerButNotBelowTheMinimum)
{
    const struct {
        int owner;
        int height;
    } cases[] = {{100, 100}, {124, 100}, {200, 160}, {600, 480}};
    for (const auto& c : cases)
        EXPECT_EQ(cuiDebugWin::HeightFor(c.owner), c.height) << c.owner;
}

// A line that comes while text is selected is dropped; the next one is added.
TEST_F(DebugWindowsTest, LogTakesLinesUnlessTextIsSelected)
{
    cuiDebugWin& window = OpenLog();
    EXPECT_EQ(window.windowTitle(), "Free Debug Window");
    // The log is a child of the form, and the form stays enabled, so opening the log does not
    // block the main window.
    EXPECT_EQ(window.parentWidget(), &program.Form());
    EXPECT_TRUE(program.Form().isEnabled());
    EXPECT_EQ(window.height(), cuiDebugWin::HeightFor(program.Form().frameGeometry().height()));
    Bus().SendText(EV_DebugLine, "a");
    // With everything selected, "b" is dropped. Clearing the selection lets "c" through, and its
    // two-byte UTF-8 tail checks that non-ASCII text survives the bus.
    window.Log().selectAll();
    Bus().SendText(EV_DebugLine, "b");
    QTextCursor cursor = window.Log().textCursor();
    cursor.clearSelection();
    window.Log().setTextCursor(cursor);
    Bus().SendText(EV_DebugLine, "c \xC3\xA4");
    EXPECT_EQ(Lines(window), "a\nc \xC3\xA4");
    Screenshot(window, "debug-log.png");
}

TEST_F(DebugWindowsTest, EveryOpenLogGetsTheLineAndAClosedOneIsGone)
{
    // QPointer becomes null when its widget is deleted, so the later isNull check proves closing
    // deletes the window, not just hides it.
    QPointer<cuiDebugWin> first = &OpenLog();
    QPointer<cuiDebugWin> second = &OpenLog();
    ASSERT_NE(first, second);
    Bus().SendText(EV_DebugLine, "both");
    EXPECT_EQ(Lines(*first), "both");
    EXPECT_EQ(Lines(*second), "both");

    first->close();
    program.Settle();
    EXPECT_TRUE(first.isNull());
    Bus().SendText(EV_DebugLine, "after"); // no listener left behind
    EXPECT_EQ(Lines(*second), "both\nafter");
}

TEST_F(DebugWindowsTest, HexDumpShowsTheImageAndMarksChangedBytes)
{
    cuiEeDebugWin& window = OpenHexDump();
    // The hex dump's title comes from the text service line GI_Sys_AppTitle. It is not modal and
    // leaves the form enabled.
    EXPECT_EQ(window.windowTitle().toStdString(), GTexService::Current().GetLine("GI_Sys_AppTitle", 0));
    EXPECT_FALSE(window.isModal());
    EXPECT_TRUE(program.Form().isEnabled());
    EXPECT_LE(window.View().Grid().height(), 400) << "at most half the screen";
    EXPECT_GE(window.View().Grid().height(), 300);
    EXPECT_GE(window.View().Grid().width(), window.View().Sheet().GetTotalWidth()) << "every column shows";
    cmcEeprom& current = program.Controller().CurrentImage();

    // Fresh: the dump shows the image, unmarked against the base it opened with.
    for (int address : {0x0000, 0x0643, 0x0700, 0xFFEF}) {
        const Painted shown = PaintByte(window, address);
        EXPECT_EQ(shown.text, Hex2(current.GetByte(address))) << address;
        EXPECT_FALSE(shown.marked) << address;
    }
    const cuiSheet& sheet = window.View().Sheet();
    // Column 0 of a byte row holds that row's starting address as four hex digits.
    cmcCellCapsule address;
    window.View().Sheet().FillCellCapsule(0, cuiEeDebugWin::RowOf(0x0120), address);
    indActiveCell::Proc(address, CellNotify::Quiet);
    EXPECT_EQ(address.DisplayText, "0120");
    // Three header rows plus 4095 rows of 16 bytes cover 65520 bytes, 0x0000 through 0xFFEF. The
    // 35 columns include the byte cells, which fall on every other column from 3 to 33.
    EXPECT_EQ(sheet.Grid().RowCount(), 3 + 4095);
    EXPECT_EQ(sheet.Grid().ColCount(), 35);

    // One byte changes: it alone is marked, and the idle task's event 23 repaints.
    const uint8_t was = current.GetByte(0x0123);
    // Only the changed byte is painted as changed; its neighbours 0x0122 and 0x0124 stay plain.
    current.SetByte(0x0123, static_cast<uint8_t>(was ^ 0x5A));
    const Painted changed = PaintByte(window, 0x0123);
    EXPECT_EQ(changed.text, Hex2(was ^ 0x5A));
    EXPECT_TRUE(changed.marked);
    EXPECT_FALSE(PaintByte(window, 0x0122).marked);
    EXPECT_FALSE(PaintByte(window, 0x0124).marked);
    // Moving the current cell to the changed byte puts it in view for the screenshot.
    Bus().Send(EV_HexDumpGoTo, 0, 0x0123);
    program.Settle();
    Screenshot(window, "hex-dump-changed.png");

    // Set Comp takes the image as the base and posts one refresh.
    BusLog log(Bus());
    // Set Comp sends the take-base event at once. The refresh is only seen after Settle, so it
    // arrives later through the queue.
    QTest::mouseClick(window.SetCompButton(), Qt::LeftButton);
    EXPECT_EQ(log.Count(EV_TakeCompareBase), 1);
    program.Settle();
    EXPECT_EQ(log.Count(EV_RefreshHexDump), 1);
    EXPECT_EQ(program.Controller().Document().Compare().GetByte(0x0123), was ^ 0x5A);
    EXPECT_FALSE(PaintByte(window, 0x0123).marked);

    // Redraw sends one document-changed event.
    QTest::mouseClick(window.RedrawButton(), Qt::LeftButton);
    EXPECT_EQ(log.Count(EV_DocumentChanged), 1);
    Screenshot(window, "hex-dump-set-comp.png");
}

// Addresses outside the image are ignored: their rows are not in the sheet.
TEST_F(DebugWindowsTest, GoToSelectsTheCellOfAnAddress)
{
    cuiEeDebugWin& window = OpenHexDump();
    // A byte's row is 3 plus address/16 and its column is 3 plus twice address%16. So 0x0123 lands
    // at row 3+18=21 and column 3+2*3=9.
    const struct {
        intptr_t address;
        int col;
        int row;
    } cases[] = {
        {0x0000, 3, 3}, {0x0123, 9, 21}, {0x000F, 33, 3}, {0xFFEF, 33, 4097},
        {0xFFF0, 33, 4097}, {-1, 33, 4097}, {0x7FFFFFFF, 33, 4097},
    };
    for (const auto& c : cases) {
        Bus().Send(EV_HexDumpGoTo, 0, c.address);
        const GridCoord at = window.View().Sheet().Current();
        EXPECT_EQ(at.col, c.col) << c.address;
        EXPECT_EQ(at.row, c.row) << c.address;
    }
}

TEST_F(DebugWindowsTest, CompareWindowListsTheChangeAndCloses)
{
    cmcEeprom& current = program.Controller().CurrentImage();
    const unsigned was = current.GetByte(0x0010);
    // Only one byte differs, so the window text is a single line with no newline.
    current.SetByte(0x0010, static_cast<uint8_t>(was ^ 0x41));
    Bus().Send(EV_OpenImageCompare);
    program.Settle();
    const auto windows = Windows<TextWindow>();
    ASSERT_EQ(windows.size(), 1u);
    QPointer<TextWindow> window = windows.front();
    EXPECT_EQ(window->windowTitle(), "Debug compare");
    // Unlike the hex dump, the comparison window is modal.
    EXPECT_TRUE(window->isModal());
    EXPECT_EQ(window->Text().toPlainText().toStdString(), "0010 : " + Hex2(was) + " -> " + Hex2(was ^ 0x41));
    Screenshot(*window, "debug-compare.png");
    // The first push button found is expected to be the Close button, as its text check confirms.
    QPushButton* close = window->findChild<QPushButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    QTest::mouseClick(close, Qt::LeftButton);
    program.Settle();
    EXPECT_TRUE(window.isNull());
}

TEST_F(DebugWindowsTest, CloseAndEscapeCloseAndDeleteIt)
{
    // Each way of closing gets a freshly opened dump, so one case cannot affect the next.
    const struct {
        const char* name;
        std::function<void(cuiEeDebugWin&)> close;
    } ways[] = {
        {"Close button", [](cuiEeDebugWin& w) { QTest::mouseClick(w.CloseButton(), Qt::LeftButton); }},
        {"Escape", [](cuiEeDebugWin& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"Escape in the sheet", [](cuiEeDebugWin& w) { QTest::keyClick(&w.View().Grid(), Qt::Key_Escape); }},
    };
    for (const auto& way : ways) {
        // SCOPED_TRACE labels any failure inside the loop with the way being tested.
        SCOPED_TRACE(way.name);
        QPointer<cuiEeDebugWin> window = &OpenHexDump();
        way.close(*window);
        program.Settle();
        // The window must be deleted, not just hidden. The two events sent after it must then
        // reach no handler of the deleted window.
        EXPECT_TRUE(window.isNull());
        Bus().Send(EV_RefreshHexDump); // no listener left behind
        Bus().Send(EV_HexDumpGoTo, 0, 0x10);
    }
}

} // namespace
