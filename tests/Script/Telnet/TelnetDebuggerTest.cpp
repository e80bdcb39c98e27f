// Telnet script debugger: login, the command protocol, breakpoints, stepping and evaluation,
// against a double of the interpreter's hooks.
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "ConsoleTestSupport.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Telnet/TelnetDebugger.h"
#include "TelnetTestSockets.h"

using TelnetTest::Client;

namespace
{
// A listed code block of the double: its name, break list and marked lines.
struct FakeBlock
{
    const char* name;
    std::vector<RHXi32> breakList;
    std::set<RHXi32> marked;
    bool allMarked = false;
};

struct FakeFrame
{
    const char* file;
    RHXi32 line;
    const char* function;
};

// The interpreter as the debugger sees it. Evaluation understands "$dbgResult = <expr>;" with
// <expr> a sum of two integers, a global variable, "" or a literal word.
class FakeHost final : public ITelnetDebuggerHost
{
  public:
    std::vector<std::unique_ptr<FakeBlock>> blocks;
    std::vector<FakeFrame> frames;
    std::vector<std::string> evaluated;

    FakeBlock* Add(const char* name, std::vector<RHXi32> breakList)
    {
        blocks.push_back(std::make_unique<FakeBlock>());
        blocks.back()->name = gStringTable->Intern(name);
        blocks.back()->breakList = std::move(breakList);
        return blocks.back().get();
    }
    static CCodeBlock* Handle(FakeBlock* block) { return reinterpret_cast<CCodeBlock*>(block); }
    static FakeBlock* Block(CCodeBlock* handle) { return reinterpret_cast<FakeBlock*>(handle); }

    CCodeBlock* FirstListedCodeBlock() override { return blocks.empty() ? nullptr : Handle(blocks[0].get()); }
    CCodeBlock* NextListedCodeBlock(CCodeBlock* block) override
    {
        for (std::size_t i = 0; i + 1 < blocks.size(); ++i)
            if (Handle(blocks[i].get()) == block)
                return Handle(blocks[i + 1].get());
        return nullptr;
    }
    const char* GetCodeBlockName(CCodeBlock* block) override { return Block(block)->name; }
    CCodeBlock* FindCodeBlock(const char* internedName) override
    {
        for (auto& block : blocks)
            if (block->name == internedName)
                return Handle(block.get());
        return nullptr;
    }
    void SetBreakpoint(CCodeBlock* block, RHXi32 line) override { Block(block)->marked.insert(line); }
    void ClearBreakpoint(CCodeBlock* block, RHXi32 line) override { Block(block)->marked.erase(line); }
    void SetAllBreakpoints(CCodeBlock* block) override { Block(block)->allMarked = true; }
    void ClearAllBreakpoints(CCodeBlock* block) override
    {
        Block(block)->allMarked = false;
        Block(block)->marked.clear();
    }
    void GetBreakList(CCodeBlock* block, const RHXi32*& values, RHXu32& count) override
    {
        values = Block(block)->breakList.data();
        count = static_cast<RHXu32>(Block(block)->breakList.size());
    }
    RHXi32 GetCallDepth() override { return static_cast<RHXi32>(frames.size()); }
    bool GetCallFrame(RHXi32 index, const char*& file, RHXi32& line, const char*& function) override
    {
        if (index < 0 || index >= static_cast<RHXi32>(frames.size()))
            return false;
        file = frames[static_cast<std::size_t>(index)].file;
        line = frames[static_cast<std::size_t>(index)].line;
        function = frames[static_cast<std::size_t>(index)].function;
        return true;
    }
    const char* Evaluate(const char* text) override
    {
        evaluated.emplace_back(text);
        std::string expression = text;
        const std::string prefix = "$dbgResult = ";
        if (expression.rfind(prefix, 0) != 0 || expression.back() != ';')
            return "";
        expression = expression.substr(prefix.size(), expression.size() - prefix.size() - 1);
        std::string value;
        const std::size_t plus = expression.find('+');
        if (plus != std::string::npos)
            value = std::to_string(std::atoi(expression.substr(0, plus).c_str()) +
                                   std::atoi(expression.substr(plus + 1).c_str()));
        else if (!expression.empty() && expression[0] == '$')
            value = Con::getVariable(expression.c_str());
        else if (expression != "\"\"")
            value = expression;
        Con::setVariable("$dbgResult", value.c_str());
        return "";
    }
};

class TelnetDebuggerTest : public ConsoleTest::ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        SetTelnetSockets(&m_sockets);
        CTelnetDebugger::SetHost(&m_host);
        CTelnetDebugger::Create();
        m_port = TelnetTest::FreePort();
        m_a = m_host.Add("Client/a.spt", {9, 3, 7, 2});
        m_b = m_host.Add("Client/b.spt", {0, 1});
    }
    void TearDown() override
    {
        CTelnetDebugger::Destroy();
        CTelnetDebugger::SetHost(nullptr);
        SetTelnetSockets(nullptr);
        ConsoleFixture::TearDown();
    }
    static CTelnetDebugger* Debugger() { return CTelnetDebugger::Get(); }
    static void Pump() { CTelnetDebugger::Get()->Process(); }
    void Listen(const char* password = "pw")
    {
        const std::string port = std::to_string(m_port);
        const char* argv[] = {"dbgSetParameters", port.c_str(), password};
        Con::executeGlobal(3, argv);
    }
    // A client that has logged in.
    std::unique_ptr<Client> LogIn()
    {
        auto client = std::make_unique<Client>(m_port);
        EXPECT_TRUE(client->Connected());
        client->Send("pw\r\n");
        EXPECT_EQ(client->ReadUntilEnds("PASS Connected.\r\n", Pump), "PASS Connected.\r\n");
        return client;
    }
    // Sends a command and returns the reply that ends as expected.
    std::string Command(Client& client, const std::string& command, const std::string& replyEnd)
    {
        client.Send(command);
        return client.ReadUntilEnds(replyEnd, Pump);
    }

    TelnetTest::LoopbackSockets m_sockets;
    FakeHost m_host;
    FakeBlock* m_a = nullptr;
    FakeBlock* m_b = nullptr;
    RHXi32 m_port = 0;
};
} // namespace

