// The multi-column list: rows of tab-separated cells laid out by a header control (or by
// ContentSize pairs), with colour and alignment prefixes, row markers, four sorts and a
// selection that can be kept across rebuilds by its text.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "UI/Lists/TextListRow.h"
#include "UI/Lists/UIHierarchy.h"

class CGraphicFont;
class CUIHeaderCtrl;

// Main thread only. Not a CUITextList: it repeats the text list's row model with its own layout
// and drawing. The header named in "headerctrl" is watched: a deleted header reads as none.
class CUITextList2 : public CUIHierarchy
{
  public:
    static constexpr RHXi32 kCellWidthPadding = 8;
    static constexpr RHXi32 kColumnGap = 4;
    // The kept text holds at most this many characters.
    static constexpr RHXu32 kKeptTextCapacity = 256;
    static constexpr RHXu32 kMarkerImages = 4;
    // A marker image ends this many pixels before the first column's centred text.
    static constexpr RHXi32 kMarkerGap = 10;

    CUITextList2();
    ~CUITextList2() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUITextList2> sClassRecord;

    void OnRemove() override;
    void OnFieldModified(const char* fieldName) override;
    // GetSelectedText.
    const char* GetScriptValue() override;
    void SetScriptValue(const char* value) override;
    // The base wake-up, then the marker images.
    bool OnWakeUp() override;
    void OnHide() override;
    // The grid's selection; with keepseltext the selected row's text is kept.
    void OnMouseDown(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnCellSelected(RHXi32 column, RHXi32 row) override;
    void SetGridSize(RHXi32 columns, RHXi32 rows) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // ---- Slots added after the grid's, in this order ----
    virtual void SetCellSize(const CPoint2I& size);
    virtual CPoint2I GetCellSize() const;
    virtual RHXi32 AppendRow(RHXi32 id, const char* text);
    virtual RHXi32 AppendRowActive(RHXi32 id, const char* text, bool active);
    virtual RHXi32 AppendRowColoured(RHXi32 id, const char* text, bool active, bool coloured);
    // Before the index (0 for a negative one; appended beyond the last row).
    virtual RHXi32 InsertRowAt(RHXi32 id, const char* text, RHXi32 index);
    // Removes one row. Without keepseltext the selection is cleared; with it the selection stays
    // while its index is still a row, else it is cleared silently.
    virtual void DeleteRowAt(RHXi32 index);
    // By the text from the column to the end of the row; the header is not consulted.
    virtual void SortByColumn(RHXi32 column, bool increasing);
    // The three cell sorts take their direction from the header's state for the column when
    // there is one; a leading colour prefix of the cell is not compared. They repaint.
    virtual void SortByCellText(RHXi32 column, bool increasing);
    virtual void SortByCellNumber(RHXi32 column, bool increasing);
    virtual void SortByLegionRank(RHXi32 column, bool increasing);
    virtual RHXi32 SelectedRowId() const;
    // The selected row's text; "" when none.
    virtual const char* GetSelectedText() const;
    virtual RHXi32 MouseOverRowId() const;

    // ---- Native operations ----
    void ClearRows();
    void SetRowTextById(RHXi32 id, const char* text);
    void SetRowTextByIdQuiet(RHXi32 id, const char* text);
    // The last row becomes the selected one, without a callback or repaint.
    void SelectLastRowIndex();
    void SetRowActiveById(RHXi32 id, bool active);
    bool IsRowActiveById(RHXi32 id) const;
    // Sorts by the header's last clicked column (column 0 when that is no column) by its sort type.
    void ResortByHeader();
    RHXi32 AddOrInsertRow(RHXi32 id, const char* text, RHXi32 index);
    RHXi32 AddOrInsertColouredRow(RHXi32 id, const char* text, bool active, bool coloured, RHXi32 index);
    RHXi32 FindTextIndex(const char* text) const;
    RHXi32 FindRowById(RHXi32 id) const;
    void RemoveRowById(RHXi32 id);
    // With keepseltext: selects the first row whose text equals the kept text ignoring case, once
    // for every row whose text equals it exactly.
    void SetKeepText();

    // ---- Rows ----
    RHXu32 RowCount() const { return m_rows.Count(); }
    const TextListRow& Row(RHXu32 index) const { return m_rows[index]; }
    const char* RowText(RHXi32 index) const;
    RHXi32 RowId(RHXi32 index) const;
    RHXi32 SelectedRow() const;
    // The header named in headerctrl, or null (none, deleted, or not a header).
    CUIHeaderCtrl* Header() const;
    const char* KeptText() const { return m_keptText; }

    // ---- Persistent fields ----
    bool m_enumerate = false;
    bool m_resizeCell = true;
    CDynamicArray<RHXi32> m_contentSize; // (width, height) pairs
    CDynamicArray<RHXi32> m_columns;
    bool m_fitParentWidth = true;
    bool m_clipColumnText = false;
    const char* m_fillImageName;
    const char* m_fillOverImageName;
    RHXi32 m_perInterval = 0;
    const char* m_missionImageNames[kMarkerImages];
    CObjectBase* m_headerCtrl = nullptr;
    bool m_keepSelText = false;
    bool m_addSort = true;

  private:
    enum class CellSort
    {
        Text,
        Number,
        LegionRank
    };
    void SortCells(RHXi32 column, bool increasing, CellSort kind);
    CGraphicFont* Font() const;
    RHXi32 RowContentWidth(const CGraphicFont* font, const char* text) const;
    void RecordScaleBase();
    void ApplyExtent(const CPoint2I& extent);
    // The selection after a change of rows: kept while inside the rows (keepseltext), else cleared.
    void KeepOrClearSelection();
    // ContentSize pair i (missing pairs: width 0 and the cell height).
    CPoint2I Pair(RHXu32 index) const;
    RHXi32 PairWidthsBefore(RHXu32 index) const;
    void LoadFillBitmaps();
    void ReleaseFillBitmaps();
    void WatchHeader();
    // Draws one cell's text (after its prefixes) in a column box.
    void DrawCell(const CGraphicFont* font, const char* text, RHXu32 length, const CColorI& colour, RHXi32 align,
                  const CRectI& box);

    CTextListRows m_rows;
    CTextureRef m_fillTexture;
    CTextureRef m_fillOverTexture;
    CTextureRef m_markerTextures[kMarkerImages];
    char m_keptText[kKeptTextCapacity] = {};
    bool m_lastSortIncreasing = true;
    CPoint2I m_boundsPosition{0, 0};
    bool m_haveBoundsPosition = false;
    // What SetBounds scales from (see CUITextList).
    CDynamicArray<RHXi32> m_baseColumns;
    CDynamicArray<RHXi32> m_baseContentSize;
    CPoint2I m_baseExtent{0, 0};
    // PerInterval scaled with the height by the last SetBounds.
    RHXi32 m_cellPerInterval = 0;
    // The header whose deletion clears m_headerCtrl.
    CObjectBase* m_watchedHeader = nullptr;
};
