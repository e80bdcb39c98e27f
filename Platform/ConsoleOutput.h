// Console output: warnings and errors with their date-time prefix, the trace gates, the output
// consumers and the optional log file. Main thread only; nothing here is locked.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "Common/Types.h"

// Receives every finished output line: level 1 for a warning, 2 for an error.
using ConsoleConsumer = void (*)(RHXi32 level, const char* text);

namespace Con
{
constexpr RHXi32 kLevelWarning = 1;
constexpr RHXi32 kLevelError = 2;
// A dispatched line, indentation and prefix included, is cut to this size (terminator included).
constexpr std::size_t kMaxOutputLine = 4096;
// The text written to the log file is formatted into this many bytes.
constexpr std::size_t kMaxLogText = 1024;

// Emit a warning or an error: when the trace mode allows (warnings from 1, errors from 2) the line
// "YYYY-MM-DD hh:mm:ss : text" goes to every consumer; independently of the trace mode the text
// goes to the log file when that is on. The category is accepted and ignored.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warnTyped(RHXi32 category, const char* format, ...) __attribute__((format(printf, 2, 3)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void errorTyped(RHXi32 category, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Plain printing: discarded unless a plain-output receiver is registered (the client registers
// none; the headless script runner prints to standard output).
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void printfV(const char* format, va_list args);

// Receives every plain print as one finished line, without a line end, in the order printed.
using PlainOutput = void (*)(const char* text);
// Null (the start-up state) discards plain prints again.
void setPlainOutput(PlainOutput output);

// Formats a line (indented by the call depth while the trace flag is set, cut to
// kMaxOutputLine) and hands it to every consumer in registration order.
void dispatchOutput(RHXi32 level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void dispatchOutputV(RHXi32 level, const char* format, va_list args);

// Consumers in registration order; removing one that is not there changes nothing.
void addConsumer(ConsoleConsumer consumer);
void removeConsumer(ConsoleConsumer consumer);

// The console log offered to the console control; nothing adds entries, so it stays empty.
struct ConsoleLogEntry
{
    RHXi32 level;
    RHXi32 category;
    const char* text;
};
void getLog(const ConsoleLogEntry*& entries, RHXu32& count);

// Switching on creates the log file ("Log/YYYYMMDD/Client_hh.txt" below the working directory)
// and opens the current hour's file; switching off closes it. Off at start, and nothing in the
// system switches it on.
void setLogToFile(bool on);
bool isLogToFile();

// The trace mode (0 at start) gates warnings and errors; the trace flag indents by call depth.
void setTraceMode(RHXi32 mode);
RHXi32 getTraceMode();
void setTraceFlag(bool on);
// Read inline: the interpreter asks at every script function's entry and return.
extern bool gTraceFlag;
inline bool getTraceFlag()
{
    return gTraceFlag;
}

// The script interpreter registers the source of its call depth (the number of script call
// frames); until it does, the depth is 0.
using CallDepthSource = RHXu32 (*)();
void setCallDepthSource(CallDepthSource source);
RHXu32 getCallDepth();

// The script engine registers how the platform layer reads a console variable ("Con::Prompt",
// "$FP::DisableAsserts"); until it does, every variable reads as the empty text.
using VariableReader = const char* (*)(const char* name);
void setVariableReader(VariableReader reader);
// Never null.
const char* readVariable(const char* name);

// Closes and frees the log file; the console's shutdown calls it.
void shutdownOutput();
} // namespace Con
