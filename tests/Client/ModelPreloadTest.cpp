// The model preload: mission scans, the table file in golden bytes and its bounded reader, and the
// shape loads of missions and players against recording services.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Client/ModelPreload.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Common/MemoryStream.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "ShellWorldDoubles.h"
#include "TempDir.h"

using namespace WorldTest;

namespace
{
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

class ModelPreloadTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder.WriteFile("Data/Mission/placeholder.txt", "");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_folder.Path());
        Con::registerBuiltinTypes();
        Con::init();
        m_world.m_monsterShapes = {{"wolf", "wolf.dts"}, {"wolf2", "wolf.dts"}, {"bear", "bear.dts"}};
        m_world.m_npcShapes = {{"smith", "smith.dts"}};
        SetShellWorldServices(&m_world);
        ClearPreloadList();
        ResetPlayerPreload();
    }
    void TearDown() override
    {
        ClearPreloadList();
        ResetPlayerPreload();
        SetShellWorldServices(nullptr);
        Con::shutdown();
        m_env.reset();
    }
    // Writes a mission file and rescans the data folder so the resource manager knows it.
    void WriteMission(const std::string& name, const std::string& text)
    {
        m_folder.WriteFile("Data/Mission/" + name, text);
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
    }
    TempDir m_folder;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    RecordingWorld m_world;
};

const char* const kMission = "new CMonsterObject(M1) { DataName = \"wolf\"; };\n"
                             "new CMonsterObject(M2) { DataName = \"wolf2\"; };\n"
                             "new CMonsterObject(M3) { DataName = \"ghost\"; };\n"
                             "new CNpcObject(N1) { DataName = \"smith\"; };\n"
                             "new CMonsterObject(M4) { DataName = \"bear\"; };\n";

TEST_F(ModelPreloadTest, aScanCollectsEachShapeOnceAndAScanTwiceKeepsOneRecord)
{
    WriteMission("a.mis", kMission);
    ASSERT_TRUE(ScanMissionModels("Data/Mission/a.mis"));
    ASSERT_TRUE(ScanMissionModels("Data/Mission/a.mis"));
    EXPECT_EQ(CModelPreLoadTable::Instance().Count(), 1u);
    const CModelPreLoadData* record = FindPreloadData("Data/Mission/a.mis");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_monsterModels, (std::vector<std::string>{"wolf.dts", "bear.dts"}))
        << "two datablocks sharing a shape add it once; an unknown datablock adds nothing";
    EXPECT_EQ(record->m_npcModels, (std::vector<std::string>{"smith.dts"}));
    EXPECT_EQ(FindPreloadData("data/mission/A.mis"), nullptr) << "the table's key is exact";
    EXPECT_FALSE(ScanMissionModels("Data/Mission/none.mis"));
    EXPECT_EQ(CModelPreLoadTable::Instance().Count(), 1u) << "a file that cannot be opened changes nothing";
}

struct ScanCase
{
    const char* name;
    std::string text;
    std::vector<std::string> monsters;
    std::vector<std::string> npcs;
};

TEST_F(ModelPreloadTest, damagedMissionTextsEndTheirPassCleanly)
{
    const ScanCase cases[] = {
        {"no data name: the monster pass ends, the NPC pass runs",
         "new CNpcObject(N1) { DataName = \"smith\"; };\nnew CMonsterObject(M1) { };\n", {}, {"smith.dts"}},
        {"no closing quote", "new CMonsterObject(M1) { DataName = \"wolf", {}, {}},
        {"the text ends at the first zero byte",
         std::string("new CMonsterObject(M1) { DataName = \"bear\"; };") + '\0' +
             "new CMonsterObject(M2) { DataName = \"wolf\"; };",
         {"bear.dts"}, {}},
        {"the marker is case-sensitive", "new cmonsterobject(M1) { DataName = \"wolf\"; };", {}, {}},
    };
    int index = 0;
    for (const ScanCase& c : cases)
    {
        // Built by appending: GCC 12 warns about this concatenation as one expression in Release.
        std::string file = "m";
        file += std::to_string(index++);
        file += ".mis";
        WriteMission(file, c.text);
        std::string path = "Data/Mission/";
        path += file;
        ASSERT_TRUE(ScanMissionModels(path.c_str())) << c.name;
        const CModelPreLoadData* record = FindPreloadData(path.c_str());
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->m_monsterModels, c.monsters) << c.name;
        EXPECT_EQ(record->m_npcModels, c.npcs) << c.name;
    }
}

TEST_F(ModelPreloadTest, aManyMegabyteMissionIsScannedInOneReadWithoutQuadraticWork)
{
    std::string text;
    for (int i = 0; i < 60000; ++i)
        text += "new CMonsterObject(M) { DataName = \"wolf\"; position = \"1 2 3\"; };\n";
    ASSERT_GT(text.size(), 3u << 20);
    WriteMission("big.mis", text);
    ASSERT_TRUE(ScanMissionModels("Data/Mission/big.mis"));
    EXPECT_EQ(FindPreloadData("Data/Mission/big.mis")->m_monsterModels, (std::vector<std::string>{"wolf.dts"}));
}

