// Code blocks: one compiled script unit. Only the operations the console needs are declared so far;
// the unit itself, its file format and the interpreter that runs it come with their own change.
#pragma once

#include "Common/Types.h"

class CNamespace;

class CCodeBlock
{
  public:
    // Reference counting by the namespace entries that point into the block.
    void IncRefCount();
    void DecRefCount();

    // Runs the block from offset as the function functionName of ns with the argument texts;
    // returns the function's result text (never null).
    const char* Exec(RHXu32 offset, const char* functionName, CNamespace* ns, RHXi32 argc, const char** argv,
                     bool noCalls, const char* packageName);

    // Compiles text (named fileName, or anonymous when null) into a new block and runs it at once;
    // returns the text the execution returns (never null).
    static const char* CompileExec(const char* fileName, const char* text, bool noCalls);

    // The file name of the block that is executing, or null when none runs.
    static const char* GetRunningName();
};
