// One detail level of an interior: geometry, BSP tree, zones, portals, surfaces, lightmaps,
// animated lights and collision hulls, as read from a ".dif" file.
#pragma once

#include <utility>
#include <vector>

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CAbstractPolygonList;
class CGraphicImage;
class CTextureRef;
class CSceneTraversalState;
struct CRayInfo;
struct ZoneRect;
class CMaterialList;
class InteriorStaticMesh;
class InteriorSubObject;

// A detail level. Built once by read (or by a tool before write) and only read afterwards by the
// rest of the interior code, which indexes its arrays directly: read therefore ends with a
// validation pass, so an accepted level never sends an index past its table. Main thread only.
// Set by the lighting kit's shadow collection around its polygon queries: while it is set, the
// hulls of static meshes give no polygons.
extern bool InteriorShadowSwitch;

class CInteriorInstance;

// One vertex of the interior surface batches (32 bytes, interleaved): position, a slot holding a
// vertex colour or a fog value, texture coordinate pairs A and B.
struct InteriorVertex
{
    RHXf32 x, y, z;
    union {
        RHXu32 colour;
        RHXf32 fog;
    } slot;
    RHXf32 a[2];
    RHXf32 b[2];
};
static_assert(sizeof(InteriorVertex) == 32, "the batch arrays use a 32-byte stride");

// The record of the interior render in progress: the surfaces to draw, those with an environment
// map, and the fog. Rebuilt by every render; valid until the render ends. Main thread only.
struct InteriorRenderLists
{
    std::vector<RHXu16> visibleSurfaces;
    std::vector<RHXu16> envMapSurfaces;
    bool fogActive = false;
    // One (s, t) pair per point in textured-fog mode, else empty.
    std::vector<RHXf32> fogTexCoords;
    // One fog value per point (0 clear .. 1 fully fogged) in fog-coordinate mode.
    std::vector<RHXf32> fogValues;
    // Working storage of the list building, kept from call to call so that a steady frame
    // allocates nothing: the camera side of each plane, the merged zone surfaces (and the merge's
    // output), the mirrors' surface ranges, the front-facing candidates and the points fogged.
    std::vector<RHXu16> planeSides, mergedSurfaces, mergeScratch, candidates;
    std::vector<std::pair<RHXu32, RHXu32>> mirroredRanges;
    std::vector<bool> pointsFogged;
};
extern InteriorRenderLists gInteriorRenderLists;
// The traversal's fog colour, copied at the start of every render.
extern RHXf32 gInteriorFogColor[4];

// The shared batch buffers of the surface passes.
struct InteriorBatch
{
    static constexpr RHXu32 kVertices = 512;
    static constexpr RHXu32 kIndices = 2048;
    InteriorVertex vertices[kVertices];
    RHXu32 indices[kIndices];
    RHXu32 vertexCount = 0;
    RHXu32 indexCount = 0;
    // Whether a surface of n points still fits (a batch holds at most 511 vertices and 2047
    // indices).
    bool fits(RHXu32 n) const { return vertexCount + n < kVertices && indexCount + 3 * (n - 2) < kIndices; }
    // Appends the triangle-list indices of a strip of n points starting at vertex base.
    void addStrip(RHXu32 base, RHXu32 n);
};
extern InteriorBatch gInteriorBatch;

class Interior
{
  public:
    // The newest record version; write always writes it.
    static constexpr RHXu32 kCurrentVersion = 14;

    // Plane references: plane index in the low 15 bits, bit 15 set when the plane is used flipped.
    static constexpr RHXu16 kPlaneFlipBit = 0x8000;
    static constexpr RHXu16 kPlaneIndexMask = 0x7FFF;
    // BSP child references: bit 15 marks a leaf, bit 14 a solid leaf; the low 14 bits index
    // bspSolidLeaves (solid) or give the zone number (empty; kOutsideZone is outside every zone).
    static constexpr RHXu16 kLeafBit = 0x8000;
    static constexpr RHXu16 kSolidLeafBit = 0x4000;
    static constexpr RHXu16 kLeafIndexMask = 0x3FFF;
    static constexpr RHXu16 kOutsideZone = 0x0FFF;
    // subtreeZone marks: all solid below, or 0x8000 plus the one zone of every leaf below.
    static constexpr RHXu16 kSubtreeSolid = 0xFFFF;
    static constexpr RHXu16 kSubtreeZoneBit = 0x8000;
    // Surface references of solid leaves and hulls: bit 31 set names a bare surface.
    static constexpr RHXu32 kBareSurfaceBit = 0x80000000u;
    // State data without an intensity map.
    static constexpr RHXu32 kNoIntensity = 0xFFFFFFFFu;
    // Cells of the hull grid: 16 x 16 over the bounding box.
    static constexpr RHXu32 kHullGridCells = 256;

