// The light manager on Mesa: the GL light parameters each model loads, the eight-light limit, the
// reset that leaves lighting off, the 2x modulate combiner, and the pixels of a face lit by a sun
// and by the stand-in for a missing one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "GLTestContext.h"
#include "Graphics/Lighting/LightingModel.h"
#include "LightingTestObjects.h"

namespace
{
const CBox3F kUnitBox{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};

class LightManagerGL : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.Ok());
        GLActiveTable.glMatrixMode(GL_MODELVIEW);
        GLActiveTable.glLoadIdentity();
        object.hasGround = false; // no synthetic light unless a test asks for it
    }
    void TearDown() override { manager.resetGLLights(); }
    std::vector<RHXf32> Light(RHXu32 index, GLenum name, int count)
    {
        std::vector<RHXf32> v(4, -99.0f);
        GLActiveTable.glGetLightfv(GL_LIGHT0 + index, name, v.data());
        v.resize(std::size_t(count));
        return v;
    }
    static void ExpectNear(const std::vector<RHXf32>& got, const std::vector<RHXf32>& want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
    }

    GLTestContext gl{32, 32};
    LightingEnvironment env;
    CLightManager manager;
    LitBox object{kUnitBox};
};
} // namespace

TEST_F(LightManagerGL, eachModelLoadsItsCoefficientsIntoTheGLLight)
{
    for (RHXu32 i = 0; i < qlLightingModel::getCount(); ++i)
    {
        SCOPED_TRACE(qlLightingModel::getName(i));
        CLightInfo light = MakePointLight({0.5f, 0.0f, 1.5f}, 0.0f, 10.0f);
        light.color = {0.5f, 0.25f, 1.0f, 1.0f};
        light.lightingModelName = qlLightingModel::getName(i);
        manager.registeredLights.Clear();
        manager.addLight(&light);
        manager.setupGLLighting(&object);
        ASSERT_EQ(manager.getBestLightList().Count(), 1u);
        EXPECT_TRUE(GLActiveTable.glIsEnabled(GL_LIGHTING));
        EXPECT_TRUE(GLActiveTable.glIsEnabled(GL_LIGHT0));
        EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHT1));
        qlLightingModel* model = qlLightingModel::get(i);
        model->setLight(&light);
        const CPoint3F k = model->getAttenuation();
        model->reset();
        ExpectNear(Light(0, GL_POSITION, 4), {0.5f, 0.0f, 1.5f, 1.0f});
        ExpectNear(Light(0, GL_DIFFUSE, 4), {0.5f, 0.25f, 1.0f, 1.0f});
        ExpectNear(Light(0, GL_AMBIENT, 4), {0.0f, 0.0f, 0.0f, 0.0f});
        ExpectNear(Light(0, GL_CONSTANT_ATTENUATION, 1), {k.x});
        ExpectNear(Light(0, GL_LINEAR_ATTENUATION, 1), {k.y});
        ExpectNear(Light(0, GL_QUADRATIC_ATTENUATION, 1), {k.z});
        ExpectNear(Light(0, GL_SPOT_CUTOFF, 1), {180.0f});
        manager.resetGLLights();
    }
}

TEST_F(LightManagerGL, spotAndVectorLightsLoadTheirConeAndDirection)
{
    CLightInfo spot = MakePointLight({0.0f, 0.0f, 4.0f}, 1.0f, 10.0f);
    spot.type = CLightInfo::SpotLight;
    spot.spotAngle = 50.0f;
    spot.direction = {0.0f, 0.0f, 1.0f};
    spot.spotPlane = {0.0f, 0.0f, -1.0f, 4.0f}; // the object lies in front of the plane
    manager.addLight(&spot);
    manager.setupGLLighting(&object);
    ASSERT_EQ(manager.getBestLightList().Count(), 1u);
    ExpectNear(Light(0, GL_SPOT_CUTOFF, 1), {25.0f});
    ExpectNear(Light(0, GL_SPOT_DIRECTION, 3), {0.0f, 0.0f, -1.0f});
    manager.resetGLLights();

    // A vector light: the reversed direction with w 0, and a diffuse lessened by its ambient.
    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    sun.direction = {0.0f, 0.6f, -0.8f};
    sun.color = {0.8f, 0.8f, 0.4f, 1.0f};
    sun.ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    manager.registeredLights.Clear();
    manager.addLight(&sun);
    manager.setupGLLighting(&object);
    ExpectNear(Light(0, GL_POSITION, 4), {0.0f, -0.6f, 0.8f, 0.0f});
    ExpectNear(Light(0, GL_DIFFUSE, 4), {0.56f, 0.56f, 0.28f, 1.0f});
    ExpectNear(Light(0, GL_AMBIENT, 4), {0.3f, 0.3f, 0.3f, 1.0f});
    ExpectNear(Light(0, GL_LINEAR_ATTENUATION, 1), {1.0f});
    ExpectNear(Light(0, GL_SPOT_CUTOFF, 1), {180.0f});
}

