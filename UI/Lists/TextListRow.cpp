// The text lists' row store and cell-text rules.
#include "UI/Lists/TextListRow.h"

#include <cstring>

#include "Graphics/GrafX/GraphicFont.h"
#include "UI/Lists/CellGeometry.h"

namespace
{
char* CopyText(const char* text)
{
    const std::size_t length = text ? std::strlen(text) : 0;
    char* copy = new char[length + 1];
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

inline unsigned char FoldAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// A colour character's value: 0-9 for digits, 10 upward from a or A for letters, -1 otherwise.
int ColourDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    return -1;
}

RHXu8 ColourPair(char high, char low)
{
    return static_cast<RHXu8>(16 * ColourDigit(high) + ColourDigit(low));
}
} // namespace

// ---- The row store ----

void CTextListRows::Insert(RHXu32 index, RHXi32 id, const char* text, bool active, bool coloured)
{
    if (index > m_rows.Count())
        index = m_rows.Count();
    m_rows.Insert(index, TextListRow{CopyText(text), id, active, coloured, -1});
}

void CTextListRows::Erase(RHXu32 index)
{
    delete[] m_rows[index].text;
    m_rows.Erase(index);
}

void CTextListRows::Clear()
{
    for (TextListRow& row : m_rows)
        delete[] row.text;
    m_rows.Free();
}

void CTextListRows::SetText(RHXu32 index, const char* text)
{
    // Copied before the old text goes: text may be the row's own text.
    char* copy = CopyText(text);
    delete[] m_rows[index].text;
    m_rows[index].text = copy;
    m_rows[index].width = -1;
}

void CTextListRows::ForgetWidths()
{
    for (TextListRow& row : m_rows)
        row.width = -1;
}

RHXi32 CTextListRows::FindById(RHXi32 id) const
{
    for (RHXu32 i = 0; i < m_rows.Count(); ++i)
        if (m_rows[i].id == id)
            return static_cast<RHXi32>(i);
    return -1;
}

RHXi32 CTextListRows::FindTextNoCase(const char* text) const
{
    for (RHXu32 i = 0; i < m_rows.Count(); ++i)
        if (TextListText::CompareNoCase(m_rows[i].text, text) == 0)
            return static_cast<RHXi32>(i);
    return -1;
}

RHXi32 CTextListRows::FindTextExact(const char* text) const
{
    for (RHXu32 i = 0; i < m_rows.Count(); ++i)
        if (std::strcmp(m_rows[i].text, text ? text : "") == 0)
            return static_cast<RHXi32>(i);
    return -1;
}

// ---- Cell texts ----

namespace TextListText
{
const char* ColumnStart(const char* text, RHXi32 column)
{
    if (!text || column < 0)
        return nullptr;
    for (; column > 0; --column)
    {
        text = std::strchr(text, '\t');
        if (!text)
            return nullptr;
        ++text;
    }
    return text;
}

RHXu32 SegmentLength(const char* text)
{
    if (!text)
        return 0;
    const char* tab = std::strchr(text, '\t');
    return static_cast<RHXu32>(tab ? tab - text : std::strlen(text));
}

int CompareNoCase(const char* a, const char* b)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++p, ++q)
    {
        const int d = int(FoldAscii(*p)) - int(FoldAscii(*q));
        if (d != 0 || *p == 0)
            return d;
    }
}

int CompareNoCaseN(const char* a, RHXu32 aLength, const char* b, RHXu32 bLength)
{
    const RHXu32 n = aLength < bLength ? aLength : bLength;
    for (RHXu32 i = 0; i < n; ++i)
    {
        const int d =
            int(FoldAscii(static_cast<unsigned char>(a[i]))) - int(FoldAscii(static_cast<unsigned char>(b[i])));
        if (d != 0)
            return d;
    }
    return aLength < bLength ? -1 : aLength > bLength ? 1 : 0;
}

RHXi32 ReadDecimal(const char* text, RHXu32 length)
{
    if (!text)
        return 0;
    RHXu32 i = 0;
    while (i < length && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Accumulated as a negative number, whose range holds INT_MIN; stops growing at the clamp.
    constexpr RHXi64 kLimit = RHXi64(1) << 31;
    RHXi64 value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i)
        if (value < kLimit)
            value = value * 10 + (text[i] - '0');
    if (negative)
        return value >= kLimit ? RHXi32(-kLimit) : RHXi32(-value);
    return value >= kLimit ? RHXi32(kLimit - 1) : RHXi32(value);
}

bool StartsWithNoCase(const char* text, RHXu32 length, const char* prefix)
{
    const RHXu32 n = static_cast<RHXu32>(std::strlen(prefix));
    return length >= n && CompareNoCaseN(text, n, prefix, n) == 0;
}

bool ScanMarkupTagEnd(const char* text, RHXu32 length, RHXu32& index, char wanted)
{
    const RHXu32 start = index;
    while (index < length && text[index] && text[index] != wanted && text[index] != ':' && text[index] != '>' &&
           text[index] != '\n')
        ++index;
    return index < length && text[index] == wanted && index > start;
}

bool ReadColourPrefix(const char* segment, RHXu32 length, CColorI& colour)
{
    static constexpr char kWord[] = "<color:";
    constexpr RHXu32 kWordLength = sizeof kWord - 1;
    if (!segment || !StartsWithNoCase(segment, length, kWord))
        return false;
    RHXu32 end = kWordLength;
    if (!ScanMarkupTagEnd(segment, length, end, '>') || end != kColourPrefixLength - 1)
        return false;
    const char* hex = segment + kWordLength;
    colour = CColorI{ColourPair(hex[0], hex[1]), ColourPair(hex[2], hex[3]), ColourPair(hex[4], hex[5]), 255};
    return true;
}

RHXu32 ReadAlignPrefix(const char* segment, RHXu32 length, RHXi32& align)
{
    static constexpr char kWord[] = "<justify:";
    constexpr RHXu32 kWordLength = sizeof kWord - 1;
    if (!segment || !StartsWithNoCase(segment, length, kWord))
        return 0;
    struct Word
    {
        const char* text;
        RHXi32 align;
    };
    static constexpr Word kWords[] = {{"left>", 0}, {"right>", 1}, {"center>", 2}};
    for (const Word& w : kWords)
    {
        const RHXu32 n = static_cast<RHXu32>(std::strlen(w.text));
        if (length - kWordLength >= n && std::memcmp(segment + kWordLength, w.text, n) == 0)
        {
            align = w.align;
            return kWordLength + n;
        }
    }
    return 0;
}
} // namespace TextListText

RHXi32 TextListText::RowTextWidth(const CGraphicFont* font, const char* text, const CDynamicArray<RHXi32>& columns,
                                  RHXu64* measures)
{
    RHXi32 widest = 1;
    const char* segment = text;
    for (RHXu32 i = 0; segment && i < columns.Count(); ++i)
    {
        const RHXu32 length = SegmentLength(segment);
        if (columns[i] >= 0)
        {
            if (measures)
                ++*measures;
            widest =
                std::max(widest, CellGeometry::ClampToInt(RHXi64(font->getTextWidthN(segment, length)) + columns[i]));
        }
        segment = segment[length] == '\t' ? segment + length + 1 : nullptr;
    }
    return widest;
}