TEST_F(ModelPreloadTest, theTableFileHasItsGoldenBytesAndReadsBack)
{
    ASSERT_TRUE(SavePreloadTable(kPreloadFile));
    EXPECT_EQ(m_folder.ReadFile("Data/Preloaddata.dat"), Bytes({99, 0, 0, 0, 0, 0, 0, 0}));

    auto record = std::make_unique<CModelPreLoadData>("m1");
    record->AddMonsterModel("ma");
    record->AddNpcModel("nb");
    record->AddNpcModel("nc");
    EXPECT_FALSE(record->AddNpcModel("nb"));
    CModelPreLoadTable::Instance().Add(std::move(record));
    ASSERT_TRUE(SavePreloadTable(kPreloadFile));
    const std::string golden = Bytes({99, 0, 0, 0, 1, 0, 0, 0, 2, 'm', '1', 1, 0, 0, 0, 2, 'm', 'a', 2, 0, 0, 0, 2,
                                      'n', 'b', 2, 'n', 'c'});
    EXPECT_EQ(m_folder.ReadFile("Data/Preloaddata.dat"), golden);

    ClearPreloadList();
    ASSERT_TRUE(LoadPreloadTable(kPreloadFile));
    const CModelPreLoadData* back = FindPreloadData("m1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_monsterModels, (std::vector<std::string>{"ma"}));
    EXPECT_EQ(back->m_npcModels, (std::vector<std::string>{"nb", "nc"}));

    // An earlier record of a name is kept when another comes.
    auto second = std::make_unique<CModelPreLoadData>("m1");
    EXPECT_FALSE(CModelPreLoadTable::Instance().Add(std::move(second)));
    EXPECT_EQ(FindPreloadData("m1")->m_npcModels.size(), 2u);
}

TEST_F(ModelPreloadTest, aTablePathOutsideTheWriteFoldersIsRefused)
{
    EXPECT_FALSE(SavePreloadTable("../Preloaddata.dat"));
    EXPECT_FALSE(SavePreloadTable("/tmp/Preloaddata.dat"));
}

struct DamagedCase
{
    const char* name;
    std::string bytes;
    bool result;
    std::vector<std::string> records;
};

TEST_F(ModelPreloadTest, theReaderBoundsEveryCountAndDropsARecordCutShort)
{
    const std::string one = Bytes({2, 'm', '1', 0, 0, 0, 0, 0, 0, 0, 0});
    const DamagedCase cases[] = {
        {"another version", Bytes({98, 0, 0, 0, 0, 0, 0, 0}), false, {}},
        {"no records (negative count)", Bytes({99, 0, 0, 0, 0xFB, 0xFF, 0xFF, 0xFF}), true, {}},
        {"a count past the bytes left", Bytes({99, 0, 0, 0, 0xE8, 0x03, 0, 0}) + one, false, {}},
        {"a name count past the bytes left", Bytes({99, 0, 0, 0, 1, 0, 0, 0, 2, 'm', '1', 0xFF, 0xFF, 0, 0, 2, 'a'}),
         false, {}},
        {"a name cut short", Bytes({99, 0, 0, 0, 1, 0, 0, 0, 2, 'm', '1', 1, 0, 0, 0, 5, 'a', 'b'}), false, {}},
        {"the second record cut short", Bytes({99, 0, 0, 0, 2, 0, 0, 0}) + one + Bytes({2, 'm', '2', 0, 0, 0, 0, 0}),
         false, {"m1"}},
        {"a version cut short", Bytes({99, 0}), false, {}},
    };
    for (const DamagedCase& c : cases)
    {
        CModelPreLoadTable table;
        std::string bytes = c.bytes;
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        EXPECT_EQ(ReadPreloadTable(stream, table), c.result) << c.name;
        std::vector<std::string> names;
        for (const auto& record : table.Records())
            names.push_back(record->m_missionName);
        EXPECT_EQ(names, c.records) << c.name;
    }
}

TEST_F(ModelPreloadTest, loadFileReadsWhatTheWriterWroteAndKeepsTheWholeRecordsOfACutFile)
{
    auto first = std::make_unique<CModelPreLoadData>("Data/Missions/a.mis");
    first->AddMonsterModel("wolf.dts");
    first->AddNpcModel("smith.dts");
    CModelPreLoadTable::Instance().Add(std::move(first));
    CModelPreLoadTable::Instance().Add(std::make_unique<CModelPreLoadData>("Data/Missions/b.mis"));
    ASSERT_TRUE(SavePreloadTable(kPreloadFile));
    const std::string written = m_folder.ReadFile("Data/Preloaddata.dat");

    CModelPreLoadTable table;
    ASSERT_TRUE(table.LoadFile(kPreloadFile));
    ASSERT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Records()[0]->m_monsterModels, (std::vector<std::string>{"wolf.dts"}));
    EXPECT_EQ(table.Records()[0]->m_npcModels, (std::vector<std::string>{"smith.dts"}));
    EXPECT_TRUE(table.Records()[1]->m_npcModels.empty());
    // Read again, the earlier records stay and none is doubled.
    ASSERT_TRUE(table.LoadFile(kPreloadFile));
    EXPECT_EQ(table.Count(), 2u);

    // Cut inside the second record: the first is read whole, the answer is still true.
    m_folder.WriteFile("Data/Cut.dat", written.substr(0, written.size() - 3));
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    CModelPreLoadTable cut;
    EXPECT_TRUE(cut.LoadFile("Data/Cut.dat"));
    ASSERT_EQ(cut.Count(), 1u);
    EXPECT_EQ(cut.Records()[0]->m_missionName, "Data/Missions/a.mis");

    // A path that does not open: false, the table unchanged.
    EXPECT_FALSE(cut.LoadFile("Data/None.dat"));
    EXPECT_EQ(cut.Count(), 1u);
}

