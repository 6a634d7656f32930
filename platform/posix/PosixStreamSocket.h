#pragma once
#include "platform/StreamSocket.h"

namespace platform {

// A non-blocking IPv4 TCP socket. Small frames go out at once (no Nagle delay): the
// radio answers within time-outs, and a peer may not rely on segment boundaries anyway.
class PosixStreamSocket final : public StreamSocket {
public:
    PosixStreamSocket() = default;
    ~PosixStreamSocket() override;
    PosixStreamSocket(const PosixStreamSocket&) = delete;
    PosixStreamSocket& operator=(const PosixStreamSocket&) = delete;

    bool Connect(const std::string& address, uint16_t port) override;
    ConnectState PollConnect() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }

    int Send(const uint8_t* bytes, int n) override;
    int Receive(uint8_t* buffer, int n) override;

    std::string ErrorText() const override { return error_; }

private:
    bool Fail(std::string reason);
    int FailIo(std::string reason);

    int fd_ = -1;
    ConnectState state_ = ConnectState::Failed;
    std::string error_;
};

} // namespace platform
