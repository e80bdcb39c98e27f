// The engine's built-in script functions: running and compiling script files and console control.
// The text and file families are in StringFunctions.h and FileFunctions.cpp.
#pragma once

#include "Common/Types.h"

namespace Builtins
{
// File names of exec and its relatives are expanded into a buffer of this size.
constexpr RHXu32 kExpandedNameSize = 1024;
// The compiled name (the file name with ".cmp" appended) is built in this many bytes.
constexpr RHXu32 kCompiledNameSize = 512;

// Runs a script file: its compiled file when that is current, else the source (compiled to disk
// first unless it is a ".mis" file or a journal script). False for a bad or missing file.
bool Exec(const char* fileName, bool noCalls, bool journalScript);
// Compiles a script file to its ".cmp" file; true only when the compiled file was written.
bool Compile(const char* fileName);
// The nesting of running exec calls (0 outside every exec).
RHXu32 GetExecDepth();
// What "quit" does: the server connection's group goes first (its ghosts and effects with it, while
// the pools they use still exist), then the quit request is posted.
void Quit();
} // namespace Builtins
