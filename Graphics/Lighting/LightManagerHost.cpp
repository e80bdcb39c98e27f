// The lighting host over the client scene graph's light manager.
#include "Graphics/Lighting/LightManagerHost.h"

#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Graphics/Indoor/InteriorLightmaps.h"
#include "Graphics/Lighting/DynamicLightingCache.h"
#include "Graphics/Lighting/DynamicShadowManager.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Lighting/LightObject.h"
#include "Graphics/Lighting/SceneLighting.h"
#include "Graphics/Lighting/ShadowObjects.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"

namespace
{
CLightManager* Manager()
{
    return gClientSceneGraph ? gClientSceneGraph->GetLightManager() : nullptr;
}
} // namespace

void CLightManagerHost::SetupGLLighting(CRenderableObject* object)
{
    if (CLightManager* manager = Manager())
        manager->setupGLLighting(object);
}

void CLightManagerHost::ResetGLLights()
{
    if (CLightManager* manager = Manager())
        manager->resetGLLights();
}

RHXu32 CLightManagerHost::SelectBestLightsForBox(CRenderableObject* object, const CBox3F& box, RHXu32 limit)
{
    CLightManager* manager = Manager();
    return manager ? manager->selectBestLightsForBox(object, box, limit) : 0;
}

RHXu32 CLightManagerHost::SelectBestLightsForPoint(CRenderableObject* object, const CPoint3F& point, RHXf32 radius,
                                                   RHXu32 limit)
{
    CLightManager* manager = Manager();
    return manager ? manager->selectBestLightsForPoint(object, point, radius, limit) : 0;
}

void CLightManagerHost::GetBestLights(CDynamicArray<CLightInfo*>& out)
{
    if (CLightManager* manager = Manager())
        manager->getBestLights(out);
    else
        out.Clear();
}

void CLightManagerHost::FilterBestLights(bool keepStatic, bool keepDynamic)
{
    if (CLightManager* manager = Manager())
        manager->filterBestLights(keepStatic, keepDynamic);
}

void CLightManagerHost::InstallBestLights()
{
    if (CLightManager* manager = Manager())
        manager->installBestLights();
}

RHXu32 CLightManagerHost::GetMaxBestLights()
{
    const RHXi32 limit = gLightManagerPreferences.maxBestLights;
    return limit > 0 ? RHXu32(limit) : 0;
}

bool CLightManagerHost::UseBlendedTerrainDynamicLighting()
{
    return CLightManager::useBlendedTerrainDynamicLighting();
}

void CLightManagerHost::SetupModulate2X()
{
    CLightManager::setupModulate2X();
}

void CLightManagerHost::ResetModulate2X()
{
    CLightManager::resetModulate2X();
}

CPoint3F CLightManagerHost::GetSunDirection()
{
    if (CLightManager* manager = Manager())
        return manager->getSunDirection();
    return ILightingHost::GetSunDirection();
}

void CLightManagerHost::GetRegisteredLights(CDynamicArray<CLightInfo*>& out)
{
    out.Clear();
    if (CLightManager* manager = Manager())
        for (CLightInfo* light : manager->getRegisteredLights())
            out.PushBack(light);
}

bool CLightManagerHost::LightReachesZone(const CLightInfo* light, RHXi32 zone)
{
    return CLightManager::lightReachesZone(light, zone);
}

qlInteriorDynamicLightingCacheEntry* CLightManagerHost::LookupInteriorLighting(CRenderableObject* instance,
                                                                               const void* detail,
                                                                               const CLightInfo* light)
{
    return gInteriorDynamicLightingCache.lookup(instance, detail, light);
}

void CLightManagerHost::RenderShadows(CRenderableObject* object, const CActorHandler* shape, RHXf32 distance,
                                      RHXf32 blobThreshold, RHXf32 shadowThreshold)
{
    qlDynamicShadowManager::ForObject(object).renderShadows(object, shape, distance, 0.0f, blobThreshold,
                                                            shadowThreshold);
}

namespace
{
// A removed object leaves the dynamic lighting caches and takes its shadows with it.
void DropObjectLighting(CRenderableObject* object)
{
    DropDynamicLightingCacheEntries(object);
    qlDynamicShadowManager::DropObject(object);
}
} // namespace

CLightManagerHost& LightManagerHost()
{
    static CLightManagerHost host;
    return host;
}

namespace
{
const Interior* InteriorDetailLevel(CRenderableObject* object, RHXu32 detail)
{
    auto* instance = dynamic_cast<CInteriorInstance*>(object);
    return instance && detail < instance->getNumDetailLevels() ? instance->getDetailLevel(detail) : nullptr;
}

void ReleaseInstanceLightMaps(CObjectBase* object)
{
    releaseInstanceLightmaps(dynamic_cast<CInteriorInstance*>(object));
}

void ReleaseAllInstanceLightMaps()
{
    gInteriorLightmaps.releaseAllLightmaps();
}

void UploadChangedLightMaps()
{
    gInteriorLightmaps.uploadMissingLightmaps();
}

void DropLightMapSources()
{
    gInteriorLightmaps.dropUnkeptBitmaps();
}
} // namespace

void InstallLightingHooks()
{
    ILightingHost::Set(&LightManagerHost());
    qlShadowObjects::SetInteriorLookup(&InteriorDetailLevel);
    CSceneLighting::InteriorLightMapOperations operations;
    operations.deleteInstanceTextures = &deleteAllInstanceTextures;
    operations.releaseInstanceLightMaps = &ReleaseInstanceLightMaps;
    operations.releaseAllInstanceLightMaps = &ReleaseAllInstanceLightMaps;
    operations.uploadChangedLightMaps = &UploadChangedLightMaps;
    operations.dropLightMapSources = &DropLightMapSources;
    CSceneLighting::SetInteriorLightMapOperations(operations);
    CSceneLighting::SetProxyFactory(&CSceneLighting::makeSceneProxy);
    CSceneLighting::CacheOperations cache;
    cache.load = &CSceneLighting::loadCacheFile;
    cache.save = &CSceneLighting::saveCacheFile;
    cache.purge = &CSceneLighting::purgeCacheFileList;
    CSceneLighting::SetCacheOperations(cache);
    CRenderableObject::SetRemovalHook(DropObjectLighting);
    CLightManager::setAttachedLightResolver(qlLightObject::ResolveAttachedLight);
}

void RemoveLightingHooks()
{
    ILightingHost::Set(nullptr);
    qlShadowObjects::SetInteriorLookup(nullptr);
    CSceneLighting::SetInteriorLightMapOperations({});
    CSceneLighting::SetProxyFactory(nullptr);
    CSceneLighting::SetCacheOperations({});
    CRenderableObject::SetRemovalHook(nullptr);
    CLightManager::setAttachedLightResolver(nullptr);
    gDTSDynamicLightingCache.clear();
    gInteriorDynamicLightingCache.clear();
    qlDynamicShadowManager::DropAll();
}
