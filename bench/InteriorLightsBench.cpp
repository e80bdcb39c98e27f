// Interior light animation: one light step plus the lightmap rebuild of 100 dirty 64 x 64
// surfaces (texels per ms) against a memcpy of the same bytes, and the upload of those regions into
// their GL textures on Mesa, timed on its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr RHXu32 kSurfaces = 100;
constexpr RHXu32 kSide = 64;
constexpr RHXu32 kLightmapSide = 256;
constexpr RHXu32 kPerLightmap = (kLightmapSide / kSide) * (kLightmapSide / kSide);
constexpr RHXu32 kLightmaps = (kSurfaces + kPerLightmap - 1) / kPerLightmap;
constexpr RHXu32 kTexels = kSurfaces * kSide * kSide;
const char* const kPath = "Bench/Lights.dif";

// A level of 100 square surfaces, each with one slot of a looping light that tints them all.
Interior* MakeLevel()
{
    auto* level = new Interior();
    level->materialList = new CMaterialList();
    level->materialList->addMaterial("wall");
    level->texGenPlanes.PushBack(Interior::TexGen{{1, 0, 0, 0}, {0, 1, 0, 0}});
    for (RHXu32 i = 0; i < kLightmaps; ++i)
    {
        auto* image = new CGraphicImage(kLightmapSide, kLightmapSide, false, RGB);
        std::memset(image->getBits(), 60, kLightmapSide * kLightmapSide * 3);
        level->lightmaps.PushBack(image);
        level->lightmapRetain.PushBack(true);
    }
    for (RHXu32 i = 0; i < kSide * kSide; ++i)
        level->intensityBytes.PushBack(RHXu8(i * 7));
    level->lightStates.PushBack({0, 0, 0, 0, 0, RHXu16(kSurfaces)});
    level->lightStates.PushBack({255, 200, 120, 500, 0, RHXu16(kSurfaces)});
    for (RHXu32 s = 0; s < kSurfaces; ++s)
    {
        Interior::Surface surface{};
        surface.slotStart = s;
        surface.slotCount = 1;
        const RHXu32 cell = s % kPerLightmap;
        surface.lightmapX = RHXu8((cell % (kLightmapSide / kSide)) * kSide);
        surface.lightmapY = RHXu8((cell / (kLightmapSide / kSide)) * kSide);
        surface.lightmapWidth = RHXu8(kSide);
        surface.lightmapHeight = RHXu8(kSide);
        level->surfaces.PushBack(surface);
        level->surfaceNormalLightmap.PushBack(RHXu8(s / kPerLightmap));
        level->surfaceAlarmLightmap.PushBack(RHXu8(s / kPerLightmap));
        level->lightStateData.PushBack({s, 0, RHXu16(s)});
    }
    level->lightSlotCount = kSurfaces;
    level->animatedLights.PushBack({0, 0, 2, 2, 1000});
    level->triggerableLightCount = 1;
    level->boundingBox = CBox3F{{0, 0, 0}, {1, 1, 1}};
    return level;
}

struct World
{
    Platform::WindowHandle window = nullptr;
    Platform::GLContextHandle context = nullptr;
    CInteriorInstance* instance = nullptr;
    std::vector<RHXu16> drawn;

    World()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        CStringTable::Create();
        CreateResourceManager();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        Platform::CDisplay& display = Platform::GetDisplay();
        if (display.Open() && bindGLFunctions("opengl32", "glu32"))
        {
            window = display.CreateWindow("bench", 64, 64, Platform::WindowStyle::Hidden, {32, 24, 8});
            context = window ? display.CreateGLContext(window) : nullptr;
            if (context && display.MakeCurrent(window, context))
                initGLExtensions();
            else
                context = nullptr;
        }
        CTextureManager::init();
        auto* resource = new CInteriorResource;
        resource->detailLevels.PushBack(MakeLevel());
        gResourceManager->AddInstance(kPath, resource, true);
        instance = new CInteriorInstance;
        instance->interiorFile = gStringTable->Intern(kPath);
        if (!instance->Register())
        {
            instance = nullptr;
            return;
        }
        instance->activateLightIndex(0, 0);
        // Each lightmap gets a GL texture, so that the rebuild uploads its regions.
        const RHXi32 set = instance->getDetailLevel(0)->lightmapSet;
        if (context)
            gInteriorLightmaps.uploadMissingLightmaps();
        for (RHXu32 i = 0; i < kLightmaps; ++i)
        {
            CTextureRef* texture = gInteriorLightmaps.getLightmap(set, 0, i);
            if (context && texture && !texture->isNull() && texture->getEntry()->glName == 0)
                CTextureManager::uploadTexture(texture->getEntry());
        }
        for (RHXu32 s = 0; s < kSurfaces; ++s)
            drawn.push_back(RHXu16(s));
    }
};

World& Env()
{
    static World world;
    return world;
}

// One light step (the colour changes every step) and the rebuild of every surface it dirtied,
// without the upload.
void BM_LightStepAndRebuild(benchmark::State& state)
{
    World& world = Env();
    if (!world.instance)
    {
        state.SkipWithError("no interior");
        return;
    }
    // The region is blended but not uploaded: GL names are hidden for this measure.
    const GLFunctionTable saved = GLActiveTable;
    GLActiveTable.glTexSubImage2D = nullptr;
    for (auto _ : state)
    {
        world.instance->updateAllLights(16);
        world.instance->updateLightmaps(0, world.drawn.data(), RHXu32(world.drawn.size()));
        benchmark::DoNotOptimize(CInteriorInstance::getRegionBuffer()[0]);
    }
    GLActiveTable = saved;
    state.SetItemsProcessed(state.iterations() * kTexels);
}
BENCHMARK(BM_LightStepAndRebuild)->Unit(benchmark::kMillisecond);

// The same bytes copied with memcpy: the floor of a rebuild that only copied its base texels.
void BM_MemcpySameBytes(benchmark::State& state)
{
    std::vector<RHXu8> from(kTexels * 3, 60), to(kTexels * 3);
    for (auto _ : state)
    {
        for (RHXu32 s = 0; s < kSurfaces; ++s)
            std::memcpy(to.data() + s * kSide * kSide * 3, from.data() + s * kSide * kSide * 3, kSide * kSide * 3);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTexels);
}
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);

// The upload alone: the 100 regions through glTexSubImage2D, finished.
void BM_RegionUpload(benchmark::State& state)
{
    World& world = Env();
    if (!world.instance || !world.context)
    {
        state.SkipWithError("no GL context");
        return;
    }
    const Interior& level = *world.instance->getDetailLevel(0);
    std::vector<RHXu8> region(kSide * kSide * 3, 128);
    for (auto _ : state)
    {
        for (RHXu32 s = 0; s < kSurfaces; ++s)
        {
            const CTextureRef* texture =
                gInteriorLightmaps.getLightmap(level.lightmapSet, 0, level.surfaceNormalLightmap[s]);
            GLActiveTable.glBindTexture(GL_TEXTURE_2D, texture->getEntry()->glName);
            GLActiveTable.glTexSubImage2D(GL_TEXTURE_2D, 0, level.surfaces[s].lightmapX, level.surfaces[s].lightmapY,
                                          kSide, kSide, GL_RGB, GL_UNSIGNED_BYTE, region.data());
        }
        GLActiveTable.glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kTexels);
}
BENCHMARK(BM_RegionUpload)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
