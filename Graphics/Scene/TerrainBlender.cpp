// The terrain texture blender: integer mixing of tiled material textures by alpha maps, lit by
// the light map, into 16-bit textures with their mip chains.

#include "Graphics/Scene/TerrainBlender.h"

#include <cstdint>
#include <cstring>

RHXu8 BlendWeightTable[64][256];

namespace
{
// Weights are 18-bit fixed point (a byte times 1024, a 5-bit light channel times 8192); their top
// six bits index the weight table.
constexpr RHXu32 kAlphaShift = 10;
constexpr RHXu32 kLightShift = 13;
constexpr RHXu32 kWeightTopShift = 12;
constexpr RHXu32 kScratchTexels = 1024; // 32 x 32, the largest square (level 2)
constexpr RHXu32 kBlockAlign = 4096;
constexpr RHXu32 kBlockSlack = 16380;

bool sTableBuilt = false;

RHXu8 Channel(RHXu32 texel, RHXu32 byte) { return static_cast<RHXu8>(texel >> (8 * byte)); }

RHXu16 Pack16(RHXu32 r, RHXu32 g, RHXu32 b)
{
    return static_cast<RHXu16>(((r & 0xF8) << 8) | ((g & 0xF8) << 3) | ((b >> 3) << 1));
}
} // namespace

void BuildBlendWeightTable()
{
    for (RHXu32 w = 0; w < 64; ++w)
        for (RHXu32 c = 0; c < 256; ++c)
            BlendWeightTable[w][c] = static_cast<RHXu8>((32 + w * c) / 63);
    sTableBuilt = true;
}

void Shrink16(const RHXu16* source, RHXu32 sourceSize, RHXu16* destination)
{
    const RHXu32 size = sourceSize / 2;
    for (RHXu32 y = 0; y < size; ++y)
        for (RHXu32 x = 0; x < size; ++x)
        {
            const RHXu16 t[4] = {source[(2 * y) * sourceSize + 2 * x], source[(2 * y) * sourceSize + 2 * x + 1],
                                 source[(2 * y + 1) * sourceSize + 2 * x],
                                 source[(2 * y + 1) * sourceSize + 2 * x + 1]};
            RHXu32 r = 0, g = 0, b = 0;
            for (RHXu16 v : t)
            {
                r += (v >> 11) & 31;
                g += (v >> 6) & 31;
                b += (v >> 1) & 31;
            }
            destination[y * size + x] = static_cast<RHXu16>(((r / 4) << 11) | ((g / 4) << 6) | ((b / 4) << 1));
        }
}

CTerrainBlender::CTerrainBlender(RHXu32 materialCount, RHXu32 levelCount, const RHXu8* const* alphaMaps)
    : m_materialCount(materialCount), m_levelCount(levelCount)
{
    if (!sTableBuilt)
        BuildBlendWeightTable();
    m_alphaMaps = new const RHXu8*[materialCount ? materialCount : 1];
    for (RHXu32 m = 0; m < materialCount; ++m)
        m_alphaMaps[m] = alphaMaps ? alphaMaps[m] : nullptr;
    size_t words = kScratchTexels;
    for (RHXu32 k = 0; k < levelCount; ++k)
        words += static_cast<size_t>(materialCount) * (65536u >> (2 * k));
    m_block = new RHXu8[words * 4 + kBlockSlack]();
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(m_block) + kBlockAlign - 1) & ~uintptr_t(kBlockAlign - 1);
    m_scratch = reinterpret_cast<RHXu32*>(aligned);
    const RHXu32 pointerCount = levelCount * materialCount;
    m_levels = new RHXu32*[pointerCount > 0 ? pointerCount : 1];
    RHXu32* next = m_scratch + kScratchTexels;
    for (RHXu32 k = 0; k < levelCount; ++k)
        for (RHXu32 m = 0; m < materialCount; ++m)
        {
            m_levels[k * materialCount + m] = next;
            next += 65536u >> (2 * k);
        }
}

CTerrainBlender::~CTerrainBlender()
{
    delete[] m_block;
    delete[] m_levels;
    delete[] m_alphaMaps;
}

