// The help tree: building and searching the nodes, the rows, presses and releases, anchoring,
// the help text files, the row drawing and the script methods.
#include "UI/Menus/UIHelpTreeView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "Common/StringTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Menus/HelpButtonBar.h"
#include "UI/Menus/HelpContent.h"
#include "UI/Menus/UIScreenTip.h"
#include "UI/Core/UIStyle.h"
#include "UI/Controls/UITextLabel.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIHelpTreeView> CUIHelpTreeView::sClassRecord("CUIHelpTreeView");

namespace
{
constexpr const char* kClass = "CUIHelpTreeView";
constexpr const char* kRootName = "treeRoot";
// Bitmap pieces of the rows.
constexpr RHXu32 kPieceExpanded = 0;
constexpr RHXu32 kPieceCollapsed = 1;
constexpr RHXu32 kPieceBranch = 2;
constexpr RHXu32 kPieceCorner = 4;
constexpr RHXu32 kPieceGuide = 6;
const CColorF kShadow{0.0f, 0.0f, 0.0f, 0.5f};

CUIHelpTreeView* Self(CObjectBase* o)
{
    return static_cast<CUIHelpTreeView*>(o);
}

bool IsLastChild(const HelpTreeNode* node)
{
    return !node->parent || node->parent->children.back().get() == node;
}

RHXi32 ScriptAddGroup(CObjectBase* o, RHXi32, const char** argv)
{
    return Self(o)->AddGroup(HelpButtonBar::ReadInteger(argv[2]), argv[3]);
}

RHXi32 ScriptAddItem(CObjectBase* o, RHXi32 argc, const char** argv)
{
    const RHXi32 parent = HelpButtonBar::ReadInteger(argv[2]);
    if (argc >= 5)
        return Self(o)->AddItemWithId(parent, argv[3], HelpButtonBar::ReadInteger(argv[4]));
    return Self(o)->AddItem(parent, argv[3]);
}

void ScriptAnchorById(CObjectBase* o, RHXi32, const char** argv)
{
    const RHXi32 id = HelpButtonBar::ReadInteger(argv[2]);
    if (id != -1)
        Self(o)->AnchorToNode(Self(o)->FindById(id));
}

void ScriptAnchorByName(CObjectBase* o, RHXi32, const char** argv)
{
    if (argv[2] && *argv[2])
        Self(o)->AnchorToNode(Self(o)->FindByName(argv[2]));
}

const char* ScriptGetSeleItemName(CObjectBase* o, RHXi32, const char**)
{
    const char* name = Self(o)->GetChosenName();
    char* copy = Con::returnBuffer(static_cast<RHXu32>(std::strlen(name)) + 1);
    std::strcpy(copy, name);
    return copy;
}

RHXi32 ScriptGetSelected(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->FindSelected();
}

void ScriptClear(CObjectBase* o, RHXi32, const char**)
{
    Self(o)->ResetTree();
}
} // namespace

CUIHelpTreeView::CUIHelpTreeView()
{
    m_strHelpText = gStringTable->Intern("");
    ResetTree();
}

CUIHelpTreeView::~CUIHelpTreeView()
{
    m_rows.clear();
    m_root.reset();
}

CClassBase* CUIHelpTreeView::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIHelpTreeView::InitPersistFields()
{
    CUIHierarchy::InitPersistFields();
    using C = CUIHelpTreeView;
    CClassBase::AddField("initextent", TypePoint2I, OBJECT_FIELD_OFFSET(C, m_initExtent));
    CClassBase::AddField("StrHelpText", TypeString, OBJECT_FIELD_OFFSET(C, m_strHelpText));
    CClassBase::AddField("HoldChoi", TypeBool, OBJECT_FIELD_OFFSET(C, m_holdChoi));
}

void CUIHelpTreeView::InitScriptMethods()
{
    Con::addIntMethod(kClass, "addGroup", ScriptAddGroup, "guiwindow08_helptree.addGroup(parent, groupName);", 4, 4);
    Con::addIntMethod(kClass, "addItem", ScriptAddItem, "guiwindow08_helptree.addItem(parent,  itemName, id);", 4, 5);
    Con::addVoidMethod(kClass, "AnchorById", ScriptAnchorById, "guiwindow08_helptree.AnchorById(id);", 3, 3);
    Con::addVoidMethod(kClass, "AnchorByName", ScriptAnchorByName, "guiwindow08_helptree.AnchorByName(tiemName);", 3,
                       3);
    Con::addStringMethod(kClass, "GetSeleItemName", ScriptGetSeleItemName, "guiwindow08_helptree.GetSeleItemName()", 2,
                         2);
    Con::addIntMethod(kClass, "getSelected", ScriptGetSelected, "guiwindow08_helptree.GetSelected", 2, 2);
    Con::addVoidMethod(kClass, "Clear", ScriptClear, "guiwindow08_helptree.Clear", 2, 2);
    // The help functions come with the help tree's class record.
    HelpContent::RegisterScriptFunctions();
}

