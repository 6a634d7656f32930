/*
 * Tests cmcTcpClient, a line to the radio over TCP, against a loopback listener in Peer that plays
 * the radio. Open validates a dotted IPv4 address and port and starts a non-blocking connect,
 * which PollOpen advances until it reports Open or Closed. Sent bytes are queued and only flushed
 * as the ManualScheduler clock advances, so tests step virtual time and read the peer between
 * steps. The tests cover back-pressure, the send limit, a reset peer failing sends without
 * SIGPIPE, a refused second open, and Close dropping the queue.
 */
#include "clone/cmcTcpClient.h"
#include "tests/support/Bytes.h"
#include "tests/support/DescriptorIo.h"
#include "tests/support/FakeSerialDevice.h"
#include "tests/support/ManualScheduler.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::ManualScheduler;
using testing_support::Pattern;
using testing_support::ReadAvailable;
using testing_support::ReadExactly;
using testing_support::WriteAll;

using OpenState = CloneLine::OpenState;

// The radio's end: a listener on 127.0.0.1 at a port the system picks, and the one
// connection it accepts (non-blocking).
class Peer {
public:
    // A small receive buffer makes the connection back up quickly when nobody reads.
    explicit Peer(int receiveBuffer = 0)
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Set on the listener before listen, so the accepted connection starts with the small
        // buffer.
        if (receiveBuffer > 0)
            ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 from the zeroed address makes bind pick a free port; getsockname reads it back.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), length), 0);
        // A backlog of one: each Peer takes a single client.
        EXPECT_EQ(::listen(listener_, 1), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Peer()
    {
        CloseListener();
        CloseConnection();
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    int Port() const { return port_; }
    int Connection() const { return connection_; }

    // Waits (real time) for the client's connection.
    bool Accept()
    {
        // Waits up to two real seconds for a pending connection; false on time-out or error.
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, 2000) <= 0)
            return false;
        // Non-blocking, so the test's reads of the connection return when nothing is there.
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        return connection_ >= 0;
    }
    void CloseListener()
    {
        if (listener_ >= 0)
            ::close(listener_);
        listener_ = -1;
    }
    // Drops the connection with a reset instead of an orderly close.
    void Reset()
    {
        // Linger on with a zero time-out makes the close send a reset instead of an orderly
        // shutdown.
        const linger abort{1, 0};
        ::setsockopt(connection_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        CloseConnection();
    }
    void CloseConnection()
    {
        if (connection_ >= 0)
            ::close(connection_);
        connection_ = -1;
    }

private:
    // -1 marks a closed descriptor, so CloseListener and CloseConnection may run more than once.
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
};

class TcpClientTest : public ::testing::Test {
protected:
    // Polls the connect to its end (real time, bounded); answers where it stands then.
    OpenState Settle()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Calls PollOpen every real millisecond while it reports Opening, for up to two seconds,
        // and returns the last state.
        OpenState state = client.PollOpen();
        while (state == OpenState::Opening && std::chrono::steady_clock::now() < end) {
            ::poll(nullptr, 0, 1);
            state = client.PollOpen();
        }
        return state;
    }

    // Connects to the peer and accepts.
    void Connect(Peer& peer)
    {
        // The connect is started and settled before the peer accepts; loopback completes it from
        // the backlog.
        ASSERT_TRUE(client.Open(peer.Port(), "127.0.0.1")) << client.ErrorText();
        ASSERT_EQ(Settle(), OpenState::Open) << client.ErrorText();
        ASSERT_TRUE(peer.Accept());
    }

    std::vector<uint8_t> Receive(size_t count)
    {
        // Reads until `count` bytes or two real seconds, sleeping 1 ms when Read returns nothing.
        std::vector<uint8_t> got;
        uint8_t chunk[256];
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (got.size() < count && std::chrono::steady_clock::now() < end) {
            const int n = client.Read(chunk, sizeof chunk);
            got.insert(got.end(), chunk, chunk + n);
            if (n == 0)
                ::poll(nullptr, 0, 1);
        }
        return got;
    }

    ManualScheduler clock{0};
    testing_support::ScopedPosixDevices devices;
    // Declared last, so it is destroyed before the clock and the device layer it uses.
    cmcTcpClient client;
};

