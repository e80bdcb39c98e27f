// The terrain block's collision queries: the squares a box selects, the polygon list with shared
// corners, the convexes of ridge and valley squares with their support points and features, the
// plane tree against the height query, and a box resting on the terrain through the collision
// framework.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "Common/ChunkAllocator.h"
#include "Graphics/Landscape/TerrainConvex.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/CollisionContact.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/Polytope.h"
#include "TerrainBlockFixture.h"

namespace
{
// Keeps what a writer sends, points mapped into world space.
class RecordingList : public CAbstractPolygonList
{
  public:
    struct Polygon
    {
        RHXu32 material, key;
        std::vector<RHXu32> vertices;
        CPlaneF plane{0, 0, 1, 0};
    };
    bool IsEmpty() const override { return polygons.empty(); }
    RHXu32 AddPoint(const CPoint3F& point) override
    {
        points.push_back(MapPoint(point));
        return RHXu32(points.size() - 1);
    }
    RHXu32 AddPlane(const CPlaneF& plane) override
    {
        planes.push_back(MapPlane(plane));
        return RHXu32(planes.size() - 1);
    }
    void Begin(RHXu32 material, RHXu32 key) override { polygons.push_back({material, key, {}, {0, 0, 1, 0}}); }
    void PlaneByIndex(RHXu32 index) override { polygons.back().plane = planes[index]; }
    void Plane(const CPlaneF& plane) override { polygons.back().plane = MapPlane(plane); }
    void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) override { polygons.back().plane.Set(points[a], points[b], points[c]); }
    void Vertex(RHXu32 index) override { polygons.back().vertices.push_back(index); }
    void End() override {}
    CPlaneF GetPlane(RHXu32 index) const override { return planes[index]; }

    std::vector<CPoint3F> points;
    std::vector<CPlaneF> planes;
    std::vector<Polygon> polygons;
};

std::vector<CTerrainConvex*> Working(CConvex& query)
{
    std::vector<CTerrainConvex*> out;
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
        out.push_back(static_cast<CTerrainConvex*>(link->convex));
    return out;
}

// Open space (-1) or the material of the solid leaf the point falls into.
RHXi32 Classify(const CPolytopeNode* node, const CPoint3F& point)
{
    while (node)
    {
        if (node->IsLeaf())
            return node->leafValue;
        node = node->plane.DistToPlane(point) > 0.0f ? node->front : node->back;
    }
    return -1;
}

void ExpectPoint(const CPoint3F& got, const CPoint3F& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
} // namespace

TEST_F(TerrainBlockTest, aPolygonListGetsTwoTrianglesPerSquareOverSharedCorners)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    const CTerrainFile& file = *block->getFile();
    const CPoint3F origin = block->GetWorldPosition();
    // The box from local x -10 to 10: squares -2 to 1, the first two with the data of 254 and 255,
    // which are no holes outside the central area.
    SetEmpty(*block, 254, 0);
    RecordingList list;
    ASSERT_TRUE(block->BuildPolyList(&list, World(*block, {{-10, 4, -1}, {10, 12, 1000}}), {}));
    EXPECT_EQ(list.GetCurrentObject(), block);
    ASSERT_EQ(list.polygons.size(), 16u); // 4 x 2 squares
    EXPECT_EQ(list.points.size(), 15u);   // 5 x 3 corners, each once
    std::set<RHXu32> keys;
    for (const RecordingList::Polygon& polygon : list.polygons)
    {
        keys.insert(polygon.key);
        const RHXi32 x = RHXi32(polygon.key / 2 / 65536), y = RHXi32(polygon.key / 2 % 65536);
        EXPECT_TRUE(x == 254 || x == 255 || x == 0 || x == 1) << x;
        const RHXi32 ux = x > 127 ? x - 256 : x;
        EXPECT_EQ(polygon.material, file.squares[CTerrainFile::Index(x, y)].material);
        ASSERT_EQ(polygon.vertices.size(), 3u);
        // Each corner is one of the square's, at its height; the plane faces up through them.
        for (RHXu32 v : polygon.vertices)
        {
            const CPoint3F p = list.points[v] - origin;
            const RHXi32 cx = RHXi32(std::lround(p.x / kS)), cy = RHXi32(std::lround(p.y / kS));
            EXPECT_TRUE(cx == ux || cx == ux + 1);
            EXPECT_TRUE(cy == y || cy == y + 1);
            EXPECT_FLOAT_EQ(p.z, file.getHeight(cx, cy) / 32.0f);
            EXPECT_NEAR(polygon.plane.DistToPlane(list.points[v]), 0.0f, 1e-2f);
        }
        EXPECT_GT(polygon.plane.z, 0.0f);
    }
    EXPECT_EQ(keys.size(), 16u);
    EXPECT_TRUE(keys.count((254u * 65536u + 0u) * 2u + 1u));

    // The hole itself, in the central area, gives nothing.
    RecordingList hole;
    EXPECT_FALSE(block->BuildPolyList(&hole, World(*block, {{254 * kS + 1, 1, -1}, {255 * kS - 1, 7, 1000}}), {}));
    EXPECT_TRUE(hole.polygons.empty());
    EXPECT_TRUE(hole.points.empty());

    // 150 squares wide: the rows of corner numbers follow the box's width.
    RecordingList wide;
    ASSERT_TRUE(block->BuildPolyList(&wide, World(*block, {{-600, 8, -1}, {600, 24, 1000}}), {}));
    EXPECT_EQ(wide.polygons.size(), 150u * 2u * 2u);
    EXPECT_EQ(wide.points.size(), 151u * 3u);
}

