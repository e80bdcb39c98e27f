// CWaterObject: a sheet of liquid over the terrain (sea, river, stagnant water, lava, quicksand):
// its description, textures, place on the terrain grid, depth masks, ghost update and the
// under-water query; drawn as a translucent image through its surface (Fluid).
#pragma once

#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/Fluid.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Color.h"
#include "Math/Plane.h"
#include "Script/Console/ConsoleTypes.h"

class CGraphicImage;
class CTerrainObject;
class CSceneTraversalState;

// The light a water block's specular highlight follows. The light manager sits above this library:
// start-up registers the real source; the default lights from straight above.
class IWaterLightSource
{
  public:
    virtual ~IWaterLightSource() = default;
    static IWaterLightSource& Get();
    // Null restores the default.
    static void Set(IWaterLightSource* source);

    // The direction of the client scene's sun (the light manager's default light when none is
    // set), pointing from the light.
    virtual CPoint3F GetLightDirection() { return {0.0f, 0.0f, -1.0f}; }
};

// Liquid types of "liquidType" (0-3 water, 4-6 lava, 7 quicksand).
enum LiquidType : RHXu32
{
    LiquidWater = 0,
    LiquidOceanWater = 1,
    LiquidRiverWater = 2,
    LiquidStagnantWater = 3,
    LiquidLava = 4,
    LiquidHotLava = 5,
    LiquidCrustyLava = 6,
    LiquidQuicksand = 7,
};

// Script class "CWaterObject" ($TypeMasks::WaterObjectType), always in scope on every connection.
// Coordinates of the surface and the masks are terrain-local: world x and y plus terrainHalfSize.
// Main thread only.
//
// Ghost update (server to client; every update carries the whole description, the mask is
// ignored). Raw bit runs, no alignment; f32 raw 32 bits, bool8 8 bits, strings CPacketStream
// coded (at most 255 characters), colours 4 x 8 bits red first:
//   flag "tile"; transform (WriteTransform); scale xyz f32; strings "surfaceTexture",
//   "specularMaskTex", "envMapOverTexture", "envMapUnderTexture", "ShoreTexture",
//   "NormalMapTexture", "submergeTexture" 0 and 1; "liquidType" u32; "density", "viscosity",
//   "waveMagnitude", "surfaceOpacity", "envMapIntensity" f32; bool8 "removeWetEdges"; bool8
//   "UseDepthMask"; "ShoreDepth", "MinAlpha", "MaxAlpha", "DepthGradient", "TessSurface",
//   "TessShore", "SurfaceParallax", "FlowAngle", "FlowRate", "DistortGridScale", "DistortMag",
//   "DistortTime" f32; colour "specularColor"; "specularPower" f32; colour "WaterColor";
//   flag depth-mask dirty (the receiver rebuilds its depth masks).
class CWaterObject : public CRenderableObject
{
  public:
    static constexpr RHXu32 kTypeBits = TypeMasks::WaterObject;
    static constexpr RHXu32 kUpdateMask = 0x1;
    static constexpr RHXu32 kMaskSize = 512;
    static constexpr RHXu32 kTextureType = 4;
    static constexpr RHXi32 kMaxStringLength = 255;
    static constexpr RHXu32 kDefaultTerrainHalfSize = 1024;
    static constexpr RHXu32 kDefaultSquareSize = 8;
    static constexpr RHXf32 kOpenSeaExtent = 10000.0f;
    static const CEnumTable kLiquidTypeTable;

    CWaterObject();
    ~CWaterObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CWaterObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();
    // The script method toggleWireFrame (the class init registers it).
    static void InitScriptMethods();

    static bool isWaterType(RHXu32 type) { return type <= LiquidStagnantWater; }
    static bool isLavaType(RHXu32 type) { return type >= LiquidLava && type <= LiquidCrustyLava; }
    static bool isQuicksandType(RHXu32 type) { return type == LiquidQuicksand; }

    // Loads the textures (a name that is not a relative resource path, or names no texture, leaves
    // an empty handle), makes the two mask images and enters the scene. False when a named
    // submerge texture fails to load (this client pairs no ghost with a server object) or a mask
    // cannot be made.
    bool OnAdd() override;
    void OnRemove() override;
    // After a script or editor set fields: the masks are rebuilt and the change is sent.
    void OnFieldModified(const char* fieldName) override;
    void OnFieldsEdited();
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A short update changes nothing it had not read whole; a refused path counts as missing.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // Keeps no rotation: the block is re-snapped to the terrain grid.
    void ApplyTransform(const CMatrixF& matrix) override;
    void SetScale(const CPoint3F& scale) override;
    bool OnSceneAdd(CSceneGraph* graph) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Whether a point is at or below the surface over water; world points (worldPoint true) are
    // made terrain-local first.
    bool isUnderwater(const CPoint3F& point, bool worldPoint) const;
    void updateSurface();
    // Fills the image from the terrain depth under each texel (nothing without a terrain) and
    // uploads it again. Alphas are clamped to 0..255, a NaN gives 0.
    void buildDepthMask(CGraphicImage* image, CTextureRef& texture, bool shoreBand);
    void rebuildDepthMasks();
    // The terrain search through the container (the first terrain found is kept).
    void findTerrain();
    void onTerrainFound(CRenderableObject* object);
    void toggleWireFrame();
    // The fog of the traversal state being drawn (set around each block's drawing).
    static RHXf32 fogCallback(RHXf32 distance, RHXf32 heightDifference);
    static void SetCurrentRenderState(CSceneTraversalState* state);

