// The cipher suite per call (key setup included, as the chat protocol pays it for every frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "Common/CipherSuite.h"

namespace
{
void EncryptFrame(benchmark::State& state)
{
    const auto id = static_cast<RHXi32>(state.range(0));
    const auto length = static_cast<RHXi32>(state.range(1));
    CCipherSuite suite;
    suite.SetKey(id, "frame-key-text");
    std::vector<RHXu8> in(static_cast<std::size_t>(length), 0x3C);
    std::vector<RHXu8> out(in.size());
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(suite.Encrypt(in.data(), out.data(), length));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * length);
}
} // namespace

// Ids 0 (RC4, received frames), 1 (Blowfish ECB, sent frames), 4 (AES-128 ECB), 7 (MARS), 8 (Serpent)
// over a small chat frame and a large one.
BENCHMARK(EncryptFrame)->ArgsProduct({{0, 1, 4, 7, 8}, {64, 4096}});

BENCHMARK_MAIN();
