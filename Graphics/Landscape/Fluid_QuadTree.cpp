// The water surface object, its set-up on the terrain grid, and the per-frame quadtree that builds
// its triangles with a distance-based, geomorphing level of detail into the shared buffers.
#include "Graphics/Landscape/Fluid.h"

#include <algorithm>
#include <cmath>

#include "Platform/Clock.h"

namespace
{
std::vector<FluidVertex> gVertices;
std::vector<RHXu32> gIndices;
RHXu32 gVertexCount = 0;
RHXu32 gIndexCount = 0;
RHXu32 gBase = 0;
RHXi32 gLivingSurfaces = 0;

constexpr RHXf32 kMorphScale = 0.013333334f; // 1 / 75
constexpr RHXf32 kEyeClearance = 0.25f;      // the surface keeps this far from an eye near it
constexpr RHXf32 kLargeValue = 1.0e6f;       // scales and positions beyond this are not meaningful

// The full patch's 32 triangles over its 5 x 5 vertices.
constexpr RHXu8 kFullTriangles[32][3] = {
    {0, 1, 6},    {6, 5, 0},    {2, 7, 6},    {6, 1, 2},    {2, 3, 8},    {8, 7, 2},    {4, 9, 8},    {8, 3, 4},
    {6, 11, 10},  {10, 5, 6},   {6, 7, 12},   {12, 11, 6},  {8, 13, 12},  {12, 7, 8},   {8, 9, 14},   {14, 13, 8},
    {10, 11, 16}, {16, 15, 10}, {12, 17, 16}, {16, 11, 12}, {12, 13, 18}, {18, 17, 12}, {14, 19, 18}, {18, 13, 14},
    {16, 21, 20}, {20, 15, 16}, {16, 17, 22}, {22, 21, 16}, {18, 23, 22}, {22, 17, 18}, {18, 19, 24}, {24, 23, 18}};

// A float cut toward zero, NaN as 0, kept inside +-kLargeValue first.
RHXi32 Trunc(RHXf32 v)
{
    if (!(v == v))
        return 0;
    return RHXi32(std::clamp(v, -kLargeValue, kLargeValue));
}

// Five vertices along an edge: the inner three are drawn toward the straight edge between the ends,
// with weights running from a at the first end to b at the last.
void MorphEdge(FluidVertex* const* p, RHXf32 a, RHXf32 b)
{
    const RHXf32 s = (b - a) * 0.25f;
    for (RHXi32 k = 1; k <= 3; ++k)
    {
        const RHXf32 t = a + RHXf32(k) * s;
        const RHXf32 f = RHXf32(k) * 0.25f;
        FluidVertex& v = *p[k];
        v.z = t * v.z + (1.0f - t) * (p[0]->z + f * (p[4]->z - p[0]->z));
        v.reflectU = t * v.reflectU + (1.0f - t) * (p[0]->reflectU + f * (p[4]->reflectU - p[0]->reflectU));
        v.reflectV = t * v.reflectV + (1.0f - t) * (p[0]->reflectV + f * (p[4]->reflectV - p[0]->reflectV));
    }
}

void MorphToward(FluidVertex& v, const FluidVertex& a, const FluidVertex& b, RHXf32 t)
{
    v.z = t * v.z + (1.0f - t) * (a.z + b.z) * 0.5f;
    v.reflectU = t * v.reflectU + (1.0f - t) * (a.reflectU + b.reflectU) * 0.5f;
    v.reflectV = t * v.reflectV + (1.0f - t) * (a.reflectV + b.reflectV) * 0.5f;
}
} // namespace

struct Fluid::Node
{
    RHXi32 level, x, y;
    RHXf32 x0, y0, x1, y1;
    RHXu32 codes[4];
};

Fluid::Fluid()
{
    m_startTime = RHXf32(GetGameTimeMs()) / 1000.0f;
    ++gLivingSurfaces;
    rebuildMasks();
}

