// The floating screen messages through a recording painter: the bands' alpha over time, their
// capacity, colours and placement; the speech bubbles' sizes, frame, lines, life, restart and
// removal, and texts kept bounded and whole.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "GamePlay/GameObjects/GameObject.h"
#include "RecordingPainter.h"
#include "UI/GameView/PlayScreenMessages.h"
#include "UITestSupport.h"

namespace
{
using Messages = CPlayScreenMessages;

std::pair<int, int> Pt(const CPoint2I& p)
{
    return {p.x, p.y};
}
constexpr RHXu32 kStart = 100000;

class PlayScreenMessagesTest : public UITest::ConsoleTest
{
  protected:
    void TearDown() override
    {
        messages.Clear();
        for (CGameObject* object : objects)
            if (object)
                object->DeleteObject();
        UITest::ConsoleTest::TearDown();
    }
    CGameObject* Speaker()
    {
        // Not registered: a game object without a datablock is refused by the registry, and the
        // bubbles only watch it.
        auto* object = new CGameObject;
        objects.push_back(object);
        return object;
    }
    // Eleven 4 x 4 pieces of a 64-wide bitmap, the tail (8) 10 wide.
    static std::vector<CRectI> Pieces()
    {
        std::vector<CRectI> pieces;
        for (int i = 0; i < 11; ++i)
            pieces.push_back({{i * 5, 0}, {i == 8 ? 10 : 4, 4}});
        return pieces;
    }

    Messages messages;
    RecordingPainter painter;
    std::vector<CGameObject*> objects;
};
} // namespace

TEST_F(PlayScreenMessagesTest, eachBandFadesInStaysAndFadesOutByItsTable)
{
    struct Case
    {
        Messages::Band band;
        RHXu32 elapsed;
        RHXi32 alpha;
        bool kept;
    };
    const Case cases[] = {
        {Messages::Upper, 0, 0, true},        {Messages::Upper, 50, 127, true},
        {Messages::Upper, 100, 255, true},    {Messages::Upper, 3100, 255, true},
        {Messages::Upper, 4100, 128, true},   {Messages::Upper, 5099, 1, true},
        {Messages::Upper, 5100, 0, false},    {Messages::Lower, 1100, 255, true},
        {Messages::Lower, 1600, 128, true},   {Messages::Lower, 2100, 0, false},
        {Messages::Middle, 0, 255, true},     {Messages::Middle, 2000, 255, true},
        {Messages::Middle, 2500, 128, true},  {Messages::Middle, 3000, 0, false},
    };
    for (const Case& c : cases)
    {
        Messages m;
        m.Post(c.band, "hello", 0, 0, kStart);
        painter.calls.clear();
        m.RenderBand(c.band, painter, kStart + c.elapsed);
        const auto shadows = painter.Of("shadow");
        ASSERT_EQ(shadows.size(), 1u) << c.band << " at " << c.elapsed;
        EXPECT_EQ(static_cast<int>(shadows[0].colour.a * 255.0f + 0.5f), c.alpha) << c.band << " at " << c.elapsed;
        EXPECT_EQ(m.Messages(c.band).size(), c.kept ? 1u : 0u) << c.band << " at " << c.elapsed;
    }
}

TEST_F(PlayScreenMessagesTest, aThirdPostingDropsTheOldestAndTheNewestStandsNearestTheBase)
{
    messages.Post(Messages::Upper, "one", 2, 0, kStart);
    messages.Post(Messages::Upper, "two", 2, 0, kStart + 1);
    messages.Post(Messages::Upper, "three", 2, 0, kStart + 2);
    ASSERT_EQ(messages.Messages(Messages::Upper).size(), 2u);
    EXPECT_EQ(messages.Messages(Messages::Upper)[0].text, "two");
    messages.RenderBand(Messages::Upper, painter, kStart + 500);
    const auto shadows = painter.Of("shadow");
    ASSERT_EQ(shadows.size(), 2u);
    // Base 31.25 % of 768 = 240; lines of 12 + 10 stand above it; centred at 512 - w/2 + 10.
    EXPECT_EQ(shadows[0].text, "two");
    EXPECT_EQ(Pt(shadows[0].point), Pt(CPoint2I{512 - 12 + 10, 240 - 44}));
    EXPECT_EQ(Pt(shadows[1].point), Pt(CPoint2I{512 - 20 + 10, 240 - 22}));

    // The left column steps 35 pixels further left per message from its start (lower band 100).
    Messages left;
    left.Post(Messages::Lower, "a", 2, 1, kStart);
    left.Post(Messages::Lower, "b", 2, 1, kStart);
    painter.calls.clear();
    left.RenderBand(Messages::Lower, painter, kStart + 500);
    const auto column = painter.Of("shadow");
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0].point.x, 65);
    EXPECT_EQ(column[1].point.x, 30);
    EXPECT_EQ(column[1].point.y, static_cast<int>(0.7734f * 768) - 22);
}

