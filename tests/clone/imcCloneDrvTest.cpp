// The adjustment driver end to end against the simulated radio, over a pseudo-terminal
// and over TCP on 127.0.0.1, in virtual time: single values, item tables, the answers, the
// speed switch before the line opens, and the time-outs. The radio checks what the driver
// sends; every test ends with its violation list empty.
#include "clone/imcCloneDrv.h"
#include "image/ModelIdentity.h"
#include "tests/support/CloneTestNames.h"
#include "tests/support/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Answers read in failure messages as their bytes.
static void PrintTo(const AdjustAnswer& answer, std::ostream* os)
{
    *os << "{";
    for (int i = 0; i < answer.length; ++i)
        *os << (i > 0 ? " " : "") << std::hex << int{answer.bytes[static_cast<size_t>(i)]} << std::dec;
    *os << "}";
}

namespace {

using namespace clone_test_names;
using testing_support::Bytes;
using testing_support::CloneOutcome;
using testing_support::Contains;
using testing_support::Hex;
using testing_support::operator+;
using testing_support::SimRadioLog;

constexpr uint8_t kStatusCode = 0x03;
constexpr uint8_t kEndOfService = 0x02;
constexpr uint8_t kSpeedCode = 0x01;
constexpr uint32_t kAnswerTimeoutMs = 1000;

// The status item 03 with the value 3A, and the radio's answer 12 AB to it.
const Bytes kStatusRequest = Hex("FE FE EE EF E8 35 00 00 00 03 33 41 FD");
const Bytes kStatusAnswer = Hex("FE FE EF EE E8 35 00 00 00 03 31 32 41 42 FD");

// The A/D value the test radio answers for a value byte.
uint16_t AdOf(uint8_t value) { return value == 0x3A ? 0x12AB : static_cast<uint16_t>(0x4000 + value * 0x0101); }

AdjustAnswer Answer(uint16_t word) { return {{static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word)}, 2}; }

SimRadioConfig AdjustRadio()
{
    SimRadioConfig config;
    config.subCode = 0;
    config.checkEchoConsumed = false; // the adjustment line runs without the echo check
    config.adValue = AdOf;
    return config;
}

SimRadioFault OnStatus(Do action, int value = 0, Bytes bytes = {})
{
    return {.on = On::Command, .code = kStatusCode, .action = action, .value = value, .bytes = std::move(bytes)};
}

// The options the clone manager sets for the adjustment line, on `link`.
cmcCloneDrv::Options AdjustmentLine(const CloneLink& link)
{
    cmcCloneDrv::Options options;
    options.link = link;
    options.model = static_cast<int>(kModelId);
    options.echoCheck = false;
    options.endCount = true;
    options.writeAck = true;
    options.ackInterval = 128;
    options.answerTimeout = static_cast<int>(kAnswerTimeoutMs);
    return options;
}

// The adjustment driver against the harness's radio. The parameter names the transport:
// a transport, or a row of a case table on a transport.
template <class Param>
class AdjustFixture : public testing::TestWithParam<Param>, protected CloneHarness {
protected:
    AdjustFixture() : CloneHarness(TransportOf(this->GetParam()))
    {
        busy = [this] { return driver.IsBusy(); };
    }

    void SetUp() override
    {
        if (Unavailable())
            GTEST_SKIP() << "no pseudo-terminals here";
    }

    // A fresh radio, and the options of the adjustment line pointed at it.
    void StartRadio(SimRadioConfig config = AdjustRadio())
    {
        CloneHarness::StartRadio(std::move(config));
        options = AdjustmentLine(Link());
    }

    CloneOutcome Run(const std::function<bool(cmcCloneDrv::Callback)>& start, uint32_t limitMs = 10000)
    {
        return CloneHarness::Run(start, limitMs);
    }

    CloneOutcome RunValue(uint8_t code, std::optional<uint8_t> value, bool wantAnswer, int intervalMs = 4)
    {
        driver.SetBlock(code, value, wantAnswer);
        return Run([&](auto cb) { return driver.StartRead(options, cb, intervalMs); });
    }

    CloneOutcome RunItems(const std::vector<AdjustItem>& items)
    {
        driver.SetItemTable(items);
        return Run([&](auto cb) { return driver.StartItems(options, cb); });
    }

    std::vector<SimRadioLog::Request> AdjustRequests() const { return RequestsOf(0xE8); }

    cmcCloneDrv::Options options;
    imcCloneDrv driver;
};

