// The help tip window: measuring the text, placing the tip, the delayed label and the drawing.
#include "UI/Menus/UIScreenTip.h"

#include <algorithm>
#include <cstring>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Clock.h"
#include "Platform/Display.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UITextLabel.h"

CUIClass<UIScreenTip> UIScreenTip::sClassRecord("UIScreenTip");

namespace
{
UIScreenTip* gCurrentTip = nullptr;
UIScreenTip::ShowTipHandler gHandler = nullptr;
UIScreenTip::TickSource gTickSource = nullptr;

RHXu32 Tick()
{
    return gTickSource ? gTickSource() : GetRealTimeMs();
}

// The control the id names, when it is still there.
CUIControlBase* ControlById(RHXi32 id)
{
    return id ? CUIControlBase::AsControl(LookupObjectById(id)) : nullptr;
}
} // namespace

UIScreenTip::UIScreenTip()
{
    gCurrentTip = this;
}

UIScreenTip::~UIScreenTip()
{
    if (gCurrentTip == this)
        gCurrentTip = nullptr;
}

CClassBase* UIScreenTip::GetClassRecord() const
{
    return &sClassRecord;
}

void UIScreenTip::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

void UIScreenTip::InitScriptMethods()
{
    CUIControlBase::RegisterScriptMethodsIn("UIScreenTip");
}

UIScreenTip* UIScreenTip::Current()
{
    return gCurrentTip;
}

void UIScreenTip::ShowTip(const CPoint2I& point, CUIControlBase* owner, const char* text)
{
    if (gHandler)
        gHandler(point, owner, text);
    else if (gCurrentTip)
        gCurrentTip->SetTip(point.x, point.y, owner, text);
}

void UIScreenTip::SetShowTipHandler(ShowTipHandler handler)
{
    gHandler = handler;
}

void UIScreenTip::SetTickSource(TickSource source)
{
    gTickSource = source;
}

// ---- Controls the tip works with ----

CUIControlBase* UIScreenTip::GetOwner() const
{
    // A registered owner is checked by its id; a deleted one no longer answers.
    if (m_ownerId)
        return ControlById(m_ownerId) == m_owner ? m_owner : nullptr;
    return m_owner;
}

CUITextLabel* UIScreenTip::FindLabel()
{
    CUITextLabel* label = dynamic_cast<CUITextLabel*>(ControlById(m_labelId));
    if (!label)
    {
        label = dynamic_cast<CUITextLabel*>(LookupObject(kLabelName));
        m_labelId = label ? label->GetId() : 0;
    }
    return label;
}

CUIControlBase* UIScreenTip::FindTopWindow()
{
    CUIControlBase* top = ControlById(m_topWindowId);
    if (!top)
    {
        top = CUIControlBase::AsControl(LookupObject(kTopWindowName));
        m_topWindowId = top ? top->GetId() : 0;
    }
    return top;
}

// ---- Feeding the tip ----

void UIScreenTip::SetTip(RHXi32 x, RHXi32 y, CUIControlBase* owner, const char* text)
{
    CUITextLabel* label = FindLabel();
    FindTopWindow();
    if (!text || !*text)
    {
        if (label)
            label->ApplyVisible(false);
        m_selfDrawn = false;
        m_owner = nullptr;
        m_ownerId = 0;
        return;
    }
    // The tip may be fed before its first draw: its font is needed for the layout now.
    if (!IsProfileAcquired())
        AcquireProfileResources();
    const std::size_t previousLength = m_tipText.size();
    m_tipText = text;
    if (owner && owner == GetOwner())
    {
        if (m_tipText.size() <= previousLength)
            return;
        m_pendingPoint = {x, y};
        LayoutTip(x, y);
        return;
    }
    m_pendingPoint = {x, y};
    LayoutTip(x, y);
    if (label)
        label->ApplyVisible(false);
    m_owner = owner;
    m_ownerId = owner ? owner->GetId() : 0;
}

void UIScreenTip::SetTipBackground(bool on)
{
    m_hasBackground = on;
}

void UIScreenTip::SetTipBackgroundColor(const CColorI& color)
{
    m_backgroundColor = color;
}

// ---- Measure and layout ----

void UIScreenTip::MeasureText(const char* text, RHXu32 length, RHXi32& lines, RHXi32& longest)
{
    lines = 0;
    longest = 0;
    auto segment = [&](RHXu32 bytes, bool endsLine)
    {
        const RHXi32 l = static_cast<RHXi32>(std::min<RHXu32>(bytes, 0x7FFFFFFF));
        if (l > longest && l > kMaxLineChars)
        {
            longest = kMaxLineChars;
            lines += 1 + l / kMaxLineChars;
        }
        else
        {
            longest = std::max(longest, l);
            if (endsLine)
                ++lines;
        }
    };
    RHXu32 start = 0;
    RHXu32 i = 0;
    while (i < length)
    {
        const char c = text[i];
        if (c == '<')
        {
            RHXu32 close = i + 1;
            while (close < length && text[close] != '>' && text[close] != '\n')
                ++close;
            if (close < length && text[close] == '>')
            {
                segment(i - start, false);
                i = close + 1;
                start = i;
                if (i == length)
                    ++lines; // a text that ends right after a tag
                continue;
            }
            // No ">" on this line: the "<" is measured as text and the scan moves on.
        }
        if (c == '\n')
        {
            const bool last = i + 1 == length;
            segment(i - start + (last ? 1 : 0), true);
            start = i + 1;
        }
        else if (i + 1 == length)
            segment(length - start, true);
        ++i;
    }
}

