// Interior collision on the two-room building: the hull search, the ray cast against a brute-force
// ray-polygon test, the hull convex's support points, features and polygons, the GJK distance to a
// hull through the collision framework, and the shadow switch.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <set>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/HullStrings.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorConvex.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"
#include "TwoRoomBuilding.h"

namespace
{
CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

RHXf32 Dot(const CPoint3F& a, const CPoint3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct BruteHit
{
    RHXf32 t = 2;
    RHXi32 face = -1;
    CPoint3F normal{0, 0, 0};
    // A crossing lies so near a surface's edge that the walk's plane tolerance may decide it
    // either way.
    bool nearEdge = false;
};

// The segment against every surface of every solid leaf: the nearest crossing of a surface's
// plane inside the surface's axis-aligned outline rectangle.
BruteHit BruteForceRay(const Interior& level, const CPoint3F& start, const CPoint3F& end)
{
    BruteHit best;
    for (const Interior::SolidLeaf& leaf : level.bspSolidLeaves)
        for (RHXu32 i = 0; i < leaf.surfaceCount; ++i)
        {
            const RHXu32 ref = level.solidLeafSurfaces[leaf.surfaceStart + i];
            const Interior::Surface& s = level.surfaces[ref];
            CPlaneF plane = level.planes[Interior::planeIndex(s.planeRef)];
            if (s.planeRef & Interior::kPlaneFlipBit)
                plane = {-plane.x, -plane.y, -plane.z, -plane.d};
            const RHXf32 ds = plane.DistToPlane(start), de = plane.DistToPlane(end);
            if (!(ds > 0 && de < 0)) // entering through the front
                continue;
            const RHXf32 t = ds / (ds - de);
            const CPoint3F hit{start.x + t * (end.x - start.x), start.y + t * (end.y - start.y),
                               start.z + t * (end.z - start.z)};
            CPoint3F lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (RHXu32 k = 0; k < s.windingCount; ++k)
            {
                const CPoint3F& p = level.points[level.windings[s.windingStart + k]];
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            const RHXf32 margin = 0.02f;
            const RHXf32 h[3] = {hit.x, hit.y, hit.z}, l[3] = {lo.x, lo.y, lo.z}, u[3] = {hi.x, hi.y, hi.z};
            for (int a = 0; a < 3; ++a)
                if (u[a] > l[a] && (std::abs(h[a] - l[a]) < margin || std::abs(h[a] - u[a]) < margin))
                    best.nearEdge = true;
            const RHXf32 e = 1e-4f;
            if (hit.x < lo.x - e || hit.x > hi.x + e || hit.y < lo.y - e || hit.y > hi.y + e || hit.z < lo.z - e ||
                hit.z > hi.z + e)
                continue;
            if (t < best.t)
                best = {t, RHXi32(ref), plane.Normal(), best.nearEdge};
        }
    return best;
}

// A polygon list that accepts only its planes numbered in accepted.
class PickyList : public CConcretePolygonList
{
  public:
    bool AcceptsPlaneIndex(RHXu32 index) override { return accepted.count(index) != 0; }
    std::set<RHXu32> accepted;
};
} // namespace

TEST(InteriorCollision, hullSearchMatchesEveryHullBoxAndListsEachHullOnce)
{
    auto level = InteriorTest::BuildTwoRoomBuilding();
    ASSERT_EQ(level->hulls.Count(), 2u);
    std::mt19937 random(5);
    std::uniform_real_distribution<RHXf32> coordinate(-1, 9);
    std::uniform_real_distribution<RHXf32> extent(0, 3);
    for (int i = 0; i < 300; ++i)
    {
        const CPoint3F lo{coordinate(random), coordinate(random) / 2, coordinate(random) / 3};
        const CBox3F box{lo, {lo.x + extent(random), lo.y + extent(random), lo.z + extent(random)}};
        std::set<RHXu16> expected;
        for (RHXu16 h = 0; h < level->hulls.Count(); ++h)
        {
            const Interior::Hull& hull = level->hulls[h];
            if (hull.minX <= box.max.x && hull.maxX >= box.min.x && hull.minY <= box.max.y && hull.maxY >= box.min.y &&
                hull.minZ <= box.max.z && hull.maxZ >= box.min.z)
                expected.insert(h);
        }
        std::vector<RHXu16> list(level->hulls.Count());
        RHXu32 count = 0;
        EXPECT_EQ(level->hullsOverlappingBox(box, list.data(), count), !expected.empty());
        EXPECT_EQ(std::set<RHXu16>(list.begin(), list.begin() + count), expected) << i;
        EXPECT_EQ(count, expected.size()) << "a hull across several cells was listed twice";
    }
    // The tag wraps: every hull's tag restarts and the search still finds them.
    level->hullSearchTag = 0xFFFF;
    std::vector<RHXu16> list(level->hulls.Count());
    RHXu32 count = 0;
    EXPECT_TRUE(level->hullsOverlappingBox({{0, 0, 0}, {8, 4, 3}}, list.data(), count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(level->hullSearchTag, 1);
    // Touching counts; a box beyond the bounding box reaches no cell.
    count = 0;
    EXPECT_TRUE(level->hullsOverlappingBox({{6, 1.5f, 1}, {7, 1.6f, 1.1f}}, list.data(), count));
    count = 0;
    EXPECT_FALSE(level->hullsOverlappingBox({{20, 20, 0}, {21, 21, 1}}, list.data(), count));
}

TEST(InteriorCollision, aLevelWithAFlatBoundingBoxSearchesOneCell)
{
    Interior level;
    level.boundingBox = {{0, 0, 0}, {0, 0, 5}};
    Interior::Hull hull{};
    hull.maxZ = 1;
    level.hulls.PushBack(hull);
    level.hullGridIndices.PushBack(0);
    level.hullGrid[0] = {0, 1};
    RHXu16 list[1];
    RHXu32 count = 0;
    EXPECT_TRUE(level.hullsOverlappingBox({{-1, -1, 0}, {1, 1, 1}}, list, count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(list[0], 0);
}

TEST(InteriorCollision, rayCastHitsSolidFacesLikeBruteForce)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    std::mt19937 random(3);
    std::uniform_real_distribution<RHXf32> x(0.2f, 7.8f), y(0.2f, 3.8f), z(0.2f, 2.8f);
    int hits = 0;
    for (int i = 0; i < 500; ++i)
    {
        const CPoint3F start{x(random), y(random), z(random)}, end{x(random), y(random), z(random)};
        if (level->zoneAtPoint(start) < 0)
            continue; // rays from inside solid space are tested below
        // The walk counts points within its tolerance of a plane as on it; keep the ends clear.
        bool nearPlane = false;
        for (const CPlaneF& p : level->planes)
            nearPlane = nearPlane || std::abs(p.DistToPlane(start)) < 0.01f || std::abs(p.DistToPlane(end)) < 0.01f;
        if (nearPlane)
            continue;
        const BruteHit expected = BruteForceRay(*level, start, end);
        if (expected.nearEdge)
            continue;
        CRayInfo info;
        const bool hit = level->castRay(start, end, info);
        ASSERT_EQ(hit, expected.face >= 0) << i << ": " << start.x << " " << start.y << " " << start.z << " -> " << end.x << " " << end.y << " " << end.z;
        if (!hit)
            continue;
        ++hits;
        EXPECT_NEAR(info.t, expected.t, 1e-4f) << i;
        EXPECT_EQ(info.face, expected.face) << i;
        EXPECT_NEAR(info.normal.x, expected.normal.x, 1e-6f) << i;
        EXPECT_NEAR(info.normal.y, expected.normal.y, 1e-6f) << i;
        EXPECT_NEAR(info.normal.z, expected.normal.z, 1e-6f) << i;
        EXPECT_NEAR(info.point.x, start.x + info.t * (end.x - start.x), 1e-4f);
    }
    EXPECT_GT(hits, 20);
}

TEST(InteriorCollision, rayCastFromInsideSolidSpaceAndAlongAPlane)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    CRayInfo info;
    // From inside the block in room B: a hit at the start, the normal from the end back.
    ASSERT_TRUE(level->castRay({5.5f, 1.5f, 1}, {9.5f, 1.5f, 1}, info));
    EXPECT_EQ(info.t, 0);
    EXPECT_EQ(info.face, -1);
    EXPECT_FLOAT_EQ(info.normal.x, -1);
    EXPECT_EQ(info.point.x, 5.5f);
    // A zero-length ray inside solid space: (0, 0, 1) and t 0.
    ASSERT_TRUE(level->castRay({5.5f, 1.5f, 1}, {5.5f, 1.5f, 1}, info));
    EXPECT_EQ(info.t, 0);
    EXPECT_EQ(info.normal.z, 1);
    // Straight at the block's -x face from room A through the door.
    ASSERT_TRUE(level->castRay({2, 1.5f, 1}, {7, 1.5f, 1}, info));
    EXPECT_NEAR(info.t, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(info.normal.x, -1);
    ASSERT_GE(info.face, 0);
    EXPECT_EQ(level->surfaces[RHXu32(info.face)].planeRef & Interior::kPlaneFlipBit, Interior::kPlaneFlipBit);
    // Sliding along the block's top plane (z = 2) hits nothing; neither does a miss over it.
    EXPECT_FALSE(level->castRay({4.5f, 1.5f, 2}, {7, 1.5f, 2}, info));
    EXPECT_FALSE(level->castRay({4.5f, 1.5f, 2.5f}, {7, 1.5f, 2.5f}, info));
    // A ray with NaN coordinates ends without trouble.
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    level->castRay({nan, 1, 1}, {5.5f, nan, 1}, info);
}

TEST(InteriorCollision, supportPointsKeepTheFirstOfEqualPoints)
{
    auto level = InteriorTest::BuildTwoRoomBuilding();
    CInteriorConvex convex(level.get(), 0);
    EXPECT_EQ(convex.GetType(), kConvexTypeInterior);
    const struct
    {
        CPoint3F direction;
        RHXu32 index;
    } cases[] = {{{1, 0, 0}, 1}, {{0, 0, 0}, 0}, {{1, 1, 1}, 7}, {{0, -1, 1}, 4}, {{-1, 0, 0}, 0}, {{0, 1, 0}, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(convex.SupportIndex(c.direction), c.index) << c.direction.x << c.direction.y << c.direction.z;
    CPoint3F p;
    convex.SupportPoint(&p, {1, 1, 1});
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 2);
    CBox3F box;
    convex.BoxInTransform(&box, Identity(), {2, 1, 1});
    EXPECT_EQ(box.min.x, 10);
    EXPECT_EQ(box.max.x, 12);
}

TEST(InteriorCollision, featuresOfTheSupportCornerAreItsEdgesAndFaces)
{
    auto level = InteriorTest::BuildTwoRoomBuilding();
    CInteriorConvex convex(level.get(), 0);
    CMatrixF move = Identity();
    move(0, 3) = 10;
    CConvexFeatureSet features;
    features.m_material = 9;
    convex.CollectFeatures(move, {1, 1, 1}, &features);
    EXPECT_EQ(features.m_material, 0u);
    ASSERT_EQ(features.m_vertices.Count(), 8u);
    EXPECT_EQ(features.m_vertices[7].x, 16); // moved by the matrix
    ASSERT_EQ(features.m_edges.Count(), 3u);
    ASSERT_EQ(features.m_faces.Count(), 6u); // three quads, two triangles each
    for (const CConvexFeatureSet::Face& face : features.m_faces)
    {
        const RHXf32 length = Dot(face.normal, face.normal);
        EXPECT_NEAR(length, 1, 1e-5f);
        // Each triangle holds the support corner or lies on one of its faces: an axis normal.
        EXPECT_NEAR(std::abs(face.normal.x) + std::abs(face.normal.y) + std::abs(face.normal.z), 1, 1e-5f);
    }
}

TEST(InteriorCollision, aBoxAtAKnownGapFromAHullMeasuresThatDistance)
{
    auto level = InteriorTest::BuildTwoRoomBuilding();
    CInteriorConvex hull(level.get(), 0);
    CBoxConvex box;
    box.m_halfExtents = {0.25f, 0.25f, 0.25f};
    const RHXf32 gaps[] = {0.5f, 1.25f, 0.05f};
    for (RHXf32 gap : gaps)
    {
        // The box beside the block's +x face (x = 6), at the height of its middle.
        CMatrixF at = Identity();
        at(0, 3) = 6 + gap + 0.25f;
        at(1, 3) = 1.5f;
        at(2, 3) = 1;
        CConvexPairState state;
        state.Set(&box, &hull, at, Identity());
        EXPECT_NEAR(state.Distance(at, Identity()), gap, 1e-3f) << gap;
        state.Unlink();
    }
    CMatrixF inside = Identity();
    inside(0, 3) = 5.9f;
    inside(1, 3) = 1.5f;
    inside(2, 3) = 1;
    CConvexPairState state;
    state.Set(&box, &hull, inside, Identity());
    EXPECT_TRUE(state.Intersect(inside, Identity()));
    state.Unlink();
}

TEST(InteriorCollision, polygonsOfAHullFollowTheAcceptedPlaneGroups)
{
    auto level = InteriorTest::BuildTwoRoomBuilding();
    CInteriorConvex convex(level.get(), 0);
    {
        PickyList all;
        for (RHXu32 i = 0; i < 6; ++i)
            all.accepted.insert(i);
        convex.AppendPolygons(&all);
        EXPECT_EQ(all.m_planes.Count(), 6u);
        EXPECT_EQ(all.m_points.Count(), 8u);
        EXPECT_EQ(all.m_polygons.Count(), 6u);
    }
    {
        // Only plane 0 (the block's -x face): its group's four corners and its one surface.
        PickyList one;
        one.accepted.insert(0);
        convex.AppendPolygons(&one);
        EXPECT_EQ(one.m_planes.Count(), 6u);
        ASSERT_EQ(one.m_points.Count(), 4u);
        for (const CPoint3F& p : one.m_points)
            EXPECT_EQ(p.x, 5);
        ASSERT_EQ(one.m_polygons.Count(), 1u);
        EXPECT_EQ(one.m_polygons[0].vertexCount, 4u);
        EXPECT_FLOAT_EQ(one.m_polygons[0].plane.x, -1);
    }
    {
        PickyList none;
        convex.AppendPolygons(&none);
        EXPECT_EQ(none.m_points.Count(), 0u);
        EXPECT_EQ(none.m_polygons.Count(), 0u);
    }
}

TEST(InteriorCollision, hullPolygonsForABoxAndTheShadowSwitch)
{
    auto level = InteriorTest::BuildTwoRoomBuilding();
    const CBox3F nearBlock{{5.9f, 1.2f, 0.5f}, {6.4f, 1.8f, 1.0f}};
    {
        CConcretePolygonList list;
        EXPECT_TRUE(level->collectHullPolygons(&list, nearBlock, Identity(), {1, 1, 1}));
        EXPECT_EQ(list.m_polygons.Count(), 6u);
        EXPECT_EQ(list.m_points.Count(), 24u);
        bool plusX = false;
        for (const CPolygonRecord& p : list.m_polygons)
            plusX = plusX || p.plane.x == 1;
        EXPECT_TRUE(plusX);
    }
    {
        // Far from both blocks: no hull.
        CConcretePolygonList list;
        level->collectHullPolygons(&list, {{3, 0.2f, 0.2f}, {3.2f, 0.4f, 0.4f}}, Identity(), {1, 1, 1});
        EXPECT_EQ(list.m_polygons.Count(), 0u);
    }
    level->hulls[0].staticMeshHull = true;
    InteriorShadowSwitch = true;
    {
        CConcretePolygonList list;
        level->collectHullPolygons(&list, nearBlock, Identity(), {1, 1, 1});
        EXPECT_EQ(list.m_polygons.Count(), 0u);
    }
    InteriorShadowSwitch = false;
    {
        CConcretePolygonList list;
        level->collectHullPolygons(&list, nearBlock, Identity(), {1, 1, 1});
        EXPECT_EQ(list.m_polygons.Count(), 6u);
    }
}

TEST(InteriorCollision, theBuiltPolygonStringsDecodeToEachHullsOwnSurfaces)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    for (const Interior::Hull& hull : level->hulls)
    {
        CHullPolygonString s;
        ASSERT_TRUE(s.decode(level->polyStrings.Data() + hull.polyStringStart,
                             level->polyStrings.Count() - hull.polyStringStart));
        ASSERT_EQ(s.polygonCount, hull.surfaceCount);
        RHXu32 offset = 0;
        for (RHXu32 i = 0; i < s.polygonCount; ++i)
        {
            CHullPolygonString::Polygon p{};
            s.polygon(offset, p);
            const RHXu32 ref = level->hullSurfaces[hull.surfaceStart + i];
            RHXu32 outline[Interior::kMaxOutlinePoints], count = 0;
            level->getSurfaceOutline(ref, outline, count);
            ASSERT_EQ(p.pointCount, count);
            for (RHXu32 k = 0; k < count; ++k)
                EXPECT_EQ(level->polyPoints[hull.polyPointStart + p.point(k)], outline[k]);
            EXPECT_EQ(level->polyPlanes[hull.polyPlaneStart + p.plane], level->surfaces[ref].planeRef);
        }
        for (RHXu32 k = 0; k < hull.pointCount; ++k)
        {
            CHullFeatureString f;
            const RHXu32 at = level->hullFeatureOffsets[hull.pointStart + k];
            ASSERT_TRUE(f.decode(level->hullFeatureStrings.Data() + at, level->hullFeatureStrings.Count() - at));
        }
    }
}

TEST(InteriorCollision, theSampleHutsBlockStopsRaysAndBoxes)
{
    const std::string path = std::string(ZEV_SOURCE_DIR) + "/content/Data/Interiors/SampleHut.dif";
    std::vector<RHXu8> bytes;
    {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr) << path;
        RHXu8 buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
    }
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CInteriorResource resource;
    ASSERT_TRUE(resource.read(stream));
    ASSERT_EQ(resource.detailLevels.Count(), 1u);
    Interior& hut = *resource.detailLevels[0];
    ASSERT_EQ(hut.hulls.Count(), 1u);

    // From the middle of the hall towards the block (4.5..5.5, 3.5..4.5, 0..1): its -x face.
    CRayInfo info;
    ASSERT_TRUE(hut.castRay({3, 2.5f, 0.5f}, {5, 4, 0.5f}, info));
    EXPECT_NEAR(info.t, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(info.normal.x, -1);
    EXPECT_GE(info.face, 0);
    EXPECT_FALSE(hut.castRay({3, 2.5f, 1.5f}, {5, 4, 1.5f}, info)); // over the block

    // A box found by the hull search beside the block's +y face, 0.3 away.
    const CBox3F query{{4.6f, 4.55f, 0.2f}, {5.2f, 5.1f, 0.6f}};
    RHXu16 found[1];
    RHXu32 count = 0;
    ASSERT_TRUE(hut.hullsOverlappingBox({{4.6f, 4.4f, 0.2f}, {5.2f, 5.1f, 0.6f}}, found, count));
    CInteriorConvex hull(&hut, found[0]);
    CBoxConvex box;
    box.m_halfExtents = {0.1f, 0.1f, 0.1f};
    CMatrixF at = Identity();
    at(0, 3) = query.Centre().x;
    at(1, 3) = 4.5f + 0.3f + 0.1f;
    at(2, 3) = 0.5f;
    CConvexPairState state;
    state.Set(&box, &hull, at, Identity());
    EXPECT_NEAR(state.Distance(at, Identity()), 0.3f, 1e-3f);
    state.Unlink();
}
