// Socket layer: address records, the game socket's poll, TCP connects, name lookups and accepts.
#include <arpa/inet.h>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "LoopbackPort.h"
#include "Network/NetAddress.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"

namespace
{
std::vector<std::vector<RHXu8>> gEvents;

void RecordEvent(const CGameEvent* event)
{
    const RHXu8* bytes = reinterpret_cast<const RHXu8*>(event);
    gEvents.emplace_back(bytes, bytes + event->size);
}

RHXu32 ReadU32(const std::vector<RHXu8>& bytes, std::size_t offset)
{
    RHXu32 value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

RHXu16 ReadU16(const std::vector<RHXu8>& bytes, std::size_t offset)
{
    RHXu16 value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

// A port on the loopback address that nothing listens on at the moment.
RHXu16 FreePort(int type)
{
    return FreeLoopbackPort(type);
}

// A UDP socket of the test bound to the loopback address; its port is returned too.
int LoopbackUdp(RHXu16& port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

void SendDatagram(int from, RHXu16 toPort, const std::string& bytes)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(toPort);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(from, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
}

// Polls until the number of recorded events reaches the count or two seconds pass.
void PollUntil(std::size_t count)
{
    const RHXu32 start = GetRealTimeMs();
    while (gEvents.size() < count && GetRealTimeMs() - start < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
}

// Polls for a while and collects whatever arrives.
void PollFor(RHXu32 milliseconds)
{
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < milliseconds)
    {
        SocketPoll();
        SleepMs(1);
    }
}

bool IsOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}

class SocketLayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gEvents.clear();
        ASSERT_TRUE(SocketStartup());
        SetGameEventHandler(RecordEvent);
        SocketSetDispatching(true);
    }
    void TearDown() override
    {
        SocketSetDispatching(false);
        SocketShutdown();
        SetGameEventHandler(nullptr);
        Con::setVariableReader(nullptr);
    }
};
} // namespace

struct AddressTextCase
{
    const char* text;
    RHXu8 bytes[4];
    RHXu16 port;
};

TEST(NetAddressTest, textGivesAddressBytesInTextOrderAndDefaultPort)
{
    const AddressTextCase cases[] = {
        {"10.1.2.3", {10, 1, 2, 3}, 3180},
        {"192.168.0.200:4000", {192, 168, 0, 200}, 4000},
        {"localhost:81", {127, 0, 0, 1}, 81},
    };
    for (const AddressTextCase& c : cases)
    {
        NetAddress address{};
        ASSERT_TRUE(NetAddressFromText(c.text, address)) << c.text;
        EXPECT_EQ(address.type, 1u);
        EXPECT_EQ(0, std::memcmp(address.netNum, c.bytes, 4)) << c.text;
        EXPECT_EQ(address.port, c.port) << c.text;
        char text[kAddressTextSize];
        NetAddressToText(address, text);
        EXPECT_EQ(std::string(text), std::to_string(c.bytes[0]) + "." + std::to_string(c.bytes[1]) + "." +
                                         std::to_string(c.bytes[2]) + "." + std::to_string(c.bytes[3]) + ":" +
                                         std::to_string(c.port));
    }
    NetAddress untouched{};
    EXPECT_FALSE(NetAddressFromText(std::string(256, '1').c_str(), untouched));
    EXPECT_FALSE(NetAddressFromText("no-such-host.invalid", untouched));
    EXPECT_EQ(untouched.type, 0u);
}

TEST(NetAddressTest, recordLayoutAndSocketAddressConversion)
{
    // u32 type, four address bytes, six node bytes, u16 port in host order: 16 bytes.
    NetAddress address{};
    address.type = 1;
    address.netNum[0] = 1;
    address.netNum[1] = 2;
    address.netNum[2] = 3;
    address.netNum[3] = 4;
    address.port = 0x1234;
    const RHXu8 expected[16] = {1, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0x34, 0x12};
    EXPECT_EQ(0, std::memcmp(&address, expected, sizeof(expected)));

    sockaddr_in native{};
    NetAddressToSockAddr(address, native);
    EXPECT_EQ(native.sin_family, AF_INET);
    EXPECT_EQ(native.sin_port, htons(0x1234));
    EXPECT_EQ(native.sin_addr.s_addr, htonl(0x01020304));
    NetAddress back{};
    SockAddrToNetAddress(native, back);
    EXPECT_TRUE(NetAddressEquals(address, back));
}

