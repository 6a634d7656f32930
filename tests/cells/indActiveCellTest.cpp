// The cell procedure's frame: command conversions, the label dispatch and its default,
// the state a case sees, the empty-row redirect with its jump answer, the epilogue's
// change mask, re-check and status line, and that showing a cell changes nothing.
#include "tests/cells/CellFrameFixture.h"
#include "tests/support/BusLog.h"

#include "cells/CellCaseTable.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/RecordingPainter.h"

#include <string>
#include <vector>

using namespace cell_frame_tests;

namespace {

class CellFrameTest : public CellFrameFixture {};

TEST_F(CellFrameTest, CommandsReachTheCaseConverted)
{
    // Each case sets the command, pop-up command and edit mode. It then says whether the
    // registered case runs, what it sees, and whether the frame re-checks afterwards.
    struct Case {
        const char* name;
        int32_t command;
        int32_t popupCommand;
        int32_t editMode;
        bool caseRuns;
        int32_t seenCommand;
        int32_t seenPopupCommand;
        bool rechecks;
    };
    const Case cases[] = {
        {"showing", kCommandShow, 0, 0, true, kCommandShow, 0, false},
        {"a double click is Enter", kCommandDoubleClick, 0, 0, true, kCommandEnter, 0, true},
        {"pop-up Edit is Enter on the cell", kCommandShow, CL_PMenu_Edit, 0, true, kCommandEnter, 0, true},
        {"Sort does nothing of its own", kCommandShow, CL_PMenu_Sort, 0, true, kCommandShow, CL_PMenu_Sort, true},
        {"a typed character", '7', 0, 0, true, '7', 0, true},
        {"a function key", KeyCommand(112), 0, 0, true, KeyCommand(112), 0, true},
        {"a typed text to take", kCommandShow, 0, 1, true, kCommandShow, 0, true},
        {"non-ASCII typing is no key", -61, 0, 0, false, 0, 0, false},
    };
    // A beep-level cell with a recorder on its label gives every command a case to reach.
    SetCell(CT_Set_Beep, CL_SetM_BeepLv, 1);
    RegisterRecorder(CL_SetM_BeepLv);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The fixture is shared across the loop, so the recorded calls and the host counters are
        // reset for each case.
        host.recheckCount = host.modifiedRefreshes = 0;
        capsule.Command = c.command;
        capsule.PopupCommand = c.popupCommand;
        capsule.EditMode = static_cast<CellEditMode>(c.editMode);
        EXPECT_EQ(Run(), CellAnswer::None);
        // Asserted so that calls[0] below is only read when the case ran.
        ASSERT_EQ(calls.size(), c.caseRuns ? 1u : 0u);
        if (c.caseRuns) {
            EXPECT_EQ(calls[0].command, c.seenCommand);
            EXPECT_EQ(calls[0].popupCommand, c.seenPopupCommand);
        }
        // Every command except showing and the non-ASCII key counts as a change. Each change
        // brings one re-check and one modified refresh.
        EXPECT_EQ(host.recheckCount, c.rechecks ? 1 : 0);
        EXPECT_EQ(host.modifiedRefreshes, c.rechecks ? 1 : 0);
        EXPECT_TRUE(host.rowCommands.empty());
    }
}

