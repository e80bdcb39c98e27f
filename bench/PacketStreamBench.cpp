// The bit stream's hot path: a full 1500-byte packet of mixed fields (flags, 1- to 32-bit
// integers, signed floats, three Huffman strings) written and read back, in time per packet
// (budget: well under 10 us each way); and byte-aligned bulk writeBits against memcpy (aim:
// within 4x).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Network/PacketStream.h"

namespace
{
const char* const kStrings[3] = {"player_01", "Hello there, how are you today?", "mission/area_07"};
// One record of fields; a packet holds as many as fit in 1500 bytes.
constexpr RHXi32 kRecordBits = 1 + 1 + 2 + 5 + 8 + 12 + 16 + 24 + 32 + 10 + 16;
// Bits kept free at the end for the strings.
constexpr RHXi32 kStringReserve = 3 * 8 * 40;

RHXi32 WritePacket(CPacketStream& s)
{
    RHXi32 records = 0;
    while (s.GetBitPosition() + kRecordBits + kStringReserve <= s.GetWriteLimit())
    {
        const RHXu32 v = static_cast<RHXu32>(records) * 2654435761u;
        s.WriteFlag(v & 1);
        s.WriteInt(v, 1);
        s.WriteInt(v, 2);
        s.WriteInt(v, 5);
        s.WriteInt(v, 8);
        s.WriteInt(v, 12);
        s.WriteInt(v, 16);
        s.WriteInt(v, 24);
        s.WriteInt(v, 32);
        s.WriteSignedFloat(static_cast<RHXf32>(records % 200) / 100.0f - 1.0f, 10);
        s.WriteSignedFloat(0.25f, 16);
        ++records;
    }
    for (const char* text : kStrings)
        s.WriteString(text);
    return records;
}

RHXu32 ReadPacket(CPacketStream& s, RHXi32 records)
{
    RHXu32 sum = 0;
    for (RHXi32 i = 0; i < records; ++i)
    {
        sum += s.ReadFlag();
        sum += s.ReadInt(1) + s.ReadInt(2) + s.ReadInt(5) + s.ReadInt(8) + s.ReadInt(12) + s.ReadInt(16) +
               s.ReadInt(24) + s.ReadInt(32);
        sum += static_cast<RHXu32>(s.ReadSignedFloat(10) * 100.0f);
        sum += static_cast<RHXu32>(s.ReadSignedFloat(16) * 100.0f);
    }
    char text[256];
    for (int i = 0; i < 3; ++i)
    {
        s.ReadString(text);
        sum += static_cast<RHXu8>(text[0]);
    }
    return sum;
}

void WriteFullPacket(benchmark::State& state)
{
    for (auto _ : state)
    {
        CPacketStream* s = GetPacketStream();
        benchmark::DoNotOptimize(WritePacket(*s));
        benchmark::ClobberMemory();
    }
}

void ReadFullPacket(benchmark::State& state)
{
    CPacketStream* out = GetPacketStream();
    const RHXi32 records = WritePacket(*out);
    const std::vector<RHXu8> packet(out->GetBuffer(), out->GetBuffer() + out->GetBytePosition());
    for (auto _ : state)
    {
        CPacketStream* in = SetReceivePacketStream(packet.data(), static_cast<RHXi32>(packet.size()));
        benchmark::DoNotOptimize(ReadPacket(*in, records));
    }
}

constexpr std::size_t kBulkBytes = 1400;

void BulkWriteBits(benchmark::State& state)
{
    std::vector<RHXu8> source(kBulkBytes, 0x5A);
    RHXu8 buffer[kPacketStreamBufferSize];
    CPacketStream s(buffer, sizeof buffer);
    for (auto _ : state)
    {
        s.SetBitPosition(0);
        s.writeBits(static_cast<RHXi32>(kBulkBytes * 8), source.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBulkBytes);
}

void BulkMemcpy(benchmark::State& state)
{
    std::vector<RHXu8> source(kBulkBytes, 0x5A);
    RHXu8 buffer[kPacketStreamBufferSize];
    for (auto _ : state)
    {
        std::memcpy(buffer, source.data(), kBulkBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBulkBytes);
}
} // namespace

BENCHMARK(WriteFullPacket);
BENCHMARK(ReadFullPacket);
BENCHMARK(BulkWriteBits);
BENCHMARK(BulkMemcpy);

BENCHMARK_MAIN();
