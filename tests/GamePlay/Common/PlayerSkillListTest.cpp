// The player's skill list: the map limits, the shared cool-downs, the learned series, the tab
// lists, the skill points, the cast gate on a fake clock, and the shortcut bar letting go of a
// skill that is destroyed.
#include "GamePlay/Common/PlayerSkillList.h"

#include <gtest/gtest.h>

#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "SpellTableWriter.h"

namespace
{
RHXu32 gNow = 0;
RHXu32 FakeNow()
{
    return gNow;
}

SpellRecordFixture Spell(std::int32_t id, std::int32_t level, std::int32_t page = 0, std::int32_t next = 0,
                         std::int32_t kind = 0, std::int32_t coolDown = 0)
{
    SpellRecordFixture s;
    s.id = id;
    s.level = level;
    s.page = page;
    s.nextLevel = next;
    s.kind = kind;
    s.coolDown = coolDown;
    s.name = "skill" + std::to_string(id);
    return s;
}

// g_SpellData holds the given skills for one test; the fake clock stands at 10000.
class SkillListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gNow = 10000;
        Player::SetTickSource(FakeNow);
    }
    void TearDown() override
    {
        Player::SetTickSource(nullptr);
        g_SpellData.Clear();
    }
    static void LoadSpells(const std::vector<SpellRecordFixture>& spells)
    {
        g_SpellData.Clear();
        const std::vector<std::uint8_t> table = WriteSpellTable(spells);
        ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    }
};

TEST_F(SkillListTest, eachMapKeepsAtMost101SkillsAndRefusesUnknownOnes)
{
    std::vector<SpellRecordFixture> spells;
    for (std::int32_t i = 0; i < 102; ++i)
        spells.push_back(Spell(20000 + i, 1));
    LoadSpells(spells);
    PlayerSkillList list;
    EXPECT_EQ(list.AddSkill(0, 0, 0), nullptr);
    EXPECT_EQ(list.AddSkill(4, 0, 0), nullptr) << "not in the table";
    for (std::int32_t i = 0; i < 101; ++i)
        ASSERT_NE(list.AddSkill(20000 + i, 0, 0), nullptr) << i;
    EXPECT_EQ(list.AddSkill(20101, 0, 0), nullptr) << "the 102nd";
    EXPECT_EQ(list.GetSkillCount(), 101u);
    for (std::int32_t i = 0; i < 101; ++i)
        ASSERT_NE(list.AddSecondarySkill(20000 + i, 0, 0, 3), nullptr) << i;
    EXPECT_EQ(list.AddSecondarySkill(20101, 0, 0, 3), nullptr);
    EXPECT_EQ(list.GetTabCount(3), 101);
}

TEST_F(SkillListTest, theSharedCoolDownIsRaisedByAddingAndOverwrittenBySetCooldown)
{
    LoadSpells({Spell(20001, 1, 0, 0, 0, 3000)});
    PlayerSkillList list;
    SkillEntry* skill = list.AddSkill(20001, 5000, 0);
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->CoolDownEnd, 15000u);
    EXPECT_EQ(skill->CoolDownDuration, 3000) << "the spell's own cool-down time";
    EXPECT_EQ(list.AddSkill(20001, 9000, 9000), nullptr) << "already present";
    EXPECT_EQ(skill->CoolDownEnd, 15000u);
    // The tabbed entry of the same id shares the record: a shorter one does not lower it...
    SkillEntry* tabbed = list.AddSecondarySkill(20001, 1000, 1000, 4);
    ASSERT_NE(tabbed, nullptr);
    ASSERT_EQ(tabbed->CoolDown, skill->CoolDown);
    EXPECT_EQ(skill->CoolDown->end, 15000u);
    EXPECT_EQ(skill->CoolDown->duration, 3000);
    // ...a longer one raises it, and SetCooldown overwrites it, also lower.
    list.RemoveSecondarySkill(20001, 4);
    ASSERT_NE(list.AddSecondarySkill(20001, 8000, 8000, 4), nullptr);
    EXPECT_EQ(skill->CoolDown->end, 18000u);
    skill->SetCooldown(100, 200);
    EXPECT_EQ(skill->CoolDownEnd, 10100u);
    EXPECT_EQ(skill->CoolDown->end, 10100u);
    EXPECT_EQ(skill->CoolDown->duration, 200);
    // Remaining 0 and duration 0: ends now, no duration.
    LoadSpells({Spell(20002, 1, 0, 0, 0, 3000)});
    SkillEntry* plain = list.AddSkill(20002, 0, 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->CoolDownEnd, 10000u);
    EXPECT_EQ(plain->CoolDownDuration, 0);
}