class AdjustDrvTest : public AdjustFixture<Transport> {
protected:
    void SetUp() override
    {
        AdjustFixture::SetUp();
        if (!IsSkipped())
            StartRadio();
    }
};

#define TRANSPORTS testing::Values(Transport::Pty, Transport::Tcp), TransportName

// ---- mode 6: item tables ----

TEST_P(AdjustDrvTest, AnItemTableSendsEachItemAndReturnsTheAnswers)
{
    const std::vector<AdjustItem> items = {
        {kStatusCode, 0x3A, true},
        {kStatusCode, std::nullopt, true}, // no value: "00"
        {0x05, 0x11, false},               // no answer: the next item follows at once
        {kStatusCode, 0x01, true},
        {imcCloneDrv::kEndOfItems, std::nullopt, false},
    };
    const CloneOutcome outcome = RunItems(items);
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    EXPECT_EQ(outcome.result.op, CDOP_AdjustItems);
    using Answers = std::vector<std::optional<AdjustAnswer>>;
    EXPECT_EQ(outcome.result.answers, (Answers{Answer(0x12AB), Answer(AdOf(0)), std::nullopt, Answer(AdOf(1))}));

    const auto requests = AdjustRequests();
    ASSERT_EQ(requests.size(), 4u);
    const std::pair<int, std::string> sent[] = {{0x03, "3A"}, {0x03, "00"}, {0x05, "11"}, {0x03, "01"}};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].code, sent[i].first) << i;
        EXPECT_EQ(std::string(requests[i].payload.begin(), requests[i].payload.end()), sent[i].second) << i;
        EXPECT_EQ(requests[i].model, static_cast<int>(kModelId));
        EXPECT_EQ(requests[i].subCode, 0);
    }
    EXPECT_LE(requests[3].atMs - requests[2].atMs, 3u * imcCloneDrv::kItemStepMs);
    EXPECT_TRUE(Contains(LineBytes(true), kStatusRequest));
    EXPECT_TRUE(Contains(LineBytes(true), Hex("FE FE EE EF E8 35 00 00 00 03 30 30 FD")));
    EXPECT_TRUE(Contains(LineBytes(false), kStatusAnswer));
    EXPECT_FALSE(driver.HasPendingFrame());
    ExpectNoViolations();
}

TEST_P(AdjustDrvTest, TheStatusReadOfSeventeenItems)
{
    std::vector<AdjustItem> items;
    for (uint8_t v = 0; v < 17; ++v)
        items.push_back({kStatusCode, v, true});
    items.push_back({imcCloneDrv::kEndOfItems, std::nullopt, false});
    const CloneOutcome outcome = RunItems(items);
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    ASSERT_EQ(outcome.result.answers.size(), 17u);
    for (uint8_t v = 0; v < 17; ++v)
        EXPECT_EQ(outcome.result.answers[v], Answer(AdOf(v))) << int{v};
    EXPECT_EQ(AdjustRequests().size(), 17u);
    EXPECT_EQ(driver.ItemIndex(), 17);
    ExpectNoViolations();
}

// The table is the driver's own copy, up to its end item (or the end of the span).
TEST_P(AdjustDrvTest, TheTableIsCopiedUpToItsEnd)
{
    std::vector<AdjustItem> items = {{kStatusCode, 0x05, true},
                                     {imcCloneDrv::kEndOfItems, std::nullopt, false},
                                     {kStatusCode, 0x06, true}};
    driver.SetItemTable(items);
    items[0].value = 0x77;
    CloneOutcome outcome = Run([&](auto cb) { return driver.StartItems(options, cb); });
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    ASSERT_EQ(AdjustRequests().size(), 1u);
    EXPECT_EQ(AdjustRequests()[0].payload, Hex("30 35"));
    EXPECT_EQ(outcome.result.answers.size(), 1u);

    outcome = RunItems({{kStatusCode, 0x07, true}, {kStatusCode, 0x08, true}});
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    EXPECT_EQ(outcome.result.answers.size(), 2u);
    EXPECT_EQ(AdjustRequests().size(), 3u);
    ExpectNoViolations();
}

TEST_P(AdjustDrvTest, ATableThatBeginsWithItsEndOpensAndClosesTheLineOnly)
{
    const CloneOutcome outcome = RunItems({{imcCloneDrv::kEndOfItems, 0x3A, true}, {kStatusCode, 0x3A, true}});
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    EXPECT_TRUE(outcome.result.answers.empty());
    EXPECT_EQ(Radio().BytesReceived(), 0u);
    EXPECT_FALSE(driver.HasPendingFrame());
    if (GetParam() == Transport::Tcp) {
        EXPECT_EQ(Radio().Connections(), 1);
        EXPECT_EQ(Radio().EndOfFileCount(), 1);
    }
    ExpectNoViolations();
}

