// Scene graph: 5,000 box objects in zone 0 over a 2000 x 2000 area, 50 of them translucent and
// point-sorted, and 4 water planes; per frame the traversal (query, culling, visits, images), the
// sort-tree build and the translucent ordering, without GL drawing. The budget is 2 ms a frame.
// The brute-force benchmark tests every object's box against the view's five planes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneRoot.h"
#include "Graphics/Scene/SceneTraversalState.h"

namespace
{
constexpr int kObjects = 5000;
constexpr int kTranslucent = 50;
constexpr int kWater = 4;

// Submits one image when it is potentially visible.
class BenchBox : public CRenderableObject
{
  public:
    BenchBox(const CBox3F& box, RHXu8 translucent, RHXi32 kind) : m_translucent(translucent), m_kind(kind)
    {
        m_typeMask = 1;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 key, RHXu32, bool) override
    {
        if (m_lastTraversalState == state && m_lastStateKey == key)
            return false;
        m_lastTraversalState = state;
        m_lastStateKey = key;
        if (!state->IsObjectRendered(this))
            return false;
        auto* image = new CSceneGraphState;
        image->object = this;
        image->isTranslucent = m_translucent;
        image->sortKind = m_kind;
        image->materialKey = static_cast<RHXu32>(reinterpret_cast<std::uintptr_t>(this) >> 4);
        if (m_kind == ImageByPlane)
        {
            const CBox3F& b = GetWorldBox();
            image->plane = {0.0f, 0.0f, 1.0f, -b.max.z};
            image->points[0] = {b.min.x, b.min.y, b.max.z};
            image->points[1] = {b.max.x, b.min.y, b.max.z};
            image->points[2] = {b.max.x, b.max.y, b.max.z};
            image->points[3] = {b.min.x, b.max.y, b.max.z};
            image->planeSize = (b.max - b.min).Len() * 0.5f;
        }
        else if (m_kind == ImageByPoint)
            state->SetImageSortPoint(this, image);
        state->InsertRenderImage(image);
        return false;
    }

  private:
    RHXu8 m_translucent;
    RHXi32 m_kind;
};

struct World
{
    World()
    {
        graph = std::make_unique<CSceneGraph>(false);
        graph->AddObjectToScene(&root);
        std::mt19937 random(7);
        std::uniform_real_distribution<RHXf32> place(-1000.0f, 1000.0f);
        std::uniform_real_distribution<RHXf32> size(1.0f, 8.0f);
        for (int i = 0; i < kObjects; ++i)
        {
            const RHXf32 x = place(random), y = place(random), s = size(random);
            const bool translucent = i < kTranslucent;
            objects.push_back(std::make_unique<BenchBox>(CBox3F{{x, y, 0.0f}, {x + s, y + s, s}},
                                                         translucent ? 1 : 0,
                                                         translucent ? ImageByPoint : ImageDefault));
        }
        for (int i = 0; i < kWater; ++i)
        {
            const RHXf32 x = -400.0f + 200.0f * i;
            objects.push_back(
                std::make_unique<BenchBox>(CBox3F{{x, 50.0f, -2.0f}, {x + 150.0f, 400.0f, 1.0f + i}}, 1, ImageByPlane));
        }
        for (auto& object : objects)
        {
            gServerObjectDB.AddObject(object.get());
            graph->AddObjectToScene(object.get());
        }
        view.Identity();
        view.SetColumn(3, {0.0f, 0.0f, -20.0f});
    }
    ~World()
    {
        objects.clear();
        graph->RemoveObjectFromScene(&root);
        graph.reset();
    }
    std::unique_ptr<CSceneTraversalState> MakeState()
    {
        const RHXi32 viewport[4] = {0, 0, 800, 600};
        return std::make_unique<CSceneTraversalState>(nullptr, graph->GetZoneCount(), -1.0, 1.0, -0.75, 0.75, 1.0,
                                                      500.0, viewport, CPoint3F{0.0f, 0.0f, 20.0f}, view, 250.0f,
                                                      500.0f, CColorF{0, 0, 0, 1}, 0u, nullptr, CTextureRef(), 1.0f);
    }
    CSceneRoot root;
    std::unique_ptr<CSceneGraph> graph;
    std::vector<std::unique_ptr<BenchBox>> objects;
    CMatrixF view;
};

World& TheWorld()
{
    static World world;
    return world;
}

void BM_TraverseSortAndOrder(benchmark::State& bench)
{
    World& world = TheWorld();
    CDynamicArray<CSceneGraphState*> order;
    std::size_t images = 0;
    for (auto _ : bench)
    {
        auto state = world.MakeState();
        CRenderableObject* start = nullptr;
        RHXu32 zone = 0;
        world.graph->FindZoneAtPoint(state->GetCamera(), &start, &zone);
        world.graph->TraverseFromZone(state.get(), start, zone, 1, 0xFFFFFFFFu);
        state->BuildSortTree();
        order.Clear();
        state->CollectTranslucentOrder(order);
        images = state->GetOpaqueList().Count() + order.Count();
        benchmark::DoNotOptimize(order.Data());
    }
    order.Free();
    bench.counters["images"] = static_cast<double>(images);
}
BENCHMARK(BM_TraverseSortAndOrder)->Unit(benchmark::kMicrosecond);

void BM_BruteForceFrustum(benchmark::State& bench)
{
    World& world = TheWorld();
    auto state = world.MakeState();
    CZoneViewState planes = state->GetBaseState();
    state->ComputeZoneClipPlanes(planes);
    std::size_t visible = 0;
    for (auto _ : bench)
    {
        visible = 0;
        for (auto& object : world.objects)
        {
            const CBox3F& box = object->GetWorldBox();
            const CPoint3F centre = box.Centre();
            const CPoint3F half = (box.max - box.min) * 0.5f;
            bool inside = true;
            for (const CPlaneF& plane : planes.planes)
                if (plane.WhichSideBox(centre, {half.x, 0, 0}, {0, half.y, 0}, {0, 0, half.z}) == -1)
                {
                    inside = false;
                    break;
                }
            visible += inside;
        }
        benchmark::DoNotOptimize(visible);
    }
    bench.counters["visible"] = static_cast<double>(visible);
}
BENCHMARK(BM_BruteForceFrustum)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
