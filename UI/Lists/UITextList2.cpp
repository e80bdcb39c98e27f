// The multi-column list: rows, layout, bounds, drawing, sorts and the kept selection (script
// methods in UITextList2Methods.cpp).
#include "UI/Lists/UITextList2.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Lists/CellGeometry.h"
#include "UI/Lists/UIHeaderCtrl.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUITextList2> CUITextList2::sClassRecord("CUITextList2");

namespace
{
constexpr RHXu8 kKeyReturn = 3;
constexpr RHXu8 kKeyDelete = 21;
constexpr RHXu32 kTextureType = 0;
constexpr bool kTextureClamp = true;
constexpr RHXu32 kUserColour0 = 4;
const CColorF kShadow{0, 0, 0, 1};

using CellGeometry::ClampToInt;
using CellGeometry::Intersect;
using CellGeometry::ScaleOffset;

// truncate(value / from x to), single precision, without rounding.
RHXi32 ScaleTruncated(RHXi32 value, RHXi32 from, RHXi32 to)
{
    if (from <= 0)
        return value;
    return Con::truncToInt(
        static_cast<RHXf64>(static_cast<RHXf32>(value) / static_cast<RHXf32>(from) * static_cast<RHXf32>(to)));
}

const char* EmptyText()
{
    return gStringTable->Intern("");
}

// A cell for the cell sorts: from the column's start to its next tab, without a leading colour
// prefix.
struct Cell
{
    const char* text;
    RHXu32 length;
};

Cell SortCell(const char* rowText, RHXi32 column)
{
    const char* start = TextListText::ColumnStart(rowText, column);
    if (!start)
        return {"", 0};
    RHXu32 length = TextListText::SegmentLength(start);
    CColorI ignored;
    if (TextListText::ReadColourPrefix(start, length, ignored))
    {
        start += TextListText::kColourPrefixLength;
        length -= TextListText::kColourPrefixLength;
    }
    return {start, length};
}

// The decimal value of a cell (leading digits; 0 when none), clamped to 32 bits.
RHXi32 CellNumber(const Cell& cell)
{
    return TextListText::ReadDecimal(cell.text, cell.length);
}

struct Rank
{
    const char* title;
    RHXi32 value;
};
constexpr Rank kLegionRanks[] = {
    {"Legion Leader", 5}, {"Admin Officer", 4}, {"Quartermaster", 3}, {"Military Officer", 2}, {"Member", 1}};

RHXi32 LegionRank(const Cell& cell)
{
    for (const Rank& r : kLegionRanks)
        if (std::strlen(r.title) == cell.length && std::memcmp(r.title, cell.text, cell.length) == 0)
            return r.value;
    return 0;
}
} // namespace

CUITextList2::CUITextList2()
{
    m_namespaceName = gStringTable->Intern("UITextList2");
    m_fillImageName = m_fillOverImageName = EmptyText();
    for (const char*& name : m_missionImageNames)
        name = EmptyText();
    m_gridSize = {1, 0};
    m_columns.PushBack(0);
    m_baseColumns = m_columns;
}

CUITextList2::~CUITextList2()
{
    if (m_watchedHeader)
    {
        m_watchedHeader->RemovePointerWatch(&m_headerCtrl);
        m_watchedHeader->RemovePointerWatch(&m_watchedHeader);
    }
    for (CTextureRef& marker : m_markerTextures)
        marker.release();
    ReleaseFillBitmaps();
}

CClassBase* CUITextList2::GetClassRecord() const
{
    return &sClassRecord;
}

