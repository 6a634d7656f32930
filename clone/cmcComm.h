#pragma once
#include "clone/CloneLine.h"
#include "clone/LineFault.h"
#include "clone/SendPump.h"
#include "platform/SerialDevice.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The serial line of the clone drivers: opens a COM port (mapped to a device path by the
// port resolver) with a line string such as "9600,N,8,1", reads whatever is waiting
// without ever blocking, queues outgoing bytes and pumps them to the device from a timer
// task, and reports a failed write.
//
// A write that the device takes only in part, or not at all for now, keeps the rest queued
// for the next pump; the write fails (Failed()) only on a hard error, or when the device
// takes nothing for longer than the write time-out: 100000 / baud ms per byte of the
// waiting chunk, plus 3000 ms.
//
// The cable echoes every byte, the radio wants waking, and a freshly opened line collects
// noise for a while; unsent bytes in the device can be dropped only by closing it.
class cmcComm final : public CloneLine {
public:
    static constexpr int kSettleMs = 100;

    cmcComm();
    ~cmcComm() override;
    cmcComm(const cmcComm&) = delete;
    cmcComm& operator=(const cmcComm&) = delete;

    const CloneLineTraits& Traits() const override;
    // Opens COM `link.comPort` with `link.lineSettings`.
    bool Open(const CloneLink& link) override;
    // False when already open, when the line string is unusable, or when the device
    // cannot be opened, locked or configured (then ErrorText() says why, naming the path).
    bool Open(int port, const std::string& line);
    OpenState PollOpen() override { return IsOpen() ? OpenState::Open : OpenState::Closed; }
    bool Configure();
    void Close() override;
    bool IsOpen() const override;

    // Queues the bytes and pumps them out; bytes sent to a closed port are dropped (false).
    bool Send(const uint8_t* bytes, int n) override;
    // A device that fails to read has hung up or gone: the line is lost (Lost()).
    int Read(uint8_t* buffer, int n) override;

    int InQueueCount() const;
    int OutQueueCount() const;
    // Bytes in the device's output queue plus bytes still queued here.
    int PendingOut() const override;
    bool Failed() const override;
    bool Lost() const override { return fault_.Lost(); }
    void Discard() override { Close(); }

    // A present port that would not open: its label ("COM3 (/dev/ttyUSB2)") and why.
    struct PortFailure {
        std::string label;
        std::string reason;
    };
    // The numbers of the ports that can be opened (and are closed again at once); with
    // `failures`, also the ports present that would not open, so a search that finds
    // nothing can say why (no permission, in use).
    static bool ScanPorts(std::vector<int>& ports, std::vector<PortFailure>* failures = nullptr);

    int PortNumber() const;
    // The device path of the last Open, and why it failed (empty after a success).
    std::string DevicePath() const;
    std::string ErrorText() const override;

    // The line string's settings: "baud,parity,data bits,stop bits". The baud must be a
    // positive decimal; parity N, E or O in either case (M and S are refused, any other
    // letter means none); data bits are clamped into 5 to 8; stop bits "2" and "1.5" give
    // two (POSIX has no one and a half), anything else one. nullopt when unusable.
    static std::optional<platform::LineSettings> ParseLine(const std::string& line);

private:
    int WriteChunk(const uint8_t* bytes, int n);
    uint32_t WriteTimeoutMs(int bytes) const;

    std::unique_ptr<platform::SerialDevice> device_;
    platform::LineSettings line_;
    int port_ = 0;
    std::string path_;
    LineFault fault_;
    SendPump pump_;
};
