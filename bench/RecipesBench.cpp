// The recipe table's start-up load: all 5120 records (2.56 MB) read from a file and sorted into
// the kind lists over a repository that knows every product, against fread of the same bytes
// (goal: under 50 ms, the start-up budget).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Common/PrescriptionTable.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "ItemTableWriter.h"
#include "PrescriptionTableWriter.h"

namespace
{
// Products of the four kinds the lists sort by, each with its recipes of every grade.
constexpr std::uint32_t kKinds[] = {1, 2, 5, 9};
constexpr std::uint32_t kProductsPerKind = 64;

struct Environment
{
    Environment()
    {
        CStringTable::Create();
        std::vector<ItemRecordFixture> items;
        std::vector<std::string> codes;
        for (std::uint32_t kind : kKinds)
            for (std::uint32_t i = 0; i < kProductsPerKind; ++i)
            {
                ItemRecordFixture r;
                r.itemId = kind * 10000 + (1 + i % 7) * 1000 + i;
                r.code = ItemIdToCode(r.itemId);
                r.kind = kind;
                r.subKind = 1 + i % 7;
                r.weaponClass = static_cast<std::uint8_t>(i % 4);
                r.classGroup = static_cast<std::uint8_t>(i % 4);
                items.push_back(r);
                codes.push_back(r.code);
            }
        const std::vector<std::uint8_t> repository = ItemTableWriter::WriteRepository(items);
        g_ItemRepository.LoadBytes(repository.data(), repository.size(), "bench");
        std::vector<PrescriptionFixture> recipes(PrescriptionTable::kRecordCount);
        for (std::size_t i = 0; i < recipes.size(); ++i)
        {
            PrescriptionFixture& r = recipes[i];
            r.id = static_cast<std::uint16_t>(i);
            r.name = "Recipe " + std::to_string(i);
            r.product = codes[i % codes.size()];
            r.grade = static_cast<std::uint16_t>(1 + i % 5);
            r.materials = {{codes[(i + 1) % codes.size()], 2}, {codes[(i + 2) % codes.size()], 1}};
        }
        bytes = PrescriptionTableWriter::WriteTable(recipes);
        path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/bench_Recipes_table.dat";
        if (FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    std::vector<std::uint8_t> bytes;
    std::string path;
};

Environment& Env()
{
    static Environment environment;
    return environment;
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

void BM_LoadFullRecipeTable(benchmark::State& state)
{
    const std::string& path = Env().path;
    auto table = std::make_unique<PrescriptionTable>();
    for (auto _ : state)
    {
        const std::vector<std::uint8_t> bytes = ReadAll(path);
        benchmark::DoNotOptimize(table->LoadBytes(bytes.data(), bytes.size(), "bench"));
    }
    state.counters["listed"] = static_cast<double>(table->GetKind9List().size());
}
BENCHMARK(BM_LoadFullRecipeTable)->Unit(benchmark::kMillisecond);

void BM_FreadOfTheSameBytes(benchmark::State& state)
{
    const std::string& path = Env().path;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadAll(path));
}
BENCHMARK(BM_FreadOfTheSameBytes)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
