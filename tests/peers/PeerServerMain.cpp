// zevpeers: the stand-in account and chat server for tests and the run command, on loopback only.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "PeerProgram.h"
#include "PeerSessions.h"

namespace
{
// Each server takes at most this many connections at once; more are closed at once.
constexpr std::size_t kMaxConnections = 4;
// A peer that reads nothing while this much waits for it is closed.
constexpr std::size_t kMaxWaitingOutput = 1 << 20;
constexpr std::size_t kReadBlock = 4096;
// No wait lasts longer, so the limits and the signals are seen in time.
constexpr int kPollMs = 100;

struct Options
{
    std::string scenario;
    long accountPort = 0;
    long chatPort = 0;
    long mapPort = -1;
    long runSeconds = 300;
    long idleSeconds = 60;
    long keepAliveSeconds = 5;
};

const char* const kUsage =
    "usage: zevpeers --scenario FILE [--account-port N] [--chat-port N] [--map-port N]\n"
    "                [--bind 127.0.0.1] [--run-seconds N] [--idle-seconds N] [--keepalive-seconds N]\n"
    "Ports 0 (the default) let the system choose; the ports are printed as \"account-port N\" and\n"
    "\"chat-port N\". The servers listen on 127.0.0.1 only and exit after --run-seconds (300).\n";

bool ParseOptions(int argc, char** argv, Options& options)
{
    return PeerProgram::ParseOptions("zevpeers", kUsage, argc, argv, options.scenario,
                                     {
                                         {"--account-port", 0, 65535, &options.accountPort},
                                         {"--chat-port", 0, 65535, &options.chatPort},
                                         {"--map-port", 0, 65535, &options.mapPort},
                                         {"--run-seconds", 1, 24 * 3600, &options.runSeconds},
                                         {"--idle-seconds", 1, 3600, &options.idleSeconds},
                                         {"--keepalive-seconds", 1, 3600, &options.keepAliveSeconds},
                                     });
}

// A listening socket on 127.0.0.1; -1 with a message on failure. The chosen port goes to port.
int Listen(long wanted, RHXu16& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<RHXu16>(wanted));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd, static_cast<int>(kMaxConnections)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        std::fprintf(stderr, "zevpeers: cannot listen on 127.0.0.1:%ld: %s\n", wanted, std::strerror(errno));
        close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

struct Connection
{
    int fd = -1;
    std::unique_ptr<PeerSession> session;
    long long lastReceived = 0;
    long long nextKeepAlive = 0;
};

struct Server
{
    const char* kind = "";
    int listener = -1;
    int accepted = 0;
    std::vector<Connection> connections;
};

void Accept(Server& server, PeerWorld& world, const Options& options)
{
    const int fd = accept4(server.listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0)
        return;
    if (server.connections.size() >= kMaxConnections)
    {
        world.log(std::string(server.kind) + ": connection refused, " + std::to_string(kMaxConnections) +
                  " already open");
        close(fd);
        return;
    }
    Connection connection;
    connection.fd = fd;
    const int number = ++server.accepted;
    if (std::strcmp(server.kind, "account") == 0)
        connection.session = std::make_unique<PeerAccountSession>(world, number);
    else
        connection.session = std::make_unique<PeerChatSession>(world, number);
    connection.lastReceived = PeerProgram::NowMs();
    connection.nextKeepAlive = connection.lastReceived + options.keepAliveSeconds * 1000;
    world.log(std::string(server.kind) + " " + std::to_string(number) + ": connected");
    server.connections.push_back(std::move(connection));
}

// Sends what waits; false when the connection failed.
bool Flush(Connection& connection)
{
    std::vector<RHXu8>& output = connection.session->Output();
    while (!output.empty())
    {
        const ssize_t sent = send(connection.fd, output.data(), output.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0)
            output.erase(output.begin(), output.begin() + sent);
        else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return output.size() <= kMaxWaitingOutput;
        else
            return false;
    }
    return true;
}

// Reads what arrived; false when the peer closed or failed.
bool Read(Connection& connection)
{
    RHXu8 block[kReadBlock];
    const ssize_t got = recv(connection.fd, block, sizeof(block), MSG_DONTWAIT);
    if (got > 0)
    {
        connection.lastReceived = PeerProgram::NowMs();
        connection.session->Receive(block, static_cast<std::size_t>(got));
        return true;
    }
    return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}
} // namespace

