// Ping thread: the echo request and its checksum, the reply parser and matching, the thread's
// loop with a measurement double, and live echoes to 127.0.0.1 inside a network namespace of the
// test's own (no traffic ever leaves it).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Network/PingThread.h"
#include "Platform/Clock.h"
#include "Platform/DebugTrace.h"

using PingEcho::EchoReply;
using PingEcho::SocketKind;

namespace
{
// The request for identifier 0x1234, sequence 1 and tick 0x01020304, checksum left 0.
std::vector<RHXu8> HandMadeRequest()
{
    std::vector<RHXu8> bytes = {8, 0, 0, 0, 0x12, 0x34, 0x00, 0x01, 0, 0x01, 0x02, 0x03, 0x04};
    for (RHXu8 b = 32; b < 64; ++b)
        bytes.push_back(b);
    return bytes;
}
} // namespace

TEST(PingEchoTest, checksumIsTheInternetChecksum)
{
    // RFC 1071's worked example: the sum 0x2ddf0 folds to 0xddf2, whose complement is 0x220d.
    const RHXu8 example[] = {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7};
    EXPECT_EQ(PingEcho::InternetChecksum(example, sizeof example), 0x220D);
    // An odd length pads the last byte with 0.
    const RHXu8 odd[] = {0x12, 0x34, 0x56};
    EXPECT_EQ(PingEcho::InternetChecksum(odd, sizeof odd), static_cast<RHXu16>(~(0x1234 + 0x5600)));

    // The hand-made request: 0x0800 + 0x1234 + 0x0001 + 0x0001 + 0x0203 + 0x0420 + 0x2122 + ...
    // + 0x3D3E + 0x3F00 = 0x32329, folded 0x232C, complemented 0xDCD3.
    std::vector<RHXu8> expected = HandMadeRequest();
    ASSERT_EQ(expected.size(), PingEcho::kRequestSize);
    EXPECT_EQ(PingEcho::InternetChecksum(expected.data(), expected.size()), 0xDCD3);
    expected[2] = 0xDC;
    expected[3] = 0xD3;
    RHXu8 built[PingEcho::kRequestSize];
    PingEcho::BuildEchoRequest(built, 0x1234, 1, 0x01020304);
    EXPECT_EQ(std::vector<RHXu8>(built, built + sizeof built), expected);
    EXPECT_EQ(PingEcho::InternetChecksum(built, sizeof built), 0);
}

namespace
{
// An echo reply (type 0) for identifier, sequence and tick, behind an IPv4 header of ihl words
// (none for 0).
std::vector<RHXu8> Reply(int ihl, RHXu8 type, RHXu16 identifier, RHXu16 sequence, RHXu32 tick)
{
    std::vector<RHXu8> bytes;
    if (ihl)
    {
        bytes.assign(static_cast<std::size_t>(ihl) * 4, 0);
        bytes[0] = static_cast<RHXu8>(0x40 | ihl);
        bytes[9] = 1; // ICMP
    }
    RHXu8 icmp[PingEcho::kRequestSize];
    PingEcho::BuildEchoRequest(icmp, identifier, sequence, tick);
    icmp[0] = type;
    bytes.insert(bytes.end(), icmp, icmp + sizeof icmp);
    return bytes;
}

struct ParseCase
{
    const char* name;
    std::vector<RHXu8> bytes;
    SocketKind kind;
    bool accepted;
};
} // namespace

