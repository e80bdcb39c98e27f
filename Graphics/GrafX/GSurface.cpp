// The immediate drawing layer: colour state, untextured primitives, clip rectangle, viewport and projection.
#include "Graphics/GrafX/GSurface.h"

#include "Platform/Display.h"

GSurfaceStateRecord GSurfaceState;

namespace
{

// 1/255 as the drawing layer has always computed it.
constexpr RHXf32 kByteToUnit = 0.003921569f;
// Viewport width to viewport scale: the layout width of 800 pixels is scale 1.
constexpr RHXf32 kViewportScalePerPixel = 0.00125f;
// Pixel centres: a vertex at an integer coordinate lies on a pixel corner.
constexpr GLfloat kPixelCentre = 0.5f;

// The world is z-up and y-forward, GL y-up and minus-z-forward: (x, y, z) becomes (x, z, -y).
// Column-major, as GL takes it.
constexpr GLfloat kAxisMatrix[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};

RHXf32 Clamp01(RHXf32 v)
{
    if (!(v >= 0.0f)) // NaN too
        return 0.0f;
    return v > 1.0f ? 1.0f : v;
}

CColorI ClampedColorI(const CColorF& color)
{
    CColorF c;
    c.Set(Clamp01(color.r), Clamp01(color.g), Clamp01(color.b), Clamp01(color.a));
    return c.toColorI();
}

RHXi32 ClientHeight()
{
    RHXi32 w = 0, h = 0;
    Platform::GetWindowClientSize(w, h);
    return h;
}

void BeginUntextured(const CColorI& color)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glColor4ub(color.r, color.g, color.b, color.a);
}

bool MultitextureInUse()
{
    return gGLExtensionFlags.hasMultitexture && !gGLConfig.disableARBMultitexture;
}
bool FogCoordInUse()
{
    return gGLExtensionFlags.hasFogCoord && !gGLConfig.disableEXTFogCoord;
}

GLint TexEnvMode()
{
    GLint mode = 0;
    GLActiveTable.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

void ReadMatrix(GLenum which, CMatrixF& out)
{
    GLActiveTable.glGetFloatv(which, out.m);
    out.Transpose();
}

} // namespace

