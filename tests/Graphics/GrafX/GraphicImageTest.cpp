// Tests of the in-memory bitmap: allocation, mip chains, filters, conversions and copies.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Graphics/GrafX/GraphicImage.h"

namespace
{
CRectI Rect(RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    CRectI rect;
    rect.Set(x, y, w, h);
    return rect;
}

CPoint2I Point(RHXi32 x, RHXi32 y)
{
    CPoint2I point;
    point.Set(x, y);
    return point;
}

CColorI Color(RHXu8 r, RHXu8 g, RHXu8 b, RHXu8 a)
{
    CColorI color;
    color.Set(r, g, b, a);
    return color;
}

// The four channels, so that colours compare and print in test messages.
std::vector<int> Channels(const CColorI& c)
{
    return {c.r, c.g, c.b, c.a};
}

struct ChainCase
{
    RHXu32 width, height;
    RHXu32 levels;
    RHXu32 lastWidth, lastHeight;
};

class MipChainShape : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P(MipChainShape, shouldEndAtTheExpectedLevelWithPackedOffsets)
{
    const ChainCase& c = GetParam();
    CGraphicImage image(c.width, c.height, true, RGBA);
    ASSERT_EQ(image.getNumMipLevels(), c.levels);
    EXPECT_EQ(image.getWidth(c.levels - 1), c.lastWidth);
    EXPECT_EQ(image.getHeight(c.levels - 1), c.lastHeight);
    RHXu32 offset = 0;
    for (RHXu32 i = 0; i < c.levels; ++i)
    {
        EXPECT_EQ(image.getMipOffset(i), offset) << "level " << i;
        offset += image.getWidth(i) * image.getHeight(i) * 4;
    }
    EXPECT_EQ(image.getByteSize(), offset);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MipChainShape,
                         ::testing::Values(ChainCase{1, 1, 2, 1, 1}, ChainCase{2, 2, 2, 1, 1}, ChainCase{4, 4, 3, 1, 1},
                                           ChainCase{256, 4, 9, 1, 1}, ChainCase{512, 512, 10, 1, 1},
                                           ChainCase{3, 5, 3, 1, 1},
                                           // Sides of 1024 and more stop at the ten levels the offsets hold.
                                           ChainCase{1024, 1024, 10, 2, 2}, ChainCase{4096, 1, 10, 8, 1}));

TEST(GraphicImage, shouldStartEmptyWithUnsetOffsets)
{
    CGraphicImage image;
    EXPECT_EQ(image.getFormat(), RGB);
    EXPECT_EQ(image.getWidth(), 1u); // max(1, 0)
    EXPECT_EQ(image.getByteSize(), 0u);
    EXPECT_EQ(image.getNumMipLevels(), 0u);
    for (RHXu32 i = 0; i < CGraphicImage::kMaxMipLevels; ++i)
        EXPECT_EQ(image.getMipOffset(i), CGraphicImage::kNoOffset);
    EXPECT_EQ(image.getPalette(), nullptr);
}

TEST(GraphicImage, shouldFillNewBuffersAndKeepOldBytesWhenGrowing)
{
    CGraphicImage image(2, 2, false, Alpha);
    for (RHXu32 i = 0; i < 4; ++i)
        EXPECT_EQ(image.getBits()[i], 0xFF);
    image.getBits()[0] = 1;
    image.getBits()[3] = 4;
    ASSERT_TRUE(image.allocate(4, 4, false, Alpha));
    EXPECT_EQ(image.getBits()[0], 1);
    EXPECT_EQ(image.getBits()[3], 4);
    for (RHXu32 i = 4; i < 16; ++i)
        EXPECT_EQ(image.getBits()[i], 0xFF);
}

TEST(GraphicImage, shouldRefuseBuffersBeyondThirtyTwoBits)
{
    CGraphicImage image;
    EXPECT_FALSE(image.allocate(65536, 65536, false, RGBA));
    EXPECT_EQ(image.getByteSize(), 0u);
    EXPECT_EQ(image.getNumMipLevels(), 0u);
}

TEST(GraphicImage, shouldBytesPerPixelFollowTheFormatTable)
{
    const RHXu32 expected[] = {1, 1, 3, 4, 1, 2, 2, 1, 1};
    for (RHXu32 format = 0; format < 9; ++format)
        EXPECT_EQ(GraphicFormatBytes(format), expected[format]) << format;
}

TEST(GraphicImage, shouldAddressPixelsInsideTheirLevel)
{
    CGraphicImage image(8, 4, true, RGB);
    EXPECT_EQ(image.getAddress(0, 0, 0), image.getBits(0));
    EXPECT_EQ(image.getAddress(3, 2, 0), image.getBits(0) + (3 + 2 * 8) * 3);
    EXPECT_EQ(image.getAddress(1, 1, 1), image.getBits(1) + (1 + 1 * 4) * 3);
}

TEST(GraphicImage, shouldCopyPixelsAndOffsetsButNotThePalette)
{
    CGraphicImage image(4, 4, true, Palettised);
    image.setPalette(new CGraphicPalette());
    image.getBits()[5] = 7;
    CGraphicImage copy(image);
    EXPECT_EQ(copy.getPalette(), nullptr);
    EXPECT_EQ(copy.getFormat(), Palettised);
    EXPECT_EQ(copy.getNumMipLevels(), 3u);
    ASSERT_EQ(copy.getByteSize(), image.getByteSize());
    EXPECT_EQ(std::memcmp(copy.getBits(), image.getBits(), image.getByteSize()), 0);
    EXPECT_NE(copy.getBits(), image.getBits());
}

struct FilterCase
{
    const char* name;
    RHXu32 format, width, height;
    std::vector<RHXu8> level0;
    std::vector<RHXu8> level1;
};

class BoxFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(BoxFilter, shouldReduceLevelZeroIntoLevelOne)
{
    const FilterCase& c = GetParam();
    CGraphicImage image(c.width, c.height, false, c.format);
    ASSERT_EQ(image.getByteSize(), c.level0.size());
    std::memcpy(image.getBits(), c.level0.data(), c.level0.size());
    image.buildMipLevels();
    ASSERT_GE(image.getNumMipLevels(), 2u);
    const RHXu8* level1 = image.getBits(1);
    EXPECT_EQ(std::vector<RHXu8>(level1, level1 + c.level1.size()), c.level1);
    // Level 0 survives the re-allocation with a chain.
    EXPECT_EQ(std::memcmp(image.getBits(0), c.level0.data(), c.level0.size()), 0);
}

// 5551 words are little-endian: 0xFFFF is (31, 31, 31, alpha 1); 0x0843 is (1, 1, 1, alpha 1).
INSTANTIATE_TEST_SUITE_P(
    Formats, BoxFilter,
    ::testing::Values(
        // (1 + 1 + 0 + 0 + 2) >> 2 = 1: the rounding term counts.
        FilterCase{"RGB", RGB, 2, 2, {1, 10, 255, 1, 10, 255, 0, 10, 255, 0, 11, 254}, {1, 10, 255}},
        FilterCase{"RGBA", RGBA, 2, 2, {1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 255}, {1, 1, 2, 66}},
        // A source one pixel high uses its row twice: (a + b + 1) >> 1.
        FilterCase{"RGBRow", RGB, 2, 1, {0, 0, 0, 1, 3, 255}, {1, 2, 128}},
        // One pixel wide: the column is used twice.
        FilterCase{"RGBColumn", RGB, 1, 2, {10, 20, 30, 11, 21, 31}, {11, 21, 31}},
        // 5-bit channels, sum >> 2 without rounding; alpha bit 0 in the result.
        FilterCase{"RGB5551", RGB5551, 2, 2, {0xFF, 0xFF, 0xFF, 0xFF, 0x43, 0x08, 0x43, 0x08}, {0x20, 0x84}}, // channels (31+31+1+1)>>2 = 16
        FilterCase{"Palettised", Palettised, 2, 2, {5, 6, 7, 8}, {0}},
        // No filter: the new level keeps the 0xFF of allocation.
        FilterCase{"Alpha", Alpha, 2, 2, {1, 2, 3, 4}, {0xFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicImage, shouldFilterEveryLevelOfARGB5551ChainWithAlphaBitClear)
{
    CGraphicImage image(8, 8, true, RGB5551);
    image.buildMipLevels();
    for (RHXu32 i = 1; i < image.getNumMipLevels(); ++i)
    {
        const RHXu8* bits = image.getBits(i);
        for (RHXu32 k = 0; k < image.getWidth(i) * image.getHeight(i); ++k)
        {
            const RHXu32 word = bits[2 * k] | (bits[2 * k + 1] << 8);
            EXPECT_EQ(word, 0xFFFEu) << "level " << i;
        }
    }
}

TEST(GraphicImage, shouldClearSmallLevelsAndFramesWithTheBorderFlag)
{
    CGraphicImage small(4, 4, false, RGB);
    std::memset(small.getBits(), 200, small.getByteSize());
    small.buildMipLevels(true);
    ASSERT_EQ(small.getNumMipLevels(), 3u);
    for (RHXu32 k = small.getMipOffset(1); k < small.getByteSize(); ++k)
        EXPECT_EQ(small.getBits()[k], 0) << k;
    EXPECT_EQ(small.getBits(0)[0], 200);

    CGraphicImage image(8, 8, false, RGB);
    std::memset(image.getBits(), 200, image.getByteSize());
    image.buildMipLevels(true);
    for (RHXu32 y = 0; y < 4; ++y)
        for (RHXu32 x = 0; x < 4; ++x)
        {
            const bool ring = x == 0 || y == 0 || x == 3 || y == 3;
            EXPECT_EQ(*image.getAddress(x, y, 1), ring ? 0 : 200) << x << "," << y;
        }
}

TEST(GraphicImage, shouldFadeLevelsTowardGrey)
{
    CGraphicImage image(8, 8, false, RGB);
    std::memset(image.getBits(), 0, image.getByteSize());
    image.buildFadedMipLevels();
    ASSERT_EQ(image.getNumMipLevels(), 4u);
    EXPECT_EQ(image.getBits(1)[0], 64);  // (0 + 128) >> 1
    EXPECT_EQ(image.getBits(2)[0], 96);  // (0 + 3 * 128) >> 2
    EXPECT_EQ(image.getBits(3)[0], 128); // last level is grey
    EXPECT_EQ(image.getBits(3)[2], 128);
    EXPECT_EQ(image.getBits(0)[0], 0);

    // Other formats are not three bytes per pixel: nothing happens.
    CGraphicImage alpha(8, 8, false, Alpha);
    alpha.buildFadedMipLevels();
    EXPECT_EQ(alpha.getNumMipLevels(), 1u);
}

TEST(GraphicImage, shouldConvertRGBTo5551InPlace)
{
    CGraphicImage image(2, 1, true, RGB);
    const RHXu8 pixels[9] = {255, 255, 255, 8, 16, 24, 1, 2, 3};
    std::memcpy(image.getBits(), pixels, sizeof pixels);
    const RHXu32 oldSize = image.getByteSize();
    ASSERT_TRUE(image.convertFormat(RGB5551));
    EXPECT_EQ(image.getFormat(), RGB5551);
    EXPECT_EQ(image.getBytesPerPixel(), 2u);
    EXPECT_EQ(image.getByteSize(), oldSize);
    EXPECT_EQ(image.getMipOffset(1), 4u);
    // (255>>3)<<11 | (255>>3)<<6 | (255>>3)<<1 | 1 = 0xFFFF; (1<<11)|(2<<6)|(3<<1)|1 = 0x0887.
    const RHXu8 expected[6] = {0xFF, 0xFF, 0x87, 0x08, 0x01, 0x00};
    EXPECT_EQ(std::memcmp(image.getBits(), expected, sizeof expected), 0);

    EXPECT_TRUE(image.convertFormat(RGB5551));
    EXPECT_FALSE(image.convertFormat(RGB));
    CGraphicImage rgb(2, 2, false, RGB);
    EXPECT_TRUE(rgb.convertFormat(RGBA));
    EXPECT_EQ(rgb.getFormat(), RGB);
}

TEST(GraphicImage, shouldCopyRectanglesThatFitBothImages)
{
    CGraphicImage source(4, 4, false, Alpha);
    for (RHXu32 k = 0; k < 16; ++k)
        source.getBits()[k] = RHXu8(k);
    CGraphicImage dest(3, 3, false, Alpha);
    std::memset(dest.getBits(), 0, 9);
    dest.copyRect(source, Rect(1, 2, 2, 2), Point(1, 0));
    const RHXu8 expected[9] = {0, 9, 10, 0, 13, 14, 0, 0, 0};
    EXPECT_EQ(std::memcmp(dest.getBits(), expected, 9), 0);

    struct
    {
        RHXi32 x, y, w, h, dx, dy;
    } refused[] = {{3, 0, 2, 1, 0, 0}, {0, 0, 2, 2, 2, 0}, {-1, 0, 1, 1, 0, 0}, {0, 0, 1, 1, 0, -1}, {0, 0, 4, 1, 0, 0}};
    for (const auto& r : refused)
    {
        CGraphicImage target(3, 3, false, Alpha);
        target.copyRect(source, Rect(r.x, r.y, r.w, r.h), Point(r.dx, r.dy));
        for (RHXu32 k = 0; k < 9; ++k)
            EXPECT_EQ(target.getBits()[k], 0xFF);
    }
    CGraphicImage rgb(3, 3, false, RGB);
    rgb.copyRect(source, Rect(0, 0, 1, 1), Point(0, 0));
    EXPECT_EQ(rgb.getBits()[0], 0xFF);
}

TEST(GraphicImage, shouldExtractLowerLevelsAsANewChain)
{
    CGraphicImage image(4, 4, true, Alpha);
    for (RHXu32 k = 0; k < image.getByteSize(); ++k)
        image.getBits()[k] = RHXu8(k);
    std::unique_ptr<CGraphicImage> lower(image.extractLowerLevels());
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->getWidth(), 2u);
    EXPECT_EQ(lower->getNumMipLevels(), 2u);
    EXPECT_EQ(lower->getBits(0)[0], 16);
    EXPECT_EQ(lower->getBits(1)[0], 20);
    EXPECT_EQ(image.getWidth(), 4u);

    CGraphicImage single(4, 4, false, Alpha);
    EXPECT_EQ(single.extractLowerLevels(), nullptr);
}

TEST(GraphicImage, shouldClearBufferAndPalette)
{
    CGraphicImage image(4, 4, true, Palettised);
    image.setPalette(new CGraphicPalette());
    image.clear();
    EXPECT_EQ(image.getPalette(), nullptr);
    EXPECT_EQ(image.getByteSize(), 0u);
    EXPECT_EQ(image.getNumMipLevels(), 0u);
}

using Bytes = std::vector<RHXu8>;

struct PixelCase
{
    const char* name;
    RHXu32 format;
    Bytes stored;   // the pixel's bytes after setColor of kWritten
    CColorI read;   // what getColor gives back for them
};

const CColorI kWritten = Color(20, 30, 10, 200);

class PixelAccess : public ::testing::TestWithParam<PixelCase>
{
};

TEST_P(PixelAccess, shouldStoreAndDecodeTheFormatsLayout)
{
    const PixelCase& c = GetParam();
    CGraphicImage image(2, 2, false, c.format);
    ASSERT_TRUE(image.setColor(1, 1, kWritten));
    const RHXu8* p = image.getAddress(1, 1);
    EXPECT_EQ(Bytes(p, p + image.getBytesPerPixel()), c.stored);
    CColorI color = Color(1, 1, 1, 1);
    ASSERT_TRUE(image.getColor(1, 1, color));
    EXPECT_EQ(Channels(color), Channels(c.read));
    EXPECT_FALSE(image.getColor(2, 0, color));
    EXPECT_FALSE(image.getColor(0, 2, color));
    EXPECT_FALSE(image.setColor(2, 0, kWritten));
}

// (20, 30, 10, 200) in 5551: 20 << 11 | 30 << 6 | 10 << 1 | 1 = 0xA795.
INSTANTIATE_TEST_SUITE_P(
    Formats, PixelAccess,
    ::testing::Values(PixelCase{"RGB", RGB, {20, 30, 10}, Color(20, 30, 10, 255)},
                      PixelCase{"RGBA", RGBA, {20, 30, 10, 200}, Color(20, 30, 10, 200)},
                      PixelCase{"Alpha", Alpha, {200}, Color(200, 200, 200, 200)},
                      PixelCase{"Intensity", Intensity, {200}, Color(200, 200, 200, 200)},
                      PixelCase{"Luminance", Luminance, {200}, Color(200, 200, 200, 200)},
                      PixelCase{"RGB5551", RGB5551, {0x95, 0xA7}, Color(20, 30, 10, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphicImage, shouldDecodeA5551WordUnscaled)
{
    CGraphicImage image(1, 1, false, RGB5551); // filled with 0xFFFF
    CColorI color;
    ASSERT_TRUE(image.getColor(0, 0, color));
    EXPECT_EQ(Channels(color), Channels(Color(31, 31, 31, 255)));
    ASSERT_TRUE(image.setColor(0, 0, Color(31, 0, 0, 0)));
    ASSERT_TRUE(image.getColor(0, 0, color));
    EXPECT_EQ(Channels(color), Channels(Color(31, 0, 0, 0)));
}

TEST(GraphicImage, shouldReadPalettisedPixelsThroughThePaletteOnly)
{
    CGraphicImage image(2, 1, false, Palettised);
    image.getBits()[1] = 7;
    CColorI color;
    EXPECT_FALSE(image.getColor(1, 0, color)); // no palette yet
    auto* palette = new CGraphicPalette();
    const RHXu8 entry[4] = {9, 8, 7, 6};
    std::memcpy(palette->getEntry(7), entry, 4);
    image.setPalette(palette);
    ASSERT_TRUE(image.getColor(1, 0, color));
    EXPECT_EQ(Channels(color), Channels(Color(9, 8, 7, 6)));
    EXPECT_FALSE(image.setColor(1, 0, kWritten));
    EXPECT_EQ(image.getBits()[1], 7);
    // A copy has no palette, so its pixels cannot be read.
    CGraphicImage copy(image);
    EXPECT_FALSE(copy.getColor(1, 0, color));

    CGraphicImage rgb16(1, 1, false, RGB16);
    EXPECT_FALSE(rgb16.getColor(0, 0, color));
    EXPECT_FALSE(rgb16.setColor(0, 0, kWritten));
}
} // namespace
