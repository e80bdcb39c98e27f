// Text drawing of the drawing layer: glyph-sheet runs left to right or top to bottom, with colour codes.
#pragma once

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GraphicFont.h"
#include "Math/Color.h"
#include "Math/Point.h"

// Bytes of a run that are no characters: 2..8, 11, 12 and 14 select the colours 0..9 of the
// caller's table; 15 returns to baseModulateColor, 16 saves modulateColor, 17 returns to the saved.
constexpr RHXu8 kTextColourBase = 15;
constexpr RHXu8 kTextColourPush = 16;
constexpr RHXu8 kTextColourPop = 17;
// The colour-table index of a byte, or -1 when the byte is no colour code.
RHXi32 TextColourIndex(RHXu8 c);

namespace GSurface
{

// Draws a run of GBK text in window pixels: each glyph modulated by the run colour (modulateColor
// at the start, changed by the colour codes), one draw per change of glyph sheet. A newline moves
// the caller's point down one line. colors may be null; indices above maxColorIndex are ignored.
// Returns the width of the last line (0 for an empty run). A two-byte character leaves
// modulateColor opaque white. Leaves blending, 2-D texturing and the client arrays off.
RHXu32 drawTextN(const CGraphicFont* font, CPoint2I& point, const char* text, RHXu32 length,
                 const CColorI* colors = nullptr, RHXu32 maxColorIndex = 9);
RHXu32 drawText(const CGraphicFont* font, CPoint2I& point, const char* text, const CColorI* colors = nullptr,
                RHXu32 maxColorIndex = 9);
// Top to bottom; newlines have no effect. Returns the height covered.
RHXu32 drawTextNVertical(const CGraphicFont* font, CPoint2I& point, const char* text, RHXu32 length,
                         const CColorI* colors = nullptr, RHXu32 maxColorIndex = 9);
RHXu32 drawTextVertical(const CGraphicFont* font, CPoint2I& point, const char* text, const CColorI* colors = nullptr,
                        RHXu32 maxColorIndex = 9);

// The run in the shadow colour one pixel right and down, then in the colour before it at the point
// (set back with setModulateColor, so baseModulateColor becomes that colour too). Returns the
// second run's result.
RHXu32 drawTextShadow(const CGraphicFont* font, const CPoint2I& point, const char* text, const CColorF& shadow,
                      const CColorI* colors = nullptr, RHXu32 maxColorIndex = 9);
RHXu32 drawTextNShadow(const CGraphicFont* font, const CPoint2I& point, const char* text, RHXu32 length,
                       const CColorF& shadow, const CColorI* colors = nullptr, RHXu32 maxColorIndex = 9);
RHXu32 drawTextVerticalShadow(const CGraphicFont* font, const CPoint2I& point, const char* text, const CColorF& shadow,
                              const CColorI* colors = nullptr, RHXu32 maxColorIndex = 9);

} // namespace GSurface
