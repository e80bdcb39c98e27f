// The telnet script debugger: login, the command protocol, breakpoints and stepping.
#include "Script/Telnet/TelnetDebugger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "Common/StringTable.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Telnet/TelnetConsoleSockets.h"
#include "Script/Telnet/TelnetDebuggerHost.h"

namespace
{
CTelnetDebugger* gDebugger = nullptr;
ITelnetDebuggerHost* gHost = nullptr;

constexpr char kRunning[] = "RUNNING\r\n";
constexpr char kNoName[] = "N/A";
// Words and remainders read from a command fit the input buffer.
constexpr std::size_t kFieldSize = CTelnetDebugger::kInputSize;

RHXu32 AddressWord(const NetAddress& address)
{
    return (static_cast<RHXu32>(address.netNum[0]) << 24) | (static_cast<RHXu32>(address.netNum[1]) << 16) |
           (static_cast<RHXu32>(address.netNum[2]) << 8) | address.netNum[3];
}

// A text read as a boolean: "true" in any case, or a non-zero number.
bool TextIsTrue(const char* text)
{
    return strcasecmp(text, "true") == 0 || std::atof(text) != 0.0;
}

const char* InternName(const char* name)
{
    return gStringTable != nullptr ? gStringTable->Intern(name) : nullptr;
}

const char* NameOrNone(const char* name)
{
    return (name == nullptr || name[0] == '\0') ? kNoName : name;
}

// What the debugger does without the interpreter's hooks: nothing is listed, there are no frames,
// and text is evaluated by the console front end.
const char* EvaluateText(const char* text)
{
    return gHost != nullptr ? gHost->Evaluate(text) : Con::evaluate(text);
}
} // namespace

CTelnetDebugger::CTelnetDebugger()
{
    std::memset(&m_postEvent, 0, sizeof(m_postEvent));
    m_postEvent.header.type = GameEventConsole;
    m_postEvent.header.size = kConsoleLineHeaderSize;
}

CTelnetDebugger::~CTelnetDebugger()
{
    RemoveAllBreakpoints();
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets != nullptr)
    {
        if (m_listenSocket != -1)
            sockets->Close(m_listenSocket);
        if (m_debugSocket != -1)
            sockets->Close(m_debugSocket);
    }
}

void CTelnetDebugger::Create()
{
    if (gDebugger != nullptr)
        return;
    gDebugger = new CTelnetDebugger();
    // The interpreter is the host unless one was set beforehand.
    if (gHost == nullptr)
        gHost = &CTelnetDebuggerHost::Instance();
    CTelnetDebuggerHost::InstallHooks();
    Con::addVoidFunction("dbgSetParameters", SetParametersCallback, "dbgSetParameters(nPort,pass);", 3, 3);
    Con::addConsumer(OutputConsumer);
}

void CTelnetDebugger::Destroy()
{
    if (gDebugger == nullptr)
        return;
    Con::removeConsumer(OutputConsumer);
    CTelnetDebuggerHost::RemoveHooks();
    delete gDebugger;
    gDebugger = nullptr;
    if (gHost == &CTelnetDebuggerHost::Instance())
        gHost = nullptr;
}

CTelnetDebugger* CTelnetDebugger::Get()
{
    return gDebugger;
}

void CTelnetDebugger::SetHost(ITelnetDebuggerHost* host)
{
    gHost = host;
}

void CTelnetDebugger::SetParametersCallback(CObjectBase*, RHXi32, const char** argv)
{
    if (gDebugger != nullptr)
        gDebugger->SetParameters(std::atoi(argv[1]), argv[2]);
}

void CTelnetDebugger::SetParameters(RHXi32 port, const char* password)
{
    if (port == m_port)
        return;
    CopyTelnetPassword(m_password, password);
    m_listenSocket = ReopenTelnetListener(m_listenSocket, m_port, port, m_password[0] != '\0');
}

