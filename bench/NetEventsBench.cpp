// A map server's connection and the client's, paired in memory: each round the server posts 20
// ordered events and CheckPacketSend builds a packet of those events and 50 ghost updates (about
// 500 bytes); the client's ProcessRawPacket reads the header, the events (processed in order)
// and the ghost section, and its own CheckPacketSend acknowledges it. Time per round (budget:
// under 50 us).
#include <benchmark/benchmark.h>

#include "Common/StringTable.h"
#include "Network/NetConn.h"
#include "Network/NetObject.h"
#include "Network/NetworkEvent.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr int kEventsPerPacket = 20;
constexpr int kGhostsPerPacket = 50;
RHXu32 gSum = 0;

class BenchEvent : public CNetworkEvent
{
    DECLARE_NET_EVENT(BenchEvent);

  public:
    explicit BenchEvent(RHXu32 value = 0) : m_value(value) {}
    void Pack(CNetConn*, CPacketStream* stream) override
    {
        stream->WriteInt(m_value, 32);
        stream->WriteInt(m_value, 32);
    }
    void Unpack(CNetConn*, CPacketStream* stream) override
    {
        m_value = stream->ReadInt(32);
        m_value += stream->ReadInt(32);
    }
    void Process(CNetConn*) override { gSum += m_value; }

  private:
    RHXu32 m_value;
};
IMPLEMENT_NET_EVENT(BenchEvent, kEventDirectionAny);

// A ghost whose update is two 16-bit values.
class BenchGhost : public CNetObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<BenchGhost> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}
    void UnpackUpdate(CNetConn*, CPacketStream* stream) override
    {
        x = stream->ReadInt(16);
        y = stream->ReadInt(16);
    }
    RHXu32 x = 0, y = 0;
};
CClass<BenchGhost> BenchGhost::sClassRecord("BenchGhost", kClassIdGroupObject);

// The server's side: its event section, then a ghost section of 50 records (new ghosts in the
// first packet, updates afterwards), written from the section's format.
class ServerConn : public CNetConn
{
  public:
    ServerConn() : CNetConn(false, false, true) {}
    void WritePacket(CPacketStream* stream, CPacketNotify* notice) override
    {
        EventWritePacket(stream, notice);
        stream->WriteFlag(true);
        stream->WriteInt(10 - 3, 4);
        for (int i = 0; i < kGhostsPerPacket; ++i)
        {
            stream->WriteFlag(true);
            stream->WriteInt(static_cast<RHXu32>(600 + i), 10);
            stream->WriteFlag(false);
            if (!m_ghostsSent)
                stream->WriteInt(static_cast<RHXu32>(BenchGhost::sClassRecord.m_classId), 7);
            stream->WriteInt(static_cast<RHXu32>(i), 16);
            stream->WriteInt(static_cast<RHXu32>(i * 3), 16);
        }
        stream->WriteFlag(false);
        m_ghostsSent = true;
        bytes = stream->GetBytePosition();
    }

    RHXi32 bytes = 0;

  private:
    bool m_ghostsSent = false;
};

void BM_EventsAndGhostsPacketRound(benchmark::State& state)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CreateRootSets();
    auto* server = new ServerConn;
    auto* client = new CNetConn(false, true, true);
    server->Register();
    client->Register();
    GetRootGroup()->AddObject(server);
    GetRootGroup()->AddObject(client);
    server->SetRemoteConnectionObject(client->GetId());
    client->SetRemoteConnectionObject(server->GetId());

    RHXu32 value = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kEventsPerPacket; ++i)
            server->PostNetEvent(new BenchEvent(++value));
        AdvanceGameTimeMs(CNetConn::kRateTimeBase);
        server->CheckPacketSend();
        client->CheckPacketSend();
    }
    if (client->GetNextReceiveEventSequence() != server->GetNextSendEventSequence() || !client->ResolveGhost(600))
        state.SkipWithError("events or ghosts did not arrive");
    if (CNetConn::GetLastError()[0] != '\0')
        state.SkipWithError(CNetConn::GetLastError());
    benchmark::DoNotOptimize(gSum);
    state.counters["packet_bytes"] = server->bytes;
    state.counters["us_per_packet"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    DeleteRootSets();
    Con::shutdown();
    CStringTable::Destroy();
}
BENCHMARK(BM_EventsAndGhostsPacketRound);
} // namespace

BENCHMARK_MAIN();
