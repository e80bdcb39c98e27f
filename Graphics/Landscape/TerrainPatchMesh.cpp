// The terrain renderer's patch mesh: points and edges of the walk, patch levels and morph, edge
// subdivision once per frame, the patch primitives, far clipping, the map-mode grid and the lit
// triangles of the dynamic-light pass.
#include <cmath>
#include <cstring>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/TerrainFile.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Graphics/Landscape/TerrainRenderer.h"
#include "Graphics/Landscape/TerrainRendererState.h"

namespace
{

RHXf32 Height(RHXi32 wx, RHXi32 wy) { return RHXf32(gTerrain.file->getHeight(wx, wy)) / 32.0f; }

// Distance and fog of a vertex from its position.
void Finish(TerrainVertex& v)
{
    const CPoint3F& c = gTerrain.setup.camera;
    const RHXf32 dx = v.x - c.x, dy = v.y - c.y, dz = v.z - c.z;
    v.t = std::sqrt(dx * dx + dy * dy + dz * dz);
    v.fogS = (gTerrain.setup.fogDistance - v.t) * gTerrain.setup.fogScale;
    v.fogT = (v.z - gTerrain.setup.fogBase) * gTerrain.setup.fogHeightScale;
}

TerrainVertex MakeVertex(RHXf32 x, RHXf32 y, RHXf32 z)
{
    TerrainVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    Finish(v);
    return v;
}

RHXu32 AppendVertex(const TerrainVertex& v)
{
    gTerrain.vertices[gTerrain.vertexCount] = v;
    return gTerrain.vertexCount++;
}

RHXu32 AddPointVertex(TerrainPoint* point)
{
    if (point->batch == gTerrain.batch)
        return RHXu32(point->vertexIndex);
    point->vertexIndex = RHXi32(AppendVertex(point->vertex));
    point->batch = gTerrain.batch;
    return RHXu32(point->vertexIndex);
}

RHXu32 AddVertex(RHXi32 wx, RHXi32 wy)
{
    const RHXf32 S = RHXf32(gTerrain.squareSize);
    return AppendVertex(MakeVertex(RHXf32(wx) * S, RHXf32(wy) * S, Height(wx, wy)));
}

RHXu32 AddMorphedVertex(RHXu32 i, RHXu32 j, RHXi32 wx, RHXi32 wy, RHXf32 m)
{
    const RHXf32 S = RHXf32(gTerrain.squareSize);
    const RHXf32 h = Height(wx, wy);
    const RHXf32 z = h + ((gTerrain.vertices[i].z + gTerrain.vertices[j].z) / 2.0f - h) * m;
    return AppendVertex(MakeVertex(RHXf32(wx) * S, RHXf32(wy) * S, z));
}

void AddEdgeVertices(TerrainPatchEdge* edge)
{
    edge->firstVertex = RHXi32(gTerrain.vertexCount);
    if (edge->state == 1)
        AppendVertex(edge->inner[1]);
    else if (edge->state == 3)
    {
        AppendVertex(edge->inner[0]);
        AppendVertex(edge->inner[1]);
        AppendVertex(edge->inner[2]);
    }
    edge->batch = gTerrain.batch;
}

// Moves the vertex's z and fog towards those of the mean of a and b by h (distance recomputed).
TerrainVertex Between(const TerrainVertex& a, const TerrainVertex& b)
{
    TerrainVertex v{};
    v.x = (a.x + b.x) / 2.0f;
    v.y = (a.y + b.y) / 2.0f;
    v.z = (a.z + b.z) / 2.0f;
    Finish(v);
    v.fogS = (a.fogS + b.fogS) / 2.0f;
    v.fogT = (a.fogT + b.fogT) / 2.0f;
    return v;
}

// A sampled inner vertex at (x, y) with height z, moved towards the straight line between a and b
// by h.
TerrainVertex Sampled(RHXf32 x, RHXf32 y, RHXf32 z, const TerrainVertex& a, const TerrainVertex& b, RHXf32 h)
{
    const RHXf32 meanZ = (a.z + b.z) / 2.0f;
    TerrainVertex v{};
    v.x = x;
    v.y = y;
    v.z = z + (meanZ - z) * h;
    Finish(v);
    if (h != 0.0f)
    {
        v.fogS += ((a.fogS + b.fogS) / 2.0f - v.fogS) * h;
        v.fogT += ((a.fogT + b.fogT) / 2.0f - v.fogT) * h;
    }
    return v;
}

void SubdivideEdge(TerrainPatchEdge* edge, RHXi32 a, RHXi32 b, RHXi32 c, RHXi32 d)
{
    const TerrainPatch* p1 = edge->firstSide;
    const TerrainPatch* p2 = edge->secondSide;
    if (p1 == nullptr)
        p1 = p2;
    if (p2 == nullptr)
        p2 = p1;
    RHXi32 f, g;
    RHXf32 h;
    if (p1->level == p2->level)
    {
        f = g = p1->level;
        h = p1->morph > p2->morph ? p1->morph : p2->morph;
    }
    else
    {
        const TerrainPatch* coarse = p1->level > p2->level ? p1 : p2;
        f = p1->level < p2->level ? p1->level : p2->level;
        g = coarse->level;
        h = coarse->morph;
    }
    if (f == 2)
    {
        edge->state = 0;
        return;
    }
    const TerrainVertex& e1 = edge->first->vertex;
    const TerrainVertex& e2 = edge->second->vertex;
    const RHXf32 mx = (e1.x + e2.x) / 2.0f, my = (e1.y + e2.y) / 2.0f;
    if (g == 2)
        edge->inner[1] = Between(e1, e2);
    else
        edge->inner[1] = Sampled(mx, my, Height(a + 2 * c, b + 2 * d), e1, e2, g == 1 ? h : 0.0f);
    if (f >= 0)
    {
        edge->state = 1;
        return;
    }
    edge->state = 3;
    const TerrainVertex& mid = edge->inner[1];
    if (g == -1)
    {
        edge->inner[0] = Sampled((e1.x + mx) / 2.0f, (e1.y + my) / 2.0f, Height(a + c, b + d), e1, mid, h);
        edge->inner[2] =
            Sampled((mx + e2.x) / 2.0f, (my + e2.y) / 2.0f, Height(a + 3 * c, b + 3 * d), mid, e2, h);
    }
    else
    {
        edge->inner[0] = Between(e1, mid);
        edge->inner[2] = Between(mid, e2);
    }
}

// The inner vertices of an edge in the order from its first point (absent ones ~0u).
void EdgeInner(const TerrainPatchEdge* edge, RHXu32 out[3])
{
    out[0] = out[1] = out[2] = ~0u;
    if (edge->state == 1)
        out[1] = RHXu32(edge->firstVertex);
    else if (edge->state == 3)
    {
        out[0] = RHXu32(edge->firstVertex);
        out[1] = out[0] + 1;
        out[2] = out[0] + 2;
    }
}

// Appends a primitive; returns the position of its header.
RHXu32 BeginPrimitive(RHXu16 type)
{
    const RHXu32 at = gTerrain.indexCount;
    gTerrain.indices[at] = type;
    gTerrain.indices[at + 1] = 0;
    gTerrain.indexCount += 2;
    return at;
}

void Put(RHXu32 header, RHXu32 index)
{
    if (index == ~0u)
        return;
    gTerrain.indices[gTerrain.indexCount++] = RHXu16(index);
    ++gTerrain.indices[header + 1];
}

// Closes a fan; clips it when the far flag is set.
void EndFan(RHXu32 header, bool farFlag)
{
    if (!farFlag)
        return;
    RHXu16 type = gTerrain.indices[header];
    RHXu32 count = gTerrain.indices[header + 1];
    const RHXu32 capacity = TerrainRenderer::kIndexCapacity - header - 2;
    TerrainRenderer::clipFan(type, &gTerrain.indices[header + 2], count, capacity);
    if (count == 0)
    {
        gTerrain.indexCount = header;
        return;
    }
    gTerrain.indices[header] = type;
    gTerrain.indices[header + 1] = RHXu16(count);
    gTerrain.indexCount = header + 2 + count;
}

void Fan(RHXu32 centre, const RHXu32* rim, RHXu32 rimCount, bool farFlag)
{
    const RHXu32 header = BeginPrimitive(TerrainRenderer::kFan);
    Put(header, centre);
    for (RHXu32 i = 0; i < rimCount; ++i)
        Put(header, rim[i]);
    EndFan(header, farFlag);
}

// A point at the far distance between vertices a and b.
RHXu32 FarPoint(RHXu32 a, RHXu32 b, RHXf32 far)
{
    const TerrainVertex& va = gTerrain.vertices[a];
    const TerrainVertex& vb = gTerrain.vertices[b];
    const RHXf32 span = vb.t - va.t;
    const RHXf32 t = span != 0.0f ? (far - va.t) / span : 0.0f;
    TerrainVertex v{};
    v.x = va.x + (vb.x - va.x) * t;
    v.y = va.y + (vb.y - va.y) * t;
    v.z = va.z + (vb.z - va.z) * t;
    v.fogS = va.fogS + (vb.fogS - va.fogS) * t;
    v.fogT = va.fogT + (vb.fogT - va.fogT) * t;
    v.t = far;
    return AppendVertex(v);
}

void LightPrimitives(const TerrainPatch* patch, RHXu32 firstIndex)
{
    if (!gTerrain.dynamicLights || patch->lightMask == 0 || gTerrain.setup.lights == nullptr)
        return;
    for (RHXu32 light = 0; light < gTerrain.lightCount; ++light)
    {
        if (!(patch->lightMask & (1u << light)))
            continue;
        const CPoint3F color = gTerrain.setup.lightColors ? gTerrain.setup.lightColors[light] : CPoint3F{1, 1, 1};
        for (RHXu32 at = firstIndex; at < gTerrain.indexCount;)
        {
            const RHXu16 type = gTerrain.indices[at];
            const RHXu32 count = gTerrain.indices[at + 1];
            const RHXu16* idx = &gTerrain.indices[at + 2];
            auto add = [&](RHXu32 a, RHXu32 b, RHXu32 c) {
                auto* tri = static_cast<TerrainLitTriangle*>(TerrainFrameAlloc(sizeof(TerrainLitTriangle)));
                const RHXu32 v[3] = {a, b, c};
                for (RHXu32 i = 0; i < 3; ++i)
                {
                    tri->vertex[i].x = gTerrain.vertices[v[i]].x;
                    tri->vertex[i].y = gTerrain.vertices[v[i]].y;
                    tri->vertex[i].z = gTerrain.vertices[v[i]].z;
                }
                tri->entry = patch->entry;
                tri->next = gTerrain.litTriangles;
                gTerrain.litTriangles = tri;
                TerrainRenderer::lightTriangle(*tri, gTerrain.setup.lights[light], color);
            };
            if (type == TerrainRenderer::kFan)
                for (RHXu32 k = 1; k + 1 < count; ++k)
                    add(idx[0], idx[k], idx[k + 1]);
            else
                for (RHXu32 k = 0; k + 2 < count; k += 3)
                    add(idx[k], idx[k + 1], idx[k + 2]);
            at += 2 + count;
        }
    }
}

} // namespace

