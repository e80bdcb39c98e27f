// The script runner behind zevscript: starts the core services and the script engine headless,
// runs script files and statements, and stops everything again.
#pragma once

#include <cstdio>
#include <string>

namespace ScriptRunner
{
// Starts the engine (and opens Packs/ResPack.zevpi below the working directory when it is there).
// Plain output (echo and every other plain print) goes to out, warnings and errors to err.
void Start(std::FILE* out, std::FILE* err);
void Stop();
// Runs one script file. False when it cannot be read or fails to compile (nothing of it runs).
bool RunFile(const char* path);
// Runs statements given as text. False when they fail to compile (nothing of them runs).
bool RunText(const char* text);
// Runs the scheduled events in time order, moving the event clock to each one's due time, until
// none is pending or a script calls quit. False (with a warning on err) when an event is still
// pending beyond maxMs of simulated time from the start.
bool RunScheduledEvents(unsigned maxMs);
// Whether a script has called quit, and with which code.
bool QuitRequested();
int QuitCode();
} // namespace ScriptRunner
