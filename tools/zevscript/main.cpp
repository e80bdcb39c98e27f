// zevscript: runs script files ("zevscript a.spt b.spt") or statements ("zevscript -e 'echo(1);'")
// headless, with plain output on standard output and warnings and errors on standard error, then
// runs the events the scripts scheduled.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ScriptRunner.h"

namespace
{
// Simulated milliseconds of scheduled events run after the scripts, unless --max-ms says otherwise.
constexpr unsigned kDefaultMaxMs = 60000;

// Exit statuses of the runner itself; a script's quit(code) gives its own.
constexpr int kStatusScriptFailed = 1;
constexpr int kStatusUsage = 2;
constexpr int kStatusEventsPending = 3;

void Usage()
{
    std::fprintf(stderr, "usage: zevscript [--max-ms N] FILE.spt...\n"
                         "       zevscript [--max-ms N] -e \"statements\"\n"
                         "       zevscript --help\n");
}

void Help()
{
    std::printf(
        "usage: zevscript [--max-ms N] [FILE.spt | -e \"statements\"]...\n"
        "\n"
        "Runs script files and statements on the script engine without a window, in the order given,\n"
        "then runs the events they scheduled.\n"
        "\n"
        "  -e TEXT      run TEXT as statements\n"
        "  --max-ms N   run scheduled events for at most N ms of simulated time (default %u)\n"
        "  --help       print this text\n"
        "\n"
        "Output: every plain print of the engine (echo, export to the console, backtrace, dump, trace\n"
        "lines, set and object reports, Con::printf from native code) goes to standard output, one\n"
        "line each, in the order printed; warnings and errors go to standard error without their\n"
        "date-time prefix.\n"
        "\n"
        "Files: the mod folders Client, Config, Data, ScreenShot, Log and Packs of the working\n"
        "directory are scanned as the client does, and Packs/ResPack.zevpi, when present, is opened\n"
        "right after, so exec, the file object, the file searches and the CRC functions find the\n"
        "files the package holds (a loose file overrides a packaged one).\n"
        "\n"
        "Events: after the files have run, the event clock moves to each pending event's due time and\n"
        "runs it (schedule, cancel and object schedules work as in the client's main loop), until no\n"
        "event is pending or a script calls quit. An event still pending beyond --max-ms, or more\n"
        "than 100000 events at one simulated time (events that schedule each other without delay),\n"
        "end the run with a warning.\n"
        "\n"
        "Exit status: 0 when everything ran; 1 when a file cannot be read or fails to compile (nothing\n"
        "of it runs, nor anything after it); 2 for a wrong command line; 3 when events were still\n"
        "pending at --max-ms or without end at one time; quit(code) ends the run with code.\n",
        kDefaultMaxMs);
}

// A whole decimal number of milliseconds that fits 32 bits; false for anything else.
bool ParseMilliseconds(const char* text, unsigned& value)
{
    if (!text || *text < '0' || *text > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull)
        return false;
    value = static_cast<unsigned>(parsed);
    return true;
}

struct Job
{
    bool isText;
    const char* value;
};
} // namespace

int main(int argc, char** argv)
{
    unsigned maxMs = kDefaultMaxMs;
    std::vector<Job> jobs;
    for (int i = 1; i < argc; ++i)
    {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)
        {
            Help();
            return 0;
        }
        if (std::strcmp(arg, "--max-ms") == 0 || std::strcmp(arg, "-e") == 0)
        {
            if (i + 1 >= argc)
            {
                Usage();
                return kStatusUsage;
            }
            const char* value = argv[++i];
            if (arg[1] == 'e')
                jobs.push_back({true, value});
            else if (!ParseMilliseconds(value, maxMs))
            {
                std::fprintf(stderr, "zevscript: --max-ms takes a whole number of milliseconds, not '%s'\n", value);
                return kStatusUsage;
            }
            continue;
        }
        // A file whose name starts with '-' is given with a folder: ./-name.spt.
        if (arg[0] == '-' && arg[1] != 0)
        {
            std::fprintf(stderr, "zevscript: unknown option '%s'\n", arg);
            Usage();
            return kStatusUsage;
        }
        jobs.push_back({false, arg});
    }
    if (jobs.empty())
    {
        Usage();
        return kStatusUsage;
    }

    ScriptRunner::Start(stdout, stderr);
    int status = 0;
    for (const Job& job : jobs)
    {
        if (ScriptRunner::QuitRequested())
            break;
        const bool ok = job.isText ? ScriptRunner::RunText(job.value) : ScriptRunner::RunFile(job.value);
        if (!ok)
        {
            status = kStatusScriptFailed;
            break;
        }
    }
    if (status == 0 && !ScriptRunner::QuitRequested() && !ScriptRunner::RunScheduledEvents(maxMs))
        status = kStatusEventsPending;
    if (ScriptRunner::QuitRequested())
        status = ScriptRunner::QuitCode();
    ScriptRunner::Stop();
    return status;
}