// ---- Points and edges of the walk ----

TerrainPoint* TerrainNewPoint(RHXf32 x, RHXf32 y, RHXf32 z)
{
    auto* point = static_cast<TerrainPoint*>(TerrainFrameAlloc(sizeof(TerrainPoint)));
    point->vertex = MakeVertex(x, y, z);
    return point;
}

TerrainPoint* TerrainNewGridPoint(RHXi32 x, RHXi32 y)
{
    const RHXf32 S = RHXf32(gTerrain.squareSize);
    return TerrainNewPoint(RHXf32(x) * S + gTerrain.copyOriginX, RHXf32(y) * S + gTerrain.copyOriginY,
                           RHXf32(gTerrain.file->getHeight(x, y)) / 32.0f);
}

TerrainEdge* TerrainAllocEdges(RHXu32 count)
{
    return static_cast<TerrainEdge*>(TerrainFrameAlloc(sizeof(TerrainEdge) * count));
}

void TerrainSplitEdge(TerrainEdge* edge, RHXi32 x, RHXi32 y, bool)
{
    if (edge->midpoint != nullptr)
        return;
    edge->midpoint = TerrainNewGridPoint(x, y);
    TerrainEdge* halves = TerrainAllocEdges(2);
    halves[0].first = edge->first;
    halves[0].second = edge->midpoint;
    halves[1].first = edge->midpoint;
    halves[1].second = edge->second;
    edge->firstHalf = &halves[0];
    edge->secondHalf = &halves[1];
}

