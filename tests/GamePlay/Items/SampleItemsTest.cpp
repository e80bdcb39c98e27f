// The sample item tables of content/: the repository, the item-information files, the lucky file
// and the market table load without a box or a log line, and the sample items have their icons
// and, when flagged, their models.
#include <memory>

#include "ConsoleCapture.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "ItemTestSupport.h"
#include "Platform/ReportHandler.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"

namespace
{
int gBoxes = 0;
bool CountRetry(const char*, const char*)
{
    ++gBoxes;
    return false;
}
void CountOK(const char*, const char*)
{
    ++gBoxes;
}

TEST_F(ItemTest, sampleItemTablesLoadCleanly)
{
    ScopedResourceEnvironment env(std::string(ZEV_SOURCE_DIR) + "/content");
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    gBoxes = 0;
    SetReportAlerts(ReportAlerts{CountOK, CountRetry});
    {
        ConsoleCapture console;
        EXPECT_TRUE(ItemRepository::Load("Data/ItemRepository.dat"));
        EXPECT_TRUE(ItemPropertyTables::Load());
        EXPECT_TRUE(LuckyStarData::Load("data/iteminfo/LuckyFileData.lky"));
        EXPECT_TRUE(MarketInfoTable::Load("Data/MarketInfo.dat"));
        EXPECT_TRUE(console.Lines().empty()) << console.Lines()[0];
    }
    ResetReportAlerts();
    EXPECT_EQ(gBoxes, 0);
    EXPECT_EQ(g_ItemRepository.Size(), 7u + 3u);
    struct Sample
    {
        const char* code;
        RHXu32 kind;
    };
    for (const Sample& s : {Sample{"ITEM02_1_001", 2}, Sample{"ITEM02_1_002", 2}, Sample{"ITEM03_1_001", 3},
                            Sample{"ITEM05_1_001", 5}, Sample{"ITEM08_1_001", 8}, Sample{"ITEM10_1_001", 10},
                            Sample{"ITEM05_0_002", 5}})
    {
        ItemShortcut shortcut;
        ASSERT_NE(shortcut.SetItemByCode(s.code, 1), nullptr) << s.code;
        EXPECT_EQ(shortcut.Item->GetKind(), s.kind) << s.code;
        const char* icon = shortcut.GetIconPath();
        ASSERT_NE(icon, nullptr) << s.code;
        EXPECT_NE(gResourceManager->Find(icon), nullptr) << icon;
        // An item with a model flag has its model.
        if (shortcut.Item->Template->HasEffect == 1)
        {
            EXPECT_NE(gResourceManager->Find(shortcut.Item->Template->ModelPath[0]), nullptr) << s.code;
        }
    }
    EXPECT_EQ(g_ItemRepository.FindByCode("ITEM02_1_002")->HasEffect, 1);
    EXPECT_EQ(g_LuckyStarData->GetEntries().size(), 1u);
    EXPECT_STREQ(g_ItemPropertyTables->GetCombinationName(0).name, "Life Ward");
    // The point market's two goods are sample items.
    ASSERT_EQ(MarketInfoTable::Instance().Records().size(), 2u);
    for (const MarketInfoRecord& record : MarketInfoTable::Instance().Records())
        EXPECT_NE(g_ItemRepository.FindByCode(record.Title.c_str()), nullptr) << record.Key;
    EXPECT_EQ(MarketInfoTable::Instance().Find("YB0001")->GetEffectivePrice(), 200);
    MarketInfoTable::Instance().Clear();
    g_ItemRepository.Clear();
}
} // namespace
