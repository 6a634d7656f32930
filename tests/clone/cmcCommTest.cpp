/*
 * Tests the cmcComm serial port object against three backends. One group checks how a line string
 * such as "9600,N,8,1" is parsed and applied to termios settings. Another opens a port that a
 * ComPortResolver maps to a pseudo-terminal, whose far end the test reads and writes. A fake
 * serial device stands in where the test needs modem lines or a device output queue. Writes only
 * leave when the ManualScheduler clock is advanced, so the tests step virtual time and read the
 * far end between steps. They also cover exclusive locking, error texts that name the device and
 * the reason, and ScanPorts.
 */
#include "clone/ComPortResolver.h"
#include "clone/cmcComm.h"
#include "platform/posix/PosixSerialDevice.h"
#include "tests/support/Bytes.h"
#include "tests/support/DescriptorIo.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using platform::LineSettings;
using testing_support::FakeSerialDevice;
using testing_support::ManualScheduler;
using testing_support::Pattern;
using testing_support::PtyPair;
using testing_support::ReadAvailable;
using testing_support::ReadExactly;
using testing_support::WriteAll;
using Parity = LineSettings::Parity;

// Takes what the port has, waiting (real time) for the pseudo-terminal to deliver.
std::vector<uint8_t> ReadPort(cmcComm& comm, size_t count)
{
    // Loops until `count` bytes arrive or two real seconds pass, sleeping 1 ms whenever Read
    // returns nothing. A short result then fails the comparison instead of hanging the test.
    std::vector<uint8_t> got;
    uint8_t chunk[256];
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        const int n = comm.Read(chunk, sizeof chunk);
        got.insert(got.end(), chunk, chunk + n);
        if (n == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return got;
}

// Holds the device as another program would.
bool TakeLock(const PtyPair& pty) { return ::flock(pty.HeldSlave(), LOCK_EX | LOCK_NB) == 0; }

// -- The line string, parsed and turned into termios settings (no device needed) --------

struct LineCase {
    // The text handed to cmcComm::ParseLine.
    const char* line;
    // The settings ParseLine must return, or nullopt when it must reject the line.
    std::optional<LineSettings> parsed;
    bool settable = true; // termios has a speed code for it
    // Expected CSIZE bits after ApplyLine; the default CS8 matches the 8-bit cases.
    tcflag_t size = CS8;
    tcflag_t stopAndParity = 0; // CSTOPB, PARENB, PARODD as expected
};

// Compares all four fields so EXPECT_TRUE can check a parse result against the expected settings.
bool operator==(const LineSettings& a, const LineSettings& b)
{
    return a.baud == b.baud && a.parity == b.parity && a.dataBits == b.dataBits && a.stopBits == b.stopBits;
}

class LineStringTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineStringTest, ParsesAndSetsTheLine)
{
    const LineCase& c = GetParam();
    const auto parsed = cmcComm::ParseLine(c.line);
    // Parsing must accept or reject exactly as the case says; a rejected line ends the case here.
    ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
    if (!parsed)
        return;
    EXPECT_TRUE(*parsed == *c.parsed);

    termios t{}; // a cooked terminal with hardware flow control: all of it must go
    t.c_iflag = ICRNL | IXON | IXOFF | IXANY | ISTRIP;
    t.c_oflag = OPOST | ONLCR;
    t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
    t.c_cflag = CRTSCTS | CS7 | PARENB;
    t.c_cc[VMIN] = 1;
    // ApplyLine returns false when termios has no speed code for the baud; the flag checks below
    // only run for lines it could set.
    ASSERT_EQ(platform::PosixSerialDevice::ApplyLine(t, *parsed), c.settable);
    if (!c.settable)
        return;
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARENB | PARODD), c.stopAndParity);
    EXPECT_EQ((t.c_iflag & INPCK) != 0, (c.stopAndParity & PARENB) != 0); // parity is checked when used
    // CLOCAL and CREAD must be set and CRTSCTS cleared, even though the starting settings had
    // hardware flow control on.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD | CRTSCTS), tcflag_t(CLOCAL | CREAD));
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | IXANY | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // VMIN and VTIME of zero make a read return at once with whatever is there, which the polling
    // Read relies on.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), cfgetispeed(&t));
}

