// The frequency editor through the cell procedure on a channel of the image: what a
// frequency shows and how it is aligned, typed values inside, outside and malformed,
// with decimal and thousands separators (with and without a decimal comma in the
// process locale), how the transmit frequency follows, and the in-place editor's text
// and selection for each key.
#include "tests/cells/ListEditorFixture.h"

#include "cells/FrequencyEditor.h"
#include "cells/datChCsv.h"
#include "foundation/CommaText.h"
#include "foundation/EventIds.h"
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/datCh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace editor_tests;
using namespace list_editor_tests;

namespace {

// The one channel entry the fixture's helpers write, show and read. SetChannel, StoredChannel and
// SendTo all use it, so a case never touches another entry of the channel list.
constexpr int kChannel = 3;

// A typed text's case, and what the status line says of it (nullptr: nothing).
struct FreqCase {
    // The case given to RunRxTxCases, which checks both stored frequencies, the shown text, the
    // alignment, the editor request and the change count against it.
    RxTxCase<uint32_t> cell;
    // At most one text: RunCases expects exactly this single posted status message, or none at
    // all, so a second message fails the case as well.
    const char* said = nullptr;
};

// A snapshot of the entry read back from the image. Frequencies are in Hz: the typed kHz text
// "14200.5" is stored as 14200500.
struct Channel {
    uint32_t rx;
    uint32_t tx;
    bool hasData;
};

class FrequencyEditorTest : public ListEditorFixture {
protected:
    // Both the receive and the transmit label get a handler that runs EditCellFreq with its own rx
    // flag. The handler commits the record only when the editor reports a change, so a refused or
    // unchanged text leaves the image untouched.
    FrequencyEditorTest()
    {
        for (const bool rx : {kRx, kTx})
            host.cases.Set(Label(rx), [this, rx](indActiveCell& call) {
                // The editor's return is kept for the test to compare. SendTo resets it to 0
                // before each event, so a command that never reaches the editor reads as no
                // change.
                changed = EditCellFreq(call.Capsule(), call.Record(), rx, call.Result);
                if (changed)
                    call.Record().Commit();
            });
    }

    // Maps the side to the cell label the handler was registered under.
    static int32_t Label(bool rx) { return rx ? CL_ChL_FreqR : CL_ChL_FreqT; }

    // The channel as the image holds it; an RX frequency of 0 leaves the entry empty.
    void SetChannel(uint32_t rx, uint32_t tx)
    {
        // Writes both frequencies through the image's own record of the entry. A case with rx 0 is
        // expected to read back without data (see the hasData check in RunCases).
        FillEntry(kListChannel, kChannel, [&](datCh& r) {
            r.RxFreq = rx;
            r.TxFreq = tx;
        });
    }
    Channel StoredChannel()
    {
        // A fresh record loaded from the current image. The check therefore sees what was
        // committed, not what the handler's record held.
        datCh record(host.model, &host.current);
        record.LoadAt(kListChannel, kChannel);
        return {record.RxFreq, record.TxFreq, record.HasData};
    }

    // Points the cell at the receive or transmit label of the test channel and sends one command.
    // The default edit mode and empty text make a plain show or key event.
    Answer SendTo(bool rx, int32_t command, CellEditMode editMode = CellEditMode::None, std::string typed = "")
    {
        SetCell(CT_ChannelList, Label(rx), kChannel);
        changed = 0;
        return Send(command, editMode, std::move(typed));
    }

    // Each case on its own, and what the status line was told.
    void RunCases(const std::vector<FreqCase>& cases)
    {
        // Cases run one at a time with the events cleared first. Said then holds only the messages
        // of this case, and a failure names the case.
        for (const FreqCase& c : cases) {
            events.clear();
            // Wraps the single case in a vector so the shared RxTx checks do the comparing. The
            // lambda supplies the frequency-specific setup and read-back.
            RunRxTxCases(std::vector{c.cell}, [this](const RxTxCase<uint32_t>& cell) {
                SetChannel(cell.rxBefore, cell.txBefore);
                const Answer answer = SendTo(cell.rx, cell.command, static_cast<CellEditMode>(cell.editMode), cell.typed);
                const Channel after = StoredChannel();
                // An entry has data exactly when its RX is not 0. A refused text on an empty
                // channel (",5 MHz") leaves it empty. A TX of 0 on a channel with an RX still has
                // data.
                EXPECT_EQ(after.hasData, cell.rxAfter != 0);
                return RxTxOutcome<uint32_t>{answer, changed, after.rx, after.tx};
            });
            Tick();
            // Without a said text the expectation is an empty list. Any status message from a case
            // that should stay silent, such as an empty typed text, fails here.
            EXPECT_EQ(Said(), c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{}) << c.cell.name;
        }
    }

