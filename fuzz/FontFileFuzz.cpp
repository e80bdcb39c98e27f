// Feeds arbitrary bytes to the ".fnt" reader; a font it accepts must measure, wrap and look up safely.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Common/MemoryStream.h"
#include "Graphics/GrafX/GraphicFont.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    CGraphicFont font;
    if (!font.read(stream))
    {
        if (font.getGlyphCount() != 0 || font.getSheetCount() != 0)
            std::abort(); // a refused file leaves nothing behind
        return 0;
    }
    // Every table entry names a glyph; every glyph with a box lies inside its sheet.
    for (RHXu32 code = 0; code < CGraphicFont::kTableSize; ++code)
    {
        const RHXi32 index = font.getGlyphIndex(code);
        if (index != CGraphicFont::kNoGlyph && (index < 0 || RHXu32(index) >= font.getGlyphCount()))
            std::abort();
    }
    volatile RHXu32 sum = 0;
    for (RHXu32 i = 0; i < font.getGlyphCount(); ++i)
    {
        const CGraphicFontGlyph& g = font.getGlyphAt(i);
        if (!g.width || !g.height)
            continue;
        const CGraphicImage* sheet = font.getSheetImage(g.sheet);
        if (!sheet || RHXu32(g.x) + g.width > sheet->getWidth() || RHXu32(g.y) + g.height > sheet->getHeight())
            std::abort();
        sum = sum + sheet->getBits()[(g.y + g.height - 1) * sheet->getWidth() + g.x + g.width - 1];
    }
    // Measure and wrap the input's own bytes as text.
    const char* text = reinterpret_cast<const char*>(data);
    const RHXu32 length = RHXu32(size < 512 ? size : 512);
    sum = sum + RHXu32(font.getTextWidthN(text, length) + font.getTextExtentN(text, length));
    sum = sum + font.findLineBreak(text, length, 100, true);
    std::vector<char> zeroTerminated(text, text + length);
    zeroTerminated.push_back('\0');
    CDynamicArray<RHXu32> starts, lengths;
    font.wrapLines(zeroTerminated.data(), 64, starts, lengths);
    for (RHXu32 i = 0; i < starts.Count(); ++i)
        if (starts[i] + lengths[i] > length)
            std::abort();
    return 0;
}
