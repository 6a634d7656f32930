#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One TCP connection to an IPv4 host, non-blocking throughout: a connect is started and
// then polled to completion. Every failing call leaves the reason in ErrorText().
class StreamSocket {
public:
    enum class ConnectState { Pending, Connected, Failed };
    // What Send() and Receive() answer on a hard error or, for Receive(), the end of the stream.
    static constexpr int kFailed = -1;

    virtual ~StreamSocket() = default;

    // Starts connecting to the dotted IPv4 address; false when the text is not one, or when
    // the connect failed at once (the socket is then closed).
    virtual bool Connect(const std::string& address, uint16_t port) = 0;
    // Where the connect stands; a failed connect closes the socket.
    virtual ConnectState PollConnect() = 0;
    // Shuts the connection down both ways and closes the socket.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // The bytes the connection took (0 when it takes nothing now), kFailed when it is gone.
    // A closed peer never raises a signal.
    virtual int Send(const uint8_t* bytes, int n) = 0;
    // Up to n bytes; 0 when nothing waits, kFailed on an error or once the peer has closed.
    virtual int Receive(uint8_t* buffer, int n) = 0;

    virtual std::string ErrorText() const = 0;
};

} // namespace platform
