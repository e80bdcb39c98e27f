// The mark-up engine every control carries: tag parsing, runs and regions, margins, clipping with an
// ellipsis, bitmaps, line tags, tab stops, fitting the control to the text, drawing and hit testing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "Common/StringUtil.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/GSurfaceText.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"
#include "Platform/Display.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIStyle.h"

using namespace UIMarkupTags;

namespace UIMarkupTags
{
const char* const kTagNames[TagCount] = {"font:",    "tag:",    "color:",     "bitmap:",     "spush>",
                                         "spop>",    "sbreak>", "just:left>", "just:right>", "just:center>",
                                         "a:",       "/a>",     "lmargin%:",  "lmargin:",    "rmargin%:",
                                         "rmargin:", "clip:",   "/clip>",     "div:",        "tab:"};

namespace
{
GameLinkLookup gGameLinkLookup = nullptr;

// Font sizes the tags snap to: the largest even size from 34 down to 10 not above the request.
constexpr RHXi32 kTagFontMin = 10;
constexpr RHXi32 kTagFontMax = 34;
// The font-size rules scale against this client size.
constexpr RHXi32 kReferenceWidth = 1024;
constexpr RHXi32 kReferenceHeight = 768;
constexpr const char* kEllipsis = "...";
constexpr RHXu32 kEllipsisLength = 3;
// Bitmaps wider than the control less twice the inset less this margin are scaled down.
constexpr RHXi32 kBitmapMargin = 10;
// The placement loops give up on an empty line after this many tries.
constexpr RHXi32 kMaxEmptyLineRetries = 4096;

struct Span
{
    const char* text = nullptr;
    RHXu32 length = 0;
};

// A tag recognised at a '<': which one, its argument texts and where the parse goes on.
struct TagMatch
{
    RHXi32 tag = -1;
    Span arg1;
    Span arg2;
    RHXu32 end = 0;
};

// Scans an argument from p to terminator; fails at the end of the text, a newline, ':' or '>'
// other than the terminator, or when nothing was scanned.
bool ScanArgument(const char* text, RHXu32& p, char terminator, Span& span)
{
    const RHXu32 start = p;
    while (text[p] && text[p] != '\n' && text[p] != ':' && text[p] != '>')
        ++p;
    if (text[p] != terminator || p == start)
        return false;
    span.text = text + start;
    span.length = p - start;
    ++p;
    return true;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

RHXu8 DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<RHXu8>(c - '0');
    if (c >= 'a' && c <= 'z')
        return static_cast<RHXu8>(c - 'a' + 10);
    return static_cast<RHXu8>(c - 'A' + 10);
}

// The tag at text[pos] (a '<') under the shared argument rules; false when it is text.
bool MatchTag(const char* text, RHXu32 pos, TagMatch& m)
{
    for (RHXi32 i = 0; i < TagCount; ++i)
    {
        const char* name = kTagNames[i];
        const std::size_t length = std::strlen(name);
        if (strncasecmp(text + pos + 1, name, length) != 0)
            continue;
        m = TagMatch();
        m.tag = i;
        RHXu32 p = pos + 1 + static_cast<RHXu32>(length);
        if (name[length - 1] == '>')
        {
            m.end = p;
            return true;
        }
        if (i == TagFont)
        {
            if (!ScanArgument(text, p, ':', m.arg1) || !ScanArgument(text, p, '>', m.arg2))
                return false;
        }
        else if (!ScanArgument(text, p, '>', m.arg1))
            return false;
        if (i == TagColor)
        {
            if (m.arg1.length != 6)
                return false;
            for (RHXu32 k = 0; k < 6; ++k)
                if (!IsHexDigit(m.arg1.text[k]))
                    return false;
        }
        m.end = p;
        return true;
    }
    return false;
}

RHXi32 SpanInt(const Span& s)
{
    std::string text(s.text, s.length);
    return Con::readInt(text.c_str());
}

// Pixel positions taken from tag numbers and extents are held within this range, so the pen
// arithmetic (widths of at most 1023 glyphs added on) cannot overflow 32 bits.
constexpr RHXi64 kMaxCoordinate = 1 << 24;

RHXi32 Coord(RHXi64 v)
{
    return static_cast<RHXi32>(std::clamp<RHXi64>(v, -kMaxCoordinate, kMaxCoordinate));
}

RHXi32 Percent(RHXi32 p, RHXi32 width)
{
    return Coord(static_cast<RHXi64>(p) * width / 100);
}
} // namespace

void SetGameLinkLookup(GameLinkLookup lookup)
{
    gGameLinkLookup = lookup;
}

bool LookupGameLinkTarget(const char* id, GameLinkTargetInfo& target)
{
    if (!gGameLinkLookup || !id || std::strlen(id) != kGameLinkIdLength)
        return false;
    return gGameLinkLookup(id, target);
}

const char* StripMarkupTags(const char* text)
{
    static char result[kStrippedSize];
    if (!text)
        return nullptr;
    RHXu32 out = 0;
    for (RHXu32 p = 0; text[p] && out < kStrippedSize - 1;)
    {
        TagMatch m;
        if (text[p] == '<' && MatchTag(text, p, m))
        {
            p = m.end;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[p++]);
        if (c >= 32)
            result[out++] = static_cast<char>(c);
    }
    result[out] = '\0';
    return result;
}

CGraphicFont* FontCacheEntry::Font() const
{
    return font.Get<CGraphicFont>();
}
} // namespace UIMarkupTags