void CUITextList2::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
    using C = CUITextList2;
    CClassBase::AddField("enumerate", TypeBool, OBJECT_FIELD_OFFSET(C, m_enumerate));
    CClassBase::AddField("resizeCell", TypeBool, OBJECT_FIELD_OFFSET(C, m_resizeCell));
    CClassBase::AddField("ContentSize", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_contentSize));
    CClassBase::AddField("columns", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_columns));
    CClassBase::AddField("fitParentWidth", TypeBool, OBJECT_FIELD_OFFSET(C, m_fitParentWidth));
    CClassBase::AddField("clipColumnText", TypeBool, OBJECT_FIELD_OFFSET(C, m_clipColumnText));
    CClassBase::AddField("fillImageName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_fillImageName));
    CClassBase::AddField("fillOverImageName", TypeFilename, OBJECT_FIELD_OFFSET(C, m_fillOverImageName));
    CClassBase::AddField("PerInterval", TypeS32, OBJECT_FIELD_OFFSET(C, m_perInterval));
    CClassBase::AddField("MissionImageName1", TypeFilename, OBJECT_FIELD_OFFSET(C, m_missionImageNames[0]));
    CClassBase::AddField("MissionImageName2", TypeFilename, OBJECT_FIELD_OFFSET(C, m_missionImageNames[1]));
    CClassBase::AddField("MissionImageName3", TypeFilename, OBJECT_FIELD_OFFSET(C, m_missionImageNames[2]));
    CClassBase::AddField("MissionImageName4", TypeFilename, OBJECT_FIELD_OFFSET(C, m_missionImageNames[3]));
    CClassBase::AddField("headerctrl", TypeObjectBasePtr, OBJECT_FIELD_OFFSET(C, m_headerCtrl));
    CClassBase::AddField("keepseltext", TypeBool, OBJECT_FIELD_OFFSET(C, m_keepSelText));
    CClassBase::AddField("addsort", TypeBool, OBJECT_FIELD_OFFSET(C, m_addSort));
}

// ---- Object and control operations ----

void CUITextList2::OnRemove()
{
    ClearRows();
    CUIHierarchy::OnRemove();
}

void CUITextList2::OnFieldModified(const char* fieldName)
{
    CUIHierarchy::OnFieldModified(fieldName);
    if (!fieldName)
        return;
    if (std::strcmp(fieldName, "columns") == 0 || std::strcmp(fieldName, "ContentSize") == 0)
        RecordScaleBase();
    else if (std::strcmp(fieldName, "PerInterval") == 0)
        m_cellPerInterval = m_perInterval;
    else if (std::strcmp(fieldName, "headerctrl") == 0)
        WatchHeader();
}

void CUITextList2::WatchHeader()
{
    // The field holds a plain pointer: a watch clears it when the header is deleted, and a
    // second one tells which object the first is registered with.
    if (m_watchedHeader)
    {
        m_watchedHeader->RemovePointerWatch(&m_headerCtrl);
        m_watchedHeader->RemovePointerWatch(&m_watchedHeader);
    }
    m_watchedHeader = m_headerCtrl;
    if (m_watchedHeader)
    {
        m_watchedHeader->AddPointerWatch(&m_headerCtrl);
        m_watchedHeader->AddPointerWatch(&m_watchedHeader);
    }
}

CUIHeaderCtrl* CUITextList2::Header() const
{
    return dynamic_cast<CUIHeaderCtrl*>(m_headerCtrl);
}

void CUITextList2::RecordScaleBase()
{
    m_baseColumns = m_columns;
    m_baseContentSize = m_contentSize;
    m_baseExtent = HasBeenWoken() ? m_extent : CPoint2I{0, 0};
}

const char* CUITextList2::GetScriptValue()
{
    return GetSelectedText();
}

void CUITextList2::SetScriptValue(const char* value)
{
    const RHXi32 index = FindTextIndex(value);
    if (index >= 0)
        SelectCell(0, index);
    else
        SelectCell(-1, -1);
}

bool CUITextList2::OnWakeUp()
{
    if (!CUIHierarchy::OnWakeUp())
        return false;
    for (RHXu32 i = 0; i < kMarkerImages; ++i)
        if (m_markerTextures[i].isNull() && m_missionImageNames[i] && *m_missionImageNames[i])
            m_markerTextures[i].set(m_missionImageNames[i], kTextureType, kTextureClamp);
    return true;
}

