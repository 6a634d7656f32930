/*
 * Tests the list-sheet cells registered by RegisterListSheetCells through the cell frame fixture.
 * It covers what each field of an image list entry shows, the warning, not-editable and rights
 * flags it sets, how typed texts and chooser answers are stored in entry bytes, and that locked
 * fields and reference views leave the image alone. Table-driven tests call Reset before each row,
 * so every row starts from the blank image taken when the fixture was built, with cell flags off
 * and model type 0. Rows fill entries with the fixture's Channel, Network, Address and FillEntry
 * helpers, drive the cell with Show, Type, Choose or Press, and read back capsule.DisplayText,
 * capsule.Flags, cell flags, or entry bytes through EntryByte. MembershipTest adds the
 * network-channel grid cell, whose index packs column and channel, and checks the hundred-member
 * limit.
 */
#include "cells/ListSheetCells.h"

#include "cells/ListCellText.h"
#include "cells/ListRecord.h"
#include "image/ListCounters.h"
#include "image/ListReferences.h"
#include "image/ModelData.h"
#include "image/TableFlags.h"
#include "tests/cells/ListSheetCellFixture.h"
#include "tests/support/RecordingPainter.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using cell_frame_tests::kFrequency;
using cell_frame_tests::Posted;
using list_sheet_tests::kUsb;
using list_sheet_tests::kUsbSetting;
using list_sheet_tests::ListSheetCellFixture;
using list_sheet_tests::SetText;

// The locking bit of a rights byte. The lock test sets it in turn in the list's byte, the row's
// byte and the field's byte.
constexpr uint8_t kLock = 0x08;

class ListSheetCellsTest : public ListSheetCellFixture {
protected:
    // The cells under test are registered into host.cases; the ListRecord test later replaces one
    // label's entry there.
    ListSheetCellsTest() { RegisterListSheetCells(host.cases); }

    // Puts the blank image back and the cell's own flags off, for the next row of a table.
    void Reset()
    {
        // The snapshot is copied over the live image, so entries and setting bytes written by the
        // previous row are gone.
        std::ranges::copy(blank_, host.current.Bytes().begin());
        // A show sets flags such as kFlagNotEditable and the cell keeps them, so all are cleared
        // before each row.
        for (int flag = 0; flag < kCellFlagCount; ++flag)
            cell.SetFlag(flag, false);
        // The call-system rows switch to model 1 or 2; 0 is what the other rows expect.
        host.model.SetModelType(0);
    }

    // The capsule's warning bit, as a show leaves it.
    bool Warned() const { return (capsule.Flags & kCapsuleWarning) != 0; }
    // A byte of entry `index` of list `kind` in the image.
    uint8_t EntryByte(int kind, int index, int offset) const
    {
        // The entry's address comes from the list's layout, and `offset` is a field constant such
        // as ChannelField::Name.
        return host.current.GetByte(EntryAddress(*FindListLayout(kind), index) + offset);
    }

private:
    // Taken in the member initializer, which runs before the constructor body and before any row
    // fills entries, so it holds the image as the base fixture left it.
    std::vector<uint8_t> blank_ = ImageBytes();
};

// What one list cell shows over a few entries of the image.
struct DisplayRow {
    const char* name;
    int32_t category;
    int32_t label;
    int32_t index;
    // The cell's parameter text, as Show passes it.
    const char* param;
    // Fills entries after Reset; rows with an empty lambda show an empty entry.
    std::function<void()> fill;
    const char* shown;
    bool warning;
    bool notEditable; // Flag5
};

