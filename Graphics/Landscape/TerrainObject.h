// CTerrainObject: the terrain block of a mission: its terrain file, height and normal queries,
// material blend set, light map and textures, and its ghost update.
#pragma once

#include <memory>
#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Platform/ResourceManager.h"

class CGraphicImage;
class CTerrainBlender;

// The one world object that holds a terrain file. It places itself at (-128 s, -128 s, 0) for the
// square size s, so terrain-local coordinates are world coordinates minus that position and
// square (x, y) spans local x from x s to (x + 1) s; every local point is valid (the grid wraps).
// Main thread only.
//
// Persistent fields (the renderable object's, without "position"): "detailTexture",
// "terrainFile", "bumpTexture" (filenames), "squareSize" (int, 8), "emptySquares" (intList of
// runs start + (length << 16)), "bumpScale" (float, 1), "bumpOffset" (float, 0.01),
// "zeroBumpScale" (int, 8).
//
// Ghost update (server to client), written by PackUpdate and read by UnpackUpdate:
//   flag                      mask bit 0 (kInitialMask): the initial part follows
//     file CRC                32 bits
//     "terrainFile"           CPacketStream::WriteString, at most 255 characters
//     "detailTexture"         string
//     "bumpTexture"           string
//     "bumpScale"             32-bit float, raw bits
//     "bumpOffset"            32-bit float, raw bits
//     "zeroBumpScale"         32 bits
//     "squareSize"            32 bits
//     run count n, n runs     32 bits each
//   when the initial flag is clear:
//   flag                      mask bit 2 (kEmptiesMask): the runs follow
//     run count n, n runs     32 bits each
class CTerrainObject : public CRenderableObject
{
  public:
    static constexpr RHXu32 kInitialMask = 0x1;
    static constexpr RHXu32 kEmptiesMask = 0x4;
    static constexpr RHXu32 kTypeBits =
        TypeMasks::StaticObject | TypeMasks::TerrainObject | TypeMasks::StaticRenderedObject;
    static constexpr RHXi32 kDefaultSquareSize = 8;
    static constexpr RHXu32 kMaxRuns = 100;           // runs kept by packEmptySquares
    static constexpr RHXu32 kMaxReceivedRuns = 65536; // one run per square at the most
    static constexpr RHXi32 kMaxStringLength = 255;
    static constexpr RHXu32 kLightMapSize = 512;
    // The light map's first texels: each colour field 15 of 31 with bit 0 set, which the blender
    // (or a modulate 2x) doubles to about the material's own colour.
    static constexpr RHXu16 kNeutralLight = 0x7BDF;
    static constexpr RHXf32 kSteepNormalZ = 0.766f;
    // A ray cast walks at most this many repetitions of the terrain (a segment of that many tiles
    // is billions of units long); a longer segment, or one starting more than 2^40 repetitions
    // out, reports no hit.
    static constexpr RHXu32 kMaxRayTiles = 1u << 20;
    static constexpr const char* kFalloffTexture = "Data/Texture/Terrain/Detail/lightFalloffMono";

