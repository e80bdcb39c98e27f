// The cell grid: geometry, header strips and cells drawn with culling, hover and selection by
// mouse and keys, and the selection callbacks.
#include "UI/Lists/UIHierarchy.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Graphics/GrafX/GSurface.h"
#include "Input/InputState.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Lists/CellGeometry.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

CUIClass<CUIHierarchy> CUIHierarchy::sClassRecord("CUIHierarchy");

namespace
{
// Key codes of the selection keys.
constexpr RHXu8 kKeyPageDown = 11;
constexpr RHXu8 kKeyPageUp = 12;
constexpr RHXu8 kKeyEnd = 13;
constexpr RHXu8 kKeyHome = 14;
constexpr RHXu8 kKeyLeft = 15;
constexpr RHXu8 kKeyUp = 16;
constexpr RHXu8 kKeyRight = 17;
constexpr RHXu8 kKeyDown = 18;
constexpr RHXu32 kControlBits = 0x0C;

using CellGeometry::ClampToInt;

bool Intersect(const CRectI& a, const CRectI& b, CRectI& out)
{
    const RHXi32 left = std::max(a.point.x, b.point.x), top = std::max(a.point.y, b.point.y);
    const RHXi32 right = std::min(a.point.x + a.extent.x, b.point.x + b.extent.x);
    const RHXi32 bottom = std::min(a.point.y + a.extent.y, b.point.y + b.extent.y);
    if (right <= left || bottom <= top)
        return false;
    out.Set(left, top, right - left, bottom - top);
    return true;
}
} // namespace

CUIHierarchy::CUIHierarchy()
{
    m_active = true;
}

CClassBase* CUIHierarchy::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIHierarchy::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIHierarchy;
    CClassBase::AddField("Size", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_gridSize));
    CClassBase::AddField("CellSize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_cellSize));
}

// ---- Geometry and selection ----

CPoint2I CUIHierarchy::CellAt(const CPoint2I& p) const
{
    const RHXi32 dx = p.x - m_rowHeaderWidth, dy = p.y - m_columnHeaderHeight;
    // A cell of no size holds no point (and nothing is divided by 0).
    const RHXi32 column = dx < 0 || m_cellSize.x <= 0 ? -1 : dx / m_cellSize.x;
    const RHXi32 row = dy < 0 || m_cellSize.y <= 0 ? -1 : dy / m_cellSize.y;
    return {column, row};
}

bool CUIHierarchy::IsInGrid(const CPoint2I& cell) const
{
    // Cells of no size cannot be shown, so none of them can be selected either.
    return cell.x >= 0 && cell.y >= 0 && cell.x < m_gridSize.x && cell.y < m_gridSize.y && m_cellSize.x > 0 &&
           m_cellSize.y > 0;
}

bool CUIHierarchy::SetSelectedCell(RHXi32 column, RHXi32 row)
{
    if (!IsInGrid({column, row}))
    {
        m_selectedCell = {-1, -1};
        return false;
    }
    m_selectedCell = {column, row};
    ScrollCellIntoView(column, row);
    OnCellSelected(column, row);
    InvalidateSelf();
    return true;
}

void CUIHierarchy::OnCellSelected(RHXi32 column, RHXi32 row)
{
    if (IsAdded())
    {
        DispatchGuard guard;
        char c[32], r[32];
        std::snprintf(c, sizeof c, "%g", double(column));
        std::snprintf(r, sizeof r, "%g", double(row));
        Con::callMethod(this, 3, "onSelect", c, r);
    }
    RunScript(GetCommand());
}

void CUIHierarchy::SetGridSize(RHXi32 columns, RHXi32 rows)
{
    m_gridSize = {columns, rows};
    SetBounds(m_position, {ClampToInt(RHXi64(std::max(columns, 0)) * m_cellSize.x + m_rowHeaderWidth),
                           ClampToInt(RHXi64(std::max(rows, 0)) * m_cellSize.y + m_columnHeaderHeight)});
}

void CUIHierarchy::SelectCell(RHXi32 column, RHXi32 row)
{
    SetSelectedCell(column, row);
}

void CUIHierarchy::ResetSelection()
{
    m_selectedCell = {-1, -1};
}

void CUIHierarchy::ScrollCellIntoView(RHXi32 column, RHXi32 row)
{
    CUIScrollBar* scroll = dynamic_cast<CUIScrollBar*>(GetParentControl());
    if (!scroll || column < 0 || row < 0)
        return;
    scroll->RevealRect(ClampToInt(RHXi64(column) * m_cellSize.x), ClampToInt(RHXi64(row) * m_cellSize.y),
                       m_cellSize.x, m_cellSize.y);
}