TEST_F(TerrainBlockTest, boxesThatSelectNothingGiveNothing)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const struct
    {
        const char* what;
        CBox3F local;
    } cases[] = {
        {"NaN", {{0, 0, 0}, {nan, 10, 10}}},
        {"inverted", {{10, 10, 0}, {0, 0, 10}}},
        {"under the terrain", {{0, 0, -10}, {10, 10, -0.6f}}},
        {"above the highest point", {{0, 0, 626}, {10, 10, 700}}},
        {"above the flat ground", {{0, 0, 1}, {10, 10, 700}}},
        {"no width", {{8, 8, 0}, {8, 16, 10}}},
        {"beyond 32-bit squares", {{-1e30f, 0, 0}, {1e30f, 10, 10}}},
    };
    for (const auto& c : cases)
    {
        RecordingList list;
        EXPECT_FALSE(block->BuildPolyList(&list, World(*block, c.local), {})) << c.what;
        EXPECT_TRUE(list.points.empty()) << c.what;
        CConvex query;
        block->BuildConvex(World(*block, c.local), &query);
        EXPECT_TRUE(Working(query).empty()) << c.what;
        CChunkAllocator nodes;
        EXPECT_EQ(block->QueryTerrainSquares(&nodes, World(*block, c.local), nullptr), nullptr) << c.what;
    }
    // A box reaching far above every height selects all squares whose top lies above its bottom.
    RecordingList high;
    EXPECT_TRUE(block->BuildPolyList(&high, World(*block, {{60 * kS, 60 * kS, 600}, {68 * kS, 68 * kS, 3000}}), {}));
    RHXu32 reaching = 0;
    for (RHXi32 y = 60; y < 68; ++y)
        for (RHXi32 x = 60; x < 68; ++x)
            reaching += block->getFile()->levelEntry(0, x, y).maxHeight >= 600 * 32 ? 1 : 0;
    EXPECT_GE(reaching, 4u);
    EXPECT_LT(reaching, 64u);
    EXPECT_EQ(high.polygons.size(), reaching * 2u);
}

