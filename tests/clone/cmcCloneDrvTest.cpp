// The clone driver end to end against the simulated radio: over a pseudo-terminal for the
// serial line and over TCP on 127.0.0.1, in virtual time. The radio checks what the driver
// sends; every test ends with its violation list empty unless a violation is the point.
#include "clone/RadioInfo.h"
#include "clone/cmcCloneDrv.h"
#include "image/ModelIdentity.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimRadio.h"
#include "tests/support/SimRadioHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using testing_support::FakeDevices;
using testing_support::FakeSerialDevice;
using testing_support::ManualScheduler;
using testing_support::PtyPair;
using testing_support::RunRadioUntil;
using testing_support::ScopedPortMap;
using testing_support::SimRadio;
using testing_support::SimRadioConfig;
using testing_support::SimRadioFault;
using testing_support::SimRadioLog;
using testing_support::SimViolation;
using testing_support::TransportName;
using On = SimRadioFault::On;
using Do = SimRadioFault::Do;
using Transport = SimRadio::Transport;
using Bytes = std::vector<uint8_t>;

constexpr int kComPort = 7;
constexpr int kSmallMemory = 512;

SimRadioConfig SmallRadio()
{
    SimRadioConfig config;
    config.memorySize = kSmallMemory;
    return config;
}

// The image the tests write: unlike the radio's own pattern in every byte.
cmcEeprom SourceImage(int size)
{
    cmcEeprom image(size);
    for (int a = 0; a < size; ++a)
        image.SetByte(a, static_cast<uint8_t>(a * 13 + 5));
    return image;
}

std::tm FixedLocalTime()
{
    std::tm t{};
    t.tm_year = 2025 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 12;
    t.tm_min = 34;
    t.tm_sec = 56;
    return t;
}

std::string Text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Ranges as comparable pairs.
std::vector<std::pair<int, int>> Pairs(const std::vector<CloneRange>& ranges)
{
    std::vector<std::pair<int, int>> pairs;
    for (const CloneRange& r : ranges)
        pairs.emplace_back(r.first, r.last);
    return pairs;
}

class CloneDrvTest : public testing::TestWithParam<Transport> {
protected:
    void SetUp() override
    {
        if (Serial() && !PtyPair::Available())
            GTEST_SKIP() << "no pseudo-terminals here";
    }

    void TearDown() override { ports.reset(); }

    bool Serial() const { return GetParam() == Transport::Pty; }

    // A fresh radio on the test's transport, and the driver pointed at it with the
    // options the clone manager sets for a clone operation.
    void StartRadio(SimRadioConfig config = SmallRadio())
    {
        radio.reset();
        radio = std::make_unique<SimRadio>(GetParam(), std::move(config));
        ASSERT_TRUE(radio->IsReady());
        if (Serial())
            MapPort(radio->DevicePath());
        PointAtRadio(driver);
    }

    // A radio that answers no write block, and the driver streaming without waiting for one.
    void StartRadioWithoutBlockAnswers()
    {
        SimRadioConfig config = SmallRadio();
        config.writeAck = false;
        config.ackInterval = 0;
        StartRadio(config);
        driver.SetWriteAck(false);
        driver.SetAckInterval(0, 0);
    }

    void PointAtRadio(cmcCloneDrv& d) const
    {
        if (Serial())
            d.SetNetwork(false, "", 0);
        else
            d.SetNetwork(true, "127.0.0.1", radio->Port());
        d.SetModel(kModelId, 0);
        d.SetLocalTimeSource(FixedLocalTime);
        d.SetPort(kComPort, "9600,N,8,1");
        d.SetImageSize(radio->Config().memorySize);
        d.SetPreamble(0);
        d.SetDataPreamble(0);
        d.SetEchoCheck(true);
        d.SetEndCount(true);
        d.SetWriteAck(true);
        d.SetAckInterval(128, 0);
        d.SetAnswerTimeout(1000);
        d.SetAckTimeout(1000);
    }

    void MapPort(const std::string& path) { ports.emplace(std::map<int, std::string>{{kComPort, path}}); }

    // The time-outs the manager sets for a write.
    void WriteTimeouts()
    {
        driver.SetAnswerTimeout(5000);
        driver.SetAckTimeout(5000);
    }

    bool RunUntil(const std::function<bool()>& done, uint32_t limitMs) { return RunRadioUntil(clock, done, limitMs); }

    // Starts a request with a callback that records its result, runs it to completion.
    // A `midway` action runs once, as soon as the request is under way: data moved, or a
    // command went out.
    dst_CDrv_Result Run(const std::function<bool(cmcCloneDrv::Callback)>& start, uint32_t limitMs = 30000)
    {
        std::optional<dst_CDrv_Result> result;
        int calls = 0;
        EXPECT_TRUE(start([&](const dst_CDrv_Result& r) {
            ++calls;
            result = r;
        }));
        const auto underWay = [&] { return driver.DataBytes() > 0 || !RequestsOf(0xE8).empty(); };
        EXPECT_TRUE(RunUntil(
            [&] {
                if (midway && underWay())
                    std::exchange(midway, nullptr)(driver);
                return calls > 0;
            },
            limitMs))
            << "no completion";
        clock.AdvanceBy(50); // a second completion would show now
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(driver.IsBusy());
        return result.value_or(dst_CDrv_Result{});
    }

