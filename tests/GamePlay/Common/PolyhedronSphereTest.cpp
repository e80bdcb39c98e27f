// The polyhedron sphere: each base solid's faces lie on the unit sphere, every normal is the
// face's (B - A) x (C - A) and points toward the centre, and the solids have their face counts.
#include <gtest/gtest.h>

#include <cmath>

#include "GamePlay/Common/PolyhedronSphere.h"

namespace
{
RHXf32 Dot(const RHXf32* a, const RHXf32* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

TEST(PolyhedronSphere, everyBaseNormalIsTheUnnormalisedCrossProductAndPointsTowardTheCentre)
{
    struct Case
    {
        RHXi32 faces;
        RHXf32 edge; // every edge of the solid has this length
    };
    const Case cases[] = {{4, 2.0f * 0.57735026f * std::sqrt(2.0f)}, {8, std::sqrt(2.0f)}, {20, 2.0f * 0.52573f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.faces);
        PolyhedronSphere sphere(c.faces);
        ASSERT_EQ(sphere.GetLevelCount(), 1);
        const PolyhedronSphere::Level* level = sphere.GetLevel(0);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->triangleCount, c.faces);
        for (RHXi32 i = 0; i < level->triangleCount; ++i)
        {
            SCOPED_TRACE(i);
            const RHXf32* t = level->triangles[i].v;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(Dot(t + 3 * k, t + 3 * k), 1.0f, 1e-4f) << "on the unit sphere";
            const RHXf32 centre[3] = {(t[0] + t[3] + t[6]) / 3, (t[1] + t[4] + t[7]) / 3, (t[2] + t[5] + t[8]) / 3};
            const RHXf32* normal = t + 9;
            EXPECT_LT(Dot(normal, centre), 0.0f) << "toward the centre";
            // Not normalised: an equilateral face's cross product is as long as edge squared
            // times sin 60 degrees, and it is perpendicular to the face's edges.
            const RHXf32 expected = c.edge * c.edge * std::sqrt(3.0f) / 2.0f;
            EXPECT_NEAR(std::sqrt(Dot(normal, normal)), expected, 1e-3f);
            const RHXf32 edge[3] = {t[3] - t[0], t[4] - t[1], t[5] - t[2]};
            EXPECT_NEAR(Dot(normal, edge), 0.0f, 1e-4f);
            // Parallel to the centre: the normal of a regular solid's face goes through the middle.
            const RHXf32 along = Dot(normal, centre) / std::sqrt(Dot(normal, normal) * Dot(centre, centre));
            EXPECT_NEAR(along, -1.0f, 1e-4f);
        }
    }
}

TEST(PolyhedronSphere, theOctahedronKeepsItsGivenFaceOrderAndTwoInstancesShareTheBase)
{
    PolyhedronSphere a(8);
    PolyhedronSphere b(8);
    EXPECT_EQ(a.GetLevel(0)->triangles, b.GetLevel(0)->triangles);
    // The first face is (+x, +z, +y), its normal (-1, -1, -1).
    const RHXf32 expected[12] = {1, 0, 0, 0, 0, 1, 0, 1, 0, -1, -1, -1};
    for (int k = 0; k < 12; ++k)
        EXPECT_FLOAT_EQ(a.GetLevel(0)->triangles[0].v[k], expected[k]) << k;
    a.ComputeNormals(5); // an absent level is ignored
    EXPECT_EQ(a.GetLevel(1), nullptr);
}

TEST(PolyhedronSphere, anUnknownFaceCountGivesNoLevels)
{
    for (RHXi32 faces : {0, 6, 12, -8})
    {
        PolyhedronSphere sphere(faces);
        EXPECT_EQ(sphere.GetLevelCount(), 0) << faces;
        EXPECT_EQ(sphere.GetLevel(0), nullptr);
    }
}
