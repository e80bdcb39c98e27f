// The light manager per drawn object (budget: a frame of 2,000 objects against 64 registered
// lights under 5 ms, so under 2.5 us an object), and the occlusion scoring of static lights with
// the shape lighting cache against recasting the rays every time. No GL context exists here, so
// the GL calls are skipped and only the manager's own work is measured.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Lighting/DynamicLightingCache.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr int kObjects = 2000;
constexpr int kLights = 64;

class Box : public CRenderableObject
{
  public:
    Box(const CPoint3F& at, RHXu32 mask)
    {
        m_typeMask = mask;
        SetObjectBox({{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.8f}});
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, at);
        ApplyTransform(m);
        zone.object = this;
        zone.zone = 0;
        m_zoneRefHead = &zone;
    }
    ~Box() override { m_zoneRefHead = nullptr; }
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        return true;
    }
    CZoneRef zone;
};

struct World
{
    World()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        manager = std::make_unique<CLightManager>();
        lights.resize(kLights);
        for (int i = 0; i < kLights; ++i)
        {
            CLightInfo& light = lights[std::size_t(i)];
            light.type = (i % 2) ? CLightInfo::StaticPointLight : CLightInfo::PointLight;
            light.position = {RHXf32((i % 8) * 25), RHXf32((i / 8) * 25), 4.0f};
            light.radius = 20.0f;
            light.color = {0.8f, 0.7f, 0.6f, 1.0f};
        }
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(std::make_unique<Box>(CPoint3F{RHXf32(i % 50) * 4.0f, RHXf32(i / 50) * 4.0f, 0.0f}, 1));
        // Pillars the occlusion rays may hit.
        for (int i = 0; i < 40; ++i)
        {
            auto pillar = std::make_unique<Box>(CPoint3F{RHXf32(i % 8) * 25 + 2.0f, RHXf32(i / 8) * 25 + 2.0f, 0.0f},
                                                CLightManager::kShadowCasterTypeMask);
            gClientObjectDB.AddObject(pillar.get());
            pillars.push_back(std::move(pillar));
        }
    }
    ~World()
    {
        for (auto& pillar : pillars)
            gClientObjectDB.RemoveObject(pillar.get());
        pillars.clear();
        objects.clear();
        manager.reset();
        gDTSDynamicLightingCache.clear();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    void Register()
    {
        manager->registerLights(false);
        for (CLightInfo& light : lights)
            manager->addLight(&light);
    }
    std::unique_ptr<CLightManager> manager;
    std::vector<CLightInfo> lights;
    std::vector<std::unique_ptr<Box>> objects;
    std::vector<std::unique_ptr<Box>> pillars;
};

void BM_SetupGLLightingPerObject(benchmark::State& state)
{
    World world;
    world.Register();
    for (auto _ : state)
        for (auto& object : world.objects)
        {
            world.manager->setupGLLighting(object.get());
            world.manager->resetGLLights();
        }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["us_per_object"] =
        benchmark::Counter(RHXf64(state.iterations() * kObjects), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
}
BENCHMARK(BM_SetupGLLightingPerObject)->Unit(benchmark::kMillisecond);

// Scores every static light near an object with the occlusion test on; without the cache every
// scoring recasts its seven rays (the light's change key moves each time).
void OcclusionScoring(benchmark::State& state, bool cached)
{
    World world;
    world.Register();
    gLightManagerPreferences.dynamicLightingOcclusionQuality = 0;
    CDynamicArray<CLightInfo*> all;
    world.manager->getAllLights(all);
    RHXu64 rays = 0;
    for (auto _ : state)
        for (int i = 0; i < kObjects; i += 10)
        {
            Box* object = world.objects[std::size_t(i)].get();
            world.manager->setObjectZones(object);
            const CBox3F& box = object->GetWorldBox();
            for (CLightInfo* light : all)
            {
                if (!light->IsStatic())
                    continue;
                if (!cached)
                    ++light->changeKey;
                world.manager->scoreLight(light, object, box, box.Centre(), 1.0f, false);
                rays += 7;
            }
        }
    gLightManagerPreferences = CLightManagerPreferences{};
    state.counters["rays_per_second"] = benchmark::Counter(RHXf64(rays), benchmark::Counter::kIsRate);
}

void BM_OcclusionScoringCached(benchmark::State& state)
{
    OcclusionScoring(state, true);
}
void BM_OcclusionScoringUncached(benchmark::State& state)
{
    OcclusionScoring(state, false);
}
BENCHMARK(BM_OcclusionScoringCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OcclusionScoringUncached)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
