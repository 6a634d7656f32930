// The clone manager end to end against the simulated radio, over a pseudo-terminal and
// over TCP on 127.0.0.1, in virtual time: each operation's line set-up from the settings
// it is given, lock, progress window, answer checks, result and callback.
#include "clone/cmcComm.h"
#include "clone/indCloneMan.h"
#include "tests/support/CloneTestNames.h"
#include "tests/support/FakeCloneUi.h"
#include "tests/support/FatalCatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace clone_test_names;
using testing::HasSubstr;
using testing_support::FakeCloneUi;
using testing_support::FaultRow;
using Journal = std::vector<std::string>;

constexpr int kComPort = CloneHarness::kComPort;
constexpr int kModelId = 0x3500;
constexpr int kSmallMemory = 512;
const std::vector<CloneRange> kAllOfSmallMemory = {{0, kSmallMemory - 1}};

bool IsAdjustment(CloneOp op) { return op == CDOP_AdjustValue || op == CDOP_AdjustItems; }
bool ShowsProgress(CloneOp op) { return op == CDOP_Read || op == CDOP_Write || op == CDOP_Search; }

// The A/D status read: 17 values asked with item 03, each answered.
std::vector<AdjustItem> StatusItems()
{
    std::vector<AdjustItem> items;
    for (int i = 0; i < 17; ++i)
        items.push_back({.code = 0x03, .value = static_cast<uint8_t>(0x30 + i), .wantAnswer = true});
    items.push_back({imcCloneDrv::kEndOfItems, std::nullopt, false});
    return items;
}

// The end of the service read: item 02, value 01, no answer.
constexpr uint8_t kEndOfServiceCode = 0x02;

SimRadioConfig SmallRadio()
{
    SimRadioConfig config;
    config.memorySize = kSmallMemory;
    config.password = "abc";
    return config;
}

// The adjustment line runs without the echo check, so it never reads the cable's echo.
SimRadioConfig RadioFor(CloneOp op)
{
    SimRadioConfig config = SmallRadio();
    config.checkEchoConsumed = !IsAdjustment(op);
    return config;
}

// The image the tests write: unlike the radio's own pattern in every byte.
cmcEeprom SourceImage()
{
    cmcEeprom image(kSmallMemory);
    for (int a = 0; a < kSmallMemory; ++a)
        image.SetByte(a, static_cast<uint8_t>(a * 13 + 5));
    return image;
}

// The controller's identify and search check, reduced to the model id.
int AcceptOurModel(const dst_CDrv_Result& result) { return result.model == kModelId ? CDERR_Ok : CDERR_Identify; }

// The manager, its window and lock, and the settings its operations are given, against
// the harness's radio. Public: the case tables reach into it.
class CloneManHarness : public CloneHarness {
public:
    explicit CloneManHarness(Transport transport) : CloneHarness(transport)
    {
        busy = [this] { return man.IsBusy(); };
        settings.password = "abc";
        man.SetModel(kModelId, 0);
        man.SetImageSize(kSmallMemory);
        man.SetAdjustParams(kEndOfServiceCode, 0x01, false);
        man.SetAdjustBuffer(StatusItems());
        InstallChecks();
    }

    void InstallChecks()
    {
        man.SetOnRadioInfo(AcceptOurModel);
        man.SetOnSearch(AcceptOurModel);
        man.SetOnReadData([](const dst_CDrv_Result&) { return CDERR_Ok; });
    }

    // A fresh radio on the test's transport, and the settings pointing at it.
    void StartRadio(SimRadioConfig config = SmallRadio())
    {
        CloneHarness::StartRadio(std::move(config));
        settings.link = Link();
    }

    bool Start(CloneOp op, const indCloneMan::Callback& done)
    {
        switch (op) {
        case CDOP_Identify: return man.ReadRadioInfo(settings, done);
        case CDOP_Read: return man.StartRead(settings, kAllOfSmallMemory, done);
        case CDOP_Write: return man.StartWrite(settings, source, kAllOfSmallMemory, done);
        case CDOP_SetClock: return man.SetRadioClock(settings, done);
        case CDOP_ClonePassword: return man.SendClonePassword(settings, done);
        case CDOP_Command84: return man.SendInitRadio(settings, done);
        case CDOP_AdjustValue: return man.StartAdjustRead(settings, done);
        case CDOP_AdjustItems: return man.StartAdjustWrite(settings, done);
        case CDOP_Search: return man.StartSearch(settings, done);
        default: ADD_FAILURE() << "not an operation of the manager: " << op; return false;
        }
    }

