// Text drawing of the drawing layer: glyph-sheet runs left to right or top to bottom, with colour codes.
#include "Graphics/GrafX/GSurfaceText.h"

#include <cstring>
#include <memory>

#include "Common/ScratchBlock.h"

namespace
{

// The interleaved vertex of a run: position (z 0), texture coordinates, colour bytes.
struct TextVertex
{
    GLfloat x, y, z;
    GLfloat s, t;
    GLubyte r, g, b, a;
};
static_assert(sizeof(TextVertex) == 24, "the GL arrays of a run step 24 bytes");
constexpr RHXu32 kVerticesPerQuad = 4;
constexpr RHXu32 kQuadBytes = kVerticesPerQuad * sizeof(TextVertex);
// A run takes its vertices from the scratch block. When the block cannot hold a quad per byte,
// the run uses what the block has left and draws whenever that fills; with less than this left it
// uses a buffer of its own of at most kHeapChunkQuads quads.
constexpr RHXu32 kMinScratchQuads = 64;
constexpr RHXu32 kHeapChunkQuads = 1024;
constexpr RHXi32 kTabSpaces = CGraphicFont::kTabSpaces;
constexpr RHXu32 kNoSheet = 0xFFFFFFFFu;

// The vertex buffer of one run and the quads collected for the current sheet.
class RunBatch
{
  public:
    explicit RunBatch(RHXu32 length)
    {
        const RHXu32 size = ScratchGetSize(), mark = ScratchGetMark();
        const RHXu32 available = size > mark ? (size - mark) / kQuadBytes : 0;
        if (available >= length || available >= kMinScratchQuads)
        {
            m_capacity = available >= length ? length : available;
            m_vertices = static_cast<TextVertex*>(ScratchAlloc(m_capacity * kQuadBytes));
        }
        if (!m_vertices)
        {
            m_capacity = length < kHeapChunkQuads ? length : kHeapChunkQuads;
            m_heap = std::make_unique<TextVertex[]>(RHXu64(m_capacity) * kVerticesPerQuad);
            m_vertices = m_heap.get();
        }
        GLFunctionTable& gl = GLActiveTable;
        gl.glVertexPointer(3, GL_FLOAT, sizeof(TextVertex), &m_vertices[0].x);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &m_vertices[0].s);
        gl.glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TextVertex), &m_vertices[0].r);
    }

    // Draws the quads of the current sheet, then makes the glyph's sheet current.
    void UseSheet(const CGraphicFont& font, RHXu32 sheet)
    {
        if (sheet == m_sheet)
            return;
        Flush(font);
        m_sheet = sheet;
    }

    void AddQuad(const CGraphicFont& font, const CGraphicFontGlyph& g, GLfloat x0, GLfloat y0, const CColorI& colour)
    {
        const CTextureEntry* entry = font.getSheetEntry(g.sheet);
        if (!entry || !entry->paddedWidth || !entry->paddedHeight)
            return; // a sheet that is no texture (no texture manager runs) draws nothing
        if (m_quads == m_capacity)
            Flush(font);
        const GLfloat x1 = x0 + g.width, y1 = y0 + g.height;
        const GLfloat s0 = GLfloat(g.x) / entry->paddedWidth, s1 = GLfloat(g.x + g.width) / entry->paddedWidth;
        const GLfloat t0 = GLfloat(g.y) / entry->paddedHeight, t1 = GLfloat(g.y + g.height) / entry->paddedHeight;
        TextVertex* v = m_vertices + m_quads * kVerticesPerQuad;
        v[0] = {x0, y1, 0.0f, s0, t1, colour.r, colour.g, colour.b, colour.a};
        v[1] = {x1, y1, 0.0f, s1, t1, colour.r, colour.g, colour.b, colour.a};
        v[2] = {x1, y0, 0.0f, s1, t0, colour.r, colour.g, colour.b, colour.a};
        v[3] = {x0, y0, 0.0f, s0, t0, colour.r, colour.g, colour.b, colour.a};
        ++m_quads;
    }

    void Flush(const CGraphicFont& font)
    {
        if (m_quads == 0)
            return;
        const CTextureEntry* entry = font.getSheetEntry(m_sheet);
        GLActiveTable.glBindTexture(GL_TEXTURE_2D, entry ? entry->glName : 0);
        GLActiveTable.glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(m_quads * kVerticesPerQuad));
        m_quads = 0;
    }

  private:
    CScratchMark m_mark; // given back when the run ends
    std::unique_ptr<TextVertex[]> m_heap;
    TextVertex* m_vertices = nullptr;
    RHXu32 m_capacity = 0;
    RHXu32 m_quads = 0;
    RHXu32 m_sheet = kNoSheet;
};

void BeginRun()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_BLEND);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_COLOR_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void EndRun()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
}

const CColorI kOpaqueWhite{255, 255, 255, 255};

