// Scene graph: 10,000 objects over a 4096 x 4096 area. FindObjects with 50-unit boxes and CastRay
// over 500-unit segments, each against a brute-force scan of the object list (the database should
// be at least 10 times faster), and UpdateBins for 2,000 movers per tick. The "allocations"
// counter is the number of allocations made while a benchmark ran (0 is the goal for re-binning).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"

namespace
{
std::size_t gAllocations = 0;
} // namespace

__attribute__((noinline)) void* operator new(std::size_t size)
{
    ++gAllocations;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

__attribute__((noinline)) void operator delete(void* memory) noexcept
{
    std::free(memory);
}

__attribute__((noinline)) void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace
{
constexpr int kObjects = 10000;
constexpr int kMovers = 2000;
constexpr RHXf32 kArea = 4096.0f;

class BenchBox : public CRenderableObject
{
  public:
    BenchBox(const CBox3F& box)
    {
        m_typeMask = 1;
        SetObjectBox(box);
    }
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        info->normal = normal;
        return true;
    }
};

CMatrixF At(RHXf32 x, RHXf32 y)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, {x, y, 0.0f});
    return m;
}

struct Scene
{
    CObjectDB db;
    std::vector<std::unique_ptr<BenchBox>> objects;
    std::mt19937 random{42};
    RHXf32 Coordinate() { return std::uniform_real_distribution<RHXf32>(0.0f, kArea)(random); }

    Scene()
    {
        std::uniform_real_distribution<RHXf32> size(0.5f, 8.0f);
        for (int i = 0; i < kObjects; ++i)
        {
            const RHXf32 s = size(random);
            objects.push_back(std::make_unique<BenchBox>(CBox3F{{-s, -s, 0.0f}, {s, s, 2.0f * s}}));
            objects.back()->ApplyTransform(At(Coordinate(), Coordinate()));
            db.AddObject(objects.back().get());
        }
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Count(CRenderableObject*, void* data)
{
    ++*static_cast<int*>(data);
}

bool Overlaps(const CBox3F& a, const CBox3F& b)
{
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y &&
           a.min.z <= b.max.z && b.min.z <= a.max.z;
}

std::vector<CBox3F> QueryBoxes(Scene& scene)
{
    std::vector<CBox3F> boxes;
    for (int i = 0; i < 256; ++i)
    {
        const RHXf32 x = scene.Coordinate(), y = scene.Coordinate();
        boxes.push_back({{x, y, -10.0f}, {x + 50.0f, y + 50.0f, 40.0f}});
    }
    return boxes;
}

std::vector<std::pair<CPoint3F, CPoint3F>> Segments(Scene& scene)
{
    std::vector<std::pair<CPoint3F, CPoint3F>> segments;
    std::uniform_real_distribution<RHXf32> angle(0.0f, 6.2832f);
    for (int i = 0; i < 256; ++i)
    {
        const RHXf32 x = scene.Coordinate(), y = scene.Coordinate(), a = angle(scene.random);
        segments.push_back({{x, y, 1.0f}, {x + 500.0f * std::cos(a), y + 500.0f * std::sin(a), 1.0f}});
    }
    return segments;
}

void BM_FindObjects50(benchmark::State& state)
{
    Scene& scene = TheScene();
    const auto boxes = QueryBoxes(scene);
    size_t i = 0;
    int found = 0;
    for (auto _ : state)
    {
        scene.db.FindObjects(boxes[i++ & 255], 1, Count, &found);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindObjects50);

void BM_FindObjects50BruteForce(benchmark::State& state)
{
    Scene& scene = TheScene();
    const auto boxes = QueryBoxes(scene);
    size_t i = 0;
    int found = 0;
    for (auto _ : state)
    {
        const CBox3F& box = boxes[i++ & 255];
        for (CObjectDB::Link* link = scene.db.Start()->next; link != scene.db.End(); link = link->next)
        {
            CRenderableObject* object = CObjectDB::LinkObject(link);
            if ((object->GetTypeMask() & 1) && object->IsCollisionEnabled() && Overlaps(object->GetWorldBox(), box))
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindObjects50BruteForce);

void BM_CastRay500(benchmark::State& state)
{
    Scene& scene = TheScene();
    const auto segments = Segments(scene);
    size_t i = 0;
    CRayInfo info;
    for (auto _ : state)
    {
        const auto& segment = segments[i++ & 255];
        benchmark::DoNotOptimize(scene.db.CastRay(segment.first, segment.second, 1, &info));
    }
}
BENCHMARK(BM_CastRay500);

void BM_CastRay500BruteForce(benchmark::State& state)
{
    Scene& scene = TheScene();
    const auto segments = Segments(scene);
    size_t i = 0;
    for (auto _ : state)
    {
        const auto& segment = segments[i++ & 255];
        RHXf32 best = 2.0f;
        for (CObjectDB::Link* link = scene.db.Start()->next; link != scene.db.End(); link = link->next)
        {
            CRenderableObject* object = CObjectDB::LinkObject(link);
            if (!(object->GetTypeMask() & 1) || !object->IsCollisionEnabled())
                continue;
            RHXf32 t;
            CPoint3F normal;
            if (object->GetWorldBox().CollideLine(segment.first, segment.second, &t, &normal))
            {
                const CPoint3F& k = object->GetScale();
                CPoint3F xs = object->GetWorldTransform().MulP(segment.first);
                CPoint3F xe = object->GetWorldTransform().MulP(segment.second);
                xs = {xs.x / k.x, xs.y / k.y, xs.z / k.z};
                xe = {xe.x / k.x, xe.y / k.y, xe.z / k.z};
                CRayInfo info;
                if (object->CastRay(xs, xe, &info) && info.t < best)
                    best = info.t;
            }
        }
        benchmark::DoNotOptimize(best);
    }
}
BENCHMARK(BM_CastRay500BruteForce);

// One tick: 2,000 objects each move a little (most stay in their cells), as ghosts do.
void BM_UpdateBins2000Movers(benchmark::State& state)
{
    Scene& scene = TheScene();
    std::uniform_real_distribution<RHXf32> step(-3.0f, 3.0f);
    std::vector<CPoint3F> moves;
    for (int i = 0; i < kMovers * 8; ++i)
        moves.push_back({step(scene.random), step(scene.random), 0.0f});
    size_t tick = 0;
    std::size_t allocations = 0;
    for (auto _ : state)
    {
        const std::size_t before = gAllocations;
        const size_t base = (tick++ & 7) * kMovers;
        for (int i = 0; i < kMovers; ++i)
        {
            CRenderableObject* object = scene.objects[static_cast<size_t>(i) * 5].get();
            CPoint3F p = object->GetWorldPosition() + moves[base + static_cast<size_t>(i)];
            // Kept inside the area.
            p.x = p.x < 0.0f ? p.x + kArea : (p.x > kArea ? p.x - kArea : p.x);
            p.y = p.y < 0.0f ? p.y + kArea : (p.y > kArea ? p.y - kArea : p.y);
            object->SetPosition(p);
        }
        allocations += gAllocations - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_UpdateBins2000Movers);
} // namespace

BENCHMARK_MAIN();