Fluid::~Fluid()
{
    for (CTextureRef& t : m_textures)
        t.release();
    if (--gLivingSurfaces <= 0)
    {
        gLivingSurfaces = 0;
        freeSharedBuffers();
    }
}

void Fluid::setup(RHXf32& x, RHXf32& y, RHXf32& scaleX, RHXf32& scaleY, const Shading& shading, bool tile,
                  RHXu32 terrainSize, RHXu32 squareSize)
{
    (void)tile; // the surface is drawn over the eye's period and its neighbours either way
    m_terrainSize = terrainSize ? terrainSize : 2048;
    m_squareSize = squareSize ? squareSize : 8;
    m_squareShift = 0;
    for (RHXu32 s = m_squareSize - 1; s; s >>= 1)
        ++m_squareShift;

    m_shading = shading;
    m_surfaceZ = shading.surfaceZ;
    m_flowOffsetX = m_flowOffsetY = 0.0f;
    m_shading.envMapIntensity = std::clamp(shading.envMapIntensity, 0.0f, 1.0f);
    if (!(m_shading.envMapIntensity == m_shading.envMapIntensity))
        m_shading.envMapIntensity = 0.0f;
    m_waveAmplitude = shading.waveMagnitude * 0.25f;

    const RHXf32 square = RHXf32(m_squareSize);
    m_originX = std::clamp(Trunc(x / square + 0.5f), 0, kMaxOrigin);
    m_originY = std::clamp(Trunc(y / square + 0.5f), 0, kMaxOrigin);
    RHXi32 w = Trunc(scaleX / square + 0.5f);
    RHXi32 h = Trunc(scaleY / square + 0.5f);
    if (w <= 128 && h <= 128)
    {
        m_smallBlocks = 1;
        w = w < 1 ? 4 : (w + 3) & ~3;
        h = h < 1 ? 4 : (h + 3) & ~3;
        m_blocksX = w / 4;
        m_blocksY = h / 4;
    }
    else
    {
        m_smallBlocks = 0;
        w = w < 1 ? 8 : std::min((w + 7) & ~7, 256);
        h = h < 1 ? 8 : std::min((h + 7) & ~7, 256);
        m_blocksX = w / 8;
        m_blocksY = h / 8;
    }
    m_widthSquares = w;
    m_heightSquares = h;
    // The block coordinates run 0..1 across the scale the owner asked for; a scale that is not a
    // positive size takes the snapped one.
    m_invScaleX = scaleX > 0.0f && std::isfinite(1.0f / scaleX) ? 1.0f / scaleX : 1.0f / (square * RHXf32(w));
    m_invScaleY = scaleY > 0.0f && std::isfinite(1.0f / scaleY) ? 1.0f / scaleY : 1.0f / (square * RHXf32(h));

    const RHXf32 edge = square * (m_smallBlocks ? 4.0f : 8.0f);
    for (RHXi32 i = 0; i < 5; ++i)
        m_steps[i] = edge * RHXf32(i) * 0.25f;

    x = square * RHXf32(m_originX);
    y = square * RHXf32(m_originY);
    scaleX = square * RHXf32(w);
    scaleY = square * RHXf32(h);
    rebuildMasks();
}

void Fluid::setTerrainHeights(const RHXu16* heights)
{
    m_heights = heights;
    rebuildMasks();
}

void Fluid::setTextures(const CTextureRef& surface, const CTextureRef& envOver, const CTextureRef& envUnder,
                        const CTextureRef& shore, const CTextureRef& depthMask, const CTextureRef& shoreMask,
                        const CTextureRef& specularMask, const CTextureRef& normalMap)
{
    const CTextureRef* in[TextureCount] = {&surface,   &envOver,   &envUnder,     &shore,
                                           &depthMask, &shoreMask, &specularMask, &normalMap};
    for (RHXi32 i = 0; i < TextureCount; ++i)
        m_textures[i] = *in[i];
}

void Fluid::setEyePosition(RHXf32 x, RHXf32 y, RHXf32 z)
{
    m_eyeX = x;
    m_eyeY = y;
    m_eyeZ = z;
}

