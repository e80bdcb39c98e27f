// The caption bar: the drag by its grip, forwarding presses beyond it, and its three pieces.
#include "UI/Controls/UIHorizBar.h"

#include <algorithm>

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIHorizBar> CUIHorizBar::sClassRecord("CUIHorizBar");

namespace
{
constexpr RHXu32 kBarPieces = 3;
}

CUIHorizBar::CUIHorizBar()
{
    m_extent = {100, 200};
    m_active = true;
}

CClassBase* CUIHorizBar::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIHorizBar::InitPersistFields()
{
    CUIText::InitPersistFields();
    CClassBase::AddField("CanMove", TypeBool, OBJECT_FIELD_OFFSET(CUIHorizBar, m_canMove));
}

void CUIHorizBar::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIHorizBar");
}

bool CUIHorizBar::OnWakeUp()
{
    if (!CUIText::OnWakeUp())
        return false;
    CUIStyle* profile = GetProfile();
    if (profile)
    {
        AcquireProfileResources();
        if (profile->BuildBitmapArrayRects() >= 1)
            m_gripWidth = profile->GetBitmapRect(0).extent.x;
    }
    return true;
}

void CUIHorizBar::OnMouseDown(const UIEvent& event)
{
    InvalidateSelf();
    m_dragStartPoint = event.point;
    FocusSelf();
    const CPoint2I local = GlobalToLocal(event.point);
    if (static_cast<RHXu32>(local.x) < static_cast<RHXu32>(m_gripWidth))
    {
        m_dragStartPosition = m_position;
        m_dragStartExtent = m_extent;
        m_dragging = true;
        CaptureMouse();
        return;
    }
    m_dragging = false;
    CUIControlBase* hit = FindControlAt(local, -1);
    if (hit && hit != this)
        hit->OnMouseDown(event);
}

void CUIHorizBar::OnMouseDragged(const UIEvent& event)
{
    CUIControlBase* parent = GetParentControl();
    CUICanvasHost* canvas = GetCanvas();
    if (!m_dragging || !parent || !canvas)
        return;
    const CPoint2I& room = parent->GetExtent();
    RHXi32 x = m_dragStartPosition.x + (event.point.x - m_dragStartPoint.x);
    RHXi32 y = m_dragStartPosition.y + (event.point.y - m_dragStartPoint.y);
    x = std::clamp(x, 0, std::max(0, room.x - m_extent.x));
    y = std::clamp(y, 0, std::max(0, room.y - m_extent.y));
    CRectI old;
    old.point = LocalToGlobal({0, 0});
    old.extent = m_extent;
    canvas->AddDirtyRect(old);
    SetBounds({x, y}, m_extent);
}

void CUIHorizBar::OnMouseUp(const UIEvent&)
{
    ReleaseMouse();
    m_dragging = false;
}

bool CUIHorizBar::OnKeyDown(const UIEvent& event)
{
    if (m_visible && m_active && m_awake)
        return CUIControlBase::OnKeyDown(event);
    return true;
}

void CUIHorizBar::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    AcquireProfileResources();
    if (!GetTextFont())
        TakeProfileFont();
    GSurface::clearModulateColor();
    if (profile->BuildBitmapArrayRects() >= kBarPieces)
    {
        const CTextureRef& texture = profile->GetBitmapTexture();
        const CRectI& left = profile->GetBitmapRect(0);
        const CRectI& right = profile->GetBitmapRect(2);
        CRectI middle = profile->GetBitmapRect(1);
        CRectI dst;
        dst.Set(offset.x, offset.y, left.extent.x, left.extent.y);
        GSurface::drawBitmapStretchSR(texture, dst, left);
        dst.Set(offset.x + m_extent.x - right.extent.x, offset.y, right.extent.x, right.extent.y);
        GSurface::drawBitmapStretchSR(texture, dst, right);
        // One pixel off both ends of the middle piece keeps its separator colour out of the stretch.
        middle.point.x += 1;
        middle.extent.x -= 2;
        dst.Set(offset.x + left.extent.x, offset.y, m_extent.x - right.extent.x - left.extent.x, left.extent.y);
        if (middle.extent.x > 0 && dst.extent.x > 0)
            GSurface::drawBitmapStretchSR(texture, dst, middle);
    }
    if (CGraphicFont* font = GetTextFont())
    {
        GSurface::setModulateColor(ToColorF(profile->m_fontColor));
        CPoint2I at{offset.x + profile->m_textOffset.x, offset.y + profile->m_textOffset.y};
        GSurface::drawText(font, at, m_display);
        GSurface::clearModulateColor();
    }
    RenderChildren(offset, updateRect);
}
