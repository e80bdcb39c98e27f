// The player: its class and construction, the value setters, the option word, the requests on a
// recording game connection, and the attack checks over a city-war double.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GameObjectUpdateWriter.h"
#include "GamePlay/Common/TeamList.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/MoveInputs.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "Network/ChatProtocolHost.h"
#include "Network/ChatSocket.h"
#include "Network/PacketStream.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
class PlayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
    }
    void TearDown() override
    {
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
};
} // namespace

TEST_F(PlayerTest, aNewPlayerIsAGameObjectWithThePlayerBitAndEmptyState)
{
    EXPECT_STREQ(Player::sClassRecord.m_className, "Player");
    EXPECT_EQ(Player::ParentClassRecord(), &CGameObject::sClassRecord);
    auto player = std::make_unique<Player>();
    CGameObject* object = player.get();
    EXPECT_EQ(dynamic_cast<Player*>(object), player.get());
    EXPECT_EQ(object->GetTypeMask() & 0x9000u, 0x9000u);
    EXPECT_TRUE(player->m_translucentShape);
    EXPECT_EQ(player->SpawnPosition.x, 0.0f);
    EXPECT_EQ(player->SpawnPosition.y, 0.0f);
    EXPECT_EQ(player->SpawnPosition.z, 0.0f);
    EXPECT_STREQ(Player::kLaunchNodeNames[0], "Link08Point");
    EXPECT_STREQ(Player::kLaunchNodeNames[3], "Link10Point");
    for (RHXi32 node : player->m_mountNodes)
        EXPECT_EQ(node, -1);
    EXPECT_EQ(player->m_teamRecord, -1);
    EXPECT_EQ(player->m_livingSkillKind, Player::kNoLivingSkill);
    player->SetAttackSound(std::string(40, 'a').c_str());
    EXPECT_EQ(std::string(player->GetAttackSound()), std::string(Player::kSoundNameSize, 'a'));
    // A name over 32 bytes is cut at a character boundary.
    player->SetName((std::string(31, 'n') + "\xb0\xa1").c_str());
    EXPECT_EQ(std::string(player->GetName()), std::string(31, 'n'));
    player->SetName("Hero");
    EXPECT_STREQ(player->GetName(), "Hero");
    EXPECT_STREQ(player->GetObjectName(), "Hero");
    EXPECT_STREQ(static_cast<CControlObject*>(player.get())->GetPlayerName(), "Hero");
    // The move trigger counters are the move-input block's "$mvTriggerCount0" to 3.
    RegisterMoveVariables();
    Con::evaluate("$mvTriggerCount2 = 5;");
    EXPECT_EQ(Player::GetMoveTriggerCount(2), 5);
    EXPECT_EQ(Player::GetMoveTriggerCount(4), 0);
    gMoveInputs.triggerCount[2] = 0;
    IMoveSource::Set(nullptr);
}

TEST_F(PlayerTest, moneyAndTradeMoneyRefuseNegativesAndTradeMoneyIsCapped)
{
    struct Case
    {
        RHXi32 value;
        bool accepted;
        RHXi32 money;
        RHXi32 tradeMoney;
    };
    const Case cases[] = {
        {0, true, 0, 0},
        {1, true, 1, 1},
        {-1, false, 77, 77},
        {-2147483647 - 1, false, 77, 77},
        {999999998, true, 999999998, 999999998},
        {999999999, true, 999999999, 999999999},
        {1000000000, true, 1000000000, 999999999},
        {2147483647, true, 2147483647, 999999999},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        Player player;
        ASSERT_TRUE(player.SetMoney(77));
        ASSERT_TRUE(player.SetPointCurrency(77));
        ASSERT_TRUE(player.SetTradeMoney(77));
        EXPECT_EQ(player.SetMoney(c.value), c.accepted);
        EXPECT_EQ(player.GetMoney(), c.money);
        EXPECT_EQ(player.SetPointCurrency(c.value), c.accepted);
        EXPECT_EQ(player.GetPointCurrency(), c.money);
        EXPECT_EQ(player.SetTradeMoney(c.value), c.accepted);
        EXPECT_EQ(player.GetTradeMoney(), c.tradeMoney);
    }
}

