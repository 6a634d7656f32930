#include "cells/BankChannelCells.h"

#include "cells/CellVocabulary.h"
#include "foundation/CellIds.h"
#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "tests/cells/ChannelCellFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using channel_cell_tests::ChannelCellFixture;
using channel_cell_tests::kGrey;
using testing_support::FakeCellHost;

constexpr int kFilled = 3;

class BankChannelCellsTest : public ChannelCellFixture {
protected:
    BankChannelCellsTest() { FillChannels(kFilled); }
};

struct ShowCase {
    const char* name;
    int32_t category;
    int32_t label;
    int32_t index;
    int32_t command;
    bool canvas;
    std::string shown;
    std::optional<CellAlignment> alignment; // nullopt: not checked
    std::optional<uint32_t> colour;         // the font colour painted; nullopt: not checked
    const char* box;                        // the message box's key, nullptr for none
};

TEST_F(BankChannelCellsTest, EachCellShowsItsValueAndTakesOnlyItsKeys)
{
    const std::string newRow = texts.GetLine("GI_NewChTitle", 0);
    ASSERT_FALSE(newRow.empty());
    const std::vector<ShowCase> cases = {
        {"first channel number", CT_Mch, CL_Mch_No, 0, 0, false, "1-  1", {}, {}, nullptr},
        {"last channel number", CT_Mch, CL_Mch_No, 499, 0, false, "1-500", {}, {}, nullptr},
        {"the row after the bank", CT_Mch, CL_Mch_No, 500, 0, false, newRow, {}, {}, nullptr},
        {"a digit after the full bank", CT_Mch, CL_Mch_FreqR, 500, '1', false, "", {}, {},
         "GI_AppMess_ChErr_Overflow"},
        {"no receive frequency", CT_Mch, CL_Mch_FreqR, 5, 0, false, "", {}, {}, nullptr},
        {"transmit off, painted", CT_ChannelList, CL_Mch_FreqT, 0, 0, true, "----", kAlignCentre, kGrey, nullptr},
        {"transmit off, copied", CT_ChannelList, CL_Mch_FreqT, 0, 0, false, "", kAlignCentre, {}, nullptr},
        {"channels in use", CT_Mch, CL_Bank_UsedTotal, 0, 0, false, "3", {}, {}, nullptr},
        {"channels free", CT_Mch, CL_Bank_UsedLeft, 0, 0, false, "497", {}, {}, nullptr},
        {"used per bank without the option", CT_Mch, CL_Bank_UsedQty, 0, 0, false, "---", {}, {}, nullptr},
        {"bank trunking", CT_Mch, CL_Bank_SmarTrunk, 0, 0, false, "Non", {}, {}, nullptr},
        {"an LTR cell without LTR", CT_ChannelList, CL_Ltr_BlockIdStart, 0, kCommandEnter, true, "---", {}, kGrey,
         nullptr},
        {"the repeater column without LTR", CT_ChannelList, CL_Mch_Rpt, 0, kCommandEnter, true, "---", {}, kGrey,
         nullptr},
        {"the channel total", CT_Mch, CL_Mch_Bank, 1, 0, false, "500", {}, {}, nullptr},
        {"the failed slot search", CT_Mch, CL_Mch_Bank, 2, 0, false, "0", {}, {}, nullptr},
        {"the free count of the slot row", CT_Mch, CL_Mch_UsedCHs, 2, 0, false, "497", {}, {}, nullptr},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = ImageBytes();
        prompter.boxes.clear();
        host.popups.choosers.clear();
        host.popups.flagBits.clear();
        RunCell(c.category, c.label, c.index, c.command, c.canvas);
        EXPECT_EQ(capsule.DisplayText, c.shown);
        if (c.alignment) {
            EXPECT_EQ(cell.HorzPlacement(), *c.alignment);
        }
        if (c.colour) {
            EXPECT_EQ(PaintedColour(), *c.colour);
        }
        if (c.box) {
            ASSERT_EQ(prompter.boxes.size(), 1u);
            EXPECT_EQ(prompter.boxes[0].text, GetGtexMessage(texts, c.box));
            EXPECT_EQ(prompter.boxes[0].title, texts.GetLine("GI_Sys_AppTitle", 0));
            EXPECT_EQ(prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
        } else {
            EXPECT_TRUE(prompter.boxes.empty());
        }
        EXPECT_TRUE(host.popups.choosers.empty());
        EXPECT_TRUE(host.popups.flagBits.empty());
        EXPECT_TRUE(host.repeaterWindows.empty());
        EXPECT_EQ(ImageBytes(), before);
    }
}

TEST_F(BankChannelCellsTest, AnLtrCellTakesNoKey)
{
    RunCell(CT_ChannelList, CL_Ltr_BlockIdStart, 0, '7', false);
    EXPECT_EQ(capsule.DisplayText, "---");
    EXPECT_EQ(host.Cases().Find(CL_Ltr_BlockIdStart) != nullptr, true);
    EXPECT_EQ(indActiveCell::Proc(capsule, CellNotify::Quiet), CellAnswer::None); // no in-place editor for the digit
}

// A field this image does not keep is edited in the working record only: storing the
// record would recompute the channel's use and, for a channel in use without a name, free
// it and drop it from every list that refers to it.
TEST_F(BankChannelCellsTest, ARecordOnlyEditLeavesTheImageAsItWas)
{
    SetBit(host.current, FindListLayout(kListChannel)->usedBitmap, 0, false); // in use, no name
    const auto before = ImageBytes();
    for (const int32_t label : {CL_Mch_Inh, CL_Mch_OperationMode, CL_Mch_Atr, CL_Mch_TxInh}) {
        SCOPED_TRACE(CellLabelName(label));
        RunCell(CT_ChannelList, label, 0, kCommandSpace, false);
        EXPECT_EQ(ImageBytes(), before);
        EXPECT_FALSE(Includes(changeMask, CellChange::Index)) << "nothing was stored";
    }
}

TEST_F(BankChannelCellsTest, TheReceiveFrequencyOfABankChannelIsStored)
{
    RunCell(CT_ChannelList, CL_Mch_FreqR, 1, 0, false, "7100");
    datCh record(host.model, &host.current);
    record.LoadAt(kListChannel, 1);
    EXPECT_EQ(record.RxFreq, 7100000u);
    EXPECT_TRUE(Includes(changeMask, CellChange::Index));
}

TEST_F(BankChannelCellsTest, TheOperationModeWarnsOnASimplexChannel)
{
    FillEntry(kListChannel, 4, [](datCh& r) { r.RxFreq = r.TxFreq = cell_frame_tests::kFrequency; });
    RunCell(CT_ChannelList, CL_Mch_OperationMode, 4, 0, false);
    EXPECT_NE(capsule.Flags & kCapsuleWarning, 0);
    RunCell(CT_ChannelList, CL_Mch_OperationMode, 0, 0, false); // RX only
    EXPECT_EQ(capsule.Flags & kCapsuleWarning, 0);
}

// The bank-size cell of an empty bank, a bank that does not exist and a full bank: the
// limits of its editor never cross, so it shows and takes keys without a fatal fault.
class BankSizeCellTest : public ChannelCellFixture {
protected:
    void ExpectShownAndKeyed(int32_t index, const std::string& shown)
    {
        EXPECT_NO_THROW(RunCell(CT_Mch, CL_Mch_Bank, index, 0, false));
        EXPECT_EQ(capsule.DisplayText, shown);
        for (const int32_t command : {int32_t{kCommandSpace}, int32_t{kCommandBackspace}}) {
            SCOPED_TRACE(command);
            EXPECT_NO_THROW(RunCell(CT_Mch, CL_Mch_Bank, index, command, false));
        }
    }
};

TEST_F(BankSizeCellTest, NeverEndsTheProgramWhateverTheBank)
{
    {
        SCOPED_TRACE("empty");
        ExpectShownAndKeyed(0, "500");
        // Every row is blank, so Backspace may take the last one off.
        EXPECT_EQ(host.rowShifts, (std::vector<FakeCellHost::RowShift>{{false, 0, 499, 0}}));
        host.rowShifts.clear();
    }
    {
        SCOPED_TRACE("no such bank");
        ExpectShownAndKeyed(-1, "0");
    }
    FillChannels(500);
    {
        SCOPED_TRACE("full");
        ExpectShownAndKeyed(0, "500");
    }
    EXPECT_TRUE(host.rowShifts.empty());
}

// A model whose slot search finds room: the bank grows by up to that many rows.
class BankResizeTest : public ChannelCellFixture {
protected:
    BankResizeTest() : ChannelCellFixture([](int, int) { return 4; }) { FillChannels(497); }
};

TEST_F(BankResizeTest, ShrinkingRemovesTrailingBlankRowsAtTheLastIndex)
{
    RunCell(CT_Mch, CL_Mch_Bank, 0, 0, false, "498");
    using Shift = FakeCellHost::RowShift;
    EXPECT_EQ(host.rowShifts, (std::vector<Shift>{{false, 0, 499, 0}, {false, 0, 498, 0}}));
    EXPECT_TRUE(Includes(changeMask, CellChange::Label));
    EXPECT_EQ(host.imagesLoaded.size(), 1u);
    EXPECT_TRUE(prompter.boxes.empty());
}

TEST_F(BankResizeTest, TheEditorKeepsTheCountBetweenTheBlankRowsAndTheGrowRoom)
{
    struct Case {
        const char* typed;
        int removed;
    };
    for (const Case& c : {Case{"1", 3}, Case{"497", 3}, Case{"499", 1}, Case{"500", 0}}) {
        SCOPED_TRACE(c.typed);
        host.rowShifts.clear();
        RunCell(CT_Mch, CL_Mch_Bank, 0, 0, false, c.typed);
        EXPECT_EQ(static_cast<int>(host.rowShifts.size()), c.removed);
    }
}

TEST_F(BankResizeTest, ShowingTheCellTellsTheModelNothing)
{
    RunCell(CT_Mch, CL_Mch_Bank, 0, 0, true);
    EXPECT_EQ(capsule.DisplayText, "500");
    EXPECT_TRUE(host.imagesLoaded.empty());
    EXPECT_TRUE(host.rowShifts.empty());
}

// The step that carries out a resize, with the boxes that say why it moved fewer rows.
TEST(PlanBankResize, CutsTheStepBackToTheRoomAndTheBlankRows)
{
    struct Case {
        int oldCount, newCount, freeRoom, growRoom, blankRows;
        BankResize expected;
    };
    const std::vector<Case> cases = {
        {10, 12, 5, 5, 0, {2, nullptr}},
        {10, 20, 5, 5, 0, {5, "GI_AppMess_ChErr_Overflow"}},
        {10, 8, 0, 0, 3, {-2, nullptr}},
        {10, 7, 0, 0, 2, {-2, "GI_AppMess_ChErr_NotBlank"}},
        {10, -1, 0, 0, 2, {-2, "GI_AppMess_ChErr_NoCh"}},
        {10, 10, 0, 0, 0, {0, nullptr}},
    };
    for (const Case& c : cases) {
        const BankResize got = PlanBankResize(c.oldCount, c.newCount, c.freeRoom, c.growRoom, c.blankRows);
        EXPECT_EQ(got.delta, c.expected.delta) << c.oldCount << "->" << c.newCount;
        EXPECT_STREQ(got.message ? got.message : "", c.expected.message ? c.expected.message : "");
    }
}

// Every label of the bank and channel cells, shown on the first and last channel, the row
// after the bank and a row that no bank holds, with the shipped texts: no fatal fault, no
// "error" of a list that lacks the cleared value, no case missing.
TEST_F(BankChannelCellsTest, EveryLabelShowsWithTheShippedTexts)
{
    for (int32_t label = 0; label < kLabelNone; ++label) {
        if (CellLabelGroupOf(label) != CellLabelGroup::BankChannel)
            continue;
        for (const int32_t category : {CT_Mch, CT_ChannelList}) {
            for (const int32_t index : {0, 499, 500, -1}) {
                SCOPED_TRACE(std::string(CellLabelName(label)) + " [" + std::to_string(index) + "]");
                EXPECT_NO_THROW(RunCell(category, label, index, 0, true));
                EXPECT_NE(capsule.DisplayText, "error");
            }
        }
    }
}

} // namespace
