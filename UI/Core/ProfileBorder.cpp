// Bevelled boxes and profile borders, drawn with the line and rectangle primitives.
#include "UI/Core/ProfileBorder.h"

#include "Graphics/GrafX/GSurface.h"
#include "UI/Core/UIStyle.h"

namespace
{
const CColorI kLightGrey{192, 192, 192, 255};
const CColorI kGrey{128, 128, 128, 255};
const CColorI kDarkGrey{64, 64, 64, 255};
const CColorI kWhite{255, 255, 255, 255};
const CColorI kBlack{0, 0, 0, 255};

// The rectangle's first and last column and row: lines include both their ends.
struct Edges
{
    RHXi32 x, y, r, b;
};

Edges EdgesOf(const CRectI& rect)
{
    return {rect.point.x, rect.point.y, rect.point.x + rect.extent.x - 1, rect.point.y + rect.extent.y - 1};
}

void Line(RHXi32 x1, RHXi32 y1, RHXi32 x2, RHXi32 y2, const CColorI& color)
{
    GSurface::drawLineXY(x1, y1, x2, y2, color);
}

void DrawEtched(const Edges& e)
{
    Line(e.x + 1, e.y + 1, e.x + 1, e.b - 2, kWhite);
    Line(e.x + 2, e.y + 1, e.r - 2, e.y + 1, kWhite);
    Line(e.r, e.y, e.r, e.b, kWhite);
    Line(e.x, e.b, e.r - 1, e.b, kWhite);
    Line(e.x, e.y, e.r - 1, e.y, kDarkGrey);
    Line(e.x, e.y + 1, e.x, e.b - 1, kDarkGrey);
    Line(e.x + 1, e.b - 1, e.r - 1, e.b - 1, kDarkGrey);
    Line(e.r - 1, e.y + 1, e.r - 1, e.b - 2, kDarkGrey);
}

void DrawSunken(const Edges& e)
{
    Line(e.x, e.b, e.r, e.b, kWhite);
    Line(e.r, e.y, e.r, e.b - 1, kWhite);
    Line(e.x + 1, e.b - 1, e.r - 1, e.b - 1, kLightGrey);
    Line(e.r - 1, e.y + 1, e.r - 1, e.b - 2, kLightGrey);
    Line(e.x, e.y, e.x, e.b - 1, kDarkGrey);
    Line(e.x + 1, e.y, e.r - 1, e.y, kDarkGrey);
    Line(e.x + 1, e.y + 1, e.x + 1, e.b - 2, kBlack);
    Line(e.x + 2, e.y + 1, e.r - 2, e.y + 1, kBlack);
}

void DrawRaised(const Edges& e)
{
    Line(e.x, e.y, e.x, e.b - 1, kWhite);
    Line(e.x + 1, e.y, e.r, e.y, kWhite);
    Line(e.x, e.b, e.r, e.b, kBlack);
    Line(e.r, e.y + 1, e.r, e.b - 1, kBlack);
    Line(e.x + 1, e.b - 1, e.r - 1, e.b - 1, kGrey);
    Line(e.r - 1, e.y + 1, e.r - 1, e.b - 2, kGrey);
}
} // namespace

void DrawProfileBorder(const CRectI& rect, const CUIStyle* profile)
{
    if (!profile)
        return;
    const Edges e = EdgesOf(rect);
    switch (profile->m_border)
    {
    case BorderOutline:
        GSurface::drawRect(rect, profile->m_borderColor);
        break;
    case BorderEtched:
        DrawEtched(e);
        break;
    case BorderSunken:
        DrawSunken(e);
        break;
    case BorderRaised:
        DrawRaised(e);
        break;
    case BorderFilled:
        GSurface::drawRectFill(rect, profile->m_borderColor);
        break;
    default:
        break;
    }
}

void DrawSlightlyRaisedBox(const CRectI& rect)
{
    const Edges e = EdgesOf(rect);
    GSurface::drawRectFill(rect, kLightGrey);
    Line(e.x, e.y, e.x, e.b, kWhite);
    Line(e.x, e.y, e.r, e.y, kWhite);
    Line(e.x + 1, e.b, e.r, e.b, kGrey);
    Line(e.r, e.y + 1, e.r, e.b - 1, kGrey);
}

void DrawSlightlyLoweredBox(const CRectI& rect)
{
    const Edges e = EdgesOf(rect);
    GSurface::drawRectFill(rect, kLightGrey);
    Line(e.x, e.b, e.r, e.b, kWhite);
    Line(e.r, e.y, e.r, e.b - 1, kWhite);
    Line(e.x, e.y, e.x, e.b - 1, kGrey);
    Line(e.x + 1, e.y, e.r - 1, e.y, kGrey);
}

void BeginScreenOverlay(RHXi32 left, RHXi32 bottom, RHXi32 right, RHXi32 top)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glOrtho(left, right, bottom, top, 0.0, 1.0);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
}

void EndScreenOverlay()
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
}
