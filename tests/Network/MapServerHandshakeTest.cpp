// The map-server handshake against a fake map server on a loopback socket of the test: the ask,
// the credentials and the acceptance that makes "ServerConnection", rejections, stale and foreign
// answers, the retries and their end, the drop notice, and the client's messages byte for byte.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "ConnectionlessWriter.h"
#include "ConsoleCapture.h"
#include "DatagramRoute.h"
#include "GameConnTestSupport.h"
#include "LoopbackPort.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ClientPacketHandler.h"
#include "Network/NetAddress.h"
#include "Network/NetworkEntry.h"
#include "Network/PingThread.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
using Bytes = std::vector<RHXu8>;
using ConnectionlessWriter::Acceptance;

int gDispatched = 0;
std::vector<std::string> gPrints;

// The shell's datagram route, counting the datagrams that arrive.
void Route(const CGameEvent* event)
{
    if (event->type == GameEventPacketReceive)
        ++gDispatched;
    RouteTestDatagram(event);
}

void KeepPrint(const char* text)
{
    gPrints.emplace_back(text);
}

// The gameplay state, the game clock and the login values, as the handshake reads and sets them.
struct HandshakeHost : IGameConnHost, CChatGameplayHost
{
    bool HasServerList() override { return serverList; }
    bool IsMapEntered() override { return mapEntered; }
    void SetMapEntered(bool entered) override { mapEntered = entered; }
    void SetGameClock(RHXu32 day, RHXu32 hours, RHXu32 minutes, RHXu32 seconds) override
    {
        clock = {day, hours, minutes, seconds};
    }
    const char* GetAccountName() override { return "abc"; }
    void GetLoginValues(RHXu32& first, RHXu32& second) override
    {
        first = 0x11223344;
        second = 0x55667788;
    }
    RHXu32 GetSelectedCharacterId() override { return 0x0A0B0C0D; }

    bool serverList = true;
    bool mapEntered = false;
    std::vector<RHXu32> clock;
};

int OpenServerSocket(RHXu16& port)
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

