// The terrain renderer's work per frame for a camera moving low over hills: the CPU part (the walk
// over the block copies, the patch meshes emitted into batches and the texture cache's
// bookkeeping) at far distances 500 and 2,000, with the triangles drawn against the full grid of
// the copies covered and the cache entries a block would blend per frame once warm; and the whole
// draw on Mesa's llvmpipe at 1024 x 768.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <tuple>

#include "BenchGLWindow.h"
#include "Common/ScratchBlock.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Math/Matrix.h"
#include "Platform/Display.h"

namespace
{
constexpr RHXi32 kSquare = 8;
constexpr RHXf32 kCopy = 256.0f * kSquare;
constexpr RHXf32 kTanX = 1.0f, kTanY = 0.75f; // the frustum of a 4:3 view with 90 degrees across
constexpr RHXf32 kPixelsPerUnit = 512.0f;     // 1024 pixels across that view

std::unique_ptr<CTerrainFile> Hills()
{
    auto file = std::make_unique<CTerrainFile>();
    for (RHXu32 y = 0; y < 256; ++y)
        for (RHXu32 x = 0; x < 256; ++x)
            file->heights[y * 256 + x] =
                RHXu16(6000.0 + 5000.0 * std::sin(x * 0.049) * std::cos(y * 0.037) + 800.0 * std::sin((x + y) * 0.21));
    file->buildLevels();
    return file;
}

// The frame of a camera looking along +y from the point, 20 units above the ground under it.
TerrainFrameSetup Frame(const CTerrainFile& file, RHXf32 x, RHXf32 y, RHXf32 far)
{
    TerrainFrameSetup setup;
    const RHXi32 sx = RHXi32(std::floor(x / kSquare)) & 255, sy = RHXi32(std::floor(y / kSquare)) & 255;
    setup.camera = CPoint3F{x, y, RHXf32(file.getHeight(sx, sy)) / 32.0f + 20.0f};
    setup.farDistance = far;
    setup.pixelsPerUnit = kPixelsPerUnit;
    setup.errorScale = 4.0f / kPixelsPerUnit;
    setup.squareSize = kSquare;
    // Side planes through the camera, normals pointing inwards: left, right, bottom, top.
    const RHXf32 normals[4][3] = {{1.0f, kTanX, 0.0f}, {-1.0f, kTanX, 0.0f}, {0.0f, kTanY, 1.0f}, {0.0f, kTanY, -1.0f}};
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const RHXf32 len =
            std::sqrt(normals[i][0] * normals[i][0] + normals[i][1] * normals[i][1] + normals[i][2] * normals[i][2]);
        CPlaneF& p = setup.planes[i];
        p.x = normals[i][0] / len, p.y = normals[i][1] / len, p.z = normals[i][2] / len;
        p.d = -(p.x * setup.camera.x + p.y * setup.camera.y + p.z * setup.camera.z);
    }
    setup.planeCount = 4;
    return setup;
}

struct Counts
{
    RHXu32 triangles = 0;
    RHXu32 entries = 0;
    RHXu32 newEntries = 0;
};

// One frame without GL; the entries not chosen the frame before are those a block would blend.
Counts CpuFrame(const CTerrainFile& file, const TerrainFrameSetup& setup, std::set<std::tuple<int, int, int>>& last)
{
    Counts counts;
    TerrainRenderer::beginFrame(file, setup);
    TerrainRenderer::walkFrame();
    TerrainRenderer::trimCache();
    std::set<std::tuple<int, int, int>> chosen;
    for (const TerrainTextureEntry* e = TerrainRenderer::frameEntries(); e != nullptr; e = e->next)
    {
        if (e->level == 0)
            break; // the list's tail
        ++counts.entries;
        chosen.insert({e->level, e->x & 255, e->y & 255});
        counts.newEntries += last.count({e->level, e->x & 255, e->y & 255}) == 0 ? 1u : 0u;
    }
    TerrainRenderer::emitFrame(
        [&](const TerrainBatch& batch)
        {
            for (RHXu32 at = 0; at < batch.indexCount;)
            {
                const RHXu16 type = batch.indices[at];
                const RHXu32 count = batch.indices[at + 1];
                counts.triangles += type == TerrainRenderer::kFan ? (count >= 3 ? count - 2 : 0) : count / 3;
                at += 2 + count;
            }
        });
    TerrainRenderer::endFrame();
    last = std::move(chosen);
    return counts;
}

void BM_TerrainFrameCpu(benchmark::State& state)
{
    ScratchCreate(1024 * 1024);
    auto file = Hills();
    const RHXf32 far = RHXf32(state.range(0));
    std::set<std::tuple<int, int, int>> last;
    RHXf32 y = 300.0f;
    RHXf64 triangles = 0, entries = 0, fresh = 0, copies = 0;
    RHXu32 frames = 0;
    // Warm-up: the cache and the previous frame's choice.
    for (int i = 0; i < 10; ++i, y += 2.0f)
        CpuFrame(*file, Frame(*file, 1000.0f, y, far), last);
    for (auto _ : state)
    {
        y += 2.0f; // 2 units a frame: 120 units a second at 60 frames
        const TerrainFrameSetup setup = Frame(*file, 1000.0f + 40.0f * std::sin(y * 0.002f), y, far);
        const Counts c = CpuFrame(*file, setup, last);
        triangles += c.triangles;
        entries += c.entries;
        fresh += c.newEntries;
        const RHXf32 cx = setup.camera.x, cy = setup.camera.y;
        copies += (std::ceil((cx + far) / kCopy) - std::floor((cx - far) / kCopy)) *
                  (std::ceil((cy + far) / kCopy) - std::floor((cy - far) / kCopy));
        ++frames;
    }
    TerrainRenderer::flushCache();
    ScratchDestroy();
    if (frames == 0)
        return;
    state.counters["triangles"] = triangles / frames;
    state.counters["fullGrid"] = copies / frames * 131072.0;
    state.counters["gridRatio"] = (copies * 131072.0) / std::max(triangles, 1.0);
    state.counters["entries"] = entries / frames;
    state.counters["blendsPerFrame"] = fresh / frames;
}
BENCHMARK(BM_TerrainFrameCpu)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

// The whole frame drawn (the base pass in plain white, no block to blend from) and finished.
void BM_TerrainDrawLlvmpipe(benchmark::State& state)
{
    ScopedBenchGLWindow gl(1024, 768);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context");
        return;
    }
    ScratchCreate(1024 * 1024);
    auto file = Hills();
    const RHXf32 far = RHXf32(state.range(0));
    CRectI rect;
    rect.Set(0, 0, 1024, 768);
    GSurface::setViewport(rect);
    GLActiveTable.glMatrixMode(GL_PROJECTION);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(-kTanX, kTanX, -kTanY, kTanY, 1.0, far);
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    RHXf32 y = 300.0f;
    for (auto _ : state)
    {
        y += 2.0f;
        const TerrainFrameSetup setup = Frame(*file, 1000.0f, y, far);
        CMatrixF view;
        view.Identity();
        view.SetColumn(3, {-setup.camera.x, -setup.camera.y, -setup.camera.z});
        GSurface::setWorldMatrix(view);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        TerrainRenderer::beginFrame(*file, setup);
        TerrainRenderer::walkFrame();
        TerrainRenderer::trimCache();
        TerrainRenderer::drawFrame();
        GLActiveTable.glFinish();
    }
    TerrainRenderer::flushCache();
    ScratchDestroy();
}
BENCHMARK(BM_TerrainDrawLlvmpipe)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
