// The frame window: fields, the button layout, moving, resizing, maximising, minimising into
// slots and restoring, Ctrl+Tab between windows, focus that wraps inside the window, and drawing
// from the profile's pieces.
#include "UI/Controls/UIWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Core/UICanvasHost.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIWindow> CUIWindow::sClassRecord("CUIWindow");

namespace
{
// Profile pieces of the frame.
enum Piece : RHXu32
{
    PieceClose = 0,
    PieceMaximise = 3,
    PieceRestore = 6,
    PieceMinimise = 9,
    PieceTitleActive = 12,
    PieceTitleInactive = 15,
    PieceLeft = 18,
    PieceRight = 19,
    PieceBottomLeft = 20,
    PieceBottom = 21,
    PieceBottomRight = 22,
};
// The title bar middle whose height is the title bar's.
constexpr RHXu32 kTitleMiddle = PieceTitleActive + 2;
// The size of the buttons while the profile gives no pieces.
constexpr RHXi32 kDefaultButtonSize = 16;
constexpr RHXu8 kKeyTab = 2;
constexpr RHXu8 kControlBits = 0x0C;
// Buttons sit this far apart beyond their own width.
constexpr RHXi32 kButtonGap = 2;
// A parent must be this much taller than the title bar to take a minimised window.
constexpr RHXi32 kMinimiseHeightMargin = 3;
// Minimised windows keep this margin from the parent's left and bottom edges and between rows.
constexpr RHXi32 kSlotMargin = 2;

bool Inside(const CRectI& r, const CPoint2I& p)
{
    return p.x >= r.point.x && p.x < r.point.x + r.extent.x && p.y >= r.point.y && p.y < r.point.y + r.extent.y;
}

CUIWindow* AsWindow(CObjectBase* object)
{
    return dynamic_cast<CUIWindow*>(CUIControlBase::AsControl(object));
}
} // namespace

CUIWindow::CUIWindow()
{
    m_closeCommand = gStringTable->Intern("");
    m_extent = {100, 200};
    m_active = true;
}

CClassBase* CUIWindow::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIWindow::InitPersistFields()
{
    CUIText::InitPersistFields();
    using C = CUIWindow;
    CClassBase::AddField("resizeWidth", TypeBool, OBJECT_FIELD_OFFSET(C, m_resizeWidth));
    CClassBase::AddField("resizeHeight", TypeBool, OBJECT_FIELD_OFFSET(C, m_resizeHeight));
    CClassBase::AddField("canMove", TypeBool, OBJECT_FIELD_OFFSET(C, m_canMove));
    CClassBase::AddField("canClose", TypeBool, OBJECT_FIELD_OFFSET(C, m_canClose));
    CClassBase::AddField("canMinimize", TypeBool, OBJECT_FIELD_OFFSET(C, m_canMinimize));
    CClassBase::AddField("canMaximize", TypeBool, OBJECT_FIELD_OFFSET(C, m_canMaximize));
    CClassBase::AddField("minSize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_minSize));
    CClassBase::AddField("closeCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_closeCommand));
}

RHXi32 CUIWindow::SlotsPerRow(RHXi32 parentWidth)
{
    return std::max<RHXi32>(1, (parentWidth - kSlotMargin) / kSlotPitch);
}

// ---- Pieces and layout ----

RHXu32 CUIWindow::FramePieceCount() const
{
    CUIStyle* profile = GetProfile();
    const RHXu32 count = profile ? profile->GetBitmapRectCount() : 0;
    return count >= kFramePieces ? count : 0;
}

const CRectI& CUIWindow::Piece(RHXu32 index) const
{
    return GetProfile()->GetBitmapRect(index);
}

void CUIWindow::LayoutButtons()
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    RHXi32 w = kDefaultButtonSize, h = kDefaultButtonSize;
    if (FramePieceCount())
    {
        w = Piece(PieceClose).extent.x;
        h = Piece(PieceClose).extent.y;
    }
    const RHXi32 tx = profile->m_textOffset.x, ty = profile->m_textOffset.y;
    const RHXi32 step = w + kButtonGap;
    RHXi32 closeX, maximiseX, minimiseX;
    if (profile->m_justify == CUIStyle::JustifyLeft)
    {
        closeX = m_extent.x - tx - w;
        maximiseX = closeX - step;
        minimiseX = closeX - 2 * step;
    }
    else
    {
        closeX = tx;
        minimiseX = tx + step;
        maximiseX = tx + 2 * step;
    }
    // The buttons take piece 0's height as their width and its width as their height.
    m_closeRect.Set(closeX, ty, h, w);
    m_maximiseRect.Set(maximiseX, ty, h, w);
    m_minimiseRect.Set(minimiseX, ty, h, w);
}

bool CUIWindow::OnWakeUp()
{
    if (!CUIText::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile())
    {
        // The pieces need the bitmap: it is loaded while the profile is in use.
        profile->AcquireResources();
        profile->BuildBitmapArrayRects();
        profile->ReleaseResources();
    }
    if (FramePieceCount())
    {
        m_titleHeight = Piece(kTitleMiddle).extent.y;
        m_resizeZone = {m_titleHeight / 2, m_titleHeight / 2};
    }
    LayoutButtons();
    m_tabIndex = -1;
    CUIControlBase* parent = GetParentControl();
    if (parent && GetFirstResponder())
    {
        m_tabIndex = 0;
        for (RHXu32 i = 0; i < parent->Count(); ++i)
        {
            CUIControlBase* sibling = parent->ChildAt(i);
            if (sibling == this)
                break;
            if (AsWindow(sibling) && sibling->GetFirstResponder())
                ++m_tabIndex;
        }
    }
    return true;
}

void CUIWindow::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIText::SetBounds(position, extent);
    LayoutButtons();
}

