// A small program that installs the crash handler and then fails on purpose in the way its
// argument names, so that the tests can read the report it leaves.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/CrashReport.h"

namespace CrashProbe
{
volatile int gZero = 0;

__attribute__((noinline)) void WriteThrough(volatile int* target)
{
    *target = 1;
}

__attribute__((noinline)) int Divide(int value)
{
    return value / gZero;
}

__attribute__((noinline)) int Recurse(int depth)
{
    volatile char block[4096];
    block[0] = static_cast<char>(depth);
    if (depth < 0)
        return 0; // never: keeps the recursion unbounded without the compiler objecting
    return Recurse(depth + 1) + block[0];
}

__attribute__((noinline)) void Fault(const char* how)
{
    if (std::strcmp(how, "segv") == 0)
        WriteThrough(nullptr);
    else if (std::strcmp(how, "fpe") == 0)
        std::printf("%d\n", Divide(7));
    else if (std::strcmp(how, "ill") == 0)
        __builtin_trap();
    else if (std::strcmp(how, "abort") == 0)
        std::abort();
    else if (std::strcmp(how, "stack") == 0)
        std::printf("%d\n", Recurse(0));
}
} // namespace CrashProbe

int main(int argc, char** argv)
{
    if (!InstallCrashHandler())
        return 2;
    if (argc > 1)
        CrashProbe::Fault(argv[1]);
    return 0;
}
