// Interim: where the compiler's warnings and errors go until console output is merged.
#pragma once

void ScriptConsoleWarn(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ScriptConsoleError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Receives every message as (level, text): 1 warning, 2 error. Null discards them.
void SetScriptConsoleSink(void (*sink)(int level, const char* text));
