// The context menu: rows, sizes, sorts, drawing with submenus, and its script methods.
#include "UI/Menus/UIContextMenu.h"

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
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Lists/CellGeometry.h"
#include "UI/Core/NinePieceFrame.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Lists/TextListRow.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIContextMenu> CUIContextMenu::sClassRecord("CUIContextMenu");

namespace
{
// The menu bitmaps: texture type 0, clamped.
constexpr RHXu32 kBitmapTextureType = 0;
constexpr bool kBitmapClamp = true;
// Space between the check mark and the text, and around the submenu arrow.
constexpr RHXi32 kCheckedPadding = 10;
constexpr RHXi32 kSubMenuPadding = 2;
constexpr RHXi32 kTextInset = 4;
constexpr RHXi32 kMarkTop = 2;
constexpr RHXi32 kArrowRightGap = 6;
constexpr RHXi32 kColumnGap = 4;
constexpr RHXu32 kFontColourTable = 9;

using CellGeometry::ClampToInt;
using CellGeometry::Intersect;
const char* ColumnOrEmpty(const std::string& text, RHXi32 column)
{
    const char* start = TextListText::ColumnStart(text.c_str(), column);
    return start ? start : "";
}
} // namespace

CUIContextMenu::CUIContextMenu()
{
    m_namespaceName = gStringTable->Intern("CUIContextMenu");
    m_highlightBitmap = m_checkedBitmap = m_subMenuBitmap = gStringTable->Intern("");
    m_gridSize = {1, 0};
    m_selectedCell = m_hoveredCell = {-1, -1};
    m_active = true;
    m_columns.PushBack(6);
}

CUIContextMenu::~CUIContextMenu()
{
    m_highlightTexture.release();
    m_checkedTexture.release();
    m_subMenuTexture.release();
}

CClassBase* CUIContextMenu::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIContextMenu::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
    using C = CUIContextMenu;
    CClassBase::AddField("enumerate", TypeBool, OBJECT_FIELD_OFFSET(C, m_enumerate));
    CClassBase::AddField("resizeCell", TypeBool, OBJECT_FIELD_OFFSET(C, m_resizeCell));
    CClassBase::AddField("columns", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_columns));
    CClassBase::AddField("fitParentWidth", TypeBool, OBJECT_FIELD_OFFSET(C, m_fitParentWidth));
    CClassBase::AddField("clipColumnText", TypeBool, OBJECT_FIELD_OFFSET(C, m_clipColumnText));
    CClassBase::AddField("hightlightbmp", TypeString, OBJECT_FIELD_OFFSET(C, m_highlightBitmap));
    CClassBase::AddField("checkedbmp", TypeString, OBJECT_FIELD_OFFSET(C, m_checkedBitmap));
    CClassBase::AddField("submenubmp", TypeString, OBJECT_FIELD_OFFSET(C, m_subMenuBitmap));
}

// ---- Object and control operations ----

void CUIContextMenu::OnRemove()
{
    m_rows.clear();
    m_hoveredCell = m_selectedCell = {-1, -1};
    CUIHierarchy::OnRemove();
}

const char* CUIContextMenu::GetScriptValue()
{
    const RHXi32 row = SelectedRow();
    return row >= 0 ? m_rows[RHXu32(row)].text.c_str() : "";
}

void CUIContextMenu::SetScriptValue(const char* value)
{
    const RHXi32 index = FindTextIndex(value);
    if (index >= 0)
        SelectCell(0, index);
    else
        SelectCell(-1, -1);
}

RHXi32 CUIContextMenu::SelectedRow() const
{
    return m_selectedCell.x >= 0 && IsRow(m_selectedCell.y) ? m_selectedCell.y : -1;
}

void CUIContextMenu::LoadBitmaps()
{
    auto load = [](CTextureRef& texture, const char* name)
    {
        if (texture.isNull() && name && *name)
            texture.set(name, kBitmapTextureType, kBitmapClamp);
    };
    load(m_highlightTexture, m_highlightBitmap);
    load(m_subMenuTexture, m_subMenuBitmap);
    load(m_checkedTexture, m_checkedBitmap);
}

bool CUIContextMenu::OnWakeUp()
{
    if (!CUIHierarchy::OnWakeUp())
        return false;
    if (CUIStyle* profile = GetProfile())
        profile->BuildBitmapArrayRects();
    LoadBitmaps();
    return true;
}

