// The client's answers about the terrain block: the scene host's terrain and heights, the
// altitude readout's terrain and the ground-colour source's light map.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Client/ClientGroundLighting.h"
#include "Client/ClientSceneHost.h"
#include "Client/ShellWorldServices.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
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