// A garbled answer is never taken as read: the table stops at the item with 5, and no
// later item goes out.
TEST_P(AdjustDrvTest, AGarbledAnswerEndsATableWith5)
{
    Radio().AddFault({.on = On::Command, .code = kStatusCode, .nth = 2, .action = Do::BadHex});
    const CloneOutcome outcome = RunItems({{kStatusCode, 0x01, true}, {kStatusCode, 0x02, true}, {kStatusCode, 0x03, true}});
    EXPECT_EQ(outcome.result.error, CDERR_Timeout);
    using Answers = std::vector<std::optional<AdjustAnswer>>;
    EXPECT_EQ(outcome.result.answers, (Answers{Answer(AdOf(1)), std::nullopt, std::nullopt}));
    EXPECT_EQ(AdjustRequests().size(), 2u);
    ExpectNoViolations();
}

// A table set while one runs is for the next request: the running one sends its own
// items and fills exactly its own answers, whether the new table is longer or shorter.
TEST_P(AdjustDrvTest, ATableSetDuringARunWaitsForTheNextRequest)
{
    const std::vector<AdjustItem> running = {{kStatusCode, 0x01, true}, {kStatusCode, 0x02, true}, {kStatusCode, 0x03, true}};
    std::vector<AdjustItem> longer;
    for (uint8_t v = 0x40; v < 0x54; ++v)
        longer.push_back({kStatusCode, v, true});
    const std::vector<AdjustItem> tables[] = {longer, {{kStatusCode, 0x60, true}}, {}};
    for (const auto& replacement : tables) {
        SCOPED_TRACE(replacement.size());
        StartRadio();
        Radio().AddFault({.on = On::Command, .code = kStatusCode, .action = Do::Delay, .value = 50, .persistent = true});
        driver.SetItemTable(running);
        int calls = 0;
        dst_CDrv_Result result;
        ASSERT_TRUE(driver.StartItems(options, [&](const dst_CDrv_Result& r) {
            ++calls;
            result = r;
        }));
        ASSERT_TRUE(RunUntil([&] { return !AdjustRequests().empty(); }, 2000));
        driver.SetItemTable(replacement);
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 5000));
        EXPECT_EQ(result.error, CDERR_Ok);
        using Answers = std::vector<std::optional<AdjustAnswer>>;
        EXPECT_EQ(result.answers, (Answers{Answer(AdOf(1)), Answer(AdOf(2)), Answer(AdOf(3))}));
        ASSERT_EQ(AdjustRequests().size(), 3u);
        EXPECT_EQ(AdjustRequests()[2].payload, Hex("30 33"));
        EXPECT_TRUE(driver.HasPendingFrame()); // the new table has not gone out

        const CloneOutcome next = Run([&](auto cb) { return driver.StartItems(options, cb); });
        EXPECT_EQ(next.result.error, CDERR_Ok);
        EXPECT_EQ(next.result.answers.size(), replacement.size());
        EXPECT_EQ(AdjustRequests().size(), 3u + replacement.size());
        EXPECT_FALSE(driver.HasPendingFrame());
        ExpectNoViolations();
    }
}

// A late answer to an item sent before (here one whose answer nobody awaits) is not the
// answer to the item that follows: the driver waits for the one that names its code.
TEST_P(AdjustDrvTest, ALateAnswerToAnEarlierItemIsNotTaken)
{
    constexpr uint8_t kUnanswered = 0x05;
    Radio().AddFault({.on = On::Command, .code = kUnanswered, .action = Do::Replace,
                     .bytes = Hex("FE FE EF EE E8 35 00 00 00 05 31 32 33 34 FD")});
    Radio().AddFault({.on = On::Command, .code = kUnanswered, .action = Do::Delay, .value = 80});
    Radio().AddFault(OnStatus(Do::Delay, 200));
    const CloneOutcome outcome = RunItems({{kUnanswered, 0x11, false}, {kStatusCode, 0x3A, true}});
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    using Answers = std::vector<std::optional<AdjustAnswer>>;
    EXPECT_EQ(outcome.result.answers, (Answers{std::nullopt, Answer(0x12AB)}));
    EXPECT_TRUE(Contains(LineBytes(false), Hex("E8 35 00 00 00 05 31 32 33 34")));
    ExpectNoViolations();
}