namespace
{
template <class T> T* Carve(CChunkAllocator& allocator)
{
    return new (allocator.Alloc(static_cast<RHXi32>(sizeof(T)), alignof(T))) T();
}

CGraphicFont* RunFont(const TextRun* run)
{
    return run->style && run->style->font ? run->style->font->Font() : nullptr;
}
} // namespace

// ---- Text and caches ----

void CUIControlBase::SetMarkupText(const char* text)
{
    const std::size_t length = text ? std::min<std::size_t>(std::strlen(text), kTextCapacity - 1) : 0;
    if (length)
        std::memcpy(m_text, text, length);
    m_text[length] = '\0';
    m_textLength = static_cast<RHXu32>(length);
    m_layoutDirty = true;
}

FontCacheEntry* CUIControlBase::FindOrLoadFont(const char* face, RHXu32 faceLength, RHXi32 size)
{
    for (FontCacheEntry* e = m_fontCache; e; e = e->next)
        if (e->faceLength == faceLength && e->size == size && std::memcmp(e->face, face, faceLength) == 0)
            return e;
    std::string faceText(face, faceLength);
    CResourceRef font = CGraphicFont::acquire(faceText.c_str(), size, Con::getVariable("$GUI::fontCacheDirectory"));
    if (!font.Get<CGraphicFont>())
        return nullptr;
    FontCacheEntry* e = Carve<FontCacheEntry>(m_cacheAllocator);
    e->face = new char[faceLength + 1];
    std::memcpy(e->face, face, faceLength);
    e->face[faceLength] = '\0';
    e->faceLength = faceLength;
    e->size = size;
    e->font = font;
    e->next = m_fontCache;
    m_fontCache = e;
    return e;
}

BitmapCacheEntry* CUIControlBase::FindOrLoadBitmap(const char* name, RHXu32 length)
{
    // The name is copied into a buffer of this size before loading: longer names are refused.
    if (length == 0 || length >= kBitmapNameSize)
        return nullptr;
    for (BitmapCacheEntry* e = m_bitmapCache; e; e = e->next)
        if (e->nameLength == length && std::memcmp(e->name, name, length) == 0)
            return e;
    char copy[kBitmapNameSize];
    std::memcpy(copy, name, length);
    copy[length] = '\0';
    CTextureRef texture;
    if (!texture.set(copy, TextureInterface, true))
        return nullptr;
    BitmapCacheEntry* e = Carve<BitmapCacheEntry>(m_cacheAllocator);
    // The cache outlives the text it was parsed from, so the entry keeps a copy of the name.
    char* kept = static_cast<char*>(m_cacheAllocator.Alloc(static_cast<RHXi32>(length + 1)));
    std::memcpy(kept, copy, length + 1);
    e->name = kept;
    e->nameLength = length;
    e->texture = texture;
    e->next = m_bitmapCache;
    m_bitmapCache = e;
    return e;
}

void CUIControlBase::FreeLayoutResources()
{
    for (FontCacheEntry* e = m_fontCache; e; e = e->next)
    {
        e->font.Release();
        delete[] e->face;
        e->~FontCacheEntry();
    }
    for (BitmapCacheEntry* e = m_bitmapCache; e; e = e->next)
        e->~BitmapCacheEntry();
    m_fontCache = nullptr;
    m_bitmapCache = nullptr;
    ResetLayout();
    m_layoutAllocator.FreeBlocks();
    m_cacheAllocator.FreeBlocks();
    m_layoutDirty = true;
}

