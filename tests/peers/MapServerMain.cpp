// zevmap: the stand-in map server for tests and the run command, on one UDP port of 127.0.0.1.
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "MapClassTable.h"
#include "MapServer.h"
#include "MapWire.h"
#include "Network/PacketStream.h"
#include "PeerProgram.h"

namespace
{
// No wait lasts longer, so packets go out on time and the limits and signals are seen.
constexpr int kPollMs = 10;
// Datagrams read in one pass before the server writes again.
constexpr int kReadsPerPass = 64;

struct Options
{
    std::string scenario;
    std::string classes;
    long port = 0;
    long runSeconds = 300;
    long idleSeconds = 60;
    long weather = 0;
};

const char* const kUsage =
    "usage: zevmap --scenario FILE [--classes FILE] [--map-port N] [--bind 127.0.0.1] [--run-seconds N]\n"
    "              [--idle-seconds N] [--weather 0|1]\n"
    "Port 0 (the default) lets the system choose; the port is printed as \"map-port N\". The server\n"
    "listens on 127.0.0.1 only and exits after --run-seconds (300). The classes a scenario names take\n"
    "their ids from the client program's class table (--classes, by default ClassTable.txt beside\n"
    "this program, written when it is built). The scenario's weather ghosts (Weather = 1: the rain,\n"
    "the storm) are sent only with --weather 1, so the map stays dry by default.\n";

bool ParseOptions(int argc, char** argv, Options& options)
{
    return PeerProgram::ParseOptions("zevmap", kUsage, argc, argv, options.scenario,
                                     {
                                         {"--map-port", 0, 65535, &options.port},
                                         {"--run-seconds", 1, 24 * 3600, &options.runSeconds},
                                         {"--idle-seconds", 1, 3600, &options.idleSeconds},
                                         {"--weather", 0, 1, &options.weather},
                                     },
                                     {{"--classes", &options.classes}});
}

void Log(const std::string& line)
{
    std::fprintf(stderr, "zevmap: %s\n", line.c_str());
}

void Flush(int fd, MapServer& server)
{
    for (const MapServer::Datagram& datagram : server.Output())
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(datagram.to.port);
        to.sin_addr.s_addr = htonl(datagram.to.address);
        sendto(fd, datagram.bytes.data(), datagram.bytes.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&to),
               sizeof to);
    }
    server.Output().clear();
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
    MapScenario scenario;
    std::string error;
    // Read when there is one: a scenario that names no class needs no table.
    MapClassTable classes;
    const std::string classFile = options.classes.empty() ? MapClassTable::BesideProgram() : options.classes;
    std::string classError;
    const bool haveClasses = classes.Load(classFile, classError);
    if ((!haveClasses && !options.classes.empty()) ||
        (haveClasses && !MapWire::TakeEventClasses(classes, classError)))
    {
        std::fprintf(stderr, "zevmap: %s\n", classError.c_str());
        return 2;
    }
    if (!scenario.Load(options.scenario, error, haveClasses ? &classes : nullptr))
    {
        std::fprintf(stderr, "zevmap: %s\n", error.c_str());
        return 2;
    }
    if (options.weather == 0)
        scenario.DropWeather();

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<RHXu16>(options.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        std::fprintf(stderr, "zevmap: cannot bind 127.0.0.1:%ld: %s\n", options.port, std::strerror(errno));
        return 2;
    }
    std::printf("map-port %u\n", ntohs(address.sin_port));
    std::fflush(stdout);
    Log("listening on 127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + ", map " +
        std::to_string(scenario.mapId) + " \"" + scenario.mapName + "\"");

    MapServer server(scenario, Log, options.idleSeconds * 1000LL);
    const long long end = PeerProgram::NowMs() + options.runSeconds * 1000LL;
    while (!PeerProgram::StopRequested())
    {
        if (PeerProgram::NowMs() >= end)
        {
            Log("run limit reached, stopping");
            break;
        }
        if (getppid() != parent)
        {
            Log("the starting process is gone, stopping");
            break;
        }
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, kPollMs) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < kReadsPerPass; ++i)
        {
            RHXu8 buffer[2048];
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got = recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT | MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (got < 0)
                break;
            const MapPeer peer{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
            if (got > static_cast<ssize_t>(kPacketStreamBufferSize))
            {
                Log("a datagram of " + std::to_string(got) + " bytes, longer than any packet: ignored");
                continue;
            }
            server.Receive(peer, buffer, static_cast<std::size_t>(got), PeerProgram::NowMs());
        }
        server.Tick(PeerProgram::NowMs());
        Flush(fd, server);
    }
    server.Stop();
    Flush(fd, server);
    close(fd);
    return 0;
}