TEST_F(ListSheetCellsTest, EachCellShowsItsFieldOfTheEntry)
{
    // Indices are zero-based but labels show them one-based ("4. NORTH" for network 3, "6. FIVE"
    // for channel 5). A reference of 0xFF, or one past the list, shows nothing.
    const std::vector<DisplayRow> rows = {
        {"a channel without a name warns", CT_ChannelList, CL_ChL_Name, 4, "",
         [this] { Channel(4, ""); }, "", true, false},
        {"a channel's name", CT_ChannelList, CL_ChL_Name, 4, "", [this] { Channel(4, "HOME"); }, "HOME", false,
         false},
        {"an empty row shows nothing but its number", CT_ChannelList, CL_ChL_Mode, 7, "3", [] {}, "", false,
         false},
        {"a receive frequency", CT_ChannelList, CL_ChL_FreqR, 4, "1", [this] { Channel(4, "HOME"); },
         "14 200.000", false, false},
        {"a mode its setting shows as USB", CT_ChannelList, CL_ChL_Mode, 4, "3",
         [this] {
             Channel(4, "HOME");
             // In the mode rows the USB setting byte decides the text. Setting 0 shows "    (USB)"
             // with a warning. Setting 1 shows "     USB" with a warning on a channel that
             // transmits, but plain "USB" on a receive-only one. Setting 2 shows plain "USB".
             host.current.SetByte(kUsbSetting, 0);
         },
         "    (USB)", true, false},
        {"a receive-only mode on a channel that transmits", CT_ChannelList, CL_ChL_Mode, 4, "3",
         [this] {
             Channel(4, "HOME");
             host.current.SetByte(kUsbSetting, 1);
         },
         "     USB", true, false},
        {"a receive-only mode on a receive-only channel", CT_ChannelList, CL_ChL_Mode, 4, "3",
         [this] {
             // The third argument 0 is the transmit frequency, so this channel only receives.
             Channel(4, "HOME", 0);
             host.current.SetByte(kUsbSetting, 1);
         },
         "USB", false, false},
        {"a mode that transmits", CT_ChannelList, CL_ChL_Mode, 4, "3",
         [this] {
             Channel(4, "HOME");
             host.current.SetByte(kUsbSetting, 2);
         },
         "USB", false, false},
        {"an address's network by its label", CT_AddressList, CL_AddrL_Network, 2, "3",
         [this] {
             Network(3, "NORTH");
             Address(2, 3);
         },
         "4. NORTH", false, false},
        {"an address without a network", CT_AddressList, CL_AddrL_Network, 2, "3", [this] { Address(2, 0xFF); },
         "", false, false},
        {"an address's network past the list", CT_AddressList, CL_AddrL_Network, 2, "3",
         [this] { Address(2, 40); }, "", false, false},
        {"an address's channel without a network does not apply", CT_AddressList, CL_AddrL_Channel, 2, "2",
         [this] { Address(2, 0xFF, 5); }, "----", false, true},
        {"an address's channel by its label", CT_AddressList, CL_AddrL_Channel, 2, "2",
         [this] {
             Network(0, "NORTH");
             Channel(5, "FIVE");
             Address(2, 0, 5);
         },
         "6. FIVE", false, false},
        {"an address's emergency switch", CT_AddressList, CL_AddrL_Emergency, 2, "6",
         [this] {
             Address(2, 0xFF);
             // The emergency field reads OnOff, and 1 shows "On" from the Off/On list.
             FillEntry(kListAddress, 2, [](datCh& r) { r.OnOff = 1; });
         },
         "On", false, false},
        {"a profile for every network", CT_ProfileList, CL_ProfileL_Network, 1, "2",
         [this] {
             FillEntry(kListProfile, 1, [](datCh& r) {
                 r.ShortId = {0x12, 0x34, 0x56, 0xFF, 0xFF};
                 // NetRef 0xFF on a profile stands for every network and shows "ALL".
                 r.NetRef = 0xFF;
             });
         },
         "ALL", false, false},
        {"an empty network's name", CT_NetworkList, CL_NetL_Name, 6, "", [] {}, "----------------", false,
         true},
        {"a network's scan by S-meter is its bit 2", CT_NetworkList, CL_NetL_Scan_SMeter, 0, "1",
         [this] {
             Network(0, "NORTH");
             // NetOptions 0x04 has only bit 2 set, so the S-meter scan shows "Yes", while the call
             // scan, bit 0, shows "-" in the next row.
             FillEntry(kListNetwork, 0, [](datCh& r) { r.NetOptions = 0x04; });
         },
         "Yes", false, false},
        {"a network's scan for calls is its bit 0", CT_NetworkList, CL_NetL_Scan_Call, 0, "1",
         [this] {
             Network(0, "NORTH");
             FillEntry(kListNetwork, 0, [](datCh& r) { r.NetOptions = 0x04; });
         },
         "-", false, false},
        {"the Australian call systems", CT_NetworkList, CL_NetL_CallSys, 0, "2",
         [this] {
             // Model type 1 selects the Australian call-system list, whose item 3 is "RFDS". Model
             // 2 shows "model error" for the same byte.
             host.model.SetModelType(1);
             Network(0, "NORTH", 3);
         },
         "RFDS", false, false},
        {"a call system of another model", CT_NetworkList, CL_NetL_CallSys, 0, "2",
         [this] {
             host.model.SetModelType(2);
             Network(0, "NORTH", 3);
         },
         "model error", false, false},
        {"a preamble the radio picks", CT_NetworkList, CL_NetL_Preamble, 0, "4",
         [this] {
             Network(0, "NORTH");
             // A NetNumber of 61 shows as "AUTO"; choosing a new call system stores that same 61,
             // as AnEditIsStoredInTheEntry checks.
             FillEntry(kListNetwork, 0, [](datCh& r) { r.NetNumber = 61; });
         },
         "AUTO", false, false},
        {"an empty message", CT_MessageList, CL_MsgL_Msg, 3, "", [] {}, "----------------", false, true},
        {"a phone link without a name warns", CT_PhoneLinkList, CL_PhoneLinkL_Name, 0, "",
         [this] { FillEntry(kListPhoneLink, 0, [](datCh& r) { r.ShortId = {0x12, 0xFF, 0xFF, 0xFF, 0xFF}; }); },
         "", true, false},
        {"an ALE slot without an ALE network id does not apply", CT_AleSelfIndId, CL_Ale_SelfId_Slot, 0, "3",
         [this] {
             FillEntry(kListAleSelfId, 0, [](datCh& r) {
                 SetText(r.AleId, "SELF");
                 // With AleNetRef 0xFF the slot does not apply and shows dashes; with AleNetRef 0
                 // in the next row the number 4 shows.
                 r.AleNetRef = 0xFF;
                 r.AleNumber = 4;
             });
         },
         "----", false, true},
        {"an ALE slot", CT_AleSelfIndId, CL_Ale_SelfId_Slot, 0, "3",
         [this] {
             FillEntry(kListAleSelfId, 0, [](datCh& r) {
                 SetText(r.AleId, "SELF");
                 r.AleNetRef = 0;
                 r.AleNumber = 4;
             });
         },
         "4", false, false},
    };
    for (const DisplayRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Reset comes first, so no entry, byte or flag from an earlier row leaks into this one.
        Reset();
        row.fill();
        Show(row.category, row.label, row.index, row.param);
        EXPECT_EQ(capsule.DisplayText, row.shown);
        EXPECT_EQ(Warned(), row.warning);
        EXPECT_EQ(cell.Flag(kFlagNotEditable), row.notEditable);
    }
}

