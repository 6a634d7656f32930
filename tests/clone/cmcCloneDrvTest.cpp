// The clone driver end to end against the simulated radio: over a pseudo-terminal for the
// serial line and over TCP on 127.0.0.1, in virtual time. The radio checks what the driver
// sends; every test ends with its violation list empty unless a violation is the point.
#include "image/RadioInfo.h"
#include "clone/cmcCloneDrv.h"
#include "image/ModelIdentity.h"
#include "tests/support/CloneTestNames.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PtyPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

using namespace clone_test_names;
using testing_support::Bytes;
using testing_support::CloneOperation;
using testing_support::CloneOutcome;
using testing_support::FakeDevices;
using testing_support::FakeSerialDevice;
using testing_support::FaultRow;
using testing_support::ManualScheduler;
using testing_support::PtyPair;
using testing_support::RowName;
using testing_support::ScopedPortMap;
using testing_support::TextOf;

constexpr int kComPort = CloneHarness::kComPort;
constexpr int kSmallMemory = 512;
constexpr uint8_t kAnswerByte = 0xFB;
constexpr uint8_t kDataCommand = 0xE4;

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

// Ranges as comparable pairs.
std::vector<std::pair<int, int>> Pairs(const std::vector<CloneRange>& ranges)
{
    std::vector<std::pair<int, int>> pairs;
    for (const CloneRange& r : ranges)
        pairs.emplace_back(r.first, r.last);
    return pairs;
}

// The driver against the harness's radio. The parameter names the transport: a
// transport, or a row of a case table on a transport.
template <class Param>
class DriverTest : public testing::TestWithParam<Param>, protected CloneHarness {
protected:
    DriverTest() : CloneHarness(TransportOf(this->GetParam()))
    {
        busy = [this] { return driver.IsBusy(); };
        driver.SetLocalTimeSource(FixedLocalTime);
    }

    void SetUp() override
    {
        if (Unavailable())
            GTEST_SKIP() << "no pseudo-terminals here";
    }

    // A fresh radio, and the options of a clone operation pointed at it.
    void StartRadio(SimRadioConfig config = SmallRadio())
    {
        CloneHarness::StartRadio(std::move(config));
        PointAtRadio();
    }

    void PointAtRadio() { options = CloneOperation(Link(), Radio().Config().memorySize); }

    // A fresh small radio that injects `faults`.
    void StartRadioWith(const std::vector<SimRadioFault>& faults)
    {
        StartRadio();
        for (const SimRadioFault& fault : faults)
            Radio().AddFault(fault);
    }

    // A radio that answers no write block, and the driver streaming without waiting for one.
    void StartRadioWithoutBlockAnswers()
    {
        SimRadioConfig config = SmallRadio();
        config.writeAck = false;
        config.ackInterval = 0;
        StartRadio(config);
        options.writeAck = false;
        options.ackInterval = 0;
    }

    // The time-outs the manager sets for a write.
    void WriteTimeouts()
    {
        options.answerTimeout = 5000;
        options.ackTimeout = 5000;
    }

    // Runs a request to completion. A `midway` change of the options runs once, as soon as
    // the request is under way: data moved, or a command went out.
    dst_CDrv_Result Run(const std::function<bool(cmcCloneDrv::Callback)>& start, uint32_t limitMs = 30000)
    {
        const auto underWay = [&] { return driver.DataBytes() > 0 || !RequestsOf(0xE8).empty(); };
        return CloneHarness::Run(start, limitMs, [&] {
                   if (midway && underWay())
                       std::exchange(midway, nullptr)(options);
               })
            .result;
    }

    dst_CDrv_Result Identify()
    {
        return Run([&](auto cb) { return driver.StartIdentify(options, cb); });
    }

    dst_CDrv_Result ReadAll()
    {
        const std::vector<CloneRange> ranges = {{0, Radio().Config().memorySize - 1}};
        return Run([&](auto cb) { return driver.StartRead(options, ranges, cb); }, 60000);
    }

    dst_CDrv_Result Write(const cmcEeprom& source, const std::vector<CloneRange>& ranges)
    {
        return Run([&](auto cb) { return driver.StartWrite(options, source, ranges, cb); }, 600000);
    }

    // The request of a case table's row, as the manager's operations make it.
    dst_CDrv_Result RunOp(CloneOp op)
    {
        switch (op) {
        case CDOP_Identify: return Identify();
        case CDOP_Read: return ReadAll();
        case CDOP_Write:
            WriteTimeouts();
            return Write(SourceImage(kSmallMemory), {{0, kSmallMemory - 1}});
        case CDOP_SetClock: return Run([&](auto cb) { return driver.StartClock(options, cb); });
        case CDOP_ClonePassword:
            options.password = "abc";
            return Run([&](auto cb) { return driver.StartPassword(options, cb); });
        case CDOP_Command84: return Run([&](auto cb) { return driver.StartCommand84(options, cb); });
        default: ADD_FAILURE() << "not a request of the clone driver: " << op; return {};
        }
    }

    cmcCloneDrv::Options options;
    std::function<void(cmcCloneDrv::Options&)> midway;
    cmcCloneDrv driver;
};

using CloneDrvTest = DriverTest<Transport>;

#define TRANSPORTS testing::Values(Transport::Pty, Transport::Tcp), TransportName

