// The game view base: the perspective over the control's rectangle, the kept matrices and
// viewport for projecting between the world and the canvas, then the children.
#include "UI/GameView/UIGameViewBase.h"

#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "UI/GameView/GameViewWorld.h"

CUIClass<CUIGameViewBase> CUIGameViewBase::sClassRecord("CUIGameViewBase");

CUIGameViewBase::CUIGameViewBase()
{
    for (int i = 0; i < 16; ++i)
        m_modelView[i] = m_projection[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

CClassBase* CUIGameViewBase::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIGameViewBase::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
}

void CUIGameViewBase::BeforeFrame()
{
    InvalidateSelf();
}

bool CUIGameViewBase::GetCameraView(CameraQuery&)
{
    return false;
}

void CUIGameViewBase::DrawWorldView(const CRectI&) {}

void CUIGameViewBase::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (!IsProfileAcquired())
        AcquireProfileResources();
    if (IGameViewWorld::Get().IsSceneLightingRunning())
        return;
    if (!GetCameraView(m_camera))
        return;
    const CPoint2I& extent = GetExtent();
    if (extent.x <= 0 || extent.y <= 0)
        return;

    // The frustum of the part of the picture the update rectangle covers, at the near plane.
    const RHXf64 w = m_camera.nearPlane * std::tan(m_camera.fov * 0.5);
    const RHXf64 h = w * static_cast<RHXf64>(extent.y) / static_cast<RHXf64>(extent.x);
    const RHXf64 left = (updateRect.point.x - offset.x) * 2.0 * w / extent.x - w;
    const RHXf64 right = (updateRect.point.x + updateRect.extent.x - offset.x) * 2.0 * w / extent.x - w;
    const RHXf64 top = h - (updateRect.point.y - offset.y) * 2.0 * h / extent.y;
    const RHXf64 bottom = h - (updateRect.point.y + updateRect.extent.y - offset.y) * 2.0 * h / extent.y;

    GLFunctionTable& gl = GLActiveTable;
    GSurface::setViewport(updateRect);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    GSurface::setFrustum(left, right, bottom, top, m_camera.nearPlane, m_camera.farPlane, false);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    CMatrixF worldToCamera = m_camera.cameraTransform;
    worldToCamera.Inverse();
    GSurface::multWorldMatrix(worldToCamera);

    gl.glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    gl.glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView);
    m_viewport[0] = updateRect.point.x;
    m_viewport[1] = updateRect.point.y + updateRect.extent.y;
    m_viewport[2] = updateRect.extent.x;
    m_viewport[3] = -updateRect.extent.y;

    DrawWorldView(updateRect);
    RenderChildren(offset, updateRect);
}

bool CUIGameViewBase::ProjectToScreen(const CPoint3F& world, CPoint3F& screen) const
{
    GLdouble x = 0, y = 0, z = 0;
    const GLint viewport[4] = {m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]};
    if (GLActiveTable.gluProject(world.x, world.y, world.z, m_modelView, m_projection, viewport, &x, &y, &z) !=
        GL_TRUE)
        return false;
    if (!(z >= 0.0 && z <= 1.0))
        return false;
    screen.Set(static_cast<RHXf32>(x), static_cast<RHXf32>(y), static_cast<RHXf32>(z));
    return true;
}

CBeamProjection CUIGameViewBase::SavedBeamProjection() const
{
    CBeamProjection projection;
    for (int i = 0; i < 16; ++i)
    {
        projection.modelView[i] = m_modelView[i];
        projection.projection[i] = m_projection[i];
    }
    for (int i = 0; i < 4; ++i)
        projection.viewport[i] = m_viewport[i];
    return projection;
}

bool CUIGameViewBase::UnprojectToWorld(const CPoint3F& screen, CPoint3F& world) const
{
    GLdouble x = 0, y = 0, z = 0;
    const GLint viewport[4] = {m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]};
    if (GLActiveTable.gluUnProject(screen.x, screen.y, screen.z, m_modelView, m_projection, viewport, &x, &y, &z) !=
        GL_TRUE)
        return false;
    world.Set(static_cast<RHXf32>(x), static_cast<RHXf32>(y), static_cast<RHXf32>(z));
    return true;
}
