// The simulated radio against hand-written frames: the bytes of the clone protocol are
// written out here literally, so a misreading of the wire format in the radio shows.
#include "tests/support/SimRadio.h"

#include "image/RadioInfo.h"
#include "tests/support/Bytes.h"
#include "tests/support/DescriptorIo.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PtyPair.h"
#include "tests/support/SimRadioHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {

using testing_support::Ascii;
using testing_support::Bytes;
using testing_support::Hex;
using testing_support::ManualScheduler;
using testing_support::operator+;
using testing_support::PtyPair;
using testing_support::SimRadio;
using testing_support::SimRadioConfig;
using testing_support::SimRadioFault;
using testing_support::SimViolation;
using testing_support::TransportName;
using On = SimRadioFault::On;
using Do = SimRadioFault::Do;
using Transport = SimRadio::Transport;

// ---- how the tests write bytes ----

// A frame written out: its head, its ASCII text, FD.
Bytes Framed(std::string_view head, std::string_view text = {}) { return Hex(head) + Ascii(text) + Hex("FD"); }

// The computer's requests carry the addresses EE EF, then the command, model 35 00, a zero byte,
// sub code 00 and FD; the radio's frames swap the addresses to EF EE.
const Bytes kIdentify = Hex("FE FE EE EF E0 35 00 00 00 FD");
const Bytes kRead = Hex("FE FE EE EF E2 35 00 00 00 FD");
const Bytes kWrite = Hex("FE FE EE EF E3 35 00 00 00 FD");
// The default block: length 54, model byte 0, map revision 2, the revisions, the comment
// ending in 7F FF, the serial number, then bytes a cooked line would swallow or change.
const Bytes kInfo = Hex("36 00 02") + Ascii("1.021.102.03SIM RADIO     ") + Hex("7F FF") + Ascii("3500010000C0FFEE")
    + Hex("00 03 00 0A 0D 11 13");
// The radio's identify answer: nine head bytes ending in sub code 01, the 54-byte block and FD, 64
// bytes in all.
const Bytes kIdentified = Hex("FE FE EF EE E1 35 00 00 01") + kInfo + Hex("FD");
// A 32-byte memory holding address * 7 + 3, as two data frames and the end frame.
const Bytes kData0 = Framed("FE FE EF EE E4", "000010030A11181F262D343B424950575E656C78");
// The second half starts at 0x10, whose byte is 0x10 * 7 + 3 = 115 = 0x73; each frame's last hex
// pair is its checksum.
const Bytes kData1 = Framed("FE FE EF EE E4", "001010737A81888F969DA4ABB2B9C0C7CED5DC68");
// In a normal read the count "02" matches the two data frames; the fault cases move it when frames
// are skipped, doubled or added.
Bytes EndOfRead(std::string_view count) { return Framed("FE FE EF EE E5", "Qarn Inc." + std::string(count)); }
// Data the computer writes: 16 zero bytes at 0, 16 bytes AA at 0x10, and 01 at 0.
const Bytes kZeros = Framed("FE FE EE EF E4", "00001000000000000000000000000000000000F0");
// Checksum 40: 10 + 10 + sixteen AA = 0xAC0, low byte C0, and C0 + 40 = 0x100.
const Bytes kAas = Framed("FE FE EE EF E4", "001010AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA40");
const Bytes kOne = Framed("FE FE EE EF E4", "00000101FE");
// The radio's answer to the end of a write, with status 00 for accepted.
const Bytes kEnd6 = Framed("FE FE EF EE E6 00");
Bytes EndOfWrite(std::string_view count) { return Framed("FE FE EE EF E5", "Qarn Inc." + std::string(count)); }
// An E8 command from the computer for model 35 00 and sub code 00, then its code's two hex digits
// and its text.
Bytes Command(std::string_view code, std::string_view text = {})
{
    return Framed("FE FE EE EF E8 35 00 00 00 " + std::string(code), text);
}
// The radio's E8 answer swaps the addresses and carries 01 before its code.
Bytes Answer(std::string_view code, std::string_view text = {})
{
    return Framed("FE FE EF EE E8 35 00 00 01 " + std::string(code), text);
}

// With 32 bytes, a whole read is exactly two 16-byte frames, and "abc" is the password that the 61
// 62 63 commands below unlock.
SimRadioConfig SmallRadio()
{
    SimRadioConfig config;
    config.memorySize = 32;
    config.password = "abc";
    return config;
}

// ---- the computer's end of the line ----

// The slave of the radio's pseudo-terminal in raw mode at 9600 baud, or a TCP client.
class Computer {
public:
    // On a pseudo-terminal, the slave opens non-blocking and without becoming a controlling
    // terminal, then goes raw at 9600. Over TCP, connect to loopback runs blocking, and only a
    // connected socket turns non-blocking. A failed connect leaves Fd() at -1, and the refusal
    // test then reads errno.
    explicit Computer(const SimRadio& radio)
    {
        if (radio.GetTransport() == Transport::Pty) {
            fd_ = open(radio.DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            SetSpeed(B9600);
            return;
        }
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(radio.Port()));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            Close();
        else
            fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Computer() { Close(); }
    Computer(const Computer&) = delete;
    Computer& operator=(const Computer&) = delete;

    int Fd() const { return fd_; }
    // cfmakeraw turns off echo, line editing and byte translation, so bytes such as 0A, 0D, 11 and
    // 13 in the information block pass unchanged; both directions get the same speed.
    void SetSpeed(speed_t speed)
    {
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        tcsetattr(fd_, TCSANOW, &t);
    }
    void Send(const Bytes& bytes) { ASSERT_TRUE(testing_support::WriteAll(fd_, bytes)); }
    // What has arrived, without waiting; `lastError` tells how the last read ended.
    Bytes Receive()
    {
        Bytes got;
        uint8_t chunk[4096];
        ssize_t n;
        while ((n = read(fd_, chunk, sizeof chunk)) > 0)
            got.insert(got.end(), chunk, chunk + n);
        lastError = n == 0 ? 0 : errno;
        return got;
    }
    // A second call does nothing, since fd_ is then -1.
    void Close()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    int lastError = 0;

private:
    int fd_ = -1;
};

// ---- fixture ----

// One exchange: send `request`, let `waitMs` of virtual time pass, compare what came back
// with `expected`. Unless `raw`, a serial line's echo of the request is checked and cut first.
struct Step {
    Bytes request;
    Bytes expected;
    // 50 virtual ms by default; the delay cases wait 95 ms to see silence, then 10 more to collect
    // the late answer.
    uint32_t waitMs = 50;
    // Set where the echo itself is under test, so the whole reply is compared as it arrived.
    bool raw = false;
};

class SimRadioTest : public ::testing::TestWithParam<Transport> {
protected:
    // GTEST_SKIP in SetUp skips the whole test for the pseudo-terminal parameter.
    void SetUp() override
    {
        if (GetParam() == Transport::Pty && !PtyPair::Available())
            GTEST_SKIP() << "no pseudo-terminals here";
    }