void CTelnetDebugger::OutputConsumer(RHXi32, const char* text)
{
    if (gDebugger == nullptr || gDebugger->m_state != kConnected)
        return;
    std::string line = "COUT ";
    line += text;
    line += "\r\n";
    gDebugger->SendBytes(line.data(), static_cast<RHXi32>(line.size()));
}

void CTelnetDebugger::SendBytes(const char* bytes, RHXi32 length)
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets != nullptr && m_debugSocket != -1 && length > 0)
        sockets->Send(m_debugSocket, bytes, length);
}

void CTelnetDebugger::Send(const char* text)
{
    SendBytes(text, static_cast<RHXi32>(std::strlen(text)));
}

void CTelnetDebugger::Disconnect()
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets != nullptr && m_debugSocket != -1)
        sockets->Close(m_debugSocket);
    m_debugSocket = -1;
    m_state = kNotConnected;
    m_curPos = 0;
}

void CTelnetDebugger::Process()
{
    ITelnetSockets* sockets = GetTelnetSockets();
    if (sockets == nullptr)
        return;
    if (m_listenSocket != -1)
    {
        NetAddress peer{};
        const RHXi32 socket = sockets->Accept(m_listenSocket, peer);
        if (socket != -1)
        {
            if (m_debugSocket == -1)
            {
                Con::printf("Debugger connection from %i.%i.%i.%i", peer.netNum[0], peer.netNum[1], peer.netNum[2],
                            peer.netNum[3]);
                m_debugSocket = socket;
                m_state = kPasswordTry;
                m_curPos = 0;
                m_clientAddress = AddressWord(peer);
                const RHXu32 now = TelnetNow();
                m_lastInput = now;
                m_readAllowedFrom = m_guard.ReadAllowedFrom(m_clientAddress, now);
                m_delayed = m_readAllowedFrom != now;
            }
            else
                sockets->Close(socket);
        }
    }
    if (m_debugSocket == -1)
        return;
    if (TelnetClientIdleTooLong(m_state == kConnected, m_lastInput, TelnetNow()))
    {
        Con::printf("Debugger connection closed: idle too long");
        Disconnect();
        RemoveAllBreakpoints();
        return;
    }
    if (m_delayed)
    {
        if (TelnetTimeIsAfter(m_readAllowedFrom, TelnetNow()))
            return;
        m_delayed = false;
    }
    ProcessInput();
    if (m_debugSocket == -1)
        RemoveAllBreakpoints();
}

bool CTelnetDebugger::ProcessInput()
{
    ITelnetSockets* sockets = GetTelnetSockets();
    for (;;)
    {
        // Look for a complete command in what has arrived.
        RHXi32 start = 0;
        for (RHXi32 i = 0; i < m_curPos; ++i)
        {
            if (m_lineBuffer[i] == '\0')
                m_lineBuffer[i] = '_';
            const bool lineEnd = m_lineBuffer[i] == '\r' || m_lineBuffer[i] == '\n';
            if (lineEnd && i == start)
            {
                ++start; // line ends before any command text are dropped
                continue;
            }
            if (!lineEnd)
                continue;
            char command[kInputSize + 1];
            const RHXi32 length = i - start;
            std::memcpy(command, m_lineBuffer + start, static_cast<std::size_t>(length));
            command[length] = '\n';
            command[length + 1] = '\0';
            const RHXi32 rest = m_curPos - i - 1;
            std::memmove(m_lineBuffer, m_lineBuffer + i + 1, static_cast<std::size_t>(rest));
            m_curPos = rest;
            HandleCommand(command);
            return true;
        }
        if (start > 0)
        {
            std::memmove(m_lineBuffer, m_lineBuffer + start, static_cast<std::size_t>(m_curPos - start));
            m_curPos -= start;
        }

        if (m_curPos >= kInputSize)
        {
            Disconnect();
            return false;
        }
        RHXi32 count = 0;
        const TelnetSocketResult result =
            sockets->Receive(m_debugSocket, m_lineBuffer + m_curPos, kInputSize - m_curPos, count);
        if (result == TelnetSocketWouldBlock)
            return false;
        if (result != TelnetSocketOk || count <= 0)
        {
            Disconnect();
            return false;
        }
        m_curPos += count;
        m_lastInput = TelnetNow();
    }
}

