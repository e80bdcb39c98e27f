// Fluid: the water surface of one water block: its place on the terrain's square grid, the wet-area
// mask pyramid, the shading values and per-frame inputs, and the per-frame quadtree that builds the
// surface triangles into buffers shared by all surfaces.
#pragma once

#include <vector>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Math/Plane.h"

// One surface vertex as GL reads it (interleaved, stride 92 bytes).
struct FluidVertex
{
    RHXf32 x, y, z;
    RHXf32 surfaceU, surfaceV;
    RHXf32 shoreU, shoreV;
    RHXf32 r, g, b;
    RHXf32 envAlpha; // environment-map strength
    RHXf32 reflectU, reflectV;
    RHXf32 fogR, fogG, fogB;
    RHXf32 fogFactor;
    RHXf32 blockU, blockV; // 0..1 across the block: the mask textures' coordinates
    RHXf32 specR, specG, specB, specA;
};
static_assert(sizeof(FluidVertex) == 92, "FluidVertex is handed to GL with a stride of 92");

// Coordinates are terrain-local: (0, 0) is the corner of the terrain's 256 x 256 square grid and
// the terrain repeats with the period terrainSize. A block is 4 x 4 squares (small blocks, for
// surfaces up to 128 squares a side) or 8 x 8 squares; a surface has at most 32 x 32 blocks.
// Main thread only.
struct CCgShader;

// The surfaces' shared GL program pair, null until the first surface is drawn.
CCgShader* waterShader();

class Fluid
{
  public:
    using FogCallback = RHXf32 (*)(RHXf32 distance, RHXf32 heightDifference);

    static constexpr RHXi32 kMaxOrigin = 2040;
    static constexpr RHXi32 kGrid = 32;  // blocks a side at level 5
    static constexpr RHXi32 kLevels = 6; // levels 0 (one node) to 5 (the blocks)
    static constexpr RHXi32 kEmptyMaskBytes = 172;
    static constexpr RHXi32 kFullMaskBytes = 44;
    static constexpr RHXi32 kWindowEighths = 2048; // the isWater window, in eighths of a square
    static constexpr RHXu32 kBufferStep = 100;     // growth of the shared buffers
    static constexpr RHXf32 kMorphNear = 75.0f;    // full detail inside this eye distance
    static constexpr RHXf32 kMorphFar = 150.0f;    // coarse patches beyond this one

    enum Texture
    {
        SurfaceTexture,
        EnvMapOverTexture,
        EnvMapUnderTexture,
        ShoreTexture,
        DepthMaskTexture,
        ShoreMaskTexture,
        SpecularMaskTexture,
        NormalMapTexture,
        TextureCount
    };

    // The shading values of setup, the block fields of the same names.
    struct Shading
    {
        RHXf32 surfaceZ = 0.0f;
        RHXf32 waveMagnitude = 0.0f;
        RHXf32 surfaceOpacity = 0.0f;
        RHXf32 envMapIntensity = 1.0f;
        bool removeWetEdges = false;
        bool useDepthMask = true;
        RHXf32 tessSurface = 50.0f, tessShore = 60.0f, surfaceParallax = 0.5f;
        RHXf32 flowAngle = 0.0f, flowRate = 0.0f;
        RHXf32 distortGridScale = 0.1f, distortMag = 0.05f, distortTime = 0.5f;
        RHXf32 specularColor[4] = {1, 1, 1, 1};
        RHXf32 specularPower = 6.0f;
        RHXf32 waterColor[4] = {0.12f, 0.22f, 0.25f, 1.0f};
    };

    Fluid();
    ~Fluid();
    Fluid(const Fluid&) = delete;
    Fluid& operator=(const Fluid&) = delete;