TEST_F(TelnetDebuggerTest, sessionSetsBreakpointStopsEvaluatesStepsAndContinues)
{
    Listen();
    auto client = LogIn();
    EXPECT_EQ(Command(*client, "FILELIST\n", "\r\n"), "FILELISTOUT Client/a.spt Client/b.spt\r\n");
    EXPECT_EQ(Command(*client, "BREAKLIST Client/a.spt\n", "\r\n"), "BREAKLISTOUT Client/a.spt 2 9 3 7 2\r\n");

    // A breakpoint with the condition true stops at once; frames innermost first.
    client->Send("BRKSET Client/a.spt 12 false 0 true\n");
    client->ReadFor(30, Pump);
    EXPECT_EQ(m_a->marked, (std::set<RHXi32>{12}));
    m_host.frames = {{m_a->name, 12, "onClick"}, {m_b->name, 3, nullptr}, {"", 1, ""}};

    // What the client sends while the program is stopped is handled inside the stop.
    client->Send("EVAL 7 0 1+2\nEVAL 8 0 \"\"\nSTEPOVER\n");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 12);
    EXPECT_FALSE(Debugger()->IsStopped());
    EXPECT_EQ(client->ReadUntilEnds("RUNNING\r\n", Pump),
              "BREAK Client/a.spt 12 onClick Client/b.spt 3 N/A N/A 1 N/A\r\n"
              "EVALOUT 7 3\r\n"
              "EVALOUT 8 \"\"\r\n"
              "RUNNING\r\n");
    EXPECT_EQ(m_host.evaluated[0], "$dbgResult = true;");
    EXPECT_EQ(m_host.evaluated[1], "$dbgResult = 1+2;");

    // Stepping over: a return to a deeper frame does nothing; at the depth of the stop every
    // listed block is marked and the next marked line stops.
    m_host.frames.push_back({m_b->name, 4, "inner"});
    Debugger()->CheckStepOut();
    EXPECT_FALSE(m_a->allMarked);
    m_host.frames.pop_back();
    Debugger()->CheckStepOut();
    EXPECT_TRUE(m_a->allMarked && m_b->allMarked);

    // The step stops at any line; the marks go back to the breakpoints alone.
    client->Send("STEPOUT\n");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_b), 7);
    EXPECT_EQ(client->ReadUntilEnds("RUNNING\r\n", Pump),
              "BREAK Client/a.spt 12 onClick Client/b.spt 3 N/A N/A 1 N/A\r\nRUNNING\r\n");
    EXPECT_FALSE(m_a->allMarked || m_b->allMarked);
    EXPECT_EQ(m_a->marked, (std::set<RHXi32>{12}));
    EXPECT_TRUE(m_b->marked.empty());

    // Stepping out stops when the call depth falls below the stop's.
    m_host.frames.pop_back();
    Debugger()->CheckStepOut();
    EXPECT_TRUE(m_a->allMarked);
    client->Send("STEPIN\n");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_b), 2);
    EXPECT_EQ(client->ReadUntilEnds("RUNNING\r\n", Pump),
              "BREAK Client/a.spt 12 onClick Client/b.spt 3 N/A\r\nRUNNING\r\n");
    EXPECT_TRUE(m_a->allMarked && m_b->allMarked); // step-in marks every listed block again

    // Continue ends stepping: the next stop is the breakpoint's, not any line's.
    client->Send("CONTINUE\n");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_b), 5);
    EXPECT_EQ(client->ReadUntilEnds("RUNNING\r\n", Pump),
              "BREAK Client/a.spt 12 onClick Client/b.spt 3 N/A\r\nRUNNING\r\n");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_b), 5);
    EXPECT_EQ(client->ReadFor(30, Pump), "");
}

