// The text edit's tag rebuild on a 1,023-byte text holding 10 item links and 20 emote codes, as
// after every keystroke (goal: under 0.2 ms), against measuring the same text plainly.
#include <benchmark/benchmark.h>

#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SyntheticFont.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"

namespace
{
// An item link of 30 bytes naming item 0x010203.
std::string Link()
{
    std::string s = "{i^\x07\x01\x02\x03";
    s += std::string(20, 'n');
    s += "*\x01}";
    return s;
}

bool AnyItem(RHXu32, const ItemLinkAttributes&, TextEditItemInfo& info)
{
    info = {true, "Sword of the Bench", 1, 0, 3, ""};
    return true;
}

struct Environment
{
    CUITextEdit* edit = nullptr;
    CGraphicFont* font = nullptr;
    std::string text;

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
        for (RHXi32 size = 10; size <= 14; size += 2)
        {
            std::unique_ptr<CGraphicFont> f = MakeSyntheticFont();
            if (size == 12)
                font = f.get();
            gResourceManager->AddInstance(("fonts/Bench_" + std::to_string(size) + ".fnt").c_str(), f.release(), false);
        }
        Con::evaluate("new CUIStyle(style_default) { fontType = \"Bench\"; fontSize = 12; };");
        TextEditHooks.findItem = AnyItem;
        // Ten links and twenty emotes between words, filled up to 1,023 bytes.
        for (int i = 0; i < 10; ++i)
            text +=
                "look at " + Link() + " #" + std::to_string(2 * i + 1) + " and #" + std::to_string(2 * i + 30) + " ";
        text.append(1023 - text.size(), 'w');
        edit = new CUITextEdit;
        CUIStyle::Find("style_default", edit->m_profile);
        edit->m_hasEmote = true;
        edit->BuildEmoteTable();
        edit->ApplyText(text.c_str());
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_RebuildTags(benchmark::State& state)
{
    Environment& env = Env();
    if (env.edit->GetTextLength() != 1023 || env.edit->DescribeTags().find("2:") == std::string::npos)
        state.SkipWithError("the text or its tags are not what the benchmark measures");
    for (auto _ : state)
    {
        env.edit->RebuildTags();
        benchmark::DoNotOptimize(env.edit->GetTags().data());
    }
    state.counters["rebuilds/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RebuildTags)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainTextWidth(benchmark::State& state)
{
    Environment& env = Env();
    for (auto _ : state)
        benchmark::DoNotOptimize(env.font->getTextWidth(env.text.c_str()));
    state.counters["texts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainTextWidth)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
} // namespace

BENCHMARK_MAIN();
