// The shadow volume tree. BM_ShadowTreeInsert: volumes of 1,000 small occluders scattered over a
// field, merged into one tree. BM_ShadowTreeLitArea: LitArea of 10,000 ground squares against that
// tree, against BM_ShadowVolumesInTurn, the same squares clipped by each volume in turn.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/ShadowTree.h"

namespace
{
constexpr int kOccluders = 1000;
constexpr int kSurfaces = 10000;
constexpr float kField = 200.0f;

CShadowPoly* Rect(CShadowTree& tree, float x0, float y0, float x1, float y1, float z, bool down)
{
    CShadowPoly* poly = tree.NewPoly();
    poly->pointCount = 4;
    poly->points[0] = {x0, y0, z};
    poly->points[1] = {x0, y1, z};
    poly->points[2] = {x1, y1, z};
    poly->points[3] = {x1, y0, z};
    poly->plane = down ? CPlaneF{0.0f, 0.0f, -1.0f, z} : CPlaneF{0.0f, 0.0f, 1.0f, -z};
    return poly;
}

void BuildTree(CShadowTree& tree)
{
    CObjectLightRecord light;
    light.direction = {0.0f, 0.0f, -1.0f};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(0.0f, kField), size(0.5f, 4.0f);
    for (int i = 0; i < kOccluders; ++i)
    {
        const float x = where(random), y = where(random), s = size(random);
        CShadowPoly* poly = Rect(tree, x, y, x + s, y + s, 5.0f + 0.001f * i, true);
        tree.MakeVolume(poly, light);
        tree.InsertOccluder(&tree.Root(), poly);
    }
}

void BM_ShadowTreeInsert(benchmark::State& state)
{
    for (auto _ : state)
    {
        CShadowTree tree;
        BuildTree(tree);
        benchmark::DoNotOptimize(tree.Root());
    }
}
BENCHMARK(BM_ShadowTreeInsert)->Unit(benchmark::kMillisecond);

void BM_ShadowTreeLitArea(benchmark::State& state)
{
    CShadowTree tree;
    BuildTree(tree);
    for (auto _ : state)
    {
        double total = 0.0;
        for (int i = 0; i < kSurfaces; ++i)
        {
            const float x = float(i % 100) * 2.0f, y = float(i / 100) * 2.0f;
            total += tree.LitArea(tree.Root(), Rect(tree, x, y, x + 2.0f, y + 2.0f, 0.0f, false));
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ShadowTreeLitArea)->Unit(benchmark::kMillisecond);

void BM_ShadowVolumesInTurn(benchmark::State& state)
{
    CShadowTree tree;
    BuildTree(tree);
    CDynamicArray<RHXu32> volumes;
    for (RHXu32 i = 0; i < tree.VolumeCount(); ++i)
        volumes.PushBack(i);
    for (auto _ : state)
    {
        double total = 0.0;
        for (int i = 0; i < kSurfaces; ++i)
        {
            const float x = float(i % 100) * 2.0f, y = float(i / 100) * 2.0f;
            total += tree.LitAreaAgainstVolumes(Rect(tree, x, y, x + 2.0f, y + 2.0f, 0.0f, false), volumes);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ShadowVolumesInTurn)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
