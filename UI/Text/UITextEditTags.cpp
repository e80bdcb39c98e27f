// The text edit's tags: item links and emote codes read from the text, the tag list rebuilt after
// every edit, caret steps over whole links and emotes, widths and drawing through the tags.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"

UITextEditHooks TextEditHooks;

namespace
{
// The item name is formatted into this many bytes with its brackets.
constexpr size_t kItemTextSize = 64;

// The byte length of the character at a position of a text of length bytes.
RHXi32 CharBytes(const std::string& text, RHXi32 at)
{
    return IsGbkLeadByte(static_cast<RHXu8>(text[static_cast<size_t>(at)])) && at + 1 < static_cast<RHXi32>(text.size())
               ? 2
               : 1;
}

// The start of the character that contains a byte offset.
RHXi32 CharStartContaining(const std::string& text, RHXi32 offset)
{
    RHXi32 i = 0;
    while (i < static_cast<RHXi32>(text.size()))
    {
        const RHXi32 next = i + CharBytes(text, i);
        if (offset < next)
            return i;
        i = next;
    }
    return i;
}

// The start of the last character that begins before a byte offset (0 at the start).
RHXi32 LastCharStartBefore(const std::string& text, RHXi32 offset)
{
    RHXi32 i = 0, last = 0;
    while (i < offset && i < static_cast<RHXi32>(text.size()))
    {
        last = i;
        i += CharBytes(text, i);
    }
    return last;
}

} // namespace

// ---- The tag list ----

void CUITextEdit::BuildEmoteTable()
{
    m_emotes.clear();
    // The longer codes first, so that "#50" is found before "#5".
    for (RHXi32 n = static_cast<RHXi32>(kEmoteCount); n >= 1; --n)
    {
        char code[16];
        std::snprintf(code, sizeof code, "#%d", n);
        m_emotes.emplace_back(code, n - 1);
    }
}

void CUITextEdit::ClearTags()
{
    m_tags.clear();
}

void CUITextEdit::RebuildTags()
{
    ClearTags();
    // Only an edit with HasEmote shows its text through tags.
    if (!m_hasEmote)
        return;
    const std::string text = m_display;
    const RHXi32 length = static_cast<RHXi32>(text.size());
    RHXi32 consumed = 0;
    auto plain = [&](RHXi32 end)
    {
        if (end <= consumed)
            return;
        auto tag = std::make_unique<StringTag>(
            text.substr(static_cast<size_t>(consumed), static_cast<size_t>(end - consumed)), consumed);
        tag->SplitByEmotes(*this);
        m_tags.push_back(std::move(tag));
    };
    for (size_t brace = text.find('{'); brace != std::string::npos; brace = text.find('{', brace + 1))
    {
        ItemLinkReading link;
        TextEditItemInfo info;
        if (!ReadItemLink(text.c_str(), length, static_cast<RHXi32>(brace), link) || !TextEditHooks.findItem ||
            !TextEditHooks.findItem(link.id, link.attributes, info))
            continue;
        plain(static_cast<RHXi32>(brace));
        auto tag = std::make_unique<ItemTag>();
        tag->kind = Tag::KindItem;
        tag->start = static_cast<RHXi32>(brace);
        char shown[kItemTextSize];
        std::snprintf(shown, sizeof shown, "[%s]", info.hasTemplate ? info.name.c_str() : "");
        tag->text = shown;
        tag->width = TextWidth(tag->text.c_str(), static_cast<RHXu32>(tag->text.size()));
        tag->color = ItemTagColor(info);
        tag->length = link.length;
        m_tags.push_back(std::move(tag));
        consumed = static_cast<RHXi32>(brace) + link.length;
        brace = static_cast<size_t>(consumed - 1);
    }
    plain(length);
    // An edit next to an emote code or a link can leave the caret inside one (typing "#" before
    // "1x" makes "#1" an emote around it), where no tag would move it: it goes to the tag's end.
    if (!m_tags.empty() && m_caret > 0 && m_caret < length && CharLeft(m_caret) == m_caret &&
        CharRight(m_caret) == m_caret)
        for (const auto& tag : m_tags)
            if (tag->SnapCaret(m_caret))
                break;
}

RHXi32 CUITextEdit::SumWidthBefore(RHXi32 position) const
{
    RHXi32 sum = 0;
    for (const auto& tag : m_tags)
        tag->AddWidthBefore(position, sum, *this);
    return sum;
}

std::string CUITextEdit::DescribeTags() const
{
    std::string out;
    for (const auto& tag : m_tags)
        tag->Describe(out);
    return out;
}

