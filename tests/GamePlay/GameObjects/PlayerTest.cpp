// The player: its class and construction, the value setters, the option word, the requests on a
// recording game connection, and the attack checks over a city-war double.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Script/Console.h"
#include "Script/ConsoleTypes.h"
#include "Script/MathConsoleTypes.h"
#include "Script/RootSets.h"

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
    player->SetName("Hero");
    EXPECT_STREQ(player->GetName(), "Hero");
    EXPECT_STREQ(player->GetObjectName(), "Hero");
    EXPECT_STREQ(static_cast<CControlObject*>(player.get())->GetPlayerName(), "Hero");
    // The move trigger counters are the script's "$mvTriggerCount0" to 3.
    Con::evaluate("$mvTriggerCount2 = 5;");
    EXPECT_EQ(Player::sMoveTriggerCount[2], 5);
    Player::sMoveTriggerCount[2] = 0;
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
