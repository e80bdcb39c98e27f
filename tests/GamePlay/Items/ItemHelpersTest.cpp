// The small item helpers: item codes and their numbers, the enhancement effect ids, attribute-set
// sameness and stacking, and the percent-or-absolute value.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/PercentValue.h"

TEST(ItemCodeTest, numbersAndCodesConvertBothWays)
{
    const std::pair<RHXi32, const char*> pairs[] = {
        {51011, "ITEM05_1_011"}, {123456, "ITEM12_3_456"}, {10000, "ITEM01_0_000"}, {999999, "ITEM99_9_999"},
        {41002, "ITEM04_1_002"},
    };
    for (const auto& [number, code] : pairs)
    {
        char out[ItemCode::kLength + 1];
        ASSERT_TRUE(ItemCode::FromNumber(number, out)) << number;
        EXPECT_STREQ(out, code);
        EXPECT_EQ(ItemCode::ToNumber(code), number) << code;
    }
    for (RHXi32 outside : {9999, 0, -1, 1000000, 0x7fffffff})
    {
        char out[ItemCode::kLength + 1] = "x";
        EXPECT_FALSE(ItemCode::FromNumber(outside, out)) << outside;
        EXPECT_STREQ(out, "");
    }
    // Only the digit places count; a short or non-digit text has no number.
    EXPECT_EQ(ItemCode::ToNumber("item05x1y011"), 51011);
    EXPECT_EQ(ItemCode::ToNumber("ITEM05_1_01"), -1);
    EXPECT_EQ(ItemCode::ToNumber("ITEM05_A_011"), -1);
    EXPECT_EQ(ItemCode::ToNumber(nullptr), -1);
}

namespace
{
ItemTemplate Record(RHXu32 kind, RHXu32 subKind, RHXu8 classGroup = 0)
{
    ItemTemplate record;
    record.Kind = kind;
    record.SubKind = subKind;
    record.ClassGroup = classGroup;
    record.StackLimit = 20;
    return record;
}
} // namespace

TEST(ItemEffectTest, enhancementLevelsGiveTheirTierAndEffectIds)
{
    const ItemTemplate body = Record(1, 1);
    CItem item;
    item.SetTemplate(&body);
    const std::pair<RHXi32, RHXi32> levels[] = {{0, 0},      {1, 160000}, {3, 160000},  {4, 160001}, {6, 160001},
                                                {7, 160002}, {9, 160002}, {10, 160003}, {11, 160003}, {12, 160004},
                                                {13, 0},     {-1, 0}};
    for (const auto& [level, effect] : levels)
    {
        item.StrengthenLevel = level;
        EXPECT_EQ(item.GetEnhanceEffectId(), effect) << level;
    }

    struct Weapon
    {
        RHXu32 subKind;
        RHXu8 classGroup;
        RHXi32 level;
        RHXi32 effect;
    } const weapons[] = {
        {1, 0, 1, 100000}, {2, 2, 4, 101101}, {7, 3, 7, 102202}, {5, 0, 10, 103003}, {6, 2, 12, 104104},
        {3, 0, 5, 102301}, {3, 7, 5, 102301}, {4, 2, 12, 102304}, // 23 and 24 take e 2, d 3
        {1, 1, 5, 0},      {1, 4, 5, 0},      {8, 0, 5, 0},       {1, 0, 0, 0},  {1, 0, 13, 0},
    };
    for (const Weapon& w : weapons)
    {
        const ItemTemplate record = Record(2, w.subKind, w.classGroup);
        CItem weapon;
        weapon.SetTemplate(&record);
        weapon.StrengthenLevel = w.level;
        EXPECT_EQ(weapon.GetWeaponEnhanceEffectId(), w.effect)
            << "type 2" << w.subKind << " byte " << int(w.classGroup) << " level " << w.level;
    }
    CItem bare;
    bare.StrengthenLevel = 5;
    EXPECT_EQ(bare.GetWeaponEnhanceEffectId(), 0);
}

TEST(ItemSamenessTest, flaggedAttributesBindStateAndStackLimitDecide)
{
    const ItemTemplate potion = Record(5, 1);
    const ItemTemplate other = Record(5, 2);
    CItem a;
    CItem b;
    a.SetTemplate(&potion);
    b.SetTemplate(&potion);
    EXPECT_TRUE(a.HasSameAttributes(b)) << "no flagged entries on either side";
    EXPECT_TRUE(a.IsSameItem(b));

    a.Attributes[2] = {7, 1};
    EXPECT_FALSE(a.HasSameAttributes(b));
    EXPECT_FALSE(b.HasSameAttributes(a)) << "the counts differ";
    b.Attributes[2] = {7, 1};
    EXPECT_TRUE(a.HasSameAttributes(b));
    b.Attributes[2] = {8, 1};
    EXPECT_FALSE(a.HasSameAttributes(b)) << "same place, another code";
    b.Attributes[2] = {7, 2};
    EXPECT_FALSE(a.HasSameAttributes(b)) << "same place, another flag";
    b.Attributes[2] = {0, 0};
    b.Attributes[3] = {7, 1};
    EXPECT_FALSE(a.HasSameAttributes(b)) << "another place";
    b.Attributes[3] = {0, 0};
    b.Attributes[2] = {7, 1};
    // Entries 23 and 24, and entries without a flag, never count.
    a.Attributes[23] = {1, 1};
    b.Attributes[24] = {255, 9};
    a.Attributes[5] = {254, 0};
    b.Attributes[5] = {255, 0};
    EXPECT_TRUE(a.HasSameAttributes(b));

    b.BindState = 1;
    EXPECT_FALSE(a.IsSameItem(b));
    EXPECT_TRUE(a.IsSameItem(b, true));
    b.BindState = 0;
    b.CurrentDurability = 3;
    b.StrengthenLevel = 4;
    EXPECT_TRUE(a.IsSameItem(b)) << "durability and levels do not matter";
    CItem c;
    c.SetTemplate(&other);
    c.Attributes = a.Attributes;
    EXPECT_FALSE(a.IsSameItem(c)) << "another template";
    CItem none;
    CItem none2;
    EXPECT_FALSE(none.IsSameItem(none2)) << "no template";

    // Stacking: the same item, and what the stack would hold within the limit.
    EXPECT_TRUE(a.CanStackWith(b, 20));
    EXPECT_FALSE(a.CanStackWith(b, 21));
    EXPECT_FALSE(a.CanStackWith(b, -1));
    b.BindState = 1;
    EXPECT_FALSE(a.CanStackWith(b, 2));
    EXPECT_TRUE(a.CanStackWith(b, 2, true));
    a.StackLimit = -1;
    EXPECT_TRUE(a.CanStackWith(b, 100000, true)) << "no limit";
    a.StackLimit = 1;
    EXPECT_FALSE(a.CanStackWith(b, 2, true));
}

TEST(PercentValueTest, aPercentTakesItsShareAndAnAmountStaysItself)
{
    const struct
    {
        RHXu8 isPercent;
        RHXu16 value;
        RHXi32 a;
        RHXi32 expected;
    } cases[] = {
        {0, 30, 1000, 30}, {1, 30, 1000, 300}, {1, 30, 99, 29}, {1, 30, -99, -29}, {1, 65535, 0x7fffffff, 0x7fffffff},
        {1, 0, 500, 0},
    };
    for (const auto& c : cases)
    {
        const PercentValue value{c.isPercent, c.value};
        EXPECT_EQ(value.Apply(c.a), c.expected) << int(c.isPercent) << " " << c.value << " " << c.a;
    }
}
