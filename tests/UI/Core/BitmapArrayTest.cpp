// The profile bitmap cut into pieces: generated bitmaps cut in memory, then through a profile that
// loads its bitmap as a texture (kept across release and acquire, refreshed from a redeclaration).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Common/FileStream.h"
#include "ConsoleCapture.h"
#include "ProfileFixtures.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"
#include "UITestSupport.h"

namespace
{
using UITest::GLConsoleTest;

std::vector<std::vector<int>> Cut(const CGraphicImage& image)
{
    CDynamicArray<CRectI> rects;
    const RHXu32 count = CutBitmapArray(image, rects);
    EXPECT_EQ(count, rects.Count());
    std::vector<std::vector<int>> out;
    for (const CRectI& r : rects)
        out.push_back({r.point.x, r.point.y, r.extent.x, r.extent.y});
    return out;
}

std::vector<std::vector<int>> Cut(const ProfileBitmapLayout& layout)
{
    std::unique_ptr<CGraphicImage> image(MakeProfileBitmap(layout));
    return Cut(*image);
}

// The rectangles the layout's pieces cover, in the cut's numbering.
std::vector<std::vector<int>> Pieces(const ProfileBitmapLayout& layout)
{
    std::vector<std::vector<int>> out;
    for (int i = 0; i < layout.PieceCount(); ++i)
    {
        int x, y, w, h;
        layout.PieceRect(i, x, y, w, h);
        out.push_back({x, y, w, h});
    }
    return out;
}

std::unique_ptr<CGraphicImage> Solid(RHXu32 width, RHXu32 height, const CColorI& color)
{
    auto image = std::make_unique<CGraphicImage>(width, height, false, RGBA);
    for (RHXu32 y = 0; y < height; ++y)
        for (RHXu32 x = 0; x < width; ++x)
            image->setColor(x, y, color);
    return image;
}

const CColorI kRed{255, 0, 0, 255};
const CColorI kGreen{0, 255, 0, 255};

TEST(BitmapArrayCut, threeRedFramedPiecesInARowComeLeftToRightWithoutTheGrid)
{
    ProfileBitmapLayout layout;
    layout.bands = {{{5, 4}, {6, 4}, {7, 4}}};
    const std::vector<std::vector<int>> expected = {{1, 1, 5, 4}, {7, 1, 6, 4}, {14, 1, 7, 4}};
    EXPECT_EQ(Cut(layout), expected);
    // Pieces that start at the left edge (no separator down column 0) are cut the same way.
    layout.framed = false;
    const std::vector<std::vector<int>> open = {{0, 1, 5, 4}, {6, 1, 6, 4}, {13, 1, 7, 4}};
    EXPECT_EQ(Cut(layout), open);
}

TEST(BitmapArrayCut, bandsOfDifferentHeightsAreCutTopToBottom)
{
    for (bool framed : {true, false})
    {
        ProfileBitmapLayout layout;
        layout.framed = framed;
        layout.bands = {{{4, 3}, {4, 3}}, {{6, 8}}, {{3, 2}, {5, 2}, {2, 2}}, {{9, 6}, {2, 3}, {4, 1}}};
        EXPECT_EQ(Cut(layout), Pieces(layout)) << framed;
    }
}

TEST(BitmapArrayCut, manyPiecesAreNumberedBandByBandAndLeftToRight)
{
    for (int count : {4, 9, 23, 37, 51})
    {
        const ProfileBitmapLayout layout = ProfileBitmapLayout::Uniform(count, 8, 5, 3);
        std::unique_ptr<CGraphicImage> image(MakeProfileBitmap(layout));
        const std::vector<std::vector<int>> rects = Cut(*image);
        ASSERT_EQ(rects.size(), static_cast<std::size_t>(count));
        EXPECT_EQ(rects, Pieces(layout)) << count;
        // Each piece holds its own colour, so the numbering is the generator's.
        for (int i = 0; i < count; ++i)
        {
            CColorI c;
            ASSERT_TRUE(image->getColor(RHXu32(rects[i][0]), RHXu32(rects[i][1]), c));
            const CColorI want = ProfilePieceColor(i);
            EXPECT_TRUE(c.r == want.r && c.g == want.g && c.b == want.b) << count << " piece " << i;
        }
    }
}

TEST(BitmapArrayCut, imagesWithoutPiecesCutToNothing)
{
    EXPECT_TRUE(Cut(*Solid(12, 9, kRed)).empty()); // one colour everywhere
    EXPECT_TRUE(Cut(*Solid(1, 1, kGreen)).empty());
    EXPECT_TRUE(Cut(CGraphicImage()).empty()); // no pixels at all
    EXPECT_TRUE(Cut(*Solid(0, 0, kGreen)).empty());
}

TEST(BitmapArrayCut, aSeparatorOnlyAtTheCornerLeavesOnePieceUnderTheFirstRow)
{
    std::unique_ptr<CGraphicImage> image = Solid(6, 5, kGreen);
    image->setColor(0, 0, kRed);
    const std::vector<std::vector<int>> expected = {{0, 1, 6, 4}};
    EXPECT_EQ(Cut(*image), expected);
}

TEST(BitmapArrayCut, theSeparatorIsComparedOnAllFourComponents)
{
    // A red of another alpha is no separator: it belongs to the piece.
    ProfileBitmapLayout layout;
    layout.bands = {{{3, 3}, {3, 3}}};
    std::unique_ptr<CGraphicImage> image(MakeProfileBitmap(layout));
    image->setColor(4, 1, CColorI{255, 0, 0, 128}); // on the line between the pieces
    const std::vector<std::vector<int>> expected = {{1, 1, 7, 3}};
    EXPECT_EQ(Cut(*image), expected);
}

TEST(BitmapArrayCut, aNewCutReplacesThePiecesOfTheLast)
{
    CDynamicArray<CRectI> rects;
    std::unique_ptr<CGraphicImage> many(MakeProfileBitmap(ProfileBitmapLayout::Uniform(9, 3, 2, 2)));
    EXPECT_EQ(CutBitmapArray(*many, rects), 9u);
    EXPECT_EQ(CutBitmapArray(*Solid(4, 4, kRed), rects), 0u);
    EXPECT_EQ(rects.Count(), 0u);
}

// ---- Through a profile ----

class ProfileBitmaps : public GLConsoleTest
{
  protected:
    void WriteLayout(const char* name, const ProfileBitmapLayout& layout)
    {
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path(std::string("ui/gui/") + name + ".png"), layout));
        Rescan();
    }
    CUIStyle* MakeProfile(const char* name, const char* bitmap)
    {
        Eval(std::string("new CUIStyle(") + name + ") { bitmap = \"" + bitmap + "\"; };");
        return Profile(name);
    }
    void SetUp() override
    {
        GLConsoleTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        InstallFont(12);
    }
};

