// The ping thread: one ICMP echo a second to the current map server, measured on a thread of its
// own, and the echo request and reply forms it uses.
#include "Network/PingThread.h"

#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
// The durations come with <condition_variable>; <chrono> itself holds a literal that the GBK
// execution character set cannot take.

#include "Platform/Clock.h"
#include "Platform/DebugTrace.h"

namespace PingEcho
{
namespace
{
constexpr RHXu8 kEchoRequest = 8;
constexpr RHXu8 kEchoReply = 0;
// The ICMP header: type, code, checksum, identifier, sequence.
constexpr std::size_t kIcmpHeaderSize = 8;
// The smallest IPv4 header (IHL 5).
constexpr std::size_t kMinIpHeaderSize = 20;
// The payload after the tick: the bytes 32, 33, ... 63.
constexpr RHXu8 kFillFirst = 32;

// The sequence numbers of the whole process, one more per request.
std::atomic<RHXu16> gSequence{0};

void PutU16(RHXu8* at, RHXu16 v)
{
    at[0] = static_cast<RHXu8>(v >> 8);
    at[1] = static_cast<RHXu8>(v);
}

void PutU32(RHXu8* at, RHXu32 v)
{
    at[0] = static_cast<RHXu8>(v >> 24);
    at[1] = static_cast<RHXu8>(v >> 16);
    at[2] = static_cast<RHXu8>(v >> 8);
    at[3] = static_cast<RHXu8>(v);
}

RHXu16 GetU16(const RHXu8* at)
{
    return static_cast<RHXu16>(at[0] << 8 | at[1]);
}

RHXu32 GetU32(const RHXu8* at)
{
    return static_cast<RHXu32>(at[0]) << 24 | static_cast<RHXu32>(at[1]) << 16 | static_cast<RHXu32>(at[2]) << 8 |
           at[3];
}

// The first IPv4 address of the host; false when it cannot be resolved.
bool ResolveHost(const char* host, sockaddr_in& out)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return false;
    std::memcpy(&out, found->ai_addr, sizeof out);
    ::freeaddrinfo(found);
    out.sin_port = 0;
    return true;
}

// Waits for the reply to the request sent at sentTick; kPingFailed on time-out or error.
RHXi32 AwaitReply(int socket, SocketKind kind, RHXu16 identifier, RHXu16 sequence, RHXu32 sentTick)
{
    while (true)
    {
        const RHXu32 waited = GetRealTimeMs() - sentTick;
        if (waited >= static_cast<RHXu32>(kReplyWaitMs))
        {
            DebugTrace("PING : Request Timed Out \n");
            return kPingFailed;
        }
        pollfd watch{socket, POLLIN, 0};
        const int ready = ::poll(&watch, 1, kReplyWaitMs - static_cast<int>(waited));
        if (ready == 0)
        {
            DebugTrace("PING : Request Timed Out \n");
            return kPingFailed;
        }
        if (ready < 0 || (watch.revents & (POLLERR | POLLNVAL)))
        {
            DebugTrace("PING : SOCKET ERROR \n");
            return kPingFailed;
        }
        RHXu8 reply[kMaxReplySize];
        const ssize_t got = ::recv(socket, reply, sizeof reply, MSG_DONTWAIT);
        if (got < 0)
        {
            // Readable but nothing to read: there is no echoed tick, so the measurement failed.
            DebugTrace("PING : SOCKET ERROR \n");
            return kPingFailed;
        }
        EchoReply parsed;
        if (!ParseEchoReply(reply, static_cast<std::size_t>(got), kind, parsed))
            continue;
        const RHXu32 now = GetRealTimeMs();
        if (!MatchesRequest(parsed, kind, identifier, sequence, sentTick, now))
            continue;
        return static_cast<RHXi32>(now - parsed.tick);
    }
}
} // namespace

RHXu16 InternetChecksum(const RHXu8* bytes, std::size_t length)
{
    RHXu32 sum = 0;
    std::size_t i = 0;
    for (; i + 1 < length; i += 2)
        sum += static_cast<RHXu32>(bytes[i] << 8 | bytes[i + 1]);
    if (i < length)
        sum += static_cast<RHXu32>(bytes[i] << 8);
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<RHXu16>(~sum);
}

void BuildEchoRequest(RHXu8 (&out)[kRequestSize], RHXu16 identifier, RHXu16 sequence, RHXu32 tick)
{
    out[0] = kEchoRequest;
    out[1] = 0;
    PutU16(out + 2, 0);
    PutU16(out + 4, identifier);
    PutU16(out + 6, sequence);
    // The payload starts with a zero byte, then the tick.
    out[kIcmpHeaderSize] = 0;
    PutU32(out + kTickOffset, tick);
    for (std::size_t i = kTickOffset + 4; i < kRequestSize; ++i)
        out[i] = static_cast<RHXu8>(kFillFirst + (i - (kTickOffset + 4)));
    PutU16(out + 2, InternetChecksum(out, kRequestSize));
}

