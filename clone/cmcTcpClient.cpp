#include "clone/cmcTcpClient.h"

#include "platform/DeviceFactory.h"

#include <algorithm>
#include <utility>

namespace {

// The address the radio-era code took for "none".
constexpr const char* kNoAddress = "255.255.255.255";

} // namespace

cmcTcpClient::cmcTcpClient() : pump_([this](const uint8_t* bytes, int n) { return SendChunk(bytes, n); }) {}

cmcTcpClient::~cmcTcpClient() { Disconnect(); }

bool cmcTcpClient::Connect(int port, const std::string& address)
{
    Disconnect();
    pump_.Reset();
    error_.clear();
    peer_ = address + ":" + std::to_string(port);
    if (port < 1 || port > 65535)
        return Fail(peer_ + ": " + std::to_string(port) + " is not a TCP port");
    if (address.empty() || address == kNoAddress)
        return Fail(peer_ + ": \"" + address + "\" is not a radio's address");
    socket_ = platform::CurrentDevices().NewStreamSocket();
    if (!socket_->Connect(address, static_cast<uint16_t>(port)))
        return Fail(peer_ + ": " + socket_->ErrorText());
    PollConnect();
    return IsOpen();
}

void cmcTcpClient::Disconnect()
{
    if (socket_)
        socket_->Close();
    connected_ = false;
    pump_.Discard();
}

bool cmcTcpClient::IsOpen() const { return socket_ && socket_->IsOpen(); }

bool cmcTcpClient::IsNotConnected() const { return !connected_; }

bool cmcTcpClient::PollConnect()
{
    if (!IsOpen())
        return false;
    if (connected_)
        return true;
    switch (socket_->PollConnect()) {
    case platform::StreamSocket::ConnectState::Connected:
        connected_ = true;
        return true;
    case platform::StreamSocket::ConnectState::Pending: return true;
    default:
        Fail(peer_ + ": " + socket_->ErrorText());
        Disconnect();
        return false;
    }
}

int cmcTcpClient::Send(const uint8_t* bytes, int n)
{
    // Refused when the bytes would reach the free room, as the radio-era limit had it.
    if (!IsOpen() || n <= 0 || n >= kSendLimit - pump_.Queued())
        return 0;
    pump_.Push(bytes, n);
    return n;
}

void cmcTcpClient::Flush() { pump_.Pump(); }

int cmcTcpClient::Receive(uint8_t* buffer, int n)
{
    return IsOpen() ? std::max(socket_->Receive(buffer, n), 0) : 0;
}

int cmcTcpClient::PendingCount() const { return pump_.Queued(); }

void cmcTcpClient::ClearPending() { pump_.Discard(); }

bool cmcTcpClient::ShortSend() const { return pump_.Failed(); }

std::string cmcTcpClient::ErrorText() const { return error_; }

bool cmcTcpClient::Fail(std::string reason)
{
    error_ = std::move(reason);
    return false;
}

// Nothing is offered before the connection stands: the bytes wait in the queue.
int cmcTcpClient::SendChunk(const uint8_t* bytes, int n)
{
    if (!IsOpen())
        return platform::StreamSocket::kFailed;
    if (!connected_)
        return 0;
    const int sent = socket_->Send(bytes, n);
    if (sent < 0)
        Fail(peer_ + ": " + socket_->ErrorText());
    return sent;
}
