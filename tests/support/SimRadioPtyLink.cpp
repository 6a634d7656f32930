/*
 * Carries the simulated radio's serial side over a pseudo-terminal master. Reads and writes never
 * block, and State reads the slave's termios to report the speed, the unread bytes, the echo and
 * the flags that keep the line from being raw. HoldLock takes an exclusive flock on the slave path
 * so the port looks busy, and the destructor gives it up. Any line control the core asks for hangs
 * up the pair.
 */
#include "tests/support/SimRadioPtyLink.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace testing_support {
namespace {

int BaudOf(speed_t speed)
{
    static constexpr struct {
        speed_t code;
        int baud;
    } kSpeeds[] = {{B1200, 1200},   {B2400, 2400},   {B4800, 4800},     {B9600, 9600},
                   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},   {B115200, 115200},
                   {B230400, 230400}};
    // A speed code not in the table gives 0, which the core takes as an unknown speed.
    for (const auto& s : kSpeeds)
        if (s.code == speed)
            return s.baud;
    return 0;
}

// The flags that make a line discipline change, swallow or echo bytes.
std::string NotRawFlags(const termios& t)
{
    static constexpr struct {
        tcflag_t termios::*field;
        tcflag_t flag;
        const char* name;
    } kFlags[] = {{&termios::c_lflag, ICANON, "ICANON"}, {&termios::c_lflag, ECHO, "ECHO"},
                  {&termios::c_lflag, ISIG, "ISIG"},     {&termios::c_lflag, IEXTEN, "IEXTEN"},
                  {&termios::c_iflag, ICRNL, "ICRNL"},   {&termios::c_iflag, INLCR, "INLCR"},
                  {&termios::c_iflag, IGNCR, "IGNCR"},   {&termios::c_iflag, ISTRIP, "ISTRIP"},
                  {&termios::c_iflag, IXON, "IXON"},     {&termios::c_iflag, IXOFF, "IXOFF"},
                  {&termios::c_iflag, PARMRK, "PARMRK"}, {&termios::c_oflag, OPOST, "OPOST"}};
    std::string names;
    // Each flag that is set adds its name, separated by spaces, so a fully raw line gives an empty
    // string.
    for (const auto& f : kFlags)
        if ((t.*f.field & f.flag) != 0)
            names += names.empty() ? f.name : std::string(" ") + f.name;
    return names;
}

} // namespace

SimRadioPtyLink::~SimRadioPtyLink() { ReleaseLock(); }

bool SimRadioPtyLink::HoldLock()
{
    // Drops any earlier lock first. A failed open, or a lock held elsewhere, leaves no descriptor
    // open and answers false.
    ReleaseLock();
    lockFd_ = open(pair_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (lockFd_ >= 0 && flock(lockFd_, LOCK_EX | LOCK_NB) == 0)
        return true;
    ReleaseLock();
    return false;
}

void SimRadioPtyLink::ReleaseLock()
{
    if (lockFd_ >= 0)
        close(lockFd_);
    lockFd_ = -1;
}

int SimRadioPtyLink::Read(uint8_t* buffer, size_t n)
{
    if (!pair_.IsOpen())
        return 0;
    // EAGAIN: nothing waits; EIO: nobody holds the slave. Both read as "no data".
    const ssize_t got = read(pair_.Master(), buffer, n);
    return got > 0 ? static_cast<int>(got) : 0;
}

size_t SimRadioPtyLink::Write(std::span<const uint8_t> bytes)
{
    if (!pair_.IsOpen())
        return bytes.size();
    const ssize_t put = write(pair_.Master(), bytes.data(), bytes.size());
    if (put >= 0)
        return static_cast<size_t>(put);
    // Only EAGAIN and EINTR mean try later. Any other error counts all the bytes as taken, so they
    // are lost as on an unplugged cable.
    return errno == EAGAIN || errno == EINTR ? 0 : bytes.size();
}

SimRadioCore::LineState SimRadioPtyLink::State(int radioSpeed) const
{
    SimRadioCore::LineState line;
    line.speed = radioSpeed;
    if (!pair_.IsOpen())
        return line;
    const termios t = pair_.SlaveTermios();
    // The speed reported is the output speed the computer set on the slave, not the radio's own.
    line.speed = BaudOf(cfgetospeed(&t));
    line.unreadByPeer = pair_.SlaveUnread();
    line.peerEchoes = (t.c_lflag & ECHO) != 0;
    line.notRaw = NotRawFlags(t);
    return line;
}

void SimRadioPtyLink::Carry(SimRadioControl control)
{
    if (control != SimRadioControl::None)
        HangUp(); // a serial cable has no connection to close or reset: it is pulled
}

std::vector<int> SimRadioPtyLink::Descriptors() const
{
    if (!pair_.IsOpen())
        return {};
    return {pair_.Master()};
}

} // namespace testing_support
