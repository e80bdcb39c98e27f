// The default services of the camera glue, the world render, the screenshots, the model preload and
// the utility functions: each calls the subsystem that owns the operation.
#include "Client/ShellWorldServices.h"

#include "Audio/AudioManagerEx.h"
#include "Client/PreloadEvent.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/NpcDataRepository.h"
#include "GamePlay/GameObjects/PlayerDataRepository.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Effects/LavaOverlay.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Graphics/Scene/CollisionTest.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Network/GameConn.h"
#include "Platform/Display.h"
#include "Platform/ResourceManager.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIControlBase.h"
#include "UI/Core/UIMainWnd.h"
#include "UI/Core/UIPlayControl.h"
#include "Video/VideoDevice.h"

namespace
{
// The server connection as the camera glue asks it.
class GameConnCamera : public CCameraConnection
{
  public:
    CObjectBase* GetControlObject() override { return m_connection->GetControlObject(); }
    bool GetControlCameraTransform(RHXf32 dt, CMatrixF& out) override
    {
        return m_connection->GetControlCameraTransform(dt, out);
    }
    bool GetControlCameraFov(RHXf32& out) override { return m_connection->GetControlCameraFov(out); }
    bool IsValidControlCameraFov(RHXf32 fov) override { return m_connection->IsValidControlCameraFov(fov); }
    void SetControlCameraFov(RHXf32 fov) override { m_connection->SetControlCameraFov(fov); }
    bool GetControlObjectVelocity(CPoint3F* out) override { return m_connection->GetControlObjectVelocity(out); }
    RHXf32 GetWhiteOut() override { return m_connection->GetWhiteOut(); }
    RHXf32 GetBlackOutLevel() override { return m_connection->GetBlackOutLevel(); }

    CGameConn* m_connection = nullptr;
};

GameConnCamera gCamera;

// The client scene's terrain block as the altitude readout asks it.
class SceneTerrainAltitude : public CAltitudeTerrain
{
  public:
    const CMatrixF& GetWorldToObject() const override { return m_terrain->GetWorldTransform(); }
    const CMatrixF& GetObjectToWorld() const override { return m_terrain->GetTransform(); }
    CPoint3F GetScale() const override { return m_terrain->GetScale(); }
    bool GetHeight(RHXf32 x, RHXf32 y, RHXf32& height) override { return m_terrain->getHeight(x, y, &height); }

    CTerrainObject* m_terrain = nullptr;
};

SceneTerrainAltitude gTerrainAltitude;
CShellWorldServices gDefaultServices;
CShellWorldServices* gServices = &gDefaultServices;
} // namespace

CShellWorldServices& ShellWorldServices()
{
    return *gServices;
}

void SetShellWorldServices(CShellWorldServices* services)
{
    gServices = services ? services : &gDefaultServices;
}

CCameraConnection* CShellWorldServices::ServerConnection()
{
    gCamera.m_connection = GetServerGameConn();
    return gCamera.m_connection ? &gCamera : nullptr;
}

bool CShellWorldServices::GetSkyVisibleDistance(RHXf32& distance)
{
    return gClientSceneGraph && gClientSceneGraph->GetSkyVisibleDistance(distance);
}

CAltitudeTerrain* CShellWorldServices::ClientTerrain()
{
    gTerrainAltitude.m_terrain =
        gClientSceneGraph ? dynamic_cast<CTerrainObject*>(gClientSceneGraph->GetTerrain()) : nullptr;
    return gTerrainAltitude.m_terrain ? &gTerrainAltitude : nullptr;
}

void CShellWorldServices::RenderScene(RHXu32 typeMask)
{
    if (gClientSceneGraph)
        gClientSceneGraph->RenderScene(typeMask);
}

void CShellWorldServices::RegisterCollisionVariables()
{
    CCollisionTest::RegisterVariables();
}

void CShellWorldServices::RenderCollisionTest()
{
    gCollisionTest.Render();
}

void CShellWorldServices::RenderLavaOverlay()
{
    ::RenderLavaOverlay(CWaterObject::GetCurrentSubmergeTexture(0), CWaterObject::GetCurrentSubmergeTexture(1));
}

void CShellWorldServices::FindObjects(const CBox3F& box, RHXu32 mask, void (*callback)(CRenderableObject*, void*),
                                      void* data)
{
    gClientObjectDB.FindObjects(box, mask, callback, data);
}