TEST_F(ListSheetCellsTest, KeyColumnsHaveNoRightsOfTheirOwn)
{
    // The name and message columns set kFlagNoFieldRights by their label alone, so CT_Null is
    // enough for the three non-address labels. The emergency field below keeps its own rights.
    for (const int32_t label : {CL_AddrL_Name, CL_NetL_Name, CL_MsgL_Msg, CL_Ale_Msg_Msg}) {
        // Cleared first, so a flag seen after Show was set by that show.
        cell.SetFlag(kFlagNoFieldRights, false);
        Show(label == CL_AddrL_Name ? CT_AddressList : CT_Null, label, 0);
        EXPECT_TRUE(cell.Flag(kFlagNoFieldRights)) << label;
    }
    cell.SetFlag(kFlagNoFieldRights, false);
    Show(CT_AddressList, CL_AddrL_Emergency, 0, "6");
    EXPECT_FALSE(cell.Flag(kFlagNoFieldRights));
}

// A field that does not apply is marked so; once it applies again the mark goes, or the
// pop-up menu's Edit would stay disabled.
TEST_F(ListSheetCellsTest, AFieldThatAppliesAgainLosesItsMark)
{
    Network(0, "NORTH");
    Address(2, 0xFF, 5);
    // Address 2 has no network (0xFF), so its channel field does not apply. Once NetRef points at
    // network 0, the next show must clear kFlagNotEditable again.
    Show(CT_AddressList, CL_AddrL_Channel, 2, "2");
    EXPECT_TRUE(cell.Flag(kFlagNotEditable));
    FillEntry(kListAddress, 2, [](datCh& r) { r.NetRef = 0; });
    Show(CT_AddressList, CL_AddrL_Channel, 2, "2");
    EXPECT_FALSE(cell.Flag(kFlagNotEditable));
}

