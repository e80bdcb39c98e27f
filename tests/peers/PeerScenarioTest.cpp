// The client's TCP object and chat protocol against the real stand-in server program on loopback.
// Where the client's handlers are not built yet (login result, character list, chat lines), the
// test reads the server's frames itself from the message layouts.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "ChatTestSupport.h"
#include "Network/ChatScriptFunctions.h"
#include "Network/ChatSocket.h"
#include "Network/SocketLayer.h"
#include "Network/TcpObject.h"
#include "PeerProcess.h"
#include "PeerTestSupport.h"
#include "Platform/Clock.h"
#include "TempDir.h"
#include "Script/Console/Console.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"
#include "UI/Controls/UITextLabel.h"
#include "UI/Lists/UITextList.h"
#include "UI/Lists/UITextList2.h"

using PeerTest::EnvelopePayload;
using PeerTest::ReadServerFrames;
using PeerTest::ServerMessage;

namespace
{
const char* const kScenario = "[Server]\nMapPort = 28010\nQueueLength = 2\n"
                              "[Chat]\nWelcome = Welcome to the test chat.\nEchoName = Echo\n"
                              "[Account sample]\nPassword = Secret\nDeletePassword = delete\n"
                              "LoginValue1 = 4097\nLoginValue2 = 8193\n"
                              "[Character 101]\nAccount = sample\nName = Aster\nMapId = 1001\nMapName = Sample Plain\n"
                              "[Character 102]\nAccount = sample\nName = Briar\nMapId = 1001\nMapName = Sample Plain\n";

// A client TCP object that keeps a copy of every frame it receives before the protocol
// handles it (the protocol deciphers in place).
class WatchedTcpObject : public CTcpObject
{
  public:
    void DispatchFrame() override
    {
        const RHXu32 length = TcpFrameHeader::ReadLength(m_receiveBuffer) + kTcpFrameHeaderSize;
        m_received.insert(m_received.end(), m_receiveBuffer, m_receiveBuffer + length);
        CTcpObject::DispatchFrame();
    }
    // The main-2 and main-15 frames received since the last call.
    std::vector<ServerMessage> Take()
    {
        std::vector<ServerMessage> messages = ReadServerFrames(m_received);
        m_received.clear();
        return messages;
    }
    Bytes m_received;
};

class PeerScenarioTest : public ChatTest::LoopbackTcpFixture
{
  protected:
    void SetUp() override
    {
        LoopbackTcpFixture::SetUp();
        m_dir.WriteFile("scenario.ini", kScenario);
        ASSERT_TRUE(m_server.Start(ZEV_PEERS_PROGRAM, {"--scenario", m_dir.Path("scenario.ini"), "--keepalive-seconds",
                                                       "1", "--run-seconds", "60"}))
            << m_server.Error();
        m_host.m_account = "sample";
        m_host.m_password = "Secret";
        m_host.m_deletePassword = "delete";
        m_host.m_characters = {101, 102, 103};
    }
    void TearDown() override
    {
        for (WatchedTcpObject* object : m_objects)
            object->DeleteObject();
        m_server.Stop();
        LoopbackTcpFixture::TearDown();
    }
    bool PumpUntil(const std::function<bool()>& done, RHXu32 timeoutMs = 5000)
    {
        const RHXu32 start = GetRealTimeMs();
        while (!done())
        {
            if (GetRealTimeMs() - start > timeoutMs)
                return false;
            SocketPoll();
            SleepMs(1);
        }
        return true;
    }
    // Connects a client object; true once the server's 15/6 set the connected flag, which needs
    // the protocol's own answer to the challenge.
    WatchedTcpObject* Connect(const char* name, RHXu16 port)
    {
        WatchedTcpObject* object = new WatchedTcpObject;
        m_objects.push_back(object);
        EXPECT_TRUE(object->RegisterWithName(name));
        object->Protocol().m_connected = false;
        EXPECT_TRUE(object->ConnectTo(("127.0.0.1:" + std::to_string(port)).c_str()));
        EXPECT_TRUE(PumpUntil([&] { return object->Protocol().m_connected; })) << "no 15/6";
        object->Take();
        return object;
    }
    // The next main-2 messages, waiting until count arrived.
    std::vector<ServerMessage> Await(WatchedTcpObject* object, std::size_t count, RHXu8 subType)
    {
        std::vector<ServerMessage> got;
        PumpUntil([&] {
            for (ServerMessage& message : object->Take())
                if (message.mainType == 2 && (subType == 0 || message.subType == subType))
                    got.push_back(std::move(message));
            return got.size() >= count;
        });
        return got;
    }
    WatchedTcpObject* LoggedIn()
    {
        WatchedTcpObject* account = Connect("AccountTest", m_server.AccountPort());
        account->Protocol().SendLogin();
        const std::vector<ServerMessage> answer = Await(account, 1, 8);
        EXPECT_EQ(answer.size(), 1u);
        if (answer.empty() || answer[0].body.size() < 9 || answer[0].body[0] != 2)
            return account;
        const Bytes& body = answer[0].body;
        m_host.m_loginFirst = body[1] | body[2] << 8 | body[3] << 16 | static_cast<RHXu32>(body[4]) << 24;
        m_host.m_loginSecond = body[5] | body[6] << 8 | body[7] << 16 | static_cast<RHXu32>(body[8]) << 24;
        return account;
    }

