// TCP objects: the frame cutter, the socket table, connects, the outgoing queue, the callbacks,
// the namespace and group of a named object, and the script methods.
#include <arpa/inet.h>
#include <cstring>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ChatTestSupport.h"
#include "Common/StringTable.h"
#include "ConsoleCapture.h"
#include "LoopbackPort.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

using namespace ChatTest;

namespace
{
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to = std::string::npos)
{
    to = std::min(to, bytes.size());
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

const Bytes kHeaderOnly = RawFrame(15, 0, {}, 0);
const Bytes kSmall = RawFrame(15, 9, {1, 2, 3, 4, 5}, 5);
const Bytes kMedium = RawFrame(2, 8, Bytes(30, 0x61), 30);
// Announces 20471 bytes of body: one more than fits.
const Bytes kOversizedHeader = RawFrame(15, 9, {}, 20471);

struct CutCase
{
    const char* name;
    std::vector<Bytes> blocks;
    std::vector<Bytes> frames;
    bool reportsNoMark;
};

std::vector<Bytes> InBlocks(const Bytes& bytes, std::size_t size)
{
    std::vector<Bytes> blocks;
    for (std::size_t at = 0; at < bytes.size(); at += size)
        blocks.push_back(Slice(bytes, at, at + size));
    return blocks;
}

class TcpObjectTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        m_object->m_dispatch = false;
    }
    std::vector<Bytes> Cut(const std::vector<Bytes>& blocks)
    {
        m_object->m_frames.clear();
        for (const Bytes& block : blocks)
            m_object->OnReceive(block.data(), static_cast<RHXi32>(block.size()));
        return m_object->m_frames;
    }
};
} // namespace

TEST_F(TcpObjectTest, theCutterDispatchesEachWholeFrameOnceInOrder)
{
    const Bytes largest = RawFrame(15, 9, Bytes(kTcpMaxBodyLength, 0x55), kTcpMaxBodyLength);
    const CutCase cases[] = {
        {"header-only frame", {kHeaderOnly}, {kHeaderOnly}, false},
        {"split after the 4th byte", {Slice(kSmall, 0, 4), Slice(kSmall, 4)}, {kSmall}, false},
        {"split after the header", {Slice(kSmall, 0, 9), Slice(kSmall, 9)}, {kSmall}, false},
        {"two frames in one block", {Concat({kHeaderOnly, kSmall})}, {kHeaderOnly, kSmall}, false},
        {"three frames in one block", {Concat({kSmall, kHeaderOnly, kMedium})}, {kSmall, kHeaderOnly, kMedium}, false},
        {"a frame and the start of the next", {Concat({kHeaderOnly, Slice(kSmall, 0, 6)}), Slice(kSmall, 6)},
         {kHeaderOnly, kSmall}, false},
        {"garbage before the mark", {Concat({{1, 2, 3}, kSmall})}, {kSmall}, false},
        {"garbage between frames", {Concat({kHeaderOnly, {9, 9}, kSmall})}, {kHeaderOnly, kSmall}, false},
        {"garbage only", {{1, 2, 3}}, {}, true},
        {"a frame, then a block of garbage", {kSmall, {1, 2}}, {kSmall}, true},
        {"body length 20471 makes the mark a stray byte", {Concat({kOversizedHeader, kSmall})}, {kSmall}, false},
        {"an oversized header completed in the next block",
         {Slice(kOversizedHeader, 0, 3), Concat({Slice(kOversizedHeader, 3), kSmall})},
         {kSmall},
         false},
        {"the largest frame in 1500-byte blocks", InBlocks(largest, 1500), {largest}, false},
    };
    for (const CutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        EXPECT_EQ(Cut(c.blocks), c.frames);
        EXPECT_EQ(console.Contains(" can not find STX head"), c.reportsNoMark);
        // Nothing is left over: a following frame is cut on its own.
        EXPECT_EQ(Cut({kSmall}), std::vector<Bytes>{kSmall});
    }
}