void CUITextList2::OnHide()
{
    ReleaseFillBitmaps();
    CUIHierarchy::OnHide();
}

void CUITextList2::OnMouseDown(const UIEvent& event)
{
    CUIHierarchy::OnMouseDown(event);
    const RHXi32 row = SelectedRow();
    if (m_keepSelText && row >= 0)
    {
        std::strncpy(m_keptText, m_rows[RHXu32(row)].text, kKeptTextCapacity - 1);
        m_keptText[kKeptTextCapacity - 1] = '\0';
    }
}

bool CUITextList2::OnKeyDown(const UIEvent& event)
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

void CUITextList2::OnCellSelected(RHXi32, RHXi32 row)
{
    if (m_rows.IsIndex(row) && IsAdded())
    {
        DispatchGuard guard;
        char id[16];
        std::snprintf(id, sizeof id, "%d", m_rows[RHXu32(row)].id);
        Con::callMethod(this, 3, "onSelect", id, m_rows[RHXu32(row)].text);
    }
    RunScript(GetCommand());
}

RHXi32 CUITextList2::SelectedRow() const
{
    const RHXi32 row = m_selectedCell.y;
    return m_selectedCell.x >= 0 && m_rows.IsIndex(row) ? row : -1;
}

RHXi32 CUITextList2::SelectedRowId() const
{
    return RowId(SelectedRow());
}

const char* CUITextList2::GetSelectedText() const
{
    const RHXi32 row = SelectedRow();
    return row >= 0 ? m_rows[RHXu32(row)].text : "";
}

RHXi32 CUITextList2::MouseOverRowId() const
{
    return m_hoveredCell.x >= 0 ? RowId(m_hoveredCell.y) : -1;
}

// ---- Layout ----

CGraphicFont* CUITextList2::Font() const
{
    const CUIStyle* profile = GetProfile();
    return profile ? profile->GetFont() : nullptr;
}

CPoint2I CUITextList2::Pair(RHXu32 index) const
{
    const RHXu32 at = index * 2;
    if (at + 1 < m_contentSize.Count())
        return {m_contentSize[at], m_contentSize[at + 1]};
    return {0, m_cellSize.y};
}

RHXi32 CUITextList2::PairWidthsBefore(RHXu32 index) const
{
    RHXi64 sum = 0;
    for (RHXu32 i = 0; i < index; ++i)
        sum += Pair(i).x;
    return ClampToInt(sum);
}

RHXi32 CUITextList2::RowContentWidth(const CGraphicFont* font, const char* text) const
{
    return TextListText::RowTextWidth(font, text, m_columns);
}

void CUITextList2::SetGridSize(RHXi32 columns, RHXi32 rows)
{
    m_gridSize = {columns, rows};
    if (const CGraphicFont* font = Font())
    {
        if (columns == 1 && m_fitParentWidth)
        {
            if (const CUIScrollBar* scroll = dynamic_cast<const CUIScrollBar*>(GetParentControl()))
                m_cellSize.x = scroll->m_contentExtent.x;
            else
            {
                RHXi64 sum = 1;
                for (RHXu32 i = 0; i + 1 < m_contentSize.Count(); i += 2)
                    sum += m_contentSize[i];
                m_cellSize.x = ClampToInt(sum);
            }
        }
        else
        {
            RHXi32 widest = 1;
            for (const TextListRow& row : m_rows)
                widest = std::max(widest, RowContentWidth(font, row.text));
            m_cellSize.x = ClampToInt(RHXi64(widest) + kCellWidthPadding);
        }
        m_cellSize.y = ClampToInt(RHXi64(font->getHeight()) + m_cellPerInterval);
    }
    else
        m_cellSize.x = m_extent.x;
    ApplyExtent({ClampToInt(RHXi64(std::max(columns, 0)) * m_cellSize.x + m_rowHeaderWidth),
                 ClampToInt(RHXi64(std::max(rows, 0)) * m_cellSize.y + m_columnHeaderHeight)});
}

