// The terrain renderer: one frame of the terrain block as a geomorphing quadtree over the block's
// endless copies. The quadtree walk culls nodes against the view and the far distance, turns the
// leaves of 4 x 4 squares into patches whose level follows a screen-space error with morphing, and
// emits the patches into batches of vertices and primitives. Also the ".ter" loader's
// registration. A module of plain functions and module state; main thread only, not re-entrant.
#pragma once

#include <functional>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Color.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CResourceManager;
class CSceneTraversalState;
class CTerrainFile;
class CTerrainObject;
struct TerrainLight;

// One vertex in the layout handed to GL (stride 44 bytes). While a vertex is being built, t holds
// its distance to the camera; the texture coordinates are computed per pass.
struct TerrainVertex
{
    RHXf32 x, y, z;
    RHXu8 color[4];
    RHXf32 s, t;
    RHXf32 fogS, fogT;
    RHXu8 unused[12];
};
static_assert(sizeof(TerrainVertex) == 44, "the GL vertex layout has a stride of 44 bytes");

// A vertex shared by edges and patches; copied into a batch at most once.
struct TerrainPoint
{
    TerrainVertex vertex;
    RHXi32 vertexIndex;
    RHXi32 batch; // the batch vertexIndex belongs to; 0: none
};

struct TerrainPatch;
struct TerrainTextureEntry;

// An edge of a quadtree node. Top and bottom edges run from left to right, left and right edges
// from top to bottom. Edges made by the splits and inner edges of level-3 nodes are patch edges
// and carry the inner vertices chosen once per frame.
struct TerrainEdge
{
    TerrainPoint* first;
    TerrainPoint* second;
    TerrainPoint* midpoint; // null until split
    TerrainEdge* firstHalf;
    TerrainEdge* secondHalf;
    // Patch edges only.
    RHXi32 batch;       // 0 until subdivided this frame, then the last batch holding its vertices
    RHXi32 firstVertex; // index of its first inner vertex in that batch
    RHXi32 state;       // 0: no inner vertex, 1: midpoint, 3: quarter point, midpoint, quarter point
    TerrainVertex inner[3];
    TerrainPatch* firstSide;  // horizontal: the patch above; vertical: the patch to the left
    TerrainPatch* secondSide; // horizontal: the patch below; vertical: the patch to the right
};
using TerrainPatchEdge = TerrainEdge;

struct TerrainPatch
{
    TerrainPatchEdge *top, *right, *bottom, *left;
    RHXi32 level; // -1 (one-square spacing) .. 2 (the corners only)
    RHXf32 morph;
    RHXi32 wx, wy; // world square of the lower-left square
    RHXi32 x, y;   // block square
    RHXi32 holeMask; // bit r x 4 + c: square (x + c, y + r) empty; only in the copy at the origin
    bool farFlag;
    bool detail, bump;
    RHXu32 lightMask;
    TerrainPatch* next;
    TerrainTextureEntry* entry;
};

// One triangle lit by one light, for the dynamic-light pass.
struct TerrainLitTriangle
{
    RHXf32 red, green, blue, intensity;
    struct
    {
        RHXf32 s, t;
        RHXf32 x, y, z;
    } vertex[3];
    TerrainLitTriangle* next;
    RHXi32 lit;
    TerrainTextureEntry* entry;
};

// One cached blended texture of a node of 2^level x 2^level squares, kept from frame to frame,
// with the patches drawn with it in the current frame. An alternate serves another block copy of
// the same node in one frame: it draws with the texture of the entry heading its chain and lives
// until the frame ends.
struct TerrainTextureEntry
{
    RHXi32 level = 0; // 2..6
    RHXi32 x = 0, y = 0; // world square of the node's first square (for the copy last chosen)
    TerrainPatch* patches = nullptr;
    CTextureRef texture;
    TerrainTextureEntry* next = nullptr;
    TerrainTextureEntry* previous = nullptr;
    TerrainTextureEntry* alternates = nullptr;
    TerrainTextureEntry* head = nullptr; // an alternate: the entry heading its chain
};