void CUIHierarchy::InvalidateCell(const CPoint2I& cell)
{
    if (cell.x < 0 || cell.y < 0)
        return;
    CRectI r;
    r.Set(ClampToInt(m_rowHeaderWidth + RHXi64(cell.x) * m_cellSize.x),
          ClampToInt(m_columnHeaderHeight + RHXi64(cell.y) * m_cellSize.y), m_cellSize.x, m_cellSize.y);
    InvalidateRect(r);
}

// ---- Lifecycle ----

void CUIHierarchy::OnSleep()
{
    CUIControlBase::OnSleep();
    m_layoutReady = false;
    m_heldFont.Release();
    m_fontHeld = false;
}

void CUIHierarchy::OnHide()
{
    CUIControlBase::OnHide();
    m_layoutReady = false;
}

// ---- Drawing ----

void CUIHierarchy::DrawColumnHeader(RHXi32 offsetX, RHXi32, RHXi32, RHXi32 parentY, RHXi32 rowHeaderWidth,
                                    RHXi32 columnHeaderHeight)
{
    const CUIStyle* profile = GetProfile();
    if (!profile || profile->m_border == 0)
        return;
    CRectI r;
    r.Set(offsetX + rowHeaderWidth, parentY, m_extent.x - rowHeaderWidth, columnHeaderHeight);
    GSurface::drawRectFill(r, profile->m_borderColor);
}

void CUIHierarchy::DrawRowHeader(RHXi32, RHXi32 rowTop, RHXi32 parentX, RHXi32, RHXi32 rowHeaderWidth, RHXi32,
                                 RHXi32, RHXi32)
{
    CRectI r;
    r.Set(parentX, rowTop, rowHeaderWidth, m_cellSize.y);
    GSurface::drawRectFill(r, CColorI{0, 255, 0, 255});
}

void CUIHierarchy::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32, bool, bool)
{
    const CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    GSurface::clearModulateColor();
    CRectI r;
    r.Set(x, y, m_cellSize.x, m_cellSize.y);
    GSurface::drawRectFill(r, profile->m_fillColor);
}

void CUIHierarchy::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
    {
        AcquireProfileResources();
        if (const CUIStyle* profile = GetProfile())
            m_heldFont = profile->GetFontResource();
        m_fontHeld = true;
    }
    CUIControlBase* parent = GetParentControl();
    if (!parent)
        return;
    const CPoint2I p = parent->LocalToGlobal({0, 0});
    RHXi32 ox = offset.x, oy = offset.y;
    CRectI u = updateRect;
    const RHXi32 rhw = m_rowHeaderWidth, chh = m_columnHeaderHeight;
    if (chh > 0)
    {
        CRectI strip, clipped;
        strip.Set(p.x + rhw, p.y, u.extent.x - rhw - p.x, chh);
        if (Intersect(strip, u, clipped))
        {
            GSurface::setClipRect(clipped);
            DrawColumnHeader(ox, oy, p.x, p.y, rhw, chh);
        }
        // The cells start under the strip (never above the update rectangle's own top).
        const RHXi32 top = std::max(u.point.y, p.y + chh - 1);
        u.extent.y -= top - u.point.y;
        u.point.y = top;
        oy += chh;
    }
    if (rhw > 0)
    {
        const RHXi32 left = p.x + rhw;
        if (left >= u.point.x)
        {
            u.extent.x -= left - u.point.x;
            u.point.x = left;
        }
        ox += rhw;
    }
    const RHXi32 cw = m_cellSize.x, ch = m_cellSize.y;
    if (cw <= 0 || ch <= 0 || u.extent.x <= 0 || u.extent.y <= 0)
        return;
    const RHXi64 updateBottom = RHXi64(updateRect.point.y) + updateRect.extent.y;
    const RHXi64 uRight = RHXi64(u.point.x) + u.extent.x;
    for (RHXi32 r = 0; r < m_gridSize.y; ++r)
    {
        const RHXi64 rowTop64 = RHXi64(oy) + RHXi64(r) * ch;
        if (rowTop64 >= updateBottom)
            break;
        if (rowTop64 + ch <= u.point.y)
            continue;
        const RHXi32 rowTop = RHXi32(rowTop64);
        CRectI clipped;
        if (rhw > 0)
        {
            CRectI header;
            header.Set(p.x, rowTop, rhw, ch);
            if (Intersect(header, u, clipped))
            {
                GSurface::setClipRect(clipped);
                DrawRowHeader(0, rowTop, p.x, rowTop, rhw, chh, 0, r);
            }
        }
        for (RHXi32 c = 0; c < m_gridSize.x; ++c)
        {
            const RHXi64 cellLeft = RHXi64(ox) + RHXi64(c) * cw;
            if (cellLeft >= uRight)
                break;
            if (cellLeft + cw <= u.point.x)
                continue;
            CRectI cell;
            cell.Set(RHXi32(cellLeft), rowTop, cw, ch);
            if (!Intersect(cell, u, clipped))
                continue;
            GSurface::setClipRect(clipped);
            DrawCellText(RHXi32(cellLeft), rowTop, c, r, m_selectedCell.x == c && m_selectedCell.y == r,
                         m_hoveredCell.x == c && m_hoveredCell.y == r);
        }
    }
    GSurface::setClipRect(updateRect);
    GSurface::clearModulateColor();
}

