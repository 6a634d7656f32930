// The tone editors through the cell procedure: what a CTCSS tone or a DCS code shows and
// how it is aligned, stepping, typed codes and tones, the chooser's answers, and how an
// edit of the receive tone carries over to an equal transmit tone.
#include "tests/cells/ListEditorFixture.h"

#include "cells/ToneEditors.h"
#include "foundation/CellIds.h"
#include "foundation/StringUtils.h"
#include "image/datChFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

using namespace editor_tests;
using namespace list_editor_tests;

// Prints a ToneRecord as its four fields so gtest can show a failed comparison; int{} makes the
// two byte fields print as numbers rather than as characters.
inline std::ostream& operator<<(std::ostream& out, const ToneRecord& t)
{
    return out << "{flags " << int{t.Flags} << ", spare " << int{t.Spare} << ", ctcss " << t.CtcssIndex << ", dcs "
               << t.DcsCode << "}";
}

namespace {

// All fields zero, with the on bit clear: a tone that is off.
constexpr ToneRecord kOff{};
// An active CTCSS tone at list index `index` with DCS code 0; `more` ORs extra flag bits in, as in
// Ctcss(6, kToneInverted), whose inverted bit must survive stepping to off.
constexpr ToneRecord Ctcss(int16_t index, uint8_t more = 0) { return {uint8_t(kToneOn | more), 0, index, 0}; }
// An active DCS code with CTCSS index 0; the code is stored as a number and shown in octal, so
// Dcs(19) shows as "023N" (2*8+3 = 19) and, inverted, as "023i".
constexpr ToneRecord Dcs(int16_t code, bool inverted = false)
{
    return {uint8_t(kToneOn | kToneDcs | (inverted ? kToneInverted : 0)), 0, 0, code};
}

using ToneCase = RxTxCase<ToneRecord>;

// Runs the tone editors as the cell procedure of one label on the `channel` record, records each
// call of the capsule's editor callback, and checks the outcomes through the fixture's Send and
// Choose.
class ToneEditorsTest : public ListEditorFixture {
protected:
    ToneEditorsTest()
    {
        // Keeps the text and reopen flag of each OnEditor call so a test can check when, and on
        // what text, the editor was reopened.
        capsule.OnEditor = [this](cmcCellCapsule& c, bool reopen) { editorCalls.push_back({c.DisplayText, reopen}); };
    }

    // The cell edits a tone of `channel` (the tones are fields of the list record only).
    void BindTones(bool rx, bool pair = true)
    {
        // With `pair`, EditCellTonePair gets the whole channel and the direction, so it can
        // compare the two tones and carry an edit over; otherwise EditCellTone sees only the
        // selected tone. `changed` takes the editor's result.
        host.cases.Set(CL_SetM_BeepLv, [this, rx, pair](indActiveCell& call) {
            // Taken inside the handler, so the reference follows the tone fields each case sets
            // before sending.
            ToneRecord& tone = rx ? channel.RxTone : channel.TxTone;
            changed = pair ? EditCellTonePair(call.Capsule(), channel, rx, call.Result)
                           : EditCellTone(call.Capsule(), tone, call.Result);
        });
    }

    void RunCases(const std::vector<ToneCase>& cases)
    {
        // Each case rebinds for its own direction, sets both tones, sends its command with its
        // edit mode and typed text, and hands back the answer, `changed` and both tones for
        // RunRxTxCases to compare.
        RunRxTxCases(cases, [this](const ToneCase& c) {
            BindTones(c.rx);
            channel.RxTone = c.rxBefore;
            channel.TxTone = c.txBefore;
            // The case tables give the edit mode as 0 or kTyped, hence the cast to CellEditMode.
            const Answer answer = Send(c.command, static_cast<CellEditMode>(c.editMode), c.typed);
            return RxTxOutcome<ToneRecord>{answer, changed, channel.RxTone, channel.TxTone};
        });
    }

    // One call of the editor callback: the text it was opened with and whether it was a reopen.
    struct EditorCall {
        std::string text;
        bool reopen;
    };