class CloneDrvSerialTest : public CloneDrvTest {};

// ---- the fault table: one request, one injection, one code ----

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

const FaultRow kFaultRows[] = {
    {"identify", CDOP_Identify, {}, CDERR_Ok},
    {"identify bad nibble", CDOP_Identify, {OnRequest(0xE0, Do::BadNibble)}, CDERR_BadFrame},
    {"identify short id", CDOP_Identify, {OnRequest(0xE0, Do::ShortId)}, CDERR_BadFrame},
    {"identify swapped header", CDOP_Identify, {OnRequest(0xE0, Do::SwapHeader)}, CDERR_BadFrame},
    {"identify silent", CDOP_Identify, {OnRequest(0xE0, Do::Silent)}, CDERR_Timeout},
    {"identify late 1100 ms", CDOP_Identify, {OnRequest(0xE0, Do::Delay, 1100)}, CDERR_Timeout},
    {"identify late 900 ms", CDOP_Identify, {OnRequest(0xE0, Do::Delay, 900)}, CDERR_Ok},

    {"read", CDOP_Read, {}, CDERR_Ok},
    {"read bad checksum", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::BadChecksum)}, CDERR_BadFrame},
    {"read lower case", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::LowerCase)}, CDERR_BadFrame},
    {"read odd digits", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::OddDigits)}, CDERR_BadFrame},
    {"read count byte", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::CountOffByOne)}, CDERR_BadFrame},
    // The frame is taken, but it overlaps the frames after it: more bytes than the ranges
    // hold. (A radio that sends 254 bytes a frame reads well: see below.)
    {"read 254 data bytes", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::Resize, 254)}, CDERR_OutOfRange},
    {"read 255 data bytes", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::Resize, 255)}, CDERR_BadFrame},
    {"read beyond the image", CDOP_Read,
     {{.on = On::DataOut, .nth = 3, .action = Do::ExtraFrame, .value = kSmallMemory, .count = 16}}, CDERR_OutOfRange},
    {"read missing frame", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::Skip)}, CDERR_Missing},
    // The ranges hold 512 bytes; a frame sent twice brings 528.
    {"read duplicate frame", CDOP_Read, {Fault(On::DataOut, 0, 3, Do::Duplicate)}, CDERR_OutOfRange},
    {"read end count wrong", CDOP_Read, {Fault(On::EndOut, 0, 0, Do::WrongCount)}, CDERR_EndCount},
    {"read end count missing", CDOP_Read, {Fault(On::EndOut, 0, 0, Do::NoCount)}, CDERR_BadFrame},
    {"read end name wrong", CDOP_Read, {Fault(On::EndOut, 0, 0, Do::WrongName)}, CDERR_BadFrame},
    {"read stall", CDOP_Read, {Fault(On::DataOut, 0, 5, Do::Silent)}, CDERR_Timeout},
    {"read no end frame", CDOP_Read, {Fault(On::EndOut, 0, 0, Do::Silent)}, CDERR_Timeout},
    {"read first frame after 1100 ms", CDOP_Read, {Fault(On::DataOut, 0, 1, Do::Delay, 1100)}, CDERR_Timeout},
    {"read first frame after 900 ms", CDOP_Read, {Fault(On::DataOut, 0, 1, Do::Delay, 900)}, CDERR_Ok},
    {"read gap of 1100 ms", CDOP_Read, {Fault(On::DataOut, 0, 5, Do::Delay, 1100)}, CDERR_Timeout},
    {"read gap of 900 ms", CDOP_Read, {Fault(On::DataOut, 0, 5, Do::Delay, 900)}, CDERR_Ok},
    // A read has no refusal: a lone 0xFA is noise between frames, and the read times out.
    {"read refused", CDOP_Read, {OnRequest(0xE2, Do::Refuse)}, CDERR_Timeout},

    {"write", CDOP_Write, {}, CDERR_Ok},
    {"write refused after the request", CDOP_Write, {OnRequest(0xE3, Do::Refuse)}, CDERR_BadFrame},
    {"write refused at block 2", CDOP_Write, {Fault(On::Ack, 0, 2, Do::Refuse)}, CDERR_BadFrame},
    {"write request unanswered", CDOP_Write, {OnRequest(0xE3, Do::Silent)}, CDERR_Timeout},
    {"write request answered after 4.9 s", CDOP_Write, {OnRequest(0xE3, Do::Delay, 4900)}, CDERR_Ok},
    {"write request answered after 5.1 s", CDOP_Write, {OnRequest(0xE3, Do::Delay, 5100)}, CDERR_Timeout},
    {"write block unanswered", CDOP_Write, {Fault(On::Ack, 0, 1, Do::Silent)}, CDERR_Timeout},
    {"write block answered after 4.9 s", CDOP_Write, {Fault(On::Ack, 0, 1, Do::Delay, 4900)}, CDERR_Ok},
    {"write block answered after 5.1 s", CDOP_Write, {Fault(On::Ack, 0, 1, Do::Delay, 5100)}, CDERR_Timeout},
    // On the serial line the stray byte breaks the echo; over TCP it passes for a block answer.
    {"write unsolicited FB", CDOP_Write, {Fault(On::DataIn, 0, 3, Do::Append, 0, {0xFB})}, CDERR_Echo, CDERR_Ok},
    {"write end answer 01", CDOP_Write, {OnRequest(0xE5, Do::Status, 0, {0x01})}, CDERR_WriteEnd},
    {"write end answer missing", CDOP_Write, {OnRequest(0xE5, Do::Silent)}, CDERR_Timeout},
    {"write end answer after 1.9 s", CDOP_Write, {OnRequest(0xE5, Do::Delay, 1900)}, CDERR_Ok},
    {"write end answer after 2.1 s", CDOP_Write, {OnRequest(0xE5, Do::Delay, 2100)}, CDERR_Timeout},
    {"write connection reset", CDOP_Write, {Fault(On::DataIn, 0, 20, Do::Reset)}, CDERR_SerialWrite, {},
     Transport::Tcp, true},

    {"echo corrupted", CDOP_Identify, {Fault(On::Byte, 0, 3, Do::EchoCorrupt)}, CDERR_Echo, {}, Transport::Pty},
    {"echo missing", CDOP_Identify, {Fault(On::Byte, 0, 3, Do::EchoDrop)}, CDERR_Echo, {}, Transport::Pty},
    {"echo 1100 ms late", CDOP_Identify, {Fault(On::Byte, 0, 3, Do::EchoDelay, 1100)}, CDERR_Echo, {},
     Transport::Pty},
    {"echo 900 ms late", CDOP_Identify, {Fault(On::Byte, 0, 3, Do::EchoDelay, 900)}, CDERR_Ok, {}, Transport::Pty},

    {"clock", CDOP_SetClock, {}, CDERR_Ok},
    {"clock answer with another code", CDOP_SetClock, {OnCommand(0x82, Do::WrongCode, 0x84)}, CDERR_BadFrame},
    {"clock answer for another model", CDOP_SetClock, {OnCommand(0x82, Do::WrongModel, 0x3600)}, CDERR_BadFrame},
    {"clock unanswered", CDOP_SetClock, {OnCommand(0x82, Do::Silent)}, CDERR_Timeout},

    {"password", CDOP_ClonePassword, {}, CDERR_Ok},
    {"password refused", CDOP_ClonePassword, {OnCommand(0x80, Do::Status, 0, {'0', '1'})}, CDERR_Password},
    {"password answer malformed", CDOP_ClonePassword, {OnCommand(0x80, Do::Truncate, 1)}, CDERR_BadFrame},
    {"password unanswered", CDOP_ClonePassword, {OnCommand(0x80, Do::Silent)}, CDERR_Timeout},

    {"initialise", CDOP_Command84, {}, CDERR_Ok},
};

