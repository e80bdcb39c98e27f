// Tests of the PNG, JPEG and GIF readers and writers; fixtures are encoded in code with the
// libraries' own encoders, damaged ones by cutting and patching their bytes.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include "BitmapFixtures.h"
#include "Common/FileStream.h"
#include "Platform/ConsoleOutput.h"
#include "ConsoleCapture.h"
#include "TempDir.h"
#include "Graphics/GrafX/GraphicImage.h"

namespace
{
// PNG ---------------------------------------------------------------------------------------------

struct PngDesc
{
    png_uint_32 width, height;
    int depth, colourType;
    Bytes pixels; // packed rows at the given depth (16-bit samples big-endian)
    std::vector<png_color> palette = {};
    Bytes paletteAlpha = {}; // tRNS of a palette image
    int greyKey = -1;      // tRNS of a grey image
    bool interlace = false;
};

void PngAppend(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes EncodePng(const PngDesc& desc)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "encoding the fixture failed";
        return {};
    }
    png_set_write_fn(png, &out, PngAppend, nullptr);
    png_set_IHDR(png, info, desc.width, desc.height, desc.depth, desc.colourType,
                 desc.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!desc.palette.empty())
        png_set_PLTE(png, info, desc.palette.data(), int(desc.palette.size()));
    if (!desc.paletteAlpha.empty())
        png_set_tRNS(png, info, desc.paletteAlpha.data(), int(desc.paletteAlpha.size()), nullptr);
    if (desc.greyKey >= 0)
    {
        png_color_16 key{};
        key.gray = png_uint_16(desc.greyKey);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    if (desc.interlace)
        png_set_interlace_handling(png);
    const std::size_t rowBytes = desc.pixels.size() / desc.height;
    std::vector<png_bytep> rows(desc.height);
    for (png_uint_32 y = 0; y < desc.height; ++y)
        rows[y] = const_cast<png_bytep>(desc.pixels.data() + y * rowBytes);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct PngDecodeCase
{
    const char* name;
    PngDesc desc;
    RHXu32 format;
    Bytes pixels;
};

class PngDecode : public ::testing::TestWithParam<PngDecodeCase>
{
};

TEST_P(PngDecode, shouldLoadInTheImageFormatOfItsColourType)
{
    const PngDecodeCase& c = GetParam();
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(EncodePng(c.desc), [&](CStream& s) { return image.readPNG(s); }));
    EXPECT_EQ(image.getFormat(), c.format);
    EXPECT_EQ(image.getWidth(), c.desc.width);
    EXPECT_EQ(image.getNumMipLevels(), 1u);
    ASSERT_EQ(image.getByteSize(), c.pixels.size());
    EXPECT_EQ(Bytes(image.getBits(), image.getBits() + image.getByteSize()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngDecode,
    ::testing::Values(
        PngDecodeCase{"GreyToAlpha", {2, 1, 8, PNG_COLOR_TYPE_GRAY, {7, 200}}, Alpha, {7, 200}},
        PngDecodeCase{"LowDepthGrey", {4, 1, 2, PNG_COLOR_TYPE_GRAY, {0x1B}}, Alpha, {0, 85, 170, 255}},
        PngDecodeCase{"PaletteToRGB",
                      {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {1, 0}, {{1, 2, 3}, {4, 5, 6}}},
                      RGB,
                      {4, 5, 6, 1, 2, 3}},
        PngDecodeCase{"PaletteWithTransparencyToRGBA",
                      {2, 1, 8, PNG_COLOR_TYPE_PALETTE, {1, 0}, {{1, 2, 3}, {4, 5, 6}}, {9}},
                      RGBA,
                      {4, 5, 6, 255, 1, 2, 3, 9}},
        PngDecodeCase{"SixteenBitRGBToRGB",
                      {1, 1, 16, PNG_COLOR_TYPE_RGB, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}},
                      RGB,
                      {0x12, 0xAB, 0xFF}},
        PngDecodeCase{"GreyAlphaToRGBA", {1, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, {50, 60}}, RGBA, {50, 50, 50, 60}},
        PngDecodeCase{"GreyWithTransparencyToRGBA",
                      {2, 1, 8, PNG_COLOR_TYPE_GRAY, {5, 6}, {}, {}, 6},
                      RGBA,
                      {5, 5, 5, 255, 6, 6, 6, 0}},
        PngDecodeCase{"RGBAKept", {1, 1, 8, PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4}}, RGBA, {1, 2, 3, 4}},
        PngDecodeCase{"Interlaced",
                      {3, 3, 8, PNG_COLOR_TYPE_GRAY, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, {}, -1, true},
                      Alpha,
                      {1, 2, 3, 4, 5, 6, 7, 8, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapPNG, shouldRoundTripEveryWritableFormat)
{
    for (RHXu32 format : {RGB, RGBA, Alpha})
    {
        CGraphicImage image(5, 3, true, format);
        for (RHXu32 k = 0; k < image.getMipOffset(1); ++k)
            image.getBits()[k] = RHXu8(k * 13);
        const Bytes file = WriteWith([&](CStream& s) { return image.writePNG(s); });
        ASSERT_FALSE(file.empty());
        CGraphicImage read;
        ASSERT_TRUE(ReadFrom(file, [&](CStream& s) { return read.readPNG(s); })) << format;
        EXPECT_EQ(read.getFormat(), format);
        EXPECT_EQ(read.getNumMipLevels(), 1u); // only level 0 is stored
        ASSERT_EQ(read.getByteSize(), image.getMipOffset(1));
        EXPECT_EQ(std::memcmp(read.getBits(), image.getBits(), read.getByteSize()), 0);
    }
}

TEST(BitmapPNG, shouldSearchForASmallerFileOfTheSamePixels)
{
    CGraphicImage image(64, 64, false, RGB);
    for (RHXu32 y = 0; y < 64; ++y)
        for (RHXu32 x = 0; x < 64; ++x)
        {
            RHXu8* p = image.getAddress(x, y);
            p[0] = RHXu8(x * 4);
            p[1] = RHXu8(y * 4);
            p[2] = RHXu8((x * y) & 0xFF);
        }
    const Bytes plain = WriteWith([&](CStream& s) { return image.writePNG(s, false); });
    const Bytes searched = WriteWith([&](CStream& s) { return image.writePNG(s, true); });
    ASSERT_FALSE(searched.empty());
    EXPECT_LE(searched.size(), plain.size());
    CGraphicImage read;
    ASSERT_TRUE(ReadFrom(searched, [&](CStream& s) { return read.readPNG(s); }));
    EXPECT_EQ(std::memcmp(read.getBits(), image.getBits(), image.getByteSize()), 0);
}

// The data of the first IDAT chunk of a PNG file.
Bytes FirstImageData(const Bytes& file)
{
    for (std::size_t at = 8; at + 12 <= file.size();)
    {
        const std::size_t length = (std::size_t(file[at]) << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
        if (std::memcmp(&file[at + 4], "IDAT", 4) == 0)
            return Slice(file, at + 8, length);
        at += 12 + length;
    }
    return {};
}

TEST(BitmapPNG, shouldBreakSearchTiesTowardTheLowestLevelAndFirstFilter)
{
    // One pixel: level 0 stores it (larger); levels 1 to 9 and every filter give files of one size.
    CGraphicImage image(1, 1, false, Alpha);
    image.getBits()[0] = 100;
    const Bytes searched = WriteWith([&](CStream& s) { return image.writePNG(s, true); });
    const Bytes plain = WriteWith([&](CStream& s) { return image.writePNG(s, false); });
    const Bytes data = FirstImageData(searched);
    ASSERT_GE(data.size(), 3u);
    EXPECT_EQ(data[1] >> 6, 0) << "zlib level flags of level 1";
    EXPECT_EQ((data[2] >> 1) & 3, 1) << "a fixed-code block, not the stored one of level 0";
    EXPECT_EQ(FirstImageData(plain)[1] >> 6, 2) << "the plain write uses level 6";
    EXPECT_EQ(searched.size(), plain.size());
    // The filter byte of the row is that of the first set tried: none.
    Bytes row(2);
    uLongf rowSize = row.size();
    ASSERT_EQ(uncompress(row.data(), &rowSize, data.data(), data.size()), Z_OK);
    EXPECT_EQ(row, Bytes({0, 100}));
}

TEST(BitmapPNG, shouldRefuseToWriteOtherFormatsAndTallImages)
{
    CGraphicImage palettised(2, 2, false, Palettised);
    CGraphicImage tall(1, 4096, false, Alpha);
    for (const CGraphicImage* image : {&palettised, &tall})
    {
        bool ok = true;
        WriteWith([&](CStream& s) { return image->writePNG(s); }, &ok);
        EXPECT_FALSE(ok);
    }
    // A stream that cannot hold the file: the library error fails the write, nothing else.
    CGraphicImage image(16, 16, false, RGB);
    bool ok = true;
    WriteWith([&](CStream& s) { return image.writePNG(s); }, &ok, 20);
    EXPECT_FALSE(ok);
}

TEST(BitmapPNG, shouldLoad2048RowsAndRefuseTallerSoftly)
{
    PngDesc desc{1, 2048, 8, PNG_COLOR_TYPE_GRAY, Bytes(2048, 3)};
    CGraphicImage image;
    EXPECT_TRUE(ReadFrom(EncodePng(desc), [&](CStream& s) { return image.readPNG(s); }));
    EXPECT_EQ(image.getHeight(), 2048u);
    desc.height = 2049;
    desc.pixels.push_back(3);
    EXPECT_FALSE(ReadFrom(EncodePng(desc), [&](CStream& s) { return image.readPNG(s); }));
    EXPECT_EQ(image.getByteSize(), 0u);
}

TEST(BitmapPNG, shouldFailDamagedFilesWithoutEndingTheProcess)
{
    const Bytes good = EncodePng({4, 4, 8, PNG_COLOR_TYPE_RGB, Bytes(48, 77)});
    Bytes badCrc = good;
    badCrc[good.size() - 20] ^= 0x5A; // inside the image data chunk
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    Bytes hugeWidth = good;
    // IHDR width (offset 16, big-endian) of 0x00100000, with the chunk CRC left stale.
    hugeWidth[17] = 0x10;
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"Empty", {}},
        {"SignatureOnly", Slice(good, 0, 8)},
        {"Truncated", Slice(good, 0, good.size() / 2)},
        {"BadSignature", badSignature},
        {"CorruptData", badCrc},
        {"HugeWidth", hugeWidth},
    };
    for (const auto& c : cases)
    {
        CGraphicImage image;
        EXPECT_FALSE(ReadFrom(c.second, [&](CStream& s) { return image.readPNG(s); })) << c.first;
        EXPECT_EQ(image.getByteSize(), 0u) << c.first;
    }
}

TEST(BitmapPNG, shouldLogADecodeErrorAndLeaveTheFileOnDisk)
{
    Bytes file = EncodePng({4, 4, 8, PNG_COLOR_TYPE_RGB, Bytes(48, 77)});
    file.resize(file.size() - 30);
    TempDir dir;
    dir.WriteFile("broken.png", std::string(file.begin(), file.end()));
    ConsoleCapture capture;
    {
        CFileStream stream;
        ASSERT_TRUE(stream.Open(dir.Path("broken.png").c_str(), CFileStream::ModeRead));
        CGraphicImage image;
        EXPECT_FALSE(image.readPNG(stream));
    }
    EXPECT_EQ(dir.ReadFile("broken.png").size(), file.size());
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_NE(capture.Lines().back().find("System failed to identify document"), std::string::npos);
    EXPECT_NE(capture.Lines().back().find("please restart the game to update the current document."), std::string::npos);
}

// JPEG --------------------------------------------------------------------------------------------

// A JPEG of the given colour space from the library's own encoder, written to memory.
Bytes EncodeJpeg(RHXu32 width, RHXu32 height, int components, J_COLOR_SPACE space, RHXu8 value)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(width * components, value);
    while (info.next_scanline < height)
    {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

TEST(BitmapJPEG, shouldRoundTripRGBAndGreyWithinTheCodecsLoss)
{
    for (RHXu32 format : {RGB, Alpha})
    {
        CGraphicImage image(16, 8, false, format);
        for (RHXu32 y = 0; y < 8; ++y)
            for (RHXu32 x = 0; x < 16; ++x)
                for (RHXu32 c = 0; c < image.getBytesPerPixel(); ++c)
                    image.getAddress(x, y)[c] = RHXu8(64 + x * 4 + c * 20);
        const Bytes file = WriteWith([&](CStream& s) { return image.writeJPEG(s); });
        ASSERT_GT(file.size(), 4u);
        EXPECT_EQ(file[0], 0xFF);
        EXPECT_EQ(file[1], 0xD8);
        CGraphicImage read;
        ASSERT_TRUE(ReadFrom(file, [&](CStream& s) { return read.readJPEG(s); }));
        EXPECT_EQ(read.getFormat(), format);
        ASSERT_EQ(read.getByteSize(), image.getByteSize());
        for (RHXu32 k = 0; k < image.getByteSize(); ++k)
            EXPECT_NEAR(read.getBits()[k], image.getBits()[k], 12) << k;
    }
}

TEST(BitmapJPEG, shouldLoadGreyAsAlphaAndRefuseCMYK)
{
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(EncodeJpeg(8, 8, 1, JCS_GRAYSCALE, 100), [&](CStream& s) { return image.readJPEG(s); }));
    EXPECT_EQ(image.getFormat(), Alpha);
    EXPECT_NEAR(image.getBits()[0], 100, 2);
    EXPECT_FALSE(ReadFrom(EncodeJpeg(8, 8, 4, JCS_CMYK, 100), [&](CStream& s) { return image.readJPEG(s); }));
    EXPECT_EQ(image.getByteSize(), 0u);
}

TEST(BitmapJPEG, shouldFailDamagedFilesWithoutEndingTheProcess)
{
    const Bytes good = EncodeJpeg(16, 16, 3, JCS_RGB, 90);
    auto find = [&](RHXu8 marker) {
        for (std::size_t i = 2; i + 1 < good.size(); ++i)
            if (good[i] == 0xFF && good[i + 1] == marker)
                return i;
        ADD_FAILURE() << "no marker " << int(marker);
        return std::size_t(0);
    };
    Bytes lossless = good;
    lossless[find(0xC0) + 1] = 0xC3; // a coding process the decoder does not support
    Bytes hugeFrame = good;
    // Height and width of the start-of-frame segment set to 65000 x 65000.
    for (std::size_t i = 2; i + 9 < hugeFrame.size(); ++i)
        if (hugeFrame[i] == 0xFF && hugeFrame[i + 1] == 0xC0)
        {
            hugeFrame[i + 5] = hugeFrame[i + 7] = 0xFD;
            hugeFrame[i + 6] = hugeFrame[i + 8] = 0xE8;
            break;
        }
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"Empty", {}}, {"NotJpeg", Bytes(64, 0x42)}, {"HeaderOnly", Slice(good, 0, 20)},
        {"Lossless", lossless}, {"HugeFrame", hugeFrame},
    };
    for (const auto& c : cases)
    {
        CGraphicImage image;
        EXPECT_FALSE(ReadFrom(c.second, [&](CStream& s) { return image.readJPEG(s); })) << c.first;
        EXPECT_EQ(image.getByteSize(), 0u) << c.first;
    }
    // Data cut inside the scan still gives an image: the decoder fills what is missing.
    CGraphicImage image;
    const std::size_t scan = find(0xDA) + 2 + 12; // marker, then a 12-byte header for three components
    EXPECT_TRUE(ReadFrom(Slice(good, 0, scan + 2), [&](CStream& s) { return image.readJPEG(s); }));
    EXPECT_EQ(image.getWidth(), 16u);
}

TEST(BitmapJPEG, shouldRefuseToWriteOtherFormatsAndTallImages)
{
    CGraphicImage rgba(2, 2, false, RGBA);
    CGraphicImage tall(1, 4096, false, Alpha);
    for (const CGraphicImage* image : {&rgba, &tall})
    {
        bool ok = true;
        WriteWith([&](CStream& s) { return image->writeJPEG(s); }, &ok);
        EXPECT_FALSE(ok);
    }
}

// GIF ---------------------------------------------------------------------------------------------

struct GifSpec
{
    int screenW, screenH, background;
    int left, top, width, height;
    std::vector<GifColorType> colours; // the screen's colour map (a power of two)
    Bytes indices;                     // frame rows in the order they are stored
    bool controlExtension = false;
    bool interlace = false;
};

int GifAppend(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

Bytes EncodeGif(const GifSpec& desc)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifAppend, &error);
    EXPECT_NE(gif, nullptr);
    int bits = 1;
    while ((1 << bits) < int(desc.colours.size()))
        ++bits;
    ColorMapObject* map = GifMakeMapObject(1 << bits, desc.colours.data());
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, desc.screenW, desc.screenH, bits, desc.background, map), GIF_OK);
    if (desc.controlExtension)
    {
        const GifByteType control[4] = {0x01, 0x00, 0x00, 0x00}; // transparent index 0, no delay
        EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control), GIF_OK);
    }
    EXPECT_EQ(EGifPutImageDesc(gif, desc.left, desc.top, desc.width, desc.height, desc.interlace, nullptr), GIF_OK);
    Bytes rows = desc.indices;
    for (int y = 0; y < desc.height; ++y)
        EXPECT_EQ(EGifPutLine(gif, rows.data() + y * desc.width, desc.width), GIF_OK);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

