// The traversal state: filing render images, the drawing order with the translucent sort tree
// (crossing planes, points on a node plane, the node budget), zone visibility, sort points and the
// mirrored portal view's culling, drawn on Mesa.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"
#include "SceneGraphTestObjects.h"

namespace
{
using Log = std::vector<std::string>;

CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

// A state for a camera at the point looking down +y (identity view), near 1, far 100.
std::unique_ptr<CSceneTraversalState> MakeState(const CPoint3F& camera = {0, 0, 0}, RHXu32 zones = 1,
                                                CSceneTraversalState* parent = nullptr)
{
    const RHXi32 viewport[4] = {0, 0, 64, 64};
    CMatrixF view = Identity();
    view.SetColumn(3, {-camera.x, -camera.y, -camera.z});
    return std::make_unique<CSceneTraversalState>(parent, zones, -1.0, 1.0, -1.0, 1.0, 1.0, 100.0, viewport, camera,
                                                  view, 250.0f, 500.0f, CColorF{0, 0, 0, 1}, 0u, nullptr,
                                                  CTextureRef(), 1.0f);
}

class TraversalStateTest : public ::testing::Test
{
  protected:
    ImageBox* Object(const std::string& label)
    {
        objects.push_back(std::make_unique<ImageBox>(1u, MakeBox(-1, -1, -1, 1, 1, 1), &log, label));
        return objects.back().get();
    }
    CSceneGraphState* Image(const std::string& label, bool translucent, RHXi32 kind, RHXu32 material = 0)
    {
        auto* image = new CSceneGraphState;
        image->object = Object(label);
        image->isTranslucent = translucent ? 1 : 0;
        image->sortKind = kind;
        image->materialKey = material;
        return image;
    }
    // A plane image through the origin with the normal, its quad spanning `half` each way.
    CSceneGraphState* PlaneImage(const std::string& label, const CPoint3F& normal, RHXf32 size, RHXf32 half = 1000.0f,
                                 const CPoint3F& at = {0, 0, 0})
    {
        CSceneGraphState* image = Image(label, true, ImageByPlane);
        CPoint3F n = normal;
        n.Normalize();
        const CPoint3F helper = std::fabs(n.z) < 0.9f ? CPoint3F{0, 0, 1} : CPoint3F{1, 0, 0};
        CPoint3F u = CPoint3F::Cross(n, helper);
        u.Normalize();
        const CPoint3F v = CPoint3F::Cross(n, u);
        image->plane.Set(at, n);
        image->points[0] = at + (u + v) * half;
        image->points[1] = at + (u - v) * half;
        image->points[2] = at - (u + v) * half;
        image->points[3] = at - (u - v) * half;
        image->planeSize = size;
        return image;
    }
    CSceneGraphState* PointImage(const std::string& label, const CPoint3F& at)
    {
        CSceneGraphState* image = Image(label, true, ImageByPoint);
        image->points[0] = at;
        return image;
    }
    std::vector<std::string> Order(CSceneTraversalState& state)
    {
        state.BuildSortTree();
        CDynamicArray<CSceneGraphState*> order;
        state.CollectTranslucentOrder(order);
        std::vector<std::string> out;
        for (CSceneGraphState* image : order)
            out.push_back(static_cast<ImageBox*>(image->object)->label);
        order.Free();
        return out;
    }
    Log log;
    std::vector<std::unique_ptr<ImageBox>> objects;
};

TEST_F(TraversalStateTest, imagesAreFiledByTranslucencyAndKind)
{
    auto state = MakeState();
    struct Case
    {
        bool translucent;
        RHXi32 kind;
        const CDynamicArray<CSceneGraphState*>& list;
    };
    const Case cases[] = {
        {false, ImageByPoint, state->GetOpaqueList()},   {false, ImageByPlane, state->GetOpaqueList()},
        {true, ImageByPoint, state->GetPointList()},     {true, ImageByPlane, state->GetPlaneList()},
        {true, ImageAfterTree, state->GetAfterTreeList()}, {true, ImageBeforeTree, state->GetBeforeTreeList()},
        {true, ImageSky, state->GetLastList()},          {true, ImageLast, state->GetLastList()},
        {true, ImageDefault, state->GetLastList()},
    };
    for (const Case& c : cases)
    {
        CSceneGraphState* image = Image("x", c.translucent, c.kind);
        state->InsertRenderImage(image);
        EXPECT_EQ(c.list.Count() ? c.list[c.list.Count() - 1] : nullptr, image) << c.translucent << " " << c.kind;
    }
    EXPECT_EQ(state->GetOpaqueList().Capacity() >= CSceneTraversalState::kOpaqueCapacity, true);
}

TEST_F(TraversalStateTest, drawsOpaqueByKindAndMaterialThenBeforeTreeTreeAfterTreeAndLast)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    auto state = MakeState({0, -50, 0});
    state->InsertRenderImage(Image("last", true, ImageLast));
    state->InsertRenderImage(Image("opaque default m5", false, ImageDefault, 5));
    state->InsertRenderImage(Image("after tree", true, ImageAfterTree));
    state->InsertRenderImage(Image("opaque point kind", false, ImageByPoint, 0));
    state->InsertRenderImage(Image("before tree", true, ImageBeforeTree));
    state->InsertRenderImage(Image("sky", false, ImageSky, 9));
    state->InsertRenderImage(Image("opaque default m1", false, ImageDefault, 1));
    state->InsertRenderImage(PointImage("near point", {0, -40, 0}));
    state->InsertRenderImage(PointImage("far point", {0, 40, 0}));
    state->InsertRenderImage(Image("terrain", false, ImageTerrain, 3));
    state->DrawImages();
    EXPECT_EQ(log, (Log{"sky", "terrain", "opaque default m1", "opaque default m5", "opaque point kind", "before tree",
                        "far point", "near point", "after tree", "last"}));
}