using CloneDrvFaultTest = DriverTest<RowRun<FaultRow>>;

TEST_P(CloneDrvFaultTest, EndsWithItsCode)
{
    SimRadioConfig config = SmallRadio();
    config.password = "abc";
    RunRow(*GetParam().row, config, [&](CloneOp op) {
        PointAtRadio();
        return RunOp(op);
    });
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneDrvFaultTest, testing::ValuesIn(RowRuns<FaultRow>(kFaultRows)),
                         RowRunName<FaultRow>);

// An option changed while a request runs: the request would fail, or the radio would see
// a fault, if the driver read the caller's options rather than its own copy.
struct MidwayRow {
    std::string name;
    CloneOp op;
    std::function<void(cmcCloneDrv::Options&)> change;
    std::vector<SimRadioFault> faults = {};
};

const MidwayRow kMidwayRows[] = {
    {"read, end count", CDOP_Read, [](cmcCloneDrv::Options& o) { o.endCount = false; }},
    {"read, image size", CDOP_Read, [](cmcCloneDrv::Options& o) { o.imageSize = 16; }},
    {"write, end count", CDOP_Write, [](cmcCloneDrv::Options& o) { o.endCount = false; }},
    {"write, block answers", CDOP_Write, [](cmcCloneDrv::Options& o) { o.ackInterval = 0; }},
    {"write, data preamble", CDOP_Write,
     [](cmcCloneDrv::Options& o) { o.dataPreambleFirst = o.dataPreambleLater = 3; }},
    {"write, answer time-out", CDOP_Write, [](cmcCloneDrv::Options& o) { o.answerTimeout = 1000; },
     {Fault(On::Ack, 0, 2, Do::Delay, 2000)}},
    {"clock, model", CDOP_SetClock, [](cmcCloneDrv::Options& o) { o.model = 0x3600; },
     {OnCommand(0x82, Do::Delay, 300)}},
};

using CloneDrvMidwayTest = DriverTest<RowRun<MidwayRow>>;

TEST_P(CloneDrvMidwayTest, AnOptionChangedDuringARequestIsForTheNextOne)
{
    const MidwayRow& row = *GetParam().row;
    StartRadioWith(row.faults);
    midway = row.change;
    EXPECT_EQ(RunOp(row.op).error, CDERR_Ok);
    EXPECT_FALSE(midway) << "the request ended before the option was changed";
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneDrvMidwayTest, testing::ValuesIn(RowRuns<MidwayRow>(kMidwayRows)),
                         RowRunName<MidwayRow>);

