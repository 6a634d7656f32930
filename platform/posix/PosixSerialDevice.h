#pragma once
#include "platform/SerialDevice.h"

#include <termios.h>

namespace platform {

// A tty device through termios: opened non-blocking and without becoming the controlling
// terminal, held with an exclusive flock (which, unlike TIOCEXCL, also holds against root
// and is released by the kernel with the descriptor).
class PosixSerialDevice final : public SerialDevice {
public:
    PosixSerialDevice() = default;
    ~PosixSerialDevice() override;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

    bool Open(const std::string& path) override;
    bool Configure(const LineSettings& line) override;
    bool SetControlLines(bool dtr, bool rts) override;
    void Flush() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }

    int Read(uint8_t* buffer, int n) override;
    int Write(const uint8_t* bytes, int n) override;
    int InQueueCount() const override;
    int OutQueueCount() const override;

    std::string ErrorText() const override { return error_; }

    // Rewrites `settings` for `line`: raw bytes, no flow control, reads that return at once.
    // False when termios has no speed code for the baud or the data bits are not 5 to 8.
    // Two stop bits stand for "1.5" too: POSIX has no one and a half.
    static bool ApplyLine(termios& settings, const LineSettings& line);
    // Why a device that exists may not be opened: "permission denied", and the group
    // that grants access when the device's group may read and write it.
    static std::string PermissionText(const std::string& path);

private:
    bool Fail(std::string reason);
    bool HungUp() const;
    int QueueCount(unsigned long request) const;

    int fd_ = -1;
    std::string error_;
};

} // namespace platform
