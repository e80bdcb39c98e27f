// The equipment and item-use rules as refusal tables, the refusal texts, ammunition loading, item
// cool-downs, repair need and cost, the equipped items' addons and the ghost update's equipment
// re-check and trade end.
#include <functional>
#include <string>

#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "Network/PacketStream.h"
#include "PlayerItemsTestSupport.h"
#include "PlayerUpdateWriter.h"

namespace
{
RHXu32 gNow = 0;
RHXu32 FakeNow()
{
    return gNow;
}

class PlayerItemRulesTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        gNow = 500000;
        Player::SetTickSource(FakeNow);
        m_body = &Template("ITEM01_1_001", 1, 1); // type code 11, the mech body
        m_body->WeaponClass = 1;
        m_body->HasEffect = 1;
        m_helmet = &Template("ITEM04_1_001", 4, 1); // type code 41, position 1
        m_helmet->ItemLevel = 10;
        m_helmet->AllowedWeaponClasses = 0x2;
        m_helmet->RequiredSpirit = m_helmet->RequiredPhysical = m_helmet->RequiredOperation = 5;
    }
    void TearDown() override
    {
        Player::SetTickSource(nullptr);
        PlayerItemsTestBase::TearDown();
    }
    // A player who may wear the helmet: alive, no operation, in a safe area, level 10, stats 10,
    // a body at position 13.
    void Able(Player& player)
    {
        player.m_areaFlags = Player::kAreaPeace;
        player.m_level = 10;
        player.m_spirit = player.m_physical = player.m_operation = 10;
        ASSERT_TRUE(player.SetEquipmentItem(13, Make(m_body)));
    }
    // A weapon template of a type code (Kind 2).
    ItemTemplate& Weapon(RHXu32 subKind)
    {
        ItemTemplate& record = Template(("ITEM02_" + std::to_string(subKind) + "_001").c_str(), 2, subKind);
        record.AllowedWeaponClasses = 0xff;
        return record;
    }

    ItemTemplate* m_body = nullptr;
    ItemTemplate* m_helmet = nullptr;
};
} // namespace

TEST_F(PlayerItemRulesTest, theRefusalNumbersShowTheirTexts)
{
    const std::pair<RHXi32, const char*> texts[] = {
        {4, "Player is busy now"},
        {17, "Sorry, you can not use that."},
        {18, "Sorry, you have unsuitable player level."},
        {19, "Sorry, you can not equip this item."},
        {26, "Item's data is wrong."},
        {48, "You are dead."},
        {50, "This item can not be used in battle state!"},
        {51, "Unsuitable player level."},
        {55, "You can not use this item yet."},
        {61, "The item is cooling down now, so it can not be used."},
        {65, "Weapon is cooling down."},
        {71, "This equipment can not be unequipped."},
        {85, ""},
        {100, "You can not do others in current state."},
        {110, "This item can not be equipped."},
        {111, "Invalid operation!"},
        {114, "No target."},
        {115, "Error, maybe there is error in target."},
        {118, "Operation is banned."},
        {119, "Change your mechbody at Mech Replacement."},
    };
    for (const auto& [number, text] : texts)
    {
        ASSERT_NE(gSystemMessages.GetText(number), nullptr) << number;
        EXPECT_STREQ(gSystemMessages.GetText(number), text) << number;
    }
}

