// Telnet remote console: login, line protocol, echo, output lines and the safe forms of login.
#include <gtest/gtest.h>
#include <string>

#include "ConsoleTestSupport.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Telnet/TelnetConsole.h"
#include "TelnetTestSockets.h"

using TelnetTest::Client;

namespace
{
const std::string kBanner("RHX Remote Console\r\n\r\nEnter Password:\0", 38);
const std::string kNope = "Nope... try agian.\r\nEnter Password:";

class TelnetConsoleTest : public ConsoleTest::ConsoleFixture
{
  protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        SetTelnetSockets(&m_sockets);
        TelnetConsole::Create();
        m_port = TelnetTest::FreePort();
    }
    void TearDown() override
    {
        TelnetConsole::Destroy();
        SetTelnetSockets(nullptr);
        ConsoleFixture::TearDown();
    }
    static void Pump() { TelnetConsole::Get()->Process(); }
    void Listen(const char* consolePassword = "secret", const char* listenPassword = "watch")
    {
        const std::string port = std::to_string(m_port);
        const char* argv[] = {"telnetSetParameters", port.c_str(), consolePassword, listenPassword};
        Con::executeGlobal(4, argv);
    }
    // A client that has read the banner.
    std::unique_ptr<Client> Connect()
    {
        auto client = std::make_unique<Client>(m_port);
        EXPECT_TRUE(client->Connected());
        EXPECT_EQ(client->ReadUntilEnds(kBanner, Pump), kBanner);
        return client;
    }

    TelnetTest::LoopbackSockets m_sockets;
    RHXi32 m_port = 0;
};
} // namespace

TEST_F(TelnetConsoleTest, consolePasswordGivesPromptAndLinesRunAsConsoleLines)
{
    TelnetTest::ConsoleLineRecorder recorder([](const std::string& line) { Con::warn("ran %s", line.c_str()); });
    Listen();
    ASSERT_TRUE(TelnetConsole::Get()->IsListening());
    auto client = Connect();

    client->Send("secret\n");
    EXPECT_EQ(client->ReadUntilEnds("> ", Pump), "\r\n> ");

    // Typed characters are echoed; the line runs as a type 5 record (size = length + 5); output
    // of the run arrives with its zero byte and a line end, then the prompt.
    client->Send("echo(1);\r\n");
    const std::string reply = client->ReadUntilEnds("\r\n> ", Pump);
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], "echo(1);");
    EXPECT_EQ(recorder.sizes[0], 13u);
    ASSERT_GE(reply.size(), 10u);
    EXPECT_EQ(reply.substr(0, 10), "echo(1);\r\n");
    const std::string output = reply.substr(10);
    // "YYYY-MM-DD hh:mm:ss" comes first.
    const std::string expected(" : ran echo(1);\0\r\n> ", 20);
    ASSERT_EQ(output.size(), 19u + expected.size());
    EXPECT_EQ(output.substr(19), expected);
}

TEST_F(TelnetConsoleTest, editingBytesAndOverlongLines)
{
    TelnetTest::ConsoleLineRecorder recorder;
    Listen();
    auto client = Connect();
    client->Send("secret\n");
    client->ReadUntilEnds("> ", Pump);

    // Backspace removes a character and is echoed as backspace, space, backspace; carriage
    // returns and zero bytes are no part of the line.
    client->Send(std::string("ab\bc\r\0d\n", 8));
    EXPECT_EQ(client->ReadUntilEnds("\r\n> ", Pump), "ab\b \bcd\r\n> ");
    ASSERT_EQ(recorder.lines.size(), 1u);
    EXPECT_EQ(recorder.lines[0], "acd");

    // A line over 511 characters runs with its first 511.
    std::string longLine(600, 'x');
    for (std::size_t i = 0; i < longLine.size(); ++i)
        longLine[i] = static_cast<char>('a' + i % 26);
    client->Send(longLine + "\n");
    client->ReadUntilEnds("\r\n> ", Pump);
    ASSERT_EQ(recorder.lines.size(), 2u);
    EXPECT_EQ(recorder.lines[1], longLine.substr(0, 511));
    EXPECT_EQ(recorder.sizes[1], 516u);

    // A backspace on an empty line changes nothing.
    client->Send("\b\n");
    EXPECT_EQ(client->ReadUntilEnds("\r\n> ", Pump), "\r\n> ");
    ASSERT_EQ(recorder.lines.size(), 3u);
    EXPECT_EQ(recorder.lines[2], "");
}