TEST_F(SkillListTest, learnedIdsKeepTheTopOfEachSeriesAndTabListsStaySorted)
{
    LoadSpells({Spell(30001, 1, 2, 30002), Spell(30002, 2, 2, 30003), Spell(30003, 3, 2), Spell(30101, 1, 2),
                Spell(30201, 1, 2, 0, 1), Spell(30301, 1, 0), Spell(30401, 1, 3), Spell(30402, 1, 3)});
    PlayerSkillList list;
    list.AddLearnedId(30101);
    list.AddLearnedId(30002);
    list.AddLearnedId(30201); // passive
    list.AddLearnedId(30301); // not page 2
    list.AddLearnedId(4);     // unknown
    EXPECT_EQ(list.GetLearnedIds(), (std::vector<RHXi32>{30002, 30101}));
    list.AddLearnedId(30003);
    EXPECT_EQ(list.GetLearnedIds(), (std::vector<RHXi32>{30003, 30101})) << "level 3 replaces level 2";
    list.AddLearnedId(30001);
    EXPECT_EQ(list.GetLearnedIds(), (std::vector<RHXi32>{30001, 30003, 30101})) << "level 1 removes nothing";

    list.AddSecondarySkill(30402, 0, 0, 5);
    list.AddSecondarySkill(30401, 0, 0, 5);
    list.AddSecondarySkill(30301, 0, 0, 15); // out of range: tab 2
    list.AddSecondarySkill(30101, 0, 0, 7);  // page 2: always tab 2
    EXPECT_EQ(list.GetTabList(5), (std::vector<RHXi32>{30401, 30402}));
    EXPECT_EQ(list.GetTabList(2), (std::vector<RHXi32>{30101, 30301}));
    EXPECT_EQ(list.GetTabCount(15), 0);
    EXPECT_EQ(list.GetTabCount(-1), 0);
    EXPECT_FALSE(list.RemoveSecondarySkill(4, 5));
    EXPECT_TRUE(list.RemoveSecondarySkill(30402, 5));
    EXPECT_EQ(list.GetTabList(5), (std::vector<RHXi32>{30401}));
    list.AddEquippedId(30003);
    list.AddEquippedId(1);
    list.AddEquippedId(30101);
    list.AddEquippedId(30003);
    list.RemoveEquippedId(30003);
    EXPECT_EQ(list.GetEquippedIds(), (std::vector<RHXi32>{1, 30101, 30003}));
    EXPECT_EQ(list.GetEquippedLevelSum(), 1 + 3);
}

TEST_F(SkillListTest, skillPointsCountClassOneLevelsAgainstThePlayerLevel)
{
    LoadSpells({Spell(1, 5), Spell(10001, 0), Spell(10002, 3), Spell(20001, 4)});
    Player player;
    struct Case
    {
        RHXu16 level;
        bool skills;
        RHXi32 points;
    } const cases[] = {{9, false, 0}, {11, false, 1}, {1, false, -3}, {20, true, 6 - 4}, {11, true, -2}};
    for (const Case& c : cases)
    {
        player.ClearSkills();
        if (c.skills)
            for (std::int32_t id : {1, 10001, 10002, 20001})
                player.GetSkillList().AddSkill(id, 0, 0);
        player.m_level = c.level;
        EXPECT_EQ(player.GetAvailableSkillPoints(), c.points) << c.level;
    }
}