    TempDir m_dir;
    PeerProcess m_server;
    std::vector<WatchedTcpObject*> m_objects;
};

std::string RecordText(const Bytes& record, std::size_t offset)
{
    std::string text;
    for (std::size_t i = offset; i < offset + 20 && record[i] != 0; ++i)
        text.push_back(static_cast<char>(record[i]));
    return text;
}
} // namespace

TEST_F(PeerScenarioTest, theLoginIsRefusedForAWrongPasswordAndAcceptedWithTheServerList)
{
    WatchedTcpObject* account = Connect("AccountTest", m_server.AccountPort());
    m_host.m_password = "secret";
    account->Protocol().SendLogin();
    std::vector<ServerMessage> answer = Await(account, 1, 8);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].body, (Bytes{3}));

    m_host.m_password = "Secret";
    account->Protocol().SendLogin();
    answer = Await(account, 1, 8);
    ASSERT_EQ(answer.size(), 1u);
    const Bytes& body = answer[0].body;
    ASSERT_GE(body.size(), 10u);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 10), (Bytes{2, 0x01, 0x10, 0, 0, 0x01, 0x20, 0, 0, 1}));
    const std::string chatAddress = "127.0.0.1:" + std::to_string(m_server.ChatPort());
    const std::string text(body.begin(), body.end());
    EXPECT_NE(text.find("127.0.0.1:28010"), std::string::npos);
    EXPECT_NE(text.find(chatAddress), std::string::npos);
}

TEST_F(PeerScenarioTest, theCharacterListComesAfterTwoQueueFrames)
{
    WatchedTcpObject* account = LoggedIn();
    account->Protocol().SendQueryCharacters();
    const std::vector<ServerMessage> answers = Await(account, 3, 10);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].body, (Bytes{20, 2, 0}));
    EXPECT_EQ(answers[1].body, (Bytes{20, 1, 0}));
    const Bytes& list = answers[2].body;
    ASSERT_GE(list.size(), 2u);
    ASSERT_EQ(list[0], 0);
    ASSERT_EQ(list[1], 2);
    std::size_t at = 2;
    std::vector<std::string> names;
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_LE(at + 5, list.size());
        const RHXu32 size = list[at + 1] | list[at + 2] << 8 | list[at + 3] << 16 | static_cast<RHXu32>(list[at + 4]) << 24;
        ASSERT_LE(at + 5 + size + 4, list.size());
        Bytes record(2128);
        uLongf recordSize = record.size();
        ASSERT_EQ(list[at], 1);
        ASSERT_EQ(uncompress(record.data(), &recordSize, list.data() + at + 5, size), Z_OK);
        ASSERT_EQ(recordSize, 2128u);
        names.push_back(RecordText(record, 20));
        EXPECT_EQ(RecordText(record, 56), "1001");
        EXPECT_EQ(RecordText(record, 76), "Sample Plain");
        at += 5 + size + 4;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Aster", "Briar"}));
}

