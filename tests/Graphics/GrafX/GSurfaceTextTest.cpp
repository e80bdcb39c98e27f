// Bitmap and text drawing on Mesa: blits, flips, rotation, squares, colour-coded runs and batching by sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/ScratchBlock.h"
#include "Common/StringTable.h"
#include "GLTestContext.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Math/Quaternion.h"
#include "Platform/ConsoleOutput.h"
#include "SyntheticFont.h"

namespace
{

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr int kTolerance = 3;

const CColorI kBlack{0, 0, 0, 255};
const CColorI kWhite{255, 255, 255, 255};
const CColorI kRed{255, 0, 0, 255};
const CColorI kGreen{0, 255, 0, 255};
const CColorI kBlue{0, 0, 255, 255};
const CColorI kYellow{255, 255, 0, 255};

std::vector<std::string> gConsole;
void Capture(RHXi32, const char* text)
{
    gConsole.push_back(text);
}

int gDrawArrays = 0;
decltype(GLFunctionTable::glDrawArrays) gRealDrawArrays = nullptr;
void APIENTRY CountingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++gDrawArrays;
    gRealDrawArrays(mode, first, count);
}

// A 100 x 50 image in four quadrants: red top-left, green top-right, blue bottom-left, yellow
// bottom-right. Its texture is padded to 128 x 64 with white, which would show if the texture
// coordinates reached beyond the image.
CGraphicImage* QuadrantImage()
{
    auto* image = new CGraphicImage(100, 50, false, RGBA);
    for (RHXu32 y = 0; y < 50; ++y)
        for (RHXu32 x = 0; x < 100; ++x)
            image->setColor(x, y, y < 25 ? (x < 50 ? kRed : kGreen) : (x < 50 ? kBlue : kYellow));
    return image;
}

class GSurfaceTextTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        CStringTable::Create();
        ScratchCreate(kScratchBlockSize);
        CTextureManager::init();
        gConsole.clear();
        Con::setTraceMode(2);
        Con::addConsumer(Capture);
        GLActiveTable.glClearColor(0, 0, 0, 1);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        CRectI all;
        all.Set(0, 0, kWidth, kHeight);
        GSurface::setClipRect(all);
        CColorF white;
        white.Set(1, 1, 1, 1);
        GSurface::setModulateColor(white);
        GSurfaceState.pushedModulateColor = kWhite;
        gRealDrawArrays = GLActiveTable.glDrawArrays;
        GLActiveTable.glDrawArrays = CountingDrawArrays;
        gDrawArrays = 0;
    }
    void TearDown() override
    {
        if (gRealDrawArrays)
            GLActiveTable.glDrawArrays = gRealDrawArrays;
        m_font.reset();
        m_quadrants.release();
        Con::removeConsumer(Capture);
        Con::setTraceMode(0);
        CTextureManager::destroy();
        ScratchDestroy();
        CStringTable::Destroy();
    }

    void ExpectPixels(const std::vector<PixelCheck>& checks) { m_gl.ExpectPixels(checks, kTolerance); }

    // The drawing state every operation leaves behind.
    void ExpectStateLeftOff()
    {
        GLFunctionTable& gl = GLActiveTable;
        EXPECT_FALSE(gl.glIsEnabled(GL_BLEND));
        EXPECT_FALSE(gl.glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(gl.glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(gl.glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(gl.glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_FALSE(gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        GLint mode = 0;
        gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
        EXPECT_EQ(mode, GL_MODULATE);
    }

    const CTextureRef& Quadrants()
    {
        if (!m_quadrants)
            m_quadrants = std::make_unique<CTextureRef>("quadrants", QuadrantImage(), TextureInterface, true);
        return *m_quadrants;
    }

    CGraphicFont& Font()
    {
        if (!m_font)
            m_font = MakeSyntheticFont();
        return *m_font;
    }

    static CRectI Rect(int x, int y, int w, int h)
    {
        CRectI r;
        r.Set(x, y, w, h);
        return r;
    }
    static CPoint2I Point(int x, int y)
    {
        CPoint2I p;
        p.Set(x, y);
        return p;
    }

    GLTestContext m_gl{kWidth, kHeight};
    std::unique_ptr<CTextureRef> m_quadrants;
    std::unique_ptr<CGraphicFont> m_font;
};

// ---- bitmaps ----

TEST_F(GSurfaceTextTest, aBitmapShowsOnlyItsPartOfThePaddedTexture)
{
    ASSERT_EQ(Quadrants()->paddedWidth, 128u);
    ASSERT_EQ(Quadrants()->paddedHeight, 64u);
    GSurface::drawBitmap(Quadrants(), Point(5, 5));
    ExpectPixels({{5, 5, kRed},
                  {104, 5, kGreen},
                  {5, 54, kBlue},
                  {104, 54, kYellow},
                  {54, 29, kRed},
                  {55, 30, kYellow},
                  {105, 30, kBlack},
                  {50, 55, kBlack},
                  {4, 4, kBlack}});
    ExpectStateLeftOff();
    EXPECT_TRUE(gConsole.empty());
}

TEST_F(GSurfaceTextTest, flipsStretchesAndSubRectangles)
{
    // Flip mask 3 turns the image by half a turn.
    GSurface::drawBitmap(Quadrants(), Point(0, 0), kBitmapFlipX | kBitmapFlipY);
    // Flip mask 1 mirrors left-right only, stretched to half size.
    GSurface::drawBitmapStretch(Quadrants(), Rect(110, 0, 50, 26), kBitmapFlipX);
    // The bottom-right quadrant alone, at its own size.
    GSurface::drawBitmapSR(Quadrants(), Point(110, 60), Rect(50, 25, 50, 25));
    // The bottom half stretched over a 40 x 40 square, mirrored top-bottom.
    GSurface::drawBitmapStretchSR(Quadrants(), Rect(10, 70, 40, 40), Rect(0, 25, 100, 25), kBitmapFlipY);
    ExpectPixels({{2, 2, kYellow},
                  {97, 2, kBlue},
                  {2, 47, kGreen},
                  {97, 47, kRed},
                  {112, 2, kGreen},
                  {157, 2, kRed},
                  {112, 23, kYellow},
                  {157, 23, kBlue},
                  {112, 62, kYellow},
                  {158, 83, kYellow},
                  {109, 62, kBlack},
                  {160 - 1, 85, kBlack},
                  {12, 72, kBlue},
                  {47, 107, kYellow},
                  {9, 72, kBlack}});
}

TEST_F(GSurfaceTextTest, additiveBlitsAddOntoWhatIsThere)
{
    GSurface::drawRectFill(Rect(0, 0, 100, 50), CColorI{0, 0, 128, 255});
    CColorF half;
    half.Set(1, 1, 1, 0.5f);
    GSurface::setModulateColor(half);
    rhxDrawBitmapAdditiveAlpha(Quadrants(), Point(0, 0));
    // red x 0.5 + the blue below; yellow x 0.5 + the blue below.
    ExpectPixels({{10, 10, CColorI{128, 0, 128, 255}}, {90, 40, CColorI{128, 128, 128, 255}}});
    rhxDrawBitmapAdditiveAlphaStretch(Quadrants(), Rect(110, 0, 20, 20));
    rhxDrawBitmapAdditiveAlphaSR(Quadrants(), Point(110, 40), Rect(0, 0, 10, 10));
    ExpectPixels({{112, 2, CColorI{128, 0, 0, 255}}, {115, 45, CColorI{128, 0, 0, 255}}, {115, 55, kBlack}});
    ExpectStateLeftOff();
}

TEST_F(GSurfaceTextTest, blitsOfNothingSayWhyAndDrawNothing)
{
    const CTextureRef none;
    GSurface::drawBitmap(none, Point(0, 0));
    GSurface::drawBitmapStretchSR(Quadrants(), Rect(0, 0, 10, 10), Rect(0, 0, 0, 10));
    GSurface::drawBitmapStretch(Quadrants(), Rect(0, 0, 10, -1));
    rhxDrawBitmapAdditiveAlpha(none, Point(0, 0));
    rhxDrawBitmapAdditiveAlphaStretchSR(Quadrants(), Rect(0, 0, 10, 10), Rect(0, 0, 10, 0));
    GSurface::drawBitmapRotated(Quadrants(), Rect(0, 0, 0, 10), Rect(0, 0, 10, 10), 0, 0.0f);
    ASSERT_EQ(gConsole.size(), 5u);
    EXPECT_NE(gConsole[0].find("GSurface::drawBitmapStretchSR: NULL Handle"), std::string::npos);
    EXPECT_NE(gConsole[1].find("GSurface::drawBitmapStretchSR: routines assume normal rects"), std::string::npos);
    EXPECT_NE(gConsole[2].find("GSurface::drawBitmapStretchSR: routines assume normal rects"), std::string::npos);
    EXPECT_NE(gConsole[3].find("rhxDrawBitmapAdditiveAlphaStretchSR -- texture"), std::string::npos);
    EXPECT_NE(gConsole[4].find("rhxDrawBitmapAdditiveAlphaStretchSR - ValidRect"), std::string::npos);
    ExpectPixels({{0, 0, kBlack}, {5, 5, kBlack}});
}

TEST_F(GSurfaceTextTest, rotatedBitmapsTurnAboutTheDestinationCentre)
{
    // At angle 0 the top edge shows the source's bottom edge.
    GSurface::drawBitmapRotated(Quadrants(), Rect(0, 0, 100, 50), Rect(0, 0, 100, 50), 0, 0.0f);
    ExpectPixels({{5, 5, kBlue}, {95, 5, kYellow}, {5, 45, kRed}, {95, 45, kGreen}});
    // A quarter turn of a 60 x 20 destination centred at (120, 80) stands it upright: 20 wide, 60 high.
    GSurface::drawBitmapRotated(Quadrants(), Rect(90, 70, 60, 20), Rect(0, 0, 100, 50), 0, 90.0f);
    // The source's right edge is now the top, its bottom edge the left.
    ExpectPixels({{113, 53, kYellow},
                  {127, 53, kGreen},
                  {113, 107, kBlue},
                  {127, 107, kRed},
                  {105, 80, kBlack},
                  {120, 46, kBlack}});
    ExpectStateLeftOff();
}

TEST_F(GSurfaceTextTest, squaresTurnInThePlaneAndFaceTheCamera)
{
    // Textured with the red quadrant's texture; the caller sets the state.
    GLFunctionTable& gl = GLActiveTable;
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, Quadrants().getGLName());
    gl.glColor4ub(255, 255, 255, 255);
    GSurface::drawRotatedSquare(40.0f, 40.0f, 40.0f, 0.0f);
    // A square of side 40 turned by 45 degrees reaches 28 pixels out along the axes.
    GSurface::drawRotatedSquare(120.0f, 40.0f, 40.0f, 0.785398f);
    gl.glDisable(GL_TEXTURE_2D);
    // Texture coordinates 0..1 cover the whole padded texture: red at its top-left, the white padding
    // at its bottom-right. Turned, the top-left corner of the square becomes the diamond's left tip.
    ExpectPixels({{22, 22, kRed}, {58, 58, kWhite}, {62, 40, kBlack}, {18, 18, kBlack},
                  {95, 40, kRed}, {145, 40, kWhite}, {138, 22, kBlack}});
}

TEST_F(GSurfaceTextTest, billboardsFaceTheCameraAndTurnAboutTheViewingDirection)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    GSurface::setFrustum(-1.0, 1.0, -1.0, 1.0, 0.1, 10.0, true);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    // Looking down the world's y axis from a camera turned a quarter about z: the square must still
    // face it.
    CMatrixF turn;
    CEulerF e;
    e.Set(0.0f, 0.0f, 1.5707964f);
    e.ToMatrix(&turn);
    GSurface::setWorldMatrix(turn);
    CPoint3F front;
    CMatrixF back = turn;
    back.Transpose();
    front = back.MulV(CPoint3F{0.0f, 2.0f, 0.0f}); // two units in front of the camera
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, Quadrants().getGLName());
    gl.glColor4ub(255, 255, 255, 255);
    GSurface::drawBillboard(front, 1.0f, 0.0f);
    // The square covers the middle half of the window: x 40..120, y 30..90.
    // Its top-left shows the texture's top-left, its middle the middle of the padded texture.
    ExpectPixels({{45, 35, kRed}, {80, 60, kYellow}, {115, 85, kWhite}, {35, 60, kBlack}, {80, 95, kBlack}});
    gl.glClear(GL_COLOR_BUFFER_BIT);
    GSurface::drawBillboard(front, 1.0f, 0.785398f);
    // Turned 45 degrees: a diamond reaching 0.707 units out, past the square's sides but not its corners.
    ExpectPixels({{80, 60, kYellow}, {131, 60, kWhite}, {44, 34, kBlack}});
    gl.glDisable(GL_TEXTURE_2D);
}

TEST_F(GSurfaceTextTest, theDebugBoxOutlinesItsFaces)
{
    GLActiveTable.glEnable(GL_CULL_FACE);
    GLActiveTable.glColor4ub(0, 255, 0, 255);
    // Seen from the front in the 2-D projection (z 0 .. 0.5 lies inside its depth range): a square.
    GSurface::drawDebugBoxFaces(CPoint3F{40.0f, 30.0f, 0.5f}, CPoint3F{20.5f, 10.5f, 0.0f});
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_CULL_FACE));
    ExpectPixels({{20, 10, kGreen}, {40, 10, kGreen}, {60, 25, kGreen}, {40, 40, kGreen}, {40, 25, kBlack}});
}

