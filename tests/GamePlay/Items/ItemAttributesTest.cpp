// Item attributes: the attribute code table, entry values, the attribute query in single
// precision, grade and trade values, and gem combinations.
#include <cstring>
#include <memory>

#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTestSupport.h"

namespace
{
class ItemAttributesTest : public ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        ItemRecordFixture t = Record(12003, "ITEM01_2_003", 1);
        t.itemLevel = 2;
        t.maxDurability = 100;
        t.basePrice = 1000;
        t.attributeValue[0] = 100; // type 0 (MaxHP)
        t.attributeValue[2] = 200; // pair of types 2-4, percent flag set
        t.attributeFlag[2] = true;
        t.attributeValue[3] = 40; // pair of types 6 and 7, flag clear
        t.attributeValue[9] = 50; // pair of types 17-19, flag set
        t.attributeFlag[9] = true;
        t.attributeValue[12] = 100; // pair of types 22-24
        t.attributeFlag[12] = true;
        t.attributeValue[17] = 100; // pair of types 28-30
        t.attributeFlag[17] = true;
        t.attributeValue[15] = 10;     // type 26
        t.attributeValue[18] = 77;     // types 31 and 48
        t.wideAttribute[2] = 16777217; // type 36: 2^24 + 1 has no single-precision form
        t.strengthenFlag[0] = true;    // slot 0 takes the strengthening sum
        t.strengthenAmount[0] = 5;
        t.strengthenFlag[2] = true; // slot 2 (type 6) keeps its amount
        t.strengthenAmount[2] = 30;
        ItemRecordFixture ammo = Record(8001, "ITEM00_8_001", 8);
        ammo.attributeValue[18] = 77;
        ammo.basePrice = 1000;
        ammo.chargeCapacity = 10;
        ItemRecordFixture potion = Record(3001, "ITEM00_3_001", 5);
        potion.levelValue = 5;
        potion.basePrice = 40;
        LoadRecords({t, ammo, potion});
        // Row 2: extension pair 6 (MaxHP) 20; embedding column 12 (code 0) 7, column 13 (code 55)
        // 33; the strengthening line of the template: 1 2 3 4 5 6.
        Read(ItemPropertyTables::File::ExtValues, Zeros(17) + Zeros(6) + "20\t");
        Read(ItemPropertyTables::File::InlayValues, Zeros(34) + Zeros(12) + "7\t33\t");
        Read(ItemPropertyTables::File::StrengthenList, "ITEM01_2_003\t1\t2\t3\t4\t5\t6\n");
        Read(ItemPropertyTables::File::CombinationList, "7\t13\t12\t0\t0\t0\n9\t12\t12\t0\t0\t0\n");
        Read(ItemPropertyTables::File::CombinationNames, "7\tFire pair\t1\t2\t3\t4\n9\tTwin\t0\t0\t0\t0\n");
    }
    CItem* Make(RHXu32 id)
    {
        m_shortcuts.push_back(std::make_unique<ItemShortcut>());
        return m_shortcuts.back()->SetItemById(id, 1);
    }
    std::vector<std::unique_ptr<ItemShortcut>> m_shortcuts;
};

TEST_F(ItemAttributesTest, attributeCodeTableMapsBothWays)
{
    EXPECT_EQ(ItemPropertyTables::GetAttributeCode(0), 48);
    EXPECT_EQ(ItemPropertyTables::GetAttributeCode(13), 55);
    EXPECT_EQ(ItemPropertyTables::GetAttributeCode(33), 65);
    EXPECT_EQ(ItemPropertyTables::GetAttributeCode(34), 255);
    EXPECT_EQ(ItemPropertyTables::GetAttributeCode(-1), 255);
    for (RHXi32 column = 0; column < 34; ++column)
        EXPECT_EQ(ItemPropertyTables::GetAttributeColumn(ItemPropertyTables::GetAttributeCode(column)), column);
    EXPECT_EQ(ItemPropertyTables::GetAttributeColumn(66), 0);
    EXPECT_EQ(ItemPropertyTables::GetBaseCode(55), 0);
    EXPECT_EQ(ItemPropertyTables::GetBaseCode(50), 18);
    EXPECT_EQ(ItemPropertyTables::GetBaseCode(2), 0);
    EXPECT_EQ(Tables().GetExtValue(2, 0), 20) << "both codes of a pair share the column";
    EXPECT_EQ(Tables().GetExtValue(2, 55), 20);
    EXPECT_EQ(Tables().GetInlayValue(2, 0), 7);
    EXPECT_EQ(Tables().GetInlayValue(2, 55), 33);
    for (RHXi32 row : {0, 301, -5})
        EXPECT_EQ(Tables().GetInlayValue(row, 55), 0) << row;
}

