// Interning known names and looking up misses, against an unordered_map with a case-folding hash.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/StringTable.h"
#include "Common/StringUtil.h"

namespace
{
std::vector<std::string> MakeNames(int n, const char* prefix)
{
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(std::string(prefix) + "Object" + std::to_string(i) + "::OnAdd");
    return names;
}

struct FoldHash
{
    std::size_t operator()(const std::string& s) const
    {
        std::size_t h = 1469598103934665603ull;
        for (unsigned char c : s)
            h = (h ^ (c >= 'A' && c <= 'Z' ? c + 32 : c)) * 1099511628211ull;
        return h;
    }
};
struct FoldEqual
{
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) == 0; }
};
using FoldMap = std::unordered_map<std::string, const char*, FoldHash, FoldEqual>;

// Interns the names, then times interning them again in turn: every lookup is a hit.
void InternHits(benchmark::State& state, const std::vector<std::string>& names)
{
    CStringTable table;
    for (const auto& n : names)
        table.Intern(n.c_str());
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(table.Intern(names[i].c_str()));
        i = (i + 1) % names.size();
    }
}

void BM_StringTableInternHit(benchmark::State& state)
{
    InternHits(state, MakeNames(static_cast<int>(state.range(0)), "Gui"));
}
BENCHMARK(BM_StringTableInternHit)->Arg(100)->Arg(5000);

// Names that end alike: long array keys of different lengths ("kkk...k]"), and generated names
// that differ only in their last digits ("%flag1" ... "%flag200000", as array elements are).
std::vector<std::string> EndingAlike(benchmark::State& state)
{
    std::vector<std::string> names;
    const auto count = static_cast<std::size_t>(state.range(0));
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(state.range(1) ? std::string(1000 + i, 'k') + "]" : "%flag" + std::to_string(i + 1));
    return names;
}

void BM_StringTableInternHitEndingAlike(benchmark::State& state)
{
    InternHits(state, EndingAlike(state));
}
BENCHMARK(BM_StringTableInternHitEndingAlike)
    ->ArgsProduct({{100, 1000}, {1}})
    ->ArgsProduct({{100, 1000, 200000}, {0}});

// The same as InternHits with the map.
void MapHits(benchmark::State& state, const std::vector<std::string>& names)
{
    FoldMap map;
    for (const auto& n : names)
        map.emplace(n, nullptr);
    std::size_t i = 0;
    for (auto _ : state)
    {
        // The map is keyed by std::string, so a lookup from a C text builds one: that is what a
        // caller holding a char pointer pays.
        auto it = map.find(std::string(names[i].c_str()));
        benchmark::DoNotOptimize(it);
        i = (i + 1) % names.size();
    }
}

void BM_UnorderedMapInternHitEndingAlike(benchmark::State& state)
{
    MapHits(state, EndingAlike(state));
}
BENCHMARK(BM_UnorderedMapInternHitEndingAlike)
    ->ArgsProduct({{100, 1000}, {1}})
    ->ArgsProduct({{100, 1000, 200000}, {0}});

void BM_UnorderedMapInternHit(benchmark::State& state)
{
    MapHits(state, MakeNames(static_cast<int>(state.range(0)), "Gui"));
}
BENCHMARK(BM_UnorderedMapInternHit)->Arg(100)->Arg(5000);

void BM_StringTableLookupMiss(benchmark::State& state)
{
    CStringTable table;
    for (const auto& n : MakeNames(static_cast<int>(state.range(0)), "Gui"))
        table.Intern(n.c_str());
    const auto misses = MakeNames(1000, "Missing");
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(table.Lookup(misses[i].c_str()));
        i = (i + 1) % misses.size();
    }
}
BENCHMARK(BM_StringTableLookupMiss)->Arg(100)->Arg(5000);

void BM_UnorderedMapLookupMiss(benchmark::State& state)
{
    FoldMap map;
    for (const auto& n : MakeNames(static_cast<int>(state.range(0)), "Gui"))
        map.emplace(n, nullptr);
    const auto misses = MakeNames(1000, "Missing");
    std::size_t i = 0;
    for (auto _ : state)
    {
        auto it = map.find(std::string(misses[i].c_str()));
        benchmark::DoNotOptimize(it);
        i = (i + 1) % misses.size();
    }
}
BENCHMARK(BM_UnorderedMapLookupMiss)->Arg(100)->Arg(5000);

void BM_HashString(benchmark::State& state)
{
    const std::string text(static_cast<std::size_t>(state.range(0)), 'p');
    for (auto _ : state)
        benchmark::DoNotOptimize(HashString(text.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HashString)->Arg(16)->Arg(256);
} // namespace

BENCHMARK_MAIN();