namespace GSurface
{

void setModulateColor(const CColorF& color)
{
    GSurfaceState.modulateColor = ClampedColorI(color);
    GSurfaceState.baseModulateColor = GSurfaceState.modulateColor;
}

void setBaseModulateColor(const CColorF& color)
{
    GSurfaceState.baseModulateColor = ClampedColorI(color);
}

CColorF getModulateColor()
{
    const CColorI& c = GSurfaceState.modulateColor;
    CColorF out;
    out.Set(c.r * kByteToUnit, c.g * kByteToUnit, c.b * kByteToUnit, c.a * kByteToUnit);
    return out;
}

void clearModulateColor()
{
    GSurfaceState.modulateColor.Set(255, 255, 255, 255);
}

void drawLineXY(RHXi32 x1, RHXi32 y1, RHXi32 x2, RHXi32 y2, const CColorI& color)
{
    GLFunctionTable& gl = GLActiveTable;
    BeginUntextured(color);
    gl.glBegin(GL_LINES);
    gl.glVertex2f(x1 + kPixelCentre, y1 + kPixelCentre);
    gl.glVertex2f(x2 + kPixelCentre, y2 + kPixelCentre);
    gl.glEnd();
    // A line leaves its last pixel out; the point puts it in.
    gl.glBegin(GL_POINTS);
    gl.glVertex2f(x2 + kPixelCentre, y2 + kPixelCentre);
    gl.glEnd();
}

void drawLine(const CPoint2I& start, const CPoint2I& end, const CColorI& color)
{
    drawLineXY(start.x, start.y, end.x, end.y, color);
}

void drawRectCorners(const CPoint2I& ul, const CPoint2I& lr, const CColorI& color)
{
    GLFunctionTable& gl = GLActiveTable;
    BeginUntextured(color);
    gl.glBegin(GL_LINE_LOOP);
    gl.glVertex2f(ul.x + kPixelCentre, ul.y + kPixelCentre);
    gl.glVertex2f(lr.x + kPixelCentre, ul.y + kPixelCentre);
    gl.glVertex2f(lr.x + kPixelCentre, lr.y + kPixelCentre);
    gl.glVertex2f(ul.x + kPixelCentre, lr.y + kPixelCentre);
    gl.glEnd();
    // A loop whose vertices sit on pixel centres may leave the corner opposite its start unlit
    // (Mesa's diamond-exit rule does); the point puts it in, as the lines do for their end.
    gl.glBegin(GL_POINTS);
    gl.glVertex2f(lr.x + kPixelCentre, lr.y + kPixelCentre);
    gl.glEnd();
}

void drawRect(const CRectI& rect, const CColorI& color)
{
    CPoint2I lr;
    lr.Set(rect.point.x + rect.extent.x - 1, rect.point.y + rect.extent.y - 1);
    drawRectCorners(rect.point, lr, color);
}

void drawRectFillCorners(const CPoint2I& ul, const CPoint2I& lr, const CColorI& color)
{
    BeginUntextured(color);
    GLActiveTable.glRecti(ul.x, ul.y, lr.x, lr.y);
}

void drawRectFill(const CRectI& rect, const CColorI& color)
{
    CPoint2I lr;
    lr.Set(rect.point.x + rect.extent.x, rect.point.y + rect.extent.y);
    drawRectFillCorners(rect.point, lr, color);
}

void resetRenderState()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glDisable(GL_BLEND);
    gl.glDisable(GL_CULL_FACE);
    gl.glBlendFunc(GL_ONE, GL_ZERO);
    gl.glDisable(GL_LIGHTING);
    if (MultitextureInUse())
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        gl.glDisable(GL_TEXTURE_2D);
        gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl.glDisable(GL_TEXTURE_2D);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glDisableClientState(GL_COLOR_ARRAY);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_NORMAL_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (FogCoordInUse())
        gl.glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
}

bool isRenderStateReset()
{
    GLFunctionTable& gl = GLActiveTable;
    if (gl.glIsEnabled(GL_BLEND) || gl.glIsEnabled(GL_CULL_FACE) || gl.glIsEnabled(GL_LIGHTING))
        return false;
    if (MultitextureInUse())
    {
        gl.glActiveTextureARB(GL_TEXTURE1_ARB);
        const bool unit1 = !gl.glIsEnabled(GL_TEXTURE_2D) && TexEnvMode() == GL_REPLACE;
        gl.glActiveTextureARB(GL_TEXTURE0_ARB);
        if (!unit1)
            return false;
        gl.glClientActiveTextureARB(GL_TEXTURE1_ARB);
        const bool array1 = !gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY);
        gl.glClientActiveTextureARB(GL_TEXTURE0_ARB);
        if (!array1)
            return false;
    }
    if (gl.glIsEnabled(GL_TEXTURE_2D) || TexEnvMode() != GL_REPLACE)
        return false;
    if (gl.glIsEnabled(GL_COLOR_ARRAY) || gl.glIsEnabled(GL_VERTEX_ARRAY) || gl.glIsEnabled(GL_NORMAL_ARRAY) ||
        gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY))
        return false;
    if (FogCoordInUse() && gl.glIsEnabled(GL_FOG_COORDINATE_ARRAY_EXT))
        return false;
    return true;
}

void setClipRect(const CRectI& rect)
{
    GLFunctionTable& gl = GLActiveTable;
    const RHXi32 x = rect.point.x, y = rect.point.y, w = rect.extent.x, h = rect.extent.y;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(x, x + w, h, 0, 0.0, 1.0);
    gl.glTranslatef(0.0f, static_cast<GLfloat>(-y), 0.0f);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glViewport(x, ClientHeight() - y - h, w, h);
    GSurfaceState.clipRect = rect;
}

CRectI getClipRect()
{
    return GSurfaceState.clipRect;
}

