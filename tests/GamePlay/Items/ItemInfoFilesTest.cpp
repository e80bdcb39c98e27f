// The item-information files and the lucky file: token reading, row addressing, the load order
// with its boxes, and the lucky-star slots.
#include <memory>

#include "ConsoleCapture.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTestSupport.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"

namespace
{
std::vector<std::string> gBoxes;
bool RecordRetry(const char* caption, const char* text)
{
    gBoxes.push_back(std::string(caption) + ": " + text);
    return true;
}
void RecordOK(const char* caption, const char* text)
{
    gBoxes.push_back(std::string(caption) + ": " + text);
}

class ItemInfoFilesTest : public ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        gBoxes.clear();
        SetReportAlerts(ReportAlerts{RecordOK, RecordRetry});
    }
    void TearDown() override
    {
        ResetReportAlerts();
        ItemTest::TearDown();
    }
    // Five complete sections, then the entries text.
    static std::string LuckyText(const std::string& entries)
    {
        std::string text;
        for (int s = 0; s < 5; ++s)
        {
            text += s == 1 ? "1000000000001" : "0000000000000";
            text += "\n";
            for (int row = 0; row < 13; ++row)
                for (int v = 0; v < 6; ++v)
                    text += std::to_string(s * 100 + row * 6 + v) + "\t";
        }
        return text + entries;
    }
};

TEST_F(ItemInfoFilesTest, gridsAreReadInSequenceFromRowOne)
{
    // Line breaks are separators only, carriage returns are skipped by the number reading, and a
    // token of 40 characters keeps its first 31 (all zeros here).
    Read(ItemPropertyTables::File::InlayValues, "1\t2\r\n-3\t" + std::string(39, '0') + "9\t\n44");
    EXPECT_EQ(Tables().GetInlayValue(1, 48), 1); // row 1 column 0
    EXPECT_EQ(Tables().GetInlayValue(1, 49), 2);
    EXPECT_EQ(Tables().GetInlayValue(1, 18), -3);
    EXPECT_EQ(Tables().GetInlayValue(1, 50), 0);
    EXPECT_EQ(Tables().GetInlayValue(1, 23), 0) << "an empty token reads as 0";
    EXPECT_EQ(Tables().GetInlayValue(1, 51), 44);
    Read(ItemPropertyTables::File::RewardValues, Zeros(34 * 299) + "5\t6");
    EXPECT_EQ(Tables().GetRewardValue(300, 0), 5);
    EXPECT_EQ(Tables().GetRewardValue(300, 1), 6);
    EXPECT_EQ(Tables().GetRewardValue(301, 0), 0);
}

TEST_F(ItemInfoFilesTest, strengtheningLinesAreKeyedByTheCodeDigits)
{
    Read(ItemPropertyTables::File::StrengthenList, "ITEM12_3_456\t1\t2\t3\t4\t5\t6\n"
                                                   "ITEM00_0_007 with a long tail\t9\t9\t9\t9\t9\t9\n"
                                                   "ITEM12_3_456\t10\t20\t30\t40\t50\t60\n");
    const auto* row = Tables().FindStrengthenRow(123456);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[0], 10) << "a later line replaces";
    EXPECT_EQ((*row)[5], 60);
    ASSERT_NE(Tables().FindStrengthenRow(7), nullptr);
    struct Case
    {
        RHXi32 level, bonus;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 10}, Case{4, 10}, Case{5, 20}, Case{8, 20}, Case{9, 30}, Case{10, 40},
                          Case{11, 50}, Case{12, 60}, Case{13, 0}})
        EXPECT_EQ(Tables().GetStrengthenBonus("ITEM12_3_456", c.level), c.bonus) << c.level;
    EXPECT_EQ(Tables().GetStrengthenBonus("ITEM99_9_999", 1), 0);
    EXPECT_EQ(ItemIdFromCodeDigits("ITEM01_2_003"), 12003u);
    EXPECT_EQ(ItemIdFromCodeDigits("ITEM1"), 0u);
}

TEST_F(ItemInfoFilesTest, combinationFilesStopAtTheirEnd)
{
    Read(ItemPropertyTables::File::CombinationInfo, "3\tname\t1\t2\t3\t4\n4\tx\t5\t6");
    EXPECT_EQ(Tables().GetCombinationInfo(0), (std::array<RHXi32, 5>{3, 1, 2, 3, 4}));
    EXPECT_EQ(Tables().GetCombinationInfo(1), (std::array<RHXi32, 5>{4, 5, 6, 0, 0}));
    Read(ItemPropertyTables::File::CombinationNames, "3\t" + std::string(40, 'n') + "\t1\t2\t3\t4\n");
    EXPECT_EQ(std::string(Tables().GetCombinationName(0).name), std::string(31, 'n'));
    EXPECT_EQ(Tables().GetCombinationName(1).number, 0);
}