TEST_F(PlayerItemRulesTest, wearingAnItemFollowsTheRulesInTheirOrder)
{
    struct Case
    {
        const char* name;
        std::function<void(Player&, ItemShortcut*&)> change;
        RHXi32 expected;
    };
    std::vector<OwnedItemShortcut> extra;
    const auto put = [this](Player& p, RHXi32 position, const ItemTemplate* record)
    { ASSERT_TRUE(p.SetEquipmentItem(position, Make(record))); };
    ItemTemplate& ammo = Template("ITEM08_1_001", 8, 1);
    ammo.ItemLevel = 10;
    ItemTemplate& armour = Template("ITEM03_1_001", 3, 1); // kind 3 wears even when worn out
    armour.AllowedWeaponClasses = 0x2;
    ItemTemplate& bodyNeedsNothing = Template("ITEM01_1_002", 1, 1);
    bodyNeedsNothing.RequiredPartnerKind = 9; // code 90: no partner
    ItemTemplate& needsOffHand = Template("ITEM04_1_003", 4, 1);
    needsOffHand.AllowedWeaponClasses = 0x2;
    needsOffHand.RequiredPartnerKind = 1;
    needsOffHand.RequiredPartnerSubKind = 2; // code 12: position 10
    needsOffHand.RequiredPartnerLevel = 3;
    ItemTemplate& w21 = Weapon(1);
    ItemTemplate& w22 = Weapon(2);
    ItemTemplate& w23 = Weapon(3);
    ItemTemplate& w24 = Weapon(4);
    ItemTemplate& w27 = Weapon(7);
    const auto use = [this, &extra](const ItemTemplate* record)
    {
        return [this, &extra, record](Player&, ItemShortcut*& s)
        {
            extra.push_back(Make(record));
            s = extra.back().get();
        };
    };
    const Case cases[] = {
        {"allowed", [](Player&, ItemShortcut*&) {}, 85},
        {"equipment window alone", [](Player& p, ItemShortcut*&) { p.m_operationFlags = 0x2000; }, 85},
        {"equipment window and trade", [](Player& p, ItemShortcut*&) { p.m_operationFlags = 0x2001; }, 4},
        {"trade", [](Player& p, ItemShortcut*&) { p.m_operationFlags = 0x1; }, 4},
        {"dead", [](Player& p, ItemShortcut*&) { p.m_lifeState = 1; }, 48},
        {"dead in the equipment window", [](Player& p, ItemShortcut*&) { p.m_lifeState = 1, p.m_operationFlags = 0x2000; }, 48},
        {"locked", [](Player& p, ItemShortcut*&) { p.m_objectStateFlags = 0x8; }, 100},
        {"no shortcut", [](Player&, ItemShortcut*& s) { s = nullptr; }, 26},
        {"no template", [](Player&, ItemShortcut*& s) { s->Item->SetTemplate(nullptr); }, 26},
        {"no item", [](Player&, ItemShortcut*& s) { s->ReplaceItem(nullptr); }, 26},
        {"helmet outside a safe area", [](Player& p, ItemShortcut*&) { p.m_areaFlags = 0; }, 85},
        {"body outside a safe area", [&](Player& p, ItemShortcut*& s) { use(m_body)(p, s), p.m_areaFlags = 0; }, 19},
        {"not equipment", use(&Template("ITEM05_1_001", 5, 1)), 110},
        {"level 9 against 10 first", [](Player& p, ItemShortcut*&) { p.m_level = 9, p.m_spirit = 0; }, 18},
        {"above the highest level", [this](Player&, ItemShortcut*&) { m_helmet->MaxLevel = 9; }, 18},
        {"ammunition without weapon or body",
         [&](Player& p, ItemShortcut*& s) { use(&ammo)(p, s), p.ClearEquipmentItem(13); }, 85},
        {"worn out", [](Player&, ItemShortcut*& s) { s->Item->CurrentDurability = 0; }, 110},
        {"kind 3 worn out", [&](Player& p, ItemShortcut*& s) { use(&armour)(p, s), s->Item->CurrentDurability = 0; }, 85},
        {"body outside the equipment window", use(&bodyNeedsNothing), 119},
        {"body in the equipment window",
         [&](Player& p, ItemShortcut*& s) { use(&bodyNeedsNothing)(p, s), p.m_operationFlags = 0x2000; }, 85},
        {"no body", [](Player& p, ItemShortcut*&) { p.ClearEquipmentItem(13); }, 26},
        // The control-state read marks every local player; the mark is no running operation.
        {"control-state mark", [](Player& p, ItemShortcut*&) { p.m_operationFlags = Player::OperationControlState; }, 85},
        {"control-state mark and trade",
         [](Player& p, ItemShortcut*&) { p.m_operationFlags = Player::OperationControlState | Player::OperationTrade; },
         4},
        {"weapon class not allowed", [this](Player&, ItemShortcut*&) { m_helmet->AllowedWeaponClasses = 0x4; }, 110},
        {"weapon class beyond the byte", [this](Player&, ItemShortcut*&) { m_body->WeaponClass = 9; }, 110},
        {"spirit", [](Player& p, ItemShortcut*&) { p.m_spirit = 4; }, 111},
        {"operation", [](Player& p, ItemShortcut*&) { p.m_operation = 4; }, 111},
        {"partner missing", use(&needsOffHand), 26},
        {"partner too weak",
         [&](Player& p, ItemShortcut*& s)
         {
             use(&needsOffHand)(p, s);
             put(p, 10, &w24);
             p.GetEquipmentSlot(10)->Item->StrengthenLevel = 2;
         },
         110},
        {"partner strong enough",
         [&](Player& p, ItemShortcut*& s)
         {
             use(&needsOffHand)(p, s);
             put(p, 10, &w24);
             p.GetEquipmentSlot(10)->Item->StrengthenLevel = 3;
         },
         85},
        {"21 with position 10 empty", use(&w21), 85},
        {"21 beside a 24", [&](Player& p, ItemShortcut*& s) { use(&w21)(p, s), put(p, 10, &w24); }, 110},
        {"21 beside a 23", [&](Player& p, ItemShortcut*& s) { use(&w21)(p, s), put(p, 10, &w23); }, 85},
        {"21 beside a broken item",
         [&](Player& p, ItemShortcut*& s) { use(&w21)(p, s), put(p, 10, &w23), p.GetEquipmentSlot(10)->ReplaceItem(nullptr); },
         26},
        {"22 with position 10 taken", [&](Player& p, ItemShortcut*& s) { use(&w22)(p, s), put(p, 10, &w23); }, 110},
        {"22 alone", use(&w22), 85},
        {"27 with position 9 empty", use(&w27), 110},
        {"23 with position 9 empty", use(&w23), 85},
        {"23 beside a 22", [&](Player& p, ItemShortcut*& s) { use(&w23)(p, s), put(p, 9, &w22); }, 110},
        {"27 beside a 21", [&](Player& p, ItemShortcut*& s) { use(&w27)(p, s), put(p, 9, &w21); }, 85},
        {"24 with position 9 taken", [&](Player& p, ItemShortcut*& s) { use(&w24)(p, s), put(p, 9, &w21); }, 110},
    };
    for (const Case& c : cases)
    {
        const ItemTemplate savedHelmet = *m_helmet;
        const ItemTemplate savedBody = *m_body;
        Player player;
        Able(player);
        OwnedItemShortcut helmet = Make(m_helmet);
        ItemShortcut* shortcut = helmet.get();
        c.change(player, shortcut);
        EXPECT_EQ(player.CheckItemUse(shortcut), c.expected) << c.name;
        *m_helmet = savedHelmet;
        *m_body = savedBody;
        extra.clear();
    }
}