TEST_F(ProfileBitmaps, piecesAreCutOnceAndStayAcrossReleaseAndAcquire)
{
    ProfileBitmapLayout layout;
    layout.bands = {{{5, 4}, {6, 4}, {7, 4}}};
    WriteLayout("frame", layout);
    CUIStyle* p = MakeProfile("Framed", "ui/gui/frame");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->BuildBitmapArrayRects(), 0u); // not in use: nothing loaded
    p->AcquireResources();
    ASSERT_FALSE(p->GetBitmapTexture().isNull());
    // Loaded with its pixels kept for the cut, and not clamped.
    EXPECT_EQ(p->GetBitmapTexture()->type, static_cast<RHXu32>(TextureKeepBitmap));
    EXPECT_EQ(p->GetBitmapTexture()->clamp, 0);
    ASSERT_NE(p->GetBitmapTexture()->bitmap, nullptr);
    ASSERT_EQ(p->BuildBitmapArrayRects(), 3u);
    EXPECT_EQ(p->GetBitmapRect(2).point.x, 14);
    EXPECT_EQ(p->GetBitmapRect(2).extent.x, 7);
    p->ReleaseResources();
    EXPECT_TRUE(p->GetBitmapTexture().isNull());
    EXPECT_EQ(p->GetFont(), nullptr);
    EXPECT_EQ(p->GetBitmapRectCount(), 3u);
    EXPECT_EQ(p->BuildBitmapArrayRects(), 3u); // kept without a bitmap
    p->AcquireResources();
    EXPECT_EQ(p->BuildBitmapArrayRects(), 3u);
    p->ReleaseResources();
}