TEST(NetAddressTest, equalityComparesNodeBytesOnlyForOtherKinds)
{
    NetAddress a{1, {1, 2, 3, 4}, {9, 9, 9, 9, 9, 9}, 80};
    NetAddress b{1, {1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, 80};
    EXPECT_TRUE(NetAddressEquals(a, b));
    b.port = 81;
    EXPECT_FALSE(NetAddressEquals(a, b));
    b.port = 80;
    b.netNum[3] = 5;
    EXPECT_FALSE(NetAddressEquals(a, b));
    b.netNum[3] = 4;
    a.type = b.type = 2;
    EXPECT_FALSE(NetAddressEquals(a, b));
    std::memcpy(b.nodeNum, a.nodeNum, 6);
    EXPECT_TRUE(NetAddressEquals(a, b));
}

TEST_F(SocketLayerTest, datagramBecomesPacketRecordWithSenderAddress)
{
    const RHXu16 gamePort = FreePort(SOCK_DGRAM);
    ASSERT_TRUE(SocketOpenUdpPort(gamePort));
    EXPECT_EQ(SocketGetUdpPort(), gamePort);
    RHXu16 peerPort = 0;
    const int peer = LoopbackUdp(peerPort);

    SendDatagram(peer, gamePort, std::string("\x01\x02hello", 7));
    PollUntil(1);
    ASSERT_EQ(gEvents.size(), 1u);
    const std::vector<RHXu8>& e = gEvents[0];
    ASSERT_EQ(e.size(), 27u);
    EXPECT_EQ(ReadU16(e, 0), 2u);
    EXPECT_EQ(ReadU16(e, 2), 27u); // datagram length + 20
    EXPECT_EQ(ReadU32(e, 4), 1u);
    EXPECT_EQ(e[8], 127);
    EXPECT_EQ(e[11], 1);
    EXPECT_EQ(ReadU16(e, 18), peerPort);
    EXPECT_EQ(std::string(e.begin() + 20, e.end()), std::string("\x01\x02hello", 7));

    // Sending through the game socket reaches the peer.
    NetAddress to{1, {127, 0, 0, 1}, {}, peerPort};
    EXPECT_EQ(SocketSendTo(to, "abc", 3), NetErrorNone);
    char back[8] = {};
    SleepMs(20);
    EXPECT_EQ(recv(peer, back, sizeof(back), MSG_DONTWAIT), 3);
    EXPECT_STREQ(back, "abc");
    close(peer);
}

TEST_F(SocketLayerTest, ownTrafficOversizeDatagramsAndUndispatchedOnesAreDropped)
{
    const RHXu16 gamePort = FreePort(SOCK_DGRAM);
    ASSERT_TRUE(SocketOpenUdpPort(gamePort));
    RHXu16 peerPort = 0;
    const int peer = LoopbackUdp(peerPort);

    // The socket's own datagram (127.0.0.1 on its own port) is never dispatched.
    NetAddress self{1, {127, 0, 0, 1}, {}, gamePort};
    EXPECT_EQ(SocketSendTo(self, "me", 2), NetErrorNone);
    // A datagram over 1500 bytes is dropped whole; the one after it still arrives.
    SendDatagram(peer, gamePort, std::string(1501, 'x'));
    SendDatagram(peer, gamePort, std::string(1500, 'y'));
    PollFor(50);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(ReadU16(gEvents[0], 2), 1520u);
    EXPECT_EQ(gEvents[0][20], 'y');

    // While dispatching is off, datagrams are read and dropped, not kept for later.
    SocketSetDispatching(false);
    SendDatagram(peer, gamePort, "early");
    PollFor(30);
    SocketSetDispatching(true);
    PollFor(30);
    EXPECT_EQ(gEvents.size(), 1u);
    close(peer);
}

TEST_F(SocketLayerTest, closedGameSocketFailsSendsAndPollsNothing)
{
    EXPECT_EQ(SocketGetUdpSocket(), kInvalidSocket);
    NetAddress to{1, {127, 0, 0, 1}, {}, 9};
    EXPECT_EQ(SocketSendTo(to, "x", 1), NetErrorOther);
    SocketPoll();
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(SocketClose(kInvalidSocket), NetErrorInvalidSocket);
}

TEST_F(SocketLayerTest, connectAcceptAndCloseWithDataWaiting)
{
    const RHXu16 port = FreePort(SOCK_STREAM);
    const RHXi32 listener = SocketOpenListenPort(port);
    ASSERT_NE(listener, kInvalidSocket);
    const RHXi32 client = SocketConnectTo(("127.0.0.1:" + std::to_string(port)).c_str());
    ASSERT_NE(client, kInvalidSocket);
    PollUntil(2);
    ASSERT_EQ(gEvents.size(), 2u);

    RHXi32 accepted = kInvalidSocket;
    bool connected = false;
    for (const std::vector<RHXu8>& e : gEvents)
    {
        if (ReadU16(e, 0) == GameEventTcpAccept)
        {
            ASSERT_EQ(ReadU16(e, 2), 28u);
            EXPECT_EQ(ReadU32(e, 4), static_cast<RHXu32>(listener));
            accepted = static_cast<RHXi32>(ReadU32(e, 8));
            EXPECT_EQ(ReadU32(e, 12), 1u);
            EXPECT_EQ(e[16], 127);
        }
        else
        {
            ASSERT_EQ(ReadU16(e, 0), GameEventTcpState);
            ASSERT_EQ(ReadU16(e, 2), 12u);
            EXPECT_EQ(ReadU32(e, 4), static_cast<RHXu32>(TcpConnected));
            EXPECT_EQ(ReadU32(e, 8), static_cast<RHXu32>(client));
            connected = true;
        }
    }
    ASSERT_NE(accepted, kInvalidSocket);
    EXPECT_TRUE(connected);

    // 3000 bytes waiting when the peer closes: two records of 1500, then the disconnect.
    gEvents.clear();
    std::string payload(3000, 'a');
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(SocketSend(accepted, payload.data(), static_cast<RHXi32>(payload.size())), NetErrorNone);
    EXPECT_EQ(SocketClose(accepted), NetErrorNone);
    SleepMs(20);
    PollUntil(3);
    ASSERT_EQ(gEvents.size(), 3u);
    std::string received;
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(ReadU16(gEvents[i], 0), GameEventTcpReceive);
        EXPECT_EQ(ReadU16(gEvents[i], 2), 1508u);
        EXPECT_EQ(ReadU32(gEvents[i], 4), static_cast<RHXu32>(client));
        received.append(gEvents[i].begin() + 8, gEvents[i].end());
    }
    EXPECT_EQ(received, payload);
    EXPECT_EQ(ReadU32(gEvents[2], 4), static_cast<RHXu32>(TcpDisconnected));
    SocketClose(client);
    SocketClose(listener);
}

