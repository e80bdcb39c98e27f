// Glyph-sheet fonts: the ".fnt" cache file, building from system glyphs or a bitmap sheet, measuring and line breaks.
#pragma once

#include <vector>

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Platform/ResourceManager.h"

// True for the bytes that start a two-byte character of code page 936 (GBK).
inline bool IsGbkLeadByte(RHXu8 c)
{
    return c >= 0x81 && c <= 0xFE;
}

// The UTF-16 code unit of a two-byte GBK character; '?' for a pair that is no character. Backed by
// a table built once from the GBK converter, so measuring never calls the converter per character.
RHXwchar GbkPairToWide(RHXu8 lead, RHXu8 trail);

// One glyph: its box on its sheet and its placement against the pen.
struct CGraphicFontGlyph
{
    RHXu32 sheet;
    RHXu16 x, y;          // top-left pixel of the box on the sheet
    RHXu16 width, height; // the box
    RHXi16 xOrigin;       // from the pen to the box's left edge
    RHXi16 yOrigin;       // from the baseline up to the box's top
    RHXi16 advance;       // how far the pen moves
    RHXu8* coverage;      // while building only: width x height bytes, 0 transparent .. 255 opaque
};

// A bitmap font: the glyphs of one face at one pixel size in a few 8-bit sheets. Main thread only.
class CGraphicFont : public CVFileBase
{
  public:
    static constexpr RHXu32 kVersion = 1;
    static constexpr RHXu32 kTableSize = 65536;
    static constexpr RHXi32 kNoGlyph = -1;
    static constexpr RHXu32 kSheetWidth = 256;
    static constexpr RHXu32 kSheetMaxHeight = 256;
    // Acquired sizes are snapped to the even steps from 10 to 34 to bound the number of cache files.
    static constexpr RHXi32 kMinSize = 10;
    static constexpr RHXi32 kMaxSize = 34;
    // A tab measures as this many spaces.
    static constexpr RHXi32 kTabSpaces = 4;
    // Bitmap-font sheets are a grid of 20 x 11 cells for the codes 32 .. 251.
    static constexpr RHXu32 kBitmapColumns = 20;
    static constexpr RHXu32 kBitmapRows = 11;
    static constexpr RHXu32 kBitmapFirstCode = 32;
    // Cells wider or taller than a sheet cannot be packed.
    static constexpr RHXu32 kMaxBitmapCell = 256;
    // Limits of a ".fnt" read: no font of this system comes near them; beyond them a file is
    // damaged or hostile and would only make the reader allocate.
    static constexpr RHXu32 kMaxGlyphs = 1u << 20;
    static constexpr RHXu32 kMaxSheets = 4096;
    static constexpr RHXu32 kMaxMetric = 4096;

    CGraphicFont();
    ~CGraphicFont() override;
    CGraphicFont(const CGraphicFont&) = delete;
    CGraphicFont& operator=(const CGraphicFont&) = delete;

    // The font of a face at a size through the resource manager: "%s/%s_%d.fnt" of the directory,
    // the face and the snapped size (see snapSize). Empty on failure.
    static CResourceRef acquire(const char* face, RHXi32 size, const char* directory);
    // At least 10, then down to the first of 34, 32, ... 10 not above it.
    static RHXi32 snapSize(RHXi32 size);
    // Builds the face from the system's glyphs and writes "%s/New Font/%s_%d_%d.fnt" (directory,
    // face, height, weight) through the resource manager's write path. False when the face cannot
    // be built or the file not written.
    static bool buildCacheFile(const char* face, RHXi32 height, RHXi32 weight, const char* directory);
    // A new font rendered from the system's glyphs (FreeType, found through fontconfig), or null for
    // a null face or a height below 1. The caller owns it.
    static CGraphicFont* buildFromGDI(const char* face, RHXi32 height, RHXi32 weight);
    // A new font cut from "$GUI::BitmapFontDirectory/<face>_<size>.png", or null. The caller owns it.
    static CGraphicFont* importBitmapFont(const char* face, RHXi32 size);

