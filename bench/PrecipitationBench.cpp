// Precipitation: one frame of 5,000 drops around a moving camera, the tick (fall, drift, wrap
// through the box, cutoff rays on the wraps) plus the interpolation and the drop quads the
// drop pass would hand to GL, without GL; against a memcpy of the same vertex bytes in the same
// run. Goal: under 1 ms per frame. Arguments: drops, true billboards (1) or camera-facing (0),
// a floor for the cutoff rays (1) or none (0).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BoxRayObject.h"
#include "Common/DynamicArray.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/Effects/Precipitation.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/RandomGen.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

namespace
{
// A camera that walks along +y, looking down it.
class WalkingCamera : public IPrecipitationCamera
{
  public:
    bool HasConnection() override { return true; }
    bool GetCameraTransform(CMatrixF& out) override
    {
        out.Identity();
        out.SetColumn(3, at);
        return true;
    }
    bool GetCameraFov(RHXf32& out) override
    {
        out = 90.0f;
        return true;
    }
    bool GetCameraVelocity(CPoint3F& out) override
    {
        out = {0.0f, 0.3f, 0.0f};
        return true;
    }
    CPoint3F at{0.0f, 0.0f, 10.0f};
};

void InitOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::registerMathTypes();
    Con::init();
    Con::setFloatVariable("$Config::PrecipitationDensity", 1.0f);
}

// A one-record table (no textures, so nothing asks for GL): the file's version, count, record.
void LoadTable(bool trueBillboards)
{
    PrecipitationTable::Clear();
    std::vector<RHXu8> file(8 + PrecipitationData::kRecordSize, 0);
    const RHXi32 header[2] = {1, 1};
    std::memcpy(file.data(), header, sizeof header);
    RHXu8* record = file.data() + 8;
    std::memcpy(record, "BenchRain", 9);
    const RHXf32 sizes[2] = {0.5f, 0.5f};
    std::memcpy(record + 544, sizes, sizeof sizes);
    record[552] = trueBillboards ? 1 : 0;
    const RHXi32 splashMs = 250;
    std::memcpy(record + 556, &splashMs, sizeof splashMs);
    CMemoryStream stream(static_cast<RHXu32>(file.size()), file.data(), true, false);
    PrecipitationTable::Read(stream);
}

void BM_PrecipitationFrame(benchmark::State& state)
{
    InitOnce();
    LoadTable(state.range(1) != 0);
    TestFloor floor(1000.0f, 0.0f);
    const bool collide = state.range(2) != 0;
    if (collide)
        gClientObjectDB.AddObject(&floor);
    WalkingCamera camera;
    Precipitation::SetCamera(&camera);
    Precipitation::Random().SetSeed(static_cast<RHXi32>(0xdeadbeefu));
    {
        Precipitation rain;
        rain.numDrops = static_cast<RHXi32>(state.range(0));
        rain.doCollision = collide;
        rain.SetDataName("BenchRain");
        if (!rain.OnNewDataBlock(nullptr))
        {
            state.SkipWithError("no datablock");
            return;
        }
        rain.FillDropList();
        CDynamicArray<PrecipitationVertex> vertices;
        CDynamicArray<RHXu16> indices;
        // A few frames first, so the drops are in the box and the arrays at their size.
        for (int i = 0; i < 64; ++i)
        {
            camera.at.y += 0.3f;
            rain.ProcessTick(nullptr);
        }
        RHXu32 quads = 0;
        for (auto _ : state)
        {
            camera.at.y += 0.3f;
            rain.ProcessTick(nullptr);
            rain.InterpolateTick(0.5f);
            vertices.Clear();
            indices.Clear();
            quads = rain.BuildDropQuads(camera.at, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.3f, 0.0f},
                                        vertices, indices);
            benchmark::DoNotOptimize(vertices.Data());
            benchmark::ClobberMemory();
        }
        state.counters["quads"] = static_cast<double>(quads);
        state.counters["vertexBytes"] = static_cast<double>(quads) * 4.0 * sizeof(PrecipitationVertex);
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    Precipitation::SetCamera(nullptr);
    if (collide)
        gClientObjectDB.RemoveObject(&floor);
    PrecipitationTable::Clear();
}
BENCHMARK(BM_PrecipitationFrame)
    ->ArgNames({"drops", "trueBillboards", "floor"})
    ->Args({5000, 1, 0})
    ->Args({5000, 0, 0})
    ->Args({5000, 1, 1})
    ->Args({5000, 0, 1})
    ->Unit(benchmark::kMicrosecond);

// The floor of the frame: copying the vertex bytes of every drop's quad once.
void BM_CopyDropVertexBytes(benchmark::State& state)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 4 * sizeof(PrecipitationVertex);
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyDropVertexBytes)->ArgName("drops")->Arg(5000)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
