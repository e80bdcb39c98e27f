// The interpreter's side of the telnet script debugger.
#include "Script/Telnet/TelnetDebuggerHost.h"

#include "Script/Runtime/CodeBlock.h"
#include "Script/Console/Console.h"
#include "Script/Runtime/EvalState.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Runtime/VariableDictionary.h"

namespace
{
void BreakpointHook(CCodeBlock* block, RHXu32 line)
{
    if (CTelnetDebugger* debugger = CTelnetDebugger::Get())
        debugger->ExecutionStopped(block, static_cast<RHXi32>(line));
}

void CallReturnedHook()
{
    if (CTelnetDebugger* debugger = CTelnetDebugger::Get())
        debugger->CheckStepOut();
}
} // namespace

CTelnetDebuggerHost& CTelnetDebuggerHost::Instance()
{
    static CTelnetDebuggerHost host;
    return host;
}

void CTelnetDebuggerHost::InstallHooks()
{
    Interpreter::SetDebuggerHooks({BreakpointHook, CallReturnedHook});
}

void CTelnetDebuggerHost::RemoveHooks()
{
    Interpreter::SetDebuggerHooks({nullptr, nullptr});
}

CCodeBlock* CTelnetDebuggerHost::FirstListedCodeBlock()
{
    return CCodeBlock::First();
}

CCodeBlock* CTelnetDebuggerHost::NextListedCodeBlock(CCodeBlock* block)
{
    return block != nullptr ? block->Next() : nullptr;
}

const char* CTelnetDebuggerHost::GetCodeBlockName(CCodeBlock* block)
{
    return block != nullptr ? block->Name() : nullptr;
}

CCodeBlock* CTelnetDebuggerHost::FindCodeBlock(const char* internedName)
{
    return CCodeBlock::Find(internedName);
}

void CTelnetDebuggerHost::SetBreakpoint(CCodeBlock* block, RHXi32 line)
{
    if (block != nullptr && line > 0)
        block->SetBreakpoint(static_cast<RHXu32>(line));
}

void CTelnetDebuggerHost::ClearBreakpoint(CCodeBlock* block, RHXi32 line)
{
    if (block != nullptr && line > 0)
        block->ClearBreakpoint(static_cast<RHXu32>(line));
}

void CTelnetDebuggerHost::SetAllBreakpoints(CCodeBlock* block)
{
    if (block != nullptr)
        block->SetAllBreakpoints();
}

void CTelnetDebuggerHost::ClearAllBreakpoints(CCodeBlock* block)
{
    if (block != nullptr)
        block->ClearAllBreakpoints();
}

void CTelnetDebuggerHost::GetBreakList(CCodeBlock* block, const RHXi32*& values, RHXu32& count)
{
    values = nullptr;
    count = 0;
    if (block == nullptr)
        return;
    const std::vector<RHXi32>& list = block->BreakList();
    values = list.data();
    count = static_cast<RHXu32>(list.size());
}

RHXi32 CTelnetDebuggerHost::GetCallDepth()
{
    return static_cast<RHXi32>(gEvalState.FrameCount());
}

bool CTelnetDebuggerHost::GetCallFrame(RHXi32 index, const char*& fileName, RHXi32& line, const char*& functionName)
{
    const RHXu32 count = gEvalState.FrameCount();
    if (index < 0 || static_cast<RHXu32>(index) >= count)
        return false;
    const RHXu32 slot = count - 1 - static_cast<RHXu32>(index);
    const CScriptEvalState::FramePosition where = gEvalState.GetFramePosition(slot);
    fileName = where.code != nullptr ? where.code->Name() : nullptr;
    line = where.code != nullptr ? static_cast<RHXi32>(where.code->FindBreakLine(where.position).line) : 0;
    functionName = gEvalState.Frame(slot)->ScopeName();
    return true;
}

const char* CTelnetDebuggerHost::Evaluate(const char* text)
{
    return Con::evaluate(text);
}
