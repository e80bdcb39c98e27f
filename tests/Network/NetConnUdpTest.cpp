// Connections over loopback UDP: one connection on the real game socket, its peer on a socket of
// the test, and the shell's datagram route (connection datagrams by address, the others to the
// packet handler) played by the test's event handler.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ConsoleCapture.h"
#include "DatagramRoute.h"
#include "LoopbackPort.h"
#include "NetConnTestSupport.h"
#include "Network/NetworkEntry.h"
#include "Network/PacketHandler.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Objects/RootSets.h"

namespace NetConnTest
{
namespace
{
int OpenLoopbackSocket(RHXu16& port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    timeval wait{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    return fd;
}

void SendTo(int fd, RHXu16 port, const Bytes& bytes)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

// The peer's side: its packets leave through the test's socket.
class SocketPeer : public ProbeConn
{
  public:
    void SendPacket(CPacketStream* stream) override
    {
        ProbeConn::SendPacket(stream);
        SendTo(fd, gamePort, sent.back());
    }
    int fd = -1;
    RHXu16 gamePort = 0;
};

class ConnUdp : public ConnFixture
{
  protected:
    void SetUp() override
    {
        ConnFixture::SetUp();
        ASSERT_TRUE(SocketStartup());
        m_gamePort = FreeLoopbackPort(SOCK_DGRAM);
        ASSERT_TRUE(SocketOpenUdpPort(m_gamePort));
        SetGameEventHandler(RouteTestDatagram);
        SocketSetDispatching(true);
        InitNetwork();
        m_fd = OpenLoopbackSocket(m_peerPort);
    }
    void TearDown() override
    {
        close(m_fd);
        ShutdownNetwork();
        SocketSetDispatching(false);
        SetGameEventHandler(nullptr);
        SocketShutdown();
        ConnFixture::TearDown();
    }

    // The next datagram on the test's socket (empty after two seconds).
    Bytes ReceiveAtPeer()
    {
        RHXu8 buffer[1500];
        const ssize_t n = recv(m_fd, buffer, sizeof(buffer), 0);
        return n > 0 ? Bytes(buffer, buffer + n) : Bytes{};
    }
    // Polls the game socket until the connection has read the expected sequence.
    static void PollUntilReceived(CNetConn* conn, RHXu32 sequence)
    {
        const RHXu32 start = GetRealTimeMs();
        while (conn->GetLastSequenceReceived() < sequence && GetRealTimeMs() - start < 2000)
        {
            SocketPoll();
            SleepMs(1);
        }
    }
    NetAddress PeerAddress() const
    {
        NetAddress address{};
        address.type = kNetAddressIp;
        address.netNum[0] = 127;
        address.netNum[3] = 1;
        address.port = m_peerPort;
        return address;
    }

    RHXu16 m_gamePort = 0;
    RHXu16 m_peerPort = 0;
    int m_fd = -1;
};

TEST_F(ConnUdp, twoConnectionsExchangeSequencedPacketsAndAcknowledgements)
{
    ProbeConn* client = MakeConn();
    client->SetNetAddress(PeerAddress());
    CNetConn::SetServerConnection(client);
    auto* peer = new SocketPeer;
    ASSERT_TRUE(peer->Register());
    GetRootGroup()->AddObject(peer);
    peer->fd = m_fd;
    peer->gamePort = m_gamePort;

    for (RHXu32 round = 1; round <= 5; ++round)
    {
        SendServerConnection();
        const Bytes datagram = ReceiveAtPeer();
        ASSERT_FALSE(datagram.empty());
        CPacketStream stream(const_cast<RHXu8*>(datagram.data()), static_cast<RHXi32>(datagram.size()), 0);
        peer->ProcessRawPacket(&stream);
        EXPECT_EQ(peer->GetLastSequenceReceived(), round);

        AdvanceGameTimeMs(102);
        peer->CheckPacketSend();
        PollUntilReceived(client, round);
        EXPECT_EQ(client->GetLastSequenceReceived(), round);
    }
    // Every packet of the client but the last was acknowledged by the peer's next packet.
    EXPECT_EQ(client->delivered, 5);
    EXPECT_EQ(client->dropped, 0);
    EXPECT_TRUE(client->IsConnectionEstablished());
    EXPECT_EQ(peer->delivered, 4);
    EXPECT_EQ(peer->reads, 5);
    EXPECT_EQ(client->reads, 5);
}

TEST_F(ConnUdp, aPingOverTheSocketIsAnsweredAndKeepsTheConnectionAlive)
{
    ProbeConn* client = MakeConn();
    client->SetNetAddress(PeerAddress());
    client->SetNetworkConnection(true);
    auto* peer = new SocketPeer;
    ASSERT_TRUE(peer->Register());
    GetRootGroup()->AddObject(peer);
    peer->fd = m_fd;
    peer->gamePort = m_gamePort;

    AdvanceGameTimeMs(6001);
    EXPECT_FALSE(client->CheckTimeout(GetGameTimeMs()));
    EXPECT_EQ(client->GetPingSendCount(), 1u);
    const Bytes ping = ReceiveAtPeer();
    ASSERT_FALSE(ping.empty());
    CPacketStream stream(const_cast<RHXu8*>(ping.data()), static_cast<RHXi32>(ping.size()), 0);
    peer->ProcessRawPacket(&stream);
    ASSERT_EQ(peer->sent.size(), 1u); // the ack
    const RHXu32 start = GetRealTimeMs();
    while (client->GetPingSendCount() != 0 && GetRealTimeMs() - start < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
    EXPECT_EQ(client->GetPingSendCount(), 0u);
}

TEST_F(ConnUdp, strangersAndConnectionlessDatagramsTakeTheirOwnRoutes)
{
    ConsoleCapture console;
    ProbeConn* client = MakeConn();
    client->SetNetAddress(PeerAddress());

    // A connection datagram from an address with no connection is dropped.
    RHXu16 strangerPort = 0;
    const int stranger = OpenLoopbackSocket(strangerPort);
    SendTo(stranger, m_gamePort, Bytes{0x05, 0x00, 0x00, 0x00});
    // A connectionless datagram (bit 0 clear) with an unknown kind reaches the packet handler,
    // even from the connection's own address.
    SendTo(m_fd, m_gamePort, Bytes{0x08, 0x01});
    const RHXu32 start = GetRealTimeMs();
    while (!console.Contains("unkonwn msg") && GetRealTimeMs() - start < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
    close(stranger);
    EXPECT_TRUE(console.Contains("PacketHandler::HandlePacket method receive unkonwn msg"));
    EXPECT_EQ(client->GetLastSequenceReceived(), 0u);
    EXPECT_EQ(client->reads, 0);
}
} // namespace
} // namespace NetConnTest
