// The skill-use check as a step table with each refusal's text, the weapon-firing weapons, the
// reload and the forced cool-down (show and draw-only), the target rules against each relation
// answer, the ranges and the sight test through the object database.
#include <functional>
#include <memory>
#include <string>

#include "BoxRayObject.h"
#include "GameplayDoubles.h"
#include "GamePlay/Common/SpellRepository.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "GamePlay/GameObjects/StaticGameObject.h"
#include "Graphics/Scene/ObjectDB.h"
#include "PlayerItemsTestSupport.h"
#include "SpellTableWriter.h"

using namespace GameplayDoubles;

namespace
{
// A player whose relation answer the test chooses.
class RelationPlayer : public Player
{
  public:
    RHXi32 GetRelation(const CGameObject* other) const override { return other ? relation : 0; }
    RHXi32 relation = 1;
};

// Forces the hostility decision of the attack rules.
class HostilityHost : public CPlayerGameplayHost
{
  public:
    HostilityHost() { SetPlayerGameplayHost(this); }
    ~HostilityHost() override { SetPlayerGameplayHost(nullptr); }
    bool CheckHostile(const CGameObject*, const CGameObject*, bool& out) override
    {
        out = hostile;
        return decides;
    }
    bool decides = false;
    bool hostile = false;
};

class PlayerSkillUseTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        m_console = std::make_unique<RecordingConsole>();
        for (const char* name : {"CD_Ani_star_Arm", "CD_Ani_star_Shield", "CD_Ani_star_Cannon", "CD_Ani_star_Back"})
            m_console->Define(name);
    }
    void TearDown() override
    {
        m_console.reset();
        g_SpellData.Clear();
        PlayerItemsTestBase::TearDown();
    }
    // A player with 100 of 100 HP and MP, nothing equipped.
    static void Healthy(Player& player)
    {
        player.m_hp = player.m_baseMaxHP = 100;
        player.m_sp = player.m_baseMaxSP = 100;
    }
    std::unique_ptr<RecordingConsole> m_console;
};

