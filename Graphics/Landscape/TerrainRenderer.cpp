// The terrain renderer: preferences, the frame set-up, the block copies and the quadtree walk.
#include "Graphics/Landscape/TerrainRenderer.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Common/ScratchBlock.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRendererState.h"
#include "Platform/ResourceManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

TerrainRendererState gTerrain;

// ---- Frame memory ----

void* TerrainFrameAlloc(RHXu32 size)
{
    size = (size + 15u) & ~15u;
    if (gTerrain.arenaUsed + size > gTerrain.arenaSize)
    {
        const RHXu32 chunk = size > TerrainRendererState::kChunkSize ? size : TerrainRendererState::kChunkSize;
        void* memory = nullptr;
        if (ScratchGetSize() - ScratchGetMark() >= chunk + 16u)
            memory = ScratchAlloc(chunk + 16u);
        if (memory == nullptr)
        {
            gTerrain.heapChunks.emplace_back(new RHXu8[chunk + 16u]);
            memory = gTerrain.heapChunks.back().get();
        }
        const std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(memory) + 15u) & ~std::uintptr_t(15u);
        gTerrain.arena = reinterpret_cast<RHXu8*>(aligned);
        gTerrain.arenaSize = chunk;
        gTerrain.arenaUsed = 0;
    }
    void* result = gTerrain.arena + gTerrain.arenaUsed;
    gTerrain.arenaUsed += size;
    std::memset(result, 0, size);
    return result;
}

// ---- Preferences ----

void TerrainRenderer::init()
{
    gTerrain.dynamicTextureCount = 0;
    gTerrain.staticTextureCount = 0;
    gTerrain.screenSize = 45.0f;
    gTerrain.farDistance = 500.0f;
    gTerrain.texDetail = 0;
    gTerrain.enableDetails = true;
    gTerrain.enableEmbossBumps = true;
    gTerrain.dynamicLights = true;
    gTerrain.screenError = 4.0f;
    gTerrain.textureCacheSize = 220;
    flushCache();
    gTerrain.workBitmap = std::make_unique<CGraphicImage>(128, 128, true, RGB5551);
    Con::bindVariable("TerrainTex::dynamicTextureCount", TypeS32, &gTerrain.dynamicTextureCount);
    Con::bindVariable("TerrainTex::staticTextureCount", TypeS32, &gTerrain.staticTextureCount);
    Con::bindVariable("screenSize", TypeF32, &gTerrain.screenSize);
    Con::bindVariable("farDistance", TypeF32, &gTerrain.farDistance);
    Con::bindVariable("Config::Terrain::texDetail", TypeS32, &gTerrain.texDetail);
    Con::bindVariable("Config::Terrain::enableDetails", TypeBool, &gTerrain.enableDetails);
    Con::bindVariable("Config::Terrain::enableEmbossBumps", TypeBool, &gTerrain.enableEmbossBumps);
    Con::bindVariable("Config::Terrain::dynamicLights", TypeBool, &gTerrain.dynamicLights);
    Con::bindVariable("Config::Terrain::screenError", TypeF32, &gTerrain.screenError);
    Con::bindVariable("Config::Terrain::textureCacheSize", TypeS32, &gTerrain.textureCacheSize);
}

void TerrainRenderer::shutdown()
{
    endFrame();
    gTerrain.workBitmap.reset();
    flushCache();
}

void TerrainRenderer::setMapMode(bool on) { gTerrain.mapMode = on; }

bool TerrainRenderer::getMapMode() { return gTerrain.mapMode; }

// ---- The frame ----

void TerrainRenderer::beginFrame(const CTerrainFile& file, const TerrainFrameSetup& setup)
{
    endFrame();
    gTerrain.file = &file;
    gTerrain.setup = setup;
    gTerrain.squareSize = setup.squareSize > 0 ? setup.squareSize : 1;
    gTerrain.errorScale = setup.errorScale;
    gTerrain.farDistance = setup.farDistance;
    gTerrain.lightCount = setup.lightCount < kMaxLights ? setup.lightCount : kMaxLights;
    gTerrain.modulate2x = setup.modulate2x;
    gTerrain.scratchMark = ScratchGetMark();
    gTerrain.batch = 0;
    gTerrain.vertexCount = gTerrain.indexCount = 0;
    gTerrain.inFrame = true;
}

