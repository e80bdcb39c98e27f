// The chat connection against a loopback server: hello, welcome, chat start, chat login with the
// ticket proof, the welcome's requests, the reconnect interval after a loss, and a completion
// while reconnecting is off.
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "ChatTestSupport.h"
#include "Common/MD5.h"
#include "Network/ChatSocket.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"

using namespace ChatTest;

namespace
{
RHXu32 gFakeNow = 100000;
RHXu32 FakeNow()
{
    return gFakeNow;
}

class ChatSocketTest : public LoopbackTcpFixture
{
  protected:
    void SetUp() override
    {
        LoopbackTcpFixture::SetUp();
        CChatSocket::SetTickSource(&FakeNow);
        m_chat = new CChatSocket;
        ASSERT_TRUE(m_chat->RegisterWithName(CChatSocket::kObjectName));
        ASSERT_TRUE(m_chat->SetAddress(ListenerAddress().c_str()));
        Con::evaluate("function ResetChatInfoX() { $resets = $resets + 1; }");
        Con::setVariable("$resets", "0");
    }
    void TearDown() override
    {
        if (m_chat)
            m_chat->DeleteObject();
        CChatSocket::SetTickSource(nullptr);
        LoopbackTcpFixture::TearDown();
    }
    void PollUntil(const std::function<bool()>& done)
    {
        const RHXu32 start = GetRealTimeMs();
        while (!done() && GetRealTimeMs() - start < 3000)
        {
            SocketPoll();
            SleepMs(1);
        }
    }
    void Accept()
    {
        if (m_peer >= 0)
            close(m_peer);
        m_peer = accept(m_listener, nullptr, nullptr);
        ASSERT_GE(m_peer, 0);
    }
    // Reads until the wanted number of frames arrived (or 3 s passed).
    std::vector<ClientFrame> ReadFrames(std::size_t want)
    {
        const RHXu32 start = GetRealTimeMs();
        while (ReadClientFrames(m_got).size() < want && GetRealTimeMs() - start < 3000)
        {
            SocketPoll();
            RHXu8 buffer[4096];
            const ssize_t count = recv(m_peer, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (count > 0)
                m_got.insert(m_got.end(), buffer, buffer + count);
            else
                SleepMs(1);
        }
        std::vector<ClientFrame> frames = ReadClientFrames(m_got);
        m_got.clear();
        return frames;
    }
    void PeerSends(const Bytes& frame)
    {
        ASSERT_EQ(send(m_peer, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
    }
    static std::pair<int, int> Kind(const ClientFrame& frame)
    {
        if (frame.mainType == 12 && frame.body.size() >= 2)
            return {frame.body[0], frame.body[1]};
        return {-frame.mainType, -frame.subType};
    }

    CChatSocket* m_chat = nullptr;
    Bytes m_got;
};
} // namespace

TEST_F(ChatSocketTest, helloWelcomeChatStartLoginAndTheWelcomeRequests)
{
    m_host.m_hasPlayer = false;
    m_chat->OnWorldEntered();
    EXPECT_STREQ(Con::getVariable("$resets"), "1");
    EXPECT_EQ(m_chat->GetState(), TcpStateConnecting);
    PollUntil([&] { return m_chat->GetState() == TcpStateConnected; });
    ASSERT_EQ(m_chat->GetState(), TcpStateConnected);
    Accept();
    std::vector<ClientFrame> frames = ReadFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), std::make_pair(-15, -3)) << "the hello";

