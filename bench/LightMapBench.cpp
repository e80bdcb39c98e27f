// Shadow rays against a 10,000-triangle static mesh: through its occluder tree (the goal: ten
// times faster or more) and against every triangle; and a 64 x 64 planar light map lit by a
// point light with shadow rays against that mesh, counted in lexels per second.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/PlanarLightMap.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Math/Geometry.h"

namespace
{
constexpr int kTriangles = 10000;
constexpr int kSegments = 100000;

struct Scene
{
    InteriorStaticMesh mesh;
    std::vector<CPoint3F> segments;

    Scene()
    {
        std::mt19937 rng(3);
        std::uniform_real_distribution<RHXf32> where(0.0f, 100.0f);
        std::uniform_real_distribution<RHXf32> offset(-1.5f, 1.5f);
        for (int i = 0; i < kTriangles; ++i)
        {
            const CPoint3F p{where(rng), where(rng), where(rng)};
            const CPoint3F corners[3] = {p, p + CPoint3F{offset(rng), offset(rng), offset(rng)},
                                         p + CPoint3F{offset(rng), offset(rng), offset(rng)}};
            const CPoint3F n = CPoint3F::Cross(corners[1] - corners[0], corners[2] - corners[0]);
            for (const CPoint3F& c : corners)
            {
                mesh.indices.PushBack(static_cast<RHXu16>(mesh.points.Count()));
                mesh.points.PushBack(c);
                mesh.normals.PushBack(n);
            }
            InteriorStaticMesh::Primitive primitive;
            primitive.firstIndex = mesh.indices.Count() - 3;
            primitive.indexCount = 3;
            mesh.primitives.PushBack(primitive);
        }
        mesh.computeBounds();
        mesh.transform.Identity();
        // Random segments with both ends anywhere in and around the mesh.
        std::uniform_real_distribution<RHXf32> ends(-10.0f, 110.0f);
        for (int i = 0; i < 2 * kSegments; ++i)
            segments.push_back({ends(rng), ends(rng), ends(rng)});
    }
};

Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_ShadowRayOccluderTree(benchmark::State& state)
{
    Scene& scene = GetScene();
    qlShadowObjects::castRayStaticMesh({0, 0, 40}, {0, 0, 0}, &scene.mesh); // builds the tree
    std::size_t i = 0;
    int hits = 0;
    const RHXu32 candidatesBefore = gLightingStatistics.staticMeshBVPTPotentialOccluderCount;
    for (auto _ : state)
    {
        hits += qlShadowObjects::castRayStaticMesh(scene.segments[i], scene.segments[i + 1], &scene.mesh) ? 1 : 0;
        i = (i + 2) % scene.segments.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
    state.counters["candidates"] =
        benchmark::Counter(double(gLightingStatistics.staticMeshBVPTPotentialOccluderCount - candidatesBefore),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShadowRayOccluderTree);

void BM_ShadowRayEveryTriangle(benchmark::State& state)
{
    Scene& scene = GetScene();
    const qlShadowObjects::qlObjectInfo* info = qlShadowObjects::getObjectInfo(&scene.mesh);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state)
    {
        const CPoint3F& a = scene.segments[i];
        const CPoint3F delta = scene.segments[i + 1] - a;
        bool hit = false;
        for (const auto& t : info->triangles)
        {
            if (CPoint3F::Dot(t.normal, delta) >= 0.0f)
                continue;
            const RHXf64* v = t.vertices;
            if (SegmentTriangleTestD({a.x, a.y, a.z}, {delta.x, delta.y, delta.z}, {v[0], v[1], v[2]},
                                     {v[3], v[4], v[5]}, {v[6], v[7], v[8]}))
            {
                hit = true;
                break;
            }
        }
        hits += hit ? 1 : 0;
        i = (i + 2) % scene.segments.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShadowRayEveryTriangle);

void BM_PlanarLexelsWithShadows(benchmark::State& state)
{
    Scene& scene = GetScene();
    Interior detail;
    detail.staticMeshes.PushBack(&scene.mesh);
    CDynamicArray<qlPlanarLightMap::SurfaceVertex> square;
    const CPoint3F up{0.0f, 0.0f, 1.0f};
    for (const CPoint3F& p : {CPoint3F{0, 0, 0}, CPoint3F{100, 0, 0}, CPoint3F{0, 100, 0}, CPoint3F{100, 100, 0}})
        square.PushBack({p, {0, 0, 0}, up});
    CLightInfo light;
    light.type = CLightInfo::StaticPointLight;
    light.position = {50.0f, 50.0f, 150.0f};
    light.radius = 200.0f;
    light.color = {1.0f, 1.0f, 1.0f, 1.0f};
    light.castsShadows = 1;
    gLightManagerPreferences.lightingProfileQuality = 0;
    gLightManagerPreferences.lightingProfileAllowShadows = true;
    RHXu64 lexels = 0;
    for (auto _ : state)
    {
        qlPlanarLightMap map(64, 64, nullptr, &detail, qlPlanarLightMap::kNoSurface, nullptr, 0, 0, 1, 0, square);
        map.origin = {0.78, 0.78, 0.0};
        map.columnStep = {100.0 / 64.0, 0.0, 0.0};
        map.rowStep = {0.0, 100.0 / 64.0, 0.0};
        map.setup();
        map.light(&light);
        lexels += map.innerLexels.Count() + map.outerLexels.Count();
        benchmark::DoNotOptimize(map.lexels.lexels[0]);
    }
    detail.staticMeshes.Clear();
    state.SetItemsProcessed(RHXi64(lexels));
}
BENCHMARK(BM_PlanarLexelsWithShadows)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