bool CTerrainBlender::AddSourceTexture(RHXu32 material, const RHXu8* const* levels)
{
    if (material >= m_materialCount)
        return false;
    for (RHXu32 k = 0; k < m_levelCount; ++k)
    {
        const RHXu32 size = kSquares >> k;
        const RHXu32 tile = size / kTilesPerSide;
        RHXu32* out = m_levels[k * m_materialCount + material];
        const RHXu8* image = levels ? levels[k] : nullptr;
        if (!image)
        {
            std::memset(out, 0, size_t(size) * size * 4);
            continue;
        }
        for (RHXu32 y = 0; y < size; ++y)
            for (RHXu32 x = 0; x < size; ++x)
            {
                const RHXu8* p = image + (size_t(y) * size + x) * 3;
                const RHXu32 index = (((y / tile) * kTilesPerSide + x / tile) * tile + y % tile) * tile + x % tile;
                out[index] = RHXu32(p[0]) | (RHXu32(p[1]) << 8) | (RHXu32(p[2]) << 16);
            }
    }
    return true;
}

void CTerrainBlender::MixSquare(RHXu32 sx, RHXu32 sy, RHXu32 side, RHXu32 sourceLevel, const RHXu32*& texels)
{
    RHXu32 present[kMaxBlendMaterials];
    RHXu32 count = 0;
    const RHXu32 flags = m_squares ? m_squares[sy * kSquares + sx] : 0;
    for (RHXu32 m = 0; m < m_materialCount && count < kMaxBlendMaterials; ++m)
        if (kMaterialBitBase + m < 32 && (flags >> (kMaterialBitBase + m)) & 1)
            present[count++] = m;
    texels = m_scratch;
    if (count == 0)
        return;
    const RHXu32 tileIndex = (sy % kTilesPerSide) * kTilesPerSide + sx % kTilesPerSide;
    const RHXu32* tiles[kMaxBlendMaterials];
    for (RHXu32 i = 0; i < count; ++i)
        tiles[i] = m_levels[sourceLevel * m_materialCount + present[i]] + size_t(tileIndex) * side * side;
    if (count == 1)
    {
        texels = tiles[0];
        return;
    }
    const RHXu32 right = (sx + 1) % kSquares, below = (sy + 1) % kSquares;
    RHXi32 left[kMaxBlendMaterials], leftStep[kMaxBlendMaterials], rightEdge[kMaxBlendMaterials],
        rightStep[kMaxBlendMaterials];
    for (RHXu32 i = 0; i < count; ++i)
    {
        const RHXu8* alpha = m_alphaMaps[present[i]];
        const RHXi32 a00 = alpha ? alpha[sy * kSquares + sx] << kAlphaShift : 0;
        const RHXi32 a10 = alpha ? alpha[sy * kSquares + right] << kAlphaShift : 0;
        const RHXi32 a01 = alpha ? alpha[below * kSquares + sx] << kAlphaShift : 0;
        const RHXi32 a11 = alpha ? alpha[below * kSquares + right] << kAlphaShift : 0;
        left[i] = a00;
        rightEdge[i] = a10;
        // side divides 1024, so the steps are exact.
        leftStep[i] = (a01 - a00) / RHXi32(side);
        rightStep[i] = (a11 - a10) / RHXi32(side);
    }
    for (RHXu32 v = 0; v < side; ++v)
    {
        RHXi32 w[kMaxBlendMaterials], step[kMaxBlendMaterials];
        for (RHXu32 i = 0; i < count; ++i)
        {
            w[i] = left[i];
            step[i] = (rightEdge[i] - left[i]) / RHXi32(side);
        }
        for (RHXu32 u = 0; u < side; ++u)
        {
            RHXu32 sum[3] = {0, 0, 0};
            for (RHXu32 i = 0; i < count; ++i)
            {
                const RHXu32 texel = tiles[i][v * side + u];
                const RHXu8* row = BlendWeightTable[RHXu32(w[i]) >> kWeightTopShift];
                for (RHXu32 b = 0; b < 3; ++b)
                    sum[b] += row[Channel(texel, b)];
                w[i] += step[i];
            }
            // Bright texels of several materials can sum past 255: saturate rather than wrap to
            // dark specks.
            for (RHXu32& s : sum)
                s = s > 255 ? 255 : s;
            m_scratch[v * side + u] = sum[0] | (sum[1] << 8) | (sum[2] << 16);
        }
        for (RHXu32 i = 0; i < count; ++i)
        {
            left[i] += leftStep[i];
            rightEdge[i] += rightStep[i];
        }
    }
}

