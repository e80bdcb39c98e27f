// The scene render on Mesa: the visible-distance setting, the first-frame fog skip, the order of
// the frame's steps, culling by distance, terrain occlusion, zone managers narrowing the view,
// portal views three levels deep, and the pixels of a small scene.
#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"
#include "SceneGraphTestObjects.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
constexpr int kSize = 64;

// Draws the front face (its smallest y) of its world box in its colour.
class ColouredBox : public ImageBox
{
  public:
    ColouredBox(const CBox3F& box, CColorI colour, std::vector<std::string>* calls = nullptr)
        : ImageBox(1u, box), colour(colour), calls(calls)
    {
    }
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32 zone, bool modifyBase) override
    {
        if (calls)
            calls->push_back("prepare");
        return ImageBox::PrepareRenderImage(state, key, zone, modifyBase);
    }
    void RenderObject(CSceneTraversalState*, CSceneGraphState*) override
    {
        if (calls)
            calls->push_back("draw");
        const CBox3F& b = GetWorldBox();
        GLActiveTable.glDisable(GL_CULL_FACE);
        GLActiveTable.glDisable(GL_TEXTURE_2D);
        GLActiveTable.glDisable(GL_BLEND);
        GLActiveTable.glColor4ub(colour.r, colour.g, colour.b, 255);
        GLActiveTable.glBegin(GL_QUADS);
        GLActiveTable.glVertex3f(b.min.x, b.min.y, b.min.z);
        GLActiveTable.glVertex3f(b.max.x, b.min.y, b.min.z);
        GLActiveTable.glVertex3f(b.max.x, b.min.y, b.max.z);
        GLActiveTable.glVertex3f(b.min.x, b.min.y, b.max.z);
        GLActiveTable.glEnd();
    }
    CColorI colour;
    std::vector<std::string>* calls;
};

// One state a mirror saw while it prepared.
struct SeenState
{
    int depth;
    RHXf64 farPlane;
    RHXf32 visibleDistance;
    RHXf32 fogDistance;
    bool flip;
};

// A mirror that asks for a portal view in every view that sees it; its portal frustum is the
// zone's, or empty when told so.
class TestMirror : public ImageBox
{
  public:
    explicit TestMirror(const CBox3F& box) : ImageBox(1u, box) {}
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32, bool) override
    {
        if (m_lastTraversalState == state && m_lastStateKey == key)
            return false;
        m_lastTraversalState = state;
        m_lastStateKey = key;
        int depth = 1;
        for (CSceneTraversalState* s = state->GetParent(); s; s = s->GetParent())
            ++depth;
        seen.push_back({depth, state->GetFar(), state->GetVisibleDistance(), state->GetFogDistance(), state->GetFlip()});
        if (state->IsObjectRendered(this))
            state->AddPortalView(this, 3, 0, {0, 1, 10}, true);
        return false;
    }
    void TransformPortalPosition(RHXu32, CPoint3F*) override {}
    void TransformPortalModelview(RHXu32, const CMatrixF& in, CMatrixF* out) override { *out = in; }
    bool ComputePortalFrustum(RHXu32, const RHXf64* oldFrustum, RHXf64, RHXf64, const RHXi32* oldViewport,
                              RHXf64* frustum, RHXi32* viewport, bool) override
    {
        for (int i = 0; i < 4; ++i)
        {
            frustum[i] = oldFrustum[i];
            viewport[i] = oldViewport[i];
        }
        return !empty;
    }
    void OpenPortal(RHXu32, CSceneTraversalState*, CSceneTraversalState*) override { ++opened; }
    void ClosePortal(RHXu32, CSceneTraversalState*, CSceneTraversalState*) override { ++closed; }
    void GetPortalPlane(RHXu32, CPlaneF* plane) override { *plane = {0, -1, 0, 100}; }
    std::vector<SeenState> seen;
    bool empty = false;
    int opened = 0, closed = 0;
};

class SceneRenderTest : public ::testing::Test, public SceneFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        ISceneGraphHost::Set(&host);
        CSceneGraph::ResetFirstFrameFogSkip();
    }
    void TearDown() override
    {
        ISceneGraphHost::Set(nullptr);
        CSceneGraph::ResetFirstFrameFogSkip();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // The camera at the point looking down +y, a 90-degree view, cleared to black.
    void Camera(const CPoint3F& at) { m_gl.LookAlongY(at); }
    TestBox* AddTerrain()
    {
        auto terrain = std::make_unique<TestBox>(TypeMasks::TerrainObject, MakeBox(-1000, -1000, -10, 1000, 1000, 0));
        host.terrain = terrain.get();
        terrain->SetGlobalBounds(true);
        TestBox* raw = terrain.get();
        gServerObjectDB.AddObject(raw);
        graph->AddObjectToScene(raw);
        objects.push_back(std::move(terrain));
        return raw;
    }
    GLTestContext m_gl{kSize, kSize};
    TestSceneHost host;
};

