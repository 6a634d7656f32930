/*
 * Tests the command cells, which are the menu items and tree nodes registered into the host's
 * cases. Each test first presets the settings and the recording command object (open sheet
 * category, import, export and print abilities, Edit menu entries). It then runs one item's cell
 * with a show, Enter, double-click or typed command. It checks the four state flags, the display
 * text, the controller commands recorded, and the events sent at once or posted until Tick. A
 * subclass covers the recent-file items, whose captions and load requests come from the settings'
 * Recent list.
 */
#include "cells/CommandCells.h"

#include "tests/cells/CellFrameFixture.h"
#include "tests/support/ScopedEnviron.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using cell_frame_tests::CellFrameFixture;
using cell_frame_tests::Posted;
using cell_frame_tests::SeenEvent;
using cell_frame_tests::Sent;
using testing_support::RecordingCellCommands;

// The item-state flags: checked, hidden, disabled, caption.
constexpr int kItemFlags = 4;
using Flags = std::array<std::optional<bool>, kItemFlags>; // nullopt: the case leaves it
// Marks a flag the row does not decide; the check's value_or(preset) then expects it to keep its
// preset value.
constexpr std::nullopt_t kLeft = std::nullopt;

// The settings and the open sheet an item is shown or clicked under.
using Conditions = std::function<void(indEnviron&, RecordingCellCommands&)>;

class CommandCellsTest : public CellFrameFixture {
protected:
    // The command cells must be registered before SetCell can find any item's case by category and
    // label.
    CommandCellsTest() { RegisterCommandCells(host.cases); }

    // Runs the item's cell with `command` after presetting its four state flags.
    void RunItem(int32_t label, int32_t index, int32_t command, bool preset = false)
    {
        // Category CT_Null with a label and index picks one menu item; the index is the item's own
        // value, such as a COM port number or a font percentage.
        SetCell(CT_Null, label, index);
        for (int flag = 0; flag < kItemFlags; ++flag)
            cell.SetFlag(flag, preset);
        capsule.Command = command;
        // Cleared so that a caption left by an earlier run cannot pass for one written by this
        // run.
        capsule.DisplayText.clear();
        Run(CellNotify::Quiet);
    }

    // Dereferenced as the indEnviron the items read and write; tests set its fields before a run
    // and read them back after Enter.
    testing_support::ScopedEnviron settings;
};

// Only Enter and double click open the sheet named in the cell's Param, passed through with any
// suffix such as ",5". Showing or a typed key opens nothing, and an empty Param opens nothing on
// any command.
TEST_F(CommandCellsTest, ATreeNodeOpensItsSheetOnEnterOnly)
{
    struct Case {
        const char* name;
        std::string param;
        int32_t command;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"Enter", "[St_Channels]GI_Sheet_ChannelList", kCommandEnter, {"[St_Channels]GI_Sheet_ChannelList"}},
        {"double click", "[St_Channels]GI_Sheet_Set_Scan,5", kCommandDoubleClick, {"[St_Channels]GI_Sheet_Set_Scan,5"}},
        {"shown", "[St_Channels]GI_Sheet_ChannelList", kCommandShow, {}},
        {"typed", "[St_Channels]GI_Sheet_ChannelList", 'a', {}},
        {"a folder has no sheet", "", kCommandEnter, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so each expectation sees only the sheets that case opened.
        host.commands.sheetsOpened.clear();
        SetCell(CT_Null, CallSheet);
        cell.Param = c.param;
        capsule.Command = c.command;
        EXPECT_EQ(Run(CellNotify::Quiet), CellAnswer::None);
        EXPECT_EQ(host.commands.sheetsOpened, c.opened);
        EXPECT_EQ(capsule.DisplayText, "");
    }
}

