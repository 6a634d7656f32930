#pragma once
#include "platform/DeviceFactory.h"
#include "platform/posix/PosixDeviceFactory.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A serial device that shows what it was told: the line, the modem lines, the bytes
// written. Its output queue count is set by the test, which is how a real UART looks
// while it is still shifting bytes out (a pseudo-terminal always answers 0).
class FakeSerialDevice final : public platform::SerialDevice {
public:
    struct State {
        std::string path;
        bool open = false;
        std::optional<platform::LineSettings> line;
        std::optional<bool> dtr;
        std::optional<bool> rts;
        int outQueue = 0;
        std::vector<std::vector<uint8_t>> writes; // one entry per Write() that took bytes
    };

    explicit FakeSerialDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}

    bool Open(const std::string& path) override;
    bool Configure(const platform::LineSettings& line) override;
    bool SetControlLines(bool dtr, bool rts) override;
    void Flush() override {}
    void Close() override { state_->open = false; }
    bool IsOpen() const override { return state_->open; }
    int Read(uint8_t*, int) override { return 0; }
    int Write(const uint8_t* bytes, int n) override;
    int InQueueCount() const override { return 0; }
    int OutQueueCount() const override { return state_->open ? state_->outQueue : 0; }
    std::string ErrorText() const override { return {}; }

private:
    std::shared_ptr<State> state_;
};

// Installs itself as the device factory while alive: serial devices are fakes sharing
// `serial`; sockets are the operating system's.
class FakeDevices final : public platform::DeviceFactory {
public:
    FakeDevices() = default;
    FakeDevices(const FakeDevices&) = delete;
    FakeDevices& operator=(const FakeDevices&) = delete;

    std::unique_ptr<platform::SerialDevice> NewSerialDevice() override;
    std::unique_ptr<platform::StreamSocket> NewStreamSocket() override { return posix_.NewStreamSocket(); }

    std::shared_ptr<FakeSerialDevice::State> serial = std::make_shared<FakeSerialDevice::State>();

private:
    platform::PosixDeviceFactory posix_;
    platform::DeviceService::Scoped installed_{*this};
};

// The operating system's devices, installed as the device factory while alive.
class ScopedPosixDevices {
public:
    ScopedPosixDevices() = default;
    ScopedPosixDevices(const ScopedPosixDevices&) = delete;
    ScopedPosixDevices& operator=(const ScopedPosixDevices&) = delete;

private:
    platform::PosixDeviceFactory devices_;
    platform::DeviceService::Scoped installed_{devices_};
};

} // namespace testing_support