TEST_F(PlayerSkillUseTest, eachStepRefusesWithItsOwnMessage)
{
    struct Case
    {
        const char* what;
        std::function<void(Player&, SpellData&)> setUp;
        bool allowed;
        const char* message; // null: refused silently (or allowed)
    };
    const Case cases[] = {
        {"a plain skill", [](Player&, SpellData&) {}, true, nullptr},
        {"a hostile skill in a peace area",
         [](Player& p, SpellData& s) {
             p.m_areaFlags = Player::kAreaPeace;
             s.TargetFlags = SpellData::kTargetHostile;
         },
         false, nullptr},
        {"a friendly skill in a peace area", [](Player& p, SpellData& s) {
             p.m_areaFlags = Player::kAreaPeace;
             s.TargetFlags = SpellData::kTargetFriend;
         }, true, nullptr},
        {"status bit 0x400", [](Player& p, SpellData&) { p.GetStatusList().m_flags = 0x400; }, false, nullptr},
        {"status bit 0x2", [](Player& p, SpellData&) { p.GetStatusList().m_flags = 0x2; }, false, nullptr},
        {"HP cost 100 of current 100", [](Player&, SpellData& s) { s.HpCost = 100; }, false,
         "You don't have enough HP."},
        {"HP cost 100 of current 101", [](Player& p, SpellData& s) {
             s.HpCost = 100;
             p.m_hp = 101;
         }, true, nullptr},
        {"HP cost 99 percent of 100", [](Player&, SpellData& s) {
             s.HpCost = 99;
             s.HpCostPercent = 1;
         }, true, nullptr},
        {"MP cost above current", [](Player&, SpellData& s) { s.MpCost = 101; }, false,
         "Not enough MP, so it can not be used."},
        {"glide without MP", [](Player&, SpellData& s) {
             s.Id = 1;
             s.MpCost = 101;
         }, false, "Not enough MP,can't glide!"},
        {"10 percent of 95 MP costs 9", [](Player& p, SpellData& s) {
             p.m_baseMaxSP = 95;
             p.m_sp = 9;
             s.MpCost = 10;
             s.MpCostPercent = 1;
         }, true, nullptr},
        {"10 percent of 95 MP with 8 left", [](Player& p, SpellData& s) {
             p.m_baseMaxSP = 95;
             p.m_sp = 8;
             s.MpCost = 10;
             s.MpCostPercent = 1;
         }, false, "Not enough MP, so it can not be used."},
        {"a class-4 skill skips the weapons", [](Player& p, SpellData& s) {
             s.Id = 40001;
             p.m_weaponBusy[0] = 1;
         }, true, nullptr},
        {"a class-2 main-hand skill without ammunition", [](Player&, SpellData& s) { s.Id = 20001; }, false,
         "You don't have enough ammo."},
        {"main hand cooling forcibly", [](Player& p, SpellData& s) {
             s.Id = 20001;
             p.m_weaponBusy[0] = 1;
         }, false, "Main-hand weapon is cooling forcibly now, unserviceable."},
        {"off hand cooling forcibly", [](Player& p, SpellData& s) {
             s.Id = 20001;
             s.WeaponSlot = 1;
             p.m_weaponBusy[1] = 1;
         }, false, "Off-hand weapon is cooling forcibly now, unserviceable."},
        {"shoulder cooling forcibly", [](Player& p, SpellData& s) {
             s.Id = 20001;
             s.WeaponSlot = 2;
             p.m_weaponBusy[2] = 1;
         }, false, "Shoulder weapon is cooling forcibly now, unserviceable."},
        {"back cooling forcibly", [](Player& p, SpellData& s) {
             s.Id = 20001;
             s.WeaponSlot = 3;
             p.m_weaponBusy[3] = 1;
         }, false, "Back weapon is cooling forcibly now, unserviceable."},
        {"states mask 0 passes any state", [](Player& p, SpellData&) { p.GetStatusList().m_flags = 0x10; }, true, nullptr},
        {"states mask 0x10 with states 0x14", [](Player& p, SpellData& s) {
             p.GetStatusList().m_flags = 0x14;
             s.UsableStates = 0x10;
         }, false, "You can not use skill in current state."},
        {"states mask 0x14 with states 0x14", [](Player& p, SpellData& s) {
             p.GetStatusList().m_flags = 0x14;
             s.UsableStates = 0x14;
         }, true, nullptr},
        {"states outside 0x1e041e do not count", [](Player& p, SpellData& s) {
             p.GetStatusList().m_flags = 0x1;
             s.UsableStates = 0x10;
         }, true, nullptr},
    };
    for (const Case& c : cases)
    {
        ScopedChatSink sink;
        Player player;
        Healthy(player);
        SpellData spell;
        spell.Id = 10001;
        c.setUp(player, spell);
        EXPECT_EQ(player.CanUseSkill(&spell, true), c.allowed) << c.what;
        if (c.message)
        {
            ASSERT_EQ(sink.middleLines.size(), 1u) << c.what;
            EXPECT_EQ(sink.middleLines[0].text, c.message) << c.what;
            EXPECT_EQ(sink.middleLines[0].colourCode, 2) << c.what;
            EXPECT_EQ(sink.middleLines[0].mode, 0) << c.what;
        }
        else
            EXPECT_TRUE(sink.middleLines.empty()) << c.what;
        // Without show the answer is the same and nothing is shown.
        sink.middleLines.clear();
        EXPECT_EQ(player.CanUseSkill(&spell, false), c.allowed) << c.what;
        EXPECT_TRUE(sink.middleLines.empty()) << c.what;
    }
    Player player;
    EXPECT_FALSE(player.CanUseSkill(nullptr, true));
}

TEST_F(PlayerSkillUseTest, theForcedCoolDownAnimatesAlwaysButSoundsOnlyWhenTriggered)
{
    ScopedChatSink sink;
    RecordingSoundSink sounds;
    Player player;
    Healthy(player);
    player.m_weaponBusy[0] = 1;
    SpellData spell;
    spell.Id = 20001;
    EXPECT_FALSE(player.CanUseSkill(&spell, false));
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"CD_Ani_star_Arm()"});
    EXPECT_TRUE(sounds.sounds.empty()) << "drawing a slot plays nothing";
    EXPECT_FALSE(player.CanUseSkill(&spell, true));
    EXPECT_EQ(m_console->Calls().size(), 2u);
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"GUI_0026"});
    // Glide is never stopped by a forced cool-down.
    spell.Id = 1;
    m_console->Clear();
    EXPECT_TRUE(player.CanUseSkill(&spell, true));
    EXPECT_TRUE(m_console->Calls().empty());
}