// ---- text ----

TEST_F(GSurfaceTextTest, aColourCodedRunOfTwoLinesDrawsEachGlyphInItsColour)
{
    const CColorI table[10] = {kWhite, kRed, kGreen, kBlue, kYellow, kWhite, kWhite, kWhite, kWhite, kBlue};
    // A (white), code 3 -> red: B; newline; 15 -> base (white): C; 16 saves it; 4 -> green: D;
    // 17 -> the saved white: E.
    const char text[] = "A\x03" "B\n\x0F" "C\x10\x04" "D\x11" "E";
    CPoint2I at = Point(10, 20);
    const RHXu32 width = GSurface::drawText(&Font(), at, text, table, 9);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.y, 36); // one line down
    EXPECT_EQ(width, 24u); // the last line: C, D and E
    // Glyph boxes: x = pen + 1 .. +6, y = line top + baseline 12 - y origin 10 .. + 10.
    ExpectPixels({{13, 26, kWhite},
                  {21, 26, kRed},
                  {13, 42, kWhite},
                  {21, 42, kGreen},
                  {29, 42, kWhite},
                  {10, 26, kBlack}, // the pen's first pixel: boxes start one to the right
                  {13, 21, kBlack}, // above the boxes of the first line
                  {13, 32, kBlack}, // between the lines
                  {37, 42, kBlack}});
    EXPECT_EQ(GSurfaceState.modulateColor.g, 255);
    EXPECT_EQ(GSurfaceState.modulateColor.b, 255);
    ExpectStateLeftOff();
    // Every glyph of this font is on one sheet: one draw.
    EXPECT_EQ(gDrawArrays, 1);
}