TEST_F(ItemAttributesTest, setAttributeLooksTheValueUp)
{
    CItem* item = Make(12003);
    EXPECT_TRUE(item->SetAttribute(1, 55));
    EXPECT_EQ(item->Attributes[1].Param, 20);
    EXPECT_TRUE(item->SetAttribute(6, 55));
    EXPECT_EQ(item->Attributes[6].Param, 33);
    EXPECT_TRUE(item->SetAttribute(7, 18));
    EXPECT_EQ(item->Attributes[7].Param, 255) << "a looked-up 0 is stored as 255";
    const auto before = item->Attributes;
    EXPECT_FALSE(item->SetAttribute(25, 55));
    EXPECT_FALSE(item->SetAttribute(-1, 55));
    EXPECT_EQ(std::memcmp(&before, &item->Attributes, sizeof before), 0);
}

TEST_F(ItemAttributesTest, queryAttributeFollowsTheArithmetic)
{
    struct Case
    {
        const char* what;
        RHXi32 type, a, b;
        RHXi32 plain;    // no extras, level 0
        RHXi32 extended; // extension MaxHP entry, gem 55, level 5, entry 24 = 255 (x 1.1f)
    };
    // Extended: the strengthening sum of levels 1-5 is 1 x 4 + 2 = 6 and replaces slot 0; R for
    // type 0 is trunc(20 x 1.4f) = 28 from the extension entry plus 33 from the gem.
    const Case cases[] = {
        {"MaxHP", 0, 0, 0, 100, 183},                     // trunc((100 + 61 + 6) x 1.1f) = trunc(183.7)
        {"scaled pair, a = b = 0", 2, 0, 0, 102, 112},    // 200 x 51 / 100; trunc(102 x 1.1f)
        {"scaled pair, a = 2, b = 1", 2, 2, 1, 172, 189}, // 200 x 86 / 100; trunc(172 x 1.1f)
        {"pair with flag, type 3", 3, 0, 0, 0, 0},
        {"pair with flag, type 4", 4, 0, 0, 200, 220},
        {"pair without flag, type 6", 6, 0, 0, 70, 77}, // (40 + slot 30)
        {"type 7 without flag", 7, 0, 0, 30, 0},        // the slot of type 6 only without extras
        {"type 17", 17, 0, 0, 50, 55},
        {"type 17, a = 3", 17, 3, 0, 59, 64},
        {"type 22", 22, 0, 0, 15, 16},
        {"type 28", 28, 0, 0, 5, 5},
        {"type 26", 26, 0, 0, 10, 11},
        {"type 27 (zero base)", 27, 0, 0, 0, 0},
        {"type 31", 31, 0, 0, 77, 84},
        {"single precision, type 36", 36, 0, 0, 16777216, 18454938},
        {"type 48 of a weapon", 48, 0, 0, 0, 0},
        {"type 5", 5, 0, 0, 0, 0},
        {"type 49", 49, 0, 0, 0, 0},
        {"type -1", -1, 0, 0, 0, 0},
    };
    CItem* plain = Make(12003);
    CItem* extended = Make(12003);
    extended->SetAttribute(2, 55); // Param 20: active
    extended->Attributes[5].Code = 55;
    extended->Attributes[24].Code = 255;
    extended->StrengthenLevel = 5;
    for (const Case& c : cases)
    {
        EXPECT_EQ(plain->QueryAttribute(c.type, c.a, c.b), c.plain) << c.what;
        EXPECT_EQ(extended->QueryAttribute(c.type, c.a, c.b), c.extended) << c.what;
    }
}

TEST_F(ItemAttributesTest, queryAttributeEdgeCases)
{
    CItem* item = Make(12003);
    item->Attributes[24].Code = 255;
    EXPECT_EQ(item->QueryAttribute(0), 110) << "entry 24 raises by a tenth";
    item->Attributes[24].Code = 0;
    item->Attributes[6].Code = 254; // no place: not an extra
    EXPECT_FALSE(item->HasExtras());
    item->Attributes[2] = {55, 1};
    item->StrengthenLevel = 5;
    EXPECT_EQ(item->QueryAttribute(0), 100 + 28 + 6);
    item->StrengthenLevel = 12; // 4 x 1 + 4 x 2 + 3 + 4 + 5 + 6 = 30
    EXPECT_EQ(item->QueryAttribute(0), 100 + 39 + 30) << "trunc(20 x 1.96f) and the sum of 30";
    CItem* ammo = Make(8001);
    EXPECT_EQ(ammo->QueryAttribute(48), 7);
    CItem none;
    EXPECT_EQ(none.QueryAttribute(0), 0);
    ItemPropertyTables::Clear();
    EXPECT_EQ(item->QueryAttribute(0), 100) << "without tables nothing adds";
}