TEST_P(CloneDrvTest, TheNextRequestRunsWithTheOptionChangedDuringTheLast)
{
    StartRadio(); // its end frames carry the count
    midway = [](cmcCloneDrv::Options& o) { o.endCount = false; };
    EXPECT_EQ(RunOp(CDOP_Read).error, CDERR_Ok);
    EXPECT_EQ(RunOp(CDOP_Read).error, CDERR_BadFrame);
}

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
            search ? Run([&](auto cb) { return driver.StartSearch(options, cb); }) : Identify();
        EXPECT_EQ(result.op, search ? CDOP_Search : CDOP_Identify);
        ASSERT_EQ(result.error, CDERR_Ok);
        EXPECT_EQ(result.model, 0x3500);
        EXPECT_EQ(result.subCode, 4);
        const Bytes block = Radio().Config().InfoBlock();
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

TEST_P(CloneDrvTest, TheRequestPreambleGoesOnlyOnTheSerialLine)
{
    StartRadio();
    options.preamble = 3;
    EXPECT_EQ(Identify().error, CDERR_Ok);
    ExpectNoViolations(); // TCP would report any run of more than two 0xFE
    Bytes sent;
    for (const auto& transfer : Radio().Log().Transcript())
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
    EXPECT_TRUE(std::ranges::equal(result.image.Bytes(), Radio().Memory()));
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
    EXPECT_TRUE(std::ranges::equal(result.image.Bytes(), Radio().Memory()));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AReadTakesFramesOfUpTo254DataBytes)
{
    SimRadioConfig config = SmallRadio();
    config.blockSize = 254;
    StartRadio(config);
    const dst_CDrv_Result result = ReadAll();
    ASSERT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(std::ranges::equal(result.image.Bytes(), Radio().Memory()));
    EXPECT_EQ(driver.DataFrames(), 3); // 254, 254 and 4 bytes
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AFrameInsideTheImageButOutsideTheRangesFailsTheCoverageCheck)
{
    SimRadioConfig config = SmallRadio();
    config.readLast = 0xFF;
    StartRadio(config);
    Radio().AddFault({.on = On::DataOut, .nth = 3, .action = Do::ExtraFrame, .value = 0x100, .count = 16});
    const std::vector<CloneRange> ranges = {{0, 0xFF}};
    const dst_CDrv_Result result = Run([&](auto cb) { return driver.StartRead(options, ranges, cb); });
    EXPECT_EQ(result.error, CDERR_OutOfRange);
    EXPECT_TRUE(result.WasReceived(0x100)); // stored, then found outside
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AReadWithoutRangesSkipsTheCoverageCheck)
{
    SimRadioConfig config = SmallRadio();
    config.readLast = 0x7F;
    StartRadio(config);
    const dst_CDrv_Result result = Run([&](auto cb) { return driver.StartRead(options, cb); });
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(result.WasReceived(0x7F));
    EXPECT_FALSE(result.WasReceived(0x80));
    ExpectNoViolations();
}

// A radio or a bridge that streams valid frames over and over and never the end frame.
struct EndlessRow {
    std::string name;
    bool ranged; // the manager's read; else the read without ranges, bounded by the image
    std::vector<SimRadioFault> faults;
};

const EndlessRow kEndlessRows[] = {
    {"with ranges", true, {}},
    {"without ranges", false, {}},
    // Frames that carry no byte never fill the image: their number ends the read.
    {"of empty frames", true, {{.on = On::DataOut, .action = Do::Resize, .value = 0, .persistent = true}}},
};

using CloneDrvEndlessTest = DriverTest<RowRun<EndlessRow>>;

TEST_P(CloneDrvEndlessTest, AStreamWithoutEndEndsTheReadOnceItPassesWhatTheReadCanTake)
{
    const EndlessRow& row = *GetParam().row;
    StartRadioWith(row.faults);
    Radio().AddFault({.on = On::EndOut, .action = Do::Endless});
    const std::vector<CloneRange> ranges = {{0, kSmallMemory - 1}};
    const CloneOutcome outcome = CloneHarness::Run(
        [&](auto cb) { return row.ranged ? driver.StartRead(options, ranges, cb) : driver.StartRead(options, cb); },
        60000);
    EXPECT_EQ(outcome.result.error, CDERR_OutOfRange);
    EXPECT_EQ(outcome.result.cause, CloneCause::Overrun);
    // It stops at the first frame past the capacity, long before the test's limit.
    EXPECT_LE(driver.DataBytes(), kSmallMemory + 16);
    EXPECT_LE(driver.DataFrames(), kSmallMemory + 1);
    EXPECT_LT(outcome.doneAtMs, 20000u);
    if (!Serial()) {
        EXPECT_TRUE(RunUntil([&] { return Radio().EndOfFileCount() > 0; }, 1000)) << "the connection stays open";
    }
    ExpectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneDrvEndlessTest, testing::ValuesIn(RowRuns<EndlessRow>(kEndlessRows)),
                         RowRunName<EndlessRow>);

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
    EXPECT_EQ(Radio().AckCount(), 409);
    EXPECT_EQ(driver.DataFrames(), 3274);
    EXPECT_EQ(Pairs(Radio().WrittenRanges()), Pairs(ranges));
    const auto& memory = Radio().Memory();
    const auto& before = Radio().MemoryBeforeWrite();
    for (int a = 0; a < cmcEeprom::kImageSize; ++a) {
        const bool inRange = a >= 0x0700 && a <= kCloneBaseEnd;
        ASSERT_EQ(memory[a], inRange ? source.GetByte(a) : before[a]) << a;
    }
    const auto ends = RequestsOf(0xE5);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(TextOf(ends[0].payload), "Qarn Inc.CA");
    ExpectNoViolations();
}

