/*
 * Tests the signalling rules in two layers: free functions called on a bare datChFields from case
 * tables, then whole cells run through ChannelCellFixture over three filled channels. Channel()
 * packs a Signalling record into the Signal, CallOpts2 and ChState bits, so each gate row can
 * state its inputs as small numbers. The fixture tests paint a cell, then key it, and check the
 * shown text, placement, colour, pop-ups, prompt boxes and image bytes.
 */
#include "cells/SignallingCells.h"

#include "cells/CellCaseTable.h"
#include "cells/CellVocabulary.h"
#include "foundation/CellIds.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/datChFields.h"
#include "tests/cells/ChannelCellFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using channel_cell_tests::ChannelCellFixture;
using channel_cell_tests::kGrey;

// A channel's signalling values, as the gates read them.
struct Signalling {
    int digital = 0;
    int type = 0;
    int scramblerOn = 0;
    int scramblerType = 0;
    int mode = 0;
};

// Packs without masking: digital from bit 5 and type from bit 3 of Signal, scramblerOn at bit 1
// and scramblerType from bit 3 of CallOpts2, mode from bit 2 of ChState. Digital 3 with type 1
// gives Signal (3 << 5) | (1 << 3) = 0x68.
datChFields Channel(const Signalling& s)
{
    datChFields channel;
    channel.Signal = static_cast<uint16_t>((s.digital << 5) | (s.type << 3));
    channel.CallOpts2 = static_cast<uint8_t>((s.scramblerOn << 1) | (s.scramblerType << 3));
    channel.ChState = static_cast<uint8_t>(s.mode << 2);
    return channel;
}

// Same order as the columns of Case::applies; the loop pairs gate and column by index, so both
// must move together.
constexpr std::array kGates = {SignallingGate::Always, SignallingGate::D3,  SignallingGate::Dig,
                               SignallingGate::Ind,    SignallingGate::Sig1, SignallingGate::Msk,
                               SignallingGate::Scr,    SignallingGate::Scr2, SignallingGate::Enc,
                               SignallingGate::OpMode23};

