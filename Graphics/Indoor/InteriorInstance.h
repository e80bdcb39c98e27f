// CInteriorInstance: one placed copy of an interior file, the scene graph's zone manager for its
// zones; InteriorRenderImage, the image it files for a traversal.
#pragma once

#include <memory>
#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/Indoor/Building_Lighting.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Platform/ResourceManager.h"

class CConvex;
class CInteriorResource;
class CMaterialList;
class Interior;
class InteriorSubObject;
class CLightInfo;

// The render image of one instance for one traversal: opaque, sort kind 2.
class InteriorRenderImage : public CSceneGraphState
{
  public:
    ~InteriorRenderImage() override = default;

    RHXu32 fileHash = 0;
    RHXu32 detailLevel = 0;
    RHXu32 startZone = 0; // interior-local, 0 the outside
};

// Script class "CInteriorInstance" (class-id group 0, ghostable, always in scope). Zone 0 of the
// interior is the outside; its inside zones 1 .. n-1 are the scene zones range start .. range
// start + n - 2 while the instance is in a scene. Main thread only.
//
// Ghost update (server to client; raw bit runs): flag initial (mask 0x1); initial: file CRC u32,
// "interiorFile" string (at most 255), flag "showTerrainInside", transform 16 f32, scale 3 f32,
// flag alarm, skin base string, flag "useGLLighting". Later: flag transform (mask 0x2) with the
// transform and scale; flag alarm; per light group from bit 3 up to the first empty one, a flag
// for the group's mask bit and, when set, one flag (active) per light of the group; flag skin
// (mask 0x800) with the skin base string.
class CInteriorInstance : public CRenderableObject
{
  public:
    static constexpr RHXu32 kTypeBits = TypeMasks::StaticObject | TypeMasks::InteriorObject |
                                        TypeMasks::StaticRenderedObject | TypeMasks::ShadowCasterObject;
    static constexpr RHXu32 kInitialMask = 0x1;
    static constexpr RHXu32 kTransformMask = 0x2;
    static constexpr RHXu32 kAlarmMask = 0x4;
    static constexpr RHXu32 kSkinMask = 0x800;
    static constexpr RHXi32 kMaxStringLength = 255;
    // A box query lists at most this many zones.
    static constexpr RHXu32 kMaxQueryZones = 128;
    static constexpr RHXu32 kImageSortKind = 2;

    CInteriorInstance();
    ~CInteriorInstance() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CInteriorInstance> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();

