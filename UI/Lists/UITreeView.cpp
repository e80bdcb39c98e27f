// The object tree view: building the rows, selection, clicks, drawing and its script methods.
#include "UI/Lists/UITreeView.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Input/InputState.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/SetBase.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUITreeView> CUITreeView::sClassRecord("CUITreeView");

namespace
{
constexpr const char* kClass = "CUITreeView";
constexpr const char* kInstantGroup = "$instantGroup";
// Modifier bits of the shell's state: either shift, either ctrl, either alt.
constexpr RHXu32 kShiftBits = 0x03;
constexpr RHXu32 kCtrlBits = 0x0C;
constexpr RHXu32 kAltBits = 0x30;
// Expander pieces: leaf unselected and selected, collapsed and expanded boxes, and the lines.
constexpr RHXu32 kPieceCollapsedLine = 0;
constexpr RHXu32 kPieceExpandedLine = 1;
constexpr RHXu32 kPieceLeaf = 2;
constexpr RHXu32 kPieceLeafSelected = 3;
constexpr RHXu32 kPieceCollapsed = 4;
constexpr RHXu32 kPieceExpanded = 5;
const CColorI kInstantGroupFill{200, 200, 200, 255};

bool IsSelected(const CObjectBase* object)
{
    return object->IsFlagSet(ObjectFlags::Selected);
}

bool IsExpanded(const CObjectBase* object)
{
    return object->IsFlagSet(kTreeExpandedFlag);
}

CSetBase* AsSet(CObjectBase* object)
{
    return dynamic_cast<CSetBase*>(object);
}

// Calls visit(id) for object and, when recurse is set, for the members of its sets first: members
// in set order, depth first, each set after its members. A member that is a set already on the
// path is skipped. Objects are held by id, so visit may delete any of them (a deleted one is
// skipped).
template <class Visit> void VisitMembersFirst(CObjectBase* object, bool recurse, Visit visit)
{
    struct Frame
    {
        RHXi32 id;
        RHXu32 next;
    };
    if (!recurse || !AsSet(object))
    {
        visit(object->GetId());
        return;
    }
    std::vector<Frame> stack{{object->GetId(), 0}};
    while (!stack.empty())
    {
        Frame& f = stack.back();
        CSetBase* set = AsSet(LookupObjectById(f.id));
        if (!set)
        {
            stack.pop_back();
            continue;
        }
        if (f.next >= set->Count())
        {
            const RHXi32 id = f.id;
            stack.pop_back();
            visit(id);
            continue;
        }
        CObjectBase* member = set->At(f.next++);
        const RHXi32 memberId = member->GetId();
        const bool onPath =
            std::any_of(stack.begin(), stack.end(), [memberId](const Frame& g) { return g.id == memberId; });
        if (AsSet(member) && !onPath)
            stack.push_back({memberId, 0});
        else if (!onPath)
            visit(memberId);
    }
}

void ScriptOpen(CObjectBase* object, RHXi32, const char** argv)
{
    CUITreeView* tree = dynamic_cast<CUITreeView*>(object);
    if (CSetBase* set = tree ? AsSet(LookupObject(argv[2])) : nullptr)
        tree->Open(set);
}

void ScriptClearSelection(CObjectBase* object, RHXi32, const char**)
{
    if (CUITreeView* tree = dynamic_cast<CUITreeView*>(object))
        tree->ClearSelection();
}
} // namespace

CUITreeView::CUITreeView()
{
    m_listFieldName = gStringTable->Intern("");
    m_gridSize = {1, 0};
}

CUITreeView::~CUITreeView()
{
    m_fontRef.Release();
}

CClassBase* CUITreeView::GetClassRecord() const
{
    return &sClassRecord;
}

void CUITreeView::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
    using C = CUITreeView;
    CClassBase::AddField("allowMultipleSelections", TypeBool, OBJECT_FIELD_OFFSET(C, m_allowMultipleSelections));
    CClassBase::AddField("recurseSets", TypeBool, OBJECT_FIELD_OFFSET(C, m_recurseSets));
    CClassBase::AddField("ListFieldName", TypeString, OBJECT_FIELD_OFFSET(C, m_listFieldName));
}

