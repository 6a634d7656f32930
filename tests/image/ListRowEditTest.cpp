// The row commands of the list sheets on a filled image: what each asks, refuses,
// reports and changes, with the selection and the rows' references.
#include "tests/image/ListFixture.h"

#include "image/ListCounters.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ListReferences.h"
#include "image/ListRowEdit.h"
#include "image/datClipCh.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ScriptedPrompter.h"

#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace list_tests;
using platform::Prompter;

namespace {

// An inclusive row range; the defaulted == lets gtest compare selections and optionals of it.
struct Rows {
    int first;
    int last;
    bool operator==(const Rows&) const = default;
};
// id, p1, p2 of a row event.
using RowEvent = std::tuple<int, intptr_t, intptr_t>;

// Each text is its own key, so a box or a status line names the key it came from.
std::vector<std::string> KeyTexts()
{
    // Each key becomes a "#key" line followed by the key itself as text, so boxes and status lines
    // read as the key names the cases expect.
    std::vector<std::string> lines;
    for (const char* key :
         {"GI_Sys_AppTitle", "GI_AppMess_S_Copy", "GI_AppMess_S_Paste", "GI_AppMess_S_Clear", "GI_AppMess_S_Delete",
          "GI_AppMess_S_Insert", "GI_AppMess_Conv_Overwrite", "GI_AppMess_Conv_Clear", "GI_AppMess_Conv_Delete",
          "GI_AppMess_Conv_Overflow", "GI_AppMess_ListErr_NoList", "GI_AppMess_ChErr_Overflow",
          "GI_AppMess_ChGrpErr_Overflow"}) {
        lines.push_back(std::string("#") + key);
        lines.push_back(key);
    }
    // The network-full heading is the one text that differs: a format whose %d the box fills with
    // the network's number. "#End_Of_Ovl" ends the table.
    lines.insert(lines.end(), {"#GI_AppMess_ChGrpErr_Head", "Network %d is full", "#End_Of_Ovl"});
    return lines;
}

class RowEdit : public ListFixture {
protected:
    RowEdit()
    {
        // Seed 11 fills the lists, and the address cache is rebuilt from that image so it matches
        // the records before any command runs.
        testing_support::FillLists(current, 11);
        model.AddressIds().RebuildChannelNameCache(current);
        texts.SetTable(KeyTexts());
        bus.AddListener<&RowEdit::Record>(this);
    }
    ~RowEdit() override { bus.RemoveListener<&RowEdit::Record>(this); }

    // Keeps each status text, plus the id, p1 and p2 of row-insert, row-delete and
    // site-row-deleted events. ListFixture's own listener still records every non-idle event too.
    void Record(const cmcEvent& event)
    {
        if (event.Id == EV_StatusMessage)
            statusTexts.push_back(event.Text());
        if (event.Id == EV_ChannelRowInsert || event.Id == EV_ChannelRowDelete || event.Id == EV_SiteRowDeleted)
            rowEvents.emplace_back(event.Id, event.P1, event.P2);
    }

    // Without a block the command acts on row alone; a block sets kRowsGiven and its bounds. The
    // request comes back holding the selection and answer row the command filled in.
    RowEditRequest Run(int command, int kind, int row, std::optional<Rows> block = std::nullopt)
    {
        RowEditRequest request;
        request.command = command;
        if (block) {
            request.flags = RowEditRequest::kRowsGiven;
            request.first = block->first;
            request.last = block->last;
        }
        datCh record = Load(kind, row);
        // Membership rows number column × 500 + channel, so ten network columns end at 9 × 500 +
        // 499 = 4999. Other kinds use their list's last index.
        const int last = kind == kListMembership ? 4999 : GetListLast(kind);
        edit.Run(request, record, GetListFirst(kind), last, 0);
        // The command posts its events; advancing the scheduler delivers them to Record before the
        // checks read them.
        scheduler.AdvanceBy(50); // the posted events
        return request;
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : prompter.boxes)
            texts.push_back(box.text);
        return texts;
    }

