// CSceneGraph: one side's scene (client ghosts or local objects): the well-known objects, the fog
// and visibility settings, the numbered zones and their object lists, network scoping and the
// scene render.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CLightManager;
class CNetConn;
class CObjectDB;
class CRenderableObject;
class CSceneRoot;
class CSceneTraversalState;

// One fog layer between two heights, as the sky gives it.
struct CFogVolume
{
    RHXf32 visibleDistance = 0.0f;
    RHXf32 minHeight = 0.0f;
    RHXf32 maxHeight = 0.0f;
    RHXf32 strength = 1.0f;
    CColorF colour{0.0f, 0.0f, 0.0f, 1.0f};
};

struct CZoneRef;

// A zone: its manager and the head of its object list.
struct CZoneRecord
{
    CRenderableObject* owner = nullptr;
    CZoneRef* firstRef = nullptr;
};

// One membership of an object in one zone: linked into the zone's list (doubly) and into the
// object's own list (singly).
struct CZoneRef
{
    CRenderableObject* object = nullptr;
    CZoneRef* nextInZone = nullptr;
    // Null for the first of its zone's list, whose head is the zone's record (found by number).
    CZoneRef* prevInZone = nullptr;
    CZoneRef* nextOfObject = nullptr;
    RHXi32 zone = -1;
};

struct CZoneManagerEntry
{
    CRenderableObject* owner;
    RHXu32 firstZone;
    RHXu32 zoneCount;
};

// Two exist (client and server), made by the load step with their roots and deleted at shutdown.
// Objects join through AddObjectToScene right after they join their side's database. Main
// thread only; the zone and scope walks assume one at a time.
class CSceneGraph
{
  public:
    // One object lies in at most this many zones.
    static constexpr RHXu32 kMaxObjectZones = 128;
    // References are allocated in blocks of this many, freed only with the scene graph.
    static constexpr RHXu32 kZoneRefBlock = 4096;
    static constexpr RHXu32 kMaxFogVolumes = 3;
    static constexpr RHXf32 kDefaultFogDistance = 250.0f;
    static constexpr RHXf32 kDefaultVisibleDistance = 500.0f;

    explicit CSceneGraph(bool isClient);
    virtual ~CSceneGraph();
    CSceneGraph(const CSceneGraph&) = delete;
    CSceneGraph& operator=(const CSceneGraph&) = delete;

    // ---- Scene contents ----
    // Records the terrain, sky, decal manager or water object by its type bits, then returns the
    // object's OnSceneAdd (which zones it).
    virtual bool AddObjectToScene(CRenderableObject* object);
    // Nothing for an object in no scene graph; else forgets it as a well-known object and calls
    // its OnSceneRemove.
    virtual void RemoveObjectFromScene(CRenderableObject* object);
    void GetWaterObjects(CDynamicArray<CRenderableObject*>& out) const;
    void AddWaterObject(CRenderableObject* object);
    // Removes the first equal pointer, keeping the order of the rest.
    void RemoveWaterObject(CRenderableObject* object);

    // ---- Settings ----
    void SetFogColor(RHXf32 red, RHXf32 green, RHXf32 blue, RHXf32 alpha);
    void SetFogDistance(RHXf32 distance);
    void SetVisibleDistance(RHXf32 distance);
    // At most three records are copied.
    void SetFogVolumes(RHXu32 count, const CFogVolume* records);
    void SetFogTextureValueScale(RHXf32 scale) { m_fogTextureValueScale = scale; }
    void SetMirrorFlag(bool on) { m_mirrorFlag = on ? 1 : 0; }

    // ---- Zones ----
    // Reserves count new zone numbers for the manager and re-zones the objects over its box.
    void RegisterZoneRange(CRenderableObject* manager, RHXu32 count);
    // Frees the manager's zones (their numbers are never handed out again) and re-zones the
    // objects over its box; nothing for an object without a range.
    void ReleaseZoneRange(CRenderableObject* manager);
    // Zones an object that is in no zone; a zone manager also re-zones the objects over its box.
    virtual void PlaceObject(CRenderableObject* object);
    // Recomputes the object's zones from the managers' answers.
    void AssignObjectZones(CRenderableObject* object);
    // Takes the object out of every zone.
    virtual void ClearObjectZones(CRenderableObject* object);
    // The innermost zone that holds the point, and its manager.
    void FindZoneAtPoint(const CPoint3F& point, CRenderableObject** manager, RHXu32* zone);
    // The zone's manager; null for a released or unknown zone.
    CRenderableObject* GetZoneOwner(RHXu32 zone) const;
    bool IsZoneManager(const CRenderableObject* object) const;
    // The zone's record (null when released), for the zone managers and the traversal.
    CZoneRecord* GetZoneRecord(RHXu32 zone) const { return zone < m_zoneTable.Count() ? m_zoneTable[zone] : nullptr; }
    CZoneRef* TakeZoneRef();
    void GiveBackZoneRef(CZoneRef* ref);