bool MatchesRequest(const EchoReply& reply, SocketKind kind, RHXu16 identifier, RHXu16 sequence, RHXu32 sentTick,
                    RHXu32 now)
{
    // The kernel sets the identifier of a datagram socket's requests and hands it only the
    // replies to them; its own requests are told apart by sequence number and tick.
    const bool ours =
        kind == SocketKind::Raw ? reply.identifier == identifier : reply.sequence == sequence && reply.tick == sentTick;
    // A tick from the future is not an echo of anything this measurement sent.
    return ours && now - reply.tick <= now - sentTick;
}

bool ParseEchoReply(const RHXu8* data, std::size_t length, SocketKind kind, EchoReply& out)
{
    std::size_t offset = 0;
    if (kind == SocketKind::Raw)
    {
        if (length < kMinIpHeaderSize || (data[0] >> 4) != 4)
            return false;
        offset = static_cast<std::size_t>(data[0] & 0x0F) * 4;
        if (offset < kMinIpHeaderSize)
            return false;
    }
    if (length < offset + kTickOffset + 4)
        return false;
    const RHXu8* icmp = data + offset;
    if (icmp[0] != kEchoReply || icmp[1] != 0)
        return false;
    out.identifier = GetU16(icmp + 4);
    out.sequence = GetU16(icmp + 6);
    out.tick = GetU32(icmp + kTickOffset);
    return true;
}

int OpenEchoSocketOfKind(SocketKind kind)
{
    const int type = kind == SocketKind::Datagram ? SOCK_DGRAM : SOCK_RAW;
    return ::socket(AF_INET, type | SOCK_CLOEXEC, IPPROTO_ICMP);
}

int OpenEchoSocket(SocketKind& kind)
{
    // The datagram socket needs no privilege, only membership of net.ipv4.ping_group_range.
    kind = SocketKind::Datagram;
    int socket = OpenEchoSocketOfKind(kind);
    if (socket < 0)
    {
        kind = SocketKind::Raw;
        socket = OpenEchoSocketOfKind(kind);
    }
    return socket;
}

RHXi32 MeasureEchoTimeOnSocket(int socket, SocketKind kind, const char* host, RHXu16 identifier)
{
    sockaddr_in address{};
    if (!ResolveHost(host, address))
    {
        DebugTrace("PING : HOST ERROR \n");
        return kPingFailed;
    }
    const RHXu16 sequence = gSequence.fetch_add(1);
    const RHXu32 tick = GetRealTimeMs();
    RHXu8 request[kRequestSize];
    BuildEchoRequest(request, identifier, sequence, tick);
    if (::sendto(socket, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        DebugTrace("sendto()");
    return AwaitReply(socket, kind, identifier, sequence, tick);
}

RHXi32 MeasureEchoTime(const char* host, RHXu16 identifier)
{
    SocketKind kind;
    const int socket = OpenEchoSocket(kind);
    if (socket < 0)
    {
        DebugTrace("PING : SOCKET ERROR \n");
        return kPingFailed;
    }
    const RHXi32 result = MeasureEchoTimeOnSocket(socket, kind, host, identifier);
    if (::close(socket) != 0)
        DebugTrace("PING : CLOSE SOCKET ERROR \n");
    return result;
}
} // namespace PingEcho

CPingThread::CPingThread(MeasureFunction measure) : m_measure(measure)
{
    m_thread = std::thread([this] { Run(); });
}

CPingThread::~CPingThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void CPingThread::SetHost(const char* host)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t n = 0;
    while (host && host[n] && host[n] != ':' && n < kPingHostSize - 1)
    {
        m_host[n] = host[n];
        ++n;
    }
    m_host[n] = '\0';
    m_hostSet = true;
}

void CPingThread::ClearHost()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hostSet = false;
}

void CPingThread::Run()
{
    m_identifier.store(static_cast<RHXu16>(::gettid()));
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop)
    {
        if (m_hostSet && m_host[0])
        {
            char host[kPingHostSize];
            std::memcpy(host, m_host, sizeof host);
            lock.unlock();
            m_result.store(m_measure(host, m_identifier.load()));
            lock.lock();
        }
        m_wake.wait_for(lock, std::chrono::milliseconds(kIntervalMs), [this] { return m_stop; });
    }
}

CPingThread& GetPingThread()
{
    static CPingThread thread;
    return thread;
}
