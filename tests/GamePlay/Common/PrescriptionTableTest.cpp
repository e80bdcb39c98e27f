// The recipe table: one record against hand-worked bytes, the load's limits on short, cut and
// oversized data, the kind lists by product type and class group, the lookups, and the material
// and make checks against a control player.
#include "GamePlay/Common/PrescriptionTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "ItemTableWriter.h"
#include "Platform/ResourceManager.h"
#include "PrescriptionTableWriter.h"
#include "ResourceEnvironment.h"

namespace
{
// A product of each type code the kind lists sort by (code, kind, sub-kind, weapon class, class group).
struct ProductFixture
{
    const char* code;
    std::uint32_t kind, subKind;
    std::uint8_t weaponClass, classGroup;
};
const ProductFixture kProducts[] = {
    {"ITEM01_1_001", 1, 1, 0, 0}, {"ITEM01_1_002", 1, 1, 2, 0}, {"ITEM01_1_003", 1, 1, 3, 0},
    {"ITEM02_2_001", 2, 2, 0, 2}, {"ITEM02_5_001", 2, 5, 0, 3}, {"ITEM02_7_001", 2, 7, 0, 1},
    {"ITEM02_1_001", 2, 1, 0, 0}, {"ITEM05_2_001", 5, 2, 0, 0}, {"ITEM05_6_001", 5, 6, 0, 0},
    {"ITEM05_1_001", 5, 1, 0, 0}, {"ITEM09_1_001", 9, 1, 0, 0}, {"ITEM05_3_001", 5, 3, 0, 0},
};

class PrescriptionTableTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        std::vector<ItemRecordFixture> records;
        std::uint32_t id = 1;
        for (const ProductFixture& p : kProducts)
        {
            ItemRecordFixture r;
            r.itemId = id++;
            r.code = p.code;
            r.kind = p.kind;
            r.subKind = p.subKind;
            r.weaponClass = p.weaponClass;
            r.classGroup = p.classGroup;
            r.stackLimit = 20;
            records.push_back(r);
        }
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
    }
    void TearDown() override
    {
        g_ItemRepository.Clear();
        GameplayDoubles::StopScriptWorld();
    }
    bool Load(const std::vector<PrescriptionFixture>& recipes)
    {
        const std::vector<std::uint8_t> bytes = PrescriptionTableWriter::WriteTable(recipes);
        return m_table->LoadBytes(bytes.data(), bytes.size(), "test");
    }
    static OwnedItemShortcut Stack(const char* code, RHXi32 count)
    {
        OwnedItemShortcut item = OwnItemShortcut(new ItemShortcut());
        item->SetItemByCode(code, count);
        return item;
    }

    std::unique_ptr<PrescriptionTable> m_table = std::make_unique<PrescriptionTable>();
};
} // namespace

TEST_F(PrescriptionTableTest, aRecordIsWrittenAndReadAtItsFixedOffsets)
{
    PrescriptionFixture recipe;
    recipe.id = 0x0102;
    recipe.name = "Iron Sword";
    recipe.product = "ITEM01_1_001";
    recipe.makeValue = 0x0A0B0C0D;
    recipe.description = "Sharp";
    recipe.materials = {{"ITEM05_1_001", 3}, {"ITEM05_2_001", 0x0105}};
    recipe.grade = 2;
    recipe.successRate = 80;
    recipe.cost = 0x1234;
    // Worked out by hand from the record layout.
    std::vector<std::uint8_t> golden(500, 0);
    golden[0] = 0x02;
    golden[1] = 0x01;
    const std::string name = "Iron Sword", product = "ITEM01_1_001", m0 = "ITEM05_1_001", m1 = "ITEM05_2_001";
    std::copy(name.begin(), name.end(), golden.begin() + 8);
    std::copy(product.begin(), product.end(), golden.begin() + 40);
    golden[72] = 0x0D, golden[73] = 0x0C, golden[74] = 0x0B, golden[75] = 0x0A;
    golden[76] = 1;
    golden[77] = 'S', golden[78] = 'h', golden[79] = 'a', golden[80] = 'r', golden[81] = 'p';
    std::copy(m0.begin(), m0.end(), golden.begin() + 206);
    golden[238] = 3;
    std::copy(m1.begin(), m1.end(), golden.begin() + 242);
    golden[274] = 0x05, golden[275] = 0x01;
    golden[494] = 2;
    golden[496] = 80;
    golden[498] = 0x34, golden[499] = 0x12;
    ASSERT_EQ(PrescriptionTableWriter::WriteRecord(recipe), golden);

    std::vector<std::uint8_t> file(16, 0);
    file[12] = 0xF4, file[13] = 0x01; // 500 record bytes
    file.insert(file.end(), golden.begin(), golden.end());
    ASSERT_TRUE(m_table->LoadBytes(file.data(), file.size(), "test"));
    const PrescriptionData& read = *m_table->GetRecord(0);
    EXPECT_EQ(read.Id(), 0x0102);
    EXPECT_STREQ(read.Name(), "Iron Sword");
    EXPECT_STREQ(read.Product(), "ITEM01_1_001");
    EXPECT_EQ(read.MakeValue(), 0x0A0B0C0Du);
    EXPECT_STREQ(read.Description(), "Sharp");
    EXPECT_EQ(read.GetMaterialCount(), 2);
    EXPECT_STREQ(read.MaterialCode(1), "ITEM05_2_001");
    EXPECT_EQ(read.MaterialAmount(1), 0x0105);
    EXPECT_EQ(read.Grade(), 2);
    EXPECT_EQ(read.SuccessRate(), 80);
    EXPECT_EQ(read.Cost(), 0x1234);
    // The record after it stays as constructed.
    EXPECT_EQ(m_table->GetRecord(1)->Bytes[PrescriptionData::kInUseAt], 1);
    EXPECT_STREQ(m_table->GetRecord(1)->Name(), "");
}