void CUIControlBase::ResetLayout()
{
    m_lines = m_lastLine = nullptr;
    m_bitmaps = nullptr;
    m_lineTags = nullptr;
    m_pressedLink = nullptr;
    m_pendingRuns = m_lineRuns = nullptr;
    m_regions = nullptr;
    m_style = nullptr;
    m_link = nullptr;
    m_tabStops = nullptr;
    m_tabCount = m_tabIndex = 0;
}

bool CUIControlBase::AddLineTag(RHXi32 number)
{
    for (LineTag* t = m_lineTags; t; t = t->next)
        if (t->number == number)
        {
            Con::warn("CUITextLabel - can't add duplicate line tags!");
            return false;
        }
    LineTag* tag = Carve<LineTag>(m_layoutAllocator);
    tag->number = number;
    tag->y = m_currentY;
    tag->next = m_lineTags;
    m_lineTags = tag;
    return true;
}

// ---- Layout ----

Style* CUIControlBase::WritableStyle()
{
    if (!m_style->used)
        return m_style;
    Style* copy = Carve<Style>(m_layoutAllocator);
    *copy = *m_style;
    copy->used = false;
    m_style = copy;
    return copy;
}

void CUIControlBase::EmitRun(RHXu32 start, RHXu32 length)
{
    if (m_leftMargin >= m_rightMargin || length == 0)
        return;
    CGraphicFont* font = m_style->font->Font();
    TextRun* run = Carve<TextRun>(m_layoutAllocator);
    run->start = start;
    run->length = length;
    run->baseline = static_cast<RHXi32>(font->getBaseline());
    run->descent = static_cast<RHXi32>(font->getHeight()) - run->baseline;
    run->style = m_style;
    m_style->used = true;
    run->link = m_link;
    TextRun** tail = &m_pendingRuns;
    while (*tail)
        tail = &(*tail)->next;
    *tail = run;
}

void CUIControlBase::EndLine(RHXu32 p)
{
    m_clip = 0;
    if (m_currentY != 0)
        m_currentY += m_lineSpacing;
    Line* line = Carve<Line>(m_layoutAllocator);
    line->y = m_currentY;
    line->height = static_cast<RHXi32>(GraphicFontHeight(m_style->font->Font()));
    line->division = m_division;
    line->textStart = m_lineTextStart;
    line->textLength = p >= m_lineTextStart ? p - m_lineTextStart : 0;
    m_lineTextStart = p;
    line->runs = m_lineRuns;
    m_lineRuns = nullptr;
    m_penX = m_leftMargin;
    m_tabIndex = 0;
    if (line->runs)
    {
        RHXi32 ascent = 0, descent = 0;
        TextRun* last = line->runs;
        for (TextRun* r = line->runs; r; r = r->next)
        {
            ascent = std::max(ascent, r->baseline);
            descent = std::max(descent, r->descent);
            last = r;
        }
        const RHXu32 end = last->start + last->length;
        line->textLength = end >= line->textStart ? end - line->textStart : 0;
        line->height = ascent + descent;
        for (TextRun* r = line->runs; r; r = r->next)
            r->y = m_currentY + ascent - r->baseline;
    }
    m_currentY += line->height;
    for (Region** r = &m_regions; *r;)
    {
        if ((*r)->next && (*r)->y + (*r)->height <= m_currentY)
            *r = (*r)->next; // the sentinel is last and never leaves
        else
            r = &(*r)->next;
    }
    if (m_currentY > m_maxY)
    {
        ++m_lineCount;
        m_maxY = m_currentY;
    }
    if (m_lastLine)
        m_lastLine->next = line;
    else
        m_lines = line;
    m_lastLine = line;
    RHXi32 lines = 0;
    for (Line* l = m_lines; l; l = l->next)
        ++lines;
    if (m_centreVertically && m_fixedLineCount >= lines)
        m_topOffset = ((m_fixedLineCount - lines) * m_lines->height) >> 1;
}

