// Interior resource loading: a generated 20 MB ".dif" without lightmap images against reading the
// same bytes with CStream::ReadExact alone, and a file of lightmaps against libpng decoding them.
#include <benchmark/benchmark.h>

#include <png.h>

#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/Indoor/BuildingGeometry.h"
#include "Graphics/Indoor/IndoorManager.h"

namespace
{
constexpr RHXu32 kSurfaces = 250000;
constexpr RHXu32 kPoints = 400000;
constexpr RHXu32 kPlanes = 30000;
constexpr RHXu32 kPointBytes = 2500000;
constexpr RHXu32 kLightmaps = 24;
constexpr RHXu32 kLightmapSide = 256;
constexpr std::size_t kWriteRoom = 40u << 20;

CGraphicImage* Lightmap(RHXu32 side, RHXu32 seed)
{
    auto* image = new CGraphicImage(side, side, false, RGB);
    RHXu8* bits = image->getBits();
    for (RHXu32 y = 0; y < side; ++y)
        for (RHXu32 x = 0; x < side; ++x)
        {
            RHXu8* p = bits + (y * side + x) * 3;
            p[0] = RHXu8(x + seed);
            p[1] = RHXu8(y * 3);
            p[2] = RHXu8((x * y) >> 4);
        }
    return image;
}

// A valid level: geometry only (one 1 x 1 lightmap), or only lightmaps.
Interior* MakeLevel(bool geometry, RHXu32 lightmaps)
{
    auto* level = new Interior();
    level->materialList = new CMaterialList();
    level->materialList->addMaterial("wall");
    level->texGenPlanes.PushBack(Interior::TexGen{{0.25f, 0, 0, 0}, {0, 0.25f, 0, 0}});
    for (RHXu32 i = 0; i < lightmaps; ++i)
    {
        level->lightmaps.PushBack(Lightmap(lightmaps == 1 ? 1 : kLightmapSide, i));
        level->secondaryLightmaps.PushBack(nullptr);
        level->lightmapRetain.PushBack(true);
    }
    if (!geometry)
        return level;
    for (RHXu32 i = 0; i < kPlanes; ++i)
        level->planes.PushBack(CPlaneF{RHXf32(i % 3 == 0), RHXf32(i % 3 == 1), RHXf32(i % 3 == 2), -RHXf32(i)});
    for (RHXu32 i = 0; i < kPoints; ++i)
        level->points.PushBack(CPoint3F{RHXf32(i % 100), RHXf32(i / 100 % 100), RHXf32(i / 10000)});
    level->pointBytes.Resize(kPointBytes);
    std::memset(level->pointBytes.Data(), 7, kPointBytes);
    for (RHXu32 s = 0; s < kSurfaces; ++s)
    {
        Interior::Surface f{};
        f.windingStart = level->windings.Count();
        f.windingCount = 4;
        for (RHXu32 k = 0; k < 4; ++k)
            level->windings.PushBack((s * 4 + k) % kPoints);
        f.planeRef = RHXu16(s % kPlanes);
        f.fanMask = 0xF;
        f.lightmapWidth = f.lightmapHeight = 1;
        level->surfaces.PushBack(f);
        level->lightmapTexGens.PushBack(Interior::TexGen{{1, 0, 0, 0.5f}, {0, 0, 0.5f, 0.25f}});
        level->surfaceNormalLightmap.PushBack(0);
        level->surfaceAlarmLightmap.PushBack(0);
    }
    return level;
}

std::vector<std::uint8_t> WriteResource(Interior* level)
{
    CInteriorResource resource;
    resource.detailLevels.PushBack(level);
    std::vector<std::uint8_t> bytes(kWriteRoom);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), false, true);
    if (!resource.write(stream))
        return {};
    bytes.resize(stream.GetPosition());
    return bytes;
}

const std::vector<std::uint8_t>& GeometryFile()
{
    static const std::vector<std::uint8_t> bytes = []
    {
        CStringTable::Create();
        return WriteResource(MakeLevel(true, 1));
    }();
    return bytes;
}

const std::vector<std::uint8_t>& LightmapFile()
{
    static const std::vector<std::uint8_t> bytes = WriteResource(MakeLevel(false, kLightmaps));
    return bytes;
}

// The PNG streams of the lightmap file, each written as the resource writes it.
const std::vector<std::vector<std::uint8_t>>& LightmapPNGs()
{
    static const std::vector<std::vector<std::uint8_t>> pngs = []
    {
        std::vector<std::vector<std::uint8_t>> out;
        for (RHXu32 i = 0; i < kLightmaps; ++i)
        {
            CGraphicImage* image = Lightmap(kLightmapSide, i);
            std::vector<std::uint8_t> bytes(1 << 20);
            CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), false, true);
            image->writePNG(stream);
            bytes.resize(stream.GetPosition());
            // The resource carries each lightmap twice (the second image stands in for the one
            // the reader discards).
            out.push_back(bytes);
            out.push_back(bytes);
            delete image;
        }
        return out;
    }();
    return pngs;
}

void ReadResource(benchmark::State& state, const std::vector<std::uint8_t>& file)
{
    std::vector<std::uint8_t> bytes = file;
    for (auto _ : state)
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        CInteriorResource resource;
        if (!resource.read(stream))
            state.SkipWithError("the generated file did not read");
        benchmark::DoNotOptimize(resource.detailLevels.Data());
    }
    state.SetBytesProcessed(RHXi64(state.iterations()) * RHXi64(bytes.size()));
}

void BM_InteriorReadWithoutPNG(benchmark::State& state)
{
    ReadResource(state, GeometryFile());
}
BENCHMARK(BM_InteriorReadWithoutPNG)->Unit(benchmark::kMillisecond);

// The same bytes moved by ReadExact in 4-byte steps, the reader's usual field width.
void BM_ReadExactSameBytes(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes = GeometryFile();
    for (auto _ : state)
    {
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        RHXu32 word = 0, sum = 0;
        for (std::size_t left = bytes.size(); left >= 4; left -= 4)
        {
            stream.ReadExact(4, &word);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(RHXi64(state.iterations()) * RHXi64(bytes.size()));
}
BENCHMARK(BM_ReadExactSameBytes)->Unit(benchmark::kMillisecond);

void BM_InteriorReadLightmaps(benchmark::State& state)
{
    ReadResource(state, LightmapFile());
}
BENCHMARK(BM_InteriorReadLightmaps)->Unit(benchmark::kMillisecond);

// libpng's own reader over the same PNG streams, into a buffer of the image's size.
void BM_LibpngDecodeSameImages(benchmark::State& state)
{
    const auto& pngs = LightmapPNGs();
    std::vector<std::uint8_t> pixels;
    std::size_t total = 0;
    for (const auto& png : pngs)
        total += png.size();
    for (auto _ : state)
        for (const auto& png : pngs)
        {
            png_image image;
            std::memset(&image, 0, sizeof image);
            image.version = PNG_IMAGE_VERSION;
            if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
            {
                state.SkipWithError("libpng refused a lightmap");
                break;
            }
            image.format = PNG_FORMAT_RGB;
            pixels.resize(PNG_IMAGE_SIZE(image));
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    state.SetBytesProcessed(RHXi64(state.iterations()) * RHXi64(total));
}
BENCHMARK(BM_LibpngDecodeSameImages)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
