// The spell lookup that tooltips, slot refreshes and range checks make several times a frame:
// 10^6 SpellRepository::Find calls against the bare hash-map lookup of the same ids (goal:
// within 1.5 times).
#include <benchmark/benchmark.h>

#include <unordered_map>
#include <vector>

#include "GamePlay/Common/SpellRepository.h"
#include "SpellTableWriter.h"

namespace
{
constexpr int kSpells = 2000;
constexpr int kLookups = 1000000;

const SpellRepository& Table()
{
    static SpellRepository table;
    static bool loaded = false;
    if (!loaded)
    {
        std::vector<SpellRecordFixture> records(kSpells);
        for (int i = 0; i < kSpells; ++i)
            records[static_cast<std::size_t>(i)].id = 10000 + i * 7;
        const std::vector<std::uint8_t> bytes = WriteSpellTable(records);
        table.LoadBytes(bytes.data(), bytes.size(), "bench");
        loaded = true;
    }
    return table;
}

// Ids in a scattered order, one in eight absent.
std::vector<RHXi32> Ids()
{
    std::vector<RHXi32> ids(kLookups);
    RHXu32 state = 12345;
    for (RHXi32& id : ids)
    {
        state = state * 1103515245u + 12345u;
        const int n = static_cast<int>((state >> 8) % kSpells);
        id = 10000 + n * 7 + ((state & 7) == 0 ? 1 : 0);
    }
    return ids;
}

void BM_SpellFind(benchmark::State& state)
{
    const SpellRepository& table = Table();
    const std::vector<RHXi32> ids = Ids();
    for (auto _ : state)
        for (const RHXi32 id : ids)
            benchmark::DoNotOptimize(table.Find(id));
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_SpellFind)->Unit(benchmark::kMillisecond);

void BM_BareMapLookup(benchmark::State& state)
{
    const SpellRepository& table = Table();
    std::unordered_map<RHXi32, const SpellData*> map;
    for (int i = 0; i < kSpells; ++i)
        map.emplace(10000 + i * 7, table.Find(10000 + i * 7));
    const std::vector<RHXi32> ids = Ids();
    for (auto _ : state)
        for (const RHXi32 id : ids)
        {
            const auto found = map.find(id);
            benchmark::DoNotOptimize(found == map.end() ? nullptr : found->second);
        }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_BareMapLookup)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