int main(int argc, char** argv)
{
    // Started by a test or the run command: go when the starter goes.
    const pid_t parent = getppid();
    if (!PeerProgram::FollowStarter())
        return 0;

    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    PeerWorld world;
    std::string error;
    if (!world.scenario.Load(options.scenario, error))
    {
        std::fprintf(stderr, "zevpeers: %s\n", error.c_str());
        return 2;
    }
    if (options.mapPort >= 0)
        world.scenario.mapPort = static_cast<RHXu16>(options.mapPort);

    Server servers[2];
    servers[0].kind = "account";
    servers[1].kind = "chat";
    RHXu16 accountPort = 0;
    servers[0].listener = Listen(options.accountPort, accountPort);
    servers[1].listener = Listen(options.chatPort, world.chatPort);
    if (servers[0].listener < 0 || servers[1].listener < 0)
        return 2;
    std::printf("account-port %u\nchat-port %u\n", accountPort, world.chatPort);
    std::fflush(stdout);
    world.log("listening on 127.0.0.1, account " + std::to_string(accountPort) + ", chat " +
              std::to_string(world.chatPort) + ", map server announced at " + world.MapAddress());

    const long long end = PeerProgram::NowMs() + options.runSeconds * 1000LL;
    while (!PeerProgram::StopRequested())
    {
        if (PeerProgram::NowMs() >= end)
        {
            world.log("run limit reached, stopping");
            break;
        }
        if (getppid() != parent)
        {
            world.log("the starting process is gone, stopping");
            break;
        }
        std::vector<pollfd> fds;
        for (Server& server : servers)
        {
            fds.push_back({server.listener, POLLIN, 0});
            for (Connection& connection : server.connections)
                fds.push_back({connection.fd,
                               static_cast<short>(POLLIN | (connection.session->Output().empty() ? 0 : POLLOUT)), 0});
        }
        if (poll(fds.data(), fds.size(), kPollMs) < 0 && errno != EINTR)
            break;
        std::size_t at = 0;
        for (Server& server : servers)
        {
            const bool incoming = fds[at++].revents & POLLIN;
            for (Connection& connection : server.connections)
            {
                const short events = fds[at++].revents;
                if ((events & (POLLIN | POLLHUP | POLLERR)) && !Read(connection))
                {
                    world.log(std::string(server.kind) + ": the peer closed its connection");
                    close(connection.fd);
                    connection.fd = -1;
                }
            }
            if (incoming)
                Accept(server, world, options);
        }
        const long long now = PeerProgram::NowMs();
        for (Server& server : servers)
        {
            for (Connection& connection : server.connections)
            {
                if (connection.fd < 0)
                    continue;
                if (now - connection.lastReceived > options.idleSeconds * 1000LL)
                {
                    world.log(std::string(server.kind) + ": closing an idle connection");
                    connection.session->Output().clear();
                    close(connection.fd);
                    connection.fd = -1;
                    continue;
                }
                if (now >= connection.nextKeepAlive)
                {
                    connection.session->KeepAliveDue();
                    connection.nextKeepAlive = now + options.keepAliveSeconds * 1000LL;
                }
                if (!Flush(connection) || connection.session->Closing())
                {
                    close(connection.fd);
                    connection.fd = -1;
                }
            }
            // Connections whose peer went away or that were closed leave the list here.
            for (std::size_t i = 0; i < server.connections.size();)
            {
                if (server.connections[i].fd < 0)
                    server.connections.erase(server.connections.begin() + static_cast<std::ptrdiff_t>(i));
                else
                    ++i;
            }
        }
    }
    for (Server& server : servers)
    {
        for (Connection& connection : server.connections)
            if (connection.fd >= 0)
                close(connection.fd);
        server.connections.clear();
        close(server.listener);
    }
    return 0;
}
