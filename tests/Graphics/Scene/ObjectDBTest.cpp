// The spatial object database: cell ranges, binning, searches and casts against brute-force scans,
// the query helpers and the guards against boxes and rays that are not finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "Graphics/Scene/ClippedPolygonList.h"
#include "Graphics/Scene/Polyhedron.h"
#include "SceneTestObjects.h"

namespace
{
CBox3F Box(RHXf32 x0, RHXf32 y0, RHXf32 z0, RHXf32 x1, RHXf32 y1, RHXf32 z1)
{
    return {{x0, y0, z0}, {x1, y1, z1}};
}

CMatrixF Translation(RHXf32 x, RHXf32 y, RHXf32 z)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, {x, y, z});
    return m;
}

CMatrixF RotationZ(RHXf32 angle, const CPoint3F& at)
{
    CMatrixF m;
    m.Identity();
    m(0, 0) = std::cos(angle);
    m(0, 1) = -std::sin(angle);
    m(1, 0) = std::sin(angle);
    m(1, 1) = std::cos(angle);
    m.SetColumn(3, at);
    return m;
}

// Objects of one test, deleted (and so taken out of their database) at its end.
class ObjectDBTest : public ::testing::Test
{
  protected:
    TestBox* Make(RHXu32 mask, const CBox3F& box)
    {
        objects.push_back(std::make_unique<TestBox>(mask, box));
        EXPECT_TRUE(db.AddObject(objects.back().get()));
        return objects.back().get();
    }
    bool InOverflow(CRenderableObject* object)
    {
        for (const CObjectDB::BinRef* ref = db.GetOverflowHead()->nextInBin; ref; ref = ref->nextInBin)
            if (ref->object == object)
                return true;
        return false;
    }
    int BinEntries(CRenderableObject* object, RHXi32 bin)
    {
        int n = 0;
        for (const CObjectDB::BinRef* ref = db.GetBinHead(bin)->nextInBin; ref; ref = ref->nextInBin)
            n += ref->object == object;
        return n;
    }

    // Declared first so that the objects leave it before it goes.
    CObjectDB db;
    std::vector<std::unique_ptr<TestBox>> objects;
};
} // namespace

TEST(ObjectDBCells, cellRangesWrapEvery1024Units)
{
    struct Case
    {
        RHXf32 lo, hi;
        RHXi32 first, last;
    } cases[] = {
        {10.0f, 20.0f, 0, 0},      {1034.0f, 1040.0f, 0, 0}, {1000.0f, 1100.0f, 15, 17}, {-10.0f, 5.0f, 15, 16},
        {0.0f, 2000.0f, 0, 15},    {64.0f, 64.0f, 1, 1},     {-1024.0f, -1024.0f, 0, 0},  {63.9f, 128.0f, 0, 2},
        {-0.0001f, -0.0001f, 15, 15},
    };
    for (const Case& c : cases)
    {
        RHXi32 first, last;
        CObjectDB::GetCellRange(c.lo, c.hi, first, last);
        EXPECT_EQ(first, c.first) << c.lo << ".." << c.hi;
        EXPECT_EQ(last, c.last) << c.lo << ".." << c.hi;
    }
    // Not finite: every column once, never an undefined cell.
    RHXi32 first, last;
    CObjectDB::GetCellRange(std::numeric_limits<RHXf32>::quiet_NaN(), 5.0f, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 15);
    CObjectDB::GetCellRange(0.0f, std::numeric_limits<RHXf32>::infinity(), first, last);
    EXPECT_EQ(last - first, 15);
}

TEST_F(ObjectDBTest, objectsAt10And1034ShareABinAndOnlyTheOverlappingOneIsFound)
{
    TestBox* a = Make(1, Box(10, 10, 0, 12, 12, 2));
    TestBox* b = Make(1, Box(1034, 10, 0, 1036, 12, 2));
    EXPECT_EQ(BinEntries(a, 0), 1);
    EXPECT_EQ(BinEntries(b, 0), 1);
    const auto found = CollectFound(db, Box(0, 0, 0, 20, 20, 5), 1);
    EXPECT_EQ(found, std::set<CRenderableObject*>{a});
    // Touching boxes overlap.
    EXPECT_EQ(CollectFound(db, Box(12, 12, 2, 30, 30, 5), 1), std::set<CRenderableObject*>{a});
    EXPECT_TRUE(CollectFound(db, Box(12.01f, 12, 2, 30, 30, 5), 1).empty());
}