void TerrainRenderer::endFrame()
{
    if (!gTerrain.inFrame)
        return;
    TerrainEndFrameEntries();
    gTerrain.litTriangles = nullptr;
    gTerrain.currentEntry = nullptr;
    gTerrain.arena = nullptr;
    gTerrain.arenaSize = gTerrain.arenaUsed = 0;
    gTerrain.heapChunks.clear();
    ScratchSetMark(gTerrain.scratchMark);
    gTerrain.copies = 0;
    gTerrain.inFrame = false;
}

const TerrainTextureEntry* TerrainRenderer::frameEntries()
{
    return gTerrain.frameHead.next != &gTerrain.frameTail ? gTerrain.frameHead.next : nullptr;
}

const TerrainLitTriangle* TerrainRenderer::litTriangles() { return gTerrain.litTriangles; }

RHXi32 TerrainRenderer::copyCount() { return gTerrain.copies; }

RHXi32 TerrainRenderer::testBox(const CPlaneF* planes, const CPoint3F& min, const CPoint3F& max, RHXu32 mask,
                                RHXf32 margin)
{
    RHXi32 result = 0;
    for (RHXu32 i = 0; i < 4; ++i)
    {
        if (!(mask & (1u << i)))
            continue;
        const CPlaneF& plane = planes[i];
        const CPoint3F far{plane.x >= 0.0f ? max.x : min.x, plane.y >= 0.0f ? max.y : min.y,
                           plane.z >= 0.0f ? max.z : min.z};
        const CPoint3F near{plane.x >= 0.0f ? min.x : max.x, plane.y >= 0.0f ? min.y : max.y,
                            plane.z >= 0.0f ? min.z : max.z};
        if (plane.DistToPlane(far) + margin <= 0.0f)
            return -1;
        if (plane.DistToPlane(near) <= 0.0f)
            result |= RHXi32(1u << i);
    }
    return result;
}