// One run; vertical runs stack their glyphs from the top and ignore newlines.
RHXi32 DrawRun(const CGraphicFont& font, CPoint2I& point, const char* text, RHXu32 length, const CColorI* colors,
               RHXu32 maxColorIndex, bool vertical)
{
    GSurfaceStateRecord& state = GSurfaceState;
    CColorI runColour = state.modulateColor;
    RunBatch batch(length);
    BeginRun();
    const RHXi32 height = static_cast<RHXi32>(font.getHeight());
    const RHXi32 baseline = static_cast<RHXi32>(font.getBaseline());
    RHXi32 pen = vertical ? point.y : point.x;
    for (RHXu32 i = 0; i < length; ++i)
    {
        const RHXu8 c = static_cast<RHXu8>(text[i]);
        const CGraphicFontGlyph* glyph = nullptr;
        bool twoByte = false;
        if (IsGbkLeadByte(c))
        {
            // A lead byte that ends the run has no second byte to pair with: it is skipped.
            if (i + 1 >= length)
                break;
            glyph = &font.getGlyph(GbkPairToWide(c, static_cast<RHXu8>(text[++i])));
            state.modulateColor = kOpaqueWhite;
            twoByte = true;
        }
        else if (const RHXi32 index = TextColourIndex(c); index >= 0)
        {
            if (colors && static_cast<RHXu32>(index) <= maxColorIndex)
                runColour = state.modulateColor = colors[index];
            continue;
        }
        else if (c == kTextColourBase)
        {
            runColour = state.modulateColor = state.baseModulateColor;
            continue;
        }
        else if (c == kTextColourPush)
        {
            state.pushedModulateColor = state.modulateColor;
            continue;
        }
        else if (c == kTextColourPop)
        {
            runColour = state.modulateColor = state.pushedModulateColor;
            continue;
        }
        else
        {
            // Bytes 0x80 and above enter signed, as the codes 0xFF80 .. 0xFFFF.
            const RHXu32 code = static_cast<RHXu16>(static_cast<RHXi16>(static_cast<RHXi8>(c)));
            if (font.isValidChar(code))
                glyph = &font.getGlyph(code);
            else if (c == '\t')
                pen += kTabSpaces * font.getGlyph(' ').advance;
            else if (c == '\n' && !vertical)
            {
                point.y += height;
                pen = point.x;
            }
            if (!glyph)
                continue;
        }

        const CGraphicFontGlyph& g = *glyph;
        const bool hasBox = g.width && g.height;
        // Only glyphs with ink change the sheet: a space draws nothing and splits no batch.
        if (hasBox)
            batch.UseSheet(font, g.sheet);
        if (!vertical)
        {
            if (hasBox)
                batch.AddQuad(font, g, GLfloat(pen + g.xOrigin), GLfloat(point.y + baseline - g.yOrigin), runColour);
            pen += g.advance;
            continue;
        }
        if (!hasBox)
        {
            pen += g.advance;
            continue;
        }
        pen += twoByte ? g.yOrigin : height;
        batch.AddQuad(font, g, GLfloat(point.x + baseline + g.xOrigin), GLfloat(pen), runColour);
        pen += g.advance - g.yOrigin > 0 ? g.advance - g.yOrigin : g.advance;
    }
    batch.Flush(font);
    EndRun();
    return pen - (vertical ? point.y : point.x);
}

RHXu32 Length(const char* text)
{
    return text ? static_cast<RHXu32>(std::strlen(text)) : 0;
}

} // namespace

RHXi32 TextColourIndex(RHXu8 c)
{
    switch (c)
    {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
        return c - 2;
    case 11:
        return 7;
    case 12:
        return 8;
    case 14:
        return 9;
    default:
        return -1;
    }
}

namespace GSurface
{

RHXu32 drawTextN(const CGraphicFont* font, CPoint2I& point, const char* text, RHXu32 length, const CColorI* colors,
                 RHXu32 maxColorIndex)
{
    if (!font || !text || length == 0)
        return 0;
    return static_cast<RHXu32>(DrawRun(*font, point, text, length, colors, maxColorIndex, false));
}

RHXu32 drawText(const CGraphicFont* font, CPoint2I& point, const char* text, const CColorI* colors,
                RHXu32 maxColorIndex)
{
    return drawTextN(font, point, text, Length(text), colors, maxColorIndex);
}

RHXu32 drawTextNVertical(const CGraphicFont* font, CPoint2I& point, const char* text, RHXu32 length,
                         const CColorI* colors, RHXu32 maxColorIndex)
{
    if (!font || !text || length == 0)
        return 0;
    return static_cast<RHXu32>(DrawRun(*font, point, text, length, colors, maxColorIndex, true));
}

RHXu32 drawTextVertical(const CGraphicFont* font, CPoint2I& point, const char* text, const CColorI* colors,
                        RHXu32 maxColorIndex)
{
    return drawTextNVertical(font, point, text, Length(text), colors, maxColorIndex);
}

RHXu32 drawTextNShadow(const CGraphicFont* font, const CPoint2I& point, const char* text, RHXu32 length,
                       const CColorF& shadow, const CColorI* colors, RHXu32 maxColorIndex)
{
    const CColorF saved = getModulateColor();
    setModulateColor(shadow);
    CPoint2I shadowPoint;
    shadowPoint.Set(point.x + 1, point.y + 1);
    drawTextN(font, shadowPoint, text, length, colors, maxColorIndex);
    setModulateColor(saved);
    CPoint2I at = point;
    return drawTextN(font, at, text, length, colors, maxColorIndex);
}

RHXu32 drawTextShadow(const CGraphicFont* font, const CPoint2I& point, const char* text, const CColorF& shadow,
                      const CColorI* colors, RHXu32 maxColorIndex)
{
    return drawTextNShadow(font, point, text, Length(text), shadow, colors, maxColorIndex);
}

RHXu32 drawTextVerticalShadow(const CGraphicFont* font, const CPoint2I& point, const char* text, const CColorF& shadow,
                              const CColorI* colors, RHXu32 maxColorIndex)
{
    const CColorF saved = getModulateColor();
    setModulateColor(shadow);
    CPoint2I shadowPoint;
    shadowPoint.Set(point.x + 1, point.y + 1);
    drawTextVertical(font, shadowPoint, text, colors, maxColorIndex);
    setModulateColor(saved);
    CPoint2I at = point;
    return drawTextVertical(font, at, text, colors, maxColorIndex);
}

} // namespace GSurface