TEST_F(SceneRenderTest, theVisibleDistanceSettingIsClampedAndWrittenBack)
{
    Camera({0, 0, 0});
    struct Case
    {
        const char* set;
        RHXf32 expected;
    };
    for (const Case& c : {Case{"5", 1.0f}, Case{"0", 0.01f}, Case{"0.5", 0.5f}})
    {
        Con::setVariable("$Config::visibleDistanceMod", c.set);
        graph->RenderScene(0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(Con::getFloatVariable("$Config::visibleDistanceMod"), c.expected) << c.set;
    }
}

TEST_F(SceneRenderTest, theFirstFrameSkipsFogOnlyWhenTheSettingWasOnAtTheFirstRender)
{
    Camera({0, 0, 0});
    Con::setBoolVariable("$Config::TS::skipFirstFog", true);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(CSceneGraph::sSkipFogFlag, 1);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(CSceneGraph::sSkipFogFlag, 0);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(CSceneGraph::sSkipFogFlag, 0);

    CSceneGraph::ResetFirstFrameFogSkip();
    Con::setBoolVariable("$Config::TS::skipFirstFog", false);
    graph->RenderScene(0xFFFFFFFFu);
    Con::setBoolVariable("$Config::TS::skipFirstFog", true);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(CSceneGraph::sSkipFogFlag, 0) << "read once, at the first render";
}

TEST_F(SceneRenderTest, objectsPrepareBetweenTheDetailFrameAndAreDrawnAfterTheLights)
{
    Camera({0, 0, 10});
    Add<ColouredBox>(MakeBox(-5, 50, 5, 5, 60, 15), CColorI{255, 0, 0, 255}, &host.calls);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ClearDrawn", "BeginFrame", "prepare", "EndFrame", "Lights", "draw"}));
}

TEST_F(SceneRenderTest, objectsBeyondTheFarDistanceOrOutsideTheViewPrepareNothing)
{
    Con::setVariable("$Config::visibleDistanceMod", "0.5");
    Camera({0, 0, 10});
    auto* inside = Add<ColouredBox>(MakeBox(-5, 200, 5, 5, 210, 15), CColorI{255, 0, 0, 255});
    auto* beyond = Add<ColouredBox>(MakeBox(-5, 260, 5, 5, 270, 15), CColorI{255, 0, 0, 255});
    auto* behind = Add<ColouredBox>(MakeBox(-5, -60, 5, 5, -50, 15), CColorI{255, 0, 0, 255});
    auto* everywhere = Add<ColouredBox>(MakeBox(-5, -60, 5, 5, -50, 15), CColorI{255, 0, 0, 255});
    everywhere->SetGlobalBounds(true);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(inside->prepared, 1);
    EXPECT_EQ(beyond->prepared, 0) << "beyond 500 x 0.5";
    EXPECT_EQ(behind->prepared, 0);
    EXPECT_EQ(everywhere->prepared, 1);
    // With no visible distance nothing but the global objects is found, and nothing breaks.
    graph->SetVisibleDistance(0.0f);
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(inside->prepared, 1);
    EXPECT_EQ(everywhere->prepared, 2);
}

TEST_F(SceneRenderTest, anObjectBehindAHillIsNotPreparedUnlessTheCameraIsUnderTheSurfaceOrItIsIndoors)
{
    AddTerrain();
    // From the camera at (0, 0, 10) the sight line to the object's top passes over a mound at
    // y 30..32; a second mound holds the first sample point of the object's near corner.
    host.mounds = {MakeBox(-1, 30, 0, 1, 32, 30), MakeBox(-4, 59.5f, 0, -3.5f, 60.5f, 30)};
    auto* hidden = Add<ColouredBox>(MakeBox(-5, 80, 0, 5, 90, 10), CColorI{255, 0, 0, 255});
    auto* wide = Add<ColouredBox>(MakeBox(-50, 80, 0, 50, 180, 10), CColorI{0, 255, 0, 255});
    auto* interior = Add<TestZoneManager>(MakeBox(-200, 400, -10, 200, 800, 100), 1u);
    auto* indoors = Add<ColouredBox>(MakeBox(-5, 80, 0, 5, 90, 10), CColorI{0, 0, 255, 255});
    // The interior zone's copy of the object sits inside the interior, seen through the same
    // mounds: it is moved there and the mounds follow.
    indoors->SetPosition({0, 400, 0});
    host.mounds.push_back(MakeBox(-1, 430, 0, 1, 432, 30));
    host.mounds.push_back(MakeBox(-4, 459.5f, 0, -3.5f, 460.5f, 30));
    ASSERT_EQ(SceneFixture::Zones(indoors), std::vector<RHXu32>{static_cast<RHXu32>(interior->m_zoneRangeStart)});

    Camera({0, 0, 10});
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(hidden->prepared, 0);
    EXPECT_EQ(wide->prepared, 1) << "wider than 85 units";
    // The camera under the surface sees it.
    host.mounds.push_back(MakeBox(-1, -1, 0, 1, 1, 30));
    Camera({0, 0, 10});
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(hidden->prepared, 1);
    host.mounds.pop_back();
    // Indoors, seen from 400 units back through the same arrangement, it is never tested.
    Camera({0, 400, 10});
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_GE(indoors->prepared, 1);
}

TEST_F(SceneRenderTest, aZoneManagerOpensItsZonesAndNarrowsTheBaseViewOnlyForItsOwnChain)
{
    auto* interior = Add<TestZoneManager>(MakeBox(-50, -50, -50, 50, 50, 50), 2u);
    auto* inside = Add<ColouredBox>(MakeBox(10, 20, -1, 12, 22, 1), CColorI{255, 0, 0, 255});
    auto* outside = Add<ColouredBox>(MakeBox(-5, 200, -1, 5, 210, 1), CColorI{255, 0, 0, 255});
    Camera({10, 0, 0});
    graph->RenderScene(0xFFFFFFFFu);
    // The camera is in the interior's second zone: the interior is the start, then the root.
    ASSERT_FALSE(interior->preparedZones.empty());
    EXPECT_EQ(interior->preparedZones.front(), static_cast<RHXu32>(interior->m_zoneRangeStart) + 1);
    EXPECT_EQ(inside->submitted, 1);
    EXPECT_EQ(outside->prepared, 1);
    // Its zones got the narrowed view (the right edge moved to the middle); the base view is restored
    // for the rest of the traversal, so the object to the left of the middle in the open world shows.
    EXPECT_DOUBLE_EQ(interior->narrowedRight, 0.0);
    EXPECT_EQ(outside->submitted, 1);

    // A closed interior: the query box is cut to its box, and the object beyond is not even asked.
    interior->opensOutward = false;
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(inside->submitted, 2);
    EXPECT_EQ(outside->prepared, 1);
}

TEST_F(SceneRenderTest, portalViewsNestThreeLevelsWithTheirParentsFarPlaneAndUnscaledDistances)
{
    Con::setVariable("$Config::visibleDistanceMod", "0.5");
    auto* mirror = Add<TestMirror>(MakeBox(-5, 20, 5, 5, 21, 15));
    Camera({0, 0, 10});
    graph->RenderScene(0xFFFFFFFFu);
    ASSERT_EQ(mirror->seen.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(mirror->seen[i].depth, i + 1);
        EXPECT_DOUBLE_EQ(mirror->seen[i].farPlane, 250.0);
        EXPECT_FLOAT_EQ(mirror->seen[i].visibleDistance, i == 0 ? 250.0f : 500.0f);
        EXPECT_FLOAT_EQ(mirror->seen[i].fogDistance, i == 0 ? 125.0f : 250.0f);
        EXPECT_EQ(mirror->seen[i].flip, i % 2 == 1);
    }
    EXPECT_EQ(mirror->opened, 3);
    EXPECT_EQ(mirror->closed, 3);

    // The next frame's views reuse the finished states: the same views again, nothing carried over.
    const auto firstFrame = mirror->seen;
    mirror->seen.clear();
    mirror->opened = mirror->closed = 0;
    graph->RenderScene(0xFFFFFFFFu);
    ASSERT_EQ(mirror->seen.size(), firstFrame.size());
    for (std::size_t i = 0; i < firstFrame.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(mirror->seen[i].depth, firstFrame[i].depth);
        EXPECT_EQ(mirror->seen[i].flip, firstFrame[i].flip);
        EXPECT_DOUBLE_EQ(mirror->seen[i].farPlane, firstFrame[i].farPlane);
        EXPECT_FLOAT_EQ(mirror->seen[i].visibleDistance, firstFrame[i].visibleDistance);
        EXPECT_FLOAT_EQ(mirror->seen[i].fogDistance, firstFrame[i].fogDistance);
    }
    EXPECT_EQ(mirror->opened, 3);
    EXPECT_EQ(mirror->closed, 3);

    // A portal whose frustum is empty opens no view.
    mirror->seen.clear();
    mirror->opened = 0;
    mirror->empty = true;
    graph->RenderScene(0xFFFFFFFFu);
    EXPECT_EQ(mirror->seen.size(), 1u);
    EXPECT_EQ(mirror->opened, 0);
}

TEST_F(SceneRenderTest, aSmallSceneDrawsTheObjectsItSeesOnAFlatTerrain)
{
    AddTerrain();
    host.mounds = {MakeBox(-1, 30, 0, 1, 32, 30), MakeBox(-4, 59.5f, 0, -3.5f, 60.5f, 30)};
    Add<ColouredBox>(MakeBox(10, 50, 0, 30, 60, 20), CColorI{255, 0, 0, 255});    // right of centre
    Add<ColouredBox>(MakeBox(-5, 80, 0, 5, 90, 10), CColorI{0, 255, 0, 255});     // behind the hill
    Add<ColouredBox>(MakeBox(-30, 800, 0, -10, 810, 20), CColorI{0, 0, 255, 255}); // beyond 500
    Camera({0, 0, 10});
    graph->RenderScene(0xFFFFFFFFu);
    // x = 32 + 32 * (x / y): the red face spans 38..51 across, 26..38 up from the bottom.
    const CColorI red{255, 0, 0, 255}, black{0, 0, 0, 255};
    m_gl.ExpectPixels({{44, 32, red}, {33, 30, black}, {20, 32, black}, {5, 5, black}}, 8);
}
} // namespace
