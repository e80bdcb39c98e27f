// The world frame: the client, started in this process on a copy of the sample content (SDL's
// offscreen driver), logs in to the stand-in servers, enters "Sample Plain" and stands there; a
// frame is one time event of its main loop (the world's ticks, the scheduler, the canvas with the
// play view, the figures and the chat window, the swap, the network step) followed by glFinish.
// Three runs: the frames drawn by Mesa (llvmpipe); the same frames with the GL table bound to one
// whose entries do nothing and whose queries answer as the context did (bench/NullGLTable.h), which
// gives the client's own time per frame, since llvmpipe draws on the processor, partly on the
// calling thread; and the peer, a bare clear-and-swap frame on the same context.
// Target: the client's own time at most 20% of the llvmpipe frame, and no heap allocation per
// frame in the steady state. Counters: allocs_per_frame (operator new and the engine's MemAlloc,
// MemRealloc and StrDup on the main thread during the frame; the driver's malloc is not counted),
// loop_allocs_per_frame (the same for the loop's other steps between two frames: the socket poll
// with the server's packets, the window input), share_of_mesa_frame (the client's own time over
// the mean llvmpipe frame of this run), draws_per_frame and unanswered_queries (how closely the
// do-nothing frames follow the recorded one).
// The process is pinned to its first processor as program entry pins the client, so llvmpipe's
// threads share that processor with the client's own work. Frames are paced 16 ms apart, as a
// 60 Hz display would; the loop's other steps run between them outside the timing. Run the runs
// in their order: the do-nothing run leaves any texture it made without a GL object.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "Client/ClientApp.h"
#include "Client/ClientClock.h"
#include "Client/PreloadEvent.h"
#include "Client/WindowPlacement.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Network/SocketLayer.h"
#include "Platform/Process.h"
#include "NullGLTable.h"
#include "PeerProcess.h"
#include "SampleContent.h"
#include "Script/Console/Console.h"
#include "TempDir.h"

namespace
{
// The pace of the frames (a 60 Hz display) and the frames of each run.
constexpr RHXu32 kFrameIntervalMs = 16;
constexpr int kFrames = 200;
// How long the log-in and the map entry may take, and how long the world runs before the first
// timed frame (the textures, the scene lighting and the ghosts settle in it).
constexpr RHXu32 kLoginTimeoutMs = 20000;
constexpr RHXu32 kEntryTimeoutMs = 60000;
constexpr RHXu32 kSettleMs = 3000;
// How long the quit may take to end the loop.
constexpr RHXu32 kQuitTimeoutMs = 5000;

// Seconds of the monotonic clock (<chrono> does not compile with the program's character set).
double NowSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The client standing in the sample world, with the stand-in servers it talks to.
class SampleWorld
{
  public:
    // Everything up to the standing world, once; false with the reason in Error().
    bool Enter();
    // The client's quit steps, then the servers stopped and the copy removed.
    void Leave();
    const std::string& Error() const { return m_error; }

    // The loop's other steps until the next frame is due: the socket poll, the telnet console and
    // debugger, the window input (with its 1 ms sleep) and the server-shutdown notice.
    void WaitForFrame();
    // One time event (the client's frame), then glFinish; false when the canvas drew nothing.
    bool Frame();

  private:
    // Main-loop passes until the script expression is true; false after the time-out.
    bool RunUntil(const char* expression, RHXu32 timeoutMs);
    void RunFor(RHXu32 ms);
    bool Fail(const std::string& error)
    {
        m_error = error;
        return false;
    }

