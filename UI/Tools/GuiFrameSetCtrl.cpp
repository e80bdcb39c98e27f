// The frame set: balanced and unbalanced layout, the border hit test and cursors, border drags
// limited by the children's minimum extents and movable modes, drawing and the script methods.
#include "UI/Tools/GuiFrameSetCtrl.h"

#include <algorithm>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UICursor.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<GuiFrameSetCtrl> GuiFrameSetCtrl::sClassRecord("GuiFrameSetCtrl");

namespace
{
constexpr const char* kClass = "GuiFrameSetCtrl";
constexpr const char* kCursorNames[4] = {"MoveCursor", "UpDownCursor", "LeftRightCursor", "cursor_01"};
enum CursorSlot
{
    MoveCursor = 0,
    UpDownCursor = 1,
    LeftRightCursor = 2,
};

const CEnumTable::Row kModeRows[] = {
    {GuiFrameSetCtrl::AlwaysOn, "alwaysOn"},
    {GuiFrameSetCtrl::AlwaysOff, "alwaysOff"},
    {GuiFrameSetCtrl::Dynamic, "dynamic"},
};
const CEnumTable kModeTable{3, kModeRows};

// The mode a name gives (case-sensitive), or -1 for a name outside the table.
RHXi32 ModeNamed(const char* name)
{
    for (const CEnumTable::Row& row : kModeRows)
        if (std::strcmp(row.text, name) == 0)
            return row.value;
    return -1;
}

GuiFrameSetCtrl* Self(CObjectBase* object)
{
    return dynamic_cast<GuiFrameSetCtrl*>(object);
}

void ScriptFrameBorder(CObjectBase* object, RHXi32 argc, const char** argv)
{
    GuiFrameSetCtrl* set = Self(object);
    GuiFrameSetCtrl::FrameSettings* s = set ? set->SettingsAt(Con::readInt(argv[2])) : nullptr;
    const RHXi32 mode = argc > 3 ? ModeNamed(argv[3]) : GuiFrameSetCtrl::Dynamic;
    if (s && mode >= 0)
        s->borderEnable = mode;
}

void ScriptFrameMovable(CObjectBase* object, RHXi32 argc, const char** argv)
{
    GuiFrameSetCtrl* set = Self(object);
    GuiFrameSetCtrl::FrameSettings* s = set ? set->SettingsAt(Con::readInt(argv[2])) : nullptr;
    const RHXi32 mode = argc > 3 ? ModeNamed(argv[3]) : GuiFrameSetCtrl::Dynamic;
    if (s && mode >= 0)
        s->borderMovable = mode;
}

void ScriptFrameMinExtent(CObjectBase* object, RHXi32, const char** argv)
{
    GuiFrameSetCtrl* set = Self(object);
    if (GuiFrameSetCtrl::FrameSettings* s = set ? set->SettingsAt(Con::readInt(argv[2])) : nullptr)
        s->minExtent = {std::max(0, Con::readInt(argv[3])), std::max(0, Con::readInt(argv[4]))};
}

void ScriptAddColumn(CObjectBase* object, RHXi32, const char**)
{
    if (GuiFrameSetCtrl* set = Self(object))
        set->AddColumn();
}

void ScriptAddRow(CObjectBase* object, RHXi32, const char**)
{
    if (GuiFrameSetCtrl* set = Self(object))
        set->AddRow();
}

void ScriptRemoveColumn(CObjectBase* object, RHXi32, const char**)
{
    if (GuiFrameSetCtrl* set = Self(object))
        set->RemoveColumn();
}

void ScriptRemoveRow(CObjectBase* object, RHXi32, const char**)
{
    if (GuiFrameSetCtrl* set = Self(object))
        set->RemoveRow();
}

RHXi32 ScriptGetColumnCount(CObjectBase* object, RHXi32, const char**)
{
    GuiFrameSetCtrl* set = Self(object);
    return set ? static_cast<RHXi32>(set->m_columns.Count()) : 0;
}

RHXi32 ScriptGetRowCount(CObjectBase* object, RHXi32, const char**)
{
    GuiFrameSetCtrl* set = Self(object);
    return set ? static_cast<RHXi32>(set->m_rows.Count()) : 0;
}

RHXi32 ScriptGetColumnOffset(CObjectBase* object, RHXi32, const char** argv)
{
    GuiFrameSetCtrl* set = Self(object);
    return set ? set->GetColumnOffset(Con::readInt(argv[2])) : 0;
}

RHXi32 ScriptGetRowOffset(CObjectBase* object, RHXi32, const char** argv)
{
    GuiFrameSetCtrl* set = Self(object);
    return set ? set->GetRowOffset(Con::readInt(argv[2])) : 0;
}

void ScriptSetColumnOffset(CObjectBase* object, RHXi32, const char** argv)
{
    if (GuiFrameSetCtrl* set = Self(object))
        set->SetColumnOffset(Con::readInt(argv[2]), Con::readInt(argv[3]));
}

void ScriptSetRowOffset(CObjectBase* object, RHXi32, const char** argv)
{
    if (GuiFrameSetCtrl* set = Self(object))
        set->SetRowOffset(Con::readInt(argv[2]), Con::readInt(argv[3]));
}

bool InRange(const CDynamicArray<RHXi32>& list, RHXi32 index)
{
    return index >= 0 && static_cast<RHXu32>(index) < list.Count();
}
} // namespace