TEST_F(TelnetConsoleTest, listenPasswordReceivesOutputButRunsNothing)
{
    TelnetTest::ConsoleLineRecorder recorder;
    Listen();
    auto listener = Connect();
    auto waiting = Connect();
    listener->Send("watch\n");
    EXPECT_EQ(listener->ReadUntilEnds("Connected.\r\n", Pump), "\r\nConnected.\r\n");

    // Nothing of the password is echoed, and a typed line comes back only as its line end.
    listener->Send("quit();\n");
    EXPECT_EQ(listener->ReadUntilEnds("\r\n", Pump), "\r\n");
    EXPECT_TRUE(recorder.lines.empty());

    // A warning reaches the listening client (with the zero byte and line end), not the one
    // still waiting for its password.
    Con::warn("abc %d", 5);
    const std::string warning = listener->ReadUntilEnds(std::string("\0\r\n", 3), Pump);
    const std::string expected(" : abc 5\0\r\n", 11);
    ASSERT_EQ(warning.size(), 19u + expected.size());
    EXPECT_EQ(warning.substr(19), expected);
    EXPECT_EQ(waiting->ReadFor(50, Pump), "");
}

TEST_F(TelnetConsoleTest, wrongPasswordsAreAnsweredAfterGrowingDelaysThenTheClientIsClosed)
{
    Listen();
    auto client = Connect();
    // Three attempts at once: the first is answered at once, the others only after the delay
    // that each failure from this address adds.
    client->Send("wrong\nsecre\nsecretX\n");
    EXPECT_EQ(client->ReadFor(400, Pump), kNope + "\r\n");
    EXPECT_EQ(client->ReadUntilEnds(kNope + "\r\n", Pump, 3000), kNope + "\r\n");
    EXPECT_EQ(client->ReadFor(1000, Pump), "");
    EXPECT_EQ(client->ReadUntilEnds("Too many tries... cya.", Pump, 3000), "Too many tries... cya.");
    EXPECT_TRUE(client->ReadFor(50, Pump).empty());
    EXPECT_TRUE(client->PeerClosed());
}

TEST_F(TelnetConsoleTest, passwordsAreComparedWhole)
{
    const std::string longPassword(40, 'p');
    Listen(longPassword.c_str(), "");
    auto prefix = Connect();
    prefix->Send(longPassword.substr(0, 32) + "\n");
    EXPECT_EQ(prefix->ReadUntilEnds(kNope + "\r\n", Pump), kNope + "\r\n");

    // An empty listen password admits nobody: an empty line is a wrong password. A new
    // connection from the address of the failure is read only when its delay has passed.
    auto empty = Connect();
    empty->Send("\n");
    EXPECT_EQ(empty->ReadFor(300, Pump), "");
    EXPECT_EQ(empty->ReadUntilEnds(kNope + "\r\n", Pump, 3000), kNope + "\r\n");

    // The whole 40-character password is accepted once the delay of the two failures is over.
    auto whole = Connect();
    whole->Send(longPassword + "\n");
    EXPECT_EQ(whole->ReadUntilEnds("> ", Pump, 4000), "\r\n> ");
}

TEST_F(TelnetConsoleTest, setParametersMovesTheListenerOnlyForANewPort)
{
    // No listener while the console password is empty.
    Listen("", "watch");
    EXPECT_FALSE(TelnetConsole::Get()->IsListening());
    EXPECT_EQ(m_sockets.listenersOpened, 0);

    Listen("secret", "watch");
    EXPECT_TRUE(TelnetConsole::Get()->IsListening());
    EXPECT_EQ(TelnetConsole::Get()->GetPort(), m_port);
    // The same port with new passwords: the old passwords stay in force.
    Listen("other", "other");
    EXPECT_EQ(m_sockets.listenersOpened, 1);
    auto client = Connect();
    client->Send("secret\n");
    EXPECT_EQ(client->ReadUntilEnds("> ", Pump), "\r\n> ");

    // Port 0 stops listening; the connected client stays.
    TelnetConsole::Get()->SetParameters(0, "secret", "");
    EXPECT_FALSE(TelnetConsole::Get()->IsListening());
    client->Send("x\n");
    EXPECT_EQ(client->ReadUntilEnds("\r\n> ", Pump), "x\r\n> ");
    Client refused(m_port);
    EXPECT_FALSE(refused.Connected());
}

TEST_F(TelnetConsoleTest, clientThatClosesIsDropped)
{
    Listen();
    auto client = Connect();
    client->Close();
    for (int i = 0; i < 20; ++i)
        Pump();
    // A warning after the drop goes nowhere and nothing fails.
    Con::warn("after");
    auto next = Connect();
    next->Send("secret\n");
    EXPECT_EQ(next->ReadUntilEnds("> ", Pump), "\r\n> ");
}

