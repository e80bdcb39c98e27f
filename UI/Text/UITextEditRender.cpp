// The text edit's drawing: the nine-piece frame, the text with its head, selection, caret and the
// input method's composition, and the placement of the candidate window.
#include <algorithm>
#include <cstring>
#include <string>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/ImeManager.h"
#include "UI/Core/UIStyle.h"
#include "UI/Text/UITextEdit.h"
#include "UI/Lists/UITextList.h"

namespace
{
// A frame bitmap needs nine pieces; an emote profile one piece per emote.
constexpr RHXu32 kFramePieces = 9;
} // namespace

const char* CUITextEdit::CompositionText()
{
    const char* text = CImeManager::Get()->GetCompositionText();
    return text && *text ? text : nullptr;
}

RHXi32 CUITextEdit::CompositionWidth() const
{
    const char* text = CompositionText();
    return text ? TextWidth(text, static_cast<RHXu32>(std::strlen(text))) : 0;
}

void CUITextEdit::CutFrame()
{
    CUIStyle* profile = GetProfile();
    m_drawsNothing = false;
    if (!profile || !profile->m_bitmap || !*profile->m_bitmap)
        return;
    const RHXu32 pieces = profile->BuildBitmapArrayRects();
    if (m_hasEmote)
    {
        if (pieces < kEmoteCount)
            m_hasEmote = false;
        return;
    }
    m_drawsNothing = pieces < kFramePieces;
}

void CUITextEdit::OnRender(const CPoint2I& offset, const CRectI&)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!m_framed)
    {
        AcquireProfileResources();
        TakeFont();
        CutFrame();
        if (!m_hasEmote)
            ClearTags();
        m_framed = true;
    }
    // Hiding gave the profile's resources back: the frame bitmap is needed again.
    if (!IsProfileAcquired())
        AcquireProfileResources();
    // A script that declared the profile's name again with another bitmap: take the new look.
    CUIStyle* named = nullptr;
    if (profile->GetName() && CUIStyle::Find(profile->GetName(), named) && named != profile &&
        named->m_bitmap != profile->m_bitmap)
    {
        profile->SyncFromNamedProfile();
        ReleaseProfileResources();
        AcquireProfileResources();
        CutFrame();
    }
    if (m_drawsNothing)
        return;

    CRectI inner;
    inner.point = offset;
    inner.extent = m_extent;
    const bool bitmapFrame = !profile->GetBitmapTexture().isNull() && profile->GetBitmapRectCount() >= kFramePieces;
    if (profile->m_border != 0)
    {
        if (bitmapFrame)
        {
            const CTextureRef& texture = profile->GetBitmapTexture();
            CRectI P[kFramePieces];
            for (RHXu32 i = 0; i < kFramePieces; ++i)
                P[i] = profile->GetBitmapRect(i);
            const RHXi32 x = offset.x, y = offset.y, w = m_extent.x, h = m_extent.y;
            GSurface::clearModulateColor();
            GSurface::drawBitmapSR(texture, {x, y}, P[0]);
            GSurface::drawBitmapSR(texture, {x + w - P[2].extent.x, y}, P[2]);
            GSurface::drawBitmapSR(texture, {x, y + h - P[6].extent.y}, P[6]);
            GSurface::drawBitmapSR(texture, {x + w - P[8].extent.x, y + h - P[8].extent.y}, P[8]);
            auto narrowX = [](CRectI r)
            {
                r.point.x += 1;
                r.extent.x -= 2;
                return r;
            };
            auto narrowY = [](CRectI r)
            {
                r.point.y += 1;
                r.extent.y -= 2;
                return r;
            };
            CRectI dst;
            dst.Set(x + P[0].extent.x, y, w - P[0].extent.x - P[2].extent.x, P[1].extent.y);
            GSurface::drawBitmapStretchSR(texture, dst, narrowX(P[1]));
            dst.Set(x + P[6].extent.x, y + h - P[7].extent.y, w - P[6].extent.x - P[8].extent.x, P[7].extent.y);
            GSurface::drawBitmapStretchSR(texture, dst, narrowX(P[7]));
            dst.Set(x, y + P[0].extent.y, P[3].extent.x, h - P[0].extent.y - P[6].extent.y);
            GSurface::drawBitmapStretchSR(texture, dst, narrowY(P[3]));
            dst.Set(x + w - P[5].extent.x, y + P[2].extent.y, P[5].extent.x, h - P[2].extent.y - P[8].extent.y);
            GSurface::drawBitmapStretchSR(texture, dst, narrowY(P[5]));
            inner.Set(x + P[0].extent.x, y + P[0].extent.y, w - P[0].extent.x - P[8].extent.x,
                      h - P[0].extent.y - P[8].extent.y);
        }
        else
        {
            GSurface::drawRect(inner, profile->m_borderColor);
            inner.Set(inner.point.x + 1, inner.point.y + 1, inner.extent.x - 2, inner.extent.y - 2);
        }
    }
    if (profile->m_opaque)
        GSurface::drawRectFill(inner, profile->m_fillColor);
    CRectI textRect;
    textRect.Set(offset.x + 2, offset.y - 2, m_extent.x - 4, m_extent.y);
    const bool focused = IsFirstResponder();
    if (m_hasEmote)
        DrawTaggedText(textRect, focused);
    else
        DrawEditText(textRect, focused);
    GSurface::clearModulateColor();
}

