// The text list: rows, layout, bounds, drawing, keys and sorts (script methods in UITextListMethods.cpp).
#include "UI/Lists/UITextList.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "UI/Lists/CellGeometry.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUITextList> CUITextList::sClassRecord("CUITextList");
RHXu64 CUITextList::sTextWidthCalls = 0;

namespace
{
constexpr RHXu8 kKeyReturn = 3;
constexpr RHXu8 kKeyDelete = 21;
// The fill bitmaps: texture type 0, clamped.
constexpr RHXu32 kFillTextureType = 0;
constexpr bool kFillTextureClamp = true;
// Index of fontColorUser0 among the profile's ten font colours.
constexpr RHXu32 kUserColour0 = 4;
const CColorF kShadow{0, 0, 0, 1};

using CellGeometry::ClampToInt;
using CellGeometry::Intersect;
using CellGeometry::ScaleOffset;

const char* EmptyText()
{
    return gStringTable->Intern("");
}
} // namespace

CUITextList::CUITextList()
{
    m_namespaceName = gStringTable->Intern("UITextList");
    m_fillImageName = m_fillOverImageName = EmptyText();
    m_gridSize = {1, 0};
    m_columns.PushBack(0);
    m_baseColumns = m_columns;
}

CUITextList::~CUITextList()
{
    ReleaseFillBitmaps();
    m_measuredFont.Release();
}

CClassBase* CUITextList::GetClassRecord() const
{
    return &sClassRecord;
}