bool CShellWorldServices::GetCanvasExtent(RHXi32& width, RHXi32& height)
{
    CUIMainWnd* canvas = CUIMainWnd::Instance();
    if (!canvas)
        return false;
    width = canvas->GetExtentRef().x;
    height = canvas->GetExtentRef().y;
    return true;
}

void CShellWorldServices::RenderCanvasFrame()
{
    if (CUIMainWnd* canvas = CUIMainWnd::Instance())
        canvas->RenderFrame(false);
}

bool CShellWorldServices::CanvasRendersToFront()
{
    CUIMainWnd* canvas = CUIMainWnd::Instance();
    return canvas && canvas->m_renderFront;
}

bool CShellWorldServices::HasCanvas()
{
    return CUIMainWnd::Instance() != nullptr;
}

void CShellWorldServices::SwapBuffers()
{
    if (VideoState.device)
        VideoState.device->SwapBuffers();
}

void CShellWorldServices::GetWindowClientSize(RHXi32& width, RHXi32& height)
{
    Platform::GetWindowClientSize(width, height);
}

bool CShellWorldServices::RenderPlayControl(const CPoint2I& offset, const CRectI& updateRect)
{
    auto* control = dynamic_cast<CUIControlBase*>(LookupObject("UiGamePlay"));
    if (!control || !IPlayControl::IsPlayControl(control))
        return false;
    control->OnRender(offset, updateRect);
    return true;
}

void CShellWorldServices::PostMiddleScreenMessage(const char* text, RHXi32 colour, RHXi32 mode)
{
    if (IPlayControl* play = IPlayControl::Instance())
        play->PostMiddleScreenMessage(text, colour, mode);
}

void CShellWorldServices::GetLocalTime(CLocalTime& out)
{
    GetLocalTimeInfo(out);
}

const char* CShellWorldServices::FindMonsterShape(const char* dataName)
{
    const CMonsterObjectData* data = MonsterDataRepository::Instance().Find(dataName);
    return data ? data->GetShapeName() : nullptr;
}

const char* CShellWorldServices::FindNpcShape(const char* dataName)
{
    const CNpcObjectData* data = NpcDataRepository::Instance().Find(dataName);
    return data ? data->GetShapeName() : nullptr;
}

void CShellWorldServices::GetPlayerModels(std::vector<PlayerPreloadModels>& out)
{
    out.clear();
    const PlayerDataRepository& repository = PlayerDataRepository::Instance();
    for (RHXu32 i = 0; i < repository.Count(); ++i)
    {
        const PlayerData* data = repository.At(i);
        PlayerPreloadModels models;
        models.shapeName = data->GetShapeName();
        for (RHXu32 list = 0; list < PlayerData::kModelListCount; ++list)
            models.lists[list] = data->m_modelNames[list];
        out.push_back(std::move(models));
    }
}

bool CShellWorldServices::InitializeActor(const char* name, bool importAnimations)
{
    return gResourceManager && ActorRepository::InitializeActor(name, importAnimations);
}

void CShellWorldServices::InstantiateActorShape(const char* name)
{
    const std::string path = ActorRepository::FindShapePath(name);
    if (path.empty() || !gResourceManager)
        return;
    CResourceRef shape(gResourceManager->Load(path.c_str()));
    if (shape.Get<CActorGeometry>())
    {
        // Made and destroyed at once: constructing it loads the materials and their textures.
        CActorHandler instance(shape);
    }
}

void CShellWorldServices::UpdateAudioChannels()
{
    if (gAudioManager)
        gAudioManager->UpdateFades();
}

bool CShellWorldServices::WaitPreloadEvent(RHXu32 milliseconds)
{
    CPreloadEvent* event = CPreloadEvent::Get();
    if (!event)
    {
        // Without the load step's event the wait is still the preload's timer.
        SleepMs(milliseconds);
        return false;
    }
    return event->Wait(milliseconds);
}

void CShellWorldServices::PurgeResources()
{
    if (gResourceManager)
        gResourceManager->Purge();
}

void CShellWorldServices::FlushTextureCache()
{
    ::flushTextureCache();
}

bool CShellWorldServices::LightScene(const char* callback, RHXu32 flags)
{
    return CSceneLighting::lightScene(callback, flags);
}