void CUIControlBase::PlaceRunsInWidth(RHXi32 width, TextRun*& runs)
{
    const CGraphicFont* font0 = RunFont(runs);
    const RHXi32 ellipsisWidth = font0 ? font0->getTextExtentN(kEllipsis, kEllipsisLength) : 0;
    RHXi32 used = 0;
    TextRun* placed = nullptr;
    TextRun** placedTail = &placed;
    TextRun* lastWhole = nullptr;
    bool cut = false;
    while (runs && used <= width)
    {
        TextRun* r = runs;
        CGraphicFont* font = RunFont(r);
        const char* text = m_text + r->start;
        const RHXu32 whole = r->length;
        RHXu32 n;
        if (!m_clip)
        {
            n = font->findLineBreak(text, whole, width - used, true);
            if (n == 0)
                break;
            r->width = font->getTextExtentN(text, n);
        }
        else
        {
            n = font->findLineBreak(text, whole, width - used, false);
            if (n == 0)
            {
                r->width = 0;
                cut = true;
            }
            else if (n == whole)
            {
                r->width = font->getTextExtentN(text, n);
                lastWhole = r;
            }
            else
            {
                const RHXu32 shorter = font->findLineBreak(text, whole, width - ellipsisWidth - used, false);
                if (shorter > 0)
                {
                    n = shorter;
                    r->ellipsis = true;
                    r->width = width - used;
                    lastWhole = nullptr;
                }
                else
                {
                    n = 0;
                    r->width = 0;
                    cut = true;
                }
            }
        }
        runs = r->next;
        r->next = nullptr;
        r->length = n;
        *placedTail = r;
        placedTail = &r->next;
        used += r->width;
        if (n < whole && !r->ellipsis)
        {
            TextRun* rest = Carve<TextRun>(m_layoutAllocator);
            *rest = *r;
            rest->start = r->start + n;
            rest->length = whole - n;
            rest->width = 0;
            rest->next = runs;
            runs = rest;
            break;
        }
    }
    if (cut && lastWhole)
    {
        CGraphicFont* font = RunFont(lastWhole);
        lastWhole->length =
            font->findLineBreak(m_text + lastWhole->start, lastWhole->length, lastWhole->width - ellipsisWidth, false);
        lastWhole->ellipsis = true;
    }
    if (used < width)
    {
        if (m_justify == 2)
            m_penX += (width - m_textInset - used) / 2;
        else if (m_justify == 1)
            m_penX += width - m_textInset - used;
    }
    TextRun** lineTail = &m_lineRuns;
    while (*lineTail)
        lineTail = &(*lineTail)->next;
    for (TextRun* r = placed; r; r = r->next)
    {
        r->x = m_penX;
        m_penX += r->width;
    }
    *lineTail = placed;
}

void CUIControlBase::PlacePendingRuns()
{
    TextRun* runs = m_pendingRuns;
    m_pendingRuns = nullptr;
    RHXi32 emptyLines = 0;
    while (runs)
    {
        const TextRun* before = runs;
        const RHXu32 beforeLength = runs->length;
        for (Region* r = m_regions; r && runs; r = r->next)
        {
            if (r->x + r->width <= m_penX)
                continue;
            if (r->x <= m_penX)
            {
                m_penX = r->x + r->width;
                continue;
            }
            RHXi32 right = std::min(r->x, m_rightMargin);
            if (m_clip)
                right = std::min(right, m_clip);
            if (right <= m_penX || right - m_penX < m_textInset)
                break;
            PlaceRunsInWidth(right - m_penX - m_textInset, runs);
            if (runs)
                m_penX = r->x + r->width;
        }
        if (!runs)
            break;
        const bool progress = runs != before || runs->length != beforeLength;
        const bool lineEmpty = m_lineRuns == nullptr;
        if (!progress && lineEmpty && (!m_regions->next || ++emptyLines > kMaxEmptyLineRetries))
        {
            // Not one character fits between the margins of an empty line: the first character is
            // placed alone on its line, so the loop always ends.
            TextRun* r = runs;
            CGraphicFont* font = RunFont(r);
            const RHXu32 bytes = (r->length > 1 && IsGbkLeadByte(static_cast<RHXu8>(m_text[r->start]))) ? 2 : 1;
            runs = r->next;
            if (bytes < r->length)
            {
                TextRun* rest = Carve<TextRun>(m_layoutAllocator);
                *rest = *r;
                rest->start = r->start + bytes;
                rest->length = r->length - bytes;
                rest->next = runs;
                runs = rest;
            }
            r->length = bytes;
            r->width = font->getTextExtentN(m_text + r->start, bytes);
            r->x = m_penX;
            r->next = nullptr;
            m_penX += r->width;
            m_lineRuns = r;
            if (!runs)
                break; // the line stays open for what follows
        }
        EndLine(runs->start);
    }
}