struct AddressCase {
    const char* address;
    int port;
};

class TcpClientAddressTest : public TcpClientTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(TcpClientAddressTest, RefusesWhatIsNoRadioAddress)
{
    // A refused address never leaves the client opening: it is closed at once, and the error names
    // the address.
    EXPECT_FALSE(client.Open(GetParam().port, GetParam().address));
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(client.PollOpen(), OpenState::Closed);
    EXPECT_NE(client.ErrorText().find(GetParam().address), std::string::npos) << client.ErrorText();
}

// Rejects an empty or three-part address, the broadcast address, host names, a trailing blank, and
// ports outside 1 to 65535.
INSTANTIATE_TEST_SUITE_P(Addresses, TcpClientAddressTest,
                         ::testing::Values(AddressCase{"", 41000}, AddressCase{"1.2.3", 41000},
                                           AddressCase{"255.255.255.255", 41000}, // the "none" address
                                           AddressCase{"localhost", 41000}, AddressCase{"127.0.0.1 ", 41000},
                                           AddressCase{"127.0.0.1", 0}, AddressCase{"127.0.0.1", 65536}));

TEST_F(TcpClientTest, ConnectsByPollingAndCarriesBytesBothWays)
{
    Peer peer;
    Connect(peer);
    EXPECT_TRUE(client.IsOpen());
    EXPECT_EQ(client.ErrorText(), "");

    uint8_t buffer[16];
    const auto before = std::chrono::steady_clock::now();
    // Read must not block on an empty connection; 50 ms is the limit allowed.
    EXPECT_EQ(client.Read(buffer, sizeof buffer), 0); // nothing there: no wait
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));

    const auto out = Pattern(3000);
    EXPECT_TRUE(client.Send(out.data(), 3000));
    // 30 virtual ms are enough to flush all 3000 bytes to the peer.
    clock.AdvanceBy(30);
    EXPECT_EQ(ReadExactly(peer.Connection(), out.size()), out);
    EXPECT_EQ(client.PendingOut(), 0);

    const auto in = Pattern(700);
    ASSERT_TRUE(WriteAll(peer.Connection(), in));
    EXPECT_EQ(Receive(in.size()), in);
    EXPECT_FALSE(client.Failed());
}

TEST_F(TcpClientTest, ARefusedConnectFailsAndClosesTheClient)
{
    Peer peer;
    peer.CloseListener(); // nobody listens at the port any more
    if (client.Open(peer.Port(), "127.0.0.1")) { // or the refusal came at once
        EXPECT_EQ(Settle(), OpenState::Closed);
    }
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(client.PollOpen(), OpenState::Closed);
    EXPECT_NE(client.ErrorText().find("127.0.0.1:" + std::to_string(peer.Port())), std::string::npos);
    EXPECT_NE(client.ErrorText().find("refused"), std::string::npos) << client.ErrorText();
}

TEST_F(TcpClientTest, ABackedUpPeerGetsEveryByteOnceAndInOrder)
{
    Peer peer(4096);
    Connect(peer);
    // 16 MiB, far more than the small receive buffer and the client's queue can hold.
    const auto bytes = Pattern(16 << 20);
    size_t queued = 0;
    const auto feed = [&] {
        // Adds up to 8000 bytes whenever fewer than 16000 are pending, keeping the queue topped
        // up.
        if (queued < bytes.size() && client.PendingOut() < 16000) {
            const int n = static_cast<int>(std::min<size_t>(8000, bytes.size() - queued));
            ASSERT_TRUE(client.Send(bytes.data() + queued, n));
            queued += static_cast<size_t>(n);
        }
    };
    // The peer reads nothing until the connection takes no more for a while.
    for (int idle = 0; idle < 20 && queued < bytes.size();) {
        feed();
        const int pending = client.PendingOut();
        clock.AdvanceBy(10);
        idle = pending > 0 && client.PendingOut() == pending ? idle + 1 : 0;
    }
    ASSERT_LT(queued, bytes.size()) << "the connection never backed up";
    ASSERT_GT(client.PendingOut(), 0);

    std::vector<uint8_t> received;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (received.size() < queued && std::chrono::steady_clock::now() < end) {
        clock.AdvanceBy(10);
        const auto more = ReadAvailable(peer.Connection(), received.size() % 64 == 0 ? 1 : 0);
        received.insert(received.end(), more.begin(), more.end());
    }
    // Every queued byte must arrive, with none lost or repeated, as a prefix of the pattern.
    ASSERT_EQ(received.size(), queued);
    EXPECT_TRUE(std::equal(received.begin(), received.end(), bytes.begin()));
    EXPECT_FALSE(client.Failed());
}