    bool Serial() const { return GetParam() == Transport::Pty; }

    // The old connection goes first, before the previous radio is replaced. The Computer is made
    // only after the radio reports ready, since it needs the radio's device path or port.
    void Start(SimRadioConfig config = SmallRadio())
    {
        computer.reset();
        radio = std::make_unique<SimRadio>(GetParam(), std::move(config));
        ASSERT_TRUE(radio->IsReady());
        computer = std::make_unique<Computer>(*radio);
        ASSERT_GE(computer->Fd(), 0) << std::strerror(errno);
    }

    // 5 virtual ms let the radio see the old connection close before the next one opens; the radio
    // and its state stay.
    void Reconnect()
    {
        computer.reset();
        clock.AdvanceBy(5);
        computer = std::make_unique<Computer>(*radio);
    }

    // An empty request only lets time pass, which the delayed-answer steps use to collect what
    // arrives late.
    Bytes Exchange(const Bytes& request, uint32_t waitMs = 50)
    {
        if (!request.empty())
            computer->Send(request);
        clock.AdvanceBy(waitMs);
        return computer->Receive();
    }

    // On the serial line, everything sent comes back first as echo. So the leading request.size()
    // bytes must equal the request, and they are cut before the rest is compared with the expected
    // answer.
    void Run(const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = steps[i];
            Bytes got = Exchange(s.request, s.waitMs);
            if (Serial() && !s.raw) {
                ASSERT_GE(got.size(), s.request.size());
                EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(s.request.size())), s.request) << "echo";
                got.erase(got.begin(), got.begin() + static_cast<long>(s.request.size()));
            }
            EXPECT_EQ(got, s.expected);
        }
    }

    void ExpectNoViolations() { EXPECT_TRUE(radio->Violations().empty()) << radio->Log().Describe(); }

    // Members are destroyed in reverse order, so the radio and the computer go before the
    // scheduler that the radio's timer uses.
    ManualScheduler clock; // first: the radio's timer runs on it
    std::unique_ptr<SimRadio> radio;
    std::unique_ptr<Computer> computer;
};

// Supplies both the parameter values and the name generator, which each instantiation takes as two
// arguments.
#define TRANSPORTS ::testing::Values(Transport::Pty, Transport::Tcp), TransportName

// ---- answers ----

struct Conversation {
    const char* name;
    std::vector<Step> steps;
    // Runs after the steps, against the state the radio recorded.
    std::function<void(SimRadio&)> check = {};
    bool serialOnly = false;
};

// Each conversation starts a fresh radio, so nothing carries over. Identify for model 00 00 is
// answered as any model, while model 36 00 gets silence. A run of extra FE before a request is
// accepted on the serial line. By default a write gets FB after E3 but not after each data frame,
// and its end frame gets E6 00.
TEST_P(SimRadioTest, AnswersEveryRequestAsTheWireFormatSays)
{
    const std::vector<Conversation> conversations = {
        {"identify", {{kIdentify, kIdentified}}, {}},
        {"identify for any model", {{Hex("FE FE EE EF E0 00 00 00 00 FD"), kIdentified}}, {}},
        {"identify for another model is not answered", {{Hex("FE FE EE EF E0 36 00 00 00 FD"), {}}}, {}},
        {"identify after a preamble", {{Hex("FE FE FE FE") + kIdentify, kIdentified}}, {}, true},
        {"read", {{kRead, kData0 + kData1 + EndOfRead("02")}}, {}},
        {"write",
         {{kWrite, Hex("FB")}, {kOne, {}}, {EndOfWrite("01"), kEnd6}},
         [](SimRadio& r) {
             // Only the written byte changes: byte 1 keeps the pattern, and the copy taken before
             // the write still holds the old byte 0.
             EXPECT_EQ(r.Memory()[0], 0x01);
             EXPECT_EQ(r.Memory()[1], SimRadio::PatternByte(1));
             EXPECT_EQ(r.MemoryBeforeWrite()[0], SimRadio::PatternByte(0));
         }},
        {"set clock",
         {{Command("82", "563412070325"), Answer("83")}},
         [](SimRadio& r) { EXPECT_EQ(r.LastClock(), "563412070325"); }},
        {"clone password",
         {{Command("80", "616263FFFFFFFFFFFFFF"), Answer("81", "00")}},
         [](SimRadio& r) {
             EXPECT_TRUE(r.Unlocked());
             EXPECT_EQ(r.LastPassword(), Hex("61 62 63 FF FF FF FF FF FF FF"));
         }},
        {"wrong clone password",
         {{Command("80", "616264FFFFFFFFFFFFFF"), Answer("81", "01")}},
         [](SimRadio& r) { EXPECT_FALSE(r.Unlocked()); }},
        {"initialise", {{Command("84"), {}}}, [](SimRadio& r) { EXPECT_EQ(r.InitialiseCount(), 1); }},
        {"A/D value", {{Command("03", "12"), Answer("03", "1248")}}, {}},
        {"speed switch",
         {{Command("01", "09"), {}}, {Command("01", "27"), {}}},
         [](SimRadio& r) {
             // Two switches give three entries, the first being the speed before any switch: "09"
             // chose 38400 and "27" 9600.
             ASSERT_EQ(r.SpeedHistory().size(), 3u);
             EXPECT_EQ(r.SpeedHistory()[1].speed, 38400);
             EXPECT_EQ(r.SpeedHistory()[2].speed, 9600);
         }},
        {"end of service read", {{Command("02", "01"), {}}}, {}},
    };
    for (const auto& c : conversations) {
        if (c.serialOnly && !Serial())
            continue;
        SCOPED_TRACE(c.name);
        Start();
        Run(c.steps);
        if (c.check)
            c.check(*radio);
        ExpectNoViolations();
    }
}

