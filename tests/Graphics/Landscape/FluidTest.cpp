// The water surface: snapping to the grid, wet masks against a brute-force count, the lake fill,
// the point query, and the quadtree's patches and vertex rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Graphics/Landscape/Fluid.h"

namespace
{
constexpr RHXf32 kSquare = 8.0f;

// A flat terrain at height 20 with two basins 4 deep: one in the open (squares 40..52 both ways)
// and one against square row 0 (squares 60..70 x 0..6), the second cut off from the first by the
// flat ground between them.
std::vector<RHXu16> BasinHeights()
{
    std::vector<RHXu16> h(65536, RHXu16(20 * 32));
    for (RHXi32 y = 40; y <= 52; ++y)
        for (RHXi32 x = 40; x <= 52; ++x)
            h[size_t(y) * 256 + size_t(x)] = RHXu16(16 * 32);
    for (RHXi32 y = 0; y <= 6; ++y)
        for (RHXi32 x = 60; x <= 70; ++x)
            h[size_t(y) * 256 + size_t(x)] = RHXu16(16 * 32);
    return h;
}

Fluid::Shading Surface(RHXf32 z, bool lake)
{
    Fluid::Shading s;
    s.surfaceZ = z;
    s.waveMagnitude = 0.0f;
    s.removeWetEdges = lake;
    return s;
}

void PlaceBlock(Fluid& f, RHXf32 x, RHXf32 y, RHXf32 sx, RHXf32 sy, const Fluid::Shading& s)
{
    f.setup(x, y, sx, sy, s, true, 2048, 8);
}

// Planes every point is inside.
void OpenPlanes(Fluid& f)
{
    CPlaneF planes[6];
    for (CPlaneF& p : planes)
        p = {0.0f, 0.0f, 0.0f, 1.0f};
    f.setPlanes(planes);
}

RHXi32 WaterBlocks(const Fluid& f)
{
    RHXi32 n = 0;
    for (RHXi32 y = 0; y < 32; ++y)
        for (RHXi32 x = 0; x < 32; ++x)
            n += f.blockHasWater(x, y) ? 1 : 0;
    return n;
}
} // namespace

TEST(FluidSetup, snapsPositionAndScaleToTheSquareGrid)
{
    struct Case
    {
        RHXf32 x, y, sx, sy;
        RHXf32 wantX, wantY, wantSX, wantSY;
        bool small;
        RHXi32 blocksX, blocksY;
    } cases[] = {
        {0, 0, 100, 100, 0, 0, 128, 128, true, 4, 4},          {0, 0, 2048, 8, 0, 0, 2048, 64, false, 32, 1},
        {99999, 13, 32, 32, 2040 * 8, 16, 32, 32, true, 1, 1}, {-50, 3, 0, -5, 0, 0, 32, 32, true, 1, 1},
        {0, 0, 1.0e9f, 8, 0, 0, 2048, 64, false, 32, 1},
    };
    for (const Case& c : cases)
    {
        Fluid f;
        RHXf32 x = c.x, y = c.y, sx = c.sx, sy = c.sy;
        f.setup(x, y, sx, sy, Surface(0, false), true, 2048, 8);
        EXPECT_EQ(x, c.wantX) << c.x;
        EXPECT_EQ(y, c.wantY) << c.y;
        EXPECT_EQ(sx, c.wantSX) << c.sx;
        EXPECT_EQ(sy, c.wantSY) << c.sy;
        EXPECT_EQ(f.smallBlocks(), c.small) << c.sx;
        EXPECT_EQ(f.blocksX(), c.blocksX) << c.sx;
        EXPECT_EQ(f.blocksY(), c.blocksY) << c.sx;
        EXPECT_TRUE(std::isfinite(f.invScaleX()) && f.invScaleX() > 0.0f);
        EXPECT_TRUE(std::isfinite(f.invScaleY()) && f.invScaleY() > 0.0f);
        EXPECT_EQ(f.blockEdge(), c.small ? 32.0f : 64.0f);
    }
    Fluid f;
    RHXf32 x = 0, y = 0, sx = std::numeric_limits<RHXf32>::quiet_NaN(), sy = 100;
    f.setup(x, y, sx, sy, Surface(0, false), true, 2048, 8);
    EXPECT_EQ(sx, 32.0f);
    EXPECT_EQ(f.invScaleX(), 1.0f / 32.0f);
    EXPECT_EQ(f.invScaleY(), 1.0f / 100.0f);
}

