// The mission lighting cache of a terrain block and 20 interiors (four 64 x 64 light maps and
// 4,000 vertex colours each): saving and loading it against the bare zlib raw deflate and inflate
// of the same colour words plus the libpng encode and decode of the same images (the goal: within
// 20% of them); and the terrain proxy's vector sweep at generate level 1 over a hilly block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <zlib.h>

#include "Common/MemoryStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Lighting/PersistInfo.h"
#include "Graphics/Lighting/SceneLightingTerrainProxy.h"
#include "Graphics/Scene/LightInfo.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
constexpr int kInteriors = 20;
constexpr int kMaps = 4;
constexpr RHXu32 kMapSide = 64;
constexpr RHXu32 kColours = 4000;

std::unique_ptr<CGraphicImage> Map(int seed)
{
    auto image = std::make_unique<CGraphicImage>(kMapSide, kMapSide, false, RGB);
    for (RHXu32 i = 0; i < kMapSide * kMapSide * 3; ++i)
        image->getBits(0)[i] = RHXu8((i / 3 % kMapSide) * 2 + (i / 3 / kMapSide) + seed * 5);
    return image;
}

PersistInfo MakeCache()
{
    PersistInfo info;
    auto mission = std::make_unique<PersistInfo::MissionChunk>();
    mission->validationWord = PersistInfo::kVersion ^ 99u;
    info.chunks.push_back(std::move(mission));
    auto terrain = std::make_unique<PersistInfo::TerrainChunk>();
    for (RHXu32 i = 0; i < 512 * 512; ++i)
        terrain->texels[i] = RHXu16(1u | ((i % 31) << 1) | (((i / 512) % 31) << 6) | (15u << 11));
    info.chunks.push_back(std::move(terrain));
    for (int k = 0; k < kInteriors; ++k)
    {
        auto interior = std::make_unique<PersistInfo::InteriorChunk>();
        interior->validationWord = RHXu32(1000 + k);
        interior->mapCounts = {kMaps};
        for (int m = 0; m < kMaps; ++m)
        {
            interior->mapIndices.push_back(RHXu32(m));
            interior->mapImages.push_back(Map(k * kMaps + m));
        }
        interior->normalColours.emplace_back();
        for (RHXu32 c = 0; c < kColours; ++c)
            interior->normalColours[0].push_back(0xFF000000u | (c * 2654435761u >> 8 & 0x3F3F3Fu));
        info.chunks.push_back(std::move(interior));
    }
    return info;
}