// The cases show the parser's rules. Blanks around fields are trimmed and fields past the fourth
// are ignored. "1.5" stop bits become 2, 4 data bits become 5, and out-of-range 9 and 3 fall back
// to 8 and 1. X and an empty parity mean none, while M and s are rejected. A baud of zero, a
// negative or non-numeric baud, a missing stop field, and an empty string are all refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, LineStringTest,
    ::testing::Values(
        LineCase{"9600,N,8,1", LineSettings{9600, Parity::None, 8, 1}},
        LineCase{"38400,n,8,1", LineSettings{38400, Parity::None, 8, 1}},
        LineCase{"9600,E,7,2", LineSettings{9600, Parity::Even, 7, 2}, true, CS7, CSTOPB | PARENB},
        LineCase{"4800,o,6,1.5", LineSettings{4800, Parity::Odd, 6, 2}, true, CS6, CSTOPB | PARENB | PARODD},
        LineCase{" 1200 , N , 4 , 1 ", LineSettings{1200, Parity::None, 5, 1}, true, CS5},  // 4 bits: 5
        LineCase{"2400,X,9,3", LineSettings{2400, Parity::None, 8, 1}},                     // other letters: none
        LineCase{"9600,,8,1,extra", LineSettings{9600, Parity::None, 8, 1}},                 // empty parity: none
        LineCase{"12345,N,8,1", LineSettings{12345, Parity::None, 8, 1}, false},             // no speed code
        LineCase{"0,N,8,1", std::nullopt}, LineCase{"-9600,N,8,1", std::nullopt},           //
        LineCase{"abc", std::nullopt}, LineCase{"96OO,N,8,1", std::nullopt},                 //
        LineCase{"9600,M,8,1", std::nullopt}, LineCase{"9600,s,8,1", std::nullopt},         //
        LineCase{"9600,N,x,1", std::nullopt}, LineCase{"9600,N,8", std::nullopt},           //
        LineCase{"", std::nullopt}));

// -- The port on a pseudo-terminal ------------------------------------------------------------

// Installs a port map, and the operating system's devices, for the test's life.
class PortMapTest : public ::testing::Test {
protected:
    // The installed service is dropped before the resolver it was built from is replaced, so it
    // never outlives that resolver.
    void MapPorts(const std::string& overrideText)
    {
        installed.reset();
        resolver.emplace(ComPortResolver::Sources{overrideText});
        installed.emplace(*resolver);
    }

    // Virtual milliseconds starting at 0; only AdvanceBy moves time for the port's pumping.
    ManualScheduler clock{0};
    testing_support::ScopedPosixDevices posixDevices;
    std::optional<ComPortResolver> resolver;
    std::optional<PortResolverService::Scoped> installed;
};

class CommTest : public PortMapTest {
protected:
    // Without pseudo-terminals the whole fixture skips. Otherwise COM1 maps to the slave side, and
    // the test acts as the far end through the master.
    void SetUp() override
    {
        if (!PtyPair::Available())
            GTEST_SKIP() << "no pseudo-terminals here";
        ASSERT_TRUE(pty.IsOpen()) << "cannot make a pseudo-terminal";
        MapPorts("1=" + pty.SlavePath());
    }

    // Advances the virtual clock in pump periods until `count` bytes came, reading the far
    // end as it goes.
    std::vector<uint8_t> Drain(cmcComm& comm, size_t count)
    {
        // Each step advances 10 virtual ms and then reads the master with a short wait. The loop
        // stops on `count` bytes, on a failed port, or after ten real seconds.
        std::vector<uint8_t> got;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (got.size() < count && !comm.Failed() && std::chrono::steady_clock::now() < end) {
            clock.AdvanceBy(10);
            const auto more = ReadAvailable(pty.Master(), 5);
            got.insert(got.end(), more.begin(), more.end());
        }
        return got;
    }

    PtyPair pty;
    // Declared after pty, so it is destroyed first and closes the port while the pseudo-terminal
    // still exists.
    cmcComm comm;
};

struct OpenCase {
    const char* line;
    bool opens;
    // Text that ErrorText must contain when the open fails.
    const char* errorFragment;
    // Speed code expected in the slave's termios after a successful open.
    speed_t speed = B9600;
    bool twoStopBits = false;
};

