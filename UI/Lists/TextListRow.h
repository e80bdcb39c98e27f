// The rows of the text lists: tab-separated texts with a script id and two flags, the row store
// both lists share, and the cell-text rules (columns, case-blind comparison, the colour prefix).
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Color.h"

class CGraphicFont;

// One row. The text is owned by the row store (copied in, freed on removal or replacement).
struct TextListRow
{
    char* text;
    RHXi32 id;     // chosen by the script; lookups by id take the first row that has it
    bool active;   // an inactive row is drawn in fontColorNA
    bool coloured; // an active coloured row is drawn in fontColorUser0
    RHXi32 width;  // the layout's measure of the row, kept by the list; -1 until measured
};

// The rows of one list in display order. Main thread only.
class CTextListRows
{
  public:
    CTextListRows() = default;
    ~CTextListRows() { Clear(); }
    CTextListRows(const CTextListRows&) = delete;
    CTextListRows& operator=(const CTextListRows&) = delete;

    RHXu32 Count() const { return m_rows.Count(); }
    bool IsIndex(RHXi32 index) const { return index >= 0 && static_cast<RHXu32>(index) < m_rows.Count(); }
    const TextListRow& operator[](RHXu32 index) const { return m_rows[index]; }
    TextListRow& operator[](RHXu32 index) { return m_rows[index]; }
    TextListRow* begin() { return m_rows.begin(); }
    TextListRow* end() { return m_rows.end(); }

    // Copies the text (null counts as empty) into a new row at index (clamped to 0..count).
    void Insert(RHXu32 index, RHXi32 id, const char* text, bool active, bool coloured);
    void Append(RHXi32 id, const char* text, bool active, bool coloured)
    {
        Insert(Count(), id, text, active, coloured);
    }
    // Frees the row's text and closes the gap (order kept). The index must be valid.
    void Erase(RHXu32 index);
    void Clear();
    // Replaces a row's text with a copy of text.
    void SetText(RHXu32 index, const char* text);

    // The index of the first row with the id; -1 when none.
    RHXi32 FindById(RHXi32 id) const;
    // The index of the first row whose whole text equals text, ignoring letter case; -1 when none.
    RHXi32 FindTextNoCase(const char* text) const;
    // The same with letter case counting.
    RHXi32 FindTextExact(const char* text) const;
    // Forgets every row's measured width.
    void ForgetWidths();

    // Sorts the rows (not stably) by a key taken once from each row: keyOf(row) gives the key,
    // before(keyA, rowA, keyB, rowB) orders two rows. Text pointers move; texts are not copied.
    template <class KeyOf, class Before> void SortByKey(KeyOf keyOf, Before before)
    {
        using Key = decltype(keyOf(m_rows[0]));
        const RHXu32 n = m_rows.Count();
        if (n < 2)
            return;
        std::vector<std::pair<Key, RHXu32>> keys;
        keys.reserve(n);
        for (RHXu32 i = 0; i < n; ++i)
            keys.emplace_back(keyOf(m_rows[i]), i);
        std::sort(keys.begin(), keys.end(),
                  [this, &before](const std::pair<Key, RHXu32>& a, const std::pair<Key, RHXu32>& b)
                  { return before(a.first, m_rows[a.second], b.first, m_rows[b.second]); });
        CDynamicArray<TextListRow> sorted;
        sorted.Resize(n);
        for (RHXu32 i = 0; i < n; ++i)
            sorted[i] = m_rows[keys[i].second];
        m_rows = sorted;
    }

  private:
    CDynamicArray<TextListRow> m_rows;
};

namespace TextListText
{
// "<color:" + six colour characters + ">".
constexpr RHXu32 kColourPrefixLength = 14;

// The text from the start of a column: after that many tabs; null when the text has fewer tabs or
// the column is negative.
const char* ColumnStart(const char* text, RHXi32 column);
// The length of the segment that starts at text: up to the next tab or the end.
RHXu32 SegmentLength(const char* text);
// Byte comparison with the ASCII letters folded to lower case (two-byte GBK characters compare by
// their bytes): <0, 0 or >0. Null counts as empty.
int CompareNoCase(const char* a, const char* b);
// The same over counted texts.
int CompareNoCaseN(const char* a, RHXu32 aLength, const char* b, RHXu32 bLength);
// The decimal value at the start of a counted text: spaces, a sign, then digits (0 when there are
// none); values beyond 32 bits are clamped.
RHXi32 ReadDecimal(const char* text, RHXu32 length);
// True when text begins with prefix, ASCII letters compared without case.
bool StartsWithNoCase(const char* text, RHXu32 length, const char* prefix);
// The width a row's text needs: the widest of its tab-separated segments measured in font plus the
// offset of its column (segments of hidden, negative columns and beyond the last column are not
// measured); at least 1. Each measure adds one to *measures when it is given.
RHXi32 RowTextWidth(const CGraphicFont* font, const char* text, const CDynamicArray<RHXi32>& columns,
                    RHXu64* measures = nullptr);

// From index, advances over the text until wanted or any of the end, ':', '>' or a line feed;
// true when it stopped on wanted after advancing at least one place (index is left there).
bool ScanMarkupTagEnd(const char* text, RHXu32 length, RHXu32& index, char wanted);
// A segment beginning with "<color:RRGGBB>": the colour (alpha 255) and true. Only the first 14
// characters are read.
bool ReadColourPrefix(const char* segment, RHXu32 length, CColorI& colour);
// An alignment prefix "<justify:left>", "<justify:right>" or "<justify:center>" (the word
// "justify:" without regard to case): its length (14, 15 or 16) and the alignment (0 left, 1 right,
// 2 centre); 0 when the segment does not begin with one.
RHXu32 ReadAlignPrefix(const char* segment, RHXu32 length, RHXi32& align);
} // namespace TextListText