TEST_F(CellFrameTest, LabelsWithoutACaseGetTheDefault)
{
    struct Case {
        int32_t label;
        const char* text;
    };
    // The first four labels get an empty default text. The others get a text ending in *Yet* that
    // differs per label.
    const Case cases[] = {
        {CL_Null, ""},           {kLabelNone, ""},          {Flex_Language_ChNo, ""}, {CL_Mch_BankText, ""},
        {CL_Mch_No, "336 *Yet*"}, {CL_Dummy, "2048 *Yet*"}, {Flex0, "1 *Yet*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Index 7 lets the check confirm that the jump fields copy the cell's index.
        SetCell(CT_Mch, c.label, 7);
        capsule.DisplayText = "left over";
        // Starting from 0xFF, the expected 0xF3 has only bits 0x04 and 0x08 cleared.
        capsule.Flags = 0xFF;
        Run();
        EXPECT_EQ(capsule.DisplayText, c.text);
        EXPECT_EQ(capsule.Flags, 0xF3) << "warning and error cleared, the sheet's bits kept";
        // Without a redirect the jump request stays off, while the jump fields still describe the
        // cell itself.
        EXPECT_FALSE(capsule.JumpRequest);
        EXPECT_EQ(capsule.JumpCategory, CT_Mch);
        EXPECT_EQ(capsule.JumpLabel, c.label);
        EXPECT_EQ(capsule.JumpIndex, 7);
    }
}

TEST_F(CellFrameTest, ARegisteredCaseRunsOnTheEntryOfItsRowAndAnswers)
{
    // Filling channel 5 gives the case a stored record, seen as hasData and the frequency.
    FillChannel(5);
    SetCell(CT_ChannelList, CL_ChL_Name, 5);
    // The case's Result becomes Run's answer, and the text given at registration becomes the
    // display text.
    RegisterRecorder(CL_ChL_Name, "CH 5", [](indActiveCell& call) { call.Result = CellAnswer::InPlace; });
    capsule.Command = kCommandEnter;
    EXPECT_EQ(Run(), CellAnswer::InPlace);
    EXPECT_EQ(capsule.DisplayText, "CH 5");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].list, kListChannel);
    EXPECT_EQ(calls[0].index, 5);
    EXPECT_TRUE(calls[0].hasData);
    EXPECT_EQ(calls[0].rxFreq, kFrequency);
}

// A cell belongs to the bank its sheet tells (a sheet on paper tells its own, or none);
// a cell whose request tells none to the bank of the bank sheet open on screen. Either
// way the frame asks nobody on the bus.
TEST_F(CellFrameTest, TheBankIsToldBySheetElseTakenFromTheOpenBankSheet)
{
    struct Case {
        const char* what;
        bool bankSheetOpen;
        // An empty optional means the request tells no bank. CellBanks{} is a sheet that tells
        // explicitly that it has no bank.
        std::optional<CellBanks> told;
        int32_t index;
        CellBankRange bank;
        bool outOfBank;
    };
    // Across the cases, index 499 lies inside this range and 500 lies outside it.
    const CellBankRange bank0{0, 0, 499, 500};
    const Case cases[] = {
        {"no bank sheet open", false, std::nullopt, 0, {}, true},
        {"paper bank sheet, nothing on screen", false, CellBanks{0, std::nullopt}, 0, bank0, false},
        {"paper sheet of an invalid bank", false, CellBanks{1, std::nullopt}, 0, {}, true},
        {"the open bank sheet", true, std::nullopt, 0, bank0, false},
        {"its last channel", true, std::nullopt, 499, bank0, false},
        {"past its last channel", true, std::nullopt, 500, bank0, true},
        {"paper sheet of no bank, a bank on screen", true, CellBanks{}, 0, {}, true},
    };
    RegisterRecorder(CL_Mch_FreqR);
    // A single bus log spans the whole loop, so the final check covers every case.
    const testing_support::BusLog bus(host.bus);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Closing the bank sheet at the start of each case keeps one case's screen state out of
        // the next.
        openBanks.Close(this);
        if (c.bankSheetOpen)
            OpenBankSheet();
        calls.clear();
        SetCell(CT_Mch, CL_Mch_FreqR, c.index);
        capsule.Banks = c.told;
        Run();
        ASSERT_EQ(calls.size(), 1u);
        // Where no bank is found, the case sees an empty range and is marked out of bank.
        EXPECT_EQ(calls[0].bank, c.bank);
        EXPECT_EQ(calls[0].outOfBank, c.outOfBank);
    }
    EXPECT_EQ(bus.Queries(), 0);
}

// The record lists whose empty rows are entered through one cell.
struct EmptyRowList {
    // The list's category and kind, the label of the cell that empty rows redirect to, and one
    // other label of the same row.
    int32_t category;
    int kind;
    int32_t target;
    int32_t other; // another cell of the row
    // Sets one field so that the entry written by FillEntry counts as filled.
    void (*fill)(datCh&);
};