// ---- Activation and focus ----

void CUIWindow::Activate()
{
    if (CUIControlBase* parent = GetParentControl())
        if (parent->Count() > 0 && parent->At(0) != this)
            parent->MoveBefore(this, parent->At(0));
    SetFirstResponder(GetFirstResponder());
}

CUIControlBase* CUIWindow::NextFocusable(CUIControlBase* current, bool reset)
{
    if (reset)
        ResetFocusSearch(true);
    if (!IsOrContains(current))
        return nullptr;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            if (CUIControlBase* answer = child->NextFocusable(current, false))
            {
                m_firstResponder = answer;
                return answer;
            }
    m_firstResponder = FirstFocusable();
    return m_firstResponder;
}

CUIControlBase* CUIWindow::PreviousFocusable(CUIControlBase* current, bool reset)
{
    if (reset)
        ResetFocusSearch(false);
    if (!IsOrContains(current))
        return nullptr;
    for (RHXu32 i = 0; i < Count(); ++i)
        if (CUIControlBase* child = ChildAt(i))
            if (CUIControlBase* answer = child->PreviousFocusable(current, false))
            {
                m_firstResponder = answer;
                return answer;
            }
    m_firstResponder = LastFocusable(true);
    return m_firstResponder;
}

CUIControlBase* CUIWindow::FindControlAt(const CPoint2I& point, RHXi32 layer)
{
    if (m_minimised)
        return this;
    return CUIText::FindControlAt(point, layer);
}

bool CUIWindow::OnKeyDown(const UIEvent& event)
{
    if (!IsVisible() || !IsActive() || !IsAwake())
        return true;
    CUIControlBase* parent = GetParentControl();
    if (event.keyCode == kKeyTab && (event.modifier & kControlBits) && parent)
    {
        CUIWindow* next = nullptr;
        CUIWindow* first = nullptr;
        for (RHXu32 i = 0; i < parent->Count(); ++i)
            if (CUIWindow* w = AsWindow(parent->At(i)))
            {
                if (!next && w->m_tabIndex == m_tabIndex + 1)
                    next = w;
                if (!first && w->m_tabIndex == 0)
                    first = w;
            }
        if (!next && first != this)
            next = first;
        if (next)
        {
            next->Activate();
            return true;
        }
    }
    return CUIControlBase::OnKeyDown(event);
}

// ---- Mouse ----

