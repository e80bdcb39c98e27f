// The window, rank-list, shutdown, title, city-war, player-line and trade-channel notices, handed
// to the dispatcher against a control player with recording doubles for the scripts, the chat,
// the play control and the chat channel requests.
#include "GamePlay/Events/WindowNotices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Common/CityWarState.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/RankListCache.h"
#include "GamePlay/Events/CraftingNotices.h"
#include "GamePlay/Events/ItemWindowNotices.h"
#include "GamePlay/Events/LegionNotices.h"
#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "GamePlay/Events/TeamNotices.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "GameplayDoubles.h"
#include "Network/ChatProtocol.h"
#include "Network/ChatSocket.h"
#include "RankPageWriter.h"

using namespace std::string_literals;

namespace
{
using GameplayDoubles::RecordingConsole;
constexpr RHXi32 kSenderGhost = 4;
constexpr RHXi32 kTradeBit = 32;

// The chat channel requests as "join 32" and "leave 32".
class RecordingChannelPoster : public CGameplayRequestPoster
{
  public:
    RecordingChannelPoster() { SetGameplayRequestPoster(this); }
    ~RecordingChannelPoster() override { SetGameplayRequestPoster(nullptr); }
    bool Post(RHXu32 code, std::initializer_list<RHXi32>, std::initializer_list<RHXi32> ints,
              std::initializer_list<const char*>) override
    {
        const std::vector<RHXi32> v(ints);
        if (code == CChatProtocol::kChannelRequest && v.size() >= 3)
            requests.push_back(std::string(v[0] == 1 ? "join " : "leave ") + std::to_string(v[2]));
        return true;
    }
    std::vector<std::string> requests;
};

class WindowNoticesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        m_console = std::make_unique<RecordingConsole>();
        for (const char* name : {"OpenJackarooCard", "OpenGUIWindow100", "OpenCityMoney", "OpenExterAmmo", "schedule",
                                 "PushHotKeyMap", "UIFreshRankData", "AddChatMessage", "CloseGUIWindow64",
                                 "GUIWindow106_Not_ShowInfo", "OpenGUIwindow106", "GUIWindow106_SetWhichShow"})
            m_console->Define(name);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_player->SetName("Rook");
        m_connection->SetGhostAlwaysObject(m_player, 1);
        m_connection->SetControlObject(m_player);
        m_sender = new Player();
        m_sender->SetName("<i>Vex");
        m_connection->SetGhostAlwaysObject(m_sender, kSenderGhost);
        const std::string titles = "ZTB1TITL\x01\0\0\0\x03\0\0\0\x04\0Hero"s;
        ASSERT_TRUE(CTitleTable::Instance().LoadBytes(reinterpret_cast<const RHXu8*>(titles.data()),
                                                      static_cast<RHXu32>(titles.size()), "test"));
        ChatSocketInstance.Protocol().m_connected = true;
        g_CityWarState = CityWarState();
        g_RankLists.Clear();
        WindowNotices::Install();
    }
    void TearDown() override
    {
        CServerNoticeDispatcher::ClearHandlers();
        CChatProtocol& protocol = ChatSocketInstance.Protocol();
        protocol.m_connected = false;
        protocol.m_channelFlags = CChatProtocol::kInitialChannelFlags;
        protocol.m_tradeShoutAllowed = 0;
        protocol.m_noticeFlag = 0;
        GetClientGameplayState().ClearCharacterList();
        GetClientGameplayState().SetShutdownNotice(0, 0);
        g_CityWarState = CityWarState();
        g_RankLists.Clear();
        CTitleTable::Instance().Clear();
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_console.reset();
        GameplayDoubles::StopScriptWorld();
    }
    struct Values
    {
        std::vector<RHXi32> shorts, ints;
        std::vector<const char*> strings;
        std::vector<RHXu8> blob;
    };
    static bool Send(RHXu32 type, std::vector<RHXi32> shorts = {}, std::vector<RHXi32> ints = {},
                     std::vector<const char*> strings = {}, std::vector<RHXu8> blob = {})
    {
        return SendValues(type, Values{std::move(shorts), std::move(ints), std::move(strings), std::move(blob)});
    }
    static bool SendValues(RHXu32 type, const Values& v)
    {
        CServerGamePlayEvent notice(type);
        notice.SetShortArgArray(v.shorts.data(), static_cast<RHXi32>(v.shorts.size()));
        notice.SetIntArgs(static_cast<RHXi32>(v.ints.size()), v.ints.size() > 0 ? v.ints[0] : 0,
                          v.ints.size() > 1 ? v.ints[1] : 0);
        notice.SetStringArgArray(v.strings.data(), static_cast<RHXi32>(v.strings.size()));
        if (!v.blob.empty())
            notice.SetData(static_cast<RHXi32>(v.blob.size()), v.blob.data());
        return CServerNoticeDispatcher::Dispatch(notice);
    }
    void Clear()
    {
        m_console->Clear();
        m_chat.notices.clear();
        m_chat.middleLines.clear();
        m_play.middle.clear();
        m_play.words.clear();
    }

    GameplayDoubles::FakeGameplayClock m_clock;
    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingPlayControl m_play;
    RecordingChannelPoster m_channels;
    std::unique_ptr<RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // ghosts of the connection
    Player* m_sender = nullptr;
};