TEST_F(TerrainBlockTest, aValleySquareIsTwoPartneredConvexesAndARidgeOneOfFourPoints)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    // Square (10, 10) is split (p0-p2); its corner p3 = vertex (11, 10) above or below the plane
    // of (p0, p1, p2).
    const CBox3F square{{10 * kS + 1, 10 * kS + 1, 0}, {11 * kS - 1, 11 * kS - 1, 200}};
    for (RHXf32 p3 : {110.0f, 90.0f})
    {
        SetHeights(*block, [p3](RHXi32 x, RHXi32 y) { return x == 11 && y == 10 ? p3 : 100.0f; });
        ASSERT_TRUE(block->getFile()->levelEntry(0, 10, 10).flags & TerrainFlags::kSplit);
        const CPoint3F p[4] = {{80, 80, 100}, {80, 88, 100}, {88, 88, 100}, {88, 80, p3}};
        CConvex query;
        block->BuildConvex(World(*block, square), &query);
        block->BuildConvex(World(*block, square), &query); // already held: nothing new
        const std::vector<CTerrainConvex*> convexes = Working(query);
        const bool valley = p3 > 100.0f;
        ASSERT_EQ(convexes.size(), valley ? 2u : 1u) << p3;
        for (CTerrainConvex* convex : convexes)
        {
            EXPECT_EQ(convex->GetType(), RHXu32(kConvexTypeTerrain));
            EXPECT_EQ(convex->GetObject(), block);
            EXPECT_EQ(convex->m_squareKey, 10 * 65536 + 10);
            EXPECT_TRUE(convex->m_split);
            for (int i = 0; i < 4; ++i)
                ExpectPoint(convex->m_points[i], p[i], "square point");
            CBox3F box;
            convex->ObjectWorldBox(&box);
            ExpectPoint(box.min, CPoint3F{80, 80, std::min(100.0f, p3)} + block->GetWorldPosition(), "world box min");
            ExpectPoint(box.max, CPoint3F{88, 88, std::max(100.0f, p3)} + block->GetWorldPosition(), "world box max");
        }
        CConvexFeatureSet features;
        CMatrixF shift;
        shift.Identity();
        shift.SetColumn(3, {1, 2, 3});
        if (valley)
        {
            CTerrainConvex* first = convexes[0]->m_first ? convexes[0] : convexes[1];
            CTerrainConvex* second = first == convexes[0] ? convexes[1] : convexes[0];
            EXPECT_TRUE(first->m_first);
            EXPECT_FALSE(second->m_first);
            EXPECT_EQ(first->m_partner, second);
            EXPECT_EQ(second->m_partner, first);
            RHXu32 list[4];
            ASSERT_EQ(first->VertexList(list), 3u);
            EXPECT_EQ((std::vector<RHXu32>{list[0], list[1], list[2]}), (std::vector<RHXu32>{0, 1, 2}));
            ASSERT_EQ(second->VertexList(list), 3u);
            EXPECT_EQ((std::vector<RHXu32>{list[0], list[1], list[2]}), (std::vector<RHXu32>{0, 2, 3}));
            // Support points: the farthest of each triangle's own points; the earlier wins a tie.
            CPoint3F out;
            first->SupportPoint(&out, {1, -1, 0}); // p0 and p2 tie
            ExpectPoint(out, p[0], "tie");
            first->SupportPoint(&out, {0, 0, -1});
            ExpectPoint(out, p[0], "first, down");
            second->SupportPoint(&out, {0, 0, 1});
            ExpectPoint(out, p[3], "second, up");
            second->SupportPoint(&out, {-1, 1, 0});
            ExpectPoint(out, p[0], "second never offers p1");
            // Features: the first owns p0-p1 and p1-p2, the second the diagonal.
            first->CollectFeatures(shift, {0, 0, 1}, &features);
            second->CollectFeatures(shift, {0, 0, 1}, &features);
            ASSERT_EQ(features.m_vertices.Count(), 6u);
            ExpectPoint(features.m_vertices[5], p[3] + CPoint3F{1, 2, 3}, "moved by the matrix");
            ASSERT_EQ(features.m_edges.Count(), 3u);
            EXPECT_EQ(features.m_edges[2].vertex[0], 3u); // p0 of the second
            EXPECT_EQ(features.m_edges[2].vertex[1], 4u); // p2 of the second
            ASSERT_EQ(features.m_faces.Count(), 2u);
            ExpectPoint(features.m_faces[0].normal, {0, 0, 1}, "first face");
            EXPECT_LT(features.m_faces[1].normal.x, 0.0f); // the raised p3 tilts it away from +x
            EXPECT_EQ(features.m_object, block);
        }
        else
        {
            CTerrainConvex* whole = convexes[0];
            EXPECT_EQ(whole->m_partner, nullptr);
            EXPECT_TRUE(whole->m_first);
            CPoint3F out;
            for (const CPoint3F& direction : {CPoint3F{1, -1, 0}, CPoint3F{-1, 1, 0}, CPoint3F{1, 1, 0}, CPoint3F{0, 0, -1}})
            {
                whole->SupportPoint(&out, direction);
                RHXf32 best = -1e30f;
                for (const CPoint3F& q : p)
                    best = std::max(best, CPoint3F::Dot(q, direction));
                EXPECT_FLOAT_EQ(CPoint3F::Dot(out, direction), best);
            }
            whole->SupportPoint(&out, {0, 0, -1});
            ExpectPoint(out, p[3], "the low corner");
            whole->CollectFeatures(shift, {0, 0, 1}, &features);
            EXPECT_EQ(features.m_vertices.Count(), 4u);
            EXPECT_EQ(features.m_edges.Count(), 3u);
            EXPECT_EQ(features.m_faces.Count(), 2u);
            RecordingList polygons;
            whole->AppendPolygons(&polygons);
            ASSERT_EQ(polygons.polygons.size(), 2u);
            EXPECT_EQ(polygons.polygons[0].key, 0u);
            EXPECT_EQ(polygons.polygons[1].key, 1u);
            ExpectPoint(polygons.points[3], p[3] + block->GetWorldPosition(), "polygon points in world space");
        }
    }
}

