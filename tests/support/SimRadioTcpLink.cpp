#include "tests/support/SimRadioTcpLink.h"

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr int kProbeMs = 100;    // real time a loopback handshake needs at most
constexpr int kMostBlockers = 8; // the queue of a backlog of 1 is full after 2 on Linux

sockaddr_in Loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

} // namespace

SimRadioTcpLink::SimRadioTcpLink() { Listen(SOMAXCONN); }

SimRadioTcpLink::~SimRadioTcpLink()
{
    CloseFd(connection_);
    for (int& fd : blockers_)
        CloseFd(fd);
    CloseFd(listener_);
}

bool SimRadioTcpLink::Listen(int backlog)
{
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    sockaddr_in address = Loopback(port_);
    socklen_t length = sizeof address;
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(listener_, backlog) != 0
        || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        CloseFd(listener_);
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

void SimRadioTcpLink::Refuse()
{
    CloseFd(listener_);
    accepting_ = false;
}

bool SimRadioTcpLink::MakeConnectsPending()
{
    if (listener_ < 0 || listen(listener_, 1) != 0)
        return false;
    accepting_ = false;
    const sockaddr_in address = Loopback(port_);
    for (int i = 0; i < kMostBlockers; ++i) {
        int probe = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const auto* to = reinterpret_cast<const sockaddr*>(&address);
        if (probe < 0 || (connect(probe, to, sizeof address) != 0 && errno != EINPROGRESS)) {
            CloseFd(probe);
            return false;
        }
        pollfd p{probe, POLLOUT, 0};
        if (poll(&p, 1, kProbeMs) == 0) { // this one hangs: so will the computer's
            CloseFd(probe);
            return true;
        }
        blockers_.push_back(probe);
    }
    return false;
}

bool SimRadioTcpLink::Accept()
{
    if (connection_ >= 0 || listener_ < 0 || !accepting_)
        return false;
    connection_ = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (connection_ < 0)
        return false;
    const int on = 1;
    setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return true;
}

int SimRadioTcpLink::Read(uint8_t* buffer, size_t n)
{
    if (connection_ < 0)
        return 0;
    const ssize_t got = recv(connection_, buffer, n, MSG_DONTWAIT);
    if (got > 0) {
        // Acknowledge at once: a sender with Nagle's algorithm on holds its next small
        // write until this ACK, which would otherwise come after 40 ms of real time,
        // while the test's virtual time runs on.
        const int on = 1;
        setsockopt(connection_, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        return static_cast<int>(got);
    }
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    CloseFd(connection_); // end of file, or reset by the computer
    return -1;
}

size_t SimRadioTcpLink::Write(std::span<const uint8_t> bytes)
{
    if (connection_ < 0)
        return bytes.size();
    const ssize_t put = send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put >= 0)
        return static_cast<size_t>(put);
    // A broken connection loses the bytes; the next read reports the end.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : bytes.size();
}

SimRadioCore::LineState SimRadioTcpLink::State(int radioSpeed) const
{
    SimRadioCore::LineState line;
    line.tcp = true;
    line.speed = radioSpeed;
    return line;
}

void SimRadioTcpLink::Carry(SimRadioControl control)
{
    if (control != SimRadioControl::None)
        Drop(control != SimRadioControl::Close);
}

void SimRadioTcpLink::Drop(bool reset)
{
    if (connection_ >= 0 && reset) {
        const linger hard{1, 0}; // close with RST instead of FIN
        setsockopt(connection_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    CloseFd(connection_);
}

void SimRadioTcpLink::Suspend(bool suspended)
{
    if (suspended) {
        Drop(true);
        CloseFd(listener_);
    } else if (accepting_ && listener_ < 0) {
        Listen(SOMAXCONN);
    }
}

std::vector<int> SimRadioTcpLink::Descriptors() const
{
    std::vector<int> fds;
    for (int fd : {listener_, connection_})
        if (fd >= 0)
            fds.push_back(fd);
    return fds;
}

} // namespace testing_support