Bytes Le32(RHXu32 v)
{
    return {static_cast<RHXu8>(v), static_cast<RHXu8>(v >> 8), static_cast<RHXu8>(v >> 16), static_cast<RHXu8>(v >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

class MapServerHandshake : public NetConnTest::ConnFixture
{
  protected:
    void SetUp() override
    {
        ConnFixture::SetUp();
        IGameConnHost::Set(&host);
        SetChatGameplayHost(&host);
        ResetConnectState();
        ASSERT_TRUE(SocketStartup());
        m_gamePort = FreeLoopbackPort(SOCK_DGRAM);
        ASSERT_TRUE(SocketOpenUdpPort(m_gamePort));
        SetGameEventHandler(Route);
        SocketSetDispatching(true);
        InitNetwork();
        m_server = OpenServerSocket(m_serverPort);
        m_address = std::string("127.0.0.1:").append(std::to_string(m_serverPort));
        gPrints.clear();
        Con::setPlainOutput(KeepPrint);
        Con::evaluate("function onConnectRequestRejected(%r) { $rejected = %r; $rejections++; }"
                      "function FailedToConnectZoneServer() { $failed++; }"
                      "function CGameConn::onConnectionDropped(%this) { $dropped = %this.getName(); }");
    }
    void TearDown() override
    {
        Con::setPlainOutput(nullptr);
        GetPingThread().ClearHost();
        close(m_server);
        ShutdownNetwork();
        SocketSetDispatching(false);
        SetGameEventHandler(nullptr);
        SocketShutdown();
        ResetConnectState();
        SetChatGameplayHost(nullptr);
        IGameConnHost::Set(nullptr);
        ConnFixture::TearDown();
    }

    // What the fake server receives next (empty after 2 s of nothing).
    Bytes ServerReceive()
    {
        RHXu8 buffer[1500];
        const ssize_t n = recv(m_server, buffer, sizeof buffer, 0);
        return n > 0 ? Bytes(buffer, buffer + n) : Bytes{};
    }
    // Nothing arrives within a short wait.
    bool ServerHearsNothing()
    {
        timeval shortWait{0, 200000};
        setsockopt(m_server, SOL_SOCKET, SO_RCVTIMEO, &shortWait, sizeof shortWait);
        const bool none = ServerReceive().empty();
        timeval wait{2, 0};
        setsockopt(m_server, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        return none;
    }
    // Sends from the socket to the client's game port and polls until the client has dispatched it.
    void SendFrom(int fd, const Bytes& datagram)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(m_gamePort);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int before = gDispatched;
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        WaitForDispatch(before);
    }
    // Polls the game socket until a datagram after the first `before` has been dispatched.
    static void WaitForDispatch(int before)
    {
        const RHXu32 start = GetRealTimeMs();
        while (gDispatched == before && GetRealTimeMs() - start < 2000)
        {
            SocketPoll();
            SleepMs(1);
        }
        ASSERT_GT(gDispatched, before);
    }
    void ServerSends(const Bytes& datagram) { SendFrom(m_server, datagram); }

    // Starts an attempt a little later than now and checks the 21 that arrives; the attempt's
    // sequence is the game time of the start.
    RHXu32 Ask()
    {
        AdvanceGameTimeMs(100);
        const RHXu32 at = GetGameTimeMs();
        EXPECT_TRUE(ClientPacketHandler::ConnectToMapServer(m_address.c_str()));
        EXPECT_EQ(ServerReceive(), Cat({{0x02, 21, 0x06, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(at)}));
        EXPECT_EQ(ClientPacketHandler::GetConnectState().clientSequence, at);
        return at;
    }
    // Ask, 22 with status 17, and the 23 that comes back at once (its leading fields checked).
    RHXu32 AskAndConnect(RHXu32 serverId)
    {
        const RHXu32 at = Ask();
        ServerSends(ConnectionlessWriter::AskAnswer(17, serverId, at));
        const Bytes connect = ServerReceive();
        EXPECT_GE(connect.size(), 10u);
        if (connect.size() >= 10)
        {
            EXPECT_EQ(Bytes(connect.begin(), connect.begin() + 10), Cat({{0x02, 23}, Le32(serverId), Le32(at)}));
        }
        EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kConnecting);
        return at;
    }
    // Lets the network time step run once more time has passed than it waits for.
    void TimeStepAfter(RHXu32 ms)
    {
        AdvanceGameTimeMs(ms);
        NetTimeStep();
    }
    // The fake server's connection for data packets, keyed as the client's connection is.
    GameConnTest::SocketServer* MakeDataServer(RHXu32 key)
    {
        auto* server = new GameConnTest::SocketServer;
        EXPECT_TRUE(server->Register());
        GetRootGroup()->AddObject(server);
        server->SetConnectSequence(key);
        server->fd = m_server;
        server->gamePort = m_gamePort;
        return server;
    }

    HandshakeHost host;
    RHXu16 m_gamePort = 0;
    RHXu16 m_serverPort = 0;
    int m_server = -1;
    std::string m_address;
};

// An acceptance by hand: 6, 24, status 18, server id 0x01020304, sequence 0x2345, connection value
// 0xCAFEBABE, then the flag bit 1 and day 3, hours 14, minutes 25, seconds 59, each 32 bits one
// bit off byte alignment: value << 1 | flag in the first word, then each next value's low 7 bits
// shifted up by one in the first byte of its word (14 << 1 = 0x1C, 25 << 1 = 0x32, 59 << 1 = 0x76).
const Bytes kAcceptance = {0x06, 0x18, 0x12, 0x04, 0x03, 0x02, 0x01, 0x45, 0x23, 0x00, 0x00, 0xBE, 0xBA, 0xFE, 0xCA,
                           0x07, 0x00, 0x00, 0x00, 0x1C, 0x00, 0x00, 0x00, 0x32, 0x00, 0x00, 0x00, 0x76, 0x00, 0x00,
                           0x00, 0x00};

TEST_F(MapServerHandshake, askConnectAndAcceptMakeTheServerConnectionWithItsKeyAndClock)
{
    Acceptance fields;
    fields.connectionValue = 0xCAFEBABE;
    fields.flag = true;
    fields.dayOfWeek = 3;
    fields.hours = 14;
    fields.minutes = 25;
    fields.seconds = 59;
    ASSERT_EQ(ConnectionlessWriter::ConnectAnswer(18, 0x01020304, 0x2345, fields), kAcceptance);

    // The same bytes, for this attempt's sequence.
    const RHXu32 at = AskAndConnect(0x01020304);
    EXPECT_NE(std::find(gPrints.begin(), gPrints.end(), "ConnectionRequest: argc: 0"), gPrints.end());
    EXPECT_EQ(GetServerGameConn(), nullptr);
    Bytes acceptance = kAcceptance;
    const Bytes sequence = Le32(at);
    std::copy(sequence.begin(), sequence.end(), acceptance.begin() + 7);
    ServerSends(acceptance);

    CGameConn* connection = GetServerGameConn();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(LookupObject("ServerConnection"), connection);
    EXPECT_EQ(connection->GetConnectSequence(), at ^ 0x01020304u);
    EXPECT_EQ(connection->GetServerId(), 0x01020304u);
    EXPECT_EQ(connection->GetConnectSequenceId(), at);
    EXPECT_EQ(connection->GetAcceptValue(), 0xCAFEBABEu);
    EXPECT_EQ(connection->GetConnectionKind(), 6);
    EXPECT_TRUE(connection->IsNetworkConnection());
    char text[kAddressTextSize];
    NetAddressToText(connection->GetNetAddress(), text);
    EXPECT_EQ(std::string(text), m_address);
    EXPECT_TRUE(host.mapEntered);
    EXPECT_EQ(host.clock, (std::vector<RHXu32>{3, 14, 25, 69}));
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kIdle);

    // The map server's first data packet, keyed with the same pair, is taken by the connection.
    GameConnTest::SocketServer* server = MakeDataServer(at ^ 0x01020304u);
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    const int before = gDispatched;
    server->CheckPacketSend();
    WaitForDispatch(before);
    EXPECT_EQ(connection->GetLastSequenceReceived(), 1u);
    // No retry follows an acceptance.
    TimeStepAfter(3000);
    EXPECT_TRUE(ServerHearsNothing());
    server->DeleteObject();
}

TEST_F(MapServerHandshake, theConnectMessageCarriesTheLoginBytesAndTheAccountString)
{
    // 2, 23, server id, sequence, the two login values, the character id (all little-endian),
    // then "abc" as a bit-stream string at bit 176: flag 1 (coded), length 3 in 8 bits, the codes
    // of a (1001), b (1101110) and c (00011) in stream order, then the argument count 0 in 32 bits.
    //   byte 22: flag 1, length bits 1 1 0 0 0 0 0        -> 0b00000111 = 0x07
    //   byte 23: length bit 0, a 1 0 0 1, b 1 1 0          -> 0b01110010 = 0x72
    //   byte 24: b 1 1 1 0, c 0 0 0 1                      -> 0b10000111 = 0x87
    //   byte 25: c 1, count bits 0...                      -> 0x01
    //   bytes 26 to 29: the rest of the count (233 bits in all: 30 bytes)
    const Bytes login = Cat({Le32(0x11223344), Le32(0x55667788), Le32(0x0A0B0C0D),
                             {0x07, 0x72, 0x87, 0x01, 0x00, 0x00, 0x00, 0x00}});
    RHXu8 buffer[64] = {};
    CPacketStream stream(buffer, sizeof buffer);
    ClientPacketHandler::WriteConnect(stream, 0x01020304, 0x2345, 0x11223344, 0x55667788, 0x0A0B0C0D, "abc", 0, nullptr);
    EXPECT_EQ(Bytes(buffer, buffer + stream.GetBytePosition()), Cat({{0x02, 23}, Le32(0x01020304), Le32(0x2345), login}));

    // What the handshake sends carries the host's values.
    const RHXu32 at = AskAndConnect(0x01020304);
    const Bytes expected = Cat({{0x02, 23}, Le32(0x01020304), Le32(at), login});
    // The registered handler sends the state's messages of kind 6 only.
    PacketHandler* handler = PacketHandler::GetInstance();
    ASSERT_NE(dynamic_cast<ClientPacketHandler*>(handler), nullptr);
    handler->SendConnectMessage(2, 23);
    handler->SendConnectMessage(6, 22);
    EXPECT_TRUE(ServerHearsNothing());
    handler->SendConnectMessage(6, 23);
    EXPECT_EQ(ServerReceive(), expected);
    EXPECT_EQ(ClientPacketHandler::GetConnectState().sendCount, 2u);
}

TEST_F(MapServerHandshake, avoidMapLockGoesToTheMapServerOnlyWhenThereIsOne)
{
    Con::evaluate("AvoidMapLock();");
    EXPECT_TRUE(ServerHearsNothing());
    EXPECT_FALSE(ClientPacketHandler::SendAvoidMapLock());

    Ask();
    Con::evaluate("AvoidMapLock();");
    EXPECT_EQ(ServerReceive(), (Bytes{0x02, 0x84, 0x06}));
}

TEST_F(MapServerHandshake, aStartNeedsTheServerListAndADottedAddress)
{
    struct Case
    {
        bool serverList;
        const char* address;
    };
    const std::string port = std::to_string(m_serverPort);
    const std::string named = std::string("localhost:").append(port);
    const std::string bad = std::string("127.0.0:").append(port);
    const Case cases[] = {{false, m_address.c_str()}, {true, named.c_str()}, {true, bad.c_str()},
                          {true, ""},                 {true, nullptr}};
    for (const Case& c : cases)
    {
        host.serverList = c.serverList;
        EXPECT_FALSE(ClientPacketHandler::ConnectToMapServer(c.address)) << (c.address ? c.address : "null");
        EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kIdle);
    }
    EXPECT_TRUE(ServerHearsNothing());
    // The chat protocol's default host starts the handshake the same way.
    host.serverList = true;
    SetChatGameplayHost(nullptr);
    GetChatGameplayHost().ConnectToMapServer(m_address.c_str());
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kAsking);
    EXPECT_EQ(ServerReceive().size(), 11u);
}

