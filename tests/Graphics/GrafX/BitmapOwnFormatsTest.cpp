// Tests of the ".dbm", ".bm8" and Windows bitmap readers and writers against hand-made bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "BitmapFixtures.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
bool SameImage(const CGraphicImage& a, const CGraphicImage& b)
{
    if (a.getFormat() != b.getFormat() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() ||
        a.getNumMipLevels() != b.getNumMipLevels() || a.getByteSize() != b.getByteSize() ||
        a.getBytesPerPixel() != b.getBytesPerPixel())
        return false;
    for (RHXu32 i = 0; i < CGraphicImage::kMaxMipLevels; ++i)
        if (a.getMipOffset(i) != b.getMipOffset(i))
            return false;
    return std::memcmp(a.getBits(), b.getBits(), a.getByteSize()) == 0;
}

CGraphicPalette* NumberedPalette()
{
    auto* palette = new CGraphicPalette();
    palette->m_kind = 1;
    for (RHXu32 i = 0; i < 256; ++i)
        for (RHXu32 c = 0; c < 4; ++c)
            palette->getEntry(i)[c] = RHXu8(i ^ (c * 85));
    return palette;
}

Bytes PaletteBytes(const CGraphicPalette& palette)
{
    return ByteWriter().u32(1).u32(palette.m_kind).raw(Bytes(palette.getEntry(0), palette.getEntry(0) + 1024)).bytes;
}

// ".dbm" ------------------------------------------------------------------------------------------

TEST(BitmapDBM, shouldWriteTheFieldsInFileOrder)
{
    CGraphicImage image(2, 1, false, RGB);
    const RHXu8 pixels[6] = {1, 2, 3, 4, 5, 6};
    std::memcpy(image.getBits(), pixels, 6);
    const Bytes written = WriteWith([&](CStream& s) { return image.writeDBM(s); });
    ByteWriter expected;
    expected.u32(3).u32(RGB).u32(6).raw(Bytes(pixels, pixels + 6)).u32(2).u32(1).u32(1).u32(0);
    for (int i = 1; i < 10; ++i)
        expected.u32(0xFFFFFFFF); // a fresh image's unused offset slots
    EXPECT_EQ(written, expected.bytes);

    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(written, [&](CStream& s) { return read.readDBM(s); }));
    EXPECT_TRUE(SameImage(read, image));
}

TEST(BitmapDBM, shouldRoundTripAPalettisedChainWithItsPalette)
{
    CGraphicImage image(8, 4, true, Palettised);
    for (RHXu32 k = 0; k < image.getByteSize(); ++k)
        image.getBits()[k] = RHXu8(k * 7);
    image.setPalette(NumberedPalette());
    const Bytes written = WriteWith([&](CStream& s) { return image.writeDBM(s); });
    ASSERT_EQ(written.size(), 12 + image.getByteSize() + 52 + 1032);
    EXPECT_EQ(Slice(written, written.size() - 1032, 1032), PaletteBytes(*image.getPalette()));

    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(written, [&](CStream& s) { return read.readDBM(s); }));
    EXPECT_TRUE(SameImage(read, image));
    ASSERT_NE(read.getPalette(), nullptr);
    EXPECT_EQ(read.getPalette()->m_kind, 1u);
    EXPECT_EQ(std::memcmp(read.getPalette()->getEntry(0), image.getPalette()->getEntry(0), 1024), 0);
}

TEST(BitmapDBM, shouldKeepTheLargerByteSizeOfAConverted5551Image)
{
    CGraphicImage image(4, 4, true, RGB);
    image.convertFormat(RGB5551);
    const Bytes written = WriteWith([&](CStream& s) { return image.writeDBM(s); });
    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(written, [&](CStream& s) { return read.readDBM(s); }));
    EXPECT_TRUE(SameImage(read, image));
}

struct DamagedCase
{
    const char* name;
    Bytes file;
};

Bytes Dbm(RHXu32 format, RHXu32 byteCount, RHXu32 pixelBytes, RHXu32 width, RHXu32 height, RHXu32 levels,
          std::initializer_list<RHXu32> offsets)
{
    ByteWriter w;
    w.u32(3).u32(format).u32(byteCount).fill(pixelBytes, 0x11).u32(width).u32(height).u32(levels);
    RHXu32 n = 0;
    for (RHXu32 o : offsets)
    {
        w.u32(o);
        ++n;
    }
    for (; n < 10; ++n)
        w.u32(0xFFFFFFFF);
    return w.bytes;
}

