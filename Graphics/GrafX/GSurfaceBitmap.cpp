// Bitmap drawing of the drawing layer: blits in every variant, rotated bitmaps and textured squares.
#include "Graphics/GrafX/GSurfaceBitmap.h"

#include <utility>

#include "Math/Quaternion.h"
#include "Platform/ConsoleOutput.h"

namespace
{

// Degrees to radians as the rotated blit has always turned them: 3.14 / 180, not pi / 180.
constexpr RHXf32 kRotationDegreesToRadians = 0.017444444444444446f;

struct BlitMessages
{
    const char* nullTexture;
    const char* badRect;
};
const BlitMessages kNormalMessages{"GSurface::drawBitmapStretchSR: NULL Handle",
                                   "GSurface::drawBitmapStretchSR: routines assume normal rects"};
const BlitMessages kAdditiveMessages{"rhxDrawBitmapAdditiveAlphaStretchSR -- texture",
                                     "rhxDrawBitmapAdditiveAlphaStretchSR - ValidRect"};

struct TexCoords
{
    GLfloat s0, s1, t0, t1;
};

TexCoords SourceCoords(const CTextureEntry& entry, const CRectI& src, RHXu32 flip)
{
    const GLfloat w = static_cast<GLfloat>(entry.paddedWidth);
    const GLfloat h = static_cast<GLfloat>(entry.paddedHeight);
    TexCoords c{src.point.x / w, (src.point.x + src.extent.x) / w, src.point.y / h, (src.point.y + src.extent.y) / h};
    if (flip & kBitmapFlipX)
        std::swap(c.s0, c.s1);
    if (flip & kBitmapFlipY)
        std::swap(c.t0, c.t1);
    return c;
}

void BeginTextured(const CTextureRef& texture, GLenum destinationFactor)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_LIGHTING);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, texture.getGLName());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, destinationFactor);
}

void EndTextured()
{
    GLActiveTable.glDisable(GL_BLEND);
    GLActiveTable.glDisable(GL_TEXTURE_2D);
}

void ModulateColour()
{
    const CColorI& c = GSurfaceState.modulateColor;
    GLActiveTable.glColor4ub(c.r, c.g, c.b, c.a);
}

void Blit(const CTextureRef& texture, const CRectI& dst, const CRectI& src, RHXu32 flip, GLenum destinationFactor,
          const BlitMessages& messages)
{
    if (texture.isNull())
    {
        Con::error("%s", messages.nullTexture);
        return;
    }
    if (dst.extent.x <= 0 || dst.extent.y <= 0 || src.extent.x <= 0 || src.extent.y <= 0)
    {
        Con::error("%s", messages.badRect);
        return;
    }
    GLFunctionTable& gl = GLActiveTable;
    BeginTextured(texture, destinationFactor);
    const TexCoords c = SourceCoords(*texture.getEntry(), src, flip);
    const GLfloat x0 = static_cast<GLfloat>(dst.point.x), x1 = static_cast<GLfloat>(dst.point.x + dst.extent.x);
    const GLfloat y0 = static_cast<GLfloat>(dst.point.y), y1 = static_cast<GLfloat>(dst.point.y + dst.extent.y);
    ModulateColour();
    gl.glBegin(GL_TRIANGLE_FAN);
    gl.glTexCoord2f(c.s0, c.t1);
    gl.glVertex2f(x0, y1);
    gl.glTexCoord2f(c.s1, c.t1);
    gl.glVertex2f(x1, y1);
    gl.glTexCoord2f(c.s1, c.t0);
    gl.glVertex2f(x1, y0);
    gl.glTexCoord2f(c.s0, c.t0);
    gl.glVertex2f(x0, y0);
    gl.glEnd();
    EndTextured();
}

CRectI WholeBitmap(const CTextureRef& texture)
{
    CRectI r;
    const CTextureEntry* e = texture.getEntry();
    r.Set(0, 0, e ? static_cast<RHXi32>(e->bitmapWidth) : 0, e ? static_cast<RHXi32>(e->bitmapHeight) : 0);
    return r;
}

CRectI At(const CPoint2I& point, const CPoint2I& extent)
{
    CRectI r;
    r.Set(point.x, point.y, extent.x, extent.y);
    return r;
}

CMatrixF RotationMatrix(RHXf32 x, RHXf32 y, RHXf32 z)
{
    CEulerF e;
    e.Set(x, y, z);
    CMatrixF m;
    e.ToMatrix(&m);
    return m;
}

} // namespace

