// The terrain block's ray cast: hits on the test hill with the triangle's normal, the walk across
// the terrain's repetitions, holes of the central area, the hit's material, bad segments, and a
// brute-force check of both triangles of every square for random rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/Scene/ObjectDB.h"
#include "TerrainBlockFixture.h"

namespace
{
struct BruteHit
{
    double t;
    CPoint3F normal;
    double secondT; // the next nearest triangle's t, to tell ties on shared edges
};

// The segment against a triangle (Moller-Trumbore in doubles); the t of the hit or nothing.
std::optional<double> HitTriangle(const double s[3], const double d[3], const double a[3], const double b[3],
                                  const double c[3])
{
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < 1e-12)
        return std::nullopt;
    const double inv = 1.0 / det;
    const double q0[3] = {s[0] - a[0], s[1] - a[1], s[2] - a[2]};
    const double u = (q0[0] * p[0] + q0[1] * p[1] + q0[2] * p[2]) * inv;
    if (u < -1e-9 || u > 1 + 1e-9)
        return std::nullopt;
    const double q[3] = {q0[1] * e1[2] - q0[2] * e1[1], q0[2] * e1[0] - q0[0] * e1[2], q0[0] * e1[1] - q0[1] * e1[0]};
    const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
    if (v < -1e-9 || u + v > 1 + 1e-9)
        return std::nullopt;
    const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
    if (t < 0.0 || t > 1.0)
        return std::nullopt;
    return t;
}

// Both triangles of every square in the segment's square range (no holes in the terrain).
std::optional<BruteHit> BruteForce(const CTerrainFile& file, RHXf32 squareSize, const CPoint3F& start,
                                   const CPoint3F& end)
{
    const double s[3] = {start.x, start.y, start.z};
    const double d[3] = {double(end.x) - start.x, double(end.y) - start.y, double(end.z) - start.z};
    const int x0 = int(std::floor(std::min(start.x, end.x) / squareSize)) - 1;
    const int x1 = int(std::floor(std::max(start.x, end.x) / squareSize)) + 1;
    const int y0 = int(std::floor(std::min(start.y, end.y) / squareSize)) - 1;
    const int y1 = int(std::floor(std::max(start.y, end.y) / squareSize)) + 1;
    std::optional<BruteHit> best;
    double second = 1e30;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            auto corner = [&](int cx, int cy, double out[3]) {
                out[0] = double(cx) * squareSize;
                out[1] = double(cy) * squareSize;
                out[2] = file.getHeight(cx, cy) / 32.0;
            };
            double p0[3], p1[3], p2[3], p3[3];
            corner(x, y, p0);
            corner(x, y + 1, p1);
            corner(x + 1, y + 1, p2);
            corner(x + 1, y, p3);
            const bool split = file.levelEntry(0, x, y).flags & TerrainFlags::kSplit;
            const double* tris[2][3] = {{p0, p1, split ? p2 : p3}, {split ? p0 : p1, p2, p3}};
            for (auto& tri : tris)
            {
                const std::optional<double> t = HitTriangle(s, d, tri[0], tri[1], tri[2]);
                if (!t)
                    continue;
                const double e1[3] = {tri[1][0] - tri[0][0], tri[1][1] - tri[0][1], tri[1][2] - tri[0][2]};
                const double e2[3] = {tri[2][0] - tri[0][0], tri[2][1] - tri[0][1], tri[2][2] - tri[0][2]};
                CPoint3F n{RHXf32(e1[1] * e2[2] - e1[2] * e2[1]), RHXf32(e1[2] * e2[0] - e1[0] * e2[2]),
                           RHXf32(e1[0] * e2[1] - e1[1] * e2[0])};
                if (n.z < 0)
                    n = n * -1.0f;
                n.Normalize();
                if (!best || *t < best->t)
                {
                    if (best)
                        second = best->t;
                    best = BruteHit{*t, n, 0.0};
                }
                else
                    second = std::min(second, *t);
            }
        }
    if (best)
        best->secondT = second;
    return best;
}

void ExpectNormal(const CPoint3F& got, const CPoint3F& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
} // namespace