    // Makes address `channel + 300` refer to channel `channel`; answers the address.
    int Referrer(int channel)
    {
        // Writes channel straight into the ChRef field of address channel + 300. The tests use
        // channels 3 to 6, so addresses 303 to 306.
        const int address = channel + 300;
        WriteU16(current, EntryAddress(*FindListLayout(kListAddress), address) + AddressField::ChRef,
                 static_cast<uint16_t>(channel));
        return address;
    }

    // Hands out the scripted answers in order; with none left a question acts as cancelled, as the
    // Cancelled cases show.
    testing_support::ScriptedPrompter prompter;
    cmcGTex texts;
    datClipCh clipboard{model};
    // What the edit's room callback returns for any record; false makes an insert report that the
    // model has no room.
    bool freeSlot = false;
    ListRowEdit edit{model, clipboard, texts, prompter, model.NetworkColumnMap,
                     [this](const datCh&) { return freeSlot; }};
    std::vector<std::string> statusTexts;
    std::vector<RowEvent> rowEvents;
};

// A clipboard loaded before the command: the kind and first entry copied, and how many.
struct Clip {
    int kind;
    int first;
    int count;
};

// One command run: its inputs, then what it must change, show in boxes and status lines, post as
// row events and select.
struct CommandCase {
    const char* name;
    int command;
    int kind;
    int row;
    std::optional<Rows> block;
    std::optional<Clip> clip;
    std::vector<Prompter::Answer> answers;
    bool freeSlot;
    // Expected.
    bool changed;
    std::vector<std::string> boxes;
    std::vector<std::string> status;
    std::vector<RowEvent> events;
    std::optional<Rows> selection;
    std::optional<int> answerRow = std::nullopt;
};