TEST_F(ProfileBitmaps, aBitmapThatCannotBeLoadedIsReportedAndGivesNoPieces)
{
    ASSERT_TRUE(WriteSolidBitmap(m_dir.Path("ui/gui/plain.png"), 8, 8, kRed));
    Rescan();
    struct Case
    {
        const char* bitmap;
        const char* message; // null: loaded, without pieces
    } cases[] = {{"ui/gui/missing", "Failed to load profile bitmap (ui/gui/missing)"}, {"ui/gui/plain", nullptr}};
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        CUIStyle* p = MakeProfile("Broken", c.bitmap);
        p->AcquireResources();
        EXPECT_EQ(p->GetUseCount(), 1);
        EXPECT_EQ(p->GetBitmapTexture().isNull(), c.message != nullptr) << c.bitmap;
        if (c.message)
        {
            EXPECT_TRUE(console.Contains(c.message)) << c.bitmap;
        }
        EXPECT_EQ(p->BuildBitmapArrayRects(), 0u) << c.bitmap;
        p->ReleaseResources();
        p->DeleteObject();
    }
}

TEST_F(ProfileBitmaps, aRedeclaredProfileGivesItsBitmapToTheOldObject)
{
    WriteLayout("four", ProfileBitmapLayout::Uniform(4, 2, 3, 3));
    WriteLayout("nine", ProfileBitmapLayout::Uniform(9, 3, 3, 3));
    CUIStyle* old = MakeProfile("Window", "ui/gui/four");
    old->AcquireResources();
    ASSERT_EQ(old->BuildBitmapArrayRects(), 4u);

    MakeProfile("Window", "ui/gui/nine");
    old->SyncFromNamedProfile();
    EXPECT_EQ(old->GetBitmapRectCount(), 0u);
    EXPECT_STREQ(old->m_bitmap, "ui/gui/nine");
    EXPECT_EQ(old->BuildBitmapArrayRects(), 9u);

    ConsoleCapture console;
    MakeProfile("Window", "ui/gui/gone");
    old->SyncFromNamedProfile();
    EXPECT_TRUE(console.Contains("Error! Failed to load image: (ui/gui/gone)"));
    EXPECT_EQ(old->BuildBitmapArrayRects(), 0u);

    // A look without a bitmap leaves no old bitmap behind to be cut.
    MakeProfile("Window", "ui/gui/nine");
    old->SyncFromNamedProfile();
    ASSERT_EQ(old->BuildBitmapArrayRects(), 9u);
    MakeProfile("Window", "");
    old->SyncFromNamedProfile();
    EXPECT_TRUE(old->GetBitmapTexture().isNull());
    EXPECT_EQ(old->BuildBitmapArrayRects(), 0u);
    old->ReleaseResources();
}
// The sample skins kept in content/ cut into the pieces their controls draw: the login window's
// 23 (a title bar as high as piece 14), four nine-piece button skins, four check-box images, the
// scroll bars' 37 (all a scroll container needs to wake) and the chat display's one.
TEST(SampleSkins, cutIntoThePiecesTheirControlsDraw)
{
    struct Case
    {
        const char* file;
        size_t pieces;
        int width0, height0; // piece 0
    };
    const Case cases[] = {
        {"Login/login_window.png", 23, 16, 16},
        {"Login/login_button.png", 36, 4, 4},
        {"Login/login_checkbox.png", 4, 14, 14},
        {"Common/scroll_bar.png", CUIScrollBar::kMinBitmapRects, 16, 16},
        {"Chat/chat_display.png", 1, 8, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(ZEV_SOURCE_DIR) + "/content/Client/GUI/" + c.file;
        CFileStream file;
        ASSERT_TRUE(file.Open(path.c_str(), CFileStream::ModeRead));
        CGraphicImage image;
        ASSERT_TRUE(image.readPNG(file));
        const auto pieces = Cut(image);
        ASSERT_EQ(pieces.size(), c.pieces);
        EXPECT_EQ(pieces[0][2], c.width0);
        EXPECT_EQ(pieces[0][3], c.height0);
        if (c.pieces == 23)
        {
            EXPECT_EQ(pieces[14][3], 24);                     // the title bar's height
            EXPECT_EQ(pieces[18], (std::vector<int>{1, 43, 4, 16})); // the left edge, in the last band
            EXPECT_EQ(pieces[22][2], 4);
        }
    }
}
} // namespace
