// Glyph-sheet fonts: the ".fnt" bytes, acquiring by size, measuring, line breaks, wrapping, packing, import.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "SyntheticFont.h"
#include "TempDir.h"

namespace
{

constexpr RHXu32 kTableBytes = 65536 * 4;
constexpr RHXu32 kWriteBufferBytes = 16u * 1024 * 1024;

std::string WriteFont(const CGraphicFont& font)
{
    std::vector<char> buffer(kWriteBufferBytes);
    CMemoryStream out(kWriteBufferBytes, buffer.data(), false, true);
    EXPECT_TRUE(font.write(out));
    return std::string(buffer.data(), out.GetPosition());
}

bool ReadFont(CGraphicFont& font, const std::string& bytes)
{
    std::string copy = bytes;
    CMemoryStream in(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
    return font.read(in);
}

RHXu32 U32At(const std::string& bytes, std::size_t at)
{
    RHXu32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<RHXu8>(bytes[at + i]);
    return v;
}

std::string LE32(RHXu32 v)
{
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

std::string PngOf(const CGraphicImage& image)
{
    std::vector<char> buffer(1024 * 1024);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    EXPECT_TRUE(image.writePNG(out));
    return std::string(buffer.data(), out.GetPosition());
}

std::vector<std::string> gConsole;
void Capture(RHXi32, const char* text)
{
    gConsole.push_back(text);
}

std::map<std::string, std::string> gVariables;
const char* ReadTestVariable(const char* name)
{
    auto it = gVariables.find(name);
    return it == gVariables.end() ? "" : it->second.c_str();
}

// A working folder with the client's mod folders and a resource manager over them.
class FontFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_cwd = std::make_unique<ScopedWorkingDir>(m_dir.Path());
        ClearFilePathCache();
        CStringTable::Create();
        ScratchCreate(64 * 1024);
        std::filesystem::create_directories(m_dir.Path("Client/fonts"));
        std::filesystem::create_directories(m_dir.Path("Data"));
        CreateResourceManager();
        RegisterFontLoader(*gResourceManager);
        RegisterBitmapLoaders(*gResourceManager);
        gConsole.clear();
        gVariables.clear();
        Con::setTraceMode(2);
        Con::addConsumer(Capture);
        Con::setVariableReader(ReadTestVariable);
    }
    void TearDown() override
    {
        Con::setVariableReader(nullptr);
        Con::removeConsumer(Capture);
        Con::setTraceMode(0);
        DestroyResourceManager();
        ScratchDestroy();
        CStringTable::Destroy();
        m_cwd.reset();
    }
    void Scan()
    {
        const char* names[] = {"Client", "Data"};
        gResourceManager->SetModPaths(2, names);
    }

    TempDir m_dir;
    std::unique_ptr<ScopedWorkingDir> m_cwd;
};

// ---- the cache file ----

TEST(GraphicFontFile, writesTheFieldsInTheirOrderAndWidths)
{
    CGraphicFont font;
    AddSolidGlyph(font, 'A', 2, 1, 1, -2, 3);
    font.pack(4, 3);
    const std::string bytes = WriteFont(font);

    const std::string header = LE32(1) + LE32(4) + LE32(3) + LE32(1);
    ASSERT_GE(bytes.size(), 38u);
    EXPECT_EQ(bytes.substr(0, 16), header);
    // sheet 0, x 0, y 0, width 2, height 1, x origin 1, y origin -2, advance 3
    const std::string glyph = LE32(0) + std::string("\0\0\0\0\x02\0\x01\0\x01\0\xFE\xFF\x03\0", 14);
    EXPECT_EQ(bytes.substr(16, 18), glyph);
    EXPECT_EQ(U32At(bytes, 34), 1u); // one sheet
    // The sheet is a grey 8-bit PNG of 256 x 64 (the smallest last-sheet height).
    EXPECT_EQ(bytes.substr(38, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    EXPECT_EQ(bytes.substr(38 + 12, 4), "IHDR");
    EXPECT_EQ(bytes.substr(38 + 16, 8), std::string("\0\0\x01\0\0\0\0\x40", 8));
    EXPECT_EQ(bytes[38 + 24], 8); // bit depth
    EXPECT_EQ(bytes[38 + 25], 0); // grey
    const std::size_t iend = bytes.find("IEND");
    ASSERT_NE(iend, std::string::npos);
    const std::size_t tableAt = iend + 8; // type and CRC
    ASSERT_EQ(bytes.size(), tableAt + kTableBytes);
    for (RHXu32 code : {0u, 64u, 66u, 65535u})
        EXPECT_EQ(U32At(bytes, tableAt + 4 * code), 0xFFFFFFFFu) << code;
    EXPECT_EQ(U32At(bytes, tableAt + 4 * 'A'), 0u);
}

TEST(GraphicFontFile, readsWhatItWroteAndWritesTheSameBytes)
{
    std::unique_ptr<CGraphicFont> font = MakeSyntheticFont();
    const std::string bytes = WriteFont(*font);
    CGraphicFont back;
    ASSERT_TRUE(ReadFont(back, bytes));
    EXPECT_EQ(back.getHeight(), 16u);
    EXPECT_EQ(back.getBaseline(), 12u);
    EXPECT_EQ(back.getGlyphCount(), font->getGlyphCount());
    EXPECT_EQ(back.getCharAdvance(u'\u4E2D'), 16);
    const CGraphicImage* sheet = back.getSheetImage(0);
    ASSERT_NE(sheet, nullptr);
    const CGraphicFontGlyph& a = back.getGlyph('a');
    EXPECT_EQ(*const_cast<CGraphicImage*>(sheet)->getAddress(a.x, a.y), 255);
    EXPECT_EQ(WriteFont(back), bytes);
}

// A file put together byte by byte by another writer (the fuzz seed, made by a script from the
// format's definition): three glyphs, one sheet, the table naming them.
TEST(GraphicFontFile, readsAFileWrittenByAnotherWriter)
{
    const char* source = ZEV_SOURCE_DIR;
    std::ifstream in(std::string(source) + "/fuzz/corpus/fuzz_FontFile/three_glyphs.fnt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 262327u);
    CGraphicFont font;
    ASSERT_TRUE(ReadFont(font, bytes));
    EXPECT_EQ(font.getHeight(), 16u);
    EXPECT_EQ(font.getBaseline(), 12u);
    EXPECT_EQ(font.getGlyphCount(), 3u);
    EXPECT_EQ(font.getGlyphIndex(0x4E2D), 1);
    EXPECT_EQ(font.getCharAdvance(u'\u4E2D'), 16);
    EXPECT_EQ(font.getGlyph('B').x, 6);
    EXPECT_EQ(font.getGlyph('A').xOrigin, 1);
    EXPECT_EQ(font.getGlyph('A').yOrigin, 10);
    EXPECT_EQ(font.getTextWidth("AB A"), 8 + 16 + 8 + 8);
    auto* sheet = const_cast<CGraphicImage*>(font.getSheetImage(0));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->getHeight(), 64u);
    EXPECT_EQ(*sheet->getAddress(11, 9), 255);
    EXPECT_EQ(*sheet->getAddress(12, 0), 0);
    EXPECT_EQ(WriteFont(font).substr(0, 16 + 3 * 18), bytes.substr(0, 16 + 3 * 18));
}

// Each damaged file is refused whole: the font is left empty and nothing is read out of bounds.
TEST(GraphicFontFile, refusesFilesWhoseTablesPointBeyondTheirCounts)
{
    CGraphicFont source;
    AddSolidGlyph(source, 'A', 2, 2, 0, 2, 3);
    source.pack(4, 3);
    const std::string good = WriteFont(source);
    const std::size_t tableAt = good.size() - kTableBytes;

    struct Case
    {
        const char* what;
        std::string bytes;
    };
    auto patched = [&](std::size_t at, const std::string& with) {
        std::string b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    const Case cases[] = {
        {"another version", patched(0, LE32(2))},
        {"more glyphs than the file holds", patched(12, LE32(0x00100000))},
        {"a glyph on a sheet that does not exist", patched(16, LE32(1))},
        {"a glyph box beyond its sheet", patched(16 + 4, std::string("\xFF\0", 2))},
        {"a table entry beyond the glyph count", patched(tableAt + 4 * 'B', LE32(1))},
        {"a negative table entry", patched(tableAt + 4 * 'B', LE32(0xFFFFFFFE))},
        {"too many sheets", patched(34, LE32(100000))},
        {"a sheet that is no PNG", patched(38, "XXXX")},
        {"a sheet larger than a sheet", good.substr(0, 38) + PngOf(CGraphicImage(512, 64, false, Alpha)) +
                                            good.substr(tableAt)},
        {"a sheet in colour", good.substr(0, 38) + PngOf(CGraphicImage(256, 64, false, RGB)) + good.substr(tableAt)},
        {"cut inside the table", good.substr(0, good.size() - 10)},
        {"cut inside the glyphs", good.substr(0, 20)},
        {"empty", std::string()},
    };
    for (const Case& c : cases)
    {
        CGraphicFont font;
        EXPECT_FALSE(ReadFont(font, c.bytes)) << c.what;
        EXPECT_EQ(font.getGlyphCount(), 0u) << c.what;
        EXPECT_EQ(font.getSheetCount(), 0u) << c.what;
        EXPECT_FALSE(font.isValidChar('A')) << c.what;
    }
    CGraphicFont font;
    EXPECT_TRUE(ReadFont(font, good));
}

// ---- acquiring ----

TEST(GraphicFontAcquire, snapsSizesToTheEvenStepsFromTenToThirtyFour)
{
    const std::pair<RHXi32, RHXi32> cases[] = {{9, 10},  {-3, 10}, {10, 10}, {11, 10}, {13, 12},
                                               {14, 14}, {33, 32}, {34, 34}, {35, 34}, {40, 34}};
    for (const auto& [size, snapped] : cases)
        EXPECT_EQ(CGraphicFont::snapSize(size), snapped) << size;
}

TEST_F(FontFilesTest, acquireLoadsTheCacheFileOfTheSnappedSize)
{
    m_dir.WriteFile("Client/fonts/Arial_12.fnt", WriteFont(*MakeSyntheticFont()));
    m_dir.WriteFile("Client/fonts/Arial_10.fnt", "not a font");
    Scan();
    CResourceRef a = CGraphicFont::acquire("Arial", 13, "Client/fonts");
    ASSERT_TRUE(a);
    ASSERT_NE(a.Get<CGraphicFont>(), nullptr);
    EXPECT_EQ(a.Get<CGraphicFont>()->getHeight(), 16u);
    CResourceRef b = CGraphicFont::acquire("arial", 12, "client/FONTS");
    EXPECT_EQ(b.Get<CGraphicFont>(), a.Get<CGraphicFont>()); // one shared resource
    EXPECT_FALSE(CGraphicFont::acquire("Arial", 9, "Client/fonts"));  // size 10 is damaged
    EXPECT_FALSE(CGraphicFont::acquire("Arial", 40, "Client/fonts")); // size 34 is missing
    EXPECT_FALSE(CGraphicFont::acquire(nullptr, 12, "Client/fonts"));
    EXPECT_EQ(GraphicFontHeight(nullptr), 0u);
}

// ---- measuring ----

class GraphicFontMeasureTest : public ::testing::Test
{
  protected:
    std::unique_ptr<CGraphicFont> m_font = MakeSyntheticFont();
};

TEST_F(GraphicFontMeasureTest, widthsAddAdvancesTabsAndTwoByteCharacters)
{
    const char chinese[] = "中"; // GBK D6 D0
    ASSERT_EQ(std::strlen(chinese), 2u);
    struct Case
    {
        std::string text;
        RHXi32 width;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 24},
        {"a b", 24},
        {"\t", 32}, // four spaces: the font has no tab glyph
        {"a\tb", 48},
        {"\x01\x02" "a", 8},     // bytes without glyph add nothing
        {chinese, 16},             // one two-byte character with its own advance
        {std::string("a") + chinese + "b", 32},
        {"\xD6", 0},               // a lead byte at the end is a lone byte without glyph
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_font->getTextWidthN(c.text.data(), static_cast<RHXu32>(c.text.size())), c.width) << c.text;
    // A two-byte character without glyph adds nothing to the width, though drawing shows a space.
    EXPECT_EQ(m_font->getTextWidth("\xB0\xA1"), 0);
    EXPECT_EQ(m_font->getTextWidth(nullptr), 0);
    // A length that ends between the two bytes of a character reads no further.
    EXPECT_EQ(m_font->getTextWidthN("a\xD6\xD0", 2), 8);
}

TEST_F(GraphicFontMeasureTest, extentsReachToTheBoxOfTheLastCharacter)
{
    CGraphicFont font;
    AddSolidGlyph(font, 'x', 7, 4, 0, 4, 5);
    AddSolidGlyph(font, 'n', 3, 4, 0, 4, 5);
    font.pack(8, 6);
    EXPECT_EQ(font.getTextWidth("x"), 5);
    EXPECT_EQ(font.getTextExtent("x"), 7);
    EXPECT_EQ(font.getTextExtent("xn"), 10);
    EXPECT_EQ(font.getTextExtent("nx"), 12);
    EXPECT_EQ(font.getTextExtentN("xn", 1), 7);
    EXPECT_EQ(font.getTextExtent(""), 0);
    // Lookups of a code without glyph fall back to the space; this font has none either.
    EXPECT_EQ(font.getCharAdvance('q'), 0);
    EXPECT_EQ(font.getCharWidth('x'), 7u);
    EXPECT_EQ(font.getCharHeight('x'), 4u);
    EXPECT_FALSE(font.isValidChar('q'));
    EXPECT_EQ(m_font->getCharAdvance(0x5000), 8); // the space's
}

TEST_F(GraphicFontMeasureTest, lineBreaksStopWhereTheWidthRunsOut)
{
    const char chinese2[] = "中文中文"; // four two-byte characters of advance 16
    struct Case
    {
        const char* text;
        RHXi32 width;
        bool wordBreak;
        RHXu32 expected;
    };
    const Case cases[] = {
        {"ab cd", 32, true, 3},  // room for four characters: the break follows the space
        {"ab cd", 32, false, 4}, // without word breaking it stops where the room ends
        {"abcd", 32, true, 4},   // everything fits
        {"abcde", 32, true, 4},  // no space passed: stops where it stopped
        {"ab\tcd", 32, true, 3}, // a tab counts as a space
        {"abc", 0, true, 0},
        {"ab cd ef", 48, true, 6},
        {chinese2, 40, false, 4}, // two characters of 16 fit into 40, the third does not
        {chinese2, 48, true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_font->findLineBreak(c.text, static_cast<RHXu32>(std::strlen(c.text)), c.width, c.wordBreak),
                  c.expected)
            << c.text << " in " << c.width;
    // A NUL byte ends the walk at its index.
    EXPECT_EQ(m_font->findLineBreak("ab\0cd", 5, 100, true), 2u);
    // A length that ends inside a two-byte character never reads its second byte.
    EXPECT_EQ(m_font->findLineBreak("a\xD6", 2, 100, false), 2u);
}

TEST_F(GraphicFontMeasureTest, wrappingCutsAfterTheLastSpaceAndAtNewlines)
{
    struct Case
    {
        const char* text;
        RHXi32 width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 100, {"hello world"}},
        {"hello world", 48, {"hello ", "world"}},
        {"hello   world", 48, {"hello ", "world"}}, // the spaces after the cut belong to no line
        {"abcdefghij", 32, {"abcd", "efgh", "ij"}}, // no space: cut where it overflows
        {"ab\ncd", 100, {"ab", "cd"}},
        {"ab\n\ncd", 100, {"ab", "", "cd"}},
        {"abcd \nef", 32, {"abcd", "ef"}}, // a newline right after a cut adds no empty line
        {"中文中文", 40, {"中文", "中文"}},  // two-byte characters wrap too
        {"", 100, {}},
        {"hello", 5, {}}, // narrower than the W
    };
    for (const Case& c : cases)
    {
        CDynamicArray<RHXu32> starts, lengths;
        m_font->wrapLines(c.text, c.width, starts, lengths);
        std::vector<std::string> lines;
        for (RHXu32 i = 0; i < starts.Count(); ++i)
            lines.emplace_back(c.text + starts[i], lengths[i]);
        EXPECT_EQ(lines, c.lines) << c.text << " in " << c.width;
    }
}

// ---- packing ----

TEST(GraphicFontPack, fillsRowsTallestFirstAndSizesTheLastSheet)
{
    CGraphicFont font;
    for (RHXu32 i = 0; i < 300; ++i)
        AddSolidGlyph(font, 0x4E00 + i, 20, 20, 0, 20, 20);
    font.pack(24, 20);
    ASSERT_EQ(font.getSheetCount(), 3u);
    EXPECT_EQ(font.getSheetImage(0)->getHeight(), 256u);
    EXPECT_EQ(font.getSheetImage(1)->getHeight(), 256u);
    EXPECT_EQ(font.getSheetImage(2)->getHeight(), 64u);
    RHXu32 perSheet[3] = {};
    for (RHXu32 i = 0; i < font.getGlyphCount(); ++i)
        ++perSheet[font.getGlyphAt(i).sheet];
    EXPECT_EQ(perSheet[0], 144u);
    EXPECT_EQ(perSheet[1], 144u);
    EXPECT_EQ(perSheet[2], 12u);
    // Twelve to a row, twelve rows; the 145th glyph starts the second sheet.
    EXPECT_EQ(font.getGlyphAt(13).x, 20);
    EXPECT_EQ(font.getGlyphAt(13).y, 20);
    EXPECT_EQ(font.getGlyphAt(143).y, 220);
    EXPECT_EQ(font.getGlyphAt(144).sheet, 1u);
    EXPECT_EQ(font.getGlyphAt(144).x, 0);

    // Mixed heights: the tall glyph goes first; the table still names each code's own glyph.
    CGraphicFont mixed;
    AddSolidGlyph(mixed, 'a', 10, 5, 0, 5, 10);
    AddSolidGlyph(mixed, 'b', 10, 30, 0, 30, 10);
    mixed.pack(32, 30);
    EXPECT_EQ(mixed.getGlyph('b').x, 0);
    EXPECT_EQ(mixed.getGlyph('a').x, 10);
    EXPECT_EQ(mixed.getGlyph('a').height, 5u);
    EXPECT_EQ(mixed.getSheetImage(0)->getHeight(), 64u);
    // The coverage went onto the sheet: ink inside the box, nothing beside it.
    auto* sheet = const_cast<CGraphicImage*>(mixed.getSheetImage(0));
    EXPECT_EQ(*sheet->getAddress(10, 4), 255);
    EXPECT_EQ(*sheet->getAddress(10, 5), 0);
    EXPECT_EQ(*sheet->getAddress(25, 0), 0);
}

// ---- bitmap import ----

// A grey sheet of 20 x 11 cells; cell n (code 32 + n) holds a black bar (n % 5) + 1 columns wide
// starting at column 1.
std::unique_ptr<CGraphicImage> MakeSheet(RHXu32 cellWidth, RHXu32 cellHeight, RHXu32 format = Alpha)
{
    auto image = std::make_unique<CGraphicImage>(cellWidth * 20, cellHeight * 11, false, format);
    std::memset(image->getBits(), 255, image->getByteSize());
    for (RHXu32 n = 1; n < 220; ++n)
    {
        const RHXu32 left = (n % 20) * cellWidth, top = (n / 20) * cellHeight;
        for (RHXu32 x = 1; x <= n % 5 + 1; ++x)
            for (RHXu32 y = 0; y < cellHeight; ++y)
                for (RHXu32 b = 0; b < image->getBytesPerPixel(); ++b)
                    image->getAddress(left + x, top + y)[b] = 0;
    }
    return image;
}

std::string PngBytes(const CGraphicImage& image)
{
    std::vector<char> buffer(4 * 1024 * 1024);
    CMemoryStream out(static_cast<RHXu32>(buffer.size()), buffer.data(), false, true);
    EXPECT_TRUE(image.writePNG(out));
    return std::string(buffer.data(), out.GetPosition());
}

TEST_F(FontFilesTest, importCutsTrimmedCellsFromAGreySheet)
{
    m_dir.WriteFile("Data/bmfonts/Pixel_8.png", PngBytes(*MakeSheet(8, 10)));
    Scan();
    gVariables["$GUI::BitmapFontDirectory"] = "Data/bmfonts";
    std::unique_ptr<CGraphicFont> font(CGraphicFont::importBitmapFont("Pixel", 8));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getHeight(), 10u);
    EXPECT_EQ(font->getBaseline(), 0u);
    EXPECT_EQ(font->getGlyphCount(), 220u);
    EXPECT_EQ(font->getCharWidth(' '), 8u); // no ink: the whole cell
    EXPECT_EQ(font->getCharAdvance(' '), 10);
    for (RHXu32 n : {1u, 2u, 4u, 219u})
    {
        EXPECT_EQ(font->getCharWidth(32 + n), n % 5 + 1) << n;
        EXPECT_EQ(font->getCharAdvance(32 + n), static_cast<RHXi32>(n % 5 + 3)) << n;
    }
    EXPECT_TRUE(font->isValidChar(251));
    EXPECT_FALSE(font->isValidChar(252));
    // Black ink is full coverage on the sheet.
    const CGraphicFontGlyph& g = font->getGlyph(33);
    EXPECT_EQ(*const_cast<CGraphicImage*>(font->getSheetImage(g.sheet))->getAddress(g.x, g.y), 255);

    gVariables["$Gui::BitmapFontOptimize"] = "false";
    std::unique_ptr<CGraphicFont> whole(CGraphicFont::importBitmapFont("Pixel", 8));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getCharWidth(33), 8u);
    EXPECT_TRUE(gConsole.empty());
}

TEST_F(FontFilesTest, importRefusesWhatItCannotCut)
{
    m_dir.WriteFile("Data/bm/Colour_8.png", PngBytes(*MakeSheet(8, 10, RGB)));
    m_dir.WriteFile("Data/bm/Huge_8.png", PngBytes(*MakeSheet(260, 4)));
    m_dir.WriteFile("Data/bm/Odd_8.png", PngBytes(CGraphicImage(41, 22, false, Alpha)));
    Scan();
    EXPECT_EQ(CGraphicFont::importBitmapFont("Colour", 8), nullptr);
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_NE(gConsole[0].find("Error creating font: bitmap font path variable '$GUI::BitmapFontDirectory' not set!"),
              std::string::npos);
    gVariables["$GUI::BitmapFontDirectory"] = "Data/bm";
    gConsole.clear();
    EXPECT_EQ(CGraphicFont::importBitmapFont("Colour", 8), nullptr);
    EXPECT_EQ(CGraphicFont::importBitmapFont("Huge", 8), nullptr);
    EXPECT_EQ(CGraphicFont::importBitmapFont("Missing", 8), nullptr);
    ASSERT_EQ(gConsole.size(), 2u);
    EXPECT_NE(gConsole[0].find("Error creating font: bitmap 'Colour (8)' is not graycolored format"), std::string::npos);
    EXPECT_NE(gConsole[1].find("do not fit a font sheet"), std::string::npos);
    // Sides that are no multiple of the grid warn and still import.
    gConsole.clear();
    std::unique_ptr<CGraphicFont> odd(CGraphicFont::importBitmapFont("Odd", 8));
    EXPECT_NE(odd, nullptr);
    ASSERT_EQ(gConsole.size(), 1u);
    EXPECT_NE(gConsole[0].find("Warning on creating font: bitmap 'Odd (8)' sizes do not fit the 'x mod 20 = 0' and "
                               "'y mod 11 = 0' sheme"),
              std::string::npos);
}

} // namespace
