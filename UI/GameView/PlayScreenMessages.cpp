// The floating screen messages: posting into the three bands and the bubble queue, the bands'
// fades over time, and the speech bubbles with their eleven-piece frame.
#include "UI/GameView/PlayScreenMessages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Common/StringUtil.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "Math/Matrix.h"

namespace
{
// One band's placement and fade: the vertical base as a share of the window height, the alpha at
// posting, whether it fades in over the first 100 ms, the time it is fully shown until, the length
// of its fade-out and its left-column start.
struct BandLayout
{
    RHXf32 baseFactor;
    RHXi32 alphaAtPost;
    bool fadesIn;
    RHXu32 fullUntil;
    RHXu32 fadeOutLength;
    RHXi32 leftColumn;
};

constexpr BandLayout kBands[CPlayScreenMessages::BandCount] = {
    {0.3125f, 0, true, 3100, 2000, 200},
    {0.4232f, 255, false, 2000, 1000, 200},
    {0.7734f, 0, true, 1100, 1000, 100},
};

constexpr RHXu32 kFadeInLength = 100;
// Left-column messages step this far left of the one before.
constexpr RHXi32 kLeftColumnStep = 35;
constexpr RHXi32 kBandLineGap = 10;

// Bubbles: a line holds about this many pixels of text; one-line bubbles are the text plus 60
// wide, wrapped ones 265; every bubble is 40 taller than its lines.
constexpr RHXi32 kBubbleLineWidth = 190;
constexpr RHXi32 kWrappedBubbleWidth = 265;
constexpr RHXi32 kBubbleMargin = 60;
constexpr RHXi32 kBubblePadding = 40;
constexpr RHXu32 kBubbleStepMs = 40;
constexpr RHXi32 kBubbleLifeStep = 2;
// The speaker's link point of type 1 (the head); the bubble stands this far above it.
constexpr RHXi32 kHeadLinkPoint = 1;
constexpr RHXf32 kAnchorRise = 0.6f;
constexpr RHXu32 kFramePieces = 11;

std::string BoundedText(const char* text)
{
    const std::size_t length = std::min(std::strlen(text), CPlayScreenMessages::kTextBytes - 1);
    return std::string(text, GbkCutLength(text, length));
}

bool IsLeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}
} // namespace

CColorI CPlayScreenMessages::ColourFromCode(RHXi32 code)
{
    switch (code)
    {
    case 0:
        return {0, 255, 0, 255};
    case 1:
        return {255, 255, 0, 255};
    case 2:
        return {255, 0, 0, 255};
    default: {
        const auto packed = static_cast<RHXu32>(code);
        return {static_cast<RHXu8>(packed), static_cast<RHXu8>(packed >> 8), static_cast<RHXu8>(packed >> 16),
                static_cast<RHXu8>(packed >> 24)};
    }
    }
}

void CPlayScreenMessages::Post(Band band, const char* text, RHXi32 colourCode, RHXi32 placement, RHXu32 now)
{
    if (band < 0 || band >= BandCount || !text)
        return;
    std::deque<BandMessage>& queue = m_bands[band];
    while (queue.size() >= kBandCapacity)
        queue.pop_front();
    BandMessage message;
    message.text = BoundedText(text);
    message.alpha = kBands[band].alphaAtPost;
    message.startTime = now;
    message.colour = ColourFromCode(colourCode);
    message.placement = placement;
    queue.push_back(std::move(message));
}

RHXi32 CPlayScreenMessages::BandAlpha(Band band, RHXu32 elapsed, RHXi32 current)
{
    const BandLayout& layout = kBands[band];
    if (layout.fadesIn)
    {
        if (elapsed <= kFadeInLength)
            return static_cast<RHXi32>(elapsed * 255u / kFadeInLength);
        if (elapsed <= layout.fullUntil)
            return 255;
    }
    else if (elapsed <= layout.fullUntil)
        return current;
    // The fade-out in whole steps of 255 over its length, computed exactly in integers.
    const std::uint64_t faded = std::uint64_t(elapsed - layout.fullUntil) * 255u / layout.fadeOutLength;
    return faded >= 255 ? 0 : 255 - static_cast<RHXi32>(faded);
}