TEST_F(PlayerItemRulesTest, usingAnItemChecksThePlayerTheTargetAndTheCoolDown)
{
    ItemTemplate& potion = Template("ITEM05_1_002", 5, 1);
    potion.UseFlags = 0x8;
    potion.ItemLevel = 5;
    potion.CooldownGroup = 3;
    Player other;
    other.m_playerId = 77;
    CMonsterObject monster;
    CNpcObject npc;
    struct Case
    {
        const char* name;
        std::function<void(Player&, ItemTemplate&, ItemShortcut*&, CGameObject*&)> change;
        RHXi32 expected;
    };
    using P = Player&;
    using T = ItemTemplate&;
    using S = ItemShortcut*&;
    using G = CGameObject*&;
    const Case cases[] = {
        {"allowed", [](P, T, S, G) {}, 85},
        {"dead", [](P p, T, S s, G) { p.m_lifeState = 1, s = nullptr; }, 118},
        {"no shortcut", [](P, T, S s, G) { s = nullptr; }, 26},
        {"no template", [](P, T, S s, G) { s->Item->SetTemplate(nullptr); }, 26},
        {"locked", [](P p, T, S, G) { p.m_objectStateFlags = 0x8; }, 118},
        {"blocked", [](P p, T, S, G) { p.m_itemUseBlock = 1; }, 55},
        {"not usable", [](P, T t, S, G) { t.UseFlags = 0x1; }, 17},
        {"level", [](P p, T, S, G) { p.m_level = 4; }, 51},
        {"above the highest level", [](P, T t, S, G) { t.MaxLevel = 4; }, 51},
        {"in battle", [](P p, T t, S, G) { p.m_inBattleByte = 1, t.NotInBattle = true; }, 50},
        {"in battle, allowed there", [](P p, T, S, G) { p.m_inBattleByte = 1; }, 85},
        {"busy", [](P p, T, S, G) { p.m_operationFlags = 0x2000; }, 4},
        {"needs a target", [](P, T t, S, G g) { t.UseTargetFlags = 0x1, g = nullptr; }, 114},
        {"itself with 0x1", [](P p, T t, S, G g) { t.UseTargetFlags = 0x1, g = &p; }, 85},
        {"itself with 0x2, no state", [](P p, T t, S, G g) { t.UseTargetFlags = 0x2, g = &p; }, 115},
        {"itself with 0x2 and state 0x8", [](P p, T t, S, G g) { t.UseTargetFlags = 0x2, g = &p, p.m_stateFlags = 0x8; }, 85},
        {"itself with 0x4, not a teammate", [](P p, T t, S, G g) { t.UseTargetFlags = 0x4, g = &p; }, 115},
        {"another player", [&](P, T t, S, G g) { t.UseTargetFlags = 0x2, g = &other; }, 85},
        {"a monster", [&](P, T t, S, G g) { t.UseTargetFlags = 0x2, g = &monster; }, 85},
        {"an NPC", [&](P, T t, S, G g) { t.UseTargetFlags = 0x2, g = &npc; }, 115},
        {"cooling down", [](P p, T, S, G) { p.SetItemCoolDown(3, 1000, gNow - 999); }, 61},
        {"cooled down", [](P p, T, S, G) { p.SetItemCoolDown(3, 1000, gNow - 1000); }, 85},
        {"the item never used", [](P, T t, S, G) { t.Code = "ITEM05_1_005"; }, 17},
    };
    for (const Case& c : cases)
    {
        const ItemTemplate saved = potion;
        Player player;
        player.m_level = 5;
        OwnedItemShortcut item = Make(&potion);
        ItemShortcut* shortcut = item.get();
        CGameObject* target = &monster;
        c.change(player, potion, shortcut, target);
        const RHXi32 result = player.CheckItemUsable(shortcut, target);
        EXPECT_EQ(result, c.expected) << c.name;
        if (result == 85 && potion.UseTargetFlags == 0)
        {
            EXPECT_EQ(target, &player) << c.name << ": an item without target flags is used on the user";
        }
        potion = saved;
    }
}