GuiFrameSetCtrl::GuiFrameSetCtrl()
{
    m_columns.PushBack(0);
    m_rows.PushBack(0);
    FindCursors();
}

GuiFrameSetCtrl::~GuiFrameSetCtrl()
{
    m_frames.clear();
    m_columns.Free();
    m_rows.Free();
}

CClassBase* GuiFrameSetCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiFrameSetCtrl::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = GuiFrameSetCtrl;
    CClassBase::AddField("columns", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_columns));
    CClassBase::AddField("rows", TypeS32Vector, OBJECT_FIELD_OFFSET(C, m_rows));
    CClassBase::AddField("borderWidth", TypeS32, OBJECT_FIELD_OFFSET(C, m_borderWidth));
    CClassBase::AddField("borderColor", TypeColorI, OBJECT_FIELD_OFFSET(C, m_borderColor));
    CClassBase::AddField("borderEnable", TypeEnum, OBJECT_FIELD_OFFSET(C, m_borderEnable), 1, &kModeTable);
    CClassBase::AddField("borderMovable", TypeEnum, OBJECT_FIELD_OFFSET(C, m_borderMovable), 1, &kModeTable);
    CClassBase::AddField("autoBalance", TypeBool, OBJECT_FIELD_OFFSET(C, m_autoBalance));
    CClassBase::AddField("fudgeFactor", TypeS32, OBJECT_FIELD_OFFSET(C, m_fudgeFactor));
}

void GuiFrameSetCtrl::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "frameBorder", ScriptFrameBorder, "gfsc.frameBorder(index, enable)", 3, 4);
    Con::addVoidMethod(kClass, "frameMovable", ScriptFrameMovable, "gfsc.frameMovable(index, enable)", 3, 4);
    Con::addVoidMethod(kClass, "frameMinExtent", ScriptFrameMinExtent, "gfsc.frameMinExtent(index, w, h)", 5, 5);
    Con::addVoidMethod(kClass, "addColumn", ScriptAddColumn, "gfsc.addColumn();", 2, 2);
    Con::addVoidMethod(kClass, "addRow", ScriptAddRow, "gfsc.addRow();", 2, 2);
    Con::addVoidMethod(kClass, "removeColumn", ScriptRemoveColumn, "gfsc.removeColumn();", 2, 2);
    Con::addVoidMethod(kClass, "removeRow", ScriptRemoveRow, "gfsc.removeRow();", 2, 2);
    Con::addIntMethod(kClass, "getColumnCount", ScriptGetColumnCount, "gfsc.getColumnCount();", 2, 2);
    Con::addIntMethod(kClass, "getRowCount", ScriptGetRowCount, "gfsc.getRowCount();", 2, 2);
    Con::addIntMethod(kClass, "getColumnOffset", ScriptGetColumnOffset, "gfsc.getColumnOffset(index);", 3, 3);
    Con::addIntMethod(kClass, "getRowOffset", ScriptGetRowOffset, "gfsc.getRowOffset(index);", 3, 3);
    Con::addVoidMethod(kClass, "setColumnOffset", ScriptSetColumnOffset, "gfsc.setColumnOffset(index, offset);", 4,
                       4);
    Con::addVoidMethod(kClass, "setRowOffset", ScriptSetRowOffset, "gfsc.setRowOffset(index, offset);", 4, 4);
}