// The controller tells a person whether the radio may now hold a part-written memory by
// the frames that had gone out when the write ended.
TEST_P(CloneDrvTest, AWriteResultCountsTheDataFramesThatWentOut)
{
    StartRadio();
    const std::vector<CloneRange> all = {{0, kSmallMemory - 1}};
    EXPECT_EQ(Write(SourceImage(kSmallMemory), all).dataFrames, kSmallMemory / cmcCloneDrv::kBlockSize);
    Radio().AddFault(Fault(On::Request, 0xE3, 0, Do::Refuse));
    const dst_CDrv_Result refused = Write(SourceImage(kSmallMemory), all);
    EXPECT_EQ(refused.error, CDERR_BadFrame);
    EXPECT_EQ(refused.dataFrames, 0);
    Radio().ClearFaults();
    Radio().AddFault(Fault(On::Ack, 0, 2, Do::Refuse));
    const dst_CDrv_Result midway = Write(SourceImage(kSmallMemory), all);
    EXPECT_EQ(midway.error, CDERR_BadFrame);
    EXPECT_GE(midway.dataFrames, 16);
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AWriteOfTheRepeaterRangeSendsFourteenFrames)
{
    StartRadio();
    const dst_CDrv_Result result = Write(SourceImage(kSmallMemory), MakeCloneRanges(5));
    ASSERT_EQ(result.error, CDERR_Ok);
    const auto frames = RequestsOf(0xE4);
    ASSERT_EQ(frames.size(), 14u);
    EXPECT_EQ(TextOf(frames.back().payload).substr(0, 6), "00D007"); // the 14th: 7 bytes at 0x00D0
    EXPECT_EQ(TextOf(RequestsOf(0xE5).at(0).payload), "Qarn Inc.0E");
    EXPECT_EQ(Pairs(Radio().WrittenRanges()), Pairs(MakeCloneRanges(5)));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AWriteOfTwoRangesTouchesOnlyThem)
{
    StartRadio();
    const std::vector<CloneRange> ranges = {{0x013, 0x02F}, {0x100, 0x10A}, {1, 0}, {0x180, 0x18F}};
    const cmcEeprom source = SourceImage(kSmallMemory);
    ASSERT_EQ(Write(source, ranges).error, CDERR_Ok);
    EXPECT_EQ(Pairs(Radio().WrittenRanges()), Pairs({{0x013, 0x02F}, {0x100, 0x10A}}));
    for (int a = 0; a < kSmallMemory; ++a) {
        const bool written = (a >= 0x13 && a <= 0x2F) || (a >= 0x100 && a <= 0x10A);
        ASSERT_EQ(Radio().Memory()[a], written ? source.GetByte(a) : SimRadio::PatternByte(a)) << a;
    }
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, AWriteWithoutAnswersStreamsEveryFrame)
{
    StartRadioWithoutBlockAnswers();
    const cmcEeprom source = SourceImage(kSmallMemory);
    ASSERT_EQ(Write(source, {{0, kSmallMemory - 1}}).error, CDERR_Ok);
    EXPECT_EQ(Radio().AckCount(), 0);
    EXPECT_TRUE(std::ranges::equal(Radio().Memory(), source.Bytes()));
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, TheWriteKeepsItsOwnCopiesOfImageAndRanges)
{
    StartRadio();
    auto source = std::make_unique<cmcEeprom>(SourceImage(kSmallMemory));
    auto ranges = std::make_unique<std::vector<CloneRange>>(std::vector<CloneRange>{{0, 0xFF}});
    const cmcEeprom expected = *source;
    std::optional<int> code;
    ASSERT_TRUE(driver.StartWrite(options, *source, *ranges, [&](const dst_CDrv_Result& r) { code = r.error; }));
    source.reset(); // the caller frees both at once, as the controller does
    ranges.reset();
    ASSERT_TRUE(RunUntil([&] { return code.has_value(); }, 30000));
    EXPECT_EQ(*code, CDERR_Ok);
    EXPECT_TRUE(std::equal(expected.Bytes().begin(), expected.Bytes().begin() + 0x100, Radio().Memory().begin()));
    ExpectNoViolations();
}

// A write that streams without echo or answers keeps writing into the dead line and sees
// it fail. (One that waits for echo or a block answer first times out: 4 or 5.)
TEST_P(CloneDrvSerialTest, ALineThatHangsUpDuringAWriteFailsWith17)
{
    StartRadioWithoutBlockAnswers();
    options.echoCheck = false;
    Radio().AddFault(Fault(On::DataIn, 0, 3, Do::HangUp));
    EXPECT_EQ(Write(SourceImage(kSmallMemory), {{0, kSmallMemory - 1}}).error, CDERR_SerialWrite);
}

// The other end walking out keeps the code the request would have ended with anyway (the
// time-out, the echo or the send that failed) and says what happened beside it.
struct LostLineRow {
    std::string name;
    CloneOp op;
    std::vector<SimRadioFault> faults;
    int code;
    CloneCause cause;
    std::optional<Transport> only;
};

