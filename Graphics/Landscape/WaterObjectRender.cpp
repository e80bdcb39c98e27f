// The water block's render image and its frame set-up around the surface's drawing.
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/ViewFrustum.h"
#include "Graphics/Landscape/WaterEye.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"

namespace
{
CPoint3F Cross(const CPoint3F& a, const CPoint3F& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
} // namespace

bool CWaterObject::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!m_terrain)
        findTerrain();
    if (state == m_lastRenderState && stateKey == m_lastRenderKey)
        return false;
    m_lastRenderState = state;
    m_lastRenderKey = stateKey;
    if (!state->m_noZoneTests && !state->IsObjectRendered(this))
        return false;

    auto* image = new CSceneGraphState;
    image->object = this;
    image->isTranslucent = 1;
    image->sortKind = ImageByPlane;
    image->plane = {0.0f, 0.0f, 1.0f, -m_surfaceHeight};
    const CBox3F& box = GetObjectBox();
    const CPoint3F corners[4] = {{box.min.x, box.min.y, 1.0f},
                                 {box.min.x, box.max.y, 1.0f},
                                 {box.max.x, box.max.y, 1.0f},
                                 {box.max.x, box.min.y, 1.0f}};
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const CPoint3F scaled{corners[i].x * m_scale.x, corners[i].y * m_scale.y, corners[i].z * m_scale.z};
        image->points[i] = m_objToWorld.MulP(scaled);
    }
    const CPoint3F area = Cross(image->points[2] - image->points[0], image->points[3] - image->points[1]);
    image->planeSize = 0.5f * std::sqrt(area.x * area.x + area.y * area.y + area.z * area.z);
    state->InsertRenderImage(image);
    return false;
}

void CWaterObject::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    GLFunctionTable& gl = GLActiveTable;
    if (!state || !gl.glMatrixMode)
        return;
    const CRectI viewport = GSurface::getViewport();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    state->SetupObjectProjection(this);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    const RHXf32 half = RHXf32(m_terrainHalfSize);
    gl.glTranslatef(-half, -half, 0.0f);

    const CPoint3F& camera = state->GetCamera();
    m_fluid.setEyePosition(camera.x + half, camera.y + half, camera.z);

    // The camera in the surface's coordinates: the inverse of the model-view.
    GLfloat modelView[16];
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    CMatrixF cameraMatrix;
    for (RHXi32 r = 0; r < 4; ++r)
        for (RHXi32 c = 0; c < 4; ++c)
            cameraMatrix(r, c) = modelView[c * 4 + r];
    cameraMatrix.Inverse();
    const CPoint3F cameraPosition = cameraMatrix.GetColumn(3);
    RHXf64 left, right, bottom, top, nearDist, farDist;
    GSurface::getFrustum(left, right, bottom, top, nearDist, farDist);
    ViewFrustum::computePlanes(left, right, bottom, top, nearDist, farDist, cameraMatrix, cameraPosition,
                               m_frustumPlanes[0], m_frustumPlanes[1], m_frustumPlanes[2], m_frustumPlanes[3],
                               m_frustumPlanes[4]);
    const CPlaneF nearInCamera{0.0f, 1.0f, 0.0f, -RHXf32(nearDist)};
    TransformPlane(cameraMatrix, CPoint3F{1.0f, 1.0f, 1.0f}, nearInCamera, &m_nearPlane);
    const CPlaneF planes[6] = {m_nearPlane,        m_frustumPlanes[0], m_frustumPlanes[1],
                               m_frustumPlanes[2], m_frustumPlanes[3], m_frustumPlanes[4]};
    m_fluid.setPlanes(planes);
    const CColorF& fog = state->GetFogColour();
    m_fluid.setFog(fog.r, fog.g, fog.b);
    SetCurrentRenderState(state);

    bool underwater = false;
    m_fluid.render(&underwater);

    SetCurrentRenderState(nullptr);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    GSurface::setViewport(viewport);
    if (underwater)
    {
        eyeUnderWater = true;
        eyeLiquidType = RHXi32(liquidType);
    }
}
