// The value slider (value, ticks, snapping, thumb, drawing) and the scrolling image.
#include "UI/Controls/UISlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Controls/UIImage.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUISlider> CUISlider::sClassRecord("CUISlider");
CUIClass<CUISliderImage> CUISliderImage::sClassRecord("CUISliderImage");

namespace
{
RHXf32 ScriptGetValue(CObjectBase* o, RHXi32, const char**)
{
    return static_cast<CUISlider*>(o)->GetValue();
}

void ScriptSetValue(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUISlider*>(o)->SetScriptValue(argv[2]);
}

void ScriptSetImage(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUISliderImage*>(o)->SetImage(argv[2]);
}

RHXi32 Truncated(RHXf32 v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<RHXi32>(std::clamp<RHXf64>(v, -2147483648.0, 2147483647.0));
}
} // namespace

// ---- CUISlider ----

CUISlider::CUISlider()
{
    m_active = true;
}

CClassBase* CUISlider::GetClassRecord() const
{
    return &sClassRecord;
}

void CUISlider::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUISlider;
    CClassBase::AddField("range", TypePoint2F, OBJECT_FIELD_OFFSET(C, m_range));
    CClassBase::AddField("ticks", TypeS32, OBJECT_FIELD_OFFSET(C, m_ticks));
    CClassBase::AddField("value", TypeF32, OBJECT_FIELD_OFFSET(C, m_value));
    CClassBase::AddField("ShowValue", TypeBool, OBJECT_FIELD_OFFSET(C, m_showValue));
}

void CUISlider::InitScriptMethods()
{
    Con::addFloatMethod("CUISlider", "GetValue", ScriptGetValue, "guiSliderCtrl.GetValue()", 2, 2);
    Con::addVoidMethod("CUISlider", "SetValue", ScriptSetValue, "guiSliderCtrl.SetValue(%value)", 3, 3);
}

RHXf32 CUISlider::ValueFromPoint(const CPoint2I& p) const
{
    const RHXf32 low = m_range.x, high = m_range.y;
    const RHXi32 w = m_extent.x, h = m_extent.y;
    RHXf32 fraction = 0.0f;
    if (w < h)
        fraction = h > 0 ? static_cast<RHXf32>(p.y) / static_cast<RHXf32>(h) : 0.0f;
    else if (w > kTrackInset)
        // A track of 10 pixels or less has no length: the fraction stays 0 (no NaN in $value).
        fraction = static_cast<RHXf32>(p.x - kTrackMargin) / static_cast<RHXf32>(w - kTrackInset);
    RHXf32 value = fraction * (high - low) + low;
    value = std::clamp(value, std::min(low, high), std::max(low, high));
    const RHXi32 ticks = std::max(m_ticks, 0);
    if (ticks != 0 && high != low)
    {
        const RHXf32 step = (high - low) / (static_cast<RHXf32>(ticks) + 1.0f);
        value = low + step * static_cast<RHXf32>(std::trunc((value - low) / step + 0.5f));
    }
    return value;
}

void CUISlider::SetValue(RHXf32 value, bool quiet)
{
    const RHXf32 low = m_range.x, high = m_range.y;
    if (!std::isfinite(value))
        value = low;
    m_value = std::clamp(value, std::min(low, high), std::max(low, high));
    const RHXi32 w = m_extent.x, h = m_extent.y;
    // An empty range puts the thumb at the start.
    const RHXf32 fraction = high != low ? (m_value - low) / (high - low) : 0.0f;
    if (w < h)
        m_thumb.Set((w - 18) / 2 - 10, Truncated(fraction * static_cast<RHXf32>(h)) - 4, kThumbHeight, kThumbWidth);
    else
        m_thumb.Set(Truncated(fraction * static_cast<RHXf32>(w - 18)) - 4, (m_showValue ? 10 : h / 2) - 10, kThumbWidth,
                    kThumbHeight);
    SetVariable("value");
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<RHXf64>(m_value));
    SetVariableValue(text);
    InvalidateSelf();
    if (!quiet)
        EvaluateAltCommand();
}

void CUISlider::EvaluateAltCommand()
{
    if (!*m_altCommand)
        return;
    DispatchGuard guard;
    Con::evaluate(m_altCommand);
}

void CUISlider::SetScriptValue(const char* value)
{
    SetValue(static_cast<RHXf32>(std::strtod(value ? value : "", nullptr)), false);
}

bool CUISlider::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetValue(m_value, true);
    return true;
}

void CUISlider::OnMouseDown(const UIEvent& event)
{
    if (!Usable())
        return;
    DispatchGuard guard;
    CaptureMouse();
    FocusSelf();
    m_pressed = true;
    SetValue(ValueFromPoint(GlobalToLocal(event.point)), false);
}

