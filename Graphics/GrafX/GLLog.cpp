// Console output of the graphics device, kept in a small ring of recent lines.
#include "Graphics/GrafX/GLLog.h"

#include <cstdarg>
#include <cstdio>

#include "Platform/ConsoleOutput.h"

namespace
{

constexpr int kLineBytes = 512;
char gLines[kGLLogLines][kLineBytes];
int gFirst = 0;
int gCount = 0;

// Keeps the line and returns it.
const char* Keep(const char* format, va_list args)
{
    const int slot = (gFirst + gCount) % kGLLogLines;
    std::vsnprintf(gLines[slot], kLineBytes, format, args);
    if (gCount < kGLLogLines)
        ++gCount;
    else
        gFirst = (gFirst + 1) % kGLLogLines;
    return gLines[slot];
}

} // namespace

void GLLogPrint(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Con::printf("%s", Keep(format, args));
    va_end(args);
}

void GLLogWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Con::warn("%s", Keep(format, args));
    va_end(args);
}

void GLLogError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Con::error("%s", Keep(format, args));
    va_end(args);
}

int GLLogLineCount()
{
    return gCount;
}
const char* GLLogLine(int index)
{
    return (index >= 0 && index < gCount) ? gLines[(gFirst + index) % kGLLogLines] : "";
}
void GLLogClear()
{
    gFirst = gCount = 0;
}