namespace
{
// Records every request as "code s:1,2 i:3 t:a|b" (small numbers, large numbers, texts).
class RecordingPoster : public CGameplayRequestPoster
{
  public:
    bool Post(RHXu32 requestCode, std::initializer_list<RHXi32> shorts, std::initializer_list<RHXi32> ints,
              std::initializer_list<const char*> strings) override
    {
        std::string line = std::to_string(requestCode) + " s:";
        const char* sep = "";
        for (RHXi32 v : shorts)
            line += sep + std::to_string(v), sep = ",";
        line += " i:";
        sep = "";
        for (RHXi32 v : ints)
            line += sep + std::to_string(v), sep = ",";
        line += " t:";
        sep = "";
        for (const char* t : strings)
            line += sep + std::string(t), sep = "|";
        m_requests.push_back(line);
        return true;
    }
    std::vector<std::string> m_requests;
};

// Records the chat notices and the middle-band messages.
class RecordingSink : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char* text) override { m_calls.push_back(std::string("notice:") + text); }
    void AddSystemChatMessage(const char* text, RHXu32) override { m_calls.push_back(std::string("system:") + text); }
    void ShowSlipMessage(const char* text) override { m_calls.push_back(std::string("slip:") + text); }
    void AddChatLine(const char* text) override { m_calls.push_back(std::string("line:") + text); }
    void PostMiddleScreenMessage(const char* text, RHXi32 colourCode, RHXi32 mode) override
    {
        m_calls.push_back("middle:" + std::to_string(colourCode) + ":" + std::to_string(mode) + ":" + text);
    }
    std::vector<std::string> m_calls;
};

// The gameplay layer as the tests need it: a city war that decides or not, a busy flag, one
// area record and a loot window.
class TestGameplayHost : public CPlayerGameplayHost
{
  public:
    bool CheckHostile(const CGameObject*, const CGameObject*, bool& hostile) override
    {
        hostile = m_hostile;
        return m_warDecides;
    }
    bool IsGameplayBusy() override { return m_busy; }
    bool FindArea(const char* name, PlayerAreaRecord& record) override
    {
        m_areaLookups.push_back(name);
        if (m_area.mapName == nullptr)
            return false;
        record = m_area;
        return true;
    }
    void OnAreaChanged(Player&) override { ++m_areaShown; }
    void RefreshTitleDisplay(Player&) override { ++m_titleRefreshes; }
    bool OpenLootWindow(Player&, CGameObject* body, bool) override
    {
        m_opened = body;
        return true;
    }
    void EndFetchProgress() override { ++m_fetchEnds; }

    bool m_warDecides = false;
    bool m_hostile = false;
    bool m_busy = false;
    PlayerAreaRecord m_area{nullptr, {0.0f, 0.0f, 0.0f}, 0};
    std::vector<std::string> m_areaLookups;
    RHXi32 m_areaShown = 0;
    RHXi32 m_titleRefreshes = 0;
    CGameObject* m_opened = nullptr;
    RHXi32 m_fetchEnds = 0;
};

// Moves the chat socket's state without a real connection.
struct StateSetter : CTcpObject
{
    static void Set(CTcpObject& object, RHXi32 state) { (object.*(&StateSetter::SetState))(state); }
};

// A monster whose datablock the test hands in, in the state an update gave it.
class TestMonster : public CMonsterObject
{
  public:
    TestMonster(RHXu8 state, CMonsterObjectData* data)
    {
        m_dataBlock = data;
        GameObjectUpdate u;
        u.monster = GameObjectUpdate::Monster{state, false, false, 0};
        const std::vector<RHXu8> bytes = u.Bytes();
        CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
        UnpackUpdate(nullptr, &in);
    }
};

// A body of the owner, as its update gives it.
template <class Body> std::unique_ptr<Body> MakeBody(RHXu32 owner)
{
    auto body = std::make_unique<Body>();
    GameObjectUpdate u;
    if (std::is_same_v<Body, CMonsterBody>)
        u.monster = GameObjectUpdate::Monster{};
    u.body = GameObjectUpdate::Body{true, owner};
    const std::vector<RHXu8> bytes = u.Bytes();
    CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
    body->UnpackUpdate(nullptr, &in);
    return body;
}

RHXu32 gFakeNow = 0;
RHXu32 FakeNow()
{
    return gFakeNow;
}