TEST_F(WindowNoticesTest, everyNoticeTypeHasItsHandlerAndNoSlotIsLeftEmpty)
{
    TeamNotices::Install();
    ItemWindowNotices::Install();
    LegionNotices::Install();
    CraftingNotices::Install();
    for (RHXu32 type = 0; type <= CServerNoticeDispatcher::kHighestInfoType; ++type)
        if (CServerNoticeDispatcher::HasSlot(type))
        {
            EXPECT_NE(CServerNoticeDispatcher::GetHandler(type), nullptr) << type;
        }
}

TEST_F(WindowNoticesTest, windowNoticesCallTheirScriptsWithTheirValues)
{
    struct Case
    {
        RHXu32 type;
        std::vector<RHXi32> shorts, ints;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {2, {}, {}, {"OpenJackarooCard()"}},
        {3, {}, {42}, {"OpenGUIWindow100(42)"}},
        {4, {}, {7, -3}, {"OpenCityMoney(7,-3)"}},
        {5, {}, {}, {"OpenExterAmmo()"}},
        {35, {0}, {}, {"CloseGUIWindow64()"}},
        {35, {2}, {}, {}},
        {38, {}, {0}, {"GUIWindow106_Not_ShowInfo()", "OpenGUIwindow106(1)"}},
        {38, {}, {4095}, {"GUIWindow106_Not_ShowInfo()", "OpenGUIwindow106(3)"}},
    };
    for (const Case& c : cases)
    {
        Clear();
        EXPECT_TRUE(Send(c.type, c.shorts, c.ints));
        EXPECT_EQ(m_console->Calls(), c.calls) << c.type;
    }
    Clear();
    Send(35, {1});
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "System is busy, please try later!");
    EXPECT_EQ(m_chat.middleLines[0].colourCode, 2);
    Clear();
    Send(0, {}, {}, {"Beware"});
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "Beware");
}

TEST_F(WindowNoticesTest, window106ShowsThePagesOfItsBits)
{
    for (RHXi32 pages : {5, 0x0F0F})
    {
        Clear();
        Send(38, {}, {pages});
        std::vector<std::string> expected{"GUIWindow106_Not_ShowInfo()"};
        for (int i = 0; i < 12; ++i)
        {
            expected.push_back("OpenGUIwindow106(2)");
            if ((pages >> i) & 1)
                expected.push_back("GUIWindow106_SetWhichShow(" + std::to_string(i) + ")");
        }
        EXPECT_EQ(m_console->Calls(), expected) << pages;
    }
}

TEST_F(WindowNoticesTest, theMapTransferStoresTheBoundedMapTextAndSchedulesTheTransport)
{
    CharacterRecord record{};
    std::memcpy(record.data() + kCharacterMapIdOffset, "old", 4);
    GetClientGameplayState().AddCharacter(record.data());
    GetClientGameplayState().SetSelectedCharacterIndex(0);
    Send(7, {}, {}, {"10.0.0.9:28000", "map12"});
    const CharacterRecord* selected = GetClientGameplayState().GetSelectedCharacter();
    ASSERT_NE(selected, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(selected->data() + kCharacterMapIdOffset), "map12");
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"schedule(500,0,TransportMap,map12,10.0.0.9:28000)"});

    // A 255-byte map text fills the 20-byte field and no more.
    const std::string longText(255, 'm');
    Send(7, {}, {}, {"a", longText.c_str()});
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(selected->data() + kCharacterMapIdOffset)),
              std::string(kCharacterTextSize - 1, 'm'));
    EXPECT_EQ(selected->at(kCharacterMapIdOffset + kCharacterTextSize), 0) << "the next field is untouched";
}

TEST_F(WindowNoticesTest, aRankPageIsStoredAndRefreshedOnlyForModeTwoAndAKnownList)
{
    using namespace RankPageWriter;
    const Bytes blob = Blob(false, Payload(1, {{9, 1234, "Ace", "Wolves"}}));
    Send(16, {1, 0, 3}, {}, {}, blob);
    EXPECT_STREQ(g_RankLists.GetPlayerName(0, 20), "") << "mode 1 changes nothing";
    EXPECT_TRUE(m_console->Calls().empty());
    Send(16, {2, 1, 3, 1234, 7}, {}, {}, blob);
    // Page 3 holds ranks 20 to 29.
    EXPECT_STREQ(g_RankLists.GetPlayerName(1, 20), "Ace");
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"UIFreshRankData(1,3,123,7)"});
    m_console->Clear();
    for (const std::vector<RHXi32>& outside : {std::vector<RHXi32>{2, 2, 1}, std::vector<RHXi32>{2, 0, 0}})
        Send(16, outside, {}, {}, blob);
    EXPECT_TRUE(m_console->Calls().empty()) << "list 2 and page 0 do not exist";
}

