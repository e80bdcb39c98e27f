// The client's ground-colour source on the sample hut: which objects are interiors, and the
// surfaces of detail level 0 with their winding points, normals and vertex colours.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Client/ClientGroundLighting.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Network/NetConn.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "TempDir.h"

namespace
{
const char* const kHut = "Data/Interiors/SampleHut.dif";

class ClientGroundLightingTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        const std::string kept = std::string(ZEV_SOURCE_DIR) + "/content/" + kHut;
        std::ifstream in(kept, std::ios::binary);
        ASSERT_TRUE(in) << kept;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_dir.WriteFile(kHut, bytes);
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        RegisterInteriorLoader(*gResourceManager);
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        const char* names[] = {"Data"};
        gResourceManager->SetModPaths(1, names);
        CTextureManager::init();
    }
    void TearDown() override
    {
        if (m_hut)
            m_hut->DeleteObject();
        gResourceManager->Purge();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }

    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CInteriorInstance* m_hut = nullptr;
};
} // namespace

TEST_F(ClientGroundLightingTest, interiorSurfacesCarryTheirWindingsNormalsAndVertexColours)
{
    m_hut = new CInteriorInstance;
    m_hut->interiorFile = kHut;
    ASSERT_TRUE(m_hut->Register());
    CClientGroundLighting& source = ClientGroundLighting();
    EXPECT_TRUE(source.IsInteriorInstance(m_hut));
    EXPECT_FALSE(source.IsInteriorInstance(nullptr));

    const Interior& level = *m_hut->getDetailLevel(0);
    ASSERT_GT(level.surfaces.Count(), 0u);
    for (RHXu32 s = 0; s < level.surfaces.Count(); ++s)
    {
        InteriorSurfaceSample sample;
        ASSERT_TRUE(source.GetInteriorSurface(m_hut, RHXi32(s), &sample)) << s;
        const Interior::Surface& surface = level.surfaces[s];
        ASSERT_EQ(sample.pointCount, surface.windingCount);
        for (RHXu32 j = 0; j < sample.pointCount; ++j)
        {
            const CPoint3F& expected = level.points[level.windings[surface.windingStart + j]];
            EXPECT_EQ(sample.points[j].x, expected.x);
            EXPECT_EQ(sample.points[j].z, expected.z);
            ASSERT_LT(sample.windingEntries[j], sample.vertexColourCount);
        }
        EXPECT_NEAR(std::sqrt(sample.planeNormal.x * sample.planeNormal.x + sample.planeNormal.y * sample.planeNormal.y +
                              sample.planeNormal.z * sample.planeNormal.z),
                    1.0f, 1e-5f);
        ASSERT_NE(sample.vertexColours, nullptr);
        // The hut's lightmap is one flat colour: E6DCC8.
        const RHXu8* colour = sample.vertexColours + 4 * sample.windingEntries[0];
        EXPECT_EQ(colour[0], 0xE6);
        EXPECT_EQ(colour[1], 0xDC);
        EXPECT_EQ(colour[2], 0xC8);
        EXPECT_EQ(colour[3], 255);
    }
    InteriorSurfaceSample sample;
    EXPECT_FALSE(source.GetInteriorSurface(m_hut, -1, &sample));
    EXPECT_FALSE(source.GetInteriorSurface(m_hut, RHXi32(level.surfaces.Count()), &sample));
    EXPECT_FALSE(source.GetInteriorSurface(nullptr, 0, &sample));
}
