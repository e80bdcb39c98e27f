// Drawing of precipitation: one render image per traversal, the drop quads (in the camera plane
// or stretched along the fall) and the splash quads built into two shared arrays and drawn in
// indexed calls whose 16-bit indices never overflow.
#include <cmath>

#include "Graphics/Effects/Precipitation.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Landscape/Sky/SkyObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"

namespace
{
// The shared arrays of every precipitation object; emptied at the start of each pass.
CDynamicArray<PrecipitationVertex>& SharedVertices()
{
    static CDynamicArray<PrecipitationVertex> vertices;
    return vertices;
}
CDynamicArray<RHXu16>& SharedIndices()
{
    static CDynamicArray<RHXu16> indices;
    return indices;
}

CPoint3F Unit(CPoint3F p)
{
    p.NormalizeUnit();
    return p;
}

// Four vertices about centre with the corners of an atlas entry ((s0,t0), (s1,t0), (s1,t1),
// (s0,t1)): centre + x - z takes (s0,t1), - x - z (s1,t1), - x + z (s1,t0), + x + z (s0,t0).
void AppendQuad(CDynamicArray<PrecipitationVertex>& vertices, const CPoint3F& p, const CPoint3F& x, const CPoint3F& z,
                const RHXf32* atlas)
{
    const CPoint3F corners[4] = {p + x - z, p - x - z, p - x + z, p + x + z};
    const RHXu32 atlasCorner[4] = {3, 2, 1, 0};
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const RHXf32* st = atlas + 2 * atlasCorner[i];
        vertices.PushBack({corners[i].x, corners[i].y, corners[i].z, st[0], st[1]});
    }
}

// The camera's right and up in world space: the first and third rows of the camera matrix (the
// world matrix is z-up; the turn into GL's frame lies in the projection).
void CameraAxes(CPoint3F& right, CPoint3F& up)
{
    CMatrixF camera;
    GSurface::getWorldMatrix(camera);
    right = {camera.m[0], camera.m[1], camera.m[2]};
    up = {camera.m[8], camera.m[9], camera.m[10]};
}
} // namespace

void Precipitation::AppendQuadIndices(CDynamicArray<RHXu16>& indices, RHXu32 quadInCall)
{
    const auto k = static_cast<RHXu16>(4 * quadInCall);
    for (const RHXu16 i : {k, RHXu16(k + 1), RHXu16(k + 2), RHXu16(k + 2), RHXu16(k + 3), k})
        indices.PushBack(i);
}

RHXu32 Precipitation::BuildDropQuads(const CPoint3F& eye, const CPoint3F& right, const CPoint3F& up,
                                     const CPoint3F& cameraVelocity, CDynamicArray<PrecipitationVertex>& vertices,
                                     CDynamicArray<RHXu16>& indices) const
{
    const PrecipitationData* data = GetPrecipitationData();
    if (!data || !BoxUsable())
        return 0;
    const CPoint3F wind = GetWindVelocity();
    const bool moving = cameraVelocity.LenSquared() > 0.0f;
    RHXu32 quads = 0;
    for (const PrecipitationDrop* drop = m_drops; drop; drop = drop->next)
    {
        if (!drop->toRender)
            continue;
        const CPoint3F& p = drop->renderPosition;
        CPoint3F x, z;
        if (data->useTrueBillboards)
        {
            x = Unit(right);
            z = up;
        }
        else
        {
            CPoint3F v = eye - p;
            CPoint3F d = wind * (1.0f / drop->mass);
            if (rotateWithCamVel && moving)
            {
                const RHXf32 len = v.Len();
                d -= cameraVelocity * (0.3f / (len > 2.0f ? len : 2.0f));
            }
            d.z -= drop->speed;
            d = Unit(d);
            v = Unit(v);
            x = Unit(CPoint3F::Cross(v, d));
            z = CPoint3F::Cross(v, x) * 0.5f - d * 0.5f;
        }
        z = Unit(z) * data->dropSize;
        x = x * data->dropSize;
        const RHXi32 cell = drop->cell < 0 ? 0 : (drop->cell > 15 ? 15 : drop->cell);
        AppendQuad(vertices, p, x, z, m_dropAtlas[cell]);
        if (quads < kQuadsPerDraw)
            AppendQuadIndices(indices, quads);
        ++quads;
    }
    return quads;
}