void TerrainRenderer::chooseLevel(RHXf32 d, const RHXu16 errors[3], RHXf32 errorScale, RHXi32& level, RHXf32& morph)
{
    level = -1;
    morph = 0.0f;
    if (!(d >= 1.0f))
        return;
    RHXf32 limit = 1000000.0f;
    for (RHXi32 i = 2; i >= 0; --i)
    {
        RHXf32 m = RHXf32(errors[i]) / 32.0f / errorScale;
        if (!(m <= limit))
            m = limit;
        if (d >= m)
        {
            level = i;
            return;
        }
        if (d > 0.75f * m)
        {
            level = i - 1;
            morph = (d - 0.75f * m) / (0.25f * m);
            return;
        }
        limit = 0.75f * m;
    }
}

void TerrainAddPatch(RHXi32 x, RHXi32 y, TerrainEdge* top, TerrainEdge* right, TerrainEdge* bottom, TerrainEdge* left,
                     RHXf32 distance, RHXu32 lightMask, bool farFlag, bool detail, bool bump)
{
    auto* patch = static_cast<TerrainPatch*>(TerrainFrameAlloc(sizeof(TerrainPatch)));
    patch->x = x;
    patch->y = y;
    patch->wx = x + gTerrain.copyOffsetX + gTerrain.originX;
    patch->wy = y + gTerrain.copyOffsetY + gTerrain.originY;
    patch->entry = gTerrain.currentEntry;
    patch->lightMask = lightMask;
    if (gTerrain.currentEntry != nullptr)
    {
        patch->next = gTerrain.currentEntry->patches;
        gTerrain.currentEntry->patches = patch;
    }
    if (gTerrain.mapMode)
        return;
    patch->top = top;
    patch->right = right;
    patch->bottom = bottom;
    patch->left = left;
    top->secondSide = patch;
    right->firstSide = patch;
    bottom->firstSide = patch;
    left->secondSide = patch;
    const TerrainBlockRecord& record = gTerrain.file->blocks[(CTerrainFile::Wrap(y) >> 2) * 64 + (CTerrainFile::Wrap(x) >> 2)];
    const bool atOrigin = gTerrain.copyOriginX == 0.0f && gTerrain.copyOriginY == 0.0f;
    patch->holeMask = atOrigin ? record.emptyMask : 0;
    patch->farFlag = farFlag;
    patch->detail = detail;
    patch->bump = bump;
    const RHXu16 errors[3] = {record.error0, record.error1, record.error2};
    TerrainRenderer::chooseLevel(distance, errors, gTerrain.errorScale, patch->level, patch->morph);
}

