// The telnet console and debugger over the socket layer's own socket services, on loopback ports.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackPort.h"
#include "Common/StringTable.h"
#include "Network/SocketLayer.h"
#include "Platform/Clock.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Telnet/TelnetConsole.h"
#include "Script/Telnet/TelnetConsoleSockets.h"
#include "Script/Telnet/TelnetDebugger.h"

namespace
{
std::string gLastLine;

void RecordLine(const CGameEvent* event)
{
    if (event->type == GameEventConsole)
        gLastLine = reinterpret_cast<const ConsoleLineEvent*>(event)->data;
}

RHXi32 FreePort()
{
    return FreeLoopbackPort(SOCK_STREAM);
}

int Connect(RHXi32 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    return fd;
}

// Processes both services and gathers what the client receives until it ends with the text.
std::string Exchange(int fd, const std::string& sent, const std::string& replyEnd)
{
    if (!sent.empty())
        send(fd, sent.data(), sent.size(), MSG_NOSIGNAL);
    std::string received;
    const RHXu32 start = GetRealTimeMs();
    while (GetRealTimeMs() - start < 2000)
    {
        TelnetConsole::Get()->Process();
        CTelnetDebugger::Get()->Process();
        char buffer[1024];
        const ssize_t count = recv(fd, buffer, sizeof(buffer), 0);
        if (count > 0)
            received.append(buffer, static_cast<std::size_t>(count));
        if (received.size() >= replyEnd.size() &&
            received.compare(received.size() - replyEnd.size(), replyEnd.size(), replyEnd) == 0)
            break;
        SleepMs(1);
    }
    return received;
}

class TelnetServicesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        ASSERT_TRUE(SocketStartup());
        SetGameEventHandler(RecordLine);
        TelnetConsole::Create();
        CTelnetDebugger::Create();
    }
    void TearDown() override
    {
        CTelnetDebugger::Destroy();
        TelnetConsole::Destroy();
        SetGameEventHandler(nullptr);
        SocketShutdown();
        Con::shutdown();
        CStringTable::Destroy();
    }
};

in_addr_t BoundAddress(RHXi32 socket)
{
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohl(bound.sin_addr.s_addr);
}
} // namespace

TEST_F(TelnetServicesTest, bothServicesAnswerOverTheSocketLayer)
{
    const RHXi32 consolePort = FreePort();
    const RHXi32 debuggerPort = FreePort();
    const std::string consoleArg = std::to_string(consolePort);
    const std::string debuggerArg = std::to_string(debuggerPort);
    const char* consoleArgs[] = {"telnetSetParameters", consoleArg.c_str(), "cpass", "lpass"};
    Con::executeGlobal(4, consoleArgs);
    const char* debuggerArgs[] = {"dbgSetParameters", debuggerArg.c_str(), "dpass"};
    Con::executeGlobal(3, debuggerArgs);
    ASSERT_TRUE(TelnetConsole::Get()->IsListening());
    ASSERT_TRUE(CTelnetDebugger::Get()->IsListening());

    const int console = Connect(consolePort);
    ASSERT_GE(console, 0);
    EXPECT_EQ(Exchange(console, "", std::string("Enter Password:\0", 16)),
              std::string("RHX Remote Console\r\n\r\nEnter Password:\0", 38));
    EXPECT_EQ(Exchange(console, "cpass\r\n", "> "), "\r\n> ");
    EXPECT_EQ(Exchange(console, "$x = 1;\r\n", "\r\n> "), "$x = 1;\r\n> ");
    EXPECT_EQ(gLastLine, "$x = 1;");

    const int debugger = Connect(debuggerPort);
    ASSERT_GE(debugger, 0);
    EXPECT_EQ(Exchange(debugger, "dpass\r\n", "\r\n"), "PASS Connected.\r\n");
    EXPECT_EQ(Exchange(debugger, "BREAKLIST Client/none.spt\r\n", "file!"), "DBGERR No Such file!");
    EXPECT_EQ(Exchange(debugger, "CONTINUE\r\n", "\r\n"), "RUNNING\r\n");
    close(console);
    close(debugger);
}

TEST_F(TelnetServicesTest, listenersBindToLoopbackUnlessABindAddressIsSet)
{
    struct Case
    {
        const char* setting;
        in_addr_t expected;
    };
    const Case cases[] = {{"", INADDR_LOOPBACK}, {"0.0.0.0", INADDR_ANY}, {"not an address", INADDR_LOOPBACK}};
    for (const Case& c : cases)
    {
        Con::setVariable("$Config::BindAddress", c.setting);
        const RHXi32 listener = GetTelnetSockets()->OpenListener(FreePort());
        ASSERT_NE(listener, -1) << c.setting;
        EXPECT_EQ(BoundAddress(listener), c.expected) << c.setting;
        GetTelnetSockets()->Close(listener);
    }
    Con::setVariable("$Config::BindAddress", "");
    EXPECT_EQ(GetTelnetSockets()->OpenListener(0), -1);
    SocketShutdown();
    EXPECT_EQ(GetTelnetSockets(), nullptr);
}