TEST_F(GSurfaceTextTest, colourCodesNeedATableAndAnIndexWithinTheHighest)
{
    const CColorI table[10] = {kWhite, kRed, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kGreen};
    struct Case
    {
        const char* text;
        const CColorI* colors;
        RHXu32 highest;
        CColorI expected;
    };
    const Case cases[] = {
        {"\x03" "A", table, 9, kRed},
        {"\x03" "A", nullptr, 9, kWhite}, // without a table the byte is ignored
        {"\x0E" "A", table, 9, kGreen},   // byte 14 is index 9
        {"\x0E" "A", table, 8, kWhite},   // beyond the highest index: ignored
    };
    int y = 2;
    for (const Case& c : cases)
    {
        CColorF white;
        white.Set(1, 1, 1, 1);
        GSurface::setModulateColor(white);
        CPoint2I at = Point(2, y);
        GSurface::drawText(&Font(), at, c.text, c.colors, c.highest);
        ExpectPixels({{5, y + 6, c.expected}});
        EXPECT_EQ(GSurfaceState.modulateColor.g, c.expected.g) << c.text;
        y += 16;
    }
}

TEST_F(GSurfaceTextTest, twoByteCharactersDrawTheirGlyphAndLeaveTheColourWhite)
{
    CColorF red;
    red.Set(1, 0, 0, 1);
    GSurface::setModulateColor(red);
    CPoint2I at = Point(10, 10);
    // "中" has a glyph 12 wide; "啊" (B0 A1) has none and draws as a space; then A.
    const RHXu32 width = GSurface::drawText(&Font(), at, "中啊A");
    EXPECT_EQ(width, 16u + 8u + 8u);
    // The run colour stays red for the glyphs; modulateColor ends opaque white.
    ExpectPixels({{12, 20, kRed}, {21, 20, kRed}, {24, 20, kBlack}, {38, 20, kRed}});
    EXPECT_EQ(GSurfaceState.modulateColor.g, 255);
    EXPECT_EQ(GSurfaceState.modulateColor.a, 255);
    // A run that ends in a lead byte stops before it.
    at = Point(10, 40);
    EXPECT_EQ(GSurface::drawTextN(&Font(), at, "A\xD6\xD0", 2), 8u);
}