void CPlayScreenMessages::RenderBand(Band band, IScreenMessagePainter& painter, RHXu32 now)
{
    if (band < 0 || band >= BandCount)
        return;
    std::deque<BandMessage>& queue = m_bands[band];
    if (queue.empty() || !painter.HasFont(IScreenMessagePainter::BandFont))
        return;
    const BandLayout& layout = kBands[band];
    RHXi32 width = 0, height = 0;
    painter.GetClientSize(width, height);
    const auto base = static_cast<RHXi32>(layout.baseFactor * static_cast<RHXf32>(height));
    const RHXi32 lineHeight = painter.FontHeight(IScreenMessagePainter::BandFont) + kBandLineGap;
    const auto count = static_cast<RHXi32>(queue.size());
    RHXi32 x = layout.leftColumn;
    for (RHXi32 i = 0; i < count; ++i)
    {
        BandMessage& message = queue[static_cast<std::size_t>(i)];
        const RHXi32 w = painter.TextWidth(IScreenMessagePainter::BandFont, message.text.c_str(),
                                           static_cast<RHXu32>(message.text.size()));
        message.alpha = BandAlpha(band, now - message.startTime, message.alpha);
        if (message.placement == 1)
            x -= kLeftColumnStep;
        else
            x = (width >> 1) - static_cast<RHXi32>(static_cast<RHXu32>(w) >> 1) + 10;
        const RHXi32 y = base + lineHeight * (i - count);
        const RHXf32 alpha = static_cast<RHXf32>(message.alpha) / 255.0f;
        painter.SetModulateColor({message.colour.r / 255.0f, message.colour.g / 255.0f, message.colour.b / 255.0f, alpha});
        painter.DrawTextShadow(IScreenMessagePainter::BandFont, {x, y}, message.text.c_str(), {0, 0, 0, alpha});
    }
    while (!queue.empty() && now - queue.front().startTime > layout.fullUntil && queue.front().alpha == 0)
        queue.pop_front();
}

void CPlayScreenMessages::AddWordMessage(const char* text, CGameObject* object, const CColorF& colour)
{
    if (!object || !text || !*text)
        return;
    for (WordMessage& word : m_words)
    {
        if (word.object.Get() == object)
        {
            word.text = BoundedText(text);
            word.colour = colour;
            word.stepTime = 0;
            word.life = kBubbleLife;
            return;
        }
    }
    WordMessage word;
    word.text = BoundedText(text);
    word.colour = colour;
    word.object = object;
    m_words.push_back(std::move(word));
}