TEST_F(ObjectDBTest, wideObjectsAreBinnedOrOverflowedByTheirRanges)
{
    TestBox* longThin = Make(1, Box(0, 0, 0, 2000, 10, 1));
    TestBox* huge = Make(1, Box(0, 0, 0, 2000, 2000, 1));
    TestBox* globalNarrow = objects.emplace_back(std::make_unique<TestBox>(1, Box(5, 5, 0, 6, 6, 1))).get();
    globalNarrow->SetGlobalBounds(true);
    ASSERT_TRUE(db.AddObject(globalNarrow));
    TestBox* spanning = Make(1, Box(1000, 0, 0, 1100, 10, 1));

    EXPECT_FALSE(InOverflow(longThin));
    EXPECT_EQ(BinEntries(longThin, 7), 1);
    EXPECT_TRUE(InOverflow(huge));
    // A global-bounds object always lives in the overflow list, and every box query returns it.
    EXPECT_TRUE(InOverflow(globalNarrow));
    EXPECT_TRUE(CollectFound(db, Box(500, 500, 50, 501, 501, 51), 1).count(globalNarrow));
    // 1000..1100: columns 15, 0 and 1.
    EXPECT_EQ(BinEntries(spanning, 15), 1);
    EXPECT_EQ(BinEntries(spanning, 0), 1);
    EXPECT_EQ(BinEntries(spanning, 1), 1);
    EXPECT_EQ(BinEntries(spanning, 2), 0);
}

TEST_F(ObjectDBTest, addAndRemoveRefuseObjectsOfAnotherDatabase)
{
    CObjectDB other;
    TestBox* a = Make(1, Box(0, 0, 0, 1, 1, 1));
    EXPECT_FALSE(db.AddObject(a));
    EXPECT_FALSE(other.AddObject(a));
    EXPECT_FALSE(other.RemoveObject(a));
    EXPECT_EQ(a->GetContainer(), &db);
    EXPECT_TRUE(db.RemoveObject(a));
    EXPECT_EQ(a->GetContainer(), nullptr);
    EXPECT_FALSE(db.RemoveObject(a));
    EXPECT_TRUE(ListObjects(db).empty());
    EXPECT_EQ(BinEntries(a, 0), 0);
}

TEST_F(ObjectDBTest, boxesThatAreNotFiniteGoToTheOverflowListAndMoveBack)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    TestBox* a = Make(1, Box(0, 0, 0, 1, 1, 1));
    a->ApplyTransform(Translation(nan, 5, 5));
    EXPECT_TRUE(InOverflow(a));
    a->ApplyTransform(Translation(std::numeric_limits<RHXf32>::infinity(), 5, 5));
    EXPECT_TRUE(InOverflow(a));
    CRayInfo info;
    EXPECT_FALSE(db.CastRay({0, 0, 0}, {10, 10, 10}, 1, &info));
    a->ApplyTransform(Translation(100, 100, 0));
    EXPECT_FALSE(InOverflow(a));
    EXPECT_EQ(CollectFound(db, Box(99, 99, -1, 102, 102, 2), 1), std::set<CRenderableObject*>{a});
}

TEST_F(ObjectDBTest, raysWithEndsThatAreNotFiniteHitNothing)
{
    Make(1, Box(-5, -5, -5, 5, 5, 5));
    CRayInfo info;
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const RHXf32 inf = std::numeric_limits<RHXf32>::infinity();
    EXPECT_FALSE(db.CastRay({-10, 0, 0}, {inf, 0, 0}, 1, &info));
    EXPECT_FALSE(db.CastRay({nan, 0, 0}, {10, 0, 0}, 1, &info));
    EXPECT_TRUE(db.CastRay({-10, 0, 0}, {10, 0, 0}, 1, &info));
}

TEST_F(ObjectDBTest, theOverflowObjectFarAwayLosesToTheNearBinnedOne)
{
    // The far one: a plate at x 900..3000 and y -1500..1500, too large for the bins.
    TestBox* far = Make(1, Box(900, -1500, -5, 3000, 1500, 5));
    TestBox* near = Make(1, Box(10, -1, -1, 12, 1, 1));
    ASSERT_TRUE(InOverflow(far));
    CRayInfo info;
    ASSERT_TRUE(db.CastRay({2000, 0, 0}, {0, 0, 0}, 1, &info));
    EXPECT_EQ(info.object, far);
    ASSERT_TRUE(db.CastRay({0, 0, 0}, {2000, 0, 0}, 1, &info));
    EXPECT_EQ(info.object, near);
    EXPECT_FLOAT_EQ(info.t, 10.0f / 2000.0f);
    EXPECT_FLOAT_EQ(info.point.x, 10.0f);
    // A mask that matches nothing hits nothing.
    EXPECT_FALSE(db.CastRay({0, 0, 0}, {2000, 0, 0}, 2, &info));
}

