// The shape hull convex: support points, features near the support plane, the hull's polygons,
// its boxes and the closest-point search against a box convex.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Actor/ActorStaticConvex.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/ConvexPairState.h"

namespace
{
// The cube [0, 2]^3 as a hull: corner i has x = bit 0, y = bit 1, z = bit 2 (times 2); two
// counter-clockwise triangles (seen from outside) per face.
CActorGeometry::Hull CubeHull()
{
    CActorGeometry::Hull hull;
    for (int i = 0; i < 8; ++i)
        hull.points.push_back({(i & 1) ? 2.0f : 0.0f, (i & 2) ? 2.0f : 0.0f, (i & 4) ? 2.0f : 0.0f});
    const RHXu16 quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads)
    {
        for (RHXu16 k : {q[0], q[1], q[2], q[0], q[2], q[3]})
            hull.triangles.push_back(k);
    }
    return hull;
}

void ExpectPoint(const CPoint3F& got, const CPoint3F& want)
{
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

CMatrixF Translation(const CPoint3F& t)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, t);
    return m;
}
} // namespace

TEST(ActorStaticConvex, supportPointAndBoxesFollowTheHull)
{
    const CActorGeometry::Hull hull = CubeHull();
    ASSERT_TRUE(CActorGeometry::IsConvexHull(hull)); // the fixture's winding is right
    CActorStaticConvex convex;
    EXPECT_EQ(convex.GetType(), CActorStaticConvex::kConvexTypeActorStatic);
    CPoint3F p;
    convex.SupportPoint(&p, {1.0f, 1.0f, 1.0f});
    ExpectPoint(p, {0.0f, 0.0f, 0.0f}); // no hull yet
    convex.SetHull(&hull);
    convex.SupportPoint(&p, {1.0f, -1.0f, 0.5f});
    ExpectPoint(p, {2.0f, 0.0f, 2.0f});
    convex.SupportPoint(&p, {-1.0f, -1.0f, -1.0f});
    ExpectPoint(p, {0.0f, 0.0f, 0.0f});

    CBox3F box;
    convex.BoxInTransform(&box, Translation({10.0f, 0.0f, 0.0f}), {1.0f, -2.0f, 0.5f});
    ExpectPoint(box.min, {10.0f, -4.0f, 0.0f}); // a negative scale turns the axis over
    ExpectPoint(box.max, {12.0f, 0.0f, 1.0f});
    convex.ObjectWorldBox(&box); // no owner: identity, unit scale
    ExpectPoint(box.min, {0.0f, 0.0f, 0.0f});
    ExpectPoint(box.max, {2.0f, 2.0f, 2.0f});
}

TEST(ActorStaticConvex, featuresAreTheHullPartsWithinTheBandOfTheSupportPlane)
{
    const CActorGeometry::Hull hull = CubeHull();
    CActorStaticConvex convex;
    convex.SetHull(&hull);
    const CMatrixF move = Translation({0.0f, 0.0f, 5.0f});
    struct Case
    {
        CPoint3F direction;
        RHXu32 vertices, edges, faces;
    };
    const Case cases[] = {
        {{1.0f, 1.0f, 1.0f}, 1, 0, 0},  // a corner
        {{1.0f, 0.0f, 1.0f}, 2, 1, 0},  // an edge
        {{0.0f, 0.0f, 1.0f}, 4, 5, 2},  // the top face: four sides and its diagonal
        {{0.02f, 0.0f, 1.0f}, 4, 5, 2}, // tilted inside the band: still the face
        {{0.2f, 0.0f, 1.0f}, 2, 1, 0},  // tilted past it: the edge x = 2, z = 2
    };
    for (const Case& c : cases)
    {
        CConvexFeatureSet features;
        convex.CollectFeatures(move, c.direction, &features);
        EXPECT_EQ(features.m_vertices.Count(), c.vertices) << c.direction.x;
        EXPECT_EQ(features.m_edges.Count(), c.edges) << c.direction.x;
        ASSERT_EQ(features.m_faces.Count(), c.faces) << c.direction.x;
        for (RHXu32 i = 0; i < features.m_vertices.Count(); ++i)
            EXPECT_EQ(features.m_vertices[i].z, 7.0f); // the top, moved by the matrix
        for (RHXu32 i = 0; i < features.m_faces.Count(); ++i)
        {
            EXPECT_NEAR(features.m_faces[i].normal.z, 1.0f, 1e-6f);
        }
    }
}

TEST(ActorStaticConvex, polygonsAreTheHullTrianglesFacingOutward)
{
    const CActorGeometry::Hull hull = CubeHull();
    CActorStaticConvex convex;
    convex.SetHull(&hull);
    CConcretePolygonList list;
    convex.AppendPolygons(&list);
    ASSERT_EQ(list.m_polygons.Count(), 12u);
    for (RHXu32 i = 0; i < 12; ++i)
    {
        const CPolygonRecord& polygon = list.m_polygons[i];
        EXPECT_EQ(polygon.surfaceKey, i);
        EXPECT_EQ(polygon.vertexCount, 3u);
        // Every plane leaves the cube's centre behind it, at distance 1.
        const CPoint3F centre{1.0f, 1.0f, 1.0f};
        EXPECT_NEAR(CPoint3F::Dot(polygon.plane.Normal(), centre) + polygon.plane.d, -1.0f, 1e-5f) << i;
    }
}

TEST(ActorStaticConvex, closestPointSearchAgainstABoxGivesTheAnalyticDistance)
{
    const CActorGeometry::Hull hull = CubeHull();
    CActorStaticConvex convex;
    convex.SetHull(&hull);
    CBoxConvex box;
    box.m_centre = {0.0f, 0.0f, 0.0f};
    box.m_halfExtents = {1.0f, 1.0f, 1.0f};
    struct Case
    {
        CPoint3F boxCentre;
        RHXf32 distance;
    };
    const Case cases[] = {
        {{5.0f, 1.0f, 1.0f}, 2.0f},                   // face to face
        {{5.0f, 5.0f, 1.0f}, 2.0f * std::sqrt(2.0f)}, // edge to edge
        {{5.0f, 5.0f, 5.0f}, 2.0f * std::sqrt(3.0f)}, // corner to corner
    };
    const CMatrixF hullMatrix = Translation({0.0f, 0.0f, 0.0f});
    for (const Case& c : cases)
    {
        const CMatrixF boxMatrix = Translation(c.boxCentre);
        CConvexPairState state;
        state.Set(&convex, &box, hullMatrix, boxMatrix);
        EXPECT_NEAR(state.Distance(hullMatrix, boxMatrix), c.distance, 1e-4f) << c.boxCentre.x;
    }
}