TEST_F(PlayScreenMessagesTest, colourCodesAndPackedColoursLeaveTheOpacityToTheBand)
{
    struct Case
    {
        RHXi32 code;
        CColorI colour;
    };
    const Case cases[] = {{0, {0, 255, 0, 255}},
                          {1, {255, 255, 0, 255}},
                          {2, {255, 0, 0, 255}},
                          {static_cast<RHXi32>(0x80FF0000u), {0, 0, 255, 128}},
                          {0xC8, {200, 0, 0, 0}}};
    for (const Case& c : cases)
    {
        Messages m;
        m.Post(Messages::Middle, "x", c.code, 0, kStart);
        const CColorI got = m.Messages(Messages::Middle)[0].colour;
        EXPECT_EQ(got.r, c.colour.r) << c.code;
        EXPECT_EQ(got.g, c.colour.g) << c.code;
        EXPECT_EQ(got.b, c.colour.b) << c.code;
        EXPECT_EQ(got.a, c.colour.a) << c.code;
        painter.calls.clear();
        m.RenderBand(Messages::Middle, painter, kStart + 10);
        const auto modulate = painter.Of("modulate");
        ASSERT_EQ(modulate.size(), 1u);
        EXPECT_FLOAT_EQ(modulate[0].colour.b, c.colour.b / 255.0f);
        EXPECT_FLOAT_EQ(modulate[0].colour.a, 1.0f) << "the middle band is opaque at first";
    }
}

TEST_F(PlayScreenMessagesTest, nothingIsDrawnWithoutAFontAndTextsAreKeptWholeAndBounded)
{
    painter.bandFont = false;
    messages.Post(Messages::Upper, "x", 0, 0, kStart);
    messages.RenderBand(Messages::Upper, painter, kStart + 10);
    EXPECT_TRUE(painter.calls.empty());

    // 1500 double-byte characters: 1022 bytes stay, never half a character.
    std::string wide;
    for (int i = 0; i < 1500; ++i)
        wide += "\xB0\xA1";
    messages.Post(Messages::Lower, wide.c_str(), 0, 0, kStart);
    EXPECT_EQ(messages.Messages(Messages::Lower)[0].text.size(), 1022u);
    messages.AddWordMessage(wide.c_str(), Speaker(), {1, 1, 1, 1});
    EXPECT_EQ(messages.WordMessages()[0].text.size(), 1022u);
    const std::string narrow(3000, 'a');
    messages.Post(Messages::Lower, narrow.c_str(), 0, 0, kStart);
    EXPECT_EQ(messages.Messages(Messages::Lower)[1].text.size(), 1023u);
}

TEST_F(PlayScreenMessagesTest, bubblesAreSizedByTheirTextAndFramedByElevenPieces)
{
    painter.pieces = Pieces();
    struct Case
    {
        std::string text;
        RHXi32 width, height;
    };
    // 8 pixels a character: 96 pixels give one line, 400 pixels three (400 / 190 + 1).
    const Case cases[] = {{std::string(12, 'a'), 96 + 60, 40}, {std::string(50, 'a'), 265, 3 * 12 + 40}};
    for (const Case& c : cases)
    {
        Messages m;
        m.AddWordMessage(c.text.c_str(), Speaker(), {1, 0, 0, 1});
        painter.calls.clear();
        m.RenderWordMessages(painter, kStart);
        // The speaker stands at the origin: its anchor 0.6 up projects to (100, 294).
        const RHXi32 x = static_cast<RHXi32>(100.0f - c.width / 2.0f + 40.0f);
        const RHXi32 y = 294 - c.height;
        const auto pieces = painter.Of("piece");
        ASSERT_EQ(pieces.size(), 5u) << "four corners and the tail";
        EXPECT_EQ(Pt(pieces[0].target.point), Pt(CPoint2I{x, y}));
        EXPECT_EQ(Pt(pieces[1].target.point), Pt(CPoint2I{x + c.width - 4, y}));
        EXPECT_EQ(Pt(pieces[3].target.point), Pt(CPoint2I{x + c.width - 4, y + c.height - 4}));
        // The bottom edge: left run, tail and right run fill the width between the corners.
        const auto stretches = painter.Of("stretch");
        ASSERT_EQ(stretches.size(), 6u);
        const CRectI& leftRun = stretches[1].target;
        const CRectI& rightRun = stretches[2].target;
        EXPECT_EQ(leftRun.point.x, x + 4);
        EXPECT_EQ(pieces[4].target.point.x, leftRun.point.x + leftRun.extent.x);
        EXPECT_EQ(rightRun.point.x, pieces[4].target.point.x + 10);
        EXPECT_EQ(rightRun.point.x + rightRun.extent.x, x + c.width - 4);
        // The centre's source is shrunk by a pixel on each side.
        EXPECT_EQ(Pt(stretches[5].source.point), Pt(CPoint2I{21, 1}));
        EXPECT_EQ(Pt(stretches[5].source.extent), Pt(CPoint2I{2, 2}));
        ASSERT_FALSE(painter.Of("text").empty());
    }
}

