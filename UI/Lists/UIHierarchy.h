// The cell grid: a control laid out as columns x rows of equal cells with optional header strips,
// a hovered and a selected cell, mouse and key selection and the selection callbacks.
#pragma once

#include "Math/Point.h"
#include "Math/Rect.h"
#include "Platform/ResourceManager.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Meant to sit in a scroll container (its parent), which scrolls it; the header
// strips are drawn at the parent's top left so they stay in place. Derived classes draw the cells
// by overriding DrawCellText (and the two header operations).
class CUIHierarchy : public CUIControlBase
{
  public:
    CUIHierarchy();

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIHierarchy> sClassRecord;

    void OnSleep() override;
    void OnHide() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;

    // ---- Slots added after the control base's, in this order ----
    // Out of the grid: no selection and false; otherwise selects, scrolls it into view, raises
    // OnCellSelected and repaints.
    virtual bool SetSelectedCell(RHXi32 column, RHXi32 row);
    // "onSelect" with the column and row ("%g"), then the command.
    virtual void OnCellSelected(RHXi32 column, RHXi32 row);
    // Stores the grid size and sizes the control to it (with the header strips).
    virtual void SetGridSize(RHXi32 columns, RHXi32 rows);
    virtual void SelectCell(RHXi32 column, RHXi32 row);
    virtual void ResetSelection();
    virtual void DrawColumnHeader(RHXi32 offsetX, RHXi32 offsetY, RHXi32 parentX, RHXi32 parentY,
                                  RHXi32 rowHeaderWidth, RHXi32 columnHeaderHeight);
    virtual void DrawRowHeader(RHXi32 x, RHXi32 rowTop, RHXi32 parentX, RHXi32 parentRowTop, RHXi32 rowHeaderWidth,
                               RHXi32 columnHeaderHeight, RHXi32 column, RHXi32 row);
    // The per-cell drawing: a fill in the profile's fillColor here.
    virtual void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered);

    const CPoint2I& GetSelectedCell() const { return m_selectedCell; }
    // Asks a scroll container parent to bring the cell into view (what callers call
    // ScrollCellVisible).
    void ScrollCellIntoView(RHXi32 column, RHXi32 row);
    // The cell under a control-local point (each -1 when left of or above the cells).
    CPoint2I CellAt(const CPoint2I& local) const;
    // Inside the columns and rows, and the cells have a size.
    bool IsInGrid(const CPoint2I& cell) const;

    RHXi32 m_rowHeaderWidth = 0;
    RHXi32 m_columnHeaderHeight = 0;
    CPoint2I m_gridSize{5, 30};
    CPoint2I m_cellSize{80, 30};
    CPoint2I m_selectedCell{-1, -1};
    CPoint2I m_hoveredCell{-1, -1};
    CResourceRef m_heldFont;
    bool m_layoutReady = false;

  private:
    void InvalidateCell(const CPoint2I& cell);
    void TrackHover(const UIEvent& event);
    RHXi32 PageStep() const;
    bool m_fontHeld = false;
};
