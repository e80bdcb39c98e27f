// The object tree view: a set of script objects shown as an indented tree with expand boxes, a
// selection kept in the objects themselves, the instant group's highlight and inspection callbacks.
#pragma once

#include "Common/DynamicArray.h"
#include "Platform/ResourceManager.h"
#include "UI/Lists/UIHierarchy.h"

class CObjectBase;
class CSetBase;

// The object flag bit that marks a set as expanded in every tree (the selected bit is
// ObjectFlags::Selected).
constexpr RHXu32 kTreeExpandedFlag = 0x20;

// One row. The object is held by id and looked up when used: a script callback may delete any
// object, and a deleted one simply no longer answers.
struct TreeViewNode
{
    RHXi32 depth; // 0 for the root set
    RHXi32 objectId;
    bool last;     // the last member of its set (the root counts as last)
    RHXi32 parent; // index of the parent row; -1 for the root
};

// Main thread only. The tree is rebuilt from the live hierarchy before every frame.
class CUITreeView : public CUIHierarchy
{
  public:
    // Cells of a woken tree.
    static constexpr RHXi32 kCellWidth = 238;
    static constexpr RHXi32 kCellHeight = 18;
    // Pixels of indentation per level.
    static constexpr RHXi32 kIndent = 11;
    // A label starts this far right of its level's indentation (the box column before it).
    static constexpr RHXi32 kLabelStart = 13;
    // The expander needs this many bitmap pieces.
    static constexpr RHXu32 kExpanderPieces = 6;
    // At most this many rows are built: a hierarchy whose sets share members can be far larger
    // than its objects when expanded.
    static constexpr RHXu32 kMaxRows = 65536;
    // At most this many characters of a label are shown.
    static constexpr RHXu32 kMaxLabel = 255;

    CUITreeView();
    ~CUITreeView() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUITreeView> sClassRecord;

    // The cells become 238 x 18.
    bool OnWakeUp() override;
    void OnSleep() override;
    // Rebuilds the rows from the root set.
    void BeforeFrame() override;
    void OnMouseDown(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // Makes the set the root and builds the tree from it.
    void Open(CSetBase* root);
    // Rebuilds the rows: the root, and below every expanded set its members, in set order. A
    // deleted root leaves no rows.
    void BuildTree();
    // Selection (see the .cpp for the order of the callbacks with recurseSets).
    void Select(CObjectBase* object, RHXi32 flag);
    void Unselect(CObjectBase* object);
    void Toggle(CObjectBase* object);
    void ClearSelection();
    void SelectOnly(CObjectBase* object, RHXi32 flag);

    RHXu32 RowCount() const { return m_rows.Count(); }
    const TreeViewNode& Node(RHXu32 index) const { return m_rows[index]; }
    // The row's object, or null (out of range, or deleted since the last build).
    CObjectBase* RowObject(RHXi32 row) const;
    // The label a row shows.
    const char* RowLabel(RHXi32 row) const;
    CSetBase* Root() const;

    // ---- Persistent fields ----
    bool m_allowMultipleSelections = false;
    bool m_recurseSets = false;
    const char* m_listFieldName;

  private:
    // The row under a canvas point, or -1; localX is the point's x in the tree.
    RHXi32 RowAt(const CPoint2I& point, RHXi32& localX) const;
    bool OverLabel(const CPoint2I& point, RHXi32& row) const;
    void RaiseWithId(const char* callback, RHXi32 id, const char* extra);
    RHXi32 PieceWidth(RHXu32 index) const;
    void DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y);

    CDynamicArray<TreeViewNode> m_rows;
    RHXi32 m_rootId = 0;
    CResourceRef m_fontRef;
};
