// The terrain renderer's directional relight of a block's light map.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"

namespace
{
constexpr RHXi32 kSamplesPerSquare = 4;
constexpr RHXi32 kSamples = 256 * kSamplesPerSquare; // per side of the block
constexpr RHXf32 kUnit = 1.0f / 32.0f;

// The offset of sample k inside its square, in squares.
RHXf32 SampleOffset(RHXi32 k)
{
    return (RHXf32(k) + 0.5f) / RHXf32(kSamplesPerSquare);
}

// The height of a sample inside square (x, y): over one of the square's triangles, the diagonal
// alternating from square to square (from (0, 0) to (1, 1) when x + y is even).
RHXf32 SampleHeight(const CTerrainFile& file, RHXi32 x, RHXi32 y, RHXf32 u, RHXf32 v)
{
    const RHXf32 h00 = file.getHeight(x, y) * kUnit, h10 = file.getHeight(x + 1, y) * kUnit;
    const RHXf32 h01 = file.getHeight(x, y + 1) * kUnit, h11 = file.getHeight(x + 1, y + 1) * kUnit;
    if (((x + y) & 1) == 0)
        return u > v ? h00 + (h10 - h00) * u + (h11 - h10) * v : h00 + (h01 - h00) * v + (h11 - h01) * u;
    if (u + v < 1.0f)
        return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1.0f - u) + (h10 - h11) * (1.0f - v);
}

RHXf32 Clamp01(RHXf32 v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

void TerrainRenderer::relightLightmap(CTerrainObject* block, const CColorF& lightColor, const CColorF& ambientColor,
                                      const CPoint3F& direction)
{
    if (!block || !block->getFile() || !block->GetLightMap() || block->GetSquareSize() <= 0)
        return;
    if (direction.x == 0.0f && direction.y == 0.0f)
        return;
    for (RHXf32 v : {direction.x, direction.y, direction.z})
        if (!std::isfinite(v))
            return;
    CGraphicImage* image = block->GetLightMap();
    if (image->getWidth() != CTerrainObject::kLightMapSize || image->getBytesPerPixel() != 2)
        return;
    const CTerrainFile& file = *block->getFile();
    auto* pixels = reinterpret_cast<RHXu16*>(image->getBits());
    const RHXf32 s = RHXf32(block->GetSquareSize());

    // The sweep runs along the main axis in the direction the light travels.
    const bool mainIsX = std::fabs(direction.x) >= std::fabs(direction.y);
    const RHXf32 mainPart = mainIsX ? direction.x : direction.y;
    const RHXf32 crossPart = mainIsX ? direction.y : direction.x;
    const bool forward = mainPart > 0.0f;
    const RHXf32 drop = direction.z / std::fabs(mainPart) * s / RHXf32(kSamplesPerSquare);
    // One step back along the light moves this many samples across the sweep.
    const RHXf32 back = (crossPart >= 0.0f ? -1.0f : 1.0f) * std::fabs(crossPart) / std::fabs(mainPart);

    // The unit normals of every vertex and the weights of the four corners (0, 0), (1, 0), (1, 1),
    // (0, 1) at each sample position of a square.
    std::vector<CPoint3F> normals(CTerrainFile::kVertexCount);
    for (RHXi32 y = 0; y < 256; ++y)
        for (RHXi32 x = 0; x < 256; ++x)
        {
            CPoint3F n{0.0f, 0.0f, 1.0f};
            if (!block->getNormal(RHXf32(x) * s, RHXf32(y) * s, &n, true))
                n = {0.0f, 0.0f, 1.0f};
            normals[CTerrainFile::Index(x, y)] = n;
        }
    RHXf32 weights[kSamplesPerSquare][kSamplesPerSquare][4];
    for (RHXi32 j = 0; j < kSamplesPerSquare; ++j)
        for (RHXi32 i = 0; i < kSamplesPerSquare; ++i)
        {
            const RHXf32 u = SampleOffset(i), v = SampleOffset(j);
            const RHXf32 corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (RHXi32 c = 0; c < 4; ++c)
            {
                const RHXf32 du = u - corners[c][0], dv = v - corners[c][1];
                weights[j][i][c] = 1.0f - std::min(1.0f, std::sqrt(du * du + dv * dv));
            }
        }

    std::vector<RHXf32> previous(kSamples), shadow(kSamples);
    std::vector<CPoint3F> sums(kSamples / 2, CPoint3F{0.0f, 0.0f, 0.0f});
    const CPoint3F ambient{ambientColor.r, ambientColor.g, ambientColor.b};
    const CPoint3F light{lightColor.r, lightColor.g, lightColor.b};
    for (RHXi32 step = 0; step < kSamples; ++step)
    {
        const RHXi32 a = forward ? step : kSamples - 1 - step;
        for (RHXi32 b = 0; b < kSamples; ++b)
        {
            const RHXi32 sx = mainIsX ? a : b, sy = mainIsX ? b : a;
            const RHXi32 x = sx / kSamplesPerSquare, y = sy / kSamplesPerSquare;
            const RHXi32 i = sx % kSamplesPerSquare, j = sy % kSamplesPerSquare;
            const RHXf32 height = SampleHeight(file, x, y, SampleOffset(i), SampleOffset(j));
            RHXf32 carried = height;
            if (step > 0)
            {
                const RHXf32 from = std::clamp(RHXf32(b) + back, 0.0f, RHXf32(kSamples - 1));
                const RHXi32 low = std::min(RHXi32(from), kSamples - 2);
                const RHXf32 f = from - RHXf32(low);
                carried = previous[low] + (previous[low + 1] - previous[low]) * f + drop;
            }
            CPoint3F colour = ambient;
            if (height >= carried)
            {
                carried = height;
                const RHXf32* w = weights[j][i];
                const CPoint3F n = normals[CTerrainFile::Index(x, y)] * w[0] + normals[CTerrainFile::Index(x + 1, y)] * w[1] +
                                   normals[CTerrainFile::Index(x + 1, y + 1)] * w[2] +
                                   normals[CTerrainFile::Index(x, y + 1)] * w[3];
                const RHXf32 len = std::sqrt(CPoint3F::Dot(n, n));
                const RHXf32 d = len > 0.0f ? CPoint3F::Dot(n, direction) / len : 0.0f;
                if (d < 0.0f)
                    colour = ambient + light * -d;
            }
            shadow[b] = carried;
            sums[std::size_t(b / 2)] += colour;
        }
        std::swap(previous, shadow);
        if ((step & 1) == 0)
            continue;
        const RHXi32 row = a / 2;
        for (RHXi32 k = 0; k < kSamples / 2; ++k)
        {
            const CPoint3F mean = sums[std::size_t(k)] * 0.25f;
            const RHXi32 px = mainIsX ? row : k, py = mainIsX ? k : row;
            pixels[std::size_t(py) * CTerrainObject::kLightMapSize + std::size_t(px)] =
                terrainPackColor(Clamp01(mean.x), Clamp01(mean.y), Clamp01(mean.z));
            sums[std::size_t(k)] = {0.0f, 0.0f, 0.0f};
        }
    }
}
