// The play control's floating messages per frame: the lower, middle and upper bands with two
// messages each and 50 speech bubbles of about 40 characters over as many speakers, measured and
// drawn through a painter that only records its calls. Goal: at most 0.3 ms a frame (2 % of a
// 16.6 ms frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePlay/GameObjects/GameObject.h"
#include "UI/GameView/PlayScreenMessages.h"
#include "UIScriptStart.h"

namespace
{
constexpr int kSpeakers = 50;
constexpr RHXu32 kPosted = 100000;

// Fixed metrics (8 pixels a byte, 12 high), every projection in front of the camera, and each
// drawing call appended to a list that the next frame reuses.
class RecordingPainter : public IScreenMessagePainter
{
  public:
    struct Call
    {
        int kind;
        CRectI rect;
        const char* text;
        RHXu32 length;
    };
    bool HasFont(Font) override { return true; }
    RHXi32 TextWidth(Font, const char*, RHXu32 length) override { return static_cast<RHXi32>(length) * 8; }
    RHXi32 FontHeight(Font) override { return 12; }
    void GetClientSize(RHXi32& w, RHXi32& h) override
    {
        w = 1024;
        h = 768;
    }
    void SetModulateColor(const CColorF&) override { Add(0, {}, nullptr, 0); }
    void ClearModulateColor() override { Add(1, {}, nullptr, 0); }
    void DrawTextShadow(Font, const CPoint2I& p, const char* text, const CColorF&) override
    {
        Add(2, {p, {0, 0}}, text, 0);
    }
    void DrawText(Font, const CPoint2I& p, const char* text, RHXu32 length) override
    {
        Add(3, {p, {0, 0}}, text, length);
    }
    RHXu32 FramePieceCount() override { return 11; }
    CRectI FramePiece(RHXu32 i) override { return {{static_cast<RHXi32>(i) * 9, 0}, {8, 8}}; }
    void DrawFramePiece(const CPoint2I& p, const CRectI& source) override { Add(4, {p, source.extent}, nullptr, 0); }
    void DrawFramePieceStretched(const CRectI& target, const CRectI&) override { Add(5, target, nullptr, 0); }
    bool ProjectToScreen(const CPoint3F& world, CPoint3F& screen) override
    {
        screen = {512.0f + world.x, 384.0f - world.z, 0.5f};
        return true;
    }

    std::vector<Call> calls;

  private:
    void Add(int kind, const CRectI& rect, const char* text, RHXu32 length)
    {
        calls.push_back({kind, rect, text, length});
    }
};

struct Environment
{
    std::vector<std::unique_ptr<CGameObject>> speakers;
    Environment()
    {
        StartUIScriptEngine();
        for (int i = 0; i < kSpeakers; ++i)
        {
            auto speaker = std::make_unique<CGameObject>();
            CMatrixF at;
            at.Identity();
            at.SetColumn(3, {static_cast<RHXf32>(i * 10 - 250), 0.0f, static_cast<RHXf32>(i % 7)});
            speaker->SetRenderTransform(at);
            speakers.push_back(std::move(speaker));
        }
    }
};

Environment& Env()
{
    static Environment env;
    return env;
}

void BM_PlayMessagesFrame(benchmark::State& state)
{
    Environment& env = Env();
    CPlayScreenMessages messages;
    for (auto band : {CPlayScreenMessages::Upper, CPlayScreenMessages::Middle, CPlayScreenMessages::Lower})
    {
        messages.Post(band, "You cannot use that item here.", 2, 0, kPosted);
        messages.Post(band, "The target is out of reach.", 2, 0, kPosted);
    }
    for (int i = 0; i < kSpeakers; ++i)
        messages.AddWordMessage(("Speaker " + std::to_string(i) + " says something worth reading.").c_str(),
                                env.speakers[static_cast<size_t>(i)].get(), {1, 1, 1, 1});
    RecordingPainter painter;
    // The same moment every frame: the bands stay fully shown and the bubbles keep their life.
    const RHXu32 now = kPosted + 500;
    for (auto _ : state)
    {
        painter.calls.clear();
        messages.RenderBand(CPlayScreenMessages::Lower, painter, now);
        messages.RenderBand(CPlayScreenMessages::Middle, painter, now);
        messages.RenderBand(CPlayScreenMessages::Upper, painter, now);
        messages.RenderWordMessages(painter, now);
        benchmark::DoNotOptimize(painter.calls.data());
    }
    state.counters["calls"] = static_cast<double>(painter.calls.size());
}
BENCHMARK(BM_PlayMessagesFrame)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