    static bool isLeaf(RHXu16 child) { return (child & kLeafBit) != 0; }
    static bool isSolidLeaf(RHXu16 child) { return (child & kSolidLeafBit) != 0; }
    static RHXu16 leafIndex(RHXu16 child) { return child & kLeafIndexMask; }
    static RHXu16 planeIndex(RHXu16 planeRef) { return planeRef & kPlaneIndexMask; }

    struct Sphere
    {
        CPoint3F centre;
        RHXf32 radius;
    };
    struct TexGen
    {
        CPlaneF s, t;
    };
    struct BSPNode
    {
        RHXu16 planeRef, frontChild, backChild, subtreeZone;
    };
    struct SolidLeaf
    {
        RHXu32 surfaceStart;
        RHXu16 surfaceCount;
    };
    struct WindingRange
    {
        RHXu32 start, count;
    };
    struct WordQuad
    {
        RHXu32 words[4];
    };
    struct Triple
    {
        RHXu32 values[3];
    };
    struct Zone
    {
        RHXu16 portalStart, portalCount;
        RHXu32 surfaceStart;
        RHXu32 planeListStart;
        RHXu16 surfaceCount;
        RHXu16 planeListCount;
        RHXu32 extraStart, extraCount;
        RHXu16 zoneWord;
        RHXu16 unused;
    };
    struct Portal
    {
        RHXu16 planeRef, windingCount;
        RHXu32 windingStart;
        RHXu16 frontZone, backZone;
    };
    struct Surface
    {
        RHXu32 windingStart;
        RHXu16 planeRef;
        RHXu16 textureIndex;
        RHXu32 texGenIndex;
        RHXu16 slotCount;
        RHXu8 surfaceFlags;
        RHXu8 windingCount;
        RHXu32 fanMask;
        RHXu32 slotStart;
        RHXu8 lightmapX, lightmapY, lightmapWidth, lightmapHeight;
        bool surfaceBool;
    };
    struct BareSurface
    {
        RHXu32 windingStart;
        RHXu16 planeRef;
        RHXu8 surfaceFlags;
        RHXu8 windingCount;
    };
    struct Light
    {
        RHXu32 nameOffset;
        RHXu32 stateStart;
        RHXu16 stateCount;
        RHXu16 lightFlags;
        RHXu32 duration;
    };
    struct LightState
    {
        RHXu8 red, green, blue;
        RHXu32 time;
        RHXu32 dataStart;
        RHXu16 dataCount;
    };
    struct LightStateData
    {
        RHXu32 surfaceIndex;
        RHXu32 intensityOffset;
        RHXu16 slotIndex;
    };
    struct Hull
    {
        RHXf32 minX, maxX, minY, maxY, minZ, maxZ;
        RHXu32 pointStart;
        RHXu32 surfaceStart;
        RHXu32 planeStart;
        RHXu16 pointCount;
        RHXu16 surfaceCount;
        RHXu32 polyPlaneStart;
        RHXu32 polyPointStart;
        RHXu32 polyStringStart;
        RHXu16 searchTag;
        bool staticMeshHull;
    };
    struct GridCell
    {
        RHXu32 start, count;
    };

    Interior();
    ~Interior();
    Interior(const Interior&) = delete;
    Interior& operator=(const Interior&) = delete;

    // Reads one detail-level record of versions 0 to 14 into this empty level and validates it.
    // False, with a console error naming the failed step or check, on a refused version, a count
    // that cannot fit in the bytes left, a record the reader cannot take, a nonzero check word, a
    // failed check or a stream that is not StreamOk at the end.
    bool read(CStream& stream);
    // Writes the level as a version 14 record; true when the stream status is StreamOk at the end.
    // False, with a console error, when a lightmap texgen cannot be encoded.
    bool write(CStream& stream) const;

