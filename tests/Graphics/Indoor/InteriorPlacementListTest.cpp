// The interior placements of the client object list: the section's bytes as zevworld writes them
// and as the reader takes them (whole, truncated, odd counts and flags), and the instances the
// client object list makes from them, as ghosts under a ghost list, removed once with it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "Graphics/Actor/ClientObjectManager.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Indoor/InteriorPlacementList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "InteriorDescription.h"
#include "InteriorFixture.h"
#include "Network/NetConn.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"
#include "WorldDescription.h"

namespace
{
using InteriorTest::Bytes;

// One record: the name, an identity rotation moved to (x, y, 0), a scale, the flag byte.
void AddRecord(Bytes& b, const std::string& name, float x, float y, const float scale[3], int flag)
{
    b.text(name);
    const float m[16] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0, 0, 0, 0, 1};
    for (float v : m)
        b.f32(v);
    for (int i = 0; i < 3; ++i)
        b.f32(scale[i]);
    if (flag >= 0)
        b.u8(std::uint32_t(flag));
}

// Section 2 of two records: the hut at (3, 4, 0) twice the size with the terrain shown inside, and
// a 255-byte name at (-1, 0, 0) without it.
const std::string kLongName = "Data/Interiors/" + std::string(236, 'x') + ".dif";
Bytes GoldenSection()
{
    Bytes b;
    b.u32(2);
    const float two[3] = {2, 2, 2}, one[3] = {1, 1, 1};
    AddRecord(b, "Data/Interiors/Hut.dif", 3, 4, two, 1);
    AddRecord(b, kLongName, -1, 0, one, 0);
    return b;
}

bool Read(const Bytes& bytes, std::vector<InteriorPlacement>& records)
{
    std::vector<std::uint8_t> copy = bytes.data;
    CMemoryStream in(RHXu32(copy.size()), copy.data(), true, false);
    return readInteriorPlacements(&in, records);
}
} // namespace

