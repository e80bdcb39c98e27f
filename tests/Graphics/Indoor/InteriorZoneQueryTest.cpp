// Zone and surface queries of detail levels against brute force on the two-room building and on a
// small level with a solid cube.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/ZonePolyhedron.h"
#include "TwoRoomBuilding.h"

namespace
{
const CMatrixF kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Per axis the box's bounds and every level plane strictly inside them; the midpoints between
// consecutive values sample every cell the planes cut the box into, so the zones found there are
// exactly the zones the box overlaps (all splitting planes of these levels are axis planes).
std::set<RHXi32> BruteForceZones(const Interior& level, const CBox3F& box)
{
    std::vector<RHXf32> cuts[3];
    const RHXf32 lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
    for (int a = 0; a < 3; ++a)
    {
        cuts[a] = {lo[a], hi[a]};
        for (const CPlaneF& p : level.planes)
        {
            const RHXf32 n[3] = {p.x, p.y, p.z};
            if (std::abs(n[a]) == 1.0f && -p.d * n[a] > lo[a] && -p.d * n[a] < hi[a])
                cuts[a].push_back(-p.d * n[a]);
        }
        std::sort(cuts[a].begin(), cuts[a].end());
    }
    std::set<RHXi32> zones;
    for (size_t i = 0; i + 1 < cuts[0].size(); ++i)
        for (size_t j = 0; j + 1 < cuts[1].size(); ++j)
            for (size_t k = 0; k + 1 < cuts[2].size(); ++k)
                zones.insert(level.zoneAtPoint({(cuts[0][i] + cuts[0][i + 1]) / 2, (cuts[1][j] + cuts[1][j + 1]) / 2,
                                                (cuts[2][k] + cuts[2][k + 1]) / 2}));
    return zones;
}

struct BoxQuery
{
    std::set<RHXi32> inside;
    bool outside;
};

BoxQuery QueryBox(const Interior& level, const CBox3F& box, const CMatrixF& matrix = kIdentity)
{
    std::vector<RHXu16> list(level.zones.Count() + 1, 0xBEEF);
    RHXu32 count = 0;
    const bool outside = level.zonesOverlappingBox(box, matrix, list.data(), count);
    EXPECT_LE(count, level.zones.Count());
    BoxQuery result{{list.begin(), list.begin() + count}, outside};
    EXPECT_EQ(result.inside.size(), count) << "a zone was listed twice";
    return result;
}

CBox3F RandomBox(std::mt19937& random, RHXf32 lo, RHXf32 hi)
{
    // Coordinates on a grid offset from the level's planes, so no box face lies on a plane.
    std::uniform_int_distribution<int> cell(int(lo * 4), int(hi * 4));
    RHXf32 c[6];
    for (RHXf32& v : c)
        v = RHXf32(cell(random)) * 0.25f + 0.1f;
    return CBox3F{{std::min(c[0], c[1]), std::min(c[2], c[3]), std::min(c[4], c[5])},
                  {std::max(c[0], c[1]) + 0.05f, std::max(c[2], c[3]) + 0.05f, std::max(c[4], c[5]) + 0.05f}};
}
} // namespace

TEST(InteriorZoneQuery, zoneAtPointFindsRoomsOutsideAndNothingInAnEmptyTree)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    const struct
    {
        CPoint3F point;
        RHXi32 zone;
    } cases[] = {
        {{2, 2, 1}, 1}, {{6, 2, 1}, 2}, {{-1, 2, 1}, 0}, {{2, 2, 5}, 0}, {{9, 2, 1}, 0}, {{4, 2, 1}, 2},
        {{3.99f, 2, 1}, 1}, {{5.5f, 1.5f, 1}, -1}, {{5.5f, 1.5f, 2.5f}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(level->zoneAtPoint(c.point), c.zone) << c.point.x << " " << c.point.y << " " << c.point.z;
    // NaN coordinates take the front side everywhere and end in some leaf without trouble.
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    EXPECT_GE(level->zoneAtPoint({nan, nan, nan}), -1);
    Interior empty;
    EXPECT_EQ(empty.zoneAtPoint({0, 0, 0}), -1);
}

TEST(InteriorZoneQuery, zonesOverlappingBoxReportsRoomsAndTheOutside)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    const struct
    {
        CBox3F box;
        std::set<RHXi32> inside;
        bool outside;
    } cases[] = {
        {{{1, 1, 1}, {2, 2, 2}}, {1}, false},           // wholly in room A
        {{{3.5f, 1, 1}, {4.5f, 3, 1.5f}}, {1, 2}, false}, // through the door
        {{{3.5f, 0.2f, 1}, {4.5f, 1, 2.8f}}, {1, 2}, false}, // through the wall beside it
        {{{-1, 1, 1}, {1, 2, 2}}, {1}, true},           // through A's outer wall
        {{{-1, 1, 1}, {9, 2, 2}}, {1, 2}, true},        // across the whole building
        {{{10, 10, 10}, {11, 11, 11}}, {}, true},       // outside
    };
    for (const auto& c : cases)
    {
        const BoxQuery q = QueryBox(*level, c.box);
        EXPECT_EQ(q.inside, c.inside) << c.box.min.x << " " << c.box.max.x;
        EXPECT_EQ(q.outside, c.outside) << c.box.min.x << " " << c.box.max.x;
    }
    // The matrix takes the box into the level: a box around the origin moved into room B.
    CMatrixF move = kIdentity;
    move.m[3] = 6;
    move.m[7] = 2;
    move.m[11] = 1.5f;
    const BoxQuery moved = QueryBox(*level, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}, move);
    EXPECT_EQ(moved.inside, std::set<RHXi32>{2});
    EXPECT_FALSE(moved.outside);
}

