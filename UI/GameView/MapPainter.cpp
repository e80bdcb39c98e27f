// The GL painter of the maps: textured quads, turned markers and lines in immediate mode.
#include "UI/GameView/MapPainter.h"

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Graphics/GrafX/TextureManager.h"

namespace
{
IMapPainter gDefault;
IMapPainter* gPainter = nullptr;

void BeginTextured(const CTextureRef& texture)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, texture.getGLName());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glColor4f(1, 1, 1, 1);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void EndTextured()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_TEXTURE_2D);
}
} // namespace

IMapPainter& IMapPainter::Get()
{
    return gPainter ? *gPainter : gDefault;
}

void IMapPainter::Set(IMapPainter* painter)
{
    gPainter = painter;
}

void IMapPainter::Picture(const CTextureRef& texture, const CRectI& dst, RHXf32 s0, RHXf32 t0, RHXf32 s1, RHXf32 t1,
                          bool smooth)
{
    if (texture.isNull())
        return;
    BeginTextured(texture);
    GLFunctionTable& gl = GLActiveTable;
    if (smooth)
    {
        gl.glEnable(GL_POLYGON_SMOOTH);
        gl.glEnable(GL_LINE_SMOOTH);
    }
    // The texture coordinates are of the bitmap; the texture may be padded to a power of two.
    const CTextureEntry* e = texture.getEntry();
    const RHXf32 sx = e->paddedWidth ? RHXf32(e->bitmapWidth) / RHXf32(e->paddedWidth) : 1.0f;
    const RHXf32 sy = e->paddedHeight ? RHXf32(e->bitmapHeight) / RHXf32(e->paddedHeight) : 1.0f;
    const RHXf32 x0 = RHXf32(dst.point.x), y0 = RHXf32(dst.point.y);
    const RHXf32 x1 = x0 + RHXf32(dst.extent.x), y1 = y0 + RHXf32(dst.extent.y);
    gl.glBegin(GL_POLYGON);
    gl.glTexCoord2f(s0 * sx, t0 * sy);
    gl.glVertex2f(x0, y0);
    gl.glTexCoord2f(s1 * sx, t0 * sy);
    gl.glVertex2f(x1, y0);
    gl.glTexCoord2f(s1 * sx, t1 * sy);
    gl.glVertex2f(x1, y1);
    gl.glTexCoord2f(s0 * sx, t1 * sy);
    gl.glVertex2f(x0, y1);
    gl.glEnd();
    if (smooth)
    {
        gl.glDisable(GL_POLYGON_SMOOTH);
        gl.glDisable(GL_LINE_SMOOTH);
    }
    EndTextured();
}

void IMapPainter::Marker(const CTextureRef& texture, const CRectI& dst, RHXf32 degrees)
{
    if (texture.isNull())
        return;
    CRectI src;
    src.Set(0, 0, RHXi32(texture.getEntry()->bitmapWidth), RHXi32(texture.getEntry()->bitmapHeight));
    if (degrees == 0.0f)
        GSurface::drawBitmapStretchSR(texture, dst, src);
    else
        GSurface::drawBitmapRotated(texture, dst, src, 0, degrees);
}

void IMapPainter::Line(const CPoint2F& from, const CPoint2F& to, const CColorF& colour)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glColor4f(colour.r, colour.g, colour.b, colour.a);
    gl.glBegin(GL_LINES);
    gl.glVertex2f(from.x, from.y);
    gl.glVertex2f(to.x, to.y);
    gl.glEnd();
    gl.glDisable(GL_BLEND);
}