// ---- Building the tree ----

void CUIHelpTreeView::ResetTree()
{
    m_rows.clear();
    m_root.reset();
    m_nextAutoId = 0;
    m_root = std::make_unique<HelpTreeNode>();
    m_root->flags = HelpTreeNode::kGroup | HelpTreeNode::kExpanded | HelpTreeNode::kRoot;
    m_root->id = m_nextAutoId++;
    m_root->name = m_root->helpFile = m_root->label = gStringTable->Intern(kRootName);
    // The grid's size fields directly: the control keeps its extent.
    m_gridSize = {1, 0};
}

HelpTreeNode* CUIHelpTreeView::FindChild(HelpTreeNode* parent, const char* name) const
{
    if (!parent || !name)
        return nullptr;
    for (const auto& child : parent->children)
        if (strcasecmp(child->name, name) == 0)
            return child.get();
    return nullptr;
}

RHXi32 CUIHelpTreeView::AddNode(RHXi32 parentId, const char* name, RHXi32 id, bool group, bool automaticId)
{
    HelpTreeNode* parent = FindById(parentId);
    if (!parent || !parent->IsGroup())
        return -1;
    if (group)
        if (HelpTreeNode* existing = FindChild(parent, name))
            return existing->id;
    auto node = std::make_unique<HelpTreeNode>();
    node->flags = group ? HelpTreeNode::kGroup : 0;
    node->id = automaticId ? m_nextAutoId++ : id;
    node->name = node->helpFile = node->label = gStringTable->Intern(name ? name : "");
    node->parent = parent;
    node->parentId = parent->id;
    const RHXi32 newId = node->id;
    parent->children.push_back(std::move(node));
    RebuildRows();
    return newId;
}

RHXi32 CUIHelpTreeView::AddGroup(RHXi32 parentId, const char* name)
{
    return AddNode(parentId, name, 0, true, true);
}

RHXi32 CUIHelpTreeView::AddGroupWithId(RHXi32 parentId, const char* name, RHXi32 id)
{
    return AddNode(parentId, name, id, true, false);
}

RHXi32 CUIHelpTreeView::AddItem(RHXi32 parentId, const char* name)
{
    return AddNode(parentId, name, 0, false, true);
}

RHXi32 CUIHelpTreeView::AddItemWithId(RHXi32 parentId, const char* name, RHXi32 id)
{
    return AddNode(parentId, name, id, false, false);
}

// ---- Searches, depth first in creation order ----

namespace
{
template <class Match> HelpTreeNode* Search(HelpTreeNode* node, const Match& match)
{
    if (match(node))
        return node;
    if (node->IsGroup())
        for (const auto& child : node->children)
            if (HelpTreeNode* found = Search(child.get(), match))
                return found;
    return nullptr;
}

RHXi32 SearchSelected(const HelpTreeNode* node)
{
    for (const auto& child : node->children)
    {
        if (child->IsSelected())
            return child->id;
        if (child->IsGroup())
            if (const RHXi32 id = SearchSelected(child.get()); id != -1)
                return id;
    }
    return -1;
}
} // namespace

HelpTreeNode* CUIHelpTreeView::FindById(RHXi32 id) const
{
    return Search(m_root.get(), [id](const HelpTreeNode* n) { return n->id == id; });
}

HelpTreeNode* CUIHelpTreeView::FindByName(const char* name) const
{
    if (!name)
        return nullptr;
    return Search(m_root.get(), [name](const HelpTreeNode* n) { return std::strcmp(n->name, name) == 0; });
}

RHXi32 CUIHelpTreeView::FindSelected() const
{
    return SearchSelected(m_root.get());
}

// ---- Rows ----

