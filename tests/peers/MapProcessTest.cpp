// The map server program: its port on standard output, loopback only, the 25 it sends when it
// stops, its run limit and its end with its starter.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "MapTestSupport.h"
#include "MapWire.h"
#include "PeerProcess.h"

namespace
{
using MapTest::Bytes;

std::string SampleScenario()
{
    return std::string(ZEV_SOURCE_DIR) + "/content/Config/PeerScenario.ini";
}

// A UDP socket on 127.0.0.1 that talks to the server's port.
class UdpClient
{
  public:
    explicit UdpClient(RHXu16 port) : m_fd(socket(AF_INET, SOCK_DGRAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        address.sin_port = htons(port);
        connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~UdpClient() { close(m_fd); }
    void Send(const Bytes& bytes) { send(m_fd, bytes.data(), bytes.size(), 0); }
    // The next datagram, empty after the time-out.
    Bytes Receive(int timeoutMs = 3000)
    {
        pollfd waiting{m_fd, POLLIN, 0};
        if (poll(&waiting, 1, timeoutMs) <= 0)
            return {};
        RHXu8 buffer[1500];
        const ssize_t got = recv(m_fd, buffer, sizeof buffer, 0);
        return got > 0 ? Bytes(buffer, buffer + got) : Bytes{};
    }
    // Skips data packets (first bit set) until a connectionless datagram comes.
    Bytes ReceiveConnectionless(int timeoutMs = 3000)
    {
        for (int i = 0; i < 200; ++i)
        {
            Bytes bytes = Receive(timeoutMs);
            if (bytes.empty() || (bytes[0] & 1) == 0)
                return bytes;
        }
        return {};
    }

  private:
    int m_fd;
};
} // namespace

TEST(MapProcess, itPrintsItsPortAnswersAndSendsA25WhenStopped)
{
    PeerProcess server;
    ASSERT_TRUE(server.Start(ZEV_MAP_PROGRAM, {"--scenario", SampleScenario()})) << server.Error();
    ASSERT_NE(server.MapPort(), 0);
    UdpClient client(server.MapPort());
    client.Send(MapTest::Ask(77));
    const Bytes answer = client.Receive();
    ASSERT_EQ(answer.size(), 11u);
    EXPECT_EQ(answer[2], 17);
    const Bytes serverId(answer.begin() + 3, answer.begin() + 7);
    client.Send(MapWire::ConnectMessage(answer[3] | answer[4] << 8 | answer[5] << 16 | static_cast<RHXu32>(answer[6]) << 24,
                                        77, 4097, 8193, 101, "sample"));
    const Bytes accepted = client.ReceiveConnectionless();
    ASSERT_GE(accepted.size(), 3u);
    EXPECT_EQ(accepted[2], 18);
    EXPECT_EQ(client.Receive().empty(), false) << "data packets follow the acceptance";

    const int status = server.Stop();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(client.ReceiveConnectionless(), MapTest::Cat({{0x06, 25}, serverId, MapTest::Le32(77)}));
}

TEST(MapProcess, itEndsByItselfAtTheRunLimit)
{
    PeerProcess server;
    ASSERT_TRUE(server.Start(ZEV_MAP_PROGRAM, {"--scenario", SampleScenario(), "--run-seconds", "1"}));
    const int status = server.Wait(5000);
    ASSERT_NE(status, -1) << "still running after the run limit";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(MapProcess, itEndsWhenItsStarterIsKilled)
{
    const KilledStarter result = KillStarterOf(ZEV_MAP_PROGRAM, SampleScenario(), true);
    ASSERT_TRUE(result.portsRead);
    EXPECT_TRUE(result.ended) << "the server outlived its starter";
    UdpClient client(result.mapPort);
    client.Send(MapTest::Ask(5));
    EXPECT_TRUE(client.Receive(300).empty());
}

TEST(MapProcess, badCommandLinesAndOtherBindAddressesAreRefused)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--scenario", SampleScenario(), "--bind", "0.0.0.0"},
        {"--scenario", "/nonexistent.ini"},
        {"--scenario", SampleScenario(), "--idle-seconds", "0"},
        {"--map-port", "1"},
        {"--scenario", SampleScenario(), "--forward", "10.0.0.1"},
    };
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(arguments.back());
        PeerProcess server;
        EXPECT_FALSE(server.Start(ZEV_MAP_PROGRAM, arguments, 3000));
        const int status = server.Wait(3000);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}