namespace GSurface
{

void drawBitmapStretchSR(const CTextureRef& texture, const CRectI& dst, const CRectI& src, RHXu32 flip)
{
    Blit(texture, dst, src, flip, GL_ONE_MINUS_SRC_ALPHA, kNormalMessages);
}

void drawBitmap(const CTextureRef& texture, const CPoint2I& point, RHXu32 flip)
{
    const CRectI src = WholeBitmap(texture);
    drawBitmapStretchSR(texture, At(point, src.extent), src, flip);
}

void drawBitmapStretch(const CTextureRef& texture, const CRectI& dst, RHXu32 flip)
{
    drawBitmapStretchSR(texture, dst, WholeBitmap(texture), flip);
}

void drawBitmapSR(const CTextureRef& texture, const CPoint2I& point, const CRectI& src, RHXu32 flip)
{
    drawBitmapStretchSR(texture, At(point, src.extent), src, flip);
}

void drawBitmapRotated(const CTextureRef& texture, const CRectI& dst, const CRectI& src, RHXu32 flip, RHXf32 angle)
{
    if (dst.extent.x < 1 || dst.extent.y < 1 || texture.isNull())
        return;
    GLFunctionTable& gl = GLActiveTable;
    BeginTextured(texture, GL_ONE_MINUS_SRC_ALPHA);
    const TexCoords c = SourceCoords(*texture.getEntry(), src, flip);
    const RHXf32 hw = dst.extent.x / 2.0f, hh = dst.extent.y / 2.0f;
    const CPoint3F centre{dst.point.x + hw, dst.point.y + hh, 0.0f};
    const CMatrixF rotation = RotationMatrix(0.0f, 0.0f, angle * kRotationDegreesToRadians);
    const CPoint3F corners[4] = {{-hw, -hh, 0.0f}, {-hw, hh, 0.0f}, {hw, hh, 0.0f}, {hw, -hh, 0.0f}};
    const GLfloat coords[4][2] = {{c.s0, c.t1}, {c.s0, c.t0}, {c.s1, c.t0}, {c.s1, c.t1}};
    ModulateColour();
    gl.glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        const CPoint3F p = rotation.MulV(corners[i]);
        gl.glTexCoord2f(coords[i][0], coords[i][1]);
        gl.glVertex2f(p.x + centre.x, p.y + centre.y);
    }
    gl.glEnd();
    EndTextured();
}

void drawRotatedSquare(RHXf32 centreX, RHXf32 centreY, RHXf32 side, RHXf32 angle)
{
    GLFunctionTable& gl = GLActiveTable;
    const RHXf32 h = side / 2.0f;
    const CMatrixF rotation = RotationMatrix(0.0f, 0.0f, angle);
    const CPoint3F corners[4] = {{-h, -h, 0.0f}, {-h, h, 0.0f}, {h, h, 0.0f}, {h, -h, 0.0f}};
    const GLfloat coords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    gl.glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 4; ++i)
    {
        const CPoint3F p = rotation.MulV(corners[i]);
        gl.glTexCoord2f(coords[i][0], coords[i][1]);
        gl.glVertex2f(p.x + centreX, p.y + centreY);
    }
    gl.glEnd();
}

void drawBillboard(const CPoint3F& centre, RHXf32 side, RHXf32 angle)
{
    GLFunctionTable& gl = GLActiveTable;
    // The world matrix turns world into camera; its transpose turns the camera's frame back.
    CMatrixF cameraToWorld;
    getWorldMatrix(cameraToWorld);
    cameraToWorld.Transpose();
    const CMatrixF turn = RotationMatrix(0.0f, angle, 0.0f);
    const RHXf32 h = side / 2.0f;
    const CPoint3F corners[4] = {{-h, 0.0f, h}, {-h, 0.0f, -h}, {h, 0.0f, -h}, {h, 0.0f, h}};
    const GLfloat coords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    gl.glBegin(GL_TRIANGLE_FAN);
    for (int i = 0; i < 4; ++i)
    {
        const CPoint3F p = cameraToWorld.MulV(turn.MulV(corners[i]));
        gl.glTexCoord2f(coords[i][0], coords[i][1]);
        gl.glVertex3f(p.x + centre.x, p.y + centre.y, p.z + centre.z);
    }
    gl.glEnd();
}

void drawDebugBoxFaces(const CPoint3F& scale, const CPoint3F& offset)
{
    // Corner i has the bits x = 1, y = 2, z = 4; each face lists its four corners around it.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_CULL_FACE);
    for (const auto& face : kFaces)
    {
        gl.glBegin(GL_LINE_LOOP);
        for (int corner : face)
            gl.glVertex3f(offset.x + scale.x * (corner & 1), offset.y + scale.y * ((corner >> 1) & 1),
                          offset.z + scale.z * ((corner >> 2) & 1));
        gl.glEnd();
    }
}

} // namespace GSurface

void rhxDrawBitmapAdditiveAlphaStretchSR(const CTextureRef& texture, const CRectI& dst, const CRectI& src, RHXu32 flip)
{
    Blit(texture, dst, src, flip, GL_ONE, kAdditiveMessages);
}

void rhxDrawBitmapAdditiveAlpha(const CTextureRef& texture, const CPoint2I& point, RHXu32 flip)
{
    const CRectI src = WholeBitmap(texture);
    rhxDrawBitmapAdditiveAlphaStretchSR(texture, At(point, src.extent), src, flip);
}

void rhxDrawBitmapAdditiveAlphaStretch(const CTextureRef& texture, const CRectI& dst, RHXu32 flip)
{
    rhxDrawBitmapAdditiveAlphaStretchSR(texture, dst, WholeBitmap(texture), flip);
}

void rhxDrawBitmapAdditiveAlphaSR(const CTextureRef& texture, const CPoint2I& point, const CRectI& src, RHXu32 flip)
{
    rhxDrawBitmapAdditiveAlphaStretchSR(texture, At(point, src.extent), src, flip);
}