TEST_F(TelnetDebuggerTest, passCountConditionAndClearFlag)
{
    Listen();
    auto client = LogIn();
    Con::setVariable("$go", "1");
    client->Send("BRKSET Client/a.spt 20 true 3 $go\n");
    client->ReadFor(30, Pump);
    ASSERT_NE(Debugger()->GetBreakpoints(), nullptr);

    // Hits whose condition is false do not count.
    Con::setVariable("$go", "0");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 20);
    Con::setVariable("$go", "1");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 20);
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 20);
    EXPECT_EQ(client->ReadFor(30, Pump), "");
    // Another line of the file is no breakpoint.
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 21);
    EXPECT_EQ(client->ReadFor(30, Pump), "");

    // The third true hit stops, and the clear flag removes the breakpoint and its mark.
    client->Send("CONTINUE\n");
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 20);
    EXPECT_EQ(client->ReadUntilEnds("RUNNING\r\n", Pump), "BREAK\r\nRUNNING\r\n");
    EXPECT_EQ(Debugger()->GetBreakpoints(), nullptr);
    EXPECT_TRUE(m_a->marked.empty());
}

TEST_F(TelnetDebuggerTest, breakpointCommandsAddUpdateAndRemove)
{
    Listen();
    auto client = LogIn();
    client->Send("BRKSET Client/a.spt 5 false 2 $x\nBRKSET Client/b.spt 6 1 0 true\nBRKSET Client/none.spt 1 0 0 "
                 "true\n");
    client->ReadFor(30, Pump);
    int count = 0;
    for (const DebuggerBreakpoint* b = Debugger()->GetBreakpoints(); b != nullptr; b = b->next)
        ++count;
    EXPECT_EQ(count, 2); // the file that is not loaded is ignored
    // The newest is first; setting it again updates it in place.
    client->Send("BRKSET Client/b.spt 6 false 4 $y\n");
    client->ReadFor(30, Pump);
    const DebuggerBreakpoint* first = Debugger()->GetBreakpoints();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->lineNumber, 6);
    EXPECT_EQ(first->passCount, 4);
    EXPECT_FALSE(first->clearOnHit);
    EXPECT_STREQ(first->testExpression, "$y");
    EXPECT_EQ(first->next->lineNumber, 5);

    client->Send("BRKCLR Client/a.spt 5\n");
    client->ReadFor(30, Pump);
    EXPECT_TRUE(m_a->marked.empty());
    EXPECT_EQ(m_b->marked, (std::set<RHXi32>{6}));
    client->Send("BRKCLRALL\n");
    client->ReadFor(30, Pump);
    EXPECT_EQ(Debugger()->GetBreakpoints(), nullptr);
    EXPECT_TRUE(m_b->marked.empty());
}

