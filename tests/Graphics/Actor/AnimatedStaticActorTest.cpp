// Animated static actors drawn by the client scene on Mesa: which sequence plays, a shape without
// any of the names, a shape that does not load, and the advance by the event clock in drawn frames
// only.
#include <gtest/gtest.h>

#include <memory>

#include "Common/FileStream.h"
#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/AnimatedStaticActor.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneRoot.h"
#include "Script/Library/EventQueue.h"
#include "ShapeDescription.h"
#include "StaticActorFixture.h"

namespace
{
class DetailHost : public ISceneGraphHost
{
  public:
    void BeginDetailFrame() override { gShapeDetailManager->BeginFrame(); }
    void EndDetailFrame() override { gShapeDetailManager->EndFrame(); }
};

// A wall a metre wide with the given sequences (each 40 seconds, not cyclic).
std::string Mill(std::initializer_list<const char*> sequences)
{
    std::string text = "node Root - 0 0 0\n"
                       "node Blades Root 0 0 0\n"
                       "material paint paint\n"
                       "box Wall Blades paint 0 0 0 0.5 0.1 0.5\n"
                       "detail High 8 Wall\n";
    for (const char* name : sequences)
        text += std::string("sequence ") + name + " 40\n  key\n  key\n    pose Blades 0 0 0  0 0.7071068 0 0.7071068\nend\n";
    return text;
}
} // namespace

class AnimatedStaticActorTest : public ::testing::Test, public StaticActorFixture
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
        for (CAnimatedStaticActor* actor : m_actors)
            actor->DeleteObject();
        gClientSceneGraph = nullptr;
        m_root.reset();
        m_graph.reset();
        ISceneGraphHost::Set(nullptr);
        gShapeDetailManager = nullptr;
    }
    void WriteShape(const char* name, const std::string& text)
    {
        CActorGeometry shape;
        std::string error;
        ASSERT_TRUE(CShapeDescription::Compile(text, shape, error)) << error;
        const std::filesystem::path folder = std::filesystem::path(m_dir.Path()) / "Data/Scene/Mill";
        std::filesystem::create_directories(folder);
        CFileStream out;
        ASSERT_TRUE(out.Open((folder / name).string().c_str(), CFileStream::ModeWrite));
        ASSERT_TRUE(shape.Write(out));
        out.Close();
        Rescan();
    }
    // A ghost actor whose centre is on the view axis 4 units ahead (or off to the side).
    CAnimatedStaticActor* Place(const char* shape, RHXf32 x = 0.0f)
    {
        auto* actor = new CAnimatedStaticActor;
        Ghost(*actor);
        actor->ApplyTransform(Translation({x, 4.0f, 0.0f}));
        actor->SetShapeName(shape);
        EXPECT_TRUE(actor->Register());
        m_actors.push_back(actor);
        return actor;
    }
    void Render()
    {
        m_gl.LookAlongY({0, 0, 0}, 0.2);
        m_graph->RenderScene(0xFFFFFFFFu);
    }
    RHXi32 SequenceOf(const CAnimatedStaticActor& actor, const char* name)
    {
        return CActorGeometry::FindSequenceByName(actor.GetShape(), name);
    }

    GLTestContext m_gl{64, 64};
    CShapeDetailManager m_details;
    DetailHost m_host;
    std::unique_ptr<CSceneGraph> m_graph;
    std::unique_ptr<CSceneRoot> m_root;
    std::vector<CAnimatedStaticActor*> m_actors;
};

TEST_F(AnimatedStaticActorTest, ambientIsChosenOverEffectThenEffectThenSequence01AndNoneStandsStill)
{
    WriteShape("both.dts", Mill({"effect", "ambient"}));
    WriteShape("effect.dts", Mill({"walk", "effect"}));
    WriteShape("numbered.dts", Mill({"walk", "Sequence01"}));
    WriteShape("none.dts", Mill({"walk"}));
    WriteShape("still.dts", Mill({}));
    struct Case
    {
        const char* shape;
        const char* plays; // null: no thread
    } cases[] = {{"Data/Scene/Mill/both.dts", "ambient"},
                 {"Data/Scene/Mill/effect.dts", "effect"},
                 {"Data/Scene/Mill/numbered.dts", "Sequence01"},
                 {"Data/Scene/Mill/none.dts", nullptr},
                 {"Data/Scene/Mill/still.dts", nullptr}};
    for (const Case& c : cases)
    {
        CAnimatedStaticActor* actor = Place(c.shape);
        ASSERT_NE(actor->GetShapeInstance(), nullptr) << c.shape;
        if (!c.plays)
        {
            EXPECT_EQ(actor->GetAmbientThread(), nullptr) << c.shape;
            continue;
        }
        ASSERT_NE(actor->GetAmbientThread(), nullptr) << c.shape;
        EXPECT_EQ(actor->GetAmbientThread()->GetSequence(), SequenceOf(*actor, c.plays)) << c.shape;
        EXPECT_EQ(actor->GetAmbientThread()->GetPos(), 0.0f);
        EXPECT_EQ(actor->GetAmbientThread()->GetTimeScale(), 1.0f);
    }
    // A shape that does not load: the add succeeds with the console error and no animation.
    ConsoleCapture console;
    CAnimatedStaticActor* broken = Place("Data/Scene/Mill/missing.dts");
    EXPECT_TRUE(broken->IsAdded());
    EXPECT_EQ(broken->GetAmbientThread(), nullptr);
    EXPECT_TRUE(console.Contains("Failed to add ambient animation."));
    Render();
}

TEST_F(AnimatedStaticActorTest, theThreadAdvancesByTheEventClockOnlyInDrawnFramesAndCatchesUp)
{
    WriteShape("mill.dts", Mill({"ambient"}));
    CAnimatedStaticActor* seen = Place("Data/Scene/Mill/mill.dts");
    CAnimatedStaticActor* aside = Place("Data/Scene/Mill/mill.dts", 40.0f);
    ASSERT_NE(seen->GetAmbientThread(), nullptr);
    Render();
    const RHXf32 start = seen->GetAmbientThread()->GetPos();
    const RHXf32 asideStart = aside->GetAmbientThread()->GetPos();
    AdvanceEventClockBy(2000);
    Render();
    EXPECT_NEAR(seen->GetAmbientThread()->GetPos() - start, 2.0f / 40.0f, 1e-4f);
    EXPECT_EQ(aside->GetAmbientThread()->GetPos(), asideStart) << "not drawn: not advanced";

    // Ten seconds without a drawn frame, then one: ten seconds ahead at once.
    m_graph->RemoveObjectFromScene(seen);
    const RHXf32 before = seen->GetAmbientThread()->GetPos();
    for (int i = 0; i < 10; ++i)
    {
        AdvanceEventClockBy(1000);
        Render();
    }
    EXPECT_EQ(seen->GetAmbientThread()->GetPos(), before);
    m_graph->AddObjectToScene(seen);
    Render();
    EXPECT_NEAR(seen->GetAmbientThread()->GetPos() - before, 10.0f / 40.0f, 1e-4f);

    // A new shape drops the old thread and plays the new shape's ambient sequence.
    WriteShape("mill2.dts", Mill({"walk", "ambient"}));
    seen->SetShapeName("Data/Scene/Mill/mill2.dts");
    ASSERT_NE(seen->GetAmbientThread(), nullptr);
    EXPECT_EQ(seen->GetAmbientThread()->GetSequence(), 1);
    Render();
}