void CUIContextMenu::OnSleep()
{
    CUIHierarchy::OnSleep();
    m_highlightTexture.release();
    m_checkedTexture.release();
    m_subMenuTexture.release();
}

void CUIContextMenu::HideShownSubMenu()
{
    if (CUIContextMenu* shown = m_shownSubMenu.Get())
    {
        m_shownSubMenu = nullptr;
        shown->ApplyVisible(false);
    }
}

void CUIContextMenu::OnHide()
{
    CUIHierarchy::OnHide();
    HideShownSubMenu();
}

void CUIContextMenu::OnCellSelected(RHXi32, RHXi32 row)
{
    if (!IsRow(row) || !m_rows[RHXu32(row)].active)
        return;
    if (IsAdded())
    {
        DispatchGuard guard;
        // Both texts are copied: the callback may change the rows or reuse the number text.
        char id[16];
        std::snprintf(id, sizeof id, "%d", m_rows[RHXu32(row)].id);
        const std::string text = m_rows[RHXu32(row)].text;
        Con::callMethod(this, 3, "onSelect", id, text.c_str());
    }
    RunScript(GetCommand());
}

// ---- Sizes ----

CGraphicFont* CUIContextMenu::Font() const
{
    const CUIStyle* profile = GetProfile();
    return profile ? profile->GetFont() : nullptr;
}

RHXi32 CUIContextMenu::RowWidth(const CGraphicFont* font, const char* text) const
{
    return TextListText::RowTextWidth(font, text, m_columns);
}

void CUIContextMenu::SetGridSize(RHXi32 columns, RHXi32 rows)
{
    m_gridSize = {columns, rows};
    if (const CUIStyle* profile = GetProfile())
        m_heldFont = profile->GetFontResource();
    if (const CGraphicFont* font = Font())
    {
        if (columns == 1 && m_fitParentWidth)
        {
            if (const CUIScrollBar* scroll = dynamic_cast<const CUIScrollBar*>(GetParentControl()))
                m_cellSize.x = scroll->m_contentExtent.x;
        }
        else
        {
            RHXi32 widest = 1;
            for (const ContextMenuRow& row : m_rows)
                widest = std::max(widest, RowWidth(font, row.text.c_str()));
            RHXi64 width = RHXi64(widest) + kCellWidthPadding;
            if (*m_checkedBitmap && !m_checkedTexture.isNull())
                width = RHXi64(m_checkedTexture->bitmapWidth) + widest + kCheckedPadding;
            if (*m_subMenuBitmap && !m_subMenuTexture.isNull())
                width += RHXi64(m_subMenuTexture->bitmapWidth) + kSubMenuPadding;
            m_cellSize.x = ClampToInt(width);
        }
        m_cellSize.y = ClampToInt(RHXi64(font->getHeight()) + 2);
    }
    SetBounds(m_position, {ClampToInt(RHXi64(std::max(columns, 0)) * m_cellSize.x + m_rowHeaderWidth),
                           ClampToInt(RHXi64(std::max(rows, 0)) * m_cellSize.y + m_columnHeaderHeight)});
}

void CUIContextMenu::SetCellSize(const CPoint2I& size)
{
    m_cellSize = size;
}

CPoint2I CUIContextMenu::GetCellSize() const
{
    return m_cellSize;
}

// ---- Rows ----

RHXi32 CUIContextMenu::AppendRow(RHXi32 id, const char* text, bool active, bool checked, bool hasSubMenu)
{
    const RHXi32 index = RHXi32(m_rows.size());
    ContextMenuRow row;
    row.text = text ? text : "";
    row.id = id;
    row.active = active;
    row.checked = checked;
    row.hasSubMenu = hasSubMenu;
    m_rows.push_back(row);
    SetGridSize(1, RHXi32(m_rows.size()));
    return index;
}

void CUIContextMenu::InsertRowAt(RHXi32 id, const char* text, RHXi32 index)
{
    ContextMenuRow row;
    row.text = text ? text : "";
    row.id = id;
    const std::size_t at = std::min<std::size_t>(std::size_t(std::max(index, 0)), m_rows.size());
    m_rows.insert(m_rows.begin() + std::ptrdiff_t(at), row);
    SetGridSize(1, RHXi32(m_rows.size()));
}

