// The client's scene graph host: the detail manager's frame around each traversal, the terrain
// block's answers, the sky and decal manager recognised, and the light registration before the draw.
#include "Client/ClientSceneHost.h"

#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Effects/DecalManager.h"
#include "Graphics/Landscape/Sky/SkyObject.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"

bool CClientSceneHost::IsTerrainObject(CRenderableObject* object)
{
    return dynamic_cast<CTerrainObject*>(object) != nullptr;
}

bool CClientSceneHost::GetTerrainHeight(CRenderableObject* terrain, RHXf32 x, RHXf32 y, RHXf32* height)
{
    auto* block = dynamic_cast<CTerrainObject*>(terrain);
    return block && block->getHeight(x, y, height);
}

bool CClientSceneHost::CastTerrainRay(CRenderableObject* terrain, const CPoint3F& start, const CPoint3F& end)
{
    auto* block = dynamic_cast<CTerrainObject*>(terrain);
    CRayInfo info;
    return block && block->CastRay(start, end, &info);
}

bool CClientSceneHost::GetTerrainHeightRange(CRenderableObject* terrain, RHXu16* minHeight, RHXu16* maxHeight)
{
    auto* block = dynamic_cast<CTerrainObject*>(terrain);
    if (!block || !block->getFile())
        return false;
    const TerrainLevelEntry& whole = block->getFile()->levels[8][0];
    *minHeight = whole.minHeight;
    *maxHeight = whole.maxHeight;
    return true;
}

bool CClientSceneHost::GetWaterSurfaceHeight(CRenderableObject* water, RHXf32* height)
{
    auto* block = dynamic_cast<CWaterObject*>(water);
    if (!block || !height)
        return false;
    *height = block->GetSurfaceHeight();
    return true;
}

CPoint3F CClientSceneHost::GetLightDirection()
{
    CLightManager* manager = gClientSceneGraph ? gClientSceneGraph->GetLightManager() : nullptr;
    return manager ? manager->getSunDirection() : IWaterLightSource::GetLightDirection();
}

void CClientSceneHost::BeginDetailFrame()
{
    if (gShapeDetailManager)
        gShapeDetailManager->BeginFrame();
}

void CClientSceneHost::EndDetailFrame()
{
    if (gShapeDetailManager)
        gShapeDetailManager->EndFrame();
}

void CClientSceneHost::CollectSceneLights(CSceneGraph* graph)
{
    if (CLightManager* manager = graph ? graph->GetLightManager() : nullptr)
        manager->registerLights(false);
}

bool CClientSceneHost::IsSkyObject(CRenderableObject* object)
{
    return dynamic_cast<CSkyObject*>(object) != nullptr;
}

bool CClientSceneHost::IsDecalManager(CRenderableObject* object)
{
    return dynamic_cast<CDecalManager*>(object) != nullptr;
}

bool CClientSceneHost::GetSkyFogScales(CRenderableObject* sky, RHXf32* texFogScale, RHXf32* staticActorFogScale)
{
    auto* skyObject = dynamic_cast<CSkyObject*>(sky);
    if (!skyObject)
        return false;
    *texFogScale = skyObject->TexFogScale();
    *staticActorFogScale = skyObject->StaticActFogScale();
    return true;
}

void CClientSceneHost::ApplyFilter(CLightManager* manager, CColorF& colour, CColorF& ambient, RHXi32 key)
{
    if (manager)
        manager->applyMissionLightingFilter(colour, ambient, key);
}

void CClientSceneHost::AddLight(CLightManager* manager, CLightInfo* light)
{
    if (manager)
        manager->addLight(light);
}

void CClientSceneHost::SetSunLight(CLightManager* manager, CLightInfo* light)
{
    if (manager)
        manager->setSunLight(light);
}

CClientSceneHost& ClientSceneHost()
{
    static CClientSceneHost host;
    return host;
}
