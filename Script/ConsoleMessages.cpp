// Interim: where the compiler's warnings and errors go until console output is merged.
#include "Script/ConsoleMessages.h"

#include <cstdarg>

#include "Common/StringUtil.h"

namespace
{
void (*gSink)(int, const char*) = nullptr;

void Emit(int level, const char* format, va_list args)
{
    if (!gSink)
        return;
    char line[4096];
    FormatStringV(line, sizeof(line), format, args);
    gSink(level, line);
}
} // namespace

void ScriptConsoleWarn(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(1, format, args);
    va_end(args);
}

void ScriptConsoleError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(2, format, args);
    va_end(args);
}

void SetScriptConsoleSink(void (*sink)(int, const char*))
{
    gSink = sink;
}
