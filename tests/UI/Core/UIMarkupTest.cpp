// The mark-up engine with the synthetic font: tags and their bad forms, runs and lines, tab stops,
// clipping with an ellipsis, game links, line tags, fitting, placement that always ends, stripping.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIMarkupTags.h"
#include "UITestSupport.h"

using namespace UIMarkupTags;

namespace
{
class MarkupTest : public UITest::ConsoleTest
{
  protected:
    void SetUp() override
    {
        UITest::ConsoleTest::SetUp();
        for (int size : {10, 12, 16, 20})
            InstallFont(size);
        DeclareDefaultProfile();
        m_owned = std::make_unique<CUIControlBase>();
        m_owned->m_profile = Profile("style_default");
        m_owned->m_extent = {200, 20};
    }
    void TearDown() override
    {
        SetGameLinkLookup(nullptr);
        m_owned.reset();
        UITest::ConsoleTest::TearDown();
    }
    void Layout(const std::string& text)
    {
        m_owned->SetMarkupText(text.c_str());
        m_owned->ParseMarkup();
    }
    std::vector<const TextRun*> Runs() const
    {
        std::vector<const TextRun*> runs;
        for (const Line* line = m_owned->GetLines(); line; line = line->next)
            for (const TextRun* r = line->runs; r; r = r->next)
                runs.push_back(r);
        return runs;
    }
    std::vector<const Line*> Lines() const
    {
        std::vector<const Line*> lines;
        for (const Line* line = m_owned->GetLines(); line; line = line->next)
            lines.push_back(line);
        return lines;
    }
    std::string RunText(const TextRun* r) const { return std::string(m_owned->GetMarkupText() + r->start, r->length); }
    static CGraphicFont* FontOf(const TextRun* r) { return r->style->font->Font(); }
    // Made after the console starts (the constructor interns texts).
    std::unique_ptr<CUIControlBase> m_owned;
};

struct FontTagCase
{
    int clientWidth, clientHeight;
    const char* tag;
    int expectedSize; // 0: the tag is text
};

class FontTags : public MarkupTest, public ::testing::WithParamInterface<FontTagCase>
{
};

TEST_P(FontTags, scaleToTheClientSizeAndSnapOrAreText)
{
    const FontTagCase& c = GetParam();
    Platform::SetWindowClientSize(c.clientWidth, c.clientHeight);
    Layout(std::string(c.tag) + "Hi");
    std::vector<const TextRun*> runs = Runs();
    ASSERT_FALSE(runs.empty());
    if (c.expectedSize == 0)
    {
        EXPECT_EQ(runs[0]->start, 0u) << "the '<' starts ordinary text";
        EXPECT_EQ(runs[0]->style->font->size, 12);
    }
    else
    {
        EXPECT_EQ(RunText(runs.back()), "Hi");
        EXPECT_EQ(runs.back()->style->font->size, c.expectedSize);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MarkupTest, FontTags,
    ::testing::Values(FontTagCase{800, 600, "<font:Pinned:20>", 16}, FontTagCase{1280, 1024, "<font:Pinned:13>", 12},
                      FontTagCase{1024, 768, "<FONT:Pinned:20>", 20}, FontTagCase{1024, 768, "<font:Pinned:3>", 10},
                      FontTagCase{1024, 768, "<font:Pinned:0>", 0}, FontTagCase{1024, 768, "<font:Pinned:65>", 0},
                      FontTagCase{1024, 768, "<font:Pinned>", 0}, FontTagCase{1024, 768, "<font:Pinned:20", 0}));

TEST_F(MarkupTest, colourTagsTakeSixDigitsInEitherCaseElseAreText)
{
    for (const char* tag : {"<color:FF8000>", "<color:ff8000>"})
    {
        Layout(std::string(tag) + "x");
        std::vector<const TextRun*> runs = Runs();
        ASSERT_EQ(runs.size(), 1u) << tag;
        const RHXu8* c = runs[0]->style->color;
        EXPECT_EQ(c[0], 255);
        EXPECT_EQ(c[1], 128);
        EXPECT_EQ(c[2], 0);
        EXPECT_EQ(c[3], 255);
    }
    for (const char* bad : {"<color:F80>x", "<color:ff80001>x", "<color:gg8000>x", "<color:ff8000 x", "<nosuch>x"})
    {
        Layout(bad);
        std::vector<const TextRun*> runs = Runs();
        ASSERT_FALSE(runs.empty()) << bad;
        EXPECT_EQ(runs[0]->start, 0u) << bad;
        EXPECT_EQ(runs[0]->style->color[0], 10) << bad; // the profile's font colour
    }
}

TEST_F(MarkupTest, styleStacksRestoreTheColourBeforeThePush)
{
    Layout("a<spush><color:00ff00>b<spop>c");
    std::vector<const TextRun*> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->style->color[1], 20);
    EXPECT_EQ(runs[1]->style->color[1], 255);
    EXPECT_EQ(runs[2]->style->color[1], 20);
}

TEST_F(MarkupTest, aTabMovesToTheNextStopAndThenFifteenPixelsOn)
{
    Layout("<tab:100>a\tb");
    std::vector<const TextRun*> runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1]->x, 115);
    Layout("a\tb");
    runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1]->x, runs[0]->width + 15);
}