TEST_P(SimRadioTest, EchoesOnTheSerialLineOnly)
{
    Start();
    // Over TCP nothing echoes, so only the answer arrives.
    EXPECT_EQ(Exchange(kIdentify), Serial() ? kIdentify + kIdentified : kIdentified);
}

TEST_P(SimRadioTest, InformationBlockFollowsTheSharedLayoutAndCarriesLineTraps)
{
    SimRadioConfig config = SmallRadio();
    config.isProtected = true;
    config.isStunned = true;
    config.subCode = 4;
    config.modelVariant = 3;
    Start(config);
    const Bytes got = Exchange(kIdentify);
    // Configuration changes only field contents, so the answer is still the last 64 bytes, after
    // any echo. Its block lies between the nine-byte head, here with sub code 04, and the final
    // FD.
    const Bytes answer(got.end() - static_cast<long>(kIdentified.size()), got.end());
    ASSERT_EQ(Bytes(answer.begin(), answer.begin() + 9), Hex("FE FE EF EE E1 35 00 00 04"));
    const Bytes block(answer.begin() + 9, answer.end() - 1);
    const auto fields = radio_info::Decode(block);
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->modelVariant, 3);
    EXPECT_EQ(fields->mapRevision, 2);
    EXPECT_EQ(fields->revision, config.revision);
    EXPECT_EQ(fields->revisionFront, config.revisionFront);
    EXPECT_EQ(fields->revisionDsp, config.revisionDsp);
    EXPECT_EQ(fields->serial, config.serial);
    // The comment field holds the configured comment padded with five blanks and ended by 7F FF.
    EXPECT_EQ(fields->comment, config.comment + "     \x7F\xFF");
    EXPECT_TRUE(fields->isProtected);
    EXPECT_TRUE(fields->isStunned);
    // Each byte that a cooked line would swallow or change must appear in the block, so a line
    // left un-raw visibly corrupts the answer.
    for (uint8_t trap : Hex("00 03 0A 0D 11 13 7F FF"))
        EXPECT_NE(std::find(block.begin(), block.end(), trap), block.end()) << int(trap);
    ExpectNoViolations();
}

// FD would end the frame inside the block and FE would start a new one, so InfoBlock throws for
// either, whether it sits in the comment or in a block given whole.
TEST(SimRadioConfigTest, RefusesAnInformationBlockThatWouldEndTheFrame)
{
    SimRadioConfig config;
    config.comment = "bad \xFD byte";
    EXPECT_THROW(config.InfoBlock(), std::invalid_argument);
    config = {};
    config.infoOverride = Bytes(54, 0x20);
    config.infoOverride[10] = 0xFE;
    EXPECT_THROW(config.InfoBlock(), std::invalid_argument);
}

// With an acknowledgement every 16 bytes, each 16-byte data frame earns an FB; AckCount is 2, so
// the FB after E3 is not counted. The writes 0-15 and 16-31 adjoin and are kept as one range, 0 to
// 31.
TEST_P(SimRadioTest, WriteStoresDataAcknowledgesBlocksAndKeepsTheRest)
{
    SimRadioConfig config = SmallRadio();
    config.ackInterval = 16;
    Start(config);
    Run({{kWrite, Hex("FB")}, {kZeros, Hex("FB")}, {kAas, Hex("FB")}, {EndOfWrite("02"), kEnd6}});
    EXPECT_EQ(Bytes(radio->Memory().begin(), radio->Memory().begin() + 16), Bytes(16, 0x00));
    EXPECT_EQ(Bytes(radio->Memory().begin() + 16, radio->Memory().end()), Bytes(16, 0xAA));
    ASSERT_EQ(radio->WrittenRanges().size(), 1u);
    EXPECT_EQ(radio->WrittenRanges()[0].first, 0);
    EXPECT_EQ(radio->WrittenRanges()[0].last, 31);
    EXPECT_EQ(radio->AckCount(), 2);
    ExpectNoViolations();
}

// While protected, the radio ignores read and write; with refuseWhileLocked it answers FA instead.
// The right password unlocks it even across a reconnect, and both Reset and initialise (84) lock
// it again.
TEST_P(SimRadioTest, LockedRadioServesOnlyAfterThePasswordUntilResetOrInitialised)
{
    SimRadioConfig config = SmallRadio();
    config.isProtected = true;
    Start(config);
    Run({{kRead, {}}, {kWrite, {}}}); // silent while locked
    radio->Config().refuseWhileLocked = true;
    Run({{kRead, Hex("FA")}, {Command("80", "616263FFFFFFFFFFFFFF"), Answer("81", "00")}});
    Reconnect(); // the computer opens its port for every request: the radio stays unlocked
    Run({{kRead, kData0 + kData1 + EndOfRead("02")}});
    radio->Reset();
    Run({{kRead, Hex("FA")}, {Command("80", "616263FFFFFFFFFFFFFF"), Answer("81", "00")}});
    Run({{Command("84"), {}}, {kRead, Hex("FA")}});
    ExpectNoViolations();
}

// ---- fault rules ----

struct FaultCase {
    const char* name;
    std::vector<SimRadioFault> faults;
    std::vector<Step> steps;
    std::function<void(SimRadioConfig&)> setup = {};
    bool serialOnly = false;
};

// Block acknowledgements are needed for the On::Ack rules to have anything to act on.
void AckEvery16(SimRadioConfig& c) { c.ackInterval = 16; }

