// The stand-in server program: ports on standard output, loopback only, its limits and its stop.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "PeerProcess.h"

namespace
{
std::string SampleScenario()
{
    return std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini";
}

int ConnectLoopback(RHXu16 port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// True when the peer closed the connection within the time.
bool ClosedByPeer(int fd, int timeoutMs)
{
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) <= 0)
        return false;
    char byte;
    return recv(fd, &byte, 1, 0) == 0;
}
} // namespace

TEST(PeerProcess, itPrintsTwoPortsAndStopsOnSigterm)
{
    PeerProcess server;
    ASSERT_TRUE(server.Start(ZEV_PEERS_PROGRAM, {"--scenario", SampleScenario()})) << server.Error();
    EXPECT_NE(server.AccountPort(), server.ChatPort());
    const int fd = ConnectLoopback(server.AccountPort());
    EXPECT_GE(fd, 0);
    close(fd);
    const int status = server.Stop();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PeerProcess, itEndsByItselfAtTheRunLimitWithStatusZero)
{
    PeerProcess server;
    ASSERT_TRUE(server.Start(ZEV_PEERS_PROGRAM, {"--scenario", SampleScenario(), "--run-seconds", "1"}));
    const int status = server.Wait(5000);
    ASSERT_NE(status, -1) << "still running after the run limit";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PeerProcess, itEndsWhenItsStarterIsKilled)
{
    const KilledStarter result = KillStarterOf(ZEV_PEERS_PROGRAM, SampleScenario(), false);
    ASSERT_TRUE(result.portsRead);
    EXPECT_TRUE(result.ended) << "the server outlived its starter";
    EXPECT_LT(ConnectLoopback(result.accountPort), 0);
}

TEST(PeerProcess, badCommandLinesAndOtherBindAddressesAreRefused)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--scenario", SampleScenario(), "--bind", "0.0.0.0"},
        {"--scenario", SampleScenario(), "--bind", "192.168.1.1"},
        {"--scenario", "/nonexistent.ini"},
        {"--scenario", SampleScenario(), "--run-seconds", "0"},
        {"--account-port", "1"},
        {"--scenario", SampleScenario(), "--colour", "red"},
    };
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(arguments.back());
        PeerProcess server;
        EXPECT_FALSE(server.Start(ZEV_PEERS_PROGRAM, arguments, 3000));
        const int status = server.Wait(3000);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

TEST(PeerProcess, aFifthConnectionAndAnIdleOneAreClosed)
{
    PeerProcess server;
    ASSERT_TRUE(server.Start(ZEV_PEERS_PROGRAM, {"--scenario", SampleScenario(), "--idle-seconds", "1"}));
    std::vector<int> open;
    for (int i = 0; i < 4; ++i)
        open.push_back(ConnectLoopback(server.ChatPort()));
    // Let the server take the four before the fifth comes.
    usleep(300000);
    const int fifth = ConnectLoopback(server.ChatPort());
    ASSERT_GE(fifth, 0);
    EXPECT_TRUE(ClosedByPeer(fifth, 2000));
    close(fifth);
    // The four said nothing: the idle time-out closes them.
    for (const int fd : open)
    {
        EXPECT_TRUE(ClosedByPeer(fd, 4000));
        close(fd);
    }
}