// A data handler that polls again at the first record, while the outer poll still has sockets to
// serve; it counts the records.
int gReceiveRecords = 0;
void RecordAndPollAgain(const CGameEvent* event)
{
    RecordEvent(event);
    if (event->type == GameEventTcpReceive && gReceiveRecords++ == 0)
        SocketPoll();
}

TEST_F(SocketLayerTest, aHandlerThatPollsAgainLeavesTheOuterPollItsOwnSockets)
{
    const RHXu16 port = FreePort(SOCK_STREAM);
    const RHXi32 listener = SocketOpenListenPort(port);
    ASSERT_NE(listener, kInvalidSocket);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const RHXi32 clients[] = {SocketConnectTo(address.c_str()), SocketConnectTo(address.c_str())};
    PollUntil(4);
    std::vector<RHXi32> accepted;
    for (const std::vector<RHXu8>& e : gEvents)
        if (ReadU16(e, 0) == GameEventTcpAccept)
            accepted.push_back(static_cast<RHXi32>(ReadU32(e, 8)));
    ASSERT_EQ(accepted.size(), 2u);

    // Both clients have data waiting; the first record's handler polls again and takes the other's.
    gEvents.clear();
    EXPECT_EQ(SocketSend(accepted[0], "one", 3), NetErrorNone);
    EXPECT_EQ(SocketSend(accepted[1], "two", 3), NetErrorNone);
    SleepMs(20);
    gReceiveRecords = 0;
    SetGameEventHandler(RecordAndPollAgain);
    SocketPoll();
    SetGameEventHandler(RecordEvent);
    EXPECT_EQ(gReceiveRecords, 2);
    std::vector<std::string> received;
    for (const std::vector<RHXu8>& e : gEvents)
    {
        ASSERT_EQ(ReadU16(e, 0), GameEventTcpReceive);
        const RHXi32 socket = static_cast<RHXi32>(ReadU32(e, 4));
        received.push_back((socket == clients[0] ? "first " : socket == clients[1] ? "second " : "other ") +
                           std::string(e.begin() + 8, e.end()));
    }
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{"first one", "second two"}));
    for (RHXi32 socket : {clients[0], clients[1], accepted[0], accepted[1], listener})
        SocketClose(socket);
}