TEST_F(LightManagerGL, atMostEightOfTheSelectedLightsAreLoadedAndTheResetTurnsThemOff)
{
    std::vector<CLightInfo> lights;
    lights.reserve(11);
    for (int i = 0; i < 11; ++i)
        lights.push_back(MakePointLight({0.0f, 0.0f, 3.0f}, 0.1f + 0.05f * RHXf32(i)));
    for (CLightInfo& light : lights)
        manager.addLight(&light);
    manager.setupGLLighting(&object);
    EXPECT_EQ(manager.getBestLightList().Count(), 10u);
    for (RHXu32 i = 0; i < 8; ++i)
        EXPECT_TRUE(GLActiveTable.glIsEnabled(GL_LIGHT0 + i)) << i;
    // The brightest first.
    ExpectNear(Light(0, GL_DIFFUSE, 1), {0.6f});
    GLint maxLights = 8;
    GLActiveTable.glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    if (maxLights > 8)
    {
        EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHT0 + 8));
    }

    manager.resetGLLights();
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHTING));
    for (RHXu32 i = 0; i < 8; ++i)
        EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHT0 + i)) << i;
    EXPECT_EQ(manager.getBestLightList().Count(), 0u);
    EXPECT_EQ(manager.getObjectZone(0), -2);
    for (GLenum face : {GLenum(GL_FRONT), GLenum(GL_BACK)})
    {
        RHXf32 ambient[4] = {-1, -1, -1, -1};
        RHXf32 diffuse[4] = {-1, -1, -1, -1};
        GLActiveTable.glGetMaterialfv(face, GL_AMBIENT, ambient);
        GLActiveTable.glGetMaterialfv(face, GL_DIFFUSE, diffuse);
        ExpectNear({ambient, ambient + 4}, {0.0f, 0.0f, 0.0f, 0.0f});
        ExpectNear({diffuse, diffuse + 4}, {1.0f, 1.0f, 1.0f, 1.0f});
    }
}

TEST_F(LightManagerGL, modulate2XSetsTheDoublingCombinerAndItsResetReplaces)
{
    ASSERT_TRUE(gGLExtensionFlags.hasMultitexture);
    CLightManager::setupModulate2X();
    GLint mode = 0;
    GLfloat scale = 0.0f;
    GLActiveTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    GLActiveTable.glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
    EXPECT_EQ(mode, GL_COMBINE_ARB);
    EXPECT_FLOAT_EQ(scale, 2.0f);
    GLint source = 0;
    GLActiveTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA_ARB, &source);
    EXPECT_EQ(source, GL_PREVIOUS_ARB);
    CLightManager::resetModulate2X();
    GLActiveTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    GLActiveTable.glGetTexEnvfv(GL_TEXTURE_ENV, GL_RGB_SCALE_ARB, &scale);
    EXPECT_EQ(mode, GL_REPLACE);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    EXPECT_TRUE(CLightManager::useDetailMaps());
    gLightManagerPreferences.interiorDetailMaps = false;
    EXPECT_FALSE(CLightManager::useDetailMaps());
    gGLConfig.disableARBMultitexture = true;
    EXPECT_FALSE(CLightManager::useBlendedTerrainDynamicLighting());
    gGLConfig.disableARBMultitexture = false;
    EXPECT_TRUE(CLightManager::useBlendedTerrainDynamicLighting());
}

TEST_F(LightManagerGL, anOutdoorObjectIsLitByTheSunOrByTheStandInForAMissingOne)
{
    object.hasGround = true; // black ground: the synthetic light is the sun alone
    object.SetZones({0});
    auto drawFace = [&] {
        gl.LookAlongY();
        manager.setupGLLighting(&object);
        // A face 2 ahead whose normal looks back at the camera.
        GLActiveTable.glBegin(GL_QUADS);
        GLActiveTable.glNormal3f(0.0f, -1.0f, 0.0f);
        GLActiveTable.glVertex3f(-1.0f, 2.0f, -1.0f);
        GLActiveTable.glVertex3f(1.0f, 2.0f, -1.0f);
        GLActiveTable.glVertex3f(1.0f, 2.0f, 1.0f);
        GLActiveTable.glVertex3f(-1.0f, 2.0f, 1.0f);
        GLActiveTable.glEnd();
        manager.resetGLLights();
    };

    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    sun.direction = {0.0f, 1.0f, 0.0f}; // travelling away from the camera, onto the face
    sun.color = {0.5f, 0.25f, 1.0f, 1.0f};
    manager.setSunLight(&sun);
    drawFace();
    gl.ExpectPixels({{16, 16, {128, 64, 255, 255}}}, 3);

    // No sun: the stand-in lights the face from above and behind the camera.
    manager.setSunLight(nullptr);
    drawFace();
    const CPoint3F towards = -CLightManager::getDefaultLight().direction;
    const RHXf32 lambert = std::max(0.0f, CPoint3F::Dot(towards, {0.0f, -1.0f, 0.0f}));
    const int expected = int(std::lround(255.0f * lambert));
    ASSERT_GT(expected, 100);
    gl.ExpectPixels({{16, 16, {RHXu8(expected), RHXu8(expected), RHXu8(expected), 255}}}, 3);
}