    dst_CDrv_Result Identify()
    {
        return Run([&](auto cb) { return driver.StartIdentify(cb); });
    }

    dst_CDrv_Result ReadAll()
    {
        const std::vector<CloneRange> ranges = {{0, radio->Config().memorySize - 1}};
        return Run([&](auto cb) { return driver.StartRead(ranges, cb); }, 60000);
    }

    dst_CDrv_Result Write(const cmcEeprom& source, const std::vector<CloneRange>& ranges)
    {
        return Run([&](auto cb) { return driver.StartWrite(source, ranges, cb); }, 600000);
    }

    void ExpectNoViolations() const { EXPECT_TRUE(radio->Violations().empty()) << radio->Log().Describe(); }

    std::vector<SimRadioLog::Request> RequestsOf(uint8_t command) const
    {
        std::vector<SimRadioLog::Request> found;
        std::ranges::copy_if(radio->Log().Requests(), std::back_inserter(found),
                             [&](const auto& r) { return r.command == command; });
        return found;
    }

    ManualScheduler clock; // first: the driver's task and the radio's pump run on it
    std::optional<ScopedPortMap> ports;
    std::unique_ptr<SimRadio> radio;
    cmcCloneDrv driver;
    std::function<void(cmcCloneDrv&)> midway;
};

#define TRANSPORTS testing::Values(Transport::Pty, Transport::Tcp), TransportName

class CloneDrvSerialTest : public CloneDrvTest {};

// ---- the fault table: one request, one injection, one code ----

enum class Op { Identify, Read, Write, Clock, Password, Initialise };

struct FaultCase {
    const char* name;
    Op op;
    std::vector<SimRadioFault> faults;
    int expected;
    int expectedTcp = -1;                // when TCP differs
    std::optional<Transport> only = {};  // a path of one transport
    bool violationsAllowed = false;
};

class CloneDrvFaultTest : public CloneDrvTest {
protected:
    dst_CDrv_Result RunOp(Op op)
    {
        switch (op) {
        case Op::Identify: return Identify();
        case Op::Read: return ReadAll();
        case Op::Write:
            WriteTimeouts();
            return Write(SourceImage(kSmallMemory), {{0, kSmallMemory - 1}});
        case Op::Clock: return Run([&](auto cb) { return driver.StartClock(cb); });
        case Op::Password:
            driver.SetClonePassword("abc");
            return Run([&](auto cb) { return driver.StartPassword(cb); });
        case Op::Initialise: return Run([&](auto cb) { return driver.StartCommand84(cb); });
        }
        return {};
    }
};

SimRadioFault Fault(On on, int code, int nth, Do action, int value = 0, Bytes bytes = {})
{
    return {.on = on, .code = code, .nth = nth, .action = action, .value = value, .bytes = std::move(bytes)};
}

SimRadioFault OnRequest(int command, Do action, int value = 0, Bytes bytes = {})
{
    return Fault(On::Request, command, 0, action, value, std::move(bytes));
}

SimRadioFault OnCommand(int code, Do action, int value = 0, Bytes bytes = {})
{
    return Fault(On::Command, code, 0, action, value, std::move(bytes));
}