void CTelnetDebugger::HandlePassword(char* command)
{
    command[std::strlen(command) - 1] = '\0'; // the line feed
    if (TelnetPasswordMatches(command, m_password))
    {
        m_guard.RecordSuccess(m_clientAddress);
        Send("PASS Connected.\r\n");
        m_state = kConnected;
        return;
    }
    m_guard.RecordFailure(m_clientAddress, TelnetNow());
    Send("PASS WrongPassword.\r\n");
    Disconnect();
}

void CTelnetDebugger::HandleCommand(char* command)
{
    if (m_state == kPasswordTry)
    {
        HandlePassword(command);
        return;
    }
    if (m_state != kConnected)
        return;

    std::string word(kFieldSize, '\0');
    std::string rest(kFieldSize, '\0');
    std::string flag(kFieldSize, '\0');
    RHXi32 line = 0;
    RHXi32 passCount = 0;

    if (std::sscanf(command, "CEVAL %2047[^\n]", rest.data()) == 1)
    {
        // Runs as a console line; longer text is cut to what the record holds.
        std::strncpy(m_postEvent.data, rest.c_str(), kMaxConsoleLine);
        m_postEvent.data[kMaxConsoleLine] = '\0';
        m_postEvent.header.size = static_cast<RHXu16>(std::strlen(m_postEvent.data) + kConsoleLineHeaderSize + 1);
        DispatchGameEvent(&m_postEvent.header);
    }
    else if (std::sscanf(command, "BRKVARSET %2047s %d %2047[^\n]", word.data(), &line, rest.data()) == 3)
        Send("addVariableBreakpoint\r\n");
    else if (std::sscanf(command, "BRKVARCLR %2047s", word.data()) == 1)
        Send("removeVariableBreakpoint\r\n");
    else if (std::sscanf(command, "BRKSET %2047s %d %2047s %d %2047[^\n]", word.data(), &line, flag.data(), &passCount,
                         rest.data()) == 5)
        AddBreakpoint(word.c_str(), line, TextIsTrue(flag.c_str()), passCount, rest.c_str());
    else if (std::sscanf(command, "BRKCLR %2047s %d", word.data(), &line) == 2)
        RemoveBreakpoint(word.c_str(), line);
    else if (std::strcmp(command, "BRKCLRALL\n") == 0)
        RemoveAllBreakpoints();
    else if (std::strcmp(command, "CONTINUE\n") == 0)
    {
        m_stepIn = false;
        m_programStopped = false;
        m_stepOutDepth = -1;
        Send(kRunning);
    }
    else if (std::strcmp(command, "STEPIN\n") == 0)
    {
        SetBreaksOnListedBlocks();
        m_stepIn = true;
        m_stepOutDepth = -1;
        m_programStopped = false;
        Send(kRunning);
    }
    else if (std::strcmp(command, "STEPOVER\n") == 0)
    {
        m_stepIn = false;
        m_programStopped = false;
        m_stepOutDepth = gHost != nullptr ? gHost->GetCallDepth() : 0;
        Send(kRunning);
    }
    else if (std::strcmp(command, "STEPOUT\n") == 0)
    {
        m_stepIn = false;
        m_programStopped = false;
        m_stepOutDepth = (gHost != nullptr ? gHost->GetCallDepth() : 0) - 1;
        Send(kRunning);
    }
    else if (std::sscanf(command, "EVAL %2047s %d %2047[^\n]", word.data(), &line, rest.data()) == 3)
    {
        char reply[kReplySize];
        Evaluate(rest.c_str(), reply, sizeof(reply), word.c_str());
        Send(reply);
    }
    else if (std::strcmp(command, "FILELIST\n") == 0)
        ReplyFileList();
    else if (std::sscanf(command, "BREAKLIST %2047s", word.data()) == 1)
        ReplyBreakList(word.c_str());
    else
        Send("DBGERR Invalid command!\r\n");
}

