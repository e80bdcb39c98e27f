// Glyph-sheet fonts: the ".fnt" cache file, the glyph table, sheet packing, measuring and line breaks.
#include "Graphics/GrafX/GraphicFont.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Common/Memory.h"
#include "Common/StringUtil.h"
#include "Platform/ConsoleOutput.h"

namespace
{

constexpr RHXu32 kGlyphRecordBytes = 18;
constexpr RHXu32 kPathSize = 1024;
// The last sheet's height steps: the smallest that holds its rows.
constexpr RHXu32 kSheetHeightSteps[] = {64, 128, 256};

const CGraphicFontGlyph kEmptyGlyph{};
constexpr RHXu32 kSpaceCode = ' ';

// The two-byte GBK characters: leads 0x81..0xFE, trails 0x40..0xFE (other trails are no character).
constexpr RHXu32 kGbkFirstLead = 0x81;
constexpr RHXu32 kGbkLeads = 0xFE - 0x81 + 1;
constexpr RHXu32 kGbkFirstTrail = 0x40;
constexpr RHXu32 kGbkTrails = 0xFE - 0x40 + 1;

struct GbkTable
{
    RHXwchar units[kGbkLeads * kGbkTrails];
    GbkTable()
    {
        for (RHXu32 lead = 0; lead < kGbkLeads; ++lead)
            for (RHXu32 trail = 0; trail < kGbkTrails; ++trail)
            {
                const char pair[2] = {static_cast<char>(kGbkFirstLead + lead), static_cast<char>(kGbkFirstTrail + trail)};
                RHXwchar wide[2] = {u'?', 0};
                if (GbkToWide(pair, 2, wide, 2) != 1)
                    wide[0] = u'?';
                units[lead * kGbkTrails + trail] = wide[0];
            }
    }
};

// One character of a text: its code and its byte count. A lead byte without its trail byte inside
// the length is a one-byte character, so nothing reads past the length.
struct TextChar
{
    RHXu32 code;
    RHXu32 bytes;
};

inline TextChar CharAt(const char* text, RHXu32 index, RHXu32 length)
{
    const RHXu8 c = static_cast<RHXu8>(text[index]);
    if (IsGbkLeadByte(c) && index + 1 < length)
        return {GbkPairToWide(c, static_cast<RHXu8>(text[index + 1])), 2};
    return {c, 1};
}

inline bool IsWrapSpace(RHXu32 code)
{
    return code == ' ' || code == '\t';
}

// The number of sheet fonts registered so far, across all fonts ("font_%d").
RHXu32 gSheetNumber = 0;

} // namespace

RHXwchar GbkPairToWide(RHXu8 lead, RHXu8 trail)
{
    static const std::unique_ptr<GbkTable> table = std::make_unique<GbkTable>();
    if (lead < kGbkFirstLead || lead - kGbkFirstLead >= kGbkLeads || trail < kGbkFirstTrail ||
        trail - kGbkFirstTrail >= kGbkTrails)
        return u'?';
    return table->units[(lead - kGbkFirstLead) * kGbkTrails + (trail - kGbkFirstTrail)];
}

CGraphicFont::CGraphicFont() : m_table(new RHXi32[kTableSize])
{
    std::fill(m_table, m_table + kTableSize, kNoGlyph);
}

CGraphicFont::~CGraphicFont()
{
    clearFont();
    delete[] m_table;
}

void CGraphicFont::clearFont()
{
    for (CGraphicFontGlyph& g : m_glyphs)
        MemFree(g.coverage);
    m_glyphs.Free();
    std::fill(m_table, m_table + kTableSize, kNoGlyph);
    releaseSheets();
    m_height = m_baseline = 0;
}

void CGraphicFont::releaseSheets()
{
    m_sheets.clear(); // the last handle frees each entry and its bitmap
    if (m_ownsSheetImages)
        for (CGraphicImage* image : m_sheetImages)
            delete image;
    m_sheetImages.clear();
    m_ownsSheetImages = true;
}

RHXi32 CGraphicFont::snapSize(RHXi32 size)
{
    size = std::max(size, kMinSize);
    size = std::min(size, kMaxSize);
    return size - (size - kMinSize) % 2;
}

CResourceRef CGraphicFont::acquire(const char* face, RHXi32 size, const char* directory)
{
    if (!face || !gResourceManager)
        return CResourceRef();
    char path[kPathSize];
    FormatString(path, sizeof path, "%s/%s_%d.fnt", directory ? directory : "", face, snapSize(size));
    CResourceRef ref(gResourceManager->Load(path));
    // Another loader's object under a ".fnt" name is no font.
    if (ref && !ref.Get<CGraphicFont>())
        ref.Release();
    return ref;
}

