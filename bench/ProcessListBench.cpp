// Application shell: AdvanceClientTime over 10,000 time-critical objects (one 32 ms tick, the
// interpolation and the frame-time advance: time per object, no allocation) against a std::vector
// loop of the same three virtual calls, which it should stay within 1.5 times of; and one datagram
// event from DispatchGameEvent through the application object to the connection. The
// "allocations" counter is the number of allocations made while a benchmark ran (0 is the goal).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

#include "Client/ClientApp.h"
#include "Client/ClientServices.h"
#include "Client/ProcessList.h"
#include "Common/StringTable.h"
#include "Network/PacketStream.h"
#include "Platform/GameEvent.h"

namespace
{
// Every allocation of the program is counted, so that the benchmarks can show that ticking makes none.
std::size_t gAllocations = 0;
} // namespace

// Out of line, so that the compiler does not pair an inlined free with a new expression.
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

// A member whose operations do a little work each, as world objects do.
class Member : public CTimeCriticalObject
{
  public:
    void ProcessTick(const CMove*) override { m_ticks += 1; }
    void InterpolateTick(RHXf32 fraction) override { m_fraction = fraction; }
    void AdvanceTime(RHXf32 seconds) override { m_time += seconds; }

    RHXu32 m_ticks = 0;
    RHXf32 m_fraction = 0;
    RHXf32 m_time = 0;
};

struct Population
{
    Population()
    {
        CStringTable::Create();
        for (int i = 0; i < kObjects; ++i)
        {
            members.push_back(std::make_unique<Member>());
            list.Append(members.back().get());
        }
    }
    ~Population()
    {
        members.clear();
        CStringTable::Destroy();
    }
    CProcessList list;
    std::vector<std::unique_ptr<Member>> members;
};

void BM_AdvanceClientTime(benchmark::State& state)
{
    Population population;
    std::size_t allocations = 0;
    for (auto _ : state)
    {
        // Counted around the call alone: the benchmark library allocates when its loop starts.
        const std::size_t before = gAllocations;
        population.list.AdvanceClientTime(CProcessList::kTickMs);
        allocations += gAllocations - before;
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_AdvanceClientTime);

// The same calls a tick makes on each object, from a vector of pointers.
void BM_VectorOfVirtualCalls(benchmark::State& state)
{
    Population population;
    std::vector<CTimeCriticalObject*> objects;
    for (auto& member : population.members)
        objects.push_back(member.get());
    for (auto _ : state)
    {
        for (CTimeCriticalObject* object : objects)
            object->ProcessTick(nullptr);
        for (CTimeCriticalObject* object : objects)
            object->InterpolateTick(0.0f);
        for (CTimeCriticalObject* object : objects)
            object->AdvanceTime(0.032f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_VectorOfVirtualCalls);

// The connection side: the datagram handed on, nothing else.
class ConnectionServices : public CClientServices
{
  public:
    void RouteConnectionDatagram(const NetAddress&, CPacketStream* stream) override
    {
        m_bytes += static_cast<RHXu64>(stream->GetByteSize());
    }
    RHXu64 m_bytes = 0;
};

void BM_DatagramToConnection(benchmark::State& state)
{
    ConnectionServices services;
    SetClientServices(&services);
    ClientApp app;
    app.RegisterShellHooks();
    PacketReceiveEvent event = {};
    event.header.type = GameEventPacketReceive;
    event.header.size = kPacketReceiveHeaderSize + 200;
    event.sourceAddress.type = kNetAddressIp;
    event.data[0] = 1; // a connection packet
    std::size_t allocations = 0;
    for (auto _ : state)
    {
        const std::size_t before = gAllocations;
        DispatchGameEvent(&event.header);
        allocations += gAllocations - before;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    benchmark::DoNotOptimize(services.m_bytes);
    SetClientServices(nullptr);
}
BENCHMARK(BM_DatagramToConnection);
} // namespace

BENCHMARK_MAIN();