TEST_F(TerrainBlockTest, theConvexesOfNeighbouringSquaresReportEachSharedEdgeOnce)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    // The hill's flank: ridges and valleys, split and unsplit squares.
    CConvex query;
    block->BuildConvex(World(*block, {{40 * kS + 1, 50 * kS + 1, 0}, {44 * kS - 1, 54 * kS - 1, 700}}), &query);
    const std::vector<CTerrainConvex*> convexes = Working(query);
    ASSERT_GE(convexes.size(), 16u);
    CMatrixF identity;
    identity.Identity();
    CConvexFeatureSet features;
    std::set<RHXi32> squares;
    for (CTerrainConvex* convex : convexes)
    {
        convex->CollectFeatures(identity, {0, 0, 1}, &features);
        squares.insert(convex->m_squareKey);
    }
    EXPECT_EQ(squares.size(), 16u);
    // The sides (x = x0 and y = y1 of each square) enter once; a diagonal once per square, but
    // twice for the two triangles of an unsplit valley square, which both hold it.
    std::set<std::pair<std::pair<RHXf32, RHXf32>, std::pair<RHXf32, RHXf32>>> sides, diagonals;
    RHXu32 expectedDiagonals = 0;
    for (CTerrainConvex* convex : convexes)
        expectedDiagonals += !convex->m_paired ? 1u : convex->m_split ? (convex->m_first ? 0u : 1u) : 1u;
    RHXu32 diagonalCount = 0;
    for (const CConvexFeatureSet::Edge& edge : features.m_edges)
    {
        const CPoint3F a = features.m_vertices[edge.vertex[0]], b = features.m_vertices[edge.vertex[1]];
        const std::pair<RHXf32, RHXf32> pa{a.x, a.y}, pb{b.x, b.y};
        const bool side = a.x == b.x || a.y == b.y;
        if (side)
            EXPECT_TRUE(sides.insert({std::min(pa, pb), std::max(pa, pb)}).second) << a.x << "," << a.y << " - " << b.x << "," << b.y;
        else
        {
            diagonals.insert({std::min(pa, pb), std::max(pa, pb)});
            ++diagonalCount;
        }
    }
    EXPECT_EQ(sides.size(), 16u * 2u);
    EXPECT_EQ(diagonals.size(), 16u);
    EXPECT_EQ(diagonalCount, expectedDiagonals);
    EXPECT_GT(diagonalCount, 16u) << "the flank has unsplit valley squares";
    for (const CConvexFeatureSet::Face& face : features.m_faces)
        EXPECT_GT(face.normal.z, 0.0f);
    EXPECT_EQ(features.m_faces.Count(), 32u);
}

TEST_F(TerrainBlockTest, thePlaneTreeOfTheSquaresAgreesWithTheHeightQuery)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    SetEmpty(*block, 52, 45);
    block->getFile()->getSquare(50, 44).material = 1;
    const CPoint3F origin = block->GetWorldPosition();
    const CBox3F local{{48 * kS + 3, 42 * kS + 5, 0}, {56 * kS - 2, 50 * kS - 1, 700}};
    CChunkAllocator nodes;
    const auto* root = static_cast<const CPolytopeNode*>(block->QueryTerrainSquares(&nodes, World(*block, local), nullptr));
    ASSERT_NE(root, nullptr);
    int solid = 0, open = 0;
    for (RHXf32 y = local.min.y; y < local.max.y; y += 1.37f)
        for (RHXf32 x = local.min.x; x < local.max.x; x += 1.53f)
        {
            RHXf32 h = 0;
            const bool ground = block->getHeight(x, y, &h);
            const RHXi32 sx = RHXi32(std::floor(x / kS)), sy = RHXi32(std::floor(y / kS));
            if (!ground)
            {
                EXPECT_EQ(Classify(root, CPoint3F{x, y, 10.0f} + origin), -1) << "hole";
                continue;
            }
            const RHXi32 material = block->getFile()->getSquare(sx, sy).material;
            EXPECT_EQ(Classify(root, CPoint3F{x, y, h - 0.3f} + origin), material) << x << "," << y;
            EXPECT_EQ(Classify(root, CPoint3F{x, y, h + 0.3f} + origin), -1) << x << "," << y;
            ++solid;
            ++open;
        }
    EXPECT_GT(solid, 500);
    // Under each square's lowest corner by more than half a unit is open again.
    RHXf32 h = 0;
    ASSERT_TRUE(block->getHeight(50.5f * kS, 44.5f * kS, &h));
    EXPECT_EQ(Classify(root, CPoint3F{50.5f * kS, 44.5f * kS, h - 0.3f} + origin), 1);
    const RHXf32 low = block->getFile()->levelEntry(0, 50, 44).minHeight / 32.0f;
    EXPECT_EQ(Classify(root, CPoint3F{50.5f * kS, 44.5f * kS, low - 0.6f} + origin), -1);
    // Outside the box's squares the tree knows nothing.
    EXPECT_EQ(Classify(root, CPoint3F{40 * kS, 45 * kS, 0} + origin), -1);

    // The collision harness cuts a box with it.
    CPolytope polytope;
    CMatrixF identity;
    identity.Identity();
    const CPoint3F at = CPoint3F{50.5f * kS, 46.5f * kS, 0} + origin;
    RHXf32 ground = 0;
    ASSERT_TRUE(block->getHeight(50.5f * kS, 46.5f * kS, &ground));
    polytope.BuildBox(identity, {at + CPoint3F{-2, -2, ground - 1}, at + CPoint3F{2, 2, ground + 1}});
    polytope.Intersect(block, root);
    EXPECT_GT(polytope.m_volumes.Count(), 1u);
    CPolytope::Result deepest;
    ASSERT_TRUE(polytope.FindDeepestPoint({0, 0, -1}, &deepest));
    EXPECT_EQ(deepest.object, block);
}