TEST_F(SkillListTest, castingWaitsForCoolDownsTheQuickCastWindowAndAnIdleCast)
{
    LoadSpells({Spell(20001, 1), Spell(20002, 1, 0, 0, 0, 2000)});
    Player player;
    player.m_playerId = 77;
    ASSERT_NE(player.GetSkillList().AddSkill(20001, 0, 0), nullptr);
    ASSERT_NE(player.GetSkillList().AddSkill(20002, 500, 2000), nullptr);
    ClientGameplayState& state = GetClientGameplayState();
    state.SetQuickCastStamp(0);
    EXPECT_TRUE(player.CanCastNow(20001));
    EXPECT_FALSE(player.CanCastNow(0));
    {
        ConsoleCapture console;
        EXPECT_FALSE(player.CanCastNow(20003));
        EXPECT_TRUE(console.Contains("Spell:: This skill is unavailable to players, PlayerId:77, SpellId:20003"));
    }
    EXPECT_FALSE(player.CanCastNow(20002)) << "cooling down";
    gNow = 10500;
    EXPECT_TRUE(player.CanCastNow(20002));
    state.SetQuickCastStamp(10000);
    struct Case
    {
        RHXu32 now;
        bool can;
    } const cases[] = {{10999, false}, {11000, true}};
    for (const Case& c : cases)
    {
        gNow = c.now;
        EXPECT_EQ(player.CanCastNow(20001), c.can) << c.now;
        EXPECT_TRUE(player.CanCastNow(20002)) << "a skill with a cool-down ignores the quick-cast stamp";
    }
    player.m_falling = true;
    EXPECT_FALSE(player.CanCastNow(20001));
    player.m_falling = false;
    player.m_castState = Player::kCastStateCasting;
    EXPECT_FALSE(player.CanCastNow(20001));
    EXPECT_FALSE(player.IsCurrentSkillActive());
    player.m_castState = 0;
    EXPECT_TRUE(player.IsCurrentSkillActive());
    state.SetQuickCastStamp(0);
}

TEST_F(SkillListTest, aDestroyedSkillLeavesTheShortcutBarEmpty)
{
    LoadSpells({Spell(20001, 1, 2), Spell(20002, 1, 2), Spell(20003, 1)});
    Player player;
    PlayerSkillList& list = player.GetSkillList();
    for (std::int32_t id : {20001, 20002, 20003})
    {
        list.AddSkill(id, 0, 0);
        list.AddSecondarySkill(id, 0, 0, 2); // page 2 or not, all in tab 2
    }
    list.AddLearnedId(20001);
    list.AddLearnedId(20002);
    ASSERT_TRUE(player.SetShortcutPanelSlot(0, player.GetSkillShortcut(20001)));
    ASSERT_TRUE(player.SetShortcutPanelSlot(5, player.GetSkillShortcut(20001)));
    ASSERT_TRUE(player.SetShortcutPanelSlot(1, &player.FindSecondarySkill(20002)->Shortcut));
    ASSERT_TRUE(player.SetShortcutPanelSlot(2, player.GetSkillShortcut(20003)));
    auto* item = new ItemShortcut();
    ASSERT_TRUE(player.SetShortcutPanelSlot(3, item));
    EXPECT_EQ(player.GetTabSkillShortcut(1, 1), player.GetSkillShortcut(20002)) << "tab 1 reads the learned ids";
    EXPECT_EQ(player.GetTabSkillShortcut(2, 2), player.GetSkillShortcut(20003));
    EXPECT_EQ(player.GetTabSecondaryShortcut(2, 0), &player.FindSecondarySkill(20001)->Shortcut);
    EXPECT_EQ(player.GetTabSkillId(2, 2), 20003);
    EXPECT_EQ(player.GetTabSkillShortcut(15, 0), nullptr);
    EXPECT_EQ(player.GetTabSkillShortcut(-1, 0), nullptr);
    EXPECT_EQ(player.GetTabSkillId(2, 3), 0);
    EXPECT_TRUE(player.HasSkill(20003));
    EXPECT_EQ(player.GetSkillSpellData(20003), g_SpellData.Find(20003)) << "the table record itself";

    EXPECT_TRUE(list.RemoveSkill(20001));
    EXPECT_EQ(player.GetShortcutPanelSlot(0), nullptr);
    EXPECT_EQ(player.GetShortcutPanelSlot(5), nullptr);
    EXPECT_NE(player.GetShortcutPanelSlot(1), nullptr) << "the tabbed entry is another shortcut";
    EXPECT_TRUE(list.RemoveSecondarySkill(20002, 2));
    EXPECT_EQ(player.GetShortcutPanelSlot(1), nullptr);
    player.ClearSkills();
    EXPECT_EQ(player.GetShortcutPanelSlot(2), nullptr);
    EXPECT_EQ(player.GetShortcutPanelSlot(3), item) << "items stay";
    // Every bar slot is drawn: under ASan any freed shortcut would be read here.
    for (RHXi32 i = 0; i < Player::kShortcutPanelSlots; ++i)
    {
        if (ShortcutObject* slot = player.GetShortcutPanelSlot(i))
        {
            EXPECT_EQ(slot->GetType(), ItemShortcut::kItemKind);
        }
    }
}
} // namespace