    // Fields 8 and 9: the shared normal table and the planes. read fails on a normal index
    // outside the table (the plane then is left zero).
    bool readPlanes(CStream& stream);
    bool writePlanes(CStream& stream) const;
    // The same section for any plane table (force fields store theirs the same way).
    static bool readPlaneTable(CStream& stream, CDynamicArray<CPlaneF>& table);
    static bool writePlaneTable(CStream& stream, const CDynamicArray<CPlaneF>& table);

    // The 10-byte lightmap texgen record of a surface. read fails with a console error on an axis
    // code above 5; write fails with one on a pair it cannot express.
    static bool readLMapTG(CStream& stream, CPlaneF& sPlane, CPlaneF& tPlane);
    static bool writeLMapTG(CStream& stream, const CPlaneF& sPlane, const CPlaneF& tPlane);

    // The extra collision section the resource file appends for level 0. read fails with a
    // console error on a version other than 14; the resource validates what it read
    // (validateExtraCollision).
    bool readExtraCollision(CStream& stream);
    bool writeExtraCollision(CStream& stream) const;

    // The work after reading.
    void buildZonePlaneLists();
    void markSubtreeZones(RHXu16 node);
    bool subtreeSingleZone(RHXu16 child, RHXi32& zone) const;
    void buildSurfaceZones();

    // Zone and surface queries over the BSP tree (no plane tolerance). Main thread only: they
    // share static working structures, so none may run inside another.
    //
    // The zone of a point in object space, or -1 in solid space, in a leaf of no zone or when the
    // level has no tree.
    RHXi32 zoneAtPoint(const CPoint3F& point) const;
    // The inside zones a box (in the querying object's space, taken into object space by
    // toObject) overlaps, each once, appended after zone 0 was removed; zones needs room for one
    // entry per zone and count starts at 0. True when the box reaches the outside.
    bool zonesOverlappingBox(const CBox3F& box, const CMatrixF& toObject, RHXu16* zoneList, RHXu32& count) const;
    // The zones an oriented box (centre and half-axis vectors in object space) overlaps, appended
    // to the list when not there yet; zones needs room for one entry per zone.
    void zonesOverlappingOrientedBox(const CPoint3F& centre, const CPoint3F& axis0, const CPoint3F& axis1,
                                     const CPoint3F& axis2, RHXu16* zoneList, RHXu32& count) const;
    // The textured surfaces of solid leaves a box touches (whose plane bounds the box's piece of
    // the leaf), appended in the order found. True when out is not empty afterwards.
    bool surfacesTouchingBox(const CBox3F& box, CDynamicArray<RHXi32>& out) const;

    // Outlines and hull strings. An outline has at most kMaxOutlinePoints points: the fan mask
    // has no bit for later strip positions.
    static constexpr RHXu32 kMaxOutlinePoints = 32;
    // The outline of a textured surface as indices into points: strip positions 0, 1, 3, 5, ...
    // then the even ones down to 2, each kept when its bit of fanMask is set. out has room for
    // kMaxOutlinePoints.
    void getSurfaceOutline(RHXu32 surface, RHXu32* out, RHXu32& count) const;
    // Builds polyPlanes, polyPoints, polyStrings and the polygon starts of every ordinary hull
    // (or of every extra hull) from the hulls' surfaces. Offline preparation of a level: false,
    // with the reason in failure, when a hull has more planes, points or surfaces than the string
    // format holds.
    bool buildHullPolygonStrings(const char*& failure);
    bool buildExtraHullPolygonStrings(const char*& failure);