TEST(PingEchoTest, replyParserFindsTheIcmpMessageBehindAnyHeaderLength)
{
    const std::vector<RHXu8> plain = Reply(5, 0, 0xBEEF, 7, 0xA0B0C0D0);
    const ParseCase cases[] = {
        {"rawIhl5", plain, SocketKind::Raw, true},
        {"rawIhl6", Reply(6, 0, 0xBEEF, 7, 0xA0B0C0D0), SocketKind::Raw, true},
        {"headerLess", Reply(0, 0, 0xBEEF, 7, 0xA0B0C0D0), SocketKind::Datagram, true},
        {"ownRequestSeenOnRawLoopback", Reply(5, 8, 0xBEEF, 7, 0xA0B0C0D0), SocketKind::Raw, false},
        {"shorterThanIpHeader", std::vector<RHXu8>(plain.begin(), plain.begin() + 19), SocketKind::Raw, false},
        {"cutBeforeTheTick", std::vector<RHXu8>(plain.begin(), plain.begin() + 20 + 12), SocketKind::Raw, false},
        {"ihlBelowFive",
         []
         {
             std::vector<RHXu8> b = Reply(5, 0, 0xBEEF, 7, 0xA0B0C0D0);
             b[0] = 0x44;
             return b;
         }(),
         SocketKind::Raw, false},
        {"notIpv4",
         []
         {
             std::vector<RHXu8> b = Reply(5, 0, 0xBEEF, 7, 0xA0B0C0D0);
             b[0] = 0x65;
             return b;
         }(),
         SocketKind::Raw, false},
        {"emptyDatagram", {}, SocketKind::Datagram, false},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EchoReply reply{};
        ASSERT_EQ(PingEcho::ParseEchoReply(c.bytes.data(), c.bytes.size(), c.kind, reply), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(reply.identifier, 0xBEEF);
        EXPECT_EQ(reply.sequence, 7);
        EXPECT_EQ(reply.tick, 0xA0B0C0D0u);
    }
}

TEST(PingEchoTest, repliesAreMatchedByIdentifierOrBySequenceAndTick)
{
    const RHXu32 sent = 1000, now = 1040;
    const EchoReply ours{0x1111, 5, sent};
    EXPECT_TRUE(PingEcho::MatchesRequest(ours, SocketKind::Raw, 0x1111, 5, sent, now));
    // Another program's echo on a raw socket.
    EXPECT_FALSE(PingEcho::MatchesRequest({0x2222, 5, sent}, SocketKind::Raw, 0x1111, 5, sent, now));
    // The kernel rewrote the identifier of a datagram socket's request.
    EXPECT_TRUE(PingEcho::MatchesRequest({0x9999, 5, sent}, SocketKind::Datagram, 0x1111, 5, sent, now));
    EXPECT_FALSE(PingEcho::MatchesRequest({0x9999, 4, sent}, SocketKind::Datagram, 0x1111, 5, sent, now));
    EXPECT_FALSE(PingEcho::MatchesRequest({0x9999, 5, sent - 1}, SocketKind::Datagram, 0x1111, 5, sent, now));
    // An echoed tick later than the clock allows, even across the wrap of the 32-bit tick.
    EXPECT_FALSE(PingEcho::MatchesRequest({0x1111, 5, now + 1}, SocketKind::Raw, 0x1111, 5, sent, now));
    EXPECT_TRUE(PingEcho::MatchesRequest({0x1111, 5, 0xFFFFFFF0u}, SocketKind::Raw, 0x1111, 5, 0xFFFFFFF0u, 16));
}

namespace
{
// A measurement double: counts its calls and answers what the test sets.
std::atomic<int> gMeasureCalls{0};
std::atomic<RHXi32> gMeasureAnswer{25};
std::mutex gHostsMutex;
std::vector<std::string> gHosts;

RHXi32 CountingMeasure(const char* host, RHXu16)
{
    {
        std::lock_guard<std::mutex> lock(gHostsMutex);
        gHosts.emplace_back(host);
    }
    ++gMeasureCalls;
    return gMeasureAnswer.load();
}

// Waits up to the time given for the condition.
bool WaitFor(const std::function<bool()>& condition, RHXu32 milliseconds)
{
    const RHXu32 start = GetRealTimeMs();
    while (!condition())
    {
        if (GetRealTimeMs() - start > milliseconds)
            return false;
        SleepMs(5);
    }
    return true;
}
} // namespace

TEST(PingThreadTest, measuresOnlyWhileAHostIsSetAndStopsAtOnceWhenIdle)
{
    gMeasureCalls = 0;
    gMeasureAnswer = 25;
    gHosts.clear();
    auto ping = std::make_unique<CPingThread>(&CountingMeasure);
    EXPECT_EQ(ping->GetResult(), kPingFailed);
    SleepMs(1300);
    EXPECT_EQ(gMeasureCalls.load(), 0); // no host: no measurement, no traffic
    EXPECT_EQ(ping->GetResult(), kPingFailed);
    EXPECT_NE(ping->GetIdentifier(), 0);

    ping->SetHost("map.example:3180");
    ASSERT_TRUE(WaitFor([] { return gMeasureCalls.load() >= 1; }, 1500));
    EXPECT_TRUE(WaitFor([&] { return ping->GetResult() == 25; }, 500));
    {
        std::lock_guard<std::mutex> lock(gHostsMutex);
        EXPECT_EQ(gHosts.front(), "map.example"); // the host part only
    }
    // A failure stores 999999 again.
    gMeasureAnswer = kPingFailed;
    EXPECT_TRUE(WaitFor([&] { return ping->GetResult() == kPingFailed; }, 1500));

    ping->ClearHost();
    SleepMs(100);
    const int calls = gMeasureCalls.load();
    SleepMs(1300);
    EXPECT_EQ(gMeasureCalls.load(), calls);

    // The one-second sleep ends as soon as the thread is told to stop.
    const RHXu32 start = GetRealTimeMs();
    ping.reset();
    EXPECT_LT(GetRealTimeMs() - start, 300u);
}

TEST(PingThreadTest, hostTextKeepsAtMost49Characters)
{
    gHosts.clear();
    gMeasureCalls = 0;
    CPingThread ping(&CountingMeasure);
    const std::string longHost(80, 'h');
    ping.SetHost(longHost.c_str());
    ASSERT_TRUE(WaitFor([] { return gMeasureCalls.load() >= 1; }, 1500));
    std::lock_guard<std::mutex> lock(gHostsMutex);
    EXPECT_EQ(gHosts.front(), std::string(49, 'h'));
}

namespace
{
bool WriteFile(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return ok;
}

// Enters new user and network namespaces (the caller must be single-threaded: a fresh child),
// maps the caller to root inside, brings the loopback interface up and lets group 0 open ICMP
// datagram sockets. False when the system does not allow it.
bool EnterPrivateNetwork()
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    WriteFile("/proc/self/setgroups", "deny");
    if (!WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request{};
    std::strcpy(request.ifr_name, "lo");
    const bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags |= IFF_UP) &&
                    ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up && WriteFile("/proc/sys/net/ipv4/ping_group_range", "0 0");
}

constexpr int kNoNamespace = 77;

// Runs the body in a child inside a private network; its results come back through a pipe. The
// child's exit code: 0 when it ran, kNoNamespace when namespaces are unavailable.
int RunInPrivateNetwork(const std::function<std::vector<RHXi32>()>& body, std::vector<RHXi32>& results)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        if (!EnterPrivateNetwork())
            _exit(kNoNamespace);
        const std::vector<RHXi32> values = body();
        const ssize_t size = static_cast<ssize_t>(values.size() * sizeof(RHXi32));
        _exit(write(channel[1], values.data(), static_cast<std::size_t>(size)) == size ? 0 : 1);
    }
    close(channel[1]);
    RHXi32 value;
    while (read(channel[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value))
        results.push_back(value);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#define SKIP_WITHOUT_NAMESPACES(code)                                                                                  \
    if ((code) == kNoNamespace)                                                                                        \
    GTEST_SKIP() << "user and network namespaces are unavailable here; the live echo is not tested"

std::mutex gTraceMutex;
std::string gTrace;

void RecordTrace(const char* text)
{
    std::lock_guard<std::mutex> lock(gTraceMutex);
    gTrace += text;
}
} // namespace

