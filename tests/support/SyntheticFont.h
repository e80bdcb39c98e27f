// A font built in code with fixed advances, so layout tests do not depend on FreeType's metrics.
#pragma once

#include <memory>

#include "Graphics/GrafX/GraphicFont.h"

struct SyntheticFontSpec
{
    RHXu32 height = 16;   // line height
    RHXu32 baseline = 12; // top of the line to the baseline
    RHXi16 advance = 8;   // every glyph's advance, the space's too
    RHXu16 boxWidth = 6;  // the solid box of every printing ASCII character
    RHXu16 boxHeight = 10;
    RHXi16 yOrigin = 10; // box top above the baseline
    // Two-byte characters (UTF-16 units) given a box twice as wide and an advance twice as long.
    const RHXwchar* wideChars = u"\u4E2D\u6587"; // the two characters of "Chinese"
};

// Every code 33..126 gets a solid box (coverage 255) at x origin 1; the space gets an empty glyph
// with the advance; no tab glyph. The font is packed; its sheets are registered when a texture
// manager runs.
std::unique_ptr<CGraphicFont> MakeSyntheticFont(const SyntheticFontSpec& layout = {});

// Adds one glyph with a solid box to a font that is still being built (before pack).
void AddSolidGlyph(CGraphicFont& font, RHXu32 code, RHXu16 width, RHXu16 height, RHXi16 xOrigin, RHXi16 yOrigin,
                   RHXi16 advance);
