// Collision: one million box-box Distance and Intersect calls of the GJK pair state in random poses
// (budget about 1 us a call), against the closed-form separating-axis test of two oriented boxes
// on the same poses; and the clipped polygon list's throughput for 10,000 triangles against six
// planes (items per second are polygons per second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ClippedPolygonList.h"
#include "Graphics/Scene/ConvexPairState.h"

namespace
{
constexpr int kPoses = 4096;
constexpr int kCalls = 1000000;
constexpr int kTriangles = 10000;

struct Pose
{
    CMatrixF a, b;
    CPoint3F halfA, halfB;
};

CMatrixF RandomMatrix(std::mt19937& rng, RHXf32 spread)
{
    std::uniform_real_distribution<RHXf32> unit(-1.0f, 1.0f);
    CPoint3F axis{unit(rng), unit(rng), unit(rng)};
    axis.NormalizeUnit();
    const RHXf32 angle = 3.14159f * unit(rng);
    const RHXf32 c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    CMatrixF m;
    m.Identity();
    m(0, 0) = t * axis.x * axis.x + c;
    m(0, 1) = t * axis.x * axis.y - s * axis.z;
    m(0, 2) = t * axis.x * axis.z + s * axis.y;
    m(1, 0) = t * axis.x * axis.y + s * axis.z;
    m(1, 1) = t * axis.y * axis.y + c;
    m(1, 2) = t * axis.y * axis.z - s * axis.x;
    m(2, 0) = t * axis.x * axis.z - s * axis.y;
    m(2, 1) = t * axis.y * axis.z + s * axis.x;
    m(2, 2) = t * axis.z * axis.z + c;
    m.SetColumn(3, {spread * unit(rng), spread * unit(rng), spread * unit(rng)});
    return m;
}

const std::vector<Pose>& Poses()
{
    static const std::vector<Pose> poses = [] {
        std::mt19937 rng(55);
        std::uniform_real_distribution<RHXf32> size(0.2f, 2.0f);
        std::vector<Pose> out(kPoses);
        for (Pose& pose : out)
        {
            pose.a = RandomMatrix(rng, 4.0f);
            pose.b = RandomMatrix(rng, 4.0f);
            pose.halfA = {size(rng), size(rng), size(rng)};
            pose.halfB = {size(rng), size(rng), size(rng)};
        }
        return out;
    }();
    return poses;
}

// Two box convexes and their pair state, re-sized for each pose.
struct Pair
{
    CBoxConvex a, b;
    CConvexPairState state;
    Pair()
    {
        const Pose& first = Poses()[0];
        state.Set(&a, &b, first.a, first.b);
    }
    void Use(const Pose& pose)
    {
        a.m_halfExtents = pose.halfA;
        b.m_halfExtents = pose.halfB;
    }
};

void BM_BoxBoxDistance(benchmark::State& state)
{
    Pair pair;
    const std::vector<Pose>& poses = Poses();
    size_t i = 0;
    for (auto _ : state)
    {
        const Pose& pose = poses[i++ & (kPoses - 1)];
        pair.Use(pose);
        benchmark::DoNotOptimize(pair.state.Distance(pose.a, pose.b));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxBoxDistance)->Iterations(kCalls);

void BM_BoxBoxIntersect(benchmark::State& state)
{
    Pair pair;
    const std::vector<Pose>& poses = Poses();
    size_t i = 0;
    for (auto _ : state)
    {
        const Pose& pose = poses[i++ & (kPoses - 1)];
        pair.Use(pose);
        benchmark::DoNotOptimize(pair.state.Intersect(pose.a, pose.b));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoxBoxIntersect)->Iterations(kCalls);

// The separating-axis test of two oriented boxes centred at their matrices' translations: the
// closed form the GJK answers are weighed against.
bool BoxesSeparated(const Pose& pose)
{
    CPoint3F ea[3], eb[3];
    for (int k = 0; k < 3; ++k)
    {
        ea[k] = pose.a.GetColumn(k) * (k == 0 ? pose.halfA.x : (k == 1 ? pose.halfA.y : pose.halfA.z));
        eb[k] = pose.b.GetColumn(k) * (k == 0 ? pose.halfB.x : (k == 1 ? pose.halfB.y : pose.halfB.z));
    }
    const CPoint3F t = pose.b.GetColumn(3) - pose.a.GetColumn(3);
    auto separates = [&](const CPoint3F& n) {
        RHXf32 reach = 0.0f;
        for (int k = 0; k < 3; ++k)
            reach += std::fabs(CPoint3F::Dot(n, ea[k])) + std::fabs(CPoint3F::Dot(n, eb[k]));
        return std::fabs(CPoint3F::Dot(n, t)) > reach;
    };
    for (int i = 0; i < 3; ++i)
    {
        if (separates(ea[i]) || separates(eb[i]))
            return true;
        for (int j = 0; j < 3; ++j)
            if (separates(CPoint3F::Cross(ea[i], eb[j])))
                return true;
    }
    return false;
}

void BM_ClosedFormBoxSeparation(benchmark::State& state)
{
    const std::vector<Pose>& poses = Poses();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BoxesSeparated(poses[i++ & (kPoses - 1)]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClosedFormBoxSeparation)->Iterations(kCalls);

// 10,000 triangles scattered over and around the box (-10..10)^3, whose six faces clip them.
void BM_ClippedPolygonList10000Triangles(benchmark::State& state)
{
    std::mt19937 rng(113);
    std::uniform_real_distribution<RHXf32> where(-20.0f, 20.0f);
    std::uniform_real_distribution<RHXf32> corner(-4.0f, 4.0f);
    std::vector<CPoint3F> points;
    for (int t = 0; t < kTriangles; ++t)
    {
        const CPoint3F at{where(rng), where(rng), where(rng)};
        for (int k = 0; k < 3; ++k)
            points.push_back(at + CPoint3F{corner(rng), corner(rng), corner(rng)});
    }
    CClippedPolygonList list;
    const CPoint3F normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const CPoint3F& n : normals)
    {
        CPlaneF plane;
        plane.Set(n * 10.0f, n);
        list.AddClipPlane(plane);
    }
    size_t kept = 0;
    for (auto _ : state)
    {
        list.Clear();
        for (int t = 0; t < kTriangles; ++t)
        {
            const RHXu32 a = list.AddPoint(points[3 * t]);
            const RHXu32 b = list.AddPoint(points[3 * t + 1]);
            const RHXu32 c = list.AddPoint(points[3 * t + 2]);
            list.Begin(0, static_cast<RHXu32>(t));
            list.Vertex(a);
            list.Vertex(b);
            list.Vertex(c);
            list.PlaneFromPoints(a, b, c);
            list.End();
        }
        kept = list.m_polygons.Count();
    }
    state.SetItemsProcessed(state.iterations() * kTriangles);
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_ClippedPolygonList10000Triangles);
} // namespace

BENCHMARK_MAIN();
