// The game-object tables and the global parameter record before their formats exist: a file is
// opened through the resource manager and not read, a missing one is reported, nothing is loaded.
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/GameDataTable.h"
#include "GamePlay/GameObjects/GlobalParam.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "TempDir.h"

namespace
{
class GameDataTableTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir.WriteFile("Data/NPCRepository.dat", "records");
        m_dir.WriteFile("Data/GlobalParam.dat", "record");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
    }
    void TearDown() override { m_env.reset(); }
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

TEST_F(GameDataTableTest, aPresentFileIsOpenedAndSaidNotReadAndAMissingOneIsReported)
{
    ConsoleCapture console;
    NpcDataRepository& npcs = NpcDataRepository::Instance();
    EXPECT_FALSE(npcs.Load("data/npcrepository.dat"));
    EXPECT_EQ(npcs.Count(), 0u);
    EXPECT_TRUE(console.Contains("NpcDataRepository: the records of data/npcrepository.dat are not read yet"));

    console.Clear();
    EXPECT_FALSE(CTitleTable::Instance().Load("Data/title.dat"));
    EXPECT_TRUE(console.Contains("CTitleTable: cannot open Data/title.dat."));
    CTitleTable::Instance().Clear();
    EXPECT_EQ(CTitleTable::Instance().Count(), 0u);

    console.Clear();
    EXPECT_FALSE(CGlobalParam::Load("Data/GlobalParam.dat"));
    EXPECT_TRUE(console.Contains("CGlobalParam: the record of Data/GlobalParam.dat is not read yet"));
    console.Clear();
    EXPECT_FALSE(CGlobalParam::Load("Data/Missing.dat"));
    EXPECT_TRUE(console.Contains("CGlobalParam: cannot open Data/Missing.dat."));
}

TEST(GameDataTable, eachTableIsOneObjectNamedAfterItsOwner)
{
    EXPECT_EQ(&PlayerDataRepository::Instance(), &PlayerDataRepository::Instance());
    EXPECT_STREQ(PlayerDataRepository::Instance().OwnerName(), "PlayerDataRepository");
    EXPECT_STREQ(CPointLinkTable::Instance().OwnerName(), "CPointLinkTable");
    // Without a resource manager nothing can be opened; reported, no crash.
    ConsoleCapture console;
    EXPECT_FALSE(MonsterDataRepository::Instance().Load("Data/MonsterRepository.dat"));
    EXPECT_TRUE(console.Contains("MonsterDataRepository: cannot open"));
}
} // namespace
