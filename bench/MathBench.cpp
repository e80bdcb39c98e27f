// The 4x4 matrix multiply through the routine table (portable and SSE) against Eigen's Matrix4f
// product, and the throughput of the 3-D normalise.
#include <benchmark/benchmark.h>

#include <Eigen/Core>

#include <random>
#include <vector>

#include "Math/MathRoutineTable.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

namespace
{
constexpr int kBatch = 1024;
constexpr RHXu32 kAllFeatures = ProcessorAlways | ProcessorFPU | ProcessorMMX | ProcessorSSE;

std::vector<CMatrixF> RandomMatrices(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-2.0f, 2.0f);
    std::vector<CMatrixF> out(n);
    for (CMatrixF& m : out)
        for (float& v : m.m)
            v = d(rng);
    return out;
}

std::vector<Eigen::Matrix4f> ToEigen(const std::vector<CMatrixF>& src)
{
    std::vector<Eigen::Matrix4f> out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                out[i](r, c) = src[i].m[4 * r + c];
    return out;
}

// One product at a time through the table, as every call site makes it.
void MultiplyOne(benchmark::State& state, RHXu32 requested)
{
    InitMathLibrary(requested, kAllFeatures);
    const auto a = RandomMatrices(2, 1);
    CMatrixF out;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&a);
        MathRoutineTable.MatrixMultiply(&a[0], &a[1], &out);
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
    InitMathLibrary(0, kAllFeatures);
}
void BM_MatrixMultiply_Portable(benchmark::State& state)
{
    MultiplyOne(state, ProcessorAlways);
}
void BM_MatrixMultiply_SSE(benchmark::State& state)
{
    MultiplyOne(state, kAllFeatures);
}
BENCHMARK(BM_MatrixMultiply_Portable);
BENCHMARK(BM_MatrixMultiply_SSE);

void BM_MatrixMultiply_Eigen(benchmark::State& state)
{
    const auto a = ToEigen(RandomMatrices(2, 1));
    Eigen::Matrix4f out;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&a);
        out.noalias() = a[0] * a[1];
        benchmark::DoNotOptimize(&out);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MatrixMultiply_Eigen);

// Throughput over a batch of independent products.
void MultiplyBatch(benchmark::State& state, RHXu32 requested)
{
    InitMathLibrary(requested, kAllFeatures);
    const auto a = RandomMatrices(kBatch, 2), b = RandomMatrices(kBatch, 3);
    std::vector<CMatrixF> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            MathRoutineTable.MatrixMultiply(&a[i], &b[i], &out[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    InitMathLibrary(0, kAllFeatures);
}
void BM_MatrixMultiplyBatch_Portable(benchmark::State& state)
{
    MultiplyBatch(state, ProcessorAlways);
}
void BM_MatrixMultiplyBatch_SSE(benchmark::State& state)
{
    MultiplyBatch(state, kAllFeatures);
}
BENCHMARK(BM_MatrixMultiplyBatch_Portable);
BENCHMARK(BM_MatrixMultiplyBatch_SSE);

void BM_MatrixMultiplyBatch_Eigen(benchmark::State& state)
{
    const auto a = ToEigen(RandomMatrices(kBatch, 2)), b = ToEigen(RandomMatrices(kBatch, 3));
    std::vector<Eigen::Matrix4f> out(kBatch);
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
            out[i].noalias() = a[i] * b[i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_MatrixMultiplyBatch_Eigen);

void BM_Point3FNormalize(benchmark::State& state)
{
    std::mt19937 rng(4);
    std::uniform_real_distribution<float> d(-100.0f, 100.0f);
    std::vector<CPoint3F> points(kBatch);
    for (CPoint3F& p : points)
        p.Set(d(rng), d(rng), d(rng));
    // Normalising a unit vector again does the same work (square root, divide, scale), so the
    // batch is simply normalised over and over in place.
    for (auto _ : state)
    {
        for (CPoint3F& p : points)
            MathRoutineTable.Point3FNormalize(&p);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_Point3FNormalize);
} // namespace

BENCHMARK_MAIN();