void CUITreeView::InitScriptMethods()
{
    Con::addVoidMethod(kClass, "Open", ScriptOpen, "TreeView.Open(obj)", 3, 3);
    Con::addVoidMethod(kClass, "ClearSelection", ScriptClearSelection, "TreeView.ClearSelection()", 2, 2);
}

// ---- Lifecycle ----

bool CUITreeView::OnWakeUp()
{
    if (!CUIHierarchy::OnWakeUp())
        return false;
    m_cellSize = {kCellWidth, kCellHeight};
    return true;
}

void CUITreeView::OnSleep()
{
    CUIHierarchy::OnSleep();
    m_fontRef.Release();
}

void CUITreeView::BeforeFrame()
{
    BuildTree();
}

// ---- The tree ----

CSetBase* CUITreeView::Root() const
{
    return m_rootId ? AsSet(LookupObjectById(m_rootId)) : nullptr;
}

CObjectBase* CUITreeView::RowObject(RHXi32 row) const
{
    if (row < 0 || RHXu32(row) >= m_rows.Count())
        return nullptr;
    return LookupObjectById(m_rows[RHXu32(row)].objectId);
}

void CUITreeView::Open(CSetBase* root)
{
    m_rootId = root ? root->GetId() : 0;
    BuildTree();
}

void CUITreeView::BuildTree()
{
    if (!m_rootId)
        return;
    m_rows.Clear();
    CSetBase* root = Root();
    if (!root)
    {
        // The root was deleted: nothing of it is shown any more.
        m_rootId = 0;
        SetGridSize(1, 0);
        return;
    }
    m_rows.PushBack(TreeViewNode{0, root->GetId(), true, -1});
    // Expanded sets, depth first, with an explicit stack: a hierarchy of any depth is walked
    // without recursion, and a set already on the path (a set inside itself) is not entered again.
    struct Frame
    {
        CSetBase* set;
        RHXi32 row;
        RHXu32 next;
    };
    std::vector<Frame> stack;
    if (IsExpanded(root))
        stack.push_back({root, 0, 0});
    while (!stack.empty() && m_rows.Count() < kMaxRows)
    {
        Frame& f = stack.back();
        if (f.next >= f.set->Count())
        {
            stack.pop_back();
            continue;
        }
        CObjectBase* member = f.set->At(f.next++);
        const RHXi32 depth = RHXi32(stack.size());
        const RHXi32 row = RHXi32(m_rows.Count());
        m_rows.PushBack(TreeViewNode{depth, member->GetId(), f.next == f.set->Count(), f.row});
        CSetBase* set = AsSet(member);
        if (!set || !IsExpanded(set))
            continue;
        const bool onPath =
            std::any_of(stack.begin(), stack.end(), [set](const Frame& frame) { return frame.set == set; });
        if (!onPath)
            stack.push_back({set, row, 0});
    }
    SetGridSize(1, RHXi32(m_rows.Count()));
}

// ---- Selection ----

void CUITreeView::RaiseWithId(const char* callback, RHXi32 id, const char* extra)
{
    if (!IsAdded())
        return;
    DispatchGuard guard;
    char text[16];
    std::snprintf(text, sizeof text, "%d", id);
    if (extra)
        Con::callMethod(this, 3, callback, text, extra);
    else
        Con::callMethod(this, 2, callback, text);
}

// Select and Unselect walk the members of sets (with recurseSets) before the set itself, members
// in set order, depth first. Objects are held by id: a callback may delete any of them, and a
// deleted one is skipped.
void CUITreeView::Select(CObjectBase* object, RHXi32 flag)
{
    if (!object)
        return;
    char flagText[16];
    std::snprintf(flagText, sizeof flagText, "%d", flag);
    auto mark = [this, flagText](RHXi32 id)
    {
        if (CObjectBase* o = LookupObjectById(id))
        {
            o->SetFlags(ObjectFlags::Selected);
            RaiseWithId("onSelect", id, flagText);
        }
    };
    VisitMembersFirst(object, m_recurseSets, mark);
}

