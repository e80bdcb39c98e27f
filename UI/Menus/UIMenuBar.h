// The menu bar: a horizontal bar of menu titles whose drop-down lists of items open as a
// temporary dialog on the canvas, with item accelerators, check groups and item bitmaps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Script/Objects/ObjectRef.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Lists/UITextList.h"

class CUIMenuBar;
class CUIMenuTextList;

// The full-screen background of an open menu: a click outside the list closes the menu, moving
// over another title of the bar switches to its menu. Made by the bar; not scriptable by name.
class CUIMenuBackground : public CUIControlBase
{
  public:
    CUIMenuBackground(CUIMenuBar* bar, CUIMenuTextList* list);
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    // Transparent: only the frame and the list are drawn.
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    CObjectRef<CUIMenuBar> m_menuBar;
    CObjectRef<CUIMenuTextList> m_textList;
};

// The list of an open menu. Each row is "<bitmap character>\t<item text>\t<accelerator text>";
// the first column is hidden and names the item's bitmap (1: none, k + 2: triple k).
class CUIMenuTextList : public CUITextList
{
  public:
    explicit CUIMenuTextList(CUIMenuBar* bar);
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;
    // The cells keep the size the bar measured; the extent follows the rows.
    void SetGridSize(RHXi32 columns, RHXi32 rows) override;
    void SetCellSize(const CPoint2I& size) override;
    CPoint2I GetCellSize() const override;
    // The open list is the bar's: a selection raises nothing on the list itself.
    void OnCellSelected(RHXi32 column, RHXi32 row) override;
    // Appends the row of one visible item; bitmap -1 for none, else its triple's number.
    void AddItemRow(RHXi32 row, const std::string& text, bool enabled, bool separator, RHXi32 bitmap);

    CObjectRef<CUIMenuBar> m_menuBar;

  private:
    CPoint2I m_menuCellSize{0, 0};
    std::vector<bool> m_rowSeparator;
    std::vector<RHXi32> m_rowBitmap;
};

// Main thread only. Script class "CUIMenuBar". Callbacks on the bar: "onMenuSelect" (menu id,
// menu text) and "onMenuItemSelect" (menu id, menu text, item id, item text).
class CUIMenuBar : public CUIControlBase
{
  public:
    // Title padding: the width is the text's plus this, the text starts at half of it.
    static constexpr RHXi32 kTitlePadding = 12;

    struct MenuItem
    {
        std::string text;
        RHXi32 id = 0;
        std::string acceleratorText; // "" when none
        RHXu32 acceleratorIndex = 0; // 0: not registered
        bool enabled = true;
        bool visible = true;
        RHXi32 bitmapIndex = -1;
        RHXi32 checkGroup = -1;
        // "-" alone with no accelerator draws as a separator line.
        bool IsSeparator() const { return text == "-" && acceleratorText.empty(); }
    };
    struct Menu
    {
        std::string text;
        RHXi32 id = 0;
        CRectI bounds{{0, 0}, {0, 0}};
        bool visible = true;
        std::vector<std::unique_ptr<MenuItem>> items;
    };

    CUIMenuBar();
    ~CUIMenuBar() override;
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIMenuBar> sClassRecord;

    void OnRemove() override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnLaunch() override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    void RebuildAccelerators() override;
    void OnAcceleratorDown(RHXu32 index) override;

    // ---- Menus ----
    // A text whose first character is a digit is read as an id; otherwise the first menu whose
    // title equals it without regard to case.
    Menu* FindMenu(const char* textOrId);
    static MenuItem* FindItem(Menu* menu, const char* textOrId);
    Menu* AddMenu(const char* text, RHXi32 id);
    void RemoveMenu(Menu* menu);
    void ClearMenus();
    void ClearMenuItems(Menu* menu);
    void RemoveMenuItem(Menu* menu, MenuItem* item);
    void SetMenuItemChecked(Menu* menu, MenuItem* item, bool checked);
    void MarkDirty() { m_menusDirty = true; }
    const std::vector<std::unique_ptr<Menu>>& Menus() const { return m_menus; }

    // ---- The open menu ----
    // Takes the open list off the canvas (deleted once the running dispatch returns) and
    // chooses the selected row's item when it is enabled.
    void CloseMenu();
    // The title under a canvas point, or null.
    Menu* MenuAt(const CPoint2I& canvasPoint);
    // From the background: moving onto another title opens its menu.
    void HopTo(const CPoint2I& canvasPoint);
    Menu* OpenMenu() const { return m_openMenu; }
    Menu* HoverMenu() const { return m_hoverMenu; }
    CUIMenuTextList* TextList() const { return m_textList.Get(); }
    CUIMenuBackground* Background() const { return m_background.Get(); }
    RHXi32 BitmapWidth() const { return m_bitmapWidth; }
    RHXi32 BitmapHeight() const { return m_bitmapHeight; }

  private:
    // The row-th visible item of the menu, or null.
    static MenuItem* VisibleItem(Menu* menu, RHXi32 row);
    void RaiseMenuSelect(const Menu& menu);
    void RaiseItemSelect(const Menu& menu, const MenuItem& item);
    // Drops the open list without choosing (the menu it shows is going away).
    void DiscardOpenList();
    void ForgetMenu(const Menu* menu);

    std::vector<std::unique_ptr<Menu>> m_menus;
    Menu* m_openMenu = nullptr;
    Menu* m_hoverMenu = nullptr;
    bool m_menusDirty = true;
    RHXi32 m_bitmapWidth = 0;
    RHXi32 m_bitmapHeight = 0;
    RHXu32 m_nextAcceleratorIndex = 0;
    CObjectRef<CUIMenuTextList> m_textList;
    CObjectRef<CUIMenuBackground> m_background;
};