// A player test with the doubles registered and the player's clock under the test's control.
class PlayerRulesTest : public PlayerTest
{
  protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        SetGameplayRequestPoster(&m_poster);
        SetChatNoticeSink(&m_sink);
        SetPlayerGameplayHost(&m_host);
        Player::SetTickSource(FakeNow);
        gFakeNow = 1000000;
    }
    void TearDown() override
    {
        Player::SetTickSource(nullptr);
        SetPlayerGameplayHost(nullptr);
        SetChatNoticeSink(nullptr);
        SetGameplayRequestPoster(nullptr);
        CNetConn::SetServerConnection(nullptr);
        PlayerTest::TearDown();
    }
    RecordingPoster m_poster;
    RecordingSink m_sink;
    TestGameplayHost m_host;
};
} // namespace

TEST_F(PlayerRulesTest, ammunitionCountsAreClampedToTheirCapacityAndMarkTheChange)
{
    Player player;
    player.m_ammoCapacity[0] = 20;
    player.m_ammoCapacityBonus[0] = 5;
    player.m_ammoCapacity[1] = 30000;
    player.m_ammoCapacityBonus[1] = 30000;
    struct Case
    {
        RHXi32 kind;
        RHXi32 count;
        bool accepted;
        RHXi32 stored;
        bool changed;
    };
    const Case cases[] = {
        {0, 10, true, 10, true},   {0, 10, true, 10, false},    {0, 26, true, 25, true},
        {0, -3, true, 0, true},    {1, 40000, true, 32767, true}, {2, 1, true, 0, false},
        {4, 1, false, 0, false},   {-1, 1, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.count);
        player.m_changed = false;
        EXPECT_EQ(player.SetAmmoCount(c.kind, c.count), c.accepted);
        EXPECT_EQ(player.GetAmmoCount(c.kind), c.stored);
        EXPECT_EQ(player.m_changed, c.changed);
    }
}

TEST_F(PlayerRulesTest, titlesAreGainedAndLostWithTheirChatTexts)
{
    // Two titles: 3 "Hero", 9 "Sage" (the title table's format, by hand).
    const std::string table("ZTB1TITL\x02\0\0\0"
                            "\x03\0\0\0\x04\0Hero"
                            "\x09\0\0\0\x04\0Sage",
                            32);
    ASSERT_TRUE(CTitleTable::Instance().LoadBytes(reinterpret_cast<const RHXu8*>(table.data()),
                                                  static_cast<RHXu32>(table.size()), "test.dat"));
    Player player;
    EXPECT_STREQ(player.GetTitleText(), "");
    EXPECT_TRUE(player.GainTitle(0, 3));
    EXPECT_TRUE(player.GainTitle(18, 5)); // a title without a name: no text
    EXPECT_FALSE(player.GainTitle(19, 9));
    EXPECT_FALSE(player.GainTitle(-1, 9));
    EXPECT_EQ(player.m_titles[0], 3);
    EXPECT_EQ(player.m_titles[18], 5);
    player.m_currentTitle = 3;
    EXPECT_STREQ(player.GetTitleText(), "Hero");
    // Losing another title keeps the current one; losing the current one clears it.
    EXPECT_TRUE(player.LoseTitle(18, 9));
    EXPECT_EQ(player.m_currentTitle, 3);
    EXPECT_EQ(m_host.m_titleRefreshes, 0);
    EXPECT_TRUE(player.LoseTitle(0, 3));
    EXPECT_FALSE(player.LoseTitle(19, 3));
    EXPECT_EQ(player.m_currentTitle, 0);
    EXPECT_STREQ(player.GetTitleText(), "");
    EXPECT_EQ(m_host.m_titleRefreshes, 1);
    EXPECT_EQ(player.m_titles[0], 0);
    EXPECT_EQ(player.m_titles[18], 0);
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"notice:You got new title: Hero .",
                                                        "notice:You lost title: Sage .",
                                                        "notice:You lost title: Hero ."}));
    CTitleTable::Instance().Clear();
}

