// Text runs drawn through the GL table on Mesa (SDL_VIDEODRIVER=offscreen) and text-width measuring,
// with a font built from the CJK face the client installs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGLWindow.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/FontFaces.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Platform/Display.h"

namespace
{

constexpr const char* kFaceFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr int kRunsPerIteration = 1000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// 40 glyphs: Latin letters, digits and eight Chinese characters (two bytes each), one colour code.
const std::string kRun = "The quick brown fox \x03jumps 01234 中文字体测试显示";

CGraphicFont* BenchFont()
{
    static std::unique_ptr<CGraphicFont> font = [] {
        FontFaces::PinFace("Bench", {kFaceFile, 0});
        FontFaces::PinFallback({kFaceFile, 0});
        return std::unique_ptr<CGraphicFont>(CGraphicFont::buildFromGDI("Bench", 14, 400));
    }();
    return font.get();
}

int gDraws = 0;
decltype(GLFunctionTable::glDrawArrays) gRealDrawArrays = nullptr;
void APIENTRY CountDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++gDraws;
    gRealDrawArrays(mode, first, count);
}

void BM_DrawTextRuns(benchmark::State& state)
{
    ScopedBenchGLWindow gl(kWidth, kHeight);
    if (!gl.Ok())
    {
        state.SkipWithError("no GL context");
        return;
    }
    CStringTable::Create();
    ScratchCreate(kScratchBlockSize);
    CTextureManager::init();
    {
        std::unique_ptr<CGraphicFont> font;
        FontFaces::PinFace("Bench", {kFaceFile, 0});
        FontFaces::PinFallback({kFaceFile, 0});
        font.reset(CGraphicFont::buildFromGDI("Bench", 14, 400)); // sheets registered as textures
        CRectI all;
        all.Set(0, 0, kWidth, kHeight);
        GSurface::setClipRect(all);
        const CColorI colours[10] = {{255, 255, 255, 255}, {255, 64, 64, 255}};
        gRealDrawArrays = GLActiveTable.glDrawArrays;
        GLActiveTable.glDrawArrays = CountDrawArrays;
        gDraws = 0;
        RHXi64 runs = 0;
        for (auto _ : state)
        {
            for (int i = 0; i < kRunsPerIteration; ++i)
            {
                CPoint2I at;
                at.Set((i * 37) % 600, (i * 16) % 740);
                GSurface::drawText(font.get(), at, kRun.c_str(), colours, 9);
            }
            GLActiveTable.glFinish();
            runs += kRunsPerIteration;
        }
        GLActiveTable.glDrawArrays = gRealDrawArrays;
        state.counters["glyphs/s"] = benchmark::Counter(double(runs) * 40, benchmark::Counter::kIsRate);
        state.counters["draws/run"] = double(gDraws) / double(runs ? runs : 1);
    }
    CTextureManager::destroy();
    ScratchDestroy();
    CStringTable::Destroy();
}
BENCHMARK(BM_DrawTextRuns)->Unit(benchmark::kMillisecond);

void BM_TextWidth(benchmark::State& state)
{
    const CGraphicFont* font = BenchFont();
    RHXi64 width = 0;
    for (auto _ : state)
    {
        width += font->getTextWidthN(kRun.data(), RHXu32(kRun.size()));
        benchmark::DoNotOptimize(width);
    }
    state.SetBytesProcessed(state.iterations() * RHXi64(kRun.size()));
    state.counters["texts/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextWidth);

void BM_WrapLines(benchmark::State& state)
{
    const CGraphicFont* font = BenchFont();
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += kRun + " ";
    for (auto _ : state)
    {
        CDynamicArray<RHXu32> starts, lengths;
        font->wrapLines(text.c_str(), 200, starts, lengths);
        benchmark::DoNotOptimize(starts.Count());
    }
    state.SetBytesProcessed(state.iterations() * RHXi64(text.size()));
}
BENCHMARK(BM_WrapLines);

} // namespace

BENCHMARK_MAIN();
