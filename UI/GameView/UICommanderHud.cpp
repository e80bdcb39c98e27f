// The commander view: pan and zoom, the straight-down camera over the terrain and the overview
// render of the scene.
#include "UI/GameView/UICommanderHud.h"

#include <cmath>
#include <cstdlib>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Math/MathRoutineTable.h"
#include "Math/Quaternion.h"
#include "Platform/Clock.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUICommanderHud> CUICommanderHud::sClassRecord("CUICommanderHud");

namespace
{
CUICommanderHud::TerrainAccess gTerrain;

// The camera looks straight down: a turn of 1.57 radians about the x axis.
constexpr RHXf32 kLookDown = 1.57f;
constexpr RHXf32 kWheelStep = 0.0625f;

RHXf32 Arg(const char* text)
{
    return static_cast<RHXf32>(Con::readNumber(text));
}

CUICommanderHud* Self(CObjectBase* o)
{
    return static_cast<CUICommanderHud*>(o);
}
} // namespace

void CUICommanderHud::SetTerrainAccess(const TerrainAccess& access)
{
    gTerrain = access;
}

CClassBase* CUICommanderHud::GetClassRecord() const
{
    return &sClassRecord;
}

void CUICommanderHud::InitPersistFields()
{
    CUIGameViewBase::InitPersistFields();
    CClassBase::AddField("panSpeed", TypePoint2F, OBJECT_FIELD_OFFSET(CUICommanderHud, m_panSpeed));
    CClassBase::AddField("zoomSpeed", TypeF32, OBJECT_FIELD_OFFSET(CUICommanderHud, m_zoomSpeed));
}

void CUICommanderHud::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUICommanderHud");
    const char* c = "CUICommanderHud";
    Con::addVoidMethod(c, "pan", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->Pan(Arg(a[2]), Arg(a[3])); },
                       "(x, y) Cut to a location.", 4, 4);
    Con::addVoidMethod(c, "panTo", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->PanTo(Arg(a[2]), Arg(a[3])); },
                       "(x, y) Smoothly pan to a location.", 4, 4);
    Con::addVoidMethod(c, "zoom", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->Zoom(Arg(a[2])); },
                       "(val) Zoom to a specified level.", 3, 3);
    Con::addVoidMethod(c, "zoomTo", [](CObjectBase* o, RHXi32, const char** a) { Self(o)->ZoomTo(Arg(a[2])); },
                       "(val) Smoothly zoom to a specified level.", 3, 3);
    Con::addVoidMethod(
        c, "zoomToArea",
        [](CObjectBase* o, RHXi32 argc, const char** a)
        { Self(o)->ZoomToArea(Arg(a[2]), Arg(a[3]), Arg(a[4]), Arg(a[5]), argc > 6 && ConsoleTextIsTrue(a[6])); },
        "(top, left, right, bottom, bool cut) Smoothly zoom to view the specified area. If cut is set, we jump there.",
        6, 7);
}

void CUICommanderHud::Pan(RHXf32 x, RHXf32 y)
{
    m_target = m_current = {x, y};
}

void CUICommanderHud::PanTo(RHXf32 x, RHXf32 y)
{
    m_target = {x, y};
}

void CUICommanderHud::Zoom(RHXf32 value)
{
    m_targetZoom = m_currentZoom = value;
}

void CUICommanderHud::ZoomTo(RHXf32 value)
{
    m_targetZoom = value;
}

void CUICommanderHud::ZoomToArea(RHXf32 top, RHXf32 left, RHXf32 right, RHXf32 bottom, bool cut)
{
    m_targetZoom = std::fabs(left - right) * 0.005f;
    m_target = {(left + right) / 2.0f, (top + bottom) / 2.0f};
    if (cut)
    {
        m_currentZoom = m_targetZoom;
        m_current = m_target;
    }
}

void CUICommanderHud::Advance(RHXi32 dt)
{
    const RHXf32 step = static_cast<RHXf32>(dt) * 0.001f;
    m_current.x += (m_target.x - m_current.x) * step;
    m_current.y += (m_target.y - m_current.y) * step;
    m_currentZoom += step * m_zoomSpeed * (m_targetZoom - m_currentZoom);
}

void CUICommanderHud::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    const RHXi32 now = static_cast<RHXi32>(GetGameTimeMs());
    Advance(now - m_lastFrameTime);
    m_lastFrameTime = now;
    CUIGameViewBase::OnRender(offset, updateRect);
}

bool CUICommanderHud::GetCameraView(CameraQuery& camera)
{
    RHXu16 d0 = 0, d1 = 0;
    if (!gTerrain.getDimensions || !gTerrain.getDimensions(d0, d1))
        return false;
    camera.cameraObject = nullptr;
    camera.nearPlane = 1.0f;
    camera.farPlane = static_cast<RHXf32>(std::abs(d0 / 10) + std::abs(d1 / 10));
    // A terrain too small to give a far plane beyond the near one has nothing to show.
    if (!(camera.farPlane > camera.nearPlane))
        return false;
    camera.fov = m_currentZoom;
    CEulerF turn;
    turn.Set(kLookDown, 0.0f, 0.0f);
    const CPoint3F position{m_current.x, m_current.y, static_cast<RHXf32>(d1 / 10 + 100)};
    MathRoutineTable.EulerPositionToMatrix(&turn, &position, &camera.cameraTransform);
    return true;
}

void CUICommanderHud::DrawWorldView(const CRectI& updateRect)
{
    GLFunctionTable& gl = GLActiveTable;
    CSceneGraph* scene = gClientSceneGraph;
    RHXf32 oldVisible = 0, oldFog = 0;
    if (scene)
    {
        oldVisible = scene->GetVisibleDistance();
        oldFog = scene->GetFogDistance();
        scene->SetVisibleDistance(kOverviewDistance);
        scene->SetFogDistance(kOverviewDistance);
    }
    if (gTerrain.setOverview)
        gTerrain.setOverview(true);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glDisable(GL_CULL_FACE);
    GSurface::resetRenderState();
    if (scene)
        scene->RenderScene(kOverviewTypeMask);
    gl.glDisable(GL_DEPTH_TEST);
    if (scene)
    {
        scene->SetVisibleDistance(oldVisible);
        scene->SetFogDistance(oldFog);
    }
    if (gTerrain.setOverview)
        gTerrain.setOverview(false);
    GSurface::setClipRect(updateRect);
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}

bool CUICommanderHud::OnWheelUp(const UIEvent&)
{
    const RHXf32 next = m_targetZoom - m_targetZoom * kWheelStep * m_zoomSpeed;
    if (next >= kMinZoom)
        m_targetZoom = next;
    return true;
}

bool CUICommanderHud::OnWheelDown(const UIEvent&)
{
    const RHXf32 next = m_targetZoom + m_targetZoom * kWheelStep * m_zoomSpeed;
    if (next <= kMaxZoom)
        m_targetZoom = next;
    return true;
}
