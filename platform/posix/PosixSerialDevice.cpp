/*
 * Drives a tty through termios to implement the serial device. Open() takes a non-blocking
 * descriptor and then claims an exclusive flock on it. Configure() rewrites the device's current
 * termios with ApplyLine() and reads it back, and SameLine() compares the two. Read() and Write()
 * never wait. Every failure stores its text through Fail() for ErrorText(); Read() and Write()
 * then answer kFailed. Close() drops queued output before closing, so the close does not wait for
 * it.
 */
#include "platform/posix/PosixSerialDevice.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

struct SpeedCode {
    int baud;
    speed_t code;
};

// Only the bauds listed here are accepted: any other, such as 14400, makes SpeedFor() answer
// nullopt and Configure() fail.
constexpr std::array kSpeeds{
    SpeedCode{50, B50},         SpeedCode{75, B75},         SpeedCode{110, B110},       SpeedCode{134, B134},
    SpeedCode{150, B150},       SpeedCode{200, B200},       SpeedCode{300, B300},       SpeedCode{600, B600},
    SpeedCode{1200, B1200},     SpeedCode{1800, B1800},     SpeedCode{2400, B2400},     SpeedCode{4800, B4800},
    SpeedCode{9600, B9600},     SpeedCode{19200, B19200},   SpeedCode{38400, B38400},   SpeedCode{57600, B57600},
    SpeedCode{115200, B115200}, SpeedCode{230400, B230400}, SpeedCode{460800, B460800}, SpeedCode{921600, B921600},
};

// Indexed by dataBits - 5: 8 data bits gives index 3, which is CS8.
constexpr std::array<tcflag_t, 4> kSizeFlags{CS5, CS6, CS7, CS8}; // 5 to 8 data bits

std::optional<speed_t> SpeedFor(int baud)
{
    const auto it = std::find_if(kSpeeds.begin(), kSpeeds.end(), [baud](const SpeedCode& s) { return s.baud == baud; });
    return it == kSpeeds.end() ? std::nullopt : std::optional(it->code);
}

// Parity::None falls to the default and adds no bits.
tcflag_t ParityFlags(LineSettings::Parity parity)
{
    switch (parity) {
    case LineSettings::Parity::Even: return PARENB;
    case LineSettings::Parity::Odd: return PARENB | PARODD;
    default: return 0;
    }
}

// The fields the line depends on; a driver that silently keeps an old value shows up here.
bool SameLine(const termios& a, const termios& b)
{
    // Only these control bits are compared, so other c_cflag bits a driver sets on its own do not
    // count as a mismatch; the input, output and local flag words must match whole.
    constexpr tcflag_t kControl = CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS | CLOCAL | CREAD;
    return cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b) &&
           (a.c_cflag & kControl) == (b.c_cflag & kControl) && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
           a.c_lflag == b.c_lflag && a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

std::string GroupName(gid_t gid)
{
    // A lookup that fails or finds no group answers the numeric id, for example "20"; a record
    // that does not fit in these 16384 bytes also counts as failed.
    std::vector<char> scratch(16384);
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &entry, scratch.data(), scratch.size(), &found) != 0 || !found)
        return std::to_string(gid);
    return found->gr_name;
}

// A device that exists but is not ours to open: name the group that may use it, which is
// how serial devices are handed out ("dialout" on most systems).
std::string AccessDeniedText(const std::string& path)
{
    std::string text = "permission denied";
    struct stat st {};
    // The hint is added only when the group may both read and write: mode 0660 gets it, 0640 does
    // not.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP))
        text += "; the group \"" + GroupName(st.st_gid) + "\" grants access (join it, then log in again)";
    return text;
}

std::string OpenFailureText(const std::string& path, int error)
{
    switch (error) {
    case ENOENT: return "no such device";
    case EACCES:
    case EPERM: return AccessDeniedText(path);
    case EBUSY: return "in use by another program";
    default: return std::strerror(error);
    }
}

// EINTR counts with EAGAIN: an interrupted call did nothing, and the caller's next call tries
// again.
bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

// A device without modem lines (a pseudo-terminal) answers ENOTTY or EINVAL.
bool SetModemBit(int fd, bool on, int bit)
{
    // TIOCMBIS raises the bit and TIOCMBIC drops it.
    return ::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bit) == 0 || errno == ENOTTY || errno == EINVAL;
}

} // namespace

PosixSerialDevice::~PosixSerialDevice() { Close(); }

std::string PosixSerialDevice::PermissionText(const std::string& path) { return AccessDeniedText(path); }

bool PosixSerialDevice::Open(const std::string& path)
{
    // Reopening first closes the previous descriptor, which also releases its lock.
    Close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Fail(OpenFailureText(path, errno));
    // The lock is tried without waiting: EWOULDBLOCK means another open descriptor holds it. The
    // new descriptor is closed on any failure, so fd_ stays -1.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return Fail(error == EWOULDBLOCK ? "in use by another program" : std::strerror(error));
    }
    fd_ = fd;
    // A successful open clears the text of an earlier failure.
    error_.clear();
    return true;
}