TEST_F(TerrainBlockTest, raysFromAboveHitTheHillWithTheNormalOfTheTriangleHit)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    for (auto [vx, vy] : {std::pair{64, 64}, {40, 70}, {70, 30}, {100, 90}, {64, 20}, {5, 5}})
    {
        const CPoint3F vertex{vx * kS, vy * kS, TestHill(vx, vy)};
        // Straight down onto the vertex: the analytic height.
        CRayInfo info;
        ASSERT_TRUE(block->CastRay(vertex + CPoint3F{0, 0, 800}, vertex - CPoint3F{0, 0, 200}, &info));
        EXPECT_EQ(info.object, block);
        EXPECT_NEAR(800.0f - info.t * 1000.0f, 0.0f, 1e-3f);
        // A slanted ray ending just past the vertex under the ground: the surface there, with the
        // normal of the triangle it lies on.
        const CPoint3F start = vertex + CPoint3F{30.0f, -20.0f, 900.0f};
        const CPoint3F end = vertex + CPoint3F{-0.05f, 0.03f, -5.0f};
        ASSERT_TRUE(block->CastRay(start, end, &info)) << vx << "," << vy;
        const CPoint3F hit = start + (end - start) * info.t;
        RHXf32 h = 0;
        CPoint3F n;
        // Just inside the hit's triangle, seen from the start.
        const CPoint3F inside = hit + (start - end) * 1e-5f;
        ASSERT_TRUE(block->getHeightAndNormal(inside.x, inside.y, &n, &h, true));
        EXPECT_NEAR(hit.z, h, 2e-2f) << vx << "," << vy;
        EXPECT_NEAR(hit.z, vertex.z, 0.5f) << vx << "," << vy;
        ExpectNormal(info.normal, n, "slanted ray");
    }

    // A ray that crosses a split square's diagonal before it meets the far triangle reports that
    // triangle's normal, whichever side it starts on.
    SetHeights(*block, [](RHXi32 x, RHXi32 y) { return x == 11 && y == 10 ? 40.0f : 10.0f; });
    ASSERT_TRUE(block->getFile()->levelEntry(0, 10, 10).flags & TerrainFlags::kSplit);
    CPoint3F upper, lower; // triangle (p0, p1, p2) and (p0, p2, p3)
    ASSERT_TRUE(block->getNormal(10.2f * kS, 10.8f * kS, &upper, true));
    ASSERT_TRUE(block->getNormal(10.8f * kS, 10.2f * kS, &lower, true));
    ASSERT_GT(std::fabs(upper.x - lower.x), 0.1f);
    CRayInfo info;
    ASSERT_TRUE(block->CastRay({10.1f * kS, 10.6f * kS, 30.0f}, {10.7f * kS, 10.1f * kS, 0.0f}, &info));
    ExpectNormal(info.normal, lower, "into the lower triangle");
    ASSERT_TRUE(block->CastRay({10.9f * kS, 10.3f * kS, 30.0f}, {10.2f * kS, 10.8f * kS, 0.0f}, &info));
    ExpectNormal(info.normal, upper, "into the upper triangle");
}

TEST_F(TerrainBlockTest, aRayCrossingTheEdgeOfTheTerrainContinuesIntoTheNextRepetition)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    const RHXf32 edge = 256 * kS;
    // Over the flat ground at the edge, down onto the next repetition's hill at square 320.
    for (RHXf32 y : {64 * kS + 0.5f, -192 * kS + 3.0f})
    {
        const CPoint3F start{edge - 40.0f, y, 700.0f}, end{edge + 600.0f, y, 0.0f};
        CRayInfo info;
        ASSERT_TRUE(block->CastRay(start, end, &info));
        const CPoint3F hit = start + (end - start) * info.t;
        EXPECT_GT(hit.x, edge);
        RHXf32 h = 0;
        ASSERT_TRUE(block->getHeight(hit.x, hit.y, &h));
        EXPECT_NEAR(hit.z, h, 2e-2f);
        // The same ray walked backwards, from the hill towards the central area.
        const CPoint3F back{hit.x + 0.1f, y, h - 5.0f};
        EXPECT_TRUE(block->CastRay({back.x - 700.0f, y, 650.0f}, back, &info));
    }
    // Over the whole width of a repetition above the hills: the level summaries turn it away.
    CRayInfo info;
    EXPECT_FALSE(block->CastRay({-5000.0f, 100.0f, 700.0f}, {9000.0f, 300.0f, 640.0f}, &info));
    EXPECT_TRUE(block->CastRay({-5000.0f, 64 * kS, 700.0f}, {9000.0f, 64 * kS, 600.0f}, &info));
}

TEST_F(TerrainBlockTest, holesAreOpenOnlyInTheCentralArea)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    SetEmpty(*block, 10, 20); // on the flat ground
    const CPoint3F centre{10.5f * kS, 20.5f * kS, 0.0f};
    CRayInfo info;
    EXPECT_FALSE(block->CastRay(centre + CPoint3F{0, 0, 10}, centre - CPoint3F{0, 0, 10}, &info));
    EXPECT_TRUE(block->CastRay(centre + CPoint3F{kS, 0, 10}, centre + CPoint3F{kS, 0, -10}, &info));
    // A steep ray that stays inside the square: through the hole in the central area, onto the
    // ground of the same square in the other repetitions.
    const CPoint3F start = centre + CPoint3F{-2.0f, -1.0f, 10.0f}, end = centre + CPoint3F{2.0f, 1.0f, -10.0f};
    EXPECT_FALSE(block->CastRay(start, end, &info));
    for (CPoint3F shift : {CPoint3F{256 * kS, 0, 0}, CPoint3F{0, -256 * kS, 0}, CPoint3F{-512 * kS, 256 * kS, 0}})
    {
        info = CRayInfo{};
        ASSERT_TRUE(block->CastRay(start + shift, end + shift, &info)) << shift.x << "," << shift.y;
        EXPECT_NEAR(info.t, 0.5f, 1e-5f);
        ExpectNormal(info.normal, {0, 0, 1}, "flat ground");
    }
}