TEST_F(GSurfaceTextTest, tabsMoveFourSpacesAndEmptyRunsDrawNothing)
{
    CPoint2I at = Point(0, 0);
    EXPECT_EQ(GSurface::drawText(&Font(), at, "\tA"), 40u);
    ExpectPixels({{34, 6, kWhite}, {10, 6, kBlack}});
    at = Point(30, 30);
    EXPECT_EQ(GSurface::drawTextN(&Font(), at, "A", 0), 0u);
    EXPECT_EQ(GSurface::drawText(nullptr, at, "A"), 0u);
    EXPECT_EQ(gDrawArrays, 1);
}

// The glyphs of a font spread over two sheets: 'a' on the first, 'b' on the second.
std::unique_ptr<CGraphicFont> TwoSheetFont()
{
    auto font = std::make_unique<CGraphicFont>();
    AddSolidGlyph(*font, 'a', 20, 20, 0, 20, 20);
    for (RHXu32 i = 1; i < 144; ++i)
        AddSolidGlyph(*font, 0x4E00 + i, 20, 20, 0, 20, 20);
    AddSolidGlyph(*font, 'b', 20, 20, 0, 20, 20);
    AddSolidGlyph(*font, ' ', 0, 0, 0, 0, 20);
    font->pack(24, 20);
    return font;
}

TEST_F(GSurfaceTextTest, aRunDrawsOncePerChangeOfSheet)
{
    std::unique_ptr<CGraphicFont> font = TwoSheetFont();
    ASSERT_EQ(font->getSheetCount(), 2u);
    ASSERT_EQ(font->getGlyph('a').sheet, 0u);
    ASSERT_EQ(font->getGlyph('b').sheet, 1u);
    const std::pair<const char*, int> cases[] = {
        {"aaaa", 1}, {"aabb", 2}, {"abab", 4}, {"a a a", 1}, {"b\nb", 1}, {"", 0},
    };
    for (const auto& [text, draws] : cases)
    {
        gDrawArrays = 0;
        CPoint2I at = Point(0, 0);
        GSurface::drawText(font.get(), at, text);
        EXPECT_EQ(gDrawArrays, draws) << text;
    }
    // Both sheets drew their glyphs.
    GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
    CPoint2I at = Point(0, 0);
    GSurface::drawText(font.get(), at, "ab");
    ExpectPixels({{10, 10, kWhite}, {30, 10, kWhite}, {50, 10, kBlack}});
}

TEST_F(GSurfaceTextTest, verticalRunsStackGlyphsFromTheTop)
{
    CPoint2I at = Point(10, 4);
    // Each one-byte glyph: the pen moves by the line height, the box goes there, then the pen
    // moves by the advance (its advance minus y origin is not above 0).
    const RHXu32 height = GSurface::drawTextVertical(&Font(), at, "A\nB");
    EXPECT_EQ(height, 48u);
    EXPECT_EQ(at.y, 4); // newlines change nothing
    // x = 10 + baseline 12 + x origin 1 = 23 .. 28; A at y 20 .. 29, B at y 44 .. 53.
    ExpectPixels({{25, 22, kWhite}, {25, 46, kWhite}, {25, 35, kBlack}, {21, 22, kBlack}, {25, 18, kBlack}});
    ExpectStateLeftOff();
}

