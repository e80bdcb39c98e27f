// One Blend of a 128 x 128 texture (four materials, the light map, seven mips) against a
// straightforward float implementation of the same mix and against copying the output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Graphics/Scene/TerrainBlender.h"

namespace
{
constexpr RHXu32 kLevels = 5;

struct Rig
{
    Rig() : alphas(4, std::vector<RHXu8>(256 * 256)), squares(256 * 256, 0xF << 5), light(512 * 512)
    {
        for (RHXu32 m = 0; m < 4; ++m)
            for (RHXu32 i = 0; i < alphas[m].size(); ++i)
                alphas[m][i] = static_cast<RHXu8>((i * (m + 3)) & 0x3F);
        for (RHXu32 i = 0; i < light.size(); ++i)
            light[i] = static_cast<RHXu16>((i * 2654435761u) | 1);
        std::vector<const RHXu8*> maps;
        for (auto& a : alphas)
            maps.push_back(a.data());
        blender = std::make_unique<CTerrainBlender>(4, kLevels, maps.data());
        for (RHXu32 m = 0; m < 4; ++m)
        {
            std::vector<std::vector<RHXu8>> images(kLevels);
            std::vector<const RHXu8*> levels;
            for (RHXu32 k = 0; k < kLevels; ++k)
            {
                images[k].resize((256u >> k) * (256u >> k) * 3);
                for (RHXu32 i = 0; i < images[k].size(); ++i)
                    images[k][i] = static_cast<RHXu8>(i * (m + 7));
                levels.push_back(images[k].data());
            }
            blender->AddSourceTexture(m, levels.data());
        }
        blender->SetSquareMaterials(squares.data());
        for (RHXu32 i = 0; i < 8; ++i)
        {
            mipStore[i].resize((128u >> i) * (128u >> i));
            mips[i] = mipStore[i].data();
        }
    }
    std::vector<std::vector<RHXu8>> alphas;
    std::vector<RHXu32> squares;
    std::vector<RHXu16> light;
    std::unique_ptr<CTerrainBlender> blender;
    std::vector<RHXu16> mipStore[8];
    RHXu16* mips[8];
};

void BM_Blend(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
    {
        rig.blender->Blend(10, 20, 2, rig.light.data(), rig.mips);
        benchmark::DoNotOptimize(rig.mipStore[7][0]);
    }
}
BENCHMARK(BM_Blend);

// The same mix in floats: bilinear alpha per texel and material, the light modulation, packing.
void BM_BlendFloat(benchmark::State& state)
{
    Rig rig;
    for (auto _ : state)
    {
        for (RHXu32 y = 0; y < 128; ++y)
            for (RHXu32 x = 0; x < 128; ++x)
            {
                const RHXu32 sx = 10 + x / 32, sy = 20 + y / 32;
                const float fu = (x % 32) / 32.0f, fv = (y % 32) / 32.0f;
                float sum[3] = {0, 0, 0};
                for (RHXu32 m = 0; m < 4; ++m)
                {
                    const RHXu8* a = rig.alphas[m].data();
                    const float w = ((a[sy * 256 + sx] * (1 - fu) + a[sy * 256 + sx + 1] * fu) * (1 - fv) +
                                     (a[(sy + 1) * 256 + sx] * (1 - fu) + a[(sy + 1) * 256 + sx + 1] * fu) * fv) /
                                    255.0f;
                    const RHXu32 texel = rig.blender->GetLevel(0, m)[(y % 32) * 32 + x % 32];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * static_cast<float>((texel >> (8 * c)) & 0xFF);
                }
                const RHXu16 l = rig.light[(2 * sy + y % 32 / 16) * 512 + 2 * sx + x % 32 / 16];
                const float light[3] = {((l >> 1) & 31) / 31.0f, ((l >> 6) & 31) / 31.0f, ((l >> 11) & 31) / 31.0f};
                RHXu32 out[3];
                for (int c = 0; c < 3; ++c)
                {
                    const float v = sum[c] * light[c] * 2.0f;
                    out[c] = v > 255.0f ? 255u : static_cast<RHXu32>(v);
                }
                rig.mipStore[0][y * 128 + x] =
                    static_cast<RHXu16>(((out[0] & 0xF8) << 8) | ((out[1] & 0xF8) << 3) | ((out[2] >> 3) << 1));
            }
        for (RHXu32 level = 1, size = 128; level < 8; ++level, size /= 2)
            Shrink16(rig.mips[level - 1], size, rig.mips[level]);
        benchmark::DoNotOptimize(rig.mipStore[7][0]);
    }
}
BENCHMARK(BM_BlendFloat);

void BM_CopyOutput(benchmark::State& state)
{
    Rig rig;
    std::vector<RHXu16> copy(128 * 128);
    for (auto _ : state)
    {
        std::memcpy(copy.data(), rig.mipStore[0].data(), copy.size() * 2);
        benchmark::DoNotOptimize(copy[0]);
    }
}
BENCHMARK(BM_CopyOutput);
} // namespace

BENCHMARK_MAIN();
