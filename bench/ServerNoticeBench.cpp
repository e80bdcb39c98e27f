// A 1,400-byte packet of mixed server notices (numbers only; numbers and a text; a blob), each
// unpacked into a new notice and dispatched to a handler that does nothing, against its peer:
// the same fields read from the same packet with bare CPacketStream::readBits (the texts' bits
// read raw, without decoding). Compare Notices with BareBits (budget: within 3 times).
#include <benchmark/benchmark.h>

#include <vector>

#include "GamePlay/Events/ServerGamePlayEvent.h"
#include "GamePlay/Events/ServerNoticeDispatcher.h"
#include "Network/MessageReader.h"
#include "Network/PacketStream.h"

namespace
{
constexpr RHXi32 kPacketBytes = 1400;

// The packet, the widths of its fields in the order the bare peer reads them, and its notices.
struct Packet
{
    std::vector<RHXu8> bytes;
    std::vector<RHXi32> fieldBits;
    RHXi32 notices = 0;
};


Packet MakePacket()
{
    Packet packet;
    packet.bytes.assign(kPacketBytes, 0);
    CPacketStream stream(packet.bytes.data(), kPacketBytes);
    const RHXu8 blob[48] = {1, 2, 3};
    for (RHXi32 i = 0;; ++i)
    {
        CServerGamePlayEvent notice(static_cast<RHXu32>(i % 3 == 0 ? 9 : i % 3 == 1 ? 15 : 16));
        notice.SetShortArgs(3, i, 7, 65535);
        if (i % 3 == 1)
        {
            notice.SetIntArgs(2, -i, 123456);
            notice.SetStringArgs(1, "Legion of the plain");
        }
        if (i % 3 == 2)
            notice.SetData(sizeof(blob), blob);
        RHXu8 scratch[512] = {};
        CPacketStream probe(scratch, sizeof(scratch));
        notice.Pack(nullptr, &probe);
        if (stream.GetBitPosition() + probe.GetBitPosition() > kPacketBytes * 8)
            break;
        // The fields as the peer reads them: the widths of the wire form, each text as one run.
        const RHXi32 start = stream.GetBitPosition();
        RHXi32 at = start;
        auto field = [&](RHXi32 bits) {
            packet.fieldBits.push_back(bits);
            at += bits;
        };
        field(8);
        field(4);
        for (RHXi32 k = 0; k < notice.GetShortCount(); ++k)
            field(16);
        field(4);
        for (RHXi32 k = 0; k < notice.GetIntCount(); ++k)
            field(32);
        field(3);
        for (RHXi32 k = 0; k < notice.GetStringCount(); ++k)
        {
            RHXu8 text[512] = {};
            CPacketStream one(text, sizeof(text));
            one.WriteString(notice.GetString(k), CServerGamePlayEvent::kTextLength);
            field(one.GetBitPosition());
        }
        field(3);
        field(13);
        RHXi32 length = 0;
        notice.GetData(length);
        if (length > 0)
            field(8 * length);
        notice.Pack(nullptr, &stream);
        ++packet.notices;
    }
    return packet;
}

void NoOp(const CServerGamePlayEvent&, CMessageReader&) {}

void Notices(benchmark::State& state)
{
    Packet packet = MakePacket();
    CServerNoticeDispatcher::SetHandler(9, NoOp);
    CServerNoticeDispatcher::SetHandler(15, NoOp);
    CServerNoticeDispatcher::SetHandler(16, NoOp);
    for (auto _ : state)
    {
        CPacketStream stream(packet.bytes.data(), kPacketBytes);
        for (RHXi32 i = 0; i < packet.notices; ++i)
        {
            auto* notice = new CServerGamePlayEvent;
            notice->Unpack(nullptr, &stream);
            notice->Process(nullptr);
            benchmark::DoNotOptimize(notice);
            delete notice;
        }
    }
    state.counters["notices"] = packet.notices;
    CServerNoticeDispatcher::ClearHandlers();
}
BENCHMARK(Notices);

void BareBits(benchmark::State& state)
{
    Packet packet = MakePacket();
    RHXu8 destination[512];
    for (auto _ : state)
    {
        CPacketStream stream(packet.bytes.data(), kPacketBytes);
        for (RHXi32 bits : packet.fieldBits)
        {
            stream.readBits(bits, destination);
            benchmark::DoNotOptimize(destination);
        }
    }
}
BENCHMARK(BareBits);
} // namespace

BENCHMARK_MAIN();