void CUITextEdit::Tag::Describe(std::string& out) const
{
    if (!out.empty())
        out += ' ';
    out += std::to_string(kind) + ":" + std::to_string(start) + ":" + std::to_string(length);
}

// ---- String tags ----

void CUITextEdit::StringTag::SplitByEmotes(const CUITextEdit& edit)
{
    const std::pair<std::string, RHXi32>* code = nullptr;
    for (const auto& emote : edit.m_emotes)
        if (text.find(emote.first) != std::string::npos)
        {
            code = &emote;
            break;
        }
    if (!code)
    {
        length = static_cast<RHXi32>(text.size());
        width = edit.TextWidth(text.c_str(), static_cast<RHXu32>(text.size()));
        return;
    }
    const RHXi32 n = code->second + 1;
    const size_t codeLength = code->first.size();
    size_t from = 0;
    for (size_t at = text.find(code->first); at != std::string::npos; at = text.find(code->first, from))
    {
        if (at > from)
        {
            auto before = std::make_unique<StringTag>(text.substr(from, at - from), start + static_cast<RHXi32>(from));
            before->SplitByEmotes(edit);
            children.push_back(std::move(before));
        }
        auto image = std::make_unique<ImageTag>();
        image->kind = KindImage;
        image->emote = n;
        image->start = start + static_cast<RHXi32>(at);
        image->length = n < 10 ? 2 : 3;
        CRectI piece;
        image->width = edit.EmotePiece(n - 1, piece) ? piece.extent.x : 0;
        children.push_back(std::move(image));
        from = at + codeLength;
    }
    if (from < text.size())
    {
        auto rest = std::make_unique<StringTag>(text.substr(from), start + static_cast<RHXi32>(from));
        rest->SplitByEmotes(edit);
        children.push_back(std::move(rest));
    }
}

void CUITextEdit::StringTag::Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const
{
    if (!children.empty())
    {
        for (const auto& child : children)
            child->Draw(pen, origin, edit);
        return;
    }
    if (CGraphicFont* font = edit.GetFont())
    {
        CPoint2I at{pen.x + origin.x, pen.y + origin.y};
        GSurface::drawTextN(font, at, text.c_str(), static_cast<RHXu32>(text.size()));
    }
    pen.x += width;
}

RHXi32 CUITextEdit::StringTag::CaretLeftOver(RHXi32& caret) const
{
    if (!children.empty())
    {
        for (const auto& child : children)
            if (RHXi32 handled = child->CaretLeftOver(caret))
                return handled;
        return 0;
    }
    if (start < caret && caret <= start + length)
    {
        caret = start + LastCharStartBefore(text, caret - start);
        return KindString;
    }
    return 0;
}

RHXi32 CUITextEdit::StringTag::CaretRightOver(RHXi32& caret) const
{
    if (!children.empty())
    {
        for (const auto& child : children)
            if (RHXi32 handled = child->CaretRightOver(caret))
                return handled;
        return 0;
    }
    if (start <= caret && caret < start + length)
    {
        caret += CharBytes(text, caret - start);
        return KindString;
    }
    return 0;
}

RHXi32 CUITextEdit::StringTag::SnapCaret(RHXi32& caret) const
{
    if (!children.empty())
    {
        for (const auto& child : children)
            if (RHXi32 handled = child->SnapCaret(caret))
                return handled;
        return 0;
    }
    if (start <= caret && caret < start + length)
    {
        caret = start + CharStartContaining(text, caret - start);
        return KindString;
    }
    return 0;
}

void CUITextEdit::StringTag::AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit& edit) const
{
    if (!children.empty())
    {
        for (const auto& child : children)
            child->AddWidthBefore(position, sum, edit);
        return;
    }
    if (start < position && position <= start + length)
        sum += edit.TextWidth(text.c_str(), static_cast<RHXu32>(position - start));
    else if (start + length < position)
        sum += width;
}

void CUITextEdit::StringTag::Describe(std::string& out) const
{
    if (children.empty())
    {
        Tag::Describe(out);
        return;
    }
    for (const auto& child : children)
        child->Describe(out);
}

// ---- Item tags ----

void CUITextEdit::ItemTag::Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const
{
    if (CGraphicFont* font = edit.GetFont())
    {
        const CColorF previous = GSurface::getModulateColor();
        GSurface::setModulateColor(ToColorF(color));
        CPoint2I at{pen.x + origin.x, pen.y + origin.y};
        GSurface::drawTextN(font, at, text.c_str(), static_cast<RHXu32>(text.size()));
        GSurface::setModulateColor(previous);
    }
    pen.x += width;
}