TEST(FluidMasks, equalABruteForceWetCornerCountOverTheTerrain)
{
    const std::vector<RHXu16> heights = BasinHeights();
    Fluid f;
    PlaceBlock(f, 32 * kSquare, 0, 64 * kSquare, 64 * kSquare, Surface(18.0f, false));
    EXPECT_EQ(WaterBlocks(f), 0) << "no terrain heights: every corner dry";
    f.setTerrainHeights(heights.data());
    for (RHXi32 by = 0; by < 32; ++by)
        for (RHXi32 bx = 0; bx < 32; ++bx)
        {
            bool wet = false;
            if (bx < f.blocksX() && by < f.blocksY())
                for (RHXi32 i = 0; i <= 4; ++i)
                    for (RHXi32 j = 0; j <= 4; ++j)
                    {
                        const RHXi32 sx = 32 + bx * 4 + j, sy = by * 4 + i;
                        wet = wet || heights[size_t(sy & 255) * 256 + size_t(sx & 255)] < 18 * 32;
                    }
            ASSERT_EQ(f.blockHasWater(bx, by), wet) << bx << "," << by;
        }
    // Every level agrees with the blocks under each node.
    for (RHXi32 level = 0; level < 5; ++level)
    {
        const RHXi32 n = 1 << level, span = 32 >> level;
        for (RHXi32 y = 0; y < n; ++y)
            for (RHXi32 x = 0; x < n; ++x)
            {
                bool any = false, all = true;
                for (RHXi32 by = y * span; by < (y + 1) * span; ++by)
                    for (RHXi32 bx = x * span; bx < (x + 1) * span; ++bx)
                    {
                        any = any || f.blockHasWater(bx, by);
                        all = all && f.blockHasWater(bx, by);
                    }
                EXPECT_EQ(f.emptyBit(level, x, y), !any) << level;
                EXPECT_EQ(f.fullBit(level, x, y), all) << level;
            }
    }
    EXPECT_GT(WaterBlocks(f), 0);
}

TEST(FluidMasks, lakeModeDropsWaterTouchingTheBorderAndStopsAtTheRidge)
{
    const std::vector<RHXu16> heights = BasinHeights();
    Fluid sea, lake;
    PlaceBlock(sea, 32 * kSquare, 0, 64 * kSquare, 64 * kSquare, Surface(18.0f, false));
    PlaceBlock(lake, 32 * kSquare, 0, 64 * kSquare, 64 * kSquare, Surface(18.0f, true));
    sea.setTerrainHeights(heights.data());
    lake.setTerrainHeights(heights.data());
    // Terrain-local points over each basin.
    const RHXf32 inner[2] = {46 * kSquare, 46 * kSquare};
    const RHXf32 border[2] = {65 * kSquare, 2 * kSquare};
    EXPECT_TRUE(sea.isWater(inner[0], inner[1]));
    EXPECT_TRUE(sea.isWater(border[0], border[1]));
    EXPECT_TRUE(lake.isWater(inner[0], inner[1])) << "the ridge keeps the inner basin";
    EXPECT_FALSE(lake.isWater(border[0], border[1])) << "the basin on the border is cleared";
    EXPECT_LT(WaterBlocks(lake), WaterBlocks(sea));

    // With every corner wet, every wet corner touches the border: the whole block empties.
    Fluid flooded;
    PlaceBlock(flooded, 32 * kSquare, 0, 64 * kSquare, 64 * kSquare, Surface(30.0f, true));
    flooded.setTerrainHeights(heights.data());
    EXPECT_EQ(WaterBlocks(flooded), 0);
    EXPECT_TRUE(flooded.emptyBit(0, 0, 0));
}