TEST(InteriorZoneQuery, boxQueriesAgreeWithBruteForceOnRandomBoxes)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    std::mt19937 random(7);
    for (int i = 0; i < 400; ++i)
    {
        // Half of the boxes straddle the door's plane.
        CBox3F box = RandomBox(random, -2, 10);
        if (i % 2)
        {
            box.min.x = std::min(box.min.x, 3.6f);
            box.max.x = std::max(box.max.x, 4.4f);
        }
        std::set<RHXi32> expected = BruteForceZones(*level, box);
        expected.erase(-1); // solid space
        const bool expectOutside = expected.count(0) != 0 || expected.empty();
        expected.erase(0);
        const BoxQuery q = QueryBox(*level, box);
        EXPECT_EQ(q.inside, expected) << i;
        EXPECT_EQ(q.outside, expectOutside) << i;

        // The oriented box of the same extent lists the outside too.
        std::vector<RHXu16> list(level->zones.Count(), 0);
        RHXu32 count = 0;
        const CPoint3F centre = box.Centre();
        level->zonesOverlappingOrientedBox(centre, {(box.max.x - box.min.x) / 2, 0, 0}, {0, (box.max.y - box.min.y) / 2, 0},
                                           {0, 0, (box.max.z - box.min.z) / 2}, list.data(), count);
        std::set<RHXi32> oriented(list.begin(), list.begin() + count);
        std::set<RHXi32> all = BruteForceZones(*level, box);
        all.erase(-1);
        EXPECT_EQ(oriented, all) << i;
        EXPECT_EQ(oriented.size(), count);
    }
}

TEST(InteriorZoneQuery, orientedBoxAddsOnlyNewZonesToTheList)
{
    const auto level = InteriorTest::BuildTwoRoomBuilding();
    // A box turned 45 degrees about z standing in the door.
    const RHXf32 h = 0.3f;
    std::vector<RHXu16> list(level->zones.Count(), 0);
    list[0] = 2;
    RHXu32 count = 1;
    level->zonesOverlappingOrientedBox({4, 2, 1}, {h, h, 0}, {-h, h, 0}, {0, 0, 0.5f}, list.data(), count);
    EXPECT_EQ(std::set<RHXi32>(list.begin(), list.begin() + count), (std::set<RHXi32>{1, 2}));
    EXPECT_EQ(count, 2u);
}

namespace
{
// A level with one solid cube (0..1 on every axis) inside zone 1: six nodes, one per face plane,
// each face a surface of the solid leaf (one of them bare), plus a surface on an unrelated plane.
std::unique_ptr<Interior> BuildSolidCube()
{
    auto level = std::make_unique<Interior>();
    for (int a = 0; a < 3; ++a)
        for (RHXf32 c : {0.0f, 1.0f})
            level->planes.PushBack(CPlaneF{a == 0 ? 1.0f : 0.0f, a == 1 ? 1.0f : 0.0f, a == 2 ? 1.0f : 0.0f, -c});
    level->planes.PushBack(CPlaneF{0, 0, 1, -5});
    // Node 2a: plane at the cube's min face, front goes on; node 2a+1: max face, back goes on.
    const RHXu16 solid = Interior::kLeafBit | Interior::kSolidLeafBit;
    const RHXu16 room = Interior::kLeafBit | 1;
    for (RHXu16 n = 0; n < 6; ++n)
    {
        const bool minFace = n % 2 == 0;
        const RHXu16 next = n == 5 ? solid : RHXu16(n + 1);
        level->bspNodes.PushBack(Interior::BSPNode{n, minFace ? next : room, minFace ? room : next, 0});
    }
    level->zones.Resize(2);
    std::memset(level->zones.Data(), 0, sizeof(Interior::Zone) * 2);
    for (RHXu16 face = 0; face < 6; ++face)
    {
        Interior::Surface s{};
        // The min faces look outwards, so their planes are used flipped.
        s.planeRef = RHXu16(face | (face % 2 == 0 ? Interior::kPlaneFlipBit : 0));
        level->surfaces.PushBack(s);
    }
    Interior::Surface unrelated{};
    unrelated.planeRef = 6;
    level->surfaces.PushBack(unrelated);
    Interior::BareSurface bare{};
    bare.planeRef = 4;
    level->bareSurfaces.PushBack(bare);
    for (RHXu32 s : {0u, 1u, 2u, 3u, 4u, 5u, 6u, Interior::kBareSurfaceBit | 0u})
        level->solidLeafSurfaces.PushBack(s);
    level->bspSolidLeaves.PushBack(Interior::SolidLeaf{0, 8});
    return level;
}

// Face f of the cube (axis f / 2, at 0 or 1) touches a box that straddles its plane and overlaps
// its square on the two other axes.
bool FaceTouches(RHXu32 face, const CBox3F& box)
{
    const RHXf32 lo[3] = {box.min.x, box.min.y, box.min.z}, hi[3] = {box.max.x, box.max.y, box.max.z};
    const RHXu32 axis = face / 2;
    const RHXf32 c = RHXf32(face % 2);
    if (!(lo[axis] < c && c < hi[axis]))
        return false;
    for (RHXu32 a = 0; a < 3; ++a)
        if (a != axis && !(lo[a] < 1 && hi[a] > 0))
            return false;
    return true;
}
} // namespace

