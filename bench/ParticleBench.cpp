// Particles: one AdvanceTime over 100,000 live particles against a memcpy of the same particle
// bytes (goal: within about 4 times the copy per particle); the pool's allocate and release
// against malloc and free (the pool must be faster); the quad vertices RenderObject computes for
// 10,000 billboards, without GL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/Effects/ParticlePool.h"

namespace
{
// An emitter datablock owning one slow, long-lived particle datablock with drag and gravity.
struct Source
{
    Source()
    {
        if (!gStringTable)
            CStringTable::Create();
        CreateParticlePool();
        auto* particle = new CParticleData;
        particle->lifetimeMS = 1 << 30;
        particle->dragCoefficient = 0.5f;
        particle->gravityCoefficient = 0.1f;
        particle->times[1] = 0.5f;
        data.AdoptParticle(particle);
        emitter.OnNewDataBlock(&data);
    }
    void Fill(RHXu32 count) { emitter.EmitParticlesInVolume({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 10.0f, {0, 0, 0}, count); }
    ParticleEmitterData data;
    ParticleEmitter emitter;
};

void BM_AdvanceTime(benchmark::State& state)
{
    Source source;
    const RHXu32 count = static_cast<RHXu32>(state.range(0));
    source.Fill(count);
    for (auto _ : state)
    {
        source.emitter.AdvanceTime(0.001f);
        benchmark::DoNotOptimize(source.emitter.GetParticles());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceTime)->Arg(100000);

void BM_CopyParticleBytes(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * sizeof(Particle);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyParticleBytes)->Arg(100000);

void BM_PoolAllocateRelease(benchmark::State& state)
{
    ParticlePool pool;
    std::vector<Particle*> taken(256);
    for (auto _ : state)
    {
        for (Particle*& p : taken)
            p = pool.Allocate(nullptr);
        for (Particle* p : taken)
            pool.Release(p);
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_PoolAllocateRelease);

void BM_MallocFree(benchmark::State& state)
{
    std::vector<void*> taken(256);
    for (auto _ : state)
    {
        for (void*& p : taken)
        {
            p = std::malloc(sizeof(Particle));
            std::memset(p, 0, sizeof(Particle));
        }
        for (void* p : taken)
            std::free(p);
        benchmark::DoNotOptimize(taken.data());
    }
    state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_MallocFree);

void BM_BillboardVertices(benchmark::State& state)
{
    Source source;
    source.Fill(10000);
    source.emitter.AdvanceTime(0.001f);
    CMatrixF basis;
    basis.Identity();
    CPoint3F corners[4];
    RHXf32 tex[8];
    for (auto _ : state)
    {
        for (const Particle* p = source.emitter.GetParticles(); p; p = p->next)
        {
            source.emitter.ParticleQuad(p, basis, {0, -5, 0}, corners, tex);
            benchmark::DoNotOptimize(corners);
        }
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_BillboardVertices);
} // namespace

BENCHMARK_MAIN();
