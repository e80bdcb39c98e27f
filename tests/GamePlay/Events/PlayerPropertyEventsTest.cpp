// The player property and learn-flag events, written by a test encoder with the real packet
// stream and read against a control player; messages, script calls and sounds are recorded.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Events/LearnFlagEvent.h"
#include "GamePlay/Events/PlayerBaseProEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "PrescriptionTableWriter.h"
#include "UI/Menus/HelpButtonBar.h"

namespace
{
using GameplayDoubles::RecordingConsole;

// One PlayerBaseProEvent: the groups that are set are sent, each behind its flag.
struct Groups
{
    bool silent = false;
    std::optional<RHXu32> state, ammoSlots, money;
    std::optional<RHXu64> experience;
    struct Rank
    {
        RHXu32 rank, honour, reputation;
    };
    std::optional<Rank> rank;
    bool titles = false;
    std::optional<std::pair<RHXu32, RHXu32>> bonus;
    std::optional<RHXu32> points, bags;

    std::vector<RHXu8> Bytes() const
    {
        GameplayEventEncoder e;
        e.Flag(true).Flag(silent);
        const auto group = [&e](bool present)
        {
            e.Flag(present);
            return present;
        };
        if (group(state.has_value()))
            e.Int(*state, 16);
        if (group(ammoSlots.has_value()))
            e.Int(*ammoSlots, 5);
        if (group(money.has_value()))
            e.Int(*money, 32);
        if (group(experience.has_value()))
            e.Int(static_cast<RHXu32>(*experience), 32).Int(static_cast<RHXu32>(*experience >> 32), 32);
        if (group(rank.has_value()))
            e.Int(rank->rank, 16).Int(rank->honour, 32).Int(rank->reputation, 32);
        if (group(titles))
            for (RHXu32 i = 0; i < Player::kTitleSlotCount; ++i)
                e.Int(100 + i, 32);
        if (group(bonus.has_value()))
            e.Int(bonus->first, 32).Int(bonus->second, 32);
        if (group(points.has_value()))
            e.Int(*points, 32);
        if (group(bags.has_value()))
            e.Int(*bags, 32);
        return e.Bytes();
    }
};

class PlayerPropertyEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        m_console = std::make_unique<RecordingConsole>();
        for (const char* name : {"ChangeViewMode", "UpdateMoney", "SetCharacterButtonFlash", "SetObjectFlash",
                                 "UpdateYBMarketMyGold", "SetVelmarPoints", "UpdateToken", "GUIWindow17_AddBag"})
            m_console->Define(name);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_player->m_level = 10;
        m_connection->SetGhostAlwaysObject(m_player, 1);
        m_connection->SetControlObject(m_player);
        HelpButtonBar::Instance().Reset();
        Con::setVariable("$Config::HelpFlagShow", "1");
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_console.reset();
        HelpButtonBar::Instance().Reset();
        g_PrescriptionTable.Reset();
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    template <class Event> void Deliver(const std::vector<RHXu8>& bytes)
    {
        std::vector<RHXu8> copy = bytes;
        CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()));
        Event().Unpack(m_connection.get(), &stream);
    }
    void Clear()
    {
        m_console->Clear();
        m_chat.notices.clear();
        m_chat.middleLines.clear();
        m_sounds.sounds.clear();
    }
    std::vector<std::string> Middle() const
    {
        std::vector<std::string> lines;
        for (const auto& line : m_chat.middleLines)
            lines.push_back(line.text + "/" + std::to_string(line.colourCode));
        return lines;
    }
    static std::string NetError() { return CNetConn::GetLastErrorBuffer(); }

    GameplayDoubles::FakeGameplayClock m_clock;
    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingSoundSink m_sounds;
    GameplayDoubles::RecordingPlayControl m_play;
    std::unique_ptr<RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // a ghost of the connection
};

TEST_F(PlayerPropertyEventsTest, theHeadBitsOfAMoneyUpdate)
{
    Groups g;
    g.money = 5;
    // update, silent 0, state 0, ammo 0, money 1 (bit 4), then 5 in bits 5-36.
    const std::vector<RHXu8> bytes = g.Bytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x11 | (5 << 5));
    EXPECT_EQ(bytes[1], 0x00);
    Deliver<PlayerBaseProEvent>(bytes);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(m_player->GetMoney(), 5);
}

