// Portal visibility on the two-room building: the clipper, the render walk's windows and pixel
// rectangles, the scope walk, the zone visibility source and the merge of sorted lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "GLTestContext.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Indoor/CSGPlane.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorVisibility.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "TwoRoomBuilding.h"

namespace
{
// A camera at the position looking along +x with +z up (its right is -y), a near plane at 1 with
// the window -1..1 by -1..1 (values whose projections are exact in floats), and an 800 x 600
// viewport.
void LookAlongX(const CPoint3F& camera)
{
    InteriorViewContext& view = gInteriorViewContext;
    view.viewFrustum = {-1, 1, -1, 1, 1, 100};
    view.viewViewport = {0, 0, 800, 600};
    view.cameraPos = camera;
    view.cameraMatrix = CMatrixF{{0, 1, 0, camera.x, -1, 0, 0, camera.y, 0, 0, 1, camera.z, 0, 0, 0, 1}};
    // Projection (x / forward, z / forward) after world to camera (x = -(wy - cy), forward =
    // wx - cx, z = wz - cz); w is the forward distance.
    const RHXf32 k = 1.0f;
    view.clipMatrix = CMatrixF{{0, -1, 0, camera.y, 0, 0, k, -k * camera.z, 1, 0, 0, -camera.x, 1, 0, 0, -camera.x}};
}
} // namespace