class DamagedDBM : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedDBM, shouldFailAndLeaveTheImageEmpty)
{
    CGraphicImage image(2, 2, false, RGB);
    EXPECT_FALSE(ReadFrom(GetParam().file, [&](CStream& s) { return image.readDBM(s); }));
    EXPECT_EQ(image.getByteSize(), 0u);
    EXPECT_EQ(image.getPalette(), nullptr);
}

const Bytes kGoodDbm = Dbm(RGB, 12, 12, 2, 2, 1, {0});

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedDBM,
    ::testing::Values(DamagedCase{"Empty", {}}, DamagedCase{"TruncatedTrailer", Slice(kGoodDbm, 0, kGoodDbm.size() - 4)},
                      DamagedCase{"ByteCountBeyondFile", Dbm(RGB, 0x7FFFFFFF, 12, 2, 2, 1, {0})},
                      DamagedCase{"UnknownFormat", Dbm(9, 4, 4, 2, 2, 1, {0})},
                      DamagedCase{"ElevenLevels", Dbm(Alpha, 12, 12, 2, 2, 11, {0, 4, 5, 6, 7, 8, 9, 10, 11, 12})},
                      DamagedCase{"NoLevels", Dbm(RGB, 12, 12, 2, 2, 0, {0})},
                      DamagedCase{"PixelsBeyondByteCount", Dbm(RGB, 12, 12, 4, 4, 1, {0})},
                      DamagedCase{"SizeOverflow", Dbm(RGBA, 16, 16, 0x10000, 0x10000, 1, {0})},
                      DamagedCase{"ZeroWidth", Dbm(RGB, 12, 12, 0, 2, 1, {0})},
                      DamagedCase{"OffsetsNotPacked", Dbm(RGB, 15, 15, 2, 2, 2, {0, 13})},
                      DamagedCase{"MissingPalette", Dbm(Palettised, 4, 4, 2, 2, 1, {0})}),
    [](const auto& info) { return std::string(info.param.name); });

// ".bm8" ------------------------------------------------------------------------------------------

TEST(BitmapBM8, shouldWriteHeaderOffsetsPaletteThenPixels)
{
    CGraphicImage image(2, 2, true, Palettised);
    for (RHXu32 k = 0; k < image.getByteSize(); ++k)
        image.getBits()[k] = RHXu8(10 + k);
    image.setPalette(NumberedPalette());
    const Bytes written = WriteWith([&](CStream& s) { return image.writeBM8(s); });
    const Bytes expected = ByteWriter()
                               .u32(5)
                               .u32(2)
                               .u32(2)
                               .u32(1)
                               .u32(2)
                               .u32(0)
                               .u32(4)
                               .raw(PaletteBytes(*image.getPalette()))
                               .raw({10, 11, 12, 13, 14})
                               .bytes;
    EXPECT_EQ(written, expected);

    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(written, [&](CStream& s) { return read.readBM8(s); }));
    EXPECT_EQ(read.getFormat(), Palettised);
    EXPECT_EQ(read.getNumMipLevels(), 2u);
    EXPECT_EQ(read.getMipOffset(1), 4u);
    EXPECT_EQ(read.getMipOffset(2), CGraphicImage::kNoOffset);
    EXPECT_EQ(std::memcmp(read.getBits(), image.getBits(), 5), 0);
    ASSERT_NE(read.getPalette(), nullptr);
    EXPECT_EQ(std::memcmp(read.getPalette()->getEntry(0), image.getPalette()->getEntry(0), 1024), 0);
}