    // Runs the operation to its callback, which must come exactly once, with the manager idle.
    dst_CDrv_Result Run(CloneOp op, uint32_t limitMs = 30000)
    {
        return CloneHarness::Run(
                   [&](const cmcCloneDrv::Callback& done) {
                       return Start(op, [this, done](const dst_CDrv_Result& r) {
                           ui.journal.push_back("callback");
                           done(r);
                       });
                   },
                   limitMs)
            .result;
    }

    void ClearUi()
    {
        ui.journal.clear();
        ui.repaints.clear();
        ui.boxes.clear();
    }

    // The adjustment items the radio received: (code, value).
    std::vector<std::pair<int, int>> AdjustItemsSeen() const
    {
        std::vector<std::pair<int, int>> items;
        for (const auto& item : Radio().AdjustItems())
            items.push_back({item.code, item.value});
        return items;
    }

    size_t RequestCount(uint8_t command) const { return RequestsOf(command).size(); }

    CloneSettings settings;
    FakeCloneUi ui;
    const cmcEeprom source = SourceImage();
    indCloneMan man{&ui};
};

// The manager harness as a test; the parameter names the transport: a transport, or a row
// of a case table on a transport.
template <class Param>
class ManagerTest : public testing::TestWithParam<Param>, public CloneManHarness {
protected:
    ManagerTest() : CloneManHarness(TransportOf(this->GetParam())) {}

    using CloneManHarness::Run; // not the test's own

    void SetUp() override
    {
        if (Unavailable())
            GTEST_SKIP() << "no pseudo-terminals here";
    }
};

using CloneManTest = ManagerTest<Transport>;

const Journal kPlainRun = {"busy", "idle", "callback"};
const Journal kProgressRun = {"busy", "show Cloning", "hide", "idle", "callback"};

// ---- every operation ----

struct OperationRow {
    std::string name;
    CloneOp op;
    std::function<void(CloneManHarness&, const dst_CDrv_Result&)> check;
};

const OperationRow kOperationRows[] = {
    {"identify", CDOP_Identify,
     [](CloneManHarness& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_Identify);
         EXPECT_EQ(r.model, kModelId);
         EXPECT_EQ(r.data.Length(), 54);
     }},
    {"read", CDOP_Read,
     [](CloneManHarness& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_Read);
         EXPECT_TRUE(std::ranges::equal(r.image.Bytes(), t.Radio().Memory()));
     }},
    {"write", CDOP_Write,
     [](CloneManHarness& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_Write);
         EXPECT_TRUE(std::ranges::equal(t.Radio().Memory(), t.source.Bytes()));
     }},
    {"clock", CDOP_SetClock,
     [](CloneManHarness& t, const dst_CDrv_Result& r) {
         EXPECT_TRUE(r.clockSet); // the caller keeps the flag
         EXPECT_EQ(t.Radio().LastClock().size(), 12u);
     }},
    {"password", CDOP_ClonePassword,
     [](CloneManHarness& t, const dst_CDrv_Result&) { EXPECT_TRUE(t.Radio().Unlocked()); }},
    {"initialise", CDOP_Command84,
     [](CloneManHarness& t, const dst_CDrv_Result&) { EXPECT_EQ(t.Radio().InitialiseCount(), 1); }},
    // On the serial line each adjustment request first switches the radio's speed.
    {"adjustment value", CDOP_AdjustValue,
     [](CloneManHarness& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_AdjustValue);
         EXPECT_EQ(r.answers.size(), 1u);
         std::vector<std::pair<int, int>> expected = {{kEndOfServiceCode, 0x01}};
         if (t.Serial())
             expected.insert(expected.begin(), {imcCloneDrv::kSpeedCode, 0x27});
         EXPECT_EQ(t.AdjustItemsSeen(), expected);
     }},
    {"adjustment items", CDOP_AdjustItems,
     [](CloneManHarness& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_AdjustItems);
         std::vector<std::pair<int, int>> expected;
         if (t.Serial())
             expected.push_back({imcCloneDrv::kSpeedCode, 0x09});
         std::vector<std::optional<AdjustAnswer>> answers;
         for (const AdjustItem& item : StatusItems()) {
             if (item.code == imcCloneDrv::kEndOfItems)
                 break;
             expected.push_back({item.code, *item.value});
             const uint16_t value = t.Radio().Config().AdValue(*item.value);
             answers.push_back(AdjustAnswer{{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}, 2});
         }
         EXPECT_EQ(t.AdjustItemsSeen(), expected);
         EXPECT_EQ(r.answers, answers);
     }},
};

