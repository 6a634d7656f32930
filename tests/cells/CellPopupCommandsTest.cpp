// The pop-up menu commands the frame carries out on a sheet cell: the list row commands
// with the factory lock, the access-rights editors, the help pop-up and the copy of the
// serial number to the clipboard.
#include "tests/cells/CellFrameFixture.h"

#include "cells/EditCellBitsPopup.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace cell_frame_tests;

namespace {

using platform::Prompter;

// Drives the frame's pop-up menu through the fixture's capsule; each test sets the cell, registers
// a recording case for its label and then chooses a menu item.
class CellPopupCommandsTest : public CellFrameFixture {
protected:
    // Chooses an item the way a shown menu reports it: the capsule gets the show command with the
    // item as its pop-up command and runs once through indActiveCell::Proc. Every other capsule
    // field stays as earlier steps left it, so tests that need a fresh capsule reset it before
    // calling.
    void ChoosePopupItem(int32_t item, CellNotify notify = CellNotify::Report)
    {
        capsule.Command = kCommandShow;
        capsule.PopupCommand = item;
        Run(notify);
    }
};

// The nine row commands that the first test expects the frame to hand to the host as one row
// command each, and not to the cell's case.
const int32_t kRowCommands[] = {CL_PMenu_Copy,   CL_PMenu_Paste,  CL_PMenu_CarryUp,   CL_PMenu_CarryDown,
                                CL_PMenu_Clear,  CL_PMenu_Delete, CL_PMenu_Insert,    CL_PMenu_AllSelect,
                                CL_PMenu_AllDeselect};

// Each case checks the row range handed to the host for the cell's list: the channel list gives
// rows 0 to 499 and the receive codes start at row 1. Memory channels give 0 to 0 with no bank
// sheet open, and 0 to 499 once a sheet for bank 0 is open.
TEST_F(CellPopupCommandsTest, ARowCommandRunsOnTheRowsOfTheCellsList)
{
    // first and last are the row range the host is expected to get; bankSheetOpen opens a sheet
    // for bank 0 before the cell is set.
    struct Case {
        const char* name;
        int32_t category;
        int32_t label;
        bool bankSheetOpen;
        int first;
        int last;
    };
    const Case cases[] = {
        {"channel list", CT_ChannelList, CL_ChL_Name, false, 0, 499},
        {"network list", CT_NetworkList, CL_NetL_Name, false, 0, 9},
        {"receive codes, from row 1", CT_RX_Code, CL_Null, false, 1, 8},
        {"channel x network", CT_NetworkChannels, CL_NetCh_Selected, false, 0, 4999},
        {"memory channels without a bank sheet", CT_Mch_Check, CL_Mch_No, false, 0, 0},
        {"memory channels: the bank's rows", CT_Mch, CL_Mch_No, true, 0, 499},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here closes the sheet again, so it stays open for any case after this one; the
        // memory channel case that needs it comes last.
        if (c.bankSheetOpen)
            OpenBankSheet();
        // The cell sits on row 3, yet every expected range covers the whole list of its category.
        SetCell(c.category, c.label, 3);
        RegisterRecorder(c.label);
        for (const int32_t item : kRowCommands) {
            SCOPED_TRACE(item);
            // The host's records are cleared for each item, so each assertion sees only the
            // command that this one item caused.
            host.rowCommands.clear();
            host.imagesLoaded.clear();
            calls.clear();
            ChoosePopupItem(item);
            ASSERT_EQ(host.rowCommands.size(), 1u);
            const auto& command = host.rowCommands[0];
            EXPECT_EQ(command.popupCommand, item);
            EXPECT_EQ(command.first, c.first);
            EXPECT_EQ(command.last, c.last);
            EXPECT_EQ(command.bank, 0);
            // The one image loaded must be the host's current image, compared by address.
            EXPECT_EQ(host.imagesLoaded, std::vector<const cmcEeprom*>{&host.current});
            EXPECT_TRUE(calls.empty()) << "the command was the call's work";
        }
    }
    // None of these unlocked row commands shows a message box.
    EXPECT_TRUE(prompter.boxes.empty());
}

// A locked entry moves with its flags but is never removed, overwritten, handed out or
// pushed off the end.
TEST_F(CellPopupCommandsTest, FactoryLockedRowsRefuseCopyPasteClearDeleteAndInsert)
{
    // index is the cell's row. marked is an optional range put on the capsule. clipboardCount is
    // the number of entries copied to the host clipboard first. refused is the range the capsule
    // should carry back when the command is refused.
    struct Case {
        const char* name;
        int32_t item;
        bool tableLocked;
        std::vector<int> lockedRows;
        int index;
        std::optional<std::pair<int, int>> marked;
        int clipboardCount;
        std::optional<std::pair<int, int>> refused; // the rows answered as refused
    };
    // Worked cases: a paste of 3 rows at 498 would reach row 500, so the checked range stops at
    // 499, the last row. A lock on 497, or a one-row paste at 498, leaves row 499 untouched and is
    // allowed. Inserting 3 rows at 3 to 5 pushes rows 497 to 499 off the end, so a lock on 497
    // refuses it, while a lock on 496 only moves down to 499. A marked range of 490 to 600 is cut
    // to 490 to 499.
    const Case cases[] = {
        {"a locked table refuses Copy", CL_PMenu_Copy, true, {}, 5, {}, 0, {{5, 5}}},
        {"a locked table refuses Paste", CL_PMenu_Paste, true, {}, 5, {}, 3, {{5, 7}}},
        {"a locked table refuses Clear outside the list", CL_PMenu_Clear, true, {}, 600, {}, 0, {{600, 499}}},
        {"a locked table refuses Delete", CL_PMenu_Delete, true, {}, 5, {}, 0, {{5, 5}}},
        {"a locked table refuses Insert", CL_PMenu_Insert, true, {}, 5, {}, 0, {{5, 5}}},
        {"Paste of 3 at 498 checks rows 498-499", CL_PMenu_Paste, false, {499}, 498, {}, 3, {{498, 499}}},
        {"a lock before the pasted rows", CL_PMenu_Paste, false, {497}, 498, {}, 3, {}},
        {"a lock after the pasted rows", CL_PMenu_Paste, false, {499}, 498, {}, 1, {}},
        {"a marked range is clamped to the list", CL_PMenu_Copy, false, {495}, 492, {{490, 600}}, 0, {{490, 499}}},
        {"a lock outside the marked range", CL_PMenu_Copy, false, {495}, 497, {{496, 600}}, 0, {}},
        {"a locked row refuses Clear", CL_PMenu_Clear, false, {5}, 5, {}, 0, {{5, 5}}},
        {"Insert moves a locked row down", CL_PMenu_Insert, false, {5}, 5, {}, 0, {}},
        {"Move up takes a locked row along", CL_PMenu_CarryUp, false, {5}, 5, {}, 0, {}},
        {"Move down takes a locked block along", CL_PMenu_CarryDown, false, {4}, 3, {{3, 5}}, 0, {}},
        {"a locked table lets its rows move", CL_PMenu_CarryDown, true, {}, 5, {}, 0, {}},
        {"Delete above a locked row moves it up", CL_PMenu_Delete, false, {6}, 5, {}, 0, {}},
        {"Delete of 3-5 with row 4 locked", CL_PMenu_Delete, false, {4}, 3, {{3, 5}}, 0, {{3, 5}}},
        {"a lock below the deleted rows", CL_PMenu_Delete, false, {6}, 3, {{3, 5}}, 0, {}},
        {"Insert at 1 would push locked 499 out", CL_PMenu_Insert, false, {499}, 1, {}, 0, {{1, 1}}},
        {"Insert of 3-5 would push 497-499 out", CL_PMenu_Insert, false, {497}, 3, {{3, 5}}, 0, {{3, 5}}},
        {"a lock above the pushed-out rows", CL_PMenu_Insert, false, {496}, 3, {{3, 5}}, 0, {}},
        {"Insert of 3-5 moves locked row 4 down", CL_PMenu_Insert, false, {4}, 3, {{3, 5}}, 0, {}},
        {"a row lock counts only for a row of the list", CL_PMenu_Copy, false, {499}, 600, {{499, 600}}, 0, {}},
    };
    SetCell(CT_ChannelList, CL_ChL_FreqR); // the cell an empty row is entered through
    RegisterRecorder(CL_ChL_FreqR);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // tableLocked picks 0x08 as the table's own flag byte and 0 otherwise, so each case sets
        // its own table state.
        host.model.SetOwnTableFlag(CT_ChannelList, c.tableLocked ? 0x08 : 0);
        // All 500 channel row flags are reset, because earlier cases leave their row locks behind.
        for (int row = 0; row < 500; ++row)
            host.model.SetOwnRowFlag(CT_ChannelList, row, 0);
        // Locked rows get 0x08 | 0x01 as their own row flag byte.
        for (const int row : c.lockedRows)
            host.model.SetOwnRowFlag(CT_ChannelList, row, 0x08 | 0x01);
        // The host clipboard holds clipboardCount entries copied from channel 0 on; the Paste
        // cases take the size of the pasted block from it.
        host.clipCh.Copy(host.current, kListChannel, 0, c.clipboardCount);
        host.rowCommands.clear();
        host.imagesLoaded.clear();
        prompter.boxes.clear();
        calls.clear();
        // The capsule goes back to defaults and points at the cell again, so a range or flags from
        // the previous case cannot carry over.
        capsule = {};
        capsule.Cell = &cell;
        cell.Index = c.index;
        if (c.marked)
            capsule.Range = {nullptr, kRangeGiven, c.marked->first, c.marked->second};

        ChoosePopupItem(c.item);

        EXPECT_TRUE(prompter.boxes.empty()) << "the sheet that asked tells the person";
        // A refused command sets the refused and locked flags, keeps kRangeGiven only when a range
        // was marked, and carries the refused rows. For a row outside the list, such as 600 on
        // Clear, First stays 600 while Last becomes 499.
        if (c.refused) {
            EXPECT_EQ(capsule.Range.Flags, (c.marked ? kRangeGiven : 0) | kRangeRefused | kRangeLocked);
            EXPECT_EQ(capsule.Range.First, c.refused->first);
            EXPECT_EQ(capsule.Range.Last, c.refused->second);
            EXPECT_TRUE(host.rowCommands.empty());
            EXPECT_TRUE(host.imagesLoaded.empty());
            ASSERT_EQ(calls.size(), 1u) << "a refused command leaves the call to the cell's case";
            EXPECT_EQ(calls[0].popupCommand, c.item);
        } else {
            // An allowed command sets neither refusal flag and goes to the host as one row command
            // with one image load, without reaching the cell's case.
            EXPECT_EQ(capsule.Range.Flags & (kRangeRefused | kRangeLocked), 0);
            EXPECT_EQ(host.rowCommands.size(), 1u);
            EXPECT_EQ(host.imagesLoaded.size(), 1u);
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(CellPopupCommandsTest, TheRightsEditorsStoreTheFlagByteTheWindowAnswers)
{
    // param is put on the cell's Param. read and write reach the flag byte the editor should
    // change. events lists what the bus should carry once the answer is stored and posted events
    // have been delivered.
    struct Case {
        const char* name;
        int32_t item;
        int32_t category;
        int32_t label;
        int32_t index;
        const char* param;
        std::function<uint8_t()> read;
        std::function<void(uint8_t)> write;
        std::vector<SeenEvent> events;
    };
    ModelData& model = host.model;
    // Field cases store a table flag at the position given by param, row cases the own row flag of
    // the cell's index, and the list case the table's own flag; the expected refresh events differ
    // by list.
    const Case cases[] = {
        {"a field's rights", CL_PMenu_Rights_Field, CT_ChannelList, CL_ChL_Name, 4, "2",
         [&] { return model.GetTableFlag(CT_ChannelList, 2); },
         [&](uint8_t v) { model.SetTableFlag(CT_ChannelList, 2, v); },
         {Sent(EV_RefreshLabel, 0, CL_AR_Item), Posted(EV_RefreshLabel, 0, CL_ChL_Name)}},
        {"a field's rights in the channel x network list", CL_PMenu_Rights_Field, CT_NetworkChannels,
         CL_NetCh_Selected, 4, "3", [&] { return model.GetTableFlag(CT_NetworkChannels, 3); },
         [&](uint8_t v) { model.SetTableFlag(CT_NetworkChannels, 3, v); },
         {Sent(EV_RepaintChannelList), Posted(EV_RefreshAllCells)}},
        {"a row's rights", CL_PMenu_Rights_Entry, CT_ChannelList, CL_ChL_Name, 7, "",
         [&] { return model.GetOwnRowFlag(CT_ChannelList, 7); },
         [&](uint8_t v) { model.SetOwnRowFlag(CT_ChannelList, 7, v); }, {Posted(EV_RefreshIndex, 0, 7)}},
        {"a settings row's rights", CL_PMenu_Rights_Entry, CT_Set_Beep, CL_SetM_BeepLv, 1, "",
         [&] { return model.GetOwnRowFlag(CT_Set_Beep, 1); },
         [&](uint8_t v) { model.SetOwnRowFlag(CT_Set_Beep, 1, v); }, {Sent(EV_RefreshCategory, 0, CT_Set_Beep)}},
        {"a list's rights", CL_PMenu_Rights_ListAll, CT_AddressList, CL_AddrL_Name, 2, "",
         [&] { return model.GetOwnTableFlag(CT_AddressList); },
         [&](uint8_t v) { model.SetOwnTableFlag(CT_AddressList, v); },
         {Sent(EV_RepaintChannelList), Posted(EV_RefreshAllCells)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from 0x81, so a stored 0x42 can be told apart from the start value.
        c.write(0x81);
        SetCell(c.category, c.label, c.index);
        cell.Param = c.param;
        RegisterRecorder(c.label);
        host.popups.flagBits.clear();
        events.clear();
        calls.clear();
        capsule = {};
        capsule.Cell = &cell;

        ChoosePopupItem(c.item); // opens the window
        EXPECT_EQ(capsule.Command, kCommandEnter);
        ASSERT_EQ(host.popups.flagBits.size(), 1u);
        const FlagBitsRequest& request = host.popups.flagBits[0];
        EXPECT_EQ(request.opener.PopupCommand, c.item);
        EXPECT_EQ(request.opener.Cell, &cell);
        // The request carries the current byte shifted left by 18, so 0x81 gives 0x2040000; the
        // bits are offered as 1 to 8.
        EXPECT_EQ(request.pattern, 0x81u << 18);
        EXPECT_EQ(request.first, 1);
        EXPECT_EQ(request.last, 8);
        EXPECT_EQ(request.headingKind, 6);
        EXPECT_EQ(request.displayMode, 1);
        EXPECT_EQ(request.sheetKey, "GI_Sheet_Win_AccessRights");
        EXPECT_TRUE(request.modelRules);
        // Delivering posted events here shows that opening the window puts nothing on the bus.
        Tick();
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(c.read(), 0x81) << "nothing is stored before the window answers";

        // The window answers through a copy of the opener's capsule.
        cmcCellCapsule answer = request.opener;
        // The copy is marked as an answer with the show command. Its typed text is the decimal of
        // BitsToPattern(0x42, 1, 8), which is how the window answers.
        answer.EditMode = CellEditMode::Answer;
        answer.Command = kCommandShow;
        answer.TypedText = std::to_string(BitsToPattern(0x42, 1, 8));
        // The byte is stored during this Proc call, before any tick, which is why it is read back
        // before Tick.
        EXPECT_EQ(indActiveCell::Proc(answer, CellNotify::Report), CellAnswer::None);
        EXPECT_EQ(c.read(), 0x42);
        EXPECT_EQ(host.popups.flagBits.size(), 1u) << "the answer opens no second window";
        Tick();
        // The comparison covers mode, id, both parameters and text, and the expected lists name
        // the sent events before the posted ones.
        EXPECT_EQ(events, c.events);
        // The rights editors never reach the cell's recorded case, neither when the window opens
        // nor when it answers.
        EXPECT_TRUE(calls.empty());
    }
}

// The help file comes from the text key #GI_Sys_MyHelpFile in the fixture's table, the context id
// from the host and the rect from the capsule. Unlike the row commands, Help still lets the cell's
// case run once.
TEST_F(CellPopupCommandsTest, HelpShowsTheCellsContextAndTheCaseStillRuns)
{
    SetCell(CT_Set_Beep, CL_SetM_BeepLv, 1);
    RegisterRecorder(CL_SetM_BeepLv);
    host.helpContextId = 4711;
    capsule.Rect = CellRect{10, 20, 110, 40};
    ChoosePopupItem(CL_PMenu_Help);
    ASSERT_EQ(host.helpPopups.size(), 1u);
    EXPECT_EQ(host.helpPopups[0].helpFile, "help/r5520.html");
    EXPECT_EQ(host.helpPopups[0].contextId, 4711);
    EXPECT_EQ(host.helpPopups[0].rect, (CellRect{10, 20, 110, 40}));
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(CellPopupCommandsTest, WinCopyPutsTheSerialNumberOnTheClipboard)
{
    // copied is what the clipboard must hold afterwards, and is empty when nothing is copied.
    struct Case {
        int32_t label;
        const char* field;
        std::vector<std::string> copied;
    };
    // Only the Esn label copies anything. A field one character short or long, or one with a
    // non-hex character, copies nothing. The three listed fields with FF parts copy nine dashes.
    const Case cases[] = {
        {CL_CloneInfo_Esn, "0001020312345678", {"03305419896"}},
        {CL_CloneInfo_Esn, "0001020300000007", {"030000007"}},
        {CL_CloneInfo_Esn, "00010203abcdef01", {"032882400001"}},
        {CL_CloneInfo_Esn, "000102FF12345678", {"---------"}},
        {CL_CloneInfo_Esn, "00010203FFFFFFFF", {"---------"}},
        {CL_CloneInfo_Esn, "FFFFFFFFFFFFFFFF", {"---------"}},
        {CL_CloneInfo_Esn, "00010203G2345678", {}},
        {CL_CloneInfo_Esn, "000102031234567", {}},
        {CL_CloneInfo_Esn, "00010203123456789", {}},
        {CL_CloneInfo_Comment1, "0001020312345678", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // Clipboard and recorded calls are cleared per case, because each case expects exactly its
        // own copy and one call.
        clipboard.texts.clear();
        calls.clear();
        host.serialNumberField = c.field;
        SetCell(CT_Null, c.label);
        RegisterRecorder(c.label);
        ChoosePopupItem(CL_PMenu_WinCopy);
        EXPECT_EQ(clipboard.texts, c.copied);
        EXPECT_EQ(calls.size(), 1u) << "the cell's case runs after the copy";
    }
}

} // namespace