    // ---- Network scoping ----
    // Puts every object the camera can see within the distance into scope on the connection.
    void ScopeVisibleObjects(const CPoint3F& camera, RHXf32 visibleDistance, CNetConn* connection);

    // ---- Rendering ----
    // Draws the scene for the camera loaded into GL, with the objects of the type mask.
    void RenderScene(RHXu32 typeMask);
    // One view's traversal (the main view has depth 1; portal views nest to depth 4).
    void TraverseFromZone(CSceneTraversalState* state, CRenderableObject* start, RHXu32 zone, RHXu32 depth,
                          RHXu32 typeMask);
    void VisitObjectForRender(CRenderableObject* object, CSceneTraversalState* state, RHXu32 key);
    // Children first, then the state (a portal view between its owner's open and close).
    void DrawTraversal(CSceneTraversalState* state);
    // The fog texture of the last render (the terrain and interior renderers apply it).
    CTextureRef& getFogTexture() { return m_fogTexture; }
    // Rewrite the 64 x 64 fog texture (distance along x, far at column 0; height along y from the
    // terrain's minimum): the plain one carries the fog colour with the fog as alpha, the coloured
    // one ("specialFog") mixes in the colours of the fog volumes. Without a terrain the texture
    // keeps its content.
    void UpdateFogTexture(CSceneTraversalState* state);
    void UpdateColouredFogTexture(CSceneTraversalState* state);
    RHXf32 GetTerrainHeightBase() const { return m_terrainHeightBase; }
    RHXf32 GetTerrainHeightScale() const { return m_terrainHeightScale; }

    // ---- Fields ----
    bool IsClient() const { return m_isClient != 0; }
    CObjectDB& GetContainer() const;
    CSceneRoot* GetSceneRoot() const;
    CLightManager* GetLightManager() const { return m_lightManager; }
    // The client scene graph's light manager, made and owned by the application shell with it.
    void SetLightManager(CLightManager* manager) { m_lightManager = manager; }
    RHXu32 GetZoneCount() const { return m_zoneCount; }
    RHXu32 GetLiveZoneCount() const { return m_liveZoneCount; }
    RHXu32 GetZoneManagerCount() const { return m_zoneManagers.Count(); }
    const CZoneManagerEntry& GetZoneManager(RHXu32 index) const { return m_zoneManagers[index]; }
    RHXu32 GetFogVolumeCount() const { return m_fogVolumeCount; }
    const CFogVolume* GetFogVolumes() const { return m_fogVolumes; }
    RHXf32 GetFogDistance() const { return m_fogDistance; }
    RHXf32 GetVisibleDistance() const { return m_visibleDistance; }
    const CColorF& GetFogColor() const { return m_fogColour; }
    RHXf32 GetFogTextureScale() const { return m_fogTextureScale; }
    RHXf32 GetFogTextureValueScale() const { return m_fogTextureValueScale; }
    RHXf32 GetStaticActorFogScale() const { return m_staticActorFogScale; }
    CRenderableObject* GetSky() const { return m_sky; }
    // The visible distance the scene's sky sets (the camera's far plane); false while the scene has
    // no sky.
    bool GetSkyVisibleDistance(RHXf32& distance) const
    {
        if (!m_sky)
            return false;
        distance = m_visibleDistance;
        return true;
    }
    CRenderableObject* GetTerrain() const { return m_terrain; }
    CRenderableObject* GetDecalManager() const { return m_decalManager; }
    RHXu32 GetWaterCount() const { return m_waterList.Count(); }
    bool GetMirrorFlag() const { return m_mirrorFlag != 0; }
    bool IsFogDirty() const { return m_fogDirty != 0; }
    void ClearFogDirty() { m_fogDirty = 0; }
    RHXu32 GetZoneRefBlockCount() const { return m_refBlocks.Count(); }

