// The chat list's scanner, line layout and line limit over 10,000 typical 80-byte chat messages (text with
// an emoticon, some with an item link or a player code), in messages per second, against a
// memchr scan of the same bytes for the three sequence starts. Goal: within 10x of the scan.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "SyntheticFont.h"
#include "UIScriptStart.h"
#include "UI/Chat/UIMessageList.h"
#include "UI/Text/UITextEdit.h"

namespace
{
constexpr int kMessages = 10000;
constexpr size_t kMessageBytes = 80;

bool AnyItem(RHXu32, const ItemLinkAttributes&, TextEditItemInfo& info)
{
    info = {true, "Sword", 1, 0, 3, "ITEM0-1-234"};
    return true;
}

struct Environment
{
    UIMessageList* list = nullptr;
    std::vector<std::string> messages;

    Environment()
    {
        StartUIScriptEngine();
        Platform::SetWindowClientSize(1024, 768);
        gResourceManager->AddInstance("fonts/Bench_12.fnt", MakeSyntheticFont().release(), false);
        TextEditHooks.findItem = AnyItem;
        list = new UIMessageList;
        list->SetListFont(CGraphicFont::acquire("Bench", 12, "fonts"));
        UIMessageList::ItemRegion region;
        region.itemCode = "ITEM0-1-234";
        region.maximum = 99;
        region.current = 50;
        char link[160];
        UIMessageList::EncodeItemLink(region, link, sizeof link);
        for (int i = 0; i < kMessages; ++i)
        {
            std::string m = "Anyone up for the dungeon run tonight? #" + std::to_string(1 + i % 50) + " ";
            if (i % 4 == 0)
                m += link;
            if (i % 7 == 0)
                m += "T&\x02\x03\x02" "C@";
            while (m.size() < kMessageBytes)
                m += "meet at the gate ";
            m.resize(kMessageBytes);
            messages.push_back(m);
        }
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_ParseAndLayOut(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        for (const std::string& m : env.messages)
        {
            UIMessageList::ParseText(*env.list, m.c_str());
            env.list->LayOutParsedTags(1, m, "0", nullptr, false, 0, false);
            env.list->TrimToLimit();
        }
        benchmark::DoNotOptimize(env.list->Entries().size());
    }
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMessages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseAndLayOut)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MemchrScan(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        size_t found = 0;
        for (const std::string& m : env.messages)
            for (const char c : {'#', '{', 'T'})
                for (const char* p = m.data(); (p = static_cast<const char*>(
                                                    std::memchr(p, c, m.size() - static_cast<size_t>(p - m.data()))));
                     ++p)
                    ++found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["messages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMessages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
