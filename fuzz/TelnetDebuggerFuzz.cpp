// Fuzz target: commands sent to the telnet debugger, while running and while stopped.
#include <cstddef>
#include <cstdint>

#include "Common/StringTable.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Telnet/TelnetDebugger.h"
#include "TelnetFuzzSockets.h"

namespace
{
// One listed code block with a short break list, one call frame, evaluation that does nothing.
class FuzzHost final : public ITelnetDebuggerHost
{
  public:
    CCodeBlock* FirstListedCodeBlock() override { return Handle(); }
    CCodeBlock* NextListedCodeBlock(CCodeBlock*) override { return nullptr; }
    const char* GetCodeBlockName(CCodeBlock*) override { return gStringTable->Intern("a.spt"); }
    CCodeBlock* FindCodeBlock(const char* internedName) override
    {
        return internedName == gStringTable->Intern("a.spt") ? Handle() : nullptr;
    }
    void SetBreakpoint(CCodeBlock*, RHXi32) override {}
    void ClearBreakpoint(CCodeBlock*, RHXi32) override {}
    void SetAllBreakpoints(CCodeBlock*) override {}
    void ClearAllBreakpoints(CCodeBlock*) override {}
    void GetBreakList(CCodeBlock*, const RHXi32*& values, RHXu32& count) override
    {
        static const RHXi32 kList[] = {9, 3, 7};
        values = kList;
        count = 3;
    }
    RHXi32 GetCallDepth() override { return 1; }
    bool GetCallFrame(RHXi32 index, const char*& file, RHXi32& line, const char*& function) override
    {
        file = "a.spt";
        line = 5;
        function = nullptr;
        return index == 0;
    }
    const char* Evaluate(const char*) override { return ""; }

  private:
    CCodeBlock* Handle() { return reinterpret_cast<CCodeBlock*>(&m_block); }
    int m_block = 0;
};

bool StartConsole()
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool started = StartConsole();
    (void)started;
    static FuzzHost host;
    TelnetFuzzSockets sockets(data, size);
    SetTelnetSockets(&sockets);
    CTelnetDebugger::SetHost(&host);
    CTelnetDebugger::Create();
    CTelnetDebugger* debugger = CTelnetDebugger::Get();
    debugger->SetParameters(24, "pw");
    for (int pass = 0; pass < 10000 && !sockets.Exhausted(); ++pass)
    {
        debugger->Process();
        // The script reaches a marked line and returns from a call; a stop reads commands until
        // a run command or the end of the input.
        debugger->ExecutionStopped(reinterpret_cast<CCodeBlock*>(&host), 5);
        debugger->CheckStepOut();
    }
    debugger->Process();
    CTelnetDebugger::Destroy();
    CTelnetDebugger::SetHost(nullptr);
    SetTelnetSockets(nullptr);
    return 0;
}