TEST_F(GSurfaceTextTest, shadowsDrawOffsetInTheShadowColourThenTheRun)
{
    CColorF red, black;
    red.Set(1, 0, 0, 1);
    black.Set(0, 0, 0, 1);
    GSurface::drawRectFill(Rect(0, 0, 80, 40), CColorI{0, 0, 255, 255});
    GSurface::setModulateColor(red);
    GSurfaceState.baseModulateColor = kGreen;
    const RHXu32 width = GSurface::drawTextShadow(&Font(), Point(10, 10), "A", black);
    EXPECT_EQ(width, 8u);
    // The run at x 11..16, y 12..21 in red; its shadow one pixel right and down shows at 17 and 22.
    ExpectPixels({{13, 15, kRed}, {17, 15, kBlack}, {13, 22, kBlack}, {18, 15, CColorI{0, 0, 255, 255}}});
    EXPECT_EQ(GSurfaceState.modulateColor.r, 255);
    EXPECT_EQ(GSurfaceState.baseModulateColor.r, 255); // restored through setModulateColor
    EXPECT_EQ(GSurfaceState.baseModulateColor.g, 0);
    const RHXu32 tall = GSurface::drawTextVerticalShadow(&Font(), Point(50, 0), "A", black);
    EXPECT_EQ(tall, 24u);
    ExpectPixels({{65, 20, kRed}, {69, 20, kBlack}});
}

TEST_F(GSurfaceTextTest, runsLongerThanTheScratchBlockDrawInChunks)
{
    // Seven lines of 20 characters, every second one an x: 70 glyph quads in a run of 146 bytes.
    std::string text;
    for (int line = 0; line < 7; ++line)
    {
        for (int i = 0; i < 20; ++i)
            text += (i % 2) ? 'x' : ' ';
        text += '\n';
    }
    struct Case
    {
        RHXu32 scratchBytes;
        int draws;
    };
    const Case cases[] = {
        {0, 1},        // no scratch block: a buffer of its own holds the whole run
        {96 * 64, 2},  // room for 64 quads: the run draws when they are full and goes on
        {96 * 10, 1},  // too little room: a buffer of its own
        {96 * 200, 1}, // room for a quad per byte
    };
    for (const Case& c : cases)
    {
        ScratchDestroy();
        if (c.scratchBytes)
            ScratchCreate(c.scratchBytes);
        GLActiveTable.glClear(GL_COLOR_BUFFER_BIT);
        gDrawArrays = 0;
        CPoint2I at = Point(0, 0);
        GSurface::drawText(&Font(), at, text.c_str());
        EXPECT_EQ(gDrawArrays, c.draws) << c.scratchBytes;
        // The first x of the first line and the last x of the last line; a space between.
        ExpectPixels({{11, 6, kWhite}, {155, 102, kWhite}, {3, 102, kBlack}});
        EXPECT_EQ(ScratchGetMark(), 0u) << c.scratchBytes;
    }
}

TEST_F(GSurfaceTextTest, fontSheetsBecomeNearestFilteredTexturesThatLiveWithTheFont)
{
    const RHXu32 before = CTextureManager::entryCount();
    std::unique_ptr<CGraphicFont> font = TwoSheetFont();
    EXPECT_EQ(CTextureManager::entryCount(), before + 2);
    const CTextureEntry* sheet = font->getSheetEntry(1);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->type, TextureRegistered);
    EXPECT_EQ(sheet->nearest, 1);
    EXPECT_EQ(sheet->clamp, 0);
    EXPECT_NE(sheet->glName, 0u);
    ASSERT_NE(sheet->name, nullptr);
    EXPECT_EQ(std::string(sheet->name).rfind("font_", 0), 0u);
    EXPECT_EQ(font->getSheetImage(1), sheet->bitmap);
    EXPECT_FALSE(font->getSheet(0).isNull());
    EXPECT_TRUE(font->getSheet(2).isNull());
    font.reset();
    EXPECT_EQ(CTextureManager::entryCount(), before);
}

} // namespace