TEST_F(ObjectDBTest, disabledCollisionHidesFromEverySearchUntilEnabledAsOftenAsDisabled)
{
    TestBox* a = Make(1, Box(0, 0, 0, 4, 4, 4));
    a->DisableCollision();
    a->DisableCollision();
    a->EnableCollision();
    CRayInfo info;
    EXPECT_TRUE(CollectFound(db, Box(-1, -1, -1, 5, 5, 5), 1).empty());
    EXPECT_FALSE(db.CastRay({-5, 2, 2}, {5, 2, 2}, 1, &info));
    EXPECT_FALSE(db.CastRayBox({-5, 2, 2}, {5, 2, 2}, 1, &info));
    CObjectDB::ResultList all;
    db.FindAllObjectsInto(nullptr, all, ~0u);
    EXPECT_TRUE(all.empty());
    a->EnableCollision();
    a->EnableCollision(); // at 0 it stays 0
    EXPECT_EQ(a->GetCollisionDisableCount(), 0);
    EXPECT_TRUE(db.CastRayBox({-5, 2, 2}, {5, 2, 2}, 1, &info));
    EXPECT_EQ(info.object, a);
}

TEST_F(ObjectDBTest, movingObjectsTakeNoNewReferenceBlocks)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<RHXf32> where(-4000.0f, 4000.0f);
    for (int i = 0; i < 3000; ++i)
        Make(1, Box(0, 0, 0, 3, 3, 3))->ApplyTransform(Translation(where(random), where(random), 0));
    const RHXu32 blocks = db.GetPoolBlockCount();
    for (int round = 0; round < 20; ++round)
        for (auto& object : objects)
            object->ApplyTransform(Translation(where(random), where(random), 0));
    EXPECT_EQ(db.GetPoolBlockCount(), blocks);
}

