// Console output: warnings and errors with their date-time prefix, the trace gates, the output
// consumers and the optional log file.
#include "Platform/ConsoleOutput.h"

#include <vector>

#include "Common/DynamicArray.h"
#include "Common/StringUtil.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleLogFile.h"

bool Con::gTraceFlag = false;

namespace
{
RHXi32 gTraceMode = 0;
Con::CallDepthSource gCallDepthSource = nullptr;
Con::VariableReader gVariableReader = nullptr;
Con::PlainOutput gPlainOutput = nullptr;
CDynamicArray<ConsoleConsumer> gConsumers;
bool gLogToFile = false;
ConsoleLogFile* gLogFile = nullptr;

void WriteLog(const char* format, va_list args)
{
    if (!gLogToFile || !gLogFile)
        return;
    char text[Con::kMaxLogText];
    FormatStringV(text, sizeof text, format, args);
    gLogFile->WriteLine(text);
}

// The caller's text goes behind the date-time prefix as an argument, never as part of a format,
// so a cut text cannot leave half a conversion behind.
void Emit(RHXi32 level, RHXi32 minimumTraceMode, const char* format, va_list args)
{
    if (gTraceMode >= minimumTraceMode)
    {
        char text[Con::kMaxOutputLine];
        va_list copy;
        va_copy(copy, args);
        FormatStringV(text, sizeof text, format, copy);
        va_end(copy);
        CLocalTime now{};
        GetLocalTimeInfo(now);
        Con::dispatchOutput(level, "%04d-%02d-%02d %02d:%02d:%02d : %s", now.year + 1900, now.month + 1, now.monthday,
                            now.hour, now.min, now.sec, text);
    }
    WriteLog(format, args);
}
} // namespace

namespace Con
{
void warn(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(kLevelWarning, 1, format, args);
    va_end(args);
}

void warnTyped(RHXi32 /*category*/, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(kLevelWarning, 1, format, args);
    va_end(args);
}

void error(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(kLevelError, 2, format, args);
    va_end(args);
}

void errorTyped(RHXi32 /*category*/, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Emit(kLevelError, 2, format, args);
    va_end(args);
}

void printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    printfV(format, args);
    va_end(args);
}

void printfV(const char* format, va_list args)
{
    if (!gPlainOutput)
        return;
    // Plain prints are not cut: a line that does not fit the usual buffer is formatted into one of
    // its own size.
    char line[kMaxOutputLine];
    va_list copy;
    va_copy(copy, args);
    const int length = FormatStringV(line, sizeof line, format, copy);
    va_end(copy);
    if (length < 0)
        return;
    if (static_cast<std::size_t>(length) < sizeof line)
    {
        gPlainOutput(line);
        return;
    }
    std::vector<char> longLine(static_cast<std::size_t>(length) + 1);
    FormatStringV(longLine.data(), longLine.size(), format, args);
    gPlainOutput(longLine.data());
}

void setPlainOutput(PlainOutput output)
{
    gPlainOutput = output;
}

void dispatchOutput(RHXi32 level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    dispatchOutputV(level, format, args);
    va_end(args);
}

void dispatchOutputV(RHXi32 level, const char* format, va_list args)
{
    char line[kMaxOutputLine];
    std::size_t indent = 0;
    const RHXu32 depth = getCallDepth();
    if (gTraceFlag && depth >= 2)
    {
        indent = 2 * static_cast<std::size_t>(depth) - 2;
        if (indent > sizeof line - 1)
            indent = sizeof line - 1;
        for (std::size_t i = 0; i < indent; ++i)
            line[i] = ' ';
        line[indent] = 0;
    }
    FormatStringV(line + indent, sizeof line - indent, format, args);
    // A consumer may remove itself (or another) while being called.
    for (RHXu32 i = 0; i < gConsumers.Count(); ++i)
        gConsumers[i](level, line);
}

void addConsumer(ConsoleConsumer consumer)
{
    gConsumers.PushBack(consumer);
}

void removeConsumer(ConsoleConsumer consumer)
{
    for (RHXu32 i = 0; i < gConsumers.Count(); ++i)
        if (gConsumers[i] == consumer)
        {
            gConsumers.Erase(i);
            return;
        }
}

void getLog(const ConsoleLogEntry*& entries, RHXu32& count)
{
    entries = nullptr;
    count = 0;
}

void setLogToFile(bool on)
{
    if (on)
    {
        if (!gLogFile)
            gLogFile = new ConsoleLogFile;
        gLogFile->Open();
    }
    else
    {
        delete gLogFile;
        gLogFile = nullptr;
    }
    gLogToFile = on;
}

bool isLogToFile()
{
    return gLogToFile;
}

void setTraceMode(RHXi32 mode)
{
    gTraceMode = mode;
}

RHXi32 getTraceMode()
{
    return gTraceMode;
}

void setTraceFlag(bool on)
{
    gTraceFlag = on;
}

void setCallDepthSource(CallDepthSource source)
{
    gCallDepthSource = source;
}

RHXu32 getCallDepth()
{
    return gCallDepthSource ? gCallDepthSource() : 0;
}

void setVariableReader(VariableReader reader)
{
    gVariableReader = reader;
}

const char* readVariable(const char* name)
{
    const char* value = gVariableReader && name ? gVariableReader(name) : nullptr;
    return value ? value : "";
}

void shutdownOutput()
{
    setLogToFile(false);
}
} // namespace Con