const FaultCase kFaultCases[] = {
    {"identify", Op::Identify, {}, CDERR_Ok},
    {"identify bad nibble", Op::Identify, {OnRequest(0xE0, Do::BadNibble)}, CDERR_BadFrame},
    {"identify short id", Op::Identify, {OnRequest(0xE0, Do::ShortId)}, CDERR_BadFrame},
    {"identify swapped header", Op::Identify, {OnRequest(0xE0, Do::SwapHeader)}, CDERR_BadFrame},
    {"identify silent", Op::Identify, {OnRequest(0xE0, Do::Silent)}, CDERR_Timeout},
    {"identify late 1100 ms", Op::Identify, {OnRequest(0xE0, Do::Delay, 1100)}, CDERR_Timeout},
    {"identify late 900 ms", Op::Identify, {OnRequest(0xE0, Do::Delay, 900)}, CDERR_Ok},

    {"read", Op::Read, {}, CDERR_Ok},
    {"read bad checksum", Op::Read, {Fault(On::DataOut, 0, 3, Do::BadChecksum)}, CDERR_BadFrame},
    {"read lower case", Op::Read, {Fault(On::DataOut, 0, 3, Do::LowerCase)}, CDERR_BadFrame},
    {"read odd digits", Op::Read, {Fault(On::DataOut, 0, 3, Do::OddDigits)}, CDERR_BadFrame},
    {"read count byte", Op::Read, {Fault(On::DataOut, 0, 3, Do::CountOffByOne)}, CDERR_BadFrame},
    {"read 254 data bytes", Op::Read, {Fault(On::DataOut, 0, 3, Do::Resize, 254)}, CDERR_Ok},
    {"read 255 data bytes", Op::Read, {Fault(On::DataOut, 0, 3, Do::Resize, 255)}, CDERR_BadFrame},
    {"read beyond the image", Op::Read,
     {{.on = On::DataOut, .nth = 3, .action = Do::ExtraFrame, .value = kSmallMemory, .count = 16}}, CDERR_OutOfRange},
    {"read missing frame", Op::Read, {Fault(On::DataOut, 0, 3, Do::Skip)}, CDERR_Missing},
    {"read duplicate frame", Op::Read, {Fault(On::DataOut, 0, 3, Do::Duplicate)}, CDERR_Ok},
    {"read end count wrong", Op::Read, {Fault(On::EndOut, 0, 0, Do::WrongCount)}, CDERR_EndCount},
    {"read end count missing", Op::Read, {Fault(On::EndOut, 0, 0, Do::NoCount)}, CDERR_BadFrame},
    {"read end name wrong", Op::Read, {Fault(On::EndOut, 0, 0, Do::WrongName)}, CDERR_BadFrame},
    {"read stall", Op::Read, {Fault(On::DataOut, 0, 5, Do::Silent)}, CDERR_Timeout},
    {"read no end frame", Op::Read, {Fault(On::EndOut, 0, 0, Do::Silent)}, CDERR_Timeout},
    {"read first frame after 1100 ms", Op::Read, {Fault(On::DataOut, 0, 1, Do::Delay, 1100)}, CDERR_Timeout},
    {"read first frame after 900 ms", Op::Read, {Fault(On::DataOut, 0, 1, Do::Delay, 900)}, CDERR_Ok},
    {"read gap of 1100 ms", Op::Read, {Fault(On::DataOut, 0, 5, Do::Delay, 1100)}, CDERR_Timeout},
    {"read gap of 900 ms", Op::Read, {Fault(On::DataOut, 0, 5, Do::Delay, 900)}, CDERR_Ok},
    // A read has no refusal: a lone 0xFA is noise between frames, and the read times out.
    {"read refused", Op::Read, {OnRequest(0xE2, Do::Refuse)}, CDERR_Timeout},

    {"write", Op::Write, {}, CDERR_Ok},
    {"write refused after the request", Op::Write, {OnRequest(0xE3, Do::Refuse)}, CDERR_BadFrame},
    {"write refused at block 2", Op::Write, {Fault(On::Ack, 0, 2, Do::Refuse)}, CDERR_BadFrame},
    {"write request unanswered", Op::Write, {OnRequest(0xE3, Do::Silent)}, CDERR_Timeout},
    {"write request answered after 4.9 s", Op::Write, {OnRequest(0xE3, Do::Delay, 4900)}, CDERR_Ok},
    {"write request answered after 5.1 s", Op::Write, {OnRequest(0xE3, Do::Delay, 5100)}, CDERR_Timeout},
    {"write block unanswered", Op::Write, {Fault(On::Ack, 0, 1, Do::Silent)}, CDERR_Timeout},
    {"write block answered after 4.9 s", Op::Write, {Fault(On::Ack, 0, 1, Do::Delay, 4900)}, CDERR_Ok},
    {"write block answered after 5.1 s", Op::Write, {Fault(On::Ack, 0, 1, Do::Delay, 5100)}, CDERR_Timeout},
    // On the serial line the stray byte breaks the echo; over TCP it passes for a block answer.
    {"write unsolicited FB", Op::Write, {Fault(On::DataIn, 0, 3, Do::Append, 0, {0xFB})}, CDERR_Echo, CDERR_Ok},
    {"write end answer 01", Op::Write, {OnRequest(0xE5, Do::Status, 0, {0x01})}, CDERR_WriteEnd},
    {"write end answer missing", Op::Write, {OnRequest(0xE5, Do::Silent)}, CDERR_Timeout},
    {"write end answer after 1.9 s", Op::Write, {OnRequest(0xE5, Do::Delay, 1900)}, CDERR_Ok},
    {"write end answer after 2.1 s", Op::Write, {OnRequest(0xE5, Do::Delay, 2100)}, CDERR_Timeout},
    {"write connection reset", Op::Write, {Fault(On::DataIn, 0, 20, Do::Reset)}, CDERR_SerialWrite, -1,
     Transport::Tcp, true},

    {"echo corrupted", Op::Identify, {Fault(On::Byte, 0, 3, Do::EchoCorrupt)}, CDERR_Echo, -1, Transport::Pty},
    {"echo missing", Op::Identify, {Fault(On::Byte, 0, 3, Do::EchoDrop)}, CDERR_Echo, -1, Transport::Pty},
    {"echo 1100 ms late", Op::Identify, {Fault(On::Byte, 0, 3, Do::EchoDelay, 1100)}, CDERR_Echo, -1,
     Transport::Pty},
    {"echo 900 ms late", Op::Identify, {Fault(On::Byte, 0, 3, Do::EchoDelay, 900)}, CDERR_Ok, -1, Transport::Pty},

    {"clock", Op::Clock, {}, CDERR_Ok},
    {"clock answer with another code", Op::Clock, {OnCommand(0x82, Do::WrongCode, 0x84)}, CDERR_BadFrame},
    {"clock answer for another model", Op::Clock, {OnCommand(0x82, Do::WrongModel, 0x3600)}, CDERR_BadFrame},
    {"clock unanswered", Op::Clock, {OnCommand(0x82, Do::Silent)}, CDERR_Timeout},

    {"password", Op::Password, {}, CDERR_Ok},
    {"password refused", Op::Password, {OnCommand(0x80, Do::Status, 0, {'0', '1'})}, CDERR_Password},
    {"password answer malformed", Op::Password, {OnCommand(0x80, Do::Truncate, 1)}, CDERR_BadFrame},
    {"password unanswered", Op::Password, {OnCommand(0x80, Do::Silent)}, CDERR_Timeout},

    {"initialise", Op::Initialise, {}, CDERR_Ok},
};