TEST_F(TcpObjectTest, aRealFrameInsideAStrayHeaderIsFound)
{
    // The stray mark's length field holds the real frame's main, sub, reserved and first length
    // byte (1): far too large, so the cutter searches on from the byte after the stray mark.
    const Bytes real = RawFrame(15, 9, {0xAB}, 1);
    const Bytes input = Concat({{0x27, 0x01, 0x02}, real});
    EXPECT_EQ(Cut({input}), std::vector<Bytes>{real});
    EXPECT_EQ(Cut({Slice(input, 0, 4), Slice(input, 4)}), std::vector<Bytes>{real});
    EXPECT_EQ(Cut(InBlocks(input, 1)), std::vector<Bytes>{real});
}

TEST_F(TcpObjectTest, framesSplitAtEveryPositionAreCutTheSame)
{
    const Bytes stream = Concat({kSmall, kHeaderOnly, kMedium});
    const std::vector<Bytes> expected = {kSmall, kHeaderOnly, kMedium};
    for (std::size_t split = 1; split < stream.size(); ++split)
    {
        SCOPED_TRACE(split);
        EXPECT_EQ(Cut({Slice(stream, 0, split), Slice(stream, split)}), expected);
    }
    EXPECT_EQ(Cut(InBlocks(stream, 1)), expected);
}

TEST_F(TcpObjectTest, theCutterReportsWhatItCouldNotUse)
{
    ConsoleCapture console;
    EXPECT_EQ(m_object->OnReceive(nullptr, 5), 0);
    EXPECT_EQ(m_object->OnReceive(kSmall.data(), 0), 0);
    EXPECT_TRUE(console.Contains(" CTcpObject::OnReceive error"));
    const Bytes garbage = {1, 2, 3};
    EXPECT_EQ(m_object->OnReceive(garbage.data(), 3), 0);
    // A block that ends right after a header whose body is still to come gives 0, the rest 1.
    EXPECT_EQ(m_object->OnReceive(kSmall.data(), 9), 0);
    EXPECT_EQ(m_object->OnReceive(kSmall.data() + 9, 5), 1);
    EXPECT_EQ(m_object->m_frames, std::vector<Bytes>{kSmall});
}

TEST_F(TcpObjectTest, aNamedObjectHasItsOwnNamespaceUnderTheClassAndJoinsTCPGroup)
{
    CSetBase* group = GetRootSet(RootSet::TCPGroup);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->IsMember(m_object));
    Con::evaluate("function TcpTest::OnDisconnect(%this) { $gotDisconnect = %this; }");
    Con::evaluate("function TcpTest::OnConnectFailed(%this) { $gotFailed = %this; }");
    m_object->OnDisconnect();
    m_object->OnConnectFailed();
    EXPECT_EQ(std::string(Con::getVariable("$gotDisconnect")), m_object->GetIdString());
    EXPECT_EQ(std::string(Con::getVariable("$gotFailed")), m_object->GetIdString());
    // The class's methods are reached through the object's namespace.
    Con::evaluate("$connectResult = TcpTest.Connect(\"broadcast\");");
    EXPECT_STREQ(Con::getVariable("$connectResult"), "0");
    EXPECT_EQ(m_object->GetState(), TcpStateConnecting);
}

TEST_F(TcpObjectTest, aHandlerThatDeletesTheObjectEndsTheCutting)
{
    m_object->m_dispatch = true;
    EXPECT_STREQ(Con::evaluate("return isObject(TcpTest);"), "1");
    Con::evaluate("function TcpTest::OnConnected(%this) { %this.delete(); }");
    const Bytes block = Concat({ServerFrame(15, 6, {}), ServerFrame(15, 0, {}), ServerFrame(15, 0, {})});
    RecordingTcpObject* object = m_object;
    m_object = nullptr;
    object->OnReceive(block.data(), static_cast<RHXi32>(block.size()));
    EXPECT_STREQ(Con::evaluate("return isObject(TcpTest);"), "0");
}

