// The text list: appending N rows one at a time to a list that sizes its cells from its widest row
// (each append measures every row), with the text measurements per run; sorting 10,000 rows by a
// text column and by a numeric column against std::sort on the same keys extracted beforehand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SyntheticFont.h"
#include "UI/Lists/TextListRow.h"
#include "UI/Core/UIStyle.h"
#include "UI/Lists/UITextList.h"

namespace
{
constexpr int kSortRows = 10000;

void AddBox(CGraphicFont& font, RHXu32 code, RHXu16 width, RHXi16 advance)
{
    AddSolidGlyph(font, code, width, width ? 10 : 0, 1, 10, advance);
}

struct Environment
{
    CUIStyle* profile = nullptr;
    std::vector<std::string> rows; // "Name<random>\t<random number>\tLevel <n>"

    Environment()
    {
        CStringTable::Create();
        CreateResourceManager();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        registerUIStyleType();
        Con::init();
        CreateRootSets();
        Con::setVariable("$GUI::fontCacheDirectory", "fonts");
        Platform::SetWindowClientSize(1024, 768);
        auto* f = new CGraphicFont;
        AddBox(*f, ' ', 0, 8);
        for (RHXu32 code = 33; code <= 126; ++code)
            AddBox(*f, code, 6, 8);
        f->pack(16, 12);
        gResourceManager->AddInstance("fonts/Bench_12.fnt", f, false);
        Con::evaluate("new CUIStyle(style_default) { fontType = \"Bench\"; fontSize = 12; };");
        CUIStyle::Find("style_default", profile);
        profile->AcquireResources();
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> number(-1000000, 1000000);
        for (int i = 0; i < kSortRows; ++i)
        {
            char text[96];
            std::snprintf(text, sizeof text, "%s%08x\t%d\tLevel %d", (i & 1) ? "name" : "NAME",
                          static_cast<unsigned>(random()), number(random), i % 100);
            rows.push_back(text);
        }
    }

    // A list with the font; with fitParentWidth off it measures its rows on every layout.
    CUITextList* MakeList(bool measures) const
    {
        auto* list = new CUITextList;
        list->m_profile = profile;
        list->m_fitParentWidth = !measures;
        list->m_contentSize = {300, 16};
        list->m_columns.Clear();
        for (RHXi32 offset : {0, 120, 200})
            list->m_columns.PushBack(offset);
        return list;
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_AppendRows(benchmark::State& state)
{
    Environment& env = Env();
    CUITextList* list = env.MakeList(true);
    const int count = static_cast<int>(state.range(0));
    RHXu64 measured = 0;
    for (auto _ : state)
    {
        list->ClearRows();
        const RHXu64 before = CUITextList::TextWidthCalls();
        for (int i = 0; i < count; ++i)
            list->AppendRow(i, env.rows[static_cast<std::size_t>(i)].c_str());
        measured += CUITextList::TextWidthCalls() - before;
        benchmark::DoNotOptimize(list->GetCellSize());
    }
    state.counters["widthCalls"] =
        benchmark::Counter(static_cast<double>(measured), benchmark::Counter::kAvgIterations);
    delete list;
}
BENCHMARK(BM_AppendRows)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// Refills the list in the order of the prepared rows (not timed).
void Refill(benchmark::State& state, CUITextList* list, const Environment& env)
{
    state.PauseTiming();
    list->ClearRows();
    for (int i = 0; i < kSortRows; ++i)
        list->AppendRow(i, env.rows[static_cast<std::size_t>(i)].c_str());
    state.ResumeTiming();
}

void BM_SortText(benchmark::State& state)
{
    Environment& env = Env();
    CUITextList* list = env.MakeList(false);
    for (auto _ : state)
    {
        Refill(state, list, env);
        list->SortByColumn(0, true);
    }
    delete list;
}
BENCHMARK(BM_SortText)->Unit(benchmark::kMillisecond);

void BM_StdSortTextKeys(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<std::string> keys = env.rows; // the row texts are the keys of column 0
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end(),
                  [](const std::string& a, const std::string& b)
                  { return TextListText::CompareNoCase(a.c_str(), b.c_str()) < 0; });
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_StdSortTextKeys)->Unit(benchmark::kMillisecond);

void BM_SortNumerical(benchmark::State& state)
{
    Environment& env = Env();
    CUITextList* list = env.MakeList(false);
    for (auto _ : state)
    {
        Refill(state, list, env);
        list->SortColumnNumerically(1, true);
    }
    delete list;
}
BENCHMARK(BM_SortNumerical)->Unit(benchmark::kMillisecond);

void BM_StdSortNumberKeys(benchmark::State& state)
{
    Environment& env = Env();
    std::vector<int> extracted;
    for (const std::string& row : env.rows)
        extracted.push_back(Con::readInt(TextListText::ColumnStart(row.c_str(), 1)));
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<int> keys = extracted;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_StdSortNumberKeys)->Unit(benchmark::kMillisecond);
} // namespace
BENCHMARK_MAIN();