TEST_P(CloneDrvFaultTest, EveryPathEndsWithItsCode)
{
    for (const FaultCase& c : kFaultCases) {
        if (c.only && *c.only != GetParam())
            continue;
        SCOPED_TRACE(c.name);
        SimRadioConfig config = SmallRadio();
        config.password = "abc";
        StartRadio(config);
        for (const SimRadioFault& fault : c.faults)
            radio->AddFault(fault);
        const dst_CDrv_Result result = RunOp(c.op);
        EXPECT_EQ(result.error, !Serial() && c.expectedTcp >= 0 ? c.expectedTcp : c.expected);
        if (!c.violationsAllowed)
            ExpectNoViolations();
    }
}

// An option set while a request runs: the request would fail, or the radio would see a
// fault, if the driver read it at once.
struct MidwayCase {
    const char* name;
    Op op;
    std::function<void(cmcCloneDrv&)> change;
    std::vector<SimRadioFault> faults = {};
};

const MidwayCase kMidwayCases[] = {
    {"read, end count", Op::Read, [](cmcCloneDrv& d) { d.SetEndCount(false); }},
    {"read, image size", Op::Read, [](cmcCloneDrv& d) { d.SetImageSize(16); }},
    {"write, end count", Op::Write, [](cmcCloneDrv& d) { d.SetEndCount(false); }},
    {"write, block answers", Op::Write, [](cmcCloneDrv& d) { d.SetAckInterval(0, 0); }},
    {"write, data preamble", Op::Write, [](cmcCloneDrv& d) { d.SetDataPreamble(3); }},
    {"write, answer time-out", Op::Write, [](cmcCloneDrv& d) { d.SetAnswerTimeout(1000); },
     {Fault(On::Ack, 0, 2, Do::Delay, 2000)}},
    {"clock, model", Op::Clock, [](cmcCloneDrv& d) { d.SetModel(0x3600, 0); }, {OnCommand(0x82, Do::Delay, 300)}},
};

TEST_P(CloneDrvFaultTest, AnOptionSetDuringARequestWaitsForTheNextOne)
{
    for (const MidwayCase& c : kMidwayCases) {
        SCOPED_TRACE(c.name);
        StartRadio();
        for (const SimRadioFault& fault : c.faults)
            radio->AddFault(fault);
        midway = c.change;
        EXPECT_EQ(RunOp(c.op).error, CDERR_Ok);
        EXPECT_FALSE(midway) << "the request ended before the option was set";
        ExpectNoViolations();
    }
}

TEST_P(CloneDrvFaultTest, TheNextRequestRunsWithTheOptionSetDuringTheLast)
{
    StartRadio(); // its end frames carry the count
    midway = [](cmcCloneDrv& d) { d.SetEndCount(false); };
    EXPECT_EQ(RunOp(Op::Read).error, CDERR_Ok);
    EXPECT_EQ(RunOp(Op::Read).error, CDERR_BadFrame);
}

INSTANTIATE_TEST_SUITE_P(Both, CloneDrvFaultTest, TRANSPORTS);

// ---- identify ----

TEST_P(CloneDrvTest, IdentifyAnswersTheRadiosIdentityAndInformationBlock)
{
    SimRadioConfig config = SmallRadio();
    config.subCode = 4;
    config.modelVariant = 3;
    config.isProtected = true;
    StartRadio(config);
    for (const bool search : {false, true}) {
        const dst_CDrv_Result result =
            search ? Run([&](auto cb) { return driver.StartSearch(cb); }) : Identify();
        EXPECT_EQ(result.op, search ? CDOP_Search : CDOP_Identify);
        ASSERT_EQ(result.error, CDERR_Ok);
        EXPECT_EQ(result.model, 0x3500);
        EXPECT_EQ(result.subCode, 4);
        const Bytes block = radio->Config().InfoBlock();
        ASSERT_EQ(result.data.Length(), radio_info::kSize);
        EXPECT_TRUE(std::equal(block.begin(), block.end(), result.data.Data()));
        // The radio built its block from the same layout the information sheet decodes.
        const auto fields = radio_info::Decode(block);
        ASSERT_TRUE(fields);
        EXPECT_EQ(fields->modelVariant, 3);
        EXPECT_EQ(fields->mapRevision, 2);
        EXPECT_EQ(fields->revision, config.revision);
        EXPECT_EQ(fields->serial, config.serial);
        EXPECT_TRUE(fields->isProtected);
        EXPECT_FALSE(fields->isStunned);
    }
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, ADriverWithoutModelAdoptsTheRadiosForTheNextRequests)
{
    StartRadio();
    driver.SetModel(0, 0);
    ASSERT_EQ(Identify().error, CDERR_Ok);
    EXPECT_EQ(driver.ModelId(), 0x3500);
    ASSERT_EQ(ReadAll().error, CDERR_Ok);
    const auto reads = RequestsOf(0xE2);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].model, 0x3500);
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, TheRequestPreambleGoesOnlyOnTheSerialLine)
{
    StartRadio();
    driver.SetPreamble(3);
    EXPECT_EQ(Identify().error, CDERR_Ok);
    ExpectNoViolations(); // TCP would report any run of more than two 0xFE
    Bytes sent;
    for (const auto& transfer : radio->Log().Transcript())
        if (transfer.fromComputer)
            sent.insert(sent.end(), transfer.bytes.begin(), transfer.bytes.end());
    const auto frame = std::ranges::find_if(sent, [](uint8_t b) { return b != 0xFE; });
    EXPECT_EQ(frame - sent.begin(), Serial() ? 5 : 2);
}