void CUIContextMenu::DeleteRowAt(RHXi32 index)
{
    if (!IsRow(index))
        return;
    m_rows.erase(m_rows.begin() + index);
    if (m_shownSubMenuRow >= RHXi32(m_rows.size()))
        m_shownSubMenuRow = -1;
    SetGridSize(1, RHXi32(m_rows.size()));
    SelectCell(-1, -1);
}

void CUIContextMenu::ClearRows()
{
    while (!m_rows.empty())
        DeleteRowAt(0);
    m_hoveredCell = {-1, -1};
    SelectCell(-1, -1);
}

void CUIContextMenu::SetRowTextById(RHXi32 id, const char* text)
{
    const RHXi32 index = FindRowById(id);
    if (index < 0)
        AppendRow(id, text, true, false, false);
    else
    {
        m_rows[RHXu32(index)].text = text ? text : "";
        SetGridSize(1, RHXi32(m_rows.size()));
    }
    InvalidateSelf();
}

RHXi32 CUIContextMenu::FindRowById(RHXi32 id) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == id)
            return RHXi32(i);
    return -1;
}

ContextMenuRow* CUIContextMenu::RowById(RHXi32 id)
{
    const RHXi32 index = FindRowById(id);
    return index >= 0 ? &m_rows[RHXu32(index)] : nullptr;
}

RHXi32 CUIContextMenu::FindTextIndex(const char* text) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (TextListText::CompareNoCase(m_rows[i].text.c_str(), text) == 0)
            return RHXi32(i);
    return -1;
}

void CUIContextMenu::SetRowActiveById(RHXi32 id, bool active)
{
    const RHXi32 index = FindRowById(id);
    if (index < 0 || m_rows[RHXu32(index)].active == active)
        return;
    m_rows[RHXu32(index)].active = active;
    if (!active && SelectedRow() == index)
        SelectCell(-1, -1);
    InvalidateSelf();
}

void CUIContextMenu::SetRowActiveByText(const char* text, bool active)
{
    const RHXi32 index = FindTextIndex(text);
    if (index < 0 || m_rows[RHXu32(index)].active == active)
        return;
    m_rows[RHXu32(index)].active = active;
    InvalidateSelf();
}

void CUIContextMenu::SetSubMenuById(RHXi32 id, const char* menuName)
{
    ContextMenuRow* row = RowById(id);
    if (!row)
        return;
    CUIContextMenu* menu = dynamic_cast<CUIContextMenu*>(LookupObject(menuName ? menuName : ""));
    // A menu cannot open itself: it would move and show itself from its own drawing.
    row->subMenu = menu == this ? nullptr : menu;
}

// ---- Sorts ----

void CUIContextMenu::SortByColumn(RHXi32 column, bool increasing)
{
    if (m_rows.size() < 2)
        return;
    std::sort(m_rows.begin(), m_rows.end(),
              [column, increasing](const ContextMenuRow& a, const ContextMenuRow& b)
              {
                  const int c =
                      TextListText::CompareNoCase(ColumnOrEmpty(a.text, column), ColumnOrEmpty(b.text, column));
                  return increasing ? c < 0 : c > 0;
              });
}

void CUIContextMenu::SortColumnNumerically(RHXi32 column, bool increasing)
{
    if (m_rows.size() < 2)
        return;
    auto value = [column](const ContextMenuRow& row)
    {
        const char* start = ColumnOrEmpty(row.text, column);
        return TextListText::ReadDecimal(start, TextListText::SegmentLength(start));
    };
    // Values are compared, never subtracted: a difference could overflow and break the order.
    std::sort(m_rows.begin(), m_rows.end(),
              [&value, increasing](const ContextMenuRow& a, const ContextMenuRow& b)
              {
                  const RHXi32 x = value(a), y = value(b);
                  if (x != y)
                      return increasing ? x < y : x > y;
                  return TextListText::CompareNoCase(a.text.c_str(), b.text.c_str()) < 0;
              });
}

// ---- Drawing ----

