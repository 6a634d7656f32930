/*
 * Checks what the flex cells registered into the fake host's case table show and mark. Title cells
 * echo their own text. Number cells turn a zero-based row into a count. The mark cell warns or
 * errs on a choice by reading the owner cell it was opened from. Each check runs one quiet Show on
 * a cell the fixture sets up. The mark tests reach the owner through the capsule's OwnerCapsule
 * link, and they read the channel-list entry and the mode-setting bytes of the host image.
 */
#include "cells/FlexCells.h"

#include "tests/cells/CellFrameFixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

using cell_frame_tests::CellFrameFixture;

class FlexCellsTest : public CellFrameFixture {
protected:
    FlexCellsTest()
    {
        RegisterFlexCells(host.cases);
        // The new-entry title of the digital-id lists comes from this table, installed for the
        // fixture's lifetime by the scoped member below.
        newEntryTexts_.SetTable({"#GI_NewChTitle", "New entry", "second line", "#End_Of_Ovl"});
    }

    // Sets the cell and its own text, runs Show without notification and returns what the cell
    // displays.
    std::string Show(int32_t label, int32_t index, std::string_view ownText = "")
    {
        SetCell(CT_Null, label, index);
        cell.SetText(ownText);
        capsule.Command = kCommandShow;
        Run(CellNotify::Quiet);
        return capsule.DisplayText;
    }

private:
    // The title of a list's new-entry row, which the digital-id list rows show.
    cmcGTex newEntryTexts_;
    // Declared after the table, so it is built after the table and destroyed before it.
    GTexService::Scoped newEntryTextsInstalled_{newEntryTexts_};
};

TEST_F(FlexCellsTest, TitleCellsShowTheirOwnText)
{
    for (const int32_t label : {Flex0, Flex1, Flex2, FlexMark, FlexMark2, FlexDtcs, FlexZoneSel, FlexCHSel,
                                FlexRxCodeAUX}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(Show(label, 7, "RX frequency"), "RX frequency");
        // Without an own text, a title cell shows nothing.
        EXPECT_EQ(Show(label, 7), "");
    }
}