TEST_F(ItemAttributesTest, anItemGrantsTheSkillsOfItsTwoSkillAttributesAndNeverSkillZero)
{
    ItemTemplate gun;
    gun.Code = gStringTable->Intern("ITEM02_1_001", true);
    gun.Kind = 2;
    gun.WideAttribute[8] = 30001; // query type 44
    gun.WideAttribute[9] = 30002; // query type 45
    CItem item;
    item.SetTemplate(&gun);
    const struct
    {
        RHXi32 skill;
        bool granted;
    } cases[] = {{30001, true}, {30002, true}, {30003, false}, {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(item.GrantsSkill(c.skill), c.granted) << c.skill;
    // An item that names no skill reads 0 in both places: that is no skill it grants.
    ItemTemplate plain;
    plain.Code = gStringTable->Intern("ITEM02_1_002", true);
    plain.Kind = 2;
    CItem other;
    other.SetTemplate(&plain);
    EXPECT_FALSE(other.GrantsSkill(0));
}

TEST_F(ItemAttributesTest, gradeAndTradeValues)
{
    CItem* sword = Make(12003);
    EXPECT_EQ(sword->GetGradeValue(), 0);
    EXPECT_EQ(sword->GetBaseValue(), 1000);
    EXPECT_EQ(sword->GetSellValue(), 1000);
    sword->CurrentDurability = 10; // 10 % is held at 15 %
    EXPECT_EQ(sword->GetSellValue(), 150);
    sword->MaxDurability = 0; // no division by zero: a whole durability ratio, capacity 0 held at 20 %
    EXPECT_EQ(sword->GetSellValue(), 200);
    sword->MaxDurability = 100;
    sword->CurrentDurability = 100;
    sword->Attributes[0].Param = 1;
    sword->Attributes[3].Param = 4;
    sword->Attributes[5].Code = 55;
    sword->StrengthenLevel = 1;
    EXPECT_EQ(sword->GetGradeValue(), 2);
    // 1000 x 1.1 x 1.11 x 1.17^2 = 1671.4; in single precision 1671.
    EXPECT_EQ(sword->GetBaseValue(), 1671);
    EXPECT_TRUE(sword->IsOtherEquipment());
    EXPECT_FALSE(sword->IsMidRangeEquipment());

    CItem* ammo = Make(8001);
    ammo->CurrentAmount = 5;
    EXPECT_EQ(ammo->GetSellValue(), 500);
    ammo->MaxAmount = 0;
    EXPECT_EQ(ammo->GetSellValue(), 0);
    EXPECT_EQ(ammo->GetBaseValue(), 1000);

    CItem* potion = Make(3001);
    EXPECT_EQ(potion->GetGradeValue(), 4);
    EXPECT_EQ(potion->GetSellValue(), 40);
    EXPECT_FALSE(potion->IsOtherEquipment());
    CItem none;
    EXPECT_EQ(none.GetSellValue(), 0);
    EXPECT_EQ(none.GetGradeValue(), 0);
}

TEST_F(ItemAttributesTest, gemCombinationsAreFoundByTheirFirstTwoGems)
{
    CItem* item = Make(12003);
    item->Attributes[5].Code = 55; // column 13
    item->Attributes[6].Code = 0;  // column 12
    EXPECT_EQ(Tables().FindInlayCombination(*item, 5), 7);
    item->Attributes[5].Code = 0;
    EXPECT_EQ(Tables().FindInlayCombination(*item, 5), 9);
    item->Attributes[6].Code = 254;
    EXPECT_EQ(Tables().FindInlayCombination(*item, 5), 0);
    item->Attributes[10].Code = 55;
    item->Attributes[11].Code = 55;
    EXPECT_EQ(Tables().FindInlayCombination(*item, 10), 0);
    char name[ItemPropertyTables::kNameSize] = "unchanged";
    Tables().GetInlayCodeName(8, name);
    EXPECT_STREQ(name, "unchanged");
    Tables().GetInlayCodeName(7, name);
    EXPECT_STREQ(name, "Fire pair");
}
} // namespace