TEST_F(ListSheetCellsTest, SilverMarksIdentifiersAndChannelsTheNetworkDoesNotUse)
{
    // Each row pairs a field with network 0's call system and the address's call type. The
    // identifier is silver under systems 0 and 3 but not 1. The call type is silver under system 4
    // but not 2. The channel is silver with system 1 and call type 1, but not when either is 0.
    struct Row {
        int32_t label;
        uint8_t callSystem;
        uint8_t callType;
        bool silver;
    };
    const std::vector<Row> rows = {
        {CL_AddrL_Id, 0, 0, true},        {CL_AddrL_Id, 3, 0, true},        {CL_AddrL_Id, 1, 0, false},
        {CL_AddrL_CallType, 4, 0, true},  {CL_AddrL_CallType, 2, 0, false}, {CL_AddrL_Channel, 1, 1, true},
        {CL_AddrL_Channel, 1, 0, false},  {CL_AddrL_Channel, 0, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.label) + " system " + std::to_string(row.callSystem));
        Reset();
        Network(0, "NORTH", row.callSystem);
        Address(2, 0, 0xFFFF, row.callType);
        testing_support::RecordingPainter painter;
        // The painter is attached for this show alone and detached before it goes out of scope, so
        // the capsule never keeps a pointer to it.
        capsule.Canvas = &painter;
        Show(CT_AddressList, row.label, 2, "1");
        capsule.Canvas = nullptr;
        // A silver field paints exactly one silver font colour; any other field paints none.
        EXPECT_EQ(std::ranges::count(painter.fontColors, kSilverText), row.silver ? 1 : 0);
    }
}

TEST_F(ListSheetCellsTest, TheRightsColumnsShowFourIconsOfTheirRightsByte)
{
    host.model.SetOwnRowFlag(CT_ChannelList, 3, 0x8A); // bits 7, 3 and 1
    Show(CT_ChannelList, CL_AR_ChNo, 3);
    // Show reset MarkWord to 0, so the 1 is the cell's own. Bit 3 gives mark 0x20, as the field
    // check below shows, so bits 7 and 1 account for 0x10 and 0x80.
    EXPECT_EQ(capsule.Flags & kCapsuleRightsMarks, 0x10 | 0x20 | 0x80);
    EXPECT_EQ(capsule.MarkWord, 1);
    host.model.SetOwnRowFlag(CT_ChannelList, 3, 0x20);
    Show(CT_ChannelList, CL_AR_ChNo, 3);
    // Bit 5 alone gives mark 0x40.
    EXPECT_EQ(capsule.Flags & kCapsuleRightsMarks, 0x40);
    // The field's table byte counts for the item column with the same mapping: bit 3 gives 0x20.
    host.model.SetTableFlag(CT_ChannelList, 2, 0x08);
    Show(CT_ChannelList, CL_AR_Item, 2);
    EXPECT_EQ(capsule.Flags & kCapsuleRightsMarks, 0x20);
}

