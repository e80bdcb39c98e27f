// The nine-piece frame: four corners, four stretched edges and a stretched centre cut from a
// profile bitmap and drawn around a rectangle (the menus' frames).
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Math/Point.h"
#include "Math/Rect.h"

// Pieces in reading order: 0 top-left, 1 top edge, 2 top-right, 3 left edge, 4 centre, 5 right
// edge, 6 bottom-left, 7 bottom edge, 8 bottom-right. A stretched piece takes its source cut by
// one pixel at both ends of each stretched axis, so the bitmap's neighbouring pixels never bleed
// in. The two menus differ in their centre only: the context menu's starts below the top-left
// corner and keeps its source's full width, the popup menu's starts below the top edge and is cut
// both ways. The edges start after the right-hand corners' widths (the corners are alike in the
// menus' bitmaps). Drawn with white modulation.
// A piece's source narrowed by one pixel at both ends along the directions it is stretched in.
CRectI InsetStretchedPiece(CRectI r, bool across, bool down);

enum class NinePieceStyle
{
    ContextMenu,
    PopupMenu,
};
void DrawNinePieceFrame(const CTextureRef& texture, const CRectI pieces[9], const CPoint2I& offset,
                        const CPoint2I& extent, NinePieceStyle style);