const std::vector<GifColorType> kFourColours = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};

TEST(BitmapGIF, shouldLoadAScreenWithZeroBackgroundAsRGB)
{
    const GifSpec desc{2, 2, 0, 0, 0, 2, 2, kFourColours, {0, 1, 2, 3}};
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(EncodeGif(desc), [&](CStream& s) { return image.readGIF(s); }));
    EXPECT_EQ(image.getFormat(), RGB);
    EXPECT_EQ(Bytes(image.getBits(), image.getBits() + 12), Bytes({10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
}

TEST(BitmapGIF, shouldLoadAFrameAfterAGraphicControlExtensionOnItsScreen)
{
    // Background index 2 makes the image RGBA: background pixels are clear black. The 2x1 frame
    // sits at (1, 1) of a 3x2 screen; the rest keeps the fill of allocation.
    GifSpec desc{3, 2, 2, 1, 1, 2, 1, kFourColours, {2, 3}};
    desc.controlExtension = true;
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(EncodeGif(desc), [&](CStream& s) { return image.readGIF(s); }));
    EXPECT_EQ(image.getFormat(), RGBA);
    EXPECT_EQ(image.getWidth(), 3u);
    EXPECT_EQ(Bytes(image.getAddress(1, 1), image.getAddress(1, 1) + 8), Bytes({0, 0, 0, 0, 100, 110, 120, 255}));
    EXPECT_EQ(Bytes(image.getAddress(0, 0), image.getAddress(0, 0) + 4), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(BitmapGIF, shouldPutInterlacedRowsInPlace)
{
    // Eight rows stored in the four-pass order 0, 4, 2, 6, 1, 3, 5, 7; each row holds its number's
    // colour (row r uses index r % 4).
    const int stored[8] = {0, 4, 2, 6, 1, 3, 5, 7};
    GifSpec desc{1, 8, 0, 0, 0, 1, 8, kFourColours, {}};
    desc.interlace = true;
    for (int r : stored)
        desc.indices.push_back(RHXu8(r % 4));
    CGraphicImage image;
    ASSERT_TRUE(ReadFrom(EncodeGif(desc), [&](CStream& s) { return image.readGIF(s); }));
    for (RHXu32 y = 0; y < 8; ++y)
        EXPECT_EQ(image.getAddress(0, y)[0], kFourColours[y % 4].Red) << y;
}

TEST(BitmapGIF, shouldFailDamagedFiles)
{
    const Bytes good = EncodeGif({4, 4, 0, 0, 0, 4, 4, kFourColours, Bytes(16, 3)});
    // Logical screen width (offset 6) cut to 2: the 4-wide frame no longer fits.
    Bytes narrowScreen = good;
    narrowScreen[6] = 2;
    // The screen's map shrunk to two colours (its two last entries cut out) while the frame still
    // uses index 3.
    Bytes smallMap = good;
    smallMap[10] = RHXu8((smallMap[10] & ~0x07) | 0x00);
    smallMap.erase(smallMap.begin() + 13 + 6, smallMap.begin() + 13 + 12);
    // Frame left edge moved to 65535.
    Bytes farFrame = good;
    for (std::size_t i = 13 + 12; i < farFrame.size(); ++i)
        if (farFrame[i] == 0x2C)
        {
            farFrame[i + 1] = farFrame[i + 2] = 0xFF;
            break;
        }
    const Bytes trailerOnly = ByteWriter().raw(Slice(good, 0, 13 + 12)).u8(0x3B).bytes;
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"Empty", {}},           {"NotGif", Bytes(40, 7)},       {"HeaderOnly", Slice(good, 0, 13)},
        {"Truncated", Slice(good, 0, good.size() - 6)}, {"NarrowScreen", narrowScreen},
        {"IndexBeyondMap", smallMap}, {"FrameOffScreen", farFrame}, {"NoImage", trailerOnly},
    };
    for (const auto& c : cases)
    {
        CGraphicImage image;
        EXPECT_FALSE(ReadFrom(c.second, [&](CStream& s) { return image.readGIF(s); })) << c.first;
        EXPECT_EQ(image.getByteSize(), 0u) << c.first;
    }
}
} // namespace
