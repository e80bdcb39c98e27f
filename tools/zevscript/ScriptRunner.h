// The script runner behind zevscript: starts the core services and the script engine headless,
// runs script files and statements, and stops everything again.
#pragma once

#include <cstdio>
#include <string>

namespace ScriptRunner
{
// Starts the engine. Plain output (echo) goes to out, warnings and errors to err.
void Start(std::FILE* out, std::FILE* err);
void Stop();
// Runs one script file. False when it cannot be read or fails to compile (nothing of it runs).
bool RunFile(const char* path);
// Runs statements given as text. False when they fail to compile (nothing of them runs).
bool RunText(const char* text);
// Whether a script has called quit, and with which code.
bool QuitRequested();
int QuitCode();
} // namespace ScriptRunner