// ---- Mouse ----

void CUIHierarchy::OnMouseDown(const UIEvent& event)
{
    if (!m_active || !m_awake || !m_visible)
        return;
    CUIControlBase::OnMouseDown(event);
    const CPoint2I cell = CellAt(GlobalToLocal(event.point));
    if (!IsInGrid(cell))
        return;
    const CPoint2I previous = m_selectedCell;
    SetSelectedCell(cell.x, cell.y);
    if (event.clickCount > 1 && previous.x == m_selectedCell.x && previous.y == m_selectedCell.y)
        RunScript(m_altCommand);
    // The shell's current modifier state (the window layer keeps it from the keyboard).
    if (GetModifierBits() & kControlBits)
        RaiseCallback("OnCtrlLeftMouseDown");
}

void CUIHierarchy::OnRightMouseDown(const UIEvent& event)
{
    if (!m_active || !m_awake || !m_visible)
        return;
    CUIControlBase::OnRightMouseDown(event);
    const CPoint2I cell = CellAt(GlobalToLocal(event.point));
    if (!IsInGrid(cell) || cell.x != m_hoveredCell.x || cell.y != m_hoveredCell.y || !IsAdded())
        return;
    DispatchGuard guard;
    char x[16], y[16];
    std::snprintf(x, sizeof x, "%d", event.point.x);
    std::snprintf(y, sizeof y, "%d", event.point.y);
    Con::callMethod(this, 3, "OnRightMouseDown", x, y);
}

void CUIHierarchy::OnMouseEnter(const UIEvent& event)
{
    const CPoint2I cell = CellAt(GlobalToLocal(event.point));
    if (!IsInGrid(cell))
        return;
    m_hoveredCell = cell;
    InvalidateCell(cell);
}

void CUIHierarchy::TrackHover(const UIEvent& event)
{
    const CPoint2I cell = CellAt(GlobalToLocal(event.point));
    if (cell.x == m_hoveredCell.x && cell.y == m_hoveredCell.y)
        return;
    InvalidateCell(m_hoveredCell);
    if (!IsInGrid(cell))
    {
        m_hoveredCell = {-1, -1};
        return;
    }
    InvalidateCell(cell);
    m_hoveredCell = cell;
}

void CUIHierarchy::OnMouseMove(const UIEvent& event)
{
    TrackHover(event);
}

void CUIHierarchy::OnMouseDragged(const UIEvent& event)
{
    TrackHover(event);
}

void CUIHierarchy::OnMouseLeave(const UIEvent&)
{
    InvalidateCell(m_hoveredCell);
    m_hoveredCell = {-1, -1};
}

// ---- Keys ----

RHXi32 CUIHierarchy::PageStep() const
{
    const CUIControlBase* parent = GetParentControl();
    if (!parent || m_cellSize.y <= 0)
        return 1;
    return std::max(parent->GetExtent().y / m_cellSize.y - 1, 1);
}

bool CUIHierarchy::OnKeyDown(const UIEvent& event)
{
    if (!m_visible || !m_active || !m_awake)
        return true;
    RHXi64 dc = 0, dr = 0;
    switch (event.keyCode)
    {
    case kKeyPageDown: dr = PageStep(); break;
    case kKeyPageUp: dr = -PageStep(); break;
    case kKeyLeft: dc = -1; break;
    case kKeyUp: dr = -1; break;
    case kKeyRight: dc = 1; break;
    case kKeyDown: dr = 1; break;
    case kKeyEnd:
        SetSelectedCell(0, m_gridSize.y - 1);
        return true;
    case kKeyHome:
        SetSelectedCell(0, 0);
        return true;
    default: return CUIControlBase::OnKeyDown(event);
    }
    if (m_gridSize.x <= 0 || m_gridSize.y <= 0 || m_cellSize.x <= 0 || m_cellSize.y <= 0)
        return true;
    if (m_selectedCell.x < 0 || m_selectedCell.y < 0)
    {
        SetSelectedCell(0, 0);
        return true;
    }
    const RHXi32 column = RHXi32(std::clamp<RHXi64>(m_selectedCell.x + dc, 0, m_gridSize.x - 1));
    const RHXi32 row = RHXi32(std::clamp<RHXi64>(m_selectedCell.y + dr, 0, m_gridSize.y - 1));
    SetSelectedCell(column, row);
    return true;
}
