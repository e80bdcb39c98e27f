// The sample account road (content/Client/ui/account.spt) against a loopback account server: the
// login, the server list, a list of two characters, a refused then accepted creation, a received
// chat line, and the redirect that starts the map-server handshake.
#include <arpa/inet.h>
#include <cstring>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

#include "ChatFrameWriter.h"
#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Common/LoginScriptFunctions.h"
#include "LoopbackPort.h"
#include "Network/ChatSocket.h"
#include "Network/ClientPacketHandler.h"
#include "Network/SocketLayer.h"
#include "Network/TcpObject.h"
#include "Platform/Clock.h"
#include "Platform/GameEvent.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "Script/Library/EventQueue.h"

namespace
{
void RouteTcpRecords(const CGameEvent* event)
{
    if (event->type == GameEventTcpReceive)
        RouteTcpReceiveEvent(*reinterpret_cast<const TcpReceiveEvent*>(event));
    else if (event->type == GameEventTcpState)
        RouteTcpStateEvent(*reinterpret_cast<const TcpStateEvent*>(event));
}

class AccountScriptTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        InstallGameplayHosts();
        RegisterLoginScriptFunctions();
        GetClientGameplayState().ResetLoginData();
        ResetConnectState();
        ASSERT_TRUE(SocketStartup());
        SocketSetDispatching(true);
        SetGameEventHandler(RouteTcpRecords);
        const RHXu16 port = FreeLoopbackPort(SOCK_STREAM);
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        ASSERT_EQ(bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(listen(m_listener, 4), 0);
        ClientGameplayState::SetAccountServerAddress(("127.0.0.1:" + std::to_string(port)).c_str());

        std::ifstream file(std::string(ZEV_SOURCE_DIR) + "/content/Client/ui/account.spt");
        ASSERT_TRUE(file.good());
        std::stringstream text;
        text << file.rdbuf();
        Con::evaluate(text.str().c_str(), false, "Client/ui/account.spt");
        Con::evaluate("function ScreenOnQueryPlayerDataSucceed(%n) { $shown = $shown @ \"list\" @ %n @ \";\"; }"
                      "function ScreenOnCreatePlayerFailed(%t) { $shown = $shown @ \"refused:\" @ %t @ \";\"; }"
                      "function ScreenOnCreatePlayerSucceed(%n) { $shown = $shown @ \"created\" @ %n @ \";\"; }"
                      "function ScreenAddChatMessage(%l) { $shown = $shown @ \"chat:\" @ %l @ \";\"; }"
                      "function ScreenOnLoading(%id) { $shown = $shown @ \"loading\" @ %id @ \";\"; }");
    }
    void TearDown() override
    {
        if (m_peer >= 0)
            close(m_peer);
        close(m_listener);
        if (CObjectBase* client = LookupObject("AccountClient"))
            client->DeleteObject();
        SetGameEventHandler(nullptr);
        SocketShutdown();
        SetChatGameplayHost(nullptr);
        IGameConnHost::Set(nullptr);
        GetClientGameplayState().ResetLoginData();
        ResetConnectState();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // Polls until the client sent a frame of that main and sub type; false after 3 s.
    bool Expect(RHXu8 mainType, RHXu8 subType)
    {
        const RHXu32 start = GetRealTimeMs();
        while (GetRealTimeMs() - start < 3000)
        {
            SocketPoll();
            RHXu8 buffer[4096];
            const ssize_t count = recv(m_peer, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (count > 0)
                m_got.insert(m_got.end(), buffer, buffer + count);
            else
                SleepMs(1);
            for (const ClientFrame& frame : ReadClientFrames(m_got))
                if (frame.mainType == mainType && frame.subType == subType)
                {
                    m_got.clear();
                    return true;
                }
        }
        return false;
    }
    void Send(RHXu8 mainType, RHXu8 subType, const ChatBodyWriter& body)
    {
        const Bytes frame = ServerFrame(mainType, subType, body.Data());
        ASSERT_EQ(send(m_peer, frame.data(), frame.size(), 0), static_cast<ssize_t>(frame.size()));
        const RHXu32 start = GetRealTimeMs();
        while (GetRealTimeMs() - start < 50)
        {
            SocketPoll();
            SleepMs(1);
        }
    }
    static Bytes Record(RHXu32 id, const std::string& name)
    {
        Bytes record(kCharacterRecordSize, 0);
        std::memcpy(record.data() + kCharacterNameOffset, name.data(), name.size());
        std::memcpy(record.data() + kCharacterIdOffset, &id, 4);
        return record;
    }

    int m_listener = -1;
    int m_peer = -1;
    Bytes m_got;
};
} // namespace

TEST_F(AccountScriptTest, loginListCreateChatAndTheRedirect)
{
    EXPECT_STREQ(Con::evaluate("return StartAccountLogin(\"\", \"pw\", 0);"), "0");
    EXPECT_STREQ(Con::getVariable("$Account::Error"), "Account can not be blank.");
    EXPECT_STREQ(Con::evaluate("return StartAccountLogin(\"tester\", \"pw\", 0);"), "1");
    m_peer = accept(m_listener, nullptr, nullptr);
    ASSERT_GE(m_peer, 0);
    ASSERT_TRUE(Expect(15, 3)) << "the hello";
    Send(15, 6, ChatBodyWriter());
    ASSERT_TRUE(Expect(4, 7)) << "the login request";
    Send(2, 8, ChatBodyWriter().U8(2).U32(1).U32(2).U8(1).String("Area").String("North").String("127.0.0.1:7001")
                   .String("127.0.0.1:7002").U16(100));
    ASSERT_TRUE(Expect(8, 9)) << "the character list request";
    EXPECT_STREQ(Con::getVariable("$Account::Server0"), "North");
    EXPECT_STREQ(ChatSocketInstance.GetAddress(), "127.0.0.1:7002");

    Send(2, 10, ChatBodyWriter().U8(0).U8(2).U8(0).U32(kCharacterRecordSize).Raw(Record(5, "Ann")).U32(0).U8(0)
                    .U32(kCharacterRecordSize).Raw(Record(6, "Bob")).U32(0));
    EXPECT_EQ(GetClientGameplayState().GetCharacterCount(), 2u);

    // A name the check refuses never reaches the server; a good one is refused, then accepted.
    Con::evaluate("CreateAccountCharacter(\"bad name\");");
    Con::evaluate("CreateAccountCharacter(\"Cid\");");
    ASSERT_TRUE(Expect(8, 12)) << "the create request";
    Send(2, 13, ChatBodyWriter().U8(7));
    Con::evaluate("CreateAccountCharacter(\"Cid\");");
    ASSERT_TRUE(Expect(8, 12));
    Send(2, 13, ChatBodyWriter().U8(0).U32(7).String("map3").String("Harbour"));

    Con::evaluate("AddChatMessage(\"2\", \"Ann\", \"Everybody\", \"HHHHHHHhello\", \"\");");

    Con::evaluate("EnterAccountWorld();");
    ASSERT_TRUE(Expect(8, 17)) << "the map server request";
    Send(2, 18, ChatBodyWriter().U8(0).String("tester").U32(6).String("127.0.0.1:7003"));
    EXPECT_EQ(ClientPacketHandler::GetConnectState().state, MapServerConnectState::kAsking);
    EXPECT_EQ(GetClientGameplayState().GetSelectedCharacterIndex(), 1);

    EXPECT_STREQ(Con::getVariable("$shown"),
                 "list2;refused:The character name is not allowed.;refused:This account is being used.;created3;"
                 "chat:2\tAnn\tEverybody\tHHHHHHHhello;loading5;");
}

// The login gives up when the account server does not answer in time, and a connection the
// server closes while the character list is up brings the login back; neither once the world
// is entered.
TEST_F(AccountScriptTest, noAnswerInTimeOrAClosedConnectionBringsTheLoginBack)
{
    Con::evaluate("function ScreenOnAccountDisconnected(%u) { $shown = $shown @ \"closed;\"; }"
                  "function ScreenOnLoginTimedOut(%u) { $shown = $shown @ \"timeout;\"; }");
    EXPECT_STREQ(Con::evaluate("return StartAccountLogin(\"tester\", \"pw\", 0);"), "1");
    m_peer = accept(m_listener, nullptr, nullptr);
    ASSERT_GE(m_peer, 0);
    ASSERT_TRUE(Expect(15, 3)) << "the hello";
    // The server never answers the hello.
    AdvanceEventClockBy(14999);
    EXPECT_STREQ(Con::getVariable("$shown"), "");
    AdvanceEventClockBy(1);
    EXPECT_STREQ(Con::getVariable("$shown"), "timeout;");
    EXPECT_STREQ(Con::getVariable("$Account::State"), "timeout");
    close(m_peer);

    // A second login reaches the character list; its time-out then changes nothing, and the
    // server's close is reported.
    Con::setVariable("$shown", "");
    EXPECT_STREQ(Con::evaluate("return StartAccountLogin(\"tester\", \"pw\", 0);"), "1");
    m_peer = accept(m_listener, nullptr, nullptr);
    ASSERT_GE(m_peer, 0);
    ASSERT_TRUE(Expect(15, 3));
    Send(15, 6, ChatBodyWriter());
    ASSERT_TRUE(Expect(4, 7));
    Send(2, 8, ChatBodyWriter().U8(2).U32(1).U32(2).U8(1).String("Area").String("North").String("127.0.0.1:7001")
                   .String("127.0.0.1:7002").U16(100));
    ASSERT_TRUE(Expect(8, 9));
    Send(2, 10, ChatBodyWriter().U8(0).U8(1).U8(0).U32(kCharacterRecordSize).Raw(Record(5, "Ann")).U32(0));
    EXPECT_STREQ(Con::getVariable("$Account::State"), "select");
    AdvanceEventClockBy(15000);
    EXPECT_STREQ(Con::getVariable("$shown"), "list1;");
    close(m_peer);
    m_peer = -1;
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < 3000 && std::string(Con::getVariable("$shown")).find("closed") == std::string::npos)
    {
        SocketPoll();
        SleepMs(1);
    }
    EXPECT_STREQ(Con::getVariable("$shown"), "list1;closed;");
    EXPECT_STREQ(Con::getVariable("$Account::State"), "disconnected");

    // In the world the account connection's end changes nothing.
    Con::setVariable("$Account::State", "world");
    Con::evaluate("AccountClient.OnDisconnect();");
    EXPECT_STREQ(Con::getVariable("$Account::State"), "world");
    EXPECT_STREQ(Con::getVariable("$shown"), "list1;closed;");
}
