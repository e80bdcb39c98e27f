// The frame cutter over 1 MB of frames in 1500-byte blocks against memcpy of the same bytes, and
// the per-frame body cipher (a fresh keyed suite per 2000-byte body) against OpenSSL's RC4 and
// Blowfish-ECB on the same bytes (OpenSSL is linked by this benchmark only).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include <openssl/blowfish.h>
#include <openssl/rc4.h>

#include "Network/ChatProtocol.h"
#include "Network/TcpObject.h"

namespace
{
constexpr std::size_t kStreamSize = 1 << 20;
constexpr std::size_t kBlockSize = 1500;
constexpr std::size_t kBodySize = 2000;

// A cutter whose frames are counted, not dispatched.
class CountingTcpObject : public CTcpObject
{
  public:
    void DispatchFrame() override { ++m_frames; }
    std::size_t m_frames = 0;
};

std::vector<RHXu8> FrameStream()
{
    std::vector<RHXu8> stream;
    for (RHXu32 body = 0; stream.size() < kStreamSize; body = (body + 97) % 1800)
    {
        const RHXu8 header[9] = {0x27, 1, 15, 9, 0, static_cast<RHXu8>(body), static_cast<RHXu8>(body >> 8), 0, 0};
        stream.insert(stream.end(), header, header + 9);
        stream.insert(stream.end(), body, 0x61);
    }
    return stream;
}

void CutFrames(benchmark::State& state)
{
    const std::vector<RHXu8> stream = FrameStream();
    CountingTcpObject object;
    for (auto _ : state)
    {
        for (std::size_t at = 0; at < stream.size(); at += kBlockSize)
        {
            const std::size_t count = std::min(kBlockSize, stream.size() - at);
            object.OnReceive(stream.data() + at, static_cast<RHXi32>(count));
        }
        benchmark::DoNotOptimize(object.m_frames);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void CopyBlocks(benchmark::State& state)
{
    const std::vector<RHXu8> stream = FrameStream();
    std::vector<RHXu8> buffer(kTcpFrameBufferSize);
    for (auto _ : state)
    {
        for (std::size_t at = 0; at < stream.size(); at += kBlockSize)
        {
            const std::size_t count = std::min(kBlockSize, stream.size() - at);
            std::memcpy(buffer.data(), stream.data() + at, count);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

std::vector<RHXu8> BodyFrame(RHXu8 mainType)
{
    std::vector<RHXu8> frame(9 + kBodySize, 0x3C);
    const RHXu8 header[9] = {0x27, 0x9C, mainType, 0x81, 0, static_cast<RHXu8>(kBodySize),
                             static_cast<RHXu8>(kBodySize >> 8), 0, 0};
    std::memcpy(frame.data(), header, 9);
    return frame;
}

void DecryptBodyStream(benchmark::State& state)
{
    CChatProtocol protocol;
    std::vector<RHXu8> frame = BodyFrame(2);
    for (auto _ : state)
    {
        protocol.DecryptBody(frame.data() + 1, frame.data() + 9);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void EncryptBodyBlowfish(benchmark::State& state)
{
    CChatProtocol protocol;
    std::vector<RHXu8> frame = BodyFrame(12);
    for (auto _ : state)
    {
        protocol.EncryptBody(frame.data() + 1, frame.data() + 9);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

// The same work with OpenSSL: a key schedule per frame, then the body.
void OpenSslRc4(benchmark::State& state)
{
    std::vector<RHXu8> body(kBodySize, 0x3C);
    char key[CChatProtocol::kKeyTextSize];
    const std::vector<RHXu8> frame = BodyFrame(2);
    CChatProtocol::BuildKeyText(frame.data() + 1, key);
    RHXu8 paddedKey[256] = {};
    std::memcpy(paddedKey, key, std::strlen(key));
    for (auto _ : state)
    {
        RC4_KEY schedule;
        RC4_set_key(&schedule, sizeof(paddedKey), paddedKey);
        RC4(&schedule, body.size(), body.data(), body.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}

void OpenSslBlowfishEcb(benchmark::State& state)
{
    std::vector<RHXu8> body(kBodySize, 0x3C);
    char key[CChatProtocol::kKeyTextSize];
    const std::vector<RHXu8> frame = BodyFrame(12);
    CChatProtocol::BuildKeyText(frame.data() + 1, key);
    RHXu8 paddedKey[16] = {};
    std::memcpy(paddedKey, key, std::strlen(key));
    for (auto _ : state)
    {
        BF_KEY schedule;
        BF_set_key(&schedule, sizeof(paddedKey), paddedKey);
        for (std::size_t at = 0; at + 8 <= body.size(); at += 8)
            BF_ecb_encrypt(body.data() + at, body.data() + at, &schedule, BF_ENCRYPT);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBodySize));
}
} // namespace

BENCHMARK(CutFrames);
BENCHMARK(CopyBlocks);
BENCHMARK(DecryptBodyStream);
BENCHMARK(OpenSslRc4);
BENCHMARK(EncryptBodyBlowfish);
BENCHMARK(OpenSslBlowfishEcb);

BENCHMARK_MAIN();
