// The text edit's tags: item links read from hand-made bytes (golden offsets of the link layout),
// forged and truncated links left as plain text, emote codes split into images, caret steps and
// deletion over whole links and emotes, the item colours, and a link drawn in its colour on Mesa.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProfileFixtures.h"
#include "UI/Core/UIStyle.h"
#include "UITextEditTestSupport.h"

namespace
{
using namespace UITest;

// One item link: "{i^", the id presence flags and three id bytes, 20 further bytes, "*", L, the
// mask presence flags, the present mask bytes, the value bytes and "}". An absent id byte is
// written as 1 and the flags carry the unused bit 0x80 (no byte of a link is 0).
std::string Link(RHXu32 id, RHXu8 idFlags = 7, const std::vector<RHXu8>& tail = {})
{
    std::string s = "{i^";
    s += static_cast<char>(idFlags | 0x80);
    for (int shift = 16; shift >= 0; shift -= 8)
    {
        const RHXu8 b = static_cast<RHXu8>(id >> shift);
        s += static_cast<char>(b ? b : 1);
    }
    s += std::string(20, 'n');
    s += '*';
    s += static_cast<char>(tail.empty() ? 1 : tail.size() + 1);
    for (RHXu8 b : tail)
        s += static_cast<char>(b);
    s += '}';
    return s;
}

ItemLinkAttributes gLastAttributes;
std::vector<RHXu32> gLookups;

bool FindTestItem(RHXu32 id, const ItemLinkAttributes& attributes, TextEditItemInfo& info)
{
    gLookups.push_back(id);
    gLastAttributes = attributes;
    switch (id)
    {
    case 0x102030:
        info = {true, "Sword", 1, 0, 3, ""};
        return true;
    case 0x000001:
        info = {true, "Gem", 9, 2, 0, ""};
        return true;
    case 0:
        info = {}; // no template
        return true;
    default:
        return false;
    }
}

class TextEditTagsTest : public TextEditTest
{
  protected:
    void SetUp() override
    {
        TextEditTest::SetUp();
        std::filesystem::create_directories(m_dir.Path("ui/gui"));
        // 50 emote pieces of 10 x 12, and a bitmap of 20 pieces.
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/emotes.png"), ProfileBitmapLayout::Uniform(50, 10, 10, 12)));
        ASSERT_TRUE(WriteProfileBitmap(m_dir.Path("ui/gui/few.png"), ProfileBitmapLayout::Uniform(20, 10, 10, 12)));
        Rescan();
        Eval("EditProfile.bitmap = \"ui/gui/emotes\";");
        TextEditHooks.findItem = FindTestItem;
        gLookups.clear();
    }
    CUITextEdit* TaggedEdit(const std::string& text)
    {
        EditScreen("HasEmote = true; extent = \"60 20\";");
        CUITextEdit* e = Edit();
        e->ApplyText(text.c_str());
        return e;
    }
};

TEST_F(TextEditTagsTest, anItemLinkReadsItsIdAndAttributesFromTheGoldenOffsets)
{
    // Mask flags 0x01: only the lowest mask byte is present; mask 0x05 sets attributes 0 and 2.
    const std::string link = Link(0x102030, 7, {0x01, 0x05, 10, 21});
    ASSERT_EQ(link.size(), 34u); // 31 + one mask byte + two values
    ASSERT_EQ(link[27], '*');
    ASSERT_EQ(link[28], 5);
    ItemLinkReading reading;
    ASSERT_TRUE(ReadItemLink(link.c_str(), static_cast<RHXi32>(link.size()), 0, reading));
    EXPECT_EQ(reading.id, 0x102030u);
    EXPECT_EQ(reading.length, 34);
    EXPECT_EQ(reading.attributes.mask, 0x05u);
    EXPECT_EQ(reading.attributes.values[0], 9);
    EXPECT_EQ(reading.attributes.values[2], 20);
    // Absent id bytes count 0; "I^" in either case.
    std::string absent = Link(0xABCDEF, 0);
    absent[1] = 'I';
    ASSERT_TRUE(ReadItemLink(absent.c_str(), static_cast<RHXi32>(absent.size()), 0, reading));
    EXPECT_EQ(reading.id, 0u);
    EXPECT_EQ(reading.length, 30);
    ASSERT_TRUE(ReadItemLink(Link(0xABCDEF, 2).c_str(), 30, 0, reading));
    EXPECT_EQ(reading.id, 0xCD00u);
}

TEST_F(TextEditTagsTest, forgedAndTruncatedLinksStayPlainText)
{
    const std::string good = Link(0x102030);
    std::string wrongStar = good;
    wrongStar[27] = '+';
    std::string wrongLength = good;
    wrongLength[28] = 2; // the "}" is not where the length byte says
    std::string wrongMarker = good;
    wrongMarker[2] = '~';
    // The length byte counts two mask bytes that are not there.
    const std::string countMismatch = Link(0x102030, 7, {0x03, 0x01});
    struct Case
    {
        const char* what;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"cut before its end", "ab" + good.substr(0, 29)},
        {"cut inside the fixed part", "ab" + good.substr(0, 12)},
        {"a lone brace at the end", "ab{"},
        {"no star", "ab" + wrongStar},
        {"a length byte that misses the brace", "ab" + wrongLength},
        {"not an item marker", "ab" + wrongMarker},
        {"mask bytes that do not fill the length", "ab" + countMismatch},
        {"an id with no item", "ab" + Link(0x777777)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CUITextEdit* e = TaggedEdit(c.text);
        EXPECT_EQ(e->DescribeTags(), "1:0:" + std::to_string(c.text.size()));
        Eval("ScreenRoot.delete();");
    }
}

TEST_F(TextEditTagsTest, theTagListSplitsLinksAndEmotes)
{
    struct Case
    {
        const char* what;
        std::string text;
        const char* tags; // kind:start:length of every leaf, in order
    };
    const std::vector<Case> cases = {
        {"three letters, emote 12, three letters", "abc#12def", "1:0:3 3:3:3 1:6:3"},
        {"emote 5 then emote 50", "#5#50", "3:0:2 3:2:3"},
        {"a link between texts", "ab" + Link(0x102030) + "c", "1:0:2 2:2:30 1:32:1"},
        {"a link with attributes", Link(0x102030, 7, {0x01, 0x05, 10, 21}) + "#1", "2:0:34 3:34:2"},
        {"two links", Link(0x102030) + Link(1, 1), "2:0:30 2:30:30"},
        {"an emote inside text and a link", "x#7y" + Link(0, 0), "1:0:1 3:1:2 1:3:1 2:4:30"},
        {"an emote code beyond 50 is split", "#60", "3:0:2 1:2:1"},
        {"plain text", "hello", "1:0:5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CUITextEdit* e = TaggedEdit(c.text);
        EXPECT_EQ(e->DescribeTags(), c.tags);
        Eval("ScreenRoot.delete();");
    }
    // The container of "abc#12def": one string tag with three children, the image as wide as piece 11.
    CUITextEdit* e = TaggedEdit("abc#12def");
    ASSERT_EQ(e->GetTags().size(), 1u);
    const auto* container = dynamic_cast<const CUITextEdit::StringTag*>(e->GetTags()[0].get());
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->children.size(), 3u);
    const auto* image = dynamic_cast<const CUITextEdit::ImageTag*>(container->children[1].get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->emote, 12);
    EXPECT_EQ(image->width, 10);
    EXPECT_EQ(container->children[0]->width, 24);
    EXPECT_EQ(e->SumWidthBefore(9), 24 + 10 + 24);
    EXPECT_EQ(e->SumWidthBefore(4), 24) << "inside the emote: not yet past it";
    // The item tag shows the name in brackets; a link without a template shows empty brackets.
    e = TaggedEdit(Link(0x102030) + Link(0, 0));
    const auto* sword = dynamic_cast<const CUITextEdit::ItemTag*>(e->GetTags()[0].get());
    const auto* unknown = dynamic_cast<const CUITextEdit::ItemTag*>(e->GetTags()[1].get());
    ASSERT_TRUE(sword && unknown);
    EXPECT_EQ(sword->text, "[Sword]");
    EXPECT_EQ(sword->width, 7 * 8);
    EXPECT_EQ(unknown->text, "[]");
}

TEST_F(TextEditTagsTest, theCaretStepsOverLinksAndEmotesAndDeletionTakesThemWhole)
{
    const std::string link = Link(0x102030);
    CUITextEdit* e = TaggedEdit("ab" + link + "c#12");
    Eval("Edit.EditAgain();");
    const int afterLink = 2 + 30;
    ASSERT_EQ(e->GetCaret(), afterLink + 4);
    Key(kLeft);
    EXPECT_EQ(e->GetCaret(), afterLink + 1) << "before the emote";
    Key(kLeft);
    EXPECT_EQ(e->GetCaret(), afterLink);
    Key(kLeft);
    EXPECT_EQ(e->GetCaret(), 2) << "before the link";
    Key(kRight);
    EXPECT_EQ(e->GetCaret(), afterLink) << "after the link";
    Key(kBackspace);
    EXPECT_STREQ(e->GetText(), "abc#12");
    EXPECT_EQ(e->GetCaret(), 2);
    Key(kEnd);
    Key(kBackspace);
    EXPECT_STREQ(e->GetText(), "abc") << "the emote goes whole";
    e->ApplyText(("ab" + link + "c").c_str());
    e->SetCursorPosition(2);
    Key(kDelete);
    EXPECT_STREQ(e->GetText(), "abc");
    EXPECT_EQ(e->DescribeTags(), "1:0:3");
}

TEST_F(TextEditTagsTest, typingThatMakesAnEmoteAroundTheCaretMovesTheCaretPastIt)
{
    CUITextEdit* e = TaggedEdit("1x");
    Eval("Edit.EditAgain();");
    Key(kHome);
    Type("#"); // "#1" becomes emote 1 around the caret
    ASSERT_EQ(e->DescribeTags(), "3:0:2 1:2:1");
    EXPECT_EQ(e->GetCaret(), 2);
    Key(kLeft);
    EXPECT_EQ(e->GetCaret(), 0) << "the caret moves again";
}

TEST_F(TextEditTagsTest, aClickOnALinkPutsTheCaretByItsDrawnName)
{
    // "ab" (16 px) then "[Sword]" (56 px) then "c": a click on the name's right half lands before
    // "c", not inside the 30 bytes of the link.
    CUITextEdit* e = TaggedEdit("ab" + Link(0x102030) + "c");
    Eval("Edit.extent = \"200 20\";");
    Click(7 + 16 + 50, 10);
    EXPECT_EQ(e->GetCaret(), 2) << "the name is one step: a click inside it lands at its start";
    Click(7 + 16 + 56 + 3, 10);
    EXPECT_EQ(e->GetCaret(), 32);
}

TEST_F(TextEditTagsTest, itemColoursFollowTheKindAndGrade)
{
    struct Case
    {
        TextEditItemInfo info;
        CColorI color;
    };
    const std::vector<Case> cases = {
        {{false, "", 1, 0, 3, ""}, {137, 137, 137, 255}}, {{true, "", 1, 0, 0, ""}, {255, 255, 255, 255}},
        {{true, "", 2, 0, 1, ""}, {41, 239, 1, 255}},     {{true, "", 4, 0, 2, ""}, {2, 146, 232, 255}},
        {{true, "", 1, 0, 3, ""}, {157, 56, 224, 255}},   {{true, "", 1, 0, 4, ""}, {244, 122, 2, 255}},
        {{true, "", 1, 0, 5, ""}, {229, 204, 128, 255}},  {{true, "", 1, 0, 9, ""}, {137, 137, 137, 255}},
        {{true, "", 3, 0, 5, ""}, {137, 137, 137, 255}},  {{true, "", 3, 1, 0, ""}, {255, 255, 255, 255}},
        {{true, "", 3, 6, 0, ""}, {229, 204, 128, 255}},  {{true, "", 3, 7, 0, ""}, {137, 137, 137, 255}},
    };
    for (const Case& c : cases)
    {
        const CColorI got = ItemTagColor(c.info);
        EXPECT_EQ(got.r, c.color.r) << c.info.kind << " " << c.info.grade << " " << c.info.gradeValue;
        EXPECT_EQ(got.g, c.color.g);
        EXPECT_EQ(got.b, c.color.b);
    }
}

TEST_F(TextEditTagsTest, aProfileWithTooFewPiecesTurnsTheEmotesOffAtTheFirstFrame)
{
    Eval("EditProfile.bitmap = \"ui/gui/few\";");
    CUITextEdit* e = TaggedEdit("a#3");
    EXPECT_TRUE(e->HasEmote());
    Render();
    EXPECT_FALSE(e->HasEmote());
}

TEST_F(TextEditTagsTest, aLinkIsDrawnInItsColourBetweenPlainText)
{
    Eval("EditProfile.bitmap = \"\"; EditProfile.fontColor = \"250 250 250 255\";");
    std::string text = "a";
    text += Link(0x102030);
    CUITextEdit* e = TaggedEdit(text);
    ASSERT_EQ(e->DescribeTags(), "1:0:1 2:1:30");
    Render();
    // Text rectangle x = 2 + 2, origin + 3, pen + 1: "a" covers x 9..14 (box from x origin 1),
    // "[Sword]" starts at 8 pixels further.
    unsigned char rgba[4];
    m_gl.ReadPixel(10, 12, rgba);
    EXPECT_NEAR(rgba[0], 250, 3);
    m_gl.ReadPixel(10 + 8 * 2, 12, rgba);
    EXPECT_NEAR(rgba[0], 157, 3);
    EXPECT_NEAR(rgba[1], 56, 3);
    EXPECT_NEAR(rgba[2], 224, 3);
}
} // namespace