void CUIContextMenu::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    CUIStyle* profile = GetProfile();
    if (profile && !IsProfileAcquired())
        AcquireProfileResources();
    // The pieces are cut once the profile's bitmap is loaded (at wake it may not be yet).
    if (profile && profile->BuildBitmapArrayRects() >= kFramePieces)
    {
        CRectI pieces[kFramePieces];
        for (RHXu32 i = 0; i < kFramePieces; ++i)
            pieces[i] = profile->GetBitmapRect(i);
        DrawNinePieceFrame(profile->GetBitmapTexture(), pieces, offset, m_extent, NinePieceStyle::ContextMenu);
    }
    CUIHierarchy::OnRender(offset, updateRect);
}

void CUIContextMenu::RunSubMenuLogic(RHXi32 row, RHXi32 x, RHXi32 y)
{
    if (row != m_shownSubMenuRow)
    {
        m_shownSubMenuRow = row;
        HideShownSubMenu();
    }
    const ContextMenuRow& r = m_rows[RHXu32(row)];
    CUIContextMenu* sub = r.subMenu.Get();
    if (!r.hasSubMenu || !sub || sub == m_shownSubMenu.Get())
        return;
    m_shownSubMenu = sub;
    // The point is on the canvas; the submenu is placed in its own parent's coordinates.
    CPoint2I at{ClampToInt(RHXi64(x) + m_cellSize.x), y};
    if (const CUIControlBase* parent = sub->GetParentControl())
        at = parent->GlobalToLocal(at);
    sub->SetPositionRaw(at.x, at.y);
    sub->ApplyVisible(true);
    sub->InvalidateSelf();
    sub->m_selectedCell = {-1, -1};
}

void CUIContextMenu::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool selected, bool hovered)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!m_layoutReady)
    {
        if (profile->BuildBitmapArrayRects() == 0)
            return;
        m_layoutReady = true;
        SetGridSize(m_gridSize.x, m_gridSize.y);
    }
    const CGraphicFont* font = Font();
    if (!font || !IsRow(row))
        return;
    const ContextMenuRow& r = m_rows[RHXu32(row)];
    CRectI cell;
    cell.Set(x, y, m_cellSize.x, m_cellSize.y);
    if (r.active)
    {
        if (selected || (hovered && profile->m_mouseOverSelected))
            GSurface::drawRectFill(cell, profile->m_fillColorHL);
        else if (hovered && !m_highlightTexture.isNull())
        {
            GSurface::clearModulateColor();
            GSurface::drawBitmapStretch(m_highlightTexture, cell);
            RunSubMenuLogic(row, x, y);
            // The submenu logic may have changed the rows through a script (shown or hidden menus
            // raise no callback, but the rows are read again to stay safe).
            if (!IsRow(row))
                return;
        }
    }
    const ContextMenuRow& current = m_rows[RHXu32(row)];
    const RHXi32 textX = x + kTextInset;
    GSurface::clearModulateColor();
    if (current.checked && !m_checkedTexture.isNull())
        GSurface::drawBitmap(m_checkedTexture, {textX, y + kMarkTop});
    if (current.hasSubMenu && !m_subMenuTexture.isNull())
        GSurface::drawBitmap(
            m_subMenuTexture,
            {ClampToInt(RHXi64(textX) + m_cellSize.x - m_subMenuTexture->bitmapWidth - kArrowRightGap), y + kMarkTop});
    const CColorI colour = !current.active         ? profile->m_fontColorNA
                           : (selected || hovered) ? profile->m_fontColorHL
                                                   : profile->m_fontColor;
    GSurface::setModulateColor(ToColorF(colour));
    const char* segment = current.text.c_str();
    for (RHXu32 i = 0; segment && i < m_columns.Count(); ++i)
    {
        const RHXu32 length = TextListText::SegmentLength(segment);
        const char* nextSegment = segment[length] == '\t' ? segment + length + 1 : nullptr;
        const RHXi32 offset = m_columns[i];
        if (offset >= 0)
        {
            CPoint2I at{ClampToInt(RHXi64(textX) + offset + kTextInset), y};
            const CRectI savedClip = GSurface::getClipRect();
            bool clipped = false;
            // The clip ends before the next shown column: a hidden one has no place to end at.
            RHXu32 next = i + 1;
            while (next < m_columns.Count() && m_columns[next] < 0)
                ++next;
            if (m_clipColumnText && next < m_columns.Count())
            {
                CRectI column, inside;
                column.Set(at.x, at.y, ClampToInt(RHXi64(m_columns[next]) - offset - kColumnGap), m_cellSize.y);
                if (!Intersect(savedClip, column, inside))
                {
                    segment = nextSegment;
                    continue;
                }
                GSurface::setClipRect(inside);
                clipped = true;
            }
            GSurface::drawTextN(font, at, segment, length, profile->m_fontColors, kFontColourTable);
            if (clipped)
                GSurface::setClipRect(savedClip);
        }
        segment = nextSegment;
    }
}