RHXu32 Precipitation::BuildSplashQuads(const CPoint3F& right, const CPoint3F& up,
                                       CDynamicArray<PrecipitationVertex>& vertices,
                                       CDynamicArray<RHXu16>& indices) const
{
    const PrecipitationData* data = GetPrecipitationData();
    if (!data)
        return 0;
    const CPoint3F x = Unit(right) * data->splashSize;
    const CPoint3F z = Unit(up) * data->splashSize;
    RHXu32 quads = 0;
    for (const PrecipitationDrop* drop = m_splashes; drop; drop = drop->splashNext)
    {
        const RHXi32 frame = drop->splashFrame < 0 ? 0 : (drop->splashFrame > 3 ? 3 : drop->splashFrame);
        AppendQuad(vertices, drop->cutoff, x, z, m_splashAtlas[frame]);
        if (quads < kQuadsPerDraw)
            AppendQuadIndices(indices, quads);
        ++quads;
    }
    return quads;
}

RHXu32 Precipitation::DrawQuads(const CDynamicArray<PrecipitationVertex>& vertices,
                                const CDynamicArray<RHXu16>& indices, RHXu32 quads, RHXu32 quadsPerDraw)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (quadsPerDraw == 0 || quadsPerDraw > kQuadsPerDraw)
        quadsPerDraw = kQuadsPerDraw;
    RHXu32 calls = 0;
    for (RHXu32 first = 0; first < quads; first += quadsPerDraw)
    {
        const RHXu32 count = quads - first < quadsPerDraw ? quads - first : quadsPerDraw;
        ++calls;
        if (!gl.glVertexPointer || !gl.glTexCoordPointer || !gl.glDrawElements)
            continue;
        // Each call starts its vertex arrays at its first quad, so its indices run from 0 again.
        const PrecipitationVertex* base = vertices.Data() + 4 * first;
        gl.glVertexPointer(3, GL_FLOAT, sizeof(PrecipitationVertex), &base->x);
        gl.glTexCoordPointer(2, GL_FLOAT, sizeof(PrecipitationVertex), &base->s);
        gl.glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(6 * count), GL_UNSIGNED_SHORT, indices.Data());
    }
    return calls;
}

bool Precipitation::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (state == m_lastState && stateKey == m_lastStateKey)
        return false;
    m_lastState = state;
    m_lastStateKey = stateKey;
    if (!state || !state->IsObjectRendered(this))
        return false;
    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 1;
    image->sortKind = ImageLast;
    state->InsertRenderImage(image);
    return false;
}

void Precipitation::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMatrixMode || !gl.glTexEnvi)
        return;
    const CRectI viewport = GSurface::getViewport();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    RenderDrops(state);
    RenderSplashes();
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    GSurface::setViewport(viewport);
}

void Precipitation::RenderDrops(CSceneTraversalState* state)
{
    const GLFunctionTable& gl = GLActiveTable;
    IPrecipitationCamera& camera = Camera();
    if (!camera.HasConnection())
        return;
    CDynamicArray<PrecipitationVertex>& vertices = SharedVertices();
    CDynamicArray<RHXu16>& indices = SharedIndices();
    vertices.Clear();
    indices.Clear();
    CPoint3F velocity{0.0f, 0.0f, 0.0f};
    if (!camera.GetCameraVelocity(velocity))
        velocity = {0.0f, 0.0f, 0.0f};
    CPoint3F right, up;
    CameraAxes(right, up);
    const CPoint3F eye = state ? state->GetCamera() : CPoint3F{0.0f, 0.0f, 0.0f};
    const RHXu32 quads = BuildDropQuads(eye, right, up, velocity, vertices, indices);
    if (quads == 0)
        return;
    gl.glEnable(GL_BLEND);
    gl.glDepthMask(GL_FALSE);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, m_dropTexture.isNull() ? 0 : m_dropTexture.getGLName());
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glColor3f(1.0f, 1.0f, 1.0f);
    DrawQuads(vertices, indices, quads);
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_BLEND);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void Precipitation::RenderSplashes()
{
    const GLFunctionTable& gl = GLActiveTable;
    CDynamicArray<PrecipitationVertex>& vertices = SharedVertices();
    CDynamicArray<RHXu16>& indices = SharedIndices();
    vertices.Clear();
    indices.Clear();
    CPoint3F right, up;
    CameraAxes(right, up);
    const RHXu32 quads = BuildSplashQuads(right, up, vertices, indices);
    if (quads == 0)
        return;
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, m_splashTexture.isNull() ? 0 : m_splashTexture.getGLName());
    gl.glEnable(GL_BLEND);
    // Set here too: with no drop drawn this frame the pass would blend with whatever came before.
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDepthMask(GL_FALSE);
    gl.glEnableClientState(GL_VERTEX_ARRAY);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glColor3f(1.0f, 1.0f, 1.0f);
    DrawQuads(vertices, indices, quads);
    gl.glDisableClientState(GL_VERTEX_ARRAY);
    gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glDisable(GL_BLEND);
    gl.glDepthMask(GL_TRUE);
    gl.glDisable(GL_TEXTURE_2D);
}