void CUITextList::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
    using C = CUITextList;
    CClassBase::AddField("enumerate", TypeBool, OBJECT_FIELD_OFFSET(C, m_enumerate));
    CClassBase::AddField("resizeCell", TypeBool, OBJECT_FIELD_OFFSET(C, m_resizeCell));
    CClassBase::AddField("ContentSize", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_contentSize));
    CClassBase::AddField("columns", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_columns));
    CClassBase::AddField("fitParentWidth", TypeBool, OBJECT_FIELD_OFFSET(C, m_fitParentWidth));
    CClassBase::AddField("clipColumnText", TypeBool, OBJECT_FIELD_OFFSET(C, m_clipColumnText));
    CClassBase::AddField("fillImageName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_fillImageName));
    CClassBase::AddField("fillOverImageName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_fillOverImageName));
    CClassBase::AddField("PerInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_perInterval));
    CClassBase::AddField("noDuplicates", TypeBool, OBJECT_FIELD_OFFSET(C, m_noDuplicates));
}

// ---- Object and control operations ----

void CUITextList::OnRemove()
{
    ClearRows();
    CUIHierarchy::OnRemove();
}

void CUITextList::OnFieldModified(const char* fieldName)
{
    CUIHierarchy::OnFieldModified(fieldName);
    if (fieldName && (std::strcmp(fieldName, "columns") == 0 || std::strcmp(fieldName, "ContentSize") == 0))
        RecordScaleBase();
}

void CUITextList::RecordScaleBase()
{
    m_baseColumns = m_columns;
    m_baseContentSize = m_contentSize;
    // Values given before the first wake-up belong to the initial extent recorded then.
    m_baseExtent = HasBeenWoken() ? m_extent : CPoint2I{0, 0};
}

const char* CUITextList::GetScriptValue()
{
    const RHXi32 row = SelectedRow();
    return row >= 0 ? m_rows[RHXu32(row)].text : "";
}

void CUITextList::SetScriptValue(const char* value)
{
    const RHXi32 index = FindTextIndex(value);
    if (index >= 0)
        SelectCell(0, index);
    else
        SelectCell(-1, -1);
}

void CUITextList::OnSleep()
{
    CUIHierarchy::OnSleep();
    m_measuredFont.Release();
    m_rows.ForgetWidths();
}

void CUITextList::OnHide()
{
    ReleaseFillBitmaps();
    CUIHierarchy::OnHide();
}

bool CUITextList::OnKeyDown(const UIEvent& event)
{
    if (!m_visible || !m_active || !m_awake)
        return true;
    if (event.keyCode == kKeyReturn)
    {
        RunScript(m_altCommand);
        return true;
    }
    if (event.keyCode == kKeyDelete)
    {
        const RHXi32 row = SelectedRow();
        if (row >= 0)
        {
            if (IsAdded())
            {
                DispatchGuard guard;
                char id[16];
                std::snprintf(id, sizeof id, "%d", m_rows[RHXu32(row)].id);
                Con::callMethod(this, 2, "onDeleteKey", id);
            }
            return true;
        }
    }
    return CUIHierarchy::OnKeyDown(event);
}

RHXi32 CUITextList::SelectedRow() const
{
    const RHXi32 row = m_selectedCell.y;
    return m_selectedCell.x >= 0 && m_rows.IsIndex(row) ? row : -1;
}

void CUITextList::OnCellSelected(RHXi32, RHXi32 row)
{
    if (m_rows.IsIndex(row) && IsAdded())
    {
        DispatchGuard guard;
        // The id text is copied: the callback's own calls reuse the shared number text.
        char id[16];
        std::snprintf(id, sizeof id, "%d", m_rows[RHXu32(row)].id);
        Con::callMethod(this, 3, "onSelect", id, m_rows[RHXu32(row)].text);
    }
    RunScript(GetCommand());
}

// ---- Layout ----

CGraphicFont* CUITextList::Font() const
{
    const CUIStyle* profile = GetProfile();
    return profile ? profile->GetFont() : nullptr;
}

RHXi32 CUITextList::RowContentWidth(const CGraphicFont* font, const char* text) const
{
    return TextListText::RowTextWidth(font, text, m_columns, &sTextWidthCalls);
}

RHXi32 CUITextList::WidestRow(const CGraphicFont* font)
{
    // Each row is measured once and its width kept until the font or the columns change (a list
    // that sizes itself from its rows lays out on every change of them). The held reference
    // keeps the measured font alive, so a font at the same address is the same font.
    const bool sameColumns = m_measuredColumns.Count() == m_columns.Count() &&
                             std::equal(m_columns.begin(), m_columns.end(), m_measuredColumns.begin());
    if (m_measuredFont.Get<CGraphicFont>() != font || !sameColumns)
    {
        m_rows.ForgetWidths();
        m_measuredColumns = m_columns;
        if (const CUIStyle* profile = GetProfile())
            m_measuredFont = profile->GetFontResource();
    }
    RHXi32 widest = 1;
    for (TextListRow& row : m_rows)
    {
        if (row.width < 0)
            row.width = RowContentWidth(font, row.text);
        widest = std::max(widest, row.width);
    }
    return widest;
}

void CUITextList::SetGridSize(RHXi32 columns, RHXi32 rows)
{
    m_gridSize = {columns, rows};
    if (const CGraphicFont* font = Font())
    {
        if (columns == 1 && m_fitParentWidth)
        {
            if (const CUIScrollBar* scroll = dynamic_cast<const CUIScrollBar*>(GetParentControl()))
                m_cellSize.x = scroll->m_contentExtent.x;
            else
                m_cellSize.x = m_contentSize.x;
        }
        else
            m_cellSize.x = ClampToInt(RHXi64(WidestRow(font)) + kCellWidthPadding);
        m_cellSize.y = ClampToInt(RHXi64(font->getHeight()) + m_perInterval);
    }
    else
        m_cellSize.x = m_extent.x;
    ApplyExtent({ClampToInt(RHXi64(std::max(columns, 0)) * m_cellSize.x + m_rowHeaderWidth),
                 ClampToInt(RHXi64(std::max(rows, 0)) * m_cellSize.y + m_columnHeaderHeight)});
}

void CUITextList::ApplyExtent(const CPoint2I& extent)
{
    CPoint2I position = m_position;
    // A list whose bounds were never set keeps the position the script gave it.
    if ((extent.x != m_extent.x || extent.y != m_extent.y) && m_haveBoundsPosition)
        position = {std::max(m_boundsPosition.x, 0), std::max(m_boundsPosition.y, 0)};
    CUIControlBase::SetBounds(position, extent);
}

void CUITextList::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    const CPoint2I initial = GetInitExtentRef();
    CUIControlBase::SetBounds(position, extent);
    m_boundsPosition = m_position;
    m_haveBoundsPosition = true;
    if (HasBeenWoken())
    {
        const CPoint2I from = m_baseExtent.x > 0 || m_baseExtent.y > 0 ? m_baseExtent : initial;
        for (RHXu32 i = 0; i < m_columns.Count() && i < m_baseColumns.Count(); ++i)
            m_columns[i] = ScaleOffset(m_baseColumns[i], from.x, m_extent.x);
        CRectI content;
        content.Set(0, 0, m_baseContentSize.x, m_baseContentSize.y);
        ScaleRect(content, from, m_extent);
        m_contentSize = content.extent;
    }
    if (const CGraphicFont* font = Font())
        m_cellSize.y = ClampToInt(RHXi64(font->getHeight()) + m_perInterval);
    ApplyExtent({m_extent.x, ClampToInt(RHXi64(m_rows.Count()) * m_cellSize.y + m_columnHeaderHeight)});
}

void CUITextList::SetCellSize(const CPoint2I& size)
{
    m_cellSize = size;
}

CPoint2I CUITextList::GetCellSize() const
{
    return m_cellSize;
}

// ---- Rows ----

RHXi32 CUITextList::AppendRow(RHXi32 id, const char* text)
{
    return AppendRowColoured(id, text, true, false);
}

RHXi32 CUITextList::AppendRowActive(RHXi32 id, const char* text, bool active)
{
    return AppendRowColoured(id, text, active, false);
}

RHXi32 CUITextList::AppendRowColoured(RHXi32 id, const char* text, bool active, bool coloured)
{
    if (m_noDuplicates)
        if (const RHXi32 existing = m_rows.FindTextExact(text); existing >= 0)
            return existing;
    const RHXi32 index = RHXi32(m_rows.Count());
    m_rows.Append(id, text, active, coloured);
    SetGridSize(1, RHXi32(m_rows.Count()));
    return index;
}

RHXi32 CUITextList::InsertRowAt(RHXi32 id, const char* text, RHXi32 index)
{
    if (m_rows.Count() == 0)
        return AppendRow(id, text);
    const RHXu32 at = std::min(RHXu32(std::max(index, 0)), m_rows.Count());
    m_rows.Insert(at, id, text, true, false);
    SetGridSize(1, RHXi32(m_rows.Count()));
    return RHXi32(at);
}

void CUITextList::DeleteRowAt(RHXi32 index)
{
    if (!m_rows.IsIndex(index))
        return;
    m_rows.Erase(RHXu32(index));
    SetGridSize(1, RHXi32(m_rows.Count()));
    SelectCell(-1, -1);
}

RHXi32 CUITextList::AddOrInsertRow(RHXi32 id, const char* text, RHXi32 index)
{
    const RHXi32 before = RHXi32(m_rows.Count());
    if (index == -1)
        AppendRow(id, text);
    else
        InsertRowAt(id, text, index);
    return before;
}

RHXi32 CUITextList::AddOrInsertColouredRow(RHXi32 id, const char* text, bool active, bool coloured, RHXi32 index)
{
    const RHXi32 before = RHXi32(m_rows.Count());
    if (index == -1)
        AppendRowColoured(id, text, active, coloured);
    else
        InsertRowAt(id, text, index);
    return before;
}

void CUITextList::ClearRows()
{
    // All rows at once: removing them one by one would lay the list out once per row.
    m_rows.Clear();
    m_hoveredCell = {-1, -1};
    SelectCell(-1, -1);
    SetGridSize(1, 0);
}

void CUITextList::RemoveRowById(RHXi32 id)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index >= 0)
        DeleteRowAt(index);
}