void CUITreeView::Unselect(CObjectBase* object)
{
    if (!object)
        return;
    auto clear = [this](RHXi32 id)
    {
        if (CObjectBase* o = LookupObjectById(id))
        {
            o->ClearFlags(ObjectFlags::Selected);
            RaiseWithId("onUnselect", id, nullptr);
        }
    };
    VisitMembersFirst(object, m_recurseSets, clear);
}

void CUITreeView::Toggle(CObjectBase* object)
{
    if (!object)
        return;
    if (IsSelected(object))
        Unselect(object);
    else
        Select(object, 0);
}

void CUITreeView::ClearSelection()
{
    // The ids first: the callbacks may change the objects and the rows are rebuilt later.
    std::vector<RHXi32> ids;
    for (const TreeViewNode& node : m_rows)
        ids.push_back(node.objectId);
    for (RHXi32 id : ids)
        if (CObjectBase* object = LookupObjectById(id); object && IsSelected(object))
            Unselect(object);
}

void CUITreeView::SelectOnly(CObjectBase* object, RHXi32 flag)
{
    const RHXi32 id = object ? object->GetId() : 0;
    ClearSelection();
    Select(LookupObjectById(id), flag);
}

// ---- Mouse ----

RHXi32 CUITreeView::RowAt(const CPoint2I& point, RHXi32& localX) const
{
    const CPoint2I local = GlobalToLocal(point);
    localX = local.x;
    if (local.x < 0 || local.y < 0 || m_cellSize.x <= 0 || m_cellSize.y <= 0)
        return -1;
    const CPoint2I cell{local.x / m_cellSize.x, local.y / m_cellSize.y};
    if (!IsInGrid(cell) || RHXu32(cell.y) >= m_rows.Count())
        return -1;
    return cell.y;
}

bool CUITreeView::OverLabel(const CPoint2I& point, RHXi32& row) const
{
    RHXi32 x = 0;
    row = RowAt(point, x);
    return row >= 0 && x >= kIndent * m_rows[RHXu32(row)].depth + kLabelStart && RowObject(row);
}

void CUITreeView::OnMouseDown(const UIEvent& event)
{
    if (!m_active)
    {
        CUIHierarchy::OnMouseDown(event);
        return;
    }
    RHXi32 x = 0;
    const RHXi32 row = RowAt(event.point, x);
    CObjectBase* object = RowObject(row);
    if (!object)
        return;
    const RHXi32 d = m_rows[RHXu32(row)].depth;
    CSetBase* set = AsSet(object);
    if (x >= kIndent * d && x <= kIndent * d + kIndent && set && !set->Empty())
    {
        if (IsExpanded(set))
            set->ClearFlags(kTreeExpandedFlag);
        else
            set->SetFlags(kTreeExpandedFlag);
        BuildTree();
        return;
    }
    if (x < kIndent * d + kLabelStart)
        return;
    const RHXi32 id = object->GetId();
    if (!m_allowMultipleSelections)
    {
        SelectOnly(object, 0);
        return;
    }
    const RHXu32 modifiers = GetModifierBits();
    if (modifiers & kCtrlBits)
        Toggle(object);
    else if (modifiers & kShiftBits)
        Select(object, 0);
    else if (modifiers & kAltBits)
    {
        if (dynamic_cast<CGroupBase*>(object))
        {
            char text[16];
            std::snprintf(text, sizeof text, "%d", id);
            Con::setVariable(kInstantGroup, text);
        }
    }
    else
        SelectOnly(object, 0);
    RaiseWithId("onInspect", id, nullptr);
}

void CUITreeView::OnRightMouseDown(const UIEvent& event)
{
    if (!m_active)
    {
        CUIHierarchy::OnRightMouseDown(event);
        return;
    }
    RHXi32 row = -1;
    if (OverLabel(event.point, row))
        SelectOnly(RowObject(row), 1);
}

