// Swept volumes and the depth sort. BM_SweepBox: one box sweep through the object database over
// 334 box objects (about 2,000 world polygons) spread on a plane, against BM_SweepBruteForce, the
// same sweep with every object's polygons fed to the extruded list (time per sweep). BM_DepthSort:
// Sort of 300 viewer-facing polygons, against BM_PainterSort, a plain sort by mean depth.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "Graphics/Scene/DepthSortList.h"
#include "Graphics/Scene/ExtrudedPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/Polyhedron.h"
#include "Graphics/Scene/RenderableObject.h"

namespace
{
class BoxObject : public CRenderableObject
{
  public:
    explicit BoxObject(const CBox3F& box)
    {
        m_typeMask = 1;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    ~BoxObject() override
    {
        if (m_container)
            m_container->RemoveObject(this);
    }
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F&, const CPoint4F&) override
    {
        list->SetTransform(GetTransform(), GetScale());
        list->SetCurrentObject(this);
        list->AddBox(GetObjectBox());
        return true;
    }
};

const CBox3F kBody{{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 2.0f}};

struct World
{
    World()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<RHXf32> at(0.0f, 200.0f);
        for (int i = 0; i < 334; ++i)
        {
            objects.push_back(std::make_unique<BoxObject>(CBox3F{{-1, -1, 0}, {1, 1, 3}}));
            objects.back()->SetPosition({at(rng), at(rng), 0.0f});
            db.AddObject(objects.back().get());
        }
        for (int i = 0; i < 256; ++i)
            starts.push_back({at(rng), at(rng), 0.5f});
    }
    CObjectDB db;
    std::vector<std::unique_ptr<BoxObject>> objects;
    std::vector<CPoint3F> starts;
};

World& TheWorld()
{
    static World world;
    return world;
}

const CPoint3F kMotion{3.0f, 1.0f, 0.0f};

void BM_SweepBox(benchmark::State& state)
{
    World& w = TheWorld();
    CCollisionContactList contacts;
    size_t i = 0;
    for (auto _ : state)
    {
        const CPoint3F& start = w.starts[i++ % w.starts.size()];
        benchmark::DoNotOptimize(w.db.SweepBox(kBody, start, start + kMotion, kMotion, 1, &contacts));
    }
}
BENCHMARK(BM_SweepBox);

void BM_SweepBruteForce(benchmark::State& state)
{
    World& w = TheWorld();
    CCollisionContactList contacts;
    CExtrudedPolygonList list;
    CPolyhedron body;
    CMatrixF identity;
    identity.Identity();
    const CBox3F none{{0, 0, 0}, {0, 0, 0}};
    const CPoint4F sphere{0, 0, 0, 0};
    size_t i = 0;
    for (auto _ : state)
    {
        const CPoint3F& start = w.starts[i++ % w.starts.size()];
        body.BuildBox(identity, {kBody.min + start, kBody.max + start});
        list.Extrude(body, kMotion);
        list.SetVelocity(kMotion);
        list.SetContactList(&contacts);
        for (auto& object : w.objects)
            object->BuildPolyList(&list, none, sphere);
        list.AdjustContactTime();
        benchmark::DoNotOptimize(contacts.count);
    }
}
BENCHMARK(BM_SweepBruteForce);

// 300 viewer-facing quads scattered through the view box at random depths and tilts.
void FillDepthList(CDepthSortList& list, std::vector<RHXf32>* meanDepths)
{
    CMatrixF identity;
    identity.Identity();
    list.Clear();
    list.Set(identity, {40, 100, 40});
    std::mt19937 rng(11);
    std::uniform_real_distribution<RHXf32> pos(-18.0f, 16.0f), depth(2.0f, 90.0f), tilt(-0.3f, 0.3f);
    for (int i = 0; i < 300; ++i)
    {
        const RHXf32 x0 = pos(rng), z0 = pos(rng), a = depth(rng), b = tilt(rng), c = tilt(rng);
        const RHXf32 xs[4] = {x0, x0 + 2, x0 + 2, x0};
        const RHXf32 zs[4] = {z0, z0, z0 + 2, z0 + 2};
        RHXu32 index[4];
        RHXf32 mean = 0.0f;
        for (int k = 0; k < 4; ++k)
        {
            const RHXf32 y = a + b * xs[k] + c * zs[k];
            mean += y * 0.25f;
            index[k] = list.AddPoint({xs[k], y, zs[k]});
        }
        list.Begin(0, 0);
        for (RHXu32 k : index)
            list.Vertex(k);
        const RHXf32 len = std::sqrt(b * b + 1 + c * c);
        list.Plane({b / len, -1 / len, c / len, a / len});
        list.End();
        if (meanDepths)
            meanDepths->push_back(mean);
    }
}

void BM_DepthSort(benchmark::State& state)
{
    CDepthSortList list;
    for (auto _ : state)
    {
        state.PauseTiming();
        FillDepthList(list, nullptr);
        state.ResumeTiming();
        list.Sort();
        benchmark::DoNotOptimize(list.GetSorted().Count());
    }
}
BENCHMARK(BM_DepthSort);

void BM_PainterSort(benchmark::State& state)
{
    CDepthSortList list;
    std::vector<RHXf32> depths;
    FillDepthList(list, &depths);
    std::vector<RHXu32> order(depths.size());
    for (auto _ : state)
    {
        for (RHXu32 i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](RHXu32 a, RHXu32 b) { return depths[a] < depths[b]; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_PainterSort);
} // namespace

BENCHMARK_MAIN();