TEST_F(TcpObjectTest, theChatBannerIsASettingOfExactly22Characters)
{
    ConsoleCapture console(1);
    const std::string original = CChatProtocol::GetBanner();
    Con::setVariable("$Config::Chat::Banner", "too short");
    CChatProtocol::ReadSettings();
    EXPECT_EQ(CChatProtocol::GetBanner(), original);
    EXPECT_TRUE(console.Contains("$Config::Chat::Banner must have 22 characters"));
    Con::setVariable("$Config::Chat::Banner", "ABCDEFGHIJKLMNOPQRSTUV");
    CChatProtocol::ReadSettings();
    EXPECT_STREQ(CChatProtocol::GetBanner(), "ABCDEFGHIJKLMNOPQRSTUV");
    CChatProtocol::SetBanner(original.c_str());
}

TEST_F(TcpObjectTest, theScriptMethodsCarryTheirUsageTexts)
{
    const std::pair<const char*, const char*> methods[] = {
        {"Connect", "CTcpObject::Connect(%address)"},
        {"Disconnect", "CTcpObject::Disconnect()"},
        {"OnLoginRequest", "CTcpObject::OnLoginRequest()\n"},
        {"OnQueryPlayerRequest", "CTcpObject::OnQueryPlayerRequest()\n"},
        {"OnCreatePlayerRequest", "CTcpObject::OnCreatePlayerRequest()\n"},
        {"OnDeletePlayerRequest", "CTcpObject::OnDeletePlayerRequest()\n"},
        {"OnZoneIPRequest", "CTcpObject::OnZoneIPRequest()\n"},
        {"OnFixNameRequest", "CTcpObject::OnFixNameRequest(%fixflag, %fixname)\n"},
    };
    CNamespace* ns = Con::findNamespace(gStringTable->Intern("CTcpObject"));
    ASSERT_NE(ns, nullptr);
    for (const auto& [name, usage] : methods)
    {
        SCOPED_TRACE(name);
        CNamespaceEntry* entry = ns->FindEntry(gStringTable->Intern(name));
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->m_usage, usage);
    }
}

TEST_F(TcpObjectTest, theFixNameMethodSendsTheRenameWithItsArguments)
{
    Con::evaluate("TcpTest.OnFixNameRequest(1, \"NewName\");");
    const std::vector<ClientFrame> frames = m_object->SentFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].mainType, 8);
    EXPECT_EQ(frames[0].subType, 19);
    EXPECT_EQ(frames[0].body, Concat({{1, 0x04, 0x03, 0x02, 0x01, 7, 0}, Text("NewName")}));
}

TEST_F(TcpObjectTest, dataForASocketWithoutObjectIsReported)
{
    ConsoleCapture console;
    TcpReceiveEvent event{};
    event.header.type = GameEventTcpReceive;
    event.header.size = kTcpReceiveHeaderSize + 3;
    event.tcpSocket = 54321;
    RouteTcpReceiveEvent(event);
    EXPECT_TRUE(console.Contains("ClientApp::ProcessTCPReceiveEvent: TCP data Socket error [54321]."));
    TcpStateEvent state{};
    state.tcpSocket = 54321;
    state.state = TcpDisconnected;
    RouteTcpStateEvent(state);
    EXPECT_EQ(console.Lines().size(), 1u);
}