void GuiFrameSetCtrl::FindCursors()
{
    for (RHXu32 i = 0; i < 4; ++i)
        if (!m_cursors[i])
            m_cursors[i] = dynamic_cast<CUICursor*>(LookupObject(kCursorNames[i]));
}

// ---- Children and their settings ----

bool GuiFrameSetCtrl::OnAdd()
{
    if (!CUIControlBase::OnAdd())
        return false;
    Layout(false);
    return true;
}

void GuiFrameSetCtrl::AddObject(CObjectBase* object)
{
    CUIControlBase* child = AsControl(object);
    const bool wasMember = child && child->GetGroup() == this;
    CUIControlBase::AddObject(object);
    if (!child || wasMember || child->GetGroup() != this)
        return;
    auto settings = std::make_unique<FrameSettings>();
    settings->minExtent = child->GetMinExtent();
    m_frames[child] = std::move(settings);
    Layout(false);
}

void GuiFrameSetCtrl::RemoveObject(CObjectBase* object)
{
    if (CUIControlBase* child = AsControl(object); child && child->GetGroup() == this)
        m_frames.erase(child);
    CUIControlBase::RemoveObject(object);
}

GuiFrameSetCtrl::FrameSettings* GuiFrameSetCtrl::SettingsOf(CUIControlBase* child)
{
    auto it = child ? m_frames.find(child) : m_frames.end();
    return it == m_frames.end() ? nullptr : it->second.get();
}

GuiFrameSetCtrl::FrameSettings* GuiFrameSetCtrl::SettingsAt(RHXi32 index)
{
    if (index < 0 || static_cast<RHXu32>(index) >= Count())
        return nullptr;
    return SettingsOf(ChildAt(static_cast<RHXu32>(index)));
}

template <class F> void GuiFrameSetCtrl::ForEachCell(F&& visit)
{
    const RHXi32 columns = static_cast<RHXi32>(m_columns.Count());
    const RHXi32 rows = static_cast<RHXi32>(m_rows.Count());
    if (columns == 0)
        return;
    RHXi32 row = 0, column = 0;
    for (RHXu32 i = 0; i < Count() && row < rows; ++i)
    {
        CUIControlBase* child = ChildAt(i);
        if (!child)
            continue;
        visit(child, column, row);
        if (++column >= columns)
        {
            column = 0;
            ++row;
        }
    }
}

// ---- Layout ----

RHXi32 GuiFrameSetCtrl::MinExtentAt(RHXi32 column, RHXi32 row, bool width)
{
    const RHXi32 index = row * static_cast<RHXi32>(m_columns.Count()) + column;
    FrameSettings* s = SettingsAt(index);
    return s ? (width ? s->minExtent.x : s->minExtent.y) : 0;
}

void GuiFrameSetCtrl::PushBackInside(CDynamicArray<RHXi32>& offsets, RHXi32 extent, bool columns)
{
    if (offsets.Count() < 2)
        return;
    auto minAt = [&](RHXi32 k) { return columns ? MinExtentAt(k, 0, true) : MinExtentAt(0, k, false); };
    RHXi32 j = static_cast<RHXi32>(offsets.Count()) - 1;
    RHXi32 excess = minAt(j) + offsets[static_cast<RHXu32>(j)] - extent;
    while (excess > 0)
    {
        offsets[static_cast<RHXu32>(j)] -= excess;
        if (j == 0)
            break;
        excess = minAt(j - 1) + offsets[static_cast<RHXu32>(j - 1)] - offsets[static_cast<RHXu32>(j)];
        --j;
    }
}

