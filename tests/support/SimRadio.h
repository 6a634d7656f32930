#pragma once
#include "tests/support/SimRadioCore.h"
#include "tests/support/SimRadioPtyLink.h"
#include "tests/support/SimRadioTcpLink.h"

#include <memory>
#include <random>
#include <string>
#include <thread>

namespace platform { class Timer; }

namespace testing_support {

// A simulated R5520 on a line the code under test can open: a pseudo-terminal (the
// slave path is its serial port) or a TCP listener on 127.0.0.1. By default it runs in the
// test's own thread, pumped every millisecond by a timer of the current scheduler: with a
// ManualScheduler, advancing virtual time moves both the code under test and the radio
// (create the scheduler first; it must outlive the radio). Delays and pacing read the
// clock port, so they run in virtual time too; under a real event loop the same radio
// runs in real time.
//
// A radio in real time may instead run on a thread of its own (Pumping::OwnThread), as
// an independent radio does: it then keeps up with the line however busy the code under
// test keeps its thread, so a measurement of that code is not paced by the radio. Stop()
// it before looking at its memory or its log.
//
// Tests end with EXPECT_TRUE(radio.Violations().empty()) << radio.Log().Describe();
// unless a violation is what they are about. With R5520_SIM_TRACE set in the environment
// the radio prints its transcript and violations to stderr when it is destroyed.
class SimRadio : public SimRadioCore {
public:
    enum class Transport { Pty, Tcp };
    enum class Pumping { Scheduler, OwnThread };

    explicit SimRadio(Transport transport, SimRadioConfig config = {}, Pumping pumping = Pumping::Scheduler);
    ~SimRadio() override;
    SimRadio(const SimRadio&) = delete;
    SimRadio& operator=(const SimRadio&) = delete;

    Transport GetTransport() const { return transport_; }
    // The line could be set up (a pseudo-terminal made, a port bound).
    bool IsReady() const;
    // Where the computer finds the radio: the serial device path, or the TCP port.
    std::string DevicePath() const;
    int Port() const;
    // The links, for line faults (hang-up, busy port, refused or hanging connects);
    // null for the other transport.
    SimRadioPtyLink* Pty() { return pty_; }
    SimRadioTcpLink* Tcp() { return tcp_; }

    // One round: accept, read and answer, write what is due. The timer (or the radio's
    // thread) calls it.
    void Pump();
    // Ends the radio's own thread, if it has one; the radio stays as it is, unpumped.
    void Stop();

private:
    bool PumpInput();
    void PumpOutput();
    void Carry(SimRadioControl control);
    void Settle();
    // Line time, when pacing: bytes the line can carry now.
    int PacingRate();
    size_t LineCredit();
    void Spend(size_t bytes);
    void IdleLine();
    size_t ChunkSize();

    Transport transport_;
    std::unique_ptr<SimRadioLink> link_;
    SimRadioPtyLink* pty_ = nullptr;
    SimRadioTcpLink* tcp_ = nullptr;
    std::vector<uint8_t> unsent_;
    uint64_t lineFreeNs_ = 0;
    std::mt19937 chunks_;
    uint32_t chunksSeed_ = 0;
    bool suspended_ = false;
    bool settled_ = false;
    std::unique_ptr<platform::Timer> timer_; // stops before anything else goes
    std::jthread thread_;                    // the same
};

} // namespace testing_support
