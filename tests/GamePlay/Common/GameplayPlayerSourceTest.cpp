// The local player's values as the interface reads them: only a Player controlled by the game
// connection counts, and the merit and prestige tables.
#include <gtest/gtest.h>

#include <memory>

#include "Common/StringTable.h"
#include "GamePlay/Common/GameplayPlayerSource.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
class PlayerSourceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        InstallGameplayPlayerSource();
    }
    void TearDown() override
    {
        UninstallGameplayPlayerSource();
        CNetConn::SetServerConnection(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
};

TEST_F(PlayerSourceTest, onlyAPlayerControlledByTheGameConnectionIsRead)
{
    ASSERT_NE(IUIPlayerSource::Get(), nullptr);
    EXPECT_EQ(IUIPlayerSource::Current(), nullptr); // no connection
    CGameConn connection;
    CNetConn::SetServerConnection(&connection);
    EXPECT_EQ(IUIPlayerSource::Current(), nullptr); // no control object
    auto player = std::make_unique<Player>();
    player->m_hp = 1200;
    player->m_baseMaxHP = 1500;
    player->m_level = 7;
    player->SetExperience(123456789012LL);
    ASSERT_TRUE(player->SetMilitaryRank(9));
    player->m_meritPoints = 4000;
    player->m_prestigePoints = 3000;
    player->m_prestigeGrade = 1;
    player->m_statusDisplayHelpful = 1;
    player->m_statusDisplayHarmful = 0;
    connection.SetControlObject(player.get());
    IUIPlayerSource* source = IUIPlayerSource::Current();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetCurHP(), 1200);
    EXPECT_EQ(source->GetMaxHP(), 1500);
    EXPECT_EQ(source->GetLevel(), 7);
    EXPECT_EQ(source->GetExperience(), 123456789012ull);
    EXPECT_EQ(source->GetRankIndex(), 9);
    EXPECT_EQ(source->GetMeritPoints(), 4000u);
    EXPECT_EQ(source->GetPrestigePoints(), 3000u);
    EXPECT_EQ(source->GetPrestigeGrade(), 1);
    EXPECT_TRUE(source->GetShowBuffs());
    EXPECT_FALSE(source->GetShowDebuffs());
    RHXu64 exp = 5;
    EXPECT_TRUE(source->GetLevelUpExp(10, exp));
    EXPECT_EQ(exp, 63895u);
    exp = 5;
    EXPECT_FALSE(source->GetLevelUpExp(301, exp)) << "no such level";
    EXPECT_FALSE(source->GetLevelUpExp(-1, exp));
    EXPECT_EQ(exp, 5u);
    connection.SetControlObject(nullptr);
    EXPECT_EQ(IUIPlayerSource::Current(), nullptr);
}

TEST_F(PlayerSourceTest, theMeritAndPrestigeTablesEndAtSeventeen)
{
    struct Case
    {
        RHXi32 index;
        RHXu32 merit, prestige;
    };
    const Case cases[] = {{0, 20, 2000}, {9, 7119, 52000}, {12, 25225, 103000}, {17, 208287, 400000}, {18, 0, 0},
                          {255, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        CGameplayPlayerSource source;
        EXPECT_EQ(source.GetRankMeritRequirement(c.index), c.merit);
        EXPECT_EQ(source.GetPrestigeRequirement(c.index), c.prestige);
    }
}
} // namespace