TEST_F(TerrainBlockTest, aHitCarriesTheMaterialPropertyOfItsSquareAndLeavesThePoint)
{
    auto* map = new CMaterialPropertyMap;
    ASSERT_TRUE(map->RegisterWithName(CMaterialPropertyMap::kObjectName));
    for (const char* name : {"stone", "grass", "rock"})
    {
        const char* argv[] = {name, "sound: 1"};
        map->addMapping(2, argv);
    }
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetMaterialPropertyIndex(1), 2);
    block->getFile()->getSquare(30, 5).material = 1;
    CRayInfo info;
    info.point = {7, 8, 9};
    for (bool vertical : {true, false})
    {
        const CPoint3F at{30.5f * kS, 5.5f * kS, 0};
        ASSERT_TRUE(block->CastRay(at + CPoint3F{0, 0, 5}, at + CPoint3F{vertical ? 0.0f : 1.0f, 0, -5}, &info));
        EXPECT_EQ(info.material, 2u);
        EXPECT_EQ(info.point.x, 7.0f);
        EXPECT_EQ(info.point.z, 9.0f);
        ASSERT_TRUE(block->CastRay(at + CPoint3F{kS, 0, 5}, at + CPoint3F{kS + (vertical ? 0.0f : 1.0f), 0, -5}, &info));
        EXPECT_EQ(info.material, 1u) << "square 31 keeps material 0, grass";
    }
    map->DeleteObject();
}

TEST_F(TerrainBlockTest, badSegmentsReportNoHitAndEnd)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const RHXf32 inf = std::numeric_limits<RHXf32>::infinity();
    const struct
    {
        const char* what;
        CPoint3F start, end;
    } cases[] = {
        {"zero length", {80, 80, 0}, {80, 80, 0}},
        {"vertical, equal heights", {80, 80, -3}, {80, 80, -3}},
        {"vertical above the ground", {80, 80, 50}, {80, 80, 5}},
        {"vertical under the ground", {80, 80, -5}, {80, 80, -50}},
        {"under the ground", {80, 80, -5}, {400, 90, -40}},
        {"above the highest point", {-3000, 80, 626}, {5000, 3000, 700}},
        {"NaN", {nan, 80, 10}, {90, 80, -10}},
        {"infinite", {80, 80, 10}, {inf, 80, -10}},
        {"very long, under the ground", {0, 0, -1}, {1e30f, 3e29f, -1}},
        {"very long, in the hills' band", {0, 0, 700}, {-1e30f, 1e30f, 0}},
        {"far beyond where floats tell squares apart", {3e30f, -2e30f, 10}, {3e30f, -2e30f + 1e24f, -1}},
    };
    for (const auto& c : cases)
    {
        CRayInfo info;
        EXPECT_FALSE(block->CastRay(c.start, c.end, &info)) << c.what;
    }
    // Starting under the ground and rising through it: the crossing counts.
    CRayInfo info;
    EXPECT_TRUE(block->CastRay({80, 80, -5}, {80, 80, 5}, &info));
    EXPECT_NEAR(info.t, 0.5f, 1e-6f);
}

TEST_F(TerrainBlockTest, randomRaysFindTheFirstHitOfABruteForceTestOfEverySquare)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    const CTerrainFile& file = *block->getFile();
    std::mt19937 random(85);
    std::uniform_real_distribution<RHXf32> place(-700.0f, 2700.0f), reach(-350.0f, 350.0f), lift(1.0f, 300.0f),
        depth(-120.0f, 80.0f);
    int hits = 0, checkedNormals = 0;
    for (int i = 0; i < 600; ++i)
    {
        CPoint3F start{place(random), place(random), 0};
        RHXf32 ground = 0;
        ASSERT_TRUE(block->getHeight(start.x, start.y, &ground));
        start.z = ground + lift(random);
        CPoint3F end{start.x + reach(random), start.y + reach(random), 0};
        ASSERT_TRUE(block->getHeight(end.x, end.y, &ground));
        end.z = ground + depth(random); // mostly under the ground at the end
        CRayInfo info;
        const bool hit = block->CastRay(start, end, &info);
        const std::optional<BruteHit> want = BruteForce(file, kS, start, end);
        ASSERT_EQ(hit, want.has_value()) << i << ": " << start.x << "," << start.y << "," << start.z << " to " << end.x
                                         << "," << end.y << "," << end.z;
        if (!hit)
            continue;
        ++hits;
        EXPECT_NEAR(info.t, want->t, 1e-4) << i;
        if (want->secondT - want->t > 1e-3)
        {
            ++checkedNormals;
            ExpectNormal(info.normal, want->normal, "random ray");
        }
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(checkedNormals, 250);
}
