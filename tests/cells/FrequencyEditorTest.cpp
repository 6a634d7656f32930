// The frequency editor through the cell procedure on a channel of the image: what a
// frequency shows and how it is aligned, typed values inside, outside and malformed,
// with decimal and thousands separators (with and without a decimal comma in the
// process locale), how the transmit frequency follows, and the in-place editor's text
// and selection for each key.
#include "tests/cells/ListEditorFixture.h"

#include "cells/FrequencyEditor.h"
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/datCh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace editor_tests;
using namespace list_editor_tests;

namespace {

constexpr int kChannel = 3;

using FreqCase = RxTxCase<uint32_t>;

struct Channel {
    uint32_t rx;
    uint32_t tx;
    bool hasData;
};

class FrequencyEditorTest : public ListEditorFixture {
protected:
    FrequencyEditorTest()
    {
        for (const bool rx : {kRx, kTx})
            host.cases.Set(Label(rx), [this, rx](indActiveCell& call) {
                changed = EditCellFreq(call.Capsule(), call.Record(), rx, call.Result);
                if (changed)
                    call.Record().Commit();
            });
    }

    static int32_t Label(bool rx) { return rx ? CL_ChL_FreqR : CL_ChL_FreqT; }

    // The channel as the image holds it; an RX frequency of 0 leaves the entry empty.
    void SetChannel(uint32_t rx, uint32_t tx)
    {
        FillEntry(kListChannel, kChannel, [&](datCh& r) {
            r.RxFreq = rx;
            r.TxFreq = tx;
        });
    }
    Channel StoredChannel()
    {
        datCh record(host.model, &host.current);
        record.LoadAt(kListChannel, kChannel);
        return {record.RxFreq, record.TxFreq, record.HasData};
    }

    Answer SendTo(bool rx, int32_t command, CellEditMode editMode = CellEditMode::None, std::string typed = "")
    {
        SetCell(CT_ChannelList, Label(rx), kChannel);
        changed = 0;
        return Send(command, editMode, std::move(typed));
    }

    void RunCases(const std::vector<FreqCase>& cases)
    {
        RunRxTxCases(cases, [this](const FreqCase& c) {
            SetChannel(c.rxBefore, c.txBefore);
            const Answer answer = SendTo(c.rx, c.command, static_cast<CellEditMode>(c.editMode), c.typed);
            const Channel after = StoredChannel();
            EXPECT_EQ(after.hasData, c.rxAfter != 0);
            return RxTxOutcome<uint32_t>{answer, changed, after.rx, after.tx};
        });
    }