    // The record whose RxTone and TxTone the bound cell edits.
    datChFields channel;
    // Starts at -1, so a handler that never ran is told apart from one that answered 0.
    int changed = -1;
    std::vector<EditorCall> editorCalls;
};

// RX and TX differ in every case, so nothing carries over.
const ToneRecord kOtherTx = Ctcss(6);

} // namespace

TEST_F(ToneEditorsTest, ShowAndStep)
{
    // In each row the next-to-last value is 1 only where Enter opens the chooser and 2 where a
    // typed key opens the editor; the last is the expected `changed`. Ctcss(40) is beyond the tone
    // list, so it shows "error", and stepping past Ctcss(6) goes to off, keeping only the inverted
    // bit.
    RunCases({
        {"a tone", kRx, Ctcss(1), kOtherTx, kShow, 0, "", Ctcss(1), kOtherTx, "67.0", kAlignRight, 0, 0},
        {"off", kRx, kOff, kOtherTx, kShow, 0, "", kOff, kOtherTx, "OFF", kAlignRight, 0, 0},
        {"a DCS code", kRx, Dcs(19), kOtherTx, kShow, 0, "", Dcs(19), kOtherTx, "023N", kAlignRight, 0, 0},
        {"an inverted code", kRx, Dcs(19, true), kOtherTx, kShow, 0, "", Dcs(19, true), kOtherTx, "023i",
         kAlignRight, 0, 0},
        {"an index the list lacks", kRx, Ctcss(40), kOtherTx, kShow, 0, "", Ctcss(40), kOtherTx, "error",
         kAlignRight, 0, 0},
        {"Space: the next tone", kRx, Ctcss(1), kOtherTx, kSpace, 0, "", Ctcss(2), kOtherTx, "69.3", kAlignRight,
         0, 1},
        {"Space after the last tone: off", kRx, Ctcss(6, kToneInverted), kOtherTx, kSpace, 0, "",
         {kToneInverted, 0, 0, 0}, kOtherTx, "OFF", kAlignRight, 0, 1},
        {"Space from off wraps", kRx, kOff, kOtherTx, kSpace, 0, "", Ctcss(0), kOtherTx, "62.5", kAlignRight, 0, 1},
        {"Backspace from the first: off", kRx, Ctcss(0), kOtherTx, kBack, 0, "", kOff, kOtherTx, "OFF",
         kAlignRight, 0, 1},
        {"Space inverts a code", kRx, Dcs(19, true), kOtherTx, kSpace, 0, "", Dcs(19), kOtherTx, "023N",
         kAlignRight, 0, 1},
        {"Backspace inverts a code", kRx, Dcs(19), kOtherTx, kBack, 0, "", Dcs(19, true), kOtherTx, "023i",
         kAlignRight, 0, 1},
        {"Enter opens the chooser", kRx, Ctcss(1), kOtherTx, kEnter, 0, "", Ctcss(1), kOtherTx, "67.0",
         kAlignRight, 1, 0},
        {"a letter opens the editor", kRx, Ctcss(1), kOtherTx, 'x', 0, "", Ctcss(1), kOtherTx, "x", kAlignRight,
         2, 0},
        {"a digit opens the editor", kRx, Dcs(19), kOtherTx, '7', 0, "", Dcs(19), kOtherTx, "7", kAlignRight, 2,
         0},
    });
    // Only the Enter row opened a chooser: the tone list under Flex0, opened on index 1 from
    // Ctcss(1).
    ASSERT_EQ(Choosers().size(), 1u);
    EXPECT_EQ(Choosers().front().listKey, kToneList);
    EXPECT_EQ(Choosers().front().listId, Flex0);
    EXPECT_EQ(Choosers().front().current, 1);
}

