// CLightManagerHost: the lighting host the renderers call, over the client scene graph's light
// manager and the interior lighting cache.
#pragma once

#include "Graphics/Scene/LightingHost.h"

class CLightManager;

// Every call goes to the client scene graph's light manager; without one (before the load step,
// after shutdown) the calls do what the default host does.
class CLightManagerHost : public ILightingHost
{
  public:
    void SetupGLLighting(CRenderableObject* object) override;
    void ResetGLLights() override;
    void RenderShadows(CRenderableObject* object, const CActorHandler* shape, RHXf32 distance, RHXf32 blobThreshold,
                       RHXf32 shadowThreshold) override;
    RHXu32 SelectBestLightsForBox(CRenderableObject* object, const CBox3F& box, RHXu32 limit) override;
    RHXu32 SelectBestLightsForPoint(CRenderableObject* object, const CPoint3F& point, RHXf32 radius,
                                    RHXu32 limit) override;
    void GetBestLights(CDynamicArray<CLightInfo*>& out) override;
    void FilterBestLights(bool keepStatic, bool keepDynamic) override;
    void InstallBestLights() override;
    RHXu32 GetMaxBestLights() override;
    bool UseBlendedTerrainDynamicLighting() override;
    void SetupModulate2X() override;
    void ResetModulate2X() override;
    CPoint3F GetSunDirection() override;
    void GetRegisteredLights(CDynamicArray<CLightInfo*>& out) override;
    bool LightReachesZone(const CLightInfo* light, RHXi32 zone) override;
    qlInteriorDynamicLightingCacheEntry* LookupInteriorLighting(CRenderableObject* instance, const void* detail,
                                                                const CLightInfo* light) override;
};

CLightManagerHost& LightManagerHost();

// Start-up: registers the lighting host, the world objects' removal hook that keeps the dynamic
// lighting caches to live objects, the light objects' attached-light resolver, the interior
// detail-level lookup of the shadow casters and the interior lightmap operations of the scene
// lighting. Shutdown undoes them.
void InstallLightingHooks();
void RemoveLightingHooks();
