// Console hot paths: warm namespace lookup, a native call through Con::callFunction and global
// variable set and get. Each reports the heap allocations per iteration, which must be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Namespace.h"

// Counts every heap allocation of the program (the console's come through malloc).
extern "C" void* __libc_malloc(std::size_t size);
std::atomic<unsigned long> gAllocations{0};
extern "C" void* malloc(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

namespace
{
// A console with about as many global functions as the system declares.
constexpr int kFunctions = 600;

RHXi32 AddOne(CObjectBase*, RHXi32, const char** argv)
{
    return Con::readInt(argv[1]) + 1;
}

struct Console
{
    Console()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        for (int i = 0; i < kFunctions; ++i)
        {
            names.push_back("benchFunction" + std::to_string(i));
            Con::addIntFunction(names.back().c_str(), AddOne, "benchFunction(n)", 2, 2);
        }
        for (const std::string& n : names)
            interned.push_back(gStringTable->Intern(n.c_str()));
    }
    std::vector<std::string> names;
    std::vector<const char*> interned;
};

Console& TheConsole()
{
    static Console console;
    return console;
}

void Report(benchmark::State& state, unsigned long before)
{
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(gAllocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_WarmNamespaceLookup(benchmark::State& state)
{
    Console& console = TheConsole();
    CNamespace* global = Con::findNamespace(nullptr);
    global->FindEntry(console.interned[0]); // builds the table
    std::size_t i = 0;
    const unsigned long before = gAllocations.load();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(global->FindEntry(console.interned[i]));
        i = i + 1 == console.interned.size() ? 0 : i + 1;
    }
    Report(state, before);
}
BENCHMARK(BM_WarmNamespaceLookup);

void BM_CallFunctionNative(benchmark::State& state)
{
    Console& console = TheConsole();
    Con::callFunction(2, console.names[0].c_str(), "1");
    std::size_t i = 0;
    const unsigned long before = gAllocations.load();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Con::callFunction(2, console.names[i].c_str(), "41"));
        i = i + 1 == console.names.size() ? 0 : i + 1;
    }
    Report(state, before);
}
BENCHMARK(BM_CallFunctionNative);

void BM_SetVariable(benchmark::State& state)
{
    TheConsole();
    Con::setVariable("Bench::value", "first value");
    const char* values[] = {"12345", "a longer text value"};
    int i = 0;
    const unsigned long before = gAllocations.load();
    for (auto _ : state)
    {
        Con::setVariable("Bench::value", values[i]);
        i ^= 1;
    }
    Report(state, before);
}
BENCHMARK(BM_SetVariable);

void BM_GetVariable(benchmark::State& state)
{
    TheConsole();
    Con::setVariable("$Bench::read", "some text");
    const unsigned long before = gAllocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(Con::getVariable("$Bench::read"));
    Report(state, before);
}
BENCHMARK(BM_GetVariable);
} // namespace

BENCHMARK_MAIN();
