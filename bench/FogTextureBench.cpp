// The fog texture update of one frame (budget: under 0.2 ms), with two fog volumes over a terrain.
#include <benchmark/benchmark.h>

#include "Common/StringTable.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphHost.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
class Terrain : public CRenderableObject
{
  public:
    Terrain() { SetTypeMaskBits(TypeMasks::TerrainObject); }
};

class Host : public ISceneGraphHost
{
  public:
    bool IsTerrainObject(CRenderableObject* object) override { return object == terrain; }
    bool GetTerrainHeightRange(CRenderableObject*, RHXu16* low, RHXu16* high) override
    {
        *low = 0;
        *high = 200 * 32;
        return true;
    }
    CRenderableObject* terrain = nullptr;
};

void Run(benchmark::State& state, bool coloured)
{
    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    CTextureManager::init();
    Host host;
    Terrain terrain;
    host.terrain = &terrain;
    ISceneGraphHost::Set(&host);
    SetFogTextureDumpPending(false);
    {
        CSceneGraph graph(true);
        graph.AddObjectToScene(&terrain);
        const CFogVolume volumes[2] = {{300.0f, 10.0f, 40.0f, 1.0f, {0.5f, 0.5f, 0.6f, 1.0f}},
                                       {500.0f, 60.0f, 90.0f, 1.0f, {0.3f, 0.4f, 0.5f, 1.0f}}};
        graph.SetFogVolumes(2, volumes);
        const RHXi32 viewport[4] = {0, 0, 64, 64};
        CMatrixF view;
        view.Identity();
        CSceneTraversalState traversal(nullptr, 1, -1, 1, -1, 1, 1, 500, viewport, {0, 0, 50}, view, 250.0f, 500.0f,
                                       {0.5f, 0.5f, 0.5f, 1.0f}, 2, graph.GetFogVolumes(), CTextureRef(), 1.0f);
        for (auto _ : state)
        {
            if (coloured)
                graph.UpdateColouredFogTexture(&traversal);
            else
                graph.UpdateFogTexture(&traversal);
        }
        graph.RemoveObjectFromScene(&terrain);
    }
    ISceneGraphHost::Set(nullptr);
    CTextureManager::destroy();
    Con::shutdown();
    CStringTable::Destroy();
}

void BM_FogTexture(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_FogTexture);

void BM_ColouredFogTexture(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_ColouredFogTexture);
} // namespace

BENCHMARK_MAIN();