TEST(InteriorZoneQuery, surfacesTouchingBoxMatchesTheFacesTheBoxCrosses)
{
    const auto level = BuildSolidCube();
    std::mt19937 random(11);
    int nonEmpty = 0;
    for (int i = 0; i < 300; ++i)
    {
        const CBox3F box = RandomBox(random, -1, 2);
        std::vector<RHXi32> expected;
        for (RHXu32 f = 0; f < 6; ++f)
            if (FaceTouches(f, box))
                expected.push_back(RHXi32(f));
        CDynamicArray<RHXi32> out;
        out.PushBack(-7); // appended to, never cleared
        const bool any = level->surfacesTouchingBox(box, out);
        EXPECT_TRUE(any);
        ASSERT_GE(out.Count(), 1u);
        EXPECT_EQ(out[0], -7);
        std::vector<RHXi32> found(out.begin() + 1, out.end());
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << i;
        nonEmpty += !expected.empty();
    }
    EXPECT_GT(nonEmpty, 30);
    CDynamicArray<RHXi32> none;
    EXPECT_FALSE(level->surfacesTouchingBox({{3, 3, 3}, {4, 4, 4}}, none));
    EXPECT_EQ(none.Count(), 0u);
}

TEST(InteriorZoneQuery, surfaceSetKeepsInsertionOrderAndDropsBeyondCapacity)
{
    static SurfaceIndexSet set;
    set.clear();
    for (RHXu32 v : {5u, 4101u, 5u, 0x80000005u, 4101u})
        set.insert(v); // 5, 4101 and 0x80000005 share a slot
    ASSERT_EQ(set.count, 3u);
    EXPECT_EQ(set.values[0], 5u);
    EXPECT_EQ(set.values[1], 4101u);
    EXPECT_EQ(set.values[2], 0x80000005u);
    set.clear();
    for (RHXu32 v = 0; v < SurfaceIndexSet::kCapacity + 10; ++v)
        set.insert(v * 3);
    EXPECT_EQ(set.count, SurfaceIndexSet::kCapacity);
    EXPECT_EQ(set.values[SurfaceIndexSet::kCapacity - 1], (SurfaceIndexSet::kCapacity - 1) * 3);
}

TEST(InteriorZoneQuery, polyhedronFromBoxHasTheBoxLayout)
{
    ZonePolyhedron poly;
    poly.points.PushBack({9, 9, 9, 9}); // left over from an earlier query
    poly.setFromBox({{0, 0, 0}, {1, 2, 3}}, kIdentity);
    ASSERT_EQ(poly.points.Count(), 8u);
    ASSERT_EQ(poly.faces.Count(), 6u);
    ASSERT_EQ(poly.edges.Count(), 12u);
    ASSERT_EQ(poly.edgeLists.Count(), 1u);
    EXPECT_EQ(poly.points[2].x, 1);
    EXPECT_EQ(poly.points[2].y, 2);
    EXPECT_EQ(poly.points[6].z, 3);
    const ZonePolyhedron::Edge e = poly.edges[3 * 3 + 2]; // i = 3: corner 3 up to corner 7
    EXPECT_EQ(e.pointA, 3);
    EXPECT_EQ(e.pointB, 7);
    EXPECT_EQ(e.faceB, 2);
    EXPECT_EQ(poly.edges[11].next, -1);
    EXPECT_EQ(poly.edges[4].faceB, 5);
    EXPECT_FALSE(poly.addEdgePlanePoint(CPlaneF{0, 0, 1, 0}, {0, 0, 1}, {1, 0, 1}));
    EXPECT_TRUE(poly.addEdgePlanePoint(CPlaneF{0, 0, 1, -1}, {0, 0, 0}, {0, 0, 4}));
    EXPECT_FLOAT_EQ(poly.points.Last().z, 1);
}