void UIScreenTip::LayoutTip(RHXi32 x, RHXi32 y)
{
    m_anchor = {x, y};
    CUIStyle* profile = GetProfile();
    CGraphicFont* font = profile ? profile->GetFont() : nullptr;
    if (!font)
        return;
    m_lineHeight = static_cast<RHXi32>(font->getHeight());
    const RHXu32 length = static_cast<RHXu32>(m_tipText.size());
    RHXi32 lines = 0, longest = 0;
    MeasureText(m_tipText.c_str(), length, lines, longest);

    // Widths measured past the end of the text are clamped to its length.
    auto widthOf = [&](RHXi32 bytes)
    { return font->getTextWidthN(m_tipText.c_str(), std::min<RHXu32>(static_cast<RHXu32>(bytes), length)); };
    RHXi32 width;
    if (longest < kMaxLineChars && lines <= 1)
    {
        m_selfDrawn = true;
        width = widthOf(longest + 1);
    }
    else
    {
        m_selfDrawn = false;
        width = lines > 1 && longest < kMaxLineChars ? widthOf(longest + 1) : widthOf(kMaxLineChars + 2);
    }

    RHXi32 clientWidth = 0, clientHeight = 0;
    Platform::GetWindowClientSize(clientWidth, clientHeight);
    CRectI r;
    if (y <= clientHeight / 2)
        r.point = {x + 40, y + 40};
    else
        r.point = {x + 10, y - 10 - lines * m_lineHeight};
    r.extent = {width + 15, lines * m_lineHeight + 8};
    CUITextLabel* label = m_selfDrawn ? nullptr : FindLabel();
    if (label)
        r.extent.y += label->GetTextHeight();

    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
    {
        const CPoint2I cp = canvas->GetPosition(), ce = canvas->GetExtent();
        const bool inside = r.point.x >= cp.x && r.point.y >= cp.y && r.point.x + r.extent.x <= cp.x + ce.x &&
                            r.point.y + r.extent.y <= cp.y + ce.y;
        if (!inside)
        {
            if (r.point.x < cp.x)
                r.point.x = cp.x + 1;
            if (r.point.y < cp.y)
                r.point.y = cp.y + 1;
            r.extent.x = std::min(r.extent.x, ce.x);
            r.extent.y = std::min(r.extent.y, ce.y);
            if (r.point.x + r.extent.x > cp.x + ce.x)
                r.point.x = m_anchor.x - r.extent.x - 5; // the tip goes to the left of the cursor
        }
    }
    r.point.x -= 5;
    r.point.y -= 5;
    r.extent.x += 5;
    r.extent.y += 5;

    if (m_selfDrawn)
    {
        m_backgroundRect.Set(r.point.x - 1, r.point.y - 1, r.extent.x + 3, r.extent.y + 3);
        SetRectRaw(r.point, r.extent);
    }
    else if (label)
    {
        // The label's sizing recomputes its rectangle from its initial geometry: that becomes the
        // tip's rectangle too, so a resize of its window keeps it at the tip.
        label->SetRectRaw(r.point, r.extent);
        label->SetInitPosition(r.point);
        label->SetInitExtent(r.extent);
    }
}

// ---- Each frame ----

void UIScreenTip::UpdateTip()
{
    m_currentTick = Tick();
    if (m_currentTick - m_lastUpdateTick < kShowDelay)
        return;
    CUITextLabel* label = FindLabel();
    if (label && GetOwner() && !m_tipText.empty())
    {
        label->AssignText(m_tipText.c_str(), static_cast<RHXu32>(m_tipText.size()));
        if (!label->IsVisible())
        {
            if (!m_selfDrawn)
            {
                label->ApplyVisible(true);
                LayoutTip(m_pendingPoint.x, m_pendingPoint.y);
                if (CUIControlBase* top = FindTopWindow())
                    top->MoveBefore(label, nullptr);
            }
            else
                label->ApplyVisible(false);
        }
    }
    m_lastUpdateTick = m_currentTick;
}

void UIScreenTip::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    UpdateTip();
    if (!m_selfDrawn)
        return;
    CUIControlBase::OnRender(offset, updateRect);
    if (m_hasBackground)
        GSurface::drawRectFill(m_backgroundRect, m_backgroundColor);
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    GSurface::setModulateColor(ToColorF(profile->m_fontColor));
    std::string shown = m_tipText;
    if (!shown.empty() && shown.back() == '\n')
        shown.pop_back();
    RenderJustifiedText(offset.x + 8, offset.y + 5, m_extent.x - 8, m_lineHeight, shown.c_str());
    GSurface::clearModulateColor();
}