const EmptyRowList kEmptyRowLists[] = {
    {CT_ChannelList, kListChannel, CL_ChL_FreqR, CL_ChL_Name, [](datCh& r) { r.RxFreq = kFrequency; }},
    {CT_AddressList, kListAddress, CL_AddrL_Name, CL_AddrL_Id, [](datCh& r) { r.Name[0] = 'A'; }},
    {CT_NetworkList, kListNetwork, CL_NetL_Name, CL_NetL_CallSys, [](datCh& r) { r.Name[0] = 'N'; }},
    {CT_PhoneLinkList, kListPhoneLink, CL_PhoneLinkL_Id, CL_PhoneLinkL_Name, [](datCh& r) { r.ShortId[0] = 1; }},
    {CT_ProfileList, kListProfile, CL_ProfileL_Id, CL_ProfileL_Name, [](datCh& r) { r.ShortId[0] = 1; }},
    {CT_AleSelfIndId, kListAleSelfId, CL_Ale_SelfId_Id, CL_Ale_SelfId_NetId, [](datCh& r) { r.AleId[0] = 'S'; }},
    {CT_AleCallIndId, kListAleCallId, CL_Ale_CallId_Id, CL_Ale_CallId_Slot, [](datCh& r) { r.AleId[0] = 'C'; }},
};

class EmptyRowTest : public CellFrameFixture, public testing::WithParamInterface<EmptyRowList> {};