const CGraphicFontGlyph& CGraphicFont::getGlyph(RHXu32 code) const
{
    RHXi32 index = code < kTableSize ? m_table[code] : kNoGlyph;
    if (index == kNoGlyph)
        index = m_table[kSpaceCode];
    return index == kNoGlyph ? kEmptyGlyph : m_glyphs[static_cast<RHXu32>(index)];
}

const CGraphicImage* CGraphicFont::getSheetImage(RHXu32 index) const
{
    if (const CTextureEntry* entry = getSheetEntry(index))
        return entry->bitmap;
    return index < m_sheetImages.size() ? m_sheetImages[index] : nullptr;
}

CTextureRef CGraphicFont::getSheet(RHXu32 index) const
{
    return index < m_sheets.size() ? m_sheets[index] : CTextureRef();
}

RHXu32 CGraphicFont::addGlyph(RHXu32 code, const CGraphicFontGlyph& glyph)
{
    m_glyphs.PushBack(glyph);
    const RHXu32 index = m_glyphs.Count() - 1;
    if (code < kTableSize)
        m_table[code] = static_cast<RHXi32>(index);
    return index;
}

// ---- measuring ----

RHXi32 CGraphicFont::getTextWidth(const char* text) const
{
    return text ? getTextWidthN(text, static_cast<RHXu32>(std::strlen(text))) : 0;
}

RHXi32 CGraphicFont::getTextWidthN(const char* text, RHXu32 length) const
{
    if (!text)
        return 0;
    RHXi32 width = 0;
    for (RHXu32 i = 0; i < length;)
    {
        const TextChar c = CharAt(text, i, length);
        i += c.bytes;
        if (isValidChar(c.code))
            width += m_glyphs[static_cast<RHXu32>(m_table[c.code])].advance;
        else if (c.code == '\t' && isValidChar(' '))
            width += kTabSpaces * m_glyphs[static_cast<RHXu32>(m_table[kSpaceCode])].advance;
    }
    return width;
}

RHXi32 CGraphicFont::getTextExtent(const char* text) const
{
    return text ? getTextExtentN(text, static_cast<RHXu32>(std::strlen(text))) : 0;
}

RHXi32 CGraphicFont::getTextExtentN(const char* text, RHXu32 length) const
{
    RHXi32 extent = getTextWidthN(text, length);
    if (!text || length == 0)
        return extent;
    // The last character: a box reaching beyond its advance widens the extent. A two-byte
    // character at the end counts as itself, not as its trail byte read alone.
    TextChar last{0, 0};
    for (RHXu32 i = 0; i < length; i += last.bytes)
        last = CharAt(text, i, length);
    if (isValidChar(last.code))
    {
        const CGraphicFontGlyph& g = m_glyphs[static_cast<RHXu32>(m_table[last.code])];
        if (g.width > g.advance)
            extent += g.width - g.advance;
    }
    return extent;
}

RHXu32 CGraphicFont::findLineBreak(const char* text, RHXu32 length, RHXi32 width, bool wordBreak) const
{
    if (!text)
        return 0;
    RHXi32 remaining = width;
    RHXu32 afterSpace = 0;
    bool passedSpace = false;
    RHXu32 i = 0;
    while (i < length)
    {
        if (text[i] == '\0')
            return i;
        TextChar c = CharAt(text, i, length);
        if (c.code == '\t')
            c.code = ' ';
        if (c.bytes == 1 && !isValidChar(c.code))
        {
            i += 1;
            if (c.code == ' ')
            {
                afterSpace = i;
                passedSpace = true;
            }
            continue;
        }
        const CGraphicFontGlyph& g = getGlyph(c.code);
        if (static_cast<RHXi32>(g.width) > remaining || g.advance > remaining)
            return wordBreak && passedSpace ? afterSpace : i;
        remaining -= g.advance;
        i += c.bytes;
        if (c.code == ' ')
        {
            afterSpace = i;
            passedSpace = true;
        }
    }
    return length;
}

