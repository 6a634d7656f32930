#pragma once
#include "clone/CloneLine.h"
#include "clone/LineFault.h"
#include "clone/SendPump.h"
#include "platform/StreamSocket.h"

#include <cstdint>
#include <memory>
#include <string>

// The clone protocol over TCP: the line to a radio on the network. The socket is
// non-blocking; a connect under way is completed by PollOpen(), which the driver calls
// from its tick. A send that the socket takes only in part keeps the rest queued for the
// next pump, so no byte goes out twice.
//
// Nothing echoes, the radio needs no waking, and the data frames keep a gap between them;
// bytes still queued can be dropped while the connection stays.
class cmcTcpClient final : public CloneLine {
public:
    // The most bytes the send queue holds.
    static constexpr int kSendLimit = 32000;
    static constexpr int kFramePacingMs = 20;

    cmcTcpClient();
    ~cmcTcpClient() override;
    cmcTcpClient(const cmcTcpClient&) = delete;
    cmcTcpClient& operator=(const cmcTcpClient&) = delete;

    const CloneLineTraits& Traits() const override;
    // Starts connecting to `link.address`, port `link.netPort`.
    bool Open(const CloneLink& link) override;
    // Starts connecting to the dotted IPv4 address. False when already open, when the
    // address or port is no radio's, or when the connect failed at once.
    bool Open(int port, const std::string& address);
    // Completes a connect under way; Closed once it has failed (the socket is then closed).
    OpenState PollOpen() override;
    void Close() override;
    bool IsOpen() const override;

    // Queues the bytes; false when not open or when they would reach the send limit.
    bool Send(const uint8_t* bytes, int n) override;
    // Offers the queue's first chunk to the connection now, as the pump's tick does.
    void Flush();
    int Read(uint8_t* buffer, int n) override;
    int PendingOut() const override;
    // Set when a send failed for good (the connection is gone); a short or would-block
    // send only leaves the rest queued.
    bool Failed() const override;
    // The peer closed or reset the connection (a receive saw the end or an error).
    bool Lost() const override { return fault_.Lost(); }
    void Discard() override;
    std::string ErrorText() const override;

private:
    int SendChunk(const uint8_t* bytes, int n);

    std::unique_ptr<platform::StreamSocket> socket_;
    bool connected_ = false;
    std::string peer_; // "address:port", for the error texts
    LineFault fault_;
    SendPump pump_;
};