TEST(PingThreadTest, echoesTo127001OverBothSocketKinds)
{
    std::vector<RHXi32> r;
    const int code = RunInPrivateNetwork(
        []
        {
            std::vector<RHXi32> out;
            for (SocketKind kind : {SocketKind::Datagram, SocketKind::Raw})
            {
                const int fd = PingEcho::OpenEchoSocketOfKind(kind);
                out.push_back(fd >= 0);
                out.push_back(fd >= 0 ? PingEcho::MeasureEchoTimeOnSocket(fd, kind, "127.0.0.1", 0x4242) : -1);
                if (fd >= 0)
                    close(fd);
            }
            // The thread itself, given a map server address.
            CPingThread ping;
            ping.SetHost("127.0.0.1:3180");
            WaitFor([&] { return ping.GetResult() != kPingFailed; }, 3000);
            out.push_back(ping.GetResult());
            return out;
        },
        r);
    SKIP_WITHOUT_NAMESPACES(code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], 1) << "ICMP datagram socket";
    EXPECT_GE(r[1], 0);
    EXPECT_LT(r[1], 1000);
    EXPECT_EQ(r[2], 1) << "raw ICMP socket";
    EXPECT_GE(r[3], 0);
    EXPECT_LT(r[3], 1000);
    EXPECT_GE(r[4], 0);
    EXPECT_LT(r[4], 1000);
}

TEST(PingThreadTest, silentAndUnknownHostsGive999999OnTheDebugTraceOnly)
{
    std::vector<RHXi32> r;
    const int code = RunInPrivateNetwork(
        []
        {
            std::vector<RHXi32> out;
            SetDebugTraceSink(&RecordTrace);
            SetDebugTraceOn(true);
            ConsoleCapture console;
            WriteFile("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1");
            RHXu32 start = GetRealTimeMs();
            out.push_back(PingEcho::MeasureEchoTime("127.0.0.1", 0x4242));
            out.push_back(static_cast<RHXi32>(GetRealTimeMs() - start));
            out.push_back(gTrace.find("PING : Request Timed Out \n") != std::string::npos);
            out.push_back(PingEcho::MeasureEchoTime("no-such-host.invalid", 0x4242));
            out.push_back(gTrace.find("PING : HOST ERROR \n") != std::string::npos);
            out.push_back(static_cast<RHXi32>(console.Lines().size()));

            // Stopping while a measurement waits for its reply.
            auto ping = std::make_unique<CPingThread>();
            ping->SetHost("127.0.0.1");
            SleepMs(1500); // the first sleep has ended and the measurement waits

            start = GetRealTimeMs();
            ping.reset();
            out.push_back(static_cast<RHXi32>(GetRealTimeMs() - start));
            SetDebugTraceSink(nullptr);
            return out;
        },
        r);
    SKIP_WITHOUT_NAMESPACES(code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], kPingFailed);
    EXPECT_GE(r[1], 2900); // the whole 3 s wait
    EXPECT_LT(r[1], 4000);
    EXPECT_EQ(r[2], 1);
    EXPECT_EQ(r[3], kPingFailed);
    EXPECT_EQ(r[4], 1);
    EXPECT_EQ(r[5], 0) << "nothing reaches the console";
    EXPECT_GT(r[6], 1000); // the rest of the 3 s wait, then no sleep
    EXPECT_LT(r[6], 4000);
}