using CloneManOperationTest = ManagerTest<RowRun<OperationRow>>;

TEST_P(CloneManOperationTest, RunsEndToEnd)
{
    const OperationRow& row = *GetParam().row;
    StartRadio(RadioFor(row.op));
    const dst_CDrv_Result result = Run(row.op);
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_EQ(result.device, Device());
    row.check(*this, result);
    EXPECT_EQ(ui.journal, ShowsProgress(row.op) ? kProgressRun : kPlainRun);
    EXPECT_TRUE(ui.boxes.empty());
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneManOperationTest, testing::ValuesIn(RowRuns<OperationRow>(kOperationRows)),
                         RowRunName<OperationRow>);

TEST_P(CloneManTest, TheProgressBarFollowsTheDataAndTheTickStopsWithTheRequest)
{
    SimRadioConfig config = SmallRadio();
    config.pacingBytesPerSecond = 1500; // about a second for the whole read
    StartRadio(config);
    EXPECT_EQ(Run(CDOP_Read).error, CDERR_Ok);
    ASSERT_GE(ui.repaints.size(), 20u); // every 30 ms
    EXPECT_TRUE(std::ranges::is_sorted(ui.repaints));
    EXPECT_LE(ui.repaints.front(), 2);
    EXPECT_GE(ui.repaints.back(), 28);
    EXPECT_LE(ui.repaints.back(), 32);
    const size_t repaints = ui.repaints.size();
    clock.AdvanceBy(300);
    EXPECT_EQ(ui.repaints.size(), repaints);
    EXPECT_EQ(clock.ActiveTimers(), 1); // only the radio's pump
}

// ---- failures: each code reaches the callback once, after the lock is released, with the
// line the clone error box names; the manager itself shows no box ----

struct FailureRow : FaultRow {
    std::function<void(CloneManHarness&)> prepare = {};
};

SimRadioFault OnRequest(int command, Do action, int value = 0, std::vector<uint8_t> bytes = {})
{
    return {.on = On::Request, .code = command, .action = action, .value = value, .bytes = std::move(bytes)};
}

