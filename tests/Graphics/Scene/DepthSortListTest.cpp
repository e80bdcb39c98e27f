// The depth-sorted polygon list: the viewer-facing filter, nearest-first order checked against a
// brute-force painter's test (including a cycle that needs splits) and the outline partition.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Graphics/Scene/DepthSortList.h"

namespace
{
// A rectangle in x-z on the plane y = a + b x + c z, facing the viewer (normal y < 0).
struct Slab
{
    RHXf32 x0, x1, z0, z1, a, b, c;
    RHXf32 Depth(RHXf32 x, RHXf32 z) const { return a + b * x + c * z; }
};

void Write(CDepthSortList& list, const Slab& s)
{
    const RHXf32 len = std::sqrt(s.b * s.b + 1.0f + s.c * s.c);
    const CPoint3F corners[4] = {{s.x0, s.Depth(s.x0, s.z0), s.z0},
                                 {s.x1, s.Depth(s.x1, s.z0), s.z0},
                                 {s.x1, s.Depth(s.x1, s.z1), s.z1},
                                 {s.x0, s.Depth(s.x0, s.z1), s.z1}};
    RHXu32 index[4];
    for (int i = 0; i < 4; ++i)
        index[i] = list.AddPoint(corners[i]);
    list.Begin(0, 0);
    for (RHXu32 i : index)
        list.Vertex(i);
    list.Plane({s.b / len, -1.0f / len, s.c / len, s.a / len});
    list.End();
}

CMatrixF Identity()
{
    CMatrixF m;
    m.Identity();
    return m;
}

// Depth of a polygon's plane at (x, z), and whether its x-z projection covers the point.
bool Covers(const std::vector<CPoint3F>& ring, RHXf32 x, RHXf32 z)
{
    bool pos = false, neg = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    {
        const RHXf32 s = (ring[i].x - ring[j].x) * (z - ring[j].z) - (ring[i].z - ring[j].z) * (x - ring[j].x);
        pos |= s > 0.0f;
        neg |= s < 0.0f;
    }
    return !(pos && neg);
}

// Painter's check: at each sample point the first covering polygon in sorted order is the nearest
// of all that cover it.
void ExpectNearestFirst(const CDepthSortList& list, RHXf32 lo, RHXf32 hi)
{
    const auto& sorted = list.GetSorted();
    int covered = 0;
    for (RHXf32 x = lo + 0.05f; x < hi; x += 0.1f)
        for (RHXf32 z = lo + 0.05f; z < hi; z += 0.1f)
        {
            RHXf32 first = -1.0f;
            RHXf32 nearest = 1e30f;
            for (RHXu32 s = 0; s < sorted.Count(); ++s)
            {
                const std::vector<CPoint3F> ring = list.PolygonPoints(sorted[s]);
                if (ring.size() < 3 || !Covers(ring, x, z))
                    continue;
                // The plane's depth at the sample, from the ring's own points.
                const CPoint3F& p0 = ring[0];
                const CPoint3F e1 = ring[1] - p0, e2 = ring[2] - p0;
                const CPoint3F n = CPoint3F::Cross(e1, e2);
                const RHXf32 y = p0.y - (n.x * (x - p0.x) + n.z * (z - p0.z)) / n.y;
                if (first < 0.0f)
                    first = y;
                nearest = std::min(nearest, y);
            }
            if (first >= 0.0f)
            {
                ++covered;
                EXPECT_LE(first, nearest + 1e-3f) << "at " << x << ", " << z;
            }
        }
    EXPECT_GT(covered, 0);
}
} // namespace

TEST(DepthSortList, keepsOnlyPolygonsThatFaceTheViewerInsideTheViewBox)
{
    CDepthSortList list;
    list.Set(Identity(), {10, 40, 10});
    Write(list, {-1, 1, -1, 1, 5, 0, 0});   // facing the viewer
    // Normal y of -0.04: steep, nearly edge-on; never kept.
    {
        const RHXu32 a = list.AddPoint({0, 3, -1}), b = list.AddPoint({1, 3, -1}), c = list.AddPoint({1, 3.04f, 1});
        list.Begin(0, 0);
        list.Vertex(a);
        list.Vertex(b);
        list.Vertex(c);
        const RHXf32 ny = -0.04f, nz = std::sqrt(1.0f - ny * ny);
        list.Plane({0, ny, nz, 0});
        list.End();
    }
    Write(list, {20, 21, -1, 1, 5, 0, 0});  // outside the view box
    ASSERT_EQ(list.GetSorted().Count(), 1u);
    const CDepthSortList::Extents& e = list.GetExtents()[list.GetSorted()[0]];
    EXPECT_FLOAT_EQ(e.minY, 5.0f);
    EXPECT_FLOAT_EQ(e.maxX, 1.0f);

    CMatrixF mapping;
    CBox3F box;
    ASSERT_TRUE(list.GetMapping(&mapping, &box));
    EXPECT_FLOAT_EQ(box.min.x, -5.0f);
    EXPECT_FLOAT_EQ(box.max.y, 40.0f);
    list.Clear();
    EXPECT_EQ(list.GetSorted().Count(), 0u);
}