TEST(InteriorPortals, clipperKeepsTheFrontPartInPlace)
{
    const CPlaneF plane{1, 0, 0, 0}; // keeps x >= 0
    const struct
    {
        std::vector<CPoint3F> in;
        std::vector<CPoint3F> out;
    } cases[] = {
        // Nothing behind: unchanged, rotated to start at the first front point.
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
        // Nothing in front (points on the plane are not in front): empty.
        {{{0, 0, 0}, {-1, 0, 0}, {-1, 1, 0}, {0.004f, 1, 0}}, {}},
        // A square across the plane keeps its front half.
        {{{-1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}},
        // A triangle with one point behind gains a point.
        {{{1, 0, 0}, {1, 2, 0}, {-1, 1, 0}}, {{1, 0, 0}, {1, 2, 0}, {0, 1.5f, 0}, {0, 0.5f, 0}}},
    };
    for (const auto& c : cases)
    {
        std::vector<CPoint3F> w = c.in;
        w.resize(c.in.size() + 1);
        RHXu32 count = RHXu32(c.in.size());
        EXPECT_TRUE(CSGPlane::clipWindingToPlaneFront(plane, w.data(), count, RHXu32(w.size())));
        ASSERT_EQ(count, c.out.size());
        for (RHXu32 i = 0; i < count; ++i)
        {
            EXPECT_NEAR(w[i].x, c.out[i].x, 1e-6f) << i;
            EXPECT_NEAR(w[i].y, c.out[i].y, 1e-6f) << i;
        }
    }
}

TEST(InteriorPortals, aPortalPolygonOf200PointsIsClippedWithoutOverflow)
{
    Interior level;
    level.planes.PushBack({1, 0, 0, 0});
    const RHXu32 n = 200;
    for (RHXu32 i = 0; i < n; ++i)
    {
        const RHXf32 a = RHXf32(i) * 6.2831853f / n;
        level.points.PushBack({0, 2 * std::cos(a), 1 + 2 * std::sin(a)});
        level.windings.PushBack(i);
    }
    level.windingRanges.PushBack({0, n});
    std::vector<CPoint3F> w(n + 1);
    for (RHXu32 i = 0; i < n; ++i)
        w[i] = level.points[i];
    RHXu32 count = n;
    ASSERT_TRUE(CSGPlane::clipWindingToPlaneFront({0, 1, 0, -0.5f}, w.data(), count, n + 1));
    EXPECT_GT(count, 50u);
    EXPECT_LT(count, n);
    for (RHXu32 i = 0; i < count; ++i)
        EXPECT_GE(w[i].y, 0.5f - 0.006f);

    // Through the render walk's buffer: a camera before the polygon sees it all.
    LookAlongX({-5, 0, 1});
    gInteriorViewContext.zoneInfos.Resize(1);
    level.zones.Resize(1);
    std::memset(level.zones.Data(), 0, sizeof(Interior::Zone));
    level.computeZoneVisibility(0, false); // fills the view's clip planes
    RHXf64 rect[4];
    ASSERT_TRUE(level.projectPortalWinding(0, rect));
    EXPECT_NEAR(rect[0], -0.4, 1e-3);
    EXPECT_NEAR(rect[2], 0.4, 1e-3);
    EXPECT_NEAR(rect[1], -0.4, 1e-3);
}

TEST(InteriorPortals, renderWalkGivesTheNextRoomTheWindowOfTheDoor)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    LookAlongX({2, 2, 1});
    gInteriorViewContext.zoneInfos.Resize(level->zones.Count());
    level->computeZoneVisibility(1, false);
    const ZoneRenderInfo* info = gInteriorViewContext.zoneInfos.Data();
    EXPECT_EQ(info[0].visible, 0); // the front door is behind the camera
    ASSERT_EQ(info[1].visible, 1);
    EXPECT_EQ(info[1].left, -1);
    EXPECT_EQ(info[1].pixelWidth, 800);
    ASSERT_EQ(info[2].visible, 1);
    // The door spans y 1.5..2.5 and z 0..2 two units ahead: x -0.25..0.25, y -0.5..0.5.
    EXPECT_NEAR(info[2].left, -0.25, 1e-6);
    EXPECT_NEAR(info[2].right, 0.25, 1e-6);
    EXPECT_NEAR(info[2].bottom, -0.5, 1e-6);
    EXPECT_NEAR(info[2].top, 0.5, 1e-6);
    EXPECT_EQ(info[2].pixelX, 300);
    EXPECT_EQ(info[2].pixelWidth, 200);
    EXPECT_EQ(info[2].pixelY, 150);
    EXPECT_EQ(info[2].pixelHeight, 300);

    // Facing away from the door (from beyond B's far wall, looking +x): the door is behind the
    // camera, so A is not reached.
    LookAlongX({9, 2, 1});
    level->computeZoneVisibility(2, false);
    EXPECT_EQ(info[2].visible, 1);
    EXPECT_EQ(info[1].visible, 0);

    // In the door's plane the walk passes with the whole view.
    LookAlongX({4, 2, 1});
    level->computeZoneVisibility(1, false);
    ASSERT_EQ(info[2].visible, 1);
    EXPECT_EQ(info[2].pixelWidth, 800);

    // A mirrored view negates the side planes: nothing is inside them any more.
    LookAlongX({2, 2, 1});
    level->computeZoneVisibility(1, true);
    EXPECT_EQ(info[2].visible, 0);
    EXPECT_LT(gInteriorViewContext.leftPlane.DistToPlane({3, 2, 1}), 0.0f);

    // A camera outside the building sees every zone with the whole view.
    level->computeZoneVisibility(-1, false);
    for (RHXu32 z = 0; z < 3; ++z)
    {
        EXPECT_EQ(info[z].visible, 1);
        EXPECT_EQ(info[z].pixelHeight, 600);
    }
}

