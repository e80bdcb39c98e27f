// CLightManager: the registry of the frame's lights, the choice of the best lights for each drawn
// object and their set-up in the fixed-function GL lights; its preferences and statistics.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Scene/LightInfo.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CNetObject;
class CRenderableObject;

// The counters the light maps and the scene lighting increment, in report order.
struct qlStatistics
{
    RHXu32 interiorLexelCount;
    RHXu32 interiorLexelIlluminationCount;
    RHXu32 interiorLexelIlluminationTimeTotal;
    RHXu32 interiorLexelDiffuseCount;
    RHXu32 interiorObjectCount;
    RHXu32 interiorObjectIncludedCount;
    RHXu32 interiorObjectIlluminationCount;
    RHXu32 interiorSurfaceIncludedCount;
    RHXu32 interiorSurfaceIlluminationCount;
    RHXu32 interiorSurfaceIlluminatedCount;
    RHXu32 interiorSurfaceSmoothedCount;
    RHXu32 interiorSurfaceSmoothedLexelCount;
    RHXu32 interiorSurfaceSetupTimeTotal;
    RHXu32 interiorSurfaceSetupCount;
    RHXu32 interiorSurfaceMergeTimeTotal;
    RHXu32 interiorSurfaceMergeCount;
    RHXu32 staticMeshSurfaceOccluderCount;
    RHXu32 staticMeshBVPTPotentialOccluderCount;
    RHXu32 staticMeshCastRayMeshCount;
    RHXu32 terrainLexelCount;
    RHXu32 terrainLexelTimeTotal;
    // Not in the report: planar merges whose region lay wholly outside their bitmap.
    RHXu32 interiorSurfaceMergeOutsideCount;
};
extern qlStatistics gLightingStatistics;

// The preferences, bound to their script variables when the manager is made.
struct CLightManagerPreferences
{
    bool dynamicParticleSystemLighting = true;
    bool blendedTerrainDynamicLighting = true;
    RHXi32 maxBestLights = 10;
    RHXi32 lightingProfileQuality = 0;
    bool lightingProfileAllowShadows = true;
    bool useDynamicShadows = true;
    RHXi32 dynamicLightingOcclusionQuality = 3; // 0, 1: seven rays; 2: one; 3 or more: none
    RHXi32 dynamicShadowQuality = 0;
    bool multipleDynamicShadows = true;
    bool inGUIEditor = false;
    bool interiorDetailMaps = true;
    bool filterRelight = false;
    bool filterRelightVisible = true;
    bool filterRelightByDistance = true;
    RHXf32 filterRelightByDistanceRadius = 60.0f;
    CPoint3F filterRelightByDistancePosition{0.0f, 0.0f, 0.0f};
};
extern CLightManagerPreferences gLightManagerPreferences;

// One exists, a member of the client scene graph, made and deleted by the application shell with
// it. It owns no light: each source keeps its CLightInfo alive for the frame it registered it in.
// The synthetic light and the current-object state are single instances, so one object is lit at
// a time. Main thread only.
class CLightManager
{
  public:
    // At most this many lights are loaded into GL for one object.
    static constexpr RHXu32 kMaxGLLights = 8;
    // Objects of this type are the ones the occlusion rays can be blocked by.
    static constexpr RHXu32 kShadowCasterTypeMask = 0x40000000;

    CLightManager();
    ~CLightManager() = default;
    CLightManager(const CLightManager&) = delete;
    CLightManager& operator=(const CLightManager&) = delete;

    // ---- Registration ----
    // Empties the lists, clears the sun, and asks every member of "LightSet" in set order to
    // register its lights (pass 0 each frame, the static pass before light maps are baked).
    void registerLights(bool staticPass);
    // Appends; a null light is ignored, a duplicate is listed once by getAllLights.
    void addLight(CLightInfo* light);
    // The registered and object lights, sorted by address, each once.
    void getAllLights(CDynamicArray<CLightInfo*>& list) const;
    void setSunLight(CLightInfo* light) { sunLight = light; }
    // The sun, or the default light when none is registered.
    CLightInfo* getSunLight() const;
    CPoint3F getSunDirection() const;