namespace
{
// A listener on a loopback port, and the TCP object's events routed through the real tables.
class TcpSocketTest : public LoopbackTcpFixture
{
  protected:
    void SetUp() override
    {
        LoopbackTcpFixture::SetUp();
    }
    void TearDown() override
    {
        if (m_plain)
            m_plain->DeleteObject();
        LoopbackTcpFixture::TearDown();
    }
    std::string Address() const { return ListenerAddress(); }
    // Polls until the object is connected and the peer accepted.
    void ConnectPlain()
    {
        m_plain = new CTcpObject;
        ASSERT_TRUE(m_plain->RegisterWithName("PlainTcp"));
        ASSERT_TRUE(m_plain->ConnectTo(Address().c_str()));
        const RHXu32 start = GetRealTimeMs();
        while (m_plain->GetState() != TcpStateConnected && GetRealTimeMs() - start < 2000)
        {
            SocketPoll();
            SleepMs(1);
        }
        ASSERT_EQ(m_plain->GetState(), TcpStateConnected);
        m_peer = accept(m_listener, nullptr, nullptr);
        ASSERT_GE(m_peer, 0);
    }
    Bytes ReadPeer(std::size_t want)
    {
        Bytes got;
        const RHXu32 start = GetRealTimeMs();
        while (got.size() < want && GetRealTimeMs() - start < 5000)
        {
            SocketPoll();
            RHXu8 buffer[65536];
            const ssize_t count = recv(m_peer, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (count > 0)
                got.insert(got.end(), buffer, buffer + count);
            else
                SleepMs(1);
        }
        return got;
    }

    CTcpObject* m_plain = nullptr;
};
} // namespace

TEST_F(TcpSocketTest, aConnectEntersTheSocketTableAndSendsTheConnectedNotice)
{
    ConnectPlain();
    const RHXi32 socket = m_plain->GetSocket();
    EXPECT_EQ(FindTcpObjectBySocket(socket), m_plain);
    EXPECT_STREQ(m_plain->GetAddressText(), Address().c_str());
    // Connect while connected does nothing.
    EXPECT_TRUE(m_plain->ConnectTo("127.0.0.1:1"));
    EXPECT_EQ(m_plain->GetSocket(), socket);
    const std::vector<ClientFrame> frames = ReadClientFrames(ReadPeer(9));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].mainType, 15);
    EXPECT_EQ(frames[0].subType, 3);
    EXPECT_EQ(frames[0].bodyLength, 0u);

    // A frame from the server reaches the cutter through the data record: a keep-alive is answered.
    const Bytes keepAlive = ServerFrame(15, 0, {});
    send(m_peer, keepAlive.data(), keepAlive.size(), 0);
    const std::vector<ClientFrame> answer = ReadClientFrames(ReadPeer(9));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].subType, 1);

    m_plain->CloseConnection();
    EXPECT_EQ(m_plain->GetState(), TcpStateIdle);
    EXPECT_EQ(m_plain->GetSocket(), -1);
    EXPECT_EQ(FindTcpObjectBySocket(socket), nullptr);
}