// A few thousand boxes (some wrapping at 1024, some wide, some global, some rotated, some
// disabled): every search, cast and helper query equals a scan of the whole object list.
TEST_F(ObjectDBTest, randomisedSceneMatchesBruteForceScans)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<RHXf32> unit(0.0f, 1.0f);
    auto range = [&](RHXf32 lo, RHXf32 hi) { return lo + (hi - lo) * unit(random); };
    for (int i = 0; i < 3000; ++i)
    {
        const int kind = i % 20;
        const RHXf32 sx = kind == 0 ? range(1000, 3000) : range(0.5f, 40);
        const RHXf32 sy = kind == 1 ? range(1000, 3000) : (kind == 2 ? range(1500, 2500) : range(0.5f, 40));
        const RHXf32 sz = range(0.5f, 30);
        TestBox* box = Make(1u << (i % 4), Box(-sx * 0.5f, -sy * 0.5f, -sz * 0.5f, sx * 0.5f, sy * 0.5f, sz * 0.5f));
        if (kind == 3)
            box->SetGlobalBounds(true);
        if (kind == 2)
            box->SetObjectBox(Box(-sx, -sy * 0.5f, 0, sx, sy * 0.5f, sz));
        // Near a multiple of 1024, so that its box wraps.
        RHXf32 x = kind == 4 ? 1024.0f * static_cast<RHXf32>(static_cast<int>(range(-3, 3))) + range(-5, 5)
                             : range(-3000, 3000);
        const RHXf32 y = range(-3000, 3000);
        if (kind == 5 || kind == 6)
            box->ApplyTransform(RotationZ(range(0, 6.28f), {x, y, range(-50, 50)}));
        else
            box->ApplyTransform(Translation(x, y, range(-50, 50)));
        if (kind == 7)
            box->SetScale({range(0.5f, 3), range(0.5f, 3), range(0.5f, 3)});
        if (kind == 8)
            box->DisableCollision();
    }

    size_t foundTotal = 0, hits = 0, boxHits = 0, radiusFound = 0;
    auto checkAll = [&](int queries) {
        for (int q = 0; q < queries; ++q)
        {
            const RHXu32 mask = q % 5 == 0 ? ~0u : (1u << (q % 4)) | (q % 3 == 0 ? 2u : 0u);
            const RHXf32 cx = range(-3500, 3500), cy = range(-3500, 3500), cz = range(-60, 60);
            const RHXf32 half = q % 7 == 0 ? range(400, 1500) : range(1, 60);
            const CBox3F box = Box(cx - half, cy - half, cz - half, cx + half, cy + half, cz + half);
            const auto found = CollectFound(db, box, mask);
            ASSERT_EQ(found.count(nullptr), 0u) << "an object was reported twice";
            ASSERT_EQ(found, BruteFind(db, box, mask)) << "query " << q;
            foundTotal += found.size();

            // Segments: short and long, along x, along y and vertical ones too.
            CPoint3F s{cx, cy, cz};
            const RHXf32 len = q % 4 == 0 ? range(1000, 6000) : range(10, 500);
            const RHXf32 dir = range(0, 6.2832f);
            CPoint3F e{cx + len * std::cos(dir), cy + len * std::sin(dir), cz + range(-40, 40)};
            if (q % 9 == 0)
                e = {cx, cy + len, cz};
            if (q % 9 == 1)
                e = {cx + len, cy, cz};
            if (q % 9 == 2)
                e = {cx, cy, cz - len};
            CRayInfo info;
            const RHXf32 expected = BruteCast(db, s, e, mask, false);
            const bool hit = db.CastRay(s, e, mask, &info);
            ASSERT_EQ(hit, expected < 2.0f) << "cast " << q;
            hits += hit;
            if (hit)
            {
                ASSERT_EQ(info.t, expected) << "cast " << q;
                EXPECT_FLOAT_EQ(info.point.x, s.x + (e.x - s.x) * info.t);
            }
            const RHXf32 expectedBox = BruteCast(db, s, e, mask, true);
            const bool boxHit = db.CastRayBox(s, e, mask, &info);
            ASSERT_EQ(boxHit, expectedBox < 2.0f) << "box cast " << q;
            boxHits += boxHit;
            if (boxHit)
            {
                ASSERT_EQ(info.t, expectedBox);
            }

            // The helpers, against the same scan.
            CObjectDB::ResultList radius;
            const RHXf32 r = half;
            const CPoint3F c{cx, cy, cz};
            db.FindObjectsInRadius(nullptr, radius, c, r, mask);
            std::set<CRenderableObject*> radiusSet, radiusBrute;
            for (auto& ref : radius)
                radiusSet.insert(ref.Get());
            for (CRenderableObject* object : BruteFind(db, box, mask))
            {
                const CPoint3F closest = object->GetWorldBox().GetClosestPoint(c);
                if ((closest - c).LenSquared() < r * r)
                    radiusBrute.insert(object);
            }
            ASSERT_EQ(radiusSet, radiusBrute) << "radius " << q;
            radiusFound += radiusSet.size();
        }
    };
    checkAll(300);
    // Everything moves, and the answers still match.
    for (auto& object : objects)
    {
        const CPoint3F p = object->GetWorldPosition();
        object->SetPosition({p.x + range(-700, 700), p.y + range(-700, 700), p.z});
    }
    checkAll(150);
    // The scene is dense enough that the comparisons above compare something.
    EXPECT_GT(foundTotal, 2000u);
    EXPECT_GT(hits, 60u);
    EXPECT_GT(boxHits, 60u);
    EXPECT_GT(radiusFound, 1000u);

    CObjectDB::ResultList all;
    db.FindAllObjectsInto(nullptr, all, 1);
    size_t expectedAll = 0;
    for (auto& object : objects)
        expectedAll += (object->GetTypeMask() & 1) && object->IsCollisionEnabled();
    EXPECT_EQ(all.size(), expectedAll);
}

