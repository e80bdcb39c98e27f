// The telnet script debugger on the interpreter: a compiled script file stops at a breakpoint,
// steps into a call, evaluates in the stopped frame and runs on; a client lost while stopped lets
// the program go on without breakpoints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LibraryTestSupport.h"
#include "Script/Console/Console.h"
#include "Script/Telnet/TelnetDebugger.h"
#include "TelnetTestSockets.h"

namespace
{
using TelnetTest::Client;

// Line numbers matter: the tests set breakpoints on them and read them back in BREAK.
constexpr char kScript[] = "function inner(%a)\n" // 1
                           "{\n"                  // 2
                           "   return %a * 2;\n"  // 3
                           "}\n"                  // 4
                           "function outer(%x)\n" // 5
                           "{\n"                  // 6
                           "   %y = %x + 1;\n"    // 7
                           "   %z = inner(%y);\n" // 8
                           "   $dbgDone = %z;\n"  // 9
                           "   return %z;\n"      // 10
                           "}\n";                 // 11

class TelnetDebuggerHostTest : public LibraryTest::LibraryFixture
{
  protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        SetTelnetSockets(&m_sockets);
        CTelnetDebugger::Create();
        m_port = TelnetTest::FreePort();
        m_dir.WriteFile("Data/dbg.spt", kScript);
        Rescan();
        ASSERT_EQ(Call({"exec", "Data/dbg.spt"}), "1");
        const std::string port = std::to_string(m_port);
        ASSERT_EQ(Call({"dbgSetParameters", port, "pw"}), "");
        ASSERT_TRUE(CTelnetDebugger::Get()->IsListening());
    }
    void TearDown() override
    {
        CTelnetDebugger::Destroy();
        SetTelnetSockets(nullptr);
        LibraryFixture::TearDown();
    }
    static void Pump() { CTelnetDebugger::Get()->Process(); }
    std::unique_ptr<Client> LogIn()
    {
        auto client = std::make_unique<Client>(m_port);
        EXPECT_TRUE(client->Connected());
        client->Send("pw\r\n");
        EXPECT_EQ(client->ReadUntilEnds("PASS Connected.\r\n", Pump), "PASS Connected.\r\n");
        return client;
    }

    TelnetTest::LoopbackSockets m_sockets;
    RHXi32 m_port = 0;
};
} // namespace

TEST_F(TelnetDebuggerHostTest, stopsStepsIntoACallEvaluatesAndContinues)
{
    auto client = LogIn();
    client->Send("FILELIST\n");
    EXPECT_EQ(client->ReadUntilEnds("\r\n", Pump).rfind("FILELISTOUT ", 0), 0u);
    client->Send("BRKSET Data/dbg.spt 7 false 0 true\n");
    client->ReadFor(30, Pump);
    ASSERT_NE(CTelnetDebugger::Get()->GetBreakpoints(), nullptr);

    // Everything the client sends ahead is handled one command at a time inside the stops.
    client->Send("EVAL 5 0 %x+1\nSTEPIN\n"    // stop at line 7
                 "STEPIN\n"                   // stop at line 8, about to call inner
                 "EVAL 6 0 %a*10\nCONTINUE\n" // stop at line 3 inside inner
    );
    EXPECT_EQ(Call({"outer", "4"}), "10");
    EXPECT_FALSE(CTelnetDebugger::Get()->IsStopped());
    EXPECT_EQ(Con::getVariable("$dbgDone"), std::string("10"));
    EXPECT_EQ(client->ReadUntilEnds("EVALOUT 6 50\r\nRUNNING\r\n", Pump),
              "BREAK Data/dbg.spt 7 outer\r\n"
              "EVALOUT 5 5\r\n"
              "RUNNING\r\n"
              "BREAK Data/dbg.spt 8 outer\r\n"
              "RUNNING\r\n"
              "BREAK Data/dbg.spt 3 inner Data/dbg.spt 8 outer\r\n"
              "EVALOUT 6 50\r\n"
              "RUNNING\r\n");

    // The breakpoint stays; the step marks are gone, so a second run stops only at line 7.
    client->Send("CONTINUE\n");
    EXPECT_EQ(Call({"outer", "1"}), "4");
    EXPECT_EQ(client->ReadUntilEnds("RUNNING\r\n", Pump), "BREAK Data/dbg.spt 7 outer\r\nRUNNING\r\n");

    // Stepping over the call on line 8 stops at the next line of the same function.
    client->Send("BRKCLR Data/dbg.spt 7\nBRKSET Data/dbg.spt 8 false 0 true\n");
    client->ReadFor(30, Pump);
    client->Send("STEPOVER\nEVAL 7 0 %z\nCONTINUE\n");
    EXPECT_EQ(Call({"outer", "2"}), "6");
    EXPECT_EQ(client->ReadUntilEnds("EVALOUT 7 6\r\nRUNNING\r\n", Pump),
              "BREAK Data/dbg.spt 8 outer\r\nRUNNING\r\nBREAK Data/dbg.spt 9 outer\r\nEVALOUT 7 6\r\nRUNNING\r\n");
}

TEST_F(TelnetDebuggerHostTest, clientLostWhileStoppedLetsTheScriptFinishWithoutBreakpoints)
{
    auto client = LogIn();
    client->Send("BRKSET Data/dbg.spt 7 false 0 true\nBRKSET Data/dbg.spt 3 false 0 true\n");
    client->ReadFor(30, Pump);
    ASSERT_NE(CTelnetDebugger::Get()->GetBreakpoints(), nullptr);
    client->Close();

    EXPECT_EQ(Call({"outer", "4"}), "10"); // stops at line 7, sees the client gone, goes on
    EXPECT_FALSE(CTelnetDebugger::Get()->IsStopped());
    EXPECT_EQ(CTelnetDebugger::Get()->GetBreakpoints(), nullptr);
    EXPECT_EQ(CTelnetDebugger::Get()->GetState(), CTelnetDebugger::kNotConnected);

    // The code is unmarked: a new client sees no stop when the function runs again.
    auto again = LogIn();
    EXPECT_EQ(Call({"outer", "3"}), "8");
    EXPECT_EQ(again->ReadFor(50, Pump), "");
}