// Opens a write and sends one data byte, so the write-end cases start from an open write.
const std::vector<Step> kWriteOne = {{kWrite, Hex("FB")}, {kOne, {}}};

std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// Each case runs on a fresh radio, with its rules added after start. A rule fires on its trigger:
// a request or command code, an outgoing data frame, the end frame, an acknowledgement, an
// incoming data frame, a byte or a connection. nth picks which occurrence, and unless the rule is
// persistent it fires once, so the next identify is answered.
TEST_P(SimRadioTest, EachFaultRuleFiresAtItsTrigger)
{
    // Builds data frames as the radio sends them, with addresses EF EE.
    const auto e4 = [](std::string_view text) { return Framed("FE FE EF EE E4", text); };
    const Bytes wholeRead = kData0 + kData1 + EndOfRead("02");
    // BadChecksum on the second frame turns 68 into 69, and CountOffByOne makes 10 read 11. Resize
    // 2 leaves 03 0A with checksum F1, since 02 + 03 + 0A = 0F. ExtraFrame claims FF at 0x20
    // (checksum E0, as 20 + 01 + FF = 0x120) and raises the end count to 03. A read of 12 to 17
    // splits at 0x10 into four bytes and two. In "echo corrupted" the third byte echoes as EF, and
    // in "echo dropped" only two bytes echo.
    const std::vector<FaultCase> cases = {
        {"identify silent", {{.on = On::Request, .code = 0xE0, .action = Do::Silent}}, {{kIdentify, {}}}},
        {"identify late",
         {{.on = On::Request, .code = 0xE0, .action = Do::Delay, .value = 100}},
         {{kIdentify, {}, 95}, {{}, kIdentified, 10}}},
        {"identify replaced", {{.on = On::Request, .code = 0xE0, .action = Do::Replace, .bytes = Hex("FA")}},
         {{kIdentify, Hex("FA")}}},
        {"identify nibble above 9",
         {{.on = On::Request, .code = 0xE0, .action = Do::BadNibble}},
         {{kIdentify, Hex("FE FE EF EE E1 3A 00 00 01") + kInfo + Hex("FD")}}},
        {"identify with the model only", {{.on = On::Request, .code = 0xE0, .action = Do::ShortId}},
         {{kIdentify, Hex("FE FE EF EE E1 35 00 FD")}}},
        {"identify header swapped",
         {{.on = On::Request, .code = 0xE0, .action = Do::SwapHeader}},
         {{kIdentify, Hex("FE FE EE EF E1 35 00 00 01") + kInfo + Hex("FD")}}},
        {"identify wrong model",
         {{.on = On::Request, .code = 0xE0, .action = Do::WrongModel, .value = 0x3600}},
         {{kIdentify, Hex("FE FE EF EE E1 36 00 00 01") + kInfo + Hex("FD")}}},
        {"second identify only",
         {{.on = On::Request, .code = 0xE0, .nth = 2, .action = Do::Silent}},
         {{kIdentify, kIdentified}, {kIdentify, {}}, {kIdentify, kIdentified}}},
        {"one-shot rule", {{.on = On::Request, .code = 0xE0, .action = Do::Silent}},
         {{kIdentify, {}}, {kIdentify, kIdentified}}},
        {"persistent rule",
         {{.on = On::Request, .code = 0xE0, .action = Do::Silent, .persistent = true}},
         {{kIdentify, {}}, {kIdentify, {}}}},
        {"read checksum", {{.on = On::DataOut, .nth = 2, .action = Do::BadChecksum}},
         {{kRead, kData0 + e4("001010737A81888F969DA4ABB2B9C0C7CED5DC69") + EndOfRead("02")}}},
        {"read lower case", {{.on = On::DataOut, .nth = 1, .action = Do::LowerCase}},
         {{kRead, e4("000010030a11181f262d343b424950575e656c78") + kData1 + EndOfRead("02")}}},
        {"read odd digits", {{.on = On::DataOut, .nth = 1, .action = Do::OddDigits}},
         {{kRead, e4("000010030A11181F262D343B424950575E656C7") + kData1 + EndOfRead("02")}}},
        {"read count byte", {{.on = On::DataOut, .nth = 1, .action = Do::CountOffByOne}},
         {{kRead, e4("000011030A11181F262D343B424950575E656C77") + kData1 + EndOfRead("02")}}},
        {"read resized frame", {{.on = On::DataOut, .nth = 1, .action = Do::Resize, .value = 2}},
         {{kRead, e4("000002030AF1") + kData1 + EndOfRead("02")}}},
        {"read skips a frame", {{.on = On::DataOut, .nth = 1, .action = Do::Skip}},
         {{kRead, kData1 + EndOfRead("01")}}},
        {"read duplicates a frame", {{.on = On::DataOut, .nth = 1, .action = Do::Duplicate}},
         {{kRead, kData0 + kData0 + kData1 + EndOfRead("03")}}},
        {"read extra frame beyond memory",
         {{.on = On::DataOut, .nth = 2, .action = Do::ExtraFrame, .value = 0x20, .count = 1}},
         {{kRead, kData0 + kData1 + e4("002001FFE0") + EndOfRead("03")}}},
        {"read stalls", {{.on = On::DataOut, .nth = 2, .action = Do::Silent}}, {{kRead, kData0}}},
        {"read first frame late", {{.on = On::DataOut, .nth = 1, .action = Do::Delay, .value = 100}},
         {{kRead, {}, 95}, {{}, wholeRead, 10}}},
        {"read end count wrong", {{.on = On::EndOut, .action = Do::WrongCount}},
         {{kRead, kData0 + kData1 + EndOfRead("03")}}},
        {"read end without count", {{.on = On::EndOut, .action = Do::NoCount}},
         {{kRead, kData0 + kData1 + EndOfRead("")}}},
        {"read end wrong name", {{.on = On::EndOut, .action = Do::WrongName}},
         {{kRead, kData0 + kData1 + Framed("FE FE EF EE E5", "Xarn Inc.02")}}},
        {"read without end", {{.on = On::EndOut, .action = Do::Silent}}, {{kRead, kData0 + kData1}}},
        {"read refused", {{.on = On::Request, .code = 0xE2, .action = Do::Refuse}}, {{kRead, Hex("FA")}}},
        {"read with noise", {}, {{kRead, kData0 + Hex("00 55") + kData1 + Hex("00 55") + EndOfRead("02")}},
         [](SimRadioConfig& c) { c.noise = Hex("00 55"); }},
        {"read of a range", {}, {{kRead, e4("000C04575E656C6A") + e4("001002737A01") + EndOfRead("02")}},
         [](SimRadioConfig& c) { c.readFirst = 12; c.readLast = 17; }},
        {"write refused", {{.on = On::Request, .code = 0xE3, .action = Do::Refuse}}, {{kWrite, Hex("FA")}}},
        {"write not acknowledged", {{.on = On::Request, .code = 0xE3, .action = Do::Silent}}, {{kWrite, {}}}},
        {"write without acknowledgement", {}, {{kWrite, {}}}, [](SimRadioConfig& c) { c.writeAck = false; }},
        {"block refused", {{.on = On::Ack, .nth = 1, .action = Do::Refuse}},
         {{kWrite, Hex("FB")}, {kZeros, Hex("FA")}}, AckEvery16},
        {"second block not acknowledged", {{.on = On::Ack, .nth = 2, .action = Do::Silent}},
         {{kWrite, Hex("FB")}, {kZeros, Hex("FB")}, {kAas, {}}}, AckEvery16},
        {"block acknowledged late", {{.on = On::Ack, .nth = 1, .action = Do::Delay, .value = 100}},
         {{kWrite, Hex("FB")}, {kZeros, {}, 95}, {{}, Hex("FB"), 10}}, AckEvery16},
        {"acknowledgement delay", {}, {{kWrite, Hex("FB")}, {kZeros, {}, 195}, {{}, Hex("FB"), 10}},
         [](SimRadioConfig& c) { c.ackInterval = 16; c.ackDelayMs = 200; }},
        {"unsolicited FB", {{.on = On::DataIn, .nth = 1, .action = Do::Append, .bytes = Hex("FB")}},
         {{kWrite, Hex("FB")}, {kOne, Hex("FB")}}},
        {"write end status", {{.on = On::Request, .code = 0xE5, .action = Do::Status, .bytes = Hex("01")}},
         Then(kWriteOne, {{EndOfWrite("01"), Framed("FE FE EF EE E6 01")}})},
        {"write end silent", {{.on = On::Request, .code = 0xE5, .action = Do::Silent}},
         Then(kWriteOne, {{EndOfWrite("01"), {}}})},
        {"write end late", {{.on = On::Request, .code = 0xE5, .action = Do::Delay, .value = 100}},
         Then(kWriteOne, {{EndOfWrite("01"), {}, 95}, {{}, kEnd6, 10}})},
        {"clock answer code", {{.on = On::Command, .code = 0x82, .action = Do::WrongCode, .value = 0x84}},
         {{Command("82", "563412070325"), Answer("84")}}},
        {"clock answer model", {{.on = On::Command, .code = 0x82, .action = Do::WrongModel, .value = 0x3600}},
         {{Command("82", "563412070325"), Framed("FE FE EF EE E8 36 00 00 01 83")}}},
        {"clock silent", {{.on = On::Command, .code = 0x82, .action = Do::Silent}},
         {{Command("82", "563412070325"), {}}}},
        {"password refused", {{.on = On::Command, .code = 0x80, .action = Do::Status, .bytes = Ascii("01")}},
         {{Command("80", "616263FFFFFFFFFFFFFF"), Answer("81", "01")}}},
        {"password answer malformed", {{.on = On::Command, .code = 0x80, .action = Do::Truncate}},
         {{Command("80", "616263FFFFFFFFFFFFFF"), Answer("81", "0")}}},
        {"A/D answer bad hex", {{.on = On::Command, .code = 0x03, .action = Do::BadHex}},
         {{Command("03", "12"), Answer("03", "G248")}}},
        {"A/D answer silent", {{.on = On::Command, .code = 0x03, .action = Do::Silent}}, {{Command("03", "12"), {}}}},
        {"A/D value map", {}, {{Command("03", "12"), Answer("03", "0042")}},
         [](SimRadioConfig& c) { c.adValue = [](uint8_t) { return uint16_t{0x42}; }; }},
        {"dead after 5 bytes", {{.on = On::Byte, .nth = 5, .action = Do::Dead}}, {{kIdentify, {}}, {kRead, {}}}},
        {"echo corrupted", {{.on = On::Byte, .nth = 3, .action = Do::EchoCorrupt}},
         {{kIdentify, Hex("FE FE EF EF E0 35 00 00 00 FD") + kIdentified, 50, true}}, {}, true},
        {"echo dropped", {{.on = On::Byte, .nth = 3, .action = Do::EchoDrop}},
         {{kIdentify, Hex("FE FE") + kIdentified, 50, true}}, {}, true},
        {"echo late", {{.on = On::Byte, .nth = 1, .action = Do::EchoDelay, .value = 100}},
         {{kIdentify, {}, 95, true}, {{}, kIdentify + kIdentified, 10, true}}, {}, true},
    };
    // The faults are the radio's own misbehaviour, so the computer's side must still show no
    // violation.
    for (const auto& c : cases) {
        if (c.serialOnly && !Serial())
            continue;
        SCOPED_TRACE(c.name);
        SimRadioConfig config = SmallRadio();
        if (c.setup)
            c.setup(config);
        Start(config);
        for (const auto& fault : c.faults)
            radio->AddFault(fault);
        Run(c.steps);
        ExpectNoViolations();
    }
}

