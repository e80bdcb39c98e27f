// The script engine as the fuzz targets that run script start it: afresh for each input, headless,
// with an instruction budget (the interpreter linked into these targets is compiled with
// ZEV_INSTRUCTION_BUDGET), so that scripts that never end are stopped like an overflow. The
// built-ins that write files, run other files or end the process are replaced by ones that do
// nothing, since an input can name any of them (directly, or through call, eval and methods).
#pragma once

#include <cstddef>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Platform/ResourceManager.h"
#include "Script/Runtime/CodeBlock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Runtime/Namespace.h"
#include "Script/Objects/RootSets.h"

namespace ScriptEngineFuzz
{
// Enough for every seed to run to its end, and small enough that an endless loop takes little time.
constexpr RHXu64 kInstructionBudget = 200000;

inline const char* Nothing(CObjectBase*, RHXi32, const char**)
{
    return "";
}

// Starts the engine and gives the input its budget.
inline void Start()
{
    // The namespace (null: the global one) and name of each built-in an input may not run.
    static const char* const kDisabled[][2] = {
        {nullptr, "exec"},
        {nullptr, "compile"},
        {nullptr, "BatchExec"},
        {nullptr, "export"},
        {nullptr, "quit"},
        {nullptr, "isWriteableFileName"},
        {nullptr, "enableWinConsole"},
        {"CFileObject", "openForWrite"},
        {"CFileObject", "openForAppend"},
        {"CObjectBase", "save"},
    };
    CStringTable::Create();
    ScratchCreate(kScratchBlockSize);
    CreateResourceManager();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    CreateRootSets();
    for (const auto& disabled : kDisabled)
        CNamespace::FindOrCreate(disabled[0] ? gStringTable->Intern(disabled[0]) : nullptr, nullptr)
            ->DefineCallback(gStringTable->Intern(disabled[1]), Nothing, "", 0, 0);
    Interpreter::SetInstructionBudget(kInstructionBudget);
}

// How a unit runs: plainly, or with a breakpoint on every line of its functions and a debugger
// hook that, at each stop, does nothing, takes every breakpoint away (the code words are given
// back in mid-run), or evaluates script of its own and sets the breakpoints again.
enum class Breaks
{
    None,
    Passive,
    ClearAtFirst,
    EvaluateAndReset,
};
inline Breaks BreaksFor(std::size_t size)
{
    return static_cast<Breaks>(size % 4);
}

namespace Detail
{
inline Breaks gBreaks = Breaks::None;
inline bool gInBreak = false;
inline void OnBreakpoint(CCodeBlock* block, RHXu32)
{
    if (gInBreak)
        return;
    gInBreak = true;
    if (gBreaks == Breaks::ClearAtFirst)
        block->ClearAllBreakpoints();
    else if (gBreaks == Breaks::EvaluateAndReset)
    {
        Con::evaluate("$fuzzBreaks = $fuzzBreaks + 1;");
        block->SetAllBreakpoints();
    }
    gInBreak = false;
}
} // namespace Detail

// Runs a unit's top-level code (which defines its functions) as breaks says.
inline void Run(CCodeBlock* block, Breaks breaks)
{
    Detail::gBreaks = breaks;
    if (breaks != Breaks::None)
    {
        block->SetAllBreakpoints();
        Interpreter::SetDebuggerHooks({Detail::OnBreakpoint, nullptr});
    }
    block->Exec(0, block->Name(), nullptr, 0, nullptr, false, true);
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
}

// Drops what a stopped run left on the stacks, and stops the engine.
inline void Stop()
{
    Interpreter::ResetStacks();
    DeleteRootSets();
    Con::shutdown();
    DestroyResourceManager();
    ScratchDestroy();
}
} // namespace ScriptEngineFuzz