TEST_F(PlayerItemRulesTest, takingOffAWeaponWaitsForItsCoolDown)
{
    struct Case
    {
        RHXu32 kind, subKind;
        RHXi32 weapon; // -1: no cool-down touched
        bool busy, safe;
        RHXi32 expected;
    } const cases[] = {
        {4, 1, -1, false, false, 85}, {1, 1, -1, false, false, 71}, {1, 1, -1, false, true, 85},
        {2, 1, 0, false, false, 65},  {2, 2, 0, true, false, 65},   {2, 3, 1, false, false, 65},
        {2, 7, 1, true, false, 65},   {2, 5, 2, false, false, 65},  {2, 6, 3, true, false, 65},
        {2, 1, 1, false, false, 85},  {2, 5, 3, false, false, 85},
    };
    for (const Case& c : cases)
    {
        Player player;
        player.m_areaFlags = c.safe ? Player::kAreaPeace : 0;
        if (c.weapon >= 0)
        {
            if (c.busy)
                player.m_weaponBusy[c.weapon] = 1;
            else
                player.m_weaponCoolDown[c.weapon] = 5;
        }
        const ItemTemplate& record = Template("ITEM02_1_009", c.kind, c.subKind);
        OwnedItemShortcut item = Make(&record);
        EXPECT_EQ(player.CheckUnequip(item.get()), c.expected) << c.kind << c.subKind << " weapon " << c.weapon;
    }
    Player player;
    EXPECT_EQ(player.CheckUnequip(nullptr), 26);
    OwnedItemShortcut broken = Make(m_helmet);
    broken->Item->SetTemplate(nullptr);
    EXPECT_EQ(player.CheckUnequip(broken.get()), 26);
}

