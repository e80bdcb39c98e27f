// The program's debug trace: diagnostics of background work (the ping thread) that are meant for
// a developer watching the program, never for the console. Any thread.
#pragma once

// Receives each finished trace text (as formatted, newlines included).
using DebugTraceSink = void (*)(const char* text);

// Tracing is off at start unless the environment variable ZEV_DEBUG_TRACE is set to a non-empty
// value other than "0"; while it is on, texts go to standard error (or to the sink).
void SetDebugTraceOn(bool on);
bool IsDebugTraceOn();
// Replaces standard error as the destination while tracing is on; null restores it. Tests use it.
void SetDebugTraceSink(DebugTraceSink sink);
// Formats into at most 1024 bytes and hands the text on while tracing is on.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