TEST_F(MarkupTest, aClipTagEndsTheRunInAnEllipsisWithinItsWidth)
{
    // The synthetic font's "..." is 23 pixels wide: 60 leaves room for a few letters before it.
    Layout("<clip:60>abcdefghijklmnop");
    std::vector<const TextRun*> runs = Runs();
    ASSERT_FALSE(runs.empty());
    EXPECT_TRUE(runs[0]->ellipsis);
    EXPECT_LT(runs[0]->length, 16u);
    EXPECT_GT(runs[0]->length, 0u);
    CGraphicFont* font = FontOf(runs[0]);
    const RHXi32 drawn = font->getTextExtentN(m_owned->GetMarkupText() + runs[0]->start, runs[0]->length) +
                         font->getTextExtentN("...", 3);
    EXPECT_LE(runs[0]->x + drawn, 60);
    EXPECT_EQ(Lines().size(), 1u) << "the rest of a clipped run is dropped";
}

bool CastleLookup(const char* id, GameLinkTargetInfo& target)
{
    if (std::strcmp(id, "ABCDEFGHIJ") != 0)
        return false;
    target.displayName = "Castle";
    target.kind = 3;
    target.position[0] = 1.5f;
    return true;
}

TEST_F(MarkupTest, aKnownGameLinkIdInsertsTheTargetNameAsAnActiveLink)
{
    SetGameLinkLookup(CastleLookup);
    Layout("Go <a:ABCDEFGHIJ>!");
    EXPECT_STREQ(m_owned->GetMarkupText(), "Go <a:ABCDEFGHIJ>Castle!");
    std::vector<const TextRun*> runs = Runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(RunText(runs[1]), "Castle");
    ASSERT_NE(runs[1]->link, nullptr);
    EXPECT_TRUE(runs[1]->link->active);
    EXPECT_EQ(runs[2]->link, nullptr) << "the link ends with the name";
    ASSERT_EQ(m_owned->GetGameLinks().count(17), 1u);
    EXPECT_EQ(m_owned->GetGameLinks().at(17).kind, 3);
    EXPECT_FLOAT_EQ(m_owned->GetGameLinks().at(17).position[0], 1.5f);

    Layout("<a:KLMNOPQRST>Go</a>on");
    runs = Runs();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_NE(runs[0]->link, nullptr);
    EXPECT_FALSE(runs[0]->link->active);
    EXPECT_EQ(runs[1]->link, nullptr);
    Layout("<a:gamelink_7>Go");
    ASSERT_NE(Runs()[0]->link, nullptr);
    EXPECT_TRUE(Runs()[0]->link->active);
}

TEST_F(MarkupTest, aGameLinkInsertionIsCutAt1023Characters)
{
    SetGameLinkLookup(CastleLookup);
    m_owned->m_extent = {4000, 20};
    const std::string text = "<a:ABCDEFGHIJ>" + std::string(1009, 'x');
    ASSERT_EQ(text.size(), 1023u);
    Layout(text);
    EXPECT_EQ(std::strlen(m_owned->GetMarkupText()), 1023u);
    EXPECT_EQ(std::string(m_owned->GetMarkupText() + 14, 6), "Castle");
}