TEST(SignallingApplies, EachGateFollowsTheChannelsSignallingAndTheModel)
{
    struct Case {
        const char* name;
        Signalling channel;
        SignallingModel model;
        // Always, D3, Dig, Ind, Sig1, Msk, Scr, Scr2, Enc, OpMode23
        std::array<bool, 10> applies;
    };
    // The table expects TAVX to switch off Msk and Sig1, and the repeater variant to bring Sig1
    // back.
    const SignallingModel plain;
    const SignallingModel tavx{.tavx = true};
    const SignallingModel tavxRepeater{.tavx = true, .repeaterVariant1 = true};
    // Down the columns: D3 fails only at digital 3, Dig needs any digital value, Ind needs digital
    // 2 or 3, OpMode23 holds for modes 2 and 3 but not 1, and Enc holds only for mode 2 digital 3
    // and for mode 3 with scrambler type 1.
    const std::vector<Case> cases = {
        {"cleared", {}, plain, {1, 1, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"digital 1", {.digital = 1}, plain, {1, 1, 1, 0, 0, 1, 0, 0, 0, 0}},
        {"digital 2", {.digital = 2}, plain, {1, 1, 1, 1, 0, 1, 0, 0, 0, 0}},
        {"digital 3", {.digital = 3}, plain, {1, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
        {"signalling 1", {.type = 1}, plain, {1, 1, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"signalling 1, digital 3", {.digital = 3, .type = 1}, plain, {1, 0, 1, 1, 0, 1, 0, 0, 0, 0}},
        {"signalling 1 with TAVX", {.type = 1}, tavx, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"signalling 1, TAVX repeater", {.type = 1}, tavxRepeater, {1, 1, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"mode 2 analogue", {.mode = 2}, plain, {1, 1, 0, 0, 0, 1, 1, 1, 0, 1}},
        {"mode 2 digital 3", {.digital = 3, .mode = 2}, plain, {1, 0, 1, 1, 0, 1, 0, 0, 1, 1}},
        {"mode 3, scrambler fixed on", {.scramblerOn = 1, .mode = 3}, plain, {1, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {"mode 3, scrambler type 1", {.scramblerType = 1, .mode = 3}, plain, {1, 1, 0, 0, 0, 1, 1, 0, 1, 1}},
        {"mode 1", {.digital = 1, .mode = 1}, plain, {1, 1, 1, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const datChFields channel = Channel(c.channel);
        for (size_t g = 0; g < kGates.size(); ++g)
            EXPECT_EQ(SignallingApplies(kGates[g], channel, c.model), c.applies[g]) << "gate " << g;
    }
}

TEST(SignallingRules, TheTransmitNacFollowsWhileBothWereEqual)
{
    struct Case {
        uint32_t rx, tx, newRx, expectedTx;
    };
    // The new receive NAC is already stored and the call gets the old pair; transmit moves along
    // only when the old pair was equal: 5/5 becomes 9/9, while 5/7 keeps 7.
    for (const Case& c : {Case{5, 5, 9, 9}, Case{5, 7, 9, 7}, Case{0, 0, 0x3F, 0x3F}}) {
        datChFields channel;
        channel.RxNac = c.newRx;
        channel.TxNac = c.tx;
        FollowReceiveNac(channel, c.rx, c.tx);
        EXPECT_EQ(channel.TxNac, c.expectedTx) << c.rx << "/" << c.tx;
    }
}

TEST(SignallingRules, AScramblerTypeChangeShiftsTheCodeNeverBelowZero)
{
    struct Case {
        uint32_t code;
        int from, to;
        uint32_t expected;
    };
    // Leaving type 2 adds one and entering it subtracts one, stopping at zero; moves such as 1 to
    // 3, or 2 to 2, leave the code alone.
    const std::vector<Case> cases = {
        {4, 2, 3, 5}, {4, 3, 2, 3}, {0, 0, 2, 0}, {0, 2, 2, 0}, {7, 1, 3, 7}, {15, 2, 0, 16},
    };
    for (const Case& c : cases) {
        datChFields channel;
        channel.ScrCode = c.code;
        ShiftScramblerCode(channel, c.from, c.to);
        EXPECT_EQ(channel.ScrCode, c.expected) << c.code << ": " << c.from << "->" << c.to;
    }
    EXPECT_EQ(ScramblerCodeLimits(2), (ScramblerCodeRange{1, 16, 1}));
    for (const int type : {0, 1, 3})
        EXPECT_EQ(ScramblerCodeLimits(type), (ScramblerCodeRange{1, 255, 0}));
}

TEST(SignallingRules, TheCodeCellShowsTheStoredCodeWithinItsTypesRange)
{
    struct Case {
        uint32_t stored;
        int type;
        int32_t shown;
    };
    // Type 2 shows the stored code plus one, capped at 16 (14 shows 15, 200 shows 16); the other
    // types clamp to 1..255. The 0xFFFFFFFF rows check that the cap holds at the top of the
    // unsigned range.
    const std::vector<Case> cases = {
        {0, 2, 1}, {14, 2, 15}, {15, 2, 16}, {200, 2, 16}, {0xFFFFFFFF, 2, 16},
        {0, 3, 1}, {7, 3, 7},   {255, 3, 255}, {256, 0, 255}, {0xFFFFFFFF, 1, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownScramblerCode(c.stored, c.type), c.shown) << c.stored << " type " << c.type;
}

TEST(SignallingRules, TheMskRepeaterOffValueSetsTheOffBitAndKeepsTheCode)
{
    // RptCode is set first to show that the off value only sets bit 0x0004 of Signal and keeps the
    // code; any other value clears that bit and is stored as the code.
    datChFields channel;
    channel.RptCode = 9;
    ApplyMskRepeater(channel, kMskRepeaterOff);
    EXPECT_NE(channel.Signal & 0x0004, 0);
    EXPECT_EQ(channel.RptCode, 9u);
    EXPECT_EQ(MskRepeaterValue(channel), kMskRepeaterOff);
    ApplyMskRepeater(channel, 3);
    EXPECT_EQ(channel.Signal & 0x0004, 0);
    EXPECT_EQ(channel.RptCode, 3u);
    EXPECT_EQ(MskRepeaterValue(channel), 3);
}

TEST(SignallingRules, TheReceiveGroupIdIgnoresZeroAndCarriesTheTransmitIdAlong)
{
    struct Case {
        uint8_t rx, tx;
        int32_t typed;
        bool changed;
        uint8_t expectedRx, expectedTx;
    };
    // Typed 0 and the current ID both report no change; a new ID moves transmit along only when
    // transmit equalled receive.
    const std::vector<Case> cases = {
        {5, 5, 0, false, 5, 5}, {5, 5, 9, true, 9, 9}, {5, 7, 9, true, 9, 7}, {5, 7, 5, false, 5, 7},
    };
    for (const Case& c : cases) {
        datChFields channel;
        channel.GrpRxId = c.rx;
        channel.GrpTxId = c.tx;
        EXPECT_EQ(ApplyGroupRxId(channel, c.typed), c.changed);
        EXPECT_EQ(channel.GrpRxId, c.expectedRx);
        EXPECT_EQ(channel.GrpTxId, c.expectedTx);
    }
}

TEST(SignallingRules, TheMskReceiveCodesKeepSevenBitsAndOneMarkForTheRest)
{
    // Each expected value is the second argument's low seven bits, plus 0x80 when the first has
    // any bit above 0x7F: 0x105 carries 0x100, so 0x12 becomes 0x92, while 0xFF with nothing above
    // in the first gives 0x7F.
    EXPECT_EQ(MskReceiveCodes(0x105, 0x12), 0x92u);
    EXPECT_EQ(MskReceiveCodes(0x05, 0x7F), 0x7Fu);
    EXPECT_EQ(MskReceiveCodes(0x80, 0), 0x80u);
    EXPECT_EQ(MskReceiveCodes(0x7F, 0xFF), 0x7Fu);
}

class SignallingCellsTest : public ChannelCellFixture {
protected:
    SignallingCellsTest() { FillChannels(3); }
};

TEST_F(SignallingCellsTest, ACellThatDoesNotApplyStandsByInGreyAndTakesNoKey)
{
    struct Case {
        int32_t label;
        const char* standBy;
    };
    // In this model every channel is analogue without signalling type 1 or a scrambler.
    for (const Case& c : {Case{CL_Mch_CH_Mute, "-"}, Case{CL_Mch_Form, "----"}, Case{CL_Mch_Ind_List, "----"},
                          Case{CL_Mch_RxNac, "----"}, Case{CL_Mch_Scrm_Code, "-"}, Case{CL_Mch_Encryption_No, "-"}}) {
        SCOPED_TRACE(CellLabelName(c.label));
        RunCell(CT_ChannelList, c.label, 0, 0, true);
        EXPECT_EQ(capsule.DisplayText, c.standBy);
        EXPECT_EQ(cell.HorzPlacement(), kAlignCentre);
        EXPECT_EQ(cell.VertPlacement(), kVertMiddle);
        EXPECT_EQ(PaintedColour(), kGrey);
        RunCell(CT_ChannelList, c.label, 0, kCommandEnter, false);
        EXPECT_EQ(capsule.DisplayText, "");
        EXPECT_TRUE(host.popups.choosers.empty());
        EXPECT_EQ(indActiveCell::Proc(capsule, CellNotify::Quiet), CellAnswer::None);
    }
}

TEST_F(SignallingCellsTest, ACellThatAppliesShowsItsClearedValueFromItsList)
{
    // CL_Mch_Nar applies even to a cleared analogue channel, so it shows item 0 of its list,
    // bottom-aligned and not grey, and Enter opens exactly one chooser for that list.
    RunCell(CT_ChannelList, CL_Mch_Nar, 0, 0, true);
    EXPECT_EQ(capsule.DisplayText, "Wide"); // item 0 of the shipped list
    EXPECT_EQ(cell.HorzPlacement(), kAlignCentre);
    EXPECT_EQ(cell.VertPlacement(), kVertBottom);
    EXPECT_NE(PaintedColour(), kGrey);
    RunCell(CT_ChannelList, CL_Mch_Nar, 0, kCommandEnter, false);
    ASSERT_EQ(host.popups.choosers.size(), 1u);
    EXPECT_EQ(host.popups.choosers[0].listKey, "GI_Sheet_Sel_Mch_Nar");
}

TEST_F(SignallingCellsTest, AGroupIdInTheRowAfterAFullBankBringsTheOverflowBox)
{
    // Row 500 lies past the filled bank; boxes are cleared per label so the single box counted
    // belongs to that label, and the image must not change.
    for (const int32_t label : {CL_Grp_RxId, CL_Grp_HomeRptCh}) {
        SCOPED_TRACE(CellLabelName(label));
        prompter.boxes.clear();
        const auto before = ImageBytes();
        RunCell(CT_Mch, label, 500, '1', false);
        ASSERT_EQ(prompter.boxes.size(), 1u);
        EXPECT_EQ(prompter.boxes[0].text, GetGtexMessage(texts, "GI_AppMess_ChErr_Overflow"));
        EXPECT_EQ(capsule.DisplayText, "");
        EXPECT_EQ(ImageBytes(), before);
    }
}

// Every signalling label on a channel in use, painted and then keyed with Enter, Space, a
// digit and a typed "1", over the shipped texts: no fatal fault, no "error" of a list that
// lacks the cleared value, and the image unchanged (none of these fields is kept in it).
TEST_F(SignallingCellsTest, NoSignallingLabelChangesTheImageOrShowsAnError)
{
    // In use without a name, as a radio's image may hold it: a store would free it.
    SetBit(host.current, FindListLayout(kListChannel)->usedBitmap, 0, false);
    // Taken once before the loop, so the image must stay unchanged across every label in turn.
    const auto before = ImageBytes();
    for (int32_t label = 0; label < kLabelNone; ++label) {
        if (CellLabelGroupOf(label) != CellLabelGroup::Signalling)
            continue;
        SCOPED_TRACE(CellLabelName(label));
        EXPECT_NO_THROW(RunCell(CT_ChannelList, label, 0, 0, true));
        EXPECT_NE(capsule.DisplayText, "error");
        for (const int32_t command : {int32_t{kCommandEnter}, int32_t{kCommandSpace}, int32_t{'1'}}) {
            SCOPED_TRACE(command);
            EXPECT_NO_THROW(RunCell(CT_ChannelList, label, 0, command, false));
            EXPECT_NE(capsule.DisplayText, "error");
        }
        // The last argument hands the cell a typed "1" as text rather than as a key.
        EXPECT_NO_THROW(RunCell(CT_ChannelList, label, 0, 0, false, "1"));
        EXPECT_NE(capsule.DisplayText, "error");
        EXPECT_EQ(ImageBytes(), before);
    }
}

// Every channel label has a case, except those that no family gives one: they show the
// frame's default text (or nothing, for the inert ones).
TEST_F(SignallingCellsTest, EveryChannelLabelHasACaseButTheOnesLeftWithoutByDesign)
{
    // The check runs both ways: a label listed here that gains a case fails, as does an unlisted
    // label without one.
    const std::set<int32_t> withoutCase = {
        CL_Ltr_AtbRingBack, CL_FBits,           CL_FBits_AR,         CL_Mch_RX_Type,
        CL_Mch_TX_Type,     CL_Mch_FM_Type,     CL_Mch_FM_TxCTone,   CL_Mch_KCOOP_TxRan,
        CL_Mch_KCOOP_OwnUnitId, CL_Mch_KCOOP_TalkgroupId, CL_Mch_KCOOP_DestId, CL_Mch_Msk_Log,
        // Built with the other miscellaneous cells.
        CL_Misc_ChNo_0Base, CL_Misc_ChNo_1Base, CL_Misc_QuarterPillar,
    };
    for (int32_t label = 0; label < kLabelNone; ++label) {
        const CellLabelGroup group = CellLabelGroupOf(label);
        if (group != CellLabelGroup::BankChannel && group != CellLabelGroup::Signalling)
            continue;
        const bool hasCase = host.Cases().Find(label) != nullptr;
        EXPECT_EQ(hasCase, !withoutCase.contains(label)) << CellLabelName(label);
    }
}

} // namespace