TEST_F(MapServerHandshake, rejectionsPassTheServersReasonToTheScripts)
{
    struct Case
    {
        bool atConnect;
        RHXu8 status;
        const char* reason;
    };
    const Case cases[] = {
        {false, 20, "Full players in this map, please enter later."},
        {true, 20, "Full players in this map, please enter later."},
        {true, 17, "Succeeded to receive connection request verification."},
        {false, 200, "Unknown error."},
    };
    for (const Case& c : cases)
    {
        Con::setVariable("rejected", "");
        if (c.atConnect)
        {
            const RHXu32 at = AskAndConnect(77);
            ServerSends(ConnectionlessWriter::ConnectAnswer(c.status, 77, at));
        }
        else
        {
            const RHXu32 at = Ask();
            ServerSends(ConnectionlessWriter::AskAnswer(c.status, 0, at));
        }
        EXPECT_EQ(std::string(Con::getVariable("rejected")), c.reason) << int(c.status);
        EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kIdle);
        EXPECT_EQ(GetServerGameConn(), nullptr);
    }
    EXPECT_EQ(Con::getIntVariable("rejections"), 4);
    // An idle handshake retries nothing.
    TimeStepAfter(3000);
    EXPECT_TRUE(ServerHearsNothing());
}

TEST_F(MapServerHandshake, staleForeignShortAndOutOfStateAnswersChangeNothing)
{
    RHXu16 otherPort = 0;
    const int other = OpenServerSocket(otherPort);
    const RHXu32 at = Ask();
    // Answers to another attempt, from another address, in the wrong state or cut short.
    ServerSends(ConnectionlessWriter::AskAnswer(17, 9, at - 1));
    ServerSends(ConnectionlessWriter::AskAnswer(20, 9, at - 1));
    SendFrom(other, ConnectionlessWriter::AskAnswer(17, 9, at));
    ServerSends(ConnectionlessWriter::ConnectAnswer(18, 0, at));
    Bytes shortAnswer = ConnectionlessWriter::AskAnswer(17, 9, at);
    shortAnswer.pop_back();
    ServerSends(shortAnswer);
    ServerSends(Bytes{0x06, 99, 1, 2, 3});
    ServerSends(Bytes{0x06});
    ServerSends(Bytes{0x02, 22, 17});
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kAsking);
    EXPECT_EQ(ClientPacketHandler::GetConnectState().sendCount, 1u);
    EXPECT_EQ(Con::getIntVariable("rejections"), 0);
    EXPECT_EQ(GetServerGameConn(), nullptr);
    EXPECT_TRUE(ServerHearsNothing());

    // The ask goes out again, with the same sequence.
    TimeStepAfter(ClientPacketHandler::kRetryIntervalMs + 1);
    EXPECT_EQ(ServerReceive(), Cat({{0x02, 21, 0x06, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(at)}));
    EXPECT_EQ(ClientPacketHandler::GetConnectState().sendCount, 2u);

    // In the connecting state: wrong server id, wrong sequence, another address, a cut acceptance.
    ServerSends(ConnectionlessWriter::AskAnswer(17, 9, at));
    ASSERT_FALSE(ServerReceive().empty());
    Acceptance fields;
    ServerSends(ConnectionlessWriter::ConnectAnswer(18, 8, at, fields));
    ServerSends(ConnectionlessWriter::ConnectAnswer(18, 9, at + 1, fields));
    ServerSends(ConnectionlessWriter::ConnectAnswer(20, 8, at, fields));
    SendFrom(other, ConnectionlessWriter::ConnectAnswer(18, 9, at, fields));
    Bytes cut = ConnectionlessWriter::ConnectAnswer(18, 9, at, fields);
    cut.resize(cut.size() - 2);
    ServerSends(cut);
    ServerSends(ConnectionlessWriter::AskAnswer(17, 9, at)); // 22 in state 2
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kConnecting);
    EXPECT_EQ(GetServerGameConn(), nullptr);
    EXPECT_EQ(Con::getIntVariable("rejections"), 0);
    EXPECT_TRUE(host.clock.empty());
    ServerSends(ConnectionlessWriter::ConnectAnswer(18, 9, at, fields));
    EXPECT_NE(GetServerGameConn(), nullptr);
    close(other);
}