// One edit of a list cell and what it left in the image.
struct EditRow {
    const char* name;
    int32_t category;
    int32_t label;
    int32_t index;
    const char* param;
    std::function<void()> fill;
    // One Type or Choose on the cell the loop has set up.
    std::function<void()> edit;
    std::function<void()> check; // on the image afterwards
    // The text after the quiet repaint at the end of the row.
    const char* shown;
};


TEST_F(ListSheetCellsTest, AnEditIsStoredInTheEntry)
{
    const std::vector<EditRow> rows = {
        {"a typed channel name", CT_ChannelList, CL_ChL_Name, 4, "", [this] { Channel(4, "OLD"); },
         [this] { Type("ALPHA"); },
         [this] {
             EXPECT_EQ(EntryByte(kListChannel, 4, ChannelField::Name), 'A');
             // "ALPHA" fills five bytes, and the byte right after it holds 0xFF, the same padding
             // SetText uses.
             EXPECT_EQ(EntryByte(kListChannel, 4, ChannelField::Name + 5), 0xFF);
         },
         "ALPHA"},
        {"a new call system sets the radio's own number", CT_NetworkList, CL_NetL_CallSys, 0, "2",
         [this] { Network(0, "NORTH", 1); }, [this] { Choose(Flex0, 2); },
         [this] {
             EXPECT_EQ(EntryByte(kListNetwork, 0, NetworkField::CallSystem), 2);
             // A new call system also rewrites the network's own number to 61, which the preamble
             // column shows as "AUTO".
             EXPECT_EQ(EntryByte(kListNetwork, 0, NetworkField::Number), 61);
         },
         "S2"},
        {"the emergency switch is bit 0 alone", CT_AddressList, CL_AddrL_Emergency, 2, "6",
         [this] {
             Address(2, 0xFF);
             const int at = EntryAddress(*FindListLayout(kListAddress), 2) + AddressField::OnOff;
             // The upper four bits are set beforehand so they can be seen to survive: choosing On
             // leaves 0xF1, with bit 0 the only change.
             host.current.SetByte(at, 0xF0);
         },
         [this] { Choose(Flex0, 1); },
         [this] { EXPECT_EQ(EntryByte(kListAddress, 2, AddressField::OnOff), 0xF1); }, "On"},
        {"a scan condition is its own bit", CT_NetworkList, CL_NetL_Scan_Voice, 0, "1",
         [this] { Network(0, "NORTH"); }, [this] { Choose(Flex0, 1); },
         [this] { EXPECT_EQ(EntryByte(kListNetwork, 0, NetworkField::Options), 0x02); }, "Yes"},
        {"a chooser of another list is not taken", CT_NetworkList, CL_NetL_CallSys, 0, "2",
         [this] { Network(0, "NORTH", 1); }, [this] { Choose(FlexMark, 2); },
         [this] { EXPECT_EQ(EntryByte(kListNetwork, 0, NetworkField::CallSystem), 1); }, "S1"},
        {"a network reference", CT_PhoneLinkList, CL_PhoneLinkL_Network, 0, "3",
         [this] {
             // Network index 1 is chosen through the reference chooser FlexRefCh and shown
             // one-based as "2. SOUTH".
             Network(1, "SOUTH");
             FillEntry(kListPhoneLink, 0, [](datCh& r) {
                 r.ShortId = {0x12, 0xFF, 0xFF, 0xFF, 0xFF};
                 r.NetRef = 0xFF;
             });
         },
         [this] { Choose(FlexRefCh, 1); },
         [this] { EXPECT_EQ(EntryByte(kListPhoneLink, 0, PhoneLinkField::NetRef), 1); }, "2. SOUTH"},
        {"a typed ALE slot", CT_AleCallIndId, CL_Ale_CallId_Slot, 3, "3",
         [this] {
             FillEntry(kListAleCallId, 3, [](datCh& r) {
                 SetText(r.AleId, "CALL");
                 r.AleNetRef = 1;
                 r.AleNumber = 1;
             });
         },
         [this] { Type("7"); },
         [this] { EXPECT_EQ(EntryByte(kListAleCallId, 3, AleIdField::Number), 7); }, "7"},
        {"the mode", CT_ChannelList, CL_ChL_Mode, 4, "3",
         [this] {
             // The mode starts at 0 (LSB). The FlexMark answer 2 stores 2, shown as "CW", item 2
             // of the mode list.
             Channel(4, "HOME", kFrequency, 0);
             host.current.SetByte(0xD333, 2);
         },
         [this] { Choose(FlexMark, 2); },
         [this] { EXPECT_EQ(EntryByte(kListChannel, 4, ChannelField::Mode), 2); }, "CW"},
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        Reset();
        row.fill();
        // SetCell without Show, so the edit is the first run on this cell.
        SetCell(row.category, row.label, row.index);
        cell.Param = row.param;
        // Cleared, so a mask seen later comes from this row's edit.
        lastMask = CellChange::None;
        row.edit();
        row.check();
        Run(CellNotify::Quiet); // the sheet repaints the changed cell
        EXPECT_EQ(capsule.DisplayText, row.shown);
    }
}