TEST_F(FlexCellsTest, NumberCellsCountFromOne)
{
    struct Case {
        int32_t label;
        int32_t index;
        const char* shown;
    };
    // Channel numbers are padded to three characters but not cut, so 1233 shows "1234". Zone
    // numbers count one per 500 rows, so 500 shows "  2". Reference rows 255 and 65535 show
    // nothing. Every number case here ignores the own text "own".
    const std::vector<Case> cases = {
        {FlexCHSelNum, 0, "  1"},    {FlexCHSelNum, 499, "500"},   {FlexCHSelNum, 1233, "1234"},
        {FlexZoneSelNum, 0, "  1"},  {FlexZoneSelNum, 499, "  1"}, {FlexZoneSelNum, 500, "  2"},
        {FlexRefCh, 0, "1"},         {FlexRefCh, 254, "255"},      {FlexRefCh, 255, ""},
        {FlexRefChW, 255, "256"},    {FlexRefChW, 65534, "65535"}, {FlexRefChW, 65535, ""},
        // The digital-id lists are empty in this model, so their row 0 is the new-entry row.
        {Flex_InvIDList_ChNo, 0, "New entry"}, {Flex_InvIDList_ChNo, 1, "  2"}, {Flex_InvIDList_ChNo, 99, "100"},
        {Flex_TgIDList_ChNo, 0, "New entry"},  {Flex_TgIDList_ChNo, 4, "  5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.label) + " index " + std::to_string(c.index));
        EXPECT_EQ(Show(c.label, c.index, "own"), c.shown);
    }
}

// A chooser's choice cell opened on an owner cell, and the owner's entry.
class FlexMarkTest : public FlexCellsTest {
protected:
    // Image addresses of the setting bytes of modes 0 to 10, indexed by the choice.
    static constexpr std::array<int, 11> kModeSettings = {0xD32B, 0xD32F, 0xD333, 0xD336, 0xD33A, 0xD33E,
                                                         0xD342, 0xD346, 0xD34A, 0xD34E, 0xD352};

    // Links the capsule to an owner capsule whose cell the tests reconfigure with OpenOn.
    FlexMarkTest() { capsule.OwnerCapsule = &owner_; owner_.Cell = &ownerCell_; }

    void OpenOn(int32_t category, int32_t label, int32_t index)
    {
        ownerCell_.Category = category;
        ownerCell_.Label = label;
        ownerCell_.Index = index;
    }
    void SetModeSetting(int mode, uint8_t setting)
    {
        host.current.Bytes()[static_cast<size_t>(kModeSettings[static_cast<size_t>(mode)])] = setting;
    }
    // The capsule's mark bits and mark word after showing choice `choice`; the bits and a
    // reason start set, so a choice without a mark must clear them.
    uint8_t MarksOf(int32_t choice)
    {
        capsule.Flags = kCapsuleWarning | kCapsuleError;
        capsule.MarkReason = "GI_Stale";
        capsule.MarkWord = 0;
        Show(FlexMark, choice, "USB");
        EXPECT_EQ(capsule.DisplayText, "USB");
        const uint8_t marks = capsule.Flags & (kCapsuleWarning | kCapsuleError);
        // MarkWord is 1 exactly when either mark bit remains.
        EXPECT_EQ(capsule.MarkWord, marks ? 1 : 0);
        EXPECT_EQ(capsule.MarkReason != nullptr, marks != 0) << "a mark tells its reason, and only a mark";
        return marks;
    }
    // The text key of the reason the last choice shown was marked for; "" for none.
    std::string Reason() const { return capsule.MarkReason ? capsule.MarkReason : ""; }

private:
    cmcCellObj ownerCell_;
    cmcCellCapsule owner_;
};

TEST_F(FlexMarkTest, ModeChoicesWarnWhereTheModeDoesNotSuitTheChannel)
{
    struct Case {
        const char* name;
        uint32_t txFreq;
        int32_t choice;
        uint8_t setting; // of the chosen mode (of mode 3 for a choice past the table)
        uint8_t marks;
        std::string reason;
    };
    const std::string off = "GI_CellMark_ModeOff";
    const std::string receiveOnly = "GI_CellMark_ModeReceiveOnly";
    // A TxFreq of 0 makes the channel receive-only. Setting 2 gives no mark. Setting 1 warns only
    // where the channel transmits. Setting 0 warns on both kinds of channel. Each warning names
    // its own reason.
    const std::vector<Case> cases = {
        {"transmitting channel, transmit mode", 14200000, 1, 2, 0, ""},
        {"transmitting channel, receive-only mode", 14200000, 1, 1, kCapsuleWarning, receiveOnly},
        {"transmitting channel, mode shown as USB", 14200000, 10, 0, kCapsuleWarning, off},
        {"receive-only channel, receive-only mode", 0, 4, 1, 0, ""},
        {"receive-only channel, transmit mode", 0, 4, 2, 0, ""},
        {"receive-only channel, mode shown as USB", 0, 0, 0, kCapsuleWarning, off},
        {"a choice past the table reads mode 3", 14200000, 11, 1, kCapsuleWarning, receiveOnly},
    };
    // The mark cell is opened on the mode cell of channel-list entry 3, the entry the cases fill.
    OpenOn(CT_ChannelList, CL_ChL_Mode, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every mode starts at setting 2, so only the chosen mode's byte differs.
        for (int mode = 0; mode < 11; ++mode)
            SetModeSetting(mode, 2);
        // Choice 11 has no byte of its own, so its case sets the byte of mode 3, which the mark
        // reads for it.
        SetModeSetting(c.choice < 11 ? c.choice : 3, c.setting);
        FillEntry(kListChannel, 3, [&c](datCh& r) {
            r.RxFreq = cell_frame_tests::kFrequency;
            r.TxFreq = c.txFreq;
        });
        EXPECT_EQ(MarksOf(c.choice), c.marks);
        EXPECT_EQ(Reason(), c.reason);
    }
}

TEST_F(FlexMarkTest, FixedErrorChoicesAreMarkedAndOthersCleared)
{
    struct Case {
        int32_t ownerLabel;
        int32_t choice;
        uint8_t marks;
    };
    // Each listed choice is an error only on its owner label, and neighbours such as 13 or 82 stay
    // unmarked. Choice 1 on the monitor and name cells marks nothing.
    const std::vector<Case> cases = {
        {CL_Mch_Lockout_Local, 12, kCapsuleError}, {CL_Mch_Lockout_Local, 16, kCapsuleError},
        {CL_Mch_Lockout_Local, 13, 0},             {CL_Mch_Dig_Sig, 2, kCapsuleError},
        {CL_Mch_Dig_Sig, 0, 0},                    {CL_KDisp_Key_Conv_P0, 83, kCapsuleError},
        {CL_KDisp_Key_Conv_P4, 83, kCapsuleError}, {CL_KDisp_Key_Conv_P4, 82, 0},
        {CL_MultiTable_Type, 1, kCapsuleError},    {CL_MultiTable_Type, 0, 0},
        {CL_Mch_Moni, 1, 0},                       {CL_ChL_Name, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.ownerLabel) + " choice " + std::to_string(c.choice));
        OpenOn(CT_Mch, c.ownerLabel, 0);
        EXPECT_EQ(MarksOf(c.choice), c.marks);
        // Every error here gives the same not-in-model reason.
        EXPECT_EQ(Reason(), c.marks ? "GI_CellMark_NotInModel" : "");
    }
}

TEST_F(FlexMarkTest, WithoutAnOwnerAChoiceHasNoMark)
{
    // With no owner, the seeded marks and reason are still cleared.
    capsule.OwnerCapsule = nullptr;
    EXPECT_EQ(MarksOf(0), 0);
}

} // namespace