void CUITextList::SetRowTextById(RHXi32 id, const char* text)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index < 0)
        AppendRow(id, text);
    else
    {
        m_rows.SetText(RHXu32(index), text);
        SetGridSize(1, RHXi32(m_rows.Count()));
    }
    InvalidateSelf();
}

void CUITextList::SetRowTextByIdQuiet(RHXi32 id, const char* text)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index >= 0)
        m_rows.SetText(RHXu32(index), text);
}

void CUITextList::SetRowActiveById(RHXi32 id, bool active)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index < 0 || m_rows[RHXu32(index)].active == active)
        return;
    m_rows[RHXu32(index)].active = active;
    if (!active && SelectedRow() == index)
        SelectCell(-1, -1);
    InvalidateSelf();
}

bool CUITextList::IsRowActiveById(RHXi32 id) const
{
    const RHXi32 index = m_rows.FindById(id);
    return index >= 0 && m_rows[RHXu32(index)].active;
}

RHXi32 CUITextList::FindTextIndex(const char* text) const
{
    return m_rows.FindTextNoCase(text);
}

RHXi32 CUITextList::FindRowById(RHXi32 id) const
{
    return m_rows.FindById(id);
}

const char* CUITextList::RowText(RHXi32 index) const
{
    return m_rows.IsIndex(index) ? m_rows[RHXu32(index)].text : "";
}

RHXi32 CUITextList::RowId(RHXi32 index) const
{
    return m_rows.IsIndex(index) ? m_rows[RHXu32(index)].id : -1;
}

// ---- Sorts ----

void CUITextList::SortByColumn(RHXi32 column, bool increasing)
{
    if (m_rows.Count() < 2)
        return;
    // The key is where the column starts; equal rows from there to their end keep no order.
    m_rows.SortByKey([column](const TextListRow& row) { return TextListText::ColumnStart(row.text, column); },
                     [increasing](const char* a, const TextListRow&, const char* b, const TextListRow&)
                     {
                         const int c = TextListText::CompareNoCase(a, b);
                         return increasing ? c < 0 : c > 0;
                     });
}