TEST(DepthSortList, sortedOrderMatchesThePaintersTestOnSmallScenes)
{
    const std::vector<std::vector<Slab>> scenes = {
        // Three stacked, tilted slabs written far to near.
        {{0, 2, 0, 2, 9, 0.5f, 0}, {0.5f, 2.5f, 0.5f, 2.5f, 6, 0, 0.3f}, {1, 3, 0, 1.5f, 3, -0.2f, 0.1f}},
        // Five: two that cross in depth (the first nearer on the left, the second on the right).
        {{0, 3, 0, 1, 4, 1.0f, 0},
         {0, 3, 0.5f, 1.5f, 5.5f, -1.0f, 0},
         {1, 2, 0, 3, 8, 0, 0},
         {2, 3, 2, 3, 1, 0, 0},
         {0, 1, 1, 3, 2, 0.2f, 0.2f}},
        // A cycle of four: each slab lies over the next at one end and under the previous at the
        // other, so no order exists without splitting.
        {{0, 3, 0, 1, 5, -1.0f, 0},
         {2, 3, 0, 3, 6, 0, -1.5f},
         {0, 3, 2, 3, 1, 1.5f, 0},
         {0, 1, 0, 3, 1, 0, 1.5f}},
    };
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        SCOPED_TRACE(i);
        CDepthSortList list;
        list.Set(Identity(), {10, 40, 10});
        for (const Slab& s : scenes[i])
            Write(list, s);
        ASSERT_EQ(list.GetSorted().Count(), scenes[i].size());
        list.Sort();
        if (i == 2)
        {
            EXPECT_GT(list.GetSorted().Count(), scenes[i].size()); // the cycle was split
        }
        ExpectNearestFirst(list, 0.0f, 3.0f);
    }
}

TEST(DepthSortList, anOutlineOverTwoAdjacentPolygonsGivesOnePieceOnEach)
{
    CDepthSortList list;
    list.Set(Identity(), {10, 40, 10});
    const Slab left{-2, 0, -1, 1, 5, 0.5f, 0};
    const Slab right{0, 2, -1, 1, 6, 0, 0.2f};
    Write(list, right);
    Write(list, left);
    const CPoint3F outline[4] = {{-1, 0, -0.5f}, {1, 0, -0.5f}, {1, 0, 0.5f}, {-1, 0, 0.5f}};
    CDynamicArray<CPolygonRecord> pieces;
    CDynamicArray<CPoint3F> points;
    list.DepthPartition(outline, 4, pieces, points);
    ASSERT_EQ(pieces.Count(), 2u);
    const Slab* expected[2] = {&left, &right}; // nearest polygon first
    for (RHXu32 p = 0; p < 2; ++p)
    {
        SCOPED_TRACE(p);
        RHXf32 area = 0.0f;
        const CPolygonRecord& r = pieces[p];
        ASSERT_GE(r.vertexCount, 3u);
        for (RHXu32 i = 0; i < r.vertexCount; ++i)
        {
            const CPoint3F& v = points[r.vertexStart + i];
            const CPoint3F& w = points[r.vertexStart + (i + 1) % r.vertexCount];
            area += v.x * w.z - w.x * v.z;
            EXPECT_GE(v.x, expected[p]->x0 - 1e-4f);
            EXPECT_LE(v.x, expected[p]->x1 + 1e-4f);
            EXPECT_NEAR(v.y, expected[p]->Depth(v.x, v.z), 1e-4f); // laid onto its plane
        }
        EXPECT_NEAR(std::fabs(area) * 0.5f, 1.0f, 1e-4f);
    }

    // An outline beside every polygon adds nothing.
    const CPoint3F away[3] = {{3, 0, 3}, {4, 0, 3}, {4, 0, 4}};
    list.DepthPartition(away, 3, pieces, points);
    EXPECT_EQ(pieces.Count(), 2u);
}