TEST_F(SocketLayerTest, refusedConnectGivesConnectFailed)
{
    const RHXi32 client = SocketConnectTo(("127.0.0.1:" + std::to_string(FreePort(SOCK_STREAM))).c_str());
    ASSERT_NE(client, kInvalidSocket);
    PollUntil(1);
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(ReadU32(gEvents[0], 4), static_cast<RHXu32>(TcpConnectFailed));
    EXPECT_EQ(ReadU32(gEvents[0], 8), static_cast<RHXu32>(client));
    SocketClose(client);
}

TEST_F(SocketLayerTest, refusedAddressTextsCreateNoSocket)
{
    for (const char* text : {"broadcast", "BroadCast:3000", "BROADCAST"})
        EXPECT_EQ(SocketConnectTo(text), kInvalidSocket) << text;
    EXPECT_EQ(SocketConnectTo(std::string(256, 'a').c_str()), kInvalidSocket);
    RHXu16 port = 0;
    char part[kMaxAddressText + 1];
    SplitAddressText("example", part, port);
    EXPECT_EQ(port, 3180);
    EXPECT_STREQ(part, "example");
    SplitAddressText("example:77", part, port);
    EXPECT_EQ(port, 77);
    EXPECT_STREQ(part, "example");
}

TEST_F(SocketLayerTest, portsOutsideOneTo65535AreRefusedInsteadOfWrapping)
{
    struct PortCase
    {
        const char* text;
        bool accepted;
        RHXu16 port;
    };
    const PortCase cases[] = {
        {"h:1", true, 1},         {"h:65535", true, 65535}, {"h:03180", true, 3180},  {"h", true, 3180},
        {"h:70000", false, 0},    {"h:65536", false, 0},    {"h:0", false, 0},        {"h:", false, 0},
        {"h:-1", false, 0},       {"h:12x", false, 0},      {"h:abc", false, 0},      {"h: 80", false, 0},
        {"h:99999999999999999999", false, 0},
    };
    for (const PortCase& c : cases)
    {
        char host[kMaxAddressText + 1];
        RHXu16 port = 7;
        EXPECT_EQ(SplitAddressText(c.text, host, port), c.accepted) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
        EXPECT_STREQ(host, "h") << c.text;
    }
    NetAddress address{};
    EXPECT_FALSE(NetAddressFromText("127.0.0.1:70000", address));
    EXPECT_TRUE(NetAddressFromText("127.0.0.1:7000", address));
    EXPECT_EQ(address.port, 7000);
    EXPECT_EQ(SocketConnectTo("127.0.0.1:70000"), kInvalidSocket);
}

