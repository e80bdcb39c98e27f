// The black list object: end times from durations (none for -1), past end times refused, the
// text dump byte for byte, and the names the dump refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ConsoleCapture.h"
#include "GamePlay/Common/BlackList.h"
#include "GameplayDoubles.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
class BlackListTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        m_clock.seconds = 1700000000;
    }
    void TearDown() override
    {
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
    }
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    GameplayDoubles::FakeGameplayClock m_clock;
};
} // namespace

TEST_F(BlackListTest, durationsGiveEndTimesAndPastEndTimesAreRefused)
{
    CBlackList list;
    list.AddEntry(2, 501, CBlackList::kNoEnd);
    list.AddEntry(3, 502, 600);
    ASSERT_NE(list.FindEntry(501), nullptr);
    EXPECT_EQ(list.FindEntry(501)->endTime, 0);
    EXPECT_EQ(list.FindEntry(501)->type, 2);
    ASSERT_NE(list.FindEntry(502), nullptr);
    EXPECT_EQ(list.FindEntry(502)->endTime, 1700000600);

    // A past end time leaves the map as it was, also for an id already present.
    EXPECT_FALSE(list.SetEntry(9, 503, 1699999999));
    EXPECT_EQ(list.FindEntry(503), nullptr);
    EXPECT_FALSE(list.SetEntry(9, 502, 1699999999));
    EXPECT_EQ(list.FindEntry(502)->type, 3);
    EXPECT_EQ(list.FindEntry(502)->endTime, 1700000600);
    list.AddEntry(9, 504, -5); // a negative duration other than -1 ends in the past
    EXPECT_EQ(list.FindEntry(504), nullptr);

    // Now itself and 0 are kept; a replacement takes the new type and end time.
    EXPECT_TRUE(list.SetEntry(4, 502, 1700000000));
    EXPECT_EQ(list.FindEntry(502)->type, 4);
    EXPECT_EQ(list.FindEntry(502)->endTime, 1700000000);
    EXPECT_EQ(list.GetEntryCount(), 2u);

    // Entries never leave, not even once they have ended.
    m_clock.seconds += 100000;
    EXPECT_NE(list.FindEntry(502), nullptr);
}

TEST_F(BlackListTest, theDumpWritesEveryEntryInItsLineFormat)
{
    CBlackList list;
    list.AddEntry(1, 77, 60);
    list.AddEntry(2, 5, CBlackList::kNoEnd);
    ASSERT_TRUE(list.DumpToFile("Data/blacklist.txt"));
    EXPECT_EQ(m_dir.ReadFile("Data/blacklist.txt"), "Player ID: 5. \nBlacklist type: 2. \nEnd time: 0. \n\n"
                                                    "Player ID: 77. \nBlacklist type: 1. \nEnd time: 1700000060. \n\n");

    CBlackList empty;
    ASSERT_TRUE(empty.DumpToFile("Data/empty.txt"));
    EXPECT_EQ(m_dir.ReadFile("Data/empty.txt"), "");
}

TEST_F(BlackListTest, theDumpRefusesNamesOutsideTheWritePaths)
{
    CBlackList list;
    list.AddEntry(1, 77, 60);
    ConsoleCapture console;
    for (const char* name : {"../x.txt", "Data/../../x.txt", "Data/a..b/x.txt", "/tmp/x.txt", "Elsewhere/x.txt"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(list.DumpToFile(name));
    }
    EXPECT_FALSE(list.DumpToFile(nullptr));
    EXPECT_TRUE(console.Contains("CBlackList: refused to write ../x.txt."));
    EXPECT_EQ(m_dir.ReadFile("../x.txt"), "");
}

TEST_F(BlackListTest, scriptsCreateTheClassByName)
{
    EXPECT_EQ(std::string(Con::evaluate("$bl = new CBlackList(); $n = $bl.getClassName(); $bl.delete(); return $n;")),
              "CBlackList");
}