    // The ".fnt" format. A read replaces the font and refuses (false, font emptied) another version,
    // an unreadable sheet and tables that point beyond their counts or sheets.
    bool read(CStream& stream);
    bool write(CStream& stream) const;

    RHXu32 getHeight() const { return m_height; }
    RHXu32 getBaseline() const { return m_baseline; }
    bool isValidChar(RHXu32 code) const { return code < kTableSize && m_table[code] != kNoGlyph; }
    // The glyph of the code, else the space's; a font without either gives an empty glyph.
    const CGraphicFontGlyph& getGlyph(RHXu32 code) const;
    RHXi32 getCharAdvance(RHXu32 code) const { return getGlyph(code).advance; }
    RHXu32 getCharWidth(RHXu32 code) const { return getGlyph(code).width; }
    RHXu32 getCharHeight(RHXu32 code) const { return getGlyph(code).height; }
    RHXu32 getSheetCount() const { return static_cast<RHXu32>(m_sheetImages.size()); }
    // The sheet's pixels (the bitmap kept for writing the cache file); null out of range.
    const CGraphicImage* getSheetImage(RHXu32 index) const;
    // A new handle to a sheet texture; empty before the sheets are registered or out of range.
    CTextureRef getSheet(RHXu32 index) const;
    // The font's own handle of a sheet, for drawing; null before registration or out of range.
    const CTextureEntry* getSheetEntry(RHXu32 index) const
    {
        return index < m_sheets.size() ? m_sheets[index].getEntry() : nullptr;
    }
    RHXu32 getGlyphCount() const { return m_glyphs.Count(); }
    const CGraphicFontGlyph& getGlyphAt(RHXu32 index) const { return m_glyphs[index]; }
    RHXi32 getGlyphIndex(RHXu32 code) const { return code < kTableSize ? m_table[code] : kNoGlyph; }

    // Measuring (see the .cpp for the rules). A null text measures 0.
    RHXi32 getTextWidth(const char* text) const;
    RHXi32 getTextWidthN(const char* text, RHXu32 length) const;
    RHXi32 getTextExtent(const char* text) const;
    RHXi32 getTextExtentN(const char* text, RHXu32 length) const;
    // The byte index at which a line of at most width pixels ends.
    RHXu32 findLineBreak(const char* text, RHXu32 length, RHXi32 width, bool wordBreak) const;
    // Appends the start and byte length of each line of the text wrapped to width pixels.
    void wrapLines(const char* text, RHXi32 width, CDynamicArray<RHXu32>& starts,
                   CDynamicArray<RHXu32>& lengths) const;

    // Building. A glyph takes ownership of its coverage (MemAlloc'ed); its index goes into the
    // table at the code, replacing an earlier glyph of the same code.
    RHXu32 addGlyph(RHXu32 code, const CGraphicFontGlyph& glyph);
    // Packs every glyph onto sheets, fills them from the coverage, frees the coverage and registers
    // the sheets as textures.
    void pack(RHXu32 height, RHXu32 baseline);

    // Registers the sheets with the texture manager as nearest-filtered "font_%d" textures; the
    // loader and the builders call it. Does nothing when no texture manager runs (tools, tests).
    void registerSheets();

  private:
    void clearFont();
    void releaseSheets();
    bool readChecked(CStream& stream);

    std::vector<CTextureRef> m_sheets; // one per sheet once registered
    // The sheet bitmaps. Owned by the font until registered; then the texture entries own them and
    // the font only reads them.
    std::vector<CGraphicImage*> m_sheetImages;
    bool m_ownsSheetImages = true;
    RHXu32 m_height = 0;
    RHXu32 m_baseline = 0;
    CDynamicArray<CGraphicFontGlyph> m_glyphs;
    RHXi32* m_table; // kTableSize entries
};

// The line height of a font; 0 for a missing font.
inline RHXu32 GraphicFontHeight(const CGraphicFont* font)
{
    return font ? font->getHeight() : 0;
}

// The ".fnt" resource loader: a new font read from the stream, null when it cannot be read.
CVFileBase* CreateGraphicFont(CStream& stream);
// Registers the loader for ".fnt"; the application's init step calls it once the manager exists.
void RegisterFontLoader(CResourceManager& manager);
