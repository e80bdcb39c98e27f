// The interior surface pass on a generated level: 50 box rooms in a row joined by doors, each with
// 15 solid blocks, about 5,000 surfaces. The camera stands in the first room looking down the row
// with every zone visible (the worst case of a portal walk). Measured: one frame of the CPU side
// (buildVisibleSurfaceList plus the lightmapped batch loop with the GL draw calls stubbed out), the
// emitter alone in vertices per ms against a memcpy of the same number of 32-byte vertices, and
// the same frame drawn for real on Mesa (llvmpipe under SDL's offscreen driver) and finished.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchGLWindow.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorVisibility.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "InteriorDescription.h"

namespace
{
constexpr int kRooms = 50;
constexpr int kBlocksX = 5, kBlocksY = 3;
constexpr int kWindow = 256;
const CPoint3F kCamera{1.0f, 2.0f, 1.5f};
const CPoint3F kForward{1, 0, 0};
const CPoint3F kUp{0, 0, 1};
const CPoint3F kScale{1, 1, 1};

struct Level
{
    Interior level;
    std::unique_ptr<CSceneTraversalState> state;
    RHXu64 emittedVertices = 0; // per frame, all visible surfaces of 3 points or more

    Level()
    {
        CStringTable::Create();
        std::string text = "material wall\nmaterial floor\nlightmap 256 FFFFFF\n";
        for (int r = 0; r < kRooms; ++r)
        {
            const int x = 4 * r;
            text += "room r" + std::to_string(r) + " " + std::to_string(x) + " 0 0 " + std::to_string(x + 4) + " 4 3\n";
        }
        text += "door r0 -x 1.5 0 2.5 2\n";
        for (int r = 0; r + 1 < kRooms; ++r)
            text += "door r" + std::to_string(r) + " +x 1.5 0 2.5 2\n";
        for (int r = 0; r < kRooms; ++r)
            for (int i = 0; i < kBlocksX; ++i)
                for (int j = 0; j < kBlocksY; ++j)
                {
                    const float x0 = 4.0f * r + 0.2f + 0.75f * i, y0 = 0.3f + 1.25f * j;
                    text += "solid r" + std::to_string(r) + " " + std::to_string(x0) + " " + std::to_string(y0) +
                            " 0 " + std::to_string(x0 + 0.4f) + " " + std::to_string(y0 + 0.4f) + " 0.5\n";
                }
        CInteriorContent content;
        std::string error;
        if (!CInteriorDescription::Parse(text, content, error) || !CInteriorDescription::Build(content, level, error))
        {
            std::fprintf(stderr, "level: %s\n", error.c_str());
            std::abort();
        }
        // No fog: the visible distance reaches far past the row.
        const RHXi32 viewport[4] = {0, 0, kWindow, kWindow};
        state = std::make_unique<CSceneTraversalState>(nullptr, 1, -0.1, 0.1, -0.1, 0.1, 0.1, 1000.0, viewport, kCamera,
                                                       CMatrixF{}, 900.0f, 1000.0f, CColorF{0, 0, 0, 1}, 0, nullptr,
                                                       CTextureRef{}, 1.0f);
        state->GetZoneState(0).rendered = 1;
        gInteriorViewContext.zoneInfos.Resize(level.zones.Count());
        for (RHXu32 z = 0; z < level.zones.Count(); ++z)
            gInteriorViewContext.zoneInfos[z].visible = 1;
        BuildList();
        for (RHXu16 s : gInteriorRenderLists.visibleSurfaces)
            if (level.surfaces[s].windingCount >= 3)
                emittedVertices += level.surfaces[s].windingCount;
    }

    void BuildList() const
    {
        const ZoneVisibilitySource source = ZoneVisibilitySource::FromOwnWalk(state.get(), 1, 0);
        level.buildVisibleSurfaceList(source, *state, kCamera, kForward, kUp, 0.0f, kScale);
    }
    void Batches() const
    {
        const CDynamicArray<RHXu8>& maps = level.surfaceNormalLightmap;
        level.runBatchLoop(Interior::Emitter::Lightmap, level.materialList, maps.Count() ? &maps[0] : nullptr, -1,
                           nullptr);
    }
};

Level& TheLevel()
{
    static Level level;
    return level;
}

// The GL entry points of the batch loop replaced by no-ops for the CPU measures, restored after.
class StubbedDraws
{
  public:
    StubbedDraws() : m_saved(GLActiveTable)
    {
        GLActiveTable.glDrawElements = [](GLenum, GLsizei count, GLenum, const void* indices)
        { benchmark::DoNotOptimize(static_cast<const RHXu32*>(indices)[count - 1]); };
        GLActiveTable.glBindTexture = [](GLenum, GLuint) {};
        GLActiveTable.glActiveTextureARB = [](GLenum) {};
        GLActiveTable.glLockArraysEXT = [](GLint, GLsizei) {};
        GLActiveTable.glUnlockArraysEXT = []() {};
    }
    ~StubbedDraws() { GLActiveTable = m_saved; }
    StubbedDraws(const StubbedDraws&) = delete;
    StubbedDraws& operator=(const StubbedDraws&) = delete;

