// The four sections of an equipment item and of the worn item it is compared with, as a hovered
// slot's refresh builds them (goal: under 0.2 ms for both).
#include <benchmark/benchmark.h>

#include "Common/StringTable.h"
#include "GamePlay/Items/Item.h"
#include "GamePlay/Items/ItemRepository.h"
#include "UI/HUD/ItemTooltipSource.h"
#include "UI/HUD/TooltipSection.h"
#include "UI/HUD/UIShortcutSlot.h"

namespace
{
struct Environment
{
    Environment()
    {
        CStringTable::Create();
        for (int i = 0; i < 2; ++i)
        {
            ItemTemplate& t = templates[i];
            t.Code = gStringTable->Intern(i == 0 ? "ITEM02_1_004" : "ITEM02_1_003", true);
            t.Kind = 2;
            t.SubKind = 1;
            t.Name = gStringTable->Intern(i == 0 ? "Long Rifle" : "Short Rifle", true);
            t.Description = gStringTable->Intern("A rifle of the plain's guards.", true);
            t.ItemLevel = 12;
            t.MaxLevel = 40;
            t.MaxDurability = 120;
            t.AttributeValue[18] = static_cast<RHXi16>(60 + i);
            t.AttributeValue[11] = 12;
            t.AttributeValue[14] = 30;
            items[i].SetTemplate(&t);
            items[i].StrengthenLevel = 7;
            items[i].CurrentDurability = 80;
            items[i].MaxDurability = 120;
            for (int k = 0; k < 5; ++k)
                items[i].Attributes[static_cast<std::size_t>(k)] = {static_cast<RHXu8>(20 + k), 1};
            for (int k = 5; k < 10; ++k)
                items[i].Attributes[static_cast<std::size_t>(k)].Code = static_cast<RHXu8>(k < 8 ? 21 : 255);
        }
        viewer.level = 20;
    }
    ItemTemplate templates[2];
    CItem items[2];
    ItemTooltipViewer viewer;
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

void BM_ItemAndComparisonSections(benchmark::State& state)
{
    Environment& env = Env();
    TooltipSection sections[8];
    for (auto _ : state)
    {
        for (int i = 0; i < 2; ++i)
        {
            TooltipSection* s = sections + 4 * i;
            for (int k = 0; k < 4; ++k)
                s[k].Clear();
            ItemTooltipSource source;
            ItemTooltipSource::FromItem(env.items[i], source);
            UIShortcutSlot::BuildTitleSection(source, s[0], 1, 0, 0);
            UIShortcutSlot::BuildDescriptionSection(source, env.viewer, s[1], 1, 0, 0);
            UIShortcutSlot::BuildStatsSection(source, s[2], 1, 0, 0);
            UIShortcutSlot::BuildExpansionSection(source, s[3], 0, 0, 0);
        }
        benchmark::DoNotOptimize(sections[1].Length() + sections[5].Length());
    }
}
BENCHMARK(BM_ItemAndComparisonSections)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