void CUISlider::OnMouseDragged(const UIEvent& event)
{
    if (!Usable())
        return;
    DispatchGuard guard;
    EvaluateAltCommand();
    if (!IsDeleted())
        SetValue(ValueFromPoint(GlobalToLocal(event.point)), false);
}

void CUISlider::OnMouseUp(const UIEvent&)
{
    if (!Usable())
        return;
    DispatchGuard guard;
    m_pressed = false;
    ReleaseMouse();
    RunScript(m_command);
}

void CUISlider::OnMouseEnter(const UIEvent& event)
{
    CUIControlBase::OnMouseEnter(event);
    InvalidateSelf();
    m_hover = true;
    if (IsMouseLocked())
        m_pressed = true;
}

void CUISlider::OnMouseLeave(const UIEvent& event)
{
    CUIControlBase::OnMouseLeave(event);
    InvalidateSelf();
    m_hover = false;
    if (IsMouseLocked())
        m_pressed = false;
}

void CUISlider::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!m_profileAcquired)
    {
        AcquireProfileResources();
        if (profile->BuildBitmapArrayRects() < kTrackPieces)
        {
            ReleaseProfileResources();
            return;
        }
    }
    CUIStyle* named = nullptr;
    if (profile->GetName() && CUIStyle::Find(profile->GetName(), named) && named != profile &&
        named->m_bitmap != profile->m_bitmap)
    {
        profile->SyncFromNamedProfile();
        profile->BuildBitmapArrayRects();
    }
    if (profile->GetBitmapRectCount() >= kTrackPieces)
    {
        const CTextureRef& texture = profile->GetBitmapTexture();
        const CRectI& left = profile->GetBitmapRect(0);
        const CRectI& middle = profile->GetBitmapRect(1);
        const CRectI& right = profile->GetBitmapRect(2);
        const RHXi32 w = m_extent.x;
        GSurface::clearModulateColor();
        GSurface::drawBitmapSR(texture, offset, left);
        GSurface::drawBitmapSR(texture, {offset.x + w - right.extent.x - 1, offset.y}, right);
        CRectI src = middle;
        src.point.x += 1;
        src.extent.x -= 2;
        CRectI dst;
        dst.Set(offset.x + left.extent.x, offset.y, w - right.extent.x - left.extent.x, middle.extent.y);
        GSurface::drawBitmapStretchSR(texture, dst, src);
        GSurface::drawBitmapSR(texture, {offset.x + kTrackMargin + m_thumb.point.x, offset.y + m_thumb.point.y},
                               profile->GetBitmapRect(m_hover ? 4 : 3));
    }
    CGraphicFont* font = profile->GetFont();
    if (m_showValue && font)
    {
        char text[20];
        std::snprintf(text, sizeof text, "%0.3f", static_cast<RHXf64>(m_value));
        const RHXi32 tw = font->getTextWidth(text);
        RHXi32 x = offset.x + kTrackMargin + m_thumb.point.x + m_thumb.extent.x / 2 - tw / 2;
        x = std::max(offset.x, std::min(x, offset.x + m_extent.x - tw));
        CPoint2I at{x, offset.y + m_thumb.point.y + m_thumb.extent.y - 2};
        GSurface::setModulateColor(ToColorF(profile->m_fontColor));
        GSurface::drawText(font, at, text, profile->m_fontColors, 8);
    }
    RenderChildren(offset, updateRect);
}

// ---- CUISliderImage ----

CUISliderImage::CUISliderImage()
{
    m_bitmapName = gStringTable->Intern("");
}

CUISliderImage::~CUISliderImage()
{
    m_texture.release();
}

CClassBase* CUISliderImage::GetClassRecord() const
{
    return &sClassRecord;
}

void CUISliderImage::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUISliderImage;
    CClassBase::AddField("bitmap", TypeFilename, OBJECT_FIELD_OFFSET(C, m_bitmapName));
    CClassBase::AddField("UpdateInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_updateInterval));
    CClassBase::AddField("SliderType", TypeS32, OBJECT_FIELD_OFFSET(C, m_sliderType));
    CClassBase::AddField("SliderStep", TypeS32, OBJECT_FIELD_OFFSET(C, m_sliderStep));
    CClassBase::AddField("DrawOriginalImageSize", TypeBool, OBJECT_FIELD_OFFSET(C, m_drawOriginalSize));
}

void CUISliderImage::InitScriptMethods()
{
    Con::addVoidMethod("CUISliderImage", "SetImage", ScriptSetImage, "guiBitmapCtrl.SetImage(blah)", 3, 3);
}

void CUISliderImage::SetImage(const char* name)
{
    UIImageDrawing::SetBitmap(name, m_bitmapName, m_texture);
    InvalidateSelf();
}

bool CUISliderImage::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    SetActiveFlag(true);
    m_lastStepTime = GetGameTimeMs();
    return true;
}

