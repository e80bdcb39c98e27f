// The stand-in servers' process life: the starter's death, the stop signals, the clock, numbers.
#include "PeerProgram.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

namespace PeerProgram
{
namespace
{
volatile std::sig_atomic_t gStop = 0;

void OnStopSignal(int)
{
    gStop = 1;
}
} // namespace

bool FollowStarter()
{
    // Started by a test or the run command: go when the starter goes.
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        return false;
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

bool StopRequested()
{
    return gStop != 0;
}

long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool ParseNumber(const char* text, long minimum, long maximum, long& out)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

bool ParseOptions(const char* program, const char* usage, int argc, char** argv, std::string& scenario,
                  std::initializer_list<NumberOption> numbers, std::initializer_list<TextOption> texts)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string name = argv[i];
        if (i + 1 >= argc)
        {
            std::fprintf(stderr, "%s: %s needs a value\n%s", program, name.c_str(), usage);
            return false;
        }
        const char* value = argv[++i];
        if (name == "--scenario")
            scenario = value;
        else if (name == "--bind")
        {
            // The stand-in servers carry test login values in clear: they never listen beyond
            // this host.
            if (std::strcmp(value, "127.0.0.1") != 0)
            {
                std::fprintf(stderr, "%s: refusing to bind %s: only 127.0.0.1 is allowed\n", program, value);
                return false;
            }
        }
        else
        {
            const TextOption* text = nullptr;
            for (const TextOption& candidate : texts)
                if (name == candidate.name)
                    text = &candidate;
            if (text)
            {
                *text->value = value;
                continue;
            }
            const NumberOption* option = nullptr;
            for (const NumberOption& candidate : numbers)
                if (name == candidate.name)
                    option = &candidate;
            if (!option)
            {
                std::fprintf(stderr, "%s: unknown option %s\n%s", program, name.c_str(), usage);
                return false;
            }
            if (!ParseNumber(value, option->minimum, option->maximum, *option->value))
            {
                std::fprintf(stderr, "%s: bad value for %s\n%s", program, name.c_str(), usage);
                return false;
            }
        }
    }
    if (scenario.empty())
    {
        std::fprintf(stderr, "%s: --scenario is required\n%s", program, usage);
        return false;
    }
    return true;
}
} // namespace PeerProgram