// ---- violations ----

struct ViolationCase {
    const char* name;
    Bytes bytes;
    std::optional<SimViolation> expected; // nullopt: nothing to report
    bool inWrite = false;                 // a write request (and its FB) goes first
    // When set, the case runs on that transport only.
    std::optional<Transport> only = std::nullopt;
    std::function<void(SimRadioConfig&)> setup = {};
};

// The log must hold exactly the listed kind, or nothing, so a second violation also fails a case.
// "count byte" says 02 over one data byte, "checksum" sends FF where 00+00+01+01 needs FE, and
// "outside memory" writes at 0x20 in the 32-byte memory. Extra FE bytes are a violation over TCP
// only, and adjustment item 05 draws none.
TEST_P(SimRadioTest, RecordsEachViolationOfTheComputer)
{
    const auto e4 = [](std::string_view text) { return Framed("FE FE EE EF E4", text); };
    const std::vector<ViolationCase> cases = {
        {"bytes outside a frame", Hex("00 55") + kIdentify, SimViolation::StrayBytes},
        {"frame not ended", Hex("FE FE EE EF E0 35") + kIdentify, SimViolation::FrameNotEnded},
        {"frame too long", Hex("FE FE EE EF E4") + Ascii(std::string(601, '0')), SimViolation::FrameTooLong, true},
        {"one FE", Hex("FE EE EF E0 35 00 00 00 FD"), SimViolation::SingleStart},
        {"short frame", Hex("FE FE EE EF FD"), SimViolation::ShortFrame},
        {"own output", Hex("FE FE EF EE E1 35 00 FD"), SimViolation::OwnOutputEchoed},
        {"not addressed", Hex("FE FE EE EE E0 35 00 00 00 FD"), SimViolation::NotAddressed},
        {"preamble on TCP", Hex("FE FE FE") + kIdentify, SimViolation::PreambleOnTcp, false, Transport::Tcp},
        {"preamble on serial", Hex("FE FE FE") + kIdentify, std::nullopt, false, Transport::Pty},
        {"data preamble on serial", Hex("FE FE FE") + kOne, std::nullopt, true, Transport::Pty},
        {"unknown command", Hex("FE FE EE EF E7 FD"), SimViolation::UnknownCommand},
        {"short identify", Hex("FE FE EE EF E0 35 00 00 FD"), SimViolation::BadRequest},
        {"read for another model", Hex("FE FE EE EF E2 36 00 00 00 FD"), SimViolation::ForeignModel},
        {"identify twice without waiting", kIdentify + kIdentify, SimViolation::NoWaitForAnswer},
        {"data without waiting for FB", kWrite + kOne, SimViolation::NoWaitForAck},
        {"data outside a write", kOne, SimViolation::DataOutsideWrite},
        {"lower-case hex", e4("00000101fe"), SimViolation::LowerCaseHex, true},
        {"not hex", e4("00000101GE"), SimViolation::NotHex, true},
        {"odd digits", e4("00000101F"), SimViolation::OddDigits, true},
        {"short data frame", e4("000001"), SimViolation::ShortDataFrame, true},
        {"count byte", e4("00000201FD"), SimViolation::CountMismatch, true},
        {"checksum", e4("00000101FF"), SimViolation::BadChecksum, true},
        {"outside memory", e4("00200101DE"), SimViolation::OutsideMemory, true},
        {"end outside a write", EndOfWrite("00"), SimViolation::EndOutsideWrite},
        {"maker name", Framed("FE FE EE EF E5", "Qarn Inc,00"), SimViolation::WrongMakerName, true},
        {"end count missing", EndOfWrite(""), SimViolation::EndCountMissing, true},
        {"end count wrong", EndOfWrite("05"), SimViolation::EndCountWrong, true},
        {"end count not expected", EndOfWrite("00"), SimViolation::EndCountUnexpected, true, std::nullopt,
         [](SimRadioConfig& c) { c.endCount = false; }},
        {"password digits", Command("80", "616263"), SimViolation::BadPassword},
        {"clock digits", Command("82", "603412070325"), SimViolation::BadClock},
        {"adjustment value", Command("03", "1"), SimViolation::BadCommandValue},
        {"speed value", Command("01", "10"), SimViolation::BadCommandValue},
        {"initialise with a value", Command("84", "00"), SimViolation::BadRequest},
        {"unknown adjustment item", Command("05", "00"), std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.only && *c.only != GetParam())
            continue;
        SCOPED_TRACE(c.name);
        SimRadioConfig config = SmallRadio();
        if (c.setup)
            c.setup(config);
        Start(config);
        // Data and end frames belong inside a write, so those cases open one first and check its
        // FB.
        if (c.inWrite)
            Run({{kWrite, Hex("FB")}});
        Exchange(c.bytes);
        std::vector<SimViolation> expected;
        if (c.expected)
            expected.push_back(*c.expected);
        EXPECT_EQ(radio->Log().Kinds(), expected) << radio->Log().Describe();
    }
}