TEST_F(PrescriptionTableTest, theLoadReadsNoMoreThanTheArrayAndTheDataHold)
{
    // Shorter than the header: nothing read, the table as constructed.
    const std::uint8_t header[15] = {};
    EXPECT_FALSE(m_table->LoadBytes(header, sizeof header, "short"));
    EXPECT_FALSE(m_table->LoadBytes(nullptr, 0, "empty"));
    EXPECT_EQ(m_table->GetRecord(0)->Bytes[PrescriptionData::kInUseAt], 1);

    // A byte count of 2^31 over one and a half records: the whole one and the head of the next.
    PrescriptionFixture a;
    a.id = 7;
    a.name = "First";
    a.grade = 3;
    PrescriptionFixture b = a;
    b.id = 8;
    b.name = "Second";
    std::vector<std::uint8_t> cut = PrescriptionTableWriter::WriteTable({a, b});
    cut.resize(16 + 750);
    cut[12] = 0, cut[13] = 0, cut[14] = 0, cut[15] = 0x80;
    EXPECT_TRUE(m_table->LoadBytes(cut.data(), cut.size(), "cut"));
    EXPECT_EQ(m_table->GetRecord(0)->Grade(), 3);
    EXPECT_EQ(m_table->GetRecord(1)->Id(), 8);
    EXPECT_STREQ(m_table->GetRecord(1)->Name(), "Second");
    EXPECT_EQ(m_table->GetRecord(1)->Grade(), 0) << "the part the data did not reach stays constructed";

    // More than 5120 records: the array fills and the rest is left.
    std::vector<PrescriptionFixture> many(5121, a);
    many.back().name = "Beyond";
    many[5119].name = "Last";
    ASSERT_TRUE(Load(many));
    EXPECT_STREQ(m_table->GetRecord(5119)->Name(), "Last");
    EXPECT_EQ(m_table->FindIndexByName("Beyond"), -1);
    EXPECT_EQ(m_table->GetRecord(5120), nullptr);
    EXPECT_EQ(m_table->GetRecord(-1), nullptr);

    // Text fields without a terminator end inside their size.
    std::vector<std::uint8_t> unterminated = PrescriptionTableWriter::WriteTable({a});
    std::fill(unterminated.begin() + 16 + 8, unterminated.begin() + 16 + 40, 'n');
    std::fill(unterminated.begin() + 16 + 40, unterminated.begin() + 16 + 53, 'p');
    ASSERT_TRUE(m_table->LoadBytes(unterminated.data(), unterminated.size(), "long"));
    EXPECT_EQ(std::string(m_table->GetRecord(0)->Name()), std::string(31, 'n'));
    EXPECT_EQ(std::string(m_table->GetRecord(0)->Product()), std::string(12, 'p'));
}