TEST_F(WindowNoticesTest, theShutdownNoticeStartsTheCountdown)
{
    for (RHXi32 seconds : {90, 0})
    {
        Send(22, {seconds});
        EXPECT_EQ(GetClientGameplayState().GetShutdownStart(), m_clock.seconds);
        EXPECT_EQ(GetClientGameplayState().GetShutdownLength(), static_cast<RHXu32>(seconds));
    }
}

TEST_F(WindowNoticesTest, titlesAreGainedAndLostForIndexesZeroToEighteen)
{
    Send(23, {}, {4, 3});
    EXPECT_EQ(m_player->m_titles[4], 3);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"You got new title: Hero ."});
    m_player->m_currentTitle = 3;
    for (RHXi32 index : {19, -1})
    {
        Send(23, {}, {index, 3});
        Send(24, {}, {index, 3});
    }
    EXPECT_EQ(m_chat.notices.size(), 1u) << "indexes outside 0-18 change nothing";
    EXPECT_EQ(m_player->m_currentTitle, 3);
    Send(24, {}, {4, 3});
    EXPECT_EQ(m_player->m_titles[4], 0);
    EXPECT_EQ(m_player->m_currentTitle, 0);
    EXPECT_EQ(m_chat.notices.back(), "You lost title: Hero .");
}

TEST_F(WindowNoticesTest, theCityWarNoticeSetsTheFlagAndEndsThePhase)
{
    g_CityWarState.SetPhase(2);
    Send(25, {}, {1});
    EXPECT_EQ(g_CityWarState.warFlag, 1);
    EXPECT_EQ(g_CityWarState.phase, 0);
    EXPECT_EQ(m_play.middle.size(), 4u);
    Send(25, {}, {0});
    EXPECT_EQ(g_CityWarState.warFlag, 0);
    EXPECT_EQ(m_play.middle.size(), 4u) << "0 to 0 is silent";
}

TEST_F(WindowNoticesTest, theChatFlagAndTheHotKeyMap)
{
    Send(11, {0});
    EXPECT_EQ(ChatSocketInstance.Protocol().m_noticeFlag, 0);
    Send(8, {1});
    EXPECT_EQ(ChatSocketInstance.Protocol().m_noticeFlag, 1);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"PushHotKeyMap()"});
}

TEST_F(WindowNoticesTest, theTradeChannelIsSubscribedAndUnsubscribed)
{
    Send(34, {}, {1});
    EXPECT_EQ(ChatSocketInstance.Protocol().m_tradeShoutAllowed, 1);
    Send(34, {}, {0});
    EXPECT_EQ(ChatSocketInstance.Protocol().m_tradeShoutAllowed, 0);
    EXPECT_EQ(m_channels.requests,
              (std::vector<std::string>{"join " + std::to_string(kTradeBit), "leave " + std::to_string(kTradeBit)}));
}

TEST_F(WindowNoticesTest, aPlayersSignalAndChatLineReachTheChatWithTheNameEscaped)
{
    const std::string name = "\xA3\xBC"
                             "i>Vex";
    Send(32, {1}, {kSenderGhost}, {"Here!"});
    EXPECT_EQ(m_play.words, std::vector<std::string>{"Here!"});
    EXPECT_EQ(m_play.wordObjects, std::vector<CObjectBase*>{m_sender});
    EXPECT_EQ(m_play.wordColours, std::vector<RHXu32>{0xFFFFFFFFu});
    EXPECT_EQ(m_console->Calls(),
              std::vector<std::string>{"AddChatMessage(11," + name + ",Everybody,Send a signal.Here!,)"});
    Clear();
    Send(32, {0}, {kSenderGhost}, {"1234567hello"});
    EXPECT_EQ(m_play.words, std::vector<std::string>{"1234567hello"});
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"AddChatMessage(1," + name + ",Everybody,1234567hello,)"});
    Clear();
    for (RHXi32 ghost : {-1, 99})
        Send(32, {0}, {ghost}, {"x"});
    EXPECT_TRUE(m_console->Calls().empty()) << "no sender, no line";
    Send(32, {2}, {}, {"Denied"});
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    EXPECT_EQ(m_chat.middleLines[0].text, "Denied");
}
} // namespace
