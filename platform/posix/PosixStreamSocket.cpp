/*
 * Implements the non-blocking TCP socket over BSD sockets. Connect() checks the address, makes the
 * socket and starts the connect, which leaves state_ Pending or Connected. PollConnect() then
 * settles a pending connect through writability and SO_ERROR. Close() sets state_ to Failed, so a
 * closed socket always reports Failed. Send() and Receive() answer 0 when the call would block and
 * kFailed through FailIo() on hard errors.
 */
#include "platform/posix/PosixStreamSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

} // namespace

PosixStreamSocket::~PosixStreamSocket() { Close(); }

bool PosixStreamSocket::Connect(const std::string& address, uint16_t port)
{
    Close();
    error_.clear();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &peer.sin_addr) != 1)
        return Fail("not a dotted IPv4 address");
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return Fail(std::strerror(errno));
    const int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) {
        state_ = ConnectState::Connected;
        return true;
    }
    // An interrupted connect carries on in the background, so it is treated like EINPROGRESS and
    // settled by PollConnect().
    if (errno == EINPROGRESS || errno == EINTR) {
        state_ = ConnectState::Pending;
        return true;
    }
    // errno is saved first because Close() makes system calls that may change it.
    const int error = errno;
    Close();
    return Fail(std::strerror(error));
}

StreamSocket::ConnectState PosixStreamSocket::PollConnect()
{
    if (!IsOpen() || state_ != ConnectState::Pending)
        return state_;
    pollfd ready{fd_, POLLOUT, 0};
    // A zero timeout: when nothing is ready, or poll() fails, the connect stays Pending.
    if (::poll(&ready, 1, 0) <= 0)
        return state_;
    int error = 0;
    socklen_t length = sizeof error;
    // When getsockopt() itself fails, its errno is reported as the connect's error.
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error == 0)
        return state_ = ConnectState::Connected;
    // Close() has already set state_ to Failed, which is what gets returned.
    Close();
    Fail(std::strerror(error));
    return state_;
}

void PosixStreamSocket::Close()
{
    if (fd_ >= 0) {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
    }
    fd_ = -1;
    state_ = ConnectState::Failed;
}

int PosixStreamSocket::Send(const uint8_t* bytes, int n)
{
    if (!IsOpen())
        return kFailed;
    if (n <= 0)
        return 0;
    // MSG_NOSIGNAL: a peer that has gone answers EPIPE instead of killing the process.
    const ssize_t put = ::send(fd_, bytes, static_cast<size_t>(n), MSG_NOSIGNAL);
    if (put >= 0)
        return static_cast<int>(put);
    return WouldBlock(errno) ? 0 : FailIo(std::strerror(errno));
}

int PosixStreamSocket::Receive(uint8_t* buffer, int n)
{
    if (!IsOpen() || n <= 0)
        return 0;
    const ssize_t got = ::recv(fd_, buffer, static_cast<size_t>(n), 0);
    if (got > 0)
        return static_cast<int>(got);
    // A read of 0 bytes means the peer has closed, so it is reported as kFailed.
    if (got == 0)
        return FailIo("the peer closed the connection");
    return WouldBlock(errno) ? 0 : FailIo(std::strerror(errno));
}

bool PosixStreamSocket::Fail(std::string reason)
{
    error_ = std::move(reason);
    return false;
}

int PosixStreamSocket::FailIo(std::string reason)
{
    Fail(std::move(reason));
    return kFailed;
}

} // namespace platform