TEST_F(ListSheetCellsTest, AStoredEntryRedrawsItsRow)
{
    Channel(4, "OLD");
    SetCell(CT_ChannelList, CL_ChL_Name, 4);
    Type("NEW");
    // Storing the typed name reports CellChange::Index in the mask passed to OnChange, the sign
    // that the entry's row is redrawn.
    EXPECT_TRUE(Includes(lastMask, CellChange::Index));
}

// The rights of a field: the list's own byte, the row's byte and the field's byte each lock it.
TEST_F(ListSheetCellsTest, ALockedFieldRefusesTheKeyAndKeepsTheImage)
{
    // Each lock sets kLock in one byte: the list's own table flag, row 4's own flag, or the table
    // flag of field 1, the number the FreqR cell carries as its parameter.
    const std::vector<std::pair<const char*, std::function<void(ModelData&)>>> locks = {
        {"list", [](ModelData& m) { m.SetOwnTableFlag(CT_ChannelList, kLock); }},
        {"row", [](ModelData& m) { m.SetOwnRowFlag(CT_ChannelList, 4, kLock); }},
        {"field", [](ModelData& m) { m.SetTableFlag(CT_ChannelList, 1, kLock); }},
    };
    for (const auto& [name, lock] : locks) {
        SCOPED_TRACE(name);
        Reset();
        Channel(4, "HOME");
        lock(host.model);
        const std::vector<uint8_t> before = ImageBytes();
        // Cleared so that only this row's status messages are counted.
        events.clear();
        SetCell(CT_ChannelList, CL_ChL_FreqR, 4);
        cell.Param = "1";
        // Both a key that would open the editor and a typed value must be refused.
        Press('5');
        Type("7000");
        EXPECT_EQ(ImageBytes(), before);
        // The status messages are counted after a Tick; two are expected, one for the key and one
        // for the typed text.
        Tick();
        EXPECT_EQ(std::ranges::count_if(events, [](const auto& e) { return e.id == EV_StatusMessage; }), 2);
    }
}

