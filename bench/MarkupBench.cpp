// Mark-up layout of 1,023-character labels against measuring the same plain text, in layouts per
// second (median of repetitions), with the heap allocations per layout beyond the chunk blocks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "SyntheticFont.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIMarkupTags.h"
#include "UI/Core/UIStyle.h"

namespace
{
// operator new calls (the chunk blocks come from MEM_ALLOC, not from here).
long gNewCalls = 0;
} // namespace

void* operator new(std::size_t size)
{
    ++gNewCalls;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced operator new above takes its memory from malloc, so free is its match; the
// compiler cannot see that the two replacements belong together.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace
{
// A solid box 10 high at x origin 1 for the glyph, or an empty glyph when width is 0.
void AddBox(CGraphicFont& font, RHXu32 code, RHXu16 width, RHXi16 advance)
{
    AddSolidGlyph(font, code, width, width ? 10 : 0, 1, 10, advance);
}

struct Environment
{
    CUIControlBase* control = nullptr;
    CGraphicFont* font = nullptr;
    std::string marked;
    std::string plain;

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
        for (RHXi32 size = 10; size <= 34; size += 2)
        {
            auto* f = new CGraphicFont;
            AddBox(*f, ' ', 0, 8);
            for (RHXu32 code = 33; code <= 126; ++code)
                AddBox(*f, code, 6, 8);
            f->pack(static_cast<RHXu32>(size + 4), static_cast<RHXu32>(size));
            gResourceManager->AddInstance(("fonts/Bench_" + std::to_string(size) + ".fnt").c_str(), f, false);
            if (size == 12)
                font = f;
        }
        Con::evaluate("new CUIStyle(style_default) { fontType = \"Bench\"; fontSize = 12; };");
        control = new CUIControlBase;
        CUIStyle::Find("style_default", control->m_profile);
        control->m_extent = {300, 20};
        // A label of the kind the game texts use: colours, style pushes, a tab list and words.
        const std::string piece = "<spush><color:ffcc00>Reward<spop>: <tab:120>\tten gold coins, ";
        while (marked.size() + piece.size() <= 1023)
            marked += piece;
        marked.append(1023 - marked.size(), 'x');
        // The same words without tags or tabs, padded to the same length.
        for (std::size_t i = 0; i < marked.size(); ++i)
            if (marked[i] == '<')
                i = marked.find('>', i);
            else if (marked[i] != '\t')
                plain += marked[i];
        plain.append(1023 - plain.size(), 'x');
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_ParseMarkup(benchmark::State& state)
{
    Environment& env = Env();
    env.control->SetMarkupText(env.marked.c_str());
    env.control->ParseMarkup(); // the font cache fills once
    long news = 0;
    for (auto _ : state)
    {
        env.control->m_extent = {300, 20};
        const long before = gNewCalls;
        env.control->ParseMarkup();
        news += gNewCalls - before;
        benchmark::DoNotOptimize(env.control->GetLines());
    }
    state.counters["layouts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["new/layout"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParseMarkup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainTextWidth(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        benchmark::DoNotOptimize(env.font->getTextWidth(env.plain.c_str()));
    state.counters["texts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTextWidth)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