    std::optional<TempDir> m_dir;
    std::optional<ScopedWorkingDir> m_inContent;
    PeerProcess m_map, m_accounts;
    std::optional<ClientApp> m_app;
    std::string m_error;
    bool m_tried = false;
    bool m_started = false;
    bool m_entered = false;
};

bool SampleWorld::Enter()
{
    if (m_tried)
        return m_entered;
    m_tried = true;
    m_dir.emplace();
    const std::string content = CopySampleContent(*m_dir);
    const std::string scenario = content + "/Config/PeerScenario.ini";
    // The map server keeps the map dry, as the run command does.
    if (!m_map.Start(ZEV_MAP_PROGRAM, {"--scenario", scenario}))
        return Fail("the map server did not start: " + m_map.Error());
    if (!m_accounts.Start(ZEV_PEERS_PROGRAM, {"--scenario", scenario, "--map-port", std::to_string(m_map.MapPort())}))
        return Fail("the account server did not start: " + m_accounts.Error());
    ListAccountServer(content, m_accounts.AccountPort());

    // The client program's own start-up, in this process.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_inContent.emplace(content);
    // What program entry does before the application object runs: the process on its first
    // processor (the GL driver's threads, made with the context, share it), the server list read.
    PinProcessToFirstProcessor();
    if (!ClientGameplayState::LoadServerList())
        return Fail("the copy's server list cannot be read");
    ClearRecordedWindowPlacement();
    m_app.emplace();
    char program[] = "ZevClient";
    char* argv[] = {program, nullptr};
    m_app->RegisterShellHooks();
    if (!m_app->Init() || !m_app->ParseArguments(1, argv) || !m_app->LoadGameData())
        return Fail("the client's start-up failed");
    m_started = true;
    SetTimeEventStamp(ClientTickCount());
    SocketSetDispatching(true);

    // The login form filled and sent, the first character entered, as the screens' buttons do.
    Con::evaluate("LoginAccountEdit.setText(\"sample\"); LoginPasswordEdit.setText(\"sample\"); LoginSubmit();");
    if (!RunUntil("GamePlay::GetPlayerCharacterCount() > 0", kLoginTimeoutMs))
        return Fail(std::string("the character list did not come; the account state: ") +
                    Con::evaluate("return $Account::State @ \" \" @ $Account::Error;"));
    Con::evaluate("LoadSelectedCharacter();");
    if (!RunUntil("$Account::State $= \"world\" && $World::SceneLit", kEntryTimeoutMs))
        return Fail("the world was not entered and lit");
    if (!RunUntil("isObject(ServerConnection.GetControlObject())", kEntryTimeoutMs))
        return Fail("the player's ghost did not become the control object");
    RunFor(kSettleMs);
    m_entered = true;
    return true;
}

void SampleWorld::Leave()
{
    // After a failed start-up step the client program ends without its quit steps too.
    if (m_started)
    {
        // The script's quit, as the client's own: the game connection goes, the loop ends.
        Con::evaluate("quit();");
        RunFor(kQuitTimeoutMs);
        CPreloadEvent::Close();
        m_app->SaveConfig();
        m_app->Shutdown();
    }
    m_app.reset();
    m_inContent.reset();
    m_accounts.Stop();
    m_map.Stop();
    m_dir.reset();
}

bool SampleWorld::RunUntil(const char* expression, RHXu32 timeoutMs)
{
    const std::string query = std::string("return (") + expression + ") ? 1 : 0;";
    const RHXu32 start = ClientTickCount();
    while (m_app->IsRunning() && ClientTickCount() - start < timeoutMs)
    {
        m_app->RunLoopPass();
        if (std::atoi(Con::evaluate(query.c_str())) != 0)
            return true;
    }
    return false;
}

void SampleWorld::RunFor(RHXu32 ms)
{
    const RHXu32 start = ClientTickCount();
    while (m_app->IsRunning() && ClientTickCount() - start < ms)
        m_app->RunLoopPass();
}

void SampleWorld::WaitForFrame()
{
    do
        m_app->RunLoopPass(false);
    while (ClientTickCount() - GetTimeEventStamp() < kFrameIntervalMs);
}

bool SampleWorld::Frame()
{
    const RHXu32 before = GetGlobalFrameNumber();
    m_app->PostTimeEvent();
    GLActiveTable.glFinish();
    return GetGlobalFrameNumber() != before;
}

SampleWorld gWorld;

// The mean llvmpipe frame of this run, for the do-nothing run's share.
double gMesaFrameSeconds = 0;
long gMesaFrames = 0;

// The frames of one run with their counters; the clock of each frame is read here as well, for
// the share.
double RunFrames(benchmark::State& state, NullGLTable* table)
{
    std::uint64_t frameAllocations = 0, loopAllocations = 0;
    double seconds = 0;
    bool drawn = true;
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            const std::uint64_t before = CountedAllocations();
            const ScopedAllocationCounting counting;
            gWorld.WaitForFrame();
            loopAllocations += CountedAllocations() - before;
        }
        if (table)
            table->StartFrame();
        state.ResumeTiming();
        const double start = NowSeconds();
        const std::uint64_t before = CountedAllocations();
        {
            const ScopedAllocationCounting counting;
            drawn &= gWorld.Frame();
        }
        frameAllocations += CountedAllocations() - before;
        seconds += NowSeconds() - start;
    }
    if (!drawn)
        state.SkipWithError("a frame was not drawn (the canvas is missing or the window inactive)");
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / frames;
    state.counters["loop_allocs_per_frame"] = static_cast<double>(loopAllocations) / frames;
    return seconds;
}

bool EnterOrSkip(benchmark::State& state)
{
    if (gWorld.Enter())
        return true;
    state.SkipWithError(gWorld.Error().c_str());
    return false;
}

void BM_WorldFrameOnMesa(benchmark::State& state)
{
    if (!EnterOrSkip(state))
        return;
    gMesaFrameSeconds += RunFrames(state, nullptr);
    gMesaFrames += static_cast<long>(state.iterations());
}
BENCHMARK(BM_WorldFrameOnMesa)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

void BM_WorldFrameClientOnly(benchmark::State& state)
{
    if (!EnterOrSkip(state))
        return;
    // One real frame records what the context answers; then the do-nothing table replays it.
    NullGLTable table;
    gWorld.WaitForFrame();
    table.StartRecording();
    gWorld.Frame();
    table.StopRecording();
    table.Bind();
    const double seconds = RunFrames(state, &table);
    const double frames = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(table.BoundDraws()) / frames;
    state.counters["recorded_draws"] = static_cast<double>(table.RecordedDraws());
    state.counters["unanswered_queries"] = static_cast<double>(table.UnansweredQueries());
    if (gMesaFrames > 0)
        state.counters["share_of_mesa_frame"] = (seconds / frames) / (gMesaFrameSeconds / gMesaFrames);
    table.Unbind();
}
BENCHMARK(BM_WorldFrameClientOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

// The peer: a clear of colour and depth and the swap on the client's window and context.
void BM_ClearAndSwap(benchmark::State& state)
{
    if (!EnterOrSkip(state))
        return;
    const Platform::WindowHandle window = GLActiveTable.wglGetCurrentDC();
    for (auto _ : state)
    {
        GLActiveTable.glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLActiveTable.wglSwapBuffers(window);
        GLActiveTable.glFinish();
    }
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    gWorld.Leave();
    benchmark::Shutdown();
    return 0;
}
