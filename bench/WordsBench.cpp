// getWord and setWord over a 1,000-word text, as interface scripts use them: each call is linear in
// the text, so the time per call grows with the index and the text, never with their product.
#include <benchmark/benchmark.h>

#include <string>

#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Library/StringFunctions.h"

namespace
{
constexpr int kWords = 1000;

std::string MakeText(int words)
{
    std::string text;
    for (int i = 0; i < words; ++i)
        text += (i ? " word" : "word") + std::to_string(i);
    return text;
}

struct Console
{
    Console()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
    }
};

void EnsureConsole()
{
    static Console console;
}

// Native: one unit at the given index of an N-word text.
void BM_GetWordNative(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<int>(state.range(0)));
    const RHXu32 index = static_cast<RHXu32>(state.range(0) - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptText::GetUnit(text, index, ScriptText::kWordSeparators));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GetWordNative)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

void BM_SetWordNative(benchmark::State& state)
{
    const std::string text = MakeText(static_cast<int>(state.range(0)));
    const RHXu32 index = static_cast<RHXu32>(state.range(0) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScriptText::SetUnit(text, index, "replaced", ScriptText::kWordSeparators));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SetWordNative)->RangeMultiplier(4)->Range(64, 4096)->Complexity(benchmark::oN);

// By name, as a script calls it: every word of the 1,000-word text read once (the script loop
// of an interface list), then every word replaced in turn.
void BM_GetEveryWordByName(benchmark::State& state)
{
    EnsureConsole();
    const std::string text = MakeText(kWords);
    std::string index[kWords];
    for (int i = 0; i < kWords; ++i)
        index[i] = std::to_string(i);
    for (auto _ : state)
        for (int i = 0; i < kWords; ++i)
            benchmark::DoNotOptimize(Con::callFunction(3, "getWord", text.c_str(), index[i].c_str()));
    state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_GetEveryWordByName)->Unit(benchmark::kMillisecond);

void BM_SetEveryWordByName(benchmark::State& state)
{
    EnsureConsole();
    const std::string original = MakeText(kWords);
    std::string index[kWords];
    for (int i = 0; i < kWords; ++i)
        index[i] = std::to_string(i);
    for (auto _ : state)
    {
        std::string text = original;
        for (int i = 0; i < kWords; ++i)
            text = Con::callFunction(4, "setWord", text.c_str(), index[i].c_str(), "x");
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * kWords);
}
BENCHMARK(BM_SetEveryWordByName)->Unit(benchmark::kMillisecond);

void BM_GetWordCountByName(benchmark::State& state)
{
    EnsureConsole();
    const std::string text = MakeText(kWords);
    for (auto _ : state)
        benchmark::DoNotOptimize(Con::callFunction(2, "getWordCount", text.c_str()));
}
BENCHMARK(BM_GetWordCountByName);
} // namespace

BENCHMARK_MAIN();