TEST_F(MarkupTest, anEmptyTextIsOneLineOfTheDefaultFontHeightAndTheControlFits)
{
    Layout("");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0]->height, 16);
    EXPECT_EQ(m_owned->GetExtent().y, 18); // the text height plus 2
    Layout("a\nb");
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1]->y, 16);
    EXPECT_EQ(m_owned->GetExtent().y, 34);
    EXPECT_EQ(m_owned->GetTextHeight(), 32);
    m_owned->m_textGrowsExtent = false;
    m_owned->m_extent = {200, 100};
    Layout("a");
    EXPECT_EQ(m_owned->GetExtent().y, 100);
}

TEST_F(MarkupTest, wordsWrapAtTheRightMarginAndMarginsCrossingDropText)
{
    m_owned->m_extent = {40, 20};
    Layout("aaa bbb");
    std::vector<const Line*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_NE(lines[1]->runs, nullptr);
    EXPECT_EQ(RunText(lines[1]->runs), "bbb");
    Layout("<lmargin:10>a");
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(Runs()[0]->x, 10);
    Layout("<rmargin:0>gone");
    EXPECT_TRUE(Runs().empty());
}

TEST_F(MarkupTest, anItemThatFitsNoEmptyLineIsPlacedAloneOnItsLine)
{
    m_owned->m_extent = {30, 20};
    m_owned->m_textInset = 20; // no room between the margins once the inset is taken
    Layout("abc");
    std::vector<const Line*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (const Line* line : lines)
    {
        ASSERT_NE(line->runs, nullptr);
        EXPECT_EQ(line->runs->length, 1u);
    }
}

TEST_F(MarkupTest, aRepeatedLineTagWarnsOnceAndKeepsTheFirst)
{
    ConsoleCapture capture;
    Layout("<tag:1>a\n<tag:1>b\n<tag:2>c");
    int warnings = 0;
    for (const std::string& line : capture.Lines())
        warnings += line.find("can't add duplicate line tags") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    std::vector<const LineTag*> tags;
    for (const LineTag* t = m_owned->GetLineTags(); t; t = t->next)
        tags.push_back(t);
    ASSERT_EQ(tags.size(), 2u);
    for (const LineTag* t : tags)
        EXPECT_EQ(t->y, t->number == 1 ? 0 : 32);
}

TEST_F(MarkupTest, bitmapNamesOf256BytesOrMoreAreRefused)
{
    const std::string name(256, 'b');
    EXPECT_EQ(m_owned->FindOrLoadBitmap(name.c_str(), 256), nullptr);
    Layout("<bitmap:" + name + ">after");
    EXPECT_EQ(m_owned->GetPlacedBitmaps(), nullptr);
    ASSERT_EQ(Runs().size(), 1u);
    EXPECT_EQ(RunText(Runs()[0]), "after");
}

TEST_F(MarkupTest, findRunAtAnswersInControlCoordinatesAndRebuildsFirst)
{
    m_owned->SetMarkupText("ab\ncd");
    const TextRun* second = m_owned->FindRunAt(1, 17);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(RunText(second), "cd");
    EXPECT_EQ(m_owned->FindRunAt(150, 1), nullptr);
    EXPECT_EQ(m_owned->FindRunAt(1, 40), nullptr);
}

TEST(MarkupStrip, removesTagsAndControlCharactersAndKeeps63Characters)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Hello <color:ff0000>big<spush>world", "Hello bigworld"},
        {"<lmargin:20><spush>Bind\tkey?\n", "Bindkey?"},
        {"a <b c <font:Face:99>d", "a <b c d"},
        {"<color:f00>x", "<color:f00>x"},
        {std::string(100, 'q'), std::string(63, 'q')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_STREQ(StripMarkupTags(in.c_str()), out.c_str()) << in;
    EXPECT_EQ(StripMarkupTags(nullptr), nullptr);
}
} // namespace