RHXi32 CUITextEdit::ItemTag::CaretLeftOver(RHXi32& caret) const
{
    if (caret != start + length)
        return 0;
    caret = start;
    return KindItem;
}

RHXi32 CUITextEdit::ItemTag::CaretRightOver(RHXi32& caret) const
{
    if (caret != start)
        return 0;
    caret = start + length;
    return KindItem;
}

RHXi32 CUITextEdit::ItemTag::SnapCaret(RHXi32& caret) const
{
    if (caret < start || caret > start + length)
        return 0;
    caret = start + length;
    return KindItem;
}

void CUITextEdit::ItemTag::AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit&) const
{
    if (position >= start + length)
        sum += width;
}

// ---- Image tags ----

void CUITextEdit::ImageTag::Draw(CPoint2I& pen, const CPoint2I& origin, CUITextEdit& edit) const
{
    CRectI piece;
    CUIStyle* profile = edit.GetProfile();
    if (profile && edit.EmotePiece(emote - 1, piece))
    {
        const CColorF previous = GSurface::getModulateColor();
        GSurface::clearModulateColor();
        GSurface::drawBitmapSR(profile->GetBitmapTexture(), {pen.x + origin.x, pen.y + origin.y}, piece);
        GSurface::setModulateColor(previous);
    }
    pen.x += width;
}

RHXi32 CUITextEdit::ImageTag::CaretLeftOver(RHXi32& caret) const
{
    if (caret != start + length)
        return 0;
    caret = start;
    return KindImage;
}

RHXi32 CUITextEdit::ImageTag::CaretRightOver(RHXi32& caret) const
{
    if (caret != start)
        return 0;
    caret = start + length;
    return KindImage;
}

RHXi32 CUITextEdit::ImageTag::SnapCaret(RHXi32& caret) const
{
    if (caret < start || caret >= start + length)
        return 0;
    caret = start + length;
    return KindImage;
}

void CUITextEdit::ImageTag::AddWidthBefore(RHXi32 position, RHXi32& sum, const CUITextEdit&) const
{
    if (position >= start + length)
        sum += width;
}

// ---- Drawing through the tags ----

void CUITextEdit::DrawTaggedText(const CRectI& R, bool focused)
{
    if (m_tags.empty())
    {
        DrawEditText(R, focused);
        return;
    }
    CGraphicFont* font = GetFont();
    const CColorI color = TextColor();
    const RHXi32 headWidth = TextWidth(m_head, static_cast<RHXu32>(m_headLength));
    // Every tag lies before a position past the end: the sum is the width of all of them.
    const RHXi32 fullWidth = headWidth + SumWidthBefore(GetTextLength() + 1);
    if (!m_originSet || fullWidth < R.extent.x)
    {
        m_originX = R.point.x + 3;
        m_originSet = true;
    }
    const RHXi32 compositionWidth = focused ? CompositionWidth() : 0;
    RHXi32 caretX = 0;
    if (focused)
        caretX = PlaceCaret(R, headWidth + SumWidthBefore(m_caret) + compositionWidth);
    else if (m_originX < R.point.x)
        m_originX = R.point.x + 3;

    if (font)
        if (const CUIStyle* profile = GetProfile())
            m_baselineY =
                R.point.y + (R.extent.y - static_cast<RHXi32>(font->getHeight())) / 2 + profile->m_textOffset.y;
    const CPoint2I origin{m_originX, R.point.y};
    CPoint2I pen{1, 2};
    const CColorF textColor = ToColorF(color);
    GSurface::setModulateColor(textColor);
    if (m_headLength > 0 && font)
    {
        CPoint2I at{pen.x + origin.x, pen.y + origin.y};
        GSurface::drawTextN(font, at, m_head, static_cast<RHXu32>(m_headLength));
    }
    pen.x += headWidth;
    for (const auto& tag : m_tags)
    {
        GSurface::setModulateColor(textColor);
        tag->Draw(pen, origin, *this);
    }
    if (HasSelection())
    {
        const RHXi32 x0 = m_originX + headWidth + SumWidthBefore(m_selectionStart);
        const RHXi32 x1 = m_originX + headWidth + SumWidthBefore(m_selectionEnd);
        if (CUIStyle* profile = GetProfile())
            GSurface::drawRectFillCorners({x0, R.point.y - 2}, {x1, R.point.y + R.extent.y + 4},
                                          profile->m_fillColorHL);
    }
    if (focused)
        DrawCaretAndComposition(R, caretX, m_originX + headWidth + SumWidthBefore(m_caret), color);
}
