// The lava overlay: the grid of a window's shape, the camera offsets of its texture coordinates,
// and on Mesa the two half-alpha passes over a cleared frame with the drawing state put back.
#include <gtest/gtest.h>

#include <cmath>

#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/Effects/LavaOverlay.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"

namespace
{
TEST(LavaOverlayGridTest, theWholeNumberAspectGivesTheColumnsAndAPortraitWindowNone)
{
    struct Case
    {
        RHXi32 width, height, aspect, columns;
    };
    const Case cases[] = {{1024, 768, 1, 50}, {1920, 800, 2, 100}, {768, 1024, 0, 0}, {1599, 800, 1, 50},
                          {3000, 1000, 3, 150}, {640, 0, 0, 0}};
    for (const Case& c : cases)
    {
        const LavaOverlayGrid grid = ComputeLavaOverlayGrid(c.width, c.height);
        EXPECT_EQ(grid.rows, 50) << c.width << "x" << c.height;
        EXPECT_EQ(grid.aspect, c.aspect) << c.width << "x" << c.height;
        EXPECT_EQ(grid.columns, c.columns) << c.width << "x" << c.height;
    }
}

TEST(LavaOverlayGridTest, thePhasesFollowTheClockAndTheOffsetsTheCameraHeadingAndPitch)
{
    // No camera: no offsets. At 1000 ms phase 1 is 2 and phase 2 is 0.025.
    LavaOverlayFrame frame = ComputeLavaOverlayFrame(1024, 768, 1000, nullptr);
    EXPECT_FLOAT_EQ(frame.phase1, 2.0f);
    EXPECT_FLOAT_EQ(frame.phase2, 0.025f);
    EXPECT_EQ(frame.yawOffset, 0.0f);
    EXPECT_EQ(frame.pitchOffset, 0.0f);
    // The corner texel of the grid: s = t = phase 2 + 0.02 sin(phase 1).
    RHXf32 s = 0.0f, t = 0.0f;
    LavaOverlayTexCoord(frame, 0, 0, s, t);
    EXPECT_NEAR(s, 0.025f + 0.02f * std::sin(2.0f), 1e-6f);
    EXPECT_NEAR(t, s, 1e-6f);
    // The far column of a 1:1 grid is s = 1 (one period further along the ripple).
    LavaOverlayTexCoord(frame, 49, 49, s, t);
    EXPECT_NEAR(s, 1.0f + 0.025f + 0.02f * std::sin(2.0f), 1e-5f);

    // Second row (1, 0, 1) / sqrt 2: heading pi/2 (yaw offset 1), pitch pi/4 (pitch offset 1); a
    // row pointing down gives the negative pitch, and a heading west is taken in [0, 2 pi).
    struct Case
    {
        CPoint3F row;
        RHXf32 yaw, pitch;
    };
    const Case cases[] = {{{1, 0, 1}, 1.0f, 1.0f}, {{0, 1, -1}, 0.0f, -1.0f}, {{-1, 0, 0}, 3.0f, 0.0f}};
    for (const Case& c : cases)
    {
        CMatrixF camera;
        camera.Identity();
        camera.m[4] = c.row.x, camera.m[5] = c.row.y, camera.m[6] = c.row.z;
        frame = ComputeLavaOverlayFrame(1024, 768, 0, &camera);
        EXPECT_NEAR(frame.yawOffset, c.yaw, 1e-5f) << c.row.x << " " << c.row.y << " " << c.row.z;
        EXPECT_NEAR(frame.pitchOffset, c.pitch, 1e-5f) << c.row.x << " " << c.row.y << " " << c.row.z;
    }
}

class LavaOverlayRenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        CTextureManager::init();
    }
    void TearDown() override
    {
        m_first.release();
        m_second.release();
        CTextureManager::destroy();
        CStringTable::Destroy();
    }
    static void Fill(CTextureRef& texture, const char* name, RHXu8 r, RHXu8 g, RHXu8 b)
    {
        auto* image = new CGraphicImage(8, 8, false, RGBA);
        for (RHXu32 i = 0; i < image->getByteSize(); i += 4)
        {
            image->getBits()[i] = r;
            image->getBits()[i + 1] = g;
            image->getBits()[i + 2] = b;
            image->getBits()[i + 3] = 255;
        }
        texture.set(name, image, 4, false);
    }
    void Clear()
    {
        GLFunctionTable& gl = GLActiveTable;
        gl.glViewport(0, 0, m_gl.Width(), m_gl.Height());
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glDisable(GL_LIGHTING);
        gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }

    GLTestContext m_gl{64, 32};
    CTextureRef m_first;
    CTextureRef m_second;
};

TEST_F(LavaOverlayRenderTest, twoHalfAlphaPassesTintTheFrameAndTheStateIsPutBack)
{
    Fill(m_first, "lavaRed", 255, 0, 0);
    Fill(m_second, "lavaBlue", 0, 0, 255);
    Clear();
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glTranslatef(3.0f, 0.0f, 0.0f);
    RenderLavaOverlay(m_first, m_second);
    // Red at half over black, then blue at half over that: (64, 0, 128) over the whole window.
    m_gl.ExpectPixels({{0, 0, {64, 0, 128, 255}}, {32, 16, {64, 0, 128, 255}}, {63, 31, {64, 0, 128, 255}}}, 3);

    GLboolean depthMask = GL_FALSE;
    gl.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_EQ(depthMask, GL_TRUE);
    EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
    EXPECT_FALSE(gl.glIsEnabled(GL_TEXTURE_2D));
    GLint env = 0;
    gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_REPLACE);
    GLfloat modelview[16] = {};
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 3.0f) << "the model-view matrix is restored";
}

TEST_F(LavaOverlayRenderTest, aPortraitViewportDrawsNoGrid)
{
    Fill(m_first, "lavaRed", 255, 0, 0);
    Fill(m_second, "lavaBlue", 0, 0, 255);
    Clear();
    GLActiveTable.glViewport(0, 0, 16, 32);
    RenderLavaOverlay(m_first, m_second);
    m_gl.ExpectPixels({{8, 16, {0, 0, 0, 255}}, {40, 16, {0, 0, 0, 255}}}, 0);
}
} // namespace
