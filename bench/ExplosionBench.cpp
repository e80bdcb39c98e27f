// Explosions: one blast throws 1,000 debris pieces over a flat floor; each frame advances every
// piece (spin, gravity, one ray cast against the floor, bounce). Goal: 2 ms or less per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "BoxRayObject.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/Debris.h"
#include "Graphics/Effects/Explosion.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/RootSets.h"

namespace
{
// Terrain whose top is the plane z = 0.
class Floor : public BoxRayObject
{
  public:
    Floor() : BoxRayObject(BoxRayObject::Floor(500.0f, 0.0f), TypeMasks::TerrainObject) {}
};

void BM_DebrisFrame(benchmark::State& state)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    CreateRootSets();
    Floor floor;
    gClientObjectDB.AddObject(&floor);
    {
        auto* chips = new DebrisData;
        chips->lifetime = 1000.0f;
        chips->numBounces = 10000;
        chips->elasticity = 0.6f;
        chips->minSpinSpeed = 90.0f;
        chips->maxSpinSpeed = 360.0f;
        chips->RegisterWithNameAndId("BenchChips", DataBlocks::TakeNextId());
        auto* blast = new ExplosionData;
        blast->debris = chips;
        blast->debrisNum = static_cast<RHXi32>(state.range(0));
        blast->debrisVelocity = 8.0f;
        blast->debrisVelocityVariance = 4.0f;
        blast->lifetimeMS = 1 << 30;
        blast->RegisterWithNameAndId("BenchBlast", DataBlocks::TakeNextId());
        CMatrixF at;
        at.Identity();
        at.SetColumn(3, {0.0f, 0.0f, 1.0f});
        Explosion::Spawn(blast, at, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, 1.0f, ExplosionLineage{}, nullptr);
    }
    std::vector<Debris*> pieces;
    gClientObjectDB.ForEachObject(
        TypeMasks::DebrisObject,
        [](CRenderableObject* object, void* data) {
            static_cast<std::vector<Debris*>*>(data)->push_back(static_cast<Debris*>(object));
        },
        &pieces);
    for (auto _ : state)
    {
        for (Debris* piece : pieces)
        {
            piece->SetLifetime(1000.0f);
            piece->AdvanceTime(0.016f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(pieces.size()));
    state.counters["pieces"] = static_cast<double>(pieces.size());
    std::vector<CObjectBase*> effects;
    gClientObjectDB.ForEachObject(
        TypeMasks::DebrisObject | TypeMasks::ExplosionObject,
        [](CRenderableObject* object, void* data) { static_cast<std::vector<CObjectBase*>*>(data)->push_back(object); },
        &effects);
    for (CObjectBase* object : effects)
        object->DeleteObject();
    DataBlocks::DeleteDataBlocks();
    DeleteRootSets();
    gClientObjectDB.RemoveObject(&floor);
    Con::shutdown();
    CStringTable::Destroy();
}
BENCHMARK(BM_DebrisFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