void CacheSave(benchmark::State& state)
{
    PersistInfo info = MakeCache();
    std::vector<RHXu8> buffer(16u << 20);
    for (auto _ : state)
    {
        CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
        if (!info.write(out))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(CacheSave)->Unit(benchmark::kMillisecond);

void CacheLoad(benchmark::State& state)
{
    PersistInfo info = MakeCache();
    std::vector<RHXu8> buffer(16u << 20);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    info.write(out);
    const RHXu32 length = out.GetPosition();
    for (auto _ : state)
    {
        CMemoryStream in(length, buffer.data(), true, false);
        PersistInfo read;
        if (!read.read(in))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(read.chunks.data());
    }
}
BENCHMARK(CacheLoad)->Unit(benchmark::kMillisecond);

// The same payload through zlib and libpng alone: the terrain as one PNG, every map as a PNG,
// every colour list as a raw deflate stream.
struct Baseline
{
    std::unique_ptr<CGraphicImage> terrain = std::make_unique<CGraphicImage>(512, 512, false, RGB);
    std::vector<std::unique_ptr<CGraphicImage>> maps;
    std::vector<RHXu32> colours;
    Baseline()
    {
        for (RHXu32 i = 0; i < 512 * 512 * 3; ++i)
            terrain->getBits(0)[i] = RHXu8(i % 31);
        for (int k = 0; k < kInteriors * kMaps; ++k)
            maps.push_back(Map(k));
        for (RHXu32 c = 0; c < kColours; ++c)
            colours.push_back(0xFF000000u | (c * 2654435761u >> 8 & 0x3F3F3Fu));
    }
};

std::vector<RHXu8> Deflate(const std::vector<RHXu32>& words)
{
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::vector<RHXu8> out(deflateBound(&z, uLong(words.size() * 4)));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<RHXu32*>(words.data()));
    z.avail_in = uInt(words.size() * 4);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void ZlibAndPngEncode(benchmark::State& state)
{
    Baseline base;
    std::vector<RHXu8> buffer(16u << 20);
    for (auto _ : state)
    {
        CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
        base.terrain->writePNG(out);
        for (const auto& map : base.maps)
            map->writePNG(out);
        for (int k = 0; k < kInteriors; ++k)
            benchmark::DoNotOptimize(Deflate(base.colours).data());
    }
}
BENCHMARK(ZlibAndPngEncode)->Unit(benchmark::kMillisecond);

void ZlibAndPngDecode(benchmark::State& state)
{
    Baseline base;
    std::vector<RHXu8> buffer(16u << 20);
    CMemoryStream out(RHXu32(buffer.size()), buffer.data(), false, true);
    base.terrain->writePNG(out);
    for (const auto& map : base.maps)
        map->writePNG(out);
    const RHXu32 length = out.GetPosition();
    const std::vector<RHXu8> packed = Deflate(base.colours);
    std::vector<RHXu32> words(kColours);
    for (auto _ : state)
    {
        CMemoryStream in(length, buffer.data(), true, false);
        CGraphicImage image;
        image.readPNG(in);
        for (int m = 0; m < kInteriors * kMaps; ++m)
            image.readPNG(in);
        for (int k = 0; k < kInteriors; ++k)
        {
            z_stream z{};
            inflateInit2(&z, -15);
            z.next_in = const_cast<Bytef*>(packed.data());
            z.avail_in = uInt(packed.size());
            z.next_out = reinterpret_cast<Bytef*>(words.data());
            z.avail_out = uInt(words.size() * 4);
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        benchmark::DoNotOptimize(words.data());
    }
}
BENCHMARK(ZlibAndPngDecode)->Unit(benchmark::kMillisecond);

struct SweepRig
{
    SweepRig()
    {
        CStringTable::Create();
        ScratchCreate(256 * 1024);
        CreateResourceManager();
        Con::registerBuiltinTypes();
        Con::init();
        auto* file = new CTerrainFile;
        for (RHXu32 y = 0; y < 256; ++y)
            for (RHXu32 x = 0; x < 256; ++x)
                file->heights[y * 256 + x] =
                    RHXu16(16000.0 + 8000.0 * std::sin(x * 0.049) * std::cos(y * 0.037) + 3000.0 * std::sin((x + y) * 0.21));
        file->buildLevels();
        gResourceManager->AddInstance("bench/sweep.ter", file, true);
        block.attachFile(CResourceRef(gResourceManager->Find("bench/sweep.ter")));
        proxy = std::make_unique<CSceneLighting::TerrainProxy>(&block);
        proxy->beginLighting();
    }
    CTerrainObject block;
    std::unique_ptr<CSceneLighting::TerrainProxy> proxy;
};

void TerrainSweepLevel1(benchmark::State& state)
{
    static SweepRig rig;
    Con::setIntVariable("$Config::sceneLighting::terrainGenerateLevel", 1);
    CLightInfo sun;
    sun.type = CLightInfo::VectorLight;
    sun.direction = CPoint3F{0.6f, 0.3f, -0.74f};
    sun.color = {0.9f, 0.8f, 0.7f, 1.0f};
    sun.ambient = {0.3f, 0.3f, 0.3f, 1.0f};
    for (auto _ : state)
    {
        rig.proxy->lightTerrainVector(&sun);
        benchmark::DoNotOptimize(rig.proxy->getVectorBuffer());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * 1024);
}
BENCHMARK(TerrainSweepLevel1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
