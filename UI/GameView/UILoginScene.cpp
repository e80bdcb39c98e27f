// The login scene: its background, its scene actors and their camera.
#include "UI/GameView/UILoginScene.h"

#include <algorithm>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/GSurfaceBitmap.h"
#include "Math/Quaternion.h"
#include "Platform/Clock.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUILoginScene> CUILoginScene::sClassRecord("CUILoginScene");

namespace
{
constexpr RHXf32 kWakeDistance = 3.5f;
constexpr RHXf32 kNearPlane = 0.1f;
constexpr RHXf32 kFarPlane = 2100.0f;
// The first slot's camera stands this much higher than its orbit point.
constexpr RHXf32 kFirstSlotRaise = 1.0f;
// Bitmaps are loaded as plain (type 0) textures.
constexpr RHXu32 kBackgroundTextureType = 0;
} // namespace

CUILoginScene::CUILoginScene()
{
    const char* empty = gStringTable->Intern("");
    for (const char*& name : m_sceneActorFilename)
        name = empty;
    m_backgroundImageName = empty;
    for (CPoint3F& focus : m_focus)
        focus.Set(-0.75f, 0.0f, 0.0f);
    m_cameraMatrix.Identity();
}

CUILoginScene::~CUILoginScene()
{
    DestroyActors();
}

CClassBase* CUILoginScene::GetClassRecord() const
{
    return &sClassRecord;
}

void CUILoginScene::InitPersistFields()
{
    CUIGameViewBase::InitPersistFields();
    using C = CUILoginScene;
    CClassBase::AddField("SceneActorFilename", TypeString, OBJECT_FIELD_OFFSET(C, m_sceneActorFilename), kSlots);
    CClassBase::AddField("BackgroundImageName", TypeString, OBJECT_FIELD_OFFSET(C, m_backgroundImageName));
    CClassBase::AddField("CameraFOV", TypeF32, OBJECT_FIELD_OFFSET(C, m_cameraFov));
}

void CUILoginScene::InitScriptMethods()
{
    const char* c = "CUILoginScene";
    RegisterScriptMethodsIn(c);
    // Nothing selects another slot: the method is kept for the scripts that call it and changes
    // nothing (it takes no argument to read).
    Con::addVoidMethod(c, "SetSceneID", [](CObjectBase*, RHXi32, const char**) {}, "%ui.SetSceneID();", 2, 2);
}

void CUILoginScene::DestroyActors()
{
    for (RHXi32 i = 0; i < kSlots; ++i)
    {
        if (m_actors[i] && m_threads[i])
            m_actors[i]->DestroyThread(m_threads[i]);
        m_threads[i] = nullptr;
        m_actors[i].reset();
    }
}

const CActorHandler* CUILoginScene::GetActor(RHXi32 slot) const
{
    return slot >= 0 && slot < kSlots ? m_actors[slot].get() : nullptr;
}

const CActorThread* CUILoginScene::GetThread(RHXi32 slot) const
{
    return slot >= 0 && slot < kSlots ? m_threads[slot] : nullptr;
}

void CUILoginScene::LoadSceneActors()
{
    for (RHXi32 i = 0; i < kSlots; ++i)
    {
        if (m_actors[i] && m_threads[i])
            m_actors[i]->DestroyThread(m_threads[i]);
        m_threads[i] = nullptr;
        m_actors[i].reset();
        // A slot that does not load keeps the camera where it is.
        m_minimumDistance[i] = 0.0f;
    }
    for (RHXi32 i = 0; i < kSlots; ++i)
    {
        const char* name = m_sceneActorFilename[i];
        if (!name || !*name || !gResourceManager)
            return;
        CResourceRef shapeRef(gResourceManager->Load(name));
        const CActorGeometry* shape = shapeRef.Get<CActorGeometry>();
        if (!shape)
            return;
        m_actors[i] = std::make_unique<CActorHandler>(shapeRef);
        m_focus[i] = shape->GetCenter();
        m_minimumDistance[i] = kMinimumDistanceScale * shape->GetRadius();
        m_actors[i]->SetCurrentDetail(0);
        const RHXi32 sequence = shape->FindSequence(shape->FindName("Sequence01"));
        if (sequence >= 0)
            if ((m_threads[i] = m_actors[i]->AddThread()) != nullptr)
            {
                m_animationClock = GetGameTimeMs();
                m_actors[i]->SetThreadPos(m_threads[i], 0.0f);
                m_actors[i]->SetThreadTimeScale(m_threads[i], 1.0f);
                m_actors[i]->SetSequence(m_threads[i], sequence, 0.0f);
            }
        m_actors[i]->Animate();
    }
}