// ---- Emitting ----

namespace
{

void EmitGrid(const TerrainPatch* patch)
{
    RHXu32 rows[17][9];
    for (RHXi32 r = 0; r <= 16; ++r)
    {
        const bool even = (r % 2) == 0;
        for (RHXi32 c = 0; c < (even ? 9 : 8); ++c)
            rows[r][c] = AddVertex(patch->wx + (even ? c * 8 : c * 8 + 4), patch->wy + r * 4);
    }
    for (RHXi32 cy = 0; cy < 8; ++cy)
        for (RHXi32 cx = 0; cx < 8; ++cx)
        {
            const RHXu32 rim[5] = {rows[cy * 2][cx], rows[cy * 2 + 2][cx], rows[cy * 2 + 2][cx + 1],
                                   rows[cy * 2][cx + 1], rows[cy * 2][cx]};
            Fan(rows[cy * 2 + 1][cx], rim, 5, false);
        }
}

void EmitPatch(TerrainPatch* patch)
{
    const RHXi32 wx = patch->wx, wy = patch->wy;
    const RHXu32 firstIndex = gTerrain.indexCount;
    struct
    {
        TerrainPatchEdge* edge;
        RHXi32 a, b, c, d;
    } edges[4] = {{patch->top, wx, wy + 4, 1, 0},
                  {patch->right, wx + 4, wy + 4, 0, -1},
                  {patch->bottom, wx, wy, 1, 0},
                  {patch->left, wx, wy + 4, 0, -1}};
    for (auto& e : edges)
        if (e.edge->batch != gTerrain.batch)
        {
            if (e.edge->batch == 0)
                SubdivideEdge(e.edge, e.a, e.b, e.c, e.d);
            AddEdgeVertices(e.edge);
        }
    const RHXu32 TL = AddPointVertex(patch->top->first), TR = AddPointVertex(patch->top->second);
    const RHXu32 BR = AddPointVertex(patch->bottom->second), BL = AddPointVertex(patch->bottom->first);
    const RHXu32 C = AddVertex(wx + 2, wy + 2);
    RHXu32 T[3], R[3], B[3], L[3];
    EdgeInner(patch->top, T);
    EdgeInner(patch->right, R);
    EdgeInner(patch->bottom, B);
    EdgeInner(patch->left, L);
    const RHXf32 m = patch->morph;
    const bool farFlag = patch->farFlag;
    const RHXi32 holes = patch->holeMask;

    if (patch->level >= 1)
    {
        const RHXu32 rim[17] = {TL, T[0], T[1], T[2], TR, R[0], R[1], R[2], BR, B[2], B[1], B[0], BL, L[2], L[1], L[0], TL};
        Fan(C, rim, 17, farFlag);
    }
    else if (patch->level == 0)
    {
        const RHXu32 qTL = AddMorphedVertex(TL, C, wx + 1, wy + 3, m), qTR = AddMorphedVertex(TR, C, wx + 3, wy + 3, m);
        const RHXu32 qBR = AddMorphedVertex(BR, C, wx + 3, wy + 1, m), qBL = AddMorphedVertex(BL, C, wx + 1, wy + 1, m);
        const RHXu32 rims[4][7] = {{TL, T[0], T[1], C, L[1], L[0], TL},
                                   {TR, R[0], R[1], C, T[1], T[2], TR},
                                   {BR, B[2], B[1], C, R[1], R[2], BR},
                                   {BL, L[2], L[1], C, B[1], B[0], BL}};
        const RHXu32 centres[4] = {qTL, qTR, qBR, qBL};
        const RHXi32 bits[4] = {0x3300, 0xCC00, 0x00CC, 0x0033};
        for (RHXu32 q = 0; q < 4; ++q)
            if ((holes & bits[q]) != bits[q])
                Fan(centres[q], rims[q], 7, farFlag);
    }
    else
    {
        const RHXu32 F = AddMorphedVertex(T[1], C, wx + 2, wy + 3, m), G = AddMorphedVertex(R[1], C, wx + 3, wy + 2, m);
        const RHXu32 H = AddMorphedVertex(B[1], C, wx + 2, wy + 1, m), K = AddMorphedVertex(L[1], C, wx + 1, wy + 2, m);
        const RHXu32 U = AddVertex(wx + 1, wy + 3), V = AddVertex(wx + 3, wy + 3);
        const RHXu32 W = AddVertex(wx + 3, wy + 1), X = AddVertex(wx + 1, wy + 1);
        const RHXu32 rims[4][9] = {{TL, T[0], T[1], F, C, K, L[1], L[0], TL},
                                   {TR, R[0], R[1], G, C, F, T[1], T[2], TR},
                                   {BR, B[2], B[1], H, C, G, R[1], R[2], BR},
                                   {BL, L[2], L[1], K, C, H, B[1], B[0], BL}};
        const RHXu32 centres[4] = {U, V, W, X};
        const RHXi32 bits[4] = {0x3300, 0xCC00, 0x00CC, 0x0033};
        // The square bits of each quadrant's triangle pairs (7, 0), (1, 2), (3, 4), (5, 6).
        const RHXi32 squares[4][4] = {{1 << 12, 1 << 13, 1 << 9, 1 << 8},
                                      {1 << 15, 1 << 11, 1 << 10, 1 << 14},
                                      {1 << 3, 1 << 2, 1 << 6, 1 << 7},
                                      {1 << 0, 1 << 4, 1 << 5, 1 << 1}};
        for (RHXu32 q = 0; q < 4; ++q)
        {
            const RHXi32 quadrantHoles = holes & bits[q];
            if (quadrantHoles == bits[q])
                continue;
            if (quadrantHoles == 0)
            {
                Fan(centres[q], rims[q], 9, farFlag);
                continue;
            }
            const RHXu32 header = BeginPrimitive(TerrainRenderer::kTriangles);
            const RHXu32* rim = rims[q];
            const RHXu32 pairs[4][2] = {{7, 0}, {1, 2}, {3, 4}, {5, 6}};
            for (RHXu32 s = 0; s < 4; ++s)
            {
                if (holes & squares[q][s])
                    continue;
                for (RHXu32 tri : pairs[s])
                {
                    Put(header, centres[q]);
                    Put(header, rim[tri]);
                    Put(header, rim[tri + 1]);
                }
            }
        }
    }
    LightPrimitives(patch, firstIndex);
}

// A new batch: its number, empty arrays, and with the GL vertex buffer its memory locked for
// the vertices (a buffer the driver does not lock leaves the scratch array for the frame).
void StartBatch()
{
    ++gTerrain.batch;
    gTerrain.vertexCount = gTerrain.indexCount = 0;
    gTerrain.vertices = gTerrain.vertexStore;
    if (gTerrain.vertexBuffer == -1)
        return;
    void* memory = GLActiveTable.glLockVertexBufferEXT(gTerrain.vertexBuffer, GLsizei(TerrainRenderer::kVertexCapacity));
    if (memory != nullptr)
        gTerrain.vertices = static_cast<TerrainVertex*>(memory);
    else
        gTerrain.vertexBuffer = -1;
}

} // namespace