void CTelnetDebugger::Evaluate(const char* expression, char* reply, RHXi32 size, const char* tag)
{
    char text[Con::kEvaluateFormattedSize];
    std::snprintf(text, sizeof(text), "$dbgResult = %s;", expression);
    EvaluateText(text);
    const char* value = Con::getVariable("$dbgResult");
    std::snprintf(reply, static_cast<std::size_t>(size), "EVALOUT %s %s\r\n", tag, value[0] != '\0' ? value : "\"\"");
}

bool CTelnetDebugger::EvaluateCondition(const char* condition)
{
    char text[Con::kEvaluateFormattedSize];
    std::snprintf(text, sizeof(text), "$dbgResult = %s;", condition);
    EvaluateText(text);
    return Con::getBoolVariable("$dbgResult", false);
}

void CTelnetDebugger::ReplyFileList()
{
    std::string reply = "FILELISTOUT ";
    bool first = true;
    if (gHost != nullptr)
    {
        for (CCodeBlock* block = gHost->FirstListedCodeBlock(); block != nullptr;
             block = gHost->NextListedCodeBlock(block))
        {
            if (!first)
                reply += ' ';
            reply += NameOrNone(gHost->GetCodeBlockName(block));
            first = false;
        }
    }
    reply += "\r\n";
    SendBytes(reply.data(), static_cast<RHXi32>(reply.size()));
}

void CTelnetDebugger::ReplyBreakList(const char* fileName)
{
    const char* interned = InternName(fileName);
    CCodeBlock* block = (gHost != nullptr && interned != nullptr) ? gHost->FindCodeBlock(interned) : nullptr;
    if (block == nullptr)
    {
        Send("DBGERR No Such file!");
        return;
    }
    const RHXi32* values = nullptr;
    RHXu32 count = 0;
    gHost->GetBreakList(block, values, count);
    char number[64];
    std::snprintf(number, sizeof(number), " %d", static_cast<RHXi32>(count / 2));
    std::string reply = std::string("BREAKLISTOUT ") + fileName + number;
    for (RHXu32 i = 0; i + 1 < count; i += 2)
    {
        std::snprintf(number, sizeof(number), " %d %d", values[i], values[i + 1]);
        reply += number;
    }
    reply += "\r\n";
    SendBytes(reply.data(), static_cast<RHXi32>(reply.size()));
}

DebuggerBreakpoint* CTelnetDebugger::FindBreakpoint(const char* internedName, RHXi32 line)
{
    for (DebuggerBreakpoint* breakpoint = m_breakpoints; breakpoint != nullptr; breakpoint = breakpoint->next)
    {
        if (breakpoint->lineNumber == line && gHost != nullptr &&
            gHost->GetCodeBlockName(breakpoint->code) == internedName)
            return breakpoint;
    }
    return nullptr;
}

void CTelnetDebugger::AddBreakpoint(const char* fileName, RHXi32 line, bool clear, RHXi32 passCount,
                                    const char* condition)
{
    const char* interned = InternName(fileName);
    if (interned == nullptr || gHost == nullptr)
        return;
    if (DebuggerBreakpoint* existing = FindBreakpoint(interned, line))
    {
        std::free(existing->testExpression);
        existing->testExpression = strdup(condition);
        existing->passCount = passCount;
        existing->clearOnHit = clear;
        existing->curCount = 0;
        return;
    }
    CCodeBlock* block = gHost->FindCodeBlock(interned);
    if (block == nullptr)
        return; // a file that is not loaded: ignored
    gHost->SetBreakpoint(block, line);
    m_breakpoints = new DebuggerBreakpoint{block, line, passCount, 0, strdup(condition), clear, m_breakpoints};
}

