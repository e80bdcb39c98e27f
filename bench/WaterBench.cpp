// Water surface benchmarks: Fluid::buildGeometry per frame for a 256 x 256-square sea seen from
// low altitude (vertices per second in the counters), a plain full-resolution grid of the same
// area built vertex by vertex with the same vertex rule, and the mask rebuild of the largest block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Graphics/Landscape/Fluid.h"

namespace
{
const std::vector<RHXu16>& Seabed()
{
    static const std::vector<RHXu16> heights = []
    {
        std::vector<RHXu16> h(65536);
        for (RHXu32 i = 0; i < h.size(); ++i)
            h[i] = RHXu16(((i * 2654435761u) >> 24) & 0x3F); // under 2 units: all sea at 10
        return h;
    }();
    return heights;
}

// A view along +y from low over the sea, 90 degrees wide, 600 units deep.
void LowView(Fluid& f)
{
    const RHXf32 eyeX = 1024.0f, eyeY = 200.0f;
    const RHXf32 s = 0.70710678f;
    CPlaneF planes[6] = {
        {0.0f, 1.0f, 0.0f, -(eyeY + 0.1f)},     // near
        {0.0f, -1.0f, 0.0f, eyeY + 600.0f},     // far
        {s, s, 0.0f, -(s * eyeX + s * eyeY)},   // left
        {-s, s, 0.0f, -(-s * eyeX + s * eyeY)}, // right
        {0.0f, 0.0f, 1.0f, 1000.0f},            // bottom
        {0.0f, 0.0f, -1.0f, 1000.0f},           // top
    };
    f.setPlanes(planes);
    f.setEyePosition(eyeX, eyeY, 14.0f);
}

void Sea(Fluid& f)
{
    Fluid::Shading s;
    s.surfaceZ = 10.0f;
    s.waveMagnitude = 1.0f;
    RHXf32 x = 0, y = 0, sx = 2048, sy = 2048;
    f.setup(x, y, sx, sy, s, true, 2048, 8);
    f.setTerrainHeights(Seabed().data());
}

void BM_BuildGeometry(benchmark::State& state)
{
    Fluid f;
    Sea(f);
    LowView(f);
    RHXu64 vertices = 0;
    for (auto _ : state)
    {
        bool under = false;
        f.buildGeometry(&under);
        vertices += Fluid::vertexCount();
        benchmark::DoNotOptimize(Fluid::vertices());
    }
    state.counters["vertices/s"] = benchmark::Counter(RHXf64(vertices), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BuildGeometry)->Unit(benchmark::kMillisecond);

// The same area at full resolution (a vertex every quarter block edge, 1025 x 1025) with the same
// vertex rule: what the quadtree saves.
void BM_FullGrid(benchmark::State& state)
{
    Fluid f;
    Sea(f);
    LowView(f);
    std::vector<FluidVertex> grid(1025 * 1025);
    RHXu64 vertices = 0;
    for (auto _ : state)
    {
        for (RHXu32 r = 0; r < 1025; ++r)
            for (RHXu32 c = 0; c < 1025; ++c)
            {
                const RHXf32 x = RHXf32(c) * 2.0f, y = RHXf32(r) * 2.0f;
                const RHXf32 dx = x - f.eyeX(), dy = y - f.eyeY(), dz = f.surfaceZ() - f.eyeZ();
                f.computeVertex(grid[r * 1025 + c], x, y, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        vertices += grid.size();
        benchmark::DoNotOptimize(grid.data());
    }
    state.counters["vertices/s"] = benchmark::Counter(RHXf64(vertices), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullGrid)->Unit(benchmark::kMillisecond);

void BM_MaskRebuild(benchmark::State& state)
{
    Fluid f;
    Sea(f);
    for (auto _ : state)
    {
        f.setTerrainHeights(Seabed().data());
        benchmark::DoNotOptimize(f.blockHasWater(0, 0));
    }
}
BENCHMARK(BM_MaskRebuild)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