TEST_F(MapServerHandshake, fiveUnansweredSendsEndTheAttempt)
{
    struct Case
    {
        bool connecting;
        RHXu8 type;
        const char* line;
    };
    const Case cases[] = {
        {false, 21, "Connect to map server for verification reque overtime (Challenging Overtime)"},
        {true, 23, "Connect to map server request overtime (Connecting Overtime)"},
    };
    for (const Case& c : cases)
    {
        Con::setIntVariable("failed", 0);
        gPrints.clear();
        if (c.connecting)
            AskAndConnect(5);
        else
            Ask();
        // Exactly 2500 ms is not yet "more than 2500 ms".
        AdvanceGameTimeMs(ClientPacketHandler::kRetryIntervalMs);
        NetTimeStep();
        EXPECT_TRUE(ServerHearsNothing());
        for (int send = 2; send <= 5; ++send)
        {
            TimeStepAfter(ClientPacketHandler::kRetryIntervalMs + 1);
            const Bytes again = ServerReceive();
            ASSERT_GE(again.size(), 2u);
            EXPECT_EQ(again[1], c.type);
            EXPECT_EQ(Con::getIntVariable("failed"), 0);
        }
        EXPECT_EQ(ClientPacketHandler::GetConnectState().sendCount, 5u);
        TimeStepAfter(ClientPacketHandler::kRetryIntervalMs + 1);
        EXPECT_TRUE(ServerHearsNothing());
        EXPECT_EQ(Con::getIntVariable("failed"), 1);
        EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kIdle);
        EXPECT_NE(std::find(gPrints.begin(), gPrints.end(), c.line), gPrints.end());
        TimeStepAfter(ClientPacketHandler::kRetryIntervalMs + 1);
        EXPECT_EQ(Con::getIntVariable("failed"), 1);
    }
}