void GuiFrameSetCtrl::Layout(bool balance)
{
    const RHXu32 columns = m_columns.Count();
    const RHXu32 rows = m_rows.Count();
    if (balance && columns > 0 && rows > 0)
    {
        const double cellW = double(m_extent.x - RHXi32(columns - 1) * m_borderWidth) / columns;
        const double cellH = double(m_extent.y - RHXi32(rows - 1) * m_borderWidth) / rows;
        for (RHXu32 k = 0; k < columns; ++k)
            m_columns[k] = static_cast<RHXi32>(k * (cellW + m_borderWidth));
        for (RHXu32 k = 0; k < rows; ++k)
            m_rows[k] = static_cast<RHXi32>(k * (cellH + m_borderWidth));
    }
    else if (!balance && columns * rows == m_frames.size())
    {
        PushBackInside(m_columns, m_extent.x, true);
        PushBackInside(m_rows, m_extent.y, false);
    }

    // With no column or no row there is no cell: every child is parked outside, as those beyond
    // the last row are.
    RHXu32 row = 0, column = 0;
    const std::vector<CObjectBase*> members(begin(), end());
    for (CObjectBase* member : members)
    {
        CUIControlBase* child = IsMember(member) ? AsControl(member) : nullptr;
        if (!child)
            continue;
        if (columns == 0 || row >= rows)
        {
            child->SetBounds(m_extent, {kParkedSize, kParkedSize});
            continue;
        }
        const RHXi32 x = m_columns[column], y = m_rows[row];
        const RHXi32 right = column + 1 == columns ? m_extent.x : m_columns[column + 1] - m_borderWidth;
        const RHXi32 bottom = row + 1 == rows ? m_extent.y : m_rows[row + 1] - m_borderWidth;
        child->SetBounds({x, y}, {right - x, bottom - y});
        if (++column >= columns)
        {
            column = 0;
            ++row;
        }
    }
}

void GuiFrameSetCtrl::SetBounds(const CPoint2I& position, const CPoint2I& extent)
{
    CUIControlBase::SetBounds(position, extent);
    Layout(m_autoBalance);
}

// ---- Hit test and cursor ----

GuiFrameSetCtrl::Region GuiFrameSetCtrl::HitTest(const CPoint2I& p, bool store)
{
    RHXi32 column = -1, row = -1;
    CPoint2I offset = m_dragOffset;
    if (p.y >= 0 && p.y < m_extent.y)
        for (RHXu32 i = 1; i < m_columns.Count(); ++i)
            if (m_columns[i] - m_borderWidth <= p.x && p.x < m_columns[i])
            {
                column = static_cast<RHXi32>(i);
                offset.x = p.x - m_columns[i];
                break;
            }
    if (p.x >= 0 && p.x < m_extent.x)
        for (RHXu32 i = 1; i < m_rows.Count(); ++i)
            if (m_rows[i] - m_borderWidth <= p.y && p.y < m_rows[i])
            {
                row = static_cast<RHXi32>(i);
                offset.y = p.y - m_rows[i];
                break;
            }
    const Region region = column >= 0 && row >= 0 ? Crossing : column >= 0 ? ColumnBorder : row >= 0 ? RowBorder : NoBorder;
    if (store)
    {
        m_hitColumn = column;
        m_hitRow = row;
        m_dragOffset = offset;
        m_hitRegion = region;
    }
    return region;
}

void GuiFrameSetCtrl::GetCursorState(void*& cursor, bool& show, const UIEvent& lastEvent)
{
    cursor = nullptr;
    show = true;
    if (!DraggingAllowed())
        return;
    FindCursors();
    for (const auto& c : m_cursors)
        if (!c)
            return;
    switch (HitTest(GlobalToLocal(lastEvent.point), false))
    {
    case ColumnBorder:
        cursor = m_cursors[LeftRightCursor].Get();
        break;
    case RowBorder:
        cursor = m_cursors[UpDownCursor].Get();
        break;
    case Crossing:
        cursor = m_cursors[MoveCursor].Get();
        break;
    default:
        break;
    }
}