bool PosixSerialDevice::ApplyLine(termios& settings, const LineSettings& line)
{
    const auto speed = SpeedFor(line.baud);
    // Both values are checked before `settings` is touched, so a refusal leaves it as it was.
    if (!speed || line.dataBits < 5 || line.dataBits > 8)
        return false;
    ::cfmakeraw(&settings);
    // The size, stop and parity bits are cleared before the chosen ones are added, so no bits left
    // from the device's old line stay behind.
    settings.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CRTSCTS);
    settings.c_cflag |= CLOCAL | CREAD | kSizeFlags[static_cast<size_t>(line.dataBits - 5)] | ParityFlags(line.parity);
    // Any stopBits value other than 2 gives one stop bit.
    if (line.stopBits == 2)
        settings.c_cflag |= CSTOPB;
    settings.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    // Parity checking on input is enabled only when the line has parity.
    if (line.parity != LineSettings::Parity::None)
        settings.c_iflag |= INPCK;
    // VMIN 0 and VTIME 0: read() returns at once with whatever is waiting, possibly nothing.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, *speed);
    ::cfsetospeed(&settings, *speed);
    return true;
}

bool PosixSerialDevice::Configure(const LineSettings& line)
{
    termios wanted{};
    // Starts from the device's current settings, so the fields that ApplyLine() leaves alone keep
    // their values; tcgetattr() fails on a descriptor that is not a terminal.
    if (!IsOpen() || ::tcgetattr(fd_, &wanted) != 0)
        return Fail(IsOpen() ? std::string("not a serial device: ") + std::strerror(errno) : "not open");
    if (!ApplyLine(wanted, line))
        return Fail("the speed " + std::to_string(line.baud) + " or the data bits " + std::to_string(line.dataBits) +
                    " are not supported");
    // tcsetattr() succeeds when any one change took effect, so only the read-back tells.
    termios taken{};
    // TCSANOW applies the settings at once, without waiting for queued output to drain.
    if (::tcsetattr(fd_, TCSANOW, &wanted) != 0 || ::tcgetattr(fd_, &taken) != 0)
        return Fail(std::string("the line settings were refused: ") + std::strerror(errno));
    if (!SameLine(wanted, taken))
        return Fail("the device did not take the line settings");
    return true;
}

bool PosixSerialDevice::SetControlLines(bool dtr, bool rts)
{
    // DTR is set before RTS; when setting DTR fails, RTS is left as it was.
    if (IsOpen() && SetModemBit(fd_, dtr, TIOCM_DTR) && SetModemBit(fd_, rts, TIOCM_RTS))
        return true;
    return Fail(IsOpen() ? std::string("cannot set the modem lines: ") + std::strerror(errno) : "not open");
}

void PosixSerialDevice::Flush()
{
    // Does nothing when the device is closed.
    if (IsOpen())
        ::tcflush(fd_, TCIOFLUSH);
}

void PosixSerialDevice::Close()
{
    if (fd_ >= 0) {
        // A UART's close waits until its output has gone (up to 30 s on a stalled line):
        // whatever is still queued when we close is not wanted any more.
        ::tcflush(fd_, TCOFLUSH);
        ::close(fd_); // releases the flock too
    }
    fd_ = -1;
}

int PosixSerialDevice::Read(uint8_t* buffer, int n)
{
    if (!IsOpen() || n <= 0)
        return 0;
    const ssize_t got = ::read(fd_, buffer, static_cast<size_t>(n));
    if (got > 0)
        return static_cast<int>(got);
    // With VMIN and VTIME at 0, no data can show up as either 0 bytes or EAGAIN, so both take the
    // hang-up check.
    if (got == 0 || WouldBlock(errno)) {
        // A raw line reads nothing both when nothing waits and when it has hung up (a
        // pulled adapter, a closed pseudo-terminal master): only the hang-up flag tells.
        if (!HungUp())
            return 0;
        Fail("the line hung up");
        return kFailed;
    }
    Fail(std::strerror(errno));
    return kFailed;
}

bool PosixSerialDevice::HungUp() const
{
    pollfd line{fd_, POLLIN, 0};
    // The zero timeout only inspects the descriptor; any of the three flags counts as hung up.
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

int PosixSerialDevice::Write(const uint8_t* bytes, int n)
{
    if (!IsOpen())
        return kFailed;
    if (n <= 0)
        return 0;
    const ssize_t put = ::write(fd_, bytes, static_cast<size_t>(n));
    // A write can be partial, for example 40 of 64 bytes; the caller must send the rest later.
    if (put >= 0)
        return static_cast<int>(put);
    if (WouldBlock(errno))
        return 0;
    Fail(std::strerror(errno));
    return kFailed;
}

int PosixSerialDevice::QueueCount(unsigned long request) const
{
    int count = 0;
    // A closed device or a failing ioctl answers 0, and a negative count is clamped to 0.
    return IsOpen() && ::ioctl(fd_, request, &count) == 0 ? std::max(count, 0) : 0;
}

int PosixSerialDevice::InQueueCount() const { return QueueCount(FIONREAD); }

int PosixSerialDevice::OutQueueCount() const { return QueueCount(TIOCOUTQ); }

bool PosixSerialDevice::Fail(std::string reason)
{
    // Returns false so that a bool method can return the call directly.
    error_ = std::move(reason);
    return false;
}

} // namespace platform