TEST_F(PeerScenarioTest, createAndDeleteEachWithOneRefusal)
{
    WatchedTcpObject* account = LoggedIn();
    m_host.m_newCharacter.assign(56, 0);
    const std::string taken = "Briar";
    std::copy(taken.begin(), taken.end(), m_host.m_newCharacter.begin() + 20);
    account->Protocol().SendCreateCharacter();
    std::vector<ServerMessage> answer = Await(account, 1, 13);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].body, (Bytes{12}));

    const std::string fresh = "Cedar";
    std::fill(m_host.m_newCharacter.begin(), m_host.m_newCharacter.end(), 0);
    std::copy(fresh.begin(), fresh.end(), m_host.m_newCharacter.begin() + 20);
    account->Protocol().SendCreateCharacter();
    answer = Await(account, 1, 13);
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_GE(answer[0].body.size(), 5u);
    EXPECT_EQ(Bytes(answer[0].body.begin(), answer[0].body.begin() + 5), (Bytes{0, 103, 0, 0, 0}));

    m_host.m_selected = 103;
    m_host.m_deletePassword = "wrong";
    account->Protocol().SendDeleteCharacter();
    answer = Await(account, 1, 15);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].body, (Bytes{16, 103, 0, 0, 0}));
    m_host.m_deletePassword = "delete";
    account->Protocol().SendDeleteCharacter();
    answer = Await(account, 1, 15);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].body, (Bytes{0, 103, 0, 0, 0}));
}

TEST_F(PeerScenarioTest, theRedirectNamesTheMapServerAndTheClientConnectsThere)
{
    WatchedTcpObject* account = LoggedIn();
    m_host.m_selected = 101;
    account->Protocol().SendMapServerRequest();
    ASSERT_TRUE(PumpUntil([&] { return !m_host.m_mapServerConnects.empty(); }));
    EXPECT_EQ(m_host.m_mapServerConnects, (std::vector<std::string>{"127.0.0.1:28010"}));
    EXPECT_EQ(m_host.m_selections, (std::vector<RHXu32>{101}));
}

TEST_F(PeerScenarioTest, keepAlivesAreAnsweredAndTheConnectionStays)
{
    WatchedTcpObject* account = LoggedIn();
    int keepAlives = 0;
    const RHXu32 start = GetRealTimeMs();
    PumpUntil([&] {
        for (const ServerMessage& message : account->Take())
            keepAlives += message.mainType == 15 && message.subType == 0;
        return GetRealTimeMs() - start > 3300;
    }, 5000);
    EXPECT_GE(keepAlives, 2);
    EXPECT_EQ(account->GetState(), TcpStateConnected);
    account->Protocol().SendQueryCharacters();
    EXPECT_EQ(Await(account, 3, 10).size(), 3u);
}

TEST_F(PeerScenarioTest, theChatLogsInWithTheTicketEchoesAMapLineAndWhispers)
{
    WatchedTcpObject* chat = Connect("ChatTest", m_server.ChatPort());
    CChatProtocol& protocol = chat->Protocol();
    m_host.m_playerId = 101;
    m_host.m_playerName = "Aster";
    m_host.m_level = 12;
    m_host.m_mapName = "map1001";
    protocol.SetUpperPassword("SECRET");
    std::strcpy(protocol.m_ownName, "Aster");
    // 12/0; the protocol answers the ticket 12/1 with 12/4 and 12/2 by itself, and the welcome
    // 12/3 with 11/2, 9/5 and 9/2, which bring the group list and the friend list page.
    protocol.SendChatStart();
    ASSERT_TRUE(PumpUntil([&] { return protocol.m_welcomeReceived; }));
    EXPECT_EQ(m_sink.m_calls.at(0), "system:FF1E28C8:Welcome to the test chat.");
    chat->Take(); // the ticket and the welcome
    std::vector<ServerMessage> lists = Await(chat, 2, 0x81);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_FALSE(EnvelopePayload(lists[0], 9, 7).empty());
    EXPECT_FALSE(EnvelopePayload(lists[1], 9, 4).empty());

    protocol.SendChatLine(2, 1001, "hello map", 0);
    std::vector<ServerMessage> echo = Await(chat, 1, 0x81);
    ASSERT_EQ(echo.size(), 1u);
    EXPECT_EQ(EnvelopePayload(echo[0], 0, 6),
              ChatBodyWriter().String("Aster").String("").String("hello map").Data());

    protocol.SendWhisper("Echo", "ping");
    echo = Await(chat, 2, 0x81);
    ASSERT_EQ(echo.size(), 2u);
    EXPECT_EQ(EnvelopePayload(echo[0], 0, 2),
              ChatBodyWriter().U32(0).String("Aster").String("Echo").String("ping").Data());
    EXPECT_EQ(EnvelopePayload(echo[1], 0, 1),
              ChatBodyWriter().U32(0).String("Echo").String("Aster").String("ping").Data());
}