TEST_P(EmptyRowTest, TypingIntoAnEmptyRowMovesToItsFirstCell)
{
    const EmptyRowList& list = GetParam();
    // These values index the labels array built below, so their order must match it.
    enum Which { Other, Target, RightsRow, RightsItem };
    struct Case {
        const char* name;
        bool filled;
        Which which;
        int32_t command;
        bool redirected;
        int32_t forwarded;
        bool caseRuns;
    };
    // A redirect needs an empty row, a cell other than the target or a rights column, and a
    // command that is showing, Enter, a double click or an ASCII character.
    const Case cases[] = {
        {"another cell shows nothing", false, Other, kCommandShow, true, kCommandShow, false},
        {"typing into another cell", false, Other, '5', true, '5', false},
        {"Enter on another cell", false, Other, kCommandEnter, true, kCommandEnter, false},
        {"a double click on another cell", false, Other, kCommandDoubleClick, true, kCommandEnter, false},
        {"typing into the first cell", false, Target, '5', false, 0, true},
        {"the rights column of the row", false, RightsRow, '5', false, 0, true},
        {"the rights column of an item", false, RightsItem, '5', false, 0, true},
        {"typing into a filled row", true, Other, '5', false, 0, true},
        {"a key that is no character", false, Other, KeyCommand(39), false, 0, true},
        {"non-ASCII typing", false, Other, -61, false, 0, false},
    };
    const int32_t labels[] = {list.other, list.target, CL_AR_ChNo, CL_AR_Item};
    for (const int32_t label : labels)
        RegisterRecorder(label);
    // Only entry 3 is filled, so index 3 is a filled row and index 4 an empty one.
    FillEntry(list.kind, 3, list.fill);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // The capsule is reset because a redirect leaves jump fields set that would otherwise
        // carry into the next case.
        capsule = {};
        capsule.Cell = &cell;
        capsule.Command = c.command;
        SetCell(list.category, labels[c.which], c.filled ? 3 : 4);
        Run();
        EXPECT_EQ(capsule.JumpRequest, c.redirected);
        EXPECT_EQ(capsule.JumpCategory, list.category);
        // A redirect points the jump at the row's target cell. Otherwise the jump names the cell
        // itself.
        EXPECT_EQ(capsule.JumpLabel, c.redirected ? list.target : labels[c.which]);
        EXPECT_EQ(capsule.JumpIndex, cell.Index);
        if (c.redirected) {
            // The forwarded key is the command after conversion, so a double click arrives as
            // Enter.
            EXPECT_EQ(capsule.ForwardKey, c.forwarded);
        }
        EXPECT_EQ(calls.size(), c.caseRuns ? 1u : 0u);
        // A recorder registered without text shows case, so the display text tells whether the
        // case ran. Redirected and non-ASCII cells stay empty.
        EXPECT_EQ(capsule.DisplayText, c.caseRuns ? "case" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(RecordLists, EmptyRowTest, testing::ValuesIn(kEmptyRowLists),
                         [](const auto& info) { return "category" + std::to_string(info.param.category); });

TEST_F(CellFrameTest, APopupMenuItemWorksOnTheEntryUnderTheMenu)
{
    FillChannel(9);
    // This stands for the sheet cell the menu was opened on, channel 9 of the channel list.
    cmcCellObj sheetCell;
    sheetCell.Category = CT_ChannelList;
    sheetCell.Label = CL_ChL_Name;
    sheetCell.Index = 9;
    cmcCellCapsule sheetCapsule;
    sheetCapsule.Cell = &sheetCell;
    RegisterRecorder(CL_PMenu_Copy);
    SetCell(CT_PopupMenu, CL_PMenu_Copy, 0);

    Run(); // a menu item asked without the sheet cell
    // Through the owner capsule, the menu item sees the sheet cell's list, index and record.
    capsule.OwnerCapsule = &sheetCapsule;
    Run();

    ASSERT_EQ(calls.size(), 2u);
    // Without an owner, the item sees no list and index 0.
    EXPECT_EQ(calls[0].list, kListNone);
    EXPECT_EQ(calls[0].index, 0);
    EXPECT_EQ(calls[1].list, kListChannel);
    EXPECT_EQ(calls[1].index, 9);
    EXPECT_EQ(calls[1].rxFreq, kFrequency);
    EXPECT_TRUE(host.rowCommands.empty()) << "the item's state, not the command";
}

TEST_F(CellFrameTest, TheChangeCallbackGetsTheMaskOnlyWhenNotified)
{
    struct Case {
        const char* name;
        CellNotify notify;
        bool stores;
        CellChange addedByCase;
        std::vector<CellChange> masks;
    };
    const Case cases[] = {
        {"a plain call", CellNotify::Report, false, CellChange::None, {CellChange::Cell}},
        {"a stored record", CellNotify::Report, true, CellChange::None, {CellChange::Cell | CellChange::Index}},
        {"a case that adds the label", CellNotify::Report, false, CellChange::Label,
         {CellChange::Cell | CellChange::Label}},
        {"painting", CellNotify::Quiet, true, CellChange::All, {}},
    };
    FillChannel(2);
    SetCell(CT_ChannelList, CL_ChL_FreqR, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering again on each pass replaces the previous case, as a later test checks.
        RegisterRecorder(CL_ChL_FreqR, "case", [&c](indActiveCell& call) {
            if (c.stores)
                call.Record().Commit();
            call.ChangeMask |= c.addedByCase;
        });
        std::vector<CellChange> masks;
        capsule.OnChange = [&](cmcCellCapsule& changed, CellChange mask) {
            // The callback must be handed the capsule that was run, not a copy.
            EXPECT_EQ(&changed, &capsule);
            masks.push_back(mask);
        };
        capsule.Command = kCommandEnter;
        Run(c.notify);
        EXPECT_EQ(masks, c.masks);
    }
}

TEST_F(CellFrameTest, ARefusedKeyPostsTheRestrictedMessage)
{
    SetCell(CT_Set_Beep, CL_SetM_BeepLv);
    RegisterRecorder(CL_SetM_BeepLv, "5", [](indActiveCell& call) {
        // Turning the command into Show is what keeps the frame from counting the key as a change.
        call.Capsule().Command = kCommandShow; // the lock check swallowed the key
        call.Refused = true;
    });
    capsule.Command = '3';
    Run();
    EXPECT_TRUE(events.empty()) << "posted, not sent";
    // The status message arrives only once the posted events are delivered.
    Tick();
    EXPECT_EQ(events, (std::vector<SeenEvent>{Posted(EV_StatusMessage, 0xFFFF, 128, "Not editable here")}));
    EXPECT_EQ(host.recheckCount, 0) << "the swallowed key is no change";
}

TEST_F(CellFrameTest, ShowingACellChangesNothingAndPostsNothing)
{
    FillChannel(1);
    FillEntry(kListNetwork, 0, [](datCh& r) { r.Name[0] = 'N'; });
    OpenBankSheet();
    // Copies the image so that the final check can compare it byte for byte.
    const cmcEeprom before = host.current;
    // Every case of this test tries to store, as an edit would.
    const int32_t labels[] = {CL_ChL_Name, CL_ChL_FreqR, CL_NetL_Name, CL_Mch_FreqR, CL_AR_ChNo};
    for (const int32_t label : labels)
        RegisterRecorder(label, "shown", [](indActiveCell& call) {
            if (call.Capsule().Command != kCommandShow)
                call.Record().Commit();
        });
    struct Case {
        int32_t category;
        int32_t label;
        int32_t index;
    };
    // Cases include empty rows at index 4, an index outside the open bank, a rights column and a
    // null cell.
    const Case cases[] = {
        {CT_ChannelList, CL_ChL_Name, 1},  {CT_ChannelList, CL_ChL_Name, 4}, {CT_ChannelList, CL_ChL_FreqR, 4},
        {CT_ChannelList, CL_AR_ChNo, 4},   {CT_NetworkList, CL_NetL_Name, 0}, {CT_Mch, CL_Mch_FreqR, 600},
        {CT_Mch, CL_Mch_No, 3},            {CT_Null, CL_Null, 0},
    };
    testing_support::RecordingPainter painter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SetCell(c.category, c.label, c.index);
        // Each case starts from a fresh capsule that paints into the recording painter.
        capsule = {};
        capsule.Cell = &cell;
        capsule.Canvas = &painter;
        bool called = false;
        capsule.OnChange = [&](cmcCellCapsule&, CellChange) { called = true; };
        // Every recorder commits unless it sees Show, so any run that stops being a show would
        // alter the image.
        EXPECT_EQ(Run(CellNotify::Quiet), CellAnswer::None);
        EXPECT_FALSE(called);
    }
    Tick();
    EXPECT_TRUE(host.current.Equals(before)) << "the image byte for byte";
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(host.recheckCount, 0);
    EXPECT_EQ(host.modifiedRefreshes, 0);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_TRUE(host.popups.flagBits.empty());
    EXPECT_TRUE(clipboard.texts.empty());
}

TEST_F(CellFrameTest, TheWrappersRunACellOutsideAnySheet)
{
    SetCell(CT_Null, CL_Menu_File_New);
    RegisterRecorder(CL_Menu_File_New, "New", [](indActiveCell& call) { call.Result = CellAnswer::Popup; });
    // With no cell, neither wrapper runs a case: the answer is None and the text is empty.
    EXPECT_EQ(RunCellProc(nullptr, kCommandEnter), CellAnswer::None);
    EXPECT_EQ(CellDisplayText(nullptr, kCommandShow), "");
    EXPECT_TRUE(calls.empty());

    // With a cell, the registered case runs, and its Result is the wrapper's answer.
    EXPECT_EQ(RunCellProc(&cell, kCommandEnter), CellAnswer::Popup);
    EXPECT_EQ(CellDisplayText(&cell, kCommandShow), "New");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, kCommandEnter);
    EXPECT_EQ(calls[1].command, kCommandShow);
    // The showing call in CellDisplayText adds no re-check.
    EXPECT_EQ(host.recheckCount, 1) << "only the command is a change";
}