void CUIControlBase::PlaceBitmap(BitmapCacheEntry* bitmap)
{
    if (m_leftMargin >= m_rightMargin)
        return;
    const CTextureEntry* entry = bitmap->texture.getEntry();
    RHXi32 w = entry ? static_cast<RHXi32>(entry->bitmapWidth) : 0;
    RHXi32 h = entry ? static_cast<RHXi32>(entry->bitmapHeight) : 0;
    const RHXi32 limit = m_extent.x - 2 * m_textInset - kBitmapMargin;
    if (w >= limit && w > 0)
    {
        h = static_cast<RHXi32>(static_cast<RHXi64>(h) * std::max(limit, 0) / w);
        w = std::max(limit, 0);
    }
    PlacedBitmap* placed = Carve<PlacedBitmap>(m_layoutAllocator);
    placed->width = w;
    placed->height = h;
    placed->bitmap = bitmap;
    placed->nextBitmap = m_bitmaps;
    m_bitmaps = placed;
    for (RHXi32 tries = 0;; ++tries)
    {
        RHXi32 x = m_penX;
        for (Region** link = &m_regions; *link; link = &(*link)->next)
        {
            Region* r = *link;
            const bool onlySentinelLeft = !r->next;
            if (r->x > x)
            {
                const RHXi32 gapEnd = std::min(r->x, m_rightMargin);
                // A bitmap wider than an empty line is placed alone on it rather than retried forever.
                const bool forced = onlySentinelLeft && m_lineRuns == nullptr && x <= m_leftMargin && tries > 0;
                if (gapEnd - x >= w || forced || tries > kMaxEmptyLineRetries)
                {
                    if (m_justify == 2)
                        x += (gapEnd - x - w - m_textInset) / 2;
                    else if (m_justify == 1)
                        x = gapEnd - w - m_textInset;
                    placed->x = x;
                    placed->y = m_currentY;
                    placed->next = r;
                    *link = placed;
                    m_maxY = std::max(m_maxY, placed->y + h);
                    return;
                }
            }
            x = std::max(x, r->x + r->width);
        }
        EndLine(m_parsePosition);
    }
}

void CUIControlBase::FitToText()
{
    const CPoint2I before = m_extent;
    SetBounds(m_position, {m_extent.x, m_extraHeight + m_maxY});
    if (m_textGrowsExtent)
        m_extent.y += 2;
    else
    {
        m_extent.x = std::max(m_extent.x, before.x);
        m_extent.y = std::max(m_extent.y, before.y);
    }
    if (!m_centreVertically || !m_lines)
        return;
    RHXi32 n = 0;
    for (Line* l = m_lines; l; l = l->next)
        ++n;
    const RHXi32 L = m_lines->height;
    if (m_fixedLineCount >= n)
    {
        const RHXi32 extra = ((m_fixedLineCount - n) * L) >> 1;
        m_extent.y += extra;
        m_topOffset = extra;
    }
    else if (m_extent.y - n * L > 0)
        m_topOffset = (m_extent.y - n * L) / 2;
}

