#pragma once
#include "clone/SendPump.h"
#include "platform/StreamSocket.h"

#include <cstdint>
#include <memory>
#include <string>

// The clone protocol over TCP: connect, disconnect, send (queued, pumped by a timer task),
// receive what is there, count what is still unsent. The socket is non-blocking; a
// connect under way is completed by PollConnect(), which the driver calls from its tick.
// A send that the socket takes only in part keeps the rest queued for the next flush, so
// no byte goes out twice.
class cmcTcpClient {
public:
    cmcTcpClient();
    virtual ~cmcTcpClient();
    cmcTcpClient(const cmcTcpClient&) = delete;
    cmcTcpClient& operator=(const cmcTcpClient&) = delete;

    // Starts connecting to the dotted IPv4 address; answers IsOpen().
    bool Connect(int port, const std::string& address);
    void Disconnect();
    bool IsOpen() const;
    // True until the connection is established.
    bool IsNotConnected() const;
    // Completes a connect under way; false once the connect has failed (the socket is then closed).
    bool PollConnect();

    // Queues n bytes; answers n, or 0 when not open or when they do not fit the send limit.
    int Send(const uint8_t* bytes, int n);
    void Flush();
    // Takes up to n received bytes without waiting; 0 when nothing is there, on error or when closed.
    int Receive(uint8_t* buffer, int n);
    int PendingCount() const;
    void ClearPending();
    // Set when a send failed for good (the connection is gone); a short or would-block
    // send only leaves the rest queued. Cleared by the next Connect().
    bool ShortSend() const;
    std::string ErrorText() const;

    // The most bytes the send queue holds.
    static constexpr int kSendLimit = 32000;

private:
    bool Fail(std::string reason);
    int SendChunk(const uint8_t* bytes, int n);

    std::unique_ptr<platform::StreamSocket> socket_;
    bool connected_ = false;
    std::string peer_; // "address:port", for the error texts
    std::string error_;
    SendPump pump_;
};
