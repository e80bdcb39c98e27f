// The stand-in servers' process life: the starter's death, the stop signals, the clock, numbers.
#include "PeerProgram.h"

#include <cerrno>
#include <cstdlib>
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
} // namespace PeerProgram
