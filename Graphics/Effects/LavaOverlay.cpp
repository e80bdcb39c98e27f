// The lava overlay: the grid set-up, its texture coordinates and the two blended passes.
#include "Graphics/Effects/LavaOverlay.h"

#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Network/GameConn.h"
#include "Script/Library/EventQueue.h"

namespace
{
constexpr RHXi32 kRows = 50;
constexpr RHXf32 kAmplitude = 0.02f;
constexpr RHXf32 kFrequency = 2.0f;
constexpr RHXf32 kTwoPi = 6.28318530717958647692f;
constexpr RHXf32 kPi = 3.14159265358979323846f;

void DrawGrid(GLFunctionTable& gl, const LavaOverlayFrame& frame)
{
    const RHXi32 rows = frame.grid.rows;
    const RHXi32 columns = frame.grid.columns;
    // No columns (a portrait window): no grid. One column or row would span nothing.
    if (columns < 2 || rows < 2)
        return;
    for (RHXi32 r = 0; r + 1 < rows; ++r)
    {
        gl.glBegin(GL_TRIANGLE_STRIP);
        for (RHXi32 i = 0; i < columns; ++i)
        {
            for (RHXi32 row = r; row <= r + 1; ++row)
            {
                RHXf32 s = 0.0f;
                RHXf32 t = 0.0f;
                LavaOverlayTexCoord(frame, i, row, s, t);
                gl.glTexCoord2f(s, t);
                gl.glVertex2f(2.0f * RHXf32(i) / RHXf32(columns - 1) - 1.0f,
                              2.0f * RHXf32(row) / RHXf32(rows - 1) - 1.0f);
            }
        }
        gl.glEnd();
    }
}
} // namespace

LavaOverlayGrid ComputeLavaOverlayGrid(RHXi32 width, RHXi32 height)
{
    LavaOverlayGrid grid;
    grid.rows = kRows;
    grid.aspect = height > 0 && width > 0 ? width / height : 0;
    grid.columns = grid.aspect * kRows;
    return grid;
}

LavaOverlayFrame ComputeLavaOverlayFrame(RHXi32 width, RHXi32 height, RHXu32 eventClockMs, const CMatrixF* camera)
{
    LavaOverlayFrame frame;
    frame.grid = ComputeLavaOverlayGrid(width, height);
    frame.phase1 = RHXf32(eventClockMs) * 0.002f;
    frame.phase2 = RHXf32(eventClockMs) * 0.000025f;
    if (camera)
    {
        const CPoint3F v = camera->GetRow(1);
        RHXf32 heading = std::atan2(v.x, v.y);
        if (heading < 0.0f)
            heading += kTwoPi;
        RHXf32 pitch = std::atan2(std::fabs(v.z), std::fmax(std::fabs(v.x), std::fabs(v.y)));
        if (v.z < 0.0f)
            pitch = -pitch;
        frame.yawOffset = heading * 2.0f / kPi;
        frame.pitchOffset = pitch * 4.0f / kPi;
    }
    return frame;
}

void LavaOverlayTexCoord(const LavaOverlayFrame& frame, RHXi32 column, RHXi32 row, RHXf32& s, RHXf32& t)
{
    const RHXi32 columns = frame.grid.columns;
    const RHXi32 rows = frame.grid.rows;
    const RHXf32 gs = columns > 1 ? RHXf32(frame.grid.aspect) * RHXf32(column) / RHXf32(columns - 1) : 0.0f;
    const RHXf32 gt = rows > 1 ? RHXf32(row) / RHXf32(rows - 1) : 0.0f;
    s = gs + frame.phase2 + kAmplitude * std::sin(frame.phase1 + kFrequency * gs * kTwoPi) - frame.yawOffset;
    t = gt + frame.phase2 + kAmplitude * std::sin(frame.phase1 + kFrequency * gt * kTwoPi) - frame.pitchOffset;
}

void RenderLavaOverlayFrame(LavaOverlayFrame frame, const CTextureRef& first, const CTextureRef& second)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glEnable(GL_TEXTURE_2D);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDepthMask(GL_FALSE);
    gl.glColor4f(1.0f, 1.0f, 1.0f, 0.5f);

    gl.glBindTexture(GL_TEXTURE_2D, first.isNull() ? 0 : first.getGLName());
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    DrawGrid(gl, frame);
    frame.phase1 += 10.0f;
    gl.glBindTexture(GL_TEXTURE_2D, second.isNull() ? 0 : second.getGLName());
    DrawGrid(gl, frame);

    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

void RenderLavaOverlay(const CTextureRef& first, const CTextureRef& second)
{
    GLFunctionTable& gl = GLActiveTable;
    GLint viewport[4] = {0, 0, 0, 0};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    CMatrixF camera;
    const CMatrixF* cameraPtr = nullptr;
    if (CGameConn* connection = GetServerGameConn())
    {
        if (connection->GetControlCameraTransform(0.0f, camera))
            cameraPtr = &camera;
    }
    RenderLavaOverlayFrame(ComputeLavaOverlayFrame(viewport[2], viewport[3], GetEventClock(), cameraPtr), first,
                           second);
}