namespace
{

struct NodeEntry
{
    RHXu32 clipMask;
    RHXu32 lightMask;
    RHXi32 x, y, level;
    bool textured;
    TerrainEdge *top, *right, *bottom, *left;
};

RHXi32 BitCount(RHXu32 n)
{
    RHXi32 bits = 0;
    while (n != 0)
    {
        ++bits;
        n >>= 1;
    }
    return bits;
}

void WalkBlockCopy(TerrainEdge* top, TerrainEdge* right, TerrainEdge* bottom, TerrainEdge* left)
{
    const CTerrainFile& file = *gTerrain.file;
    const TerrainFrameSetup& setup = gTerrain.setup;
    const RHXf32 S = RHXf32(gTerrain.squareSize);
    const RHXf32 far = gTerrain.farDistance;
    NodeEntry stack[TerrainRenderer::kMaxStack];
    RHXu32 depth = 0;
    RHXu32 planeBits = 0;
    for (RHXu32 i = 0; i < setup.planeCount && i < 4; ++i)
        planeBits |= 1u << i;
    const RHXu32 allLights = gTerrain.lightCount >= 32 ? 0xFFFFFFFFu : (1u << gTerrain.lightCount) - 1u;
    stack[depth++] = NodeEntry{planeBits | 0x80000000u, allLights, 0, 0, 8, false, top, right, bottom, left};
    const bool atOrigin = gTerrain.copyOriginX == 0.0f && gTerrain.copyOriginY == 0.0f;

    while (depth > 0)
    {
        NodeEntry node = stack[--depth];
        const RHXi32 k = node.level;
        const RHXi32 n = 1 << k;
        const RHXf32 s = S * RHXf32(n);
        const TerrainLevelEntry& e = file.levelEntry(RHXu32(k), node.x, node.y);
        CPoint3F boxMin{RHXf32(node.x) * S + gTerrain.copyOriginX, RHXf32(node.y) * S + gTerrain.copyOriginY,
                        RHXf32(e.minHeight) / 32.0f};
        CPoint3F boxMax{boxMin.x + s, boxMin.y + s, RHXf32(e.maxHeight) / 32.0f};
        if ((e.flags & TerrainFlags::kEmpty) && atOrigin)
            continue;
        const CPoint3F& c = setup.camera;
        auto axis = [](RHXf32 p, RHXf32 lo, RHXf32 hi) { return p < lo ? lo - p : p > hi ? p - hi : 0.0f; };
        const RHXf32 dx = axis(c.x, boxMin.x, boxMax.x), dy = axis(c.y, boxMin.y, boxMax.y),
                     dz = axis(c.z, boxMin.z, boxMax.z);
        const RHXf32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        RHXu32 mask = node.clipMask;
        if (mask != 0)
        {
            RHXu32 newMask = mask & ~0x80000000u;
            if (mask & 0x80000000u)
            {
                if (d >= far)
                    continue;
                if (boxMax.z + d - boxMin.z + 2.0f * s > far)
                    newMask |= 0x80000000u;
            }
            const RHXu32 planeMask = mask & 0xFu;
            if (planeMask != 0)
            {
                CPoint3F grownMin = boxMin, grownMax = boxMax;
                grownMin.z -= d * gTerrain.errorScale;
                grownMax.z += d * gTerrain.errorScale;
                const RHXi32 straddled = TerrainRenderer::testBox(setup.planes, grownMin, grownMax, planeMask, S);
                if (straddled == -1)
                    continue;
                newMask = (newMask & ~0xFu) | RHXu32(straddled);
            }
            mask = newMask;
        }

        if (!node.textured && k <= 6)
        {
            bool choose = gTerrain.mapMode || k <= gTerrain.texDetail + 2;
            if (!choose && d > 0.001f)
            {
                const RHXi32 sInt = RHXi32(s);
                const RHXf32 p = gTerrain.setup.pixelsPerUnit * s / (d + RHXf32(sInt / 2));
                const RHXi32 pixels = RHXi32(RHXf32(RHXi32(p)) * 0.75f);
                choose = BitCount(RHXu32(pixels < 0 ? 0 : pixels)) <= 7;
            }
            if (choose)
            {
                TerrainAssignTexture(node.x, node.y, k);
                node.textured = true;
                if (gTerrain.mapMode)
                {
                    TerrainAddPatch(node.x, node.y, nullptr, nullptr, nullptr, nullptr, 0.0f, 0, false, false, false);
                    continue;
                }
            }
        }

        RHXu32 lightMask = node.lightMask;
        if (lightMask != 0)
            lightMask = terrainLightMask(e, RHXu32(k), node.x, node.y, lightMask, S,
                                         CPoint2F{gTerrain.copyOriginX, gTerrain.copyOriginY}, setup.lights);

        if (k == 2)
        {
            const bool detail = gTerrain.enableDetails && d < setup.detailDistance;
            const bool bump = gTerrain.enableEmbossBumps && d < setup.bumpDistance;
            TerrainAddPatch(node.x, node.y, node.top, node.right, node.bottom, node.left, d, lightMask,
                            (mask & 0x80000000u) != 0, detail, bump);
            continue;
        }

        const RHXi32 h = n / 2;
        const bool patchLevel = k == 3;
        TerrainSplitEdge(node.top, node.x + h, node.y + n, patchLevel);
        TerrainSplitEdge(node.right, node.x + n, node.y + h, patchLevel);
        TerrainSplitEdge(node.bottom, node.x + h, node.y, patchLevel);
        TerrainSplitEdge(node.left, node.x, node.y + h, patchLevel);
        TerrainPoint* centre = TerrainNewGridPoint(node.x + h, node.y + h);
        TerrainEdge* inner = TerrainAllocEdges(4);
        inner[0].first = node.top->midpoint;
        inner[0].second = centre;
        inner[1].first = centre;
        inner[1].second = node.right->midpoint;
        inner[2].first = centre;
        inner[2].second = node.bottom->midpoint;
        inner[3].first = node.left->midpoint;
        inner[3].second = centre;
        const RHXi32 child = k - 1;
        // Pushed so that they are taken bottom-left, bottom-right, top-left, top-right.
        stack[depth++] = NodeEntry{mask, lightMask, node.x + h, node.y + h, child, node.textured,
                                   node.top->secondHalf, node.right->firstHalf, &inner[1], &inner[0]};
        stack[depth++] = NodeEntry{mask, lightMask, node.x, node.y + h, child, node.textured,
                                   node.top->firstHalf, &inner[0], &inner[3], node.left->firstHalf};
        stack[depth++] = NodeEntry{mask, lightMask, node.x + h, node.y, child, node.textured,
                                   &inner[1], node.right->secondHalf, node.bottom->secondHalf, &inner[2]};
        stack[depth++] = NodeEntry{mask, lightMask, node.x, node.y, child, node.textured,
                                   &inner[3], &inner[2], node.bottom->firstHalf, node.left->secondHalf};
    }
}

TerrainEdge* MakeEdge(TerrainPoint* first, TerrainPoint* second)
{
    TerrainEdge* edge = TerrainAllocEdges(1);
    edge->first = first;
    edge->second = second;
    return edge;
}

} // namespace