void CUIControlBase::ParseMarkup()
{
    m_layoutAllocator.FreeBlocks();
    ResetLayout();
    m_layoutDirty = false;
    m_parsePosition = 0;
    m_textLength = static_cast<RHXu32>(std::strlen(m_text));

    CUIStyle* profile = GetProfile();
    if (!profile)
        return;
    const char* face = profile->m_fontType ? profile->m_fontType : "";
    RHXi32 size = profile->m_fontSize;
    if (profile->GetFont())
    {
        RHXi32 w = 0, h = 0;
        Platform::GetWindowClientSize(w, h);
        size = CGraphicFont::snapSize(CUIStyle::ScaleFontSize(profile->m_fontSize, w, h));
    }
    FontCacheEntry* font = FindOrLoadFont(face, static_cast<RHXu32>(std::strlen(face)), size);
    if (!font)
        return;
    m_style = Carve<Style>(m_layoutAllocator);
    m_style->font = font;
    m_style->color[0] = profile->m_fontColor.r;
    m_style->color[1] = profile->m_fontColor.g;
    m_style->color[2] = profile->m_fontColor.b;
    m_style->color[3] = profile->m_fontColor.a;

    m_initialRightMargin = Coord(static_cast<RHXi64>(m_extent.x) - m_textInset);
    m_leftMargin = 0;
    m_rightMargin = m_initialRightMargin;
    m_justify = 0;
    m_division = 0;
    m_currentY = 0;
    m_penX = 0;
    m_clip = 0;
    m_maxY = 0;
    m_lineCount = 0;
    m_lineTextStart = 0;
    m_regions = Carve<Region>(m_layoutAllocator);
    m_regions->x = m_initialRightMargin;
    m_regions->height = kSentinelHeight;

    RHXi32 clientW = 0, clientH = 0;
    Platform::GetWindowClientSize(clientW, clientH);

    while (m_parsePosition < m_textLength)
    {
        const RHXu32 p = m_parsePosition;
        const char c = m_text[p];
        if (c == '\n')
        {
            PlacePendingRuns();
            EndLine(p);
            m_division = 0;
            m_parsePosition = p + 1;
            continue;
        }
        if (c == '\t')
        {
            PlacePendingRuns();
            if (m_tabIndex < m_tabCount)
            {
                if (m_tabStops[m_tabIndex] > m_penX)
                    m_penX = m_tabStops[m_tabIndex];
                ++m_tabIndex;
            }
            m_penX += kTabAdvance;
            m_parsePosition = p + 1;
            continue;
        }
        TagMatch m;
        if (c == '<' && MatchTag(m_text, p, m))
        {
            bool isTag = true;
            switch (m.tag)
            {
            case TagFont:
            {
                RHXi32 fontSize = SpanInt(m.arg2);
                if (fontSize < kMinFontSize || fontSize > kMaxFontSize)
                {
                    isTag = false;
                    break;
                }
                if (clientH > 0 && clientH < kReferenceHeight && clientW != 0)
                    fontSize = static_cast<RHXi32>(static_cast<RHXf32>(fontSize) * clientH / kReferenceHeight + 0.55f);
                else if (clientW > 0 && clientW < kReferenceWidth && clientH != 0)
                    fontSize = static_cast<RHXi32>(static_cast<RHXf32>(fontSize) * clientW / kReferenceWidth + 0.55f);
                fontSize = std::max(fontSize, kTagFontMin);
                fontSize = std::min(fontSize, kTagFontMax);
                fontSize -= (fontSize - kTagFontMin) % 2;
                if (FontCacheEntry* f = FindOrLoadFont(m.arg1.text, m.arg1.length, fontSize))
                    WritableStyle()->font = f;
                break;
            }
            case TagTag:
                AddLineTag(SpanInt(m.arg1));
                break;
            case TagColor:
            {
                Style* s = WritableStyle();
                for (RHXu32 k = 0; k < 3; ++k)
                    s->color[k] =
                        static_cast<RHXu8>(DigitValue(m.arg1.text[2 * k]) * 16 + DigitValue(m.arg1.text[2 * k + 1]));
                s->color[3] = 255;
                break;
            }
            case TagBitmap:
                PlacePendingRuns();
                if (BitmapCacheEntry* b = FindOrLoadBitmap(m.arg1.text, m.arg1.length))
                    PlaceBitmap(b);
                break;
            case TagStylePush:
            {
                Style* s = Carve<Style>(m_layoutAllocator);
                *s = *m_style;
                s->used = false;
                s->previous = m_style;
                m_style = s;
                break;
            }
            case TagStylePop:
                if (m_style->previous)
                    m_style = m_style->previous;
                break;
            case TagBreak:
            {
                PlacePendingRuns();
                RHXi32 guard = 0;
                while (m_regions->next && guard++ < kMaxEmptyLineRetries)
                    EndLine(m.end);
                break;
            }
            case TagJustLeft:
            case TagJustRight:
            case TagJustCenter:
                PlacePendingRuns();
                m_justify = m.tag == TagJustLeft ? 0 : m.tag == TagJustRight ? 1 : 2;
                break;
            case TagLink:
            {
                Link* link = Carve<Link>(m_layoutAllocator);
                link->textStart = static_cast<RHXu32>(m.arg1.text - m_text);
                link->textLength = m.arg1.length;
                link->active = m.arg1.length >= std::strlen(kGameLinkPrefix) &&
                               std::strncmp(m.arg1.text, kGameLinkPrefix, std::strlen(kGameLinkPrefix)) == 0;
                m_link = link;
                GameLinkTargetInfo target;
                const std::string id(m.arg1.text, m.arg1.length);
                if (m.arg1.length == kGameLinkIdLength && LookupGameLinkTarget(id.c_str(), target) &&
                    target.displayName)
                {
                    link->active = 1;
                    const RHXu32 at = m.end;
                    GameLinkEntry entry;
                    std::memcpy(entry.position, target.position, sizeof entry.position);
                    entry.textPosition = at;
                    entry.kind = target.kind;
                    m_gameLinks[at] = entry;
                    // Insert the display name after the tag, keeping the text within its buffer (the
                    // labels' buffers grow beyond 1024 bytes, so the bound is the buffer's own).
                    const RHXu32 room = m_textCapacity - 1 - at;
                    const RHXu32 nameLength =
                        static_cast<RHXu32>(std::min<std::size_t>(std::strlen(target.displayName), room));
                    const RHXu32 tailLength = std::min<RHXu32>(m_textLength - at, room - nameLength);
                    std::memmove(m_text + at + nameLength, m_text + at, tailLength);
                    std::memcpy(m_text + at, target.displayName, nameLength);
                    m_textLength = at + nameLength + tailLength;
                    m_text[m_textLength] = '\0';
                    EmitRun(at, nameLength);
                    m_link = nullptr;
                    m_parsePosition = at + nameLength;
                    continue;
                }
                break;
            }
            case TagLinkEnd:
                m_link = nullptr;
                break;
            case TagLeftMarginPercent:
            case TagLeftMargin:
            {
                PlacePendingRuns();
                const RHXi32 v = SpanInt(m.arg1);
                RHXi32 margin = m.tag == TagLeftMarginPercent ? Percent(v, m_extent.x) : Coord(v);
                margin = std::min(margin, m_initialRightMargin - 1);
                if (m_penX == m_leftMargin || m_penX < margin)
                    m_penX = margin;
                m_leftMargin = margin;
                break;
            }
            case TagRightMarginPercent:
            case TagRightMargin:
            {
                PlacePendingRuns();
                const RHXi32 v = SpanInt(m.arg1);
                m_rightMargin = m.tag == TagRightMarginPercent ? Percent(v, m_extent.x) : Coord(v);
                if (m_leftMargin >= m_rightMargin)
                    m_leftMargin = m_rightMargin;
                if (m_clip > m_rightMargin)
                    m_clip = m_rightMargin;
                break;
            }
            case TagClip:
            {
                PlacePendingRuns();
                const RHXi32 n = SpanInt(m.arg1);
                m_clip = n == 0 ? 0 : std::min(Coord(static_cast<RHXi64>(m_penX) + n), m_rightMargin);
                break;
            }
            case TagClipEnd:
                PlacePendingRuns();
                m_clip = 0;
                break;
            case TagDivision:
                m_division = SpanInt(m.arg1);
                break;
            case TagTabStops:
            {
                RHXu32 count = 1;
                for (RHXu32 k = 0; k < m.arg1.length; ++k)
                    count += m.arg1.text[k] == ',';
                m_tabStops = static_cast<RHXi32*>(m_layoutAllocator.Alloc(static_cast<RHXi32>(count * sizeof(RHXi32))));
                m_tabCount = 0;
                RHXu32 start = 0;
                for (RHXu32 k = 0; k <= m.arg1.length; ++k)
                    if (k == m.arg1.length || m.arg1.text[k] == ',')
                    {
                        m_tabStops[m_tabCount++] = Coord(SpanInt({m.arg1.text + start, k - start}));
                        start = k + 1;
                    }
                break;
            }
            default:
                break;
            }
            if (isTag)
            {
                m_parsePosition = m.end;
                continue;
            }
        }
        // A text run up to the next tab, '<', newline or end; one starting at a '<' keeps it.
        RHXu32 end = p + 1;
        while (end < m_textLength && m_text[end] != '\t' && m_text[end] != '<' && m_text[end] != '\n')
            ++end;
        EmitRun(p, end - p);
        m_parsePosition = end;
    }
    PlacePendingRuns();
    EndLine(m_textLength);
    if (m_needInitPoint && !m_neverWoken)
        m_position = m_savedPosition;
    FitToText();
    m_textHeight = m_extraHeight + m_maxY;
    m_laidOutHeight = m_maxY;
}