void CUIWindow::OnMouseDown(const UIEvent& event)
{
    InvalidateSelf();
    m_pressPosition = m_position;
    m_pressExtent = m_extent;
    m_closePressed = m_minimisePressed = m_maximisePressed = false;
    m_pressPoint = event.point;
    Activate();
    const CPoint2I local = GlobalToLocal(event.point);
    if (local.y < m_titleHeight)
    {
        if (Inside(m_closeRect, local))
            m_closePressed = m_canClose;
        else if (Inside(m_maximiseRect, local))
            m_maximisePressed = m_canMaximize;
        else if (Inside(m_minimiseRect, local))
            m_minimisePressed = m_canMinimize;
        else
        {
            m_moving = m_canMove;
            m_resizingWidth = m_resizingHeight = false;
        }
    }
    else
    {
        m_moving = false;
        m_resizingWidth = local.x > m_extent.x - m_resizeZone.x;
        m_resizingHeight = local.y > m_extent.y - m_resizeZone.y;
    }
    if (m_moving || m_resizingWidth || m_resizingHeight || m_closePressed || m_minimisePressed || m_maximisePressed)
    {
        CaptureMouse();
        return;
    }
    CUIControlBase* hit = FindControlAt(local, -1);
    if (hit && hit != this)
        hit->OnMouseDown(event);
}

void CUIWindow::OnMouseDragged(const UIEvent& event)
{
    CUICanvasHost* canvas = GetCanvas();
    CUIControlBase* parent = GetParentControl();
    if (!canvas || !parent)
        return;
    const RHXi32 dx = event.point.x - m_pressPoint.x, dy = event.point.y - m_pressPoint.y;
    const CPoint2I& area = parent->GetExtent();
    CPoint2I position = m_pressPosition, extent = m_pressExtent;
    if (m_moving)
    {
        position.x = std::max(0, std::min(area.x - m_pressExtent.x, m_pressPosition.x + dx));
        position.y = std::max(0, std::min(area.y - m_pressExtent.y, m_pressPosition.y + dy));
    }
    else if (m_resizingWidth || m_resizingHeight)
    {
        if (m_resizingWidth)
            extent.x = std::max(0, std::max(m_minSize.x, std::min(area.x, m_pressExtent.x + dx)));
        if (m_resizingHeight)
            extent.y = std::max(0, std::max(m_minSize.y, std::min(area.y, m_pressExtent.y + dy)));
    }
    else
        return;
    InvalidateSelf();
    SetBounds(position, extent);
}

void CUIWindow::Restore()
{
    CUIControlBase* parent = GetParentControl();
    if (!parent)
        return;
    const CPoint2I& area = parent->GetExtent();
    const RHXi32 x = std::max(0, std::min(m_restorePosition.x, area.x - m_restoreExtent.x));
    const RHXi32 y = std::max(0, std::min(m_restorePosition.y, area.y - m_restoreExtent.y));
    SetBounds({x, y}, m_restoreExtent);
}

void CUIWindow::Maximise()
{
    if (m_maximised)
    {
        Restore();
        m_maximised = false;
        return;
    }
    if (m_minimised)
        m_minimised = false;
    else
    {
        m_restorePosition = m_position;
        m_restoreExtent = m_extent;
    }
    SetBounds({0, 0}, GetParentControl()->GetExtent());
    m_maximised = true;
}

void CUIWindow::Minimise()
{
    if (m_minimised)
    {
        Restore();
        m_minimised = false;
        return;
    }
    CUIControlBase* parent = GetParentControl();
    const CPoint2I area = parent->GetExtent();
    if (area.x < kMinParentWidth || area.y < m_titleHeight + kMinimiseHeightMargin)
        return;
    if (m_maximised)
        m_maximised = false;
    else
    {
        m_restorePosition = m_position;
        m_restoreExtent = m_extent;
    }
    RHXu32 taken = 0;
    for (RHXu32 i = 0; i < parent->Count() && i < kMaxSlots; ++i)
    {
        CUIWindow* w = AsWindow(parent->At(i));
        if (w && w != this && w->m_minimised && w->IsVisible() && w->m_minimisedSlot >= 0 &&
            w->m_minimisedSlot < static_cast<RHXi32>(kMaxSlots))
            taken |= 1u << w->m_minimisedSlot;
    }
    RHXi32 slot = 0;
    while (slot < static_cast<RHXi32>(kMaxSlots) && (taken & (1u << slot)))
        ++slot;
    const RHXi32 perRow = SlotsPerRow(area.x);
    const CPoint2I position{(slot % perRow) * kSlotPitch + kSlotMargin,
                            area.y - (m_titleHeight + kSlotMargin) * (slot / perRow + 1) - kSlotMargin};
    SetBounds(position, {kMinimisedWidth, m_titleHeight});
    m_minimisedSlot = slot;
    m_minimised = true;
}