TEST_F(PlayerItemRulesTest, equipmentPositionsAndTypeValuesComeFromTheTypeCode)
{
    const std::pair<RHXu32, RHXi32> positions[] = {
        {11, 13}, {12, 17}, {13, 14}, {14, 15}, {15, 16}, {21, 9},  {22, 9},  {23, 10}, {24, 10}, {27, 10},
        {25, 7},  {26, 8},  {31, 25}, {32, 20}, {33, 24}, {34, 21}, {41, 1},  {42, 2},  {43, 4},  {44, 3},
        {51, 5},  {61, 12}, {16, 0},  {52, 0},  {81, 0},  {0, 0},
    };
    for (const auto& [type, position] : positions)
    {
        OwnedItemShortcut item = Make(&Template("ITEM09_9_001", type / 10, type % 10));
        EXPECT_EQ(Player::GetEquipPositionForItem(item.get()), position) << type;
    }
    EXPECT_EQ(Player::GetEquipPositionForItem(nullptr), 0);

    ItemTemplate& gem52 = Template("ITEM05_2_001", 5, 2);
    gem52.TypeValue = 7;
    ItemTemplate& gem53 = Template("ITEM05_3_001", 5, 3);
    gem53.TypeValue = 7;
    ItemTemplate& other = Template("ITEM05_4_001", 5, 4);
    other.TypeValue = 7;
    EXPECT_EQ(Player::GetTypeExtraValue(Make(&gem52).get()), 7);
    EXPECT_EQ(Player::GetTypeExtraValue(Make(&gem53).get()), 12);
    EXPECT_EQ(Player::GetTypeExtraValue(Make(&other).get()), 0);
    EXPECT_EQ(Player::GetTypeExtraValue(nullptr), 0);
}

TEST_F(PlayerItemRulesTest, ammunitionFitsItsWeaponAndLoadsFromTheAmmunitionSlots)
{
    ItemTemplate& rifle = Weapon(1); // position 9 for ammunition kind 19
    rifle.AmmoClass = 4;
    ItemTemplate& shells = Template("ITEM08_1_001", 8, 1);
    shells.AmmoClass = 4;
    ItemTemplate& darts = Template("ITEM08_2_001", 8, 2);
    darts.AmmoClass = 5;
    Player player;
    const OwnedItemShortcut shell = Make(&shells);
    const OwnedItemShortcut dart = Make(&darts);

    EXPECT_EQ(player.AmmoFitsWeapon(19, shell.get()), 2) << "no weapon";
    EXPECT_EQ(player.AmmoFitsWeapon(19, nullptr), 2);
    EXPECT_EQ(player.AmmoFitsWeapon(20, shell.get()), 2) << "no such ammunition kind";
    ASSERT_TRUE(player.SetEquipmentItem(9, Make(&rifle)));
    EXPECT_EQ(player.AmmoFitsWeapon(19, shell.get()), 0) << "fits, the position not enabled";
    player.SetEquipmentSlotEnabled(9, true);
    EXPECT_EQ(player.AmmoFitsWeapon(19, shell.get()), 1);
    EXPECT_EQ(player.AmmoFitsWeapon(19, dart.get()), 2) << "another class";
    player.GetEquipmentSlot(9)->ReplaceItem(nullptr);
    EXPECT_EQ(player.AmmoFitsWeapon(19, shell.get()), 26);
    // Kind 22 needs position 8 enabled before anything else.
    ASSERT_TRUE(player.SetEquipmentItem(8, Make(&rifle)));
    EXPECT_EQ(player.AmmoFitsWeapon(22, shell.get()), 2);
    player.SetEquipmentSlotEnabled(8, true);
    EXPECT_EQ(player.AmmoFitsWeapon(22, shell.get()), 1);

    // Loading: the first fitting slot with charges and the code.
    ASSERT_TRUE(player.SetEquipmentItem(9, Make(&rifle)));
    player.m_ammoCapacity[1] = 100;
    ASSERT_TRUE(player.SetInventorySlot(100, Make(&darts)));
    ASSERT_TRUE(player.SetInventorySlot(101, Make(&shells)));
    ASSERT_TRUE(player.SetInventorySlot(105, Make(&shells)));
    player.GetInventorySlot(105)->Item->CurrentAmount = 30;
    EXPECT_FALSE(player.UseAmmoSlotItem(19, "ITEM08_2_001", true)) << "darts do not fit";
    EXPECT_FALSE(player.UseAmmoSlotItem(18, "ITEM08_1_001", true)) << "no weapon at position 7";
    EXPECT_TRUE(player.UseAmmoSlotItem(19, "ITEM08_1_001", true));
    EXPECT_NE(player.GetInventorySlot(105), nullptr) << "a test changes nothing";
    EXPECT_EQ(player.GetAmmoCount(1), 0);
    EXPECT_TRUE(player.UseAmmoSlotItem(19, "ITEM08_1_001", false));
    EXPECT_EQ(player.GetInventorySlot(105), nullptr);
    EXPECT_NE(player.GetInventorySlot(101), nullptr) << "slot 101 has no charges";
    EXPECT_EQ(player.GetAmmoCount(1), 30);
    EXPECT_FALSE(player.UseAmmoSlotItem(19, "ITEM08_1_001", false));
    EXPECT_FALSE(player.UseAmmoSlotItem(19, nullptr, true));
}