// ---- read ----

TEST_P(CloneDrvTest, AFullReadReturnsTheRadiosMemoryByteForByte)
{
    SimRadioConfig config;
    config.memorySize = cmcEeprom::kImageSize;
    StartRadio(config);
    const dst_CDrv_Result result = ReadAll();
    ASSERT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(std::ranges::equal(result.image.Bytes(), radio->Memory()));
    EXPECT_EQ(driver.DataBytes(), cmcEeprom::kImageSize);
    EXPECT_EQ(driver.DataFrames(), 4095);
    EXPECT_TRUE(result.WasReceived(0) && result.WasReceived(cmcEeprom::kImageSize - 1));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AReadReassemblesFramesFromSingleBytesWithNoiseBetween)
{
    SimRadioConfig config = SmallRadio();
    config.chunkSeed = 7;
    config.chunkMax = 1;
    config.noise = {0x00, 0xFD, 0x0D, 0x41};
    StartRadio(config);
    const dst_CDrv_Result result = ReadAll();
    ASSERT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(std::ranges::equal(result.image.Bytes(), radio->Memory()));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AFrameInsideTheImageButOutsideTheRangesFailsTheCoverageCheck)
{
    SimRadioConfig config = SmallRadio();
    config.readLast = 0xFF;
    StartRadio(config);
    radio->AddFault({.on = On::DataOut, .nth = 3, .action = Do::ExtraFrame, .value = 0x100, .count = 16});
    const std::vector<CloneRange> ranges = {{0, 0xFF}};
    const dst_CDrv_Result result = Run([&](auto cb) { return driver.StartRead(ranges, cb); });
    EXPECT_EQ(result.error, CDERR_OutOfRange);
    EXPECT_TRUE(result.WasReceived(0x100)); // stored, then found outside
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AReadWithoutRangesSkipsTheCoverageCheck)
{
    SimRadioConfig config = SmallRadio();
    config.readLast = 0x7F;
    StartRadio(config);
    const dst_CDrv_Result result = Run([&](auto cb) { return driver.StartRead(cb); });
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(result.WasReceived(0x7F));
    EXPECT_FALSE(result.WasReceived(0x80));
    ExpectNoViolations();
}

// ---- write ----

TEST_P(CloneDrvTest, TheCloneWriteSendsItsRangeInBlocksOf128WithAnAnswerEach)
{
    SimRadioConfig config;
    config.ackDelayMs = 200; // a frame sent before the 0xFB would be a violation
    StartRadio(config);
    WriteTimeouts();
    const cmcEeprom source = SourceImage(cmcEeprom::kImageSize);
    const auto ranges = MakeCloneRanges(0);
    const dst_CDrv_Result result = Write(source, ranges);
    ASSERT_EQ(result.error, CDERR_Ok);
    EXPECT_EQ(radio->AckCount(), 409);
    EXPECT_EQ(driver.DataFrames(), 3274);
    EXPECT_EQ(Pairs(radio->WrittenRanges()), Pairs(ranges));
    const auto& memory = radio->Memory();
    const auto& before = radio->MemoryBeforeWrite();
    for (int a = 0; a < cmcEeprom::kImageSize; ++a) {
        const bool inRange = a >= 0x0700 && a <= kCloneBaseEnd;
        ASSERT_EQ(memory[a], inRange ? source.GetByte(a) : before[a]) << a;
    }
    const auto ends = RequestsOf(0xE5);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Text(ends[0].payload), "Qarn Inc.CA");
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AWriteOfTheRepeaterRangeSendsFourteenFrames)
{
    StartRadio();
    const dst_CDrv_Result result = Write(SourceImage(kSmallMemory), MakeCloneRanges(5));
    ASSERT_EQ(result.error, CDERR_Ok);
    const auto frames = RequestsOf(0xE4);
    ASSERT_EQ(frames.size(), 14u);
    EXPECT_EQ(Text(frames.back().payload).substr(0, 6), "00D007"); // the 14th: 7 bytes at 0x00D0
    EXPECT_EQ(Text(RequestsOf(0xE5).at(0).payload), "Qarn Inc.0E");
    EXPECT_EQ(Pairs(radio->WrittenRanges()), Pairs(MakeCloneRanges(5)));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AWriteOfTwoRangesTouchesOnlyThem)
{
    StartRadio();
    const std::vector<CloneRange> ranges = {{0x013, 0x02F}, {0x100, 0x10A}, {1, 0}, {0x180, 0x18F}};
    const cmcEeprom source = SourceImage(kSmallMemory);
    ASSERT_EQ(Write(source, ranges).error, CDERR_Ok);
    EXPECT_EQ(Pairs(radio->WrittenRanges()), Pairs({{0x013, 0x02F}, {0x100, 0x10A}}));
    for (int a = 0; a < kSmallMemory; ++a) {
        const bool written = (a >= 0x13 && a <= 0x2F) || (a >= 0x100 && a <= 0x10A);
        ASSERT_EQ(radio->Memory()[a], written ? source.GetByte(a) : SimRadio::PatternByte(a)) << a;
    }
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AWriteWithoutAnswersStreamsEveryFrame)
{
    StartRadioWithoutBlockAnswers();
    const cmcEeprom source = SourceImage(kSmallMemory);
    ASSERT_EQ(Write(source, {{0, kSmallMemory - 1}}).error, CDERR_Ok);
    EXPECT_EQ(radio->AckCount(), 0);
    EXPECT_TRUE(std::ranges::equal(radio->Memory(), source.Bytes()));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, TheWriteKeepsItsOwnCopiesOfImageAndRanges)
{
    StartRadio();
    auto source = std::make_unique<cmcEeprom>(SourceImage(kSmallMemory));
    auto ranges = std::make_unique<std::vector<CloneRange>>(std::vector<CloneRange>{{0, 0xFF}});
    const cmcEeprom expected = *source;
    std::optional<int> code;
    ASSERT_TRUE(driver.StartWrite(*source, *ranges, [&](const dst_CDrv_Result& r) { code = r.error; }));
    source.reset(); // the caller frees both at once, as the controller does
    ranges.reset();
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }, 30000));
    EXPECT_EQ(*code, CDERR_Ok);
    EXPECT_TRUE(std::equal(expected.Bytes().begin(), expected.Bytes().begin() + 0x100, radio->Memory().begin()));
    ExpectNoViolations();
}