void CUIWindow::OnMouseUp(const UIEvent& event)
{
    ReleaseMouse();
    m_moving = m_resizingWidth = m_resizingHeight = false;
    if (!GetParentControl())
        return;
    const CPoint2I local = GlobalToLocal(event.point);
    if (m_closePressed)
    {
        m_closePressed = false;
        if (Inside(m_closeRect, local))
            RunScript(m_closeCommand);
        return;
    }
    if (m_maximisePressed)
    {
        m_maximisePressed = false;
        Maximise();
    }
    else if (m_minimisePressed)
    {
        m_minimisePressed = false;
        Minimise();
    }
}

// ---- Drawing ----

void CUIWindow::DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y)
{
    const CRectI& src = Piece(index);
    CRectI dst;
    dst.Set(x, y, src.extent.x, src.extent.y);
    GSurface::drawBitmapStretchSR(GetProfile()->GetBitmapTexture(), dst, src);
}

void CUIWindow::FillWithPiece(RHXu32 index, bool shrinkX, bool shrinkY, const CRectI& dst, bool tile)
{
    CRectI src = Piece(index);
    if (shrinkX)
    {
        src.point.x += 1;
        src.extent.x -= 2;
    }
    if (shrinkY)
    {
        src.point.y += 1;
        src.extent.y -= 2;
    }
    if (src.extent.x <= 0 || src.extent.y <= 0 || dst.extent.x <= 0 || dst.extent.y <= 0)
        return;
    const CTextureRef& texture = GetProfile()->GetBitmapTexture();
    if (!tile)
    {
        GSurface::drawBitmapStretchSR(texture, dst, src);
        return;
    }
    // Repeated at the piece's own size; the last column and row take the part that fits.
    for (RHXi32 y = 0; y < dst.extent.y; y += src.extent.y)
        for (RHXi32 x = 0; x < dst.extent.x; x += src.extent.x)
        {
            CRectI part = src;
            part.extent.x = std::min(src.extent.x, dst.extent.x - x);
            part.extent.y = std::min(src.extent.y, dst.extent.y - y);
            CRectI to;
            to.Set(dst.point.x + x, dst.point.y + y, part.extent.x, part.extent.y);
            GSurface::drawBitmapStretchSR(texture, to, part);
        }
}

void CUIWindow::DrawFrame(const CPoint2I& offset, bool active)
{
    CUIStyle* profile = GetProfile();
    const RHXu32 T = active ? PieceTitleActive : PieceTitleInactive;
    const RHXi32 ox = offset.x, oy = offset.y, W = m_extent.x, H = m_extent.y;
    auto w = [&](RHXu32 i) { return Piece(i).extent.x; };
    auto h = [&](RHXu32 i) { return Piece(i).extent.y; };
    CRectI r;
    r.Set(ox + w(PieceLeft), oy + h(T + 2), W - w(PieceRight) - w(PieceLeft), H - h(PieceBottom) - h(T + 2));
    GSurface::drawRectFill(r, profile->m_fillColor);
    GSurface::clearModulateColor();
    const bool tile = profile->m_fillAsTile;
    r.Set(ox + w(T), oy, W - w(T + 1) - w(T), h(T + 2));
    FillWithPiece(T + 2, true, false, r, tile);
    DrawPiece(T, ox, oy);
    DrawPiece(T + 1, ox + W - w(T + 1), oy);
    r.Set(ox, oy + h(T), w(PieceLeft), H - h(PieceBottomLeft) - h(T));
    FillWithPiece(PieceLeft, false, true, r, false);
    r.Set(ox + W - w(PieceRight), oy + h(T + 1), w(PieceRight), H - h(PieceBottomRight) - h(T + 1));
    FillWithPiece(PieceRight, false, true, r, false);
    r.Set(ox + w(PieceBottomLeft), oy + H - h(PieceBottom), W - w(PieceBottomRight) - w(PieceBottomLeft),
          h(PieceBottom));
    FillWithPiece(PieceBottom, true, false, r, tile);
    DrawPiece(PieceBottomLeft, ox, oy + H - h(PieceBottomLeft));
    DrawPiece(PieceBottomRight, ox + W - w(PieceBottomRight), oy + H - h(PieceBottomRight));
}