TextRun* CUIControlBase::FindRunAt(RHXi32 x, RHXi32 y)
{
    if (m_layoutDirty)
        ParseMarkup();
    for (Line* line = m_lines; line; line = line->next)
    {
        if (y < line->y || y >= line->y + line->height)
            continue;
        for (TextRun* r = line->runs; r; r = r->next)
            if (x >= r->x && x < r->x + r->width)
                return r;
        return nullptr;
    }
    return nullptr;
}

// ---- Drawing ----

namespace
{
bool Meets(const CRectI& a, const CRectI& b)
{
    return a.point.x < b.point.x + b.extent.x && b.point.x < a.point.x + a.extent.x &&
           a.point.y < b.point.y + b.extent.y && b.point.y < a.point.y + a.extent.y;
}
} // namespace

void CUIControlBase::DrawRunPart(const TextRun* run, const Line* line, RHXu32 a, RHXu32 b, const CPoint2I& origin,
                                 bool highlighted)
{
    CGraphicFont* font = RunFont(run);
    CUIStyle* profile = GetProfile();
    if (!font || !profile || b < a)
        return;
    const char* text = m_text + a;
    const RHXu32 length = b - a;
    CPoint2I at{origin.x + run->x + font->getTextExtentN(m_text + run->start, a - run->start), origin.y + run->y};
    CColorI color{run->style->color[0], run->style->color[1], run->style->color[2], run->style->color[3]};
    if (run->link && run->link->active)
    {
        color.Set(static_cast<RHXu8>(255 - color.r), static_cast<RHXu8>(255 - color.g),
                  static_cast<RHXu8>(255 - color.b), 255);
        if (m_gameLinks.count(a))
            sHoveredGameLinkPosition = a;
    }
    const RHXi32 partWidth = font->getTextExtentN(text, length);
    if (highlighted)
    {
        CRectI box;
        box.Set(at.x, line->y + origin.y, partWidth + 1, line->height + 1);
        GSurface::drawRectFill(box, profile->m_fillColorHL);
        color = profile->m_fontColorHL;
    }
    GSurface::setModulateColor(CColorF{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f});
    const CColorI* table = m_useProfileColors ? profile->m_fontColors : nullptr;
    auto draw = [&](const CPoint2I& p, const char* t, RHXu32 n)
    {
        if (m_bShadow)
            GSurface::drawTextNShadow(font, p, t, n, m_shadowColor, table);
        else
        {
            CPoint2I q = p;
            GSurface::drawTextN(font, q, t, n, table);
        }
    };
    draw(at, text, length);
    if (run->ellipsis && b == run->start + run->length)
    {
        GSurface::setModulateColor(CColorF{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f});
        draw({at.x + partWidth, at.y}, kEllipsis, kEllipsisLength);
    }
    if (run->link && run->link->underline)
    {
        const RHXi32 uy = at.y + run->baseline + 2;
        GSurface::drawLineXY(at.x, uy, at.x + partWidth, uy, color);
    }
}

