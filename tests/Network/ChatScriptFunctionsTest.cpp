// The chat script functions: every registration with its usage text, counts and result kind; the
// message shortcuts with their defaults, masking and throttle; the big-map title list; and the
// friend functions reaching the chat socket's state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatTestSupport.h"
#include "Common/StringTable.h"
#include "Network/ChatScriptFunctions.h"
#include "Network/ChatSocket.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Lists/UITextList.h"

using namespace ChatTest;

namespace
{
// Moves the chat socket's state without a real connection.
struct StateSetter : CTcpObject
{
    static void Set(CTcpObject& object, RHXi32 state) { (object.*(&StateSetter::SetState))(state); }
};

class ChatScriptFunctionsTest : public ChatFixture
{
  protected:
    void SetUp() override
    {
        ChatFixture::SetUp();
        RegisterChatScriptFunctions();
        Chat().Reset();
        StateSetter::Set(ChatSocketInstance, TcpStateConnected);
        Con::evaluate("function GUIWindow85_SetSelText(%t) { $sel = %t; }"
                      "function InviteOtherToTeamByName(%n) { $invited = %n; }");
        AdvanceGameTimeMs(100000);
    }
    void TearDown() override
    {
        StateSetter::Set(ChatSocketInstance, TcpStateIdle);
        Chat().Reset();
        ChatFixture::TearDown();
    }
    static CChatProtocol& Chat() { return ChatSocketInstance.Protocol(); }
    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }
};
} // namespace

TEST_F(ChatScriptFunctionsTest, everyFunctionIsRegisteredWithItsUsageAndCounts)
{
    struct Row
    {
        const char* name;
        const char* usage;
        RHXi32 minArgs;
        RHXi32 maxArgs;
        RHXi32 kind;
    };
    constexpr RHXi32 V = EntryVoidCallback, I = EntryIntCallback, T = EntryStringCallback, B = EntryBoolCallback;
    const Row rows[] = {
        {"ChatDisconnect", "ChatDisconnect()", 1, 1, V},
        {"SendChatMessage", "SendChatMessage(%Message)", 2, 2, V},
        {"SendChatMessageDongZuo", "SendChatMessageDongZuo(%Message)", 2, 2, V},
        {"SendWhisperMessage", "SendWhisperMessage(%Message)", 2, 2, V},
        {"SaveMsgShortcut", "SaveMsgShortcut(%idx,%msg)", 3, 3, V},
        {"SetMsgShortcut", "SetMsgShortcut(%idx)", 2, 2, V},
        {"SendMsgShortcut0", "SendMsgShortcut0();", 1, 1, V},
        {"SendMsgShortcut1", "SendMsgShortcut1();", 1, 1, V},
        {"SendMsgShortcut2", "SendMsgShortcut2();", 1, 1, V},
        {"SendMsgShortcut3", "SendMsgShortcut3();", 1, 1, V},
        {"SendMsgShortcut4", "SendMsgShortcut4();", 1, 1, V},
        {"SendMsgShortcut5", "SendMsgShortcut5();", 1, 1, V},
        {"SendMsgShortcut6", "SendMsgShortcut6();", 1, 1, V},
        {"SendMsgShortcut7", "SendMsgShortcut7();", 1, 1, V},
        {"SendMsgShortcut8", "SendMsgShortcut8();", 1, 1, V},
        {"SendMsgShortcut9", "SendMsgShortcut9();", 1, 1, V},
        {"ReplayChat", "ReplayChat();", 1, 1, V},
        {"SetCurrentChannel", "SetCurrentChannel(%ChannelIndex)", 2, 2, V},
        {"GetCurrentChannel", "GetCurrentChannel", 1, 1, I},
        {"IsChannelAvailable", "IsChannelAvailable(%ChannelID)", 2, 2, I},
        {"IsChannelAvailableMsg", "IsChannelAvailableMsg(%ChannelID)", 2, 2, I},
        {"IsChannelActive", "IsChannelActive(%ChannelID)", 2, 2, I},
        {"OnSelectChannel", "OnSelectChannel(%ChannelIndex)", 2, 2, V},
        {"SelectBattleType", "SelectBattleType(%ChannelIndex)", 2, 2, V},
        {"AgreeAddFriend", "AgreeAddFriend()", 1, 1, V},
        {"RejectAddFriend", "RejectAddFriend()", 1, 1, V},
        {"AddBlackList", "AddBlackList()", 1, 1, V},
        {"AddFriend", "AddFriend(RHXu32);", 2, 2, V},
        {"AddFriendname", "AddFriendname(name);", 2, 2, V},
        {"InviteToTeamByChatName", "InviteToTeamByChatName();", 1, 1, V},
        {"AddFriendByName", "AddFriendByName();", 1, 1, V},
        {"AddTargetToBlackList", "AddTargetToBlackList();", 1, 1, V},
        {"AddInBlackList", "AddInBlackList();", 1, 1, V},
        {"IsSameSex", "IsSameSex(%name);", 2, 2, B},
        {"GetFriendSex", "GetFriendSex(%name)", 2, 2, I},
        {"SetWhisperBuddyByName", "SetWhisperBuddyByName(%name);", 2, 2, V},
        {"SetSelectedBuddyByName", "SetSelectedBuddyByName(%name)", 2, 2, V},
        {"DeleteBuddyByName", "DeleteBuddyByName(%name);", 2, 2, V},
        {"GetIMListName", "GetIMListName(%name);", 2, 2, T},
        {"SetBigMapIdAndName", "SetBigMapIdAndName();", 1, 1, V},
        {"GetBigMapID", "GetBigMapID(%SeleId);", 2, 2, T},
        {"GetBigMapName", "GetBigMapName(%Mapid)", 2, 2, T},
        {"GetChangeBigMapID", "GetChangeBigMapID(%Mapname)", 2, 2, T},
    };
    EXPECT_EQ(std::size(rows), 43u);
    CNamespace* global = Con::findNamespace(nullptr);
    for (const Row& row : rows)
    {
        CNamespaceEntry* entry = global->FindEntry(gStringTable->Intern(row.name));
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_STREQ(entry->m_usage, row.usage) << row.name;
        EXPECT_EQ(entry->m_minArgs, row.minArgs) << row.name;
        EXPECT_EQ(entry->m_maxArgs, row.maxArgs) << row.name;
        EXPECT_EQ(entry->m_kind, row.kind) << row.name;
    }
    // The socket's method comes with its class record.
    CNamespaceEntry* method =
        Con::findNamespace(gStringTable->Intern("ChatClientObj"))->FindEntry(gStringTable->Intern("OnConnected"));
    ASSERT_NE(method, nullptr);
    EXPECT_STREQ(method->m_usage, "CChatSocket::OnConnected(%this)");
    EXPECT_EQ(method->m_minArgs, 2);
    EXPECT_EQ(method->m_maxArgs, 2);
}