void CGraphicFont::wrapLines(const char* text, RHXi32 width, CDynamicArray<RHXu32>& starts,
                             CDynamicArray<RHXu32>& lengths) const
{
    if (!text || !*text || width < static_cast<RHXi32>(getGlyph('W').width))
        return;
    const RHXu32 length = static_cast<RHXu32>(std::strlen(text));
    RHXu32 start = 0;
    while (start < length)
    {
        RHXi32 sum = 0;
        RHXu32 i = start;
        RHXu32 lastSpaceEnd = 0; // the index after the last whitespace of the line, 0 for none
        RHXu32 end = length;     // where the line's bytes end
        RHXu32 next = length;    // where the next line is looked for
        bool cut = false;
        while (i < length)
        {
            if (text[i] == '\n')
            {
                end = i;
                next = i + 1;
                break;
            }
            const TextChar c = CharAt(text, i, length);
            if (isValidChar(c.code))
                sum += m_glyphs[static_cast<RHXu32>(m_table[c.code])].advance;
            // A character that brings the line beyond the width ends it; two-byte characters too,
            // or a line of Chinese text would never wrap. The first character of a line always stays
            // on it, so every line makes progress.
            if (sum > width && i > start)
            {
                cut = true;
                end = lastSpaceEnd > start ? lastSpaceEnd : i;
                next = end;
                break;
            }
            i += c.bytes;
            if (IsWrapSpace(c.code))
                lastSpaceEnd = i;
        }
        starts.PushBack(start);
        lengths.PushBack(end - start);
        if (cut)
        {
            // Whitespace after the cut belongs to no line; a newline right after a cut ends nothing
            // more (the cut already ended the line).
            while (next < length && IsWrapSpace(static_cast<RHXu8>(text[next])))
                ++next;
            if (next < length && text[next] == '\n')
                ++next;
        }
        start = next;
    }
}

// ---- packing ----

void CGraphicFont::pack(RHXu32 height, RHXu32 baseline)
{
    m_height = height;
    m_baseline = baseline;
    releaseSheets();
    const RHXu32 count = m_glyphs.Count();
    // Place the tallest first; the glyphs keep their indices (the table points at them), only the
    // placing order is sorted. Equal heights keep their order, so a build is reproducible.
    std::vector<RHXu32> order(count);
    for (RHXu32 i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](RHXu32 a, RHXu32 b) { return m_glyphs[a].height > m_glyphs[b].height; });

    std::vector<RHXu32> sheetHeights;
    RHXu32 x = 0, y = 0, rowHeight = 0, sheet = 0;
    for (RHXu32 index : order)
    {
        CGraphicFontGlyph& g = m_glyphs[index];
        if (g.width > kSheetWidth || g.height > kSheetMaxHeight)
        {
            // No sheet can hold it: it keeps its advance and draws nothing.
            MemFree(g.coverage);
            g.coverage = nullptr;
            g.width = g.height = 0;
        }
        if (x + g.width > kSheetWidth)
        {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        if (y + g.height > kSheetMaxHeight)
        {
            sheetHeights.push_back(kSheetMaxHeight);
            ++sheet;
            x = y = 0;
            rowHeight = 0;
        }
        g.sheet = sheet;
        g.x = static_cast<RHXu16>(x);
        g.y = static_cast<RHXu16>(y);
        x += g.width;
        rowHeight = std::max<RHXu32>(rowHeight, g.height);
    }
    RHXu32 lastHeight = kSheetMaxHeight;
    for (RHXu32 step : kSheetHeightSteps)
        if (y + rowHeight < step)
        {
            lastHeight = step;
            break;
        }
    sheetHeights.push_back(lastHeight);

    for (RHXu32 h : sheetHeights)
    {
        auto* image = new CGraphicImage(kSheetWidth, h, false, Alpha);
        std::memset(image->getBits(), 0, kSheetWidth * h);
        m_sheetImages.push_back(image);
    }
    for (CGraphicFontGlyph& g : m_glyphs)
    {
        if (g.coverage)
        {
            CGraphicImage* image = m_sheetImages[g.sheet];
            for (RHXu32 row = 0; row < g.height; ++row)
                std::memcpy(image->getAddress(g.x, g.y + row), g.coverage + row * g.width, g.width);
        }
        MemFree(g.coverage);
        g.coverage = nullptr;
    }
    registerSheets();
}

void CGraphicFont::registerSheets()
{
    if (!m_sheets.empty() || m_sheetImages.empty() || !CTextureManager::isInitialized())
        return;
    std::vector<CTextureRef> sheets;
    for (CGraphicImage* image : m_sheetImages)
    {
        char name[32];
        FormatString(name, sizeof name, "font_%u", gSheetNumber++);
        // The entry keeps the bitmap (it is uploaded again from it after a context change); the
        // handle is found by the name just registered.
        CTextureRef ref;
        if (!CTextureManager::registerTexture(name, image, false) || !ref.set(name, TextureRegistered, false))
        {
            // Only a manager torn down under us refuses; the bitmaps registered so far are the
            // entries' now, and this one was deleted, so the font gives up its sheets.
            m_sheetImages.clear();
            m_ownsSheetImages = false;
            m_sheets = std::move(sheets);
            return;
        }
        ref.setFilterNearest();
        sheets.push_back(ref);
    }
    m_sheets = std::move(sheets);
    m_ownsSheetImages = false;
}

