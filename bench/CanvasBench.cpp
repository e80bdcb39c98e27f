// The canvas on llvmpipe: a full RenderFrame of a script-built screen of 200 controls against a
// bare clear-and-swap frame, a frame with one small dirty rectangle against the full redraw (ms per
// frame), and ProcessInputEvent of a mouse move over that screen (ns per event).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "BenchGLWindow.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "SyntheticFont.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"
#include "Video/VideoDevice.h"

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A solid box 10 high at x origin 1 for the glyph, or an empty glyph when width is 0.
void AddBox(CGraphicFont& font, RHXu32 code, RHXu16 width, RHXi16 advance)
{
    AddSolidGlyph(font, code, width, width ? 10 : 0, 1, 10, advance);
}

// Console, fonts, a hidden 800 x 600 window with its context on Mesa, and the canvas with a
// content of 20 panels of 9 boxes each (200 controls with the panels and the content).
struct Environment
{
    Platform::WindowHandle window = nullptr;
    Platform::GLContextHandle context = nullptr;
    CUIMainWnd* canvas = nullptr;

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
        for (RHXi32 size = 4; size <= 34; ++size)
        {
            auto* f = new CGraphicFont;
            AddBox(*f, ' ', 0, 8);
            for (RHXu32 code = 33; code <= 126; ++code)
                AddBox(*f, code, 6, 8);
            f->pack(static_cast<RHXu32>(size + 4), static_cast<RHXu32>(size));
            gResourceManager->AddInstance(("fonts/Bench_" + std::to_string(size) + ".fnt").c_str(), f, false);
        }
        const BenchGLWindow gl = OpenBenchGLWindow(kWidth, kHeight);
        window = gl.window;
        context = gl.context;
        if (!context)
            return;
        CTextureManager::init();
        VideoState.device = new COpenGLVideoDevice;
        VideoState.windowDC = window;
        Con::evaluate("new CUIStyle(style_default) { fontType = \"Bench\"; fontSize = 12; };"
                      "new CUIStyle(BoxProfile) { opaque = true; border = 1; fillColor = \"90 120 160 255\";"
                      " borderColor = \"20 20 20 255\"; modal = true; fontType = \"Bench\"; fontSize = 12; };");
        std::string script = "new CUIControlBase(Content) { extent = \"800 600\";";
        for (int p = 0; p < 20; ++p)
        {
            script += "new CUIControlBase() { profile = BoxProfile; position = \"" + std::to_string((p % 5) * 160) +
                      " " + std::to_string((p / 5) * 150) + "\"; extent = \"150 140\";";
            for (int b = 0; b < 9; ++b)
                script += "new CUIControlBase() { profile = BoxProfile; position = \"" +
                          std::to_string(5 + (b % 3) * 48) + " " + std::to_string(5 + (b / 3) * 44) +
                          "\"; extent = \"44 40\"; };";
            script += "};";
        }
        script += "};";
        Con::evaluate(script.c_str());
        canvas = new CUIMainWnd;
        canvas->RegisterWithName("g_pMainWnd");
        Con::evaluate("g_pMainWnd.setContent(Content);");
        canvas->RenderFrame(false); // sizes the layers and loads the profiles' resources
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_ClearAndSwap(benchmark::State& state)
{
    Environment& env = Env();
    if (!env.context)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        Platform::GetDisplay().SwapBuffers(env.window);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond);

void BM_RenderFrameFull(benchmark::State& state)
{
    Environment& env = Env();
    if (!env.context)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state)
    {
        env.canvas->InvalidateAll();
        env.canvas->RenderFrame(false);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_RenderFrameFull)->Unit(benchmark::kMillisecond);

void BM_RenderFrameDirtyRect(benchmark::State& state)
{
    Environment& env = Env();
    if (!env.context)
    {
        state.SkipWithError("no GL context");
        return;
    }
    for (int i = 0; i < 3; ++i)
        env.canvas->RenderFrame(false);
    for (auto _ : state)
    {
        env.canvas->AddDirtyRect(100, 100, 10, 10);
        env.canvas->RenderFrame(false);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_RenderFrameDirtyRect)->Unit(benchmark::kMillisecond);

void BM_MouseMove(benchmark::State& state)
{
    Environment& env = Env();
    if (!env.canvas)
    {
        state.SkipWithError("no canvas");
        return;
    }
    InputEvent e{};
    e.deviceType = 1;
    e.objType = 523;
    env.canvas->SetCursorPosition({100, 100});
    RHXf32 step = 7.0f;
    for (auto _ : state)
    {
        e.fValue = step;
        step = -step;
        benchmark::DoNotOptimize(env.canvas->ProcessInputEvent(e));
    }
}
BENCHMARK(BM_MouseMove)->Unit(benchmark::kNanosecond);
} // namespace
BENCHMARK_MAIN();