TEST_F(ModelPreloadTest, aMissionPreloadLoadsEachShapeOnceWithAudioBetweenAndOnlyAfterAScan)
{
    WriteMission("a.mis", kMission);
    PreloadMissionModels("Data/Mission/a.mis");
    EXPECT_TRUE(m_world.m_log.empty());
    EXPECT_FALSE(IsMissionPreloaded("Data/Mission/a.mis")) << "an unscanned mission is not marked";

    ASSERT_TRUE(ScanMissionModels("Data/Mission/a.mis"));
    m_world.m_unknownActors = {"bear.dts"};
    Con::evaluate("MonsterNpcModelPreload(\"Data/Mission/a.mis\");");
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"actor wolf.dts +anim", "instance wolf.dts", "audio",
                                                       "actor bear.dts +anim", "audio", "actor smith.dts +anim",
                                                       "instance smith.dts", "audio"}));
    EXPECT_TRUE(IsMissionPreloaded("Data/Mission/a.mis"));
    m_world.m_log.clear();
    PreloadMissionModels("Data/Mission/a.mis");
    EXPECT_TRUE(m_world.m_log.empty()) << "a second call does nothing";
}

TEST_F(ModelPreloadTest, thePlayerPreloadRunsOnceWaitingBetweenModelsUntilTheEventIsSet)
{
    PlayerPreloadModels first{"p1.dts", {{"a"}, {}, {"b", "c"}}};
    PlayerPreloadModels second{"p2.dts", {}};
    m_world.m_players = {first, second};
    Con::evaluate("PlayerPreload();");
    EXPECT_EQ(m_world.m_log,
              (std::vector<std::string>{"wait 0", "actor p1.dts -anim", "wait 50", "actor a -anim", "wait 50",
                                        "actor b -anim", "wait 50", "actor c -anim", "wait 0", "actor p2.dts -anim"}));
    m_world.m_log.clear();
    PreloadPlayerModels();
    EXPECT_TRUE(m_world.m_log.empty()) << "a second PlayerPreload does nothing";

    ResetPlayerPreload();
    m_world.m_waits = 0;
    m_world.m_eventSetAtWait = 3;
    PreloadPlayerModels();
    EXPECT_EQ(m_world.m_log, (std::vector<std::string>{"wait 0", "actor p1.dts -anim", "wait 50", "actor a -anim",
                                                       "wait 50"}));
}

TEST_F(ModelPreloadTest, theDefaultServicesLoadTheShapeOnceAndGiveTheirOwnReferenceBack)
{
    std::ifstream sample(std::string(ZEV_SOURCE_DIR) + "/content/Data/Character/Monster/Monster_01.dts", std::ios::binary);
    std::stringstream bytes;
    bytes << sample.rdbuf();
    ASSERT_FALSE(bytes.str().empty());
    m_folder.WriteFile("Data/Character/Monster_01.dts", bytes.str());
    RegisterActorGeometryLoader(*gResourceManager);
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    auto record = std::make_unique<CModelPreLoadData>("m");
    record->AddMonsterModel("Monster_01");
    record->AddNpcModel("NoSuchShape");
    CModelPreLoadTable::Instance().Add(std::move(record));

    SetShellWorldServices(nullptr);
    PreloadMissionModels("m");
    EXPECT_NE(ActorRepository::FindShape("Monster_01"), nullptr);
    EXPECT_EQ(gResourceManager->Find("Data/Character/Monster_01.dts")->refCount, 1)
        << "only the repository holds the shape";
    EXPECT_TRUE(IsMissionPreloaded("m"));
    ResetActorRepository();
}

TEST_F(ModelPreloadTest, preLoadDataSaveScansAndWritesTheTable)
{
    WriteMission("a.mis", kMission);
    Con::evaluate("PreLoadDataSave(\"Data/Mission/a.mis\");");
    const std::string file = m_folder.ReadFile("Data/Preloaddata.dat");
    ASSERT_GE(file.size(), 8u);
    EXPECT_EQ(file.substr(0, 8), Bytes({99, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_NE(file.find("wolf.dts"), std::string::npos);
    ClearPreloadList();
    EXPECT_EQ(CModelPreLoadTable::Instance().Count(), 0u);
}
} // namespace
