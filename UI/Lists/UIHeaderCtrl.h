// The column header of the multi-column list: titled columns with widths, alignments and sort
// types, click states that toggle the sort direction, and its drawing from a nine-piece bitmap.
#pragma once

#include "Common/DynamicArray.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"

// One header column.
struct HeaderColumn
{
    const char* title; // interned
    RHXi32 align;      // 0 left, 1 right, 2 centre; other values draw left
    RHXi32 width;      // pixels, scaled to the client width when added
    RHXi32 sortState;  // 0 unsorted, 1 increasing, 2 decreasing
    RHXi32 sortType;   // 0 text, 1 number, 2 legion rank
};

// Main thread only. A list names its header in its "headerctrl" field and asks it for the
// columns and their sort states.
class CUIHeaderCtrl : public CUIControlBase
{
  public:
    // Column widths are given for a client this wide.
    static constexpr RHXi32 kReferenceWidth = 1024;
    // The pieces of the header's bitmap: the background, then left, middle and right of a
    // decreasing and of an increasing column.
    static constexpr RHXu32 kPieceCount = 9;
    static constexpr RHXu32 kBackgroundPiece = 1;
    static constexpr RHXu32 kDecreasingPieces = 3;
    static constexpr RHXu32 kIncreasingPieces = 6;

    CUIHeaderCtrl();
    ~CUIHeaderCtrl() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIHeaderCtrl> sClassRecord;

    // Refreshes the profile from the profile of its name and takes its bitmap pieces.
    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    // A click on a column toggles its sort state (1, 2, 1, ...), resets the previously clicked
    // column to 0 and raises "OnClickColumn" (index); the header repaints either way.
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;

    // Appends a column with sort state 0; the width is scaled from a 1024-pixel-wide client.
    bool AddColumn(const char* title, RHXi32 width, RHXi32 align, RHXi32 sortType);
    // Removes the first column whose title equals the text (letter case counts).
    bool RemoveColumn(const char* title);
    // The column whose span holds a header-local x (both borders excluded), or -1.
    RHXi32 ColumnAt(RHXi32 localX) const;

    RHXu32 ColumnCount() const { return m_columns.Count(); }
    const HeaderColumn& Column(RHXu32 index) const { return m_columns[index]; }
    // The left edge of a column relative to the header's first column.
    RHXi32 ColumnLeft(RHXu32 index) const;
    RHXi32 LastClickedColumn() const { return m_lastClicked; }
    RHXi32 HoveredColumn() const { return m_hovered; }

    RHXi32 m_leftOffset = 0;

  private:
    bool TakePieces();
    void DrawPiece(RHXu32 index, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h);

    CDynamicArray<HeaderColumn> m_columns;
    CDynamicArray<CRectI> m_pieces;
    RHXi32 m_hovered = -1;
    RHXi32 m_lastClicked = 0;
};
