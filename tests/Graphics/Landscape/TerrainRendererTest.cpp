// The terrain renderer's walk and patch mesh, checked on the batches it emits (no GL).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"

namespace
{

struct Tri
{
    CPoint3F p[3];
};

struct Capture
{
    std::vector<Tri> triangles;
    std::vector<TerrainBatch> batches;
    std::vector<RHXu32> vertexCounts;
    RHXu32 fans = 0, lists = 0;
    RHXf32 maxDistance = 0.0f;
};

std::unique_ptr<CTerrainFile> MakeFile(bool hilly)
{
    auto file = std::make_unique<CTerrainFile>();
    for (RHXi32 y = 0; y < 256; ++y)
        for (RHXi32 x = 0; x < 256; ++x)
        {
            const RHXf32 h = hilly ? (std::sin(x * 0.31f) * std::cos(y * 0.17f) + 1.0f) * 40.0f +
                                         std::sin(x * 1.7f + y * 2.3f) * 3.0f + 5.0f
                                   : 0.0f;
            file->heights[y * 256 + x] = RHXu16(h * 32.0f);
        }
    file->buildLevels();
    return file;
}

Capture RunFrame(const CTerrainFile& file, const TerrainFrameSetup& setup)
{
    Capture capture;
    TerrainRenderer::beginFrame(file, setup);
    TerrainRenderer::walkFrame();
    TerrainRenderer::emitFrame([&](const TerrainBatch& batch) {
        capture.batches.push_back(batch);
        capture.vertexCounts.push_back(batch.vertexCount);
        auto pos = [&](RHXu32 i) {
            EXPECT_LT(i, batch.vertexCount);
            const TerrainVertex& v = batch.vertices[i];
            return CPoint3F{v.x, v.y, v.z};
        };
        for (RHXu32 i = 0; i < batch.vertexCount; ++i)
        {
            const TerrainVertex& v = batch.vertices[i];
            const RHXf32 dx = v.x - setup.camera.x, dy = v.y - setup.camera.y, dz = v.z - setup.camera.z;
            capture.maxDistance = std::max(capture.maxDistance, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        for (RHXu32 at = 0; at < batch.indexCount;)
        {
            const RHXu16 type = batch.indices[at];
            const RHXu32 count = batch.indices[at + 1];
            const RHXu16* idx = batch.indices + at + 2;
            if (type == TerrainRenderer::kFan)
            {
                ++capture.fans;
                for (RHXu32 k = 1; k + 1 < count; ++k)
                    capture.triangles.push_back(Tri{{pos(idx[0]), pos(idx[k]), pos(idx[k + 1])}});
            }
            else
            {
                EXPECT_EQ(type, TerrainRenderer::kTriangles);
                EXPECT_EQ(count % 3, 0u);
                ++capture.lists;
                for (RHXu32 k = 0; k + 2 < count; k += 3)
                    capture.triangles.push_back(Tri{{pos(idx[k]), pos(idx[k + 1]), pos(idx[k + 2])}});
            }
            at += 2 + count;
        }
    });
    return capture;
}

// Signed area in the ground plane: negative for clockwise seen from above.
RHXf32 Area2(const Tri& t)
{
    return (t.p[1].x - t.p[0].x) * (t.p[2].y - t.p[0].y) - (t.p[2].x - t.p[0].x) * (t.p[1].y - t.p[0].y);
}

RHXf32 AreaInside(const Capture& capture, RHXf32 x0, RHXf32 y0, RHXf32 x1, RHXf32 y1)
{
    RHXf32 area = 0.0f;
    for (const Tri& t : capture.triangles)
    {
        const RHXf32 cx = (t.p[0].x + t.p[1].x + t.p[2].x) / 3.0f, cy = (t.p[0].y + t.p[1].y + t.p[2].y) / 3.0f;
        if (cx > x0 && cx < x1 && cy > y0 && cy < y1)
            area += std::fabs(Area2(t)) / 2.0f;
    }
    return area;
}

class TerrainRendererTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        TerrainRenderer::endFrame();
        TerrainRenderer::setMapMode(false);
        TerrainRenderer::flushCache();
    }
};

TEST_F(TerrainRendererTest, levelAndMorphFollowTheErrorDistances)
{
    struct Case
    {
        RHXf32 distance;
        RHXu16 e0, e1, e2;
        RHXf32 scale;
        RHXi32 level;
        RHXf32 morph;
    } cases[] = {
        {0.5f, 320, 320, 320, 0.01f, -1, 0.0f},  // closer than one unit
        {1.0f, 0, 0, 0, 0.01f, 2, 0.0f},         // no error at all
        {5000.0f, 0, 0, 0, 1e-6f, 2, 0.0f},
        {800.0f, 0, 0, 320, 0.01f, 1, 0.2f},     // m = 1000 at level 2
        {1000.0f, 0, 0, 320, 0.01f, 2, 0.0f},
        {700.0f, 0, 0, 320, 0.01f, 1, 0.0f},     // below three quarters: level 1 has no error
        {250.0f, 320, 640, 1280, 0.1f, 1, 0.0f}, // m0 100, m1 200, m2 400
        {170.0f, 320, 640, 1280, 0.1f, 0, 0.4f},
        {120.0f, 320, 640, 1280, 0.1f, 0, 0.0f},
        {50.0f, 320, 640, 1280, 0.1f, -1, 0.0f},
        {1e9f, 1, 1, 1, 1e-6f, 2, 0.0f}, // the limit of a million
    };
    for (const Case& c : cases)
    {
        const RHXu16 errors[3] = {c.e0, c.e1, c.e2};
        RHXi32 level = 99;
        RHXf32 morph = -1.0f;
        TerrainRenderer::chooseLevel(c.distance, errors, c.scale, level, morph);
        EXPECT_EQ(level, c.level) << "distance " << c.distance;
        EXPECT_NEAR(morph, c.morph, 1e-4f) << "distance " << c.distance;
    }
}

// Every edge between two emitted triangles well inside the far distance is shared by exactly two
// triangles with the same end points, so no crack or T-junction opens between patches of different
// levels, across copy borders and at the camera.
TEST_F(TerrainRendererTest, theMeshIsClosedAcrossLevelsAndCopyBorders)
{
    auto file = MakeFile(true);
    struct Case
    {
        CPoint3F camera;
        RHXf32 errorScale;
    } cases[] = {
        {{10.0f, 10.0f, 60.0f}, 0.01f},     // near the corner of four copies
        {{32.0f, 32.0f, 0.0f}, 0.002f},     // exactly on a patch corner
        {{2048.0f, 1000.0f, 90.0f}, 0.02f}, // on a copy border
    };
    for (const Case& c : cases)
    {
        TerrainFrameSetup setup;
        setup.camera = c.camera;
        setup.farDistance = 300.0f;
        setup.errorScale = c.errorScale;
        setup.squareSize = 8;
        const Capture capture = RunFrame(*file, setup);
        ASSERT_GT(capture.triangles.size(), 1000u);
        std::map<std::tuple<RHXi32, RHXi32, RHXi32, RHXi32, RHXi32, RHXi32>, RHXi32> edges;
        auto key = [](const CPoint3F& p) {
            return std::make_tuple(RHXi32(std::lround(p.x * 64)), RHXi32(std::lround(p.y * 64)),
                                   RHXi32(std::lround(p.z * 64)));
        };
        std::map<RHXi32, RHXi32> levelsSeen;
        for (const Tri& t : capture.triangles)
        {
            EXPECT_LE(Area2(t), 1e-3f) << "triangles are clockwise from above";
            for (RHXu32 k = 0; k < 3; ++k)
            {
                auto a = key(t.p[k]), b = key(t.p[(k + 1) % 3]);
                if (b < a)
                    std::swap(a, b);
                ++edges[std::tuple_cat(a, b)];
            }
        }
        RHXu32 inner = 0;
        for (const auto& [edge, count] : edges)
        {
            const auto [ax, ay, az, bx, by, bz] = edge;
            auto dist = [&](RHXi32 x, RHXi32 y, RHXi32 z) {
                const RHXf32 dx = x / 64.0f - c.camera.x, dy = y / 64.0f - c.camera.y, dz = z / 64.0f - c.camera.z;
                return std::sqrt(dx * dx + dy * dy + dz * dz);
            };
            if (dist(ax, ay, az) > 200.0f || dist(bx, by, bz) > 200.0f)
                continue;
            ++inner;
            EXPECT_EQ(count, 2) << "edge " << ax / 64.0 << "," << ay / 64.0 << " - " << bx / 64.0 << "," << by / 64.0;
        }
        EXPECT_GT(inner, 1000u);
        TerrainRenderer::endFrame();
    }
}

TEST_F(TerrainRendererTest, blockCopiesCoverTheFarDistanceAndBadDistancesAreBounded)
{
    auto file = MakeFile(false);
    struct Case
    {
        CPoint3F camera;
        RHXf32 far;
        RHXi32 copies;
    } cases[] = {
        {{10.0f, 10.0f, 5.0f}, 500.0f, 4},
        {{1024.0f, 1024.0f, 5.0f}, 10.0f, 1}, // a far distance inside one copy still covers it
        {{10.0f, 10.0f, 5.0f}, std::numeric_limits<RHXf32>::quiet_NaN(), 0},
        {{10.0f, 10.0f, 5.0f}, -5.0f, 0},
        {{10.0f, 10.0f, 5.0f}, std::numeric_limits<RHXf32>::infinity(), 17 * 17},
        {{10.0f, 10.0f, 5.0f}, 1e30f, 17 * 17},
    };
    for (const Case& c : cases)
    {
        TerrainFrameSetup setup;
        setup.camera = c.camera;
        setup.farDistance = c.far;
        setup.errorScale = 1.0f;
        TerrainRenderer::beginFrame(*file, setup);
        TerrainRenderer::walkFrame();
        EXPECT_EQ(TerrainRenderer::copyCount(), c.copies) << "far " << c.far;
        TerrainRenderer::endFrame();
    }
}

// A patch whose top-left quadrant is empty leaves it out at the fine levels, only in the copy at
// the origin, and draws it at the coarse levels.
TEST_F(TerrainRendererTest, holesAreCutAtFineLevelsAndOnlyInTheCopyAtTheOrigin)
{
    auto file = MakeFile(false);
    TerrainBlockRecord& record = file->blocks[0];
    record.error0 = 320;
    record.error1 = 640;
    record.error2 = 1280; // with error scale 0.1: levels change at 75, 100, 150, 200, 300, 400
    record.emptyMask = 0x3300;
    struct Case
    {
        RHXf32 distance;
        RHXf32 copyX;
        RHXf32 area; // in square units
    } cases[] = {
        {50.0f, 0.0f, 12.0f},  {120.0f, 0.0f, 12.0f},  {250.0f, 0.0f, 16.0f},  {500.0f, 0.0f, 16.0f},
        {50.0f, -2048.0f, 16.0f}, {120.0f, -2048.0f, 16.0f},
    };
    for (const Case& c : cases)
    {
        TerrainFrameSetup setup;
        setup.camera = CPoint3F{c.copyX + 16.0f, 32.0f + c.distance, 0.0f};
        setup.farDistance = 1500.0f;
        setup.errorScale = 0.1f;
        const Capture capture = RunFrame(*file, setup);
        EXPECT_NEAR(AreaInside(capture, c.copyX, 0.0f, c.copyX + 32.0f, 32.0f) / 64.0f, c.area, 1e-2f)
            << "distance " << c.distance << " copy " << c.copyX;
        TerrainRenderer::endFrame();
    }

    // A node whose squares are all empty is not drawn in the copy at the origin.
    file->levelEntry(2, 8, 8).flags |= TerrainFlags::kEmpty;
    TerrainFrameSetup setup;
    setup.camera = CPoint3F{80.0f, 80.0f, 0.0f};
    setup.farDistance = 1500.0f;
    setup.errorScale = 0.1f;
    const Capture capture = RunFrame(*file, setup);
    EXPECT_NEAR(AreaInside(capture, 64.0f, 64.0f, 96.0f, 96.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(AreaInside(capture, 96.0f, 64.0f, 128.0f, 96.0f), 1024.0f, 1e-1f);
}

TEST_F(TerrainRendererTest, farClippedFansStayInsideTheFarDistance)
{
    auto file = MakeFile(true);
    for (RHXf32 far : {120.0f, 300.0f, 700.0f})
    {
        TerrainFrameSetup setup;
        setup.camera = CPoint3F{500.0f, 700.0f, 50.0f};
        setup.farDistance = far;
        setup.errorScale = 0.01f;
        const Capture capture = RunFrame(*file, setup);
        ASSERT_FALSE(capture.triangles.empty());
        RHXf32 maxTriangle = 0.0f;
        for (const Tri& t : capture.triangles)
            for (const CPoint3F& p : t.p)
            {
                const RHXf32 dx = p.x - 500.0f, dy = p.y - 700.0f, dz = p.z - 50.0f;
                maxTriangle = std::max(maxTriangle, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        EXPECT_LE(maxTriangle, far * 1.001f);
        EXPECT_GE(maxTriangle, far * 0.95f) << "the ground reaches out to the far distance";
        EXPECT_GT(capture.lists, 0u) << "fans with their centre beyond become lists";
        TerrainRenderer::endFrame();
    }
}

TEST_F(TerrainRendererTest, mapModeDrawsEveryLevelSixNodeAsTheFixedGrid)
{
    auto file = MakeFile(true);
    TerrainRenderer::setMapMode(true);
    EXPECT_TRUE(TerrainRenderer::getMapMode());
    TerrainFrameSetup setup;
    setup.camera = CPoint3F{1024.0f, 1024.0f, 500.0f};
    setup.farDistance = 600.0f;
    setup.errorScale = 0.01f;
    const Capture capture = RunFrame(*file, setup);
    ASSERT_FALSE(capture.batches.empty());
    RHXu32 patches = 0;
    for (const TerrainTextureEntry* e = TerrainRenderer::keptEntries(true); e != nullptr;
         e = TerrainRenderer::nextEntry(e))
    {
        EXPECT_EQ(e->x % 64, 0);
        ++patches;
    }
    EXPECT_EQ(TerrainRenderer::keptCount(false), 0u) << "map mode textures only nodes of level 6";
    EXPECT_EQ(capture.batches.size(), patches);
    for (RHXu32 n : capture.vertexCounts)
        EXPECT_EQ(n, 9u * 9u + 8u * 8u);
    EXPECT_EQ(capture.fans, 64u * patches);
    EXPECT_EQ(capture.triangles.size(), 4u * 64u * patches);
    EXPECT_EQ(capture.lists, 0u);
    // Each node's grid covers its 64 x 64 squares.
    EXPECT_NEAR(AreaInside(capture, 512.0f, 512.0f, 1024.0f, 1024.0f), 512.0f * 512.0f, 1.0f);
}

TEST_F(TerrainRendererTest, batchesCopySharedVerticesOnceAndCloseAtAHundred)
{
    auto file = MakeFile(true);
    TerrainFrameSetup setup;
    setup.camera = CPoint3F{300.0f, 300.0f, 60.0f};
    setup.farDistance = 400.0f;
    setup.errorScale = 0.005f;
    const Capture capture = RunFrame(*file, setup);
    ASSERT_GT(capture.batches.size(), 3u);
    RHXi32 previous = 0;
    for (const TerrainBatch& b : capture.batches)
    {
        EXPECT_GT(b.number, previous);
        previous = b.number;
        EXPECT_LT(b.vertexCount, 100u + 200u);
        EXPECT_LE(b.indexCount, TerrainRenderer::kIndexCapacity);
    }
    // Shared corner points are copied once per batch, so the vertex count stays well below the
    // count of fan and list references.
    RHXu32 vertices = 0;
    for (RHXu32 n : capture.vertexCounts)
        vertices += n;
    EXPECT_LT(vertices, capture.triangles.size() * 3u / 2u);
}

TEST_F(TerrainRendererTest, textureChoiceFollowsTexDetailAndDistance)
{
    auto file = MakeFile(false);
    TerrainFrameSetup setup;
    setup.camera = CPoint3F{1024.0f, 1024.0f, 10.0f};
    setup.farDistance = 800.0f;
    setup.errorScale = 0.01f;
    setup.pixelsPerUnit = 500.0f;
    TerrainRenderer::beginFrame(*file, setup);
    TerrainRenderer::walkFrame();
    RHXi32 minLevel = 9, maxLevel = 0, count = 0;
    for (const TerrainTextureEntry* e = TerrainRenderer::frameEntries(); e != nullptr; e = TerrainRenderer::nextEntry(e))
    {
        minLevel = std::min(minLevel, e->level);
        maxLevel = std::max(maxLevel, e->level);
        ++count;
        EXPECT_NE(e->patches, nullptr);
    }
    EXPECT_EQ(minLevel, 2) << "near nodes get their own textures";
    EXPECT_GE(maxLevel, 4) << "far nodes share coarser ones";
    EXPECT_LE(maxLevel, 6);
    EXPECT_GT(count, 4);
}

TEST_F(TerrainRendererTest, testBoxReportsOutsideAndStraddledPlanes)
{
    const CPlaneF planes[4] = {{1, 0, 0, 0}, {-1, 0, 0, 100}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    struct Case
    {
        CPoint3F min, max;
        RHXu32 mask;
        RHXf32 margin;
        RHXi32 result;
    } cases[] = {
        {{10, 10, 10}, {20, 20, 20}, 0xF, 0.0f, 0},          // inside all
        {{-30, 10, 10}, {-20, 20, 20}, 0xF, 0.0f, -1},       // outside plane 0
        {{-30, 10, 10}, {-20, 20, 20}, 0xF, 25.0f, 1},       // within the margin: straddles
        {{-30, 10, 10}, {-20, 20, 20}, 0xE, 0.0f, 0},        // plane 0 not tested
        {{-10, -10, -10}, {110, 20, 20}, 0xF, 0.0f, 0xF},    // straddles all
        {{50, 10, -5}, {60, 20, 5}, 0xF, 0.0f, 0x8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerrainRenderer::testBox(planes, c.min, c.max, c.mask, c.margin), c.result);
}

TEST_F(TerrainRendererTest, lightsLightTrianglesWithinTheirRadiusAndAtMostThirtyTwoEnter)
{
    TerrainLitTriangle tri{};
    const RHXf32 v[3][3] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    for (RHXu32 i = 0; i < 3; ++i)
        tri.vertex[i].x = v[i][0], tri.vertex[i].y = v[i][1], tri.vertex[i].z = v[i][2];
    const TerrainLight near{{5, 5, 2}, 4.0f};
    ASSERT_TRUE(TerrainRenderer::lightTriangle(tri, near, CPoint3F{1, 0.5f, 0.25f}));
    EXPECT_EQ(tri.lit, 1);
    EXPECT_FLOAT_EQ(tri.red, 1.0f);
    EXPECT_FLOAT_EQ(tri.blue, 0.25f);
    EXPECT_NEAR(tri.intensity, 0.5f, 1e-5f);
    // The disc of radius sqrt(16 - 4) around (5, 5) maps onto the falloff texture: the vertex at
    // (0, 0) lies 5 units off along both axes.
    const RHXf32 r = std::sqrt(12.0f);
    for (const auto& vert : tri.vertex)
    {
        EXPECT_NEAR(std::fabs(vert.s - 0.5f), 5.0f / r / 2.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(vert.t - 0.5f), 5.0f / r / 2.0f, 1e-4f);
    }
    const TerrainLight far{{5, 5, 5}, 4.0f};
    EXPECT_FALSE(TerrainRenderer::lightTriangle(tri, far, CPoint3F{1, 1, 1}));
    EXPECT_EQ(tri.lit, 0);
    TerrainLitTriangle flat{};
    EXPECT_FALSE(TerrainRenderer::lightTriangle(flat, near, CPoint3F{1, 1, 1}));

    // Forty lights that all reach the ground: only the first 32 enter the table.
    auto file = MakeFile(false);
    std::vector<TerrainLight> lights(40, TerrainLight{{1024, 1024, 1}, 50.0f});
    std::vector<CPoint3F> colors(40, CPoint3F{1, 1, 1});
    TerrainFrameSetup setup;
    setup.camera = CPoint3F{1024.0f, 1024.0f, 10.0f};
    setup.farDistance = 100.0f;
    setup.errorScale = 0.01f;
    setup.lights = lights.data();
    setup.lightColors = colors.data();
    setup.lightCount = 1;
    RunFrame(*file, setup);
    RHXu32 one = 0;
    for (const TerrainLitTriangle* t = TerrainRenderer::litTriangles(); t != nullptr; t = t->next)
        ++one;
    TerrainRenderer::endFrame();
    ASSERT_GT(one, 0u);
    setup.lightCount = 40;
    RunFrame(*file, setup);
    RHXu32 many = 0;
    for (const TerrainLitTriangle* t = TerrainRenderer::litTriangles(); t != nullptr; t = t->next)
        ++many;
    EXPECT_EQ(many, 32u * one);
}

} // namespace
