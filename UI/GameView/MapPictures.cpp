// The maps' terrain source, the computed height and slope images and the picture file names.
#include "UI/GameView/MapPictures.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "Graphics/GrafX/GraphicImage.h"
#include "Platform/ResourceManager.h"

namespace
{
MapTerrain::Source gSource = nullptr;

constexpr RHXi32 kLowestStart = -500;
constexpr RHXi32 kHighestStart = 1000;

RHXu8 Scale(RHXi32 value, RHXi32 lowest, RHXi32 highest)
{
    return static_cast<RHXu8>(static_cast<RHXi64>(value - lowest) * 255 / (highest - lowest));
}

RHXu16 At(const RHXu16* heights, RHXu32 row, RHXu32 column)
{
    return heights[(row % MapPictures::kSize) * MapPictures::kSize + (column % MapPictures::kSize)];
}

bool Fits(const std::string& path)
{
    return path.size() <= MapPictures::kPathLimit;
}
} // namespace

void MapTerrain::SetSource(Source source)
{
    gSource = source;
}

bool MapTerrain::Find(MapTerrainView& out)
{
    out = MapTerrainView{};
    return gSource && gSource(out) && out.heights;
}

namespace MapPictures
{

CGraphicImage* BuildHeightImage(const RHXu16* heights)
{
    RHXi32 lowest = kLowestStart, highest = kHighestStart;
    for (RHXu32 i = 0; i < kSize * kSize; ++i)
    {
        lowest = std::min<RHXi32>(lowest, heights[i]);
        highest = std::max<RHXi32>(highest, heights[i]);
    }
    auto* image = new CGraphicImage(kSize, kSize, false, RGBA);
    for (RHXu32 r = 0; r < kSize; ++r)
        for (RHXu32 c = 0; c < kSize; ++c)
        {
            const RHXu8 v = Scale(At(heights, kSize - 1 - r, c), lowest, highest);
            RHXu8* p = image->getAddress(c, r);
            p[0] = p[1] = p[2] = p[3] = v;
        }
    return image;
}

CGraphicImage* BuildSlopeImage(const RHXu16* heights)
{
    // s of row w (255 down to 1) and column i (0 to 254); row 255 pairs with row 0.
    auto slope = [heights](RHXu32 w, RHXu32 i)
    {
        const RHXi32 h = At(heights, w, i);
        return ((h - At(heights, w + 1, i)) + (h - At(heights, w, i + 1))) / 2;
    };
    RHXi32 lowest = kLowestStart, highest = kHighestStart;
    for (RHXu32 w = kSize - 1; w >= 1; --w)
        for (RHXu32 i = 0; i + 1 < kSize; ++i)
        {
            const RHXi32 s = slope(w, i);
            lowest = std::min(lowest, s);
            highest = std::max(highest, s);
        }
    auto* image = new CGraphicImage(kSize, kSize, false, RGBA);
    RHXu8 last = 0;
    for (RHXu32 w = kSize - 1; w >= 1; --w)
    {
        const RHXu32 row = kSize - 1 - w;
        for (RHXu32 i = 0; i + 1 < kSize; ++i)
        {
            last = Scale(slope(w, i), lowest, highest);
            RHXu8* p = image->getAddress(i, row);
            p[0] = p[1] = p[2] = last;
            p[3] = 255;
        }
        RHXu8* end = image->getAddress(kSize - 1, row);
        std::copy_n(image->getAddress(kSize - 2, row), 4, end);
    }
    // Terrain row 0 gets no values of its own: the image's last row repeats the last one computed.
    for (RHXu32 i = 0; i < kSize; ++i)
    {
        RHXu8* p = image->getAddress(i, kSize - 1);
        p[0] = p[1] = p[2] = last;
        p[3] = 255;
    }
    return image;
}

std::string BaseName(const std::string& fileName)
{
    std::string base = fileName;
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.resize(dot);
    if (base.size() > kNameLimit)
        base.resize(kNameLimit);
    return base;
}

bool BigMapPicture(const MapTerrainView& terrain, std::string& mapName, std::string& path)
{
    mapName = BaseName(terrain.fileName);
    std::transform(mapName.begin(), mapName.end(), mapName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    path = terrain.directory + "/BirdViewMap/" + mapName + "B.jpg";
    return Fits(path);
}

bool MiniMapPicture(const MapTerrainView& terrain, std::string& path, bool& special)
{
    const std::string base = BaseName(terrain.fileName);
    special = base.size() == std::char_traits<char>::length(kSpecialMap) &&
              std::equal(base.begin(), base.end(), kSpecialMap,
                         [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    path = terrain.directory + "/BirdViewMap/" + base + ".jpg";
    return Fits(path);
}

bool MapNumber(const char* mapName, RHXi32& number)
{
    int value = 0;
    if (!mapName || std::sscanf(mapName, "MAP%d", &value) != 1)
        return false;
    number = value;
    return true;
}

CGraphicImage* LoadPicture(const std::string& path)
{
    if (!gResourceManager)
        return nullptr;
    CVFileBase* instance = gResourceManager->CreateInstance(path.c_str());
    if (auto* image = dynamic_cast<CGraphicImage*>(instance))
        return image;
    delete instance;
    return nullptr;
}

} // namespace MapPictures