// ---- Mouse ----

void GuiFrameSetCtrl::OnMouseDown(const UIEvent& event)
{
    if (!DraggingAllowed())
        return;
    if (HitTest(GlobalToLocal(event.point), true) == NoBorder)
        return;
    CaptureMouse();
    FocusSelf();
    InvalidateSelf();
}

void GuiFrameSetCtrl::EndDrag()
{
    m_hitRegion = NoBorder;
    m_hitColumn = -1;
    m_hitRow = -1;
    ReleaseMouse();
    InvalidateSelf();
}

void GuiFrameSetCtrl::OnMouseUp(const UIEvent&)
{
    if (m_hitRegion != NoBorder)
        EndDrag();
}

void GuiFrameSetCtrl::OnMouseDragged(const UIEvent& event)
{
    if (m_hitRegion == NoBorder)
        return;
    // 1. A child pinned by "alwaysOff" next to a pressed border refuses it (a crossing narrows
    // to the other direction).
    bool refused = false;
    ForEachCell([&](CUIControlBase* child, RHXi32 column, RHXi32 row) {
        FrameSettings* s = SettingsOf(child);
        if (refused || !s || s->borderMovable != AlwaysOff)
            return;
        const bool inColumns = column == m_hitColumn - 1 || column == m_hitColumn;
        const bool inRows = row == m_hitRow - 1 || row == m_hitRow;
        switch (m_hitRegion)
        {
        case ColumnBorder:
            refused = inColumns;
            break;
        case RowBorder:
            refused = inRows;
            break;
        case Crossing:
            if (inColumns && inRows)
                refused = true;
            else if (inColumns)
            {
                m_hitRegion = RowBorder;
                m_hitColumn = -1;
            }
            else if (inRows)
            {
                m_hitRegion = ColumnBorder;
                m_hitRow = -1;
            }
            break;
        default:
            break;
        }
    });
    if (refused)
    {
        EndDrag();
        return;
    }

    const CPoint2I local = GlobalToLocal(event.point);
    const bool dragColumn = m_hitRegion == ColumnBorder || m_hitRegion == Crossing;
    const bool dragRow = m_hitRegion == RowBorder || m_hitRegion == Crossing;
    // 2. and 3. The limits of the border, then the clamped new offset.
    auto drag = [&](CDynamicArray<RHXi32>& offsets, RHXi32 c, RHXi32 extent, bool columns, RHXi32 point,
                    RHXi32 dragOffset) {
        const RHXi32 count = static_cast<RHXi32>(offsets.Count());
        const RHXi32 low0 = c > 1 ? offsets[static_cast<RHXu32>(c - 1)] + m_borderWidth : m_borderWidth;
        const RHXi32 high0 = c < count - 1 ? offsets[static_cast<RHXu32>(c + 1)] - m_borderWidth : extent;
        RHXi32 low = low0, high = high0;
        ForEachCell([&](CUIControlBase* child, RHXi32 column, RHXi32 row) {
            const FrameSettings* s = SettingsOf(child);
            const RHXi32 at = columns ? column : row;
            const RHXi32 minimum = s ? (columns ? s->minExtent.x : s->minExtent.y) : 0;
            if (at == c - 1)
                low = std::max(low, low0 + minimum);
            else if (at == c)
                high = std::min(high, high0 - minimum);
        });
        offsets[static_cast<RHXu32>(c)] = std::min(std::max(point - dragOffset, low), high);
    };
    if (dragColumn && m_hitColumn > 0 && static_cast<RHXu32>(m_hitColumn) < m_columns.Count())
        drag(m_columns, m_hitColumn, m_extent.x, true, local.x, m_dragOffset.x);
    if (dragRow && m_hitRow > 0 && static_cast<RHXu32>(m_hitRow) < m_rows.Count())
        drag(m_rows, m_hitRow, m_extent.y, false, local.y, m_dragOffset.y);
    Layout(false);
}

