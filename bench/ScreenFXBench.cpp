// Screen effects on Mesa at 1024 x 768: a frame of the bloom's four passes (with the frame copy
// that feeds them) against one plain full-screen textured quad in the same run. Milliseconds per
// frame; there is no target, the numbers are for comparison.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "BenchGLWindow.h"
#include "Common/FilePath.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/ScreenFXManager.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Video/ShaderManager.h"

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Environment
{
    Platform::WindowHandle window = nullptr;
    Platform::GLContextHandle context = nullptr;
    CScreenFXManager manager;
    CRectI view;
    bool bloomReady = false;

    Environment()
    {
        // The bloom's programs are read from the content's Client/CG/.
        if (::chdir(ZEV_CONTENT_DIR) != 0)
            return;
        ClearFilePathCache();
        CStringTable::Create();
        ScratchCreate(64 * 1024);
        CreateResourceManager();
        const char* mods[] = {"Client"};
        gResourceManager->SetModPaths(1, mods);
        const BenchGLWindow gl = OpenBenchGLWindow(kWidth, kHeight);
        window = gl.window;
        context = gl.context;
        if (!context)
            return;
        CTextureManager::init();
        GLActiveTable.glDrawBuffer(GL_BACK);
        view.Set(0, 0, kWidth, kHeight);
        manager.CreateDefaultEffects();
        manager.GetBloom()->SetActive(true);
        DrawWorld();
        manager.Render(view);
        bloomReady = manager.GetBloom()->GetShader(3) && manager.GetBloom()->GetShader(3)->program != 0;
    }
    // A dark frame with a bright square, as the world would leave it.
    void DrawWorld()
    {
        GSurface::setClipRect(view);
        GLActiveTable.glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        CRectI square;
        square.Set(400, 300, 200, 150);
        GSurface::drawRectFill(square, CColorI(255, 250, 230, 255));
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_BloomFourPasses(benchmark::State& state)
{
    Environment& env = Env();
    if (!env.context || !env.bloomReady)
    {
        state.SkipWithError("no GL context or no GLSL");
        return;
    }
    for (auto _ : state)
    {
        env.DrawWorld();
        env.manager.Advance(CScreenFXManager::kCopyInterval);
        env.manager.Render(env.view);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_BloomFourPasses)->Unit(benchmark::kMillisecond);

void BM_PlainFullScreenQuad(benchmark::State& state)
{
    Environment& env = Env();
    if (!env.context || env.manager.GetFrameTexture().isNull())
    {
        state.SkipWithError("no GL context");
        return;
    }
    CRectI source;
    source.Set(0, 0, kWidth, kHeight);
    for (auto _ : state)
    {
        env.DrawWorld();
        GSurface::drawBitmapStretchSR(env.manager.GetFrameTexture(), env.view, source, kBitmapFlipY);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_PlainFullScreenQuad)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
