// Item lookups and the repository load: FindByCode against a plain map lookup of the normalised
// key (goal: within 2 times), QueryAttribute over 26 items x 49 types (goal: under 50 us), and
// loading 10,000 records against fread of the same bytes (goal: within 5 times).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemPropertyTables.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"

namespace
{
constexpr std::uint32_t kRecords = 10000;

std::vector<std::uint8_t> RepositoryBytes()
{
    std::vector<ItemRecordFixture> records;
    for (std::uint32_t i = 0; i < kRecords; ++i)
    {
        ItemRecordFixture r;
        r.itemId = 10000 + i;
        char code[16];
        std::snprintf(code, sizeof code, "ITEM%02u_%01u_%03u", r.itemId / 10000, (r.itemId / 1000) % 10,
                      r.itemId % 1000);
        r.code = code;
        r.kind = 1 + i % 8;
        r.itemLevel = 1 + i % 300;
        r.name = "Item " + std::to_string(i);
        r.models[0] = "Crate.dts";
        for (std::size_t k = 0; k < r.attributeValue.size(); ++k)
            r.attributeValue[k] = static_cast<std::int16_t>(i + k);
        r.attributeFlag[2] = i % 2 == 0;
        r.strengthenFlag[0] = true;
        r.strengthenAmount[0] = 3;
        records.push_back(r);
    }
    return ItemTableWriter::WriteRepository(records);
}

// The string table and a loaded repository for the lookup benchmarks.
struct Environment
{
    Environment()
    {
        CStringTable::Create();
        bytes = RepositoryBytes();
        g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "bench");
        g_ItemPropertyTables = new ItemPropertyTables();
        std::string values;
        for (int i = 0; i < 34 * 300; ++i)
            values += std::to_string(i % 97) + "\t";
        g_ItemPropertyTables->ReadText(ItemPropertyTables::File::InlayValues, values.data(), values.size());
        g_ItemPropertyTables->ReadText(ItemPropertyTables::File::ExtValues, values.data(), values.size());
        for (std::uint32_t i = 0; i < 64; ++i)
        {
            // Queries as callers pass them: mostly exact, some lower-case or padded.
            std::string code = ItemIdToCode(10000 + (i * 151) % kRecords);
            if (i % 4 == 1)
                code[0] = 'i';
            if (i % 4 == 2)
                code = " " + code + "\n";
            queries.push_back(code);
            normalised.push_back(ItemIdToCode(10000 + (i * 151) % kRecords));
        }
        for (std::uint32_t i = 0; i < kRecords; ++i)
            plain.emplace(ItemIdToCode(10000 + i), i);
    }
    std::vector<std::uint8_t> bytes;
    std::vector<std::string> queries;
    std::vector<std::string> normalised;
    std::unordered_map<std::string, std::uint32_t> plain;
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_FindByCode(benchmark::State& state)
{
    Environment& env = Env();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_ItemRepository.FindByCode(env.queries[i++ & 63].c_str()));
}
BENCHMARK(BM_FindByCode)->Iterations(1000000);

void BM_PlainMapOfNormalisedKey(benchmark::State& state)
{
    Environment& env = Env();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(env.plain.find(env.normalised[i++ & 63]));
}
BENCHMARK(BM_PlainMapOfNormalisedKey)->Iterations(1000000);

// One refresh of a full equipment and bag view: 26 positions, every query type of each.
void BM_QueryAttribute26x49(benchmark::State& state)
{
    Env();
    std::vector<std::unique_ptr<ItemShortcut>> items;
    for (std::uint32_t i = 0; i < 26; ++i)
    {
        items.push_back(std::make_unique<ItemShortcut>());
        CItem* item = items.back()->SetItemById(10000 + i * 37, 1);
        item->StrengthenLevel = static_cast<RHXi32>(i % 13);
        item->SetAttribute(0, 55);
        item->SetAttribute(5, 18);
        item->Attributes[24].Code = i % 2 ? 255 : 0;
    }
    for (auto _ : state)
    {
        RHXi64 sum = 0;
        for (const auto& shortcut : items)
            for (RHXi32 type = 0; type < 49; ++type)
                sum += shortcut->Item->QueryAttribute(type);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_QueryAttribute26x49)->Unit(benchmark::kMicrosecond);

std::string WriteRepositoryFile()
{
    static std::string path;
    if (path.empty())
    {
        path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_Items_repository.dat";
        const std::vector<std::uint8_t>& bytes = Env().bytes;
        if (FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    return path;
}

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::vector<std::uint8_t> bytes(Env().bytes.size());
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

void BM_LoadRepository10000(benchmark::State& state)
{
    const std::string path = WriteRepositoryFile();
    for (auto _ : state)
    {
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        ItemRepository repository;
        benchmark::DoNotOptimize(repository.LoadBytes(bytes.data(), bytes.size(), "bench"));
    }
}
BENCHMARK(BM_LoadRepository10000)->Unit(benchmark::kMillisecond);

void BM_FreadOfTheSameBytes(benchmark::State& state)
{
    const std::string path = WriteRepositoryFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(path));
}
BENCHMARK(BM_FreadOfTheSameBytes)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
