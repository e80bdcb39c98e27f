// The column header: columns, click and hover states, drawing and its script method.
#include "UI/Lists/UIHeaderCtrl.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIHeaderCtrl> CUIHeaderCtrl::sClassRecord("CUIHeaderCtrl");

namespace
{
constexpr const char* kClass = "CUIHeaderCtrl";

RHXi32 ClampToInt(RHXi64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(v, INT_MIN, INT_MAX));
}

bool ScriptAddColumn(CObjectBase* object, RHXi32 argc, const char** argv)
{
    CUIHeaderCtrl* header = dynamic_cast<CUIHeaderCtrl*>(object);
    if (!header)
        return false;
    const RHXi32 align = argc >= 5 ? Con::readInt(argv[4]) : 0;
    const RHXi32 sortType = argc >= 6 ? Con::readInt(argv[5]) : 0;
    return header->AddColumn(argv[2], Con::readInt(argv[3]), align, sortType);
}
} // namespace

CUIHeaderCtrl::CUIHeaderCtrl() = default;

CUIHeaderCtrl::~CUIHeaderCtrl() = default;

CClassBase* CUIHeaderCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIHeaderCtrl::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("leftoffset", TypeS32, OBJECT_FIELD_OFFSET(CUIHeaderCtrl, m_leftOffset));
}

void CUIHeaderCtrl::InitScriptMethods()
{
    Con::addBoolMethod(kClass, "AddColumn", ScriptAddColumn, "headerctrl.addcolumn(text, width [, align, sorttype])", 4,
                       6);
}

// ---- Columns ----

bool CUIHeaderCtrl::AddColumn(const char* title, RHXi32 width, RHXi32 align, RHXi32 sortType)
{
    RHXi32 clientWidth = 0, clientHeight = 0;
    Platform::GetWindowClientSize(clientWidth, clientHeight);
    if (clientWidth != kReferenceWidth)
    {
        const RHXf32 scaled =
            static_cast<RHXf32>(clientWidth) * (1.0f / kReferenceWidth) * static_cast<RHXf32>(width) + 1.0f;
        width = Con::truncToInt(static_cast<RHXf64>(scaled));
    }
    m_columns.PushBack(HeaderColumn{gStringTable->Intern(title ? title : "", true), align, width, 0, sortType});
    InvalidateSelf();
    return true;
}

bool CUIHeaderCtrl::RemoveColumn(const char* title)
{
    for (RHXu32 i = 0; i < m_columns.Count(); ++i)
        if (std::strcmp(m_columns[i].title, title ? title : "") == 0)
        {
            m_columns.Erase(i);
            // The clicked and hovered indexes keep pointing at the same columns, or at none.
            if (m_lastClicked > RHXi32(i))
                --m_lastClicked;
            else if (m_lastClicked == RHXi32(i))
                m_lastClicked = 0;
            m_hovered = -1;
            InvalidateSelf();
            return true;
        }
    return false;
}

RHXi32 CUIHeaderCtrl::ColumnLeft(RHXu32 index) const
{
    RHXi64 left = 0;
    for (RHXu32 i = 0; i < index && i < m_columns.Count(); ++i)
        left += m_columns[i].width;
    return ClampToInt(left);
}

RHXi32 CUIHeaderCtrl::ColumnAt(RHXi32 localX) const
{
    const RHXi64 x = RHXi64(localX) - m_leftOffset;
    RHXi64 left = 0;
    for (RHXu32 i = 0; i < m_columns.Count(); ++i)
    {
        const RHXi64 right = left + m_columns[i].width;
        if (left < x && x < right)
            return RHXi32(i);
        left = right;
    }
    return -1;
}

// ---- Lifecycle ----

bool CUIHeaderCtrl::TakePieces()
{
    m_pieces.Clear();
    CUIStyle* profile = GetProfile();
    if (!profile)
        return false;
    const RHXu32 count = profile->BuildBitmapArrayRects();
    for (RHXu32 i = 0; i < count; ++i)
        m_pieces.PushBack(profile->GetBitmapRect(i));
    return count != 0;
}

bool CUIHeaderCtrl::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile(); profile && profile->m_bitmap && *profile->m_bitmap)
    {
        profile->SyncFromNamedProfile();
        TakePieces();
    }
    return true;
}

// ---- Mouse ----