// Busy means a request runs; a pending frame is one set and not yet sent.
TEST_P(AdjustDrvTest, BusyLastsTheWholeRequestAndPendingOnlyUntilTheFrameIsSent)
{
    Radio().AddFault(OnStatus(Do::Delay, 300));
    driver.SetItemTable(std::vector<AdjustItem>{{kStatusCode, 0x3A, true}});
    EXPECT_TRUE(driver.HasPendingFrame());
    EXPECT_FALSE(driver.IsBusy());
    int calls = 0;
    ASSERT_TRUE(driver.StartItems(options, [&](const dst_CDrv_Result&) { ++calls; }));
    EXPECT_TRUE(driver.IsBusy());
    ASSERT_TRUE(RunUntil([&] { return !AdjustRequests().empty(); }, 2000));
    clock.AdvanceBy(20);
    EXPECT_TRUE(driver.IsBusy());
    EXPECT_FALSE(driver.HasPendingFrame());
    EXPECT_FALSE(driver.StartRead(options, nullptr));
    EXPECT_FALSE(driver.StartItems(options, nullptr));
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 2000));
    EXPECT_FALSE(driver.IsBusy());
    EXPECT_EQ(AdjustRequests().size(), 1u);
    ExpectNoViolations();
}

// ---- mode 5: one value ----

struct ValueRow {
    std::string name;
    std::vector<SimRadioFault> faults;
    bool wantAnswer;
    int error;
    std::optional<AdjustAnswer> answer;
    uint32_t minMs; // from the request reaching the radio to the completion
    uint32_t maxMs;
};

constexpr uint32_t kPrompt = 30; // a few steps
constexpr uint32_t kTimedOut = kAnswerTimeoutMs;

const ValueRow kValueRows[] = {
    {"no answer wanted", {}, false, CDERR_Ok, std::nullopt, 0, kPrompt},
    {"good answer", {}, true, CDERR_Ok, Answer(0x12AB), 0, kPrompt},
    {"one answer byte", {OnStatus(Do::Truncate, 2)}, true, CDERR_Ok, AdjustAnswer{{0x12, 0}, 1}, 0, kPrompt},
    {"wrong model, then a good answer",
     {OnStatus(Do::WrongModel, 0x3600), OnStatus(Do::Append, 100, kStatusAnswer)},
     true, CDERR_Ok, Answer(0x12AB), 100, 100 + kPrompt},
    {"another item's code, then a good answer",
     {OnStatus(Do::WrongCode, 0x02), OnStatus(Do::Append, 100, kStatusAnswer)},
     true, CDERR_Ok, Answer(0x12AB), 100, 100 + kPrompt},
    {"another item's code", {OnStatus(Do::WrongCode, 0x02)}, true, CDERR_Timeout, std::nullopt, kTimedOut,
     kTimedOut + kPrompt},
    {"bad hex, then a good answer",
     {OnStatus(Do::BadHex), OnStatus(Do::Append, 100, kStatusAnswer)},
     true, CDERR_Ok, Answer(0x12AB), 100, 100 + kPrompt},
    {"bad hex", {OnStatus(Do::BadHex)}, true, CDERR_Timeout, std::nullopt, kTimedOut, kTimedOut + kPrompt},
    {"lower case", {OnStatus(Do::LowerCase)}, true, CDERR_Timeout, std::nullopt, kTimedOut, kTimedOut + kPrompt},
    {"a digit lost", {OnStatus(Do::OddDigits)}, true, CDERR_Timeout, std::nullopt, kTimedOut, kTimedOut + kPrompt},
    {"too short", {OnStatus(Do::Truncate, 3)}, true, CDERR_Timeout, std::nullopt, kTimedOut, kTimedOut + kPrompt},
    {"from the computer's side", {OnStatus(Do::SwapHeader)}, true, CDERR_Timeout, std::nullopt, kTimedOut,
     kTimedOut + kPrompt},
    {"silent", {OnStatus(Do::Silent)}, true, CDERR_Timeout, std::nullopt, kTimedOut, kTimedOut + kPrompt},
    {"late 900 ms", {OnStatus(Do::Delay, 900)}, true, CDERR_Ok, Answer(0x12AB), 900, 900 + kPrompt},
    {"late 1100 ms", {OnStatus(Do::Delay, 1100)}, true, CDERR_Timeout, std::nullopt, kTimedOut,
     kTimedOut + kPrompt},
};