    // The status-line texts posted since the events were last cleared.
    std::vector<std::string> Said() const
    {
        // Collects the texts in the order they were posted. Only status messages in the posted
        // mode count; other events and other modes are ignored.
        std::vector<std::string> said;
        for (const auto& event : events)
            if (event.id == EV_StatusMessage && event.mode == cmcEvMode::Posted)
                said.push_back(event.text);
        return said;
    }

    // The last value EditCellFreq returned. The tables expect 1 for a committed change and 0 for a
    // refused text or one naming the held frequency.
    int changed = 0;
    // Short words for the notes, so that each case names its note and the frequency in it,
    // and the modes a CSV row names.
    InstalledTextTable noteTexts{{"#GI_Sys_AppTitle", "R5520 Test", "#GI_Sheet_Sel_SetM_TxRxMode_Cells",
                                  "{(%FlexMark[0])}LSB|{(%FlexMark[1])}USB", "#", "#GI_Botttom_FreqNotANumber", "no kHz: %s",
                                  "#GI_Botttom_FreqTwoReadings", "two readings: %s", "#GI_Botttom_FreqReceiveZero",
                                  "no RX 0", "#GI_Botttom_FreqLowestRx", "lowest RX %s", "#GI_Botttom_FreqLowestTx",
                                  "lowest TX %s", "#GI_Botttom_FreqHighest", "highest %s", "#GI_Botttom_FreqStep",
                                  "10 Hz steps %s", "#GI_Botttom_FreqTransmitOff", "TX off", "#End_Of_Ovl"}};
};

// Typed frequencies, with what the status line says of each (nullptr: nothing): run once
// as they are and once with a decimal comma in the process locale.
const std::vector<FreqCase> kTypedFrequencies = {
    {{"an empty channel takes RX and TX", kRx, 0, 0, kShow, kTyped, "14200.5", 14200500, 14200500, "14 200.500",
      kAlignRight, 0, 1}},
    {{"the lowest RX; an equal TX stops at its own limit", kRx, 0, 0, kShow, kTyped, "0.01", 30000, 1600000,
      " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"above the highest", kRx, 0, 0, kShow, kTyped, "99999999", 29999990, 29999990, "29 999.990", kAlignRight, 0,
      1},
     "highest 29 999.990"},
    {{"a number of any length is above the highest", kRx, 0, 0, kShow, kTyped, "1420000000", 29999990, 29999990,
      "29 999.990", kAlignRight, 0, 1},
     "highest 29 999.990"},
    {{"below 10 Hz is cut", kRx, 0, 0, kShow, kTyped, "14200.005", 14200000, 14200000, "14 200.000", kAlignRight,
      0, 1},
     "10 Hz steps 14 200.000"},
    {{"cut down to 10 Hz", kRx, 0, 0, kShow, kTyped, "7100.019", 7100010, 7100010, "7 100.010", kAlignRight, 0, 1},
     "10 Hz steps 7 100.010"},
    {{"digits below 1 Hz are cut too", kRx, 0, 0, kShow, kTyped, "7100.0101", 7100010, 7100010, "7 100.010",
      kAlignRight, 0, 1},
     "10 Hz steps 7 100.010"},
    {{"blanks and the unit kHz are dropped", kRx, 0, 0, kShow, kTyped, " 14 200.5 kHz", 14200500, 14200500,
      "14 200.500", kAlignRight, 0, 1}},
    {{"no-break spaces between the groups", kRx, 0, 0, kShow, kTyped, "14\xC2\xA0" "200,5", 14200500, 14200500,
      "14 200.500", kAlignRight, 0, 1}},
    {{"equal RX and TX move together", kRx, 7100000, 7100000, kShow, kTyped, "7050", 7050000, 7050000, "7 050.000",
      kAlignRight, 0, 1}},
    {{"different: only RX moves", kRx, 7100000, 7200000, kShow, kTyped, "7050", 7050000, 7200000, "7 050.000",
      kAlignRight, 0, 1}},
    {{"RX below 1.6 MHz keeps an equal TX at 1.6 MHz", kRx, 7100000, 7100000, kShow, kTyped, "500", 500000,
      1600000, "500.000", kAlignRight, 0, 1}},
    {{"RX 0 changes nothing", kRx, 7100000, 7100000, kShow, kTyped, "0", 7100000, 7100000, "7 100.000",
      kAlignRight, 0, 0},
     "no RX 0"},
    {{"no number changes nothing", kRx, 7100000, 7100000, kShow, kTyped, "abc", 7100000, 7100000, "7 100.000",
      kAlignRight, 0, 0},
     "no kHz: abc"},
    {{"a letter refuses the text: 7 MHz is no 7 kHz", kRx, 7100000, 7100000, kShow, kTyped, "7 MHz", 7100000,
      7100000, "7 100.000", kAlignRight, 0, 0},
     "no kHz: 7 MHz"},
    {{"an empty text changes nothing and says nothing", kRx, 7100000, 7100000, kShow, kTyped, "", 7100000,
      7100000, "7 100.000", kAlignRight, 0, 0}},
    {{"nor do blanks", kTx, 7100000, 7200000, kShow, kTyped, "  ", 7100000, 7200000, "7 200.000", kAlignRight, 0,
      0}},
    {{"TX alone", kTx, 7100000, 7100000, kShow, kTyped, "7200", 7100000, 7200000, "7 200.000", kAlignRight, 0, 1}},
    {{"TX below its limit", kTx, 7100000, 7200000, kShow, kTyped, "1000", 7100000, 1600000, "1 600.000",
      kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"TX 1000.00 reads as 1000", kTx, 7100000, 7200000, kShow, kTyped, "1000.00", 7100000, 1600000, "1 600.000",
      kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"and so does TX 1000.000", kTx, 7100000, 7200000, kShow, kTyped, "1000.000", 7100000, 1600000, "1 600.000",
      kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"TX 500 is brought to its lowest", kTx, 7100000, 7200000, kShow, kTyped, "500", 7100000, 1600000,
      "1 600.000", kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"TX 0 switches transmit off", kTx, 7100000, 7200000, kShow, kTyped, "0", 7100000, 0, "", kAlignLeft, 0, 1}},
    {{"TX under 10 Hz switches transmit off, and says so", kTx, 7100000, 7200000, kShow, kTyped, "0,001", 7100000,
      0, "", kAlignLeft, 0, 1},
     "TX off"},
    {{"RX under 10 Hz is brought to the lowest RX", kRx, 7100000, 7200000, kShow, kTyped, "0,001", 30000, 7200000,
      " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"a lone point is 0 on TX", kTx, 7100000, 7200000, kShow, kTyped, ".", 7100000, 0, "", kAlignLeft, 0, 1}},
    {{"TX typed equal to RX", kTx, 7100000, 7200000, kShow, kTyped, "7100", 7100000, 7100000, "<-", kAlignCentre,
      0, 1}},
    {{"TX without a number", kTx, 7100000, 7200000, kShow, kTyped, "off", 7100000, 7200000, "7 200.000",
      kAlignRight, 0, 0},
     "no kHz: off"},
    {{"a decimal comma is the point", kRx, 0, 0, kShow, kTyped, "7100,5", 7100500, 7100500, "7 100.500",
      kAlignRight, 0, 1}},
    {{"a decimal comma on TX", kTx, 7100000, 7100000, kShow, kTyped, "7300,25", 7100000, 7300250, "7 300.250",
      kAlignRight, 0, 1}},
    {{"a unit other than kHz refuses the text", kRx, 0, 0, kShow, kTyped, ",5 MHz", 0, 0, "", kAlignLeft, 0, 0},
     "no kHz: ,5 MHz"},
    {{"a lone comma is 0 on TX", kTx, 7100000, 7200000, kShow, kTyped, ",", 7100000, 0, "", kAlignLeft, 0, 1}},
    {{"two points are refused", kRx, 7100000, 7100000, kShow, kTyped, "7.100.5", 7100000, 7100000, "7 100.000",
      kAlignRight, 0, 0},
     "no kHz: 7.100.5"},
    {{"a point before the thousands, a comma before the fraction", kRx, 7200000, 7200000, kShow, kTyped,
      "1.800,5", 1800500, 1800500, "1 800.500", kAlignRight, 0, 1}},
    {{"a comma before the thousands, a point before the fraction", kRx, 7200000, 7200000, kShow, kTyped,
      "1,800.5", 1800500, 1800500, "1 800.500", kAlignRight, 0, 1}},
    {{"a thousands separator needs three digits", kRx, 7100000, 7100000, kShow, kTyped, "7.10,5", 7100000,
      7100000, "7 100.000", kAlignRight, 0, 0},
     "no kHz: 7.10,5"},
    {{"a thousands comma: 14.23 kHz is below the limit", kRx, 0, 0, kShow, kTyped, "14,230", 14230000, 14230000,
      "14 230.000", kAlignRight, 0, 1}},
    {{"with two decimals the comma stands before the fraction", kRx, 7100000, 7200000, kShow, kTyped, "14,23",
      30000, 7200000, " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"a lone point is the decimal point: 7.1 kHz is below the limit", kRx, 0, 0, kShow, kTyped, "7.100", 30000,
      1600000, " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"the program's text of 10 kHz is 10 kHz, not 10 MHz", kRx, 0, 0, kShow, kTyped, "10.000", 30000, 1600000,
      " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"blanks and a unit around a thousands comma", kRx, 0, 0, kShow, kTyped, " 14,230 kHz", 14230000, 14230000,
      "14 230.000", kAlignRight, 0, 1}},
    {{"a comma after four digits stands before the fraction", kRx, 0, 0, kShow, kTyped, "7100,500", 7100500,
      7100500, "7 100.500", kAlignRight, 0, 1}},
    {{"the lowest RX with three decimals", kRx, 0, 0, kShow, kTyped, "30.000", 30000, 1600000, " 30.000",
      kAlignRight, 0, 1}},
    {{"a lone point on TX is the decimal point", kTx, 7100000, 7100000, kShow, kTyped, "3.650", 7100000, 1600000,
      "1 600.000", kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"a leading 0 is never a thousands group (comma)", kRx, 7100000, 7100000, kShow, kTyped, "0,020", 30000,
      1600000, " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"a leading 0 is never a thousands group (point)", kRx, 7100000, 7200000, kShow, kTyped, "0.100", 30000,
      7200000, " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"TX 1.000 is 1 kHz", kTx, 7100000, 7200000, kShow, kTyped, "1.000", 7100000, 1600000, "1 600.000",
      kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"a comma read two ways, both brought to the lowest TX", kTx, 7100000, 7200000, kShow, kTyped, "1,500",
      7100000, 1600000, "1 600.000", kAlignRight, 0, 1},
     "lowest TX 1 600.000"},
    {{"a comma read two ways, brought to different limits: refused", kTx, 7100000, 7200000, kShow, kTyped,
      "500,000", 7100000, 7200000, "7 200.000", kAlignRight, 0, 0},
     "two readings: 500,000"},
    {{"0,000 switches transmit off", kTx, 7100000, 7200000, kShow, kTyped, "0,000", 7100000, 0, "", kAlignLeft, 0,
      1}},
    {{"three digits after a leading separator are decimals", kRx, 0, 0, kShow, kTyped, ".500", 30000, 1600000,
      " 30.000", kAlignRight, 0, 1},
     "lowest RX 30.000"},
    {{"two thousands points are refused", kRx, 7100000, 7100000, kShow, kTyped, "1.800.000", 7100000, 7100000,
      "7 100.000", kAlignRight, 0, 0},
     "no kHz: 1.800.000"},
    {{"two separators are refused on TX", kTx, 7100000, 7200000, kShow, kTyped, "7300,5,1", 7100000, 7200000,
      "7 200.000", kAlignRight, 0, 0},
     "no kHz: 7300,5,1"},
    // A text naming the frequency the cell holds changes nothing, as the untouched editor
    // commits it: an odd frequency stays as it is.
    {{"the editor's text of an RX of 10 kHz", kRx, 10000, 7100000, kShow, kTyped, "10.000", 10000, 7100000,
      " 10.000", kAlignRight, 0, 0}},
    {{"the editor's text of an RX with 5 Hz", kRx, 14200005, 14200005, kShow, kTyped, "14200.005", 14200005,
      14200005, "14 200.005", kAlignRight, 0, 0}},
    {{"the editor's text of a TX of 20 kHz", kTx, 7100000, 20000, kShow, kTyped, "20.000", 7100000, 20000,
      " 20.000", kAlignRight, 0, 0}},
    {{"the editor's text of a TX of 1 000 kHz", kTx, 7100000, 1000000, kShow, kTyped, "1000.000", 7100000,
      1000000, "1 000.000", kAlignRight, 0, 0}},
    {{"another text naming the held TX", kTx, 7100000, 1000000, kShow, kTyped, "1000", 7100000, 1000000,
      "1 000.000", kAlignRight, 0, 0}},
};

} // namespace

// Plain show commands with no typed text. Each frequency is displayed as kHz with a blank between
// the thousands and three decimals, right-aligned. TX equal to RX shows a centred "<-", and an
// empty RX or a TX of 0 shows nothing, left-aligned.
TEST_F(FrequencyEditorTest, Shown)
{
    // "below 1 MHz" shows 500000 Hz as "500.000", and 10000 Hz shows as " 10.000" with a leading
    // blank. No case changes the entry, so every after value equals its before value.
    RunCases({
        {{"RX", kRx, 14200000, 7100000, kShow, 0, "", 14200000, 7100000, "14 200.000", kAlignRight, 0, 0}},
        {{"below 1 MHz", kRx, 500000, 7100000, kShow, 0, "", 500000, 7100000, "500.000", kAlignRight, 0, 0}},
        {{"an RX below the limit shows as stored", kRx, 10000, 7100000, kShow, 0, "", 10000, 7100000, " 10.000",
          kAlignRight, 0, 0}},
        {{"an empty channel", kRx, 0, 0, kShow, 0, "", 0, 0, "", kAlignLeft, 0, 0}},
        {{"TX", kTx, 14200000, 7100000, kShow, 0, "", 14200000, 7100000, "7 100.000", kAlignRight, 0, 0}},
        {{"TX equal to RX", kTx, 14200000, 14200000, kShow, 0, "", 14200000, 14200000, "<-", kAlignCentre, 0, 0}},
        {{"TX off", kTx, 14200000, 0, kShow, 0, "", 14200000, 0, "", kAlignLeft, 0, 0}},
    });
}

// The typed table in the process's default locale. The same table runs again under a decimal comma
// locale, so parsing must not depend on the locale.
TEST_F(FrequencyEditorTest, Typed)
{
    RunCases(kTypedFrequencies);
}

TEST_F(FrequencyEditorTest, TypedWithADecimalCommaLocale)
{
    // Sets a decimal comma locale for the test's scope. The expectations are identical to the
    // Typed test, so "7100,5" and "7100.5" must read the same either way.
    DecimalCommaLocale locale;
    // Without the locale on the machine the test is skipped rather than failed.
    if (!locale.IsSet())
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    RunCases(kTypedFrequencies);
}

TEST_F(FrequencyEditorTest, TheNewChannelShowsTheTransmitMark)
{
    // Typing an RX on this channel sets TX to the same frequency. The transmit cell then shows the
    // mark instead of a second number.
    SendTo(kRx, kShow, CellEditMode::Typed, "14200.5");
    const Answer answer = SendTo(kTx, kShow);
    EXPECT_EQ(answer.shown, "<-");
    EXPECT_EQ(answer.alignment, kAlignCentre);
}

// Keys sent to a shown cell either open the in-place editor (request 2, the same answer the equals
// test names InPlace) or do nothing (request 0). The editor's text has no thousands blank, for
// example "14200.000".
TEST_F(FrequencyEditorTest, KeysOpenTheEditor)
{
    // selStart and selLength describe the editor's selection. For "14200.000" the point selects
    // the three decimals (start 6, length 3), and a digit replaces the text with a caret after it
    // (start 1, length 0).
    const struct {
        const char* name;
        bool rx;
        uint32_t rxFreq;
        uint32_t txFreq;
        int32_t command;
        const char* shown;
        int request;
        int32_t selStart;
        int32_t selLength;
    } cases[] = {
        {"Enter: kHz, all selected", kRx, 14200000, 14200000, kEnter, "14200.000", 2, 0, 9},
        {"Space is Enter", kRx, 14200000, 14200000, kSpace, "14200.000", 2, 0, 9},
        {"Backspace is Enter", kRx, 500000, 7100000, kBack, "500.000", 2, 0, 7},
        {"the point selects the decimals", kRx, 14200000, 14200000, '.', "14200.000", 2, 6, 3},
        {"so does the comma", kRx, 14200000, 14200000, ',', "14200.000", 2, 6, 3},
        {"a digit, the caret after it", kRx, 14200000, 14200000, '5', "5", 2, 1, 0},
        {"another key does nothing", kRx, 14200000, 14200000, 'x', "14 200.000", 0, 0, 10},
        {"= on RX does nothing", kRx, 14200000, 14200000, '=', "14 200.000", 0, 0, 10},
        {"= on TX takes RX", kTx, 14200000, 7100000, '=', "14200.000", 2, 0, 9},
        {"Enter on TX", kTx, 14200000, 7100000, kEnter, "7100.000", 2, 0, 8},
        {"Enter on a TX that is off", kTx, 14200000, 0, kEnter, "", 2, 0, 0},
        {"Enter on an empty channel", kRx, 0, 0, kEnter, "", 2, 0, 0},
        {"the point on an empty channel", kRx, 0, 0, '.', "", 2, 0, 0},
        {"a digit on an empty channel", kRx, 0, 0, '1', "1", 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetChannel(c.rxFreq, c.txFreq);
        // No edit mode and no text: only the key itself reaches the cell.
        const Answer answer = SendTo(c.rx, c.command);
        EXPECT_EQ(answer.shown, c.shown);
        EXPECT_EQ(answer.request, static_cast<CellAnswer>(c.request));
        EXPECT_EQ(answer.selStart, c.selStart);
        EXPECT_EQ(answer.selLength, c.selLength);
        // Opening the editor or ignoring a key never edits. The change count stays 0 and both
        // stored frequencies must be unchanged.
        EXPECT_EQ(changed, 0);
        const Channel after = StoredChannel();
        EXPECT_EQ(after.rx, c.rxFreq);
        EXPECT_EQ(after.tx, c.txFreq);
    }
}

// Three entries outside the limits: RX 10 kHz with TX off, TX 1 kHz, and no RX with a TX. Showing
// either side must neither write to nor correct such values.
TEST_F(FrequencyEditorTest, ShowingLeavesTheImageAsItWas)
{
    // Values outside the limits, and an RX without a TX.
    for (const auto& [rx, tx] : {std::pair<uint32_t, uint32_t>{10000, 0}, {14200000, 1000}, {0, 7100000}}) {
        SetChannel(rx, tx);
        events.clear();
        // A byte copy of the whole image, taken after the entry is set and before any show
        // command.
        const std::vector<uint8_t> before(host.current.Bytes().begin(), host.current.Bytes().end());
        for (const bool side : {kRx, kTx})
            SendTo(side, kShow);
        EXPECT_TRUE(std::ranges::equal(host.current.Bytes(), before)) << rx << " / " << tx;
        // Showing posts no event either, not even a status message about the out-of-limit value.
        EXPECT_TRUE(events.empty());
    }
    // Counted over all three entries: no show may ask the host for a recheck.
    EXPECT_EQ(host.recheckCount, 0);
}

// '=' on the transmit cell opens the editor with the receive frequency; committed, it gives
// the receive frequency brought into the transmit limits, and says so.
TEST_F(FrequencyEditorTest, EqualsGivesTheReceiveFrequencyWithinTheTransmitLimits)
{
    // The stored TX after '=' and a commit. RX 500 kHz and 10 kHz both end at the lowest TX, 1 600
    // kHz. RX 14 200.005 kHz loses its 5 Hz and becomes 14 200.000, with the 10 Hz note.
    const struct {
        uint32_t rx;
        uint32_t tx;
        const char* said;
    } cases[] = {
        {14200000, 14200000, nullptr},
        {500000, 1600000, "lowest TX 1 600.000"},
        {10000, 1600000, "lowest TX 1 600.000"},
        {14200005, 14200000, "10 Hz steps 14 200.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rx);
        SetChannel(c.rx, 7100000);
        // The editor opens holding the receive frequency's text, such as "14200.005". That text is
        // committed unchanged, as if the user accepted it.
        const Answer opened = SendTo(kTx, '=');
        ASSERT_EQ(opened.request, CellAnswer::InPlace);
        // Cleared after opening, so only the commit's status message is compared.
        events.clear();
        SendTo(kTx, kShow, CellEditMode::Typed, opened.shown);
        Tick();
        // The commit changes only TX. RX keeps even values that are outside its own limit or not
        // in 10 Hz steps, such as 10000 or 14200005.
        EXPECT_EQ(StoredChannel().rx, c.rx);
        EXPECT_EQ(StoredChannel().tx, c.tx);
        EXPECT_EQ(Said(), c.said ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    }
}

// The text the program writes for a frequency reads back as that frequency, before any
// limit, for every frequency an image holds: the sub-kHz parts of the frequencies around
// the limits and a stride through the whole range, on either side.
TEST(FrequencyTextTest, ReadsBackAsItself)
{
    // Every Hz offset from 0 to 999 around each listed kHz value gives 11 000 frequencies. A
    // coarse stride then covers the whole range.
    std::vector<uint32_t> frequencies;
    for (const uint32_t kilohertz : {0u, 1u, 10u, 29u, 30u, 999u, 1000u, 1599u, 1600u, 14200u, 29999u})
        for (uint32_t hertz = 0; hertz < 1000; ++hertz)
            frequencies.push_back(kilohertz * 1000 + hertz);
    // The stride is not a multiple of 1000, so the Hz part moves with each step: 0, 9 973, 19 946.
    // The top value is appended separately because the loop stops below it.
    for (uint32_t frequency = 0; frequency < kMaxFrequency; frequency += 9973)
        frequencies.push_back(frequency);
    frequencies.push_back(kMaxFrequency);
    // ReadFrequency's typed value is the reading before any limit, so an out-of-range frequency
    // must still come back exact. The assertion stops at the first failure and names the text and
    // the side.
    for (const uint32_t frequency : frequencies)
        for (const bool rx : {kRx, kTx})
            ASSERT_EQ(ReadFrequency(FrequencyText(frequency), rx).typed, frequency)
                << FrequencyText(frequency) << (rx ? " RX" : " TX");
}

// A CSV row of a channel with odd frequencies holds the program's frequency texts, which
// read back as the channel's frequencies; read into the same entry, the row leaves the
// image as it was.
TEST_F(FrequencyEditorTest, ACsvRowOfOddFrequenciesReadsBackAsItWasWritten)
{
    // Frequencies outside the limits or off the 10 Hz grid: RX 10 kHz, TX 5 Hz, 14 200.005 kHz on
    // both sides, RX 30 kHz with TX off.
    const Channel odd[] = {
        {10000, 20000, true},       {14200005, 14200005, true}, {7100000, 1000000, true},
        {1599995, 1000, true},      {29999990, 5, true},        {30000, 0, true},
        {999999, 1600000, true},
    };
    datCh record(host.model, &host.current);
    // The CSV reader and writer work through the same record over the current image, with the
    // fixture's list cache.
    datChCsv rows(record, cache);
    for (const Channel& channel : odd) {
        SCOPED_TRACE(testing::Message() << channel.rx << " / " << channel.tx);
        FillEntry(kListChannel, kChannel, [&](datCh& r) {
            r.RxFreq = channel.rx;
            r.TxFreq = channel.tx;
            r.Name.fill(0xFF);
            r.Name[0] = 'A';
        });
        // The image after the entry is filled, compared with the image after the row is read back
        // in.
        const std::vector<uint8_t> before(host.current.Bytes().begin(), host.current.Bytes().end());
        // A channel row splits into six fields. The third and fourth hold the RX and TX texts the
        // program wrote.
        const std::optional<std::vector<std::string>> fields = SplitCommaText(*rows.ToCsv(kListChannel, kChannel));
        ASSERT_TRUE(fields);
        ASSERT_EQ(fields->size(), 6u);
        // The written text must read back exactly. For example, a TX of 5 Hz must not come back as
        // 0.
        EXPECT_EQ(ReadFrequency((*fields)[2], kRx).typed, channel.rx) << (*fields)[2];
        EXPECT_EQ(ReadFrequency((*fields)[3], kTx).typed, channel.tx) << (*fields)[3];
        // Reading the row into the list must succeed and leave every byte as it was. The import
        // therefore keeps odd frequencies exactly, neither bringing them into the limits nor
        // cutting them to 10 Hz.
        EXPECT_EQ(rows.FromCsv(kListChannel, *fields), datChCsv::kOk);
        EXPECT_TRUE(std::ranges::equal(host.current.Bytes(), before));
    }
}
