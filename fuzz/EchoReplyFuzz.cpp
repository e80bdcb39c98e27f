// Fuzz target: ICMP echo replies as the ping thread reads them, with and without an IP header.
#include <cstdint>
#include <vector>

#include "Network/PingThread.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > PingEcho::kMaxReplySize)
        return 0;
    // An exact copy, so that any read past the reply is caught by the sanitizer.
    const std::vector<RHXu8> reply(data, data + size);
    PingEcho::EchoReply parsed;
    for (PingEcho::SocketKind kind : {PingEcho::SocketKind::Datagram, PingEcho::SocketKind::Raw})
        if (PingEcho::ParseEchoReply(reply.data(), reply.size(), kind, parsed))
            PingEcho::MatchesRequest(parsed, kind, 1, 1, parsed.tick, parsed.tick);
    return 0;
}