class CommOpenTest : public CommTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(CommOpenTest, OpensAndConfiguresOrFailsNamingTheDevice)
{
    const OpenCase& c = GetParam();
    ASSERT_EQ(comm.Open(1, c.line), c.opens) << comm.ErrorText();
    EXPECT_EQ(comm.IsOpen(), c.opens);
    // The port number and the resolved device path are recorded even when the open fails.
    EXPECT_EQ(comm.PortNumber(), 1);
    EXPECT_EQ(comm.DevicePath(), pty.SlavePath());
    if (!c.opens) {
        EXPECT_NE(comm.ErrorText().find(pty.SlavePath()), std::string::npos) << comm.ErrorText();
        EXPECT_NE(comm.ErrorText().find(c.errorFragment), std::string::npos) << comm.ErrorText();
        cmcComm other; // a failed open leaves the device free
        EXPECT_TRUE(other.Open(1, "9600,N,8,1")) << other.ErrorText();
        return;
    }
    EXPECT_EQ(comm.ErrorText(), "");
    // Reads the settings back from the slave, so the checks reflect what the terminal actually
    // holds.
    const termios t = pty.SlaveTermios();
    EXPECT_EQ(cfgetospeed(&t), c.speed);
    EXPECT_EQ(cfgetispeed(&t), c.speed);
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.twoStopBits);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

// "0,N,8,1" and "abc" fail in parsing ("not usable"). "12345" parses but has no speed code ("not
// supported").
INSTANTIATE_TEST_SUITE_P(
    Lines, CommOpenTest,
    ::testing::Values(OpenCase{"9600,N,8,1", true, ""}, OpenCase{"38400,n,8,2", true, "", B38400, true},
                      // A pseudo-terminal keeps 8 bits without parity: the read-back catches it.
                      OpenCase{"9600,E,7,2", false, "did not take"}, OpenCase{"0,N,8,1", false, "not usable"},
                      OpenCase{"abc", false, "not usable"}, OpenCase{"12345,N,8,1", false, "not supported"}));

// What a pseudo-terminal cannot show: the modem lines, and a UART still shifting bytes out.
class CommDeviceTest : public PortMapTest {
protected:
    // Maps COM1 to a path that the fake serial device serves. The fake records the path, line,
    // modem lines and every write, and the test sets its output queue depth.
    void SetUp() override { MapPorts("1=/dev/ttyS9"); }

    testing_support::FakeDevices devices;
    // Shortcut to the fake's state; it is declared after `devices`, so it is bound once that
    // object exists.
    FakeSerialDevice::State& device = *devices.serial;
    cmcComm comm;
};

TEST_F(CommDeviceTest, SetsTheLineWithDtrOffAndRtsOn)
{
    ASSERT_TRUE(comm.Open(1, "38400,N,8,1")) << comm.ErrorText();
    EXPECT_EQ(device.path, "/dev/ttyS9");
    ASSERT_TRUE(device.line.has_value());
    EXPECT_TRUE(*device.line == (LineSettings{38400, Parity::None, 8, 1}));
    EXPECT_EQ(device.dtr, false);
    EXPECT_EQ(device.rts, true);
}

TEST_F(CommDeviceTest, WritesOnlyOnceTheDeviceOutputQueueHasDrained)
{
    ASSERT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText();
    // With 100 bytes still in the device's queue, nothing may be written. PendingOut then reports
    // 3000 queued plus those 100, that is 3100.
    device.outQueue = 100;
    const auto bytes = Pattern(3000);
    comm.Send(bytes.data(), 3000);
    clock.AdvanceBy(50);
    EXPECT_TRUE(device.writes.empty());
    EXPECT_EQ(comm.PendingOut(), 3100);
    device.outQueue = 0;
    // Once the device queue is empty, one 1024-byte chunk goes out per step.
    clock.AdvanceBy(10);
    ASSERT_EQ(device.writes.size(), 1u);
    device.outQueue = 1024; // shifting the chunk out
    clock.AdvanceBy(30);
    EXPECT_EQ(device.writes.size(), 1u);
    device.outQueue = 0;
    clock.AdvanceBy(20);
    // The 3000 bytes leave as 1024 + 1024 + 952, the last being 3000 - 2048.
    ASSERT_EQ(device.writes.size(), 3u);
    EXPECT_EQ(device.writes[0].size(), 1024u);
    EXPECT_EQ(device.writes[1].size(), 1024u);
    EXPECT_EQ(device.writes[2].size(), 952u);
    EXPECT_FALSE(comm.Failed());
}