TEST_F(TraversalStateTest, crossingPlaneImagesSplitEachOtherAndAreEachDrawnOnce)
{
    auto state = MakeState({5, -50, 3});
    // The larger goes in first and splits the root; the second crosses it and splits both leaves.
    state->InsertRenderImage(PlaneImage("water x", {1, 0, 0}, 10.0f));
    state->InsertRenderImage(PlaneImage("water y", {0, 1, 0}, 5.0f));
    state->InsertRenderImage(PointImage("p", {-5, -5, 0}));
    const std::vector<std::string> order = Order(*state);
    EXPECT_EQ(state->GetSortTree().Count(), 7u);
    EXPECT_EQ(std::count(order.begin(), order.end(), "water x"), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), "water y"), 1);
    // The camera is in front of both planes: the point behind both is drawn first.
    EXPECT_EQ(order.front(), "p");
}

TEST_F(TraversalStateTest, aPointOnANodePlaneGoesToTheFront)
{
    for (const RHXf32 cameraZ : {10.0f, -10.0f})
    {
        auto state = MakeState({0, -50, cameraZ});
        state->InsertRenderImage(PlaneImage("plane", {0, 0, 1}, 1.0f));
        state->InsertRenderImage(PointImage("on plane", {0, 0, 0}));
        // In front (above): drawn after the plane from above, before it from below.
        const std::vector<std::string> expected =
            cameraZ > 0 ? std::vector<std::string>{"plane", "on plane"} : std::vector<std::string>{"on plane", "plane"};
        EXPECT_EQ(Order(*state), expected) << cameraZ;
    }
}

TEST_F(TraversalStateTest, aLeafWithManyImagesDrawsTheFarthestFirstAndTheTieFlagFirstAtEqualDistances)
{
    auto state = MakeState({0, 0, 0});
    state->InsertRenderImage(PointImage("mid", {0, 20, 0}));
    CSceneGraphState* tied = PointImage("tied", {0, 0, 20});
    tied->tieFirst = 1;
    state->InsertRenderImage(PointImage("far", {0, 40, 0}));
    state->InsertRenderImage(tied);
    state->InsertRenderImage(PointImage("near", {0, 5, 0}));
    EXPECT_EQ(Order(*state), (std::vector<std::string>{"far", "tied", "mid", "near"}));
}