void CUITextList::SortColumnNumerically(RHXi32 column, bool increasing)
{
    if (m_rows.Count() < 2)
        return;
    // Values are compared with < and >: a difference of two values could overflow, which would
    // give the sort an inconsistent order. Equal values go by the whole text, increasing.
    m_rows.SortByKey(
        [column](const TextListRow& row)
        {
            const char* start = TextListText::ColumnStart(row.text, column);
            return start ? TextListText::ReadDecimal(start, TextListText::SegmentLength(start)) : 0;
        },
        [increasing](RHXi32 x, const TextListRow& p, RHXi32 y, const TextListRow& q)
        {
            if (x != y)
                return increasing ? x < y : x > y;
            return TextListText::CompareNoCase(p.text, q.text) < 0;
        });
}

// ---- Drawing ----

void CUITextList::LoadFillBitmaps()
{
    if (m_fillTexture.isNull() && m_fillImageName && *m_fillImageName)
        m_fillTexture.set(m_fillImageName, kFillTextureType, kFillTextureClamp);
    if (m_fillOverTexture.isNull() && m_fillOverImageName && *m_fillOverImageName)
        m_fillOverTexture.set(m_fillOverImageName, kFillTextureType, kFillTextureClamp);
}

void CUITextList::ReleaseFillBitmaps()
{
    m_fillTexture.release();
    m_fillOverTexture.release();
}

void CUITextList::DrawRowBackground(const CRectI& rect, bool selected, bool hovered)
{
    const CUIStyle* profile = GetProfile();
    const CTextureRef* fill = nullptr;
    if (selected)
        fill = &m_fillTexture;
    else if (hovered && profile && profile->m_mouseOverSelected)
        fill = m_fillOverTexture.isNull() ? &m_fillTexture : &m_fillOverTexture;
    if (!fill || fill->isNull())
        return;
    GSurface::clearModulateColor();
    GSurface::drawBitmapStretch(*fill, rect);
}

CColorI CUITextList::RowColour(const TextListRow& row, bool selected, bool hovered) const
{
    const CUIStyle* profile = GetProfile();
    if (!row.active)
        return profile->m_fontColorNA;
    if (row.coloured)
        return profile->m_fontColors[kUserColour0];
    return selected ? profile->m_fontColorSEL : hovered ? profile->m_fontColorHL : profile->m_fontColor;
}

void CUITextList::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool selected, bool hovered)
{
    if (!m_layoutReady)
    {
        m_layoutReady = true;
        SetGridSize(m_gridSize.x, m_gridSize.y);
        LoadFillBitmaps();
    }
    CRectI background;
    background.Set(x - 5, y - 2, m_cellSize.x, m_cellSize.y);
    DrawRowBackground(background, selected, hovered);
    const CUIStyle* profile = GetProfile();
    const CGraphicFont* font = Font();
    if (!profile || !font || !m_rows.IsIndex(row))
        return;
    const TextListRow& r = m_rows[RHXu32(row)];
    const CColorI rowColour = RowColour(r, selected, hovered);
    if (hovered && font->getTextWidth(r.text) > GetInitExtentRef().x)
        UIScreenTip::ShowTip({x + m_cellSize.x / 4, y + m_cellSize.y / 8}, this, r.text);

    const char* segment = r.text;
    for (RHXu32 i = 0; segment && i < m_columns.Count(); ++i)
    {
        const RHXu32 length = TextListText::SegmentLength(segment);
        const char* next = segment[length] == '\t' ? segment + length + 1 : nullptr;
        const RHXi32 offset = m_columns[i];
        if (offset < 0)
        {
            segment = next;
            continue;
        }
        const CRectI savedClip = GSurface::getClipRect();
        bool clipped = false;
        if (m_clipColumnText && i + 1 < m_columns.Count())
        {
            CRectI column, inside;
            column.Set(x + offset, y, m_columns[i + 1] - offset - kColumnGap, m_cellSize.y);
            if (Intersect(savedClip, column, inside))
            {
                GSurface::setClipRect(inside);
                clipped = true;
            }
        }
        CColorI colour = rowColour;
        const char* drawn = segment;
        RHXu32 drawnLength = length;
        if (TextListText::ReadColourPrefix(segment, length, colour))
        {
            drawn += TextListText::kColourPrefixLength;
            drawnLength -= TextListText::kColourPrefixLength;
        }
        GSurface::setModulateColor(ToColorF(colour));
        GSurface::drawTextNShadow(font, {x + offset, y}, drawn, drawnLength, kShadow, profile->m_fontColors);
        if (clipped)
            GSurface::setClipRect(savedClip);
        segment = next;
    }
}
