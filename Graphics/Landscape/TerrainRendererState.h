// The terrain renderer's module state and the calls its walk and mesh share (inside the library).
#pragma once

#include <memory>
#include <vector>

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/GraphicImage.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"

class CLightInfo;

struct TerrainRendererState
{
    static constexpr RHXu32 kChunkSize = 64u * 1024u;

    // Preferences.
    RHXi32 dynamicTextureCount = 0;
    RHXi32 staticTextureCount = 0;
    RHXf32 screenSize = 45.0f;
    RHXf32 farDistance = 500.0f;
    RHXi32 texDetail = 0;
    bool enableDetails = true;
    bool enableEmbossBumps = true;
    bool dynamicLights = true;
    RHXf32 screenError = 4.0f;
    RHXi32 textureCacheSize = 220;
    bool mapMode = false;

    // The frame.
    bool inFrame = false;
    const CTerrainFile* file = nullptr;
    TerrainFrameSetup setup;
    RHXi32 squareSize = 8;
    RHXf32 errorScale = 0.01f;
    RHXu32 lightCount = 0;
    RHXi32 originX = 0, originY = 0;         // squares of the first copy
    RHXi32 copyOffsetX = 0, copyOffsetY = 0; // squares of the current copy from the first
    RHXf32 copyOriginX = 0.0f, copyOriginY = 0.0f;
    RHXi32 copies = 0;
    TerrainTextureEntry* currentEntry = nullptr;
    TerrainLitTriangle* litTriangles = nullptr;
    // Alternates already drawn: the lit triangles refer to them until the frame ends.
    TerrainTextureEntry* spentAlternates = nullptr;

    // The batch.
    // The batch's vertices: the scratch array, or the locked memory of the block's GL vertex
    // buffer while the frame draws through it (vertexBuffer not -1).
    TerrainVertex vertexStore[TerrainRenderer::kVertexCapacity + 64];
    TerrainVertex* vertices = vertexStore;
    RHXi32 vertexBuffer = -1;
    RHXu32 vertexCount = 0;
    RHXu16 indices[TerrainRenderer::kIndexCapacity];
    RHXu32 indexCount = 0;
    RHXi32 batch = 0;
    RHXu8 bumpColors[(TerrainRenderer::kVertexCapacity + 64) * 4];

    // The frame's light table (collectLights).
    TerrainLight lightTable[TerrainRenderer::kMaxLights];
    CPoint3F lightColors[TerrainRenderer::kMaxLights];
    // The registered lights the table is chosen from, refilled for every block in the same storage.
    CDynamicArray<CLightInfo*> registeredLights;

    // The texture cache: slot grids of levels 2..6, the frame list and the two kept lists (each
    // between a head and a tail sentinel), the spare textures and the work bitmap.
    static constexpr RHXu32 kFreeTexturesMade = 32;
    TerrainTextureEntry** slots[7] = {};
    TerrainTextureEntry frameHead, frameTail;
    TerrainTextureEntry keptHead, keptTail;
    TerrainTextureEntry keptSixHead, keptSixTail;
    bool listsLinked = false;
    std::vector<CTextureRef> freeTextures;
    bool freeTexturesMade = false;
    std::unique_ptr<CGraphicImage> workBitmap;
    CTerrainObject* block = nullptr;
    bool modulate2x = false;
    bool previousModulate2x = false;

    // Frame memory: chunks of the scratch block, or of the heap when it has no room.
    RHXu32 scratchMark = 0;
    RHXu8* arena = nullptr;
    RHXu32 arenaSize = 0, arenaUsed = 0;
    std::vector<std::unique_ptr<RHXu8[]>> heapChunks;
};

extern TerrainRendererState gTerrain;

// Zero-filled memory that lives until the frame ends.
void* TerrainFrameAlloc(RHXu32 size);
TerrainPoint* TerrainNewPoint(RHXf32 x, RHXf32 y, RHXf32 z);
TerrainPoint* TerrainNewGridPoint(RHXi32 x, RHXi32 y);
TerrainEdge* TerrainAllocEdges(RHXu32 count);
void TerrainSplitEdge(TerrainEdge* edge, RHXi32 x, RHXi32 y, bool patchLevel);
// Makes the node's cache entry (or an alternate for another copy) the current one.
void TerrainAssignTexture(RHXi32 x, RHXi32 y, RHXi32 level);
// Puts the entries the frame chose but did not draw into their kept lists, drops the alternates
// and empties the patch lists.
void TerrainEndFrameEntries();
// Blends and uploads the entry's texture from the frame's block.
void TerrainBlendTexture(TerrainTextureEntry* entry);
// The patch of a level-2 node (or, in map mode, of a level-6 node, edges null).
void TerrainAddPatch(RHXi32 x, RHXi32 y, TerrainEdge* top, TerrainEdge* right, TerrainEdge* bottom,
                     TerrainEdge* left, RHXf32 distance, RHXu32 lightMask, bool farFlag, bool detail, bool bump);