    int changed = 0;
};

// Typed frequencies: run once as they are and once with a decimal comma in the process
// locale.
const std::vector<FreqCase> kTypedFrequencies = {
    {"an empty channel takes RX and TX", kRx, 0, 0, kShow, kTyped, "14200.5", 14200500, 14200500, "14 200.500",
     kAlignRight, 0, 1},
    {"the lowest RX; an equal TX stops at its own limit", kRx, 0, 0, kShow, kTyped, "0.01", 30000, 1600000,
     " 30.000", kAlignRight, 0, 1},
    {"above the highest", kRx, 0, 0, kShow, kTyped, "99999999", 29999990, 29999990, "29 999.990", kAlignRight, 0,
     1},
    {"at most nine characters", kRx, 0, 0, kShow, kTyped, "1420000000", 29999990, 29999990, "29 999.990",
     kAlignRight, 0, 1},
    {"below 10 Hz is cut", kRx, 0, 0, kShow, kTyped, "14200.005", 14200000, 14200000, "14 200.000", kAlignRight,
     0, 1},
    {"cut down to 10 Hz", kRx, 0, 0, kShow, kTyped, "7100.019", 7100010, 7100010, "7 100.010", kAlignRight, 0, 1},
    {"only digits and the point count", kRx, 0, 0, kShow, kTyped, " 14 200.5 kHz", 14200500, 14200500,
     "14 200.500", kAlignRight, 0, 1},
    {"equal RX and TX move together", kRx, 7100000, 7100000, kShow, kTyped, "7050", 7050000, 7050000, "7 050.000",
     kAlignRight, 0, 1},
    {"different: only RX moves", kRx, 7100000, 7200000, kShow, kTyped, "7050", 7050000, 7200000, "7 050.000",
     kAlignRight, 0, 1},
    {"RX below 1.6 MHz keeps an equal TX at 1.6 MHz", kRx, 7100000, 7100000, kShow, kTyped, "500", 500000,
     1600000, "500.000", kAlignRight, 0, 1},
    {"RX 0 changes nothing", kRx, 7100000, 7100000, kShow, kTyped, "0", 7100000, 7100000, "7 100.000",
     kAlignRight, 0, 0},
    {"no number changes nothing", kRx, 7100000, 7100000, kShow, kTyped, "abc", 7100000, 7100000, "7 100.000",
     kAlignRight, 0, 0},
    {"TX alone", kTx, 7100000, 7100000, kShow, kTyped, "7200", 7100000, 7200000, "7 200.000", kAlignRight, 0, 1},
    {"TX below its limit", kTx, 7100000, 7200000, kShow, kTyped, "1000", 7100000, 1600000, "1 600.000",
     kAlignRight, 0, 1},
    {"TX 0 switches transmit off", kTx, 7100000, 7200000, kShow, kTyped, "0", 7100000, 0, "", kAlignLeft, 0, 1},
    {"a lone point is 0 on TX", kTx, 7100000, 7200000, kShow, kTyped, ".", 7100000, 0, "", kAlignLeft, 0, 1},
    {"TX typed equal to RX", kTx, 7100000, 7200000, kShow, kTyped, "7100", 7100000, 7100000, "<-", kAlignCentre,
     0, 1},
    {"TX without a number", kTx, 7100000, 7200000, kShow, kTyped, "off", 7100000, 7200000, "7 200.000",
     kAlignRight, 0, 0},
    {"a decimal comma is the point", kRx, 0, 0, kShow, kTyped, "7100,5", 7100500, 7100500, "7 100.500",
     kAlignRight, 0, 1},
    {"a decimal comma on TX", kTx, 7100000, 7100000, kShow, kTyped, "7300,25", 7100000, 7300250, "7 300.250",
     kAlignRight, 0, 1},
    {"a leading comma", kRx, 0, 0, kShow, kTyped, ",5 MHz", 30000, 1600000, " 30.000", kAlignRight, 0, 1},
    {"a lone comma is 0 on TX", kTx, 7100000, 7200000, kShow, kTyped, ",", 7100000, 0, "", kAlignLeft, 0, 1},
    {"two points are refused", kRx, 7100000, 7100000, kShow, kTyped, "7.100.5", 7100000, 7100000, "7 100.000",
     kAlignRight, 0, 0},
    {"a point before the thousands, a comma before the fraction", kRx, 7200000, 7200000, kShow, kTyped,
     "1.800,5", 1800500, 1800500, "1 800.500", kAlignRight, 0, 1},
    {"a comma before the thousands, a point before the fraction", kRx, 7200000, 7200000, kShow, kTyped,
     "1,800.5", 1800500, 1800500, "1 800.500", kAlignRight, 0, 1},
    {"a thousands separator needs three digits", kRx, 7100000, 7100000, kShow, kTyped, "7.10,5", 7100000,
     7100000, "7 100.000", kAlignRight, 0, 0},
    {"a thousands comma: 14.23 kHz is below the limit", kRx, 0, 0, kShow, kTyped, "14,230", 14230000, 14230000,
     "14 230.000", kAlignRight, 0, 1},
    {"a thousands point, written the German way", kRx, 0, 0, kShow, kTyped, "7.100", 7100000, 7100000,
     "7 100.000", kAlignRight, 0, 1},
    {"blanks and a unit around a thousands comma", kRx, 0, 0, kShow, kTyped, " 14,230 kHz", 14230000, 14230000,
     "14 230.000", kAlignRight, 0, 1},
    {"three decimals: 7 100 500 kHz is above the limit", kRx, 0, 0, kShow, kTyped, "7100,500", 7100500, 7100500,
     "7 100.500", kAlignRight, 0, 1},
    {"the lowest RX with three decimals", kRx, 0, 0, kShow, kTyped, "30.000", 30000, 1600000, " 30.000",
     kAlignRight, 0, 1},
    {"a thousands point on TX", kTx, 7100000, 7100000, kShow, kTyped, "3.650", 7100000, 3650000, "3 650.000",
     kAlignRight, 0, 1},
    {"neither reading inside the RX limits: refused, not brought in", kRx, 7100000, 7100000, kShow, kTyped,
     "0,020", 7100000, 7100000, "7 100.000", kAlignRight, 0, 0},
    {"neither reading inside the TX limits", kTx, 7100000, 7200000, kShow, kTyped, "1.000", 7100000, 7200000,
     "7 200.000", kAlignRight, 0, 0},
    {"both readings 0 switch transmit off", kTx, 7100000, 7200000, kShow, kTyped, "0,000", 7100000, 0, "",
     kAlignLeft, 0, 1},
    {"three digits after a leading separator are decimals", kRx, 0, 0, kShow, kTyped, ".500", 30000, 1600000,
     " 30.000", kAlignRight, 0, 1},
    {"two thousands points are refused", kRx, 7100000, 7100000, kShow, kTyped, "1.800.000", 7100000, 7100000,
     "7 100.000", kAlignRight, 0, 0},
    {"two separators are refused on TX", kTx, 7100000, 7200000, kShow, kTyped, "7300,5,1", 7100000, 7200000,
     "7 200.000", kAlignRight, 0, 0},
};

} // namespace