TEST_F(PlayerItemRulesTest, itemCoolDownsCoverGroupsOneToElevenOnly)
{
    Player player;
    for (RHXi32 group = 1; group <= 11; ++group)
        ASSERT_TRUE(player.SetItemCoolDown(group, 1000, gNow - 10));
    for (RHXi32 group : {1, 6, 11})
        EXPECT_TRUE(player.IsItemCoolingDown(group)) << group;
    for (RHXi32 group : {0, 12, -1, 1000})
        EXPECT_FALSE(player.IsItemCoolingDown(group)) << group;
    gNow += 990;
    EXPECT_FALSE(player.IsItemCoolingDown(1));
}

TEST_F(PlayerItemRulesTest, repairCostsASixthOfThePriceForTheMissingDurability)
{
    ItemTemplate& worn = Template("ITEM04_2_001", 4, 2);
    worn.UseFlags = 0x2;
    worn.Price = 600;
    ItemTemplate& cheap = Template("ITEM04_2_002", 4, 2);
    cheap.UseFlags = 0x2;
    cheap.Price = 6;
    ItemTemplate& unworn = Template("ITEM04_3_001", 4, 3);
    unworn.Price = 600;
    struct Item
    {
        RHXi32 position;
        const ItemTemplate* record;
        RHXi32 current, maximum;
    };
    struct Case
    {
        const char* name;
        std::vector<Item> items;
        bool needsRepair;
        RHXi32 cost;
    };
    const Case cases[] = {
        {"nothing worn", {}, false, 0},
        {"95 of 100", {{1, &worn, 95, 100}}, true, 0},
        {"89 of 100", {{1, &worn, 89, 100}}, true, 10},
        {"50 of 100", {{1, &worn, 50, 100}}, true, 50},
        {"two items", {{1, &worn, 89, 100}, {2, &worn, 50, 100}}, true, 60},
        {"9 of 1000", {{1, &worn, 9, 1000}}, true, 99},
        {"a cheap repair costs 1", {{1, &cheap, 9, 1000}}, true, 1},
        {"full", {{1, &worn, 100, 100}}, false, 0},
        {"no wear flag", {{1, &unworn, 10, 100}}, false, 0},
        {"never repaired positions", {{11, &worn, 10, 100}, {18, &worn, 10, 100}, {23, &worn, 10, 100}}, false, 0},
        {"no maximum durability", {{1, &worn, 0, 0}}, false, 0},
        {"more than the maximum", {{1, &worn, 120, 100}}, true, 0},
    };
    for (const Case& c : cases)
    {
        Player player;
        for (const Item& i : c.items)
        {
            ASSERT_TRUE(player.SetEquipmentItem(i.position, Make(i.record)));
            player.GetEquipmentSlot(i.position)->Item->CurrentDurability = i.current;
            player.GetEquipmentSlot(i.position)->Item->MaxDurability = i.maximum;
        }
        EXPECT_EQ(player.NeedsRepair(), c.needsRepair) << c.name;
        EXPECT_EQ(player.GetRepairCost(), c.cost) << c.name;
    }
}

