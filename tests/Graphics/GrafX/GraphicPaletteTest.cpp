// Tests of the palette's stream form and the RIFF palette file against bytes from their layouts.
#include <gtest/gtest.h>

#include "BitmapFixtures.h"
#include "Graphics/GrafX/GraphicPalette.h"

namespace
{
void FillEntries(CGraphicPalette& palette)
{
    for (RHXu32 i = 0; i < 256; ++i)
        for (RHXu32 c = 0; c < 4; ++c)
            palette.getEntry(i)[c] = RHXu8(i + c * 64);
}

Bytes EntryBytes(const CGraphicPalette& palette)
{
    const RHXu8* first = palette.getEntry(0);
    return Bytes(first, first + 1024);
}

TEST(GraphicPalette, shouldWriteTheStreamFormAsMarkerKindAndEntries)
{
    CGraphicPalette palette;
    palette.m_kind = 5;
    FillEntries(palette);
    const Bytes written = WriteWith([&](CStream& s) { return palette.write(s); });
    const Bytes expected = ByteWriter().u32(1).u32(5).raw(EntryBytes(palette)).bytes;
    EXPECT_EQ(written, expected);

    // The reader skips the first word whatever it holds.
    Bytes other = expected;
    other[0] = 0x77;
    CGraphicPalette read;
    ASSERT_TRUE(ReadFrom(other, [&](CStream& s) { return read.read(s); }));
    EXPECT_EQ(read.m_kind, 5u);
    EXPECT_EQ(EntryBytes(read), EntryBytes(palette));
    EXPECT_FALSE(ReadFrom(Slice(expected, 0, 1000), [&](CStream& s) { return read.read(s); }));
}

TEST(GraphicPalette, shouldWriteTheRiffFileLayout)
{
    CGraphicPalette palette;
    FillEntries(palette);
    const Bytes written = WriteWith([&](CStream& s) { return palette.writeRIFF(s); });
    const Bytes expected = ByteWriter()
                               .text("RIFF")
                               .u32(0x410)
                               .text("PAL ")
                               .text("data")
                               .u32(0x404)
                               .u16(0x300)
                               .u16(0x100)
                               .raw(EntryBytes(palette))
                               .bytes;
    EXPECT_EQ(written, expected);
}

TEST(GraphicPalette, shouldReadRiffAndBareFormsClearingAlpha)
{
    CGraphicPalette source;
    FillEntries(source);
    const Bytes entries = EntryBytes(source);
    const Bytes riff = ByteWriter().text("RIFF").u32(0x410).text("PAL ").text("data").u32(0x404).u32(0x01000300).raw(entries).bytes;
    const Bytes bare = ByteWriter().text("PAL ").u32(0x410).u32(0x404).u32(0x01000300).raw(entries).bytes;
    for (const Bytes* file : {&riff, &bare})
    {
        CGraphicPalette palette;
        palette.m_kind = 9;
        ASSERT_TRUE(ReadFrom(*file, [&](CStream& s) { return palette.readRIFF(s); }));
        EXPECT_EQ(palette.m_kind, 0u);
        for (RHXu32 i = 0; i < 256; ++i)
        {
            EXPECT_EQ(palette.getEntry(i)[0], entries[4 * i]);
            EXPECT_EQ(palette.getEntry(i)[2], entries[4 * i + 2]);
            EXPECT_EQ(palette.getEntry(i)[3], 0);
        }
    }
}

TEST(GraphicPalette, shouldRefuseDamagedRiffFilesAndKeepItsColours)
{
    CGraphicPalette source;
    FillEntries(source);
    const Bytes good = WriteWith([&](CStream& s) { return source.writeRIFF(s); });
    Bytes wrongForm = good;
    wrongForm[8] = 'X';
    Bytes wrongMagic = good;
    wrongMagic[0] = 'X';
    const Bytes cases[] = {wrongForm, wrongMagic, Slice(good, 0, good.size() - 1), Slice(good, 0, 6), Bytes()};
    for (const Bytes& file : cases)
    {
        CGraphicPalette palette;
        palette.m_kind = 3;
        palette.getEntry(0)[0] = 42;
        EXPECT_FALSE(ReadFrom(file, [&](CStream& s) { return palette.readRIFF(s); })) << file.size();
        EXPECT_EQ(palette.getEntry(0)[0], 42);
        EXPECT_EQ(palette.m_kind, 3u);
    }
}
} // namespace