    // Collision. Hull searches mark the hulls they visit with a per-search tag, so searches of
    // one level do not nest. Main thread only.
    //
    // The ordinary hulls whose boxes overlap the box (object space; touching counts), each once,
    // found through the hull grid; list has room for every hull and count starts at 0. True when
    // one was listed.
    bool hullsOverlappingBox(const CBox3F& box, RHXu16* list, RHXu32& count);
    // The same over every extra hull (the vehicle set), appended; true when count is not 0.
    bool extraHullsOverlappingBox(const CBox3F& box, RHXu16* list, RHXu32& count) const;
    // The surfaces of the ordinary hulls near the box (world space, taken into object space by
    // worldToObject and divided by scale) written into the list; a list with its own query box
    // (GetMapping) uses that instead. True when the list is not empty afterwards.
    bool collectHullPolygons(CAbstractPolygonList* list, const CBox3F& box, const CMatrixF& worldToObject,
                             const CPoint3F& scale);
    // The segment from start to end (object space) through the tree: on a hit with a solid leaf
    // the point, the normal (object space), the surface as face (-1 when none holds the point)
    // and t along the segment. Plane sides use a tolerance of kRayPlaneTolerance.
    static constexpr RHXf32 kRayPlaneTolerance = 0.005f;
    bool castRay(const CPoint3F& start, const CPoint3F& end, CRayInfo& info) const;

    // Portal visibility (plane sides with a tolerance of 0.005). The render walk reads and writes
    // gInteriorViewContext; neither walk may run inside another. Main thread only.
    //
    // The polygon of windingRanges[range] clipped to the view context's far and side planes and
    // projected by its clip matrix: true with its bounds in normalised device coordinates
    // (min x, min y, max x, max y, clamped to -1..1) when some of it is in view, else false and
    // zeros.
    bool projectPortalWinding(RHXu32 range, RHXf64 rect[4]) const;
    // The render walk of a zone seen through the rectangles (near plane): accumulates them into
    // the zone's window and goes on through every portal the camera looks through. Runs inside
    // computeZoneVisibility, which sizes its working arrays.
    void traversePortals(const ZoneRect* rects, RHXu32 count, RHXu32 zone, CDynamicArray<RHXi32>& path) const;
    // Fills the view context's zoneInfos (sized to the zone count by the caller) from a camera in
    // zone start (-1: outside the building, every zone seen with the whole view); mirrored
    // negates the side planes of a mirror image.
    void computeZoneVisibility(RHXi32 start, bool mirrored) const;
    // Sets the flags (one per zone, cleared by the caller) of the zones seen from the point in
    // zone start through the portals (-1: all); returns the flag of the outside.
    bool scopeZones(RHXi32 start, const CPoint3F& point, RHXu8* flags) const;

    // The drivers of the render walk (they need a current GL context: the projection is built
    // through the drawing layer). The view comes from the state's base window and viewport when
    // modifyBase or severalOutside is set, else from the zone record of frustumZone; the camera
    // from the current world matrix times the render transform, scaled by the scale.
    //
    // Prepare time, detail level 0: writes every inside zone's visibility, window and pixel
    // rectangle into the state's zone records (zoneBase + z - 1) and, with modifyBase, the
    // outside's window into the base state when the outside is seen. Returns whether the
    // outside (zone 0) is visible; false for a level without zones.
    bool prepareZoneVisibility(CSceneTraversalState& state, RHXu32 frustumZone, RHXi32 startZone, RHXu32 zoneBase,
                               const CMatrixF& transform, const CPoint3F& scale, bool modifyBase,
                               bool severalOutside, bool mirrored) const;
    // Render time, lower detail levels (no zone records in the scene): the walk from the view of
    // viewZone's record into the view context's zoneInfos, projected orthographically exactly when
    // the view is. Writes nothing into the state.
    void setupRenderZoneVisibility(CSceneTraversalState& state, RHXu32 viewZone, RHXi32 startZone,
                                   const CMatrixF& transform, const CPoint3F& scale, bool mirrored) const;

