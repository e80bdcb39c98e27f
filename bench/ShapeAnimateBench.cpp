// Shape animation: one frame of 200 figure instances, each with a "Stand" and an "Attack" thread
// (advance and Animate), against a plain loop that slerps the same keys into the same matrices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/Actor/ActorHandler.h"
#include "ShapeDescription.h"

namespace
{
constexpr int kInstances = 200;
constexpr RHXf32 kFrame = 1.0f / 60;

const CActorGeometry& Figure()
{
    static CActorGeometry shape;
    static bool compiled = false;
    if (!compiled)
    {
        std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/ShapeSources/Figure.shape");
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        if (!CShapeDescription::Compile(text.str(), shape, error))
        {
            std::fprintf(stderr, "Figure.shape: %s\n", error.c_str());
            std::abort();
        }
        compiled = true;
    }
    return shape;
}

void BM_AnimateInstances(benchmark::State& state)
{
    const CActorGeometry& shape = Figure();
    const RHXi32 stand = CActorGeometry::FindSequenceByName(&shape, "Stand");
    const RHXi32 attack = CActorGeometry::FindSequenceByName(&shape, "Attack");
    std::vector<std::unique_ptr<CActorHandler>> instances;
    std::vector<std::pair<CActorThread*, CActorThread*>> threads;
    for (int i = 0; i < kInstances; ++i)
    {
        instances.push_back(std::make_unique<CActorHandler>(&shape, false));
        CActorHandler& h = *instances.back();
        CActorThread* a = h.AddThread();
        CActorThread* b = h.AddThread();
        h.SetSequence(a, stand, RHXf32(i) / kInstances);
        h.SetSequence(b, attack, RHXf32(i % 7) / 7);
        threads.push_back({a, b});
    }
    for (auto _ : state)
    {
        for (auto& h : instances)
        {
            h->AdvanceTime(kFrame);
            h->Animate();
        }
        benchmark::DoNotOptimize(instances.back()->NodeTransforms().data());
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_AnimateInstances)->Unit(benchmark::kMicrosecond);

// The same poses without the instance: positions advanced by hand, each node's keys slerped from
// the thread that moves it (Attack's right arm over Stand's arms) and turned into matrices through
// the parents.
void BM_PlainSlerpLoop(benchmark::State& state)
{
    const CActorGeometry& shape = Figure();
    const auto& nodes = shape.Nodes();
    const CActorGeometry::Sequence& stand = shape.Sequences()[std::size_t(CActorGeometry::FindSequenceByName(&shape, "Stand"))];
    const CActorGeometry::Sequence& attack = shape.Sequences()[std::size_t(CActorGeometry::FindSequenceByName(&shape, "Attack"))];
    const RHXi32 armL = shape.FindNode(shape.FindName("ArmL"));
    const RHXi32 armR = shape.FindNode(shape.FindName("ArmR"));
    std::vector<RHXf32> standPos(kInstances), attackPos(kInstances);
    for (int i = 0; i < kInstances; ++i)
    {
        standPos[i] = RHXf32(i) / kInstances;
        attackPos[i] = RHXf32(i % 7) / 7;
    }
    std::vector<CMatrixF> matrices(kInstances * nodes.size());
    auto key = [](const CActorGeometry::Sequence& s, RHXf32 pos, RHXu32& k0, RHXu32& k1, RHXf32& t) {
        const RHXu32 spans = s.IsCyclic() ? s.keyCount : s.keyCount - 1;
        const RHXf32 at = pos * RHXf32(spans);
        k0 = RHXu32(at) < spans ? RHXu32(at) : spans - 1;
        t = at - RHXf32(k0);
        k1 = k0 + 1 == s.keyCount ? 0 : k0 + 1;
    };
    for (auto _ : state)
    {
        for (int i = 0; i < kInstances; ++i)
        {
            standPos[i] += kFrame / stand.duration;
            standPos[i] -= std::floor(standPos[i]);
            attackPos[i] = std::fmin(attackPos[i] + kFrame / attack.duration, 1.0f);
            CMatrixF* out = &matrices[std::size_t(i) * nodes.size()];
            for (std::size_t n = 0; n < nodes.size(); ++n)
            {
                CQuaternionF q = nodes[n].rotation;
                CPoint3F p = nodes[n].translation;
                const bool moved = RHXi32(n) == armL || RHXi32(n) == armR;
                if (moved)
                {
                    const CActorGeometry::Sequence& s = RHXi32(n) == armR ? attack : stand;
                    RHXu32 k0, k1;
                    RHXf32 t;
                    key(s, RHXi32(n) == armR ? attackPos[i] : standPos[i], k0, k1, t);
                    const std::size_t a = k0 * nodes.size() + n, b = k1 * nodes.size() + n;
                    q.Slerp(s.rotations[a], s.rotations[b], t);
                    const CPoint3F &p0 = s.translations[a], &p1 = s.translations[b];
                    p = {p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t, p0.z + (p1.z - p0.z) * t};
                }
                CMatrixF local;
                q.ToMatrix(&local);
                local.Transpose();
                local.m[3] = p.x, local.m[7] = p.y, local.m[11] = p.z;
                if (nodes[n].parent < 0)
                    out[n] = local;
                else
                    out[n].SetProduct(out[std::size_t(nodes[n].parent)], local);
            }
        }
        benchmark::DoNotOptimize(matrices.data());
    }
    state.SetItemsProcessed(state.iterations() * kInstances);
}
BENCHMARK(BM_PlainSlerpLoop)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
