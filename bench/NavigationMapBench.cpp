// The navigation map: loading an N = 2048 map (about 32 MB) against one raw CStream::ReadExact of the
// same bytes (goal: within 1.5 times), and SearchRouteEx across 500 way points of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "GamePlay/GameObjects/NavigationMap.h"

namespace
{
constexpr std::uint32_t kPoints = 2048;
constexpr float kSpacing = 10.0f;

void Put(std::vector<std::uint8_t>& out, const void* value)
{
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    out.insert(out.end(), bytes, bytes + 4);
}

// Way points on a line, each linked to the next: the best route between two of them runs through
// every point between, and each via entry names the next point toward the goal.
const std::vector<std::uint8_t>& MapBytes()
{
    static const std::vector<std::uint8_t> bytes = [] {
        std::vector<std::uint8_t> out;
        out.reserve(4 + 13 * kPoints + 8 * std::size_t{kPoints} * kPoints);
        Put(out, &kPoints);
        for (std::uint32_t i = 0; i < kPoints; ++i)
        {
            const float x = static_cast<float>(i) * kSpacing, zero = 0;
            Put(out, &x);
            Put(out, &zero);
            Put(out, &zero);
            out.push_back(0);
        }
        for (std::uint32_t from = 0; from < kPoints; ++from)
            for (std::uint32_t to = 0; to < kPoints; ++to)
            {
                const std::uint32_t via = to > from + 1 ? from + 1 : (to + 1 < from ? from - 1 : to);
                Put(out, &via);
            }
        for (std::uint32_t from = 0; from < kPoints; ++from)
            for (std::uint32_t to = 0; to < kPoints; ++to)
            {
                const float cost = kSpacing * static_cast<float>(from > to ? from - to : to - from);
                Put(out, &cost);
            }
        return out;
    }();
    return bytes;
}

class EmptyWorld : public CObjectDB
{
  public:
    bool CastRay(const CPoint3F&, const CPoint3F&, RHXu32, CRayInfo*) override { return false; }
};

void BM_LoadNavigationMap(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = MapBytes();
    CNavigationMap map;
    for (auto _ : state)
    {
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        benchmark::DoNotOptimize(map.LoadFromStream(stream, "bench.afp"));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadNavigationMap)->Unit(benchmark::kMillisecond);

void BM_RawReadExact(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = MapBytes();
    for (auto _ : state)
    {
        // Allocated each time, as the loader allocates its tables.
        std::vector<std::uint8_t> copy(bytes.size());
        CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
        benchmark::DoNotOptimize(stream.ReadExact(static_cast<RHXu32>(copy.size()), copy.data()));
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RawReadExact)->Unit(benchmark::kMillisecond);

void BM_SearchRouteEx(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = MapBytes();
    EmptyWorld world;
    CNavigationMap map;
    map.SetContainer(&world);
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    if (!map.LoadFromStream(stream, "bench.afp"))
    {
        state.SkipWithError("the map did not load");
        return;
    }
    std::vector<CPoint3F> route;
    for (auto _ : state)
    {
        route.clear();
        benchmark::DoNotOptimize(map.SearchRouteEx({1, 0, 0}, {5001, 0, 0}, route));
    }
    state.counters["waypoints"] = static_cast<double>(route.size());
}
BENCHMARK(BM_SearchRouteEx)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