    // The validation pass of read: null when the level is sound, else the name of the first
    // check that failed. The BSP tree is checked before anything walks it.
    // ---- Rendering (IndoorManager_Render.cpp) ----
    // Fills gInteriorRenderLists with the front-facing surfaces of the visible zones and decides
    // fog. camera, forward and up are in object space; worldZ is the object's world height.
    void buildVisibleSurfaceList(const struct ZoneVisibilitySource& source, CSceneTraversalState& state,
                                 const CPoint3F& camera, const CPoint3F& forward, const CPoint3F& up,
                                 RHXf32 worldZ, const CPoint3F& scale) const;
    void setupFog(bool envMaps, CSceneTraversalState& state, const std::vector<RHXu16>& candidates,
                  const CPlaneF& fogPlane, RHXf32 boxDistance, const CPoint3F& up, RHXf32 worldZ) const;
    static bool fogCoordinatesUsable();
    static bool multitextureUsable();
    static bool arraysLockable();
    static void enableFogCoordinates(const CSceneTraversalState& state);
    static void disableFogCoordinates();
    static void setEnvMapEye(const CPoint3F& eye);
    void renderSurfaces(bool alarm, CMaterialList* materials, RHXi32 lightmapSlot,
                        const CDynamicArray<RHXu32>& normalColours, const CDynamicArray<RHXu32>& alarmColours) const;
    void renderVertexLit(bool alarm, CMaterialList* materials, const CDynamicArray<RHXu32>& normalColours,
                         const CDynamicArray<RHXu32>& alarmColours) const;
    void renderVertexLitFogCoord(bool alarm, CMaterialList* materials, const CDynamicArray<RHXu32>& normalColours,
                                 const CDynamicArray<RHXu32>& alarmColours) const;
    void renderLightmapped(bool alarm, CMaterialList* materials, RHXi32 lightmapSlot) const;
    void renderLightmappedFogCoord(bool alarm, CMaterialList* materials, RHXi32 lightmapSlot) const;
    void renderGLLit() const;
    // Adds one point light to the listed surfaces: a disc projected onto each surface's plane,
    // fading with the distance to the plane, drawn additively (modulate 2x) over the lit surface.
    void renderDynamicLight(const class CLightInfo& light, const CMatrixF& worldToObject, const CPoint3F& scale,
                            CDynamicArray<RHXu32> surfaces) const;
    // The level's static meshes, each lit by the GL lights chosen for its world box.
    void renderStaticMeshes(CInteriorInstance& instance) const;
    // Which batch emitter a pass uses.
    enum class Emitter
    {
        Lightmap,
        Colour,
        ColourFogCoord
    };
    // The shared batch loop over gInteriorRenderLists.visibleSurfaces: binds textures, splits
    // batches at the limits and draws them. lightmaps is null for the vertex-lit passes.
    void runBatchLoop(Emitter emitter, CMaterialList* materials, const RHXu8* lightmaps, RHXi32 lightmapSlot,
                      const CDynamicArray<RHXu32>* colours) const;
    // Writes the vertices and indices of one surface into gInteriorBatch.
    void emitSurface(Emitter emitter, RHXu32 surface, const RHXf32 texGen[16], const CDynamicArray<RHXu32>* colours) const;

    const char* validate() const;
    const char* validateExtraCollision() const;

