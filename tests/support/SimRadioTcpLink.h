#pragma once
#include "tests/support/SimRadioLink.h"

namespace testing_support {

// The simulated radio behind a network bridge: a listener on 127.0.0.1 (ephemeral port)
// that serves one connection at a time. TCP has no echo and no line speed.
class SimRadioTcpLink final : public SimRadioLink {
public:
    SimRadioTcpLink();
    ~SimRadioTcpLink() override;
    SimRadioTcpLink(const SimRadioTcpLink&) = delete;
    SimRadioTcpLink& operator=(const SimRadioTcpLink&) = delete;

    bool IsListening() const { return listener_ >= 0; }
    int Port() const { return port_; }
    bool HasConnection() const { return connection_ >= 0; }

    // Closes the listener: connects are refused.
    void Refuse();
    // Lets connects hang: the listen queue is filled with connections that are never
    // accepted, so the kernel drops every further SYN. False when it could not be set up.
    bool MakeConnectsPending();

    bool Accept() override;
    int Read(uint8_t* buffer, size_t n) override;
    size_t Write(std::span<const uint8_t> bytes) override;
    SimRadioCore::LineState State(int radioSpeed) const override;
    void Carry(SimRadioControl control) override;
    void Suspend(bool suspended) override;
    std::vector<int> Descriptors() const override;

private:
    bool Listen(int backlog);
    void Drop(bool reset);

    int listener_ = -1;
    int connection_ = -1;
    std::vector<int> blockers_; // the never-accepted connections of MakeConnectsPending
    int port_ = 0;
    bool accepting_ = true;
};

} // namespace testing_support