void CUIHeaderCtrl::OnMouseDown(const UIEvent& event)
{
    CUIControlBase::OnMouseDown(event);
    const RHXi32 column = ColumnAt(GlobalToLocal(event.point).x);
    if (column >= 0)
    {
        if (m_lastClicked >= 0 && m_lastClicked < RHXi32(m_columns.Count()) && m_lastClicked != column)
            m_columns[RHXu32(m_lastClicked)].sortState = 0;
        HeaderColumn& c = m_columns[RHXu32(column)];
        c.sortState = c.sortState == 1 ? 2 : 1;
        m_lastClicked = column;
        if (IsAdded())
        {
            DispatchGuard guard;
            char index[16];
            std::snprintf(index, sizeof index, "%d", column);
            Con::callMethod(this, 2, "OnClickColumn", index);
        }
    }
    InvalidateSelf();
}

void CUIHeaderCtrl::OnMouseMove(const UIEvent& event)
{
    const RHXi32 column = ColumnAt(GlobalToLocal(event.point).x);
    if (column == m_hovered)
        return;
    m_hovered = column;
    InvalidateSelf();
}

void CUIHeaderCtrl::OnMouseLeave(const UIEvent&)
{
    InvalidateSelf();
    m_hovered = -1;
}

// ---- Drawing ----

void CUIHeaderCtrl::DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    const CUIStyle* profile = GetProfile();
    if (!profile || index >= m_pieces.Count() || profile->GetBitmapTexture().isNull() || w <= 0 || h <= 0)
        return;
    // Each piece is drawn without its outermost pixels: the separator lines of the bitmap.
    const CRectI& piece = m_pieces[index];
    CRectI src, dst;
    src.Set(piece.point.x + 1, piece.point.y + 1, piece.extent.x - 2, piece.extent.y - 2);
    if (src.extent.x <= 0 || src.extent.y <= 0)
        return;
    dst.Set(x, y, w, h);
    GSurface::drawBitmapStretchSR(profile->GetBitmapTexture(), dst, src);
}

void CUIHeaderCtrl::OnRender(const CPoint2I& offset, const CRectI&)
{
    if (!IsProfileAcquired())
    {
        AcquireProfileResources();
        // Pieces the wake-up could not take (the bitmap was not loaded yet).
        if (m_pieces.Count() == 0)
            TakePieces();
    }
    const CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    const bool ninePieces = m_pieces.Count() == kPieceCount && !profile->GetBitmapTexture().isNull();
    GSurface::clearModulateColor();
    if (ninePieces)
        DrawPiece(kBackgroundPiece, offset.x, offset.y, m_extent.x, m_extent.y);
    const CGraphicFont* font = profile->GetFont();
    RHXi32 x = offset.x + m_leftOffset;
    for (RHXu32 i = 0; i < m_columns.Count(); ++i)
    {
        const HeaderColumn& c = m_columns[i];
        RHXi32 available = c.width;
        if (ninePieces && (c.sortState == 1 || c.sortState == 2))
        {
            const RHXu32 first = c.sortState == 1 ? kIncreasingPieces : kDecreasingPieces;
            const RHXi32 leftWidth = m_pieces[first].extent.x, rightWidth = m_pieces[first + 2].extent.x;
            GSurface::clearModulateColor();
            DrawPiece(first, x, offset.y, leftWidth, m_extent.y);
            DrawPiece(first + 1, x + leftWidth, offset.y, c.width - leftWidth - rightWidth, m_extent.y);
            DrawPiece(first + 2, x + c.width - rightWidth, offset.y, rightWidth, m_extent.y);
            available = c.width - rightWidth;
        }
        if (font)
        {
            const RHXi32 textWidth = font->getTextWidth(c.title);
            RHXi32 dx = 0;
            if (textWidth <= available)
            {
                if (c.align == CUIStyle::JustifyRight)
                    dx = available - textWidth;
                else if (c.align == CUIStyle::JustifyCenter)
                    dx = (available - textWidth) / 2;
            }
            CPoint2I at{x + dx, offset.y + (m_extent.y - RHXi32(font->getHeight()) + 2) / 2};
            GSurface::setModulateColor(
                ToColorF(RHXi32(i) == m_hovered ? profile->m_fontColorHL : profile->m_fontColor));
            GSurface::drawText(font, at, c.title);
        }
        x = ClampToInt(RHXi64(x) + c.width);
    }
    GSurface::clearModulateColor();
    RenderChildren(offset, GSurface::getClipRect());
}