TEST_F(FrequencyEditorTest, Shown)
{
    RunCases({
        {"RX", kRx, 14200000, 7100000, kShow, 0, "", 14200000, 7100000, "14 200.000", kAlignRight, 0, 0},
        {"below 1 MHz", kRx, 500000, 7100000, kShow, 0, "", 500000, 7100000, "500.000", kAlignRight, 0, 0},
        {"an RX below the limit shows as stored", kRx, 10000, 7100000, kShow, 0, "", 10000, 7100000, " 10.000",
         kAlignRight, 0, 0},
        {"an empty channel", kRx, 0, 0, kShow, 0, "", 0, 0, "", kAlignLeft, 0, 0},
        {"TX", kTx, 14200000, 7100000, kShow, 0, "", 14200000, 7100000, "7 100.000", kAlignRight, 0, 0},
        {"TX equal to RX", kTx, 14200000, 14200000, kShow, 0, "", 14200000, 14200000, "<-", kAlignCentre, 0, 0},
        {"TX off", kTx, 14200000, 0, kShow, 0, "", 14200000, 0, "", kAlignLeft, 0, 0},
    });
}

TEST_F(FrequencyEditorTest, Typed)
{
    RunCases(kTypedFrequencies);
}

TEST_F(FrequencyEditorTest, TypedWithADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    if (!locale.IsSet())
        GTEST_SKIP() << "no de_DE.UTF-8 locale here";
    RunCases(kTypedFrequencies);
}

TEST_F(FrequencyEditorTest, TheNewChannelShowsTheTransmitMark)
{
    SendTo(kRx, kShow, CellEditMode::Typed, "14200.5");
    const Answer answer = SendTo(kTx, kShow);
    EXPECT_EQ(answer.shown, "<-");
    EXPECT_EQ(answer.alignment, kAlignCentre);
}

TEST_F(FrequencyEditorTest, KeysOpenTheEditor)
{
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
        const Answer answer = SendTo(c.rx, c.command);
        EXPECT_EQ(answer.shown, c.shown);
        EXPECT_EQ(answer.request, static_cast<CellAnswer>(c.request));
        EXPECT_EQ(answer.selStart, c.selStart);
        EXPECT_EQ(answer.selLength, c.selLength);
        EXPECT_EQ(changed, 0);
        const Channel after = StoredChannel();
        EXPECT_EQ(after.rx, c.rxFreq);
        EXPECT_EQ(after.tx, c.txFreq);
    }
}

TEST_F(FrequencyEditorTest, ShowingLeavesTheImageAsItWas)
{
    // Values outside the limits, and an RX without a TX.
    for (const auto& [rx, tx] : {std::pair<uint32_t, uint32_t>{10000, 0}, {14200000, 1000}, {0, 7100000}}) {
        SetChannel(rx, tx);
        events.clear();
        const std::vector<uint8_t> before(host.current.Bytes().begin(), host.current.Bytes().end());
        for (const bool side : {kRx, kTx})
            SendTo(side, kShow);
        EXPECT_TRUE(std::ranges::equal(host.current.Bytes(), before)) << rx << " / " << tx;
        EXPECT_TRUE(events.empty());
    }
    EXPECT_EQ(host.recheckCount, 0);
}
