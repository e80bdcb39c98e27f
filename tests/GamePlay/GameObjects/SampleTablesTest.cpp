// The sample tables of content/Data: every table loads without a log line, the sample map's
// monster and NPC datablocks load their shapes through the actor repository, and the datablock
// lookup of the time-critical objects finds them in the repositories.
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/GameLinkTargetTable.h"
#include "GamePlay/GameObjects/GlobalParam.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/NpcLocationTable.h"
#include "GamePlay/GameObjects/NpcMarkAddonTable.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"
#include "GamePlay/GameObjects/ShopGoodsList.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"

namespace
{
struct TableFile
{
    CGameDataTable* table;
    const char* path;
};

class SampleTablesTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(std::string(ZEV_SOURCE_DIR) + "/content");
        RegisterActorGeometryLoader(*gResourceManager);
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
        for (const TableFile& file : Files())
            file.table->Clear();
        CGlobalParam::Clear();
    }
    void TearDown() override
    {
        for (const TableFile& file : Files())
            file.table->Clear();
        CGlobalParam::Clear();
        ResetActorRepository();
        m_env.reset();
    }
    // The tables in the order start-up loads them.
    static std::vector<TableFile> Files()
    {
        return {
            {&NpcDataRepository::Instance(), "Data/NPCRepository.dat"},
            {&MonsterDataRepository::Instance(), "Data/MonsterRepository.dat"},
            {&ShopGoodsList::Instance(), "Data/ShopGoodsList.dat"},
            {&CObjectAddonRepository::Instance(), "Data/ObjectAddonRepository.dat"},
            {&PlayerDataRepository::Instance(), "Data/PlayerDataRepository.pd"},
            {&PlayerDataRepository::Instance(), "Data/MachineDataRepository.md"},
            {&NpcLocationTable::Instance(), "Data/NPCIndefine.dat"},
            {&GameLinkTargetTable::Instance(), "Data/PointLink.dat"},
            {&CTitleTable::Instance(), "Data/title.dat"},
            {&ActionSequenceTable::Instance(), "Data/ActionSequence.dat"},
            {&NpcRoleTextTable::Instance(), "Data/NpcRoleText.dat"},
            {&NpcMarkAddonTable::Instance(), "Data/NpcMarkAddon.dat"},
        };
    }
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

TEST_F(SampleTablesTest, everySampleTableLoadsWithoutALogLine)
{
    ConsoleCapture console;
    EXPECT_TRUE(CGlobalParam::Load("Data/GlobalParam.dat"));
    for (const TableFile& file : Files())
        EXPECT_TRUE(file.table->Load(file.path)) << file.path;
    EXPECT_TRUE(console.Lines().empty()) << console.Lines()[0];

    EXPECT_GT(CGlobalParam::Count(), 0u);
    EXPECT_EQ(PlayerDataRepository::Instance().Count(), 2u);
    EXPECT_EQ(ActionSequenceTable::Instance().Count(), 245u);
    EXPECT_EQ(NpcRoleTextTable::Instance().Count(), 32u);
    EXPECT_STREQ(GetActionSequenceName(0, 7), "Stand");
    // The sample map's NPC and monster stand on it, at point links of the table.
    std::vector<const NpcLocationRecord*> npcs, monsters;
    NpcLocationTable::Instance().CollectNpcs(1001, npcs);
    NpcLocationTable::Instance().CollectMonsters(1001, monsters);
    ASSERT_EQ(npcs.size(), 1u);
    ASSERT_EQ(monsters.size(), 1u);
    EXPECT_EQ(npcs[0]->npcKey, "Npc_01");
    EXPECT_EQ(monsters[0]->npcKey, "Monster_01");
    EXPECT_NE(GameLinkTargetTable::Instance().Find(npcs[0]->pointLinkId.c_str()), nullptr);
    EXPECT_NE(GameLinkTargetTable::Instance().Find(monsters[0]->pointLinkId.c_str()), nullptr);
    EXPECT_NE(NpcDataRepository::Instance().Find(npcs[0]->npcKey.c_str()), nullptr);
    // Every head mark names an addon of the addon table.
    ASSERT_GT(NpcMarkAddonTable::Instance().Count(), 0u);
    for (RHXu32 id : NpcMarkAddonTable::Instance().AddonIds())
        EXPECT_TRUE(CObjectAddonRepository::Instance().Find(id)) << id;
}

TEST_F(SampleTablesTest, theSampleDatablocksLoadTheSampleFiguresAndAreFoundByTheTimeCriticalLookup)
{
    for (const TableFile& file : Files())
        ASSERT_TRUE(file.table->Load(file.path)) << file.path;
    CMonsterObjectData* monster = MonsterDataRepository::Instance().Find("Monster_01");
    CNpcObjectData* npc = NpcDataRepository::Instance().Find("Npc_01");
    PlayerData* player = PlayerDataRepository::Instance().Find("Player_01");
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(monster->GetShapeName(), "Data/Character/Monster/Monster_01.dts");
    EXPECT_STREQ(npc->GetShapeName(), "Data/Character/Npc/Npc_01.dts");

    EXPECT_EQ(ActorRepository::FindShape(monster->GetShapeName()), nullptr);
    EXPECT_TRUE(monster->InitActor());
    EXPECT_NE(ActorRepository::FindShape(monster->GetShapeName()), nullptr);
    EXPECT_TRUE(npc->InitActor());
    EXPECT_TRUE(player->InitActor());

    // A shape that is not there, or none at all, does not load.
    CGameObjectData none;
    EXPECT_FALSE(none.InitActor());
    none.SetShapeName("Data/Character/Monster/Missing.dts");
    EXPECT_FALSE(none.InitActor());

    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("Monster_01"), monster);
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("npc_01"), npc);
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("Player_01"), player);
    // The monster retry reaches the NPC names of the monster table only.
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("Mon_01"), nullptr);
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("Nobody"), nullptr);
}

TEST(GameObjectData, startsWithTheProjectsCameraAndShadowDefaults)
{
    CGameObjectData data;
    EXPECT_EQ(data.m_cameraDefaultFov, 90.0f);
    EXPECT_EQ(data.m_cameraMinFov, 5.0f);
    EXPECT_EQ(data.m_cameraMaxFov, 120.0f);
    EXPECT_EQ(data.m_shadowParameter1, 2.0f);
    EXPECT_EQ(data.m_shadowParameter2, 2.0f);
    EXPECT_STREQ(data.GetShapeName(), "");
    MissionMarkerData marker;
    EXPECT_EQ(MissionMarkerData::ParentClassRecord(), &CGameObjectData::sClassRecord);
    EXPECT_STREQ(marker.GetClassRecord()->m_className, "MissionMarkerData");
    // Cameras have a datablock class of their own that adds nothing.
    CCameraData camera;
    EXPECT_EQ(CCameraData::ParentClassRecord(), &CGameObjectData::sClassRecord);
    EXPECT_STREQ(camera.GetClassRecord()->m_className, "CCameraData");
    EXPECT_EQ(CCameraData::sClassRecord.m_idGroup, kClassIdGroupDataBlock);
    EXPECT_EQ(camera.m_cameraDefaultFov, 90.0f);
}
} // namespace