void Fluid::setPlanes(const CPlaneF* planes)
{
    const RHXf32 margin = m_shading.waveMagnitude * 0.5f;
    for (RHXi32 i = 0; i < 6; ++i)
    {
        m_planes[i] = planes[i];
        m_planes[i].d += margin;
    }
}

void Fluid::setFog(RHXf32 r, RHXf32 g, RHXf32 b)
{
    m_fogColor[0] = r;
    m_fogColor[1] = g;
    m_fogColor[2] = b;
}

RHXf32 Fluid::waveHeight(RHXf32 x, RHXf32 y) const
{
    return (std::sin(y * 0.05f + m_time) + std::sin(x * 0.05f + m_time)) * m_waveAmplitude + m_surfaceZ;
}

RHXf32 Fluid::morphWeight(RHXf32 distance)
{
    if (distance < kMorphNear)
        return 1.0f;
    if (distance > kMorphFar)
        return 0.0f;
    return std::min((kMorphFar - distance) * kMorphScale, 1.0f);
}

// ---- Shared buffers ----

const FluidVertex* Fluid::vertices()
{
    return gVertices.data();
}

RHXu32 Fluid::vertexCount()
{
    return gVertexCount;
}

const RHXu32* Fluid::indices()
{
    return gIndices.data();
}

RHXu32 Fluid::indexCount()
{
    return gIndexCount;
}

RHXi32 Fluid::livingSurfaces()
{
    return gLivingSurfaces;
}

FluidVertex* Fluid::allocVertices(RHXu32 n)
{
    gBase = gVertexCount;
    if (gVertexCount + n > gVertices.size())
        gVertices.resize((gVertexCount + n + kBufferStep - 1) / kBufferStep * kBufferStep);
    gVertexCount += n;
    return gVertices.data() + gBase;
}

void Fluid::addTriangle(RHXu32 a, RHXu32 b, RHXu32 c)
{
    if (gIndexCount + 3 > gIndices.size())
        gIndices.resize((gIndexCount + 3 + kBufferStep - 1) / kBufferStep * kBufferStep);
    gIndices[gIndexCount++] = gBase + a;
    gIndices[gIndexCount++] = gBase + b;
    gIndices[gIndexCount++] = gBase + c;
}

void Fluid::freeSharedBuffers()
{
    std::vector<FluidVertex>().swap(gVertices);
    std::vector<RHXu32>().swap(gIndices);
    gVertexCount = gIndexCount = gBase = 0;
}

// ---- The walk ----

RHXu32 Fluid::outcode(RHXf32 x, RHXf32 y) const
{
    RHXu32 code = 0;
    for (RHXi32 i = 0; i < 6; ++i)
    {
        const CPlaneF& p = m_planes[i];
        if (p.x * x + p.y * y + p.z * m_surfaceZ < -p.d)
            code |= 1u << i;
    }
    return code;
}

RHXf32 Fluid::eyeDistance(RHXf32 x, RHXf32 y) const
{
    const RHXf32 dx = x - m_eyeX, dy = y - m_eyeY;
    return std::sqrt(dx * dx + dy * dy + m_eyeHeightDifference * m_eyeHeightDifference);
}