const LostLineRow kLostLineRows[] = {
    // The echo of the request never comes back: the echo error, as before.
    {"identify, the serial line hangs up", CDOP_Identify, {OnRequest(0xE0, Do::HangUp)}, CDERR_Echo,
     CloneCause::LineLost, Transport::Pty},
    {"read, the serial line hangs up", CDOP_Read, {Fault(On::DataOut, 0, 5, Do::HangUp)}, CDERR_Echo,
     CloneCause::LineLost, Transport::Pty},
    {"write, the serial line hangs up", CDOP_Write, {Fault(On::DataIn, 0, 3, Do::HangUp)}, CDERR_Echo,
     CloneCause::LineLost, Transport::Pty},
    {"identify, the peer closes", CDOP_Identify, {OnRequest(0xE0, Do::Silent), OnRequest(0xE0, Do::Close)},
     CDERR_Timeout, CloneCause::PeerClosed, Transport::Tcp},
    {"read, the peer closes", CDOP_Read, {Fault(On::DataOut, 0, 5, Do::Close)}, CDERR_Timeout, CloneCause::PeerClosed,
     Transport::Tcp},
    {"write, the peer resets", CDOP_Write, {Fault(On::DataIn, 0, 20, Do::Reset)}, CDERR_SerialWrite,
     CloneCause::PeerClosed, Transport::Tcp},
    // A radio that is only silent has closed nothing.
    {"identify, silent", CDOP_Identify, {OnRequest(0xE0, Do::Silent)}, CDERR_Timeout, CloneCause::None, {}},
};

using CloneDrvLostLineTest = DriverTest<RowRun<LostLineRow>>;

TEST_P(CloneDrvLostLineTest, KeepsItsCodeAndNamesTheCause)
{
    const LostLineRow& row = *GetParam().row;
    StartRadioWith(row.faults);
    const dst_CDrv_Result result = RunOp(row.op);
    EXPECT_EQ(result.error, row.code);
    EXPECT_EQ(result.cause, row.cause);
    // The next request on a line that works says nothing of the last one's loss.
    StartRadio();
    const dst_CDrv_Result next = Run([&](auto cb) { return driver.StartClock(options, cb); });
    EXPECT_EQ(next.cause, CloneCause::None);
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneDrvLostLineTest, testing::ValuesIn(RowRuns<LostLineRow>(kLostLineRows)),
                         RowRunName<LostLineRow>);

// The radio's answer ends a pause in the write: the data follows it within a few
// milliseconds, not at the next 10 ms step, so the line is not left idle block after block.
// (Over TCP the data frames keep their own gap.)
TEST_P(CloneDrvSerialTest, TheDataFollowsEachAnswerOfTheRadioAtOnce)
{
    SimRadioConfig config = SmallRadio();
    config.ackDelayMs = 25; // between two steps
    StartRadio(config);
    WriteTimeouts();
    ASSERT_EQ(Write(SourceImage(kSmallMemory), {{0, kSmallMemory - 1}}).error, CDERR_Ok);
    const auto& transcript = Radio().Log().Transcript();
    std::vector<uint64_t> gaps;
    for (auto it = transcript.begin(); it != transcript.end(); ++it) {
        if (it->fromComputer || std::ranges::find(it->bytes, kAnswerByte) == it->bytes.end())
            continue; // no frame the radio echoes holds the answer byte
        const auto next = std::find_if(it + 1, transcript.end(), [](const auto& t) { return t.fromComputer; });
        ASSERT_NE(next, transcript.end());
        if (std::ranges::find(next->bytes, kDataCommand) == next->bytes.end())
            continue; // the last block's answer: the end frame follows
        gaps.push_back(next->atMs - it->atMs);
    }
    ASSERT_EQ(gaps.size(), 4u); // the request's answer, and one per 128 bytes but the last
    // A step every 10 ms leaves 5 ms on average; a late byte on a busy machine may add one.
    EXPECT_LE(std::accumulate(gaps.begin(), gaps.end(), uint64_t{0}), 4u * 3u) << testing::PrintToString(gaps);
    ExpectNoViolations();
}

// ---- clock, password, initialise ----