TEST_F(PlayerPropertyEventsTest, eachGroupStoresAndTellsWhatChanged)
{
    struct Case
    {
        const char* name;
        Groups groups;
        std::vector<const char*> switches; // $Config:: variables set true
        std::vector<std::string> notices;
        std::vector<std::string> middle;
        std::vector<std::string> calls;
        std::vector<std::string> sounds;
    };
    m_player->SetMoney(100);
    m_player->m_honour = 10;
    m_player->m_reputation = 20;
    m_player->SetMilitaryRank(3);
    m_player->SetPointCurrency(50);
    m_player->m_stateFlags = 1;
    const auto group = [](auto set)
    {
        Groups g;
        set(g);
        return g;
    };
    const std::vector<std::string> bagCall{"GUIWindow17_AddBag()"};
    const auto with = [&](std::vector<std::string> calls)
    {
        calls.push_back("GUIWindow17_AddBag()");
        return calls;
    };
    std::vector<Case> cases = {
        {"money down",
         group([](Groups& g) { g.money = 60; }),
         {},
         {"You spent 40 EC."},
         {},
         with({"UpdateMoney(60)"}),
         {"GUI_0015"}},
        {"money up",
         group([](Groups& g) { g.money = 90; }),
         {},
         {"You got 30 EC."},
         {},
         with({"UpdateMoney(90)"}),
         {"GUI_0015"}},
        {"money silent",
         group([](Groups& g) { g.silent = true, g.money = 10; }),
         {},
         {},
         {},
         with({"UpdateMoney(10)"}),
         {}},
        {"money refused",
         group([](Groups& g) { g.money = static_cast<RHXu32>(-5); }),
         {},
         {},
         {},
         with({"UpdateMoney(10)"}),
         {}},
        {"reputation and honour off",
         group(
             [](Groups& g) {
                 g.rank = Groups::Rank{3, 15, 12};
             }),
         {},
         {},
         {},
         bagCall,
         {}},
        {"reputation and honour on",
         group(
             [](Groups& g) {
                 g.rank = Groups::Rank{3, 11, 14};
             }),
         {"DisplayCreditInfo", "DisplayHonourInfo"},
         {"You get 2 reputation", "You lost 4 honor point"},
         {},
         bagCall,
         {}},
        {"promotion",
         group(
             [](Groups& g) {
                 g.rank = Groups::Rank{0x105, 11, 14};
             }),
         {"DisplayTitleInfo"},
         {},
         {"Congratulate to you on your promotion to【Second Lieutenant】/0"},
         bagCall,
         {}},
        {"demotion",
         group(
             [](Groups& g) {
                 g.rank = Groups::Rank{2, 11, 14};
             }),
         {"DisplayTitleInfo"},
         {},
         {"You demote to【Sergeant】/1"},
         bagCall,
         {}},
        {"rank above 17 refused",
         group(
             [](Groups& g) {
                 g.rank = Groups::Rank{300, 11, 14};
             }),
         {"DisplayTitleInfo"},
         {},
         {},
         bagCall,
         {}},
        {"points",
         group([](Groups& g) { g.points = 45; }),
         {},
         {"You spent 5 Velmar Points."},
         {},
         with({"UpdateYBMarketMyGold(45)", "SetVelmarPoints(45)", "UpdateToken(45)"}),
         {"GUI_0015"}},
        {"points refused",
         group([](Groups& g) { g.points = 0x80000000u; }),
         {},
         {},
         {},
         with({"UpdateYBMarketMyGold(45)", "SetVelmarPoints(45)", "UpdateToken(45)"}),
         {}},
        {"state flags", group([](Groups& g) { g.state = 0x401; }), {}, {}, {}, with({"ChangeViewMode(1)"}), {}},
        {"state flags unchanged view", group([](Groups& g) { g.state = 0x40B; }), {}, {}, {}, bagCall, {}},
        {"bags, ammunition, titles and bonus",
         group(
             [](Groups& g) {
                 g.bags = 0x1F3, g.ammoSlots = 31, g.titles = true, g.bonus = std::pair<RHXu32, RHXu32>{60, 120};
             }),
         {},
         {},
         {},
         bagCall,
         {}},
    };
    for (const Case& c : cases)
    {
        Clear();
        for (const char* name : {"DisplayCreditInfo", "DisplayHonourInfo", "DisplayTitleInfo"})
        {
            bool on = false;
            for (const char* s : c.switches)
                on = on || std::strcmp(s, name) == 0;
            Con::setBoolVariable((std::string("$Config::") + name).c_str(), on);
        }
        Deliver<PlayerBaseProEvent>(c.groups.Bytes());
        EXPECT_EQ(NetError(), "") << c.name;
        EXPECT_EQ(m_chat.notices, c.notices) << c.name;
        EXPECT_EQ(Middle(), c.middle) << c.name;
        EXPECT_EQ(m_console->Calls(), c.calls) << c.name;
        EXPECT_EQ(m_sounds.sounds, c.sounds) << c.name;
    }
    EXPECT_EQ(m_player->GetMoney(), 10) << "the refused value kept the stored one";
    EXPECT_EQ(m_player->GetMilitaryRank(), 2);
    EXPECT_EQ(m_player->m_honour, 11);
    EXPECT_EQ(m_player->m_reputation, 14);
    EXPECT_EQ(m_player->GetPointCurrency(), 45);
    EXPECT_EQ(m_player->m_stateFlags, 0x40B);
    EXPECT_EQ(m_player->m_bagFlags, 0xF3);
    EXPECT_EQ(m_player->GetRawAmmoSlotValue(), 31);
    EXPECT_EQ(m_player->GetAmmoSlotCount(), 20);
    EXPECT_EQ(m_player->m_titles[18], 118);
    EXPECT_EQ(m_player->GetExpBonusTimeLeft2(), 120u);
    EXPECT_EQ(m_play.viewModes, std::vector<bool>{true});
}