    // Loads the ".dif" and builds the per-instance state. A ghost whose file's CRC differs from
    // the server's fails with a connection error; a missing file fails with a console and a
    // connection error.
    bool OnAdd() override;
    void OnRemove() override;
    // Field edits change nothing by themselves.
    void OnFieldModified(const char*) override {}
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A short or refused update sets a connection error and changes nothing it had not read whole.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    void ApplyTransform(const CMatrixF& matrix) override;
    void BuildConvex(const CBox3F& box, CConvex* convex) override;
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F& sphere) override;
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override;
    bool GetOverlappingZones(CRenderableObject* object, RHXu32* zones, RHXu32* count) override;
    RHXu32 GetPointZone(const CPoint3F& point) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    bool ScopeZones(const CPoint3F& camera, RHXf32 distance, RHXu8* zoneFlags) override;
    // Draws the image's detail level: the visible zones' front-facing surfaces with their
    // lightmaps or vertex colours and fog, leaving the GL state as it found it.
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;
    // At most this many lights reach an interior in one render.
    static constexpr RHXu32 kMaxDynamicLights = 32;
    // Adds the point lights that reach the level's box, through the lighting cache.
    void renderDynamicLights(RHXu32 detail);
    bool OnSceneAdd(CSceneGraph* graph) override;
    void OnSceneRemove() override;

    // ---- Sub-objects as portals ----
    // The traversal knows the instance as the portal object; the portal key names the sub-object
    // ((detail level << 16) | index in the level's list), and each hook is handed to it.
    void TransformPortalModelview(RHXu32 portal, const CMatrixF& in, CMatrixF* out) override;
    void TransformPortalPosition(RHXu32 portal, CPoint3F* point) override;
    bool ComputePortalFrustum(RHXu32 portal, const RHXf64* oldFrustum, RHXf64 nearPlane, RHXf64 farPlane,
                              const RHXi32* oldViewport, RHXf64* frustum, RHXi32* viewport, bool flipCull) override;
    void OpenPortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent) override;
    void ClosePortal(RHXu32 portal, CSceneTraversalState* state, CSceneTraversalState* parent) override;
    void GetPortalPlane(RHXu32 portal, CPlaneF* plane) override;
    // The portal key of one of the instance's sub-objects (-1 when it is not one of them).
    RHXi32 getSubObjectKey(const InteriorSubObject* object) const;
    InteriorSubObject* getSubObjectForKey(RHXu32 key) const;
    // The instance's clones of a level's sub-objects.
    const std::vector<InteriorSubObject*>& getSubObjects(RHXu32 level) const;
    // Placed by the client object list: a ghost that has no server CRC to compare, so OnAdd takes
    // the local file's.
    void setClientPlaced(bool placed) { m_clientPlaced = placed; }
    bool isClientPlaced() const { return m_clientPlaced; }

    // ---- Queries ----
    CInteriorResource* getResource() const;
    Interior* getDetailLevel(RHXu32 level) const;
    RHXu32 getNumDetailLevels() const;
    RHXu32 chooseDetailLevel(CSceneTraversalState* state, const CPoint3F& camera);
    // 1 deep inside, falling towards 0 near the openings to the outside, 0 outside.
    RHXf32 getInsideFactor(const CPoint3F& point) const;
    // The scene zone of a surface of a level.
    RHXi32 getSurfaceZone(RHXu32 level, RHXu32 surface) const;
    // Removes the surfaces outside the light's zones when the light is restricted to zones.
    void filterSurfacesByLightZones(RHXu32* surfaces, RHXu32& count, RHXu32 level, const CLightInfo* light) const;
    void rebuildVertexColors();
    // The point in object space (world-to-object, scale divided out).
    CPoint3F toObjectSpace(const CPoint3F& point) const;
    RHXi32 getLightmapSlot() const { return m_lightmapSlot; }
    RHXu32 getFileCrc() const { return m_fileCrc; }
    void setFileCrc(RHXu32 crc) { m_fileCrc = crc; }
    RHXi32 getForcedDetailLevel() const { return m_forcedDetailLevel; }
    void setForcedDetailLevel(RHXi32 level) { m_forcedDetailLevel = level; }
    const CDynamicArray<RHXu32>& getVertexColors(RHXu32 level, bool alarm) const;
    // The level's colours for writing (the lists of every level are made, empty, when missing);
    // the static lighting restores them from its cache. The level must exist.
    CDynamicArray<RHXu32>& editVertexColors(RHXu32 level, bool alarm);
    const char* getSkinBase() const { return m_skinBase; }
    bool getAlarmMode() const { return m_alarmMode; }
    bool getEffectiveGLLighting() const { return m_effectiveGLLighting; }
    RHXu32 getFileHash() const { return m_fileHash; }
    const CDynamicArray<CMaterialList*>& getMaterialLists() const { return m_materialLists; }

    // ---- Lights (Building_Lighting.cpp) ----
    void resetLights(RHXu32 level);
    void applyLightState(RHXu32 level, RHXu32 light);
    void activateLightIndex(RHXu32 level, RHXu32 light);
    void deactivateLightIndex(RHXu32 level, RHXu32 light);
    void activateLight(const char* name);
    void deactivateLight(const char* name);
    void updateAllLights(RHXu32 ms);
    void updateLight(RHXu32 level, RHXu32 light, RHXu32 ms);
    void updateRampLight(RHXu32 level, RHXu32 light, RHXu32 ms);
    void updateLoopingLight(RHXu32 level, RHXu32 light, RHXu32 ms);
    void updateFlickerLight(RHXu32 level, RHXu32 light, RHXu32 ms);
    // Rebuilds the dirty ones among the drawn surfaces.
    void updateLightmaps(RHXu32 level, const RHXu16* drawnSurfaces, RHXu32 count);
    // The surface's lightmap rectangle from the base texels plus the current light contributions,
    // uploaded into its texture; the result is left in the region buffer.
    void rebuildSurfaceLightmap(RHXu32 level, RHXu32 surface);
    // The lit copies of whole-texture uploads are dropped (the instance's textures go).
    void dropLitLightmaps() { m_litLightmaps.clear(); }
    static const RHXu8* getRegionBuffer();
    void setAlarmMode(bool on);
    InteriorLightInfo* getLightInfo(RHXu32 level) const;
    const LightMaskTable* getLightMaskTable() const { return m_lightMaskTable.get(); }
    // Seeds the flicker lights' shared generator (made on first use otherwise).
    static void seedFlickerRandom(RHXi32 seed);

    // ---- Skins ----
    void setSkinBase(const char* name);
    void applySkins();

    // ---- Preferences ("Config::Indoor::") ----
    static RHXi32 sLightUpdatePeriod;
    static bool sShowEnvironmentMaps;
    static bool sDynamicLights;
    static bool sVertexLighting;
    static bool sTexturedFog;
    static bool sLockArrays;
    static RHXf32 sDetailAdjust;
    // "Interior::insideDistanceFalloff".
    static RHXf32 sInsideDistanceFalloff;

    // The current game time in ms the light steps measure with (the platform clock unless set).
    using Clock = RHXu32 (*)();
    static void SetClock(Clock clock);

    // The persistent fields.
    const char* interiorFile = nullptr;
    bool showTerrainInside = false;
    bool useGLLighting = false;

  private:
    void freeState();

    std::unique_ptr<CConvex> m_convexList;
    RHXu32 m_lastLightUpdate = 0;
    bool m_effectiveGLLighting = false;
    RHXu32 m_fileHash = 0;
    CResourceRef m_resource;
    CDynamicArray<CMaterialList*> m_materialLists;
    const char* m_skinBase = nullptr;
    std::vector<std::vector<InteriorSubObject*>> m_subObjects;
    RHXi32 m_lightmapSlot = -1;
    // With sub-image uploads switched off ("$Config::OpenGL::disableSubImage") a rebuilt lightmap
    // is uploaded whole: the lit texels of every rebuild so far, by the texture entry (its GL name
    // and bitmap tell a later texture at the same place apart). The kept bitmap stays unlit.
    struct LitLightmap
    {
        RHXu32 glName = 0;
        const void* bitmap = nullptr;
        std::vector<RHXu8> texels;
    };
    std::vector<std::pair<const void*, LitLightmap>> m_litLightmaps;
    RHXi32 m_forcedDetailLevel = -1;
    RHXu32 m_fileCrc = 0;
    std::vector<std::unique_ptr<CDynamicArray<RHXu32>>> m_vertexColors[2];
    bool m_alarmMode = false;
    std::vector<std::unique_ptr<InteriorLightInfo>> m_lightInfo;
    std::unique_ptr<LightMaskTable> m_lightMaskTable;
    CSceneTraversalState* m_lastState = nullptr;
    RHXu32 m_lastKey = 0;
    bool m_clientPlaced = false;
};