TEST_F(CommTest, RawBytesPassUnchangedAndAreNotEchoed)
{
    ASSERT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText();
    // Line-discipline bytes: interrupt, line feed, carriage return, XON, XOFF, erase, and more.
    const std::vector<uint8_t> bytes = {0x03, 0x0A, 0x0D, 0x11, 0x13, 0x7F, 0xFF, 0x00, 0x04, 0x1A};
    ASSERT_TRUE(WriteAll(pty.Master(), bytes));
    EXPECT_EQ(ReadPort(comm, bytes.size()), bytes);
    EXPECT_TRUE(ReadAvailable(pty.Master(), 50).empty()); // nothing came back
    ASSERT_TRUE(WriteAll(pty.Master(), bytes));
    // Waits up to about 200 real ms for the second copy to arrive, then InQueueCount must report
    // exactly those ten bytes waiting to be read.
    for (int i = 0; i < 200 && comm.InQueueCount() < static_cast<int>(bytes.size()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(comm.InQueueCount(), static_cast<int>(bytes.size()));
}

TEST_F(CommTest, ASlowReaderGetsEveryByteOnceAndInOrder)
{
    ASSERT_TRUE(comm.Open(1, "38400,N,8,1")) << comm.ErrorText();
    const auto bytes = Pattern(103000);
    // Sent in two calls of 3000 and 100000 bytes, so ordering across calls is checked as well.
    comm.Send(bytes.data(), 3000);
    comm.Send(bytes.data() + 3000, 100000);
    clock.AdvanceBy(1000); // the far end reads nothing: the pseudo-terminal fills up
    // After one virtual second the output is stuck but not failed, because the write time-out at
    // 38400 baud is longer than that.
    EXPECT_GT(comm.PendingOut(), 0);
    EXPECT_FALSE(comm.Failed());
    EXPECT_EQ(Drain(comm, bytes.size()), bytes);
    EXPECT_FALSE(comm.Failed());
    EXPECT_EQ(comm.PendingOut(), 0);
}

// The device stops taking bytes: the write fails once nothing went out for the write
// time-out, 100000 / baud ms per byte plus 3000 ms, counted over the bytes last taken
// (they must still leave the line) and the waiting 1024-byte chunk.
class CommWriteTimeoutTest : public CommTest, public ::testing::WithParamInterface<std::pair<const char*, uint32_t>> {};

TEST_P(CommWriteTimeoutTest, FailsTheWriteAfterTheWriteTimeoutWithoutProgress)
{
    // msPerByte is 100000 / baud truncated: 10 for 9600 (10.4) and 2 for 38400 (2.6).
    const auto [line, msPerByte] = GetParam();
    ASSERT_TRUE(comm.Open(1, line)) << comm.ErrorText();
    const auto bytes = Pattern(100000);
    comm.Send(bytes.data(), static_cast<int>(bytes.size()));
    uint32_t lastProgress = clock.NowMs();
    int lastTaken = 0;
    // Steps 10 virtual ms at a time, up to 60 virtual seconds. It notes when PendingOut last
    // changed and how many bytes that change took.
    for (int pending = comm.PendingOut(); !comm.Failed() && clock.NowMs() < 60000;) {
        clock.AdvanceBy(10);
        if (comm.PendingOut() != pending) {
            lastProgress = clock.NowMs();
            lastTaken = pending - comm.PendingOut();
        }
        pending = comm.PendingOut();
    }
    ASSERT_TRUE(comm.Failed());
    // At failure more than one chunk is still waiting, so the failure came from lost progress, not
    // from the end of the data.
    EXPECT_GT(comm.PendingOut(), 1024);
    // For example, at 9600 baud after a 1024-byte chunk the time-out is 10 * (1024 + 1024) + 3000
    // = 23480 ms. The failure must come within one 10 ms step of it.
    const uint32_t timeoutMs = msPerByte * static_cast<uint32_t>(lastTaken + 1024) + 3000;
    EXPECT_GE(clock.NowMs() - lastProgress, timeoutMs);
    EXPECT_LT(clock.NowMs() - lastProgress, timeoutMs + 10);
}

INSTANTIATE_TEST_SUITE_P(Lines, CommWriteTimeoutTest,
                         ::testing::Values(std::pair{"9600,N,8,1", 10u}, std::pair{"38400,N,8,1", 2u}));

TEST_F(CommTest, AHungUpLineFailsTheWriteUntilClosed)
{
    ASSERT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText();
    const auto bytes = Pattern(3000);
    comm.Send(bytes.data(), 1000);
    ASSERT_EQ(ReadExactly(pty.Master(), 1000), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1000));
    // Closes the test's side of the pseudo-terminal, hanging the line up under the open port.
    pty.Close();
    comm.Send(bytes.data() + 1000, 2000);
    clock.AdvanceBy(50);
    EXPECT_TRUE(comm.Failed());
    uint8_t buffer[16];
    // A failed port reads nothing, and only Close clears the failure.
    EXPECT_EQ(comm.Read(buffer, sizeof buffer), 0);
    comm.Close();
    EXPECT_FALSE(comm.Failed());
    EXPECT_FALSE(comm.IsOpen());
}

TEST_F(CommTest, AClosedPortTakesNothingAndCountsNothing)
{
    ASSERT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText();
    comm.Close();
    const uint8_t bytes[] = {1, 2, 3};
    // Send on a closed port is ignored: nothing is counted and nothing reaches the far end.
    comm.Send(bytes, 3);
    uint8_t buffer[4];
    EXPECT_EQ(comm.Read(buffer, 4), 0);
    EXPECT_EQ(comm.PendingOut(), 0);
    EXPECT_EQ(comm.InQueueCount(), 0);
    EXPECT_EQ(comm.OutQueueCount(), 0);
    EXPECT_TRUE(ReadAvailable(pty.Master(), 20).empty());
    EXPECT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText(); // the lock went with the close
}

TEST_F(CommTest, ThePortIsExclusive)
{
    ASSERT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText();
    cmcComm second;
    EXPECT_FALSE(second.Open(1, "9600,N,8,1"));
    // The refusal names the device and says it is in use.
    EXPECT_NE(second.ErrorText().find(pty.SlavePath()), std::string::npos) << second.ErrorText();
    EXPECT_NE(second.ErrorText().find("in use"), std::string::npos) << second.ErrorText();
    EXPECT_FALSE(comm.Open(1, "9600,N,8,1")); // a second open of the same object
    ASSERT_TRUE(comm.IsOpen());               // keeps the first connection working
    const uint8_t bytes[] = {0xFE, 0xFE, 0xFD};
    comm.Send(bytes, 3);
    EXPECT_EQ(ReadExactly(pty.Master(), 3), std::vector<uint8_t>(bytes, bytes + 3));
}

TEST_F(CommTest, OpenFailuresSayWhichDeviceAndWhy)
{
    // The slave is locked as another program would hold it before any open, so port 1 must fail as
    // busy.
    ASSERT_TRUE(TakeLock(pty));
    // Port 2 points at a missing device and port 3 is not mapped at all, so its message can only
    // name COM3.
    MapPorts("1=" + pty.SlavePath() + ",2=/nonexistent/ttyUSB9");
    const struct {
        int port;
        std::string fragments[2];
    } cases[] = {
        {1, {pty.SlavePath(), "in use by another program"}},
        {2, {"/nonexistent/ttyUSB9", "no such device"}},
        {3, {"COM3", "no device has this number"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_FALSE(comm.Open(c.port, "9600,N,8,1"));
        EXPECT_FALSE(comm.IsOpen());
        for (const std::string& fragment : c.fragments)
            EXPECT_NE(comm.ErrorText().find(fragment), std::string::npos) << comm.ErrorText();
    }
}

// Runs `open` without the right to use `path`, which only its group may use: as the
// file's owner, or, for root (who ignores rights), as the user "nobody" outside the group
// "nogroup" that the file is handed to.
bool WithoutAccess(const std::filesystem::path& path, const std::function<void()>& open)
{
    // Numeric ids taken as the user "nobody" and the group "nogroup".
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    const bool root = ::geteuid() == 0;
    // The directory gets 0711 so the file can be reached but not listed, and the file gets 0060 so
    // only its group may read or write. An owner outside the group gets no rights, because the
    // owner bits apply to the owner. Any failed step returns false so the test skips instead of
    // asserting.
    if (::chmod(path.parent_path().c_str(), 0711) != 0 || ::chmod(path.c_str(), 0060) != 0 ||
        (root && (::chown(path.c_str(), 0, kNoGroup) != 0 || ::seteuid(kNobody) != 0)))
        return false;
    open();
    // Root's effective id is restored after the open; a failed restore also reports false.
    return !root || ::seteuid(0) == 0;
}

TEST_F(CommTest, APermissionFailureNamesTheGroupThatGrantsAccess)
{
    // A stand-in device file: some pseudo-terminal file systems do not enforce rights.
    const testing_support::TempFolder folder;
    // An empty ordinary file stands in for the device, so the file system really enforces the
    // rights.
    const std::string device = folder.Write("ttyUSB0", "").string();
    MapPorts("1=" + device);
    bool opened = true;
    if (!WithoutAccess(device, [&] { opened = comm.Open(1, "9600,N,8,1"); }))
        GTEST_SKIP() << "cannot take the rights away here";
    struct stat st {};
    ASSERT_EQ(::stat(device.c_str(), &st), 0);
    // The group is read after the open, since root's path hands the file to nogroup. The numeric
    // gid stands in when no group entry exists.
    const group* owner = ::getgrgid(st.st_gid);
    const std::string groupName = owner ? owner->gr_name : std::to_string(st.st_gid);
    EXPECT_FALSE(opened);
    EXPECT_NE(comm.ErrorText().find(device), std::string::npos) << comm.ErrorText();
    EXPECT_NE(comm.ErrorText().find("permission denied"), std::string::npos) << comm.ErrorText();
    EXPECT_NE(comm.ErrorText().find("\"" + groupName + "\" grants access"), std::string::npos) << comm.ErrorText();
}

TEST_F(CommTest, ScanPortsFindsThePortsThatOpen)
{
    PtyPair locked;
    ASSERT_TRUE(TakeLock(locked));
    MapPorts("1=" + pty.SlavePath() + ",2=/nonexistent/ttyUSB9,3=" + locked.SlavePath());
    // Pre-filled with 42, so the check shows ScanPorts replaces the list instead of appending to
    // it.
    std::vector<int> ports = {42};
    // Only port 1 opens: port 2's device is missing and port 3 is locked. The call returns true
    // because one port was found.
    EXPECT_TRUE(cmcComm::ScanPorts(ports));
    EXPECT_EQ(ports, std::vector<int>{1});
    EXPECT_TRUE(comm.Open(1, "9600,N,8,1")) << comm.ErrorText(); // the search closed what it opened

    MapPorts("9=/nonexistent/ttyUSB9");
    // With no port that opens, ScanPorts returns false and leaves the list empty.
    EXPECT_FALSE(cmcComm::ScanPorts(ports));
    EXPECT_TRUE(ports.empty());
}

TEST_F(CommTest, ScanPortsSaysWhyEachPresentPortWouldNotOpen)
{
    PtyPair locked;
    ASSERT_TRUE(TakeLock(locked));
    MapPorts("1=" + pty.SlavePath() + ",2=/nonexistent/ttyUSB9,3=" + locked.SlavePath());
    std::vector<int> ports;
    // A stale entry that ScanPorts must clear before it reports.
    std::vector<cmcComm::PortFailure> failures = {{"stale", "entry"}};
    EXPECT_TRUE(cmcComm::ScanPorts(ports, &failures));
    EXPECT_EQ(ports, std::vector<int>{1});
    // The missing device is no candidate; the busy one is named with the reason.
    ASSERT_EQ(failures.size(), 1u);
    // The label is the port name with the device path in parentheses.
    EXPECT_EQ(failures[0].label, "COM3 (" + locked.SlavePath() + ")");
    EXPECT_EQ(failures[0].reason, "in use by another program");
}

} // namespace