void CPlayScreenMessages::RenderWordMessages(IScreenMessagePainter& painter, RHXu32 now)
{
    if (m_words.empty() || !painter.HasFont(IScreenMessagePainter::BubbleFont) ||
        !painter.HasFont(IScreenMessagePainter::BandFont))
        return;
    const auto font = IScreenMessagePainter::BubbleFont;
    const RHXi32 h = painter.FontHeight(font);
    std::size_t i = 0;
    while (i < m_words.size())
    {
        WordMessage& word = m_words[i];
        if (!word.object)
        {
            m_words.erase(m_words.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const char* text = word.text.c_str();
        const auto length = static_cast<RHXu32>(word.text.size());
        const RHXi32 w = painter.TextWidth(font, text, length);
        const RHXi32 lines = w / kBubbleLineWidth + 1;
        if (word.stepTime < now - kBubbleStepMs)
        {
            word.stepTime = now;
            word.life -= kBubbleLifeStep;
        }
        const RHXi32 bw = lines > 1 ? kWrappedBubbleWidth : w + kBubbleMargin;
        const RHXi32 bh = lines > 1 ? lines * h + kBubblePadding : kBubblePadding;

        CMatrixF link;
        word.object->GetLinkPointTransform(kHeadLinkPoint, 0, &link);
        CPoint3F anchor = link.GetColumn(3);
        anchor.z += kAnchorRise;
        CPoint3F screen;
        if (painter.ProjectToScreen(anchor, screen))
        {
            const auto sx = static_cast<RHXf32>(static_cast<RHXi16>(static_cast<RHXi32>(screen.x)));
            const auto sy = static_cast<RHXf32>(static_cast<RHXi16>(static_cast<RHXi32>(screen.y)));
            const RHXf32 halfWidth = static_cast<RHXf32>(bw) * 0.5f;
            DrawBubbleFrame(painter, static_cast<RHXi32>(sx - halfWidth + 40.0f), static_cast<RHXi32>(sy - bh), bw, bh);

            const auto tx = static_cast<RHXi32>(sx - halfWidth + 70.0f);
            const RHXf32 pad = static_cast<RHXf32>(bh - lines * h) * 0.5f;
            auto ty = static_cast<RHXi32>(sy - static_cast<RHXf32>(bh) + pad - 3.0f);
            // Lines break once they reach the bubble's text width; a double-byte character stays
            // whole, and a lead byte just before the end is drawn alone (nothing past the text).
            RHXu32 lineStart = 0;
            RHXu32 at = 0;
            while (at < length)
            {
                at += (IsLeadByte(text[at]) && at + 1 < length) ? 2 : 1;
                if (painter.TextWidth(font, text + lineStart, at - lineStart) >= bw - kBubbleMargin)
                {
                    painter.SetModulateColor(word.colour);
                    painter.DrawText(font, {tx, ty}, text + lineStart, at - lineStart);
                    ty += h + 2;
                    lineStart = at;
                }
            }
            if (lineStart < length)
            {
                painter.SetModulateColor(word.colour);
                painter.DrawText(font, {tx, ty}, text + lineStart, length - lineStart);
            }
        }
        if (word.life <= 0)
        {
            m_words.erase(m_words.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
}

void CPlayScreenMessages::DrawBubbleFrame(IScreenMessagePainter& painter, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    if (painter.FramePieceCount() < kFramePieces)
        return;
    CRectI r[kFramePieces];
    for (RHXu32 i = 0; i < kFramePieces; ++i)
        r[i] = painter.FramePiece(i);
    auto pw = [&](int i) { return r[i].extent.x; };
    auto ph = [&](int i) { return r[i].extent.y; };
    painter.ClearModulateColor();

    painter.DrawFramePiece({x, y}, r[0]);
    painter.DrawFramePiece({x + w - pw(2), y}, r[2]);
    painter.DrawFramePiece({x, y + h - ph(6)}, r[6]);
    painter.DrawFramePiece({x + w - pw(10), y + h - ph(10)}, r[10]);

    painter.DrawFramePieceStretched({{x + pw(2), y}, {w - pw(2) - pw(0), ph(1)}}, r[1]);

    // The bottom edge: the left run, the tail, then the right run, which takes the odd pixel so
    // that the edge is filled exactly.
    const RHXi32 bottom = w - pw(10) - pw(6);
    const RHXi32 half = bottom / 2;
    const RHXi32 bottomY = y + h - ph(10);
    const RHXi32 leftRun = half - pw(8);
    painter.DrawFramePieceStretched({{x + pw(6), bottomY}, {leftRun, ph(7)}}, r[7]);
    painter.DrawFramePiece({x + pw(6) + leftRun, bottomY}, r[8]);
    painter.DrawFramePieceStretched({{x + pw(6) + leftRun + pw(8), bottomY}, {half + (bottom & 1), ph(9)}}, r[9]);

    const RHXi32 sideHeight = h - ph(10) - ph(2);
    painter.DrawFramePieceStretched({{x, y + ph(2)}, {pw(3), sideHeight}}, r[3]);
    painter.DrawFramePieceStretched({{x + w - pw(5), y + ph(2)}, {pw(5), sideHeight}}, r[5]);

    CRectI centre = r[4];
    centre.point.x += 1;
    centre.point.y += 1;
    centre.extent.x -= 2;
    centre.extent.y -= 2;
    painter.DrawFramePieceStretched({{x + pw(3), y + ph(1)}, {w - pw(5) - pw(3), h - ph(7) - ph(1)}}, centre);
}

void CPlayScreenMessages::Clear()
{
    for (std::deque<BandMessage>& queue : m_bands)
        queue.clear();
    m_words.clear();
}
