// The item repository: the record layout against hand-worked bytes, the load steps, the built-in
// records, code lookups and damaged files.
#include <cstring>
#include <map>

#include "ConsoleCapture.h"
#include "GamePlay/Items/ItemCode.h"
#include "ItemTestSupport.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

class ItemRepositoryTest : public ItemTest
{
};

// The fixture writer puts each field at its offset, little-endian: these bytes were worked out by
// hand from the record layout; every other byte of the fixed part is zero.
TEST_F(ItemRepositoryTest, writerPutsEveryFieldAtItsOffset)
{
    ItemRecordFixture r = Record(0x01020304, "ITEM01_2_003", 6);
    r.models[0] = "sw";
    r.stackLimit = -1;
    r.maxDurability = 40000;
    r.attributeValue[14] = -250;
    r.attributeValue[21] = 0x1234;
    r.wideAttribute[11] = -2;
    r.classGroup = 3;
    r.strengthenAmount[12] = 0x0A0B0C0D;
    r.countedTexts = {"ab", "", "c"};
    r.maxLevel = 70;
    const Bytes bytes = ItemTableWriter::WriteRecord(r);
    const std::map<std::size_t, std::uint8_t> expected = {
        {0, 0x04},    {1, 0x03},    {2, 0x02},    {3, 0x01},                                              // ItemId
        {4, 'I'},     {5, 'T'},     {6, 'E'},     {7, 'M'},     {8, '0'}, {9, '1'}, {10, '_'}, {11, '2'}, // Code
        {12, '_'},    {13, '0'},    {14, '0'},    {15, '3'},    {37, 6},                                  // Kind
        {49, 's'},    {50, 'w'},                                                                          // ModelPath1
        {458, 0xFF},  {459, 0xFF},  {460, 0xFF},  {461, 0xFF},  // StackLimit -1
        {462, 0x40},  {463, 0x9C},                              // MaxDurability 40000
        {904, 0x06},  {905, 0xFF},                              // AttributeValue[14] -250
        {942, 0x34},  {943, 0x12},                              // AttributeValue[21]
        {968, 3},                                               // class group
        {969, 0xFE},  {970, 0xFF},  {971, 0xFF},  {972, 0xFF},  // WideAttribute[11] -2
        {1061, 0x0D}, {1062, 0x0C}, {1063, 0x0B}, {1064, 0x0A}, // StrengthenAmount[12]
    };
    ASSERT_EQ(bytes.size(), 1068u + 3 + 2 + 1 + 16);
    for (std::size_t i = 0; i < 1068; ++i)
    {
        const auto found = expected.find(i);
        EXPECT_EQ(bytes[i], found == expected.end() ? 0 : found->second) << "offset " << i;
    }
    const Bytes tail(bytes.begin() + 1068, bytes.end());
    const Bytes expectedTail = {2, 'a', 'b', 0, 1, 'c', 0, 0, 0, 0, 0, 70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(tail, expectedTail);
}

TEST_F(ItemRepositoryTest, loadReadsTheFieldsAndAppliesTheLoadRules)
{
    ItemRecordFixture r = Record(12003, "ITEM01_2_003", 1);
    r.models = {"  blade.dts ", "", "x", "y"};
    r.icon = "sword.png";
    r.name = "Sword";
    r.maxDurability = 40000;
    r.attributeValue[14] = -250;
    r.attributeValue[0] = 100;
    r.itemLevel = 12;
    r.classGroup = 2;
    r.strengthenFlag[3] = true;
    r.strengthenAmount[3] = -7;
    r.countedTexts = {"one", "", "three"};
    r.maxLevel = 80;
    LoadRecords({r});
    const ItemTemplate* t = g_ItemRepository.FindByCode("ITEM01_2_003");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ItemId, 12003u);
    EXPECT_EQ(t->Kind, 1u);
    EXPECT_STREQ(t->ModelPath[0], "Data/Item/Weapon/blade.dts");
    EXPECT_STREQ(t->ModelPath[1], "Data/Item/Weapon/");
    EXPECT_STREQ(t->IconName, "sword.png");
    EXPECT_STREQ(t->Name, "Sword");
    EXPECT_EQ(t->MaxDurability, 32767u);
    EXPECT_EQ(t->AttributeValue[14], -2);
    EXPECT_EQ(t->AttributeValue[0], 100);
    EXPECT_EQ(t->ItemLevel, 12u);
    EXPECT_EQ(t->ClassGroup, 2);
    EXPECT_TRUE(t->StrengthenFlag[3]);
    EXPECT_EQ(t->StrengthenAmount[3], -7);
    EXPECT_STREQ(t->CountedText[0], "one");
    EXPECT_STREQ(t->CountedText[2], "three");
    EXPECT_EQ(t->MaxLevel, 80u);
}