TEST_F(PlayerPropertyEventsTest, theRankMessagesAreGbkBytes)
{
    Con::setBoolVariable("$Config::DisplayTitleInfo", true);
    m_player->SetMilitaryRank(3);
    Groups g;
    g.rank = Groups::Rank{2, 0, 0};
    Deliver<PlayerBaseProEvent>(g.Bytes());
    ASSERT_EQ(m_chat.middleLines.size(), 1u);
    // "【" and "】" in the GBK code page.
    EXPECT_EQ(m_chat.middleLines[0].text, std::string("You demote to\xA1\xBESergeant\xA1\xBF"));
}

TEST_F(PlayerPropertyEventsTest, theFirstStateUpdateSwitchesTheViewModeAndItsEndResetsTheCamera)
{
    Groups off;
    off.state = 0x1;
    Deliver<PlayerBaseProEvent>(off.Bytes());
    EXPECT_EQ(m_console->Calls(), (std::vector<std::string>{"ChangeViewMode(0)", "GUIWindow17_AddBag()"}));
    EXPECT_EQ(m_play.viewModes, std::vector<bool>{false});
    EXPECT_EQ(m_play.cameraResets, 1);
    EXPECT_FALSE(m_connection->IsFirstPerson());
    Groups on;
    on.state = 0x401;
    Deliver<PlayerBaseProEvent>(on.Bytes());
    EXPECT_EQ(m_play.viewModes, (std::vector<bool>{false, true}));
    EXPECT_EQ(m_play.cameraResets, 1);
    EXPECT_TRUE(m_connection->IsFirstPerson());
    Deliver<PlayerBaseProEvent>(off.Bytes());
    EXPECT_EQ(m_play.viewModes, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_play.cameraResets, 2);
}

TEST_F(PlayerPropertyEventsTest, experienceReportsItsDifferenceAndFlashesAtTheLevelUpAmount)
{
    const RHXi64 needed = static_cast<RHXi64>(GetLevelUpExp(m_player->m_level));
    m_player->SetExperience(needed - 10);
    Groups up;
    up.experience = static_cast<RHXu64>(needed);
    Deliver<PlayerBaseProEvent>(up.Bytes());
    EXPECT_EQ(m_player->GetExperience(), needed);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"You got 10 experience."});
    EXPECT_EQ(m_console->Calls(),
              (std::vector<std::string>{"SetCharacterButtonFlash()", "SetObjectFlash()", "GUIWindow17_AddBag()"}));
    EXPECT_NE(HelpButtonBar::Instance().GetShownMask() & (1u << PlayerBaseProEvent::kLevelUpHelpTopic), 0u);

    // The same value again still flashes but tells nothing.
    Clear();
    Deliver<PlayerBaseProEvent>(up.Bytes());
    EXPECT_TRUE(m_chat.notices.empty());
    EXPECT_EQ(m_console->Calls().size(), 3u);

    // 2^64 - 1 arrives as -1: a loss of needed + 1, below any level-up amount.
    Clear();
    Groups most;
    most.experience = ~0ull;
    Deliver<PlayerBaseProEvent>(most.Bytes());
    EXPECT_EQ(m_player->GetExperience(), -1);
    EXPECT_EQ(m_chat.notices, std::vector<std::string>{"You lost " + std::to_string(needed + 1) + " experience."});
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"GUIWindow17_AddBag()"});
}