void TerrainRenderer::emitFrame(const std::function<void(const TerrainBatch&)>& sink)
{
    if (!gTerrain.inFrame)
        return;
    while (gTerrain.frameHead.next != &gTerrain.frameTail)
    {
        TerrainTextureEntry* entry = gTerrain.frameHead.next;
        beginEntry(entry);
        for (TerrainTextureEntry* part = entry; part != nullptr; part = part == entry ? entry->alternates : part->next)
        {
            if (part->patches == nullptr)
                continue;
            StartBatch();
            bool detail = false, bump = false;
            for (TerrainPatch* patch = part->patches; patch != nullptr; patch = patch->next)
            {
                if (gTerrain.mapMode)
                    EmitGrid(patch);
                else
                {
                    detail = detail || (patch->detail && gTerrain.enableDetails);
                    bump = bump || (patch->bump && gTerrain.enableEmbossBumps);
                    EmitPatch(patch);
                }
                if (gTerrain.vertexCount >= kBatchVertices || patch->next == nullptr)
                {
                    sink(TerrainBatch{gTerrain.batch, gTerrain.vertices, gTerrain.vertexCount, gTerrain.indices,
                                      gTerrain.indexCount, entry, detail, part, bump});
                    if (patch->next != nullptr)
                        StartBatch();
                    else
                        gTerrain.vertexCount = gTerrain.indexCount = 0;
                    detail = bump = false;
                }
            }
        }
        entry->patches = nullptr;
        while (TerrainTextureEntry* alternate = entry->alternates)
        {
            entry->alternates = alternate->next;
            alternate->patches = nullptr;
            alternate->next = gTerrain.spentAlternates;
            gTerrain.spentAlternates = alternate;
        }
    }
}