// Every flag a case decides is assigned on every showing, set when its condition holds
// and cleared otherwise: each row runs with all four flags preset to 1 and to 0. The
// flags a case does not decide stay as they were.
TEST_F(CommandCellsTest, ShowingAnItemAssignsTheFlagsItDecides)
{
    struct Row {
        const char* name;
        int32_t label;
        int32_t index;
        Conditions setup;
        Flags flags;
    };
    // Builds a setup with a sheet of category CT_CEdit open and the three abilities given; each
    // import, export and print row varies only the ability its item reads.
    const auto sheet = [](bool importable, bool exportable, bool printable) {
        return [=](indEnviron&, RecordingCellCommands& c) {
            c.sheetCategory = CT_CEdit;
            c.importable = importable;
            c.exportable = exportable;
            c.printable = printable;
        };
    };
    // kCategoryNone stands for no open sheet, which must disable the file items whatever the
    // abilities say.
    const auto noSheet = [](indEnviron&, RecordingCellCommands& c) { c.sheetCategory = kCategoryNone; };
    const auto serial = [](int32_t port) {
        return [=](indEnviron& s, RecordingCellCommands&) {
            s.ComPort = port;
            s.ComSpeedHigh = 1;
            s.UseNetwork = 0;
        };
    };
    // The same port as serial(port) but with UseNetwork set: every port and speed item is expected
    // unticked then, while the network address item is ticked.
    const auto network = [](int32_t port) {
        return [=](indEnviron& s, RecordingCellCommands&) {
            s.ComPort = port;
            s.ComSpeedHigh = 1;
            s.UseNetwork = 1;
        };
    };
    // Takes a pointer to an int32_t member of indEnviron, so one helper serves every single-field
    // setting row.
    const auto set = [](int32_t indEnviron::*field, int32_t value) {
        return [=](indEnviron& s, RecordingCellCommands&) { s.*field = value; };
    };
    // Flag 2 is the disabled flag and flag 0 the checked flag; each row decides just one of them.
    const Flags disabled{kLeft, kLeft, true, kLeft};
    const Flags enabled{kLeft, kLeft, false, kLeft};
    const Flags checked{true, kLeft, kLeft, kLeft};
    const Flags unchecked{false, kLeft, kLeft, kLeft};
    // Examples: COM1 on COM3 is unticked because the item's index 1 differs from ComPort 3. The
    // other-port item is ticked on port 5 but not on COM3, so only port numbers without their own
    // COM item tick it.
    const std::vector<Row> rows = {
        {"import, no sheet", CL_Menu_File_Import, 0, noSheet, disabled},
        {"import, a sheet without import", CL_Menu_File_Import, 0, sheet(false, true, true), disabled},
        {"import, an importable sheet", CL_Menu_File_Import, 0, sheet(true, false, false), enabled},
        {"export, no sheet", CL_Menu_File_Export, 0, noSheet, disabled},
        {"export, a sheet without export", CL_Menu_File_Export, 0, sheet(true, false, true), disabled},
        {"export, an exportable sheet", CL_Menu_File_Export, 0, sheet(false, true, false), enabled},
        {"print, no sheet", CL_Menu_File_Print_Current, 0, noSheet, disabled},
        {"print, a sheet without print", CL_Menu_File_Print_Current, 0, sheet(true, true, false), disabled},
        {"print, a printable sheet", CL_Menu_File_Print_Current, 0, sheet(false, false, true), enabled},
        {"COM3 on COM3", CL_Menu_Port_Com, 3, serial(3), checked},
        {"COM1 on COM3", CL_Menu_Port_Com, 1, serial(3), unchecked},
        {"COM3 on COM3 over the network", CL_Menu_Port_Com, 3, network(3), unchecked},
        {"COM4 on port 5", CL_Menu_Port_Com, 4, serial(5), unchecked},
        {"other port on port 5", CL_Menu_Port_Usb, 0, serial(5), checked},
        {"other port on COM3", CL_Menu_Port_Usb, 0, serial(3), unchecked},
        {"other port on port 5 over the network", CL_Menu_Port_Usb, 0, network(5), unchecked},
        {"high speed", CL_Menu_Port_SpeedHigh, 1, serial(3), checked},
        {"low speed at high speed", CL_Menu_Port_SpeedHigh, 0, serial(3), unchecked},
        {"high speed over the network", CL_Menu_Port_SpeedHigh, 1, network(3), unchecked},
        {"network address over the network", CL_Menu_Tcpip_Address, 0, network(3), checked},
        {"network address on a serial port", CL_Menu_Tcpip_Address, 0, serial(3), unchecked},
        {"font 125 at 125", CL_Menu_View_FontSize, 125, set(&indEnviron::FontSizePercentage, 125), checked},
        {"font 100 at 125", CL_Menu_View_FontSize, 100, set(&indEnviron::FontSizePercentage, 125), unchecked},
        {"tool bar shown", CL_Menu_View_ToolBar, 0, set(&indEnviron::ToolbarVisible, 1), checked},
        {"tool bar hidden", CL_Menu_View_ToolBar, 0, set(&indEnviron::ToolbarVisible, 0), unchecked},
        {"clock set", CL_Menu_Option_SynchTime, 0, set(&indEnviron::SynchTime, 1), checked},
        {"clock not set", CL_Menu_Option_SynchTime, 0, set(&indEnviron::SynchTime, 0), unchecked},
        {"export model", CL_Model_Exp, 0, set(&indEnviron::ModelType, 0), checked},
        {"export model under Australia", CL_Model_Exp, 0, set(&indEnviron::ModelType, 1), unchecked},
        {"Australia", CL_Model_Aus, 0, set(&indEnviron::ModelType, 1), checked},
        {"Australia under basic", CL_Model_Aus, 0, set(&indEnviron::ModelType, 3), unchecked},
        {"basic", CL_Model_Exp_NoOp, 0, set(&indEnviron::ModelType, 3), checked},
        {"basic under export", CL_Model_Exp_NoOp, 0, set(&indEnviron::ModelType, 0), unchecked},
        {"A/D window open", CL_Menu_View_Ad, 0, set(&indEnviron::AdWindowActive, 1), checked},
        {"A/D window closed", CL_Menu_View_Ad, 0, set(&indEnviron::AdWindowActive, 0), unchecked},
    };
    for (const Row& row : rows) {
        // Running under both presets shows that a decided flag is written either way: with preset
        // true, an unchecked row fails unless the cell cleared flag 0.
        for (const bool preset : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (preset ? ", flags preset" : ", flags clear"));
            // Each setup assigns every field its item reads, so a row does not depend on the rows
            // run before it.
            row.setup(*settings, host.commands);
            RunItem(row.label, row.index, kCommandShow, preset);
            for (int flag = 0; flag < kItemFlags; ++flag)
                EXPECT_EQ(cell.Flag(flag), row.flags[flag].value_or(preset)) << "flag " << flag;
            EXPECT_TRUE(host.commands.commands.empty()) << "showing runs no command";
            EXPECT_EQ(capsule.DisplayText.find("*Yet*"), std::string::npos);
        }
    }
    // No row's showing may send or post any event.
    EXPECT_TRUE(events.empty()) << testing::PrintToString(events);
}