void CUITextList2::ApplyExtent(const CPoint2I& extent)
{
    CPoint2I position = m_position;
    if ((extent.x != m_extent.x || extent.y != m_extent.y) && m_haveBoundsPosition)
        position = {std::max(m_boundsPosition.x, 0), std::max(m_boundsPosition.y, 0)};
    CUIControlBase::SetBounds(position, extent);
}

void CUITextList2::SetBounds(const CPoint2I& position, const CPoint2I& extent)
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
        for (RHXu32 i = 0; i + 1 < m_contentSize.Count() && i + 1 < m_baseContentSize.Count(); i += 2)
        {
            m_contentSize[i] = ScaleTruncated(m_baseContentSize[i], from.x, m_extent.x);
            m_contentSize[i + 1] = ScaleTruncated(m_baseContentSize[i + 1], from.y, m_extent.y);
        }
        m_cellPerInterval = ScaleTruncated(m_perInterval, initial.y, m_extent.y);
    }
    if (const CGraphicFont* font = Font())
        m_cellSize.y = ClampToInt(RHXi64(font->getHeight()) + m_cellPerInterval);
    ApplyExtent({m_extent.x, ClampToInt(RHXi64(m_rows.Count()) * m_cellSize.y + m_columnHeaderHeight)});
}

void CUITextList2::SetCellSize(const CPoint2I& size)
{
    m_cellSize = size;
}

CPoint2I CUITextList2::GetCellSize() const
{
    return m_cellSize;
}

// ---- Rows ----

RHXi32 CUITextList2::AppendRow(RHXi32 id, const char* text)
{
    return AppendRowColoured(id, text, true, false);
}

RHXi32 CUITextList2::AppendRowActive(RHXi32 id, const char* text, bool active)
{
    return AppendRowColoured(id, text, active, false);
}

RHXi32 CUITextList2::AppendRowColoured(RHXi32 id, const char* text, bool active, bool coloured)
{
    const RHXi32 index = RHXi32(m_rows.Count());
    m_rows.Append(id, text, active, coloured);
    SetGridSize(1, RHXi32(m_rows.Count()));
    return index;
}

RHXi32 CUITextList2::InsertRowAt(RHXi32 id, const char* text, RHXi32 index)
{
    if (m_rows.Count() == 0)
        return AppendRow(id, text);
    const RHXu32 at = std::min(RHXu32(std::max(index, 0)), m_rows.Count());
    m_rows.Insert(at, id, text, true, false);
    SetGridSize(1, RHXi32(m_rows.Count()));
    return RHXi32(at);
}

void CUITextList2::KeepOrClearSelection()
{
    if (!m_keepSelText)
        SelectCell(-1, -1);
    else if (!m_rows.IsIndex(m_selectedCell.y))
        ResetSelection(); // silently: no callback for a selection that no longer has a row
}

void CUITextList2::DeleteRowAt(RHXi32 index)
{
    if (!m_rows.IsIndex(index))
        return;
    m_rows.Erase(RHXu32(index));
    SetGridSize(1, RHXi32(m_rows.Count()));
    KeepOrClearSelection();
}

void CUITextList2::ClearRows()
{
    m_rows.Clear();
    m_hoveredCell = {-1, -1};
    KeepOrClearSelection();
    SetGridSize(1, 0);
}

void CUITextList2::RemoveRowById(RHXi32 id)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index >= 0)
        DeleteRowAt(index);
}

void CUITextList2::SetRowTextById(RHXi32 id, const char* text)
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

void CUITextList2::SetRowTextByIdQuiet(RHXi32 id, const char* text)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index >= 0)
        m_rows.SetText(RHXu32(index), text);
}

void CUITextList2::SelectLastRowIndex()
{
    if (m_rows.Count() == 0)
        ResetSelection();
    else
        m_selectedCell = {0, RHXi32(m_rows.Count()) - 1};
}

void CUITextList2::SetRowActiveById(RHXi32 id, bool active)
{
    const RHXi32 index = m_rows.FindById(id);
    if (index < 0 || m_rows[RHXu32(index)].active == active)
        return;
    m_rows[RHXu32(index)].active = active;
    if (!active && !m_keepSelText && SelectedRow() == index)
        SelectCell(-1, -1);
    InvalidateSelf();
}