TEST_F(PlayerPropertyEventsTest, aCutPropertyEventChangesNothing)
{
    m_player->SetMoney(100);
    Groups g;
    g.money = 7;
    g.points = 9;
    const std::vector<RHXu8> whole = g.Bytes();
    Deliver<PlayerBaseProEvent>(std::vector<RHXu8>(whole.begin(), whole.end() - 2));
    EXPECT_EQ(NetError(), "Invalid packet in PlayerBaseProEvent::Unpack()");
    EXPECT_EQ(m_player->GetMoney(), 100);
    EXPECT_TRUE(m_console->Calls().empty());
}

TEST_F(PlayerPropertyEventsTest, learnFlagsSetTheLivingSkillAndTheRecipes)
{
    std::vector<PrescriptionFixture> recipes(3);
    recipes[2].id = 2;
    recipes[2].name = "Iron Plate";
    const std::vector<std::uint8_t> table = PrescriptionTableWriter::WriteTable(recipes);
    ASSERT_TRUE(g_PrescriptionTable.LoadBytes(table.data(), table.size(), "test"));

    // The whole set: word 0 holds recipes 0-31, word 15 recipes 480-511.
    GameplayEventEncoder all;
    all.Flag(true).Flag(false).Flag(true).Int(2, 16).Flag(true).Int(7, 16).Flag(true).Flag(false);
    for (int i = 0; i < LearnFlagEvent::kRecipeWords; ++i)
        all.Int(i == 0 ? 0x5u : (i == 15 ? 0x80000000u : 0u), 32);
    m_player->SetLearnedRecipe(40, true);
    Deliver<LearnFlagEvent>(all.Bytes());
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(m_player->m_livingSkillKind, 2);
    EXPECT_EQ(m_player->m_livingSkillLevel, 7);
    EXPECT_TRUE(m_player->HasLearnedRecipe(0));
    EXPECT_FALSE(m_player->HasLearnedRecipe(1));
    EXPECT_TRUE(m_player->HasLearnedRecipe(2));
    EXPECT_TRUE(m_player->HasLearnedRecipe(511));
    EXPECT_FALSE(m_player->HasLearnedRecipe(40)) << "the set is replaced";
    EXPECT_TRUE(m_chat.middleLines.empty());

    struct Case
    {
        bool silent;
        RHXu32 index;
        bool learned;
        std::vector<std::string> middle;
    };
    const Case cases[] = {{false, 2, true, {"You have learned prescription.Iron Plate/2"}},
                          {true, 2, true, {}},
                          {false, 512, false, {}},
                          {false, 65535, false, {}}};
    for (const Case& c : cases)
    {
        Clear();
        m_player->m_learnedRecipes.reset();
        GameplayEventEncoder one;
        one.Flag(true).Flag(c.silent).Flag(false).Flag(false).Flag(true).Flag(true).Int(c.index, 16);
        Deliver<LearnFlagEvent>(one.Bytes());
        EXPECT_EQ(m_player->m_learnedRecipes.count(), c.learned ? 1u : 0u) << c.index;
        EXPECT_EQ(Middle(), c.middle) << c.index;
    }
    EXPECT_EQ(m_player->m_livingSkillKind, 2) << "absent groups keep their values";

    // A cut event changes nothing.
    std::vector<RHXu8> cut = all.Bytes();
    cut.resize(cut.size() - 8);
    m_player->m_learnedRecipes.reset();
    Deliver<LearnFlagEvent>(cut);
    EXPECT_EQ(NetError(), "Invalid packet in LearnFlagEvent::Unpack()");
    EXPECT_EQ(m_player->m_learnedRecipes.count(), 0u);
}
} // namespace
