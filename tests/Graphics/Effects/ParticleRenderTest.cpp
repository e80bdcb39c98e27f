// Particle drawing: the quad geometry of billboards (spin) and oriented particles, and on Mesa
// the two blend modes over a grey background, a billboard seen from two directions and the lit
// path tinting a particle under a red light.
#include <gtest/gtest.h>

#include <cmath>

#include "GLTestContext.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/SceneGraph.h"
#include "ParticleTestSupport.h"

using namespace ParticleTesting;

namespace
{
const CPoint3F kZero{0.0f, 0.0f, 0.0f};
const CPoint3F kUp{0.0f, 0.0f, 1.0f};

class ParticleRenderTest : public ParticleFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        ParticleFixture::SetUp();
        gLightManagerPreferences = CLightManagerPreferences{};
    }
    void TearDown() override
    {
        gLightManagerPreferences = CLightManagerPreferences{};
        ParticleFixture::TearDown();
    }
    // An emitter holding one resting particle of the colour and size at the point.
    ParticleEmitter* OneParticle(const std::string& name, const CColorF& colour, RHXf32 size, const CPoint3F& at,
                                 bool invAlpha = false, bool orient = false, bool lit = false)
    {
        RepositoryRecord r;
        r.name = name;
        r.velocity = 0.0f;
        r.orient = orient ? 1 : 0;
        r.orientOnVelocity = 0;
        ParticleRecord& p = r.particles[0];
        p.lifetime = 100000;
        p.invAlpha = invAlpha ? 1 : 0;
        for (int k = 0; k < 4; ++k)
        {
            p.colours[k * 4] = colour.r, p.colours[k * 4 + 1] = colour.g, p.colours[k * 4 + 2] = colour.b;
            p.colours[k * 4 + 3] = colour.a;
            p.sizes[k] = size;
        }
        Append(File({r}));
        ParticleRepositoryRecord* record = ParticleRepository::Find(name.c_str());
        if (!record)
            return nullptr;
        record->emitterData.GetParticles()[0]->allowLighting = lit;
        ParticleEmitter* emitter = Emitter(&record->emitterData);
        emitter->EmitParticles(at, at, kUp, kZero, 100);
        emitter->AdvanceTime(0.001f); // takes its colour and size from the keys
        return emitter;
    }
    // Camera 5 behind the origin looking down +y over a grey background.
    void View(const CMatrixF* view = nullptr)
    {
        m_gl.LookAlongY({0.0f, -5.0f, 0.0f});
        if (view)
            GSurface::setWorldMatrix(*view);
        GLActiveTable.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    }

    GLTestContext m_gl{64, 64};
};
} // namespace

TEST_F(ParticleRenderTest, aSpinOf90DegreesPerSecondTurnsTheBillboardAQuarterAfter1000ms)
{
    ParticleEmitter* emitter = OneParticle("Spin", {1, 1, 1, 1}, 2.0f, kZero);
    ASSERT_NE(emitter, nullptr);
    Particle p{};
    p.size = 2.0f;
    p.spinSpeed = 90.0f;
    CMatrixF basis;
    basis.Identity();
    CPoint3F still[4], turned[4];
    RHXf32 tex[8];
    ASSERT_TRUE(emitter->ParticleQuad(&p, basis, kZero, still, tex));
    EXPECT_EQ(tex[0], 0.0f);
    EXPECT_EQ(tex[1], 1.0f);
    EXPECT_FLOAT_EQ(still[0].x, -1.0f);
    EXPECT_FLOAT_EQ(still[0].z, -1.0f);
    p.age = 1000;
    ASSERT_TRUE(emitter->ParticleQuad(&p, basis, kZero, turned, tex));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(turned[i].x, still[(i + 1) % 4].x, 1e-4f) << i;
        EXPECT_NEAR(turned[i].z, still[(i + 1) % 4].z, 1e-4f) << i;
    }
}

TEST_F(ParticleRenderTest, anOrientedParticleStretchesAlongItsVelocityAndASlowOneIsNotDrawn)
{
    RepositoryRecord r;
    r.name = "Streak";
    r.orient = 1;
    r.orientOnVelocity = 1;
    Load(File({r}));
    ParticleEmitter* emitter = Emitter(&ParticleRepository::Find("Streak")->emitterData);
    Particle p{};
    p.size = 2.0f;
    p.velocity = {3.0f, 0.0f, 3.0f};
    CMatrixF unused;
    unused.Identity();
    const CPoint3F camera{0.0f, -5.0f, 0.0f};
    CPoint3F c[4];
    RHXf32 tex[8];
    ASSERT_TRUE(emitter->ParticleQuad(&p, unused, camera, c, tex));
    const CPoint3F along = c[2] - c[1];
    const RHXf32 k = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(along.x, 2.0f * k, 1e-5f) << "from a to b: the velocity's direction, size long";
    EXPECT_NEAR(along.z, 2.0f * k, 1e-5f);
    const CPoint3F across = c[0] - c[1];
    EXPECT_NEAR(CPoint3F::Dot(across, p.velocity), 0.0f, 1e-5f);
    EXPECT_NEAR(across.y, 0.0f, 1e-5f) << "across the line of sight";
    EXPECT_NEAR(across.Magnitude(), 2.0f, 1e-5f);
    p.velocity = {0.005f, 0.0f, 0.0f};
    EXPECT_FALSE(emitter->ParticleQuad(&p, unused, camera, c, tex));
}