// The views of another list's entry show it and never change it, whatever reaches them.
TEST_F(ListSheetCellsTest, ReferenceViewsNeverWrite)
{
    Channel(0, "HOME");
    Network(0, "NORTH");
    const std::vector<uint8_t> before = ImageBytes();
    const std::vector<std::pair<int32_t, const char*>> views = {
        {CL_Ref_Net_Name, "NORTH"}, {CL_Ref_Name, "HOME"}, {CL_Ref_FreqR, "14 200.000"},
        {CL_Ref_FreqT, "<-"},       {CL_Ref_Mode, "USB"},
    };
    // Setting 2 makes the mode view show plain "USB". The snapshot is taken after it, so only a
    // write by a view can make the image differ.
    host.current.SetByte(kUsbSetting, 2);
    const std::vector<uint8_t> withSetting = ImageBytes();
    for (const auto& [label, shown] : views) {
        SCOPED_TRACE(label);
        Show(CT_Null, label, 0);
        EXPECT_EQ(capsule.DisplayText, shown);
        SetCell(CT_Null, label, 0);
        // Enter still opens a chooser, yet neither the key, the typed text nor either answer may
        // change a byte.
        EXPECT_EQ(Press(kCommandEnter), CellAnswer::Popup);
        Press('5');
        Type("X");
        Choose(FlexMark, 2);
        Choose(Flex0, 1);
        EXPECT_EQ(ImageBytes(), withSetting);
    }
    EXPECT_NE(before, withSetting); // the setting byte is the only difference
}

TEST_F(ListSheetCellsTest, AChannelViewOfAnEmptyChannelShowsDashesInSilver)
{
    // Channel 9 is never filled, so each view shows dashes, marks the cell not editable and paints
    // silver as its last font colour.
    const std::vector<std::pair<int32_t, const char*>> views = {
        {CL_Ref_Name, "----------------"}, {CL_Ref_FreqR, "----"}, {CL_Ref_Mode, "----"}};
    for (const auto& [label, shown] : views) {
        testing_support::RecordingPainter painter;
        capsule.Canvas = &painter;
        Show(CT_Null, label, 9);
        capsule.Canvas = nullptr;
        EXPECT_EQ(capsule.DisplayText, shown);
        EXPECT_EQ(painter.fontColors.back(), kSilverText);
        EXPECT_TRUE(cell.Flag(kFlagNotEditable));
    }
}

// The record of list L: a cell whose category shows list L works on the frame's record;
// any other loads the entry itself, and a store of it redraws the row on its own.
TEST_F(ListSheetCellsTest, ACellOfAnotherListLoadsItsOwnEntry)
{
    Channel(3, "CHAN");
    Network(3, "NET");
    std::vector<std::string> seen;
    // The Flex0 entry is replaced by a lambda that opens two records and notes whether each is the
    // frame's. On a channel-list cell the channel record is the frame's, while the network record
    // is loaded from entry 3.
    host.cases.Set(Flex0, [&](indActiveCell& call) {
        ListRecord channel(call, kListChannel);
        ListRecord network(call, kListNetwork);
        // Only the first four bytes of the channel name and three of the network's are read, the
        // lengths of "CHAN" and "NET".
        seen.push_back(std::string(channel.IsFramesRecord() ? "frame " : "own ") +
                       std::string(reinterpret_cast<const char*>(channel->Name.data()), 4) + " " +
                       (network.IsFramesRecord() ? "frame " : "own ") +
                       std::string(reinterpret_cast<const char*>(network->Name.data()), 3));
        // Committing the loaded record writes 9 into network entry 3, as the last check reads
        // back.
        network->NetNumber = 9;
        network.Commit();
    });
    SetCell(CT_ChannelList, Flex0, 3);
    Press(kCommandEnter);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "frame CHAN own NET");
    EXPECT_TRUE(Includes(lastMask, CellChange::Index));
    EXPECT_EQ(EntryByte(kListNetwork, 3, NetworkField::Number), 9);
}

class MembershipTest : public ListSheetCellsTest {
protected:
    // Channel 200 lies past the channels Members fills, so it is a member only where a test makes
    // it one.
    static constexpr int kChannel = 200;