    // Lays the block on the grid: x and y (terrain-local) and the two scales are snapped and
    // written back; then the masks are rebuilt. A scale of 0, below 0 or NaN still gives the
    // smallest block (4 squares); invScaleX/Y fall back to 1 / the snapped size for such a scale.
    // The tile value is taken and not kept: points outside the isWater window are dry.
    void setup(RHXf32& x, RHXf32& y, RHXf32& scaleX, RHXf32& scaleY, const Shading& shading, bool tile,
               RHXu32 terrainSize, RHXu32 squareSize);
    // The terrain's 256 x 256 heights (value / 32 units, row = y), not owned; rebuilds the masks.
    // Without heights every corner is dry and the surface holds no water.
    void setTerrainHeights(const RHXu16* heights);
    void setTextures(const CTextureRef& surface, const CTextureRef& envOver, const CTextureRef& envUnder,
                     const CTextureRef& shore, const CTextureRef& depthMask, const CTextureRef& shoreMask,
                     const CTextureRef& specularMask, const CTextureRef& normalMap);
    void setEyePosition(RHXf32 x, RHXf32 y, RHXf32 z);
    // Copies the six culling planes (near, far, four sides), each widened by the wave margin
    // waveMagnitude / 2 so that crests above a plane are not culled early.
    void setPlanes(const CPlaneF* planes);
    void setFog(RHXf32 r, RHXf32 g, RHXf32 b);
    void setFogCallback(FogCallback callback) { m_fogCallback = callback; }

    // Whether the block under a terrain-local point holds water.
    bool isWater(RHXf32 x, RHXf32 y) const;
    // The surface height with the waves at a terrain-local point.
    RHXf32 waveHeight(RHXf32 x, RHXf32 y) const;

    // The per-frame quadtree walk over the eye's terrain period and its eight neighbours: fills the
    // shared buffers and tells whether the eye is under the waves over water.
    void buildGeometry(bool* underwater);
    // The per-vertex specular light of the index buffer's vertices, from a normalised light
    // direction.
    void computeSpecular(const CPoint3F& lightDirection);

    // Reserves n vertices of the shared buffer; the patch's triangles are relative to its start.
    FluidVertex* allocVertices(RHXu32 n);
    void addTriangle(RHXu32 a, RHXu32 b, RHXu32 c);
    static void freeSharedBuffers();

    // Draws the frame's surface: sets time from the game clock, builds the geometry and the
    // specular light, then the path the device allows (GL programs "water_vp11.cg" and
    // "water_fp20.cg" on four units or more, two units, or one), the fog pass and the wire frame.
    // Restores the GL state it changed.
    void render(bool* underwater);

    // ---- The shared buffers of the frame being built ----
    static const FluidVertex* vertices();
    static RHXu32 vertexCount();
    // 32-bit indices (GL_UNSIGNED_INT), so a frame past 65,535 vertices cannot wrap.
    static const RHXu32* indices();
    static RHXu32 indexCount();
    static RHXi32 livingSurfaces();

    // ---- Masks ----
    // Level L (0..5) is a 2^L x 2^L grid, bit x + (y << L), packed at byte offsets 0,1,2,4,12,44.
    bool emptyBit(RHXi32 level, RHXi32 x, RHXi32 y) const;
    bool fullBit(RHXi32 level, RHXi32 x, RHXi32 y) const; // levels 0..4; level 5 is !emptyBit
    bool blockHasWater(RHXi32 bx, RHXi32 by) const { return !emptyBit(5, bx, by); }

    // ---- State for the owner and the renderer ----
    RHXi32 originX() const { return m_originX; }
    RHXi32 originY() const { return m_originY; }
    RHXi32 widthSquares() const { return m_widthSquares; }
    RHXi32 heightSquares() const { return m_heightSquares; }
    RHXi32 blocksX() const { return m_blocksX; }
    RHXi32 blocksY() const { return m_blocksY; }
    bool smallBlocks() const { return m_smallBlocks != 0; }
    RHXf32 invScaleX() const { return m_invScaleX; }
    RHXf32 invScaleY() const { return m_invScaleY; }
    RHXf32 surfaceZ() const { return m_surfaceZ; }
    RHXf32 blockEdge() const { return m_steps[4]; }
    const RHXf32* steps() const { return m_steps; }
    const CPlaneF* planes() const { return m_planes; }
    RHXf32 eyeX() const { return m_eyeX; }
    RHXf32 eyeY() const { return m_eyeY; }
    RHXf32 eyeZ() const { return m_eyeZ; }
    RHXf32 time() const { return m_time; }
    void setTime(RHXf32 seconds) { m_time = seconds; }
    RHXf32 startTime() const { return m_startTime; }
    RHXu32 terrainSize() const { return m_terrainSize; }
    RHXu32 squareSize() const { return m_squareSize; }
    RHXu32 squareShift() const { return m_squareShift; }
    const Shading& shading() const { return m_shading; }
    RHXf32 surfaceOpacity() const { return m_shading.surfaceOpacity; }
    void setSurfaceOpacity(RHXf32 opacity) { m_shading.surfaceOpacity = opacity; }
    RHXf32 waveAmplitude() const { return m_waveAmplitude; }
    RHXf32 flowOffsetX() const { return m_flowOffsetX; }
    RHXf32 flowOffsetY() const { return m_flowOffsetY; }
    void setFlowOffset(RHXf32 x, RHXf32 y)
    {
        m_flowOffsetX = x;
        m_flowOffsetY = y;
    }
    const RHXf32* fogColor() const { return m_fogColor; }
    const CTextureRef& texture(Texture which) const { return m_textures[which]; }
    bool wireFrame() const { return m_wireFrame != 0; }
    void setWireFrame(bool on) { m_wireFrame = on ? 1 : 0; }
    RHXf32 eyeHeightDifference() const { return m_eyeHeightDifference; }
    RHXf32 eyeWaveHeight() const { return m_eyeWaveHeight; }