void TerrainRenderer::walkFrame()
{
    if (!gTerrain.inFrame)
        return;
    const RHXf32 S = RHXf32(gTerrain.squareSize);
    const RHXf32 B = S * 256.0f;
    const CPoint3F& c = gTerrain.setup.camera;
    RHXf32 far = gTerrain.setup.farDistance;
    // A far distance that is not a number counts as none; a huge or infinite one is bounded so
    // that the copies stay few enough to walk (16 copies each way).
    if (!(far > 0.0f))
        return;
    constexpr RHXf32 kMaxCopiesPerSide = 16.0f;
    if (far > B * kMaxCopiesPerSide / 2.0f)
        far = B * kMaxCopiesPerSide / 2.0f;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || std::fabs(c.x) > 1e9f ||
        std::fabs(c.y) > 1e9f)
        return;
    gTerrain.farDistance = far;
    const RHXi32 x0 = RHXi32(std::floor((c.x - far) / B)), x1 = RHXi32(std::ceil((c.x + far) / B));
    const RHXi32 y0 = RHXi32(std::floor((c.y - far) / B)), y1 = RHXi32(std::ceil((c.y + far) / B));
    const RHXi32 nx = x1 - x0, ny = y1 - y0;
    if (nx <= 0 || ny <= 0)
        return;
    gTerrain.copies = nx * ny;
    const RHXf32 z0 = RHXf32(gTerrain.file->getHeight(0, 0)) / 32.0f;
    gTerrain.originX = x0 * 256;
    gTerrain.originY = y0 * 256;

    auto** bottoms = static_cast<TerrainEdge**>(TerrainFrameAlloc(sizeof(TerrainEdge*) * RHXu32(nx)));
    TerrainPoint* previous = TerrainNewPoint(RHXf32(x0) * B, RHXf32(y0) * B, z0);
    for (RHXi32 j = 0; j < nx; ++j)
    {
        TerrainPoint* next = TerrainNewPoint(RHXf32(x0 + j + 1) * B, RHXf32(y0) * B, z0);
        bottoms[j] = MakeEdge(previous, next);
        previous = next;
    }
    for (RHXi32 r = 0; r < ny; ++r)
    {
        const RHXf32 topY = RHXf32(y0 + r + 1) * B;
        TerrainEdge* left = MakeEdge(TerrainNewPoint(RHXf32(x0) * B, topY, z0), bottoms[0]->first);
        for (RHXi32 j = 0; j < nx; ++j)
        {
            TerrainEdge* right = MakeEdge(TerrainNewPoint(RHXf32(x0 + j + 1) * B, topY, z0), bottoms[j]->second);
            TerrainEdge* top = MakeEdge(left->first, right->first);
            gTerrain.copyOffsetX = j * 256;
            gTerrain.copyOffsetY = r * 256;
            gTerrain.copyOriginX = RHXf32(x0 + j) * B;
            gTerrain.copyOriginY = RHXf32(y0 + r) * B;
            WalkBlockCopy(top, right, bottoms[j], left);
            bottoms[j] = top;
            left = right;
        }
    }
}

void RegisterTerrainLoader(CResourceManager& manager)
{
    manager.RegisterExtension(".ter", &CreateTerrainFile);
}