TEST(InteriorPortals, snappingToPixelsFollowsTheFormulas)
{
    InteriorViewContext view;
    view.viewFrustum = {-1, 1, -0.75, 0.75, 1, 100};
    view.viewViewport = {10, 20, 800, 600};
    const struct
    {
        RHXf64 l, r, b, t;
        RHXi32 x, w, y, h;
        RHXf64 nl, nr, nb, nt;
    } cases[] = {
        // Whole pixels: unchanged.
        {-0.25, 0.25, -0.5, 0.5, 310, 200, 120, 400, -0.25, 0.25, -0.5, 0.5},
        // Narrower than a pixel: one pixel, the window widened to it.
        {0.001, 0.002, -0.5, 0.5, 410, 1, 120, 400, 0.0, 0.0025, -0.5, 0.5},
        // Fractions round outwards: px0 309.96 -> 309, py1 500.2 -> 501.
        {-0.2501, 0.25, -0.50075, 0.5, 309, 201, 120, 401, -0.2525, 0.25, -0.5025, 0.5},
    };
    for (const auto& c : cases)
    {
        ZoneRenderInfo info{1, c.l, c.r, c.b, c.t, 0, 0, 0, 0};
        SnapZoneWindow(view, info);
        EXPECT_EQ(info.pixelX, c.x) << c.l;
        EXPECT_EQ(info.pixelWidth, c.w) << c.l;
        EXPECT_EQ(info.pixelY, c.y) << c.l;
        EXPECT_EQ(info.pixelHeight, c.h) << c.l;
        EXPECT_NEAR(info.left, c.nl, 1e-9) << c.l;
        EXPECT_NEAR(info.right, c.nr, 1e-9) << c.l;
        EXPECT_NEAR(info.bottom, c.nb, 1e-9) << c.l;
        EXPECT_NEAR(info.top, c.nt, 1e-9) << c.l;
    }
}

TEST(InteriorPortals, scopeFromAPointMarksTheZonesSeenThroughTheDoors)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    std::vector<RHXu8> flags(level->zones.Count(), 0);
    // From the middle of room A both doors are seen: B and the outside.
    EXPECT_TRUE(level->scopeZones(1, {2, 2, 1}, flags.data()));
    EXPECT_EQ(flags, (std::vector<RHXu8>{1, 1, 1}));
    // From the far end of room B, A is seen through the inner door, but the front door is not:
    // the view through the inner door from (7.9, 2, 1) keeps y above 1 over A's front door.
    std::fill(flags.begin(), flags.end(), 0);
    EXPECT_FALSE(level->scopeZones(2, {7.9f, 2, 1}, flags.data()));
    EXPECT_EQ(flags, (std::vector<RHXu8>{0, 1, 1}));
    // Scoping from -1 marks every zone.
    std::fill(flags.begin(), flags.end(), 0);
    EXPECT_TRUE(level->scopeZones(-1, {0, 0, 0}, flags.data()));
    EXPECT_EQ(flags, (std::vector<RHXu8>{1, 1, 1}));
}

TEST(InteriorPortals, zoneVisibilitySourceReadsTheTraversalOrTheOwnWalk)
{
    const RHXi32 viewport[4] = {0, 0, 800, 600};
    CSceneTraversalState state(nullptr, 10, -1, 1, -0.75, 0.75, 1, 100, viewport, {0, 0, 0}, CMatrixF{}, 100, 100,
                               CColorF{0, 0, 0, 1}, 0, nullptr, CTextureRef{}, 1);
    state.GetZoneState(0).rendered = 1; // the outside
    state.GetZoneState(6).rendered = 1; // zone 2 with the base 5
    gInteriorViewContext.zoneInfos.Resize(3);
    gInteriorViewContext.zoneInfos[1].visible = 1;
    gInteriorViewContext.zoneInfos[2].visible = 0;
    const ZoneVisibilitySource scene = ZoneVisibilitySource::FromTraversal(&state, 5, 0);
    EXPECT_TRUE(scene.isZoneVisible(0));
    EXPECT_FALSE(scene.isZoneVisible(1));
    EXPECT_TRUE(scene.isZoneVisible(2));
    EXPECT_FALSE(scene.isZoneVisible(9)); // beyond the traversal's records
    const ZoneVisibilitySource own = ZoneVisibilitySource::FromOwnWalk(&state, 5, 3);
    EXPECT_FALSE(own.isZoneVisible(0));
    EXPECT_TRUE(own.isZoneVisible(1));
    EXPECT_FALSE(own.isZoneVisible(2));
}