TEST_F(CellFrameTest, ALaterRegistrationReplacesTheCase)
{
    SetCell(CT_Null, Flex0);
    RegisterRecorder(Flex0, "first");
    RegisterRecorder(Flex0, "second");
    Run();
    EXPECT_EQ(capsule.DisplayText, "second");
    // Registering a label outside the table's range is fatal, and the report names the label in
    // parentheses.
    EXPECT_FATAL(host.cases.Set(kLabelNone + 1, {}), "(" + std::to_string(kLabelNone + 1) + ")");
    EXPECT_FATAL(host.cases.Set(-1, {}), "(-1)");
    // Out-of-range lookups and labels with no registered case both give a null pointer.
    EXPECT_EQ(host.cases.Find(kLabelNone + 1), nullptr);
    EXPECT_EQ(host.cases.Find(CL_Null), nullptr);
}

TEST(CellHostTest, CellsCannotRunWithoutAHost)
{
    EXPECT_FATAL(CellHostService::Current(), "no host");
}

TEST(CellFieldNumberTest, OnlyADecimalNumberNamesAField)
{
    // Only a whole decimal text with an optional minus sign parses. Empty text, letters, trailing
    // characters and a leading blank all give 0x7FFFFFFF, the largest int32_t.
    const std::pair<const char*, int32_t> cases[] = {
        {"0", 0}, {"12", 12}, {"-3", -3}, {"", 0x7FFFFFFF}, {"x", 0x7FFFFFFF}, {"12a", 0x7FFFFFFF}, {" 1", 0x7FFFFFFF},
    };
    for (const auto& [param, number] : cases)
        EXPECT_EQ(CellFieldNumber(param), number) << param;
}

} // namespace
