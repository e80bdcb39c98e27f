// Messenger events: the wire of both events, the script function each notice calls, the scene
// number of LoadScene, and the chat line ChatToAll sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Messenger/ClientMessageEvent.h"
#include "Messenger/ServerMessageEvent.h"
#include "Network/GameConn.h"
#include "Network/GameConnHost.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
using Bytes = std::vector<RHXu8>;
std::vector<std::vector<std::string>> gCalls;

void Record(CObjectBase*, RHXi32 argc, const char** argv)
{
    gCalls.emplace_back(argv, argv + argc);
}

class Messenger : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        gCalls.clear();
        for (const char* name : {"OnClientJoin", "OnClientLeave", "OnServerNotification", "OnLoadScene",
                                 "OnLoadSceneDone", "OnGmMessage"})
            Con::addVoidFunction(name, Record, "", 1, 5);
    }
    void TearDown() override
    {
        CNetConn::SetServerConnection(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // The event read back from a type and a text written by hand.
    static void Receive(CClientMessageEvent& event, RHXu32 type, const char* text)
    {
        Bytes bytes(300, 0);
        CPacketStream out(bytes.data(), 300);
        out.WriteInt(type, 3);
        out.WriteString(text, 255);
        CPacketStream in(bytes.data(), out.GetBytePosition());
        event.Unpack(nullptr, &in);
        EXPECT_FALSE(in.GetError());
    }
};
} // namespace

TEST_F(Messenger, aClientMessageIsThreeTypeBitsAndAText)
{
    CClientMessageEvent event("loadscene", "map12_3", 9);
    Bytes bytes(64, 0);
    CPacketStream out(bytes.data(), 64);
    event.Pack(nullptr, &out);
    // Type 4 in 3 bits, first bit lowest: 0 0 1.
    CPacketStream in(bytes.data(), out.GetBytePosition());
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_TRUE(in.ReadFlag());
    char text[256] = {};
    in.ReadString(text);
    EXPECT_STREQ(text, "map12_3");
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    EXPECT_EQ(event.GetValue(), 9);

    EXPECT_EQ(CClientMessageEvent(7, "x").GetType(), CClientMessageEvent::Notification);
    EXPECT_EQ(CClientMessageEvent("GMMESSAGE", nullptr).GetType(), CClientMessageEvent::GmMessage);
    EXPECT_EQ(CClientMessageEvent("Nonsense", "x").GetType(), CClientMessageEvent::Notification);
    const std::string longText(400, 'a');
    EXPECT_EQ(std::string(CClientMessageEvent(1, longText.c_str()).GetText()), std::string(255, 'a'));
}

TEST_F(Messenger, eachNoticeCallsItsScriptFunction)
{
    struct Case
    {
        RHXu32 type;
        const char* text;
        std::vector<std::string> call; // empty: nothing is called
    };
    const Case cases[] = {
        {0, "hi", {}},
        {1, "Ann", {"OnClientJoin", "Ann"}},
        {2, "Bob", {"OnClientLeave", "Bob"}},
        {3, "gone", {"OnServerNotification", "gone"}},
        {4, "map12_3", {"OnLoadScene", "12"}},
        {4, "MAP-7", {"OnLoadScene", "-7"}},
        {4, "lobby", {"OnLoadScene", ""}},
        {4, "map_3", {"OnLoadScene", ""}},
        {4, "map99999999999_1", {"OnLoadScene", ""}},
        {5, "done", {"OnLoadSceneDone", "done"}},
        {6, "GM says", {"OnGmMessage", "GM says"}},
        {7, "unknown", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        gCalls.clear();
        CClientMessageEvent event;
        Receive(event, c.type, c.text);
        event.Process(nullptr);
        if (c.call.empty())
            EXPECT_TRUE(gCalls.empty());
        else
            EXPECT_EQ(gCalls, (std::vector<std::vector<std::string>>{c.call}));
    }
}

TEST_F(Messenger, theLoadSceneNoticeKeepsTheMapNameInTheGameplayState)
{
    struct Host : IGameConnHost
    {
        void SetCurrentMapName(const char* name) override { names.emplace_back(name); }
        std::vector<std::string> names;
    } host;
    IGameConnHost::Set(&host);
    CClientMessageEvent scene;
    Receive(scene, 4, "map1001");
    scene.Process(nullptr);
    // Other notices name no map.
    CClientMessageEvent other;
    Receive(other, 3, "map7");
    other.Process(nullptr);
    IGameConnHost::Set(nullptr);
    EXPECT_EQ(host.names, std::vector<std::string>{"MAP1001"});
}

TEST_F(Messenger, aTextOf255CharactersArrivesWhole)
{
    const std::string text(255, 'z');
    CClientMessageEvent event;
    Receive(event, 6, text.c_str());
    EXPECT_EQ(std::string(event.GetText()), text);
}

TEST_F(Messenger, chatToAllSendsTheNamedTrimmedLineOnTheGameConnection)
{
    Con::setVariable("$Config::Player::Name", "Ann");
    auto* conn = new CGameConn;
    ASSERT_TRUE(conn->Register());
    GetRootGroup()->AddObject(conn);
    Con::callFunction(2, "ChatToAll", "hello");
    EXPECT_EQ(conn->GetOrderedSendQueueLength(), 0u) << "not sent without a server connection";
    CNetConn::SetServerConnection(conn);

    Con::callFunction(2, "ChatToAll", " \t hello \n ");
    ASSERT_EQ(conn->GetOrderedSendQueueLength(), 1u);
    Bytes bytes(256, 0);
    CPacketStream out(bytes.data(), 256);
    CPacketNotify notice;
    conn->EventWritePacket(&out, &notice);
    // No unordered events; one ordered: flag, sequence 0 in 7 bits, the 6-bit class; then type 0.
    CPacketStream in(bytes.data(), out.GetBytePosition());
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_TRUE(in.ReadFlag());
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_EQ(in.ReadInt(7), 0u);
    EXPECT_EQ(in.ReadInt(6), static_cast<RHXu32>(CServerMessageEvent::sClassRecord.m_classId - kClassIdGroupEvent));
    EXPECT_EQ(in.ReadInt(3), 0u);
    char text[256] = {};
    in.ReadString(text);
    EXPECT_STREQ(text, "Ann: hello");
    conn->EventPacketReceived(&notice);

    CServerMessageEvent back;
    Bytes again(64, 0);
    CPacketStream write(again.data(), 64);
    CServerMessageEvent(5, nullptr).Pack(nullptr, &write);
    CPacketStream read(again.data(), 64);
    back.Unpack(nullptr, &read);
    EXPECT_EQ(back.GetType(), CServerMessageEvent::Chat);
    EXPECT_STREQ(back.GetText(), "");
}