void CUIHelpTreeView::VisitRows(HelpTreeNode* node, RHXi32 level, CGraphicFont* font)
{
    if (!node->IsExpanded())
        return;
    for (const auto& child : node->children)
    {
        child->flags &= ~HelpTreeNode::kSelected;
        child->depth = level;
        m_rows.push_back(child.get());
        if (font)
            m_maxRowWidth =
                std::max(m_maxRowWidth, font->getTextWidth(child->label) + (level + 1) * m_indent + m_textGap);
        if (child->IsGroup())
            VisitRows(child.get(), level + 1, font);
    }
}

void CUIHelpTreeView::RebuildRows()
{
    m_maxRowWidth = 0;
    m_rows.clear();
    CUIStyle* profile = GetProfile();
    VisitRows(m_root.get(), 0, profile ? profile->GetFont() : nullptr);
    m_cellSize = {m_maxRowWidth + 1, kRowHeight};
    SetGridSize(1, static_cast<RHXi32>(m_rows.size()));
}

void CUIHelpTreeView::SetExpanded(HelpTreeNode* node, bool on)
{
    if (!node)
        return;
    if (on)
    {
        if (node->parent)
            SetExpanded(node->parent, true);
        node->flags |= HelpTreeNode::kExpanded;
        return;
    }
    if (node->flags & HelpTreeNode::kRoot)
        return;
    if (node->IsGroup())
        for (const auto& child : node->children)
            SetExpanded(child.get(), false);
    node->flags &= ~(HelpTreeNode::kExpanded | HelpTreeNode::kSelected);
}

// ---- Mouse ----

void CUIHelpTreeView::OnMouseDown(const UIEvent& event)
{
    const CPoint2I p = GlobalToLocal(event.point);
    bool doublePress = event.clickCount > 1;
    if (p.x < 0 || p.y < 0 || m_cellSize.x <= 0 || m_cellSize.y <= 0)
        return;
    const RHXi32 row = p.y / m_cellSize.y, column = p.x / m_cellSize.x;
    if (column >= m_gridSize.x || row >= m_gridSize.y || static_cast<RHXu32>(row) >= m_rows.size())
        return;
    HelpTreeNode* node = m_rows[static_cast<RHXu32>(row)];
    const RHXi32 left = node->depth * m_indent;
    if (node->IsGroup() && !node->children.empty())
    {
        if (p.x < left)
            return;
        if (p.x <= left + m_indent)
        {
            // The opener square.
            SetExpanded(node, !node->IsExpanded());
            RebuildRows();
            doublePress = false;
        }
    }
    if (p.x < left)
        return;
    if (doublePress)
        SetExpanded(node, !node->IsExpanded());
    RebuildRows();
    node->flags |= HelpTreeNode::kSelected;
    m_lastChosenId = node->id;
    if (!IsAdded())
        return;
    char id[16], group[4];
    std::snprintf(id, sizeof id, "%d", node->id);
    std::snprintf(group, sizeof group, "%d", node->IsGroup() ? 1 : 0);
    const char* name = node->name;
    DispatchGuard guard;
    Con::callMethod(this, 4, "onSelect", name, id, group);
}

void CUIHelpTreeView::OnMouseUp(const UIEvent&)
{
    const RHXi32 id = FindSelected();
    if (id == -1)
        return;
    HelpTreeNode* node = FindById(id);
    if (!node)
        return;
    CUITextLabel* label = dynamic_cast<CUITextLabel*>(LookupObject(m_strHelpText));
    m_textLabelId = label ? label->GetId() : 0;
    if (!*node->helpFile || !label)
        return;
    char buffer[kReleaseBufferSize];
    LoadHelpFile(node->helpFile, buffer, sizeof buffer);
    std::snprintf(m_chosenName, sizeof m_chosenName, "%s", node->name);
    label->AssignText(buffer, static_cast<RHXu32>(std::strlen(buffer)));
}

void CUIHelpTreeView::OnMouseDragged(const UIEvent&) {}

CUITextLabel* CUIHelpTreeView::Label() const
{
    return m_textLabelId ? dynamic_cast<CUITextLabel*>(LookupObjectById(m_textLabelId)) : nullptr;
}

// ---- Anchoring and help files ----

