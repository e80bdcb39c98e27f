// The shortcut slots on llvmpipe: one frame of 150 awake slots (24 shortcut-bar keys, 100
// inventory cells, 26 equipment positions) over a player whose containers are full, each slot
// refreshed (at its throttle) and drawn, 16 ms of the slots' clock per frame. Beside it the same
// frame with every throttle at 50 ms, as while cool-downs run everywhere, and both without the
// drawing. Goal: at most 1 ms of CPU a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unistd.h>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BenchGLWindow.h"
#include "Common/FilePath.h"
#include "Common/StringTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "ItemTableWriter.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"
#include "UI/HUD/UIShortcutSlot.h"
#include "Video/VideoDevice.h"

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;
RHXu32 gClock = 100000;
Player* gPlayer = nullptr;

struct Environment
{
    Platform::WindowHandle window = nullptr;
    Platform::GLContextHandle context = nullptr;
    CUIMainWnd* canvas = nullptr;
    std::unique_ptr<Player> player;
    std::deque<ItemTemplate> templates;
    std::vector<UIShortcutSlot*> slots;

    Environment()
    {
        // The sample items' icons are read from the content's Data/Item/.
        if (::chdir(ZEV_CONTENT_DIR) != 0)
            return;
        ClearFilePathCache();
        CStringTable::Create();
        CreateResourceManager();
        RegisterBitmapLoaders(*gResourceManager);
        const char* mods[] = {"Data"};
        gResourceManager->SetModPaths(1, mods);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        registerUIStyleType();
        Con::init();
        CreateRootSets();
        const BenchGLWindow gl = OpenBenchGLWindow(kWidth, kHeight);
        window = gl.window;
        context = gl.context;
        if (!context)
            return;
        CTextureManager::init();
        VideoState.device = new COpenGLVideoDevice;
        VideoState.windowDC = window;
        // The item codes the inventory counts ask the repository about.
        std::vector<ItemRecordFixture> records(3);
        const char* codes[3] = {"ITEM05_1_001", "ITEM01_1_001", "ITEM05_1_002"};
        const char* icons[3] = {"potion", "sword", "arrows"};
        const RHXu32 kinds[3] = {5, 1, 5};
        for (int i = 0; i < 3; ++i)
        {
            records[i].itemId = 100 + static_cast<std::uint32_t>(i);
            records[i].code = codes[i];
        }
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "bench");
        for (int i = 0; i < 3; ++i)
        {
            ItemTemplate& t = templates.emplace_back();
            t.ItemId = 100 + static_cast<RHXu32>(i);
            t.Code = gStringTable->Intern(codes[i], true);
            t.Kind = kinds[i];
            t.Name = gStringTable->Intern(icons[i], true);
            t.IconName = gStringTable->Intern(icons[i], true);
            t.Price = 10;
            t.CooldownGroup = i == 0 ? 2 : 0;
        }
        player = std::make_unique<Player>();
        gPlayer = player.get();
        const auto make = [this](int kind, int count)
        {
            auto* shortcut = new ItemShortcut();
            auto* item = new CItem();
            item->SetTemplate(&templates[static_cast<std::size_t>(kind)]);
            shortcut->ReplaceItem(item);
            shortcut->Count = count;
            return OwnItemShortcut(shortcut);
        };
        for (int i = 0; i < 100; ++i)
            player->SetInventorySlot(i, make(i % 3 == 1 ? 1 : (i % 3 == 0 ? 0 : 2), 1 + i * 13));
        for (int i = 0; i < 26; ++i)
            player->SetEquipmentItem(i, make(1, 1));
        for (int i = 0; i < 24; ++i)
            player->SetShortcutPanelSlot(i, make(0, 5).release());
        UIShortcutSlot::SetPlayerSource([] { return gPlayer; });
        UIShortcutSlot::SetClock([] { return gClock; });

        Con::evaluate("new CUIStyle(style_default) {};"
                      "new CUIControlBase(Content) { extent = \"800 600\"; new CUITextLabel(Name) {}; };");
        std::string script;
        const auto add = [&script](int type, int row, int x, int y)
        {
            script += "Content.add(new UIShortcutSlot() { profile = style_default; position = \"" + std::to_string(x) +
                      " " + std::to_string(y) + "\"; extent = \"32 32\"; IconBoundary = \"0 0 32 32\";"
                      " UpdateInterval = 300; ShowShortcutNum = 1; ComboTextlabel = Name; SlotType = " +
                      std::to_string(type) + "; SlotRow = " + std::to_string(row) + "; });";
        };
        for (int i = 0; i < 24; ++i)
            add(0, i, 4 + i * 33, 560);
        for (int i = 0; i < 100; ++i)
            add(1, i, 4 + (i % 20) * 33, 4 + (i / 20) * 33);
        for (int i = 0; i < 26; ++i)
            add(2, i, 4 + (i % 13) * 33, 200 + (i / 13) * 33);
        Con::evaluate(script.c_str());
        canvas = new CUIMainWnd;
        canvas->RegisterWithName("g_pMainWnd");
        Con::evaluate("g_pMainWnd.setContent(Content);");
        canvas->RenderFrame(false);
        auto* content = CUIControlBase::AsControl(LookupObject("Content"));
        for (RHXu32 i = 0; content && i < content->Count(); ++i)
            if (auto* slot = dynamic_cast<UIShortcutSlot*>(content->At(i)))
                slots.push_back(slot);
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void Frame(Environment& env, bool fast, bool draw = true)
{
    gClock += 16;
    CRectI all;
    all.Set(0, 0, kWidth, kHeight);
    GSurface::setClipRect(all);
    for (UIShortcutSlot* slot : env.slots)
    {
        if (fast)
            slot->m_updateInterval = slot->m_savedUpdateInterval = UIShortcutSlot::kCoolDownInterval;
        if (draw)
            slot->OnRender(slot->GetPosition(), all);
        else
        {
            slot->Refresh();
            if (!fast && slot->m_coolDownTotal == 0)
                slot->m_updateInterval = slot->m_savedUpdateInterval > 0 ? slot->m_savedUpdateInterval
                                                                          : UIShortcutSlot::kDefaultInterval;
        }
    }
}

void Run(benchmark::State& state, bool fast, bool draw = true)
{
    Environment& env = Env();
    if (!env.context || env.slots.size() != 150)
    {
        state.SkipWithError("no GL context or not 150 slots");
        return;
    }
    Frame(env, fast);
    if (env.slots[30]->m_iconTexture.isNull() || !env.slots[30]->m_showCount)
    {
        state.SkipWithError("the inventory slots show no icon or count");
        return;
    }
    for (auto _ : state)
        Frame(env, fast, draw);
    GLActiveTable.glFinish();
    state.counters["slots"] = static_cast<double>(env.slots.size());
}

void BM_SlotsThrottled(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_SlotsThrottled)->Unit(benchmark::kMicrosecond);

void BM_SlotsAllAt50ms(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_SlotsAllAt50ms)->Unit(benchmark::kMicrosecond);

// The refreshes alone, without drawing: the slots' own share of the frame (on llvmpipe the
// drawing is the software rasteriser's work, which a graphics card takes off the processor).
void BM_RefreshOnlyThrottled(benchmark::State& state)
{
    Run(state, false, false);
}
BENCHMARK(BM_RefreshOnlyThrottled)->Unit(benchmark::kMicrosecond);

void BM_RefreshOnlyAllAt50ms(benchmark::State& state)
{
    Run(state, true, false);
}
BENCHMARK(BM_RefreshOnlyAllAt50ms)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
