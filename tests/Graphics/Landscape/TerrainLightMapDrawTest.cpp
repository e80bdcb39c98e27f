// The light map from the block to the screen on Mesa: a red-only light map tints a client block's
// ground red on both light-map paths, through the blender's decoding of the block's layout and
// through the GL light-map texture with its red and blue fields exchanged.
#include <gtest/gtest.h>

#include <algorithm>

#include "Common/FileStream.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "Graphics/Lighting/LightManagerHost.h"
#include "TerrainBlockFixture.h"

namespace
{
constexpr int kSize = 48;

class TerrainLightMapDrawTest : public TerrainBlockTest
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CTextureManager::init();
        TerrainBlockTest::SetUp();
        TerrainRenderer::init();
        // Both materials white, so the ground shows the light map alone.
        for (const char* name : {"grass.png", "rock.png"})
        {
            CGraphicImage image(16, 16, false, RGB);
            for (RHXu32 y = 0; y < 16; ++y)
                for (RHXu32 x = 0; x < 16; ++x)
                {
                    RHXu8* p = image.getAddress(x, y);
                    p[0] = p[1] = p[2] = 255;
                }
            CFileStream stream;
            ASSERT_TRUE(stream.Open((env.Root() / "Data/Missions" / name).c_str(), CFileStream::ModeWrite));
            ASSERT_TRUE(image.writePNG(stream));
        }
        env.Rescan();
        ILightingHost::Set(&LightManagerHost());
    }
    void TearDown() override
    {
        ILightingHost::Set(nullptr);
        TerrainRenderer::shutdown();
        TerrainBlockTest::TearDown();
        CTextureManager::releaseAll();
        CTextureManager::destroy();
    }

    GLTestContext m_gl{kSize, kSize};
};

TEST_F(TerrainLightMapDrawTest, aRedOnlyLightMapTintsTheGroundRedOnBothLightMapPaths)
{
    CTerrainObject* block = Ghost();
    ASSERT_NE(block, nullptr);
    SetHeights(*block, [](RHXi32, RHXi32) { return 0.0f; });
    ASSERT_NE(block->GetLightMap(), nullptr);
    auto* texels = reinterpret_cast<RHXu16*>(block->GetLightMap()->getBits());
    const RHXu16 red = terrainPackColor(1.0f, 0.0f, 0.0f);
    std::fill(texels, texels + CTerrainObject::kLightMapSize * CTerrainObject::kLightMapSize, red);
    for (bool modulate2x : {false, true})
    {
        TerrainRenderer::resetLightmapTextures(block);
        TerrainRenderer::flushCache();
        const CPoint3F camera{100.0f, 100.0f, 20.0f};
        m_gl.LookAlongY(camera);
        GLActiveTable.glClearColor(0, 0, 1, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        TerrainFrameSetup setup;
        setup.camera = camera;
        setup.farDistance = 400.0f;
        setup.pixelsPerUnit = GSurface::projectRadius(1.0f, 1.0f);
        setup.errorScale = 4.0f / setup.pixelsPerUnit;
        setup.squareSize = block->GetSquareSize();
        setup.modulate2x = modulate2x;
        if (modulate2x)
        {
            block->BuildModulate2XLightMaps();
            ASSERT_FALSE(block->GetLightMapTexture().isNull());
            setup.lightMapTexture = block->GetLightMapTexture().getGLName();
        }
        if (!gTerrain.freeTexturesMade)
            TerrainRenderer::fillFreeTextures();
        TerrainRenderer::beginFrame(*block->getFile(), setup);
        gTerrain.block = block;
        TerrainRenderer::walkFrame();
        TerrainRenderer::trimCache();
        TerrainRenderer::drawFrame();
        gTerrain.block = nullptr;
        int tinted = 0, all = 0;
        for (int y = kSize / 2 + 4; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                unsigned char p[4];
                m_gl.ReadPixel(x, y, p);
                ++all;
                tinted += p[0] > 100 && p[1] < 40 && p[2] < 40;
            }
        EXPECT_EQ(tinted, all) << (modulate2x ? "modulate 2x" : "blended light map");
    }
}

} // namespace
