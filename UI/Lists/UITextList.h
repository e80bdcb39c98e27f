// The text list: a one-column grid of text rows with ids, tab-separated columns, colour prefixes,
// text and numeric sorts, fill bitmaps behind the selected and hovered rows and the "onSelect" callback.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "Platform/ResourceManager.h"
#include "UI/Lists/TextListRow.h"
#include "UI/Lists/UIHierarchy.h"

class CGraphicFont;

// Main thread only. The list sizes its cells and its own height from its rows and its profile's
// font: one grid column, one grid row per list row, so a list inside a scroll container scrolls
// through its rows. Native code fills lists through the row operations below; every one that
// changes the rows lays the list out again at once.
class CUITextList : public CUIHierarchy
{
  public:
    // Pixels added to the widest row for the cell width of a list that does not fit its parent.
    static constexpr RHXi32 kCellWidthPadding = 8;
    // Each clipped column ends this many pixels before the next column's offset.
    static constexpr RHXi32 kColumnGap = 4;

    CUITextList();
    ~CUITextList() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIHierarchy::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUITextList> sClassRecord;

    // Clears the rows before the base removal.
    void OnRemove() override;
    // A script that sets "columns" or "ContentSize" gives the values the layout scales from.
    void OnFieldModified(const char* fieldName) override;
    // The selected row's text; "" when no row is selected.
    const char* GetScriptValue() override;
    // Selects the first row whose whole text equals the value ignoring case, else clears.
    void SetScriptValue(const char* value) override;
    void OnHide() override;
    // The base sleep; the measured widths are given up with the font they were measured in.
    void OnSleep() override;
    // Return runs altCommand; Delete on a selected row raises "onDeleteKey" (id); other keys move
    // the selection as in the grid.
    bool OnKeyDown(const UIEvent& event) override;
    // Scales the column offsets and ContentSize to the new width (from the values the script
    // gave, over the initial extent, so repeated changes do not drift); the height always
    // follows the rows.
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    // "onSelect" (id, text), then the command.
    void OnCellSelected(RHXi32 column, RHXi32 row) override;
    // The list's layout step: cell width and height from the font and the rows, then the extent.
    void SetGridSize(RHXi32 columns, RHXi32 rows) override;
    void DrawCellText(RHXi32 x, RHXi32 y, RHXi32 column, RHXi32 row, bool selected, bool hovered) override;

    // ---- Slots added after the grid's, in this order ----
    virtual void SetCellSize(const CPoint2I& size);
    virtual CPoint2I GetCellSize() const;
    // Each returns the new row's index (the row count before the call). With noDuplicates set a
    // row whose text is already in the list is not added: the existing row's index is returned.
    virtual RHXi32 AppendRow(RHXi32 id, const char* text);
    virtual RHXi32 AppendRowActive(RHXi32 id, const char* text, bool active);
    virtual RHXi32 AppendRowColoured(RHXi32 id, const char* text, bool active, bool coloured);
    // Before the index (0 for a negative one; appended beyond the last row).
    virtual RHXi32 InsertRowAt(RHXi32 id, const char* text, RHXi32 index);
    // Removes one row (nothing for an index outside the rows) and clears the selection.
    virtual void DeleteRowAt(RHXi32 index);
    // By the text from the column to the end of the row, ignoring case. The selection keeps its
    // index; nothing is repainted.
    virtual void SortByColumn(RHXi32 column, bool increasing);
    // By the column's decimal value (ties by the whole text, increasing in both directions).
    virtual void SortColumnNumerically(RHXi32 column, bool increasing);

    // ---- Native row operations ----
    // Index -1 appends, any other inserts; returns the row count before the call.
    RHXi32 AddOrInsertRow(RHXi32 id, const char* text, RHXi32 index);
    // Index -1 appends with both flags; any other inserts an active, uncoloured row.
    RHXi32 AddOrInsertColouredRow(RHXi32 id, const char* text, bool active, bool coloured, RHXi32 index);
    // Removes every row, forgets the hovered row, clears the selection and lays out (1, 0).
    void ClearRows();
    void RemoveRowById(RHXi32 id);
    // Replaces the first such row's text and lays out; appends a row when no row has the id.
    void SetRowTextById(RHXi32 id, const char* text);
    // Replaces the text without layout or repaint; nothing when no row has the id.
    void SetRowTextByIdQuiet(RHXi32 id, const char* text);
    // Changes the first such row's flag; a selected row made inactive loses the selection.
    void SetRowActiveById(RHXi32 id, bool active);
    bool IsRowActiveById(RHXi32 id) const;
    // The first row whose whole text (all columns) equals the text ignoring case; -1 when none.
    RHXi32 FindTextIndex(const char* text) const;
    RHXi32 FindRowById(RHXi32 id) const;

    // ---- Rows ----
    RHXu32 RowCount() const { return m_rows.Count(); }
    const TextListRow& Row(RHXu32 index) const { return m_rows[index]; }
    // The row's text, or "" for an index outside the rows.
    const char* RowText(RHXi32 index) const;
    // The row's id, or -1 for an index outside the rows.
    RHXi32 RowId(RHXi32 index) const;
    // The selected row's index, or -1.
    RHXi32 SelectedRow() const;

    // How many text measurements the layout has made (for the benchmark).
    static RHXu64 TextWidthCalls() { return sTextWidthCalls; }

    // ---- Persistent fields ----
    bool m_enumerate = false;
    bool m_resizeCell = true;
    CPoint2I m_contentSize{1, 1};
    CDynamicArray<RHXi32> m_columns;
    bool m_fitParentWidth = true;
    bool m_clipColumnText = false;
    const char* m_fillImageName;
    const char* m_fillOverImageName;
    RHXi32 m_perInterval = 4;
    bool m_noDuplicates = false;

  protected:
    // The loaded profile font, or null.
    CGraphicFont* Font() const;
    // The widest row: each column's segment width plus its offset (hidden columns count nothing).
    RHXi32 RowContentWidth(const CGraphicFont* font, const char* text) const;
    // The widest row content, measuring only rows not measured for this font and these columns.
    RHXi32 WidestRow(const CGraphicFont* font);
    // Takes the current columns and ContentSize as the ones the layout scales from.
    void RecordScaleBase();
    // Moves to the position of the last SetBounds and applies the base bounds.
    void ApplyExtent(const CPoint2I& extent);
    void LoadFillBitmaps();
    void ReleaseFillBitmaps();
    void DrawRowBackground(const CRectI& rect, bool selected, bool hovered);
    CColorI RowColour(const TextListRow& row, bool selected, bool hovered) const;

    CTextListRows m_rows;
    CTextureRef m_fillTexture;
    CTextureRef m_fillOverTexture;
    CPoint2I m_boundsPosition{0, 0};
    bool m_haveBoundsPosition = false;
    // The column offsets and ContentSize the script gave, and the extent they were given for
    // ((0, 0): the initial extent, for values given before the first wake-up).
    CDynamicArray<RHXi32> m_baseColumns;
    CPoint2I m_baseContentSize{1, 1};
    CPoint2I m_baseExtent{0, 0};
    // The font and columns the rows' kept widths were measured with.
    CResourceRef m_measuredFont;
    CDynamicArray<RHXi32> m_measuredColumns;

    static RHXu64 sTextWidthCalls;
};
