// zevterrain: writes the sample map's terrain file, its two material textures, its detail and
// bump textures, the terrain light falloff texture and the map pictures of the mini map and the
// big map into a content folder.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "Common/FileStream.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainFile.h"

namespace
{
constexpr RHXu32 kTextureSize = 256;
constexpr RHXu32 kFalloffSize = 64;
constexpr RHXu32 kDetailSize = 128;
constexpr RHXf64 kHillHeight = 30.0;  // world units at the top of a hill
constexpr RHXf64 kHillPeriod = 128.0; // vertices: the hills repeat twice across the grid

// 0 on the grid lines every 128 vertices (world 0 is vertex 128: the sample's figures stand on
// flat ground there), 1 on the tops between them.
RHXf64 Hill(RHXu32 x, RHXu32 y)
{
    const RHXf64 w = 2.0 * std::numbers::pi / kHillPeriod;
    return (1.0 - std::cos(w * x)) * (1.0 - std::cos(w * y)) / 4.0;
}

// Written beside the output and renamed, so a reader never sees half a file.
template <typename Writer> bool WriteFile(const std::filesystem::path& path, Writer write)
{
    std::filesystem::create_directories(path.parent_path());
    const std::string temporary = path.string() + ".tmp";
    bool written = false;
    {
        CFileStream stream;
        written = stream.Open(temporary.c_str(), CFileStream::ModeWrite) && write(stream) && stream.Flush();
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::fprintf(stderr, "zevterrain: cannot write %s\n", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool WriteTerrain(const std::filesystem::path& path)
{
    auto file = std::make_unique<CTerrainFile>();
    const char* names[] = {"grass", "rock"};
    file->setMaterialNames(2, names);
    RHXu8* grass = file->getAlphaMap(0);
    RHXu8* rock = file->getAlphaMap(1);
    for (RHXu32 y = 0; y < CTerrainFile::kSize; ++y)
        for (RHXu32 x = 0; x < CTerrainFile::kSize; ++x)
        {
            const RHXf64 s = Hill(x, y);
            const RHXu32 i = y * CTerrainFile::kSize + x;
            file->heights[i] = RHXu16(s * kHillHeight * 32.0);
            // Rock shows on the upper slopes, grass below.
            const RHXf64 r = std::clamp((s - 0.35) * 2.5, 0.0, 1.0);
            rock[i] = RHXu8(std::lround(r * 255.0));
            grass[i] = RHXu8(255 - rock[i]);
        }
    file->buildLevels();
    return WriteFile(path, [&](CStream& stream) { return file->write(stream); });
}

// The maps' picture of the hills: twice the terrain's extent (the terrain repeats) with the world
// origin at its centre, world x to the right and y upwards; grass green darkening up the slopes
// and rock grey on the tops, as the terrain's materials lie.
constexpr RHXu32 kPictureSize = 512;
constexpr RHXf64 kSquareSize = 8.0; // the sample mission's square size
bool WriteMapPicture(const std::filesystem::path& path)
{
    const RHXf64 extent = kSquareSize * CTerrainFile::kSize;
    CGraphicImage image(kPictureSize, kPictureSize, false, RGB);
    for (RHXu32 v = 0; v < kPictureSize; ++v)
        for (RHXu32 u = 0; u < kPictureSize; ++u)
        {
            const RHXf64 x = (u + 0.5) / kPictureSize * 2.0 * extent - extent;
            const RHXf64 y = extent - (v + 0.5) / kPictureSize * 2.0 * extent;
            // World 0 is vertex 128 (see Hill).
            const auto vertex = [](RHXf64 w)
            { return RHXu32(RHXi64(std::floor(w / kSquareSize)) + 128) & (CTerrainFile::kSize - 1); };
            const RHXf64 s = Hill(vertex(x), vertex(y));
            const RHXf64 r = std::clamp((s - 0.35) * 2.5, 0.0, 1.0);
            const RHXf64 shade = 1.0 - 0.35 * s;
            RHXu8* p = image.getAddress(u, v);
            p[0] = RHXu8(std::lround((60.0 * (1.0 - r) + 120.0 * r) * shade));
            p[1] = RHXu8(std::lround((140.0 * (1.0 - r) + 115.0 * r) * shade));
            p[2] = RHXu8(std::lround((45.0 * (1.0 - r) + 105.0 * r) * shade));
        }
    return WriteFile(path, [&](CStream& stream) { return image.writeJPEG(stream); });
}

// A speckled texture around a base colour, from a fixed sequence.
bool WriteMaterial(const std::filesystem::path& path, RHXu32 r, RHXu32 g, RHXu32 b, RHXu32 seed)
{
    CGraphicImage image(kTextureSize, kTextureSize, false, RGB);
    RHXu32 state = seed;
    for (RHXu32 y = 0; y < kTextureSize; ++y)
        for (RHXu32 x = 0; x < kTextureSize; ++x)
        {
            state = state * 1664525u + 1013904223u;
            const RHXi32 d = RHXi32((state >> 24) & 31) - 16;
            RHXu8* p = image.getAddress(x, y);
            p[0] = RHXu8(std::clamp(RHXi32(r) + d, 0, 255));
            p[1] = RHXu8(std::clamp(RHXi32(g) + d, 0, 255));
            p[2] = RHXu8(std::clamp(RHXi32(b) + d, 0, 255));
        }
    return WriteFile(path, [&](CStream& stream) { return image.writePNG(stream); });
}

// White at the centre falling to black at the edge.
bool WriteFalloff(const std::filesystem::path& path)
{
    CGraphicImage image(kFalloffSize, kFalloffSize, false, RGB);
    const RHXf64 half = kFalloffSize / 2.0;
    for (RHXu32 y = 0; y < kFalloffSize; ++y)
        for (RHXu32 x = 0; x < kFalloffSize; ++x)
        {
            const RHXf64 d = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            const RHXu8 v = RHXu8(std::lround(std::clamp(1.0 - d, 0.0, 1.0) * 255.0));
            RHXu8* p = image.getAddress(x, y);
            p[0] = p[1] = p[2] = v;
        }
    return WriteFile(path, [&](CStream& stream) { return image.writePNG(stream); });
}
// Value noise from a fixed sequence: a lattice of cells values, bilinearly smoothed and tiling.
RHXf64 TiledNoise(RHXu32 x, RHXu32 y, RHXu32 size, RHXu32 cells, RHXu32 seed)
{
    auto lattice = [&](RHXu32 i, RHXu32 j)
    {
        RHXu32 h = (i % cells) * 73856093u ^ (j % cells) * 19349663u ^ seed * 83492791u;
        h = h * 1664525u + 1013904223u;
        return RHXf64((h >> 8) & 0xFFFF) / 65535.0;
    };
    const RHXf64 fx = RHXf64(x) * cells / size, fy = RHXf64(y) * cells / size;
    const RHXu32 i = RHXu32(fx), j = RHXu32(fy);
    const RHXf64 tx = fx - i, ty = fy - j;
    auto smooth = [](RHXf64 t) { return t * t * (3.0 - 2.0 * t); };
    const RHXf64 sx = smooth(tx), sy = smooth(ty);
    const RHXf64 top = lattice(i, j) * (1.0 - sx) + lattice(i + 1, j) * sx;
    const RHXf64 bottom = lattice(i, j + 1) * (1.0 - sx) + lattice(i + 1, j + 1) * sx;
    return top * (1.0 - sy) + bottom * sy;
}

// The detail texture: grey around 128 (the detail pass doubles it against the ground, so 128 leaves
// the ground as it is) with fine and coarse grain.
bool WriteDetail(const std::filesystem::path& path)
{
    CGraphicImage image(kDetailSize, kDetailSize, false, RGB);
    for (RHXu32 y = 0; y < kDetailSize; ++y)
        for (RHXu32 x = 0; x < kDetailSize; ++x)
        {
            const RHXf64 n = 0.6 * TiledNoise(x, y, kDetailSize, 32, 5) + 0.4 * TiledNoise(x, y, kDetailSize, 8, 9);
            const RHXu8 v = RHXu8(std::lround(std::clamp(128.0 + (n - 0.5) * 120.0, 0.0, 255.0)));
            RHXu8* p = image.getAddress(x, y);
            p[0] = p[1] = p[2] = v;
        }
    return WriteFile(path, [&](CStream& stream) { return image.writePNG(stream); });
}

// The bump texture: a grey height field of small lumps (bright is high), tiling.
bool WriteBump(const std::filesystem::path& path)
{
    CGraphicImage image(kDetailSize, kDetailSize, false, RGB);
    for (RHXu32 y = 0; y < kDetailSize; ++y)
        for (RHXu32 x = 0; x < kDetailSize; ++x)
        {
            const RHXf64 n = 0.7 * TiledNoise(x, y, kDetailSize, 16, 3) + 0.3 * TiledNoise(x, y, kDetailSize, 64, 7);
            const RHXu8 v = RHXu8(std::lround(std::clamp(n, 0.0, 1.0) * 255.0));
            RHXu8* p = image.getAddress(x, y);
            p[0] = p[1] = p[2] = v;
        }
    return WriteFile(path, [&](CStream& stream) { return image.writePNG(stream); });
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: zevterrain CONTENT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const bool ok = WriteTerrain(out / "Data/Missions/SamplePlain.ter") &&
                    WriteMaterial(out / "Data/Missions/grass.png", 70, 130, 50, 11) &&
                    WriteMaterial(out / "Data/Missions/rock.png", 120, 115, 105, 23) &&
                    WriteFalloff(out / "Data/Texture/Terrain/Detail/lightFalloffMono.png") &&
                    WriteDetail(out / "Data/Texture/Terrain/Detail/plainDetail.png") &&
                    WriteBump(out / "Data/Texture/Terrain/Detail/plainBump.png") &&
                    // The mini map's picture keeps the base name's case, the big map's is in
                    // capitals with a "B".
                    WriteMapPicture(out / "Data/Missions/BirdViewMap/SamplePlain.jpg") &&
                    WriteMapPicture(out / "Data/Missions/BirdViewMap/SAMPLEPLAINB.jpg");
    return ok ? 0 : 1;
}