TEST_F(ToneEditorsTest, TheChooserOpensOnOffOrDcs)
{
    BindTones(kRx);
    // Off and a DCS code have no tone index, so the chooser opens on 52 for off and 53 for a code.
    for (const auto& [tone, current] : {std::pair{kOff, 52}, std::pair{Dcs(19), 53}}) {
        // Cleared on each pass so the check below sees only this pass's chooser.
        host.popups.choosers.clear();
        channel.RxTone = tone;
        Send(kEnter);
        ASSERT_EQ(Choosers().size(), 1u);
        EXPECT_EQ(Choosers().front().current, current);
    }
}

TEST_F(ToneEditorsTest, TypedCodesAndTones)
{
    // Off, yet carrying a high flag bit, the inverted bit, spare 5, index 3 and code 7: typing
    // "023" must set on and DCS, clear inverted for normal polarity, store code 19 and keep 0x80,
    // spare and index.
    const ToneRecord kept{kToneInverted | 0x80, 5, 3, 7}; // off, with bits and fields to keep
    // Three digits are always read as an octal code ("100" gives 64, "777" gives 511); anything
    // else must begin exactly one tone, except that two characters take the first of several ("10"
    // gives index 4, 100.0), while "6" is ambiguous and changes nothing.
    RunCases({
        {"an inverted code", kRx, kOff, kOtherTx, kShow, kTyped, "023I", Dcs(19, true), kOtherTx, "023i",
         kAlignRight, 0, 1},
        {"a normal code", kRx, Dcs(19, true), kOtherTx, kShow, kTyped, " 023n ", Dcs(19), kOtherTx, "023N",
         kAlignRight, 0, 1},
        {"three digits are a code, not a tone", kRx, kOff, kOtherTx, kShow, kTyped, "100", Dcs(64), kOtherTx,
         "100N", kAlignRight, 0, 1},
        {"the highest code", kRx, kOff, kOtherTx, kShow, kTyped, "777", Dcs(511), kOtherTx, "777N", kAlignRight,
         0, 1},
        {"a code keeps the other bits", kRx, kept, kOtherTx, kShow, kTyped, "023", {0x80 | kToneOn | kToneDcs, 5, 3, 19},
         kOtherTx, "023N", kAlignRight, 0, 1},
        {"the one tone it begins", kRx, kOff, kOtherTx, kShow, kTyped, "67", Ctcss(1), kOtherTx, "67.0",
         kAlignRight, 0, 1},
        {"a whole tone", kRx, kOff, kOtherTx, kShow, kTyped, "100.0", Ctcss(4), kOtherTx, "100.0", kAlignRight, 0,
         1},
        {"two characters: the first of several", kRx, kOff, kOtherTx, kShow, kTyped, "10", Ctcss(4), kOtherTx,
         "100.0", kAlignRight, 0, 1},
        {"a tone keeps the code and the polarity", kRx, Dcs(19, true), kOtherTx, kShow, kTyped, "67",
         {kToneOn | kToneInverted, 0, 1, 19}, kOtherTx, "67.0", kAlignRight, 0, 1},
        {"one character, several tones", kRx, kOff, kOtherTx, kShow, kTyped, "6", kOff, kOtherTx, "OFF",
         kAlignRight, 0, 0},
        {"no tone begins so", kRx, Ctcss(1), kOtherTx, kShow, kTyped, "99", Ctcss(1), kOtherTx, "67.0",
         kAlignRight, 0, 0},
        {"not an octal code", kRx, Ctcss(1), kOtherTx, kShow, kTyped, "089", Ctcss(1), kOtherTx, "67.0",
         kAlignRight, 0, 0},
        {"a bad polarity", kRx, Ctcss(1), kOtherTx, kShow, kTyped, "0238", Ctcss(1), kOtherTx, "67.0",
         kAlignRight, 0, 0},
        {"empty", kRx, Ctcss(1), kOtherTx, kShow, kTyped, "", Ctcss(1), kOtherTx, "67.0", kAlignRight, 0, 0},
    });
}