void CUISliderImage::OnSleep()
{
    m_texture.release();
    CUIControlBase::OnSleep();
}

void CUISliderImage::OnHide()
{
    m_texture.release();
    CUIControlBase::OnHide();
}

void CUISliderImage::StepOffset()
{
    const RHXu32 now = GetGameTimeMs();
    const RHXu32 t = now - m_lastStepTime + m_carried;
    // An interval of 0 or less steps every frame and carries nothing.
    const bool everyFrame = m_updateInterval <= 0;
    if (!everyFrame && t < static_cast<RHXu32>(m_updateInterval))
        return;
    const RHXi32 bw = m_texture.isNull() ? 0 : static_cast<RHXi32>(m_texture->bitmapWidth);
    const RHXi32 bh = m_texture.isNull() ? 0 : static_cast<RHXi32>(m_texture->bitmapHeight);
    auto advance = [&](RHXi32& v, RHXi32 size)
    {
        // In 64 bits: a script's step may be any 32-bit value.
        const RHXi64 next = RHXi64(v) + m_sliderStep;
        v = next + m_sliderStep >= size || next < 0 ? 0 : static_cast<RHXi32>(next);
    };
    switch (m_sliderType)
    {
    case Horizontal:
        advance(m_offset.x, bw);
        m_offset.y = 0;
        break;
    case Vertical:
        advance(m_offset.y, bh);
        m_offset.x = 0;
        break;
    default:
        m_offset = {0, 0};
        break;
    }
    m_carried = everyFrame ? 0 : t % static_cast<RHXu32>(m_updateInterval);
    m_lastStepTime = now;
}

void CUISliderImage::OnRender(const CPoint2I& o, const CRectI& updateRect)
{
    if (!m_profileAcquired)
    {
        AcquireProfileResources();
        SetImage(m_bitmapName);
    }
    if (m_texture.isNull() && *m_bitmapName)
        SetImage(m_bitmapName);
    StepOffset();
    if (!m_texture.isNull())
    {
        const RHXi32 bw = static_cast<RHXi32>(m_texture->bitmapWidth);
        const RHXi32 bh = static_cast<RHXi32>(m_texture->bitmapHeight);
        const RHXi32 ox = m_offset.x, oy = m_offset.y;
        GSurface::clearModulateColor();
        InvalidateSelf();
        CRectI part;
        part.Set(ox, oy, bw - ox, bh - oy);
        GSurface::drawBitmapSR(m_texture, o, part);
        if (bw > 0 && bh > 0 && (m_sliderType == Horizontal || m_sliderType == Vertical))
        {
            const RHXi64 columns = std::max<RHXi64>(0, (RHXi64(m_extent.x) + ox - bw) / bw + 1);
            const RHXi64 rows = std::max<RHXi64>(0, (RHXi64(m_extent.y) + oy - bh) / bh + 1);
            // Only copies that reach into the clip rectangle are drawn: a huge extent costs no
            // more than the screen.
            const CRectI clip = GSurface::getClipRect();
            const RHXi64 dx = m_sliderType == Horizontal ? bw : 0, dy = m_sliderType == Vertical ? bh : 0;
            const RHXi64 i0 = std::max<RHXi64>(0, (RHXi64(clip.point.x) - o.x + ox - dx) / bw - 1);
            const RHXi64 j0 = std::max<RHXi64>(0, (RHXi64(clip.point.y) - o.y + oy - dy) / bh - 1);
            const RHXi64 i1 = std::min(columns, (RHXi64(clip.point.x) + clip.extent.x - o.x + ox) / bw + 2);
            const RHXi64 j1 = std::min(rows, (RHXi64(clip.point.y) + clip.extent.y - o.y + oy) / bh + 2);
            for (RHXi64 i = i0; i < i1; ++i)
                for (RHXi64 j = j0; j < j1; ++j)
                {
                    const CPoint2I at{static_cast<RHXi32>(o.x + bw * i + dx - ox),
                                      static_cast<RHXi32>(o.y + bh * j + dy - oy)};
                    GSurface::drawBitmap(m_texture, at);
                }
        }
    }
    CUIStyle* profile = GetProfile();
    if (profile && (profile->m_border != 0 || m_texture.isNull()))
    {
        CRectI r;
        r.point = o;
        r.extent = m_extent;
        GSurface::drawRect(r, profile->m_borderColor);
    }
    RenderChildren(o, updateRect);
}

void CUISliderImage::OnMouseUp(const UIEvent&) {}

void CUISliderImage::OnMouseDown(const UIEvent& event)
{
    CUIControlBase::OnMouseDown(event);
    if (CUIControlBase* parent = GetParentControl())
        parent->OnMouseDown(event);
}

void CUISliderImage::OnMouseDragged(const UIEvent& event)
{
    if (CUIControlBase* parent = GetParentControl())
        parent->OnMouseDragged(event);
}