    RHXu32 trailerValue = 0;
    RHXu32 fileVersion = 0;
    RHXu32 levelWord = 0;
    RHXu32 minPixels = 0;
    CBox3F boundingBox{};
    Sphere boundingSphere{};
    CDynamicArray<CPlaneF> planes;
    CDynamicArray<CPoint3F> points;
    CDynamicArray<RHXu8> pointBytes;
    CDynamicArray<CPoint3F> auxPoints;
    CDynamicArray<Triple> auxTriples;
    CDynamicArray<RHXu32> auxIndices;
    CColorF levelColor0{};
    CColorF levelColor1{};
    CDynamicArray<BSPNode> bspNodes;
    CDynamicArray<SolidLeaf> bspSolidLeaves;
    CMaterialList* materialList = nullptr;
    CDynamicArray<RHXu32> windings;
    CDynamicArray<TexGen> texGenPlanes;
    CDynamicArray<TexGen> lightmapTexGens;
    CDynamicArray<WindingRange> windingRanges;
    CDynamicArray<Surface> surfaces;
    CDynamicArray<BareSurface> bareSurfaces;
    CDynamicArray<RHXu32> solidLeafSurfaces;
    CDynamicArray<WordQuad> wordQuads;
    CDynamicArray<Zone> zones;
    CDynamicArray<RHXu16> zonePlanes;
    CDynamicArray<RHXu16> zoneSurfaces;
    CDynamicArray<RHXu16> zonePortals;
    CDynamicArray<Portal> portals;
    CDynamicArray<RHXu32> zoneExtraList;
    CDynamicArray<InteriorSubObject*> subObjects;
    bool hasAlarmState = false;
    RHXu32 lightSlotCount = 0;
    CDynamicArray<CGraphicImage*> secondaryLightmaps;
    CDynamicArray<CGraphicImage*> lightmaps;
    CDynamicArray<bool> lightmapRetain;
    CDynamicArray<RHXu8> surfaceNormalLightmap;
    CDynamicArray<RHXu8> surfaceAlarmLightmap;
    RHXu32 triggerableLightCount = 0;
    CDynamicArray<Light> animatedLights;
    CDynamicArray<LightState> lightStates;
    CDynamicArray<LightStateData> lightStateData;
    CDynamicArray<RHXu8> intensityBytes;
    CDynamicArray<RHXu8> lightNames;
    CDynamicArray<Hull> hulls;
    CDynamicArray<RHXu8> hullFeatureStrings;
    CDynamicArray<RHXu32> hullPoints;
    CDynamicArray<RHXu32> hullFeatureOffsets;
    CDynamicArray<RHXu32> hullSurfaces;
    CDynamicArray<RHXu16> hullPlanes;
    CDynamicArray<RHXu16> polyPlanes;
    CDynamicArray<RHXu32> polyPoints;
    CDynamicArray<RHXu8> polyStrings;
    GridCell hullGrid[kHullGridCells]{};
    // The counter of hull searches (0 before the first).
    RHXu16 hullSearchTag = 0;
    CDynamicArray<RHXu16> hullGridIndices;
    RHXu32 hullGridWord = 0;
    CDynamicArray<Hull> extraHulls;
    CDynamicArray<RHXu8> extraHullFeatureStrings;
    CDynamicArray<RHXu32> extraHullPoints;
    CDynamicArray<RHXu16> extraHullPlanes;
    CDynamicArray<RHXu32> extraHullFeatureOffsets;
    CDynamicArray<RHXu32> extraHullSurfaces;
    CDynamicArray<RHXu16> extraPolyPlanes;
    CDynamicArray<RHXu32> extraPolyPoints;
    CDynamicArray<RHXu8> extraPolyStrings;
    CDynamicArray<BareSurface> extraSurfaces;
    CDynamicArray<CPoint3F> extraPoints;
    CDynamicArray<CPlaneF> extraPlanes;
    CDynamicArray<RHXu32> extraWindings;
    CDynamicArray<WindingRange> extraWindingRanges;
    CDynamicArray<InteriorStaticMesh*> staticMeshes;
    // Per surface: -1 for the outside zone or no zone, z - 1 for inside zone z.
    CDynamicArray<RHXi32> surfaceZones;

    // ---- Preparation for drawing (IndoorManager_Materials.cpp) ----
    // Material names that mark tool faces: they never get a texture.
    static bool isSpecialMaterial(const char* name);
    // Loads the level's textures from the directory of its file once, registers its lightmap set
    // with gInteriorLightmaps, looks up environment maps and measures the texel density. True.
    bool prepForRendering(const char* directory);
    void computeTexelDensity();
    // The colour under each winding point in the instance slot's normal (and, with alarm state,
    // alarm) lightmaps, four bytes r, g, b, 255 per windings entry; white where the lightmap keeps
    // no bitmap.
    void computeVertexColors(RHXi32 lightmapSlot, CDynamicArray<RHXu32>& normal, CDynamicArray<RHXu32>& alarm) const;
    // The name of a light (from lightNames), empty when its offset is outside them.
    const char* getLightName(RHXu32 light) const;

    bool materialsLoaded = false;
    CTextureRef* whiteTexture = nullptr;
    CTextureRef* whiteRGBTexture = nullptr;
    CTextureRef* lightFalloffTexture = nullptr;
    CDynamicArray<CTextureRef*> envMaps;
    CDynamicArray<RHXf32> envMapAlphas;
    RHXu32 envMapCount = 0;
    RHXf32 texelDensity = 0.0f;
    // The position of the level's set in gInteriorLightmaps, -1 before registration.
    RHXi32 lightmapSet = -1;

  private:
    bool castNode(RHXu16 child, const CPoint3F& start, const CPoint3F& end, RHXu16 lastPlane, RHXu32 depth,
                  CRayInfo& info) const;
    void advanceHullSearchTag();

    bool readBody(CStream& stream);
    void sizeMissingLightmaps(const std::vector<bool>& undecoded);
};