    // The traversal key shared by the render traversal and the scope query.
    static RHXu32 sTraversalKey;
    // The shape renderer skips fog while this is 1 (the first frame, when $Config::TS::skipFirstFog
    // is set at the first render).
    static RHXu8 sSkipFogFlag;
    // Forgets the first-frame fog skip's remembered setting (tests and a new run).
    static void ResetFirstFrameFogSkip();

  private:
    // A traversal state for a view: a finished one reset when there is one, else a new one.
    CSceneTraversalState* TakeTraversalState(CSceneTraversalState* parent, RHXf64 left, RHXf64 right, RHXf64 bottom,
                                             RHXf64 top, RHXf64 nearDist, RHXf64 farDist, const RHXi32 viewport[4],
                                             const CPoint3F& camera, const CMatrixF& viewMatrix, RHXf32 fogDistance,
                                             RHXf32 visibleDistance, const CTextureRef& environment,
                                             RHXf32 visibleDistanceFactor);
    // Finishes the state and its child states and keeps them for later views.
    void GiveBackTraversalState(CSceneTraversalState* state);
    void UnlinkObjectRefs(CRenderableObject* object);
    void RezoneOver(CRenderableObject* manager, bool includeManager);
    void GrowRefPool();

    RHXu8 m_isClient;
    CLightManager* m_lightManager = nullptr;
    CDynamicArray<CZoneManagerEntry> m_zoneManagers;
    CDynamicArray<CZoneRecord*> m_zoneTable;
    RHXu32 m_zoneCount = 0;
    RHXu32 m_liveZoneCount = 0;
    CTextureRef m_fogTexture;
    CTextureRef m_fogTexture2;
    RHXu32 m_fogVolumeCount = 0;
    CFogVolume m_fogVolumes[kMaxFogVolumes];
    RHXf32 m_fogDistance = kDefaultFogDistance;
    RHXf32 m_visibleDistance = kDefaultVisibleDistance;
    RHXf32 m_fogTextureScale = 0.0f;
    CColorF m_fogColour{128.0f, 128.0f, 128.0f, 1.0f};
    RHXf32 m_fogTextureValueScale = 1.0f;
    RHXf32 m_staticActorFogScale = 0.0f;
    CRenderableObject* m_sky = nullptr;
    CRenderableObject* m_terrain = nullptr;
    CDynamicArray<CRenderableObject*> m_waterList;
    CRenderableObject* m_decalManager = nullptr;
    RHXf32 m_terrainHeightBase = 0.0f;
    RHXf32 m_terrainHeightScale = 0.0f;
    RHXu8 m_mirrorFlag = 0;
    RHXu8 m_fogDirty = 1;
    CDynamicArray<CZoneRef*> m_refBlocks;
    CZoneRef* m_freeRefs = nullptr;
    // Traversal states of earlier renders, finished, waiting for the next views.
    CDynamicArray<CSceneTraversalState*> m_freeStates;
    // The objects the traversals found: each traversal appends its own at the end and cuts them
    // off again, so the nested portal views' traversals share the storage.
    CDynamicArray<CRenderableObject*> m_foundObjects;
};

// True only while the water reflection view draws the mirrored world (the shape renderers read it).
extern bool gWaterReflectionPass;

// The client scene graph holds the ghosts, the server scene graph the objects made locally; the
// roots own zone 0 of each. Null until the load step makes them and after shutdown; world
// objects then join only their database.
extern CSceneGraph* gClientSceneGraph;
extern CSceneGraph* gServerSceneGraph;
extern CSceneRoot* gClientSceneRoot;
extern CSceneRoot* gServerSceneRoot;

// The load step: the client scene graph and its root (zone 0), then the server's. Nothing when
// they exist already.
void CreateSceneGraphs();
// Shutdown: each root leaves its scene graph and is deleted, then the scene graphs; the four
// globals become null. The decal manager, when there is one, is taken out by its owner first.
void DestroySceneGraphs();

// Writes the texture's bitmap to "fogTextureTest.png" (through the resource manager's write check)
// once per run: the flag clears whether or not the file could be written.
void SaveFogTextureImage(const CTextureRef& texture);
// Whether the next coloured fog texture update still dumps its image; tests re-arm it.
bool IsFogTextureDumpPending();
void SetFogTextureDumpPending(bool pending);

// The terrain occlusion test of the traversal: an object in the open world no wider than 85 units
// hidden behind the terrain as the camera sees it.
bool IsHiddenByTerrain(CRenderableObject* terrain, CRenderableObject* object, const CPoint3F& camera);