TEST_F(PlayerRulesTest, eachSwitchReadsItsOwnBitOfTheOptionWord)
{
    using Getter = bool (Player::*)() const;
    struct Case
    {
        RHXu32 bit;
        Getter getter;
    };
    const Case cases[] = {
        {0x1, &Player::GetTeamSwitch},      {0x4, &Player::GetTradeSwitch},
        {0x8, &Player::GetPvPFlag},         {0x10, &Player::GetChatSwitch},
        {0x20, &Player::GetWhisperSwitch},  {0x40, &Player::GetFriendSwitch},
        {0x80, &Player::GetTitleSwitch},    {0x100, &Player::GetGameTipSwitch},
        {0x200, &Player::GetShowSelectedName}, {0x400, &Player::GetFirstPersonOption},
    };
    Player player;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bit);
        player.m_optionWord = c.bit;
        for (const Case& other : cases)
            EXPECT_EQ((player.*other.getter)(), other.bit == c.bit) << other.bit;
        player.m_optionWord = ~c.bit;
        EXPECT_FALSE((player.*c.getter)());
    }
    // The first-person bit becomes the view of the connection that controls the player.
    CGameConn connection;
    player.SetOptionWord(Player::OptionFirstPerson);
    EXPECT_FALSE(connection.IsFirstPerson());
    player.SetControllingConnection(&connection);
    connection.SetControlObject(&player);
    player.SetOptionWord(Player::OptionFirstPerson | Player::OptionChat);
    EXPECT_TRUE(connection.IsFirstPerson());
    EXPECT_TRUE(player.GetChatSwitch());
    player.SetOptionWord(0);
    EXPECT_FALSE(connection.IsFirstPerson());
    connection.SetControlObject(nullptr);
    player.SetControllingConnection(nullptr);
    // The game object's PvP question reaches the player's bit.
    player.m_optionWord = Player::OptionPvP;
    EXPECT_TRUE(static_cast<CGameObject&>(player).GetPvPFlag());
}

TEST_F(PlayerRulesTest, scaledStatsTakeA32BitProductTimesASinglePrecisionHundredth)
{
    struct Case
    {
        Player::ScaledStat stat;
        RHXi32 expected;
    };
    const Case cases[] = {
        // (3 + 4) x (100 + 10 + 5) = 805 -> 8.05 -> 8.
        {{3, 4, 10, 5}, 8},
        // 166199 x 101 = 16786099, which is 16786100 as a float; x 0.01f = 167860.996 -> 167861
        // (the exact hundredth would truncate to 167860).
        {{166000, 199, 1, 0}, 167861},
        // Negative results give 0.
        {{-5, 0, 0, 0}, 0},
        {{10, 0, -200, 0}, 0},
        // 30,000,000 x 100 wraps in 32 bits to -1,294,967,296: 0.
        {{30000000, 0, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        Player player;
        player.m_statA = c.stat;
        player.m_statB = c.stat;
        player.m_statC = c.stat;
        EXPECT_EQ(player.GetScaledStatA(), c.expected);
        EXPECT_EQ(player.GetScaledStatB(), c.expected);
        EXPECT_EQ(player.GetScaledStatC(), c.expected);
    }
}

TEST_F(PlayerRulesTest, coolDownGroupsRunForTheirLengthAndTheBonusPeriodsCountDown)
{
    Player player;
    EXPECT_TRUE(player.SetItemCoolDown(1, 500, gFakeNow));
    EXPECT_TRUE(player.SetItemCoolDown(11, 500, gFakeNow - 600));
    EXPECT_FALSE(player.SetItemCoolDown(12, 500, gFakeNow));
    EXPECT_FALSE(player.SetItemCoolDown(0, 500, gFakeNow));
    struct Case
    {
        RHXi32 group;
        RHXu32 later;
        bool running;
    };
    const Case cases[] = {{1, 0, true},  {1, 499, true}, {1, 500, false}, {11, 0, false},
                          {2, 0, false}, {0, 0, false},  {12, 0, false}};
    const RHXu32 start = gFakeNow;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.group << " +" << c.later);
        gFakeNow = start + c.later;
        EXPECT_EQ(player.IsCoolDownGroupRunning(c.group), c.running);
    }
    // A group started just before the clock wrapped still runs after it.
    gFakeNow = 0xFFFFFF00u;
    player.SetItemCoolDown(3, 1000, gFakeNow);
    gFakeNow = 0x100;
    EXPECT_TRUE(player.IsCoolDownGroupRunning(3));

    // Experience bonus: two durations in seconds, both from now.
    const std::vector<RHXu8> bytes = {0x3C, 0, 0, 0, 0x0A, 0, 0, 0}; // 60 and 10 seconds
    CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
    ASSERT_TRUE(player.UnpackExpBonusTimes(&in));
    EXPECT_EQ(player.GetExpBonusTimeLeft(), 60u);
    EXPECT_EQ(player.GetExpBonusTimeLeft2(), 10u);
    gFakeNow += 10500;
    EXPECT_EQ(player.GetExpBonusTimeLeft(), 50u);
    EXPECT_EQ(player.GetExpBonusTimeLeft2(), 0u);
    // A stream cut short changes nothing.
    CPacketStream shortIn(const_cast<RHXu8*>(bytes.data()), 5, 0);
    EXPECT_FALSE(player.UnpackExpBonusTimes(&shortIn));
    EXPECT_EQ(player.GetExpBonusTimeLeft(), 50u);
}