// ---- Far clipping ----

void TerrainRenderer::clipFan(RHXu16& type, RHXu16* indices, RHXu32& count, RHXu32 capacity)
{
    const RHXf32 far = gTerrain.farDistance;
    if (count < 3)
    {
        count = 0;
        return;
    }
    auto dist = [](RHXu32 i) { return gTerrain.vertices[i].t; };
    const RHXu32 centre = indices[0];
    RHXu16 rim[64];
    const RHXu32 rimCount = count - 1 < 64 ? count - 1 : 64;
    std::memcpy(rim, indices + 1, rimCount * sizeof(RHXu16));
    RHXu32 out = 0;
    auto put = [&](RHXu32 i) {
        if (out < capacity)
            indices[out++] = RHXu16(i);
    };
    if (dist(centre) <= far)
    {
        put(centre);
        const RHXu32 firstOut = out;
        for (RHXu32 k = 0; k < rimCount; ++k)
        {
            const RHXu32 p = rim[k];
            if (k > 0)
            {
                const RHXu32 q = rim[k - 1];
                if ((dist(q) <= far) != (dist(p) <= far))
                    put(FarPoint(q, p, far));
            }
            if (k + 1 == rimCount && out > firstOut)
            {
                put(indices[firstOut]);
                break;
            }
            put(dist(p) <= far ? p : FarPoint(centre, p, far));
        }
        type = kFan;
        count = out;
        return;
    }
    type = kTriangles;
    for (RHXu32 k = 0; k + 1 < rimCount; ++k)
    {
        const RHXu32 p = rim[k], q = rim[k + 1];
        const bool pin = dist(p) <= far, qin = dist(q) <= far;
        if (pin && qin)
        {
            const RHXu32 op = FarPoint(p, centre, far), oq = FarPoint(q, centre, far);
            put(oq), put(op), put(p);
            put(q), put(oq), put(p);
        }
        else if (pin)
        {
            const RHXu32 e = FarPoint(p, q, far), op = FarPoint(p, centre, far);
            put(p), put(e), put(op);
        }
        else if (qin)
        {
            const RHXu32 e = FarPoint(p, q, far), oq = FarPoint(q, centre, far);
            put(q), put(oq), put(e);
        }
    }
    count = out;
}

