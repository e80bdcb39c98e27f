// The terrain texture blender: golden 16-bit outputs from tiny uniform materials, alpha maps and
// light maps worked out by hand from the weight table, the tiling of the sources, and Shrink16.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "Graphics/Scene/TerrainBlender.h"

namespace
{
constexpr RHXu32 kLevels = 5;
constexpr RHXu32 kSquares = 256;

struct Rgb
{
    RHXu8 r, g, b;
};

// A light-map texel in the terrain's stored layout: red bits 1-5, green 6-10, blue 11-15, bit 0 set.
RHXu16 Light(RHXu32 r, RHXu32 g, RHXu32 b)
{
    return static_cast<RHXu16>((r << 1) | (g << 6) | (b << 11) | 1);
}

// An output texel: red bits 11-15, green 6-10, blue 1-5.
RHXu16 Out(RHXu32 r5, RHXu32 g5, RHXu32 b5)
{
    return static_cast<RHXu16>((r5 << 11) | (g5 << 6) | (b5 << 1));
}

class BlenderRig
{
  public:
    explicit BlenderRig(RHXu32 materials, RHXu8 alpha = 255)
        : alphas(materials, std::vector<RHXu8>(kSquares * kSquares, alpha)), squares(kSquares * kSquares, 0),
          light(512 * 512, Light(31, 31, 31))
    {
        std::vector<const RHXu8*> maps;
        for (auto& a : alphas)
            maps.push_back(a.data());
        blender = std::make_unique<CTerrainBlender>(materials, kLevels, maps.data());
        blender->SetSquareMaterials(squares.data());
        for (RHXu32 i = 0; i < 8; ++i)
        {
            mipStore[i].assign((128u >> i) * (128u >> i), 0x5555);
            mips[i] = mipStore[i].data();
        }
    }
    void Material(RHXu32 m, Rgb colour)
    {
        std::vector<std::vector<RHXu8>> images(kLevels);
        std::vector<const RHXu8*> levels;
        for (RHXu32 k = 0; k < kLevels; ++k)
        {
            const RHXu32 size = kSquares >> k;
            images[k].resize(size * size * 3);
            for (RHXu32 t = 0; t < size * size; ++t)
            {
                images[k][t * 3] = colour.r;
                images[k][t * 3 + 1] = colour.g;
                images[k][t * 3 + 2] = colour.b;
            }
            levels.push_back(images[k].data());
        }
        ASSERT_TRUE(blender->AddSourceTexture(m, levels.data()));
    }
    // Every square has the materials of the mask (bit m for material m).
    void Present(RHXu32 mask)
    {
        for (RHXu32& s : squares)
            s = mask << CTerrainBlender::kMaterialBitBase;
    }
    RHXu16 At(RHXu32 x, RHXu32 y) const { return mipStore[0][y * 128 + x]; }

    std::vector<std::vector<RHXu8>> alphas;
    std::vector<RHXu32> squares;
    std::vector<RHXu16> light;
    std::unique_ptr<CTerrainBlender> blender;
    std::array<std::vector<RHXu16>, 8> mipStore;
    RHXu16* mips[8];
};

// (100, 50, 20) under full light: [62][c] doubled is 196, 98, 40, packed as 0xC30A.
constexpr RHXu16 kBrownFullLight = 0xC30A;
} // namespace

TEST(BlendWeightTableTest, scalesByTheWeightOverSixtyThreeRounded)
{
    BuildBlendWeightTable();
    EXPECT_EQ(BlendWeightTable[0][255], 0);
    EXPECT_EQ(BlendWeightTable[63][200], 200);
    EXPECT_EQ(BlendWeightTable[32][100], 51);
    EXPECT_EQ(BlendWeightTable[62][255], 251);
}