    // ---- Selection ----
    RHXu32 selectBestLights(CRenderableObject* object, const CBox3F& box, RHXu32 limit, bool distanceScoring);
    RHXu32 selectBestLightsForBox(CRenderableObject* object, const CBox3F& box, RHXu32 limit);
    RHXu32 selectBestLightsForPoint(CRenderableObject* object, const CPoint3F& point, RHXf32 radius, RHXu32 limit);
    void getBestLights(CDynamicArray<CLightInfo*>& list) const;
    // With keepStatic the static kinds stay, with keepDynamic the others; what neither keeps goes
    // (the last entry takes a removed one's place).
    void filterBestLights(bool keepStatic, bool keepDynamic);
    // GL lighting on and the first min(count, 8) selected lights loaded through their models.
    void installBestLights();
    // Scores one light for the current object (sphere: the box's centre and half its diagonal).
    void scoreLight(CLightInfo* light, CRenderableObject* object, const CBox3F& box, const CPoint3F& centre,
                    RHXf32 radius, bool distanceScoring);

    // ---- Object lighting ----
    void setupGLLighting(CRenderableObject* object);
    void resetGLLights();
    void setObjectZones(CRenderableObject* object);
    // Builds the synthetic light of setupGLLighting for the object and appends it to the object
    // lights; false when the object has no ground sample (then there is none).
    bool buildSyntheticLight(CRenderableObject* object);
    // Appends the attached static light objects.
    void addAttachedLights(CRenderableObject* object);
    // Tints a light's colours by the mission lighting filter of the zone (from
    // "qlMissionLightingFilterSet": the filter of that zone, else the last outdoor one); without
    // either, or without its datablock, the colours pass unchanged.
    void applyMissionLightingFilter(CColorF& color, CColorF& ambient, RHXi32 zone) const;

    // ---- Capabilities and texture combine ----
    static bool isLightInZone(const CLightInfo* light, RHXi32 zone);
    static bool lightReachesZone(const CLightInfo* light, RHXi32 zone);
    static bool useBlendedTerrainDynamicLighting();
    static bool useDetailMaps();
    static void setupModulate2X();
    static void resetModulate2X();
    // The scene lighting's relight filter; the box is not consulted.
    static bool relightFilterAllows(const CBox3F& box, bool force);

    // ---- Preferences and statistics ----
    // Clears the object's lighting state and binds the preference variables.
    void initPreferences();
    static void resetStatistics();
    static void printStatistics();
    // The report lines of printStatistics (they go to the console's plain print).
    static void formatStatistics(CDynamicArray<char*>& lines);

    // Resolves an attached light id (a ghost index on the server connection) to the light of an
    // enabled static light object; null when it is none. Start-up registers the light objects'
    // resolver.
    using AttachedLightResolver = CLightInfo* (*)(CNetObject* object);
    static void setAttachedLightResolver(AttachedLightResolver resolver);

    // The state of the object being lit.
    RHXi32 getObjectZone(RHXu32 index) const { return index < 2 ? m_objectZones[index] : -2; }
    bool isObjectRenderable() const { return m_objectRenderable; }
    const CDynamicArray<CLightInfo*>& getRegisteredLights() const { return registeredLights; }
    const CDynamicArray<CLightInfo*>& getObjectLights() const { return objectLights; }
    const CDynamicArray<CLightInfo*>& getBestLightList() const { return bestLights; }
    static CLightInfo& getSyntheticLight();
    // The stand-in for a missing sun.
    static CLightInfo& getDefaultLight();

    CLightInfo* sunLight = nullptr;
    CDynamicArray<CLightInfo*> registeredLights;
    CDynamicArray<CLightInfo*> objectLights;
    CDynamicArray<CLightInfo*> bestLights;

  private:
    RHXi32 m_objectZones[2] = {-2, -2};
    bool m_objectRenderable = false;
    // The registered lights sorted by address, each once: made once for all the objects lit
    // between two registrations (addLight moves the generation on).
    mutable CDynamicArray<CLightInfo*> m_sortedRegistered;
    mutable RHXu32 m_sortedGeneration = 0;
    mutable RHXu32 m_sortedCount = 0xFFFFFFFFu;
    RHXu32 m_generation = 0;
};