TEST_F(PlayerItemRulesTest, equippedItemsPutTheirAddonsOnAndTakeThemOff)
{
    CObjectAddonRepository& addons = CObjectAddonRepository::Instance();
    for (RHXu32 id : {160003u, 160004u, 100103u, 101004u})
        ASSERT_TRUE(addons.Register({id, 0, "Effect/Glow.dts", 0}));
    Player player;

    // The body (type code 11): its enhancement effect at mount point 0, the previous one replaced.
    OwnedItemShortcut body = Make(m_body);
    body->Item->StrengthenLevel = 10; // tier 3
    EXPECT_TRUE(player.ApplyItemEffect(body.get()));
    ASSERT_NE(player.FindAddon(160003), nullptr);
    EXPECT_EQ(player.FindAddon(160003)->mountPoint, 0);
    EXPECT_TRUE(player.FindAddon(160003)->secondFlag);
    EXPECT_EQ(player.m_weaponEnhanceEffect, 160003);
    body->Item->StrengthenLevel = 12;
    EXPECT_TRUE(player.ApplyItemEffect(body.get()));
    EXPECT_EQ(player.FindAddon(160003), nullptr);
    EXPECT_NE(player.FindAddon(160004), nullptr);
    EXPECT_EQ(player.GetModelAddons().Count(), 0u);

    // A weapon of type code 21 with tier 3 and effect digit 1: effect slot 2, its model addon by key.
    ItemTemplate& rifle = Weapon(1);
    rifle.HasEffect = 1;
    rifle.EffectGrade = 3;
    rifle.Number = 12;
    rifle.ClassGroup = 2;
    rifle.ModelPath[0] = "Data/Item/Weapon/rifle.dts";
    OwnedItemShortcut weapon = Make(&rifle);
    weapon->Item->StrengthenLevel = 10;
    const RHXu32 key = 2u * 100000000u + 1u * 10000000u + 12u * 10000u + 3u * 100u + 10u;
    EXPECT_EQ(Player::GetItemEffectKey(*weapon->Item), key);
    EXPECT_TRUE(player.ApplyItemEffect(weapon.get()));
    EXPECT_EQ(player.m_itemEffects[1].key, static_cast<RHXi32>(key));
    EXPECT_EQ(player.m_itemEffects[1].effectId, 100103);
    ASSERT_NE(player.FindAddon(100103), nullptr);
    EXPECT_EQ(player.FindAddon(100103)->mountPoint, 2);
    ASSERT_EQ(player.GetModelAddons().Count(), 1u);
    EXPECT_EQ(player.GetModelAddons().At(0)->GetId(), key);
    ASSERT_NE(addons.Find(key), nullptr);
    EXPECT_EQ(addons.Find(key)->grade, 3u);
    EXPECT_EQ(addons.Find(key)->modelPath, "Data/Item/Weapon/rifle.dts");

    // Another weapon of the same slot replaces the slot's effect.
    ItemTemplate& pistol = Weapon(2);
    pistol.HasEffect = 1;
    OwnedItemShortcut second = Make(&pistol);
    second->Item->StrengthenLevel = 1; // 100000 + 1000 + 0 + 0: not in the repository
    EXPECT_TRUE(player.ApplyItemEffect(second.get()));
    EXPECT_EQ(player.FindAddon(100103), nullptr);
    EXPECT_EQ(player.m_itemEffects[1].effectId, 101000);
    EXPECT_EQ(player.GetModelAddons().Count(), 2u);

    // Taking off: the first slot whose key matches only, then the model addons of the key.
    player.m_itemEffects[0] = {static_cast<RHXi32>(key), 160003};
    player.m_itemEffects[1] = {static_cast<RHXi32>(key), 160004};
    ASSERT_TRUE(player.AttachAddon(160003, 1, 0.0f, 0.0f, false, false));
    EXPECT_TRUE(player.RemoveItemEffect(weapon.get()));
    EXPECT_EQ(player.m_itemEffects[0].key, 0);
    EXPECT_EQ(player.m_itemEffects[0].effectId, 0);
    EXPECT_EQ(player.FindAddon(160003), nullptr);
    EXPECT_EQ(player.m_itemEffects[1].key, static_cast<RHXi32>(key)) << "only the first match";
    EXPECT_NE(player.FindAddon(160004), nullptr);
    EXPECT_EQ(player.GetModelAddons().Count(), 1u);
    EXPECT_NE(player.GetModelAddons().At(0)->GetId(), key);

    // Items without the effect flag, other type codes and broken shortcuts.
    OwnedItemShortcut helmet = Make(m_helmet);
    EXPECT_TRUE(player.ApplyItemEffect(helmet.get()));
    EXPECT_TRUE(player.RemoveItemEffect(helmet.get()));
    EXPECT_FALSE(player.ApplyItemEffect(nullptr));
    EXPECT_FALSE(player.RemoveItemEffect(nullptr));
    helmet->Item->SetTemplate(nullptr);
    EXPECT_FALSE(player.ApplyItemEffect(helmet.get()));
}

