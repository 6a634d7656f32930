// The clone manager end to end against the simulated radio, over a pseudo-terminal and
// over TCP on 127.0.0.1, in virtual time: each operation's line set-up, lock, progress
// window, answer checks, error box and callback.
#include "clone/CloneErrorText.h"
#include "clone/cmcComm.h"
#include "clone/indCloneMan.h"
#include "foundation/cmcGTex.h"
#include "tests/support/FakeCloneUi.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"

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

using testing::HasSubstr;
using testing::StartsWith;
using testing_support::FakeCloneUi;
using testing_support::ManualScheduler;
using testing_support::PtyPair;
using testing_support::RunRadioUntil;
using testing_support::ScopedEnviron;
using testing_support::ScopedPortMap;
using testing_support::SimRadio;
using testing_support::SimRadioConfig;
using testing_support::SimRadioFault;
using testing_support::TransportName;
using On = SimRadioFault::On;
using Do = SimRadioFault::Do;
using Transport = SimRadio::Transport;
using Journal = std::vector<std::string>;

constexpr int kComPort = 7;
constexpr int kModelId = 0x3500;
constexpr int kSmallMemory = 512;
const std::vector<CloneRange> kAllOfSmallMemory = {{0, kSmallMemory - 1}};

enum class Op { Identify, Read, Write, Clock, Password, Initialise, AdjustValue, AdjustItems, Search };

bool IsAdjustment(Op op) { return op == Op::AdjustValue || op == Op::AdjustItems; }
bool ShowsProgress(Op op) { return op == Op::Read || op == Op::Write || op == Op::Search; }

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
SimRadioConfig RadioFor(Op op)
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

// Public: the case tables reach into it.
class CloneManTest : public testing::TestWithParam<Transport> {
public:
    void SetUp() override
    {
        if (Serial() && !PtyPair::Available())
            GTEST_SKIP() << "no pseudo-terminals here";
        texts.Open(std::string(R5520_DATA_DIR) + "/KTR5520_ENG.OVL");
        environ->ComPort = kComPort;
        environ->ClonePassword = "abc";
        man.SetModel(kModelId, 0);
        man.SetImageSize(kSmallMemory);
        man.SetAdjustParams(kEndOfServiceCode, 0x01, false);
        man.SetAdjustBuffer(StatusItems());
        InstallChecks();
    }

    bool Serial() const { return GetParam() == Transport::Pty; }

    void InstallChecks()
    {
        man.SetOnRadioInfo(AcceptOurModel);
        man.SetOnSearch(AcceptOurModel);
        man.SetOnReadData([](const dst_CDrv_Result&) { return CDERR_Ok; });
    }

    // A fresh radio on the test's transport, and the settings pointing at it.
    void StartRadio(SimRadioConfig config = SmallRadio())
    {
        radio.reset();
        radio = std::make_unique<SimRadio>(GetParam(), std::move(config));
        ASSERT_TRUE(radio->IsReady());
        environ->UseNetwork = Serial() ? 0 : 1;
        environ->NetAddress = "127.0.0.1";
        environ->NetPort = radio->Port();
        MapPorts({{kComPort, radio->DevicePath()}});
    }

    void MapPorts(const std::map<int, std::string>& map)
    {
        ports.reset();
        ports.emplace(map);
    }

    // How the error box names the line.
    std::string Device() const
    {
        return Serial() ? "COM7 (" + radio->DevicePath() + ")" : "127.0.0.1:" + std::to_string(radio->Port());
    }

    bool Start(Op op, indCloneMan::Callback done)
    {
        switch (op) {
        case Op::Identify: return man.ReadRadioInfo(done);
        case Op::Read: return man.StartRead(kAllOfSmallMemory, done);
        case Op::Write: return man.StartWrite(source, kAllOfSmallMemory, done);
        case Op::Clock: return man.SetRadioClock(done);
        case Op::Password: return man.SendClonePassword(done);
        case Op::Initialise: return man.SendInitRadio(done);
        case Op::AdjustValue: return man.StartAdjustRead(done);
        case Op::AdjustItems: return man.StartAdjustWrite(done);
        case Op::Search: return man.StartSearch(done);
        }
        return false;
    }