bool setViewport(const CRectI& rect)
{
    GSurfaceState.viewport = rect;
    GLActiveTable.glViewport(rect.point.x, ClientHeight() - rect.point.y - rect.extent.y, rect.extent.x, rect.extent.y);
    GSurfaceState.viewportScale = rect.extent.x * kViewportScalePerPixel;
    const GSurfaceStateRecord& s = GSurfaceState;
    GSurfaceState.projectionPixelScale =
        static_cast<RHXf32>(rect.extent.x * s.frustumNear / (s.frustumRight - s.frustumLeft));
    return true;
}

CRectI getViewport()
{
    return GSurfaceState.viewport;
}
RHXf32 getViewportScale()
{
    return GSurfaceState.viewportScale;
}

void setFrustum(RHXf64 left, RHXf64 right, RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist, bool ortho)
{
    GSurfaceStateRecord& s = GSurfaceState;
    s.frustumLeft = left;
    s.frustumRight = right;
    s.frustumBottom = bottom;
    s.frustumTop = top;
    s.frustumNear = nearDist;
    s.frustumFar = farDist;
    s.ortho = ortho;
    const RHXf64 width = s.viewport.extent.x;
    if (ortho)
    {
        GLActiveTable.glOrtho(left, right, bottom, top, nearDist, farDist);
        s.projectionPixelScale = static_cast<RHXf32>(width / (right - left));
    }
    else
    {
        GLActiveTable.glFrustum(left, right, bottom, top, nearDist, farDist);
        s.projectionPixelScale = static_cast<RHXf32>(width * nearDist / (right - left));
    }
    GLActiveTable.glMultMatrixf(kAxisMatrix);
}

void getFrustum(RHXf64& left, RHXf64& right, RHXf64& bottom, RHXf64& top, RHXf64& nearDist, RHXf64& farDist)
{
    const GSurfaceStateRecord& s = GSurfaceState;
    left = s.frustumLeft;
    right = s.frustumRight;
    bottom = s.frustumBottom;
    top = s.frustumTop;
    nearDist = s.frustumNear;
    farDist = s.frustumFar;
}

bool isOrtho()
{
    return GSurfaceState.ortho;
}

RHXf32 projectRadius(RHXf32 distance, RHXf32 radius)
{
    return radius / distance * GSurfaceState.projectionPixelScale;
}

void setWorldMatrix(const CMatrixF& matrix)
{
    CMatrixF columnMajor = matrix;
    columnMajor.Transpose();
    GLActiveTable.glLoadMatrixf(columnMajor.m);
}

void multWorldMatrix(const CMatrixF& matrix)
{
    CMatrixF columnMajor = matrix;
    columnMajor.Transpose();
    GLActiveTable.glMultMatrixf(columnMajor.m);
}

void getWorldMatrix(CMatrixF& out)
{
    ReadMatrix(GL_MODELVIEW_MATRIX, out);
}
void getProjectionMatrix(CMatrixF& out)
{
    ReadMatrix(GL_PROJECTION_MATRIX, out);
}

bool projectPoint(const CPoint3F& world, CPoint3F& window)
{
    GLdouble projection[16], modelview[16];
    GLActiveTable.glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GLActiveTable.glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    const CRectI& v = GSurfaceState.viewport;
    // Measured from the top of the client area, so window y grows downward.
    const GLint viewport[4] = {v.point.x, v.point.y + v.extent.y, v.extent.x, -v.extent.y};
    GLdouble x = 0, y = 0, z = 0;
    if (GLActiveTable.gluProject(world.x, world.y, world.z, modelview, projection, viewport, &x, &y, &z) != GL_TRUE)
        return false;
    window.Set(static_cast<RHXf32>(x), static_cast<RHXf32>(y), static_cast<RHXf32>(z));
    // A point behind the viewer (clip w not above 0) projects to a mirrored position: the point is
    // filled in, but it is no success.
    GLdouble eye[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelview[r] * world.x + modelview[4 + r] * world.y + modelview[8 + r] * world.z + modelview[12 + r];
    const GLdouble clipW = projection[3] * eye[0] + projection[7] * eye[1] + projection[11] * eye[2] + projection[15] * eye[3];
    return clipW > 0.0;
}

} // namespace GSurface