  private:
    GLFunctionTable m_saved;
};

void SetCounters(benchmark::State& state, const Level& l)
{
    state.counters["surfaces"] = double(l.level.surfaces.Count());
    state.counters["visible"] = double(gInteriorRenderLists.visibleSurfaces.size());
    state.counters["vertices"] = double(l.emittedVertices);
}

// One frame on the CPU: the visible-surface list, then every batch emitted (draws stubbed).
void BM_SurfaceListAndBatches(benchmark::State& state)
{
    Level& l = TheLevel();
    StubbedDraws stub;
    for (auto _ : state)
    {
        l.BuildList();
        l.Batches();
        benchmark::ClobberMemory();
    }
    SetCounters(state, l);
}
BENCHMARK(BM_SurfaceListAndBatches)->Unit(benchmark::kMicrosecond);

// The visible-surface list alone.
void BM_SurfaceList(benchmark::State& state)
{
    Level& l = TheLevel();
    for (auto _ : state)
    {
        l.BuildList();
        benchmark::ClobberMemory();
    }
    SetCounters(state, l);
}
BENCHMARK(BM_SurfaceList)->Unit(benchmark::kMicrosecond);

// The emitter rate: the batch loop over the frame's list; items are vertices (items/s / 1000 =
// vertices per ms).
void BM_EmitterRate(benchmark::State& state)
{
    Level& l = TheLevel();
    l.BuildList();
    StubbedDraws stub;
    for (auto _ : state)
    {
        l.Batches();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(RHXi64(state.iterations() * l.emittedVertices));
    state.SetBytesProcessed(RHXi64(state.iterations() * l.emittedVertices * sizeof(InteriorVertex)));
}
BENCHMARK(BM_EmitterRate)->Unit(benchmark::kMicrosecond);

// The floor: the same number of 32-byte vertices copied with memcpy in batch-sized pieces.
void BM_MemcpySameVertices(benchmark::State& state)
{
    Level& l = TheLevel();
    const RHXu64 count = l.emittedVertices;
    std::vector<InteriorVertex> from(count), to(InteriorBatch::kVertices);
    std::memset(from.data(), 1, count * sizeof(InteriorVertex));
    for (auto _ : state)
    {
        for (RHXu64 at = 0; at < count; at += InteriorBatch::kVertices - 1)
        {
            const RHXu64 n = std::min<RHXu64>(InteriorBatch::kVertices - 1, count - at);
            std::memcpy(to.data(), from.data() + at, n * sizeof(InteriorVertex));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(to.data());
    }
    state.SetItemsProcessed(RHXi64(state.iterations() * count));
    state.SetBytesProcessed(RHXi64(state.iterations() * count * sizeof(InteriorVertex)));
}
BENCHMARK(BM_MemcpySameVertices)->Unit(benchmark::kMicrosecond);

// The frame drawn on Mesa: list, lightmapped pass (untextured: no textures are loaded), finish.
void BM_FrameOnMesa(benchmark::State& state)
{
    Level& l = TheLevel();
    ScopedBenchGLWindow window(kWindow, kWindow);
    if (!window.Ok())
    {
        state.SkipWithError("no GL context");
        return;
    }
    const GLFunctionTable& gl = GLActiveTable;
    CRectI rect;
    rect.Set(0, 0, kWindow, kWindow);
    GSurface::setViewport(rect);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    GSurface::setFrustum(-0.1, 0.1, -0.1, 0.1, 0.1, 1000.0);
    gl.glMatrixMode(GL_MODELVIEW);
    // Rows right, forward, up of the camera looking along +x.
    const CPoint3F rows[3] = {{0, -1, 0}, kForward, kUp};
    CMatrixF view;
    view.Identity();
    for (int i = 0; i < 3; ++i)
    {
        view.m[i * 4 + 0] = rows[i].x;
        view.m[i * 4 + 1] = rows[i].y;
        view.m[i * 4 + 2] = rows[i].z;
        view.m[i * 4 + 3] = -(rows[i].x * kCamera.x + rows[i].y * kCamera.y + rows[i].z * kCamera.z);
    }
    GSurface::setWorldMatrix(view);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glClearColor(0, 0, 0, 1);
    for (auto _ : state)
    {
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        l.BuildList();
        l.level.renderLightmapped(false, l.level.materialList, -1);
        gl.glFinish();
    }
    if (gl.glGetError() != GL_NO_ERROR)
        state.SkipWithError("GL error");
    gl.glDisable(GL_DEPTH_TEST);
    SetCounters(state, l);
}
BENCHMARK(BM_FrameOnMesa)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