    // Runs the operation to its callback, which must come exactly once.
    dst_CDrv_Result Run(Op op, uint32_t limitMs = 30000)
    {
        std::optional<dst_CDrv_Result> result;
        int calls = 0;
        EXPECT_TRUE(Start(op, [&](const dst_CDrv_Result& r) {
            ++calls;
            result = r;
            ui.journal.push_back("callback");
            EXPECT_FALSE(man.IsBusy());
        }));
        EXPECT_TRUE(RunRadioUntil(clock, [&] { return calls > 0; }, limitMs)) << "no completion";
        clock.AdvanceBy(100); // a second completion would show now
        EXPECT_EQ(calls, 1);
        return result.value_or(dst_CDrv_Result{});
    }

    void ClearUi()
    {
        ui.journal.clear();
        ui.repaints.clear();
        ui.boxes.clear();
    }

    void ExpectNoViolations() const { EXPECT_TRUE(radio->Violations().empty()) << radio->Log().Describe(); }

    // The adjustment items the radio received: (code, value).
    std::vector<std::pair<int, int>> AdjustItemsSeen() const
    {
        std::vector<std::pair<int, int>> items;
        for (const auto& item : radio->AdjustItems())
            items.push_back({item.code, item.value});
        return items;
    }

    size_t RequestCount(uint8_t command) const
    {
        return std::ranges::count_if(radio->Log().Requests(), [&](const auto& r) { return r.command == command; });
    }

    ManualScheduler clock; // first: every task runs on it
    ScopedEnviron environ;
    cmcGTex texts; // the shipped overlay
    GTexService::Scoped installedTexts{texts};
    FakeCloneUi ui;
    std::optional<ScopedPortMap> ports;
    std::unique_ptr<SimRadio> radio;
    const cmcEeprom source = SourceImage();
    indCloneMan man{&ui};
};

const Journal kPlainRun = {"busy", "idle", "callback"};
const Journal kProgressRun = {"busy", "show Cloning", "hide", "idle", "callback"};

// ---- every operation ----

struct OperationCase {
    const char* name;
    Op op;
    std::function<void(CloneManTest&, const dst_CDrv_Result&)> check;
};

const OperationCase kOperations[] = {
    {"identify", Op::Identify,
     [](CloneManTest& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_Identify);
         EXPECT_EQ(r.model, kModelId);
         EXPECT_EQ(r.data.Length(), 54);
     }},
    {"read", Op::Read,
     [](CloneManTest& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_Read);
         EXPECT_TRUE(std::ranges::equal(r.image.Bytes(), t.radio->Memory()));
     }},
    {"write", Op::Write,
     [](CloneManTest& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_Write);
         EXPECT_TRUE(std::ranges::equal(t.radio->Memory(), t.source.Bytes()));
     }},
    {"clock", Op::Clock,
     [](CloneManTest& t, const dst_CDrv_Result& r) {
         EXPECT_TRUE(r.clockSet); // the caller keeps the flag
         EXPECT_EQ(t.radio->LastClock().size(), 12u);
     }},
    {"password", Op::Password, [](CloneManTest& t, const dst_CDrv_Result&) { EXPECT_TRUE(t.radio->Unlocked()); }},
    {"initialise", Op::Initialise,
     [](CloneManTest& t, const dst_CDrv_Result&) { EXPECT_EQ(t.radio->InitialiseCount(), 1); }},
    // On the serial line each adjustment request first switches the radio's speed.
    {"adjustment value", Op::AdjustValue,
     [](CloneManTest& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_AdjustValue);
         EXPECT_EQ(r.answers.size(), 1u);
         std::vector<std::pair<int, int>> expected = {{kEndOfServiceCode, 0x01}};
         if (t.Serial())
             expected.insert(expected.begin(), {imcCloneDrv::kSpeedCode, 0x27});
         EXPECT_EQ(t.AdjustItemsSeen(), expected);
     }},
    {"adjustment items", Op::AdjustItems,
     [](CloneManTest& t, const dst_CDrv_Result& r) {
         EXPECT_EQ(r.op, CDOP_AdjustItems);
         std::vector<std::pair<int, int>> expected;
         if (t.Serial())
             expected.push_back({imcCloneDrv::kSpeedCode, 0x09});
         std::vector<std::optional<AdjustAnswer>> answers;
         for (const AdjustItem& item : StatusItems()) {
             if (item.code == imcCloneDrv::kEndOfItems)
                 break;
             expected.push_back({item.code, *item.value});
             const uint16_t value = t.radio->Config().AdValue(*item.value);
             answers.push_back(AdjustAnswer{{static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)}, 2});
         }
         EXPECT_EQ(t.AdjustItemsSeen(), expected);
         EXPECT_EQ(r.answers, answers);
     }},
};