struct ReplyCase
{
    std::string sent;
    const char* reply;
};

TEST_F(TelnetDebuggerTest, repliesToEveryCommandForm)
{
    const ReplyCase cases[] = {
        {"BRKVARSET $a 3 x\n", "addVariableBreakpoint\r\n"},
        {"BRKVARCLR $a\n", "removeVariableBreakpoint\r\n"},
        {"BREAKLIST Client/nope.spt\n", "DBGERR No Such file!"},
        {"FILELISTX\n", "DBGERR Invalid command!\r\n"},
        {"CONTINUE now\n", "DBGERR Invalid command!\r\n"},
        {"BRKSET Client/a.spt x\n", "DBGERR Invalid command!\r\n"},
        {"EVAL 7\n", "DBGERR Invalid command!\r\n"},
        {std::string("FILE\0LIST\n", 10), "DBGERR Invalid command!\r\n"},
        // Line ends before a command, and empty lines, produce no reply.
        {"\r\n\r\nFILELIST\r\n", "FILELISTOUT Client/a.spt Client/b.spt\r\n"},
        {"EVAL tag 3 2+2\n", "EVALOUT tag 4\r\n"},
    };
    Listen();
    auto client = LogIn();
    for (const ReplyCase& c : cases)
    {
        client->Send(c.sent);
        EXPECT_EQ(client->ReadUntilEnds(c.reply, Pump), c.reply) << c.sent;
    }
    // Zero bytes are read as "_".
    client->Send(std::string("BREAKLIST a\0b\n", 14));
    EXPECT_EQ(client->ReadUntilEnds("DBGERR No Such file!", Pump), "DBGERR No Such file!");
    EXPECT_EQ(client->ReadFor(30, Pump), "");
}

TEST_F(TelnetDebuggerTest, cevalRunsAsConsoleLineAndOutputArrivesAsCout)
{
    TelnetTest::ConsoleLineRecorder recorder([](const std::string& line) { Con::warn("did %s", line.c_str()); });
    Listen();
    auto client = LogIn();
    client->Send("CEVAL echo(\"hi\");\n");
    const std::string reply = client->ReadUntilEnds("\r\n", Pump);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], "echo(\"hi\");");
    EXPECT_EQ(recorder.sizes[0], 4u + 11 + 1);
    // "COUT YYYY-MM-DD hh:mm:ss : did echo("hi");" and the line end.
    ASSERT_EQ(reply.size(), 5u + 19 + 18 + 2);
    EXPECT_EQ(reply.substr(0, 5), "COUT ");
    EXPECT_EQ(reply.substr(24), " : did echo(\"hi\");\r\n");
}

