// Start-up time as a whole process: the client on a copy of the sample content, offscreen, from its
// start through the start-up script and the first rendered frame of the login screen to its quit
// (an event scheduled at load runs in the pass after the first frame and quits), so the figure also
// holds the save and the shut-down. Its peer is a process that does nothing (/bin/true), which
// shows what starting a process costs here. Target: under 0.5 s for the first start.
// The first start runs each time on a fresh copy of the content (made and removed outside the
// timing), as a new user's client finds it: no compiled scripts, no saved settings. The later
// starts share one copy that a start before them has run in, so they find the compiled scripts and
// the settings the first one wrote. The disk cache stays warm from run to run in both (clearing it
// takes root).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{
// A copy of the content for the runs to start in, removed with the object: the start-up script
// gains the quit after the first frame.
struct ContentCopy
{
    std::string root, content;
    ContentCopy()
    {
        char pattern[] = "/tmp/zev-startup-XXXXXX";
        if (const char* made = ::mkdtemp(pattern))
            root = made;
        content = root + "/content";
        std::filesystem::copy(std::string(ZEV_SOURCE_DIR) + "/content", content,
                              std::filesystem::copy_options::recursive);
        std::filesystem::remove(content + "/Config/Game.cfg");
        std::ofstream(content + "/Client/main_en.spt", std::ios::app) << "\nschedule(1, 0, \"quit\");\n";
    }
    ~ContentCopy()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
};

// Runs the program in the folder with the output thrown away; the exit status.
int Run(const char* program, const std::string& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0)
    {
        const int none = ::open("/dev/null", O_RDWR);
        ::dup2(none, 0);
        ::dup2(none, 1);
        ::dup2(none, 2);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void BM_ClientFirstStart(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::optional<ContentCopy> copy(std::in_place);
        state.ResumeTiming();
        const int status = Run(ZEV_CLIENT_PROGRAM, copy->content);
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
        if (status != 0)
        {
            state.SkipWithError("the client did not end with status 0");
            break;
        }
    }
}
BENCHMARK(BM_ClientFirstStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_ClientLaterStart(benchmark::State& state)
{
    const ContentCopy copy;
    if (Run(ZEV_CLIENT_PROGRAM, copy.content) != 0)
    {
        state.SkipWithError("the first start did not end with status 0");
        return;
    }
    for (auto _ : state)
        if (Run(ZEV_CLIENT_PROGRAM, copy.content) != 0)
        {
            state.SkipWithError("the client did not end with status 0");
            break;
        }
}
BENCHMARK(BM_ClientLaterStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_EmptyProcess(benchmark::State& state)
{
    const ContentCopy copy;
    for (auto _ : state)
        benchmark::DoNotOptimize(Run("/bin/true", copy.content));
}
BENCHMARK(BM_EmptyProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
} // namespace

BENCHMARK_MAIN();
