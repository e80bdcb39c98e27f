// The nine-piece frame of the menus.
#include "UI/Core/NinePieceFrame.h"

#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"

CRectI InsetStretchedPiece(CRectI r, bool across, bool down)
{
    if (across)
    {
        r.point.x += 1;
        r.extent.x -= 2;
    }
    if (down)
    {
        r.point.y += 1;
        r.extent.y -= 2;
    }
    return r;
}

void DrawNinePieceFrame(const CTextureRef& texture, const CRectI pieces[9], const CPoint2I& offset,
                        const CPoint2I& extent, NinePieceStyle style)
{
    const CRectI* R = pieces;
    const RHXi32 x = offset.x, y = offset.y, W = extent.x, H = extent.y;
    auto w = [R](int i) { return R[i].extent.x; };
    auto h = [R](int i) { return R[i].extent.y; };
    auto draw = [&texture](const CRectI& src, RHXi32 dx, RHXi32 dy, RHXi32 dw, RHXi32 dh)
    {
        if (dw <= 0 || dh <= 0)
            return;
        CRectI dst;
        dst.Set(dx, dy, dw, dh);
        GSurface::drawBitmapStretchSR(texture, dst, src);
    };
    GSurface::clearModulateColor();
    draw(R[0], x, y, w(0), h(0));
    draw(R[2], x + W - w(2), y, w(2), h(2));
    draw(R[6], x, y + H - h(6), w(6), h(6));
    draw(R[8], x + W - w(8), y + H - h(8), w(8), h(8));
    draw(InsetStretchedPiece(R[1], true, false), x + w(2), y, W - w(0) - w(2), h(1));
    draw(InsetStretchedPiece(R[7], true, false), x + w(8), y + H - h(7), W - w(6) - w(8), h(7));
    draw(InsetStretchedPiece(R[3], false, true), x, y + h(0), w(3), H - h(6) - h(0));
    draw(InsetStretchedPiece(R[5], false, true), x + W - w(5), y + h(2), w(5), H - h(8) - h(2));
    const bool popup = style == NinePieceStyle::PopupMenu;
    draw(InsetStretchedPiece(R[4], popup, true), x + w(3), y + (popup ? h(1) : h(0)), W - w(5) - w(3), H - h(7) - h(1));
}