void CUIHelpTreeView::AnchorToNode(HelpTreeNode* node)
{
    if (!node)
        return;
    for (HelpTreeNode* a = node->parent; a; a = a->parent)
        a->flags |= HelpTreeNode::kExpanded;
    if (!IsProfileAcquired())
    {
        AcquireProfileResources();
        if (const CUIStyle* profile = GetProfile())
            m_heldFont = profile->GetFontResource();
    }
    RebuildRows();
    node->flags |= HelpTreeNode::kSelected;
    CUITextLabel* label = Label();
    if (!*node->helpFile || !label)
        return;
    char buffer[kAnchorBufferSize];
    LoadHelpFile(node->helpFile, buffer, sizeof buffer);
    label->AssignText(buffer, static_cast<RHXu32>(std::strlen(buffer)));
}

bool CUIHelpTreeView::LoadHelpFile(const char* stem, char* buffer, RHXu32 size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    char path[kPathSize];
    const int needed = std::snprintf(path, sizeof path, "Data/Help/%s.dlg", stem ? stem : "");
    // A cut path names no help file: it is not opened at all.
    CStreamGuard stream(needed >= 0 && static_cast<RHXu32>(needed) < sizeof path ? gResourceManager->OpenStream(path)
                                                                                 : nullptr);
    if (!stream.Get())
    {
        Con::warn("Help text \"%s\" not found.", path);
        return false;
    }
    // Longer help texts are cut to the buffer; they never run past it.
    const RHXu32 bytes = std::min(stream.Get()->GetStreamSize(), size - 1);
    if (!stream.Get()->Read(bytes, buffer))
    {
        buffer[0] = '\0';
        return false;
    }
    buffer[bytes] = '\0';
    return true;
}

// ---- Drawing ----

void CUIHelpTreeView::DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    const CUIStyle* profile = GetProfile();
    if (!profile || index >= profile->GetBitmapRectCount() || profile->GetBitmapTexture().isNull())
        return;
    CRectI dst;
    dst.Set(x, y, w, h);
    GSurface::drawBitmapStretchSR(profile->GetBitmapTexture(), dst, profile->GetBitmapRect(index));
}

void CUIHelpTreeView::DrawCellText(RHXi32 x, RHXi32 y, RHXi32, RHXi32 row, bool, bool hovered)
{
    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    if (!m_layoutReady)
    {
        m_indent = kIndent;
        RebuildRows();
        SetGridSize(1, static_cast<RHXi32>(m_rows.size()));
        m_layoutReady = true;
        if (profile->BuildBitmapArrayRects() == 0)
        {
            m_layoutReady = false; // tried again at the next draw
            return;
        }
    }
    if (row < 0 || static_cast<RHXu32>(row) >= m_rows.size())
        return;
    HelpTreeNode* node = m_rows[static_cast<RHXu32>(row)];
    if (m_holdChoi && node->id == m_lastChosenId)
    {
        AnchorToNode(FindById(m_lastChosenId));
        if (static_cast<RHXu32>(row) >= m_rows.size())
            return;
        node = m_rows[static_cast<RHXu32>(row)];
    }
    const RHXi32 x0 = node->depth * m_indent + x;
    CColorI colour = node->IsSelected() ? profile->m_fontColorHL : profile->m_fontColor;
    GSurface::setModulateColor(ToColorF(colour));

    if (node->IsGroup())
        DrawPiece(node->IsExpanded() ? kPieceExpanded : kPieceCollapsed, x0 + 2, y + 1, 14, 13);
    else if (!IsLastChild(node))
        DrawPiece(kPieceBranch, x0 + 6, y, 7, 14);
    else
        DrawPiece(kPieceCorner, x0 + 6, y, 7, 7);
    for (HelpTreeNode* a = node->parent; a && !(a->flags & HelpTreeNode::kRoot); a = a->parent)
        if (!IsLastChild(a))
            DrawPiece(kPieceGuide, a->depth * m_indent + x + 6, y - 2, 2, 16);

    if (hovered && !node->IsSelected())
        colour = profile->m_fontColorSEL;
    CGraphicFont* font = profile->GetFont();
    if (!font)
        return;
    GSurface::setModulateColor(ToColorF(colour));
    const RHXi32 textX = (node->depth + 1) * m_indent + m_textGap + x;
    GSurface::drawTextShadow(font, {textX, y}, node->label, kShadow);
    GSurface::clearModulateColor();
    if (hovered && font->getTextWidth(node->label) > m_initExtent.x - (node->depth + 1) * m_indent - m_textGap - 20)
        UIScreenTip::ShowTip({x + m_cellSize.x / 4, y + m_cellSize.y / 8}, this, node->label);
}