// ---- Dynamic lights ----

bool TerrainRenderer::lightTriangle(TerrainLitTriangle& tri, const TerrainLight& light, const CPoint3F& color)
{
    tri.lit = 0;
    const CPoint3F a{tri.vertex[0].x, tri.vertex[0].y, tri.vertex[0].z};
    const CPoint3F b{tri.vertex[1].x, tri.vertex[1].y, tri.vertex[1].z};
    const CPoint3F c{tri.vertex[2].x, tri.vertex[2].y, tri.vertex[2].z};
    auto sub = [](const CPoint3F& p, const CPoint3F& q) { return CPoint3F{p.x - q.x, p.y - q.y, p.z - q.z}; };
    auto cross = [](const CPoint3F& p, const CPoint3F& q) {
        return CPoint3F{p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x};
    };
    auto dot = [](const CPoint3F& p, const CPoint3F& q) { return p.x * q.x + p.y * q.y + p.z * q.z; };
    auto unit = [&](CPoint3F p) {
        const RHXf32 len = std::sqrt(dot(p, p));
        return len > 0.0f ? CPoint3F{p.x / len, p.y / len, p.z / len} : p;
    };
    CPoint3F n = cross(sub(a, b), sub(c, b));
    if (dot(n, n) < 1e-7f)
        return false;
    n = unit(n);
    const RHXf32 t = dot(n, light.position) - dot(n, b);
    if (std::fabs(t) >= light.radius)
        return false;
    tri.lit = 1;
    tri.red = color.x;
    tri.green = color.y;
    tri.blue = color.z;
    tri.intensity = (light.radius - std::fabs(t)) / light.radius;
    const CPoint3F P{light.position.x - n.x * t, light.position.y - n.y * t, light.position.z - n.z * t};
    const RHXf32 r = std::sqrt(light.radius * light.radius - t * t);
    const CPoint3F up{0.0f, 1.0f, 0.0f};
    const CPoint3F u = unit(cross(n, up));
    const CPoint3F w = unit(cross(n, cross(n, up)));
    for (auto& v : tri.vertex)
    {
        const CPoint3F rel{v.x - P.x, v.y - P.y, v.z - P.z};
        v.s = (dot(u, rel) / r + 1.0f) / 2.0f;
        v.t = (dot(w, rel) / r + 1.0f) / 2.0f;
    }
    return true;
}