const FailureRow kFailureRows[] = {
    {{"the line does not open", CDOP_Identify, {}, CDERR_PortOpen},
     [](CloneManHarness& t) {
         // Another program holds the port. (Unplugging it would free its pseudo-terminal
         // number for a test running beside this one, whose port this open would then take.)
         if (t.Serial())
             ASSERT_TRUE(t.Radio().Pty()->HoldLock());
         else
             t.Radio().Tcp()->Refuse();
     }},
    {{"echo corrupted", CDOP_Identify, {{.on = On::Byte, .nth = 3, .action = Do::EchoCorrupt}}, CDERR_Echo, {},
      Transport::Pty}},
    {{"identify unanswered", CDOP_Identify, {OnRequest(0xE0, Do::Silent)}, CDERR_Timeout}},
    {{"identify garbled", CDOP_Identify, {OnRequest(0xE0, Do::BadNibble)}, CDERR_BadFrame}},
    {{"end frame count", CDOP_Read, {{.on = On::EndOut, .action = Do::WrongCount}}, CDERR_EndCount}},
    {{"data frame missing", CDOP_Read, {{.on = On::DataOut, .nth = 3, .action = Do::Skip}}, CDERR_Missing}},
    {{"data outside the ranges", CDOP_Read,
      {{.on = On::DataOut, .nth = 3, .action = Do::ExtraFrame, .value = kSmallMemory, .count = 16}},
      CDERR_OutOfRange}},
    {{"write end refused", CDOP_Write, {OnRequest(0xE5, Do::Status, 0, {0x01})}, CDERR_WriteEnd}},
    {{"identify without a check", CDOP_Identify, {}, CDERR_Identify},
     [](CloneManHarness& t) { t.man.SetOnRadioInfo(nullptr); }},
    {{"another model", CDOP_Identify, {OnRequest(0xE0, Do::WrongModel, 0x3600)}, CDERR_Identify}},
    {{"map revision", CDOP_Identify, {}, CDERR_InfoBlock},
     [](CloneManHarness& t) { t.man.SetOnRadioInfo([](const dst_CDrv_Result&) { return CDERR_InfoBlock; }); }},
    {{"read without a check", CDOP_Read, {}, CDERR_Missing},
     [](CloneManHarness& t) { t.man.SetOnReadData(nullptr); }},
    {{"image check", CDOP_Read, {}, CDERR_ImageCheck},
     [](CloneManHarness& t) { t.man.SetOnReadData([](const dst_CDrv_Result&) { return CDERR_ImageCheck; }); }},
    {{"connection reset during a write", CDOP_Write, {{.on = On::DataIn, .nth = 20, .action = Do::Reset}},
      CDERR_SerialWrite, {}, Transport::Tcp, true}},
    {{"clock refused", CDOP_SetClock, {{.on = On::Command, .code = 0x82, .action = Do::WrongCode, .value = 0x84}},
      CDERR_BadFrame}},
    {{"status value unanswered", CDOP_AdjustItems, {{.on = On::Command, .code = 0x03, .nth = 5, .action = Do::Silent}},
      CDERR_Timeout}},
    {{"status value garbled", CDOP_AdjustItems, {{.on = On::Command, .code = 0x03, .nth = 5, .action = Do::BadHex}},
      CDERR_Timeout}},
    // The password of the settings given, not of any other.
    {{"password refused", CDOP_ClonePassword, {}, CDERR_Password},
     [](CloneManHarness& t) { t.settings.password = "abd"; }},
};

using CloneManFailureTest = ManagerTest<RowRun<FailureRow>>;