void CUIWindow::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
    {
        RenderChildren(offset, updateRect);
        return;
    }
    if (!IsProfileAcquired())
    {
        AcquireProfileResources();
        TakeProfileFont();
    }
    CUIStyle* named = nullptr;
    if (profile->GetName() && CUIStyle::Find(profile->GetName(), named) && named != profile &&
        std::strcmp(named->m_bitmap ? named->m_bitmap : "", profile->m_bitmap ? profile->m_bitmap : "") != 0)
    {
        profile->SyncFromNamedProfile();
        profile->BuildBitmapArrayRects();
    }
    else if (profile->GetBitmapRectCount() == 0)
        profile->BuildBitmapArrayRects();
    CUICanvasHost* canvas = GetCanvas();
    CUIControlBase* focused = canvas ? canvas->GetCanvasFirstResponder() : nullptr;
    const bool active = !focused || IsOrContains(focused);
    const bool framed = FramePieceCount() != 0;
    GSurface::clearModulateColor();
    if (framed)
        DrawFrame(offset, active);
    else
    {
        // Without the frame's pieces: the fill of the whole window only.
        CRectI r;
        r.point = offset;
        r.extent = m_extent;
        GSurface::drawRectFill(r, profile->m_fillColor);
    }
    if (CGraphicFont* font = GetTextFont())
    {
        const RHXi32 available =
            framed ? m_extent.x - Piece(PieceLeft).extent.x - Piece(PieceRight).extent.x : m_extent.x;
        const RHXi32 textWidth = font->getTextWidth(m_display);
        RHXi32 x = 0;
        if (textWidth <= available)
        {
            if (profile->m_justify == CUIStyle::JustifyRight)
                x = available - textWidth;
            else if (profile->m_justify == CUIStyle::JustifyCenter)
                x = (available - textWidth) / 2;
        }
        const CColorI& c = profile->m_fontColor;
        GSurface::setModulateColor(CColorF{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
        CPoint2I at{offset.x + x + profile->m_textOffset.x, offset.y + profile->m_textOffset.y};
        GSurface::drawText(font, at, m_display, profile->m_fontColors);
        GSurface::clearModulateColor();
    }
    if (framed)
    {
        const CPoint2F cursor = canvas ? canvas->GetCursorPosition() : CPoint2F{-1, -1};
        const CPoint2I local = GlobalToLocal({static_cast<RHXi32>(cursor.x), static_cast<RHXi32>(cursor.y)});
        const bool down = canvas && canvas->IsLeftButtonDown();
        auto pressedOver = [&](const CRectI& rect) -> RHXu32 { return down && Inside(rect, local) ? 1 : 0; };
        if (m_canClose)
            DrawPiece(PieceClose + pressedOver(m_closeRect), offset.x + m_closeRect.point.x,
                      offset.y + m_closeRect.point.y);
        if (m_canMaximize)
            DrawPiece((m_maximised ? PieceRestore : PieceMaximise) + pressedOver(m_maximiseRect),
                      offset.x + m_maximiseRect.point.x, offset.y + m_maximiseRect.point.y);
        if (m_canMinimize)
            DrawPiece((m_minimised ? PieceRestore : PieceMinimise) + pressedOver(m_minimiseRect),
                      offset.x + m_minimiseRect.point.x, offset.y + m_minimiseRect.point.y);
    }
    if (!m_minimised)
        RenderChildren(offset, updateRect);
    GSurface::clearModulateColor();
}
