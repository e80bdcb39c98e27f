// Two connections paired in memory exchanging 500-byte data packets: CheckPacketSend builds and
// sends each packet, the partner's ProcessRawPacket judges its header, reads its rate fields and
// payload and resolves the acknowledgements. Time per packet (budget: under 5 us without events
// or ghosts).
#include <benchmark/benchmark.h>

#include "Common/StringTable.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
// Fills its packets to 500 bytes and reads the payload back as the layers above would.
class FullPacketConn : public CNetConn
{
  public:
    void WritePacket(CPacketStream* stream, CPacketNotify*) override
    {
        while (stream->GetBitPosition() + 32 <= kPacketBits)
            stream->WriteInt(0xA5A5A5A5u, 32);
    }
    void ReadPacket(CPacketStream* stream) override
    {
        RHXu32 sum = 0;
        while (stream->GetBitPosition() + 32 <= stream->GetReadLimit())
            sum += stream->ReadInt(32);
        benchmark::DoNotOptimize(sum);
    }
    static constexpr RHXi32 kPacketBits = 500 * 8;
};

void BM_PairedPacketExchange(benchmark::State& state)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    auto* a = new FullPacketConn;
    auto* b = new FullPacketConn;
    a->Register();
    b->Register();
    GetRootGroup()->AddObject(a);
    GetRootGroup()->AddObject(b);
    a->SetRemoteConnectionObject(b->GetId());
    b->SetRemoteConnectionObject(a->GetId());

    for (auto _ : state)
    {
        AdvanceGameTimeMs(CNetConn::kRateTimeBase);
        a->CheckPacketSend();
        b->CheckPacketSend();
    }
    if (b->GetLastSequenceReceived() != a->GetLastSendSequence())
        state.SkipWithError("packets were not exchanged");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
    state.counters["us_per_packet"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}
BENCHMARK(BM_PairedPacketExchange);
} // namespace

BENCHMARK_MAIN();