TEST_F(SocketLayerTest, aFloodOfDatagramsIsReadAFixedNumberPerPass)
{
    const RHXu16 gamePort = FreePort(SOCK_DGRAM);
    ASSERT_TRUE(SocketOpenUdpPort(gamePort));
    RHXu16 peerPort = 0;
    const int peer = LoopbackUdp(peerPort);
    // The game socket's own buffer holds fewer small datagrams than one pass reads.
    const int receiveBuffer = 1 << 20;
    setsockopt(SocketGetUdpSocket(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    constexpr std::size_t kSent = 2 * kMaxDatagramsPerPoll + 10;
    for (std::size_t i = 0; i < kSent; ++i)
        SendDatagram(peer, gamePort, std::to_string(i));
    SleepMs(20);

    // Each pass returns after its share, however many are waiting; the rest come in later passes.
    SocketPoll();
    EXPECT_EQ(gEvents.size(), kMaxDatagramsPerPoll);
    SocketPoll();
    EXPECT_EQ(gEvents.size(), 2 * kMaxDatagramsPerPoll);
    SocketPoll();
    EXPECT_EQ(gEvents.size(), kSent);
    EXPECT_EQ(std::string(gEvents.back().begin() + 20, gEvents.back().end()), std::to_string(kSent - 1));
    close(peer);
}

TEST_F(SocketLayerTest, hostNameIsLookedUpThenConnected)
{
    const RHXu16 port = FreePort(SOCK_STREAM);
    const RHXi32 listener = SocketOpenListenPort(port);
    const RHXi32 client = SocketConnectTo(("localhost:" + std::to_string(port)).c_str());
    ASSERT_NE(client, kInvalidSocket);
    PollUntil(3);
    std::vector<RHXu32> states;
    for (const std::vector<RHXu8>& e : gEvents)
        if (ReadU16(e, 0) == GameEventTcpState && ReadU32(e, 8) == static_cast<RHXu32>(client))
            states.push_back(ReadU32(e, 4));
    EXPECT_EQ(states, (std::vector<RHXu32>{TcpNameLookupComplete, TcpConnected}));
    SocketClose(client);
    SocketClose(listener);
}

TEST_F(SocketLayerTest, unresolvableHostGivesLookupFailedAndClosesTheSocket)
{
    const RHXi32 client = SocketConnectTo("no-such-host.invalid:80");
    ASSERT_NE(client, kInvalidSocket);
    const RHXu32 start = GetRealTimeMs();
    while (gEvents.empty() && GetRealTimeMs() - start < 10000)
    {
        SocketPoll();
        SleepMs(1);
    }
    ASSERT_EQ(gEvents.size(), 1u);
    EXPECT_EQ(ReadU32(gEvents[0], 4), static_cast<RHXu32>(TcpDnsFailed));
    EXPECT_EQ(ReadU32(gEvents[0], 8), static_cast<RHXu32>(client));
    EXPECT_FALSE(IsOpen(client));
}

TEST_F(SocketLayerTest, closingDuringLookupCancelsIt)
{
    const RHXi32 client = SocketConnectTo("localhost:9");
    ASSERT_NE(client, kInvalidSocket);
    SocketCloseConnect(client);
    EXPECT_FALSE(IsOpen(client));
    PollFor(100);
    EXPECT_TRUE(gEvents.empty());
}

TEST_F(SocketLayerTest, bindAddressSettingChoosesTheAddress)
{
    static const char* sBindAddress = "";
    Con::setVariableReader([](const char* name) -> const char*
                           { return std::strcmp(name, "$Config::BindAddress") == 0 ? sBindAddress : ""; });
    struct Case
    {
        const char* setting;
        in_addr_t expected;
    };
    const Case cases[] = {{"", INADDR_ANY}, {"127.0.0.1", INADDR_LOOPBACK}, {"not-an-address", INADDR_ANY}};
    for (const Case& c : cases)
    {
        sBindAddress = c.setting;
        const RHXi32 fd = SocketOpenTcp();
        ASSERT_EQ(SocketBind(fd, 0), NetErrorNone) << c.setting;
        sockaddr_in bound{};
        socklen_t length = sizeof(bound);
        getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
        EXPECT_EQ(bound.sin_addr.s_addr, htonl(c.expected)) << c.setting;
        SocketClose(fd);
    }
}