    CTerrainObject();
    ~CTerrainObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTerrainObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    // Loads the file (CRC forced), checks a ghost's CRC, resolves the material properties, makes
    // the block global, loads the textures and light map on the client, joins the database and
    // scene, and builds the flags. False, with the connection's error text on a ghost, when the
    // file is missing or differs from the server's.
    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A bad update (stream error, a square size of 0 or less, a run count beyond what the stream
    // holds, a path that is not a relative resource path) changes nothing and sets a net error.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    void ApplyTransform(const CMatrixF& matrix) override;
    // One terrain image per traversal state and key; drawn by the terrain renderer.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // ---- Queries (terrain-local points) ----
    // False over an empty square.
    bool getHeight(RHXf32 x, RHXf32 y, RHXf32* height) const;
    bool getNormal(RHXf32 x, RHXf32 y, CPoint3F* normal, bool normalise) const;
    bool getHeightAndNormal(RHXf32 x, RHXf32 y, CPoint3F* normal, RHXf32* height, bool normalise) const;
    // Takes a world point (the block's position is subtracted here): the material property index
    // of the material that dominates the nearest vertex; -1 without a material property map.
    RHXi32 getMaterialProperty(const CPoint3F& worldPoint) const;
    // The 36 alpha values of the vertex at square (x, y)'s corner, 0 for slots without a map.
    void GetMaterialWeights(RHXi32 x, RHXi32 y, RHXu8* weights) const;

    // ---- Collision and rays (the terrain repeats every 256 squares in x and y) ----
    // The squares under a box: x from floor(minX / s) to ceil(maxX / s) - 1 (y likewise), with the
    // box's height band in height units; a square is left out when it lies outside the band or is
    // a hole of the central area (0..255; the repetitions have no holes).
    struct SquareQuery
    {
        RHXi32 x0 = 0, x1 = 0, y0 = 0, y1 = 0; // squares x0..x1 - 1, y0..y1 - 1
        RHXu16 minBand = 0, maxBand = 0;
    };
    // False when the box (local) selects nothing: a NaN or inverted box, one under the terrain
    // (maxZ below -0.5) or above its highest point, or one whose squares do not fit in 32 bits.
    bool BeginSquareQuery(const CBox3F& localBox, SquareQuery* query) const;
    bool IsSquareSelected(const SquareQuery& query, RHXi32 x, RHXi32 y) const;
    // One CTerrainConvex for each square under the box (world space) that the query convex does
    // not hold yet, or two for a valley square; each joins the block's convex list and the query
    // convex's working list.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;
    // Two triangles per square under the box (world space), each corner added once; true when a
    // square was added.
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F& box, const CPoint4F& sphere) override;
    // The plane tree of the squares under the box (world space), its nodes (CPolytopeNode, planes in
    // world space) allocated from the CChunkAllocator passed as list; null when no square is
    // selected. The reserved argument (the query sphere) is not used.
    void* QueryTerrainSquares(void* list, const CBox3F& box, void* reserved) override;
    // The first point where the segment (local) meets the surface: the record gets the block, t,
    // the unit normal of the triangle hit and, as material, the material property index of the hit
    // square's material (-1 as an unsigned value without a property). The point is not touched.
    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override;
    bool CastRayBox(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override;

    // ---- The file ----
    // A new handle to the block's file (one more reference).
    CResourceRef getFileRef() const { return m_fileRef; }
    // Replaces the held file and points the views into it.
    void attachFile(const CResourceRef& file);
    CTerrainFile* getFile() const { return m_file; }
    bool saveFile(const char* path);
    // The slot of a material by name (without regard to case), added with a zero alpha map when
    // new; -1 when all 36 slots are named.
    RHXi32 addMaterial(const char* name);
    bool buildMaterialSet();
    // Drops the renderer's cached textures, then builds the set again (after relighting).
    bool rebuildMaterialSet();
    void rebuildBlockRecord(RHXu32 bx, RHXu32 by);
    void rebuildLevels();

    // ---- Empty squares and flags ----
    void updateFlags();
    void packEmptySquares();
    // False, keeping the runs before it, when a run reaches past square 65535.
    bool unpackEmpties();

    // ---- For the renderer and the lighting ----
    const CTerrainBlender* GetBlender() const { return m_blender.get(); }
    CGraphicImage* GetLightMap() const { return m_lightMap.get(); }
    // The modulate-2x path's images: the neutral light map (every texel kNeutralLight) the blender
    // lights with, and the GL light-map texture drawn over the blend on a second unit.
    CGraphicImage* GetNeutralLightMap() const { return m_neutralLightMap.get(); }
    const CTextureRef& GetLightMapTexture() const { return m_lightMapTexture; }
    // Makes both from the light map; the texture's texels have the red and blue fields exchanged,
    // because GL's 5-5-5-1 upload reads red from the top bits.
    void BuildModulate2XLightMaps();
    void ResetModulate2XLightMaps();
    RHXi32 GetSquareSize() const { return m_squareSize; }
    RHXu32 GetFileCrc() const { return m_fileCrc; }
    void SetFileCrc(RHXu32 crc) { m_fileCrc = crc; }
    const CTextureRef& GetDetailTexture() const { return m_detailTextureRef; }
    RHXi32 GetVertexBuffer() const { return m_vertexBuffer; } // -1: none
    const CTextureRef& GetBumpTexture() const { return m_bumpTextureRef; }
    const CTextureRef& GetBumpTexture2() const { return m_bumpTexture2Ref; }
    const CTextureRef& GetFalloffTexture() const { return m_falloffTextureRef; }
    RHXi32 GetMaterialPropertyIndex(RHXu32 slot) const { return slot < 36 ? m_materialProperties[slot] : -1; }
    CDynamicArray<RHXi32>& GetEmptySquares() { return m_emptySquares; }
    RHXf32 GetBumpScale() const { return m_bumpScale; }
    RHXf32 GetBumpOffset() const { return m_bumpOffset; }
    RHXi32 GetZeroBumpScale() const { return m_zeroBumpScale; }
    const char* GetTerrainFileName() const { return m_terrainFileName; }
    const char* GetDetailTextureName() const { return m_detailTextureName; }
    const char* GetBumpTextureName() const { return m_bumpTextureName; }
    // Settings a server block (or a tool) sets before adding.
    void SetTerrainFileName(const char* path);
    void SetTextureNames(const char* detail, const char* bump);
    void SetSquareSize(RHXi32 size) { m_squareSize = size; }
    void SetBumpParameters(RHXf32 scale, RHXf32 offset, RHXi32 zeroScale);
    void onTextureEvent(RHXu32 eventCode);

  private:
    void ResolveMaterialProperties();
    void MakeGlobal();
    void FreeVertexBuffer();
    void AllocateVertexBuffer();
    void ApplyEmptyMasks();

    // Persistent fields.
    const char* m_detailTextureName = nullptr;
    const char* m_terrainFileName = nullptr;
    const char* m_bumpTextureName = nullptr;
    RHXi32 m_squareSize = kDefaultSquareSize;
    CDynamicArray<RHXi32> m_emptySquares;
    RHXf32 m_bumpScale = 1.0f;
    RHXf32 m_bumpOffset = 0.01f;
    RHXi32 m_zeroBumpScale = 8;

    std::unique_ptr<CTerrainBlender> m_blender;
    std::vector<RHXu32> m_squareMaterials;
    std::unique_ptr<CGraphicImage> m_lightMap;
    std::unique_ptr<CGraphicImage> m_neutralLightMap;
    CTextureRef m_lightMapTexture;
    CTerrainFile* m_file = nullptr;
    CTextureRef m_falloffTextureRef;
    CTextureRef m_detailTextureRef;
    CTextureRef m_bumpTextureRef;
    CTextureRef m_bumpTexture2Ref;
    RHXu32 m_textureEventKey = 0;
    bool m_textureEventRegistered = false;
    RHXi32 m_materialProperties[36];
    RHXi32 m_vertexBuffer = -1;
    CResourceRef m_fileRef;
    RHXu32 m_fileCrc = 0;
    // Heads the convexes BuildConvex made; deletes those left when the block goes.
    CConvex m_convexList;
};

// terrainLightMask: the lights of the candidate mask whose sphere reaches the box of the level
// entry k at square (x, y); square size, origin and light table are the renderer's.
struct TerrainLight
{
    CPoint3F position;
    RHXf32 radius;
};
RHXu32 terrainLightMask(const TerrainLevelEntry& entry, RHXu32 k, RHXi32 x, RHXi32 y, RHXu32 candidates,
                        RHXf32 squareSize, const CPoint2F& origin, const TerrainLight* lights);
// The 16-bit light-map texel of a colour, components clamped to 0..1: bit 0 set, red in bits 1-5,
// green 6-10, blue 11-15 (the layout the blender and the mission lighting cache read).
RHXu16 terrainPackColor(RHXf32 r, RHXf32 g, RHXf32 b);
