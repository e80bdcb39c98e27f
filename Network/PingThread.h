// The ping thread: one ICMP echo a second to the current map server, measured on a thread of its
// own, and the echo request and reply forms it uses.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "Common/Types.h"

// The result stored at start and after every failed measurement.
constexpr RHXi32 kPingFailed = 999999;
// The host text holds at most 49 characters and its terminator.
constexpr std::size_t kPingHostSize = 50;

namespace PingEcho
{
// The echo request: type, code, checksum, identifier, sequence (network order), a 0 byte, the
// sender's millisecond tick (network order) and the bytes 32 to 63.
constexpr std::size_t kRequestSize = 45;
// Offset of the tick count inside the ICMP message.
constexpr std::size_t kTickOffset = 9;
// Replies are read up to this many bytes, an IP header included.
constexpr std::size_t kMaxReplySize = 321;
// How long a measurement waits for its reply.
constexpr int kReplyWaitMs = 3000;

// Where a reply comes from: an unprivileged ICMP datagram socket delivers the ICMP message alone
// (the kernel owns the identifier), a raw socket delivers it behind the IP header.
enum class SocketKind
{
    Datagram,
    Raw,
};

// The Internet checksum (RFC 1071): the ones' complement of the ones' complement sum of the
// 16-bit big-endian words, an odd last byte padded with 0. Returned in host order; stored
// big-endian it makes the checksum over the whole message 0.
RHXu16 InternetChecksum(const RHXu8* bytes, std::size_t length);
void BuildEchoRequest(RHXu8 (&out)[kRequestSize], RHXu16 identifier, RHXu16 sequence, RHXu32 tick);

struct EchoReply
{
    RHXu16 identifier;
    RHXu16 sequence;
    RHXu32 tick;
};
// An echo reply (type 0, code 0) long enough to carry the tick; a raw reply's IP header length
// comes from its IHL field (at least 20 bytes, IPv4 only). False for anything else.
bool ParseEchoReply(const RHXu8* data, std::size_t length, SocketKind kind, EchoReply& out);

// Whether a reply answers the request sent at sentTick: by identifier on a raw socket, by sequence
// number and tick on a datagram socket (whose identifier the kernel sets); never with an echoed
// tick later than now allows.
bool MatchesRequest(const EchoReply& reply, SocketKind kind, RHXu16 identifier, RHXu16 sequence, RHXu32 sentTick,
                    RHXu32 now);

// Opens an ICMP datagram socket, or a raw ICMP socket when that is refused; -1 when neither
// opens (no privilege and no ping group).
int OpenEchoSocket(SocketKind& kind);
// Opens only the given kind; -1 when it cannot be had.
int OpenEchoSocketOfKind(SocketKind kind);

// One measurement on the calling thread: resolve the host (blocking), send one request, wait up
// to 3 s for its reply. The echo time in ms, or kPingFailed. Replies are matched by identifier
// on a raw socket and by sequence number and tick on a datagram socket.
RHXi32 MeasureEchoTime(const char* host, RHXu16 identifier);
RHXi32 MeasureEchoTimeOnSocket(int socket, SocketKind kind, const char* host, RHXu16 identifier);
} // namespace PingEcho

// Measures the echo time to the host set last, once a second, on a thread started by the
// constructor; the destructor stops and joins it (at most about 4 s: the rest of a measurement's
// wait). Diagnostics go to the debug trace, never to the console. Any thread may call it.
class CPingThread
{
  public:
    // One measurement of the host with the thread's identifier; tests give a double.
    using MeasureFunction = RHXi32 (*)(const char* host, RHXu16 identifier);
    // Between measurements the thread sleeps this long (ended at once by the destructor).
    static constexpr RHXu32 kIntervalMs = 1000;

    explicit CPingThread(MeasureFunction measure = &PingEcho::MeasureEchoTime);
    virtual ~CPingThread();
    CPingThread(const CPingThread&) = delete;
    CPingThread& operator=(const CPingThread&) = delete;

    // Takes the host part (up to a colon, at most 49 characters) and starts measuring it. A
    // measurement under way may still finish with the previous host.
    void SetHost(const char* host);
    // Stops measuring until a host is set again; the last result stays.
    void ClearHost();
    // The last echo time in ms, kPingFailed at start and after a failure.
    RHXi32 GetResult() const { return m_result.load(); }
    // The low 16 bits of the thread's id, the identifier of its requests (0 until it runs).
    RHXu16 GetIdentifier() const { return m_identifier.load(); }

  private:
    void Run();

    MeasureFunction m_measure;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    char m_host[kPingHostSize] = {};
    bool m_hostSet = false;
    std::atomic<RHXi32> m_result{kPingFailed};
    std::atomic<RHXu16> m_identifier{0};
    std::thread m_thread;
};

// The program's one ping thread, started on first use and stopped at exit.
CPingThread& GetPingThread();
