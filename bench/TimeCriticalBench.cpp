// Scene objects: one AdvanceClientTime tick of the client process list over 2,000 time-critical
// objects of which 200 pairs wait for each other (200 process-after chains), re-ordered before
// every tick (goal: under 0.5 ms a tick); and one frame of the shape detail manager choosing the
// levels of 2,000 shape instances (BeginFrame, SelectDetail each, EndFrame).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Client/ProcessList.h"
#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"

namespace
{
constexpr int kObjects = 2000;
constexpr int kChains = 200;

// A member whose operations do a little work each, as world objects do.
class Member : public CTimeCriticalObject
{
  public:
    void ProcessTick(const CMove* move) override
    {
        CTimeCriticalObject::ProcessTick(move);
        m_ticks += 1;
    }
    void AdvanceTime(RHXf32 seconds) override { m_time += seconds; }
    RHXu32 m_ticks = 0;
    RHXf32 m_time = 0;
};

void BM_ClientTickWithReorder(benchmark::State& state)
{
    CStringTable::Create();
    CProcessList list;
    std::vector<std::unique_ptr<Member>> members;
    for (int i = 0; i < kObjects; ++i)
    {
        members.push_back(std::make_unique<Member>());
        list.Append(members.back().get());
    }
    // Each chain: an object early in the list waits for one late in it, so every re-order moves it.
    const int stride = kObjects / kChains;
    for (int c = 0; c < kChains; ++c)
        members[std::size_t(c * stride)]->ProcessAfter(members[std::size_t(kObjects - 1 - c * stride)].get());
    for (auto _ : state)
    {
        list.MarkForReorder();
        list.AdvanceClientTime(CProcessList::kTickMs);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    for (auto& member : members)
        member->UnlinkFromProcessList();
    members.clear();
    CStringTable::Destroy();
}
BENCHMARK(BM_ClientTickWithReorder)->Unit(benchmark::kMicrosecond);

void BM_SelectDetailFrame(benchmark::State& state)
{
    // Six levels from 600 down to 100 pixels.
    CActorGeometry shape;
    for (int level = 0; level < 6; ++level)
    {
        CActorGeometry::Detail detail;
        detail.size = 600.0f - 100.0f * static_cast<RHXf32>(level);
        detail.polygonCount = RHXu32(2000 - 300 * level);
        shape.Details().push_back(detail);
    }
    std::vector<std::unique_ptr<CActorHandler>> instances;
    for (int i = 0; i < kObjects; ++i)
        instances.push_back(std::make_unique<CActorHandler>(&shape, false));
    CShapeDetailManager manager;
    for (auto _ : state)
    {
        manager.BeginFrame();
        for (int i = 0; i < kObjects; ++i)
            manager.SelectDetail(instances[std::size_t(i)].get(), 50.0f + static_cast<RHXf32>(i % 600), 1.0f);
        benchmark::DoNotOptimize(manager.EndFrame());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_SelectDetailFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