bool CUITextList2::IsRowActiveById(RHXi32 id) const
{
    const RHXi32 index = m_rows.FindById(id);
    return index >= 0 && m_rows[RHXu32(index)].active;
}

RHXi32 CUITextList2::AddOrInsertRow(RHXi32 id, const char* text, RHXi32 index)
{
    const RHXi32 before = RHXi32(m_rows.Count());
    if (index == -1)
        AppendRow(id, text);
    else
        InsertRowAt(id, text, index);
    ResortByHeader();
    return before;
}

RHXi32 CUITextList2::AddOrInsertColouredRow(RHXi32 id, const char* text, bool active, bool coloured, RHXi32 index)
{
    const RHXi32 before = RHXi32(m_rows.Count());
    if (index == -1)
        AppendRowColoured(id, text, active, coloured);
    else
        InsertRowAt(id, text, index);
    ResortByHeader();
    return before;
}

RHXi32 CUITextList2::FindTextIndex(const char* text) const
{
    return m_rows.FindTextNoCase(text);
}

RHXi32 CUITextList2::FindRowById(RHXi32 id) const
{
    return m_rows.FindById(id);
}

const char* CUITextList2::RowText(RHXi32 index) const
{
    return m_rows.IsIndex(index) ? m_rows[RHXu32(index)].text : "";
}

RHXi32 CUITextList2::RowId(RHXi32 index) const
{
    return m_rows.IsIndex(index) ? m_rows[RHXu32(index)].id : -1;
}

void CUITextList2::SetKeepText()
{
    if (!m_keepSelText)
        return;
    const RHXi32 first = m_rows.FindTextNoCase(m_keptText);
    for (RHXu32 i = 0; i < m_rows.Count() && first >= 0; ++i)
        if (std::strcmp(m_rows[i].text, m_keptText) == 0)
            SelectCell(0, first);
}

// ---- Sorts ----

void CUITextList2::SortByColumn(RHXi32 column, bool increasing)
{
    if (m_rows.Count() < 2)
        return;
    m_lastSortIncreasing = increasing;
    m_rows.SortByKey([column](const TextListRow& row) { return TextListText::ColumnStart(row.text, column); },
                     [increasing](const char* a, const TextListRow&, const char* b, const TextListRow&)
                     {
                         const int c = TextListText::CompareNoCase(a, b);
                         return increasing ? c < 0 : c > 0;
                     });
}

void CUITextList2::SortCells(RHXi32 column, bool increasing, CellSort kind)
{
    if (m_rows.Count() < 2)
        return;
    if (const CUIHeaderCtrl* header = Header(); header && column >= 0 && RHXu32(column) < header->ColumnCount())
    {
        const RHXi32 state = header->Column(RHXu32(column)).sortState;
        if (state == 0 || state == 1)
            increasing = true;
        else if (state == 2)
            increasing = false;
    }
    m_lastSortIncreasing = increasing;
    // Each row's cell is found once. Numbers and ranks compare with < and > (never a
    // subtraction, which could overflow and make the order inconsistent).
    auto order = [increasing](int c) { return increasing ? c < 0 : c > 0; };
    if (kind == CellSort::Text)
        m_rows.SortByKey([column](const TextListRow& row) { return SortCell(row.text, column); },
                         [order](const Cell& a, const TextListRow&, const Cell& b, const TextListRow&)
                         { return order(TextListText::CompareNoCaseN(a.text, a.length, b.text, b.length)); });
    else
    {
        const bool ranks = kind == CellSort::LegionRank;
        m_rows.SortByKey(
            [column, ranks](const TextListRow& row)
            {
                const Cell cell = SortCell(row.text, column);
                return ranks ? LegionRank(cell) : CellNumber(cell);
            },
            [order](RHXi32 x, const TextListRow&, RHXi32 y, const TextListRow&) {
                return order(x < y ? -1 : x > y ? 1 : 0);
            });
    }
    InvalidateSelf();
}

