// The terrain block's height queries at random points against a plain bilinear lookup in a
// 256 x 256 float array, and the level build at load against one pass over the 65,536 heights.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Platform/ResourceManager.h"

namespace
{
constexpr RHXu32 kPoints = 4096;
constexpr RHXf32 kSquareSize = 8.0f;

RHXu16 HillHeight(RHXu32 x, RHXu32 y)
{
    return RHXu16(16000.0 + 8000.0 * std::sin(x * 0.049) * std::cos(y * 0.037) + 3000.0 * std::sin((x + y) * 0.21));
}

struct Rig
{
    Rig()
    {
        CStringTable::Create();
        ScratchCreate(64 * 1024);
        CreateResourceManager();
        auto* file = new CTerrainFile;
        for (RHXu32 y = 0; y < 256; ++y)
            for (RHXu32 x = 0; x < 256; ++x)
            {
                file->heights[y * 256 + x] = HillHeight(x, y);
                plain[y * 256 + x] = file->heights[y * 256 + x] / 32.0f;
            }
        file->buildLevels();
        gResourceManager->AddInstance("bench/hills.ter", file, true);
        block.attachFile(CResourceRef(gResourceManager->Find("bench/hills.ter")));
        std::mt19937 random(5);
        std::uniform_real_distribution<RHXf32> coordinate(0.0f, 256.0f * kSquareSize);
        for (RHXu32 i = 0; i < kPoints; ++i)
            points.push_back({coordinate(random), coordinate(random)});
    }
    // The lookup the block is measured against: bilinear over the four corners, wrapped.
    RHXf32 Bilinear(RHXf32 x, RHXf32 y) const
    {
        const RHXf32 px = x / kSquareSize, py = y / kSquareSize;
        const RHXf32 fx0 = std::floor(px), fy0 = std::floor(py);
        const RHXu32 ix = RHXu32(RHXi32(fx0)) & 255, iy = RHXu32(RHXi32(fy0)) & 255;
        const RHXf32 fx = px - fx0, fy = py - fy0;
        const RHXf32 a = plain[iy * 256 + ix], b = plain[iy * 256 + ((ix + 1) & 255)];
        const RHXf32 c = plain[((iy + 1) & 255) * 256 + ix], d = plain[((iy + 1) & 255) * 256 + ((ix + 1) & 255)];
        return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
    }

    CTerrainObject block;
    std::vector<RHXf32> plain = std::vector<RHXf32>(65536);
    std::vector<CPoint2F> points;
};

Rig& TheRig()
{
    static Rig rig;
    return rig;
}

void BM_GetHeight(benchmark::State& state)
{
    Rig& rig = TheRig();
    RHXu32 i = 0;
    for (auto _ : state)
    {
        RHXf32 h = 0;
        const CPoint2F& p = rig.points[i++ & (kPoints - 1)];
        benchmark::DoNotOptimize(rig.block.getHeight(p.x, p.y, &h));
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_GetHeight);

void BM_GetHeightAndNormal(benchmark::State& state)
{
    Rig& rig = TheRig();
    RHXu32 i = 0;
    for (auto _ : state)
    {
        RHXf32 h = 0;
        CPoint3F n;
        const CPoint2F& p = rig.points[i++ & (kPoints - 1)];
        benchmark::DoNotOptimize(rig.block.getHeightAndNormal(p.x, p.y, &n, &h, true));
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_GetHeightAndNormal);

void BM_PlainBilinear(benchmark::State& state)
{
    Rig& rig = TheRig();
    RHXu32 i = 0;
    for (auto _ : state)
    {
        const CPoint2F& p = rig.points[i++ & (kPoints - 1)];
        benchmark::DoNotOptimize(rig.Bilinear(p.x, p.y));
    }
}
BENCHMARK(BM_PlainBilinear);

void BM_BuildLevels(benchmark::State& state)
{
    CTerrainFile* file = TheRig().block.getFile();
    for (auto _ : state)
    {
        file->buildLevels();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildLevels)->Unit(benchmark::kMillisecond);

// One pass over the heights: the least a build that reads every vertex costs.
void BM_OnePassOverHeights(benchmark::State& state)
{
    CTerrainFile* file = TheRig().block.getFile();
    for (auto _ : state)
    {
        RHXu32 lo = 0xFFFF, hi = 0;
        for (RHXu16 h : file->heights)
            lo = std::min<RHXu32>(lo, h), hi = std::max<RHXu32>(hi, h);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_OnePassOverHeights)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
