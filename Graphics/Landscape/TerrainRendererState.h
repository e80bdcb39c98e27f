// The terrain renderer's module state and the calls its walk and mesh share (inside the library).
#pragma once

#include <memory>
#include <vector>

#include "Graphics/Landscape/TerrainRenderer.h"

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
    TerrainTextureEntry* entries = nullptr;
    TerrainTextureEntry* lastEntry = nullptr;
    TerrainTextureEntry* currentEntry = nullptr;
    TerrainLitTriangle* litTriangles = nullptr;

    // The batch.
    TerrainVertex vertices[TerrainRenderer::kVertexCapacity + 64];
    RHXu32 vertexCount = 0;
    RHXu16 indices[TerrainRenderer::kIndexCapacity];
    RHXu32 indexCount = 0;
    RHXi32 batch = 0;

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
// The patch of a level-2 node (or, in map mode, of a level-6 node, edges null).
void TerrainAddPatch(RHXi32 x, RHXi32 y, TerrainEdge* top, TerrainEdge* right, TerrainEdge* bottom,
                     TerrainEdge* left, RHXf32 distance, RHXu32 lightMask, bool farFlag, bool detail, bool bump);
