#pragma once
#include <cstdint>
#include <string>

namespace platform {

// How a serial line is set up: the fields of a line string such as "9600,N,8,1".
struct LineSettings {
    enum class Parity { None, Even, Odd };
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8; // 5 to 8
    int stopBits = 1; // 1 or 2
};

// One serial device of the operating system, used raw and without ever blocking.
// Every failing call leaves the reason in ErrorText(); the text does not repeat the path.
class SerialDevice {
public:
    // What Read() and Write() answer on a hard error (a hung-up or vanished device).
    static constexpr int kFailed = -1;

    virtual ~SerialDevice() = default;

    // Opens the device for reading and writing, never as a controlling terminal, and takes
    // it for this process alone: a second opener fails, whoever it is.
    virtual bool Open(const std::string& path) = 0;
    // Sets the line: raw bytes, no flow control, reads that return at once. The device is
    // read back afterwards: settings that did not all take effect are a failure.
    virtual bool Configure(const LineSettings& line) = 0;
    // Drives the modem control lines. A device without them (a pseudo-terminal) is not an error.
    virtual bool SetControlLines(bool dtr, bool rts) = 0;
    // Discards whatever waits in both directions.
    virtual void Flush() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Up to n bytes; 0 when nothing waits, kFailed on a hard error.
    virtual int Read(uint8_t* buffer, int n) = 0;
    // The bytes the device took (0 when it takes nothing now), kFailed on a hard error.
    virtual int Write(const uint8_t* bytes, int n) = 0;
    // Bytes waiting in the device's input and output queues; 0 when closed or unknown.
    virtual int InQueueCount() const = 0;
    virtual int OutQueueCount() const = 0;

    virtual std::string ErrorText() const = 0;
};

} // namespace platform
