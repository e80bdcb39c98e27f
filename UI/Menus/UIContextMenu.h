// The context menu: a one-column grid of rows with ids, tab-separated columns, active and checked
// marks and submenus opened by hovering, filled by script and answering "onSelect" (id, text).
#pragma once

#include <string>
#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Lists/UIHierarchy.h"

class CGraphicFont;
class CUIContextMenu;

// One row; the text is the row's own copy.
struct ContextMenuRow
{
    std::string text;
    RHXi32 id = 0;
    bool active = true;
    bool checked = false;
    bool hasSubMenu = false;
    // Not owned; becomes null when that menu is deleted.
    CObjectRef<CUIContextMenu> subMenu;
};

// Main thread only. Script class "CUIContextMenu". Sizes are taken again after every row change
// and, lazily, at the first cell drawn after construction, hiding or sleeping.
class CUIContextMenu : public CUIHierarchy
{
  public:
    // The frame needs the profile bitmap's pieces 0 to 8; with fewer the frame is not drawn.
    static constexpr RHXu32 kFramePieces = 9;
    static constexpr RHXi32 kCellWidthPadding = 8;

    CUIContextMenu();
    ~CUIContextMenu() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    // Also installs the canvas's reset of a closed menu (ResetRows).
    static void InitScriptMethods();
    static CUIClass<CUIContextMenu> sClassRecord;
    // Clears the current and the hovered row of a context menu; any other control is left alone.
    static void ResetRows(CUIControlBase* control);

    // Clears every row before the base removal.
    void OnRemove() override;
    // The selected row's text; "" when none.
    const char* GetScriptValue() override;
    // Selects the first row whose text equals the value ignoring case; none clears the selection.
    void SetScriptValue(const char* value) override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // "onSelect" (id, text) and the command, for an active row only.
    void OnCellSelected(RHXi32 column, RHXi32 row) override;
    void SetGridSize(RHXi32 columns, RHXi32 rows) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // ---- Slots added after the grid's, in this order ----
    virtual void SetCellSize(const CPoint2I& size);
    virtual CPoint2I GetCellSize() const;
    // Returns the new row's index.
    virtual RHXi32 AppendRow(RHXi32 id, const char* text, bool active, bool checked, bool hasSubMenu);
    // An active row at min(index, count) (0 for a negative index).
    virtual void InsertRowAt(RHXi32 id, const char* text, RHXi32 index);
    // Nothing for an index outside the rows; otherwise removes it and clears the selection.
    virtual void DeleteRowAt(RHXi32 index);
    // By the text from the column to the end of the row, ignoring ASCII case.
    virtual void SortByColumn(RHXi32 column, bool increasing);
    // By the column's decimal value; equal values by the whole text, increasing either way.
    virtual void SortColumnNumerically(RHXi32 column, bool increasing);

    // ---- Native row operations ----
    void ClearRows();
    // Replaces the text of the first row with the id, or appends an active row.
    void SetRowTextById(RHXi32 id, const char* text);
    RHXi32 FindRowById(RHXi32 id) const;
    RHXi32 FindTextIndex(const char* text) const;
    // Sets the first such row's flag; an inactive selected row loses the selection.
    void SetRowActiveById(RHXi32 id, bool active);
    // By the row's whole text ignoring case; the selection stays.
    void SetRowActiveByText(const char* text, bool active);
    // The menu named, when it is a context menu other than this one; else the row's submenu clears.
    void SetSubMenuById(RHXi32 id, const char* menuName);
    RHXu32 RowCount() const { return RHXu32(m_rows.size()); }
    const ContextMenuRow& Row(RHXu32 index) const { return m_rows[index]; }
    ContextMenuRow* RowById(RHXi32 id);
    bool IsRow(RHXi32 index) const { return index >= 0 && RHXu32(index) < m_rows.size(); }
    const char* RowText(RHXi32 index) const { return IsRow(index) ? m_rows[RHXu32(index)].text.c_str() : ""; }
    RHXi32 RowId(RHXi32 index) const { return IsRow(index) ? m_rows[RHXu32(index)].id : -1; }
    RHXi32 SelectedRow() const;
    CUIContextMenu* ShownSubMenu() const { return m_shownSubMenu.Get(); }

    // ---- Persistent fields ----
    bool m_enumerate = false;
    bool m_resizeCell = true;
    CDynamicArray<RHXi32> m_columns;
    bool m_fitParentWidth = true;
    bool m_clipColumnText = false;
    const char* m_highlightBitmap;
    const char* m_checkedBitmap;
    const char* m_subMenuBitmap;

  private:
    CGraphicFont* Font() const;
    RHXi32 RowWidth(const CGraphicFont* font, const char* text) const;
    void LoadBitmaps();
    void HideShownSubMenu();
    void RunSubMenuLogic(RHXi32 row, RHXi32 x, RHXi32 y);

    std::vector<ContextMenuRow> m_rows;
    CTextureRef m_highlightTexture;
    CTextureRef m_checkedTexture;
    CTextureRef m_subMenuTexture;
    CObjectRef<CUIContextMenu> m_shownSubMenu;
    RHXi32 m_shownSubMenuRow = -1;
};