// Enter runs the item's command; showing the same item runs nothing.
TEST_F(CommandCellsTest, EnterRunsTheItemsCommand)
{
    struct Row {
        const char* name;
        int32_t label;
        int32_t index;
        Conditions setup;
        std::vector<std::string> commands;
    };
    const auto none = [](indEnviron&, RecordingCellCommands&) {};
    // CT_Scan is list 4, so import and export record the list number as "Import 4" and "Export 4".
    const auto importable = [](indEnviron&, RecordingCellCommands& c) {
        c.sheetCategory = CT_Scan; // the scan list, list 4
        c.importable = c.exportable = c.printable = true;
    };
    const auto plainSheet = [](indEnviron&, RecordingCellCommands& c) {
        c.sheetCategory = CT_Scan;
        c.importable = c.exportable = c.printable = false;
    };
    const auto adOpen = [](indEnviron& s, RecordingCellCommands&) { s.AdWindowActive = 1; };
    // Rows with an empty command list are items whose Enter must do nothing under that setup, such
    // as import with a sheet that cannot import.
    const std::vector<Row> rows = {
        {"new", CL_Menu_File_New, 0, none, {"New"}},
        {"open", CL_Menu_File_Open, 0, none, {"Open"}},
        {"save", CL_Menu_File_Save, 0, none, {"Save"}},
        {"save as", CL_Menu_File_SaveAs, 0, none, {"SaveAs"}},
        {"import", CL_Menu_File_Import, 0, importable, {"Import 4"}},
        {"import, not importable", CL_Menu_File_Import, 0, plainSheet, {}},
        {"export", CL_Menu_File_Export, 0, importable, {"Export 4"}},
        {"export, not exportable", CL_Menu_File_Export, 0, plainSheet, {}},
        {"print", CL_Menu_File_Print_Current, 0, importable, {"PrintCurrent"}},
        {"print, not printable", CL_Menu_File_Print_Current, 0, plainSheet, {}},
        {"print all", CL_Menu_File_Print_All, 0, none, {"PrintAll"}},
        {"exit", CL_Menu_File_Exit, 0, none, {"Close"}},
        {"tool bar", CL_Menu_View_ToolBar, 0, none, {"ToggleToolBar"}},
        {"font size", CL_Menu_View_FontSize, 150, none, {"SheetRebuild", "RememberAndCloseSheet"}},
        {"other port", CL_Menu_Port_Usb, 0, none, {"ComPortDialog"}},
        {"search", CL_Menu_Port_Search, 0, none, {"SearchComPort"}},
        {"network address", CL_Menu_Tcpip_Address, 0, none, {"IpAddressDialog"}},
        {"network port", CL_Menu_Tcpip_Port, 0, none, {"IpPortDialog"}},
        {"read", CL_Menu_Clone_Read, 0, none, {"CloneRead"}},
        {"write", CL_Menu_Clone_Write, 0, none, {"CloneWrite"}},
        {"information", CL_Menu_Clone_Info, 0, none, {"CloneInfo"}},
        {"initialise", CL_Menu_Clone_Init, 0, none, {"InitRadio"}},
        {"adjustment read", CL_Menu_Ad_Read, 0, none, {"AdjustRead"}},
        {"export model", CL_Model_Exp, 0, none, {"Model 0"}},
        {"Australia", CL_Model_Aus, 0, none, {"Model 1"}},
        {"basic", CL_Model_Exp_NoOp, 0, none, {"Model 3"}},
        {"language", CL_Menu_Lang, 0, none, {"Language"}},
        {"help", CL_Help_Contents, 0, none, {"Help help/r5520.html"}},
        {"A/D update, window open", CL_Menu_View_Ad_Update, 0, adOpen, {"StartStatusRead"}},
    };
    for (const Row& row : rows) {
        // Each row runs twice, once shown and once on Enter; the shown run must record no command
        // at all.
        for (const int32_t command : {kCommandShow, kCommandEnter}) {
            SCOPED_TRACE(std::string(row.name) + (command == kCommandEnter ? ", Enter" : ", shown"));
            host.commands.commands.clear();
            row.setup(*settings, host.commands);
            RunItem(row.label, row.index, command);
            // Whole vectors are compared, so the font size row also fixes the order: SheetRebuild
            // before RememberAndCloseSheet.
            EXPECT_EQ(host.commands.commands, command == kCommandEnter ? row.commands : std::vector<std::string>{});
        }
    }
    EXPECT_TRUE(events.empty()) << testing::PrintToString(events);
}

