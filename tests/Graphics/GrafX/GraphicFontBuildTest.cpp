// Fonts built from system glyphs (FreeType on the pinned CJK face): metrics, the cache file and face names.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "Graphics/GrafX/FontFaces.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "TempDir.h"

namespace
{

// The CJK face every test pins, so metrics do not depend on what else fontconfig finds.
const char* const kFaceFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr RHXu32 kWriteBufferBytes = 32u * 1024 * 1024;

std::string WriteFont(const CGraphicFont& font)
{
    std::vector<char> buffer(kWriteBufferBytes);
    CMemoryStream out(kWriteBufferBytes, buffer.data(), false, true);
    EXPECT_TRUE(font.write(out));
    return std::string(buffer.data(), out.GetPosition());
}

class GraphicFontBuildTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::exists(kFaceFile)) << "fonts-wqy-microhei is not installed";
        FontFaces::PinFace("Pinned", {kFaceFile, 0});
        FontFaces::PinFallback({kFaceFile, 0});
        s_font = CGraphicFont::buildFromGDI("Pinned", 12, 400);
    }
    static void TearDownTestSuite()
    {
        delete s_font;
        s_font = nullptr;
        FontFaces::ClearPins();
    }

    static CGraphicFont* s_font;
};
CGraphicFont* GraphicFontBuildTest::s_font = nullptr;

TEST_F(GraphicFontBuildTest, glyphsOfBothByteLengthsGetBoxesAndAdvances)
{
    ASSERT_NE(s_font, nullptr);
    // The height is the cell height asked for; the baseline lies inside it.
    EXPECT_EQ(s_font->getHeight(), 12u);
    EXPECT_GT(s_font->getBaseline(), s_font->getHeight() / 2);
    EXPECT_LT(s_font->getBaseline(), s_font->getHeight());
    const RHXwchar zhong = u'\u4E2D'; // GBK D6 D0
    for (RHXu32 code : {RHXu32('A'), RHXu32('g'), RHXu32(zhong)})
    {
        ASSERT_TRUE(s_font->isValidChar(code)) << code;
        const CGraphicFontGlyph& g = s_font->getGlyph(code);
        EXPECT_GT(g.width, 0u) << code;
        EXPECT_GT(g.height, 0u) << code;
        EXPECT_GT(g.advance, 0) << code;
        EXPECT_LE(g.yOrigin, static_cast<RHXi32>(s_font->getBaseline()) + 1) << code;
    }
    // The space has an advance and no box; the descender of g reaches below the baseline.
    ASSERT_TRUE(s_font->isValidChar(' '));
    EXPECT_EQ(s_font->getGlyph(' ').width, 0u);
    EXPECT_GT(s_font->getGlyph(' ').advance, 0);
    EXPECT_LT(s_font->getGlyph('g').yOrigin, static_cast<RHXi32>(s_font->getGlyph('g').height));
    // A Chinese character is about one em wide, wider than a Latin letter.
    EXPECT_GT(s_font->getCharAdvance(zhong), s_font->getCharAdvance('i'));
    EXPECT_EQ(s_font->getTextWidth("中"), s_font->getCharAdvance(zhong));
    // The whole code page is there: thousands of glyphs on several sheets, each inside its sheet.
    EXPECT_GT(s_font->getGlyphCount(), 20000u);
    EXPECT_GT(s_font->getSheetCount(), 10u);
    for (RHXu32 i = 0; i < s_font->getGlyphCount(); ++i)
    {
        const CGraphicFontGlyph& g = s_font->getGlyphAt(i);
        ASSERT_LT(g.sheet, s_font->getSheetCount());
        ASSERT_LE(g.x + g.width, 256);
        ASSERT_LE(g.y + g.height, static_cast<RHXi32>(s_font->getSheetImage(g.sheet)->getHeight()));
        ASSERT_EQ(g.coverage, nullptr);
    }
}

TEST_F(GraphicFontBuildTest, aBuiltFontReadsBackAndWritesTheSameBytes)
{
    ASSERT_NE(s_font, nullptr);
    const std::string bytes = WriteFont(*s_font);
    std::string copy = bytes;
    CMemoryStream in(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
    CGraphicFont back;
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.getGlyphCount(), s_font->getGlyphCount());
    EXPECT_EQ(back.getTextWidth("Hello 中文"), s_font->getTextWidth("Hello 中文"));
    EXPECT_EQ(WriteFont(back), bytes);
}

TEST_F(GraphicFontBuildTest, boldIsWiderAndNothingIsBuiltWithoutAFaceOrHeight)
{
    std::unique_ptr<CGraphicFont> bold(CGraphicFont::buildFromGDI("Pinned", 12, 700));
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(s_font, nullptr);
    EXPECT_GT(bold->getTextWidth("Wide letters"), s_font->getTextWidth("Wide letters"));
    EXPECT_EQ(CGraphicFont::buildFromGDI(nullptr, 12, 400), nullptr);
    EXPECT_EQ(CGraphicFont::buildFromGDI("Pinned", 0, 400), nullptr);
}

TEST_F(GraphicFontBuildTest, theCacheFileGoesUnderNewFontOfTheDirectory)
{
    TempDir dir;
    ScopedWorkingDir cwd(dir.Path());
    ClearFilePathCache();
    CStringTable::Create();
    ScratchCreate(64 * 1024);
    std::filesystem::create_directories(dir.Path("Client/fonts"));
    CreateResourceManager();
    RegisterFontLoader(*gResourceManager);
    const char* names[] = {"Client"};
    gResourceManager->SetModPaths(1, names);

    EXPECT_TRUE(CGraphicFont::buildCacheFile("Pinned", 14, 400, "Client/fonts"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path("Client/fonts/New Font/Pinned_14_400.fnt")));
    // What was written loads as a font.
    CResourceRef ref(gResourceManager->Load("Client/fonts/New Font/Pinned_14_400.fnt"));
    ASSERT_TRUE(ref);
    ASSERT_NE(ref.Get<CGraphicFont>(), nullptr);
    EXPECT_TRUE(ref.Get<CGraphicFont>()->isValidChar(u'\u4E2D'));
    EXPECT_FALSE(CGraphicFont::buildCacheFile(nullptr, 14, 400, "Client/fonts"));
    ref.Release();
    DestroyResourceManager();
    ScratchDestroy();
    CStringTable::Destroy();
}

TEST(FontFaceNames, chineseFacesMapToTheCjkFamilyAndOthersPassThrough)
{
    const std::pair<const char*, const char*> cases[] = {
        {"宋体", "WenQuanYi Micro Hei"},  {"黑体", "WenQuanYi Micro Hei"}, {"微软雅黑", "WenQuanYi Micro Hei"},
        {"simsun", "WenQuanYi Micro Hei"}, {"Arial", "Arial"},              {"Tahoma", "Tahoma"},
    };
    for (const auto& [face, family] : cases)
        EXPECT_EQ(FontFaces::MapFaceName(face), family) << face;
    // A face fontconfig does not know still finds a file: the CJK fallback's.
    FontFaces::FaceFiles files;
    ASSERT_TRUE(FontFaces::FindFaceFiles("宋体", 400, files));
    EXPECT_FALSE(files.primary.path.empty());
    EXPECT_FALSE(files.fallback.path.empty());
    FontFaces::Shutdown();
}

} // namespace