TEST_F(PlayerRulesTest, requestsGoOutOnlyWithAGameConnection)
{
    Player player;
    // Without a game connection nothing is sent (the attack mode is still kept).
    EXPECT_FALSE(player.SendShoutRequest("hello", "Bob"));
    EXPECT_FALSE(player.SendShortcutMessage("hi"));
    EXPECT_TRUE(player.SetAttackMode(2));
    player.BreakFetch();
    EXPECT_TRUE(m_poster.m_requests.empty());
    EXPECT_EQ(player.m_attackMode, 2);

    CGameConn connection;
    CNetConn::SetServerConnection(&connection);
    EXPECT_TRUE(player.SendShoutRequest("hello", "Bob"));
    EXPECT_TRUE(player.SendShortcutMessage("hi"));
    EXPECT_TRUE(player.SetAttackMode(3));
    EXPECT_FALSE(player.SetAttackMode(4));
    EXPECT_FALSE(player.SetAttackMode(-1));
    EXPECT_EQ(player.m_attackMode, 3);
    Con::evaluate("function BreakFetchTime() { $broke = $broke + 1; }");
    player.BreakFetch();
    EXPECT_EQ(m_poster.m_requests, (std::vector<std::string>{"72 s:0 i: t:hello|Bob", "72 s:1 i: t:hi",
                                                             "85 s: i:3 t:", "70 s: i: t:"}));
    EXPECT_EQ(Con::getIntVariable("$broke"), 1);
    EXPECT_EQ(m_host.m_fetchEnds, 2);
}

TEST_F(PlayerRulesTest, theFriendSwitchIsSentOnlyWhileTheChatClientIsConnected)
{
    CGameConn connection;
    CNetConn::SetServerConnection(&connection);
    Player player;
    player.SetFriendSwitch(1);
    EXPECT_TRUE(m_poster.m_requests.empty());
    StateSetter::Set(ChatSocketInstance, TcpStateConnected);
    player.SetFriendSwitch(1);
    player.m_optionWord = Player::OptionFriend;
    player.SetFriendSwitch(0);
    StateSetter::Set(ChatSocketInstance, TcpStateIdle);
    EXPECT_EQ(m_poster.m_requests, (std::vector<std::string>{"32 s:64,1 i: t:", "32 s:64,0 i: t:"}));
}