    // 15/6: connected; ChatClientObj::OnConnected resets the chat state and sends the chat start.
    m_host.m_hasPlayer = true;
    m_chat->Protocol().m_chatTicketNumber = 77;
    m_chat->Protocol().m_whisperTarget = "Old";
    PeerSends(ServerFrame(15, 6, {}));
    frames = ReadFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), std::make_pair(12, 0));
    EXPECT_TRUE(m_chat->Protocol().m_connected);
    EXPECT_EQ(m_chat->Protocol().m_chatTicketNumber, -1);
    EXPECT_TRUE(m_chat->Protocol().m_whisperTarget.empty());
    EXPECT_STREQ(m_chat->Protocol().m_ownName, "Hero");
    ASSERT_EQ(m_chat->Protocol().m_shortcuts.size(), 10u);
    EXPECT_EQ(m_chat->Protocol().m_shortcuts[0], "Enemy was killed.");
    EXPECT_EQ(m_chat->Protocol().m_shortcuts[9], "Cover me!");
    // The protocol keeps the digest of the upper-cased password only.
    EXPECT_EQ(0, std::memcmp(m_chat->Protocol().m_upperPasswordDigest, GetMD5("SECRET", 6), 16));

    // 12/1: the ticket; the chat login 12/4 and 12/2 with the proof over key and banner.
    Bytes key(16);
    for (int i = 0; i < 16; ++i)
        key[i] = static_cast<RHXu8>(0xA0 + i);
    const Bytes ticket = ChatBodyWriter().U8(0).U32(4242).Raw(key).U8(9).Data();
    PeerSends(ServerFrame(2, 0x81, ChatBodyWriter().Envelope(12, 1, ticket).Data()));
    frames = ReadFrames(2);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(Kind(frames[0]), std::make_pair(12, 4));
    EXPECT_EQ(Kind(frames[1]), std::make_pair(12, 2));
    Bytes proofInput = key;
    const std::string banner = CChatProtocol::GetBanner();
    proofInput.insert(proofInput.end(), banner.begin(), banner.end());
    proofInput.push_back(0);
    const Bytes proof(GetMD5(reinterpret_cast<const char*>(proofInput.data()), static_cast<int>(proofInput.size())),
                      GetMD5(reinterpret_cast<const char*>(proofInput.data()), static_cast<int>(proofInput.size())) + 16);
    const Bytes& login = frames[1].body;
    ASSERT_GE(login.size(), 8u + 4 + 32);
    EXPECT_EQ(Bytes(login.begin() + 8, login.begin() + 12), (Bytes{0x92, 0x10, 0, 0}));
    EXPECT_EQ(Bytes(login.begin() + 12, login.begin() + 28), proof);
    EXPECT_EQ(0, std::memcmp(login.data() + 28, GetMD5("SECRET", 6), 16));

    // 12/3: the welcome; the options, group list and friend list requests follow.
    const Bytes welcome = ChatBodyWriter().U8(0).U32(0).String("Welcome").Data();
    PeerSends(ServerFrame(2, 0x81, ChatBodyWriter().Envelope(12, 3, welcome).Data()));
    frames = ReadFrames(3);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(Kind(frames[0]), std::make_pair(11, 2));
    EXPECT_EQ(Kind(frames[1]), std::make_pair(9, 5));
    EXPECT_EQ(Kind(frames[2]), std::make_pair(9, 2));
    EXPECT_TRUE(m_chat->Protocol().m_welcomeReceived);
    // Then the subscriptions of the switched-on channels: map, around, world, whisper.
    EXPECT_EQ(m_poster.m_requests, (std::vector<std::string>{"74 i:1,4242,2,12,0", "74 i:1,4242,1,1,0",
                                                             "74 i:1,4242,128,1,0", "74 i:1,4242,16,1,0"}));
}