TEST_F(TcpClientTest, SendRefusesWhatWouldReachTheSendLimit)
{
    const uint8_t byte = 0;
    EXPECT_FALSE(client.Send(&byte, 1)); // not open
    Peer peer;
    Connect(peer);
    const auto bytes = Pattern(cmcTcpClient::kSendLimit);
    // Pending bytes must stay strictly below kSendLimit: a batch that would reach it is refused
    // whole, while one byte less is taken.
    EXPECT_FALSE(client.Send(bytes.data(), cmcTcpClient::kSendLimit));
    ASSERT_TRUE(client.Send(bytes.data(), cmcTcpClient::kSendLimit - 1));
    // The same rule holds after bytes are pending, with room counted from what PendingOut reports.
    const int room = cmcTcpClient::kSendLimit - client.PendingOut();
    EXPECT_FALSE(client.Send(bytes.data(), room));
    EXPECT_TRUE(client.Send(bytes.data(), room - 1));
}

TEST_F(TcpClientTest, APeerResetFailsTheSendWithoutASignal)
{
    Peer peer;
    Connect(peer);
    peer.Reset();
    const auto bytes = Pattern(100);
    // Failure may take a few sends after the reset arrives, so the loop keeps sending and stepping
    // for up to 200 rounds.
    for (int i = 0; i < 200 && !client.Failed(); ++i) {
        client.Send(bytes.data(), 100);
        clock.AdvanceBy(10);
        ::poll(nullptr, 0, 1);
    }
    ASSERT_TRUE(client.Failed());
    client.Flush(); // once more onto the dead connection: EPIPE, and still no SIGPIPE
    client.Flush();
    EXPECT_TRUE(client.Failed());
    EXPECT_NE(client.ErrorText(), "");
    uint8_t buffer[8];
    EXPECT_EQ(client.Read(buffer, sizeof buffer), 0);
    client.Discard(); // drops the queue; the failure stands until the line closes
    EXPECT_EQ(client.PendingOut(), 0);
    EXPECT_TRUE(client.Failed());
    // Close is what clears the failure.
    client.Close();
    EXPECT_FALSE(client.Failed());
}

// As on the serial line, an open line is not opened again: the connection in hand stays.
TEST_F(TcpClientTest, ASecondOpenIsRefusedAndKeepsTheConnection)
{
    Peer peer;
    Connect(peer);
    Peer other;
    // The refusal says the line is already open, and the first connection still carries bytes.
    EXPECT_FALSE(client.Open(other.Port(), "127.0.0.1"));
    EXPECT_NE(client.ErrorText().find("already open"), std::string::npos) << client.ErrorText();
    EXPECT_EQ(client.PollOpen(), OpenState::Open);
    const auto bytes = Pattern(10);
    ASSERT_TRUE(client.Send(bytes.data(), 10));
    clock.AdvanceBy(10);
    EXPECT_EQ(ReadExactly(peer.Connection(), bytes.size()), bytes);
}

TEST_F(TcpClientTest, CloseEndsTheConnectionAndDropsTheQueue)
{
    Peer peer;
    Connect(peer);
    client.Close();
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(client.PollOpen(), OpenState::Closed);
    EXPECT_EQ(client.PendingOut(), 0);
    pollfd ready{peer.Connection(), POLLIN, 0};
    // Waits up to two real seconds for the peer's side to become readable after the client closes.
    ASSERT_EQ(::poll(&ready, 1, 2000), 1);
    uint8_t buffer[4];
    EXPECT_EQ(::read(peer.Connection(), buffer, sizeof buffer), 0); // the peer sees the end of the stream
}

} // namespace
