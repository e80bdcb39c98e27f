// The help tree: groups that open and close and items under them, on the cell grid; choosing an
// item shows its help text file ("Data/Help/<name>.dlg") in a label.
#pragma once

#include <memory>
#include <vector>

#include "UI/Lists/UIHierarchy.h"

class CUITextLabel;

// One group or item. A node owns its children; the tree owns the root.
struct HelpTreeNode
{
    static constexpr RHXu32 kGroup = 1;
    static constexpr RHXu32 kExpanded = 2;
    static constexpr RHXu32 kSelected = 4;
    static constexpr RHXu32 kRoot = 8;

    RHXu32 flags = 0;
    RHXi32 id = 0;
    RHXi32 parentId = -1;
    RHXi32 depth = 0;
    HelpTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<HelpTreeNode>> children;
    const char* name = "";     // interned
    const char* helpFile = ""; // the stem of the help text file: the name
    const char* label = "";    // the text of the row: the name

    bool IsGroup() const { return flags & kGroup; }
    bool IsExpanded() const { return flags & kExpanded; }
    bool IsSelected() const { return flags & kSelected; }
};

// Main thread only. Script class "CUIHelpTreeView". Ids are automatic (the root takes 0 after a
// reset) or given by the caller; nothing enforces unique ids. AddGroup returns the existing group
// of a name (ignoring case) under the same parent; AddItem never merges (callers that want it look
// first with FindChild).
class CUIHelpTreeView : public CUIHierarchy
{
  public:
    static constexpr RHXi32 kIndent = 11;
    static constexpr RHXi32 kTextGap = 5;
    static constexpr RHXi32 kRowHeight = 14;
    // The help text buffers of a release and of an anchor (terminator included).
    static constexpr RHXu32 kReleaseBufferSize = 1024;
    static constexpr RHXu32 kAnchorBufferSize = 2048;
    // The help file path is formatted into this many bytes (terminator included); longer paths
    // are cut and name no file.
    static constexpr RHXu32 kPathSize = 64;
    static constexpr RHXu32 kChosenNameSize = 512;

    CUIHelpTreeView();
    ~CUIHelpTreeView() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIHelpTreeView> sClassRecord;

    void OnMouseDown(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // ---- The tree ----
    void ResetTree();
    // Each returns the new (or, for groups, the found) id, or -1 when the parent is missing or an item.
    RHXi32 AddGroup(RHXi32 parentId, const char* name);
    RHXi32 AddGroupWithId(RHXi32 parentId, const char* name, RHXi32 id);
    RHXi32 AddItem(RHXi32 parentId, const char* name);
    RHXi32 AddItemWithId(RHXi32 parentId, const char* name, RHXi32 id);
    // The child of the parent whose name equals name ignoring case, or null.
    HelpTreeNode* FindChild(HelpTreeNode* parent, const char* name) const;
    HelpTreeNode* FindById(RHXi32 id) const;
    HelpTreeNode* FindByName(const char* name) const;
    // The id of the first selected node below the root, or -1.
    RHXi32 FindSelected() const;
    void RebuildRows();
    void SetExpanded(HelpTreeNode* node, bool on);
    // Opens the node's ancestors, selects it and shows its help text in the known label.
    void AnchorToNode(HelpTreeNode* node);
    // Reads "Data/Help/<stem>.dlg" into the buffer (at most size - 1 bytes, terminated); false and
    // an empty buffer when it cannot be opened.
    static bool LoadHelpFile(const char* stem, char* buffer, RHXu32 size);

    HelpTreeNode* Root() const { return m_root.get(); }
    RHXu32 RowCount() const { return static_cast<RHXu32>(m_rows.size()); }
    HelpTreeNode* RowNode(RHXu32 row) const { return row < m_rows.size() ? m_rows[row] : nullptr; }
    const char* GetChosenName() const { return m_chosenName; }
    RHXi32 GetLastChosenId() const { return m_lastChosenId; }
    RHXi32 GetMaxRowWidth() const { return m_maxRowWidth; }

    // ---- Persistent fields ----
    const char* m_strHelpText;
    bool m_holdChoi = false;

  private:
    RHXi32 AddNode(RHXi32 parentId, const char* name, RHXi32 id, bool group, bool automaticId);
    void VisitRows(HelpTreeNode* node, RHXi32 level, CGraphicFont* font);
    void DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h);
    CUITextLabel* Label() const;

    RHXi32 m_indent = kIndent;
    RHXi32 m_maxRowWidth = 0;
    RHXi32 m_textGap = kTextGap;
    RHXi32 m_nextAutoId = 0;
    std::unique_ptr<HelpTreeNode> m_root;
    std::vector<HelpTreeNode*> m_rows;
    // The label of the help texts, by object id (it may be deleted); 0 until a release finds it.
    RHXi32 m_textLabelId = 0;
    RHXi32 m_lastChosenId = -1;
    char m_chosenName[kChosenNameSize] = {};
};
