// The client's answers about the terrain block: the scene host's terrain and heights, the
// altitude readout's terrain and the ground-colour source's light map.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Client/ClientGroundLighting.h"
#include "Client/ClientSceneHost.h"
#include "Client/ShellWorldServices.h"
#include "Client/TerrainPathGrid.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Network/NetConn.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
class ClientTerrainTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::filesystem::create_directories(std::filesystem::path(m_dir.Path()) / "Data");
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterTerrainLoader(*gResourceManager);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        Con::evaluate("makeTestTerrain(\"Data/hill.ter\");");
        ISceneGraphHost::Set(&ClientSceneHost());
        CreateSceneGraphs();
    }
    void TearDown() override
    {
        if (m_ghost)
            m_ghost->DeleteObject();
        DestroySceneGraphs();
        ISceneGraphHost::Set(nullptr);
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    // A ghost of the hill with the CRC the server would send.
    CTerrainObject* AddGhost()
    {
        auto* ghost = new CTerrainObject;
        ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
        ghost->SetTerrainFileName("Data/hill.ter");
        RHXu32 crc = 0;
        EXPECT_TRUE(gResourceManager->GetFileCRC("Data/hill.ter", crc, CResourceManager::kLoadCrcInitial));
        ghost->SetFileCrc(crc);
        if (!ghost->Register())
        {
            delete ghost;
            return nullptr;
        }
        m_ghost = ghost;
        return ghost;
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CTerrainObject* m_ghost = nullptr;
};
} // namespace

TEST_F(ClientTerrainTest, aGhostedTerrainBecomesTheScenesTerrainAndAnswersHeightsAltitudeAndGroundLight)
{
    ASSERT_NE(gClientSceneGraph, nullptr);
    EXPECT_EQ(ShellWorldServices().ClientTerrain(), nullptr);
    CTerrainObject* ghost = AddGhost();
    ASSERT_NE(ghost, nullptr) << CNetConn::GetLastError();
    EXPECT_EQ(gClientSceneGraph->GetTerrain(), ghost);

    ISceneGraphHost& host = ISceneGraphHost::Get();
    RHXf32 h = 0;
    // Terrain object space is terrain-local: vertex (64, 64) is the peak.
    ASSERT_TRUE(host.GetTerrainHeight(ghost, 64 * 8.0f, 64 * 8.0f, &h));
    EXPECT_FLOAT_EQ(h, 625.0f);
    RHXu16 lo = 1, hi = 0;
    ASSERT_TRUE(host.GetTerrainHeightRange(ghost, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 20000);
    EXPECT_FALSE(host.IsTerrainObject(nullptr));

    CAltitudeTerrain* terrain = ShellWorldServices().ClientTerrain();
    ASSERT_NE(terrain, nullptr);
    const CPoint3F local = terrain->GetWorldToObject().MulP(CPoint3F{-512.0f, -512.0f, 0.0f});
    ASSERT_TRUE(terrain->GetHeight(local.x, local.y, h));
    EXPECT_FLOAT_EQ(h, 625.0f);

    const CGraphicImage* lightMap = nullptr;
    RHXf32 squareSize = 0;
    CPoint3F position;
    ASSERT_TRUE(ClientGroundLighting().GetTerrainLightMap(ghost, &lightMap, &squareSize, &position));
    EXPECT_EQ(lightMap, ghost->GetLightMap());
    EXPECT_EQ(squareSize, 8.0f);
    EXPECT_EQ(position.x, -1024.0f);
    EXPECT_FALSE(ClientGroundLighting().IsInteriorInstance(ghost));

    ghost->DeleteObject();
    m_ghost = nullptr;
    EXPECT_EQ(gClientSceneGraph->GetTerrain(), nullptr);
    EXPECT_EQ(ShellWorldServices().ClientTerrain(), nullptr);
}

TEST_F(ClientTerrainTest, thePathFindersGridIsTheGhostedTerrainsSquaresAndFlags)
{
    CTerrainPathGrid grid;
    EXPECT_FALSE(grid.IsAvailable());
    CTerrainObject* terrain = AddGhost();
    ASSERT_NE(terrain, nullptr);
    ASSERT_TRUE(grid.IsAvailable());
    EXPECT_EQ(grid.GetSquareSize(), 8);
    CAIPath::SetTerrain(&grid);
    CAIPath path;
    // World 0 is vertex 128: the block is centred on the origin.
    EXPECT_EQ(path.WorldToCell({1, 1, 0}), (CAIPath::Cell{128, 128}));
    const CPoint3F centre = path.CellToWorld(128, 128);
    EXPECT_FLOAT_EQ(centre.x, 4.0f);
    EXPECT_FLOAT_EQ(centre.y, 4.0f);
    const TerrainLevelEntry& entry = terrain->getFile()->levelEntry(0, 130, 128);
    EXPECT_EQ(grid.GetGridRecord(130, 128).height0, entry.minHeight);
    EXPECT_FALSE(path.IsCellBlocked(130, 128));
    terrain->getFile()->levelEntry(0, 130, 128).flags |= TerrainFlags::kBlocked;
    EXPECT_TRUE(path.IsCellBlocked(130, 128));
    EXPECT_TRUE(path.IsAreaBlocked({17, 1, 0}));
    terrain->getFile()->levelEntry(0, 130, 128).flags &= ~TerrainFlags::kBlocked;
    // Gone with its block: every cell a wall and no search.
    m_ghost->DeleteObject();
    m_ghost = nullptr;
    EXPECT_FALSE(grid.IsAvailable());
    EXPECT_TRUE(path.IsCellBlocked(10, 10));
    EXPECT_FALSE(path.SearchGrid({1, 1, 0}, {2, 2, 0}));
    CAIPath::SetTerrain(nullptr);
}

TEST_F(ClientTerrainTest, theSceneHostCastsRaysThroughTheTerrainAndTheHillHidesWhatLiesBehindIt)
{
    CTerrainObject* ghost = AddGhost();
    ASSERT_NE(ghost, nullptr) << CNetConn::GetLastError();
    ISceneGraphHost& host = ISceneGraphHost::Get();
    // Terrain-local points: through the peak at (512, 512), and above it.
    EXPECT_TRUE(host.CastTerrainRay(ghost, {12.0f, 512.0f, 300.0f}, {1012.0f, 512.0f, 300.0f}));
    EXPECT_FALSE(host.CastTerrainRay(ghost, {12.0f, 512.0f, 700.0f}, {1012.0f, 512.0f, 640.0f}));
    EXPECT_FALSE(host.CastTerrainRay(nullptr, {12.0f, 512.0f, 300.0f}, {1012.0f, 512.0f, 300.0f}));

    // A crate on the flat ground beyond the hill, seen from the flat ground before it: hidden; the
    // same crate on the near side: not.
    const CPoint3F camera = ghost->GetWorldPosition() + CPoint3F{12.0f, 512.0f, 5.0f};
    for (const auto& [x, hidden] : {std::pair{1012.0f, true}, std::pair{100.0f, false}})
    {
        CRenderableObject crate;
        crate.SetObjectBox({{-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 2.0f}});
        CMatrixF at;
        at.Identity();
        RHXf32 ground = 0.0f;
        ASSERT_TRUE(ghost->getHeight(x, 512.0f, &ground));
        at.SetColumn(3, ghost->GetWorldPosition() + CPoint3F{x, 512.0f, ground});
        crate.ApplyTransform(at);
        EXPECT_EQ(IsHiddenByTerrain(ghost, &crate, camera), hidden) << x;
    }
}
