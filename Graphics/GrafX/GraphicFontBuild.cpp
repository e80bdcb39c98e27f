// Building fonts from the system's glyphs with FreeType, and writing them as cache files.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

#include "Common/FileStream.h"
#include "Common/Memory.h"
#include "Common/StringUtil.h"
#include "Graphics/GrafX/FontFaces.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Platform/ConsoleOutput.h"

namespace
{

constexpr RHXu32 kFirstCode = 32;
constexpr RHXu32 kLastOneByteCode = 126; // the one-byte characters of code page 936 are ASCII
constexpr RHXu32 kFirstLead = 129;
constexpr RHXu32 kLastByte = 255;
// From this weight on a face without a bold style is emboldened, as the system's renderer does.
constexpr RHXi32 kBoldWeight = 600;
constexpr RHXi32 kNormalWeight = 400;
constexpr RHXi32 kBoldExtraAdvance = 1;
constexpr RHXu32 kPathSize = 1024;

// A FreeType library and the faces of one build, closed when the build ends.
class FaceSet
{
  public:
    ~FaceSet()
    {
        if (m_fallback && m_fallback != m_primary)
            FT_Done_Face(m_fallback);
        if (m_primary)
            FT_Done_Face(m_primary);
        if (m_library)
            FT_Done_FreeType(m_library);
    }

    bool Open(const FontFaces::FaceFiles& files, RHXi32 height)
    {
        if (FT_Init_FreeType(&m_library) != 0)
            return false;
        if (FT_New_Face(m_library, files.primary.path.c_str(), files.primary.index, &m_primary) != 0)
        {
            m_primary = nullptr;
            return false;
        }
        if (files.fallback.path == files.primary.path && files.fallback.index == files.primary.index)
            m_fallback = m_primary;
        else if (FT_New_Face(m_library, files.fallback.path.c_str(), files.fallback.index, &m_fallback) != 0)
            m_fallback = m_primary;
        return SetHeight(m_primary, height) && (m_fallback == m_primary || SetHeight(m_fallback, height));
    }

    FT_Face Primary() const { return m_primary; }
    // The face that has the character, or null.
    FT_Face FaceFor(RHXu32 unicode, FT_UInt& glyphIndex) const
    {
        glyphIndex = FT_Get_Char_Index(m_primary, unicode);
        if (glyphIndex)
            return m_primary;
        glyphIndex = m_fallback != m_primary ? FT_Get_Char_Index(m_fallback, unicode) : 0;
        return glyphIndex ? m_fallback : nullptr;
    }

  private:
    // The height is the cell height (ascent plus descent), as the face sizes of the data mean it.
    static bool SetHeight(FT_Face face, RHXi32 height)
    {
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_CELL;
        request.height = static_cast<FT_Long>(height) << 6;
        return FT_Request_Size(face, &request) == 0;
    }

    FT_Library m_library = nullptr;
    FT_Face m_primary = nullptr;
    FT_Face m_fallback = nullptr;
};

RHXi32 RoundPixels(FT_Pos value)
{
    return static_cast<RHXi32>((value + 32) >> 6);
}

// Renders one character into a glyph of the font; true when it had an outline.
bool AddCharacter(CGraphicFont& font, const FaceSet& faces, RHXu32 code, RHXu32 unicode, bool embolden)
{
    FT_UInt index = 0;
    FT_Face face = faces.FaceFor(unicode, index);
    if (!face || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    CGraphicFontGlyph glyph{};
    glyph.advance = static_cast<RHXi16>(RoundPixels(slot->advance.x));
    if (embolden && !(face->style_flags & FT_STYLE_FLAG_BOLD))
    {
        // Synthetic bold thickens the strokes and widens every cell by a pixel, as the system's
        // renderer does; FreeType's own widening is below a pixel at these sizes.
        FT_GlyphSlot_Embolden(slot);
        glyph.advance = static_cast<RHXi16>(glyph.advance + kBoldExtraAdvance);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        // A character without ink (a space) is kept for its advance only.
        if (glyph.advance != 0)
            font.addGlyph(code, glyph);
        return false;
    }
    glyph.width = static_cast<RHXu16>(bitmap.width);
    glyph.height = static_cast<RHXu16>(bitmap.rows);
    glyph.xOrigin = static_cast<RHXi16>(slot->bitmap_left);
    glyph.yOrigin = static_cast<RHXi16>(slot->bitmap_top);
    glyph.coverage = static_cast<RHXu8*>(MEM_ALLOC(RHXu32(glyph.width) * glyph.height));
    for (RHXu32 row = 0; row < glyph.height; ++row)
        std::memcpy(glyph.coverage + row * glyph.width, bitmap.buffer + static_cast<long>(row) * bitmap.pitch,
                    glyph.width);
    font.addGlyph(code, glyph);
    return true;
}

} // namespace

CGraphicFont* CGraphicFont::buildFromGDI(const char* face, RHXi32 height, RHXi32 weight)
{
    if (!face || height < 1)
        return nullptr;
    FontFaces::FaceFiles files;
    FaceSet faces;
    if (!FontFaces::FindFaceFiles(face, weight > 0 ? weight : kNormalWeight, files) || !faces.Open(files, height))
    {
        Con::error("Error creating font: %s %d", face, height);
        return nullptr;
    }
    auto* font = new CGraphicFont();
    const bool embolden = weight >= kBoldWeight;
    bool anyOutline = false;
    for (RHXu32 code = kFirstCode; code <= kLastOneByteCode; ++code)
        anyOutline |= AddCharacter(*font, faces, code, code, embolden);
    for (RHXu32 lead = kFirstLead; lead <= kLastByte; ++lead)
    {
        if (!IsGbkLeadByte(static_cast<RHXu8>(lead)))
            continue;
        for (RHXu32 trail = kFirstCode; trail <= kLastByte; ++trail)
        {
            const RHXwchar unit = GbkPairToWide(static_cast<RHXu8>(lead), static_cast<RHXu8>(trail));
            if (unit == u'?') // no character of the code page
                continue;
            anyOutline |= AddCharacter(*font, faces, unit, unit, embolden);
        }
    }
    const FT_Size_Metrics& metrics = faces.Primary()->size->metrics;
    // The line height is the cell height asked for, as the system's text metrics give it; the
    // baseline is the face's ascent at that size.
    const RHXi32 ascent = std::min(RoundPixels(metrics.ascender), height);
    font->pack(static_cast<RHXu32>(height), static_cast<RHXu32>(std::max(ascent, 0)));
    if (!anyOutline)
        Con::error("Error creating font: %s %d", face, height);
    return font;
}

bool CGraphicFont::buildCacheFile(const char* face, RHXi32 height, RHXi32 weight, const char* directory)
{
    CGraphicFont* font = buildFromGDI(face, height, weight);
    if (!font)
        return false;
    char path[kPathSize];
    FormatString(path, sizeof path, "%s/New Font/%s_%d_%d.fnt", directory ? directory : "", face, height, weight);
    bool ok = false;
    CFileStream out;
    if (gResourceManager && gResourceManager->OpenFileForWrite(out, path, CFileStream::ModeWrite))
    {
        ok = font->write(out);
        out.Close();
    }
    delete font;
    return ok;
}
