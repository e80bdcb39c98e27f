// A static actor drawn by the client scene on Mesa: the sample crate near (the fine level), far
// (the coarse level) and too far to draw, one image per traversal, the pixels of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "GLTestContext.h"
#include "RecordingLightingHost.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Actor/StaticActor.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneRoot.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "StaticActorFixture.h"

namespace
{
constexpr int kSize = 96;

// Runs the detail manager's frame around the traversal, as the client's host does.
class DetailHost : public ISceneGraphHost
{
  public:
    void BeginDetailFrame() override { gShapeDetailManager->BeginFrame(); }
    void EndDetailFrame() override { gShapeDetailManager->EndFrame(); }
};

// Counts the images the actor submits.
class CountingActor : public CStaticActor
{
  public:
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32 zone, bool modifyBase) override
    {
        const RHXu32 before = state->GetOpaqueList().Count();
        const bool result = CStaticActor::PrepareRenderImage(state, key, zone, modifyBase);
        images += static_cast<int>(state->GetOpaqueList().Count() - before);
        return result;
    }
    int images = 0;
};
} // namespace

class StaticActorDrawTest : public ::testing::Test, public StaticActorFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        gShapeDetailManager = &m_details;
        ISceneGraphHost::Set(&m_host);
        CSceneGraph::ResetFirstFrameFogSkip();
        m_graph = std::make_unique<CSceneGraph>(true);
        m_root = std::make_unique<CSceneRoot>();
        m_graph->AddObjectToScene(m_root.get());
        gClientSceneGraph = m_graph.get();
    }
    void TearDown() override
    {
        if (m_actor)
            m_actor->DeleteObject();
        gClientSceneGraph = nullptr;
        m_root.reset();
        m_graph.reset();
        ISceneGraphHost::Set(nullptr);
        ILightingHost::Set(nullptr);
        gShapeDetailManager = nullptr;
    }
    // The camera at the origin looking down +y through a narrow view (240 pixels per unit at a
    // distance of 1), cleared to black.
    void RenderFromOrigin()
    {
        m_gl.LookAlongY({0, 0, 0}, 0.2);
        m_graph->RenderScene(0xFFFFFFFFu);
    }
    // A ghost crate whose centre is on the view axis d units ahead.
    CountingActor* PlaceCrate(RHXf32 d)
    {
        if (m_actor)
            m_actor->DeleteObject();
        auto* actor = new CountingActor;
        Ghost(*actor);
        actor->ApplyTransform(Translation({0, d, -0.5f}));
        actor->SetShapeName("Data/Scene/Crate/Crate.dts");
        EXPECT_TRUE(actor->Register());
        m_actor = actor;
        return actor;
    }
    bool Lit(int x, int y) const
    {
        unsigned char rgba[4];
        m_gl.ReadPixel(x, y, rgba);
        return rgba[0] + rgba[1] + rgba[2] > 60;
    }

    GLTestContext m_gl{kSize, kSize};
    CShapeDetailManager m_details;
    DetailHost m_host;
    std::unique_ptr<CSceneGraph> m_graph;
    std::unique_ptr<CSceneRoot> m_root;
    CStaticActor* m_actor = nullptr;
};

// The crate's radius is about 0.88: 53 pixels at 4 units (the fine level needs 48), 10.6 at 20
// (the coarse level needs 8) and 5.3 at 40 (too small for either). Its front face is a metre
// wide: at 3.5 units it reaches 34 pixels either side of the centre, at 19.5 about 6.
TEST_F(StaticActorDrawTest, theCrateDrawsAtTheFineLevelNearAtTheCoarseLevelFarAndNotAtAllBeyond)
{
    CountingActor* crate = PlaceCrate(4.0f);
    ASSERT_NE(crate->GetShapeInstance(), nullptr);
    ASSERT_EQ(crate->GetSceneGraph(), m_graph.get());
    EXPECT_NEAR(crate->GetShape()->GetRadius(), 0.88f, 0.02f);
    RenderFromOrigin();
    EXPECT_EQ(crate->images, 1);
    EXPECT_EQ(crate->GetShapeInstance()->GetCurrentDetail(), 0);
    EXPECT_TRUE(Lit(48, 48));
    EXPECT_TRUE(Lit(20, 48)); // 28 pixels left of the centre: still the face
    EXPECT_FALSE(Lit(5, 48));

    crate = PlaceCrate(20.0f);
    RenderFromOrigin();
    EXPECT_EQ(crate->images, 1);
    EXPECT_EQ(crate->GetShapeInstance()->GetCurrentDetail(), 1);
    EXPECT_TRUE(Lit(48, 48));
    EXPECT_FALSE(Lit(38, 48));

    crate = PlaceCrate(40.0f);
    RenderFromOrigin();
    EXPECT_EQ(crate->images, 0);
    EXPECT_EQ(crate->GetShapeInstance()->GetCurrentDetail(), -1);
    EXPECT_FALSE(Lit(48, 48));
}

// The light manager sets GL lighting up for the crate before it is drawn and resets it after: under
// a grey light from the camera's side its front face is drawn at half its unlit colour.
TEST_F(StaticActorDrawTest, theCrateIsDrawnUnderTheLightsSetUpForIt)
{
    PlaceCrate(4.0f);
    RenderFromOrigin();
    unsigned char unlit[4];
    m_gl.ReadPixel(48, 48, unlit);
    ASSERT_GT(unlit[0] + unlit[1] + unlit[2], 150);

    RecordingLightingHost lighting;
    ILightingHost::Set(&lighting);
    RenderFromOrigin();
    EXPECT_EQ(lighting.calls, (std::vector<std::string>{"setup", "reset"}));
    ASSERT_EQ(lighting.objects.size(), 1u);
    EXPECT_EQ(lighting.objects[0], m_actor);
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHTING));
    unsigned char lit[4];
    m_gl.ReadPixel(48, 48, lit);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lit[c], unlit[c] * RecordingLightingHost::kLevel, 3) << c;
}