TEST_F(ChatScriptFunctionsTest, shortcutDefaultsSavingAndSelection)
{
    const char* defaults[] = {"Enemy was killed.",
                              "Go,go,go! Attack marked target!",
                              "Fall back!",
                              "Gather! Regroup team!",
                              "You have acquired the control of marked place.",
                              "Occupy the marked place!",
                              "Adhere to the marked place!",
                              "Taking fire, need assistance!",
                              "Enemy spotted!",
                              "Cover me!"};
    ASSERT_EQ(Chat().m_shortcuts.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(Chat().m_shortcuts[i], defaults[i]) << i;
    // Index 13 is shortcut 3; the text is masked by the word filter; a negative index changes nothing.
    Eval("SaveMsgShortcut(13, \"darn it, regroup\");");
    EXPECT_EQ(Chat().m_shortcuts[3], "**** it, regroup");
    Eval("SaveMsgShortcut(-1, \"nothing\");");
    Eval("SaveMsgShortcut(-3, \"nothing\");");
    for (int i = 0; i < 10; ++i)
    {
        if (i != 3)
        {
            EXPECT_EQ(Chat().m_shortcuts[i], defaults[i]) << i;
        }
    }
    Eval("SetMsgShortcut(23);");
    EXPECT_EQ(std::string(Con::getVariable("$sel")), "**** it, regroup");
    Chat().m_shortcuts.erase(5);
    Eval("SetMsgShortcut(5);");
    EXPECT_EQ(std::string(Con::getVariable("$sel")), "");
}

TEST_F(ChatScriptFunctionsTest, shortcutThrottleWithTheGameClock)
{
    Eval("SendMsgShortcut1();");
    AdvanceGameTimeMs(4999);
    Eval("SendMsgShortcut2();");
    EXPECT_EQ(m_host.m_shortcutMessages, (std::vector<std::string>{"Go,go,go! Attack marked target!"}));
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:Too fast to send this message!"}));
    AdvanceGameTimeMs(5000);
    // An empty text sends nothing but still starts the wait.
    Eval("SaveMsgShortcut(4, \"\");");
    Eval("SendMsgShortcut4();");
    AdvanceGameTimeMs(10);
    Eval("SendMsgShortcut9();");
    EXPECT_EQ(m_host.m_shortcutMessages.size(), 1u);
    EXPECT_EQ(m_sink.m_calls.size(), 2u);
    // Not connected: nothing, not even the notice.
    StateSetter::Set(ChatSocketInstance, TcpStateIdle);
    AdvanceGameTimeMs(6000);
    Eval("SendMsgShortcut9();");
    EXPECT_EQ(m_host.m_shortcutMessages.size(), 1u);
    EXPECT_EQ(m_sink.m_calls.size(), 2u);
    StateSetter::Set(ChatSocketInstance, TcpStateConnected);
    Eval("SendMsgShortcut9();");
    EXPECT_EQ(m_host.m_shortcutMessages.back(), "Cover me!");
}

TEST_F(ChatScriptFunctionsTest, bigMapTitleListAndNames)
{
    auto* list = new CUITextList;
    ASSERT_TRUE(list->RegisterWithName("GUIWindow13_TitleList"));
    m_host.m_mapNames = {{"9001", "Harbour"}, {"9003", "Desert"}};
    m_host.m_bigMaps = {1, 3};
    list->AppendRow(77, "stale");
    Eval("SetBigMapIdAndName();");
    ASSERT_EQ(list->RowCount(), 2u);
    EXPECT_STREQ(list->Row(0).text, "Harbour");
    EXPECT_EQ(list->Row(0).id, 1);
    EXPECT_STREQ(list->Row(1).text, "Desert");
    EXPECT_EQ(list->Row(1).id, 2);
    EXPECT_EQ(Eval("return GetBigMapID(1);"), "9003");
    EXPECT_EQ(Eval("return GetBigMapID(2);"), "");
    EXPECT_EQ(Eval("return GetBigMapID(-1);"), "");
    EXPECT_EQ(Eval("return GetBigMapName(9001);"), "Harbour");
    EXPECT_EQ(Eval("return GetChangeBigMapID(\"Desert\");"), "MAP9003");
    EXPECT_EQ(Eval("return GetChangeBigMapID(\"Nowhere\");"), "MAP");
    // Without a game connection the list stays.
    m_host.m_gameConnection = false;
    m_host.m_bigMaps = {};
    Eval("SetBigMapIdAndName();");
    EXPECT_EQ(list->RowCount(), 2u);
}

TEST_F(ChatScriptFunctionsTest, friendAndChannelFunctionsReachTheChatSocket)
{
    FriendRecord& pal = Chat().m_friends[1];
    pal.entryId = 1;
    std::strcpy(pal.name, "Pal");
    pal.sex = 1;
    EXPECT_EQ(Eval("return GetFriendSex(\"pal\");"), "1");
    EXPECT_EQ(Eval("return GetFriendSex(\"nobody\");"), "-1");
    EXPECT_EQ(Eval("return IsSameSex(\"Pal\");"), "1");
    EXPECT_EQ(Eval("return GetIMListName(\"Pal\" @ \"\\t\" @ \"3\");"), "Pal");
    Eval("$invited = \"\"; InviteToTeamByChatName();");
    EXPECT_EQ(std::string(Con::getVariable("$invited")), "");
    Eval("SetSelectedBuddyByName(\"Pal\"); InviteToTeamByChatName();");
    EXPECT_EQ(std::string(Con::getVariable("$invited")), "Pal");
    Eval("SelectBattleType(4);");
    EXPECT_EQ(m_host.m_battleToggles, (std::vector<RHXi32>{4}));
    Eval("SetCurrentChannel(5);");
    EXPECT_EQ(Eval("return GetCurrentChannel();"), "5");
    EXPECT_EQ(Eval("return IsChannelAvailable(4);"), "0");
    EXPECT_EQ(Eval("return IsChannelAvailableMsg(4);"), "0");
    EXPECT_EQ(m_sink.m_calls.back(), "notice:This channel is not found.");
}