TEST_F(ParticleRenderTest, additiveAndInverseAlphaParticlesBlendOverGrey)
{
    ParticleEmitter* additive = OneParticle("Add", {0.25f, 0.0f, 0.0f, 1.0f}, 1.0f, {-2.0f, 0.0f, 0.0f});
    ParticleEmitter* blended = OneParticle("Alpha", {1.0f, 0.0f, 0.0f, 0.5f}, 1.0f, {2.0f, 0.0f, 0.0f}, true);
    ASSERT_NE(additive, nullptr);
    ASSERT_NE(blended, nullptr);
    View();
    additive->RenderObject(nullptr, nullptr);
    blended->RenderObject(nullptr, nullptr);
    m_gl.ExpectPixels({{19, 32, {191, 128, 128, 255}}, {45, 32, {191, 64, 64, 255}}, {32, 32, {128, 128, 128, 255}}},
                      3);
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
    GLboolean depthWrites = GL_FALSE;
    GLActiveTable.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE) << "restored";
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_BLEND));
}

TEST_F(ParticleRenderTest, aBillboardFacesTheCameraFromTwoDirections)
{
    ParticleEmitter* emitter = OneParticle("Face", {0.5f, 0.5f, 0.0f, 1.0f}, 2.0f, kZero);
    ASSERT_NE(emitter, nullptr);
    // Looking down +y from (0, -5, 0), then down +x from (-5, 0, 0).
    CMatrixF alongX;
    alongX.Identity();
    alongX.m[0] = 0.0f, alongX.m[1] = -1.0f, alongX.m[2] = 0.0f, alongX.m[3] = 0.0f;
    alongX.m[4] = 1.0f, alongX.m[5] = 0.0f, alongX.m[6] = 0.0f, alongX.m[7] = 5.0f;
    for (const CMatrixF* view : {static_cast<const CMatrixF*>(nullptr), static_cast<const CMatrixF*>(&alongX)})
    {
        View(view);
        emitter->RenderObject(nullptr, nullptr);
        // Half width 1 at distance 5: 6.4 pixels either side of the centre, in both directions.
        m_gl.ExpectPixels({{32, 32, {255, 255, 128, 255}},
                           {36, 32, {255, 255, 128, 255}},
                           {32, 27, {255, 255, 128, 255}},
                           {42, 32, {128, 128, 128, 255}},
                           {32, 22, {128, 128, 128, 255}}},
                          3);
    }
}

TEST_F(ParticleRenderTest, theLitPathTintsTheParticleWithARedLight)
{
    ParticleEmitter* emitter = OneParticle("Lit", {1.0f, 1.0f, 1.0f, 1.0f}, 2.0f, kZero, false, false, true);
    ASSERT_NE(emitter, nullptr);
    CSceneGraph graph(true);
    CLightManager manager;
    graph.SetLightManager(&manager);
    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    sun.direction = {0.0f, 0.0f, -1.0f}; // onto the particle's upward normal
    sun.color = {1.0f, 0.0f, 0.0f, 1.0f};
    sun.ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    manager.setSunLight(&sun);
    CSceneGraph* saved = gClientSceneGraph;
    gClientSceneGraph = &graph;
    View();
    emitter->RenderObject(nullptr, nullptr);
    unsigned char lit[4];
    m_gl.ReadPixel(32, 32, lit);
    // Switched off, the same particle draws in its own white.
    gLightManagerPreferences.dynamicParticleSystemLighting = false;
    View();
    emitter->RenderObject(nullptr, nullptr);
    unsigned char plain[4];
    m_gl.ReadPixel(32, 32, plain);
    gClientSceneGraph = saved;
    graph.SetLightManager(nullptr);
    EXPECT_GT(lit[0], 200);
    EXPECT_LT(lit[1], 150) << "red light: green and blue drop";
    EXPECT_LT(lit[2], 150);
    EXPECT_GT(plain[1], 240);
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(GLActiveTable.glGetError(), GLenum(GL_NO_ERROR));
}