    // The vertex rule: a surface vertex at a terrain-local point with its eye distance.
    void computeVertex(FluidVertex& v, RHXf32 x, RHXf32 y, RHXf32 distance) const;
    // The morph weight of an eye distance: 1 up to 75, 0 from 150, linear between.
    static RHXf32 morphWeight(RHXf32 distance);

  private:
    struct Node;
    void renderShader(RHXf32 driftX, RHXf32 driftY, bool under);
    void renderTwoUnits(RHXf32 driftX, RHXf32 driftY, const CTextureRef& environment);
    void renderSingleTexture(RHXf32 driftX, RHXf32 driftY, const CTextureRef& environment);
    void rebuildMasks();
    void seedFill(std::vector<RHXu8>& corners, RHXi32 columns, RHXi32 rows, RHXi32 x, RHXi32 y);
    void setEmptyBit(RHXi32 level, RHXi32 x, RHXi32 y, bool value);
    void setFullBit(RHXi32 level, RHXi32 x, RHXi32 y, bool value);
    RHXu32 outcode(RHXf32 x, RHXf32 y) const;
    RHXf32 eyeDistance(RHXf32 x, RHXf32 y) const;
    void emitNode(RHXi32 level, RHXf32 x0, RHXf32 y0);
    void emitBlock(RHXf32 x0, RHXf32 y0);
    void fullPatch(RHXf32 x0, RHXf32 y0, const RHXf32* d, const RHXf32* w, bool morph);
    void coarsePatch(RHXf32 x0, RHXf32 y0, const RHXf32* d, const RHXf32* w, bool transition);

    RHXi32 m_originX = 0, m_originY = 0;
    RHXi32 m_widthSquares = 4, m_heightSquares = 4;
    RHXf32 m_invScaleX = 1.0f, m_invScaleY = 1.0f;
    RHXi32 m_blocksX = 1, m_blocksY = 1;
    RHXf32 m_surfaceZ = 0.0f;
    RHXi32 m_smallBlocks = 1;
    CPlaneF m_planes[6] = {};
    RHXf32 m_eyeX = 0.0f, m_eyeY = 0.0f, m_eyeZ = 0.0f;
    RHXf32 m_time = 0.0f;
    RHXf32 m_startTime = 0.0f;
    RHXf32 m_fogColor[3] = {0, 0, 0};
    Shading m_shading;
    RHXf32 m_waveAmplitude = 0.0f;
    const RHXu16* m_heights = nullptr;
    RHXf32 m_flowOffsetX = 0.0f, m_flowOffsetY = 0.0f;
    RHXu32 m_terrainSize = 2048;
    RHXu32 m_squareSize = 8;
    RHXu32 m_squareShift = 3;
    CTextureRef m_textures[TextureCount];
    RHXf32 m_steps[5] = {0.0f, 8.0f, 16.0f, 24.0f, 32.0f};
    FogCallback m_fogCallback = nullptr;
    RHXu8 m_emptyMask[kEmptyMaskBytes] = {};
    RHXu8 m_fullMask[kFullMaskBytes] = {};
    RHXi32 m_wireFrame = 0;
    RHXf32 m_eyeHeightDifference = 0.0f;
    RHXf32 m_eyeWaveHeight = 0.0f;
};
