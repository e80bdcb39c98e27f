// The light map grid and its two filters.
#include "Graphics/Lighting/LightMap.h"

#include "Graphics/Lighting/LightManager.h"

qlLightMap::qlLightMap(RHXu32 mapWidth, RHXu32 mapHeight) : width(mapWidth), height(mapHeight)
{
    lexels.width = mapWidth;
    lexels.height = mapHeight;
    const RHXu64 count = RHXu64(mapWidth) * mapHeight;
    lexels.lexels = new CColorF[count];
    for (RHXu64 i = 0; i < count; ++i)
        lexels.lexels[i] = {0.0f, 0.0f, 0.0f, 0.0f};
}

qlLightMap::~qlLightMap()
{
    delete[] lexels.lexels;
}

RHXu32 qlLightMap::qualityMask(RHXi32 quality)
{
    return quality == 1 ? 1u : (quality == 2 ? 3u : 0u);
}

RHXu32 qlLightMap::qualityMask()
{
    return qualityMask(gLightManagerPreferences.lightingProfileQuality);
}

void qlLightMap::qualityFill()
{
    const RHXu32 mask = qualityMask();
    if (mask == 0)
        return;
    for (RHXu32 r = 0; r < height; ++r)
        for (RHXu32 c = 0; c < width; ++c)
            if ((r & mask) != 0 || (c & mask) != 0)
                lexels.at(c, r) = lexels.at(c & ~mask, r & ~mask);
}

void qlLightMap::blur()
{
    if (width < 3 || height < 3)
        return;
    const RHXu64 count = RHXu64(width) * height;
    CColorF* out = new CColorF[count];
    for (RHXu64 i = 0; i < count; ++i)
        out[i] = lexels.lexels[i];
    static constexpr RHXf32 kWeights[3][3] = {{0.1f, 0.125f, 0.1f}, {0.125f, 0.1f, 0.125f}, {0.1f, 0.125f, 0.1f}};
    for (RHXu32 r = 1; r + 1 < height; ++r)
        for (RHXu32 c = 1; c + 1 < width; ++c)
        {
            CColorF sum{0.0f, 0.0f, 0.0f, 1.0f};
            for (RHXu32 dr = 0; dr < 3; ++dr)
                for (RHXu32 dc = 0; dc < 3; ++dc)
                {
                    const CColorF& v = lexels.at(c + dc - 1, r + dr - 1);
                    const RHXf32 w = kWeights[dr][dc];
                    sum.r += v.r * w;
                    sum.g += v.g * w;
                    sum.b += v.b * w;
                    sum.a += v.a * w;
                }
            out[RHXu64(r) * width + c] = sum;
        }
    delete[] lexels.lexels;
    lexels.lexels = out;
}