void Fluid::computeVertex(FluidVertex& v, RHXf32 x, RHXf32 y, RHXf32 d) const
{
    const RHXf32 edge = m_steps[4];
    RHXf32 z = waveHeight(x, y);
    if (d < edge * 0.5f)
    {
        const bool below = m_eyeZ <= m_eyeWaveHeight;
        const RHXf32 limit = below ? m_eyeZ + kEyeClearance : m_eyeZ - kEyeClearance;
        if (below ? z < limit : z > limit)
        {
            if (d < edge * 0.25f)
                z = limit;
            else
            {
                const RHXf32 o = (edge * 0.5f - d) / (edge * 0.25f);
                z = (1.0f - o) * z + o * limit;
            }
        }
    }
    v.x = x;
    v.y = y;
    v.z = z;
    v.fogR = m_fogColor[0];
    v.fogG = m_fogColor[1];
    v.fogB = m_fogColor[2];
    v.fogFactor = m_fogCallback ? m_fogCallback(d, m_eyeHeightDifference) : 0.0f;

    const RHXf32 phase = m_shading.distortTime != 0.0f ? m_time / m_shading.distortTime : 0.0f;
    RHXf32 ru = 0.0f, rv = 0.0f;
    if (d >= 0.001f)
    {
        const RHXf32 e = std::max(std::fabs(z - m_eyeZ), 0.001f);
        const RHXf32 r = (d - e) / (d * d);
        ru = r * (x - m_eyeX);
        rv = r * (m_eyeY - y);
    }
    const RHXf32 wobbleU = std::cos(x / 150.0f + phase);
    const RHXf32 wobbleV = std::sin(y / 150.0f + phase);
    v.reflectU = (ru + 1.0f) * 0.5f + 0.01f * wobbleU;
    v.reflectV = (rv + 1.0f) * 0.5f + 0.01f * wobbleV;
    v.r = v.g = v.b = 1.0f;
    v.envAlpha = ((wobbleV + wobbleU) * 0.15f + 0.5f) * m_shading.envMapIntensity;

    const RHXf32 du = std::cos(x * m_shading.distortGridScale + phase) * m_shading.distortMag;
    const RHXf32 dv = std::sin(y * m_shading.distortGridScale + phase) * m_shading.distortMag;
    const RHXf32 bx = (x - RHXf32(m_originX) * RHXf32(m_squareSize)) * m_invScaleX;
    const RHXf32 by = (y - RHXf32(m_originY) * RHXf32(m_squareSize)) * m_invScaleY;
    v.surfaceU = bx * m_shading.tessSurface + du;
    v.surfaceV = by * m_shading.tessSurface + dv;
    v.shoreU = bx * m_shading.tessShore + du;
    v.shoreV = by * m_shading.tessShore + dv;
    v.blockU = bx;
    v.blockV = by;
    v.specR = v.specG = v.specB = v.specA = 0.0f;
}