// ---- the cache file ----

bool CGraphicFont::read(CStream& stream)
{
    clearFont();
    if (readChecked(stream))
    {
        registerSheets();
        return true;
    }
    clearFont();
    return false;
}

bool CGraphicFont::readChecked(CStream& stream)
{
    RHXu32 version = 0, height = 0, baseline = 0, glyphCount = 0;
    if (!stream.ReadUInt32(version) || version != kVersion)
        return false;
    if (!stream.ReadUInt32(height) || !stream.ReadUInt32(baseline) || !stream.ReadUInt32(glyphCount))
        return false;
    // Counts are checked against what the stream can still hold before anything is allocated.
    const RHXu32 position = stream.GetPosition();
    const RHXu32 left = stream.GetStreamSize() > position ? stream.GetStreamSize() - position : 0;
    if (height > kMaxMetric || baseline > kMaxMetric || glyphCount > kMaxGlyphs ||
        RHXu64(glyphCount) * kGlyphRecordBytes > left)
        return false;
    m_height = height;
    m_baseline = baseline;
    m_glyphs.Resize(glyphCount);
    for (CGraphicFontGlyph& g : m_glyphs)
    {
        g = CGraphicFontGlyph{};
        if (!stream.ReadUInt32(g.sheet) || !stream.ReadUInt16(g.x) || !stream.ReadUInt16(g.y) ||
            !stream.ReadUInt16(g.width) || !stream.ReadUInt16(g.height) || !stream.ReadInt16(g.xOrigin) ||
            !stream.ReadInt16(g.yOrigin) || !stream.ReadInt16(g.advance))
            return false;
    }
    RHXu32 sheetCount = 0;
    if (!stream.ReadUInt32(sheetCount) || sheetCount > kMaxSheets)
        return false;
    for (RHXu32 i = 0; i < sheetCount; ++i)
    {
        auto image = std::make_unique<CGraphicImage>();
        // Sheets are grey and at most one sheet's size: nothing larger is ever written, and a
        // damaged file must not make the reader hold gigabytes of sheets.
        if (!image->readPNG(stream) || image->getFormat() != Alpha || image->getWidth() > kSheetWidth ||
            image->getHeight() > kSheetMaxHeight)
            return false;
        m_sheetImages.push_back(image.release());
    }
    // Every glyph with a box must lie inside its sheet: drawing reads its pixels from there.
    for (const CGraphicFontGlyph& g : m_glyphs)
    {
        if (g.width == 0 || g.height == 0)
            continue;
        if (g.sheet >= sheetCount)
            return false;
        const CGraphicImage* image = m_sheetImages[g.sheet];
        if (RHXu32(g.x) + g.width > image->getWidth() || RHXu32(g.y) + g.height > image->getHeight())
            return false;
    }
    for (RHXu32 code = 0; code < kTableSize; ++code)
    {
        RHXi32 index = 0;
        if (!stream.ReadInt32(index))
            return false;
        if (index != kNoGlyph && (index < 0 || static_cast<RHXu32>(index) >= glyphCount))
            return false;
        m_table[code] = index;
    }
    return stream.GetStatus() == CStream::StreamOk;
}

bool CGraphicFont::write(CStream& stream) const
{
    bool ok = stream.WriteUInt32(kVersion) && stream.WriteUInt32(m_height) && stream.WriteUInt32(m_baseline) &&
              stream.WriteUInt32(m_glyphs.Count());
    for (const CGraphicFontGlyph& g : m_glyphs)
        ok = ok && stream.WriteUInt32(g.sheet) && stream.WriteUInt16(g.x) && stream.WriteUInt16(g.y) &&
             stream.WriteUInt16(g.width) && stream.WriteUInt16(g.height) && stream.WriteInt16(g.xOrigin) &&
             stream.WriteInt16(g.yOrigin) && stream.WriteInt16(g.advance);
    ok = ok && stream.WriteUInt32(static_cast<RHXu32>(m_sheetImages.size()));
    // Through the texture entries once registered: they own the bitmaps then (and drop them at
    // shutdown, when nothing can be written any more).
    for (RHXu32 i = 0; ok && i < m_sheetImages.size(); ++i)
    {
        const CGraphicImage* image = getSheetImage(i);
        ok = image && image->writePNG(stream, false);
    }
    for (RHXu32 code = 0; ok && code < kTableSize; ++code)
        ok = stream.WriteInt32(m_table[code]);
    return ok;
}

CVFileBase* CreateGraphicFont(CStream& stream)
{
    auto* font = new CGraphicFont();
    if (font->read(stream))
        return font;
    delete font;
    return nullptr;
}

void RegisterFontLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".fnt", CreateGraphicFont);
}