// Two of every three entries of the filled image are in use: rows 2, 5, 8, ... are empty.
const Prompter::Answer Ok = Prompter::Answer::Ok;
// A clip of 3 pasted at row 3 covers rows 3 to 5 and asks first, since row 3 is filled; ten pasted
// at 495 fit only rows 495 to 499. A two-row delete at 3 posts two events both at row 3, since
// each removal brings the next row up. Each tuple holds the event id, the list kind and the row.
// Moves off either end, a paste from another kind and an empty clipboard change nothing and show
// nothing.
const CommandCase kCommandCases[] = {
    {"CopyBlock", CL_PMenu_Copy, 27, 5, Rows{4, 6}, {}, {}, false, false, {}, {"GI_AppMess_S_Copy"}, {}, Rows{4, 6}},
    {"CopyCurrentRow", CL_PMenu_Copy, 27, 7, {}, {}, {}, false, false, {}, {"GI_AppMess_S_Copy"}, {}, Rows{7, 7}},
    {"PasteOverFilledCancelled", CL_PMenu_Paste, 27, 3, {}, Clip{27, 0, 3}, {}, false, false,
     {"GI_AppMess_Conv_Overwrite"}, {}, {}, {}},
    {"PasteOverFilled", CL_PMenu_Paste, 27, 3, {}, Clip{27, 0, 3}, {Ok}, false, true, {"GI_AppMess_Conv_Overwrite"},
     {"GI_AppMess_S_Paste"}, {}, Rows{3, 5}},
    {"PasteOntoAnEmptyRow", CL_PMenu_Paste, 27, 2, {}, Clip{27, 0, 1}, {}, false, true, {}, {"GI_AppMess_S_Paste"}, {},
     Rows{2, 2}},
    {"PasteTenAtRow495PastesFive", CL_PMenu_Paste, 27, 495, {}, Clip{27, 0, 10}, {Ok}, false, true,
     {"GI_AppMess_Conv_Overwrite"}, {"GI_AppMess_S_Paste"}, {}, Rows{495, 499}},
    {"PasteAddressesOntoChannels", CL_PMenu_Paste, 27, 2, {}, Clip{29, 0, 2}, {}, false, false, {}, {}, {}, {}},
    {"PasteAnEmptyClipboard", CL_PMenu_Paste, 27, 2, {}, {}, {}, false, false, {}, {}, {}, {}},
    {"MoveTheFirstRowUp", CL_PMenu_CarryUp, 27, 0, {}, {}, {}, false, false, {}, {}, {}, {}},
    {"MoveTheLastRowDown", CL_PMenu_CarryDown, 27, 499, {}, {}, {}, false, false, {}, {}, {}, {}},
    {"MoveABlockToTheLastRow", CL_PMenu_CarryDown, 27, 497, Rows{497, 499}, {}, {}, false, false, {}, {}, {}, {}},
    {"MoveDown", CL_PMenu_CarryDown, 27, 3, {}, {}, {}, false, true, {}, {}, {}, Rows{4, 4}, 4},
    {"MoveABlockUp", CL_PMenu_CarryUp, 27, 4, Rows{4, 6}, {}, {}, false, true, {}, {}, {}, Rows{3, 5}, 3},
    {"ClearCancelled", CL_PMenu_Clear, 27, 3, {}, {}, {}, false, false, {"GI_AppMess_Conv_Clear"}, {}, {}, {}},
    {"ClearBlock", CL_PMenu_Clear, 27, 3, Rows{3, 4}, {}, {Ok}, false, true, {"GI_AppMess_Conv_Clear"},
     {"GI_AppMess_S_Clear"}, {}, {}},
    {"DeleteCancelled", CL_PMenu_Delete, 27, 4, Rows{3, 4}, {}, {}, false, false, {"GI_AppMess_Conv_Delete"}, {}, {},
     {}},
    // The controller shifts the rows on the events; here nothing listens.
    {"DeleteBlock", CL_PMenu_Delete, 27, 4, Rows{3, 4}, {}, {Ok}, false, false, {"GI_AppMess_Conv_Delete"},
     {"GI_AppMess_S_Delete"}, {{28, 27, 3}, {28, 27, 3}}, {}, 3},
    {"DeleteAnEmptyRowAsksNothing", CL_PMenu_Delete, 27, 2, {}, {}, {}, false, false, {}, {"GI_AppMess_S_Delete"},
     {{28, 27, 2}}, {}, 2},
    {"DeleteNetworks", CL_PMenu_Delete, 28, 1, Rows{1, 2}, {}, {Ok}, false, false, {"GI_AppMess_Conv_Delete"},
     {"GI_AppMess_S_Delete"}, {{28, 28, 1}, {28, 28, 1}}, {}, 1},
    {"DeleteFromADigitalIdList", CL_PMenu_Delete, 16, 1, {}, {}, {Ok}, false, false,
     {"GI_AppMess_Conv_Delete", "GI_AppMess_ListErr_NoList"}, {}, {}, {}},
    {"InsertIntoAModelWithoutRoom", CL_PMenu_Insert, 27, 3, {}, {}, {}, false, false, {"GI_AppMess_ChErr_Overflow"},
     {}, {}, Rows{3, 3}},
    // The question comes once, before the first row moves.
    {"InsertPushingFilledRowsOut", CL_PMenu_Insert, 27, 5, Rows{5, 6}, {}, {Ok}, true, false,
     {"GI_AppMess_Conv_Overflow"}, {"GI_AppMess_S_Insert"}, {{27, 27, 5}, {27, 27, 5}}, Rows{5, 6}},
    {"InsertCancelled", CL_PMenu_Insert, 27, 5, {}, {}, {}, true, false, {"GI_AppMess_Conv_Overflow"}, {}, {}, {}},
    {"InsertBeforeEmptyLastRows", CL_PMenu_Insert, 28, 3, {}, {}, {}, true, false, {}, {"GI_AppMess_S_Insert"},
     {{27, 28, 3}}, Rows{3, 3}},
    {"SortIsNoRowCommand", CL_PMenu_Sort, 27, 3, {}, {}, {}, false, false, {}, {}, {}, {}},
};

class RowCommands : public RowEdit, public testing::WithParamInterface<CommandCase> {};