TEST_P(CloneManTest, EveryOperationRunsEndToEnd)
{
    for (const OperationCase& c : kOperations) {
        SCOPED_TRACE(c.name);
        StartRadio(RadioFor(c.op));
        ClearUi();
        const dst_CDrv_Result result = Run(c.op);
        EXPECT_EQ(result.error, CDERR_Ok);
        c.check(*this, result);
        EXPECT_EQ(ui.journal, ShowsProgress(c.op) ? kProgressRun : kPlainRun);
        EXPECT_TRUE(ui.boxes.empty());
        ExpectNoViolations();
    }
}

TEST_P(CloneManTest, TheProgressBarFollowsTheDataAndTheTickStopsWithTheRequest)
{
    SimRadioConfig config = SmallRadio();
    config.pacingBytesPerSecond = 1500; // about a second for the whole read
    StartRadio(config);
    EXPECT_EQ(Run(Op::Read).error, CDERR_Ok);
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

// ---- failures: each code reaches the box once, before the lock is released ----

struct FailureCase {
    const char* name;
    Op op;
    int code;
    std::vector<SimRadioFault> faults = {};
    std::function<void(CloneManTest&)> prepare = {};
    std::optional<Transport> only = {};
    bool violationsAllowed = false;
};

SimRadioFault OnRequest(int command, Do action, int value = 0, std::vector<uint8_t> bytes = {})
{
    return {.on = On::Request, .code = command, .action = action, .value = value, .bytes = std::move(bytes)};
}

const FailureCase kFailures[] = {
    {"the line does not open", Op::Identify, CDERR_PortOpen, {},
     [](CloneManTest& t) {
         if (t.Serial())
             t.radio->Pty()->HangUp(); // the device is gone
         else
             t.radio->Tcp()->Refuse();
     }},
    {"echo corrupted", Op::Identify, CDERR_Echo, {{.on = On::Byte, .nth = 3, .action = Do::EchoCorrupt}}, {},
     Transport::Pty},
    {"identify unanswered", Op::Identify, CDERR_Timeout, {OnRequest(0xE0, Do::Silent)}},
    {"identify garbled", Op::Identify, CDERR_BadFrame, {OnRequest(0xE0, Do::BadNibble)}},
    {"end frame count", Op::Read, CDERR_EndCount, {{.on = On::EndOut, .action = Do::WrongCount}}},
    {"data frame missing", Op::Read, CDERR_Missing, {{.on = On::DataOut, .nth = 3, .action = Do::Skip}}},
    {"data outside the ranges", Op::Read, CDERR_OutOfRange,
     {{.on = On::DataOut, .nth = 3, .action = Do::ExtraFrame, .value = kSmallMemory, .count = 16}}},
    {"write end refused", Op::Write, CDERR_WriteEnd, {OnRequest(0xE5, Do::Status, 0, {0x01})}},
    {"identify without a check", Op::Identify, CDERR_Identify, {},
     [](CloneManTest& t) { t.man.SetOnRadioInfo(nullptr); }},
    {"another model", Op::Identify, CDERR_Identify, {OnRequest(0xE0, Do::WrongModel, 0x3600)}},
    {"map revision", Op::Identify, CDERR_InfoBlock, {},
     [](CloneManTest& t) { t.man.SetOnRadioInfo([](const dst_CDrv_Result&) { return CDERR_InfoBlock; }); }},
    {"read without a check", Op::Read, CDERR_Missing, {}, [](CloneManTest& t) { t.man.SetOnReadData(nullptr); }},
    {"image check", Op::Read, CDERR_ImageCheck, {},
     [](CloneManTest& t) { t.man.SetOnReadData([](const dst_CDrv_Result&) { return CDERR_ImageCheck; }); }},
    {"connection reset during a write", Op::Write, CDERR_SerialWrite,
     {{.on = On::DataIn, .nth = 20, .action = Do::Reset}}, {}, Transport::Tcp, true},
    {"clock refused", Op::Clock, CDERR_BadFrame, {{.on = On::Command, .code = 0x82, .action = Do::WrongCode, .value = 0x84}}},
    {"status value unanswered", Op::AdjustItems, CDERR_Timeout,
     {{.on = On::Command, .code = 0x03, .nth = 5, .action = Do::Silent}}},
    {"status value garbled", Op::AdjustItems, CDERR_Timeout,
     {{.on = On::Command, .code = 0x03, .nth = 5, .action = Do::BadHex}}},
    {"password refused: no box", Op::Password, CDERR_Password, {},
     [](CloneManTest& t) { EnvironService::Current().ClonePassword = "abd"; }},
};

TEST_P(CloneManTest, EachFailureShowsItsBoxOnceBeforeTheCallback)
{
    for (const FailureCase& c : kFailures) {
        if (c.only && *c.only != GetParam())
            continue;
        SCOPED_TRACE(c.name);
        StartRadio(RadioFor(c.op));
        InstallChecks();
        environ->ClonePassword = "abc";
        for (const SimRadioFault& fault : c.faults)
            radio->AddFault(fault);
        if (c.prepare)
            c.prepare(*this);
        ClearUi();
        EXPECT_EQ(Run(c.op, 60000).error, c.code);
        const bool box = c.code != CDERR_Password;
        Journal expected = ShowsProgress(c.op) ? Journal{"busy", "show Cloning", "hide"} : Journal{"busy"};
        if (box)
            expected.push_back("box");
        expected.insert(expected.end(), {"idle", "callback"});
        EXPECT_EQ(ui.journal, expected);
        if (box) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].title, "R5520 Clone Programmer");
            EXPECT_EQ(ui.boxes[0].icon, platform::Prompter::Icon::Stop);
            const std::string text = *FormatCloneError(c.code, Device(), texts);
            if (c.code == CDERR_PortOpen) {
                // The shipped text names the line; the transport's own reason follows it.
                EXPECT_THAT(ui.boxes[0].text, StartsWith(text + "\n\n"));
                EXPECT_GT(ui.boxes[0].text.size(), text.size() + 2);
                EXPECT_THAT(ui.boxes[0].text, HasSubstr(Serial() ? "COM7 (/dev/pts/" : "127.0.0.1:"));
            } else {
                EXPECT_EQ(ui.boxes[0].text, text);
            }
        }
        if (!c.violationsAllowed)
            ExpectNoViolations();
    }
}