TEST_P(CloneDrvTest, TheClockFrameCarriesTheLocalTimeAndTheResultReportsIt)
{
    StartRadio();
    const dst_CDrv_Result result = Run([&](auto cb) { return driver.StartClock(options, cb); });
    EXPECT_EQ(result.error, CDERR_Ok);
    EXPECT_TRUE(result.clockSet);
    EXPECT_EQ(Radio().LastClock(), "563412070325");
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, TheClonePasswordUnlocksTheRadioForTheFollowingRead)
{
    SimRadioConfig config = SmallRadio();
    config.password = "abc";
    config.isProtected = true;
    StartRadio(config);
    options.password = "abd";
    EXPECT_EQ(Run([&](auto cb) { return driver.StartPassword(options, cb); }).error, CDERR_Password);
    options.password = "abc";
    EXPECT_EQ(Run([&](auto cb) { return driver.StartPassword(options, cb); }).error, CDERR_Ok);
    EXPECT_TRUE(Radio().Unlocked());
    EXPECT_EQ(Radio().LastPassword(), (Bytes{'a', 'b', 'c', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(ReadAll().error, CDERR_Ok);
    ExpectNoViolations();
}

TEST_P(CloneDrvTest, InitialiseSendsTheCommandOnce)
{
    StartRadio();
    EXPECT_EQ(Run([&](auto cb) { return driver.StartCommand84(options, cb); }).error, CDERR_Ok);
    EXPECT_EQ(Radio().InitialiseCount(), 1);
    ExpectNoViolations();
}

// ---- completion ----

TEST_P(CloneDrvTest, TheCallbackRunsOnceAfterTheLineClosedAndMayStartTheNextRequest)
{
    StartRadio();
    std::vector<int> codes;
    bool lineClosed = false;
    const std::vector<CloneRange> ranges = {{0, kSmallMemory - 1}};
    ASSERT_TRUE(driver.StartIdentify(options, [&](const dst_CDrv_Result& r) {
        codes.push_back(r.error);
        EXPECT_FALSE(driver.IsBusy());
        if (Serial()) { // the port is free again: another program could take it
            const int fd = open(Radio().DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            lineClosed = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (fd >= 0)
                close(fd);
        } else { // the radio sees the end of the connection
            Radio().Pump();
            lineClosed = Radio().EndOfFileCount() == 1;
        }
        EXPECT_TRUE(driver.StartRead(options, ranges, [&](const dst_CDrv_Result& read) { codes.push_back(read.error); }));
        EXPECT_FALSE(driver.StartIdentify(options, nullptr)); // busy again
    }));
    EXPECT_FALSE(driver.StartRead(options, ranges, nullptr));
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
    ASSERT_TRUE(owned->StartIdentify(options, [&](const dst_CDrv_Result&) {
        ++calls;
        owned.reset();
    }));
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 5000));
    clock.AdvanceBy(100);
    EXPECT_EQ(calls, 1);
    // Destroyed in the middle of a read.
    Radio().AddFault(Fault(On::DataOut, 0, 5, Do::Delay, 500));
    owned = std::make_unique<cmcCloneDrv>();
    ASSERT_TRUE(owned->StartRead(options, ranges, [&](const dst_CDrv_Result&) { ++calls; }));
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
        cooked = Radio().Pty()->Pair().SlaveTermios();
    for (const CloneOp op : {CDOP_Identify, CDOP_Read, CDOP_Identify}) {
        if (cooked) { // another program left the line in the kernel's default state
            const int fd = open(Radio().DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            ASSERT_GE(fd, 0);
            tcsetattr(fd, TCSANOW, &*cooked);
            close(fd);
        }
        EXPECT_EQ(RunOp(op).error, CDERR_Ok);
    }
    if (!Serial()) {
        EXPECT_EQ(Radio().Connections(), 3); // one connection per request
    }
    ExpectNoViolations();
}

// The clone error box names the line of the request; a line that did not open adds its
// own reason.
TEST_P(CloneDrvTest, TheResultNamesTheLineOfTheRequest)
{
    StartRadio();
    EXPECT_EQ(Identify().device, Device());
    if (Serial())
        ASSERT_TRUE(Radio().Pty()->HoldLock()); // another program holds the port
    else
        Radio().Tcp()->Refuse();
    const dst_CDrv_Result refused = Identify();
    EXPECT_EQ(refused.error, CDERR_PortOpen);
    EXPECT_EQ(refused.device, Device());
    EXPECT_NE(refused.detail.find(Serial() ? Radio().DevicePath() : Device()), std::string::npos) << refused.detail;
}

INSTANTIATE_TEST_SUITE_P(Both, CloneDrvTest, TRANSPORTS);

// ---- lines that do not open ----

TEST_P(CloneDrvSerialTest, APortThatDoesNotOpenEndsWith2AndSendsNothing)
{
    const std::function<void()> blockers[] = {
        [&] { MapPorts({{kComPort, testing_support::SimRadioPtyLink::MissingPath()}}); },
        [&] { ASSERT_TRUE(Radio().Pty()->HoldLock()); }, // another program holds the port
    };
    for (const auto& block : blockers) {
        StartRadio();
        block();
        EXPECT_EQ(Identify().error, CDERR_PortOpen);
        EXPECT_EQ(Radio().BytesReceived(), 0u);
        ExpectNoViolations();
    }
}

TEST_P(CloneDrvSerialTest, APortWithoutPermissionEndsWith2)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root opens any device";
    StartRadio();
    ASSERT_EQ(chmod(Radio().DevicePath().c_str(), 0), 0);
    EXPECT_EQ(Identify().error, CDERR_PortOpen);
    EXPECT_EQ(Radio().BytesReceived(), 0u);
}

// A pre-frame script that switches the radio's speed: the line item reopens the port at
// the old speed, the frame goes out on it, and the request runs on the new one.
TEST_P(CloneDrvSerialTest, ThePreFrameScriptReopensTheLineAndSendsItsFrames)
{
    SimRadioConfig config = SmallRadio();
    config.enforceSpeed = true;
    config.lineSpeed = 9600;
    StartRadio(config);
    options.echoCheck = false;
    options.link.lineSettings = "38400,N,8,1";
    options.preFrame = "(9600,N,8,1)FEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFE EEEF E8 35000000 01 3039 FD";
    EXPECT_EQ(Identify().error, CDERR_Ok);
    EXPECT_EQ(Radio().Speed(), 38400);
    ASSERT_EQ(Radio().AdjustItems().size(), 1u);
    EXPECT_EQ(Radio().AdjustItems()[0].code, 0x01);
    EXPECT_EQ(RequestsOf(0xE0).at(0).lineSpeed, 38400);
    // A request without the script goes straight to the line, at its own speed.
    options.preFrame.clear();
    EXPECT_EQ(Identify().error, CDERR_Ok);
    EXPECT_EQ(Radio().AdjustItems().size(), 1u);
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
        {"refused", [&] { Radio().Tcp()->Refuse(); }},
        {"never completes", [&] { ASSERT_TRUE(Radio().Tcp()->MakeConnectsPending()); }},
        {"no address", [&] { options.link.address = ""; }},
        {"short address", [&] { options.link.address = "127.1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRadio();
        c.block();
        EXPECT_EQ(Identify().error, CDERR_PortOpen);
        EXPECT_EQ(Radio().BytesReceived(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Network, CloneDrvNetworkTest, testing::Values(Transport::Tcp), TransportName);

// ---- a serial device the test controls ----

// The driver on a fake serial device, in virtual time, with the default options: no echo
// check and no block answers (the fake line echoes nothing and answers nothing).
template <class Row>
class DeviceTest : public testing::TestWithParam<Row> {
protected:
    DeviceTest()
    {
        options.link.comPort = kComPort;
        options.model = kModelId;
    }

    // Starts an identify request; its code arrives in `code`.
    void StartIdentify() { ASSERT_TRUE(driver.StartIdentify(options, [&](const dst_CDrv_Result& r) { code = r.error; })); }

    // Lets the running request end (the fake radio never answers).
    void Settle() { clock.RunUntil([&] { return !driver.IsBusy(); }, 10000); }

    ManualScheduler clock;
    FakeDevices devices;
    FakeSerialDevice::State& device = *devices.serial;
    ScopedPortMap ports{{{kComPort, "/dev/ttyUSB7"}}};
    cmcCloneDrv::Options options;
    cmcCloneDrv driver;
    std::optional<int> code;
};

// The states before the first request frame: waiting for the line to empty after it
// opened, and running a pre-frame script that reopens the line and sends a frame.
struct OutputRow {
    std::string name;
    std::string script;
};

const OutputRow kOutputRows[] = {
    {"after opening", ""},
    {"in the pre-frame script", "(9600,N,8,1)FEFE EEEF E8 35000000 01 3039 FD"},
};

using CloneDrvOutputTest = DeviceTest<OutputRow>;

// A wedged adapter: its output queue never empties.
TEST_P(CloneDrvOutputTest, AnOutputQueueThatNeverEmptiesEndsTheRequestWith5)
{
    device.outQueue = 100;
    options.preFrame = GetParam().script;
    StartIdentify();
    clock.AdvanceBy(1000);
    EXPECT_FALSE(code.has_value()) << "ended before the answer time-out";
    ASSERT_TRUE(clock.RunUntil([&] { return code.has_value(); }, 500));
    EXPECT_EQ(*code, CDERR_Timeout);
    EXPECT_FALSE(device.open);
    EXPECT_TRUE(device.writes.empty());
}

// A slow line: every byte that leaves restarts the wait, however long the whole takes.
TEST_P(CloneDrvOutputTest, AnOutputQueueThatEmptiesSlowlyIsWaitedFor)
{
    const Bytes identify = testing_support::Hex("FE FE EE EF E0 35 00 00 00 FD");
    device.outQueue = 150;
    options.preFrame = GetParam().script;
    StartIdentify();
    for (; device.outQueue > 0; --device.outQueue)
        clock.AdvanceBy(20); // 3 s in all
    ASSERT_TRUE(clock.RunUntil([&] { return !device.writes.empty() && device.writes.back() == identify; }, 200))
        << "the identify request did not go out";
    EXPECT_TRUE(driver.IsBusy());
    Settle();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneDrvOutputTest, testing::ValuesIn(kOutputRows), RowName<OutputRow>);

// A range the image cannot hold, or a data frame cannot address, refuses the start.
struct RangeRow {
    std::string name;
    bool write;
    int imageSize; // the options' for a read, the source's for a write
    std::vector<CloneRange> ranges;
    bool accepted;
};

const RangeRow kRangeRows[] = {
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

using CloneDrvRangeTest = DeviceTest<RangeRow>;

TEST_P(CloneDrvRangeTest, ARangeOutsideTheImageOrTheAddressesRefusesTheStart)
{
    const RangeRow& row = GetParam();
    options.imageSize = row.imageSize;
    const bool started = row.write ? driver.StartWrite(options, cmcEeprom(row.imageSize), row.ranges, nullptr)
                                   : driver.StartRead(options, row.ranges, nullptr);
    EXPECT_EQ(started, row.accepted);
    EXPECT_EQ(driver.IsBusy(), row.accepted);
    clock.AdvanceBy(300); // past the settling of a freshly opened line
    EXPECT_EQ(!device.writes.empty(), row.accepted); // the request frame, or nothing at all
    if (!row.accepted) {
        EXPECT_TRUE(device.path.empty()) << "the line was opened";
    }
    Settle();
}

INSTANTIATE_TEST_SUITE_P(Rows, CloneDrvRangeTest, testing::ValuesIn(kRangeRows), RowName<RangeRow>);

} // namespace