// A request for model 00 00 is logged with model 0. The line speed reads 0 over TCP, and the
// connection field is 0 on the serial line and 1 for the single TCP connection.
TEST_P(SimRadioTest, LogsEachRequestWithItsModelSpeedAndConnection)
{
    Start();
    Run({{Hex("FE FE EE EF E0 00 00 00 00 FD"), kIdentified}, {Command("82", "563412070325"), Answer("83")}});
    const auto& requests = radio->Log().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].command, 0xE0);
    EXPECT_EQ(requests[0].model, 0);
    EXPECT_EQ(requests[0].subCode, 0);
    EXPECT_EQ(requests[1].command, 0xE8);
    EXPECT_EQ(requests[1].code, 0x82);
    EXPECT_EQ(requests[1].model, 0x3500);
    EXPECT_EQ(requests[1].payload, Ascii("563412070325"));
    EXPECT_EQ(requests[1].lineSpeed, Serial() ? 9600 : 0);
    EXPECT_EQ(requests[1].connection, Serial() ? 0 : 1);
    ExpectNoViolations();
}

// chunkMax 5 makes the radio write at most 5 bytes at a time, at points chosen from seed 7.
// Reading once per virtual millisecond must give at least size/5 non-empty reads, and the pieces
// must join into the exact stream, echo first on serial.
TEST_P(SimRadioTest, WritesInRandomChunksThatReassemble)
{
    SimRadioConfig config = SmallRadio();
    config.chunkSeed = 7;
    config.chunkMax = 5;
    Start(config);
    computer->Send(kRead);
    Bytes all;
    int chunks = 0;
    for (int ms = 0; ms < 200; ++ms) {
        clock.AdvanceBy(1);
        const Bytes got = computer->Receive();
        chunks += got.empty() ? 0 : 1;
        all = all + got;
    }
    const Bytes expected = kData0 + kData1 + EndOfRead("02");
    EXPECT_EQ(all, Serial() ? kRead + expected : expected);
    EXPECT_GE(chunks, static_cast<int>(all.size() / 5));
    ExpectNoViolations();
}