// A write that streams without echo or answers keeps writing into the dead line and sees
// it fail. (One that waits for echo or a block answer first times out: 4 or 5.)
TEST_P(CloneDrvSerialTest, ALineThatHangsUpDuringAWriteFailsWith17)
{
    StartRadioWithoutBlockAnswers();
    driver.SetEchoCheck(false);
    radio->AddFault(Fault(On::DataIn, 0, 3, Do::HangUp));
    EXPECT_EQ(Write(SourceImage(kSmallMemory), {{0, kSmallMemory - 1}}).error, CDERR_SerialWrite);
}

// ---- clock, password, initialise ----

TEST_P(CloneDrvTest, TheClockFrameCarriesTheLocalTimeAndTheResultReportsIt)
{
    StartRadio();
    const dst_CDrv_Result result = Run([&](auto cb) { return driver.StartClock(cb); });
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(result.clockSet);
    EXPECT_EQ(radio->LastClock(), "563412070325");
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, TheClonePasswordUnlocksTheRadioForTheFollowingRead)
{
    SimRadioConfig config = SmallRadio();
    config.password = "abc";
    config.isProtected = true;
    StartRadio(config);
    driver.SetClonePassword("abd");
    EXPECT_EQ(Run([&](auto cb) { return driver.StartPassword(cb); }).error, CDERR_Password);
    driver.SetClonePassword("abc");
    EXPECT_EQ(Run([&](auto cb) { return driver.StartPassword(cb); }).error, CDERR_Ok);
    EXPECT_TRUE(radio->Unlocked());
    EXPECT_EQ(radio->LastPassword(), (Bytes{'a', 'b', 'c', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ReadAll().error, CDERR_Ok);
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, InitialiseSendsTheCommandOnce)
{
    StartRadio();
    EXPECT_EQ(Run([&](auto cb) { return driver.StartCommand84(cb); }).error, CDERR_Ok);
    EXPECT_EQ(radio->InitialiseCount(), 1);
    ExpectNoViolations();
}

// ---- completion ----

TEST_P(CloneDrvTest, TheCallbackRunsOnceAfterTheLineClosedAndMayStartTheNextRequest)
{
    StartRadio();
    std::vector<int> codes;
    bool lineClosed = false;
    const std::vector<CloneRange> ranges = {{0, kSmallMemory - 1}};
    ASSERT_TRUE(driver.StartIdentify([&](const dst_CDrv_Result& r) {
        codes.push_back(r.error);
        EXPECT_FALSE(driver.IsBusy());
        if (Serial()) { // the port is free again: another program could take it
            const int fd = open(radio->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            lineClosed = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0)
                close(fd);
        } else { // the radio sees the end of the connection
            radio->Pump();
            lineClosed = radio->EndOfFileCount() == 1;
        }
        EXPECT_TRUE(driver.StartRead(ranges, [&](const dst_CDrv_Result& read) { codes.push_back(read.error); }));
        EXPECT_FALSE(driver.StartIdentify(nullptr)); // busy again
    }));
    EXPECT_FALSE(driver.StartRead(ranges, nullptr));
    ASSERT_TRUE(RunUntil([&] { return codes.size() == 2; }, 30000));
    clock.AdvanceBy(100);
    EXPECT_EQ(codes, (std::vector<int>{CDERR_Ok, CDERR_Ok}));
    EXPECT_TRUE(lineClosed);
    EXPECT_EQ(RequestsOf(0xE2).size(), 1u);
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, ADestroyedDriverCallsBackNoMoreAndFreesTheLine)
{
    StartRadio();
    const std::vector<CloneRange> ranges = {{0, kSmallMemory - 1}};
    int calls = 0;
    // Destroyed by its own callback.
    auto owned = std::make_unique<cmcCloneDrv>();
    PointAtRadio(*owned);
    ASSERT_TRUE(owned->StartIdentify([&](const dst_CDrv_Result&) {
        ++calls;
        owned.reset();
    }));
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 5000));
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    // Destroyed in the middle of a read.
    radio->AddFault(Fault(On::DataOut, 0, 5, Do::Delay, 500));
    owned = std::make_unique<cmcCloneDrv>();
    PointAtRadio(*owned);
    ASSERT_TRUE(owned->StartRead(ranges, [&](const dst_CDrv_Result&) { ++calls; }));
    ASSERT_TRUE(RunUntil([&] { return owned->DataBytes() > 0; }, 5000));
    ASSERT_TRUE(owned->IsBusy());
    owned.reset();
    clock.AdvanceBy(3000);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Identify().error, CDERR_Ok); // the line was closed
}

