// The interpreter's side of the telnet script debugger: listed code blocks, breakpoint marks,
// call frames and evaluation, and the interpreter hooks that report stops and returns.
#pragma once

#include "Script/Telnet/TelnetDebugger.h"

class CTelnetDebuggerHost final : public ITelnetDebuggerHost
{
  public:
    // The one host on the interpreter's code blocks and evaluation state.
    static CTelnetDebuggerHost& Instance();
    // Points the interpreter's breakpoint and call-returned hooks at the debugger (when it
    // exists), or removes them.
    static void InstallHooks();
    static void RemoveHooks();

    CCodeBlock* FirstListedCodeBlock() override;
    CCodeBlock* NextListedCodeBlock(CCodeBlock* block) override;
    const char* GetCodeBlockName(CCodeBlock* block) override;
    CCodeBlock* FindCodeBlock(const char* internedName) override;
    void SetBreakpoint(CCodeBlock* block, RHXi32 line) override;
    void ClearBreakpoint(CCodeBlock* block, RHXi32 line) override;
    void SetAllBreakpoints(CCodeBlock* block) override;
    void ClearAllBreakpoints(CCodeBlock* block) override;
    void GetBreakList(CCodeBlock* block, const RHXi32*& values, RHXu32& count) override;
    RHXi32 GetCallDepth() override;
    bool GetCallFrame(RHXi32 index, const char*& fileName, RHXi32& line, const char*& functionName) override;
    const char* Evaluate(const char* text) override;
};
