// ILightingHost: what the renderers below the lighting library (shapes, game objects, terrain,
// interiors) ask of the light manager, registered by the application shell.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Point.h"

class CLightInfo;
class CRenderableObject;
class CActorHandler;

// One entry of the interior lighting cache: what the interior renderer keeps per pair of interior
// instance and light. The renderer reuses `items` while `valid` is set, `lightKey` equals the
// light's changeKey and the light is cacheable; otherwise it sets `valid` and `lightKey`, empties
// `items` and rebuilds them. The lookup itself resets the entry when the detail level, the light's
// description or the pair differs from the one it was built for.
struct qlInteriorDynamicLightingCacheEntry
{
    RHXu8 valid = 0;
    RHXi32 lightKey = 0;
    const void* detail = nullptr;
    RHXu32 lightCRC = 0;
    CDynamicArray<RHXu32> items; // surface indices
    // The identities of the pair the entry was built for: the instance's object id and the
    // light's serial number (two pairs whose key collides never share a result).
    RHXi32 objectId = 0;
    RHXu32 lightSerial = 0;
    const void* object = nullptr;
};

// The lighting library sits above the renderers, so they reach it through this interface. The
// default answers are those of a world without lighting: GL lighting is left as it is and nothing
// is selected. Main thread only.
class ILightingHost
{
  public:
    virtual ~ILightingHost() = default;

    // The registered host, or the default one.
    static ILightingHost& Get();
    // Null restores the default host.
    static void Set(ILightingHost* host);

    // Chooses the object's lights and loads them into the GL lights, GL lighting on.
    virtual void SetupGLLighting(CRenderableObject* object) { (void)object; }
    // GL lighting and the eight GL lights off, the material reset.
    virtual void ResetGLLights() {}
    // After SetupGLLighting: the object's shape shadows from the lights just chosen, seen from
    // distance; blobThreshold and shadowThreshold are compared with the global shadow detail.
    virtual void RenderShadows(CRenderableObject* object, const CActorHandler* shape, RHXf32 distance,
                               RHXf32 blobThreshold, RHXf32 shadowThreshold)
    {
        (void)object, (void)shape, (void)distance, (void)blobThreshold, (void)shadowThreshold;
    }
    // Selections with distance scoring for terrain and interiors; they return the number of lights
    // selected and leave the GL lights alone.
    virtual RHXu32 SelectBestLightsForBox(CRenderableObject* object, const CBox3F& box, RHXu32 limit)
    {
        (void)object, (void)box, (void)limit;
        return 0;
    }
    virtual RHXu32 SelectBestLightsForPoint(CRenderableObject* object, const CPoint3F& point, RHXf32 radius,
                                            RHXu32 limit)
    {
        (void)object, (void)point, (void)radius, (void)limit;
        return 0;
    }
    // The last selection.
    virtual void GetBestLights(CDynamicArray<CLightInfo*>& out) { out.Clear(); }
    // Keeps the static lights, the others, both or none of the selection.
    virtual void FilterBestLights(bool keepStatic, bool keepDynamic) { (void)keepStatic, (void)keepDynamic; }
    // Loads up to eight selected lights into GL.
    virtual void InstallBestLights() {}
    // $Config::CLightManager::qlMaxBestLights.
    virtual RHXu32 GetMaxBestLights() { return 0; }
    // The terrain's modulate-2x light-map path: "$Config::CLightManager::qlBlendedTerrainDynamicLighting"
    // on, multitexturing usable and more than two texture units.
    virtual bool UseBlendedTerrainDynamicLighting() { return false; }
    // The current unit's environment: texture x previous x 2, and back to GL_REPLACE.
    virtual void SetupModulate2X() {}
    virtual void ResetModulate2X() {}
    // The unit direction the sun's light travels in (straight down without a sun).
    virtual CPoint3F GetSunDirection() { return CPoint3F{0.0f, 0.0f, -1.0f}; }
    // The lights registered for the current frame, in registration order.
    virtual void GetRegisteredLights(CDynamicArray<CLightInfo*>& out) { out.Clear(); }
    // Whether the light may light the zone (a light restricted to zones lights only those).
    virtual bool LightReachesZone(const CLightInfo* light, RHXi32 zone)
    {
        (void)light, (void)zone;
        return false;
    }
    // The interior lighting cache's entry of (instance, detail level, light); null without one.
    virtual qlInteriorDynamicLightingCacheEntry* LookupInteriorLighting(CRenderableObject* instance,
                                                                        const void* detail, const CLightInfo* light)
    {
        (void)instance, (void)detail, (void)light;
        return nullptr;
    }
};
