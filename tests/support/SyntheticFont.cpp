// A font built in code with fixed advances, so layout tests do not depend on FreeType's metrics.
#include "SyntheticFont.h"

#include <cstring>

#include "Common/Memory.h"

void AddSolidGlyph(CGraphicFont& font, RHXu32 code, RHXu16 width, RHXu16 height, RHXi16 xOrigin, RHXi16 yOrigin,
                   RHXi16 advance)
{
    CGraphicFontGlyph glyph{};
    glyph.width = width;
    glyph.height = height;
    glyph.xOrigin = xOrigin;
    glyph.yOrigin = yOrigin;
    glyph.advance = advance;
    if (width && height)
    {
        glyph.coverage = static_cast<RHXu8*>(MEM_ALLOC(RHXu32(width) * height));
        std::memset(glyph.coverage, 255, RHXu32(width) * height);
    }
    font.addGlyph(code, glyph);
}

std::unique_ptr<CGraphicFont> MakeSyntheticFont(const SyntheticFontSpec& layout)
{
    auto font = std::make_unique<CGraphicFont>();
    AddSolidGlyph(*font, ' ', 0, 0, 0, 0, layout.advance);
    for (RHXu32 code = 33; code <= 126; ++code)
        AddSolidGlyph(*font, code, layout.boxWidth, layout.boxHeight, 1, layout.yOrigin, layout.advance);
    for (const RHXwchar* w = layout.wideChars; w && *w; ++w)
        AddSolidGlyph(*font, *w, static_cast<RHXu16>(layout.boxWidth * 2), layout.boxHeight, 1, layout.yOrigin,
                      static_cast<RHXi16>(layout.advance * 2));
    font->pack(layout.height, layout.baseline);
    return font;
}