TEST(TerrainBlenderTest, sourceTexturesAreStoredTileByTileAndAMissingOneIsBlack)
{
    BlenderRig rig(2);
    std::vector<std::vector<RHXu8>> images(kLevels);
    std::vector<const RHXu8*> levels;
    for (RHXu32 k = 0; k < kLevels; ++k)
    {
        images[k].assign((kSquares >> k) * (kSquares >> k) * 3, 0);
        levels.push_back(images[k].data());
    }
    // Texel (33, 1) of level 0 lies in tile (1, 0), row 1, column 1: index 1024 + 32 + 1.
    RHXu8* p = &images[0][(1 * 256 + 33) * 3];
    p[0] = 0x11, p[1] = 0x22, p[2] = 0x33;
    ASSERT_TRUE(rig.blender->AddSourceTexture(0, levels.data()));
    EXPECT_EQ(rig.blender->GetLevel(0, 0)[1057], 0x332211u);
    EXPECT_EQ(rig.blender->GetLevel(0, 0)[33], 0u);
    ASSERT_TRUE(rig.blender->AddSourceTexture(1, nullptr));
    EXPECT_EQ(rig.blender->GetLevel(4, 1)[3], 0u);
    EXPECT_FALSE(rig.blender->AddSourceTexture(2, levels.data()));
}

TEST(TerrainBlenderTest, blendsPresentMaterialsAndLightsThemIntoSixteenBitTexels)
{
    struct Case
    {
        const char* name;
        RHXu32 materials;
        RHXu32 mask;
        std::vector<RHXu8> alphas;
        std::vector<Rgb> colours;
        RHXu16 light;
        RHXu16 expected;
    };
    const Rgb brown{100, 50, 20}, teal{40, 80, 120}, white{255, 255, 255}, grey{200, 200, 200};
    const Case cases[] = {
        {"one material is used as it is", 1, 1, {7}, {brown}, Light(31, 31, 31), kBrownFullLight},
        {"a full light channel clamps at 255", 1, 1, {255}, {white}, Light(31, 31, 31), 0xFFFE},
        // The lighting cache's layout (red in bits 1-5): a pure-red light-map texel keeps only red.
        {"a pure red light tints red", 1, 1, {255}, {brown}, Light(31, 0, 0), 0xC000},
        // w 32 and 31: (51 + 20, 25 + 39, 10 + 59) = (71, 64, 69), lit 140, 126, 136.
        {"two materials mix by their weights", 2, 3, {128, 127}, {brown, teal}, Light(31, 31, 31), 0x8BE2},
        // Four at weight 16 sum to (100, 52, 20); the fifth (white, full alpha) is ignored.
        {"a fifth material is ignored", 5, 31, {64, 64, 64, 64, 255}, {brown, brown, brown, brown, white},
         Light(31, 31, 31), 0xC30A},
        // 200 + 200 saturates at 255 instead of wrapping to 144: [16][255] = 65, lit 130.
        {"the material sum saturates", 2, 3, {255, 255}, {grey, grey}, Light(8, 8, 8), 0x8420},
        // Square flags are 32-bit: material 11 (bit 16) is seen and used alone.
        {"a material above ten blends", 12, 1u << 11, std::vector<RHXu8>(12, 7),
         {white, white, white, white, white, white, white, white, white, white, white, brown}, Light(31, 31, 31),
         kBrownFullLight},
    };
    for (const Case& c : cases)
    {
        BlenderRig rig(c.materials);
        for (RHXu32 m = 0; m < c.materials; ++m)
        {
            rig.alphas[m].assign(kSquares * kSquares, c.alphas[m]);
            rig.Material(m, c.colours[m]);
        }
        rig.Present(c.mask);
        std::fill(rig.light.begin(), rig.light.end(), c.light);
        for (RHXu32 level : {2u, 6u})
        {
            ASSERT_TRUE(rig.blender->Blend(10, 20, level, rig.light.data(), rig.mips)) << c.name;
            EXPECT_EQ(rig.At(0, 0), c.expected) << c.name << " level " << level;
            EXPECT_EQ(rig.At(127, 127), c.expected) << c.name << " level " << level;
            // A uniform texture shrinks to itself, down to the 1 x 1 mip.
            EXPECT_EQ(rig.mipStore[7][0], c.expected) << c.name << " level " << level;
        }
    }
}