// ---- Script methods ----

namespace
{
constexpr const char* kClass = "CUIContextMenu";

CUIContextMenu* Self(CObjectBase* object)
{
    return dynamic_cast<CUIContextMenu*>(object);
}

RHXi32 Int(const char* text)
{
    return Con::readInt(text);
}

bool Increasing(RHXi32 argc, const char** argv)
{
    return argc < 4 || Con::textIsTrue(argv[3]);
}
} // namespace

void CUIContextMenu::ResetRows(CUIControlBase* control)
{
    auto* menu = dynamic_cast<CUIContextMenu*>(control);
    if (!menu)
        return;
    menu->m_selectedCell = {-1, -1};
    menu->m_hoveredCell = {-1, -1};
}

void CUIContextMenu::InitScriptMethods()
{
    // A menu that the canvas closes (a click anywhere) shows again with no row current or hovered.
    CanvasHooks.resetContextMenu = ResetRows;
    Con::addIntMethod(
        kClass, "getSelectedId",
        [](CObjectBase* o, RHXi32, const char**) -> RHXi32
        {
            CUIContextMenu* m = Self(o);
            return m ? m->RowId(m->SelectedRow()) : -1;
        },
        "textList.getSelectedId()", 2, 2);
    Con::addVoidMethod(
        kClass, "setSelectedById",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            CUIContextMenu* m = Self(o);
            const RHXi32 index = m ? m->FindRowById(Int(argv[2])) : -1;
            if (index >= 0)
                m->SelectCell(0, index);
        },
        "textList.setSelectedById(id)", 3, 3);
    Con::addVoidMethod(
        kClass, "setSelectedRow",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SelectCell(0, Int(argv[2]));
        },
        "textList.setSelectedRow(index)", 3, 3);
    Con::addVoidMethod(
        kClass, "clearSelection",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIContextMenu* m = Self(o))
                m->SelectCell(-1, -1);
        },
        "textList.clearSelection()", 2, 2);
    Con::addVoidMethod(
        kClass, "clear",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIContextMenu* m = Self(o))
                m->ClearRows();
        },
        "textList.Clear()", 2, 2);
    Con::addIntMethod(
        kClass, "addRow",
        [](CObjectBase* o, RHXi32 argc, const char** argv) -> RHXi32
        {
            CUIContextMenu* m = Self(o);
            if (!m)
                return -1;
            const bool active = argc < 5 || Int(argv[4]) != 0;
            const bool checked = argc >= 6 && Int(argv[5]) != 0;
            const bool sub = argc >= 7 && Int(argv[6]) != 0;
            return m->AppendRow(Int(argv[2]), argv[3], active, checked, sub);
        },
        "textList.addRow(id,text,index)", 4, 7);
    Con::addVoidMethod(
        kClass, "setRowById",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SetRowTextById(Int(argv[2]), argv[3]);
        },
        "textList.setRow(id,text)", 4, 4);
    Con::addIntMethod(
        kClass, "getRowId",
        [](CObjectBase* o, RHXi32, const char** argv) -> RHXi32
        {
            CUIContextMenu* m = Self(o);
            return m ? m->RowId(Int(argv[2])) : -1;
        },
        "textList.getRowId(index)", 3, 3);
    Con::addVoidMethod(
        kClass, "removeRowById",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->DeleteRowAt(m->FindRowById(Int(argv[2])));
        },
        "textList.removeRowById(id)", 3, 3);
    Con::addStringMethod(
        kClass, "getRowTextById",
        [](CObjectBase* o, RHXi32, const char** argv) -> const char*
        {
            CUIContextMenu* m = Self(o);
            return m ? m->RowText(m->FindRowById(Int(argv[2]))) : "";
        },
        "textList.getRowTextById(id)", 3, 3);
    Con::addIntMethod(
        kClass, "getRowNumById",
        [](CObjectBase* o, RHXi32, const char** argv) -> RHXi32
        {
            CUIContextMenu* m = Self(o);
            return m ? m->FindRowById(Int(argv[2])) : -1;
        },
        "textList.getRowNumById(id)", 3, 3);
    Con::addStringMethod(
        kClass, "getRowText",
        [](CObjectBase* o, RHXi32, const char** argv) -> const char*
        {
            CUIContextMenu* m = Self(o);
            return m ? m->RowText(Int(argv[2])) : "";
        },
        "textList.getRowText(index)", 3, 3);
    Con::addVoidMethod(
        kClass, "removeRow",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->DeleteRowAt(Int(argv[2]));
        },
        "textList.removeRow(index)", 3, 3);
    Con::addIntMethod(
        kClass, "rowCount",
        [](CObjectBase* o, RHXi32, const char**) -> RHXi32
        {
            CUIContextMenu* m = Self(o);
            return m ? RHXi32(m->RowCount()) : 0;
        },
        "textList.rowCount()", 2, 2);
    Con::addVoidMethod(
        kClass, "scrollVisible",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->ScrollCellIntoView(0, Int(argv[2]));
        },
        "textList.scrollVisible(index)", 3, 3);
    Con::addVoidMethod(
        kClass, "sort",
        [](CObjectBase* o, RHXi32 argc, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SortByColumn(Int(argv[2]), Increasing(argc, argv));
        },
        "textList.sort(colId{, increasing})", 3, 4);
    Con::addVoidMethod(
        kClass, "sortNumerical",
        [](CObjectBase* o, RHXi32 argc, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SortColumnNumerically(Int(argv[2]), Increasing(argc, argv));
        },
        "textList.sortNumerical(colId{, increasing})", 3, 4);
    Con::addIntMethod(
        kClass, "findTextIndex",
        [](CObjectBase* o, RHXi32, const char** argv) -> RHXi32
        {
            CUIContextMenu* m = Self(o);
            return m ? m->FindTextIndex(argv[2]) : -1;
        },
        "textList.findText(text)", 3, 3);
    Con::addVoidMethod(
        kClass, "setRowActive",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SetRowActiveById(Int(argv[2]), Con::textIsTrue(argv[3]));
        },
        "textlist.setRowActive(id, <bool>)", 4, 4);
    Con::addBoolMethod(
        kClass, "isRowActive",
        [](CObjectBase* o, RHXi32, const char** argv) -> bool
        {
            CUIContextMenu* m = Self(o);
            const ContextMenuRow* row = m ? m->RowById(Int(argv[2])) : nullptr;
            return row && row->active;
        },
        "textlist.isRowActive(id)", 3, 3);
    Con::addVoidMethod(
        kClass, "setSubMenu",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SetSubMenuById(Int(argv[2]), argv[3]);
        },
        "menu.setsubmenu(id, submenu)", 4, 4);
    Con::addVoidMethod(
        kClass, "setactivebytext",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            if (CUIContextMenu* m = Self(o))
                m->SetRowActiveByText(argv[2], Int(argv[3]) != 0);
        },
        "menu.Setactivebytext(text, bool)", 4, 4);
    Con::addVoidMethod(
        kClass, "setchecked",
        [](CObjectBase* o, RHXi32, const char** argv)
        {
            CUIContextMenu* m = Self(o);
            if (ContextMenuRow* row = m ? m->RowById(Int(argv[2])) : nullptr)
                row->checked = Con::textIsTrue(argv[3]);
        },
        "menu.setchecked(id, bool)", 4, 4);
    Con::addVoidMethod(
        kClass, "clearcursel",
        [](CObjectBase* o, RHXi32, const char**)
        {
            if (CUIContextMenu* m = Self(o))
                m->m_selectedCell = {-1, -1};
        },
        "menu.clearcursel()", 2, 2);
    Con::addBoolMethod(
        kClass, "ischecked",
        [](CObjectBase* o, RHXi32, const char** argv) -> bool
        {
            CUIContextMenu* m = Self(o);
            const ContextMenuRow* row = m ? m->RowById(Int(argv[2])) : nullptr;
            return row && row->checked;
        },
        "menu.ischecked(%id)", 3, 3);
}