TEST_F(ChatSocketTest, aLossReconnectsOnlyAfterTheIntervalAndAnEmptyAddressNever)
{
    m_chat->SetAutoReconnect(true);
    EXPECT_TRUE(m_chat->CheckConnection());
    PollUntil([&] { return m_chat->GetState() == TcpStateConnected; });
    ASSERT_EQ(m_chat->GetState(), TcpStateConnected);
    Accept();
    close(m_peer);
    m_peer = -1;
    PollUntil([&] { return m_chat->GetState() == TcpStateIdle; });
    ASSERT_EQ(m_chat->GetState(), TcpStateIdle);
    EXPECT_FALSE(m_chat->Protocol().m_connected);

    gFakeNow += CChatSocket::kReconnectIntervalMs;
    m_chat->CheckConnection();
    EXPECT_EQ(m_chat->GetState(), TcpStateIdle) << "exactly 3000 ms later is not yet more than 3000 ms";
    gFakeNow += 1;
    m_chat->CheckConnection();
    EXPECT_EQ(m_chat->GetState(), TcpStateConnecting);

    m_chat->ChatDisconnect();
    EXPECT_EQ(m_chat->GetState(), TcpStateIdle);
    gFakeNow += 10000;
    m_chat->CheckConnection();
    EXPECT_EQ(m_chat->GetState(), TcpStateIdle) << "auto-reconnect is off after ChatDisconnect";

    CChatSocket empty;
    empty.SetAutoReconnect(true);
    EXPECT_FALSE(empty.CheckConnection());
    EXPECT_EQ(empty.GetState(), TcpStateIdle);
}

TEST_F(ChatSocketTest, aCompletionWhileReconnectingIsOffSendsNothing)
{
    m_chat->SetAutoReconnect(true);
    m_chat->CheckConnection();
    m_chat->SetAutoReconnect(false);
    Accept();
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < 200)
    {
        SocketPoll();
        SleepMs(1);
    }
    EXPECT_EQ(m_chat->GetState(), TcpStateConnecting);
    RHXu8 buffer[16];
    EXPECT_LT(recv(m_peer, buffer, sizeof(buffer), MSG_DONTWAIT), 1);
}

// The program's chat socket has static storage: a connection still open at exit is closed by its
// destructor after the other statics of the program are gone, which must not touch freed state.
TEST(ChatSocketAtExit, theProgramsChatSocketStillConnectingAtExitClosesCleanly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const int listener = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 1) != 0 ||
                getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
                std::exit(3);
            const std::string text = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
            ChatSocketInstance.SetAddress(text.c_str());
            ChatSocketInstance.SetAutoReconnect(true);
            ChatSocketInstance.CheckConnection();
            std::exit(ChatSocketInstance.GetState() == TcpStateConnecting ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ChatSocketAddress, addressesOverTwentyOneCharactersAreRefused)
{
    CChatSocket chat;
    EXPECT_TRUE(chat.SetAddress("123.123.123.123:65535")); // 21 characters
    EXPECT_FALSE(chat.SetAddress("123.123.123.123:655350"));
    EXPECT_STREQ(chat.GetAddress(), "123.123.123.123:65535");
}

TEST_F(ChatSocketTest, aReconnectAfterACutMidFrameStartsTheChatAgain)
{
    m_chat->SetAutoReconnect(true);
    m_chat->CheckConnection();
    PollUntil([&] { return m_chat->GetState() == TcpStateConnected; });
    ASSERT_EQ(m_chat->GetState(), TcpStateConnected);
    Accept();
    ReadFrames(1); // the hello
    // Half a frame, then the server is gone.
    const Bytes cut = ServerFrame(2, 0x81, Bytes(60, 0x33));
    ASSERT_EQ(send(m_peer, cut.data(), 25, 0), 25);
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < 50)
    {
        SocketPoll();
        SleepMs(1);
    }
    close(m_peer);
    m_peer = -1;
    PollUntil([&] { return m_chat->GetState() == TcpStateIdle; });
    ASSERT_EQ(m_chat->GetState(), TcpStateIdle);

    gFakeNow += CChatSocket::kReconnectIntervalMs + 1;
    m_chat->CheckConnection();
    PollUntil([&] { return m_chat->GetState() == TcpStateConnected; });
    ASSERT_EQ(m_chat->GetState(), TcpStateConnected);
    Accept();
    std::vector<ClientFrame> frames = ReadFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), std::make_pair(-15, -3)) << "the hello of the new connection";
    // The new server's "connected" is dispatched: the chat start follows.
    PeerSends(ServerFrame(15, 6, {}));
    frames = ReadFrames(1);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(Kind(frames[0]), std::make_pair(12, 0));
    EXPECT_TRUE(m_chat->Protocol().m_connected);
}