TEST_F(ItemRepositoryTest, findByCodeNormalisesTheQueryButNotTheStoredCodes)
{
    ItemRecordFixture lower = Record(5, "item00_0_005", 2);
    ItemRecordFixture first = Record(7, "ITEM00_0_007", 2);
    first.name = "first";
    ItemRecordFixture second = first;
    second.name = "second";
    LoadRecords({lower, first, second});
    struct Case
    {
        const char* query;
        bool found;
    };
    const Case cases[] = {
        {"ITEM00_0_007", true},
        {" ITEM00_0_007\n", true},
        {"item00_0_007", true},
        {"\tItem00_0_007 ", true},
        {"ITEM00_0_00", false},
        {"ITEM00_0_0070", false},
        {"", false},
        {nullptr, false},
        {"item00_0_005", false},
        {"ITEM00_0_005", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g_ItemRepository.FindByCode(c.query) != nullptr, c.found) << (c.query ? c.query : "(null)");
    EXPECT_STREQ(g_ItemRepository.FindByCode("ITEM00_0_007")->Name, "first") << "the first record of a code wins";
}

TEST_F(ItemRepositoryTest, builtInRecordsFollowTheFileAndLoseToItsCodes)
{
    ItemRecordFixture mine = Record(2, "ITEM00_0_002", 10);
    mine.name = "from the file";
    LoadRecords({mine});
    EXPECT_EQ(g_ItemRepository.Size(), 3u);
    const ItemTemplate* currency = g_ItemRepository.FindById(0);
    ASSERT_NE(currency, nullptr);
    EXPECT_STREQ(currency->Name, "E-currency");
    EXPECT_STREQ(currency->DisplayName, "E-currency");
    EXPECT_STREQ(currency->IconName, "ITEM0_0_000");
    EXPECT_EQ(currency->StackLimit, -1);
    EXPECT_EQ(currency->MaxDurability, 100u);
    EXPECT_EQ(currency->UseFlags, 13u);
    EXPECT_EQ(currency->UseTargetFlags, 255u);
    EXPECT_STREQ(g_ItemRepository.FindById(1)->IconName, "ITEM0_0_001");
    EXPECT_STREQ(g_ItemRepository.FindById(2)->Name, "from the file");
}

TEST_F(ItemRepositoryTest, itemIdToCodeFormatsAndInterns)
{
    EXPECT_STREQ(ItemIdToCode(12003), "ITEM01_2_003");
    EXPECT_STREQ(ItemIdToCode(0), "ITEM00_0_000");
    EXPECT_STREQ(ItemIdToCode(999999), "ITEM99_9_999");
    EXPECT_EQ(ItemIdToCode(12003), ItemIdToCode(12003));
}

TEST_F(ItemRepositoryTest, damagedFilesKeepTheCompleteRecordsAndSaySo)
{
    const Bytes two =
        ItemTableWriter::WriteRepository({Record(1001, "ITEM00_1_001", 2), Record(1002, "ITEM00_1_002", 2)});
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool ok;
        std::size_t records; // besides the three built-ins
        bool logged;
    };
    Bytes cut(two.begin(), two.end() - 40);
    Bytes huge = two;
    huge[3] = 0x80; // a count of 2^31 with two records behind it
    Bytes garbage(5000, 0xEE);
    std::vector<Case> cases = {
        {"whole", two, true, 2, false},
        {"cut mid-record", cut, true, 1, true},
        {"count of 2^31", huge, true, 2, true},
        {"garbage: two records of one code fit", garbage, true, 1, true},
        {"only a count", Bytes{0, 0, 0, 0}, true, 0, false},
        {"too short for the count", Bytes{1, 0}, false, 0, true},
        {"empty", Bytes{}, false, 0, true},
    };
    for (const Case& c : cases)
    {
        g_ItemRepository.Clear();
        ConsoleCapture console;
        EXPECT_EQ(g_ItemRepository.LoadBytes(c.bytes.data(), c.bytes.size(), "t"), c.ok) << c.what;
        EXPECT_EQ(g_ItemRepository.Size(), c.ok ? c.records + 3 : 0) << c.what;
        EXPECT_EQ(!console.Lines().empty(), c.logged) << c.what;
    }
}

TEST_F(ItemRepositoryTest, fixedTextsWithoutTerminatorAreCut)
{
    Bytes bytes = ItemTableWriter::WriteRepository({Record(3, "ITEM00_0_003", 2)});
    std::memset(bytes.data() + 4 + 214, 'N', 120);   // Name fills its field with no zero byte
    std::memset(bytes.data() + 4 + 4 + 12, 'Z', 21); // Code runs on to the end of its field
    ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "t"));
    EXPECT_EQ(g_ItemRepository.Size(), 4u);
    EXPECT_EQ(g_ItemRepository.FindByCode("ITEM00_0_003"), nullptr) << "its code is 32 characters long";
}

TEST_F(ItemRepositoryTest, loadFileOpensThroughTheResourceManager)
{
    TempDir dir;
    const Bytes bytes = ItemTableWriter::WriteRepository({Record(9, "ITEM00_0_009", 2)});
    dir.WriteFile("Data/ItemRepository.dat", std::string(bytes.begin(), bytes.end()));
    ScopedResourceEnvironment env(dir.Path());
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    g_ItemRepository.Clear();
    EXPECT_FALSE(ItemRepository::Load("Data/Missing.dat"));
    EXPECT_EQ(g_ItemRepository.Size(), 0u) << "a missing file adds not even the built-ins";
    EXPECT_TRUE(ItemRepository::Load("data/itemrepository.dat"));
    EXPECT_NE(g_ItemRepository.FindById(9), nullptr);
    g_ItemRepository.Clear();
}
} // namespace