TEST(BitmapBM8, shouldFailOnDamagedFiles)
{
    CGraphicPalette palette;
    palette.m_kind = 0;
    std::memset(palette.getEntry(0), 0, 1024);
    auto bm8 = [&](RHXu32 count, RHXu32 w, RHXu32 h, RHXu32 bpp, RHXu32 levels, RHXu32 pixelBytes) {
        ByteWriter b;
        b.u32(count).u32(w).u32(h).u32(bpp).u32(levels);
        for (RHXu32 i = 0; i < levels && i < 12; ++i)
            b.u32(i == 0 ? 0 : 0xFFFFFFFF);
        return b.raw(PaletteBytes(palette)).fill(pixelBytes, 1).bytes;
    };
    ASSERT_TRUE(ReadFrom(bm8(4, 2, 2, 1, 1, 4), [](CStream& s) { return CGraphicImage().readBM8(s); }));
    const DamagedCase cases[] = {
        {"ElevenLevels", bm8(4, 2, 2, 1, 11, 4)},  {"ZeroLevels", bm8(4, 2, 2, 1, 0, 4)},
        {"TruncatedPixels", bm8(4, 2, 2, 1, 1, 3)}, {"ByteCountTooSmall", bm8(3, 2, 2, 1, 1, 3)},
        {"ByteCountHuge", bm8(0xFFFFFFF0, 2, 2, 1, 1, 4)}, {"ZeroBytesPerPixel", bm8(4, 2, 2, 0, 1, 4)},
        {"HugeSide", bm8(4, 0x80000, 2, 1, 1, 4)}, {"TruncatedPalette", Slice(bm8(4, 2, 2, 1, 1, 4), 0, 500)},
    };
    for (const DamagedCase& c : cases)
    {
        CGraphicImage image;
        EXPECT_FALSE(ReadFrom(c.file, [&](CStream& s) { return image.readBM8(s); })) << c.name;
        EXPECT_EQ(image.getByteSize(), 0u) << c.name;
    }
}

// Windows bitmap -----------------------------------------------------------------------------------

Bytes BmpHeader(RHXu32 width, RHXi32 height, RHXu32 bits, RHXu32 coloursUsed, RHXu32 dataOffset, RHXu32 imageBytes,
                RHXu32 compression = 0)
{
    return ByteWriter()
        .text("BM")
        .u32(dataOffset + imageBytes)
        .u16(0)
        .u16(0)
        .u32(dataOffset)
        .u32(40)
        .u32(width)
        .u32(RHXu32(height))
        .u16(1)
        .u16(bits)
        .u32(compression)
        .u32(imageBytes)
        .u32(0)
        .u32(0)
        .u32(coloursUsed)
        .u32(0)
        .bytes;
}

TEST(BitmapBMP, shouldWriteA24BitImageBottomRowFirstWithPaddedRows)
{
    CGraphicImage image(3, 2, false, RGB);
    for (RHXu32 k = 0; k < 18; ++k)
        image.getBits()[k] = RHXu8(k + 1);
    const Bytes written = WriteWith([&](CStream& s) { return image.writeBMP(s); });
    const Bytes expected = ByteWriter()
                               .raw(BmpHeader(3, 2, 24, 0, 54, 24))
                               .raw({12, 11, 10, 15, 14, 13, 18, 17, 16, 0, 0, 0}) // row 1 (bottom) as B, G, R
                               .raw({3, 2, 1, 6, 5, 4, 9, 8, 7, 0, 0, 0})
                               .bytes;
    EXPECT_EQ(written, expected);

    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(written, [&](CStream& s) { return read.readBMP(s); }));
    EXPECT_EQ(read.getFormat(), RGB);
    EXPECT_EQ(std::memcmp(read.getBits(), image.getBits(), 18), 0);
}

TEST(BitmapBMP, shouldWriteAndReadAnEightBitImageWithItsColourTable)
{
    CGraphicImage image(2, 2, false, Palettised);
    const RHXu8 pixels[4] = {0, 1, 2, 255};
    std::memcpy(image.getBits(), pixels, 4);
    image.setPalette(NumberedPalette());
    const Bytes written = WriteWith([&](CStream& s) { return image.writeBMP(s); });
    ASSERT_EQ(written.size(), 54u + 1024 + 8);
    EXPECT_EQ(Slice(written, 0, 54), BmpHeader(2, 2, 8, 0, 1078, 8));
    const RHXu8* entry1 = image.getPalette()->getEntry(1);
    EXPECT_EQ(Slice(written, 54 + 4, 4), Bytes({entry1[2], entry1[1], entry1[0], 0}));
    EXPECT_EQ(Slice(written, 1078, 8), Bytes({2, 255, 0, 0, 0, 1, 0, 0}));

    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(written, [&](CStream& s) { return read.readBMP(s); }));
    EXPECT_EQ(read.getFormat(), Palettised);
    EXPECT_EQ(std::memcmp(read.getBits(), pixels, 4), 0);
    ASSERT_NE(read.getPalette(), nullptr);
    EXPECT_EQ(read.getPalette()->getEntry(1)[0], entry1[0]);
    EXPECT_EQ(read.getPalette()->getEntry(1)[2], entry1[2]);
    EXPECT_EQ(read.getPalette()->getEntry(1)[3], 255);
}