TEST_F(CommandCellsTest, EnterChangesTheSettingsItsItemShows)
{
    settings->ComPort = 5;
    settings->UseNetwork = 1;
    // Enter on COM item 2 stores its index as the port and switches the network off in the same
    // step.
    RunItem(CL_Menu_Port_Com, 2, kCommandEnter);
    EXPECT_EQ(settings->ComPort, 2);
    EXPECT_EQ(settings->UseNetwork, 0);
    // The state change is sent, not posted, so it is seen without a Tick.
    EXPECT_EQ(events, (std::vector<SeenEvent>{Sent(EV_UiStateChanged)}));
    EXPECT_TRUE(cell.Flag(0)) << "the item clicked is ticked at once";

    // The speed item stores its own index: index 0 clears ComSpeedHigh, index 1 sets it.
    RunItem(CL_Menu_Port_SpeedHigh, 0, kCommandEnter);
    EXPECT_EQ(settings->ComSpeedHigh, 0);
    RunItem(CL_Menu_Port_SpeedHigh, 1, kCommandEnter);
    EXPECT_EQ(settings->ComSpeedHigh, 1);

    RunItem(CL_Menu_View_FontSize, 150, kCommandEnter);
    EXPECT_EQ(settings->FontSizePercentage, 150);

    // The clock item toggles on each Enter: 0 becomes 1, then 1 becomes 0.
    settings->SynchTime = 0;
    RunItem(CL_Menu_Option_SynchTime, 0, kCommandEnter);
    EXPECT_EQ(settings->SynchTime, 1);
    RunItem(CL_Menu_Option_SynchTime, 0, kCommandEnter);
    EXPECT_EQ(settings->SynchTime, 0);
}