TEST_P(CloneManFailureTest, ReachesTheCallbackWithTheLineItNames)
{
    const FailureRow& row = *GetParam().row;
    const dst_CDrv_Result result = RunRow(
        row, RadioFor(row.op),
        [&](CloneOp op) {
            ClearUi();
            return Run(op, 60000);
        },
        [&] {
            settings.link = Link();
            if (row.prepare)
                row.prepare(*this);
        });
    Journal expected = ShowsProgress(row.op) ? Journal{"busy", "show Cloning", "hide"} : Journal{"busy"};
    expected.insert(expected.end(), {"idle", "callback"});
    EXPECT_EQ(ui.journal, expected);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(result.device, Device());
    if (result.error == CDERR_PortOpen) {
        // The line's own reason, for a line of its own under the box's text.
        EXPECT_THAT(result.detail, HasSubstr(Serial() ? "COM7 (/dev/pts/" : "127.0.0.1:"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneManFailureTest, testing::ValuesIn(RowRuns<FailureRow>(kFailureRows)),
                         RowRunName<FailureRow>);

// ---- busy ----

// Either driver's request keeps the manager busy: the other driver would open the same line.
TEST_P(CloneManTest, EveryOperationIsRefusedWhileARequestRuns)
{
    const CloneOp kAll[] = {CDOP_Identify,  CDOP_Read,       CDOP_Write,      CDOP_SetClock, CDOP_ClonePassword,
                            CDOP_Command84, CDOP_AdjustValue, CDOP_AdjustItems, CDOP_Search};
    for (const auto& [running, command] : {std::pair(CDOP_Read, 0xE2), std::pair(CDOP_AdjustItems, 0xE8)}) {
        SCOPED_TRACE(command);
        StartRadio(RadioFor(running));
        ClearUi();
        int calls = 0;
        ASSERT_TRUE(Start(running, [&](const dst_CDrv_Result&) { ++calls; }));
        ASSERT_TRUE(RunUntil([&] { return RequestCount(command) > 0; }, 2000));
        EXPECT_TRUE(man.IsBusy());
        EXPECT_EQ(man.AdjustState(), IsAdjustment(running));
        man.FoundPorts() = {kComPort};
        for (const CloneOp op : kAll)
            EXPECT_FALSE(Start(op, [&](const dst_CDrv_Result&) { ++calls; }));
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 30000));
        clock.AdvanceBy(200);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(RequestCount(command), Radio().Log().Requests().size()); // the running request's only
        EXPECT_EQ(ui.journal, (ShowsProgress(running) ? Journal{"busy", "show Cloning", "hide", "idle"}
                                                      : Journal{"busy", "idle"})); // nothing of the refused ones
        EXPECT_FALSE(man.IsBusy());
        EXPECT_FALSE(man.AdjustState());
        ExpectNoViolations();
    }
}

// The controller chains its requests: a callback may start the next one at once.
TEST_P(CloneManTest, ACallbackMayStartTheNextOperation)
{
    StartRadio();
    std::vector<int> codes;
    ASSERT_TRUE(man.ReadRadioInfo(settings, [&](const dst_CDrv_Result& r) {
        codes.push_back(r.error);
        EXPECT_TRUE(man.StartRead(settings, kAllOfSmallMemory,
                                  [&](const dst_CDrv_Result& read) { codes.push_back(read.error); }));
    }));
    ASSERT_TRUE(RunUntil([&] { return codes.size() == 2; }, 30000));
    EXPECT_EQ(codes, (std::vector<int>{CDERR_Ok, CDERR_Ok}));
    EXPECT_EQ(ui.journal, (Journal{"busy", "idle", "busy", "show Cloning", "hide", "idle"}));
    ExpectNoViolations();
}

// The status read in hand keeps its table; one set meanwhile is the next read's.
TEST_P(CloneManTest, AStatusTableSetDuringTheReadIsTheNextReads)
{
    StartRadio(RadioFor(CDOP_AdjustItems));
    int calls = 0;
    dst_CDrv_Result result;
    ASSERT_TRUE(Start(CDOP_AdjustItems, [&](const dst_CDrv_Result& r) {
        ++calls;
        result = r;
    }));
    ASSERT_TRUE(RunUntil([&] { return RequestCount(0xE8) > 2; }, 2000));
    const std::vector<AdjustItem> shorter = {{0x03, 0x01, true}, {0x03, 0x02, true}};
    man.SetAdjustBuffer(shorter);
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 30000));
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_EQ(result.answers.size(), 17u);
    EXPECT_TRUE(std::ranges::all_of(result.answers, [](const auto& a) { return a.has_value(); }));
    EXPECT_EQ(Run(CDOP_AdjustItems).answers.size(), shorter.size());
    ExpectNoViolations();
}

// The ranges are the program's own: one the driver cannot carry is a fault of the model
// tables, not a busy manager, and ends the program with a text naming it.
TEST_P(CloneManTest, RangesTheDriverRefusesAreFatal)
{
    StartRadio();
    const std::vector<CloneRange> pastTheImage = {{0, kSmallMemory}};
    EXPECT_FATAL(man.StartRead(settings, pastTheImage, nullptr), "read refused: a range lies outside the image");
    EXPECT_FATAL(man.StartWrite(settings, source, pastTheImage, nullptr),
                 "write refused: a range lies outside the image");
    EXPECT_TRUE(ui.journal.empty());
    EXPECT_TRUE(Radio().Log().Requests().empty());
}

// A manager without a model takes the radio's from its identify answer, for the requests
// after it.
TEST_P(CloneManTest, AManagerWithoutModelAdoptsTheRadiosForTheNextRequests)
{
    StartRadio();
    man.SetModel(0, 0);
    ASSERT_EQ(Run(CDOP_Identify).error, CDERR_Ok);
    ASSERT_EQ(Run(CDOP_Read).error, CDERR_Ok);
    const auto reads = RequestsOf(0xE2);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].model, 0x3500);
    ExpectNoViolations();
}

// ---- line set-up ----