TEST_F(PlayerSkillUseTest, theWeaponAndAmmunitionRulesReloadOnlyWhenTriggered)
{
    ItemTemplate& rifle = Template("ITEM02_1_001", 2, 1);
    rifle.AllowedWeaponClasses = 0xff;
    rifle.AmmoClass = 4;
    ItemTemplate& shells = Template("ITEM08_1_001", 8, 1);
    shells.AmmoClass = 4;
    ScopedChatSink sink;
    Player player;
    Healthy(player);
    player.m_ammoCapacity[1] = 100; // the main hand's counter
    ASSERT_TRUE(player.SetEquipmentItem(9, Make(&rifle)));
    player.SetEquipmentSlotEnabled(9, true);
    ASSERT_TRUE(player.SetEquipmentItem(19, Make(&shells)));
    ASSERT_TRUE(player.SetInventorySlot(100, Make(&shells)));
    player.GetInventorySlot(100)->Item->CurrentAmount = 30;
    SpellData spell;
    spell.Id = 20001;
    spell.AmmoCost = 5;

    // Drawing the slot: a reload could happen, so the skill shows usable; nothing is taken.
    EXPECT_TRUE(player.CanUseSkill(&spell, false));
    EXPECT_NE(player.GetInventorySlot(100), nullptr);
    EXPECT_EQ(player.GetAmmoCount(1), 0);
    // Triggering it reloads from the ammunition slot.
    EXPECT_TRUE(player.CanUseSkill(&spell, true));
    EXPECT_EQ(player.GetInventorySlot(100), nullptr);
    EXPECT_EQ(player.GetAmmoCount(1), 30);
    // A cost above the loaded count needs a second reload, which finds nothing now.
    spell.AmmoCost = 31;
    EXPECT_FALSE(player.CanUseSkill(&spell, true));
    ASSERT_EQ(sink.middleLines.size(), 1u);
    EXPECT_EQ(sink.middleLines[0].text, "You don't have enough ammo.");
    spell.AmmoCost = 30;
    EXPECT_TRUE(player.CanUseSkill(&spell, true));

    // A worn-out weapon.
    player.GetEquipmentSlot(9)->Item->CurrentDurability = 0;
    sink.middleLines.clear();
    EXPECT_FALSE(player.CanUseSkill(&spell, true));
    ASSERT_EQ(sink.middleLines.size(), 1u);
    EXPECT_EQ(sink.middleLines[0].text, "Main-hand Weapon is not available.  Can not attack.");

    // An ammunition place holding a shortcut without an item refuses silently.
    player.GetEquipmentSlot(9)->Item->CurrentDurability = 10;
    player.GetEquipmentSlot(19)->ReplaceItem(nullptr);
    sink.middleLines.clear();
    EXPECT_FALSE(player.CanUseSkill(&spell, true));
    EXPECT_TRUE(sink.middleLines.empty());
}

TEST_F(PlayerSkillUseTest, weaponFiringSkillsNeedTheWeaponOfEachTabThatHoldsThem)
{
    g_SpellData.Clear();
    SpellRecordFixture own;
    own.id = 30011; // tens digit 1: only its own tab entry asks
    SpellRecordFixture other;
    other.id = 30031;
    const std::vector<std::uint8_t> table = WriteSpellTable({own, other});
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    ItemTemplate& gun = Template("ITEM02_1_001", 2, 1);
    ScopedChatSink sink;
    Player player;
    Healthy(player);
    ASSERT_NE(player.GetSkillList().AddSecondarySkill(30031, 0, 0, 3), nullptr); // tab 3 -> position 25
    ASSERT_NE(player.GetSkillList().AddSecondarySkill(30011, 0, 0, 4), nullptr); // tab 4 -> position 20
    const PSpellData spell = g_SpellData.Find(30011);
    EXPECT_FALSE(player.CanUseSkill(spell, true));
    ASSERT_EQ(sink.middleLines.size(), 1u);
    EXPECT_EQ(sink.middleLines[0].text, "You need suitable weapon-firing skill.");
    ASSERT_TRUE(player.SetEquipmentItem(20, Make(&gun)));
    EXPECT_FALSE(player.CanUseSkill(spell, true)) << "the position is not enabled";
    player.SetEquipmentSlotEnabled(20, true);
    EXPECT_TRUE(player.CanUseSkill(spell, true)) << "tab 3 holds another skill: position 25 is not asked";
    // A skill whose tens digit is 2 asks every tab that holds a skill.
    SpellData any = *spell;
    any.Id = 30021;
    EXPECT_FALSE(player.CanUseSkill(&any, true));
}