// With the window closed, both A/D items open it: the toggle is posted, the flag set,
// the menus told; only with the window open does the update item read the status.
TEST_F(CommandCellsTest, TheAdItemsOpenTheWindowWhileItIsClosed)
{
    for (const int32_t label : {CL_Menu_View_Ad, CL_Menu_View_Ad_Update}) {
        SCOPED_TRACE(label);
        events.clear();
        host.commands.commands.clear();
        settings->AdWindowActive = 0;
        RunItem(label, 0, kCommandEnter);
        EXPECT_EQ(settings->AdWindowActive, 1);
        EXPECT_EQ(events, (std::vector<SeenEvent>{Sent(EV_UiStateChanged)}));
        // The window toggle is posted, so it shows only after Tick and comes after the state
        // change already sent.
        Tick();
        EXPECT_EQ(events, (std::vector<SeenEvent>{Sent(EV_UiStateChanged), Posted(EV_ToggleAdjustWindow)}));
        // No StartStatusRead is recorded: while the window is closed the update item only opens
        // it.
        EXPECT_TRUE(host.commands.commands.empty());
    }
}

TEST_F(CommandCellsTest, AboutIsPostedOnEnterOnly)
{
    RunItem(CL_Help_About, 0, kCommandShow);
    // Tick delivers anything posted, so an empty event list proves showing posted nothing.
    Tick();
    EXPECT_TRUE(events.empty());
    RunItem(CL_Help_About, 0, kCommandEnter);
    Tick();
    EXPECT_EQ(events, (std::vector<SeenEvent>{Posted(EV_ShowAbout)}));
}

// The Edit item asks for the "no item" stand-in only when the menu opens (Enter) with
// no entry of the sheet's own; showing it posts nothing, however often the menus refresh.
TEST_F(CommandCellsTest, TheEditItemAsksForTheStandInOnlyWhenOpenedEmpty)
{
    host.commands.editMenuEntries = 0;
    RunItem(CL_Menu_Edit_Top, 0, kCommandShow);
    RunItem(CL_Menu_Edit_Top, 0, kCommandShow);
    Tick();
    EXPECT_TRUE(events.empty());

    RunItem(CL_Menu_Edit_Top, 0, kCommandEnter);
    Tick();
    // The posted rebuild carries 0, the Edit item's label and the text key of the "no item" entry.
    EXPECT_EQ(events, (std::vector<SeenEvent>{Posted(EV_RebuildSubmenu, 0, CL_Menu_Edit_Top, "GI_PMenu_NoItem")}));

    events.clear();
    // With entries of the sheet's own, Enter posts nothing.
    host.commands.editMenuEntries = 3;
    RunItem(CL_Menu_Edit_Top, 0, kCommandEnter);
    Tick();
    EXPECT_TRUE(events.empty());
}

class RecentFilesTest : public CommandCellsTest {
protected:
    static constexpr const char* kFolder = "/home/op/radios/";

    // The document folder decides which recent files are shown by name alone; Recent is cleared so
    // each test starts with an empty list.
    RecentFilesTest()
    {
        host.commands.documentFolder = kFolder;
        settings->Recent.Clear();
    }