// Every request gets the whole set of options: a write's long time-outs do not carry over.
TEST_P(CloneManTest, AWriteWaitsLongerForItsAnswersThanTheNextRead)
{
    StartRadio();
    Radio().AddFault(OnRequest(0xE3, Do::Delay, 4500));
    EXPECT_EQ(Run(CDOP_Write).error, CDERR_Ok);
    Radio().AddFault({.on = On::DataOut, .nth = 5, .action = Do::Delay, .value = 1500});
    EXPECT_EQ(Run(CDOP_Read).error, CDERR_Timeout);
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Both, CloneManTest, testing::Values(Transport::Pty, Transport::Tcp), TransportName);

class CloneManSerialTest : public CloneManTest {};

TEST_P(CloneManSerialTest, TheLineRunsAtTheSpeedOfTheSettings)
{
    for (const char* line : {CloneLink::kNormalLine, CloneLink::kFastLine}) {
        StartRadio();
        settings.link.lineSettings = line;
        ASSERT_EQ(Run(CDOP_Identify).error, CDERR_Ok);
        ASSERT_EQ(Radio().Log().Requests().size(), 1u);
        EXPECT_EQ(Radio().Log().Requests()[0].lineSpeed, line == CloneLink::kFastLine ? 38400 : 9600);
    }
}

// The status read switches a radio at 9600 baud to 38400; the end of the service read
// switches it back, so the clone requests after it find it at the normal speed.
TEST_P(CloneManSerialTest, TheAdjustmentRequestsSwitchTheRadiosSpeed)
{
    SimRadioConfig config = RadioFor(CDOP_AdjustItems);
    config.enforceSpeed = true; // bytes at another speed are noise to it
    config.lineSpeed = 9600;
    StartRadio(config);
    const dst_CDrv_Result status = Run(CDOP_AdjustItems);
    EXPECT_EQ(status.error, CDERR_Ok);
    EXPECT_EQ(Radio().Speed(), 38400);
    EXPECT_TRUE(std::ranges::all_of(status.answers, [](const auto& a) { return a.has_value(); }));
    EXPECT_EQ(Run(CDOP_AdjustValue).error, CDERR_Ok);
    EXPECT_EQ(Radio().Speed(), 9600);
    EXPECT_EQ(Run(CDOP_Identify).error, CDERR_Ok);
    EXPECT_TRUE(ui.boxes.empty());
}

// A network radio has no line speed: after a serial session nothing of the speed switch
// goes down the connection (no run of wake-up bytes, no speed item).
TEST_P(CloneManSerialTest, AnAdjustmentOverTcpAfterASerialOneSendsNoSpeedSwitch)
{
    StartRadio(RadioFor(CDOP_AdjustItems));
    ASSERT_EQ(Run(CDOP_AdjustItems).error, CDERR_Ok);
    SimRadio network(Transport::Tcp, SmallRadio());
    ASSERT_TRUE(network.IsReady());
    settings.link.network = true;
    settings.link.address = "127.0.0.1";
    settings.link.netPort = network.Port();
    for (const CloneOp op : {CDOP_AdjustItems, CDOP_AdjustValue})
        EXPECT_EQ(Run(op).error, CDERR_Ok);
    EXPECT_EQ(network.AdjustItems().size(), 18u);
    EXPECT_TRUE(std::ranges::none_of(network.AdjustItems(),
                                     [](const auto& item) { return item.code == imcCloneDrv::kSpeedCode; }));
    EXPECT_TRUE(network.Violations().empty()) << network.Log().Describe();
}

// ---- the port search ----

class CloneManSearchTest : public CloneManSerialTest {
protected:
    // One radio per port 1, 2, 3, set up by `configure`.
    void StartRadios(const std::function<void(int, SimRadio&)>& configure)
    {
        std::map<int, std::string> map;
        for (int port = 1; port <= 3; ++port) {
            radios.push_back(std::make_unique<SimRadio>(Transport::Pty, SmallRadio()));
            ASSERT_TRUE(radios.back()->IsReady());
            configure(port, *radios.back());
            map[port] = radios.back()->DevicePath();
        }
        MapPorts(map);
        settings.link.network = true; // the search runs on the serial ports all the same
        ASSERT_TRUE(cmcComm::ScanPorts(man.FoundPorts()));
        ASSERT_EQ(man.FoundPorts(), (std::vector<int>{1, 2, 3}));
    }

    static void Silence(SimRadio& radio)
    {
        radio.AddFault({.on = On::Request, .code = 0xE0, .action = Do::Silent, .persistent = true});
    }

