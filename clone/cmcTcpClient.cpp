/*
 * TCP implementation of the clone line for a networked radio: Open checks the port and address and
 * starts a connection, PollOpen reports whether it stands yet, and outgoing bytes wait in pump_
 * until SendChunk finds the connection established. Reads take what the socket holds, and failures
 * go to fault_ with the peer's "address:port" text. Unlike the serial line it does not echo, needs
 * no waking or settling, and Discard drops the queued bytes without closing the connection.
 */
#include "clone/cmcTcpClient.h"

#include "platform/DeviceFactory.h"

#include <algorithm>
#include <utility>

namespace {

// The address the radio-era code took for "none".
constexpr const char* kNoAddress = "255.255.255.255";

} // namespace

// Unlike the serial pump, this one is given no write time-out function.
cmcTcpClient::cmcTcpClient() : pump_(LineFault::WhileOpen([this] { return IsOpen(); },
                                  [this](const uint8_t* bytes, int n) { return SendChunk(bytes, n); })) {}

cmcTcpClient::~cmcTcpClient() { Close(); }

const CloneLineTraits& cmcTcpClient::Traits() const
{
    static constexpr CloneLineTraits kNetwork{.echoes = false,
                                              .wakesRadio = false,
                                              .opensLater = true,
                                              .settleMs = 0,
                                              .framePacingMs = kFramePacingMs,
                                              .discardCloses = false};
    return kNetwork;
}

bool cmcTcpClient::Open(const CloneLink& link) { return Open(link.netPort, link.address); }

bool cmcTcpClient::Open(int port, const std::string& address)
{
    if (IsOpen())
        return fault_.Fail(peer_ + ": this connection is already open");
    // The queue and the fault are reset before any check, so a refused Open leaves no old bytes or
    // reasons behind.
    pump_.Reset();
    fault_.Clear();
    // peer_ is set first so that every message below names the address and port that were tried.
    peer_ = address + ":" + std::to_string(port);
    // The range check makes the later cast to uint16_t exact.
    if (port < 1 || port > 65535)
        return fault_.Fail(peer_ + ": " + std::to_string(port) + " is not a TCP port");
    if (address.empty() || address == kNoAddress)
        return fault_.Fail(peer_ + ": \"" + address + "\" is not a radio's address");
    socket_ = platform::DeviceService::Current().NewStreamSocket();
    if (!socket_->Connect(address, static_cast<uint16_t>(port)))
        return fault_.Fail(peer_ + ": " + socket_->ErrorText());
    // A connection still pending counts as opened; the caller polls PollOpen until it answers Open
    // or Closed.
    return PollOpen() != OpenState::Closed;
}

void cmcTcpClient::Close()
{
    if (socket_)
        socket_->Close();
    connected_ = false;
    pump_.Reset();
}

bool cmcTcpClient::IsOpen() const { return socket_ && socket_->IsOpen(); }

CloneLine::OpenState cmcTcpClient::PollOpen()
{
    if (!IsOpen())
        return OpenState::Closed;
    // Once connected, the socket is not asked again.
    if (connected_)
        return OpenState::Open;
    switch (socket_->PollConnect()) {
    case platform::StreamSocket::ConnectState::Connected: connected_ = true; return OpenState::Open;
    case platform::StreamSocket::ConnectState::Pending: return OpenState::Opening;
    // A refused or failed connection records the socket's reason and closes, so the next poll
    // answers Closed at once.
    default:
        fault_.Fail(peer_ + ": " + socket_->ErrorText());
        Close();
        return OpenState::Closed;
    }
}

bool cmcTcpClient::Send(const uint8_t* bytes, int n)
{
    // Refused when the bytes would reach the free room, as the radio-era limit had it.
    if (!IsOpen() || n >= kSendLimit - pump_.Queued())
        return false;
    pump_.Push(bytes, n);
    return true;
}

// Asks the pump to offer the queued bytes to the socket now.
void cmcTcpClient::Flush() { pump_.Pump(); }

int cmcTcpClient::Read(uint8_t* buffer, int n)
{
    if (!IsOpen())
        return 0;
    return fault_.Received(socket_->Receive(buffer, n), [this] { return peer_ + ": " + socket_->ErrorText(); });
}

int cmcTcpClient::PendingOut() const { return pump_.Queued(); }

bool cmcTcpClient::Failed() const { return pump_.Failed(); }

// Only the queued bytes go; the connection stays open.
void cmcTcpClient::Discard() { pump_.Discard(); }

std::string cmcTcpClient::ErrorText() const { return fault_.Text(); }

// Nothing is offered before the connection stands: the bytes wait in the queue.
int cmcTcpClient::SendChunk(const uint8_t* bytes, int n)
{
    // Before the connection stands, 0 keeps the bytes queued in the pump.
    if (!connected_)
        return 0;
    const int sent = socket_->Send(bytes, n);
    if (sent < 0) // an established connection fails hard only once the peer has gone
        fault_.Lose(peer_ + ": " + socket_->ErrorText());
    return sent;
}