TEST_P(RowCommands, AskRefuseReportAndSelectAsTheCommandSays)
{
    const CommandCase& c = GetParam();
    if (c.kind == kListNetwork) { // the last network row empty, so an insert pushes nothing out
        datCh network = Load(kListNetwork, 9);
        network.Name.fill(0xFF);
        network.Store();
    }
    // The clipboard is filled before the snapshot, so loading it never counts as a change by the
    // command.
    if (c.clip)
        clipboard.Copy(current, c.clip->kind, c.clip->first, c.clip->count);
    prompter.answers.assign(c.answers.begin(), c.answers.end());
    freeSlot = c.freeSlot;
    // Snapshot for deciding whether the command changed any byte of the image.
    const cmcEeprom before = current;

    const RowEditRequest answer = Run(c.command, c.kind, c.row, c.block);

    EXPECT_EQ(!current.Equals(before), c.changed);
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(statusTexts, c.status);
    EXPECT_EQ(rowEvents, c.events);
    // A selection counts only when the command set kRowsAnswer; as an optional, no selection
    // matches a case that expects none.
    const bool selected = (answer.flags & RowEditRequest::kRowsAnswer) != 0;
    EXPECT_EQ(selected ? std::optional(Rows{answer.first, answer.last}) : std::nullopt, c.selection);
    EXPECT_EQ(answer.answerRow, c.answerRow);
}

