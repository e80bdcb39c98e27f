// MD5 throughput over a large buffer, and GetMD5 on a password-sized text.
#include <benchmark/benchmark.h>

#include <vector>

#include "Common/MD5.h"

namespace
{
void DigestBuffer(benchmark::State& state)
{
    std::vector<RHXu8> data(static_cast<std::size_t>(state.range(0)), 0x5A);
    for (auto _ : state)
    {
        MD5 digest;
        digest.update(data.data(), static_cast<RHXu32>(data.size()));
        digest.finalize();
        benchmark::DoNotOptimize(digest.IsFinalized());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void GetMD5OfPassword(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetMD5("password-text", 13));
}
} // namespace

BENCHMARK(DigestBuffer)->Arg(1 << 20);
BENCHMARK(GetMD5OfPassword);

BENCHMARK_MAIN();