void CUITextList2::SortByCellText(RHXi32 column, bool increasing)
{
    SortCells(column, increasing, CellSort::Text);
}

void CUITextList2::SortByCellNumber(RHXi32 column, bool increasing)
{
    SortCells(column, increasing, CellSort::Number);
}

void CUITextList2::SortByLegionRank(RHXi32 column, bool increasing)
{
    SortCells(column, increasing, CellSort::LegionRank);
}

void CUITextList2::ResortByHeader()
{
    const CUIHeaderCtrl* header = Header();
    if (!header || header->ColumnCount() == 0)
        return;
    const RHXi32 last = header->LastClickedColumn();
    const RHXi32 column = last >= 0 && RHXu32(last) < header->ColumnCount() ? last : 0;
    const HeaderColumn& c = header->Column(RHXu32(column));
    const bool increasing = c.sortState != 0;
    if (c.sortType == 1)
        SortByCellNumber(column, increasing);
    else if (c.sortType == 2)
        SortByLegionRank(column, increasing);
    else
        SortByCellText(column, increasing);
}

// ---- Drawing ----

void CUITextList2::LoadFillBitmaps()
{
    if (m_fillTexture.isNull() && m_fillImageName && *m_fillImageName)
        m_fillTexture.set(m_fillImageName, kTextureType, kTextureClamp);
    if (m_fillOverTexture.isNull() && m_fillOverImageName && *m_fillOverImageName)
        m_fillOverTexture.set(m_fillOverImageName, kTextureType, kTextureClamp);
}

void CUITextList2::ReleaseFillBitmaps()
{
    m_fillTexture.release();
    m_fillOverTexture.release();
}

void CUITextList2::DrawCell(const CGraphicFont* font, const char* text, RHXu32 length, const CColorI& colour,
                            RHXi32 align, const CRectI& box)
{
    const RHXi32 textWidth = font->getTextWidthN(text, length);
    RHXi32 dx = 0;
    if (textWidth <= box.extent.x)
    {
        if (align == CUIStyle::JustifyRight)
            dx = box.extent.x - textWidth;
        else if (align == CUIStyle::JustifyCenter)
            dx = (box.extent.x - textWidth) / 2;
    }
    const CPoint2I at{box.point.x + dx, box.point.y + (box.extent.y - RHXi32(font->getHeight())) / 2};
    // The run is copied so it ends where the cell ends: the shadowed draw takes a whole text.
    std::string run(text, length);
    GSurface::setModulateColor(ToColorF(colour));
    GSurface::drawTextShadow(font, at, run.c_str(), kShadow, &colour, 0);
}