    // ---- State ----
    Fluid& GetFluid() { return m_fluid; }
    const Fluid& GetFluid() const { return m_fluid; }
    CTerrainObject* GetTerrain() const { return m_terrain; }
    RHXf32 GetSurfaceHeight() const { return m_surfaceHeight; }
    RHXu32 GetTerrainHalfSize() const { return m_terrainHalfSize; }
    RHXu32 GetSquareSize() const { return m_squareSize; }
    bool IsDepthMaskDirty() const { return m_depthMaskDirty; }
    void SetDepthMaskDirty(bool dirty) { m_depthMaskDirty = dirty; }
    CGraphicImage* GetDepthMaskImage() const { return m_depthMaskImage; }
    CGraphicImage* GetShoreMaskImage() const { return m_shoreMaskImage; }
    const CTextureRef& GetSurfaceTexture() const { return m_surfaceHandle; }
    const CTextureRef& GetSubmergeTexture(RHXu32 i) const { return m_submergeHandles[i & 1]; }
    static const CTextureRef& GetCurrentSubmergeTexture(RHXu32 i);

    // The persistent fields, public for the client object list and the tests.
    bool tile = true;
    const char* surfaceTexture = nullptr;
    const char* specularMaskTex = nullptr;
    const char* envMapOverTexture = nullptr;
    const char* envMapUnderTexture = nullptr;
    const char* shoreTexture = nullptr;
    const char* submergeTexture[2] = {nullptr, nullptr};
    const char* normalMapTexture = nullptr;
    RHXu32 liquidType = LiquidOceanWater;
    RHXf32 density = 1.0f;
    RHXf32 viscosity = 15.0f;
    RHXf32 waveMagnitude = 1.0f;
    RHXf32 surfaceOpacity = 0.75f;
    RHXf32 envMapIntensity = 0.4f;
    bool removeWetEdges = false;
    bool useDepthMask = true;
    RHXf32 shoreDepth = 20.0f;
    RHXf32 minAlpha = 0.03f;
    RHXf32 maxAlpha = 1.0f;
    RHXf32 depthGradient = 1.0f;
    RHXf32 tessSurface = 50.0f;
    RHXf32 tessShore = 60.0f;
    RHXf32 surfaceParallax = 0.5f;
    RHXf32 flowAngle = 0.0f;
    RHXf32 flowRate = 0.0f;
    RHXf32 distortGridScale = 0.1f;
    RHXf32 distortMag = 0.05f;
    RHXf32 distortTime = 0.5f;
    CColorF specularColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 specularPower = 6.0f;
    CColorF waterColor{0.12f, 0.22f, 0.25f, 1.0f};

  private:
    void loadTextures();
    bool loadSubmergeTextures();
    void handTexturesToSurface();
    // The depth-mask alpha (0..255) of a water depth.
    RHXu8 depthAlpha(RHXf32 depth, bool shoreBand) const;

    CSceneTraversalState* m_lastRenderState = nullptr;
    RHXu32 m_lastRenderKey = 0;
    Fluid m_fluid;
    CTextureRef m_surfaceHandle;
    CTextureRef m_normalMapHandle;
    CTextureRef m_specularMaskHandle;
    CTextureRef m_envMapOverHandle;
    CTextureRef m_envMapUnderHandle;
    CTextureRef m_shoreHandle;
    CPlaneF m_nearPlane{0.0f, 0.0f, 1.0f, 0.0f};
    CPlaneF m_frustumPlanes[5] = {};
    CTerrainObject* m_terrain = nullptr;
    RHXf32 m_surfaceHeight = 0.0f;
    bool m_depthMaskDirty = false;
    // The mask images belong to their registered textures (kept while the handles are held).
    CGraphicImage* m_depthMaskImage = nullptr;
    CTextureRef m_depthMaskHandle;
    CGraphicImage* m_shoreMaskImage = nullptr;
    CTextureRef m_shoreMaskHandle;
    CTextureRef m_submergeHandles[2];
    RHXu32 m_terrainHalfSize = kDefaultTerrainHalfSize;
    RHXu32 m_squareSize = kDefaultSquareSize;
};