    struct Shown {
        bool hidden;
        bool disabled;
        std::optional<std::string> caption;
    };
    Shown ShowRecent(int32_t index, bool preset)
    {
        SetCell(CT_Null, CL_Menu_File_Recent, index);
        // The item's own text is set first, so a test can tell a kept caption from a replaced one.
        cell.SetText("Recent file");
        for (int flag = 0; flag < kItemFlags; ++flag)
            cell.SetFlag(flag, preset);
        capsule.Command = kCommandShow;
        Run(CellNotify::Quiet);
        // Returns flags 1 (hidden) and 2 (disabled), plus the display text only when flag 3 says
        // the cell gives a caption.
        return {cell.Flag(1), cell.Flag(2),
                cell.Flag(3) ? std::optional(capsule.DisplayText) : std::nullopt};
    }
};

TEST_F(RecentFilesTest, AnEmptyListShowsTheFirstItemGreyedAndHidesTheRest)
{
    for (const bool preset : {true, false}) {
        SCOPED_TRACE(preset);
        const Shown first = ShowRecent(0, preset);
        EXPECT_FALSE(first.hidden);
        EXPECT_TRUE(first.disabled);
        EXPECT_FALSE(first.caption) << "its own caption stays";
        EXPECT_EQ(cell.Text(), "Recent file");
        // Items 1 to kCapacity-1 are the rest of the list; each must be hidden as well as
        // disabled.
        for (int32_t index = 1; index < cmcRecent::kCapacity; ++index) {
            const Shown other = ShowRecent(index, preset);
            EXPECT_TRUE(other.hidden) << index;
            EXPECT_TRUE(other.disabled) << index;
            EXPECT_FALSE(other.caption) << index;
        }
    }
}

TEST_F(RecentFilesTest, AFileShowsNumberedWithItsAmpersandsDoubled)
{
    // AddFront puts the newest file at index 0: fleet.qcf becomes item 0 and the R&D file item 1.
    settings->Recent.AddFront("/data/R&D/test&1.qcf");
    settings->Recent.AddFront(std::string(kFolder) + "fleet.qcf");
    for (const bool preset : {true, false}) {
        SCOPED_TRACE(preset);
        const Shown first = ShowRecent(0, preset);
        EXPECT_FALSE(first.hidden);
        EXPECT_FALSE(first.disabled);
        EXPECT_EQ(first.caption, "&1 fleet.qcf") << "a file in the document folder shows by name";
        const Shown second = ShowRecent(1, preset);
        // The file outside the document folder shows its whole path, and each of its ampersands is
        // doubled so it shows as a literal character rather than a key.
        EXPECT_EQ(second.caption, "&2 /data/R&&D/test&&1.qcf");
        EXPECT_FALSE(second.hidden);
        EXPECT_FALSE(second.disabled);
    }
}

// The tenth file's key is its number's last digit: "&10" would share the first one's.
TEST_F(RecentFilesTest, TheTenthFileHasAKeyOfItsOwn)
{
    // Adding from 10 down to 1 leaves fleet1 at index 0 and fleet10 at index 9.
    for (int n = 10; n >= 1; --n)
        settings->Recent.AddFront(std::string(kFolder) + "fleet" + std::to_string(n) + ".qcf");
    // Item 9 is numbered 10; the ampersand sits before its last digit, so its key is 0.
    EXPECT_EQ(ShowRecent(9, false).caption, "1&0 fleet10.qcf");
    EXPECT_EQ(ShowRecent(8, false).caption, "&9 fleet9.qcf");
}

// The caption drops the folder, the load must not: the controller is given the item's
// number, which it reads as the full path.
TEST_F(RecentFilesTest, EnterLoadsTheItemByNumber)
{
    settings->Recent.AddFront(std::string(kFolder) + "fleet.qcf");
    // The load request carries the item's index, 0, rather than the caption text.
    RunItem(CL_Menu_File_Recent, 0, kCommandEnter);
    EXPECT_EQ(host.commands.commands, (std::vector<std::string>{"Recent 0"}));

    host.commands.commands.clear();
    // With one file in the list, item 1 is empty and Enter records nothing.
    RunItem(CL_Menu_File_Recent, 1, kCommandEnter);
    EXPECT_TRUE(host.commands.commands.empty()) << "an empty item loads nothing";
}

} // namespace