TEST(BitmapBMP, shouldReadAColourTableOfTheColoursUsedOnly)
{
    const Bytes file = ByteWriter()
                           .raw(BmpHeader(1, 1, 8, 2, 62, 4))
                           .raw({1, 2, 3, 0, 4, 5, 6, 0}) // two quads B, G, R, 0
                           .raw({1, 0, 0, 0})
                           .bytes;
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(file, [&](CStream& s) { return image.readBMP(s); }));
    EXPECT_EQ(image.getBits()[0], 1);
    const RHXu8* entry = image.getPalette()->getEntry(1);
    EXPECT_EQ(Bytes(entry, entry + 4), Bytes({6, 5, 4, 255}));
}

TEST(BitmapBMP, shouldRead32BitImagesAsRGBA)
{
    const Bytes file = ByteWriter()
                           .raw(BmpHeader(2, 1, 32, 0, 54, 8))
                           .raw({10, 20, 30, 40, 50, 60, 70, 80}) // B, G, R, A
                           .bytes;
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(file, [&](CStream& s) { return image.readBMP(s); }));
    EXPECT_EQ(image.getFormat(), RGBA);
    EXPECT_EQ(Bytes(image.getBits(), image.getBits() + 8), Bytes({30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(BitmapBMP, shouldFailOnDamagedOrUnsupportedFiles)
{
    const Bytes row3 = {1, 2, 3, 0};
    const DamagedCase cases[] = {
        {"Empty", {}},
        {"TruncatedHeader", Slice(BmpHeader(1, 1, 24, 0, 54, 4), 0, 30)},
        {"SixteenBits", ByteWriter().raw(BmpHeader(1, 1, 16, 0, 54, 4)).raw(row3).bytes},
        {"Compressed", ByteWriter().raw(BmpHeader(1, 1, 8, 0, 1078, 4, 1)).fill(1028, 0).bytes},
        {"NegativeHeight", ByteWriter().raw(BmpHeader(1, -1, 24, 0, 54, 4)).raw(row3).bytes},
        {"ZeroWidth", ByteWriter().raw(BmpHeader(0, 1, 24, 0, 54, 4)).raw(row3).bytes},
        {"HugeSides", ByteWriter().raw(BmpHeader(0x40000, 0x40000, 24, 0, 54, 4)).raw(row3).bytes},
        {"TooManyColours", ByteWriter().raw(BmpHeader(1, 1, 8, 300, 1254, 4)).fill(1204, 0).bytes},
        {"TruncatedTable", ByteWriter().raw(BmpHeader(1, 1, 8, 0, 1078, 4)).fill(100, 0).bytes},
        {"TruncatedRows", ByteWriter().raw(BmpHeader(2, 2, 24, 0, 54, 16)).fill(10, 0).bytes},
    };
    for (const DamagedCase& c : cases)
    {
        CGraphicImage image;
        EXPECT_FALSE(ReadFrom(c.file, [&](CStream& s) { return image.readBMP(s); })) << c.name;
        EXPECT_EQ(image.getByteSize(), 0u) << c.name;
    }
}

TEST(BitmapBMP, shouldRefuseToWriteOtherFormats)
{
    CGraphicImage rgba(2, 2, false, RGBA);
    CGraphicImage noPalette(2, 2, false, Palettised);
    for (const CGraphicImage* image : {&rgba, &noPalette})
    {
        bool ok = true;
        WriteWith([&](CStream& s) { return image->writeBMP(s); }, &ok);
        EXPECT_FALSE(ok);
    }
}
} // namespace