void CTelnetDebugger::FreeBreakpoint(DebuggerBreakpoint* breakpoint)
{
    if (gHost != nullptr)
        gHost->ClearBreakpoint(breakpoint->code, breakpoint->lineNumber);
    std::free(breakpoint->testExpression);
    delete breakpoint;
}

void CTelnetDebugger::RemoveBreakpoint(const char* fileName, RHXi32 line)
{
    const char* interned = InternName(fileName);
    for (DebuggerBreakpoint** link = &m_breakpoints; *link != nullptr; link = &(*link)->next)
    {
        DebuggerBreakpoint* breakpoint = *link;
        if (breakpoint->lineNumber == line && gHost != nullptr && gHost->GetCodeBlockName(breakpoint->code) == interned)
        {
            *link = breakpoint->next;
            FreeBreakpoint(breakpoint);
            return;
        }
    }
}

void CTelnetDebugger::RemoveAllBreakpoints()
{
    while (m_breakpoints != nullptr)
    {
        DebuggerBreakpoint* breakpoint = m_breakpoints;
        m_breakpoints = breakpoint->next;
        FreeBreakpoint(breakpoint);
    }
}

void CTelnetDebugger::SetBreaksOnListedBlocks()
{
    if (gHost == nullptr)
        return;
    for (CCodeBlock* block = gHost->FirstListedCodeBlock(); block != nullptr; block = gHost->NextListedCodeBlock(block))
        gHost->SetAllBreakpoints(block);
}

void CTelnetDebugger::ExecutionStopped(CCodeBlock* code, RHXi32 lineNumber)
{
    if (m_programStopped || gHost == nullptr)
        return;
    if (m_stepIn)
    {
        for (CCodeBlock* block = gHost->FirstListedCodeBlock(); block != nullptr;
             block = gHost->NextListedCodeBlock(block))
            gHost->ClearAllBreakpoints(block);
        for (DebuggerBreakpoint* breakpoint = m_breakpoints; breakpoint != nullptr; breakpoint = breakpoint->next)
            gHost->SetBreakpoint(breakpoint->code, breakpoint->lineNumber);
        BreakProcess();
        return;
    }
    DebuggerBreakpoint* breakpoint = FindBreakpoint(gHost->GetCodeBlockName(code), lineNumber);
    if (breakpoint == nullptr)
        return;
    m_programStopped = true;
    if (EvaluateCondition(breakpoint->testExpression))
    {
        ++breakpoint->curCount;
        if (breakpoint->curCount >= breakpoint->passCount)
        {
            breakpoint->curCount = 0;
            if (breakpoint->clearOnHit)
                RemoveBreakpoint(gHost->GetCodeBlockName(code), lineNumber);
            BreakProcess();
        }
    }
    m_programStopped = false;
}

void CTelnetDebugger::BreakProcess()
{
    m_programStopped = true;
    std::string message = "BREAK";
    const char* fileName = nullptr;
    const char* functionName = nullptr;
    RHXi32 line = 0;
    char number[32];
    for (RHXi32 frame = 0; gHost->GetCallFrame(frame, fileName, line, functionName); ++frame)
    {
        std::snprintf(number, sizeof(number), " %d ", line);
        message += ' ';
        message += NameOrNone(fileName);
        message += number;
        message += NameOrNone(functionName);
    }
    message += "\r\n";
    SendBytes(message.data(), static_cast<RHXi32>(message.size()));

    // The whole program waits here until a run command or the loss of the client.
    while (m_programStopped && m_debugSocket != -1)
    {
        if (!ProcessInput())
            SleepMs(1);
    }
    if (m_debugSocket == -1)
    {
        m_programStopped = false;
        RemoveAllBreakpoints();
        m_stepIn = false;
        m_stepOutDepth = -1;
    }
}

void CTelnetDebugger::CheckStepOut()
{
    if (m_state == kNotConnected || gHost == nullptr)
        return;
    if (m_stepOutDepth == gHost->GetCallDepth())
    {
        SetBreaksOnListedBlocks();
        m_stepIn = true;
    }
}