// Names each instance after its case, so a failure names the command.
INSTANTIATE_TEST_SUITE_P(Commands, RowCommands, testing::ValuesIn(kCommandCases),
                         [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

TEST_F(RowEdit, CopyThenPasteWritesTheCopiedEntriesAndKeepsTheDestinationsRowFlags)
{
    // The source entries are read before the copy so the pasted ones can be compared field by
    // field.
    const std::vector<datCh> copied{Load(kListChannel, 0), Load(kListChannel, 1)};
    Run(CL_PMenu_Copy, kListChannel, 0, Rows{0, 1});
    // Row 40's flag is set before the paste. The paste must leave it, as the last check shows,
    // while the entry fields come from rows 0 and 1.
    model.SetRowFlag(current, CT_ChannelList, 40, 0x5A);
    prompter.answers = {Ok}; // row 40 holds a channel
    Run(CL_PMenu_Paste, kListChannel, 40);
    for (int i = 0; i < 2; ++i) {
        const datCh pasted = Load(kListChannel, 40 + i);
        EXPECT_EQ(pasted.Name, copied[static_cast<size_t>(i)].Name);
        EXPECT_EQ(pasted.RxFreq, copied[static_cast<size_t>(i)].RxFreq);
        EXPECT_EQ(pasted.Mode, copied[static_cast<size_t>(i)].Mode);
    }
    EXPECT_EQ(Load(kListChannel, 40).RowFlag, 0x5A);
}

TEST_F(RowEdit, MovingAChannelDownOverAUsedOneSwapsTheirReferencesAndMemberships)
{
    const datCh three = Load(kListChannel, 3);
    const datCh four = Load(kListChannel, 4);
    // Addresses 303 and 304 now refer to channels 3 and 4, so the swap of references can be seen.
    const int toThree = Referrer(3);
    const int toFour = Referrer(4);
    std::array<bool, 10> memberThree{};
    std::array<bool, 10> memberFour{};
    for (int network = 0; network < 10; ++network) {
        memberThree[static_cast<size_t>(network)] = IsNetworkMember(current, network, 3);
        memberFour[static_cast<size_t>(network)] = IsNetworkMember(current, network, 4);
    }
    // The two channels must differ in membership, or a swap of memberships would go unseen.
    ASSERT_NE(memberThree, memberFour);

    Run(CL_PMenu_CarryDown, kListChannel, 3);

    EXPECT_EQ(Load(kListChannel, 4).Name, three.Name);
    EXPECT_EQ(Load(kListChannel, 3).Name, four.Name);
    // Each address follows its channel: the one that referred to 3 now refers to 4, and the one
    // that referred to 4 now refers to 3.
    EXPECT_EQ(Load(kListAddress, toThree).ChRef, 4);
    EXPECT_EQ(Load(kListAddress, toFour).ChRef, 3);
    for (int network = 0; network < 10; ++network) {
        EXPECT_EQ(IsNetworkMember(current, network, 4), memberThree[static_cast<size_t>(network)]);
        EXPECT_EQ(IsNetworkMember(current, network, 3), memberFour[static_cast<size_t>(network)]);
    }
}

TEST_F(RowEdit, AUsedChannelMovedUpOverAnEmptyOneTakesItsReferencesAlong)
{
    // Channel 5 is empty, channel 6 in use.
    ASSERT_EQ(Load(kListChannel, 5).Used, 0);
    const int toSix = Referrer(6);
    // An address that referred to the empty channel 5 loses its reference rather than moving to 6.
    const int toEmpty = Referrer(5);
    std::array<bool, 10> memberSix{};
    for (int network = 0; network < 10; ++network)
        memberSix[static_cast<size_t>(network)] = IsNetworkMember(current, network, 6);

    Run(CL_PMenu_CarryUp, kListChannel, 6);

    // Channel 6's content now sits in row 5, which becomes used.
    EXPECT_EQ(Load(kListChannel, 5).Used, 1);
    EXPECT_EQ(Load(kListAddress, toSix).ChRef, 5);
    EXPECT_EQ(Load(kListAddress, toEmpty).ChRef, kNoReference) << "an empty entry keeps no references";
    for (int network = 0; network < 10; ++network) {
        EXPECT_EQ(IsNetworkMember(current, network, 5), memberSix[static_cast<size_t>(network)]);
        // Channel 6 is left empty and belongs to no network.
        EXPECT_FALSE(IsNetworkMember(current, network, 6));
    }
}

TEST_F(RowEdit, ClearingChannelsLeavesTheAddressIdentifiersAndClearingAddressesResetsThem)
{
    // Entry 10 of the cache holds identifiers from the filled image, so any reset would show.
    const AddressIdCache::Entry ten = model.AddressIds().Get(10);
    ASSERT_NE(ten, AddressIdCache::Blank());
    prompter.answers = {Ok};
    // Clearing channels 0 to 20 after Ok empties channel 10 but leaves the address cache alone.
    Run(CL_PMenu_Clear, kListChannel, 10, Rows{0, 20});
    EXPECT_EQ(model.AddressIds().Get(10), ten);
    EXPECT_EQ(Load(kListChannel, 10).Used, 0);

    prompter.answers = {Ok};
    Run(CL_PMenu_Clear, kListAddress, 10);
    // Clearing address 10 resets its cache entry to what the template's bytes decode to, not to
    // blank.
    EXPECT_EQ(model.AddressIds().Get(10), AddressIdCache::Decode(templateImage, 10));
    EXPECT_EQ(Load(kListAddress, 10).Used, 0);
}

TEST_F(RowEdit, ABlockOfMembershipsStopsAtAFullNetworkAndNamesIt)
{
    // Network 0 (column 0) gets 100 members among the used channels 100 and up.
    for (int channel = 0; channel < 500; ++channel)
        SetMember(current, 0, channel, false);
    // Adds 100 used channels from 100 upward, skipping empty ones, so network 0 is full and
    // channels 0 to 20 lie outside it.
    for (int channel = 100, members = 0; members < 100; ++channel)
        if (Load(kListChannel, channel).Used != 0)
            SetMember(current, 0, channel, true), ++members;
    // Network 1 starts with no members.
    for (int channel = 0; channel < 500; ++channel)
        SetMember(current, 1, channel, false);

    // Columns 0..1, channels 0..20: from column 0 x 500 + 0 to column 1 x 500 + 20.
    Run(CL_PMenu_AllSelect, kListMembership, 0, Rows{0, 500 + 20});

    // Row 520 is column 1, channel 20. Column 0 is refused: the box names it network 1 above the
    // overflow text, and it keeps its 100 members. Column 1 takes every used channel from 0 to 20.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Network 1 is full\n\nGI_AppMess_ChGrpErr_Overflow"});
    EXPECT_EQ(CountNetworkMembers(current, 0), 100);
    for (int channel = 0; channel <= 20; ++channel) {
        EXPECT_FALSE(IsMember(current, 0, channel)) << channel;
        EXPECT_EQ(IsMember(current, 1, channel), Load(kListChannel, channel).Used != 0) << channel;
    }
    // Channel 21 lies past the block's last row and stays out.
    EXPECT_FALSE(IsMember(current, 1, 21));

    // Rows 503 to 508 are column 1, channels 3 to 8; deselecting them leaves channel 1, selected
    // before, a member.
    Run(CL_PMenu_AllDeselect, kListMembership, 500 + 3, Rows{500 + 3, 500 + 8});
    for (int channel = 3; channel <= 8; ++channel)
        EXPECT_FALSE(IsMember(current, 1, channel));
    EXPECT_TRUE(IsMember(current, 1, 1));
}

} // namespace