void Fluid::fullPatch(RHXf32 x0, RHXf32 y0, const RHXf32* d, const RHXf32* w, bool morph)
{
    FluidVertex* v = allocVertices(25);
    for (RHXi32 r = 0; r < 5; ++r)
        for (RHXi32 c = 0; c < 5; ++c)
        {
            const RHXf32 x = x0 + m_steps[c], y = y0 + m_steps[r];
            const RHXi32 i = r * 5 + c;
            RHXf32 dist;
            if (i == 0)
                dist = d[0];
            else if (i == 4)
                dist = d[1];
            else if (i == 20)
                dist = d[2];
            else if (i == 24)
                dist = d[3];
            else
                dist = eyeDistance(x, y);
            computeVertex(v[i], x, y, dist);
        }
    if (morph)
    {
        static constexpr RHXu8 kEdges[4][5] = {
            {0, 1, 2, 3, 4}, {4, 9, 14, 19, 24}, {24, 23, 22, 21, 20}, {20, 15, 10, 5, 0}};
        const RHXi32 ends[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
        for (RHXi32 e = 0; e < 4; ++e)
        {
            FluidVertex* p[5];
            for (RHXi32 k = 0; k < 5; ++k)
                p[k] = &v[kEdges[e][k]];
            MorphEdge(p, w[ends[e][0]], w[ends[e][1]]);
        }
        static constexpr RHXu8 kInner[8] = {6, 7, 8, 13, 18, 17, 16, 11};
        static constexpr RHXu8 kBorder[8] = {0, 2, 4, 14, 24, 22, 20, 10};
        const RHXf32 t = std::min(std::min(w[0], w[1]), std::min(w[2], w[3]));
        for (RHXi32 k = 0; k < 8; ++k)
            MorphToward(v[kInner[k]], v[12], v[kBorder[k]], t);
    }
    for (const auto& tri : kFullTriangles)
        addTriangle(tri[0], tri[1], tri[2]);
}

void Fluid::coarsePatch(RHXf32 x0, RHXf32 y0, const RHXf32* d, const RHXf32* w, bool transition)
{
    const RHXi32 ends[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    RHXu32 count = 5;
    if (transition)
        for (const auto& e : ends)
            if (w[e[0]] > 0.0f && w[e[1]] > 0.0f)
                count += 3;
    FluidVertex* v = allocVertices(count);
    const RHXf32 edge = m_steps[4];
    const RHXf32 cx[4] = {x0, x0 + edge, x0, x0 + edge};
    const RHXf32 cy[4] = {y0, y0, y0 + edge, y0 + edge};
    for (RHXi32 i = 0; i < 4; ++i)
        computeVertex(v[i], cx[i], cy[i], d[i]);
    const RHXf32 mx = x0 + edge * 0.5f, my = y0 + edge * 0.5f;
    computeVertex(v[4], mx, my, eyeDistance(mx, my));
    if (!transition)
    {
        addTriangle(0, 1, 4);
        addTriangle(1, 3, 4);
        addTriangle(3, 2, 4);
        addTriangle(2, 0, 4);
        return;
    }
    RHXu32 next = 5;
    for (const auto& e : ends)
    {
        const RHXi32 a = e[0], b = e[1];
        if (!(w[a] > 0.0f && w[b] > 0.0f))
        {
            addTriangle(4, RHXu32(a), RHXu32(b));
            continue;
        }
        FluidVertex* p[5] = {&v[a], &v[next], &v[next + 1], &v[next + 2], &v[b]};
        for (RHXi32 k = 1; k <= 3; ++k)
        {
            const RHXf32 f = RHXf32(k) * 0.25f;
            const RHXf32 x = cx[a] + f * (cx[b] - cx[a]), y = cy[a] + f * (cy[b] - cy[a]);
            computeVertex(*p[k], x, y, eyeDistance(x, y));
        }
        MorphEdge(p, w[a], w[b]);
        addTriangle(4, RHXu32(a), next);
        addTriangle(4, next, next + 1);
        addTriangle(4, next + 1, next + 2);
        addTriangle(4, next + 2, RHXu32(b));
        next += 3;
    }
}

void Fluid::emitBlock(RHXf32 x0, RHXf32 y0)
{
    const RHXf32 edge = m_steps[4];
    const RHXf32 d[4] = {eyeDistance(x0, y0), eyeDistance(x0 + edge, y0), eyeDistance(x0, y0 + edge),
                         eyeDistance(x0 + edge, y0 + edge)};
    RHXf32 w[4];
    bool allAbove = true, allOne = true, allZero = true;
    for (RHXi32 i = 0; i < 4; ++i)
    {
        w[i] = morphWeight(d[i]);
        allAbove = allAbove && w[i] > 0.0f;
        allOne = allOne && w[i] == 1.0f;
        allZero = allZero && w[i] <= 0.0f;
    }
    if (allAbove)
        fullPatch(x0, y0, d, w, !allOne);
    else
        coarsePatch(x0, y0, d, w, !allZero);
}

void Fluid::emitNode(RHXi32 level, RHXf32 x0, RHXf32 y0)
{
    const RHXi32 n = kGrid >> level;
    const RHXf32 edge = m_steps[4];
    for (RHXi32 r = 0; r < n; ++r)
        for (RHXi32 c = 0; c < n; ++c)
            emitBlock(x0 + RHXf32(c) * edge, y0 + RHXf32(r) * edge);
}

void Fluid::buildGeometry(bool* underwater)
{
    m_eyeHeightDifference = m_surfaceZ - m_eyeZ;
    m_eyeWaveHeight = waveHeight(m_eyeX, m_eyeY);
    if (underwater)
        *underwater = m_eyeWaveHeight > m_eyeZ && isWater(m_eyeX, m_eyeY);
    gVertexCount = gIndexCount = gBase = 0;

    const RHXf32 edge = m_steps[4];
    const RHXf32 period = RHXf32(m_smallBlocks ? 64 : 32) * edge;
    const RHXf32 size = RHXf32(kGrid) * edge;
    const RHXf32 terrain = RHXf32(m_terrainSize);
    RHXi32 tx = Trunc(m_eyeX / terrain), ty = Trunc(m_eyeY / terrain);
    if (m_eyeX < 0.0f)
        --tx;
    if (m_eyeY < 0.0f)
        --ty;

    // Kept between frames (main thread only): no allocation once it has grown.
    static std::vector<Node> stack;
    stack.clear();
    auto push = [&](RHXi32 level, RHXi32 x, RHXi32 y, RHXf32 x0, RHXf32 y0, RHXf32 side)
    {
        Node node{level, x, y, x0, y0, x0 + side, y0 + side, {}};
        node.codes[0] = outcode(node.x0, node.y0);
        node.codes[1] = outcode(node.x1, node.y0);
        node.codes[2] = outcode(node.x0, node.y1);
        node.codes[3] = outcode(node.x1, node.y1);
        stack.push_back(node);
    };
    const RHXf32 baseX = RHXf32(m_originX) * RHXf32(m_squareSize);
    const RHXf32 baseY = RHXf32(m_originY) * RHXf32(m_squareSize);
    for (RHXi32 py = ty - 1; py <= ty + 1; ++py)
        for (RHXi32 px = tx - 1; px <= tx + 1; ++px)
            push(0, 0, 0, RHXf32(px) * period + baseX, RHXf32(py) * period + baseY, size);

    while (!stack.empty())
    {
        const Node node = stack.back();
        stack.pop_back();
        if (node.codes[0] & node.codes[1] & node.codes[2] & node.codes[3])
            continue;
        if (emptyBit(node.level, node.x, node.y))
            continue;
        const bool inside = (node.codes[0] | node.codes[1] | node.codes[2] | node.codes[3]) == 0;
        if (node.level == 5 || (inside && fullBit(node.level, node.x, node.y)))
        {
            emitNode(node.level, node.x0, node.y0);
            continue;
        }
        const RHXi32 level = node.level + 1;
        const RHXf32 side = RHXf32(kGrid >> level) * edge;
        // Pushed last child first, so the children are walked in index order.
        for (RHXi32 k = 3; k >= 0; --k)
        {
            const RHXi32 cx = node.x * 2 + (k & 1), cy = node.y * 2 + (k >> 1);
            push(level, cx, cy, node.x0 + RHXf32(k & 1) * side, node.y0 + RHXf32(k >> 1) * side, side);
        }
    }
}

void Fluid::computeSpecular(const CPoint3F& lightDirection)
{
    auto normalise = [](RHXf32 x, RHXf32 y, RHXf32 z)
    {
        const RHXf32 l2 = x * x + y * y + z * z;
        if (l2 <= 0.00001f)
            return CPoint3F{0.0f, 0.0f, 1.0f};
        const RHXf32 l = std::sqrt(l2);
        return CPoint3F{x / l, y / l, z / l};
    };
    const CPoint3F L = normalise(lightDirection.x, lightDirection.y, lightDirection.z);
    const RHXf32* colour = m_shading.specularColor;
    for (RHXu32 i = 0; i < gIndexCount; ++i)
    {
        FluidVertex& v = gVertices[gIndices[i]];
        const CPoint3F V = normalise(m_eyeX - v.x, m_eyeY - v.y, m_eyeZ - v.z);
        const CPoint3F H = normalise(V.x - L.x, V.y - L.y, V.z - L.z);
        const RHXf32 s = std::pow(std::max(H.z, 0.0f), m_shading.specularPower);
        v.specR = s * colour[0];
        v.specG = s * colour[1];
        v.specB = s * colour[2];
        v.specA = s * colour[3];
    }
}