TEST_F(PlayerSkillUseTest, targetRulesFollowTheFlagsKindAndRelation)
{
    HostilityHost host;
    RelationPlayer caster;
    caster.m_playerId = 1;
    Player other;
    other.m_playerId = 2;
    CMonsterObject monster;
    SpellData spell;

    EXPECT_FALSE(spell.CanTarget(nullptr, &other));
    EXPECT_FALSE(spell.CanTarget(&caster, nullptr));
    EXPECT_TRUE(spell.CanTarget(&caster, &other)) << "no flags";

    // A revive skill aims only at dead players; a damage skill not at them.
    spell.TargetFlags = SpellData::kTargetFriend;
    spell.Kind = SpellData::kRevive;
    EXPECT_FALSE(spell.CanTarget(&caster, &other)) << "alive";
    other.m_deadState = true;
    EXPECT_TRUE(spell.CanTarget(&caster, &other));
    spell.Kind = SpellData::kActive;
    EXPECT_FALSE(spell.CanTarget(&caster, &other));
    other.m_deadState = false;

    // Self: bits 0 or 1.
    spell.TargetFlags = SpellData::kTargetSelf;
    EXPECT_TRUE(spell.CanTarget(&caster, &caster));
    spell.TargetFlags = SpellData::kTargetHostile;
    EXPECT_FALSE(spell.CanTarget(&caster, &caster));

    // Each relation answer against each flag.
    struct Case
    {
        RHXi32 relation;
        RHXu32 flags;
        bool hostile;
        bool expected;
    };
    const Case cases[] = {
        {1, SpellData::kTargetFriend, false, true},  {2, SpellData::kTargetFriend, false, false},
        {2, SpellData::kTargetAlly, false, true},    {1, SpellData::kTargetAlly, false, false},
        {1, SpellData::kTargetHostile, false, false}, {3, SpellData::kTargetHostile, true, true},
        {3, SpellData::kTargetFriend, true, false},
    };
    for (const Case& c : cases)
    {
        caster.relation = c.relation;
        host.decides = true;
        host.hostile = c.hostile;
        spell.TargetFlags = c.flags;
        EXPECT_EQ(spell.CanTarget(&caster, &other), c.expected) << c.relation << " " << c.flags;
    }
    // Hostile skills are refused in a peace area, even against an enemy.
    spell.TargetFlags = SpellData::kTargetHostile;
    other.m_areaFlags = Player::kAreaPeace;
    EXPECT_FALSE(spell.CanTarget(&caster, &other));
    other.m_areaFlags = 0;
    // Without the war's decision no other player is an enemy.
    host.decides = false;
    EXPECT_FALSE(spell.CanTarget(&caster, &other));

    // Monsters: the hostile bit and the attack rule.
    spell.TargetFlags = SpellData::kTargetFriend;
    EXPECT_FALSE(spell.CanTarget(&caster, &monster));
    spell.TargetFlags = SpellData::kTargetHostile;
    host.decides = true;
    host.hostile = true;
    EXPECT_TRUE(spell.CanTarget(&caster, &monster));

    // A monster caster: other monsters pass, itself only with the self bit.
    CMonsterObject second;
    EXPECT_TRUE(spell.CanTarget(&monster, &second));
    EXPECT_FALSE(spell.CanTarget(&monster, &monster));
    spell.TargetFlags = SpellData::kTargetSelf;
    EXPECT_TRUE(spell.CanTarget(&monster, &monster));
}

TEST_F(PlayerSkillUseTest, rangesReduceTheDistanceByHalfTheWidths)
{
    CMonsterObject caster, target;
    const CBox3F box{{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 2.0f}};
    for (CMonsterObject* object : {&caster, &target})
    {
        object->SetObjectBox(box);
        object->ResetWorldBox();
    }
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, CPoint3F{10.0f, 0.0f, 0.0f});
    target.ApplyTransform(at); // reduced distance 10 - 1 - 1 = 8
    SpellData spell;
    spell.Range = 8;
    EXPECT_TRUE(spell.IsInRange(&caster, &target));
    spell.Range = 7;
    EXPECT_FALSE(spell.IsInRange(&caster, &target));
    spell.Range = 0;
    spell.AreaRadius = 8.0f;
    EXPECT_FALSE(spell.IsInRange(&caster, &target)) << "below the radius only";
    spell.AreaRadius = 8.5f;
    EXPECT_TRUE(spell.IsInRange(&caster, &target));
    spell.AreaRadius = 0.0f;
    EXPECT_TRUE(spell.IsInRange(&caster, &caster)) << "a reduced distance of 0 is always in range";
    EXPECT_FALSE(spell.IsInRange(nullptr, &target));

    spell.Range = 5;
    EXPECT_TRUE(spell.IsPointInRange({0, 0, 0}, {3, 4, 0}));
    EXPECT_FALSE(spell.IsPointInRange({0, 0, 0}, {3, 4, 1}));
    spell.Range = 0;
    spell.AreaRadius = 5.0f;
    EXPECT_FALSE(spell.IsPointInRange({0, 0, 0}, {3, 4, 0}));
    EXPECT_TRUE(spell.IsPointInRange({0, 0, 0}, {3, 3, 0}));
}