    // Network `network` holds channels 0 .. count-1 (which need no data to count).
    void Members(int network, int count)
    {
        // Only membership bits are set; these channels get no entries.
        for (int c = 0; c < count; ++c)
            SetNetworkMember(host.current, network, c, true);
    }
    // The membership cell of the channel in column `column`.
    void Cell(int column)
    {
        // The cell index packs column and channel as column * kChannelCount + channel, and the
        // parameter carries the column.
        SetCell(CT_NetworkChannels, CL_NetCh_Selected, column * kChannelCount + kChannel);
        cell.Param = std::to_string(column);
    }
};

TEST_F(MembershipTest, AMemberIsAddedUpToTheLimit)
{
    Channel(kChannel, "CHAN");
    // 99 members plus channel 200 make 100, which is still accepted, so no message box appears.
    Members(2, 99);
    Cell(2);
    Choose(Flex0, 1);
    EXPECT_TRUE(IsNetworkMember(host.current, 2, kChannel));
    EXPECT_EQ(CountNetworkMembers(host.current, 2), 100);
    EXPECT_TRUE(Includes(lastMask, CellChange::Index));
    EXPECT_TRUE(prompter.boxes.empty());
    // A quiet run repaints the cell, which now shows "Yes".
    Run(CellNotify::Quiet);
    EXPECT_EQ(capsule.DisplayText, "Yes");
}

TEST_F(MembershipTest, TheColumnMapPicksTheNetwork)
{
    Channel(kChannel, "CHAN");
    // Column 0 is mapped to network 7, so the answer adds the channel to network 7 and not to
    // network 0.
    host.model.NetworkColumnMap[0] = 7;
    Cell(0);
    Choose(Flex0, 1);
    EXPECT_TRUE(IsNetworkMember(host.current, 7, kChannel));
    EXPECT_FALSE(IsNetworkMember(host.current, 0, kChannel));
}

TEST_F(MembershipTest, TheHundredAndFirstMemberIsRefused)
{
    Channel(kChannel, "CHAN");
    // Network 4 already holds 100 members, so a 101st is refused and the image stays as it was.
    Members(4, 100);
    const std::vector<uint8_t> before = ImageBytes();
    Cell(4);
    Choose(Flex0, 1);
    EXPECT_EQ(ImageBytes(), before);
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].title, "R5520 Test");
    // The box text comes from the installed table: the head with %d filled one-based (network 4
    // shows as 5), a blank line, the overflow text, then the advice. The title is the application
    // title.
    EXPECT_EQ(prompter.boxes[0].text, "Network 5 is full.\n\nAt most 100.\nRemove one first.");
    EXPECT_EQ(prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
    // The cell still shows "-", the not-member item.
    EXPECT_EQ(capsule.DisplayText, "-");
}

TEST_F(MembershipTest, AChannelAmongAFullNetworkStaysAndCanLeave)
{
    Channel(kChannel, "CHAN");
    Members(4, 99);
    // Channel 200 is the hundredth member: the network is full, but the channel already belongs to
    // it.
    SetNetworkMember(host.current, 4, kChannel, true);
    Cell(4);
    // Choosing Yes for a channel already in the network adds nothing and is not refused; choosing
    // No below removes it without a box.
    Choose(Flex0, 1);
    EXPECT_TRUE(prompter.boxes.empty());
    Choose(Flex0, 0);
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_FALSE(IsNetworkMember(host.current, 4, kChannel));
}

TEST_F(MembershipTest, AChannelWithoutDataDoesNotApply)
{
    // Channel 200 has no entry yet, so the cell shows dashes and is not editable. Once Channel
    // fills it, the same cell shows "-" and is editable again.
    Cell(1);
    Run(CellNotify::Quiet);
    EXPECT_EQ(capsule.DisplayText, "----");
    EXPECT_TRUE(cell.Flag(kFlagNotEditable));
    Channel(kChannel, "CHAN");
    Run(CellNotify::Quiet);
    EXPECT_EQ(capsule.DisplayText, "-");
    EXPECT_FALSE(cell.Flag(kFlagNotEditable));
}

} // namespace