TEST_F(PrescriptionTableTest, kindListsSortRecipesByProductTypeClassAndGrade)
{
    struct Case
    {
        const char* product;
        std::uint16_t grade;
        const char* list; // "weapon", "kind2", "kind5", "kind9" or "" for none
        RHXi32 index;
    } const cases[] = {
        {"ITEM01_1_001", 1, "weapon", 1},                              // weapon class 0, grade 1
        {"ITEM01_1_002", 5, "weapon", 15},                             // weapon class 2, grade 5
        {"ITEM01_1_003", 2, "", 0},                                    // weapon class 3
        {"ITEM01_1_001", 0, "", 0},                                    // grade 0
        {"ITEM01_1_001", 6, "", 0},                                    // grade 6
        {"ITEM02_2_001", 1, "kind2", 36},                              // group 2, class group byte 2 -> 1
        {"ITEM02_5_001", 4, "kind2", 59},                              // group 3, class group byte 3 -> 2
        {"ITEM02_7_001", 3, "kind2", 18},                              // group 1, class group byte 1 -> 0
        {"ITEM02_1_001", 2, "kind2", 2},                               // group 0
        {"ITEM05_2_001", 0, "kind5", 0},                               // type code 52, any grade
        {"ITEM05_6_001", 9, "kind5", 3},                               // type code 56
        {"ITEM05_3_001", 1, "kind5", 1},                               // type code 53
        {"ITEM05_1_001", 1, "", 0},                                    // type code 51
        {"ITEM09_1_001", 0, "kind9", 0},   {"ITEM07_1_001", 1, "", 0}, // not in the repository
    };
    std::vector<PrescriptionFixture> recipes;
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        PrescriptionFixture r;
        r.id = static_cast<std::uint16_t>(100 + i);
        r.product = cases[i].product;
        r.grade = cases[i].grade;
        recipes.push_back(r);
    }
    ASSERT_TRUE(Load(recipes));
    auto listed = [&](const std::vector<RHXi32>& list, RHXi32 id)
    { return std::find(list.begin(), list.end(), id) != list.end(); };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const RHXi32 id = static_cast<RHXi32>(100 + i);
        const std::string list = c.list;
        RHXi32 found = 0;
        for (RHXi32 k = 0; k < PrescriptionTable::kWeaponLists; ++k)
            found += listed(m_table->GetWeaponList(k), id) ? 1 : 0;
        for (RHXi32 k = 0; k < PrescriptionTable::kKind2Lists; ++k)
            found += listed(m_table->GetKind2List(k), id) ? 1 : 0;
        for (RHXi32 k = 0; k < PrescriptionTable::kKind5Lists; ++k)
            found += listed(m_table->GetKind5List(k), id) ? 1 : 0;
        found += listed(m_table->GetKind9List(), id) ? 1 : 0;
        EXPECT_EQ(found, list.empty() ? 0 : 1) << c.product << " grade " << c.grade;
        const std::vector<RHXi32>& expected = list == "weapon"  ? m_table->GetWeaponList(c.index)
                                              : list == "kind2" ? m_table->GetKind2List(c.index)
                                              : list == "kind5" ? m_table->GetKind5List(c.index)
                                                                : m_table->GetKind9List();
        if (!list.empty())
        {
            EXPECT_TRUE(listed(expected, id)) << c.product << " in " << list << " " << c.index;
        }
    }
    // The unknown product keeps its index.
    EXPECT_STREQ(m_table->GetRecord(14)->Product(), "ITEM07_1_001");
    EXPECT_TRUE(m_table->GetWeaponList(30).empty());
    EXPECT_TRUE(m_table->GetKind2List(-1).empty());
}

TEST_F(PrescriptionTableTest, lookupsAnswerTheLowestIndex)
{
    PrescriptionFixture a;
    a.name = "Blade";
    a.product = "ITEM01_1_001";
    a.grade = 2;
    PrescriptionFixture b = a;
    b.name = "Blade";
    b.id = 1;
    PrescriptionFixture c = a;
    c.name = "Coat";
    c.grade = 3;
    ASSERT_TRUE(Load({a, b, c}));
    EXPECT_EQ(m_table->FindByProduct("ITEM01_1_001", 2), m_table->GetRecord(0));
    EXPECT_EQ(m_table->FindByProduct("ITEM01_1_001", 3), m_table->GetRecord(2));
    EXPECT_EQ(m_table->FindByProduct("ITEM01_1_001", 4), nullptr);
    EXPECT_EQ(m_table->FindByProduct("item01_1_001", 2), nullptr) << "the code is compared exactly";
    EXPECT_EQ(m_table->FindByProduct("", 0), nullptr) << "the unused records name no product";
    EXPECT_EQ(m_table->FindIndexByName("Blade"), 0);
    EXPECT_EQ(m_table->FindIndexByName("Coat"), 2);
    EXPECT_EQ(m_table->FindIndexByName("Hat"), -1);
    EXPECT_EQ(m_table->FindIndexByName(""), -1);
}

