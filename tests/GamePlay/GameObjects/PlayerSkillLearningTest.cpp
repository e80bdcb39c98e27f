// Skill learning: the points, level and prerequisite rules on a spell fixture, the chain walks
// (a higher level meets a prerequisite, a prerequisite of a learned skill counts as learned, a
// loop in the data ends), the learn request and the learning window's flag.
#include <gtest/gtest.h>

#include <vector>

#include "GameplayDoubles.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/Player.h"
#include "Common/StringTable.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SpellTableWriter.h"

using namespace GameplayDoubles;

namespace
{
// Series 1001-1003 (levels 1-3 of one skill, level 3 needs level 20); 2001 needs 1001 and 3001;
// 3001 needs 4001 first; 5001 and 5002 name each other as their next level; 6001 needs a skill
// the table lacks; 10001 is a skill of the class that spends points.
SpellRecordFixture Spell(std::int32_t id, std::int32_t next = 0, std::int32_t first = 0, std::int32_t second = 0,
                         std::int32_t level = 0)
{
    SpellRecordFixture r;
    r.id = id;
    r.nextLevel = next;
    r.firstPrerequisite = first;
    r.secondPrerequisite = second;
    r.requiredLevel = level;
    r.level = 1;
    return r;
}

class PlayerSkillLearningTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        const std::vector<std::uint8_t> table = WriteSpellTable(
            {Spell(1001, 1002), Spell(1002, 1003), Spell(1003, 0, 0, 0, 20), Spell(2001, 0, 1001, 3001),
             Spell(3001, 0, 4001), Spell(4001), Spell(5001, 5002), Spell(5002, 5001), Spell(6001, 0, 7777), Spell(10001)});
        ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    }
    void TearDown() override
    {
        g_SpellData.Clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static void Learn(Player& player, RHXi32 id) { ASSERT_NE(player.GetSkillList().AddSkill(id, 0, 0), nullptr); }
};

TEST_F(PlayerSkillLearningTest, pointsLevelsAndPrerequisitesDecideWhatMayBeLearned)
{
    Player player;
    player.m_level = 12; // 2 points
    EXPECT_TRUE(player.CanLearnSkill(1001));
    EXPECT_TRUE(player.CanLearnSkill(4001));
    EXPECT_FALSE(player.CanLearnSkill(2001)) << "neither prerequisite learned";
    EXPECT_FALSE(player.CanLearnSkill(3001)) << "its first prerequisite is missing";
    EXPECT_FALSE(player.CanLearnSkill(9999)) << "not in the table";
    EXPECT_FALSE(player.CanLearnSkill(6001)) << "a prerequisite the table lacks is never met";

    // A learned skill asks for its next level; the top level and a level too high refuse.
    Learn(player, 1002);
    EXPECT_FALSE(player.CanLearnSkill(1002)) << "1003 needs level 20";
    player.m_level = 20;
    EXPECT_TRUE(player.CanLearnSkill(1002));
    Learn(player, 1003);
    EXPECT_FALSE(player.CanLearnSkill(1003)) << "the top of its series";
    // A higher level meets a prerequisite of level 1, and a lower level counts as learned.
    EXPECT_TRUE(Player::IsPrerequisiteMet(player.GetSkillList(), g_SpellData, 1001));
    EXPECT_FALSE(player.CanLearnSkill(1001));
    EXPECT_TRUE(Player::FntAssertAlreadyLearn(player.GetSkillList(), g_SpellData, 1001));

    // Level 10 with one point spent has none left.
    Player spent;
    spent.m_level = 10;
    Learn(spent, 10001); // class-1 skills spend points
    EXPECT_EQ(spent.GetAvailableSkillPoints(), 0);
    EXPECT_FALSE(spent.CanLearnSkill(1001));
}

TEST_F(PlayerSkillLearningTest, theChainsOfLearnedSkillsCountAsLearnedAndLoopsEnd)
{
    Player player;
    player.m_level = 30;
    Learn(player, 2001);
    // 1001 heads its first-prerequisite chain, 3001 its second: both count as learned. Each
    // chain follows its own kind of link, so 4001 (the first prerequisite of 3001) does not.
    EXPECT_TRUE(Player::FntAssertAlreadyLearn(player.GetSkillList(), g_SpellData, 3001));
    EXPECT_TRUE(Player::FntAssertAlreadyLearn(player.GetSkillList(), g_SpellData, 1001));
    EXPECT_FALSE(Player::IsLearnable(30, player.GetSkillList(), g_SpellData, 3001));
    EXPECT_TRUE(Player::IsLearnable(30, player.GetSkillList(), g_SpellData, 4001));
    EXPECT_FALSE(Player::FntAssertAlreadyLearn(player.GetSkillList(), g_SpellData, 9999));
    // A next-level loop in the data ends the walk.
    EXPECT_FALSE(Player::IsPrerequisiteMet(player.GetSkillList(), g_SpellData, 5001));
    EXPECT_TRUE(Player::IsLearnable(30, player.GetSkillList(), g_SpellData, 5001));
    EXPECT_TRUE(Player::IsPrerequisiteMet(player.GetSkillList(), g_SpellData, 0));
}

TEST_F(PlayerSkillLearningTest, learningSendsRequestNineteenAndTheWindowFlagMarksTheUpdate)
{
    Player player;
    EXPECT_FALSE(player.LearnSkill(1001)) << "no game connection";
    {
        CapturingGameConn connection;
        connection.SetControlObject(&player);
        EXPECT_FALSE(player.LearnSkill(9999));
        EXPECT_EQ(connection.PostedCount(), 0u);
        EXPECT_TRUE(player.LearnSkill(1002));
        ASSERT_EQ(connection.PostedCount(), 1u);
        const CClientGamePlayEvent* request = connection.Posted(0);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->GetRequestCode(), 19u);
        ASSERT_EQ(request->GetIntCount(), 2);
        EXPECT_EQ(request->GetIntArg(0), 1);
        EXPECT_EQ(request->GetIntArg(1), 1002);
        GetClientGameplayState().CancelAction();
    }
    EXPECT_EQ(player.GetDirtyMask() & Player::kSkillLearnPageMask, 0u);
    player.SetSkillLearnPageOpen(true);
    EXPECT_TRUE(player.IsSkillLearnPageOpen());
    EXPECT_NE(player.GetDirtyMask() & Player::kSkillLearnPageMask, 0u);
    player.SetSkillLearnPageOpen(false);
    EXPECT_FALSE(player.IsSkillLearnPageOpen());
}
} // namespace