TEST_F(PlayScreenMessagesTest, bubbleTextBreaksAtTheLineWidthAndAFewPiecesShowNoFrame)
{
    painter.pieces = Pieces();
    painter.pieces.resize(10);
    messages.AddWordMessage(std::string(50, 'a').c_str(), Speaker(), {0, 0, 1, 1});
    messages.RenderWordMessages(painter, kStart);
    EXPECT_TRUE(painter.Of("piece").empty());
    EXPECT_TRUE(painter.Of("stretch").empty());
    const auto lines = painter.Of("text");
    // A line is drawn once it reaches 265 - 60 pixels: 26 characters, then the rest.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, std::string(26, 'a'));
    EXPECT_EQ(lines[1].text, std::string(24, 'a'));
    const RHXi32 pad = (76 - 36) / 2;
    EXPECT_EQ(Pt(lines[0].point), Pt(CPoint2I{static_cast<RHXi32>(100 - 132.5f + 70), 294 - 76 + pad - 3}));
    EXPECT_EQ(lines[1].point.y, lines[0].point.y + 14);
}

TEST_F(PlayScreenMessagesTest, aLeadByteBeforeTheEndIsDrawnAloneAndNothingPastTheTextIsRead)
{
    messages.AddWordMessage("ab\xB0", Speaker(), {1, 1, 1, 1});
    messages.RenderWordMessages(painter, kStart);
    const auto lines = painter.Of("text");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "ab\xB0");
}

TEST_F(PlayScreenMessagesTest, aBubbleLivesAHundredStepsAndTheSameSpeakerRestartsItInPlace)
{
    CGameObject* first = Speaker();
    CGameObject* second = Speaker();
    messages.AddWordMessage("hi", first, {1, 1, 1, 1});
    messages.AddWordMessage("there", second, {1, 1, 1, 1});
    RHXu32 now = kStart;
    for (int i = 0; i < 50; ++i, now += 41)
        messages.RenderWordMessages(painter, now);
    ASSERT_EQ(messages.WordMessages().size(), 2u);
    EXPECT_EQ(messages.WordMessages()[0].life, 100);

    messages.AddWordMessage("again", first, {0, 1, 0, 1});
    ASSERT_EQ(messages.WordMessages().size(), 2u);
    EXPECT_EQ(messages.WordMessages()[0].text, "again") << "kept its place";
    EXPECT_EQ(messages.WordMessages()[0].life, Messages::kBubbleLife);
    EXPECT_EQ(messages.WordMessages()[0].stepTime, 0u);

    // The second bubble's remaining 50 steps end it; the restarted one lives on. Steps run even
    // while the projection fails and nothing is drawn.
    painter.projects = false;
    painter.calls.clear();
    for (int i = 0; i < 50; ++i, now += 41)
        messages.RenderWordMessages(painter, now);
    EXPECT_TRUE(painter.Of("text").empty());
    ASSERT_EQ(messages.WordMessages().size(), 1u);
    EXPECT_EQ(messages.WordMessages()[0].object.Get(), first);

    messages.AddWordMessage("", first, {1, 1, 1, 1});
    messages.AddWordMessage("x", nullptr, {1, 1, 1, 1});
    EXPECT_EQ(messages.WordMessages()[0].text, "again") << "an empty text or no speaker posts nothing";
}

TEST_F(PlayScreenMessagesTest, aDeletedSpeakersBubbleGoesAtTheNextFrameAndTheOthersKeepTheirOrder)
{
    CGameObject* a = Speaker();
    CGameObject* b = Speaker();
    CGameObject* c = Speaker();
    messages.AddWordMessage("a", a, {1, 1, 1, 1});
    messages.AddWordMessage("b", b, {1, 1, 1, 1});
    messages.AddWordMessage("c", c, {1, 1, 1, 1});
    b->DeleteObject();
    objects[1] = nullptr;
    messages.RenderWordMessages(painter, kStart);
    ASSERT_EQ(messages.WordMessages().size(), 2u);
    EXPECT_EQ(messages.WordMessages()[0].text, "a");
    EXPECT_EQ(messages.WordMessages()[1].text, "c");
    const auto lines = painter.Of("text");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].text, "c");
}
