// Grass benchmarks: CGrassObject::BuildFrame (the per-frame quads, no GL) for a 20,000-item ring
// seen from inside it, with the quadtree culled against the view and with the all-items list, and
// ReplicateGrass placing 10,000 items with 100 retries against a ground that always answers and
// against one with holes that refuses half the rays (rays per second in the counters).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Landscape/GrassObject.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
// The plane z = 0 as terrain; with holes, only the 4-unit cells of a checkerboard answer.
class FlatGround : public IGrassGround
{
  public:
    explicit FlatGround(bool holes) : m_holes(holes) { m_terrain.SetTypeMaskBits(TypeMasks::TerrainObject); }
    bool CastRay(const CPoint3F& start, const CPoint3F&, RHXu32, CRayInfo* info) override
    {
        ++rays;
        if (m_holes &&
            ((static_cast<RHXi64>(std::floor(start.x * 0.25f)) + static_cast<RHXi64>(std::floor(start.y * 0.25f))) & 1))
            return false;
        info->object = &m_terrain;
        info->point = {start.x, start.y, 0.0f};
        info->normal = {0.0f, 0.0f, 1.0f};
        return true;
    }
    RHXu64 rays = 0;

  private:
    bool m_holes;
    CRenderableObject m_terrain;
};

// The console, the root sets and the string table that a grass object's fields need.
struct GrassEnvironment
{
    GrassEnvironment()
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
    }
    ~GrassEnvironment()
    {
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
};

std::unique_ptr<CGrassObject> MakeField(RHXi32 count, bool culling)
{
    auto grass = std::make_unique<CGrassObject>();
    GrassSettings& g = grass->m_settings;
    g.grassFile = gStringTable->Intern("grass/bench");
    g.grassCount = count;
    g.grassRetries = 100;
    g.outerRadiusX = g.outerRadiusY = 128;
    g.cullResolution = 8;
    g.useCulling = culling;
    g.swayOn = true;
    g.lightOn = true;
    return grass;
}

// A camera 2 units above the ring's centre looking along +y, 90 degrees wide and 67 high, with the
// far plane at the view distance plus the fade band (60 units).
struct View
{
    GrassFrameView frame;
    CMatrixF worldToCamera;
    RHXf64 frustum[4] = {-1.0, 1.0, -0.75, 0.75};

    View()
    {
        const CPoint3F eye{0.0f, 0.0f, 2.0f};
        frame.camera = eye;
        // World (x right, y ahead, z up) to GL eye space (x right, y up, -z ahead), column order.
        const RHXf32 mv[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, -eye.x, -eye.z, eye.y, 1};
        for (int i = 0; i < 16; ++i)
            frame.modelView[i] = mv[i];
        worldToCamera.Identity();
        worldToCamera.SetColumn(3, {-eye.x, -eye.y, -eye.z});
    }
};

void BuildFrames(benchmark::State& state, bool culling)
{
    GrassEnvironment env;
    {
        std::unique_ptr<CGrassObject> grass = MakeField(20000, culling);
        FlatGround ground(false);
        grass->ReplicateGrass(ground);
        if (grass->GetItems().size() != 20000u || grass->CullsThisFrame() != culling)
        {
            state.SkipWithError("the field was not placed as asked");
            return;
        }
        View view;
        const GrassSettings& g = grass->m_settings;
        std::vector<GrassQuad> quads;
        RHXu64 drawn = 0;
        for (auto _ : state)
        {
            // As RenderObject does: the culler is set up from the view before the frame's quads.
            if (grass->CullsThisFrame())
                grass->GetCuller().Setup(view.frame.camera, view.worldToCamera, view.frustum, 1.0,
                                         g.viewDistance + g.fadeInRegion);
            grass->BuildFrame(view.frame, 0.016f, quads);
            drawn += quads.size();
            benchmark::DoNotOptimize(quads.data());
        }
        state.counters["quads/frame"] =
            benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
        state.counters["items"] = static_cast<double>(grass->GetItems().size());
        state.counters["nodes"] = static_cast<double>(grass->GetNodeCount());
    }
}

void BM_GrassFrameCulled(benchmark::State& state)
{
    BuildFrames(state, true);
}

void BM_GrassFrameAllItems(benchmark::State& state)
{
    BuildFrames(state, false);
}

void Replicate(benchmark::State& state, bool holes)
{
    GrassEnvironment env;
    {
        std::unique_ptr<CGrassObject> grass = MakeField(10000, true);
        FlatGround ground(holes);
        RHXu64 placed = 0;
        for (auto _ : state)
        {
            grass->ReplicateGrass(ground);
            placed += grass->GetItems().size();
        }
        if (placed != 10000u * static_cast<RHXu64>(state.iterations()))
            state.SkipWithError("not every item was placed");
        state.counters["rays/s"] = benchmark::Counter(static_cast<double>(ground.rays), benchmark::Counter::kIsRate);
        state.counters["rays/item"] =
            static_cast<double>(ground.rays) / static_cast<double>(std::max<RHXu64>(placed, 1));
    }
}

void BM_ReplicateGrassFlat(benchmark::State& state)
{
    Replicate(state, false);
}

void BM_ReplicateGrassHoles(benchmark::State& state)
{
    Replicate(state, true);
}
} // namespace

BENCHMARK(BM_GrassFrameCulled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GrassFrameAllItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReplicateGrassFlat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplicateGrassHoles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