void CUIControlBase::RenderMarkup(const CPoint2I& offset, const CRectI& updateRect)
{
    if (m_layoutDirty || !m_lines)
        return;
    const RHXi32 ox = offset.x, oy = offset.y;
    GSurface::clearModulateColor();
    for (const PlacedBitmap* b = m_bitmaps; b; b = b->nextBitmap)
    {
        CRectI r;
        r.Set(ox + m_textInset + b->x, oy + m_topOffset + b->y, b->width, b->height);
        if (Meets(r, updateRect) && !b->bitmap->texture.isNull())
            GSurface::drawBitmapStretch(b->bitmap->texture, r);
    }
    const CPoint2I origin{ox + m_textInset, oy + m_topOffset};
    CUIStyle* profile = GetProfile();
    for (const Line* line = m_lines; line; line = line->next)
    {
        CRectI r;
        r.Set(ox, oy + m_topOffset + line->y, m_extent.x - m_textInset, line->height);
        if (!Meets(r, updateRect))
            continue;
        if (line->division != 0 && profile)
            GSurface::drawRectFill(r, profile->m_fillColorHL);
        for (const TextRun* run = line->runs; run; run = run->next)
        {
            const RHXu32 a = run->start, b = run->start + run->length;
            if (m_selectionOn && a <= m_selectionEnd && m_selectionStart < b)
            {
                const RHXu32 s = std::max(a, m_selectionStart);
                const RHXu32 e = std::min(b, m_selectionEnd + 1);
                if (s > a)
                    DrawRunPart(run, line, a, s, origin, false);
                DrawRunPart(run, line, s, e, origin, true);
                if (e < b)
                    DrawRunPart(run, line, e, b, origin, false);
            }
            else
                DrawRunPart(run, line, a, b, origin, false);
        }
        if (!m_drawAllLines)
            break;
    }
    GSurface::clearModulateColor();
}
