// The terrain's base pass on Mesa: the ground covers the view below the horizon over a
// contrasting clear colour, with and without the multitexture and compiled-array paths, and the
// draw leaves the GL state as it found it.
#include <gtest/gtest.h>

#include <memory>

#include "GLTestContext.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "TerrainFixtures.h"

namespace
{

constexpr int kSize = 64;

class TerrainDrawPassesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CTextureManager::init();
        TerrainRenderer::init();
        m_file = std::make_unique<CTerrainFile>();
        for (RHXi32 i = 0; i < 256 * 256; ++i)
            m_file->heights[i] = RHXu16(((i * 7) % 13) * 8); // a low ripple
        m_file->buildLevels();
    }
    void TearDown() override
    {
        gGLConfig.disableARBMultitexture = false;
        gGLConfig.disableEXTCompiledVertexArray = false;
        TerrainRenderer::shutdown();
        CTextureManager::releaseAll();
        CTextureManager::destroy();
    }
    // Draws the terrain in plain white over red from a camera 20 units above the ground looking
    // along +y, and counts the red pixels in the rows below the horizon band.
    int BackgroundBelowHorizon(RHXu32 detailTexture = 0, std::vector<int>* greens = nullptr)
    {
        const CPoint3F camera{1000.0f, 900.0f, 20.0f};
        m_gl.LookAlongY(camera);
        GLActiveTable.glClearColor(1, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        TerrainFrameSetup setup;
        setup.camera = camera;
        setup.farDistance = 500.0f;
        setup.pixelsPerUnit = GSurface::projectRadius(1.0f, 1.0f);
        setup.errorScale = 4.0f / setup.pixelsPerUnit;
        setup.detailTexture = detailTexture;
        setup.detailDistance = 400.0f;
        setup.detailS[0] = setup.detailT[1] = 1.0f / 8.0f;
        TerrainRenderer::beginFrame(*m_file, setup);
        TerrainRenderer::walkFrame();
        TerrainRenderer::drawFrame();
        int red = 0;
        for (int y = kSize / 2 + 4; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                unsigned char rgba[4];
                m_gl.ReadPixel(x, y, rgba);
                if (greens != nullptr)
                    greens->push_back(rgba[1]);
                if (rgba[0] > 200 && rgba[1] < 50)
                {
                    ++red;
                }
                else if (detailTexture == 0)
                {
                    EXPECT_GT(rgba[1], 200) << "pixel " << x << "," << y;
                }
            }
        unsigned char sky[4];
        m_gl.ReadPixel(kSize / 2, 4, sky);
        EXPECT_GT(sky[0], 200);
        EXPECT_LT(sky[1], 50) << "above the horizon the clear colour stays";
        return red;
    }

    TerrainEnvironment m_env;
    GLTestContext m_gl{kSize, kSize};
    std::unique_ptr<CTerrainFile> m_file;
};

TEST_F(TerrainDrawPassesTest, theGroundHidesTheBackgroundBelowTheHorizonOnEveryPath)
{
    EXPECT_EQ(BackgroundBelowHorizon(), 0);
    gGLConfig.disableARBMultitexture = true;
    gGLConfig.disableEXTCompiledVertexArray = true;
    EXPECT_EQ(BackgroundBelowHorizon(), 0);
}

// A black and white detail texture darkens the ground near the camera where it is black (2 x black)
// and leaves it where it is white; far away it fades to grey, which leaves the ground as it is.
TEST_F(TerrainDrawPassesTest, theDetailPassChangesTheNearGroundOnly)
{
    auto* checker = new CGraphicImage(8, 8, false, RGB);
    for (RHXu32 y = 0; y < 8; ++y)
        for (RHXu32 x = 0; x < 8; ++x)
        {
            RHXu8* p = checker->getAddress(x, y);
            p[0] = p[1] = p[2] = ((x / 4 + y / 4) % 2) ? 255 : 0;
        }
    CTextureRef detail;
    detail.set(nullptr, checker, TextureInterface, false);
    ASSERT_NE(detail.getGLName(), 0u);
    std::vector<int> plain, detailed;
    EXPECT_EQ(BackgroundBelowHorizon(0, &plain), 0);
    EXPECT_EQ(BackgroundBelowHorizon(detail.getGLName(), &detailed), 0);
    ASSERT_EQ(plain.size(), detailed.size());
    int darker = 0, unchanged = 0;
    for (size_t i = 0; i < plain.size(); ++i)
    {
        EXPECT_LE(detailed[i], plain[i] + 2);
        if (detailed[i] < plain[i] - 60)
            ++darker;
        else if (detailed[i] >= plain[i] - 2)
            ++unchanged;
    }
    EXPECT_GT(darker, int(plain.size()) / 10) << "black detail texels darken the near ground";
    EXPECT_GT(unchanged, int(plain.size()) / 10) << "white ones leave it";
}

TEST_F(TerrainDrawPassesTest, theDrawRestoresTheGLState)
{
    GLFunctionTable& gl = GLActiveTable;
    const GLenum flags[] = {GL_CULL_FACE, GL_BLEND, GL_TEXTURE_2D, GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY,
                            GL_COLOR_ARRAY};
    const GLenum values[] = {GL_FRONT_FACE, GL_BLEND_SRC, GL_BLEND_DST, GL_ACTIVE_TEXTURE_ARB,
                             GL_CLIENT_ACTIVE_TEXTURE_ARB};
    auto snapshot = [&] {
        std::vector<GLint> out;
        for (GLenum f : flags)
            out.push_back(gl.glIsEnabled(f));
        for (GLenum v : values)
        {
            GLint value = 0;
            gl.glGetIntegerv(v, &value);
            out.push_back(value);
        }
        GLint env = 0;
        gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        out.push_back(env);
        if (gl.glActiveTextureARB)
        {
            gl.glActiveTextureARB(GL_TEXTURE1_ARB);
            out.push_back(gl.glIsEnabled(GL_TEXTURE_2D));
            gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
            out.push_back(env);
            gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        }
        return out;
    };
    m_gl.LookAlongY({1000.0f, 900.0f, 20.0f});
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    const std::vector<GLint> before = snapshot();
    TerrainFrameSetup setup;
    setup.camera = {1000.0f, 900.0f, 20.0f};
    setup.farDistance = 300.0f;
    setup.errorScale = 0.01f;
    TerrainRenderer::beginFrame(*m_file, setup);
    TerrainRenderer::walkFrame();
    TerrainRenderer::drawFrame();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(gl.glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(TerrainRenderer::frameEntries(), nullptr) << "the draw ends the frame";
}

} // namespace
