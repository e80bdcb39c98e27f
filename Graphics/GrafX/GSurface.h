// The immediate drawing layer: colour state, untextured primitives, clip rectangle, viewport and projection.
#pragma once

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Math/Rect.h"

// The process-wide drawing state. 2-D coordinates are window pixels from the top-left, y down.
struct GSurfaceStateRecord
{
    CColorI modulateColor{255, 255, 255, 255};       // what bitmaps and text are modulated with
    CColorI baseModulateColor{255, 255, 255, 255};   // what text colour code 15 returns to
    CColorI pushedModulateColor{255, 255, 255, 255}; // saved by text code 16, restored by 17
    CRectI clipRect{{0, 0}, {0, 0}};
    CRectI viewport{{0, 0}, {0, 0}};
    RHXf32 viewportScale = 0.0f; // viewport width / 800
    RHXf64 frustumLeft = 0.0, frustumRight = 1.0, frustumBottom = 0.0, frustumTop = 0.0, frustumNear = 0.0,
           frustumFar = 0.0;
    bool ortho = false;
    // Pixels that one world unit covers at distance 1.
    RHXf32 projectionPixelScale = 0.0f;
};

extern GSurfaceStateRecord GSurfaceState;

namespace GSurface
{

// Colour state. Channels are clamped to 0..1 before they become bytes.
void setModulateColor(const CColorF& color); // also becomes the base colour
void setBaseModulateColor(const CColorF& color);
CColorF getModulateColor();
void clearModulateColor(); // opaque white; the base colour stays

// Untextured primitives in window pixels. Each leaves blending on (source alpha, one minus source
// alpha) and 2-D texturing off.
void drawLineXY(RHXi32 x1, RHXi32 y1, RHXi32 x2, RHXi32 y2, const CColorI& color); // both ends lit
void drawLine(const CPoint2I& start, const CPoint2I& end, const CColorI& color);
void drawRectCorners(const CPoint2I& upperLeft, const CPoint2I& lowerRight, const CColorI& color);
void drawRect(const CRectI& rect, const CColorI& color); // an outline inside the rectangle
void drawRectFillCorners(const CPoint2I& upperLeft, const CPoint2I& lowerRight, const CColorI& color);
void drawRectFill(const CRectI& rect, const CColorI& color); // exactly the rectangle's pixels

// Returns GL to the drawing defaults (the 3-D renderers call it after they draw).
void resetRenderState();
bool isRenderStateReset();

// The 2-D drawing rectangle: its pixels map one to one, y down; the GL viewport is flipped
// against the client height.
void setClipRect(const CRectI& rect);
CRectI getClipRect();

// 3-D viewport (window pixels), projection and world matrix. Viewport first, then frustum.
bool setViewport(const CRectI& rect);
CRectI getViewport();
RHXf32 getViewportScale();
// Multiplies the current GL matrix (the caller selects the projection and loads the identity) by
// the frustum and by the axis matrix that turns the world's z-up frame into GL's.
void setFrustum(RHXf64 left, RHXf64 right, RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist,
                bool ortho = false);
void getFrustum(RHXf64& left, RHXf64& right, RHXf64& bottom, RHXf64& top, RHXf64& nearDist, RHXf64& farDist);
bool isOrtho();
// The size in pixels of a radius seen at a distance.
RHXf32 projectRadius(RHXf32 distance, RHXf32 radius);
void setWorldMatrix(const CMatrixF& matrix);
void multWorldMatrix(const CMatrixF& matrix);
void getWorldMatrix(CMatrixF& out);
void getProjectionMatrix(CMatrixF& out);
// Window x, y (y down from the client top) and depth of a world point; false when it cannot be
// projected or lies behind the viewer (the point is still written then).
bool projectPoint(const CPoint3F& world, CPoint3F& window);

// PN-triangle tessellation around the meshes that use it; each does nothing without the extension
// and otherwise returns glGetError() after its call.
GLenum enablePNTriangles(bool on);
// The level is clamped to 0..maxPNTriangleLevel.
GLenum setPNTriangleLevel(RHXi32 level);
GLenum setPNTriangleModes(bool cubicPoints, bool quadraticNormals);

} // namespace GSurface