RHXi32 CUITextEdit::PlaceCaret(const CRectI& R, RHXi32 offset)
{
    RHXi32 caretX = offset < R.extent.x ? m_originX + offset : R.point.x + R.extent.x + 4;
    if (caretX < R.point.x)
    {
        caretX = R.point.x + 3;
        m_originX = R.point.x - offset + 3;
    }
    else if (caretX >= R.point.x + R.extent.x)
    {
        caretX = R.point.x + m_extent.x - 4;
        m_originX = R.point.x + R.extent.x - offset;
    }
    return caretX;
}

void CUITextEdit::DrawEditText(const CRectI& R, bool focused)
{
    CGraphicFont* font = GetFont();
    CUIStyle* profile = GetProfile();
    if (!font || !profile)
        return;
    const std::string shown = ShownString();
    const RHXi32 shownLength = static_cast<RHXi32>(shown.size());
    const CColorI color = TextColor();
    const RHXi32 fontHeight = static_cast<RHXi32>(font->getHeight());
    m_baselineY = R.point.y + (R.extent.y - fontHeight) / 2 + profile->m_textOffset.y;
    const RHXi32 shownWidth = font->getTextWidthN(shown.c_str(), static_cast<RHXu32>(shownLength));
    if (!m_originSet || shownWidth < R.extent.x)
    {
        m_originX = R.point.x + 3;
        m_originSet = true;
    }
    RHXi32 caretX = 0;
    const RHXi32 compositionWidth = focused ? CompositionWidth() : 0;
    if (!focused)
    {
        if (m_originX < R.point.x)
            m_originX = R.point.x + 3;
        ClearSelection();
    }
    else
    {
        const RHXi32 before = std::min(m_headLength + m_caret, shownLength);
        caretX = PlaceCaret(R, font->getTextWidthN(shown.c_str(), static_cast<RHXu32>(before)) + compositionWidth);
    }
    if (m_selectionEnd > GetTextLength() || (HasSelection() && m_selectionEnd < m_selectionStart))
        ClearSelection();

    const RHXi32 y = m_baselineY - 2;
    GSurface::setModulateColor(ToColorF(color));
    CPoint2I pen{m_originX, y};
    if (!HasSelection())
        GSurface::drawTextN(font, pen, shown.c_str(), static_cast<RHXu32>(shownLength));
    else
    {
        const RHXu32 a = static_cast<RHXu32>(m_headLength + m_selectionStart);
        const RHXu32 b = static_cast<RHXu32>(m_headLength + m_selectionEnd);
        GSurface::drawTextN(font, pen, shown.c_str(), a);
        const RHXi32 x0 = m_originX + font->getTextWidthN(shown.c_str(), a);
        const RHXi32 x1 = m_originX + font->getTextWidthN(shown.c_str(), b);
        CRectI fill;
        fill.Set(x0, y, x1 - x0, fontHeight);
        GSurface::drawRectFill(fill, profile->m_fillColorHL);
        GSurface::setModulateColor(ToColorF(profile->m_fontColorHL));
        pen = {x0, y};
        GSurface::drawTextN(font, pen, shown.c_str() + a, b - a);
        GSurface::setModulateColor(ToColorF(color));
        pen = {x1, y};
        GSurface::drawTextN(font, pen, shown.c_str() + b, static_cast<RHXu32>(shownLength) - b);
    }
    if (focused)
        DrawCaretAndComposition(R, caretX, caretX - compositionWidth, color);
}