    std::vector<std::unique_ptr<SimRadio>> radios;
};

TEST_P(CloneManSearchTest, FindsTheOneRadioThatAnswersRightAmongThree)
{
    StartRadios([](int port, SimRadio& radio) {
        if (port == 1)
            Silence(radio);
        if (port == 2) { // answers, but as another model: the search check refuses it
            radio.Config().model = 0x3600;
            radio.Config().answerForeignIdentify = true;
        }
    });
    bool idleBetweenPorts = false;
    int calls = 0;
    ASSERT_TRUE(man.StartSearch(settings, [&](const dst_CDrv_Result& r) {
        ++calls;
        EXPECT_EQ(r.error, CDERR_Ok);
        EXPECT_EQ(man.FoundPort(), 3); // the callback reads the port from the manager
    }));
    ASSERT_TRUE(RunUntil(
        [&] {
            idleBetweenPorts = idleBetweenPorts || (calls == 0 && !man.IsBusy());
            return calls > 0;
        },
        30000));
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(idleBetweenPorts);
    EXPECT_EQ(man.SearchIndex(), 2);
    EXPECT_EQ(man.FoundPort(), 3);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.journal, (Journal{"busy", "show  Searching", "hide", "idle"}));
    // 33 * (index + 1) div 3 segments while port index is tried.
    std::vector<int> steps = ui.repaints;
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    EXPECT_EQ(steps, (std::vector<int>{11, 22, 32}));
    for (const auto& radio : radios) {
        EXPECT_EQ(radio->Log().Requests().size(), 1u); // one identify each
        EXPECT_TRUE(radio->Violations().empty()) << radio->Log().Describe();
    }
}

// The search walks the ports it started with: the caller's list changing meanwhile
// neither stops it nor moves it.
TEST_P(CloneManSearchTest, AFoundPortListChangedDuringTheSearchDoesNotStopIt)
{
    StartRadios([](int port, SimRadio& radio) {
        if (port != 3)
            Silence(radio);
    });
    int calls = 0;
    ASSERT_TRUE(man.StartSearch(settings, [&](const dst_CDrv_Result& r) {
        ++calls;
        EXPECT_EQ(r.error, CDERR_Ok);
    }));
    ASSERT_TRUE(RunUntil([&] { return !radios[0]->Log().Requests().empty(); }, 2000));
    man.FoundPorts() = {9};
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 30000)) << "no completion";
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(man.FoundPort(), 3);
    EXPECT_FALSE(man.IsBusy());
    EXPECT_EQ(ui.journal, (Journal{"busy", "show  Searching", "hide", "idle"}));
    EXPECT_EQ(man.FoundPorts(), std::vector<int>{9}); // the caller's list is the caller's
}

TEST_P(CloneManSearchTest, NoRadioAnsweringEndsWith18)
{
    StartRadios([](int, SimRadio& radio) { Silence(radio); });
    const dst_CDrv_Result result = Run(CDOP_Search);
    EXPECT_EQ(result.error, CDERR_PortSearch);
    EXPECT_EQ(man.FoundPort(), 0);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.journal, (Journal{"busy", "show  Searching", "hide", "idle", "callback"}));
    for (const auto& radio : radios)
        EXPECT_EQ(radio->Log().Requests().size(), 1u);
}

TEST_P(CloneManSearchTest, NoPortsToTryEndsWith18AtOnce)
{
    man.FoundPorts().clear();
    int calls = 0;
    EXPECT_TRUE(man.StartSearch(settings, [&](const dst_CDrv_Result& r) {
        ++calls;
        EXPECT_EQ(r.op, CDOP_Search);
        EXPECT_EQ(r.error, CDERR_PortSearch);
    }));
    EXPECT_EQ(calls, 1); // before StartSearch returned
    EXPECT_FALSE(man.IsBusy());
    EXPECT_TRUE(ui.journal.empty()); // no lock, no window, no box
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Serial, CloneManSerialTest, testing::Values(Transport::Pty), TransportName);
INSTANTIATE_TEST_SUITE_P(Serial, CloneManSearchTest, testing::Values(Transport::Pty), TransportName);

} // namespace