TEST_F(ItemInfoFilesTest, loadStopsAtTheFirstMissingFileWithItsBox)
{
    TempDir dir;
    dir.WriteFile("Data/iteminfo/InlayPropertyValue.txt", "5\t");
    dir.WriteFile("Data/iteminfo/ExtPropertyValue.txt", "6\t");
    dir.WriteFile("Data/iteminfo/EmbPropertyValue.txt", "ITEM00_0_001\t1\t1\t1\t1\t1\t1\n");
    ScopedResourceEnvironment env(dir.Path());
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    EXPECT_FALSE(ItemPropertyTables::Load());
    ASSERT_NE(g_ItemPropertyTables, nullptr);
    EXPECT_EQ(g_ItemPropertyTables->GetInlayValue(1, 48), 5) << "what was read is kept";
    EXPECT_EQ(g_ItemPropertyTables->GetExtValue(1, 48), 6);
    EXPECT_EQ(gBoxes, std::vector<std::string>{"Error: InlayCodeList not find!"});

    dir.WriteFile("Data/iteminfo/InlayCodeList.txt", "1\t2\t3\t4\t5\t6\n");
    dir.WriteFile("Data/iteminfo/InlayCodeInfoList.txt", "1\tA\t2\t3\t4\t5\n");
    dir.WriteFile("Data/iteminfo/InlayRewardList.txt", "8\t");
    gResourceManager->SetModPaths(1, folders); // finds the new files
    gBoxes.clear();
    EXPECT_TRUE(ItemPropertyTables::Load());
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_STREQ(g_ItemPropertyTables->GetCombinationName(0).name, "A");
    EXPECT_EQ(g_ItemPropertyTables->GetCombinationInfo(0)[4], 5);
    EXPECT_EQ(g_ItemPropertyTables->GetRewardValue(1, 0), 8);

    EXPECT_FALSE(LuckyStarData::Load("data/iteminfo/LuckyFileData.lky"));
    EXPECT_EQ(gBoxes, std::vector<std::string>{"Error: LuckyFileData not find!"});
    ItemPropertyTables::Clear();
    EXPECT_EQ(g_ItemPropertyTables, nullptr);
}

TEST_F(ItemInfoFilesTest, luckyFileReadsSectionsAndEntries)
{
    LuckyStarData data;
    ConsoleCapture console;
    const std::string entries =
        "2\t" + std::string(40, 'a') + "\tfirst text\t7\t1\t2\t3\t4\t5\tb\tt\t8\t0\t0\t0\t0\t0\t";
    const std::string text = LuckyText(entries);
    data.ReadText(text.data(), text.size(), "t");
    EXPECT_TRUE(console.Lines().empty());
    EXPECT_FALSE(data.GetSection(1).flags[1]);
    EXPECT_TRUE(data.GetSection(1).flags[0]);
    EXPECT_TRUE(data.GetSection(1).flags[12]);
    EXPECT_EQ(data.GetSection(4).rows[12][5], 400 + 12 * 6 + 5);
    ASSERT_EQ(data.GetEntries().size(), 2u);
    EXPECT_EQ(std::string(data.GetEntries()[0].name), std::string(31, 'a'));
    EXPECT_STREQ(data.GetEntries()[0].text, "first text");
    EXPECT_EQ(data.GetEntries()[0].number, 7);
    EXPECT_EQ(data.GetEntries()[0].values[4], 5);
    EXPECT_EQ(data.GetEntries()[1].number, 8);
}

TEST_F(ItemInfoFilesTest, luckyFileThatEndsEarlyKeepsTheCompleteEntries)
{
    struct Case
    {
        const char* what;
        std::string text;
        std::size_t entries;
    };
    const Case cases[] = {
        {"count beyond the file", LuckyText("2147483647\tn\tt\t1\t1\t1\t1\t1\t1\tn\tt\t1\t"), 1},
        {"ends inside the sections", LuckyText("").substr(0, 300), 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases)
    {
        LuckyStarData data;
        ConsoleCapture console;
        data.ReadText(c.text.data(), c.text.size(), "t");
        EXPECT_EQ(data.GetEntries().size(), c.entries) << c.what;
        EXPECT_FALSE(console.Lines().empty()) << c.what;
    }
}

TEST_F(ItemInfoFilesTest, createSlotItemBuildsTheDrawsItems)
{
    ItemRecordFixture gun = Record(21001, "ITEM02_1_001", 2);
    gun.itemLevel = 1;
    ItemRecordFixture coat = Record(31001, "ITEM03_1_001", 3);
    LoadRecords({gun, coat});
    Read(ItemPropertyTables::File::ExtValues, "0\t0\t0\t0\t0\t0\t15\t");
    LuckyStarData data;
    std::array<RHXi32, 32> slots = {};
    slots[0] = 21001;
    slots[1] = 31001;
    slots[31] = 4242; // no template
    std::array<RHXu8, 160> codes = {};
    codes[0] = 55;
    codes[2] = 0;
    codes[5] = 55; // slot 1: kind 3 takes no codes
    data.SetDraw(3, slots, 1, codes);
    EXPECT_EQ(data.GetDrawValue(), 3);
    EXPECT_EQ(data.GetFinalSlotNum(), 1);
    std::unique_ptr<ItemShortcut> first(data.CreateSlotItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Count, 1);
    EXPECT_EQ(first->Item->Attributes[0].Code, 55);
    EXPECT_EQ(first->Item->Attributes[0].Param, 15);
    EXPECT_EQ(first->Item->Attributes[2].Code, 0);
    std::unique_ptr<ItemShortcut> second(data.CreateSlotItem(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Item->Attributes[0].Code, 0);
    EXPECT_EQ(data.CreateSlotItem(31), nullptr);
    EXPECT_EQ(data.CreateSlotItem(32), nullptr);
    EXPECT_EQ(data.CreateSlotItem(-1), nullptr);
}
} // namespace