TEST_F(PlayerItemRulesTest, theGhostUpdateRechecksTheEquipmentAndEndsTheTrade)
{
    Player player;
    player.SetNetFlags(player.GetNetFlags() | CNetObject::IsGhost);
    player.m_areaFlags = Player::kAreaPeace;
    player.m_spirit = player.m_physical = player.m_operation = 10;
    ItemTemplate& rifle = Weapon(1);
    rifle.HasEffect = 1;
    rifle.ClassGroup = 0;
    ASSERT_TRUE(player.SetEquipmentItem(13, Make(m_body)));
    ASSERT_TRUE(player.SetEquipmentItem(1, Make(m_helmet))); // needs level 10
    ASSERT_TRUE(player.SetEquipmentItem(9, Make(&rifle)));
    const auto read = [&](RHXu16 level, bool check, bool endTrade)
    {
        PlayerUpdate u;
        u.object.identity = GameObjectUpdate::Identity{"Hero", level, 0, 0, "", 1.0f};
        u.equipmentCheck = check;
        u.endTrade = endTrade;
        const std::vector<RHXu8> bytes = u.Bytes();
        CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
        player.UnpackUpdate(nullptr, &in);
        EXPECT_STREQ(CNetConn::GetLastError(), "");
    };

    read(9, false, false);
    EXPECT_FALSE(player.IsEquipmentSlotEnabled(9)) << "no re-check asked";
    read(9, true, false);
    EXPECT_FALSE(player.IsEquipmentSlotEnabled(13)) << "a body counts only in the equipment window";
    EXPECT_FALSE(player.IsEquipmentSlotEnabled(1)) << "level 9 of 10";
    EXPECT_TRUE(player.IsEquipmentSlotEnabled(9));
    EXPECT_FALSE(player.IsEquipmentSlotEnabled(2)) << "empty";
    EXPECT_EQ(player.GetModelAddons().Count(), 1u) << "the weapon's addon";
    read(10, true, false);
    EXPECT_TRUE(player.IsEquipmentSlotEnabled(1)) << "the update's level counts";
    EXPECT_EQ(player.GetModelAddons().Count(), 1u) << "unchanged positions keep their addons";

    // The weapon changes: the old one's addon goes, though the old item is gone already.
    ItemTemplate& other = Weapon(2);
    other.HasEffect = 1;
    ASSERT_TRUE(player.SetEquipmentItem(9, Make(&other)));
    read(10, true, false);
    ASSERT_EQ(player.GetModelAddons().Count(), 1u);
    EXPECT_EQ(player.GetModelAddons().At(0)->GetId(), Player::GetItemEffectKey(*player.GetEquipmentSlot(9)->Item));
    player.ClearEquipmentItem(9);
    read(10, true, false);
    EXPECT_EQ(player.GetModelAddons().Count(), 0u);
    EXPECT_FALSE(player.IsEquipmentSlotEnabled(9));

    // The end of a trade, only while trading alone.
    player.m_operationFlags = Player::OperationTrade;
    player.m_tradeState = Player::kTradeLocked;
    ASSERT_TRUE(player.SetTradeSlot(3, Make(&other)));
    read(10, false, true);
    EXPECT_EQ(player.GetTradeSlot(3), nullptr);
    EXPECT_EQ(player.m_tradeState, 0);
    player.m_operationFlags = Player::OperationTrade | Player::OperationBank;
    player.m_tradeState = Player::kTradeLocked;
    ASSERT_TRUE(player.SetTradeSlot(3, Make(&other)));
    read(10, false, true);
    EXPECT_NE(player.GetTradeSlot(3), nullptr);
    EXPECT_EQ(player.m_tradeState, Player::kTradeLocked);
}