TEST_P(CloneDrvTest, EveryRequestOpensTheLineAfreshAndRaw)
{
    StartRadio();
    std::optional<termios> cooked;
    if (Serial())
        cooked = radio->Pty()->Pair().SlaveTermios();
    for (const Op op : {Op::Identify, Op::Read, Op::Identify}) {
        if (cooked) { // another program left the line in the kernel's default state
            const int fd = open(radio->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            ASSERT_GE(fd, 0);
            tcsetattr(fd, TCSANOW, &*cooked);
            close(fd);
        }
        EXPECT_EQ((op == Op::Read ? ReadAll() : Identify()).error, CDERR_Ok);
    }
    if (!Serial()) {
        EXPECT_EQ(radio->Connections(), 3); // one connection per request
    }
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Both, CloneDrvTest, TRANSPORTS);

// ---- lines that do not open ----

TEST_P(CloneDrvSerialTest, APortThatDoesNotOpenEndsWith2AndSendsNothing)
{
    const std::function<void()> blockers[] = {
        [&] { MapPort(testing_support::SimRadioPtyLink::MissingPath()); },
        [&] { ASSERT_TRUE(radio->Pty()->HoldLock()); }, // another program holds the port
    };
    for (const auto& block : blockers) {
        StartRadio();
        block();
        EXPECT_EQ(Identify().error, CDERR_PortOpen);
        EXPECT_EQ(radio->BytesReceived(), 0u);
        ExpectNoViolations();
    }
}

TEST_P(CloneDrvSerialTest, APortWithoutPermissionEndsWith2)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens any device";
    StartRadio();
    ASSERT_EQ(chmod(radio->DevicePath().c_str(), 0), 0);
    EXPECT_EQ(Identify().error, CDERR_PortOpen);
    EXPECT_EQ(radio->BytesReceived(), 0u);
}

// A pre-frame script that switches the radio's speed: the line item reopens the port at
// the old speed, the frame goes out on it, and the request runs on the new one.
TEST_P(CloneDrvSerialTest, ThePreFrameScriptReopensTheLineAndSendsItsFrames)
{
    SimRadioConfig config = SmallRadio();
    config.enforceSpeed = true;
    config.lineSpeed = 9600;
    StartRadio(config);
    driver.SetEchoCheck(false);
    driver.SetPort(kComPort, "38400,N,8,1");
    driver.SetPreFrame("(9600,N,8,1)FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 35000000 01 3039 FD");
    EXPECT_EQ(Identify().error, CDERR_Ok);
    EXPECT_EQ(radio->Speed(), 38400);
    ASSERT_EQ(radio->AdjustItems().size(), 1u);
    EXPECT_EQ(radio->AdjustItems()[0].code, 0x01);
    EXPECT_EQ(RequestsOf(0xE0).at(0).lineSpeed, 38400);
    // The script ran once: the next request goes straight to the line.
    EXPECT_EQ(Identify().error, CDERR_Ok);
    EXPECT_EQ(radio->AdjustItems().size(), 1u);
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Serial, CloneDrvSerialTest, testing::Values(Transport::Pty), TransportName);

class CloneDrvNetworkTest : public CloneDrvTest {};