TEST(TelnetConsoleGuardTest, passwordMatchingIsWholeAndEmptyMatchesNothing)
{
    struct Case
    {
        const char* typed;
        const char* password;
        bool matches;
    };
    const Case cases[] = {
        {"secret", "secret", true}, {"secre", "secret", false},  {"secretX", "secret", false}, {"", "", false},
        {"x", "", false},           {"Secret", "secret", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TelnetPasswordMatches(c.typed, c.password), c.matches) << c.typed << " / " << c.password;
    const std::string overlong(600, 'a');
    char stored[kMaxTelnetPassword + 1];
    CopyTelnetPassword(stored, overlong.c_str());
    EXPECT_EQ(std::string(stored), overlong.substr(0, kMaxTelnetPassword));
    EXPECT_FALSE(TelnetPasswordMatches(overlong.c_str(), stored));
}

TEST(TelnetConsoleGuardTest, delaysDoubleCapAndAreForgotten)
{
    CTelnetLoginGuard guard;
    const RHXu32 address = 0x7F000001;
    const RHXu32 other = 0x0A000001;
    RHXu32 now = 0xFFFFF000; // across the wrap of the millisecond clock
    EXPECT_EQ(guard.ReadAllowedFrom(address, now), now);
    EXPECT_EQ(guard.RecordFailure(address, now), now + 1000);
    EXPECT_EQ(guard.ReadAllowedFrom(address, now + 500), now + 1000);
    EXPECT_EQ(guard.ReadAllowedFrom(other, now + 500), now + 500);
    EXPECT_EQ(guard.RecordFailure(address, now), now + 2000);
    RHXu32 allowed = 0;
    for (int i = 0; i < 10; ++i)
        allowed = guard.RecordFailure(address, now);
    EXPECT_EQ(allowed, now + CTelnetLoginGuard::kMaxDelayMs);
    guard.RecordSuccess(address);
    EXPECT_EQ(guard.ReadAllowedFrom(address, now), now);

    guard.RecordFailure(address, now);
    now += CTelnetLoginGuard::kForgetMs;
    EXPECT_EQ(guard.RecordFailure(address, now), now + 1000); // the old failure was forgotten
}

namespace
{
RHXu32 gFakeNow = 0;
RHXu32 FakeNow()
{
    return gFakeNow;
}
} // namespace

TEST_F(TelnetConsoleTest, connectionsBeyondTheCapAreRefusedWithALine)
{
    Con::setVariable("$Config::TelnetMaxClients", "2");
    Listen();
    auto first = Connect();
    auto second = Connect();
    Client third(m_port);
    ASSERT_TRUE(third.Connected());
    EXPECT_EQ(third.ReadUntilEnds("later.\r\n", Pump), "Too many connections... try again later.\r\n");
    third.ReadFor(50, Pump);
    EXPECT_TRUE(third.PeerClosed());

    // A place that comes free is taken by the next connection.
    first->Close();
    first->ReadFor(50, Pump);
    auto fourth = Connect();
    Con::setVariable("$Config::TelnetMaxClients", "");
}

TEST_F(TelnetConsoleTest, idleClientsAreClosedAfterTheLoginOrTheIdleTime)
{
    gFakeNow = 0xFFFF0000u; // the time-outs hold across the wrap of the clock
    SetTelnetTimeSource(FakeNow);
    Listen();
    auto waiting = Connect();
    auto working = Connect();
    working->Send("secret\n");
    EXPECT_EQ(working->ReadUntilEnds("> ", Pump), "\r\n> ");

    // Before the password: 30 seconds.
    gFakeNow += 29999;
    EXPECT_EQ(waiting->ReadFor(30, Pump), "");
    gFakeNow += 1;
    EXPECT_EQ(waiting->ReadUntilEnds("cya.\r\n", Pump), "\r\nIdle too long... cya.\r\n");
    waiting->ReadFor(30, Pump);
    EXPECT_TRUE(waiting->PeerClosed());

    // Logged in: every input starts the idle time again; 10 minutes of silence close it.
    gFakeNow += 599000;
    working->Send("\n");
    working->ReadUntilEnds("> ", Pump);
    gFakeNow += 599999;
    EXPECT_EQ(working->ReadFor(30, Pump), "");
    EXPECT_FALSE(working->PeerClosed());
    gFakeNow += 1;
    EXPECT_EQ(working->ReadUntilEnds("cya.\r\n", Pump), "\r\nIdle too long... cya.\r\n");
    SetTelnetTimeSource(nullptr);
}