TEST_F(PlayerSkillUseTest, sightIsBlockedByObjectsOfTheSightMaskTwoUnitsUp)
{
    CMonsterObject watcher, watched;
    CMatrixF at;
    at.Identity();
    at.SetColumn(3, CPoint3F{10.0f, 0.0f, 0.0f});
    watched.ApplyTransform(at);
    EXPECT_FALSE(watcher.IsSightBlocked(&watched));
    // A low wall under the raised ray does not block; a tall one does; one of another mask never.
    BoxRayObject low({{4.0f, -1.0f, 0.0f}, {5.0f, 1.0f, 1.5f}}, 0x2);
    BoxRayObject other({{6.0f, -1.0f, 0.0f}, {7.0f, 1.0f, 5.0f}}, 0x4);
    ASSERT_TRUE(gClientObjectDB.AddObject(&low));
    ASSERT_TRUE(gClientObjectDB.AddObject(&other));
    EXPECT_FALSE(watcher.IsSightBlocked(&watched));
    BoxRayObject tall({{4.0f, -1.0f, 0.0f}, {5.0f, 1.0f, 2.5f}}, 0x8);
    ASSERT_TRUE(gClientObjectDB.AddObject(&tall));
    EXPECT_TRUE(watcher.IsSightBlocked(&watched));
    EXPECT_TRUE(gClientObjectDB.RemoveObject(&tall));
    EXPECT_TRUE(gClientObjectDB.RemoveObject(&other));
    EXPECT_TRUE(gClientObjectDB.RemoveObject(&low));
    EXPECT_FALSE(watcher.IsSightBlocked(nullptr));
}
} // namespace

// The weapon check of walking and automatic attack: the main-hand weapon present and enabled, and
// ammunition loaded or there to reload (nothing is taken); each refusal says why, except while
// state bit 2 holds the weapon.
TEST_F(PlayerSkillUseTest, theWeaponIsReadyWithAnEnabledMainHandAndAmmunitionToFire)
{
    ItemTemplate& rifle = Template("ITEM02_1_001", 2, 1);
    rifle.AllowedWeaponClasses = 0xff;
    rifle.AmmoClass = 4;
    ItemTemplate& shells = Template("ITEM08_1_001", 8, 1);
    shells.AmmoClass = 4;
    ScopedChatSink sink;
    Player player;
    player.m_ammoCapacity[1] = 100;
    const auto refusal = [&]() {
        return sink.middleLines.empty() ? std::string() : sink.middleLines.back().text;
    };

    EXPECT_FALSE(player.CheckWeaponReady());
    EXPECT_EQ(refusal(), "Main-hand Weapon is not available.  Can not attack.");
    ASSERT_TRUE(player.SetEquipmentItem(9, Make(&rifle)));
    player.SetEquipmentSlotEnabled(9, false);
    sink.middleLines.clear();
    EXPECT_FALSE(player.CheckWeaponReady()) << "a disabled weapon";
    EXPECT_EQ(refusal(), "Main-hand Weapon is not available.  Can not attack.");

    player.SetEquipmentSlotEnabled(9, true);
    sink.middleLines.clear();
    EXPECT_FALSE(player.CheckWeaponReady()) << "no ammunition";
    EXPECT_EQ(refusal(), "You don't have enough ammo.");
    ASSERT_TRUE(player.SetEquipmentItem(19, Make(&shells)));
    ASSERT_TRUE(player.SetInventorySlot(100, Make(&shells)));
    player.GetInventorySlot(100)->Item->CurrentAmount = 30;
    EXPECT_TRUE(player.CheckWeaponReady()) << "a reload is there";
    EXPECT_NE(player.GetInventorySlot(100), nullptr) << "and is not taken";
    EXPECT_EQ(player.GetAmmoCount(1), 0);

    player.m_stateWord |= 0x4;
    sink.middleLines.clear();
    EXPECT_FALSE(player.CheckWeaponReady());
    EXPECT_TRUE(sink.middleLines.empty()) << "refused without a word";
}