TEST_F(PeerScenarioTest, aWrongChatPasswordGetsNoWelcome)
{
    WatchedTcpObject* chat = Connect("ChatTest", m_server.ChatPort());
    m_host.m_playerId = 101;
    m_host.m_playerName = "Aster";
    m_host.m_mapName = "map1001";
    chat->Protocol().SetUpperPassword("WRONG");
    chat->Protocol().SendChatStart();
    const std::vector<ServerMessage> answers = Await(chat, 2, 0x81);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(EnvelopePayload(answers[1], 12, 3), (Bytes{3}));
    EXPECT_FALSE(chat->Protocol().m_welcomeReceived);
}

TEST_F(PeerScenarioTest, aFriendRequestIsAnsweredAndTheFriendWindowsFollowTheFriendsState)
{
    auto* friendList = new CUITextList2;
    ASSERT_TRUE(friendList->RegisterWithName("FriendList"));
    ASSERT_TRUE((new CUITextList2)->RegisterWithName("BlackNameList"));
    auto* windowList = new CUITextList;
    ASSERT_TRUE(windowList->RegisterWithName("GUIWindow64_FriendList"));
    Con::evaluate("function InitAddFriendResponseBuild(%t) { $asked = %t; }");
    Con::setVariable("$Config::ChatFriendLine", "1");
    m_host.m_mapNames["1001"] = "Sample Plain";
    auto logIn = [&](const char* objectName, RHXu32 id, const char* name) {
        WatchedTcpObject* chat = Connect(objectName, m_server.ChatPort());
        m_host.m_playerId = id;
        m_host.m_playerName = name;
        m_host.m_mapName = "map1001";
        chat->Protocol().Reset();
        chat->Protocol().SetUpperPassword("SECRET");
        chat->Protocol().SendChatStart();
        EXPECT_TRUE(PumpUntil([&] { return chat->Protocol().m_welcomeReceived; }));
        // The group list sets the default group.
        EXPECT_TRUE(PumpUntil([&] { return chat->Protocol().m_defaultFriendGroup == 1; }));
        return chat;
    };
    WatchedTcpObject* aster = logIn("AsterChat", 101, "Aster");
    WatchedTcpObject* briar = logIn("BriarChat", 102, "Briar");
    CChatProtocol& protocol = aster->Protocol();

    protocol.AddFriendByNameText("Briar");
    ASSERT_TRUE(PumpUntil([&] { return m_host.m_pending.pending != 0; }));
    EXPECT_EQ(std::string(Con::getVariable("$asked")), "[Aster]requests to add you to friend list, accept or not?\n");
    briar->Protocol().AnswerFriendRequest(true);
    // 5/1 adds the entry and asks for its details, which draw it online.
    ASSERT_TRUE(PumpUntil([&] { return friendList->RowCount() == 1; }));
    EXPECT_STREQ(friendList->Row(0).text, "Briar\t1\tSample Plain");
    EXPECT_TRUE(friendList->Row(0).active);
    EXPECT_STREQ(windowList->Row(0).text, "Briar");
    EXPECT_EQ(protocol.m_friendCount, 1);
    EXPECT_EQ(protocol.GetFriendId("Briar"), 102u);

    // The list again: a last page with an entry asks for the online states (6/2 -> 6/4).
    protocol.m_friends.clear();
    protocol.RecountFriends();
    protocol.SendFriendListRequest();
    ASSERT_TRUE(PumpUntil([&] { return protocol.m_friends.size() == 1 && protocol.m_friends.begin()->second.onlineState == 3; }));
    ASSERT_TRUE(PumpUntil([&] { return friendList->RowCount() == 1 && friendList->Row(0).active; }));

    // Briar leaves: 6/1 offline, the notice and an inactive row.
    m_sink.m_calls.clear();
    briar->CloseConnection();
    ASSERT_TRUE(PumpUntil([&] { return friendList->RowCount() == 1 && !friendList->Row(0).active; }));
    EXPECT_STREQ(friendList->Row(0).text, "Briar\tOffline\tOffline");
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:BriarOffline"}));
}