void CUITextList2::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool selected, bool hovered)
{
    if (!m_layoutReady)
    {
        m_layoutReady = true;
        SetGridSize(m_gridSize.x, m_gridSize.y);
        LoadFillBitmaps();
    }
    const CUIStyle* profile = GetProfile();
    {
        const CTextureRef* fill = nullptr;
        if (selected)
            fill = &m_fillTexture;
        else if (hovered && profile && profile->m_mouseOverSelected)
            fill = m_fillOverTexture.isNull() ? &m_fillTexture : &m_fillOverTexture;
        if (fill && !fill->isNull())
        {
            CRectI background;
            background.Set(x, y - 1, m_cellSize.x, m_cellSize.y);
            GSurface::clearModulateColor();
            GSurface::drawBitmapStretch(*fill, background);
        }
    }
    const CGraphicFont* font = Font();
    if (!profile || !font || !m_rows.IsIndex(row))
        return;
    const TextListRow& r = m_rows[RHXu32(row)];
    CColorI rowColour;
    if (!r.active)
        rowColour = profile->m_fontColorNA;
    else if (r.coloured)
        rowColour = profile->m_fontColors[kUserColour0];
    else
        rowColour = selected ? profile->m_fontColorSEL : hovered ? profile->m_fontColorHL : profile->m_fontColor;

    const char* text = r.text;
    RHXi32 marker = 0;
    if (text[0] == '?' && text[1] >= '1' && text[1] <= '4')
    {
        marker = text[1] - '0';
        text += 2;
    }
    const CUIHeaderCtrl* header = Header();
    const RHXu32 columnCount = header ? header->ColumnCount() : m_columns.Count();
    const char* segment = text;
    for (RHXu32 i = 0; segment && i < columnCount; ++i)
    {
        const RHXu32 length = TextListText::SegmentLength(segment);
        const char* next = segment[length] == '\t' ? segment + length + 1 : nullptr;
        CRectI box, clip;
        bool clipping = false;
        RHXi32 defaultAlign = 0;
        bool alone = false;
        if (header)
        {
            const HeaderColumn& c = header->Column(i);
            box.Set(ClampToInt(RHXi64(x) + header->m_leftOffset + header->ColumnLeft(i)), y, c.width, m_cellSize.y);
            clipping = m_clipColumnText;
            clip = box;
            defaultAlign = c.align;
            alone = header->ColumnCount() > 1;
            if (!alone)
                box.extent.x = m_cellSize.x;
        }
        else
        {
            if (m_columns[i] < 0)
            {
                segment = next;
                continue;
            }
            const CPoint2I pair = Pair(i);
            box.Set(ClampToInt(RHXi64(x) + m_columns[i] + PairWidthsBefore(i)), y, pair.x, m_cellSize.y);
            if (m_clipColumnText && i + 1 < m_columns.Count())
            {
                clipping = true;
                clip.Set(box.point.x, y, m_columns[i + 1] - m_columns[i] - kColumnGap, m_cellSize.y);
            }
            defaultAlign = profile->m_justify;
            alone = m_contentSize.Count() > 2;
            if (alone)
                box.extent.y = pair.y;
        }
        const CRectI savedClip = GSurface::getClipRect();
        bool clipped = false;
        CRectI inside;
        if (clipping && Intersect(savedClip, clip, inside))
        {
            GSurface::setClipRect(inside);
            clipped = true;
        }
        CColorI colour = rowColour;
        RHXi32 align = defaultAlign;
        RHXu32 prefix = 0;
        if (TextListText::ReadColourPrefix(segment, length, colour))
            prefix = TextListText::kColourPrefixLength;
        else if (const RHXu32 n = TextListText::ReadAlignPrefix(segment, length, align))
            prefix = n;
        const char* drawn = segment + prefix;
        // Alone: this cell; otherwise the rest of the row from here as one run.
        const RHXu32 drawnLength = alone ? length - prefix : RHXu32(std::strlen(drawn));
        if (!header && !alone)
            box.extent.y = Pair(i).y;
        DrawCell(font, drawn, drawnLength, colour, align, box);
        if (hovered && m_columns.Count() == 1 && font->getTextWidth(drawn) > GetInitExtentRef().x)
        {
            const std::string tip(drawn, drawnLength);
            UIScreenTip::ShowTip({x + m_cellSize.x / 4, y + m_cellSize.y / 8}, this, tip.c_str());
        }
        if (clipped)
            GSurface::setClipRect(savedClip);
        segment = alone ? next : nullptr;
    }
    if (marker > 0)
    {
        const CTextureRef& image = m_markerTextures[marker - 1];
        if (!image.isNull())
        {
            const RHXi32 w = RHXi32(image->bitmapWidth), h = RHXi32(image->bitmapHeight);
            const RHXi32 first = m_contentSize.Count() ? m_contentSize[0] : 0;
            const RHXi32 column0 = m_columns.Count() ? m_columns[0] : 0;
            const RHXi32 textWidth = font->getTextWidth(text);
            CRectI dst;
            dst.Set(x + (first - column0 - textWidth) / 2 - w - kMarkerGap, y, w, h);
            GSurface::clearModulateColor();
            GSurface::drawBitmapStretch(image, dst);
        }
    }
}