// What one frame needs besides the terrain file, in block-local space. renderBlock fills it from
// the GL matrices, the traversal state and the preferences; tests fill it directly.
struct TerrainFrameSetup
{
    CPoint3F camera{0.0f, 0.0f, 0.0f};
    RHXf32 farDistance = 500.0f;
    RHXf32 pixelsPerUnit = 1.0f; // GSurface::projectRadius(1, 1)
    RHXf32 errorScale = 0.01f;
    RHXi32 squareSize = 8;
    CPlaneF planes[4] = {};
    RHXu32 planeCount = 0;
    RHXf32 detailDistance = 0.0f;
    RHXf32 bumpDistance = 0.0f;
    // Fog: s = (fogDistance - distance) x fogScale, t = (z - fogBase) x fogHeightScale.
    RHXf32 fogDistance = 500.0f;
    RHXf32 fogScale = 0.0f;
    RHXf32 fogBase = 0.0f;
    RHXf32 fogHeightScale = 0.0f;
    // The detail texture (GL name, 0: none) and its planes; the traversal state gives the haze
    // that fades the detail out (none without a state).
    RHXu32 detailTexture = 0;
    RHXf32 detailS[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    RHXf32 detailT[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    const CSceneTraversalState* state = nullptr;
    // The emboss pass: the bump texture and the second bump texture (GL names, 0: none), the
    // factor 32 / "bumpScale" of its planes, the offsets u, v of the second draw and whether the
    // display device is "OpenGL" (one draw with a combine on two units instead of two draws).
    RHXu32 bumpTexture = 0;
    RHXu32 bumpTexture2 = 0;
    RHXf32 bumpPlaneScale = 32.0f;
    RHXf32 embossU = 0.0f, embossV = 0.0f;
    bool openGLDevice = false;
    // The modulate-2x light-map path: the GL light-map texture (0: none) is drawn on unit 1 by
    // object-linear texture generation over the blended texture (which is then lit neutrally),
    // the fog moves to unit 2.
    bool modulate2x = false;
    RHXu32 lightMapTexture = 0;
    // The dynamic-light pass's falloff texture (GL name, 0: none).
    RHXu32 falloffTexture = 0;
    // The block's GL vertex buffer (-1: none): with the GL vertex-buffer extension each batch's
    // vertices are written into its locked memory instead of the scratch array.
    RHXi32 vertexBuffer = -1;
    const TerrainLight* lights = nullptr;
    const CPoint3F* lightColors = nullptr;
    RHXu32 lightCount = 0;
};

// A closed batch: its vertices and its primitives (uint16 type, 4 triangles or 6 fan; uint16
// count; count indices).
struct TerrainBatch
{
    RHXi32 number;
    const TerrainVertex* vertices;
    RHXu32 vertexCount;
    const RHXu16* indices;
    RHXu32 indexCount;
    const TerrainTextureEntry* entry; // the entry whose texture the batch is drawn with
    bool detail; // a patch of the batch is near enough for the detail texture
    const TerrainTextureEntry* placed; // the entry or alternate whose level and position give the planes
    bool bump;                         // a patch of the batch is near enough for the emboss pass
};

class TerrainRenderer
{
  public:
    static constexpr RHXu32 kBatchVertices = 100;
    static constexpr RHXu32 kVertexCapacity = 5225;
    static constexpr RHXu32 kIndexCapacity = 16384;
    static constexpr RHXu32 kMaxLights = 32; // the width of a light mask
    static constexpr RHXu32 kMaxStack = 36;
    static constexpr RHXu16 kTriangles = 4;
    static constexpr RHXu16 kFan = 6;

    // Sets the defaults and binds the preferences.
    static void init();
    // Draws the block: the caller has set the projection, the block's model-view matrix and the
    // GL lights. The walk runs in the block's local space.
    static void renderBlock(CTerrainObject* block, CSceneTraversalState* state);
    // The frame values of the block's draw from the GL matrices and the traversal state; false
    // without a block, a terrain file or a state.
    static bool setupFrame(CTerrainObject* block, CSceneTraversalState* state, TerrainFrameSetup& setup);
    // Draws every chosen entry's patches in batches, restores the GL state and ends the frame.
    static void drawFrame();
    // The emboss pass over the current batch: two draws (the bump texture, then the second one
    // shifted by u, v and added), or one draw combining both on two units.
    static void bumpPassBlend(RHXf32 u, RHXf32 v);
    static void bumpPassCombine(RHXf32 u, RHXf32 v, RHXu32 fogTexture);
    // The frame's light table from the lighting host's registered lights: the point lights that
    // may light the outdoor zone, in the block's space, at most kMaxLights. Sets setup's lights,
    // colours and count.
    static void collectLights(CTerrainObject* block, TerrainFrameSetup& setup);
    // The emboss offsets u, v for the sun direction, the block's slope across it and its
    // "bumpOffset"; a height sample on an empty square counts as height 0.
    static void embossOffsets(CTerrainObject* block, const CPoint3F& sun, RHXf32& u, RHXf32& v);
    // Frees what init made and the cached textures.
    static void shutdown();
    // Drops every cached blended texture (after materials or light map changed).
    static void flushCache();
    // Drops the cached textures that touch the block squares x, y .. x + width - 1, y + height - 1
    // grown by one square, whichever block copy they were last drawn for.
    static void invalidateRect(RHXi32 x, RHXi32 y, RHXi32 width, RHXi32 height);
    // The cache, for the draw and for tests: the kept lists (levels 2 to 5, level 6), most recently
    // drawn first, and the spare textures.
    static const TerrainTextureEntry* keptEntries(bool levelSix);
    static RHXu32 keptCount(bool levelSix);
    // The entry after this one in its list; null at the list's end.
    static const TerrainTextureEntry* nextEntry(const TerrainTextureEntry* entry);
    // The block's neutral light map and GL light-map texture are rebuilt when next needed.
    static void resetLightmapTextures(CTerrainObject* block);
    static RHXu32 freeTextureCount();
    // Moves the entry from the frame list to the front of its kept list, counts it and blends its
    // texture when it has none (and the frame has a block to blend from).
    static void beginEntry(TerrainTextureEntry* entry);
    // Evicts the kept entries of levels 2 to 5 beyond "textureCacheSize"; their textures become
    // spare ones.
    static void trimCache();
    // Fills the spare-texture stack with 32 textures made from the work bitmap.
    static void fillFreeTextures();

    // Rewrites the block's 512 x 512 light-map image for one directional light (direction from
    // the light towards the ground) and an ambient colour, with the shadows the terrain casts: the
    // height field is swept along the light's main horizontal direction with a shadow height
    // carried from sample row to sample row, 4 x 4 samples per square, each pixel the mean of
    // 2 x 2 samples. Nothing changes for a direction without a horizontal part or a block without
    // a light-map image. The cached textures keep the old light map until they are flushed.
    static void relightLightmap(CTerrainObject* block, const CColorF& lightColor, const CColorF& ambientColor,
                                const CPoint3F& direction);

    // Map mode (the commander map around its scene render): every node of level 6 is drawn as a
    // fixed grid.
    static void setMapMode(bool on);
    static bool getMapMode();

    // ---- One frame without GL (the core of the block's draw) ----
    // Starts a frame: gives back the previous frame's records and sets the frame values.
    static void beginFrame(const CTerrainFile& file, const TerrainFrameSetup& setup);
    // Covers every block copy within the far distance and walks each (patches per entry).
    static void walkFrame();
    // Emits every patch of the frame into batches handed to the sink in order.
    static void emitFrame(const std::function<void(const TerrainBatch&)>& sink);
    // Gives back the frame's records.
    static void endFrame();
    // The frame's results, valid until endFrame: the entries chosen and not drawn yet, newest
    // first (each with its alternates), and the lit triangles.
    static const TerrainTextureEntry* frameEntries();
    static const TerrainLitTriangle* litTriangles();
    static RHXi32 copyCount(); // block copies the frame covers

    // Box against the clip planes whose bits are set: -1 when outside one, else the straddled ones.
    static RHXi32 testBox(const CPlaneF* planes, const CPoint3F& min, const CPoint3F& max, RHXu32 mask,
                          RHXf32 margin);
    // Level and morph of a patch at distance d with the block record's errors and error scale.
    static void chooseLevel(RHXf32 distance, const RHXu16 errors[3], RHXf32 errorScale, RHXi32& level,
                            RHXf32& morph);
    // Lights the triangle by the light; false (lit 0) when it does not reach it.
    static bool lightTriangle(TerrainLitTriangle& triangle, const TerrainLight& light, const CPoint3F& color);
    // Clips the fan (centre first, the rim closed with its first vertex) at the far distance in
    // place; the result is a fan, a triangle list or nothing (count 0).
    static void clipFan(RHXu16& type, RHXu16* indices, RHXu32& count, RHXu32 capacity);
};

// Registers CTerrainFile's loader for ".ter".
void RegisterTerrainLoader(CResourceManager& manager);