TEST(InteriorPlacementList, goldenSectionReadsAndIsWhatZevworldWrites)
{
    ASSERT_EQ(kLongName.size(), 255u);
    std::vector<InteriorPlacement> records;
    ASSERT_TRUE(Read(GoldenSection(), records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Data/Interiors/Hut.dif");
    EXPECT_EQ(records[0].transform.GetColumn(3).x, 3.0f);
    EXPECT_EQ(records[0].transform.GetColumn(3).y, 4.0f);
    EXPECT_EQ(records[0].scale.z, 2.0f);
    EXPECT_TRUE(records[0].showTerrainInside);
    EXPECT_EQ(records[1].name, kLongName); // read whole
    EXPECT_EQ(records[1].transform.GetColumn(3).x, -1.0f);
    EXPECT_FALSE(records[1].showTerrainInside);
    EXPECT_EQ(records[1].instance, nullptr);

    // zevworld's "interior" lines (flag word "terrain") give the same bytes after its empty
    // static-actor section.
    CWorldContent world;
    std::string error;
    ASSERT_TRUE(CWorldDescription::Parse("interior Data/Interiors/Hut.dif 3 4 0 scale 2 2 2 terrain\n"
                                         "interior " + kLongName + " -1 0 0\n",
                                         world, error))
        << error;
    std::vector<RHXu8> written(4096);
    CMemoryStream out(RHXu32(written.size()), written.data(), false, true);
    ASSERT_TRUE(CWorldDescription::Write(out, world));
    const Bytes golden = GoldenSection();
    ASSERT_GE(out.GetPosition(), 4 + golden.data.size());
    EXPECT_EQ(std::vector<RHXu8>(written.begin(), written.begin() + 4), (std::vector<RHXu8>{0, 0, 0, 0}));
    EXPECT_EQ(std::vector<RHXu8>(written.begin() + 4, written.begin() + 4 + long(golden.data.size())), golden.data);
}

TEST(InteriorPlacementList, badSectionsKeepWhatWasReadWhole)
{
    ConsoleCapture console;
    std::vector<InteriorPlacement> records;
    EXPECT_FALSE(readInteriorPlacements(nullptr, records));

    // Counts of 0 and with the top bit set hold no records.
    for (std::uint32_t count : {0u, 0x80000000u})
    {
        Bytes b;
        b.u32(count);
        records.clear();
        EXPECT_TRUE(Read(b, records)) << count;
        EXPECT_TRUE(records.empty()) << count;
    }

    // Cut inside the second record's matrix: the first is kept, the reader stops and says so.
    const Bytes golden = GoldenSection();
    const std::size_t firstRecord = 4 + 1 + 22 + 64 + 12 + 1;
    Bytes cut;
    cut.data.assign(golden.data.begin(), golden.data.begin() + long(firstRecord) + 1 + 255 + 20);
    records.clear();
    EXPECT_FALSE(Read(cut, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Data/Interiors/Hut.dif");
    EXPECT_TRUE(console.Contains("interior record 2 of 2 is truncated"));

    // Only the flag byte is missing: the record is kept with the terrain hidden inside.
    Bytes noFlag;
    noFlag.u32(1);
    const float one[3] = {1, 1, 1};
    AddRecord(noFlag, "Data/Interiors/Hut.dif", 0, 0, one, -1);
    records.clear();
    EXPECT_FALSE(Read(noFlag, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].showTerrainInside);

    // A record that is not finite, or that names a path outside the resources, is skipped; the
    // next is read.
    Bytes odd;
    odd.u32(3);
    const float nan[3] = {1, std::numeric_limits<float>::quiet_NaN(), 1};
    AddRecord(odd, "Data/Interiors/Bad.dif", 0, 0, nan, 1);
    AddRecord(odd, "../outside/Hut.dif", 0, 0, one, 1);
    AddRecord(odd, "Data/Interiors/Hut.dif", 0, 0, one, 0);
    records.clear();
    EXPECT_TRUE(Read(odd, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "Data/Interiors/Hut.dif");
    EXPECT_TRUE(console.Contains("Bad.dif) skipped"));
    EXPECT_TRUE(console.Contains("is not a resource path"));
}

namespace
{
const char* const kHut = "material wall\n"
                         "material floor\n"
                         "lightmap 16 808080\n"
                         "room a 0 0 0 4 4 3\n"
                         "door a -y 1 0 2 2\n"
                         "mirror a +x 0.5\n";

class InteriorPlacementTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        std::filesystem::create_directories(std::filesystem::path(m_dir.Path()) / "Data/Interiors");
        std::filesystem::create_directories(std::filesystem::path(m_dir.Path()) / "Data/Missions");
        {
            CInteriorContent content;
            std::string error;
            ASSERT_TRUE(CInteriorDescription::Parse(kHut, content, error)) << error;
            CFileStream stream;
            const std::string path = m_dir.Path() + "/Data/Interiors/Hut.dif";
            ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeWrite));
            ASSERT_TRUE(CInteriorDescription::Write(stream, content, error)) << error;
        }
        // The list: no static actors, two huts and one missing interior, then nothing more (the
        // grass section has no reader here, so reading stops after the interiors).
        CWorldContent world;
        std::string error;
        ASSERT_TRUE(CWorldDescription::Parse("interior Data/Interiors/Hut.dif 10 0 0 terrain\n"
                                             "interior Data/Interiors/Missing.dif 20 0 0\n"
                                             "interior Data/Interiors/Hut.dif 30 0 0 scale 2 1 1\n",
                                             world, error))
            << error;
        {
            CFileStream stream;
            const std::string path = m_dir.Path() + "/Data/Missions/Huts.col";
            ASSERT_TRUE(stream.Open(path.c_str(), CFileStream::ModeWrite));
            ASSERT_TRUE(CWorldDescription::Write(stream, world));
        }
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterInteriorLoader(*gResourceManager);
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        CTextureManager::init();
        CreateSceneGraphs();
        CInteriorPlacementSection::Register();
    }
    void TearDown() override
    {
        CInteriorPlacementSection::Unregister();
        DestroySceneGraphs();
        gResourceManager->Purge();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
    }
    ClientObjectManager* AddManager(bool ghost)
    {
        auto* manager = new ClientObjectManager;
        if (ghost)
            manager->SetNetFlags(manager->GetNetFlags() | CNetObject::IsGhost);
        manager->SetFileName("Data/Missions/Huts.col");
        EXPECT_TRUE(manager->Register());
        return manager;
    }
    static CInteriorInstance* Instance(RHXi32 id)
    {
        return dynamic_cast<CInteriorInstance*>(ObjectRegistry::IdDictionary()->Find(id));
    }

    GLTestContext m_gl{16, 16};
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};
} // namespace

TEST_F(InteriorPlacementTest, aGhostListPlacesGhostInstancesInTheClientSceneAndRemovesThemOnce)
{
    ConsoleCapture console;
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    ClientObjectManager* manager = AddManager(true);
    EXPECT_GE(manager->GetSectionsRead(), 2u);
    // The missing interior made no instance (its own error says why); the two huts are there,
    // ghosts without a server CRC that took the local file's.
    EXPECT_TRUE(console.Contains("Unable to load interior: Data/Interiors/Missing.dif"));
    ASSERT_EQ(manager->GetCreatedIds().size(), 2u);
    CResourceRef file;
    file.Assign(gResourceManager->Load("Data/Interiors/Hut.dif", true));
    ASSERT_NE(file.GetEntry(), nullptr);
    const RHXu32 crc = file.GetEntry()->crc;
    std::vector<RHXi32> ids = manager->GetCreatedIds();
    const RHXf32 xs[2] = {10, 30};
    for (int i = 0; i < 2; ++i)
    {
        CInteriorInstance* hut = Instance(ids[i]);
        ASSERT_NE(hut, nullptr) << i;
        EXPECT_TRUE(hut->IsGhostObject());
        EXPECT_TRUE(hut->isClientPlaced());
        EXPECT_EQ(hut->getFileCrc(), crc);
        EXPECT_STREQ(hut->interiorFile, "Data/Interiors/Hut.dif");
        EXPECT_EQ(hut->GetTransform().GetColumn(3).x, xs[i]);
        EXPECT_EQ(hut->GetContainer(), &gClientObjectDB);
        EXPECT_EQ(hut->getSubObjects(0).size(), 1u); // its mirror
    }
    EXPECT_TRUE(Instance(ids[0])->showTerrainInside);
    EXPECT_FALSE(Instance(ids[1])->showTerrainInside);
    EXPECT_EQ(Instance(ids[1])->GetScale().x, 2.0f);
    // Removing the list deletes each hut once (the sanitizer build would catch a second time).
    manager->DeleteObject();
    for (RHXi32 id : ids)
        EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(id), nullptr);
    file.Release();
}

TEST_F(InteriorPlacementTest, aLocalListPlacesLocalInstancesThatAreNotGhosted)
{
    ClientObjectManager* manager = AddManager(false);
    ASSERT_EQ(manager->GetCreatedIds().size(), 2u);
    for (RHXi32 id : manager->GetCreatedIds())
    {
        CInteriorInstance* hut = Instance(id);
        ASSERT_NE(hut, nullptr);
        EXPECT_FALSE(hut->IsGhostObject());
        EXPECT_EQ(hut->GetNetFlags() & CNetObject::Ghostable, 0u);
    }
    manager->DeleteObject();
}

TEST_F(InteriorPlacementTest, aServerGhostStillComparesTheServersCrc)
{
    // Only the list's instances skip the comparison: a ghost from the server with a CRC of 0 fails.
    auto* ghost = new CInteriorInstance;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    ghost->interiorFile = "Data/Interiors/Hut.dif";
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    EXPECT_FALSE(ghost->Register());
    EXPECT_NE(std::strstr(CNetConn::GetLastErrorBuffer(), "does not match version on server"), nullptr);
    delete ghost;
}