void CUITreeView::OnRightMouseUp(const UIEvent& event)
{
    if (!m_active)
    {
        CUIHierarchy::OnRightMouseUp(event);
        return;
    }
    RHXi32 row = -1;
    if (!OverLabel(event.point, row))
        return;
    char point[32];
    std::snprintf(point, sizeof point, "%d %d", event.point.x, event.point.y);
    const RHXi32 id = RowObject(row)->GetId();
    if (!IsAdded())
        return;
    DispatchGuard guard;
    char text[16];
    std::snprintf(text, sizeof text, "%d", id);
    Con::callMethod(this, 3, "onContextMenu", point, text);
}

// ---- Drawing ----

const char* CUITreeView::RowLabel(RHXi32 row) const
{
    CObjectBase* object = RowObject(row);
    if (!object)
        return "";
    if (m_listFieldName && *m_listFieldName)
    {
        const char* value = object->GetFieldText(gStringTable->Intern(m_listFieldName), nullptr);
        return value && *value ? value : "[Null]";
    }
    const char* name = object->GetName();
    return name && *name ? name : "~Anonymous~";
}

RHXi32 CUITreeView::PieceWidth(RHXu32 index) const
{
    const CUIStyle* profile = GetProfile();
    return profile && index < profile->GetBitmapRectCount() ? profile->GetBitmapRect(index).extent.x : 0;
}

void CUITreeView::DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y)
{
    const CUIStyle* profile = GetProfile();
    if (!profile || index >= profile->GetBitmapRectCount() || profile->GetBitmapTexture().isNull())
        return;
    GSurface::drawBitmapSR(profile->GetBitmapTexture(), {x, y}, profile->GetBitmapRect(index));
}

void CUITreeView::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool, bool)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!m_layoutReady)
    {
        const RHXu32 pieces = profile->BuildBitmapArrayRects();
        m_fontRef = profile->GetFontResource();
        if (pieces == 0 || !profile->GetFont())
            return; // tried again at the next draw
        m_layoutReady = true;
    }
    CGraphicFont* font = profile->GetFont();
    CObjectBase* object = RowObject(row);
    if (!font || !object)
        return;
    const TreeViewNode& node = m_rows[RHXu32(row)];
    GSurface::clearModulateColor();

    const char* instant = Con::getVariable(kInstantGroup);
    if (instant && *instant)
        if (CGroupBase* group = dynamic_cast<CGroupBase*>(LookupObject(instant));
            group && group->GetId() == node.objectId)
        {
            CRectI fill;
            fill.Set(x + 2, y, m_cellSize.x - 2, m_cellSize.y);
            GSurface::drawRectFill(fill, kInstantGroupFill);
        }

    CSetBase* set = AsSet(object);
    const bool hasMembers = set && !set->Empty();
    if ((hasMembers || (row != 0 && node.depth != 0) || !node.last) && profile->GetBitmapRectCount() >= kExpanderPieces)
    {
        const RHXi32 px = x + node.depth * kIndent + 2, py = y + 1;
        GSurface::clearModulateColor();
        if (hasMembers && IsExpanded(set))
        {
            DrawPiece(kPieceExpanded, px, py);
            DrawPiece(kPieceExpandedLine, px + PieceWidth(kPieceExpanded), py);
        }
        else if (hasMembers)
        {
            DrawPiece(kPieceCollapsed, px, py);
            DrawPiece(kPieceCollapsedLine, px + PieceWidth(kPieceExpanded), py);
        }
        else
            DrawPiece(IsSelected(object) ? kPieceLeafSelected : kPieceLeaf, px + PieceWidth(kPieceExpandedLine), py);
    }

    char label[kMaxLabel + 1];
    std::snprintf(label, sizeof label, "%s", RowLabel(row));
    const RHXi32 lx = x + (node.depth + 1) * kIndent + PieceWidth(kPieceCollapsed) + PieceWidth(kPieceCollapsedLine);
    if (IsSelected(object))
    {
        CRectI fill;
        fill.Set(lx - 2, y, m_cellSize.x, m_cellSize.y);
        GSurface::drawRectFill(fill, profile->m_fillColorHL);
        GSurface::setModulateColor(ToColorF(profile->m_fontColorHL));
    }
    else
        GSurface::setModulateColor(ToColorF(profile->m_fontColor));
    RenderJustifiedText(lx, y, m_cellSize.x, m_cellSize.y, label);
    GSurface::clearModulateColor();
}