void GuiFrameSetCtrl::OnMouseEnter(const UIEvent& event)
{
    CUIControlBase::OnMouseMove(event);
}

void GuiFrameSetCtrl::OnMouseLeave(const UIEvent& event)
{
    CUIControlBase::OnMouseMove(event);
}

// ---- Drawing ----

void GuiFrameSetCtrl::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    AcquireProfileResources();
    CUIStyle* profile = GetProfile();
    const CRectI whole{offset, m_extent};
    if (profile && profile->m_opaque)
        GSurface::drawRectFill(whole, profile->m_fillColor);
    if (m_borderEnable != AlwaysOff)
    {
        for (RHXu32 i = 1; i < m_columns.Count(); ++i)
            GSurface::drawRectFill({{offset.x + m_columns[i] - m_borderWidth, offset.y + m_fudgeFactor},
                                    {m_borderWidth, m_extent.y - 2 * m_fudgeFactor}},
                                   m_borderColor);
        for (RHXu32 i = 1; i < m_rows.Count(); ++i)
            GSurface::drawRectFill({{offset.x + m_fudgeFactor, offset.y + m_rows[i] - m_borderWidth},
                                    {m_extent.x - 2 * m_fudgeFactor, m_borderWidth}},
                                   m_borderColor);
    }
    if (profile && profile->m_border)
        GSurface::drawRect(whole, profile->m_borderColor);
    RenderChildren(offset, updateRect);
}

// ---- Script operations ----

void GuiFrameSetCtrl::AddColumn()
{
    m_columns.PushBack(0);
    Layout(true);
}

void GuiFrameSetCtrl::AddRow()
{
    m_rows.PushBack(0);
    Layout(true);
}

void GuiFrameSetCtrl::RemoveColumn()
{
    if (m_columns.Empty())
    {
        Con::error("No columns exist to remove");
        return;
    }
    m_columns.PopBack();
    Layout(true);
}

void GuiFrameSetCtrl::RemoveRow()
{
    if (m_rows.Empty())
    {
        Con::error("No rows exist to remove");
        return;
    }
    m_rows.PopBack();
    Layout(true);
}

RHXi32 GuiFrameSetCtrl::GetColumnOffset(RHXi32 index) const
{
    if (!InRange(m_columns, index))
    {
        Con::error("Column index out of range");
        return 0;
    }
    return m_columns[static_cast<RHXu32>(index)];
}

RHXi32 GuiFrameSetCtrl::GetRowOffset(RHXi32 index) const
{
    if (!InRange(m_rows, index))
    {
        Con::error("Row index out of range");
        return 0;
    }
    return m_rows[static_cast<RHXu32>(index)];
}

namespace
{
// The new offset may not pass its neighbours (equal is allowed).
bool OffsetFits(const CDynamicArray<RHXi32>& list, RHXi32 index, RHXi32 offset)
{
    const RHXu32 i = static_cast<RHXu32>(index);
    if (index > 0 && offset < list[i - 1])
        return false;
    if (i + 1 < list.Count() && offset > list[i + 1])
        return false;
    return true;
}
} // namespace

void GuiFrameSetCtrl::SetColumnOffset(RHXi32 index, RHXi32 offset)
{
    if (!InRange(m_columns, index))
    {
        Con::error("Column index out of range");
        return;
    }
    if (!OffsetFits(m_columns, index, offset))
    {
        Con::error("Invalid column offset");
        return;
    }
    m_columns[static_cast<RHXu32>(index)] = offset;
    Layout(false);
}

void GuiFrameSetCtrl::SetRowOffset(RHXi32 index, RHXi32 offset)
{
    if (!InRange(m_rows, index))
    {
        Con::error("Row index out of range");
        return;
    }
    if (!OffsetFits(m_rows, index, offset))
    {
        Con::error("Invalid row offset");
        return;
    }
    m_rows[static_cast<RHXu32>(index)] = offset;
    Layout(false);
}
