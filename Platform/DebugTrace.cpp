// The program's debug trace: diagnostics of background work (the ping thread) that are meant for
// a developer watching the program, never for the console. Any thread.
#include "Platform/DebugTrace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// A trace text is cut to this size, terminator included.
constexpr std::size_t kMaxTraceText = 1024;

bool TraceOnFromEnvironment()
{
    const char* value = std::getenv("ZEV_DEBUG_TRACE");
    return value && value[0] && std::strcmp(value, "0") != 0;
}

std::atomic<bool>& TraceOn()
{
    static std::atomic<bool> on{TraceOnFromEnvironment()};
    return on;
}

std::atomic<DebugTraceSink> gSink{nullptr};
} // namespace

void SetDebugTraceOn(bool on)
{
    TraceOn().store(on);
}

bool IsDebugTraceOn()
{
    return TraceOn().load();
}

void SetDebugTraceSink(DebugTraceSink sink)
{
    gSink.store(sink);
}

void DebugTrace(const char* format, ...)
{
    if (!IsDebugTraceOn())
        return;
    char text[kMaxTraceText];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (const DebugTraceSink sink = gSink.load())
        sink(text);
    else
        std::fputs(text, stderr);
}