using AdjustValueTest = AdjustFixture<RowRun<ValueRow>>;

TEST_P(AdjustValueTest, OneValue)
{
    const ValueRow& row = *GetParam().row;
    StartRadio();
    for (const SimRadioFault& f : row.faults)
        Radio().AddFault(f);
    const CloneOutcome outcome = RunValue(kStatusCode, 0x3A, row.wantAnswer);
    EXPECT_EQ(outcome.result.error, row.error);
    EXPECT_EQ(outcome.result.op, CDOP_AdjustValue);
    ASSERT_EQ(outcome.result.answers.size(), 1u);
    EXPECT_EQ(outcome.result.answers[0], row.answer);
    const auto requests = AdjustRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(Contains(LineBytes(true), kStatusRequest));
    const uint64_t took = outcome.doneAtMs - requests[0].atMs;
    EXPECT_GE(took, row.minMs);
    EXPECT_LE(took, row.maxMs);
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, AdjustValueTest, testing::ValuesIn(RowRuns<ValueRow>(kValueRows)),
                         RowRunName<ValueRow>);

// The end of the service read: the radio reboots and hears nothing for a while, so the
// driver must not wait for an answer.
TEST_P(AdjustDrvTest, TheEndOfServiceReadIsNotAnswered)
{
    SimRadioConfig config = AdjustRadio();
    config.rebootMs = 5000;
    StartRadio(config);
    const CloneOutcome outcome = RunValue(kEndOfService, 0x01, false);
    EXPECT_EQ(outcome.result.error, CDERR_Ok);
    ASSERT_EQ(AdjustRequests().size(), 1u);
    EXPECT_EQ(AdjustRequests()[0].code, kEndOfService);
    EXPECT_TRUE(Radio().Rebooting());
    ExpectNoViolations();
}

// The caller picks the step interval: 4 ms normally, 250 ms in the second stage of the
// adjustment read. The request takes several steps to reach the line.
TEST_P(AdjustDrvTest, TheStepIntervalIsTheCallers)
{
    const struct {
        int intervalMs;
        uint32_t minMs;
        uint32_t maxMs;
    } cases[] = {{imcCloneDrv::kValueStepMs, 0, 200}, {imcCloneDrv::kSlowValueStepMs, 1000, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intervalMs);
        StartRadio();
        const uint64_t startedAt = clock.NowMs();
        const CloneOutcome outcome = RunValue(kStatusCode, 0x3A, true, c.intervalMs);
        EXPECT_EQ(outcome.result.error, CDERR_Ok);
        ASSERT_EQ(AdjustRequests().size(), 1u);
        const uint64_t toTheLine = AdjustRequests()[0].atMs - startedAt;
        EXPECT_GE(toTheLine, c.minMs);
        EXPECT_LE(toTheLine, c.maxMs);
        ExpectNoViolations();
    }
}

INSTANTIATE_TEST_SUITE_P(Line, AdjustDrvTest, TRANSPORTS);

// ---- the speed switch ----

// The script opens the line at the radio's speed and sends the switch; the line at the
// new speed is the driver's own, opened after the script's bytes have left.
TEST(AdjustSpeedScriptTest, TheScriptEndsWithTheSwitchFrame)
{
    std::string wake;
    for (int i = 0; i < imcCloneDrv::kWakeBytes; ++i)
        wake += "FE";
    EXPECT_EQ(imcCloneDrv::SpeedSwitchScript(0x3500, true), "(9600,N,8,1)" + wake + " EEEF E8 35000000 01 3039 FD");
    EXPECT_EQ(imcCloneDrv::SpeedSwitchScript(0x3500, false), "(38400,N,8,1)" + wake + " EEEF E8 35000000 01 3237 FD");
}

TEST(AdjustSpeedScriptTest, TheSwitchSetsTheLineSpeedAndTheScriptOfTheOptionsModel)
{
    cmcCloneDrv::Options options;
    options.model = 0x3500;
    options.link.comPort = 4;
    options.preFrame = "(4800,N,8,1)";
    for (const bool fast : {true, false}) {
        const cmcCloneDrv::Options switched = imcCloneDrv::WithSpeedSwitch(options, fast);
        EXPECT_EQ(switched.link.lineSettings, fast ? CloneLink::kFastLine : CloneLink::kNormalLine);
        EXPECT_EQ(switched.link.comPort, 4);
        EXPECT_EQ(switched.preFrame, imcCloneDrv::SpeedSwitchScript(0x3500, fast));
    }
}