// The controller shows the codes it sets itself (a variant mismatch) through the manager.
TEST_P(CloneManTest, ShowCloneErrorShowsTheControllersCodes)
{
    StartRadio();
    for (const int code : {int{CDERR_Variant}, 16, int{CDERR_Ok}, int{CDERR_Password}}) {
        ClearUi();
        man.ShowCloneError(code);
        const auto text = FormatCloneError(code, Device(), texts);
        EXPECT_EQ(ui.journal, text ? Journal{"box"} : Journal{}) << code; // no lock, no window
        if (text && !ui.boxes.empty()) {
            EXPECT_EQ(ui.boxes[0].text, *text);
        }
    }
}

// ---- busy ----

// Either driver's request keeps the manager busy: the other driver would open the same line.
TEST_P(CloneManTest, EveryOperationIsRefusedWhileARequestRuns)
{
    const Op kAll[] = {Op::Identify, Op::Read,        Op::Write,       Op::Clock, Op::Password,
                       Op::Initialise, Op::AdjustValue, Op::AdjustItems, Op::Search};
    for (const auto& [running, command] : {std::pair(Op::Read, 0xE2), std::pair(Op::AdjustItems, 0xE8)}) {
        SCOPED_TRACE(command);
        StartRadio(RadioFor(running));
        ClearUi();
        int calls = 0;
        ASSERT_TRUE(Start(running, [&](const dst_CDrv_Result&) { ++calls; }));
        ASSERT_TRUE(RunRadioUntil(clock, [&] { return RequestCount(command) > 0; }, 2000));
        EXPECT_TRUE(man.IsBusy());
        EXPECT_EQ(man.AdjustState(), IsAdjustment(running));
        man.FoundPorts() = {kComPort};
        for (const Op op : kAll)
            EXPECT_FALSE(Start(op, [&](const dst_CDrv_Result&) { ++calls; }));
        ASSERT_TRUE(RunRadioUntil(clock, [&] { return calls > 0; }, 30000));
        clock.AdvanceBy(200);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(RequestCount(command), radio->Log().Requests().size()); // the running request's only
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
    ASSERT_TRUE(man.ReadRadioInfo([&](const dst_CDrv_Result& r) {
        codes.push_back(r.error);
        EXPECT_TRUE(man.StartRead(kAllOfSmallMemory, [&](const dst_CDrv_Result& read) { codes.push_back(read.error); }));
    }));
    ASSERT_TRUE(RunRadioUntil(clock, [&] { return codes.size() == 2; }, 30000));
    EXPECT_EQ(codes, (std::vector<int>{CDERR_Ok, CDERR_Ok}));
    EXPECT_EQ(ui.journal, (Journal{"busy", "idle", "busy", "show Cloning", "hide", "idle"}));
    ExpectNoViolations();
}

// The status read in hand keeps its table; one set meanwhile is the next read's.
TEST_P(CloneManTest, AStatusTableSetDuringTheReadIsTheNextReads)
{
    StartRadio(RadioFor(Op::AdjustItems));
    int calls = 0;
    dst_CDrv_Result result;
    ASSERT_TRUE(Start(Op::AdjustItems, [&](const dst_CDrv_Result& r) {
        ++calls;
        result = r;
    }));
    ASSERT_TRUE(RunRadioUntil(clock, [&] { return RequestCount(0xE8) > 2; }, 2000));
    const std::vector<AdjustItem> shorter = {{0x03, 0x01, true}, {0x03, 0x02, true}};
    man.SetAdjustBuffer(shorter);
    ASSERT_TRUE(RunRadioUntil(clock, [&] { return calls > 0; }, 30000));
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_EQ(result.answers.size(), 17u);
    EXPECT_TRUE(std::ranges::all_of(result.answers, [](const auto& a) { return a.has_value(); }));
    EXPECT_EQ(Run(Op::AdjustItems).answers.size(), shorter.size());
    ExpectNoViolations();
}

// The ranges are the program's own: one the driver cannot carry is a fault of the model
// tables, not a busy manager, and ends the program with a text naming it.
TEST_P(CloneManTest, RangesTheDriverRefusesAreFatal)
{
    StartRadio();
    const std::vector<CloneRange> pastTheImage = {{0, kSmallMemory}};
    EXPECT_FATAL(man.StartRead(pastTheImage, nullptr), "read refused: a range lies outside the image");
    EXPECT_FATAL(man.StartWrite(source, pastTheImage, nullptr), "write refused: a range lies outside the image");
    EXPECT_TRUE(ui.journal.empty());
    EXPECT_TRUE(radio->Log().Requests().empty());
}

// ---- line set-up ----

// Every request gets the whole set of options: a write's long time-outs do not carry over.
TEST_P(CloneManTest, AWriteWaitsLongerForItsAnswersThanTheNextRead)
{
    StartRadio();
    radio->AddFault(OnRequest(0xE3, Do::Delay, 4500));
    EXPECT_EQ(Run(Op::Write).error, CDERR_Ok);
    radio->AddFault({.on = On::DataOut, .nth = 5, .action = Do::Delay, .value = 1500});
    EXPECT_EQ(Run(Op::Read).error, CDERR_Timeout);
    ExpectNoViolations();
}

class CloneManSerialTest : public CloneManTest {};

TEST_P(CloneManSerialTest, TheLineRunsAtTheSpeedOfTheSettings)
{
    for (const int high : {0, 1}) {
        StartRadio();
        environ->ComSpeedHigh = high;
        ASSERT_EQ(Run(Op::Identify).error, CDERR_Ok);
        ASSERT_EQ(radio->Log().Requests().size(), 1u);
        EXPECT_EQ(radio->Log().Requests()[0].lineSpeed, high ? 38400 : 9600);
    }
}

// The status read switches a radio at 9600 baud to 38400; the end of the service read
// switches it back, so the clone requests after it find it at the normal speed.
TEST_P(CloneManSerialTest, TheAdjustmentRequestsSwitchTheRadiosSpeed)
{
    SimRadioConfig config = RadioFor(Op::AdjustItems);
    config.enforceSpeed = true; // bytes at another speed are noise to it
    config.lineSpeed = 9600;
    StartRadio(config);
    environ->ComSpeedHigh = 0;
    const dst_CDrv_Result status = Run(Op::AdjustItems);
    EXPECT_EQ(status.error, CDERR_Ok);
    EXPECT_EQ(radio->Speed(), 38400);
    EXPECT_TRUE(std::ranges::all_of(status.answers, [](const auto& a) { return a.has_value(); }));
    EXPECT_EQ(Run(Op::AdjustValue).error, CDERR_Ok);
    EXPECT_EQ(radio->Speed(), 9600);
    EXPECT_EQ(Run(Op::Identify).error, CDERR_Ok);
    EXPECT_TRUE(ui.boxes.empty());
}

// A network radio has no line speed: after a serial session nothing of the speed switch
// goes down the connection (no run of wake-up bytes, no speed item).
TEST_P(CloneManSerialTest, AnAdjustmentOverTcpAfterASerialOneSendsNoSpeedSwitch)
{
    StartRadio(RadioFor(Op::AdjustItems));
    ASSERT_EQ(Run(Op::AdjustItems).error, CDERR_Ok);
    SimRadio network(Transport::Tcp, SmallRadio());
    ASSERT_TRUE(network.IsReady());
    environ->UseNetwork = 1;
    environ->NetPort = network.Port();
    for (const Op op : {Op::AdjustItems, Op::AdjustValue})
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
        environ->UseNetwork = 1; // the search runs on the serial ports all the same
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
    ASSERT_TRUE(man.StartSearch([&](const dst_CDrv_Result& r) {
        ++calls;
        EXPECT_EQ(r.error, CDERR_Ok);
        EXPECT_EQ(man.FoundPort(), 3); // the callback reads the port from the manager
    }));
    ASSERT_TRUE(RunRadioUntil(
        clock,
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
    ASSERT_TRUE(man.StartSearch([&](const dst_CDrv_Result& r) {
        ++calls;
        EXPECT_EQ(r.error, CDERR_Ok);
    }));
    ASSERT_TRUE(RunRadioUntil(clock, [&] { return !radios[0]->Log().Requests().empty(); }, 2000));
    man.FoundPorts() = {9};
    ASSERT_TRUE(RunRadioUntil(clock, [&] { return calls > 0; }, 30000)) << "no completion";
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(man.FoundPort(), 3);
    EXPECT_FALSE(man.IsBusy());
    EXPECT_EQ(ui.journal, (Journal{"busy", "show  Searching", "hide", "idle"}));
    EXPECT_EQ(man.FoundPorts(), std::vector<int>{9}); // the caller's list is the caller's
}

TEST_P(CloneManSearchTest, NoRadioAnsweringEndsWith18AndOneBox)
{
    StartRadios([](int, SimRadio& radio) { Silence(radio); });
    const dst_CDrv_Result result = Run(Op::Search);
    EXPECT_EQ(result.error, CDERR_PortSearch);
    EXPECT_EQ(man.FoundPort(), 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, FormatCloneError(CDERR_PortSearch, "", texts));
    EXPECT_EQ(ui.journal, (Journal{"busy", "show  Searching", "hide", "box", "idle", "callback"}));
    for (const auto& radio : radios)
        EXPECT_EQ(radio->Log().Requests().size(), 1u);
}

TEST_P(CloneManSearchTest, NoPortsToTryEndsWith18AtOnce)
{
    man.FoundPorts().clear();
    int calls = 0;
    EXPECT_TRUE(man.StartSearch([&](const dst_CDrv_Result& r) {
        ++calls;
        EXPECT_EQ(r.op, CDOP_Search);
        EXPECT_EQ(r.error, CDERR_PortSearch);
    }));
    EXPECT_EQ(calls, 1); // before StartSearch returned
    EXPECT_FALSE(man.IsBusy());
    EXPECT_EQ(ui.journal, (Journal{"box"}));
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, CloneManTest, testing::Values(Transport::Pty, Transport::Tcp), TransportName);
INSTANTIATE_TEST_SUITE_P(Serial, CloneManSerialTest, testing::Values(Transport::Pty), TransportName);
INSTANTIATE_TEST_SUITE_P(Serial, CloneManSearchTest, testing::Values(Transport::Pty), TransportName);

} // namespace