TEST_F(TerrainBlockTest, aPlayerSizedBoxRestsOnTheTerrainThroughTheCollisionFramework)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    SetHeights(*block, [](RHXi32, RHXi32) { return 100.0f; });
    const CPoint3F origin = block->GetWorldPosition();
    CRenderableObject mover;
    mover.SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}});
    for (RHXf32 gap : {0.0f, 0.02f, 3.0f})
    {
        const CPoint3F feet = origin + CPoint3F{101.0f, 203.0f, 100.0f + gap};
        CMatrixF at;
        at.Identity();
        at.SetColumn(3, feet);
        mover.ApplyTransform(at);
        CBoxConvex query;
        query.SetObject(&mover);
        query.m_centre = {0.0f, 0.0f, 1.0f};
        query.m_halfExtents = {0.5f, 0.5f, 1.0f};
        CBox3F reach = mover.GetWorldBox();
        reach.min -= CPoint3F{1, 1, 4};
        reach.max += CPoint3F{1, 1, 1};
        block->BuildConvex(reach, &query);
        ASSERT_FALSE(Working(query).empty());
        // The distance search against every convex of the squares under the box.
        RHXf32 nearest = 1e30f;
        for (CTerrainConvex* square : Working(query))
        {
            CConvexPairState pair;
            pair.Set(&query, square, at, square->ObjectTransform());
            nearest = std::min(nearest, pair.Distance(at, square->ObjectTransform()));
        }
        EXPECT_NEAR(nearest, gap, gap == 0.0f ? CBoxConvex::kFeatureBand : 1e-3f) << gap;
        // The framework's pair states and contacts (pairs within reach of the box grown by 1).
        query.UpdateStateList(at, {1, 1, 1}, nullptr);
        CConvexPairState* closest = query.FindClosestState(at, {1, 1, 1});
        if (gap > 1.0f)
        {
            EXPECT_EQ(closest, nullptr);
            continue;
        }
        ASSERT_NE(closest, nullptr) << gap;
        EXPECT_EQ(closest->m_b->GetObject(), block);
        EXPECT_NEAR(closest->m_dist, gap, gap == 0.0f ? CBoxConvex::kFeatureBand : 1e-3f) << gap;
        if (gap == 0.0f)
            continue; // touching: the pair has no separating direction to collect features along
        CCollisionContactList contacts;
        const bool touching = query.GetCollisionInfo(at, {1, 1, 1}, &contacts, 0.1f);
        EXPECT_EQ(touching, gap < 0.1f) << gap;
        for (RHXu32 i = 0; i < contacts.count; ++i)
        {
            EXPECT_EQ(contacts.contacts[i].object, block);
            EXPECT_NEAR(contacts.contacts[i].normal.z, 1.0f, 1e-4f);
            EXPECT_NEAR(contacts.contacts[i].point.z, feet.z, 1e-3f);
        }
        if (touching)
        {
            EXPECT_GE(contacts.count, 4u) << "the four corners of the feet";
        }
    }
}