TEST_F(MapServerHandshake, aNewStartRestartsWithANewSequenceWhateverTheState)
{
    const RHXu32 first = AskAndConnect(5);
    Ask();
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kAsking);
    EXPECT_EQ(ClientPacketHandler::GetConnectState().sendCount, 1u);
    // The first attempt's acceptance is late now.
    ServerSends(ConnectionlessWriter::ConnectAnswer(18, 5, first, Acceptance{}));
    EXPECT_EQ(GetServerGameConn(), nullptr);
    ResetConnectState();
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kIdle);
    EXPECT_EQ(ClientPacketHandler::GetConnectState().address.type, 0u);
    EXPECT_FALSE(ClientPacketHandler::SendAvoidMapLock());
}

TEST_F(MapServerHandshake, aDropWithTheConnectionsPairCallsOnConnectionDroppedAndIsAnswered)
{
    struct Case
    {
        const char* script; // onConnectionDropped's body
    };
    const Case cases[] = {
        {"$dropped = %this.getName();"},
        // A script that deletes the connection itself: the handler must not delete it twice.
        {"$dropped = %this.getName(); %this.delete();"},
    };
    for (const Case& c : cases)
    {
        Con::evaluateFormatted("function CGameConn::onConnectionDropped(%%this) { %s }", c.script);
        Con::setVariable("dropped", "");
        const RHXu32 at = AskAndConnect(0x77);
        ServerSends(ConnectionlessWriter::ConnectAnswer(18, 0x77, at, Acceptance{}));
        ASSERT_NE(GetServerGameConn(), nullptr);

        // Another pair, or the right pair from another address: ignored.
        ServerSends(ConnectionlessWriter::Dropped(0x78, at));
        ServerSends(ConnectionlessWriter::Dropped(0x77, at + 1));
        RHXu16 otherPort = 0;
        const int other = OpenServerSocket(otherPort);
        SendFrom(other, ConnectionlessWriter::Dropped(0x77, at));
        close(other);
        Bytes cut = ConnectionlessWriter::Dropped(0x77, at);
        cut.pop_back();
        ServerSends(cut);
        EXPECT_NE(GetServerGameConn(), nullptr);
        EXPECT_EQ(std::string(Con::getVariable("dropped")), "");

        ServerSends(ConnectionlessWriter::Dropped(0x77, at));
        EXPECT_EQ(std::string(Con::getVariable("dropped")), "ServerConnection");
        EXPECT_EQ(GetServerGameConn(), nullptr);
        EXPECT_EQ(LookupObject("ServerConnection"), nullptr);
        // The removal says goodbye: 2, 25, the pair, the map-entered byte, the empty reason.
        const Bytes farewell = ServerReceive();
        ASSERT_GE(farewell.size(), 11u);
        EXPECT_EQ(Bytes(farewell.begin(), farewell.begin() + 11), Cat({{0x02, 25}, Le32(0x77), Le32(at), {0x01}}));
        EXPECT_TRUE(ServerHearsNothing());
        host.mapEntered = false;
    }
}
} // namespace