struct SpeedRow {
    std::string name;
    int radioSpeed;
    std::optional<bool> speedSwitch; // fast; none: the line as set, no switch
    const char* line;
    int error;
    int switchedAt; // the line speed of the switch request (0: none sent)
    const char* switchValue;
    int finalSpeed;
};

const SpeedRow kSpeedRows[] = {
    {"fast form from 9600", 9600, true, nullptr, CDERR_Ok, 9600, "09", 38400},
    {"normal form from 38400", 38400, false, nullptr, CDERR_Ok, 38400, "27", 9600},
    {"38400 without the switch", 9600, std::nullopt, CloneLink::kFastLine, CDERR_Timeout, 0, "", 9600},
    {"9600 without the switch", 38400, std::nullopt, CloneLink::kNormalLine, CDERR_Timeout, 0, "", 38400},
};

using AdjustSpeedTest = AdjustFixture<RowRun<SpeedRow>>;

// The radio hears only bytes sent at its own speed: the script must switch it before the
// items go out, and only the script does.
TEST_P(AdjustSpeedTest, TheScriptSwitchesTheRadiosSpeedBeforeTheItems)
{
    const SpeedRow& row = *GetParam().row;
    SimRadioConfig config = AdjustRadio();
    config.enforceSpeed = true;
    config.lineSpeed = row.radioSpeed;
    StartRadio(config);
    if (row.speedSwitch)
        options = imcCloneDrv::WithSpeedSwitch(options, *row.speedSwitch);
    else
        options.link.lineSettings = row.line;
    const CloneOutcome outcome = RunValue(kStatusCode, 0x3A, true);
    EXPECT_EQ(outcome.result.error, row.error);
    EXPECT_EQ(Radio().Speed(), row.finalSpeed);
    const auto requests = AdjustRequests();
    if (row.switchedAt == 0) {
        EXPECT_TRUE(requests.empty());
        EXPECT_GT(Radio().NoiseBytes(), 0u);
    } else {
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0].code, kSpeedCode);
        EXPECT_EQ(std::string(requests[0].payload.begin(), requests[0].payload.end()), row.switchValue);
        EXPECT_EQ(requests[0].lineSpeed, row.switchedAt);
        EXPECT_EQ(requests[1].code, kStatusCode);
        EXPECT_EQ(requests[1].lineSpeed, row.finalSpeed);
        const Bytes wake(imcCloneDrv::kWakeBytes, 0xFE);
        EXPECT_TRUE(Contains(LineBytes(true), wake + Hex("EE EF E8 35 00 00 00 01") +
                                                  Bytes(row.switchValue, row.switchValue + 2) + Hex("FD")));
    }
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, AdjustSpeedTest, testing::ValuesIn(RowRuns<SpeedRow>(kSpeedRows, {Transport::Pty})),
                         RowRunName<SpeedRow>);

class AdjustSerialTest : public AdjustFixture<Transport> {};

// The switch belongs to the serial line: over TCP, after a serial session with it,
// neither the wake-up bytes nor the switch request go out.
TEST_P(AdjustSerialTest, NoSwitchOverTcp)
{
    SimRadioConfig config = AdjustRadio();
    config.enforceSpeed = true;
    StartRadio(config);
    options = imcCloneDrv::WithSpeedSwitch(options, true);
    const std::vector<AdjustItem> items = {{kStatusCode, 0x3A, true}};
    EXPECT_EQ(RunItems(items).result.error, CDERR_Ok);
    EXPECT_EQ(AdjustRequests().front().code, kSpeedCode);
    ExpectNoViolations();

    SimRadio network(Transport::Tcp, AdjustRadio());
    ASSERT_TRUE(network.IsReady());
    options.link.network = true;
    options.link.address = "127.0.0.1";
    options.link.netPort = network.Port();
    EXPECT_EQ(RunItems(items).result.error, CDERR_Ok);
    ASSERT_EQ(network.AdjustItems().size(), 1u);
    EXPECT_EQ(network.AdjustItems()[0].code, kStatusCode);
    Bytes sent;
    for (const auto& transfer : network.Log().Transcript())
        if (transfer.fromComputer)
            sent = sent + transfer.bytes;
    EXPECT_FALSE(Contains(sent, Hex("FE FE FE")));
    EXPECT_TRUE(network.Violations().empty()) << network.Log().Describe();
}

INSTANTIATE_TEST_SUITE_P(Serial, AdjustSerialTest, testing::Values(Transport::Pty), TransportName);

} // namespace