void CTerrainBlender::LightSquare(RHXu32 sx, RHXu32 sy, RHXu32 side, const RHXu32* texels, const RHXu16* lightMap,
                                  RHXu16* out)
{
    const RHXu32 quarter = side / 2;
    // The light map keeps the terrain lighting cache's layout: red in bits 1-5, green 6-10, blue
    // 11-15 (the output texture has red and blue the other way round).
    auto decode = [](RHXu16 t, RHXi32 channel) {
        static constexpr RHXu32 kShift[3] = {1, 6, 11};
        return RHXi32((t >> kShift[channel]) & 31) << kLightShift;
    };
    for (RHXu32 k = 0; k < 2; ++k)
        for (RHXu32 i = 0; i < 2; ++i)
        {
            const RHXu32 cx = (2 * sx + i) % kLightMapSize, cy = (2 * sy + k) % kLightMapSize;
            const RHXu32 nx = (cx + 1) % kLightMapSize, ny = (cy + 1) % kLightMapSize;
            const RHXu16 c00 = lightMap[cy * kLightMapSize + cx], c10 = lightMap[cy * kLightMapSize + nx],
                         c01 = lightMap[ny * kLightMapSize + cx], c11 = lightMap[ny * kLightMapSize + nx];
            RHXi32 left[3], leftStep[3], right[3], rightStep[3];
            for (RHXi32 ch = 0; ch < 3; ++ch)
            {
                left[ch] = decode(c00, ch);
                right[ch] = decode(c10, ch);
                // quarter divides 8192: exact steps.
                leftStep[ch] = (decode(c01, ch) - left[ch]) / RHXi32(quarter);
                rightStep[ch] = (decode(c11, ch) - right[ch]) / RHXi32(quarter);
            }
            for (RHXu32 v = 0; v < quarter; ++v)
            {
                RHXi32 w[3], step[3];
                for (RHXu32 ch = 0; ch < 3; ++ch)
                {
                    w[ch] = left[ch];
                    step[ch] = (right[ch] - left[ch]) / RHXi32(quarter);
                }
                const RHXu32 ty = k * quarter + v;
                for (RHXu32 u = 0; u < quarter; ++u)
                {
                    const RHXu32 tx = i * quarter + u;
                    const RHXu32 texel = texels[ty * side + tx];
                    RHXu32 lit[3];
                    for (RHXu32 ch = 0; ch < 3; ++ch)
                    {
                        const RHXu32 value = BlendWeightTable[RHXu32(w[ch]) >> kWeightTopShift][Channel(texel, ch)];
                        lit[ch] = value >= 128 ? 255 : value * 2;
                        w[ch] += step[ch];
                    }
                    out[ty * kOutputSize + tx] = Pack16(lit[0], lit[1], lit[2]);
                }
                for (RHXu32 ch = 0; ch < 3; ++ch)
                {
                    left[ch] += leftStep[ch];
                    right[ch] += rightStep[ch];
                }
            }
        }
}

bool CTerrainBlender::Blend(RHXu32 x, RHXu32 y, RHXu32 c, const RHXu16* lightMap, RHXu16* const* mips)
{
    if (c < kMinBlendLevel || c > kMaxBlendLevel || c - kMinBlendLevel >= m_levelCount || !lightMap || !mips)
        return false;
    const RHXu32 sourceLevel = c - kMinBlendLevel;
    const RHXu32 side = 1u << (7 - c);
    const RHXu32 squares = 1u << c;
    for (RHXu32 o = 0; o < squares; ++o)
        for (RHXu32 j = 0; j < squares; ++j)
        {
            const RHXu32 sx = (x + j) % kSquares, sy = (y + o) % kSquares;
            const RHXu32* texels = nullptr;
            MixSquare(sx, sy, side, sourceLevel, texels);
            LightSquare(sx, sy, side, texels, lightMap, mips[0] + size_t(o) * side * kOutputSize + j * side);
        }
    for (RHXu32 level = 1, size = kOutputSize; level < kOutputMips; ++level, size /= 2)
        Shrink16(mips[level - 1], size, mips[level]);
    return true;
}