TEST_F(TcpSocketTest, thePeersCloseRaisesOnDisconnectAndClearsTheConnectedFlag)
{
    ConnectPlain();
    Con::evaluate("function PlainTcp::OnDisconnect(%this) { $plainGone = 1; }");
    m_plain->Protocol().m_connected = true;
    close(m_peer);
    m_peer = -1;
    const RHXu32 start = GetRealTimeMs();
    while (m_plain->GetState() != TcpStateIdle && GetRealTimeMs() - start < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
    EXPECT_EQ(m_plain->GetState(), TcpStateIdle);
    EXPECT_FALSE(m_plain->Protocol().m_connected);
    EXPECT_STREQ(Con::getVariable("$plainGone"), "1");
}

TEST_F(TcpSocketTest, bytesTheSocketWillNotTakeAreQueuedAndSentInOrder)
{
    ConnectPlain();
    ReadPeer(9); // the connected notice
    SocketSetBufferSizes(m_plain->GetSocket(), 4096);
    // 200 blocks of 1000 bytes, each numbered: far more than the socket buffers hold.
    Bytes expected;
    for (int block = 0; block < 200; ++block)
    {
        Bytes bytes(1000, static_cast<RHXu8>(block));
        m_plain->Send(bytes.data(), static_cast<RHXi32>(bytes.size()));
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    EXPECT_GT(m_plain->QueuedBytes(), 0u);
    EXPECT_EQ(ReadPeer(expected.size()), expected);
    EXPECT_EQ(m_plain->QueuedBytes(), 0u);
    EXPECT_EQ(m_plain->GetState(), TcpStateConnected);
}

TEST_F(TcpSocketTest, aHardSendErrorClosesTheConnectionWithoutCallback)
{
    ConnectPlain();
    Con::evaluate("function PlainTcp::OnDisconnect(%this) { $plainGone = 1; }");
    // The peer resets the connection: the next sends fail hard.
    const linger reset = {1, 0};
    setsockopt(m_peer, SOL_SOCKET, SO_LINGER, &reset, sizeof(reset));
    close(m_peer);
    m_peer = -1;
    SleepMs(20);
    const Bytes bytes(100, 1);
    for (int i = 0; i < 3 && m_plain->GetState() == TcpStateConnected; ++i)
        m_plain->Send(bytes.data(), static_cast<RHXi32>(bytes.size()));
    EXPECT_EQ(m_plain->GetState(), TcpStateIdle);
    EXPECT_EQ(m_plain->GetSocket(), -1);
    EXPECT_STREQ(Con::getVariable("$plainGone"), "");
}

TEST_F(TcpSocketTest, aConnectThatCannotStartStaysConnectingUntilDisconnect)
{
    CTcpObject object;
    EXPECT_FALSE(object.ConnectTo("broadcast"));
    EXPECT_EQ(object.GetState(), TcpStateConnecting);
    EXPECT_TRUE(object.ConnectTo(Address().c_str()));
    EXPECT_EQ(object.GetSocket(), -1);
    object.CloseConnection();
    EXPECT_EQ(object.GetState(), TcpStateIdle);
}

TEST_F(TcpSocketTest, aConnectionCutMidFrameLeavesNothingForTheNextOne)
{
    ConnectPlain();
    ReadPeer(9); // the connected notice
    // The peer sends the header and part of the body of a frame, then goes away.
    const Bytes cut = ServerFrame(15, 9, Bytes(40, 0x55));
    ASSERT_EQ(send(m_peer, cut.data(), 20, 0), 20);
    SleepMs(20);
    SocketPoll();
    close(m_peer);
    m_peer = -1;
    const RHXu32 start = GetRealTimeMs();
    while (m_plain->GetState() != TcpStateIdle && GetRealTimeMs() - start < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
    ASSERT_EQ(m_plain->GetState(), TcpStateIdle);

    // The same object connects again: the new server's keep-alive is a frame of its own and is answered.
    const RHXu32 again = GetRealTimeMs();
    ASSERT_TRUE(m_plain->ConnectTo(Address().c_str()));
    while (m_plain->GetState() != TcpStateConnected && GetRealTimeMs() - again < 2000)
    {
        SocketPoll();
        SleepMs(1);
    }
    ASSERT_EQ(m_plain->GetState(), TcpStateConnected);
    m_peer = accept(m_listener, nullptr, nullptr);
    ASSERT_GE(m_peer, 0);
    ReadPeer(9);
    const Bytes keepAlive = ServerFrame(15, 0, {});
    send(m_peer, keepAlive.data(), keepAlive.size(), 0);
    const std::vector<ClientFrame> answer = ReadClientFrames(ReadPeer(9));
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].mainType, 15);
    EXPECT_EQ(answer[0].subType, 1);
}

TEST_F(TcpObjectTest, closingOrConnectingDropsAHalfReceivedFrame)
{
    const Bytes half = Slice(kMedium, 0, 12);
    ASSERT_EQ(m_object->GetState(), TcpStateIdle);
    EXPECT_TRUE(Cut({half}).empty());
    m_object->CloseConnection();
    EXPECT_EQ(Cut({kSmall}), std::vector<Bytes>{kSmall});

    // A connect from idle (here one that cannot start) forgets the old frame as well.
    EXPECT_TRUE(Cut({half}).empty());
    EXPECT_FALSE(m_object->ConnectTo("broadcast"));
    EXPECT_EQ(Cut({kSmall}), std::vector<Bytes>{kSmall});
    m_object->CloseConnection();
}