// The chat screen of the sample content (Client/ui/chat.spt over account.spt) on the client's chat
// connection "ChatClientObj" against the real server: a line typed into the input and sent with
// Return comes back from the server as a map line and shows in the chat label.
TEST_F(PeerScenarioTest, aLineTypedIntoTheChatScreenIsEchoedAndShown)
{
    registerUIStyleType();
    RegisterChatScriptFunctions();
    m_host.m_account = "sample";
    m_host.m_password = "Secret";
    m_host.m_playerId = 101;
    m_host.m_playerName = "Aster";
    m_host.m_mapName = "map1001";
    const auto run = [](const std::string& file) {
        std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/" + file);
        std::stringstream text;
        text << in.rdbuf();
        Con::evaluate(text.str().c_str(), false, file.c_str());
    };
    // The base profile of main_en.spt and the world screen the chat window joins; the game socket
    // is not part of this test.
    Con::evaluate("function SetNetPort(%port) {} new CUIStyle(style_default) {}; new CUIControlBase(UiGamePlay) {};",
                  false, nullptr);
    run("Client/ui/account.spt");
    run("Client/ui/chat.spt");
    ASSERT_TRUE(Con::isFunction("ChatSubmit"));
    Con::evaluate("ChatOpen();", false, nullptr);

    ASSERT_TRUE(RegisterChatSocketInstance());
    struct Unregister
    {
        ~Unregister() { UnregisterChatSocketInstance(); }
    } unregister;
    ASSERT_TRUE(ChatSocketInstance.SetAddress(("127.0.0.1:" + std::to_string(m_server.ChatPort())).c_str()));
    ChatSocketInstance.OnWorldEntered();
    CChatProtocol& protocol = ChatSocketInstance.Protocol();
    ASSERT_TRUE(PumpUntil([&] { return protocol.m_welcomeReceived; })) << "no chat welcome";

    // "/2" switches to the map channel; the next line goes there.
    Con::evaluate("ChatInput.setValue(\"/2\"); ChatSubmit(); ChatInput.setValue(\"hello there\"); ChatSubmit();",
                  false, nullptr);
    EXPECT_EQ(protocol.GetCurrentChannel(), 2);
    EXPECT_STREQ(Con::evaluate("ChatInput.getValue();", false, nullptr), "");
    ASSERT_TRUE(PumpUntil([] {
        return std::strstr(Con::evaluate("return $Chat::LastLine;", false, nullptr), "hello") != nullptr;
    })) << "no echo shown";
    // The line handed to the chat display: channel, speaker and the text without its head.
    EXPECT_STREQ(Con::evaluate("return $Chat::LastLine;", false, nullptr), "2\tAster\thello there");

    // A tab stays part of the text.
    Con::evaluate("AddChatMessage(2, \"Briar\", \"Everybody\", \"cFFFFFFone\ttwo\", \"\");", false, nullptr);
    EXPECT_STREQ(Con::evaluate("return $Chat::LastLine;", false, nullptr), "2\tBriar\tone\ttwo");
}