// A cell crowded with objects of one kind: casts of other kinds pass the cell by its type bits
// and the entries by their copied masks; their answers must still be those of a full scan, also
// after masks change, objects leave and objects move.
TEST_F(ObjectDBTest, castsPastACrowdedCellOfAnotherKindMatchBruteForce)
{
    std::mt19937 random(777);
    std::uniform_real_distribution<RHXf32> unit(0.0f, 1.0f);
    auto range = [&](RHXf32 lo, RHXf32 hi) { return lo + (hi - lo) * unit(random); };
    std::vector<TestBox*> crowd, others;
    for (int i = 0; i < 300; ++i)
    {
        TestBox* piece = Make(1, Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
        // Some in a repeat of the grid 1024 units on.
        piece->SetPosition({range(5, 59) + (i % 5 == 0 ? 1024.0f : 0.0f), range(5, 59), range(0, 20)});
        crowd.push_back(piece);
    }
    for (int i = 0; i < 4; ++i)
    {
        TestBox* other = Make(2, Box(-2, -2, -2, 2, 2, 2));
        other->SetPosition({i == 3 ? 90.0f : range(10, 54), range(10, 54), range(0, 20)});
        others.push_back(other);
    }
    TestBox* floor = Make(4, Box(-5000, -5000, -1, 5000, 5000, 0));
    ASSERT_TRUE(InOverflow(floor));
    const RHXi32 cell = 0;
    EXPECT_EQ(db.GetBinTypeMask(cell), 3u);
    EXPECT_EQ(db.GetBinTypeMask(5), 0u);

    int hits = 0;
    auto compare = [&](const char* stage) {
        const RHXu32 masks[] = {1, 2, 4, 2 | 4, 8, 8 | 4, ~0u};
        for (int q = 0; q < 200; ++q)
        {
            const RHXu32 mask = masks[q % 7];
            const CPoint3F s{range(-20, 120), range(-20, 120), range(-5, 25)};
            CPoint3F e{range(-20, 120), range(-20, 120), range(-5, 25)};
            if (q % 4 == 0)
                e = {s.x, s.y, -10}; // straight down, as falling pieces cast
            CRayInfo info;
            const RHXf32 expected = BruteCast(db, s, e, mask, false);
            const bool hit = db.CastRay(s, e, mask, &info);
            ASSERT_EQ(hit, expected < 2.0f) << stage << " cast " << q;
            if (hit)
            {
                ASSERT_EQ(info.t, expected) << stage << " cast " << q;
                ASSERT_TRUE(info.object->GetTypeMask() & mask) << stage << " cast " << q;
                ++hits;
            }
        }
    };
    compare("mixed cell");
    // The other kind changes its mask: the cell's bits follow.
    for (TestBox* other : others)
        other->SetTypeMask(8);
    EXPECT_EQ(db.GetBinTypeMask(cell), 9u);
    compare("changed masks");
    for (TestBox* other : others)
        EXPECT_TRUE(db.RemoveObject(other));
    EXPECT_EQ(db.GetBinTypeMask(cell), 1u);
    compare("others removed");
    // The crowd moves out of the cell (to x 300..340): the cell empties.
    for (TestBox* piece : crowd)
    {
        const CPoint3F p = piece->GetWorldPosition();
        piece->SetPosition({p.x + 300.0f, p.y, p.z});
    }
    EXPECT_EQ(db.GetBinTypeMask(cell), 0u);
    compare("crowd moved");
    EXPECT_GT(hits, 200);
}

TEST_F(ObjectDBTest, helpersAppendAndFollowTheirShapes)
{
    TestBox* centre = Make(1, Box(-1, -1, -1, 1, 1, 1));
    TestBox* east = Make(1, Box(9, -1, -1, 11, 1, 1));
    TestBox* behind = Make(1, Box(-1, -11, -1, 1, -9, 1));

    // The box contains the centre: distance 0, found by any radius but 0.
    CObjectDB::DistanceResultList withDistance;
    db.FindObjectsInRadiusWithDistance(nullptr, withDistance, {0, 0, 0}, 8.5f, 1);
    ASSERT_EQ(withDistance.size(), 1u);
    EXPECT_EQ(withDistance[0].object.Get(), centre);
    EXPECT_EQ(withDistance[0].distance, 0.0f);
    CObjectDB::ResultList results{CObjectRef<CRenderableObject>(east)};
    db.FindObjectsInRadius(nullptr, results, {0, 0, 0}, 0.0f, 1);
    EXPECT_EQ(results.size(), 1u); // radius 0 finds nothing; the earlier entry stays
    // Touching at exactly the radius is excluded.
    db.FindObjectsInRadius(nullptr, results, {0, 0, 0}, 9.0f, 1);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].Get(), centre);

    // Corners in any order.
    CObjectDB::ResultList a, b;
    db.FindObjectsInBox(nullptr, a, {8, -2, -2}, {12, 2, 2}, 1);
    db.FindObjectsInBox(nullptr, b, {12, 2, 2}, {8, -2, -2}, 1);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].Get(), east);
    EXPECT_EQ(b[0].Get(), east);

    // The oriented box runs along the transform's y axis; a negative length looks behind.
    CMatrixF m;
    m.Identity();
    CObjectDB::ResultList ahead, back;
    db.FindObjectsInOrientedBox(nullptr, ahead, m, -12.0f, 2.0f, 2.0f, 1);
    ASSERT_EQ(ahead.size(), 2u);
    std::set<CRenderableObject*> aheadSet{ahead[0].Get(), ahead[1].Get()};
    EXPECT_EQ(aheadSet, (std::set<CRenderableObject*>{centre, behind}));
    // Turned by 90 degrees about z, y points along -x: east is out of reach, and a box whose
    // axis-aligned hull would reach it (diagonal) still misses it.
    db.FindObjectsInOrientedBox(nullptr, back, RotationZ(-1.5708f, {0, 0, 0}), 12.0f, 2.0f, 2.0f, 1);
    std::set<CRenderableObject*> backSet;
    for (auto& ref : back)
        backSet.insert(ref.Get());
    EXPECT_EQ(backSet, (std::set<CRenderableObject*>{centre, east}));
    CObjectDB::ResultList diagonal;
    db.FindObjectsInOrientedBox(nullptr, diagonal, RotationZ(0.7854f, {0, 0, 0}), 20.0f, 0.5f, 2.0f, 1);
    for (auto& ref : diagonal)
        EXPECT_NE(ref.Get(), east);
}