TEST_F(ToneEditorsTest, ChooserAnswers)
{
    BindTones(kRx);
    // Choosing a tone index clears the DCS flag but keeps the stored code; value 52 is the off
    // entry and stores kOff; an answer from another list changes nothing.
    const struct {
        const char* name;
        ToneRecord before;
        int32_t listId;
        int32_t chosen;
        ToneRecord after;
        int changed;
    } cases[] = {
        {"a tone", kOff, Flex0, 5, Ctcss(5), 1},
        {"off stores index 0", Ctcss(3), Flex0, 52, kOff, 1},
        {"a tone from a code", Dcs(19), Flex0, 2, {kToneOn, 0, 2, 19}, 1},
        {"another chooser", Ctcss(3), FlexMark, 5, Ctcss(3), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        channel.RxTone = c.before;
        channel.TxTone = kOtherTx;
        const Answer answer = Choose(c.listId, c.chosen);
        EXPECT_EQ(channel.RxTone, c.after);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(answer.request, CellAnswer::None);
    }
    // No chooser answer on the tone list reopens the editor.
    EXPECT_TRUE(editorCalls.empty());
}

TEST_F(ToneEditorsTest, TheDcsCellReopensTheEditorOnTheCode)
{
    BindTones(kTx);
    // Answering the DCS chooser reopens the editor on the code text with all four characters
    // selected; an off tone is offered as code "000N".
    for (const auto& [tone, text] : {std::pair{Dcs(19, true), "023i"}, std::pair{kOff, "000N"}}) {
        SCOPED_TRACE(text);
        editorCalls.clear();
        channel.RxTone = channel.TxTone = tone;
        // The direction is TX and both tones are equal, yet the answer shows the code, not the
        // "<-" mark.
        const Answer answer = Choose(FlexDtcs, 0);
        EXPECT_EQ(answer.shown, text); // not "<-", though RX and TX are equal
        EXPECT_EQ(answer.selStart, 0);
        EXPECT_EQ(answer.selLength, 4);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(channel.TxTone, tone);
        ASSERT_EQ(editorCalls.size(), 1u);
        EXPECT_EQ(editorCalls.front().text, text);
        EXPECT_TRUE(editorCalls.front().reopen);
    }
}

TEST_F(ToneEditorsTest, AnEqualTransmitToneFollowsTheReceiveTone)
{
    // Equal to Ctcss(1) except the spare byte; the carry-over compares whole records, so this TX
    // does not follow.
    const ToneRecord kSpare1{kToneOn, 1, 1, 0}; // equal to Ctcss(1) but for the spare byte
    // An edit of RX also writes TX only when both records were equal before the edit; an edit of
    // TX never touches RX.
    RunCases({
        {"equal: both change", kRx, kOff, kOff, kShow, kTyped, "67", Ctcss(1), Ctcss(1), "67.0", kAlignRight, 0,
         1},
        {"equal: a code carries over", kRx, Ctcss(1), Ctcss(1), kShow, kTyped, "023I",
         {kToneOn | kToneDcs | kToneInverted, 0, 1, 19}, {kToneOn | kToneDcs | kToneInverted, 0, 1, 19}, "023i",
         kAlignRight, 0, 1},
        {"equal: stepping carries over", kRx, Ctcss(1), Ctcss(1), kSpace, 0, "", Ctcss(2), Ctcss(2), "69.3",
         kAlignRight, 0, 1},
        {"different: only RX", kRx, Ctcss(1), Ctcss(2), kShow, kTyped, "100.0", Ctcss(4), Ctcss(2), "100.0",
         kAlignRight, 0, 1},
        {"the spare byte counts", kRx, Ctcss(1), kSpare1, kShow, kTyped, "69", Ctcss(2), kSpare1, "69.3",
         kAlignRight, 0, 1},
        {"a TX edit stays on TX", kTx, Ctcss(1), Ctcss(1), kShow, kTyped, "69", Ctcss(1), Ctcss(2), "69.3",
         kAlignRight, 0, 1},
    });
}

TEST_F(ToneEditorsTest, TheTransmitCellMarksAnEqualTone)
{
    // The TX cell shows a centred "<-" when it equals a tone that is on; off shows "OFF" even when
    // equal, the RX cell always shows its own value, and the chooser row shows the value.
    RunCases({
        {"equal", kTx, Ctcss(1), Ctcss(1), kShow, 0, "", Ctcss(1), Ctcss(1), "<-", kAlignCentre, 0, 0},
        {"equal codes", kTx, Dcs(19), Dcs(19), kShow, 0, "", Dcs(19), Dcs(19), "<-", kAlignCentre, 0, 0},
        {"equal but off", kTx, kOff, kOff, kShow, 0, "", kOff, kOff, "OFF", kAlignRight, 0, 0},
        {"different", kTx, Ctcss(1), Ctcss(2), kShow, 0, "", Ctcss(1), Ctcss(2), "69.3", kAlignRight, 0, 0},
        {"the RX cell", kRx, Ctcss(1), Ctcss(1), kShow, 0, "", Ctcss(1), Ctcss(1), "67.0", kAlignRight, 0, 0},
        {"with the chooser open", kTx, Ctcss(1), Ctcss(1), kEnter, 0, "", Ctcss(1), Ctcss(1), "67.0", kAlignRight,
         1, 0},
    });
}

TEST_F(ToneEditorsTest, ASingleToneHasNoMark)
{
    // Bound through EditCellTone alone: no comparison with RX, so no mark and no carry-over.
    BindTones(kTx, false);
    channel.RxTone = channel.TxTone = Ctcss(1);
    const Answer answer = Send(kShow);
    EXPECT_EQ(answer.shown, "67.0");
    EXPECT_EQ(answer.alignment, kAlignRight);
    channel.RxTone = kOff;
    Send(kShow, CellEditMode::Typed, "023");
    // The typed code sets on and DCS and code 19 but keeps CTCSS index 1 of the earlier tone.
    EXPECT_EQ(channel.TxTone, (ToneRecord{kToneOn | kToneDcs, 0, 1, 19}));
    EXPECT_EQ(channel.RxTone, kOff);
}

// The shipped tone chooser must offer the tones of the tone texts, in their order, so a
// chosen index and a typed tone store the same number.
TEST(ShippedToneLists, TheChooserListsTheToneTextsInOrder)
{
    // The shipped English overlay text file, read line by line from the data directory the build
    // supplies.
    std::ifstream file(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    InstalledTextTable shipped(std::move(lines));
    std::vector<std::string> tones;
    // Lines of GI_AppItem_Ctcss are read until one starting with '#'; each comma-separated token
    // on them is one tone text.
    for (int n = 0; !GTexService::Current().GetLine("GI_AppItem_Ctcss", n).starts_with('#'); ++n) {
        const std::string line = GTexService::Current().GetLine("GI_AppItem_Ctcss", n);
        for (int field = 0; const auto item = GetToken(line, ',', field); ++field)
            tones.push_back(*item);
    }
    ASSERT_EQ(tones.size(), 52u);
    std::vector<SelectionListItem> expected;
    for (size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE(tones[i]);
        EXPECT_EQ(tones[i].find(' '), std::string::npos);
        int first = -1;
        // Each full tone text must begin exactly one entry, at its own index, so a typed tone
        // stores the index the chooser would.
        EXPECT_EQ(GtexListMatchPrefix("GI_AppItem_Ctcss", tones[i], first), 1);
        EXPECT_EQ(first, static_cast<int>(i));
        expected.push_back({static_cast<int32_t>(i), tones[i]});
    }
    // Sorted by value: 53 items, the last (value 52) is off, and the other 52 must match the tone
    // texts index for index.
    auto items = ReadSelectionList(kToneList, Flex0);
    std::ranges::sort(items, {}, &SelectionListItem::value);
    ASSERT_EQ(items.size(), 53u);
    EXPECT_EQ(items.back().value, 52);
    items.pop_back();
    EXPECT_EQ(items, expected);
    // The DCS chooser list offers a single item.
    EXPECT_EQ(ReadSelectionList(kToneList, FlexDtcs).size(), 1u);
}