// After the end-of-service read, the radio reboots for 500 virtual ms. On serial it stays silent
// while the cable echo still passes, which Run checks. Over TCP the read ends otherwise than with
// EAGAIN, because the connection is over, and new connects are refused. After 500 ms more, a new
// connection is answered again.
TEST_P(SimRadioTest, RebootsAfterTheEndOfServiceRead)
{
    SimRadioConfig config = SmallRadio();
    config.rebootMs = 500;
    Start(config);
    Run({{Command("02", "01"), {}}});
    if (Serial()) {
        Run({{kIdentify, {}}}); // silent while it reboots; the cable still echoes
    } else {
        clock.AdvanceBy(5);
        EXPECT_TRUE(computer->Receive().empty());
        EXPECT_NE(computer->lastError, EAGAIN) << "the connection ends";
        computer = std::make_unique<Computer>(*radio);
        EXPECT_LT(computer->Fd(), 0) << "connects are refused";
    }
    clock.AdvanceBy(500);
    Reconnect();
    Run({{kIdentify, kIdentified}});
    ExpectNoViolations();
}

// A radio on a thread of its own answers in real time while the test's thread only waits:
// nothing advances the scheduler.
TEST_P(SimRadioTest, ARadioOnItsOwnThreadAnswersWithoutTheScheduler)
{
    radio = std::make_unique<SimRadio>(GetParam(), SmallRadio(), SimRadio::Pumping::OwnThread);
    ASSERT_TRUE(radio->IsReady());
    computer = std::make_unique<Computer>(*radio);
    ASSERT_GE(computer->Fd(), 0) << std::strerror(errno);
    computer->Send(kIdentify);
    Bytes got;
    const auto answered = [&] { return !std::ranges::search(got, kIdentified).empty(); };
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         !answered() && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const Bytes more = computer->Receive();
        got.insert(got.end(), more.begin(), more.end());
    }
    radio->Stop();
    EXPECT_TRUE(answered());
    EXPECT_TRUE(radio->Violations().empty()) << radio->Log().Describe();
}

INSTANTIATE_TEST_SUITE_P(Lines, SimRadioTest, TRANSPORTS);

// ---- the serial line ----

class SimRadioSerialTest : public SimRadioTest {};
// Cases that need a pseudo-terminal: line pacing, the cooked line, speeds, hang-ups and the device
// lock.
INSTANTIATE_TEST_SUITE_P(Serial, SimRadioSerialTest, ::testing::Values(Transport::Pty), TransportName);

// At 8N1 each byte costs 10 bit times, about 1.04 ms at 9600. So the 10-byte request's echo ends
// near 10.4 ms, and the 74 bytes of echo and 64-byte answer end near 77 ms; at 38400 everything
// ends near 19 ms. Reading every 1 ms needs the 1.5 ms tolerance.
TEST_P(SimRadioSerialTest, PacesBytesAtTheLineRateInVirtualTime)
{
    for (int baud : {9600, 38400}) {
        SCOPED_TRACE(baud);
        SimRadioConfig config = SmallRadio();
        config.lineSpeed = baud;
        config.paceAtLineSpeed = true;
        Start(config);
        computer->Send(kIdentify);
        const size_t total = kIdentify.size() + kIdentified.size();
        std::vector<uint32_t> arrivals; // virtual ms after sending, per byte
        // Each arriving byte is stamped with the millisecond in which it was read, for at most 200
        // ms.
        for (uint32_t ms = 1; ms <= 200 && arrivals.size() < total; ++ms) {
            clock.AdvanceBy(1);
            arrivals.insert(arrivals.end(), computer->Receive().size(), ms);
        }
        ASSERT_EQ(arrivals.size(), total);
        const double byteMs = 10000.0 / baud; // 8N1: 10 bits a byte
        // The echo comes as the radio hears the request; the answer follows at the same rate.
        EXPECT_NEAR(arrivals[kIdentify.size() - 1], kIdentify.size() * byteMs, 1.5);
        EXPECT_NEAR(arrivals.back(), total * byteMs, 1.5);
        ExpectNoViolations();
    }
}

TEST_P(SimRadioSerialTest, ReportsAFrameSentBeforeTheEchoOfEarlierBytesWasRead)
{
    Start();
    computer->Send(kIdentify);
    // The second identify goes out while the first one's echo and answer are still unread, and the
    // radio reports it.
    clock.AdvanceBy(20); // echo and answer wait unread
    Exchange(kIdentify);
    EXPECT_TRUE(radio->Log().Has(SimViolation::UnechoedBytes)) << radio->Log().Describe();

    // Data frames may run up to 128 echo bytes ahead; anything else waits for all of them.
    Start();
    Run({{kWrite, Hex("FB")}});
    computer->Send(kOne);
    clock.AdvanceBy(20);
    computer->Send(kOne);
    clock.AdvanceBy(20);
    EXPECT_TRUE(radio->Violations().empty()) << radio->Log().Describe();
    Exchange(EndOfWrite("02"));
    EXPECT_EQ(radio->Log().Kinds(), std::vector{SimViolation::UnechoedBytes});
}

TEST_P(SimRadioSerialTest, ReportsACookedLineAndDoesNotBounceItsEchoForEver)
{
    Start();
    radio->Pty()->Pair().ResetSlaveTermios(); // as if the computer had not made its line raw
    computer->Send(kIdentify);
    // Real polling on the master gives the kernel time to echo, while virtual time drives the
    // radio: 20 rounds of 10 ms each.
    for (int round = 0; round < 20; ++round) { // the line discipline echoes in the kernel's own time
        pollfd p{radio->Pty()->Pair().Master(), POLLIN, 0};
        poll(&p, 1, 10);
        clock.AdvanceBy(10);
    }
    EXPECT_TRUE(radio->Log().Has(SimViolation::LineNotRaw)) << radio->Log().Describe();
    // The line discipline echoes the answer back (mangled); the radio must not echo that again.
    EXPECT_GT(radio->BytesReceived(), kIdentify.size());
    EXPECT_LT(radio->BytesReceived(), kIdentify.size() + 2 * kIdentified.size());
}