TEST_F(PrescriptionTableTest, materialsAndTheMakeCheckFollowThePlayer)
{
    PrescriptionFixture six;
    for (const char* code :
         {"ITEM05_1_001", "ITEM05_2_001", "ITEM05_3_001", "ITEM05_6_001", "ITEM09_1_001", "ITEM02_1_001"})
        six.materials.push_back({code, 1});
    PrescriptionFixture gap;
    gap.materials = {{"ITEM05_1_001", 4}, {"", 1}, {"ITEM05_2_001", 1}};
    gap.cost = 50;
    gap.makeValue = 1;
    PrescriptionFixture none;
    none.makeValue = 1;
    PrescriptionFixture idle = gap;
    idle.makeValue = 0;
    ASSERT_TRUE(Load({six, gap, none, idle}));
    const PrescriptionData& sixRecord = *m_table->GetRecord(0);
    const PrescriptionData& gapRecord = *m_table->GetRecord(1);
    EXPECT_EQ(sixRecord.GetMaterialCount(), 6);
    EXPECT_EQ(gapRecord.GetMaterialCount(), 1) << "the list ends at the first empty code";
    EXPECT_EQ(m_table->GetRecord(2)->GetMaterialCount(), 0);

    Player player;
    EXPECT_FALSE(gapRecord.HasMaterials(player));
    ASSERT_TRUE(player.SetInventorySlot(0, Stack("ITEM05_1_001", 3)));
    EXPECT_FALSE(gapRecord.HasMaterials(player));
    ASSERT_TRUE(player.SetInventorySlot(9, Stack("ITEM05_1_001", 1)));
    EXPECT_TRUE(gapRecord.HasMaterials(player)) << "counts add up over the slots";
    EXPECT_FALSE(m_table->GetRecord(2)->HasMaterials(player)) << "a recipe without materials";

    // The make check: the local player, split slot 0 filled, the cost, materials, the make value.
    EXPECT_FALSE(gapRecord.CanMake()) << "no local player";
    GameplayDoubles::CapturingGameConn connection;
    connection.SetControlObject(&player);
    EXPECT_FALSE(gapRecord.CanMake()) << "split slot 0 empty";
    player.GetItemSlots().SetTableSlot(PlayerItemSlots::kSplitFirst, Stack("ITEM01_1_001", 1));
    player.SetMoney(49);
    EXPECT_FALSE(gapRecord.CanMake()) << "money below the cost";
    player.SetMoney(50);
    EXPECT_TRUE(gapRecord.CanMake());
    EXPECT_FALSE(m_table->GetRecord(2)->CanMake()) << "no materials";
    EXPECT_FALSE(m_table->GetRecord(3)->CanMake()) << "make value 0";
    EXPECT_FALSE(gapRecord.CanPurity()) << "no recipe passes the purification test";

    // Owned items of a template, on the local player only.
    EXPECT_EQ(CountOwnedItems(g_ItemRepository.FindByCode("ITEM05_1_001")), 4);
    EXPECT_EQ(CountOwnedItems(nullptr), 0);
    connection.SetControlObject(nullptr);
    EXPECT_EQ(CountOwnedItems(g_ItemRepository.FindByCode("ITEM05_1_001")), 0);
}

TEST_F(PrescriptionTableTest, theSampleRecipeComposesKnownItems)
{
    ScopedResourceEnvironment env(std::string(ZEV_SOURCE_DIR) + "/content");
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    g_ItemRepository.Clear();
    ASSERT_TRUE(ItemRepository::Load("Data/ItemRepository.dat"));
    ASSERT_TRUE(m_table->LoadFile("data/prescripiton.dat"));
    const PrescriptionData* recipe = m_table->FindByProduct("ITEM02_1_001", 1);
    ASSERT_NE(recipe, nullptr);
    ASSERT_EQ(recipe->GetMaterialCount(), 2);
    for (RHXi32 i = 0; i < 2; ++i)
        EXPECT_NE(g_ItemRepository.FindByCode(recipe->MaterialCode(i)), nullptr) << recipe->MaterialCode(i);
    EXPECT_EQ(m_table->GetKind2List(1), std::vector<RHXi32>{recipe->Id()});
}