TEST_F(PlayerRulesTest, monsterAttacksAskTheCityWarFirstThenRefuseTheDeadResourcesAndPeaceAreas)
{
    CMonsterObjectData beast;
    CMonsterObjectData ore;
    ore.m_kind = CMonsterObjectData::kKindOre;
    struct Case
    {
        const char* what;
        RHXu8 state;
        bool resource;
        RHXu32 areaFlags;
        bool warDecides;
        bool hostile;
        bool allowed;
    };
    const Case cases[] = {
        {"a living monster", 0, false, 0, false, false, true},
        {"state 6", 6, false, 0, false, false, false},
        {"state 7", 7, false, 0, false, false, false},
        {"state 5", 5, false, 0, false, false, true},
        {"a resource", 0, true, 0, false, false, false},
        {"a peace area", 0, false, Player::kAreaPeace, false, false, false},
        {"other area bits", 0, false, 0x4 | 0x10 | 0x20, false, false, true},
        {"the war makes it an enemy", 6, true, Player::kAreaPeace, true, true, true},
        {"the war makes it a friend", 0, false, 0, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Player player;
        player.m_areaFlags = c.areaFlags;
        m_host.m_warDecides = c.warDecides;
        m_host.m_hostile = c.hostile;
        TestMonster monster(c.state, c.resource ? &ore : &beast);
        ASSERT_EQ(monster.GetMonsterState(), c.state);
        EXPECT_EQ(player.CanAttackMonster(&monster), c.allowed);
    }
    Player player;
    EXPECT_FALSE(player.CanAttackMonster(nullptr));
}

TEST_F(PlayerRulesTest, playerAttacksAskTheCityWarFirstThenRefusePeaceAreasAndLowLevels)
{
    struct Case
    {
        const char* what;
        RHXu16 level;
        RHXu16 otherLevel;
        RHXu32 areaFlags;
        bool warDecides;
        bool hostile;
        bool allowed;
    };
    // Without the war deciding no other player is an enemy yet (no relation rule gives 3), so
    // only the war's answer lets an attack through.
    const Case cases[] = {
        {"both at 20", 20, 20, 0, false, false, false},
        {"the war makes them enemies", 19, 1, Player::kAreaPeace, true, true, true},
        {"the war makes them friends", 50, 50, 0, true, false, false},
        {"levels 19 and 20", 19, 20, 0, false, false, false},
        {"a peace area", 50, 50, Player::kAreaPeace, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Player player;
        Player other;
        player.m_level = c.level;
        other.m_level = c.otherLevel;
        player.m_areaFlags = c.areaFlags;
        m_host.m_warDecides = c.warDecides;
        m_host.m_hostile = c.hostile;
        EXPECT_EQ(player.CanAttackPlayer(&other), c.allowed);
    }
    Player player;
    m_host.m_warDecides = true;
    m_host.m_hostile = true;
    EXPECT_FALSE(player.CanAttackPlayer(nullptr));
    EXPECT_FALSE(player.CanAttackPlayer(&player));
    EXPECT_EQ(player.GetRelation(nullptr), 0);
    EXPECT_EQ(player.GetRelation(&player), 1);
}

TEST_F(PlayerRulesTest, actionChecksFollowLifeBusyFlagsAndTheActionBan)
{
    struct Case
    {
        const char* what;
        RHXi32 lifeState;
        bool busy;
        RHXu32 operationFlags;
        RHXu32 statusFlags;
        RHXu32 value;
        bool canAct;
        RHXi32 message;
    };
    const Case cases[] = {
        {"idle", CControlObject::kAlive, false, 0, 0, 0, true, Player::kActionAllowed},
        {"dead", CControlObject::kDead, false, 0, 0, 0, false, Player::kActionDead},
        {"busy gameplay", CControlObject::kAlive, true, 0, 0, 0, false, Player::kActionAllowed},
        {"selling", CControlObject::kAlive, false, Player::OperationShopSell, 0, 0, false, Player::kActionBusy},
        {"selling asked", CControlObject::kAlive, false, Player::OperationShopSell, 0, Player::OperationShopSell,
         false, Player::kActionAllowed},
        {"banned", CControlObject::kAlive, false, 0, Player::kStatusActionBan, 0, true, Player::kActionBanned},
        {"other life state selling", 2, false, Player::OperationShopSell, 0, 0, true, Player::kActionBusy},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Player player;
        player.m_lifeState = c.lifeState;
        player.m_operationFlags = c.operationFlags;
        player.m_statusFlags = c.statusFlags;
        m_host.m_busy = c.busy;
        EXPECT_EQ(player.CanAct(), c.canAct);
        EXPECT_EQ(player.CheckActionState(c.value), c.message);
    }
    Player player;
    m_host.m_busy = false;
    player.m_operationFlags = Player::OperationEquipWindow;
    EXPECT_TRUE(player.IsOperatingEquipWnd());
    player.m_lifeState = CControlObject::kDead;
    EXPECT_FALSE(player.IsOperatingEquipWnd());
    // Special actions: casting, or statuses that forbid skills.
    Player caster;
    EXPECT_FALSE(caster.IsInSpecialAction());
    caster.m_castState = Player::kCastStateCasting;
    EXPECT_TRUE(caster.IsInSpecialAction());
    caster.m_castState = 0;
    for (RHXu32 bit : {0x2u, 0x400u})
    {
        caster.GetStatusList().m_flags = bit;
        EXPECT_TRUE(caster.IsInSpecialAction()) << bit;
    }
    caster.GetStatusList().m_flags = 0x1e041eu & ~Player::kStatusNoSkills;
    EXPECT_FALSE(caster.IsInSpecialAction());
    // Movement lock is the game object's immobility.
    caster.m_movementValue = 0;
    EXPECT_TRUE(caster.IsMovementLocked());
    caster.m_movementValue = 1;
    EXPECT_FALSE(caster.IsMovementLocked());
    // The skill-learning state sets operation flag 0x800 and marks the update.
    caster.SetSkillLearnState(true);
    EXPECT_EQ(caster.m_operationFlags, static_cast<RHXu32>(Player::OperationSkillLearning));
    EXPECT_NE(caster.GetDirtyMask() & Player::kSkillLearnMask, 0u);
    caster.SetSkillLearnState(false);
    EXPECT_EQ(caster.m_operationFlags, 0u);
}

TEST_F(PlayerRulesTest, refreshActionsPickTheRowOfTheStanceAndTheMode)
{
    CGameConn connection;
    Player player;
    player.m_stance = 2;
    struct Case
    {
        void (Player::*refresh)();
        RHXi32 firstRow;
    };
    const Case cases[] = {{&Player::RefreshStandAction, 7},
                          {&Player::RefreshBackAction, 10},
                          {&Player::RefreshLeftAction, 16},
                          {&Player::RefreshRightAction, 22}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.firstRow);
        m_host.m_busy = false;
        player.m_stateFlags = 0;
        (player.*c.refresh)();
        EXPECT_EQ(player.m_actionRow, 2 * 49 + c.firstRow);
        m_host.m_busy = true;
        (player.*c.refresh)();
        EXPECT_EQ(player.m_actionRow, 2 * 49 + c.firstRow + 1);
        // The special view mode counts only for the connection's control object.
        m_host.m_busy = false;
        player.m_stateFlags = Player::kStateViewMode;
        (player.*c.refresh)();
        EXPECT_EQ(player.m_actionRow, 2 * 49 + c.firstRow);
        player.SetControllingConnection(&connection);
        connection.SetControlObject(&player);
        (player.*c.refresh)();
        EXPECT_EQ(player.m_actionRow, 2 * 49 + c.firstRow + 2);
        connection.SetControlObject(nullptr);
        player.SetControllingConnection(nullptr);
    }
    // A dead player keeps its row.
    player.m_lifeState = CControlObject::kDead;
    player.RefreshStandAction();
    EXPECT_EQ(player.m_actionRow, 2 * 49 + 22 + 2);
}

TEST_F(PlayerRulesTest, theAreaNameIsCutAndTheAreaRecordFillsMapPositionAndFlags)
{
    Player player;
    // 16 bytes, then a double-byte character that would cross the 17th: it is left out whole.
    player.SetCurrentArea("abcdefghijklmnop\xb0\xa1");
    EXPECT_STREQ(player.GetCurrentArea(), "abcdefghijklmnop");
    EXPECT_EQ(m_host.m_areaLookups.back(), "abcdefghijklmnop");
    EXPECT_EQ(player.m_areaFlags, 0u);
    EXPECT_EQ(m_host.m_areaShown, 1);

    m_host.m_area = PlayerAreaRecord{"map1001", {1.0f, 2.0f, 3.0f}, Player::kAreaPeace};
    player.SetCurrentArea("Plain");
    EXPECT_STREQ(player.GetCurrentArea(), "Plain");
    EXPECT_STREQ(player.GetAreaMapName(), "map1001");
    EXPECT_EQ(player.m_areaPosition.z, 3.0f);
    EXPECT_EQ(player.m_areaFlags, Player::kAreaPeace);
    // An illegal map name keeps map and position but still takes the flags.
    m_host.m_area = PlayerAreaRecord{"ILLEGAL MAP NAME.", {9.0f, 9.0f, 9.0f}, 0x4};
    player.SetCurrentArea("Edge");
    EXPECT_STREQ(player.GetAreaMapName(), "map1001");
    EXPECT_EQ(player.m_areaPosition.z, 3.0f);
    EXPECT_EQ(player.m_areaFlags, 0x4u);
    EXPECT_EQ(m_host.m_areaShown, 3);
}

TEST_F(PlayerRulesTest, interactionAndLootObjectsAreWatchedAndOnlyOwnBodiesOpen)
{
    Player player;
    player.m_playerId = 42;
    {
        auto partner = std::make_unique<Player>();
        player.SetInteractObject(partner.get());
        EXPECT_EQ(player.GetInteractObject(), partner.get());
        EXPECT_EQ(player.GetInteractSceneObject(), partner.get());
    }
    EXPECT_EQ(player.GetInteractObject(), nullptr);

    auto own = MakeBody<CPlayerBody>(42);
    auto ownMonsterBody = MakeBody<CMonsterBody>(42);
    auto foreign = MakeBody<CPlayerBody>(7);
    ASSERT_EQ(own->GetOwnerPlayerId(), 42u);
    ASSERT_EQ(ownMonsterBody->GetOwnerPlayerId(), 42u);
    EXPECT_TRUE(player.OpenLoot(own.get()));
    EXPECT_EQ(m_host.m_opened, own.get());
    EXPECT_TRUE(player.OpenLootObject(ownMonsterBody.get()));
    EXPECT_EQ(m_host.m_opened, ownMonsterBody.get());
    EXPECT_TRUE(m_sink.m_calls.empty());
    m_host.m_opened = nullptr;
    EXPECT_FALSE(player.OpenLoot(foreign.get()));
    EXPECT_EQ(player.GetLootObject(), foreign.get());
    EXPECT_EQ(m_host.m_opened, nullptr);
    EXPECT_EQ(m_sink.m_calls, (std::vector<std::string>{"middle:2:0:This item does not belong to you."}));
    foreign.reset();
    EXPECT_EQ(player.GetLootObject(), nullptr);
}

TEST_F(PlayerRulesTest, teamQuestionsFollowTheRoleAndTheMemberList)
{
    struct Case
    {
        RHXu8 role;
        bool withList;
        RHXi32 members; // records of ids 100, 101, ... in the list
        bool inTeam, leads;
        RHXi32 memberCount;
        bool mateOf100;
    };
    const Case cases[] = {
        {0, false, 0, false, false, -1, false}, // no list: -1, not 0
        {0, true, 0, false, false, 0, false},   // an empty list: 0
        {1, true, 2, true, true, 2, true},      // role 1 leads
        {2, true, 2, true, false, 2, true},     // any other role is a member
        {7, true, 1, true, false, 1, true},
        {0, true, 3, false, false, 3, false},   // a stale list while the role is 0: no teammates
        {2, false, 0, true, false, -1, false},  // a member without a list knows no teammate
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "role " << int(c.role) << " list " << c.withList << " members " << c.members);
        CTeamList list;
        for (RHXi32 i = 0; i < c.members; ++i)
        {
            TeamMemberInfo member;
            member.playerId = static_cast<RHXu32>(100 + i);
            list.AddMember(member);
        }
        Player player;
        player.m_playerId = 42;
        player.m_teamRole = c.role;
        player.m_teamList = c.withList ? &list : nullptr;
        EXPECT_EQ(player.IsInTeam(), c.inTeam);
        EXPECT_EQ(player.IsTeamLeader(), c.leads);
        EXPECT_EQ(player.GetTeamMemberCount(), c.memberCount);
        EXPECT_EQ(player.IsTeammate(100), c.mateOf100);
        EXPECT_FALSE(player.IsTeammate(99));
    }
}

TEST_F(PlayerRulesTest, aNewPlayerPointsAtTheOneTeamListAndLeavingEmptiesIt)
{
    g_TeamList.Reset(55);
    TeamMemberInfo member;
    member.playerId = 9;
    g_TeamList.AddMember(member);
    Player player;
    EXPECT_EQ(player.m_teamList, &g_TeamList);
    player.m_teamRole = 2;
    EXPECT_TRUE(player.IsTeammate(9));
    player.LeaveTeam();
    EXPECT_EQ(player.m_teamRole, 0);
    EXPECT_EQ(g_TeamList.GetMemberCount(), 0);
    EXPECT_EQ(g_TeamList.GetTeamId(), CTeamList::kNoTeam);
    EXPECT_FALSE(player.IsTeammate(9));
    player.SetFactionBankMoney(1234);
    EXPECT_EQ(player.GetFactionBankMoney(), 1234);
}