// The scene graph resets finished states for later views: nothing of the last view may remain,
// and the lists keep their storage.
TEST_F(TraversalStateTest, aResetStateKeepsNothingOfItsLastViewButItsStorage)
{
    auto state = MakeState({0, -50, 0}, 2);
    for (int i = 0; i < 40; ++i)
        state->InsertRenderImage(Image("opaque " + std::to_string(i), false, ImageDefault));
    state->InsertRenderImage(PlaneImage("plane", {0, 1, 0}, 1.0f));
    state->InsertRenderImage(PointImage("point", {0, 10, 0}));
    state->InsertRenderImage(Image("last", true, ImageLast));
    state->BuildSortTree();
    state->GetZoneState(1).rendered = 1;
    state->SetViewOwner(Object("owner"), 3);
    state->SetFlip(true);
    state->m_showTerrain = 1;
    state->AddPortalView(Object("portal"), 1, 0, {0, 0, 0}, true);
    state->AddChildState(MakeState({0, 0, 0}, 1, state.get()).release());
    const RHXu32 opaqueCapacity = state->GetOpaqueList().Capacity();

    const RHXi32 viewport[4] = {0, 0, 32, 32};
    CMatrixF view = Identity();
    view.SetColumn(3, {0, 0, -5});
    state->Reset(nullptr, 3, -2.0, 2.0, -1.0, 1.0, 0.5, 80.0, viewport, {0, 0, 5}, view, 10.0f, 60.0f,
                 CColorF{1, 0, 0, 1}, 0u, nullptr, CTextureRef(), 0.5f);
    for (const auto* list : {&state->GetOpaqueList(), &state->GetPlaneList(), &state->GetPointList(),
                             &state->GetAfterTreeList(), &state->GetBeforeTreeList(), &state->GetLastList()})
        EXPECT_EQ(list->Count(), 0u);
    EXPECT_EQ(state->GetOpaqueList().Capacity(), opaqueCapacity);
    EXPECT_EQ(state->GetChildStates().Count(), 0u);
    EXPECT_EQ(state->GetPortalRequests().Count(), 0u);
    EXPECT_EQ(state->GetSortTree().Count(), 1u);
    EXPECT_TRUE(state->GetSortTree()[0].IsLeaf());
    EXPECT_EQ(state->GetSortTree()[0].images, nullptr);
    ASSERT_EQ(state->GetZoneStateCount(), 3u);
    for (RHXu32 zone = 0; zone < 3; ++zone)
        EXPECT_EQ(state->GetZoneState(zone).rendered + state->GetZoneState(zone).planesValid, 0) << zone;
    EXPECT_EQ(state->GetViewOwner(), nullptr);
    EXPECT_EQ(state->GetViewKey(), -1);
    EXPECT_FALSE(state->GetFlip());
    EXPECT_EQ(state->m_showTerrain, 0);
    EXPECT_EQ(state->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(state->GetCamera().z, 5.0f);
    EXPECT_DOUBLE_EQ(state->GetBaseState().frustum[0], -2.0);
    EXPECT_EQ(state->GetBaseState().viewport[2], 32);
    EXPECT_DOUBLE_EQ(state->GetFar(), 80.0);
    EXPECT_FLOAT_EQ(state->GetVisibleDistanceFactor(), 0.5f);
    EXPECT_FLOAT_EQ(state->GetHaze(10.0f), 0.0f);
    EXPECT_FLOAT_EQ(state->GetHaze(61.0f), 1.0f);

    // The new view sorts only its own images.
    state->InsertRenderImage(PointImage("near", {0, 10, 5}));
    state->InsertRenderImage(PointImage("far", {0, 40, 5}));
    EXPECT_EQ(Order(*state), (std::vector<std::string>{"far", "near"}));
}

TEST_F(TraversalStateTest, pastTheNodeBudgetPlaneImagesAreDrawnAfterTheTreeEachOnce)
{
    auto state = MakeState({1, -3, 2});
    // Planes through the origin in general position: each reaches every leaf and doubles them, so
    // the seventeenth finds the 65,535-node budget spent.
    const int count = 20;
    for (int i = 0; i < count; ++i)
    {
        const RHXf32 a = 0.37f * static_cast<RHXf32>(i) + 0.1f;
        state->InsertRenderImage(
            PlaneImage("plane " + std::to_string(i), {std::cos(a), std::sin(a), 0.3f + 0.05f * i}, 100.0f - i));
    }
    state->InsertRenderImage(Image("after", true, ImageAfterTree));
    const std::vector<std::string> order = Order(*state);
    EXPECT_LE(state->GetSortTree().Count(), CSceneTraversalState::kMaxSortNodes);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(std::count(order.begin(), order.end(), "plane " + std::to_string(i)), 1) << i;
    // The images that found no room come right before the after-tree list.
    EXPECT_EQ(order[order.size() - 2], "plane 19");
    EXPECT_EQ(order.back(), "after");
}

TEST_F(TraversalStateTest, anObjectIsRenderedWhenOneOfItsZonesSeesIt)
{
    SceneFixture scene;
    auto* interior = scene.Add<TestZoneManager>(MakeBox(0, 0, -10, 10, 20, 10), 2u);
    auto* object = scene.Add<ImageBox>(1u, MakeBox(4, 9, -1, 6, 11, 1));
    ASSERT_EQ(object->m_zoneCount, 2);
    auto* unzoned = Object("unzoned");
    auto state = MakeState({0, 0, 0}, scene.graph->GetZoneCount());
    const RHXu32 first = static_cast<RHXu32>(interior->m_zoneRangeStart);
    // The first zone looks through a narrow slit straight ahead, the second through the whole view.
    CZoneViewState narrow{};
    narrow.rendered = 1;
    narrow.frustum[0] = -0.1, narrow.frustum[1] = 0.1, narrow.frustum[2] = -0.1, narrow.frustum[3] = 0.1;
    CZoneViewState wide = narrow;
    wide.frustum[0] = -1, wide.frustum[1] = 1, wide.frustum[2] = -1, wide.frustum[3] = 1;
    state->GetZoneState(first) = narrow;
    EXPECT_FALSE(state->IsObjectRendered(object));
    EXPECT_TRUE(state->GetZoneState(first).planesValid);
    state->GetZoneState(first + 1) = wide;
    EXPECT_TRUE(state->IsObjectRendered(object));
    EXPECT_FALSE(state->IsObjectRendered(unzoned));
    // Behind the camera nothing is seen.
    object->SetPosition({0, -30, 0});
    EXPECT_FALSE(state->IsObjectRendered(object));
}

TEST_F(TraversalStateTest, theSortPointIsTheBoxPointNearestTheCamera)
{
    auto state = MakeState({10, -20, 0.5f});
    ImageBox* object = Object("o");
    object->SetScale({2, 2, 2});
    object->SetPosition({0, 0, 0});
    CSceneGraphState image;
    state->SetImageSortPoint(object, &image);
    EXPECT_FLOAT_EQ(image.points[0].x, 2.0f);
    EXPECT_FLOAT_EQ(image.points[0].y, -2.0f);
    EXPECT_FLOAT_EQ(image.points[0].z, 0.5f);
}

// A portal whose drawing records the GL state around it.
class RecordingPortal : public ImageBox
{
  public:
    using ImageBox::ImageBox;
    void OpenPortal(RHXu32, CSceneTraversalState*, CSceneTraversalState*) override { calls.push_back("open"); }
    void ClosePortal(RHXu32, CSceneTraversalState*, CSceneTraversalState*) override { calls.push_back("close"); }
    void GetPortalPlane(RHXu32, CPlaneF* plane) override { *plane = {0, 1, 0, -5}; }
    std::vector<std::string> calls;
};

std::vector<std::string>* sSeen = nullptr;
void RecordCulling(CSceneTraversalState*)
{
    GLint mode = 0;
    GLActiveTable.glGetIntegerv(GL_CULL_FACE_MODE, &mode);
    GLdouble clip[4] = {0, 0, 0, 0};
    GLActiveTable.glGetClipPlane(GL_CLIP_PLANE0, clip);
    sSeen->push_back(std::string(mode == GL_FRONT ? "front" : "back") +
                     (GLActiveTable.glIsEnabled(GL_CLIP_PLANE0) ? " clip " + std::to_string(int(clip[1])) : ""));
}

TEST_F(TraversalStateTest, aMirroredPortalViewCullsFrontFacesAndDrawsBeforeItsParent)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    CSceneGraph graph(true);
    RecordingPortal mirror(1u, MakeBox(-1, -1, -1, 1, 1, 1));
    std::vector<std::string> seen;
    sSeen = &seen;
    auto main = MakeState({0, -50, 0});
    auto* child = MakeState({0, 60, 0}, 1, main.get()).release();
    child->SetFlip(true);
    child->SetViewOwner(&mirror, 7);
    main->AddChildState(child);
    CSceneGraphState* inMirror = Image("in mirror", false, ImageDefault);
    static_cast<ImageBox*>(inMirror->object)->drawHook = RecordCulling;
    child->InsertRenderImage(inMirror);
    CSceneGraphState* outside = Image("outside", false, ImageDefault);
    static_cast<ImageBox*>(outside->object)->drawHook = RecordCulling;
    main->InsertRenderImage(outside);
    GLActiveTable.glCullFace(GL_BACK);
    graph.DrawTraversal(main.get());
    EXPECT_EQ(log, (Log{"in mirror", "outside"}));
    EXPECT_EQ(mirror.calls, (std::vector<std::string>{"open", "close"}));
    // The mirrored view clips with the negated portal plane (the clip plane is stored in eye
    // space: the view looks down +y from y 60, so its y coefficient keeps its sign).
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].substr(0, 5), "front");
    EXPECT_NE(seen[0].find("clip -"), std::string::npos) << seen[0];
    EXPECT_EQ(seen[1], "back");
    sSeen = nullptr;
}
} // namespace