TEST_F(ObjectDBTest, resultReferencesEmptyThemselvesWhenTheirObjectGoes)
{
    TestBox* a = Make(1, Box(0, 0, 0, 1, 1, 1));
    CObjectDB::ResultList results;
    db.FindAllObjectsInto(nullptr, results, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Get(), a);
    objects.clear();
    EXPECT_EQ(results[0].Get(), nullptr);
    EXPECT_TRUE(ListObjects(db).empty());
}

TEST_F(ObjectDBTest, buildPolyListAsksTheObjectsInTheBox)
{
    struct CountingList : CClippedPolygonList
    {
        int polygons = 0;
        bool IsEmpty() const override { return polygons == 0; }
    } list;
    Make(8, Box(0, 0, 0, 2, 2, 2));
    Make(8, Box(100, 100, 0, 102, 102, 2));
    static CPoint4F seenSphere;
    const auto addOne = [](CRenderableObject*, void* data) {
        auto* query = static_cast<CObjectDB::PolyListQuery*>(data);
        seenSphere = query->sphere;
        ++static_cast<CountingList*>(query->list)->polygons;
    };
    EXPECT_TRUE(db.BuildPolyList(Box(-1, -1, -1, 3, 3, 3), 8, &list, addOne));
    EXPECT_EQ(list.polygons, 1);
    EXPECT_FLOAT_EQ(seenSphere.x, 1.0f);
    EXPECT_FLOAT_EQ(seenSphere.w, std::sqrt(48.0f) * 0.5f);
    // The objects' own default polygon answer adds nothing.
    CountingList empty;
    EXPECT_FALSE(db.BuildPolyList(Box(-1, -1, -1, 3, 3, 3), 8, &empty));
}

TEST_F(ObjectDBTest, aPolyhedronSearchesTheBoxOfItsPoints)
{
    TestBox* inside = Make(1, Box(1, 1, 1, 2, 2, 2));
    TestBox* touching = Make(1, Box(4, 0, 0, 5, 1, 1));
    Make(1, Box(20, 20, 20, 21, 21, 21));
    Make(2, Box(1, 1, 1, 2, 2, 2));
    // A wedge whose points span 0..4 x 0..3 x 0..4: the search box is the points' box.
    CPolyhedron wedge;
    for (const CPoint3F& p : {CPoint3F{0, 0, 0}, CPoint3F{4, 0, 0}, CPoint3F{0, 3, 0}, CPoint3F{0, 0, 4}})
        wedge.m_points.PushBack(p);
    std::set<CRenderableObject*> found;
    const auto collect = [](CRenderableObject* object, void* data) {
        static_cast<std::set<CRenderableObject*>*>(data)->insert(object);
    };
    db.FindObjectsByPolyhedron(wedge, 1, collect, &found);
    EXPECT_EQ(found, (std::set<CRenderableObject*>{inside, touching}));
    found.clear();
    db.FindObjectsByPolyhedron(CPolyhedron(), 1, collect, &found);
    EXPECT_TRUE(found.empty()) << "no points enclose nothing";
}