TEST(FluidMasks, isWaterHoldsToTheBlockWindow)
{
    const std::vector<RHXu16> heights(65536, 0);
    Fluid f;
    PlaceBlock(f, 16 * kSquare, 16 * kSquare, 16 * kSquare, 16 * kSquare, Surface(1.0f, false));
    f.setTerrainHeights(heights.data());
    struct Case
    {
        RHXf32 x, y;
        bool want;
    } cases[] = {
        {16 * kSquare, 16 * kSquare, true},
        {31.9f * kSquare, 31.9f * kSquare, true},
        {32 * kSquare, 20 * kSquare, false},         // past the 4 blocks across
        {15.9f * kSquare, 20 * kSquare, false},      // before the origin
        {(16 + 256) * kSquare, 20 * kSquare, false}, // 2048 eighths on: outside the window
        {std::numeric_limits<RHXf32>::quiet_NaN(), 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.isWater(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST(FluidQuadTree, aFarViewYieldsCoarsePatchesOnly)
{
    const std::vector<RHXu16> heights(65536, 0);
    Fluid f;
    PlaceBlock(f, 0, 0, 16 * kSquare, 8 * kSquare, Surface(1.0f, false)); // 4 x 2 blocks, all wet
    f.setTerrainHeights(heights.data());
    OpenPlanes(f);
    f.setEyePosition(64.0f, 32.0f, 5000.0f);
    bool under = true;
    f.buildGeometry(&under);
    EXPECT_FALSE(under);
    // Nine periods of 8 blocks, 5 vertices and 4 triangles a block.
    EXPECT_EQ(Fluid::vertexCount(), 9u * 8u * 5u);
    EXPECT_EQ(Fluid::indexCount(), 9u * 8u * 12u);

    // A block with no wet corner yields nothing.
    Fluid dry;
    PlaceBlock(dry, 0, 0, 16 * kSquare, 8 * kSquare, Surface(-5.0f, false));
    dry.setTerrainHeights(heights.data());
    OpenPlanes(dry);
    dry.setEyePosition(64.0f, 32.0f, 5000.0f);
    dry.buildGeometry(&under);
    EXPECT_EQ(Fluid::vertexCount(), 0u);
    EXPECT_EQ(Fluid::indexCount(), 0u);
}

TEST(FluidQuadTree, culledPeriodsAndNodesAreSkipped)
{
    const std::vector<RHXu16> heights(65536, 0);
    Fluid f;
    PlaceBlock(f, 0, 0, 16 * kSquare, 8 * kSquare, Surface(1.0f, false));
    f.setTerrainHeights(heights.data());
    // Keep only x and y in 0..2000 (the wave margin widens each plane): the home period.
    CPlaneF planes[6] = {{1, 0, 0, 0}, {-1, 0, 0, 2000}, {0, 1, 0, 0}, {0, -1, 0, 2000}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    f.setPlanes(planes);
    f.setEyePosition(64.0f, 32.0f, 5000.0f);
    bool under = false;
    f.buildGeometry(&under);
    EXPECT_EQ(Fluid::vertexCount(), 8u * 5u);
}

TEST(FluidQuadTree, nearTheEyeFullAndMorphingPatchesFollowTheWeights)
{
    EXPECT_EQ(Fluid::morphWeight(74.9f), 1.0f);
    EXPECT_EQ(Fluid::morphWeight(75.0f), 1.0f);
    EXPECT_NEAR(Fluid::morphWeight(112.5f), 0.5f, 1e-5f);
    EXPECT_EQ(Fluid::morphWeight(150.0f), 0.0f);
    EXPECT_EQ(Fluid::morphWeight(151.0f), 0.0f);

    const std::vector<RHXu16> heights(65536, 0);
    Fluid f;
    Fluid::Shading s = Surface(1.0f, false);
    s.waveMagnitude = 4.0f;                                  // amplitude 1
    RHXf32 x = 0, y = 0, sx = 8 * kSquare, sy = 4 * kSquare; // 2 x 1 small blocks of 32 units
    f.setup(x, y, sx, sy, s, true, 2048, 8);
    f.setTerrainHeights(heights.data());
    CPlaneF planes[6] = {{1, 0, 0, 0}, {-1, 0, 0, 2000}, {0, 1, 0, 0}, {0, -1, 0, 2000}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    f.setPlanes(planes);
    f.setTime(0.0f);
    // The eye over the first block, low: the first block is full, the second partly past 75.
    f.setEyePosition(8.0f, 8.0f, 1.0f + 60.0f);
    bool under = true;
    f.buildGeometry(&under);
    EXPECT_FALSE(under);
    ASSERT_EQ(Fluid::vertexCount(), 50u) << "two 25-vertex patches";
    ASSERT_EQ(Fluid::indexCount(), 2u * 96u);
    const FluidVertex* v = Fluid::vertices();
    // The first block is the full patch: vertex r x 5 + c at the steps, the wave untouched.
    for (RHXi32 i = 0; i < 25; ++i)
    {
        EXPECT_EQ(v[i].x, RHXf32(i % 5) * 8.0f);
        EXPECT_EQ(v[i].y, RHXf32(i / 5) * 8.0f);
        EXPECT_FLOAT_EQ(v[i].z, f.waveHeight(v[i].x, v[i].y));
    }
    // The second block (x 32..64) morphs: its far corners lie between 75 and 150 from the eye.
    const FluidVertex* m = v + 25;
    auto dist = [&](RHXf32 px, RHXf32 py)
    { return std::sqrt((px - 8) * (px - 8) + (py - 8) * (py - 8) + 60.0f * 60.0f); };
    const RHXf32 w0 = Fluid::morphWeight(dist(32, 0)), w1 = Fluid::morphWeight(dist(64, 0));
    ASSERT_EQ(w0, 1.0f);
    ASSERT_GT(w1, 0.0f);
    ASSERT_LT(w1, 1.0f);
    // Vertex 2 of the bottom edge (32 + 16, 0): weight t = w0 + 2 (w1 - w0) / 4 toward the mean of
    // the ends.
    const RHXf32 t = w0 + 2.0f * (w1 - w0) / 4.0f;
    const RHXf32 own = f.waveHeight(48.0f, 0.0f);
    const RHXf32 line = (f.waveHeight(32.0f, 0.0f) + f.waveHeight(64.0f, 0.0f)) * 0.5f;
    EXPECT_NEAR(m[2].z, t * own + (1.0f - t) * line, 1e-5f);
    EXPECT_FLOAT_EQ(m[0].z, f.waveHeight(32.0f, 0.0f)) << "corners never move";
    // Every triangle index lies inside the frame's vertices.
    for (RHXu32 i = 0; i < Fluid::indexCount(); ++i)
        ASSERT_LT(Fluid::indices()[i], Fluid::vertexCount());
}

TEST(FluidQuadTree, theVertexRuleWorkedByHand)
{
    Fluid f;
    Fluid::Shading s = Surface(10.0f, false);
    s.waveMagnitude = 4.0f; // amplitude 1
    s.envMapIntensity = 0.5f;
    s.distortTime = 0.5f;
    RHXf32 x = 0, y = 0, sx = 32, sy = 32; // small blocks: B = 32
    f.setup(x, y, sx, sy, s, true, 2048, 8);
    f.setTime(0.0f);
    const RHXf32 halfPi = 1.5707964f;
    // Wave phase: sin(y 0.05) at y = 10 pi is 1, sin(0) at x = 0 is 0.
    EXPECT_NEAR(f.waveHeight(0.0f, halfPi / 0.05f), 11.0f, 1e-5f);

    // The eye 0.1 above its wave height: a vertex whose wave rises above eyeZ - 0.25 is pressed down.
    f.setEyePosition(0.0f, 0.0f, f.waveHeight(0.0f, 0.0f) + 0.1f);
    bool under = false;
    CPlaneF planes[6] = {};
    f.setPlanes(planes);
    f.buildGeometry(&under);
    const RHXf32 eyeZ = f.eyeZ();
    const RHXf32 px = 0.0f, py = halfPi / 0.05f; // wave height 11, above eyeZ - 0.25 = 9.85
    FluidVertex v{};
    f.computeVertex(v, px, py, 7.0f); // below a quarter block
    EXPECT_FLOAT_EQ(v.z, eyeZ - 0.25f);
    f.computeVertex(v, px, py, 16.0f); // exactly half a block: untouched
    EXPECT_FLOAT_EQ(v.z, 11.0f);
    f.computeVertex(v, px, py, 12.0f); // o = (16 - 12) / 8 = 0.5
    EXPECT_FLOAT_EQ(v.z, 0.5f * 11.0f + 0.5f * (eyeZ - 0.25f));

    // Reflection, env alpha and block coordinates at (16, 8) with d = 20.
    f.computeVertex(v, 16.0f, 8.0f, 20.0f);
    const RHXf32 e = std::fabs(v.z - eyeZ);
    const RHXf32 r = (20.0f - e) / 400.0f;
    EXPECT_NEAR(v.reflectU, (r * 16.0f + 1.0f) * 0.5f + 0.01f * std::cos(16.0f / 150.0f), 1e-5f);
    EXPECT_NEAR(v.reflectV, (r * -8.0f + 1.0f) * 0.5f + 0.01f * std::sin(8.0f / 150.0f), 1e-5f);
    EXPECT_NEAR(v.envAlpha, ((std::sin(8.0f / 150.0f) + std::cos(16.0f / 150.0f)) * 0.15f + 0.5f) * 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(v.blockU, 0.5f);
    EXPECT_FLOAT_EQ(v.blockV, 0.25f);
    EXPECT_NEAR(v.surfaceU, 0.5f * 50.0f + std::cos(16.0f * 0.1f) * 0.05f, 1e-4f);
}

TEST(FluidQuadTree, sharedBuffersLiveWhileASurfaceDoes)
{
    const RHXi32 before = Fluid::livingSurfaces();
    {
        Fluid a;
        EXPECT_EQ(Fluid::livingSurfaces(), before + 1);
    }
    EXPECT_EQ(Fluid::livingSurfaces(), before);
    if (before == 0)
    {
        EXPECT_EQ(Fluid::vertices(), nullptr);
    }
}

TEST(FluidQuadTree, specularFollowsTheHalfVector)
{
    const std::vector<RHXu16> heights(65536, 0);
    Fluid f;
    Fluid::Shading s = Surface(1.0f, false);
    s.specularPower = 2.0f;
    RHXf32 x = 0, y = 0, sx = 32, sy = 32;
    f.setup(x, y, sx, sy, s, true, 2048, 8);
    f.setTerrainHeights(heights.data());
    CPlaneF planes[6] = {{1, 0, 0, 0}, {-1, 0, 0, 2000}, {0, 1, 0, 0}, {0, -1, 0, 2000}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    f.setPlanes(planes);
    f.setEyePosition(16.0f, 16.0f, 5000.0f);
    bool under = false;
    f.buildGeometry(&under);
    ASSERT_GT(Fluid::indexCount(), 0u);
    // The light straight down and the eye high above: the half vector is nearly the normal.
    f.computeSpecular({0.0f, 0.0f, -1.0f});
    const FluidVertex& centre = Fluid::vertices()[Fluid::indices()[2]];
    EXPECT_NEAR(centre.specR, 1.0f, 1e-3f);
    // A light along the surface and the eye straight above: H at 45 degrees, s = cos^2 = 0.5.
    f.computeSpecular({1.0f, 0.0f, 0.0f});
    const FluidVertex& v = Fluid::vertices()[Fluid::indices()[0]];
    EXPECT_NEAR(v.specR, 0.5f, 0.01f);
}