namespace
{
TEST_F(TraversalStateTest, anObjectsProjectionIsTheUnionOfItsRenderedZones)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    SceneFixture scene;
    auto* interior = scene.Add<TestZoneManager>(MakeBox(0, 0, -10, 30, 20, 10), 3u);
    auto* object = scene.Add<ImageBox>(1u, MakeBox(5, 9, -1, 25, 11, 1)); // in all three slices
    ASSERT_EQ(object->m_zoneCount, 3);
    auto state = MakeState({0, 0, 0}, scene.graph->GetZoneCount());
    const RHXu32 first = static_cast<RHXu32>(interior->m_zoneRangeStart);
    auto zone = [&](RHXu32 i, double l, double r, double b, double t, RHXi32 x, RHXi32 w, bool rendered) {
        CZoneViewState& z = state->GetZoneState(first + i);
        z.rendered = rendered ? 1 : 0;
        z.frustum[0] = l, z.frustum[1] = r, z.frustum[2] = b, z.frustum[3] = t;
        z.viewport[0] = x, z.viewport[1] = 0, z.viewport[2] = w, z.viewport[3] = 64;
    };
    zone(0, -0.5, 0.1, -0.2, 0.3, 0, 20, true);
    zone(1, -0.1, 0.4, -0.6, 0.1, 30, 10, true);
    zone(2, -0.9, 0.9, -0.9, 0.9, 0, 64, false); // not seen: left out
    state->SetupObjectProjection(object);
    RHXf64 l, r, b, t, n, f;
    GSurface::getFrustum(l, r, b, t, n, f);
    EXPECT_DOUBLE_EQ(l, -0.5);
    EXPECT_DOUBLE_EQ(r, 0.4);
    EXPECT_DOUBLE_EQ(b, -0.6);
    EXPECT_DOUBLE_EQ(t, 0.3);
    EXPECT_DOUBLE_EQ(n, 1.0);
    EXPECT_DOUBLE_EQ(f, 100.0);
    const CRectI viewport = GSurface::getViewport();
    EXPECT_EQ(viewport.point.x, 0);
    EXPECT_EQ(viewport.extent.x, 40);
    state->SetupBaseProjection();
    GSurface::getFrustum(l, r, b, t, n, f);
    EXPECT_DOUBLE_EQ(l, -1.0);
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_EQ(GSurface::getViewport().extent.x, 64);
}
} // namespace
