// The telnet script debugger: one remote client logs in with a password and then sets conditional
// breakpoints in script files, steps, sees the call stack, evaluates expressions, runs script text
// and receives console output, over a line protocol of upper-case commands. While the program is
// stopped at a breakpoint it waits inside the debugger. Main thread only.
#pragma once

#include "Common/Types.h"
#include "Platform/GameEvent.h"
#include "Script/Telnet/TelnetConsoleGuard.h"

class CCodeBlock;
class CObjectBase;

// What the debugger needs of the interpreter: the listed code blocks with their breakpoint marks
// and break lists, the call frames, and the evaluation of script text. The interpreter registers
// its implementation; code blocks are handles the debugger never looks into.
class ITelnetDebuggerHost
{
  public:
    virtual ~ITelnetDebuggerHost() = default;
    // The listed code blocks in list order (most recent first); null ends the list.
    virtual CCodeBlock* FirstListedCodeBlock() = 0;
    virtual CCodeBlock* NextListedCodeBlock(CCodeBlock* block) = 0;
    // The block's interned file name, or null.
    virtual const char* GetCodeBlockName(CCodeBlock* block) = 0;
    // The listed block of an interned file name (compared by address), or null.
    virtual CCodeBlock* FindCodeBlock(const char* internedName) = 0;
    // Marks and unmarks the first line-break pair of the line, or every pair.
    virtual void SetBreakpoint(CCodeBlock* block, RHXi32 line) = 0;
    virtual void ClearBreakpoint(CCodeBlock* block, RHXi32 line) = 0;
    virtual void SetAllBreakpoints(CCodeBlock* block) = 0;
    virtual void ClearAllBreakpoints(CCodeBlock* block) = 0;
    // The block's break list: gap and run values in order.
    virtual void GetBreakList(CCodeBlock* block, const RHXi32*& values, RHXu32& count) = 0;
    // The number of script call frames.
    virtual RHXi32 GetCallDepth() = 0;
    // Frame 0 is the innermost: its block's file name, the line of its current position and its
    // function name (null when missing). False past the outermost frame.
    virtual bool GetCallFrame(RHXi32 index, const char*& fileName, RHXi32& line, const char*& functionName) = 0;
    // Compiles and runs script text (Con::evaluate) and returns its result.
    virtual const char* Evaluate(const char* text) = 0;
};

struct DebuggerBreakpoint
{
    CCodeBlock* code;
    RHXi32 lineNumber;
    RHXi32 passCount;
    RHXi32 curCount;
    char* testExpression; // owned
    bool clearOnHit;
    DebuggerBreakpoint* next;
};

class CTelnetDebugger
{
  public:
    // Connection states.
    static constexpr RHXi32 kNotConnected = 0;
    static constexpr RHXi32 kPasswordTry = 1;
    static constexpr RHXi32 kConnected = 2;
    // The input buffer; a client that fills it without ending a command is closed.
    static constexpr RHXi32 kInputSize = 2048;
    // The EVAL reply is formatted into this many bytes.
    static constexpr RHXi32 kReplySize = 2048;

    // Makes the one debugger: registers dbgSetParameters and its output consumer. Not listening
    // until dbgSetParameters is called.
    static void Create();
    // Removes every breakpoint, closes the sockets and frees the debugger.
    static void Destroy();
    // The debugger, or null; the interpreter calls it only while it exists.
    static CTelnetDebugger* Get();
    // The interpreter's hooks; without a host nothing is listed and evaluation goes to
    // Con::evaluate.
    static void SetHost(ITelnetDebuggerHost* host);

    // Moves the listener (0 or -1: stop listening); the current port changes nothing, the
    // password included. No listener while the password is empty.
    void SetParameters(RHXi32 port, const char* password);
    // Accepts at most one connection (a second client is closed at once), closes a client idle too
    // long (see TelnetClientIdleTooLong) and runs one input step.
    void Process();

    // Interpreter hook: a marked line of a function body is about to run.
    virtual void ExecutionStopped(CCodeBlock* code, RHXi32 lineNumber);
    // Interpreter hook: a call instruction has returned.
    void CheckStepOut();

    bool IsListening() const { return m_listenSocket != -1; }
    bool IsStopped() const { return m_programStopped; }
    RHXi32 GetState() const { return m_state; }
    const DebuggerBreakpoint* GetBreakpoints() const { return m_breakpoints; }

  protected:
    CTelnetDebugger();
    virtual ~CTelnetDebugger();

  private:
    static void OutputConsumer(RHXi32 level, const char* text);
    static void SetParametersCallback(CObjectBase* object, RHXi32 argc, const char** argv);

    // Reads at most one command and handles it; true when a command was handled.
    bool ProcessInput();
    void HandleCommand(char* command);
    void HandlePassword(char* command);
    void Send(const char* text);
    void SendBytes(const char* bytes, RHXi32 length);
    void Disconnect();
    void BreakProcess();

    void AddBreakpoint(const char* fileName, RHXi32 line, bool clear, RHXi32 passCount, const char* condition);
    void RemoveBreakpoint(const char* fileName, RHXi32 line);
    void RemoveAllBreakpoints();
    DebuggerBreakpoint* FindBreakpoint(const char* internedName, RHXi32 line);
    void FreeBreakpoint(DebuggerBreakpoint* breakpoint);
    void SetBreaksOnListedBlocks();
    void Evaluate(const char* expression, char* reply, RHXi32 size, const char* tag);
    void ReplyFileList();
    void ReplyBreakList(const char* fileName);
    bool EvaluateCondition(const char* condition);

    RHXi32 m_port = -1;
    RHXi32 m_listenSocket = -1;
    RHXi32 m_debugSocket = -1;
    char m_password[kMaxTelnetPassword + 1] = {};
    RHXi32 m_state = kNotConnected;
    char m_lineBuffer[kInputSize] = {};
    RHXi32 m_curPos = 0;
    DebuggerBreakpoint* m_breakpoints = nullptr;
    bool m_programStopped = false;
    bool m_stepIn = false;
    RHXi32 m_stepOutDepth = -1; // the call depth at which stepping over or out stops

    RHXu32 m_clientAddress = 0;
    RHXu32 m_readAllowedFrom = 0;
    RHXu32 m_lastInput = 0; // when the client connected or last sent bytes (ms)
    bool m_delayed = false;
    CTelnetLoginGuard m_guard;
    ConsoleLineEvent m_postEvent;
};
