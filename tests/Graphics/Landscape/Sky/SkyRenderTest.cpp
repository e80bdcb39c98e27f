// The sky's drawing on Mesa: the fog band fading into the sky box, the thick fog that leaves only
// the top face, and the day-night cycle's GL material.
#include <gtest/gtest.h>

#include <memory>

#include "GLTestContext.h"
#include "SkyFixtures.h"
#include "SkyUpdateWriter.h"

namespace
{
constexpr int kSize = 64;

class SkyRenderTest : public SkyTest
{
  protected:
    void SetUp() override
    {
        SkyTest::SetUp();
        m_gl = std::make_unique<GLTestContext>(kSize, kSize);
    }
    void TearDown() override
    {
        SkyTest::TearDown();
        m_gl.reset();
    }
    // A ghost sky drawn untextured in green with a red fog, optionally with one fog volume.
    CSkyObject* SolidSky(bool thickFog, bool cycle = false)
    {
        SkyUpdate update;
        SkyUpdate::Initial initial;
        initial.useSkyTextures = false;
        initial.fogColor[0] = 1.0f, initial.fogColor[1] = 0.0f, initial.fogColor[2] = 0.0f;
        initial.useDaylightCycle = cycle;
        if (thickFog)
        {
            SkyUpdate::Volume volume;
            volume.visibleDistance = 150.0f;
            volume.top = 100.0f;
            initial.volumes.push_back(volume);
        }
        update.initial = initial;
        update.distances = std::make_pair(500.0f, 200.0f);
        return GhostSky(update.Bytes());
    }
    // The camera at the origin looking straight up (+z), a 90-degree view.
    void LookUp() const
    {
        GLFunctionTable& gl = GLActiveTable;
        gl.glViewport(0, 0, kSize, kSize);
        gl.glMatrixMode(GL_PROJECTION);
        gl.glLoadIdentity();
        gl.glFrustum(-1, 1, -1, 1, 1, 1000);
        gl.glMatrixMode(GL_MODELVIEW);
        gl.glLoadIdentity();
        gl.glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        gl.glDisable(GL_DEPTH_TEST);
        gl.glDisable(GL_CULL_FACE);
        gl.glClearColor(0, 0, 0, 1);
        gl.glClear(GL_COLOR_BUFFER_BIT);
    }
    std::unique_ptr<GLTestContext> m_gl;
};
} // namespace

TEST_F(SkyRenderTest, withoutFogVolumesTheBandFadesFromTheFogColourIntoTheSkyBox)
{
    ASSERT_TRUE(m_gl->Ok());
    CSkyObject* sky = SolidSky(false);
    ASSERT_NE(sky, nullptr);
    m_gl->LookAlongY();
    sky->renderSkyAt({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(sky->BandBottom(), 0.0f);
    EXPECT_FLOAT_EQ(sky->BandTop(), 60.0f);
    // High up: the sky box; just above the horizon: the fog colour; between: a mix.
    m_gl->ExpectPixels({{32, 4, {0, 255, 0, 255}}, {32, 31, {255, 0, 0, 255}}}, 24);
    unsigned char mid[4];
    m_gl->ReadPixel(32, 27, mid);
    EXPECT_GT(mid[0], 40);
    EXPECT_GT(mid[1], 40);
}

TEST_F(SkyRenderTest, aThickFogVolumeLeavesOnlyTheTopFaceUnderTheFan)
{
    ASSERT_TRUE(m_gl->Ok());
    CSkyObject* sky = SolidSky(true);
    ASSERT_NE(sky, nullptr);
    m_gl->LookAlongY();
    sky->renderSkyAt({0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(sky->BandBottom(), sky->BandLimit());
    EXPECT_GT(sky->ZenithAlpha(), 0.0f);
    EXPECT_LT(sky->ZenithAlpha(), 1.0f);
    // No side face: the horizon stays clear.
    m_gl->ExpectPixels({{32, 20, {0, 0, 0, 255}}, {10, 28, {0, 0, 0, 255}}}, 8);
    // Overhead: the top face, under the fan's fog that thickens to the ring.
    LookUp();
    sky->renderSkyAt({0.0f, 0.0f, 0.0f});
    const RHXf32 z = sky->ZenithAlpha();
    m_gl->ExpectPixels({{32, 32, {RHXu8(255 * z), RHXu8(255 * (1 - z)), 0, 255}}}, 24);
}

TEST_F(SkyRenderTest, theCyclesMaterialSetsTheEmissionAndTheResetRestoresIt)
{
    ASSERT_TRUE(m_gl->Ok());
    CSkyObject* sky = SolidSky(false, true);
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(gClientSceneGraph->GetSky(), sky);
    CDayNightCycle& cycle = DayNightCycle();
    cycle.lightColor = {0.6f, 0.3f, 0.1f, 1.0f};
    GLFunctionTable& gl = GLActiveTable;
    cycle.applyMaterial(2.0f);
    GLfloat emission[4] = {};
    gl.glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    EXPECT_FLOAT_EQ(emission[0], 1.0f);
    EXPECT_NEAR(emission[1], 0.6f, 1e-6f);
    EXPECT_NEAR(emission[2], 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(emission[3], 1.0f);
    EXPECT_TRUE(gl.glIsEnabled(GL_LIGHTING));
    cycle.resetMaterial();
    gl.glGetMaterialfv(GL_BACK, GL_EMISSION, emission);
    EXPECT_FLOAT_EQ(emission[0], 0.0f);
    EXPECT_FLOAT_EQ(emission[3], 0.0f);
    EXPECT_FALSE(gl.glIsEnabled(GL_LIGHTING));
    // Without the cycle on the scene's sky nothing is touched.
    sky->SetDaylightCycle(false, 96000);
    cycle.applyMaterial(1.0f);
    EXPECT_FALSE(gl.glIsEnabled(GL_LIGHTING));
}
