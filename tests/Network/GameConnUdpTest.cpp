// The game connection over loopback UDP: its moves reach a stand-in server on a socket of the
// test, the server's acknowledgement comes back through the game socket, and its removal sends
// the disconnect message to the server's address.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "DatagramRoute.h"
#include "GameConnTestSupport.h"
#include "LoopbackPort.h"
#include "Network/NetworkEntry.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Script/Objects/RootSets.h"

namespace GameConnTest
{
namespace
{
class GameConnUdp : public NetConnTest::ConnFixture
{
  protected:
    void SetUp() override
    {
        ConnFixture::SetUp();
        IGameConnHost::Set(&host);
        ASSERT_TRUE(SocketStartup());
        m_gamePort = FreeLoopbackPort(SOCK_DGRAM);
        ASSERT_TRUE(SocketOpenUdpPort(m_gamePort));
        SetGameEventHandler(RouteTestDatagram);
        SocketSetDispatching(true);
        InitNetwork();
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        socklen_t length = sizeof(address);
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_peerPort = ntohs(address.sin_port);
        timeval wait{2, 0};
        setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    }
    void TearDown() override
    {
        close(m_fd);
        ShutdownNetwork();
        SocketSetDispatching(false);
        SetGameEventHandler(nullptr);
        SocketShutdown();
        IGameConnHost::Set(nullptr);
        ConnFixture::TearDown();
    }
    Bytes Receive()
    {
        RHXu8 buffer[1500];
        const ssize_t n = recv(m_fd, buffer, sizeof(buffer), 0);
        return n > 0 ? Bytes(buffer, buffer + n) : Bytes{};
    }

    RecordingHost host;
    RHXu16 m_gamePort = 0;
    RHXu16 m_peerPort = 0;
    int m_fd = -1;
};

TEST_F(GameConnUdp, movesGoOutAcknowledgementsComeBackAndRemovalSaysGoodbye)
{
    NetAddress address{};
    address.type = kNetAddressIp;
    address.netNum[0] = 127;
    address.netNum[3] = 1;
    address.port = m_peerPort;
    CGameConn* client = CGameConn::CreateServerConnection(address, 77, 99);
    ASSERT_NE(client, nullptr);
    auto* server = new SocketServer;
    ASSERT_TRUE(server->Register());
    GetRootGroup()->AddObject(server);
    server->SetConnectSequence(client->GetConnectSequence());
    server->fd = m_fd;
    server->gamePort = m_gamePort;

    for (int i = 0; i < 3; ++i)
        client->PushMove(CMove{});
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    SendServerConnection();
    Bytes datagram = Receive();
    ASSERT_FALSE(datagram.empty());
    CPacketStream in(datagram.data(), static_cast<RHXi32>(datagram.size()), 0);
    server->ProcessRawPacket(&in);
    ASSERT_EQ(server->received.size(), 1u);
    EXPECT_EQ(server->received[0].firstMove, 0u);
    EXPECT_EQ(server->received[0].moves.size(), 3u);

    server->fields = [](CPacketStream& s) {
        s.WriteInt(2, 32);
        s.WriteFlag(false);
        s.WriteFlag(false);
        s.WriteFlag(false);
    };
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    server->CheckPacketSend();
    const RHXu32 start = GetRealTimeMs();
    while (client->GetMoveBase() != 2 && GetRealTimeMs() - start < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
    EXPECT_EQ(client->GetMoveBase(), 2u);
    EXPECT_EQ(client->GetMoveQueue().size(), 1u);

    client->SetDisconnectReason("\x01");
    host.mapEntered = true;
    client->DeleteObject();
    EXPECT_EQ(GetServerGameConn(), nullptr);
    datagram = Receive();
    const Bytes expected = {0x02, 0x19, 99, 0, 0, 0, 77, 0, 0, 0, 0x01, 0x02, 0x02, 0x00};
    EXPECT_EQ(datagram, expected);

    // Not while the application is shutting down.
    host.running = false;
    client = CGameConn::CreateServerConnection(address, 1, 2);
    ASSERT_NE(client, nullptr);
    client->DeleteObject();
    timeval brief{0, 200000};
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &brief, sizeof(brief));
    EXPECT_TRUE(Receive().empty());
}
} // namespace
} // namespace GameConnTest