TEST(TerrainBlenderTest, aSquareWithoutMaterialsCopiesTheScratchThroughTheLighting)
{
    BlenderRig rig(1);
    rig.Material(0, {1, 2, 3});
    RHXu32* scratch = rig.blender->GetScratch();
    scratch[0] = 100 | (50 << 8) | (20 << 16);
    scratch[1] = 255 | (255 << 8) | (255 << 16);
    scratch[2] = 0;
    scratch[3] = 100 | (50 << 8) | (20 << 16);
    ASSERT_TRUE(rig.blender->Blend(0, 0, 6, rig.light.data(), rig.mips));
    EXPECT_EQ(rig.At(0, 0), kBrownFullLight);
    EXPECT_EQ(rig.At(1, 0), 0xFFFE);
    EXPECT_EQ(rig.At(0, 1), 0);
    EXPECT_EQ(rig.At(1, 1), kBrownFullLight);
    EXPECT_EQ(rig.At(126, 0), kBrownFullLight);
}

TEST(TerrainBlenderTest, squaresAtTheRightEdgeTakeTheirRightCornersFromColumnZero)
{
    BlenderRig rig(2);
    // Material 0 everywhere but column 0, material 1 only in column 0.
    for (RHXu32 y = 0; y < kSquares; ++y)
    {
        rig.alphas[0][y * kSquares] = 0;
        std::fill(rig.alphas[1].begin() + y * kSquares, rig.alphas[1].begin() + (y + 1) * kSquares, 0);
        rig.alphas[1][y * kSquares] = 255;
    }
    rig.Material(0, {100, 50, 20});
    rig.Material(1, {40, 80, 120});
    rig.Present(3);
    ASSERT_TRUE(rig.blender->Blend(192, 0, 6, rig.light.data(), rig.mips));
    // Square 255 is the last of the row: its left texel is material 0 alone, its right texel is
    // half way to column 0: (49 + 20, 25 + 39, 10 + 59), lit (136, 126, 136).
    EXPECT_EQ(rig.At(126, 0), kBrownFullLight);
    EXPECT_EQ(rig.At(127, 0), 0x8BE2);
    EXPECT_EQ(rig.At(124, 0), kBrownFullLight);
    EXPECT_EQ(rig.At(125, 0), kBrownFullLight);
}

TEST(TerrainBlenderTest, refusesLevelsOutsideTwoToSix)
{
    BlenderRig rig(1);
    rig.Material(0, {100, 50, 20});
    rig.Present(1);
    for (RHXu32 level : {0u, 1u, 7u, 40u})
    {
        EXPECT_FALSE(rig.blender->Blend(0, 0, level, rig.light.data(), rig.mips)) << level;
        EXPECT_EQ(rig.At(0, 0), 0x5555) << level;
    }
}

TEST(Shrink16Test, averagesEachChannelRoundingDownWithBitZeroClear)
{
    // 4 x 4 source; each 2 x 2 block gives one texel.
    const RHXu16 source[16] = {
        static_cast<RHXu16>(Out(1, 31, 0) | 1), Out(2, 31, 0), Out(9, 0, 4), Out(9, 0, 4),
        Out(3, 31, 0), Out(4, 30, 3), Out(9, 0, 4), Out(9, 0, 4),
        Out(0, 0, 0), Out(31, 31, 31), Out(16, 16, 16), Out(16, 16, 16),
        Out(31, 31, 31), Out(31, 31, 31), Out(16, 16, 16), Out(17, 17, 17),
    };
    RHXu16 out[4] = {};
    Shrink16(source, 4, out);
    EXPECT_EQ(out[0], Out(2, 30, 0));
    EXPECT_EQ(out[1], Out(9, 0, 4));
    EXPECT_EQ(out[2], Out(23, 23, 23));
    EXPECT_EQ(out[3], Out(16, 16, 16));
}