TEST_P(SimRadioSerialTest, HearsOnlyBytesAtItsOwnSpeedButTheCableStillEchoes)
{
    SimRadioConfig config = SmallRadio();
    // With enforceSpeed, bytes at a speed other than the radio's count as noise (all 10 of the
    // request here) and get no answer, although the echo still comes.
    config.enforceSpeed = true;
    Start(config);
    computer->SetSpeed(B38400);
    Run({{kIdentify, {}}});
    EXPECT_EQ(radio->NoiseBytes(), kIdentify.size());
    computer->SetSpeed(B9600);
    // Command 01 "09" moves the radio to 38400 from its next byte, so a 9600 identify after it
    // goes unheard until the computer switches too.
    Run({{kIdentify, kIdentified}, {Command("01", "09"), {}}}); // switch to 38400 from the next byte
    Run({{kIdentify, {}}});
    computer->SetSpeed(B38400);
    Run({{kIdentify, kIdentified}});
    EXPECT_EQ(radio->Speed(), 38400);
    ExpectNoViolations();
}

TEST_P(SimRadioSerialTest, HangsUpBeingBusyOrMissing)
{
    Start();
    // After a hang-up the read returns end of stream, a write fails with EIO, and the device
    // cannot be opened again.
    radio->AddFault({.on = On::Byte, .nth = 3, .action = Do::HangUp}); // pulled mid-frame
    Exchange(kIdentify);
    EXPECT_EQ(computer->lastError, 0) << "a hung-up line reads as its end";
    const uint8_t byte = 0xFE;
    EXPECT_EQ(write(computer->Fd(), &byte, 1), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_LT(open(radio->DevicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK), 0);

    Start();
    // While the radio holds its lock on the device, a non-blocking exclusive flock on the
    // computer's descriptor fails; it succeeds once the lock is released.
    ASSERT_TRUE(radio->Pty()->HoldLock());
    EXPECT_NE(flock(computer->Fd(), LOCK_EX | LOCK_NB), 0) << "the port is busy";
    radio->Pty()->ReleaseLock();
    EXPECT_EQ(flock(computer->Fd(), LOCK_EX | LOCK_NB), 0);

    EXPECT_NE(access(testing_support::SimRadioPtyLink::MissingPath().c_str(), F_OK), 0);
}

// ---- the network ----

class SimRadioNetworkTest : public SimRadioTest {};
INSTANTIATE_TEST_SUITE_P(Network, SimRadioNetworkTest, ::testing::Values(Transport::Tcp), TransportName);

// A connect that has not finished within `waitMs` of real time.
bool ConnectHangs(int port, int waitMs)
{
    // Hanging means the non-blocking connect reports EINPROGRESS and does not become writable
    // within waitMs; an immediate success or failure does not count.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool pending = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && errno == EINPROGRESS;
    pollfd p{fd, POLLOUT, 0};
    const bool hangs = pending && poll(&p, 1, waitMs) == 0;
    close(fd);
    return hangs;
}

TEST_P(SimRadioNetworkTest, RefusesOrHangsConnectsOnRequest)
{
    Start();
    // Refuse makes the connect fail with ECONNREFUSED, leaving Fd() at -1; MakeConnectsPending
    // then keeps the handshake unfinished for 200 ms of real time.
    radio->Tcp()->Refuse();
    Computer refused(*radio);
    EXPECT_LT(refused.Fd(), 0);
    EXPECT_EQ(errno, ECONNREFUSED);

    Start();
    ASSERT_TRUE(radio->Tcp()->MakeConnectsPending());
    EXPECT_TRUE(ConnectHangs(radio->Port(), 200));
}

TEST_P(SimRadioNetworkTest, ClosesOrResetsTheConnectionAtATrigger)
{
    Start();
    // A Close rule on the first connection ends it at once: the read sees end of stream, and the
    // next connection is served, making two. A Reset rule on the first incoming data frame resets
    // the connection, which shows as ECONNRESET.
    radio->AddFault({.on = On::Connection, .nth = 1, .action = Do::Close});
    EXPECT_TRUE(Exchange({}, 5).empty());
    EXPECT_EQ(computer->lastError, 0) << "end of stream";
    Reconnect(); // the second connection is served
    Run({{kIdentify, kIdentified}});
    EXPECT_EQ(radio->Connections(), 2);

    Start();
    radio->AddFault({.on = On::DataIn, .nth = 1, .action = Do::Reset});
    Run({{kWrite, Hex("FB")}, {kOne, {}}});
    EXPECT_EQ(computer->lastError, ECONNRESET);
}

TEST_P(SimRadioNetworkTest, ServesOneConnectionAtATimeAndSeesTheComputerClose)
{
    Start();
    EXPECT_GE(radio->Port(), 1024); // the port setting accepts no lower number
    Run({{kIdentify, kIdentified}});
    // The second client's request waits while the first connection is open. When the first closes
    // mid-frame, the radio counts one end of file and logs the unended frame, then answers the
    // queued request on the second connection with no echo.
    Computer second(*radio);
    second.Send(kIdentify);
    clock.AdvanceBy(20);
    EXPECT_TRUE(second.Receive().empty()) << "waits while the first is open";
    computer->Send(Hex("FE FE EE EF E0 35")); // a frame the computer never ends
    computer->Close();
    clock.AdvanceBy(20);
    EXPECT_EQ(second.Receive(), kIdentified);
    EXPECT_EQ(radio->EndOfFileCount(), 1);
    EXPECT_EQ(radio->Connections(), 2);
    EXPECT_EQ(radio->Log().Kinds(), std::vector{SimViolation::FrameNotEnded});
}

} // namespace