void CUITextEdit::DrawCaretAndComposition(const CRectI& R, RHXi32 caretX, RHXi32 compositionX, const CColorI& color)
{
    CGraphicFont* font = GetFont();
    CUIStyle* profile = GetProfile();
    if (!font || !profile)
        return;
    const RHXi32 fontHeight = static_cast<RHXi32>(font->getHeight());
    if (const char* composition = CompositionText())
    {
        const RHXi32 width = CompositionWidth();
        CRectI fill;
        fill.Set(compositionX, m_baselineY - 2, width, fontHeight);
        GSurface::drawRectFill(fill, profile->m_fillColorHL);
        GSurface::setModulateColor(ToColorF(color));
        CPoint2I pen{compositionX, m_baselineY - 2};
        GSurface::drawText(font, pen, composition);
    }
    if (CImeManager::Get()->AreCandidatesOpen())
        PlaceCandidateWindow(R, caretX);
    else if (auto* window = AsControl(m_wndCandidate.object))
        if (window->IsVisible())
            window->ApplyVisible(false);
    if (!m_caretVisible)
        return;
    RHXi32 top = (R.extent.y - (fontHeight - 1)) / 2 + R.point.y;
    RHXi32 height = fontHeight - 1;
    if (fontHeight > R.extent.y)
    {
        top = R.point.y;
        height = R.extent.y;
    }
    GSurface::drawRectFillCorners({caretX, top}, {caretX + 2, top + height + 2}, color);
}

void CUITextEdit::PlaceCandidateWindow(const CRectI& R, RHXi32 caretX)
{
    CUIControlBase* window = AsControl(m_wndCandidate.object);
    auto* list = dynamic_cast<CUITextList*>(AsControl(m_imeCandidate.object));
    const CGraphicFont* font = GetFont();
    if (!window || !list || !font)
        return;
    const CImeManager* ime = CImeManager::Get();
    const RHXu32 pageSize = ime->GetCandidatePageSize();
    const RHXi32 listHeight = (static_cast<RHXi32>(font->getHeight()) + 3) * static_cast<RHXi32>(pageSize) + 10;
    // The composition cursor is a character count, added as pixels.
    const RHXi32 x = caretX + static_cast<RHXi32>(ime->GetCompositionCursor());
    const RHXi32 y = m_candidatePos ? R.point.y + R.extent.y + 8 : R.point.y - listHeight - 16;
    CPoint2I at{x - 5, y - 5};
    if (CUIControlBase* parent = window->GetParentControl())
        at = parent->GlobalToLocal(at);
    window->SetPositionRaw(at.x, at.y);
    list->SetPositionRaw(5, 5);
    list->ClearRows();
    const RHXu32 count = ime->GetCandidateCount();
    const RHXu32 first = ime->GetCandidateSelection();
    for (RHXu32 i = 0; i < pageSize && first + i < count; ++i)
    {
        // "1." to "9." and "0." for the tenth, then the candidate, the row cut to what it holds.
        const std::string row = std::to_string((i % 10 + 1) % 10) + "." + ime->GetCandidate(first + i);
        char cut[kCandidateRowBytes + 1];
        CopyGbkCut(cut, sizeof cut, row.c_str());
        list->AddOrInsertRow(static_cast<RHXi32>(i), cut, -1);
    }
    list->SetExtentRaw(list->GetExtent().x, listHeight);
    window->SetExtentRaw(list->GetExtent().x + 5, listHeight + 5);
    window->ApplyVisible(true);
    list->ApplyVisible(true);
    // Drawn on top of the main window's other children.
    CUIControlBase* main = AsControl(m_mainWindow.Get());
    if (m_imeAlone && main && main->IsMember(window))
        main->MoveBefore(window, nullptr);
}
