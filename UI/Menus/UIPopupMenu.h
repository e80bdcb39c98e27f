// The popup menu: a drop-down selector that shows the chosen entry and opens a list of entries
// below or above itself, with its popup list and the full-canvas background behind the list.
#pragma once

#include <string>
#include <vector>

#include "Math/Color.h"
#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIScrollBar.h"
#include "UI/Controls/UIText.h"
#include "UI/Lists/UITextList.h"

class CUIPopupMenu;

// One entry of the menu.
struct PopupMenuEntry
{
    std::string text; // at most kMaxEntryText bytes, cut on a character boundary
    RHXi32 id = 0;
    RHXi16 accelerator = 0; // the character after the first "~", sign-extended; 0 when none
    RHXu16 scheme = 0;      // 0: the profile's colours
};

// The colours of a scheme (alpha 255).
struct PopupMenuScheme
{
    RHXu32 id = 0; // never 0
    CColorI fontColor;
    CColorI fontColorHL;
    CColorI fontColorSEL;
};

// The open menu's list. Internal: created by the menu when it opens and deleted when it closes.
class CUIPopupTextList : public CUITextList
{
  public:
    explicit CUIPopupTextList(CUIPopupMenu* menu);

    // Return closes with the selected row, Escape clears the selection and closes; both taken.
    bool OnKeyDown(const UIEvent& event) override;
    // The grid's click selection, then the menu closes.
    void OnMouseDown(const UIEvent& event) override;
    // The menu raises the callbacks when it closes; choosing a row raises none of the list's own.
    void OnCellSelected(RHXi32 column, RHXi32 row) override;
    // The list's layout with the cell width the menu gave.
    void SetGridSize(RHXi32 columns, RHXi32 rows) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // Cell size used from now on (the cell height through the row spacing over the font).
    void SetPopupCell(RHXi32 width, RHXi32 height);
    CUIPopupMenu* Menu() const { return m_menu.Get(); }

  private:
    CObjectRef<CUIPopupMenu> m_menu;
    RHXi32 m_popupWidth = 0;
};

// The full-canvas layer behind the open list: a click on it cancels.
class CUIPopupBackground : public CUIControlBase
{
  public:
    CUIPopupBackground(CUIPopupMenu* menu, CUIPopupTextList* list);
    void OnMouseDown(const UIEvent& event) override;

  private:
    CObjectRef<CUIPopupMenu> m_menu;
    CObjectRef<CUIPopupTextList> m_list;
};

// Main thread only. Script class "CUIPopupMenu". Closed -> open by a left click, Return or
// forceOnAction; open -> closed by a click on a row, Return or Escape in the list, a click outside,
// forceClose or the menu going to sleep. The list and its helpers are deleted after the input
// dispatch that closed them returns, so a close from the list's own handler is safe.
class CUIPopupMenu : public CUIText
{
  public:
    // Entry texts keep at most this many bytes.
    static constexpr RHXu32 kMaxEntryText = 255;
    // The frame uses the profile bitmap's pieces 42 to 50 and the arrow 39 to 41; a profile with
    // fewer pieces draws neither.
    static constexpr RHXu32 kPiecesNeeded = 51;

    CUIPopupMenu();
    ~CUIPopupMenu() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIText::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIPopupMenu> sClassRecord;

    bool OnAdd() override;
    // An open popup is taken down without callbacks: its owner is going.
    void OnRemove() override;
    const char* GetScriptValue() override;
    // The text does not follow the variable: a choice stores the entry's id there, and following
    // it would show the number in place of the entry's text.
    void BeforeFrame() override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnLaunch() override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;

    // ---- Slots added after the text's, in this order ----
    virtual void BuildPopup();
    virtual void OnEntryAdded();
    virtual void ClosePopup();

    // ---- Operations for other code ----
    // Ignored while the popup is open, and on a menu that is not on a canvas.
    void OpenPopup();
    void AddEntry(const char* text, RHXi32 id, RHXu16 scheme);
    void SelectById(RHXi32 id);
    // The colour the list draws the entry with; false when no entry has the id.
    bool GetEntryFontColor(RHXi32 id, bool selected, bool highlighted, CColorI& colour) const;
    // One entry per row of an enumerated field of a class (warnings when there is none).
    void SetEnumContent(const char* className, const char* fieldName);
    // Adds a scheme from "r g b" colour texts; an id of 0 is ignored.
    void AddScheme(RHXu32 id, const char* fontColor, const char* fontColorHL, const char* fontColorSEL);
    // Descending by text, ASCII letters without case ("b" before "a").
    void SortEntries();
    void ClearEntries();

    const std::vector<PopupMenuEntry>& Entries() const { return m_entries; }
    const std::vector<PopupMenuScheme>& Schemes() const { return m_schemes; }
    RHXi32 SelectedIndex() const { return m_selectedIndex; }
    RHXi32 ReversedRowBase() const { return m_reversedRowBase; }
    bool IsPopupOpen() const { return m_popupOpen; }
    CUIPopupTextList* PopupList() const { return m_popupList.Get(); }
    CUIScrollBar* PopupScroll() const { return m_popupScroll.Get(); }
    CUIPopupBackground* PopupBackground() const { return m_popupBackground.Get(); }
    bool IsButtonPressed() const { return m_buttonPressed; }
    bool IsMouseOver() const { return m_mouseOver; }

    // ---- Persistent field ----
    RHXi32 m_maxPopupHeight = 200;
    bool m_replaceText = true;

  private:
    // Pops the background and deletes the helpers (after the running dispatch).
    void TearDownPopup();
    void RaiseSelectOrCancel();

    CObjectRef<CUIPopupTextList> m_popupList;
    CObjectRef<CUIScrollBar> m_popupScroll;
    CObjectRef<CUIPopupBackground> m_popupBackground;
    std::vector<PopupMenuEntry> m_entries;
    std::vector<PopupMenuScheme> m_schemes;
    RHXi32 m_selectedIndex = -1;
    RHXi32 m_reversedRowBase = 0;
    bool m_popupOpen = false;
    bool m_buttonPressed = false;
    bool m_mouseOver = false;
};