TEST_P(CloneDrvNetworkTest, AConnectionThatDoesNotOpenEndsWith2)
{
    struct Case {
        const char* name;
        std::function<void()> block;
    };
    const Case cases[] = {
        {"refused", [&] { radio->Tcp()->Refuse(); }},
        {"never completes", [&] { ASSERT_TRUE(radio->Tcp()->MakeConnectsPending()); }},
        {"no address", [&] { driver.SetNetwork(true, "", radio->Port()); }},
        {"short address", [&] { driver.SetNetwork(true, "127.1", radio->Port()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRadio();
        c.block();
        EXPECT_EQ(Identify().error, CDERR_PortOpen);
        EXPECT_EQ(radio->BytesReceived(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Network, CloneDrvNetworkTest, testing::Values(Transport::Tcp), TransportName);

// ---- a serial device the test controls ----

// The driver on a fake serial device, in virtual time, with the options of a clone
// operation but no echo check (the fake line echoes nothing and answers nothing).
class CloneDrvDeviceTest : public testing::Test {
protected:
    CloneDrvDeviceTest()
    {
        driver.SetNetwork(false, "", 0);
        driver.SetPort(kComPort, "9600,N,8,1");
        driver.SetModel(kModelId, 0);
    }

    // Starts an identify request; its code arrives in `code`.
    void StartIdentify() { ASSERT_TRUE(driver.StartIdentify([&](const dst_CDrv_Result& r) { code = r.error; })); }

    // Lets the running request end (the fake radio never answers).
    void Settle() { clock.RunUntil([&] { return !driver.IsBusy(); }, 10000); }

    ManualScheduler clock;
    FakeDevices devices;
    FakeSerialDevice::State& device = *devices.serial;
    ScopedPortMap ports{{{kComPort, "/dev/ttyUSB7"}}};
    cmcCloneDrv driver;
    std::optional<int> code;
};

// The states before the first request frame: waiting for the line to empty after it
// opened, and running a pre-frame script that reopens the line and sends a frame.
struct OutputCase {
    const char* name;
    const char* script;
};

const OutputCase kOutputCases[] = {
    {"after opening", ""},
    {"in the pre-frame script", "(9600,N,8,1)FEFE EEEF E8 35000000 01 3039 FD"},
};

// A wedged adapter: its output queue never empties.
TEST_F(CloneDrvDeviceTest, AnOutputQueueThatNeverEmptiesEndsTheRequestWith5)
{
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.name);
        device = {};
        device.outQueue = 100;
        code.reset();
        driver.SetPreFrame(c.script);
        StartIdentify();
        clock.AdvanceBy(1000);
        EXPECT_FALSE(code.has_value()) << "ended before the answer time-out";
        ASSERT_TRUE(clock.RunUntil([&] { return code.has_value(); }, 500));
        EXPECT_EQ(*code, CDERR_Timeout);
        EXPECT_FALSE(device.open);
        EXPECT_TRUE(device.writes.empty());
    }
}

// A slow line: every byte that leaves restarts the wait, however long the whole takes.
TEST_F(CloneDrvDeviceTest, AnOutputQueueThatEmptiesSlowlyIsWaitedFor)
{
    const std::vector<uint8_t> identify = {0xFE, 0xFE, 0xEE, 0xEF, 0xE0, 0x35, 0x00, 0x00, 0x00, 0xFD};
    for (const OutputCase& c : kOutputCases) {
        SCOPED_TRACE(c.name);
        device = {};
        device.outQueue = 150;
        driver.SetPreFrame(c.script);
        StartIdentify();
        for (; device.outQueue > 0; --device.outQueue)
            clock.AdvanceBy(20); // 3 s in all
        ASSERT_TRUE(clock.RunUntil([&] { return !device.writes.empty() && device.writes.back() == identify; }, 200))
            << "the identify request did not go out";
        EXPECT_TRUE(driver.IsBusy());
        Settle();
    }
}

// A range the image cannot hold, or a data frame cannot address, refuses the start.
struct RangeCase {
    const char* name;
    bool write;
    int imageSize; // the driver's for a read, the source's for a write
    std::vector<CloneRange> ranges;
    bool accepted;
};

const RangeCase kRangeCases[] = {
    {"read to the image's end", false, 0x100, {{0, 0xFF}}, true},
    {"read past the image", false, 0x100, {{0, 0x100}}, false},
    {"read past the image in a later range", false, 0x100, {{0, 0x0F}, {0xF0, 0x100}}, false},
    {"read past the image after the end mark", false, 0x100, {{0, 0x0F}, {1, 0}, {0xF0, 0x100}}, true},
    {"read below address 0", false, 0x100, {{-1, 0x0F}}, false},
    {"read to the last address a frame carries", false, 0x10010, {{0xFFF0, 0xFFFF}}, true},
    {"read past the last address a frame carries", false, 0x10010, {{0xFFF0, 0x10000}}, false},
    {"write to the source's end", true, 0x80, {{0x10, 0x7F}}, true},
    {"write past the source", true, 0x80, {{0x10, 0x80}}, false},
    {"write past the last address a frame carries", true, 0x10010, {{0xFFF8, 0x10007}}, false},
};

TEST_F(CloneDrvDeviceTest, ARangeOutsideTheImageOrTheAddressesRefusesTheStart)
{
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(c.name);
        device = {};
        driver.SetImageSize(c.imageSize);
        const bool started = c.write ? driver.StartWrite(cmcEeprom(c.imageSize), c.ranges, nullptr)
                                     : driver.StartRead(c.ranges, nullptr);
        EXPECT_EQ(started, c.accepted);
        EXPECT_EQ(driver.IsBusy(), c.accepted);
        clock.AdvanceBy(300); // past the settling of a freshly opened line
        EXPECT_EQ(!device.writes.empty(), c.accepted); // the request frame, or nothing at all
        if (!c.accepted) {
            EXPECT_TRUE(device.path.empty()) << "the line was opened";
        }
        Settle();
    }
}

} // namespace