TEST(InteriorPortals, mergeOfSortedListsKeepsEachValueOnce)
{
    const struct
    {
        std::vector<RHXu16> a, b, out;
    } cases[] = {
        {{1, 3, 5}, {2, 3, 6, 7}, {1, 2, 3, 5, 6, 7}},
        {{}, {4, 9}, {4, 9}},
        {{4, 9}, {}, {4, 9}},
        {{1, 2}, {1, 2}, {1, 2}},
    };
    for (const auto& c : cases)
    {
        std::vector<RHXu16> out(c.a.size() + c.b.size() + 1, 0xFFFF);
        const RHXu32 n = MergeSortedIndexLists(c.a.data(), RHXu32(c.a.size()), c.b.data(), RHXu32(c.b.size()), out.data());
        out.resize(n);
        EXPECT_EQ(out, c.out);
    }
}

TEST(InteriorPortals, drivesFillTheTraversalZoneRecordsOfTheBuilding)
{
    GLTestContext gl(32, 32);
    ASSERT_TRUE(gl.Ok());
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    // The camera at (2, 2, 1) looking along +x: world to camera (right -y, forward +x, up +z).
    GSurface::setWorldMatrix(CMatrixF{{0, -1, 0, 2, 1, 0, 0, -2, 0, 0, 1, -1, 0, 0, 0, 1}});
    const RHXi32 viewport[4] = {0, 0, 800, 600};
    // Scene zone 0 holds the building; its zones 1 and 2 are scene zones 1 and 2.
    CSceneTraversalState state(nullptr, 3, -1, 1, -1, 1, 1, 100, viewport, {2, 2, 1}, CMatrixF{}, 100, 100,
                               CColorF{0, 0, 0, 1}, 0, nullptr, CTextureRef{}, 1);
    CZoneViewState& outsideRecord = state.GetZoneState(0);
    outsideRecord.rendered = 1;
    const RHXf64 whole[4] = {-1, 1, -1, 1};
    std::memcpy(outsideRecord.frustum, whole, sizeof(whole));
    std::memcpy(outsideRecord.viewport, viewport, sizeof(viewport));
    CMatrixF identity;
    identity.Identity();

    EXPECT_FALSE(level->prepareZoneVisibility(state, 0, 1, 1, identity, {1, 1, 1}, false, false, false));
    const CZoneViewState& a = state.GetZoneState(1);
    const CZoneViewState& b = state.GetZoneState(2);
    EXPECT_EQ(a.rendered, 1);
    EXPECT_EQ(a.viewport[2], 800);
    ASSERT_EQ(b.rendered, 1);
    EXPECT_NEAR(b.frustum[0], -0.25, 0.01);
    EXPECT_NEAR(b.frustum[1], 0.25, 0.01);
    EXPECT_NEAR(b.frustum[2], -0.5, 0.01);
    EXPECT_NEAR(b.frustum[3], 0.5, 0.01);
    EXPECT_NEAR(b.viewport[0], 300, 1);
    EXPECT_NEAR(b.viewport[1], 150, 1);
    EXPECT_NEAR(b.viewport[2], 200, 2);
    EXPECT_NEAR(b.viewport[3], 300, 2);
    EXPECT_NEAR(gInteriorViewContext.cameraPos.x, 2, 1e-5f);

    // A render transform moving the building 3 units along -x puts the camera in room B's half:
    // from room B looking +x nothing else is seen, and the records say so.
    CMatrixF moved = identity;
    moved(0, 3) = -3;
    level->prepareZoneVisibility(state, 0, 2, 1, moved, {1, 1, 1}, false, false, false);
    EXPECT_EQ(state.GetZoneState(1).rendered, 0);
    EXPECT_EQ(state.GetZoneState(2).rendered, 1);

    // The lower-level walk writes only the view context.
    state.GetZoneState(2).rendered = 0;
    level->setupRenderZoneVisibility(state, 0, 1, identity, {1, 1, 1}, false);
    EXPECT_EQ(state.GetZoneState(2).rendered, 0);
    ASSERT_EQ(gInteriorViewContext.zoneInfos.Count(), 3u);
    EXPECT_EQ(gInteriorViewContext.zoneInfos[2].visible, 1);
    EXPECT_NEAR(gInteriorViewContext.zoneInfos[2].pixelX, 300, 1);
}