bool CUILoginScene::OnWakeUp()
{
    if (!CUIGameViewBase::OnWakeUp())
        return false;
    m_cameraMatrix.Identity();
    m_pitch = m_roll = m_yaw = 0.0f;
    m_cameraMatrix.SetColumn(3, m_cameraPosition);
    m_distance = kWakeDistance;
    if (!g_ClientGameplayState)
        return false;
    LoadSceneActors();
    return true;
}

void CUILoginScene::OnHide()
{
    m_background.release();
    m_firstRender = true;
    DestroyActors();
    m_frames = 0;
    CUIGameViewBase::OnHide();
}

void CUILoginScene::OnRender(const CPoint2I& offset, const CRectI& updateRect)
{
    if (m_firstRender)
    {
        m_firstRender = false;
        if (!IsProfileAcquired())
            AcquireProfileResources();
        if (m_backgroundImageName && *m_backgroundImageName)
            m_background.set(m_backgroundImageName, kBackgroundTextureType, false);
    }
    if (!m_background.isNull())
    {
        CRectI where;
        where.Set(offset.x, offset.y, GetExtent().x, GetExtent().y);
        GSurface::drawBitmapStretch(m_background, where);
    }
    CUIGameViewBase::OnRender(offset, updateRect);
}

bool CUILoginScene::GetCameraView(CameraQuery& camera)
{
    const RHXi32 slot = std::clamp(m_sceneIndex, 0, kSlots - 1);
    const RHXf32 capped = std::min(m_distance, m_maximumDistance);
    m_distance = m_minimumDistance[slot] >= capped ? m_minimumDistance[slot] : capped;
    CEulerF angles;
    angles.Set(m_pitch, 0.0f, m_yaw);
    angles.ToMatrix(&m_cameraMatrix);
    m_cameraPosition = m_focus[slot] - m_cameraMatrix.GetColumn(1) * m_distance;
    camera.nearPlane = kNearPlane;
    camera.farPlane = kFarPlane;
    camera.fov = m_cameraFov;
    camera.cameraTransform = m_cameraMatrix;
    CPoint3F at = m_cameraPosition;
    if (slot == 0)
        at.z += kFirstSlotRaise;
    camera.cameraTransform.SetColumn(3, at);
    return true;
}

void CUILoginScene::DrawWorldView(const CRectI& updateRect)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glClear(GL_DEPTH_BUFFER_BIT);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthFunc(GL_LEQUAL);
    gl.glMatrixMode(GL_MODELVIEW);
    m_drewModel = false;
    const RHXi32 slot = std::clamp(m_sceneIndex, 0, kSlots - 1);
    if (m_frames >= kFramesBeforeModel && m_actors[slot] && m_threads[slot])
    {
        const RHXu32 now = GetGameTimeMs();
        m_actors[slot]->AdvanceThreadTime(m_threads[slot], static_cast<RHXf32>(now - m_animationClock) / 1000.0f);
        m_animationClock = now;
        m_actors[slot]->Animate();
        m_actors[slot]->Render();
        m_drewModel = true;
    }
    ++m_frames;
    gl.glDisable(GL_DEPTH_TEST);
    GSurface::setClipRect(updateRect);
    GSurface::resetRenderState();
}