TEST_F(TelnetDebuggerTest, loginRefusalsSecondClientsAndDelays)
{
    // No listener without a password.
    Listen("");
    EXPECT_FALSE(Debugger()->IsListening());
    Listen("pw");
    ASSERT_TRUE(Debugger()->IsListening());

    // Nothing is sent on connection; the beginning of the password is a wrong password.
    Client first(m_port);
    EXPECT_EQ(first.ReadFor(30, Pump), "");
    first.Send("p\n");
    EXPECT_EQ(first.ReadUntilEnds("PASS WrongPassword.\r\n", Pump), "PASS WrongPassword.\r\n");
    first.ReadFor(30, Pump);
    EXPECT_TRUE(first.PeerClosed());
    EXPECT_EQ(Debugger()->GetState(), CTelnetDebugger::kNotConnected);

    // The next connection from the address is read only after the delay of the failure.
    Client second(m_port);
    second.Send("pw\n");
    EXPECT_EQ(second.ReadFor(300, Pump), "");
    EXPECT_EQ(second.ReadUntilEnds("PASS Connected.\r\n", Pump, 3000), "PASS Connected.\r\n");

    // A third client while one is connected is closed at once; the connected one carries on.
    Client third(m_port);
    third.ReadFor(50, Pump);
    EXPECT_TRUE(third.PeerClosed());
    second.Send("FILELIST\n");
    EXPECT_EQ(second.ReadUntilEnds("\r\n", Pump), "FILELISTOUT Client/a.spt Client/b.spt\r\n");
}

TEST_F(TelnetDebuggerTest, fullBufferClosesTheClient)
{
    Listen();
    auto client = LogIn();
    client->Send(std::string(3000, 'x'));
    client->ReadFor(100, Pump);
    EXPECT_TRUE(client->PeerClosed());
    EXPECT_EQ(Debugger()->GetState(), CTelnetDebugger::kNotConnected);
}

TEST_F(TelnetDebuggerTest, clientLostWhileStoppedResumesAndClearsBreakpoints)
{
    Listen();
    auto client = LogIn();
    client->Send("BRKSET Client/a.spt 12 false 0 true\nBRKSET Client/b.spt 2 false 0 true\n");
    client->ReadFor(30, Pump);
    ASSERT_EQ(m_a->marked.size(), 1u);
    client->Close();
    Debugger()->ExecutionStopped(FakeHost::Handle(m_a), 12); // returns: the program goes on
    EXPECT_FALSE(Debugger()->IsStopped());
    EXPECT_EQ(Debugger()->GetBreakpoints(), nullptr);
    EXPECT_TRUE(m_a->marked.empty() && m_b->marked.empty());
    EXPECT_EQ(Debugger()->GetState(), CTelnetDebugger::kNotConnected);

    // Losing the client while running clears them too.
    auto again = LogIn();
    again->Send("BRKSET Client/a.spt 12 false 0 true\n");
    again->ReadFor(30, Pump);
    again->Close();
    again->ReadFor(30, Pump);
    EXPECT_EQ(Debugger()->GetBreakpoints(), nullptr);
}

namespace
{
RHXu32 gDebuggerNow = 0;
RHXu32 DebuggerNow()
{
    return gDebuggerNow;
}
} // namespace

TEST_F(TelnetDebuggerTest, anIdleClientIsClosedAndItsBreakpointsRemoved)
{
    gDebuggerNow = 1000;
    SetTelnetTimeSource(DebuggerNow);
    Listen();
    // Before the password: 30 seconds.
    Client waiting(m_port);
    ASSERT_TRUE(waiting.Connected());
    waiting.ReadFor(30, Pump);
    gDebuggerNow += 30000;
    waiting.ReadFor(30, Pump);
    EXPECT_TRUE(waiting.PeerClosed());
    EXPECT_EQ(Debugger()->GetState(), CTelnetDebugger::kNotConnected);

    // Logged in: 10 minutes without input.
    auto client = LogIn();
    client->Send("BRKSET Client/a.spt 3 0 0 1\n");
    client->ReadFor(30, Pump);
    EXPECT_NE(Debugger()->GetBreakpoints(), nullptr);
    gDebuggerNow += 599999;
    client->ReadFor(30, Pump);
    EXPECT_EQ(Debugger()->GetState(), CTelnetDebugger::kConnected);
    gDebuggerNow += 1;
    client->ReadFor(30, Pump);
    EXPECT_TRUE(client->PeerClosed());
    EXPECT_EQ(Debugger()->GetBreakpoints(), nullptr);
    SetTelnetTimeSource(nullptr);
}
