// CSkyObject: the one sky of a scene: the sky box, three cloud layers, up to three fog volumes
// with the storm fog and the real fog, the distance fog it hands to the scene graph, the wind,
// the switches of the day-night cycle, its script methods and its ghost update.
#pragma once

#include "Graphics/GrafX/MaterialList.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Landscape/Sky/CloudLayer.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Math/Color.h"
#include "Math/Plane.h"
#include "Math/Point.h"

// The fog volume record the scene graph copies as it is: visible distance, bottom, top,
// percentage (the storm and real fog animate it), colour.
using FogVolume = CFogVolume;

// The animation of one fog volume. The storm fog and the real fog share rate and bound: whichever
// was set up last owns them.
struct FogVolumeAnim
{
    bool fogStorm = false;
    // 0 idle, 1 rising, 2 falling (storm fog).
    RHXi32 state = 0;
    // Storm fog: percentage per 32 ms tick; real fog: per drawn frame.
    RHXf32 rate = 0.0f;
    RHXf32 bound = 1.0f;
    RHXf32 secondBound = 0.0f;
};

// The server's sky is named "CSkyObject"; every connection ghosts it (scope always). The ghost
// draws the backdrop of every frame and feeds the scene's fog. Main thread only.
//
// Ghost update, in this order (f32 and u32 32 bits raw, bool8 8 bits, string coded):
//   flag mask 0x1 (initial): materialList, fogColor rgb, numFogVolumes, bool8 useSkyTextures,
//     bool8 renderBottomTexture, SkySolidColor rgb, bool8 windEffectPrecipitation, flag
//     noRenderBans, bool8 UseDaylightCycle, TimeScale, texFogScale, StaticActFogScale; per fog
//     volume visible distance, bottom, top, colour rgb, bool8 fogStorm; per cloud layer its
//     cloudText, cloudHeightPer and speed; windVelocity xyz; stormFogIndex; flag (a storm fog
//     is running): level, time, direction, milliseconds since its start, next level
//   flag 0x40: bool8 stormCloudsShow     flag 0x80 (not initial): bool8 stormFogShow
//   flag 0x2: visibleDistance, fogDistance      flag 0x4: stormCloudsMode, stormCloudsTime
//   flag 0x8 (not initial): next level, time, index     flag 0x10: realFogOn, max, min, speed
//   flag 0x20: windVelocity xyz
class CSkyObject : public CRenderableObject
{
  public:
    static constexpr RHXu32 kInitialMask = 0x1;
    static constexpr RHXu32 kDistanceMask = 0x2;
    static constexpr RHXu32 kStormCloudsMask = 0x4;
    static constexpr RHXu32 kStormFogMask = 0x8;
    static constexpr RHXu32 kRealFogMask = 0x10;
    static constexpr RHXu32 kWindMask = 0x20;
    static constexpr RHXu32 kStormCloudsShowMask = 0x40;
    static constexpr RHXu32 kStormFogShowMask = 0x80;
    static constexpr RHXu32 kMaxFogVolumes = 3;
    static constexpr RHXu32 kCloudLayers = 3;
    static constexpr RHXu32 kFaces = 6;
    // Material list entries: faces 0 to 5, entry 6 unused, clouds 7 to 9.
    static constexpr RHXu32 kFirstCloudEntry = 7;
    static constexpr RHXi32 kMaxStringLength = 255;
    static constexpr RHXi32 kDefaultTimeScale = 96000;
    // The scene's far distance as a share of its visible distance.
    static constexpr RHXf32 kFarDistanceRatio = 0.7f;
    static constexpr RHXu32 kMaxWindingPoints = 128;

    CSkyObject();
    ~CSkyObject() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CSkyObject> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // ---- Life cycle and settings ----
    void countFogVolumes();
    void rebuild();
    // Loads the material list: faces from entries 0 to 5, cloud layers from 7 to 9.
    void loadMaterialList();
    void applyFogParameters();
    void buildGeometry();

    // ---- Animations ----
    void startStormClouds();
    void startStormFog();
    void resumeStormFog(RHXu32 elapsed);
    void advanceStormFog();
    void setupRealFog();
    void stepRealFog();
    // Clips a convex polygon in place against the plane (n . p + d >= 0 is kept); false (count 0)
    // when nothing is left or the polygon is malformed.
    static bool clipToPlane(CPoint3F* points, RHXf32 (*texCoords)[2], RHXf32* alphas, RHXf32* stormAlphas,
                            RHXu32& count, const CPlaneF& plane);

    // ---- Drawing ----
    void renderSky(CSceneTraversalState* state);
    void renderSkyBox(RHXf32 bandBottom, RHXf32 zenithAlpha);
    void computeFogBand(RHXf32 cameraZ, RHXf32 depth);
    void buildFogBandRings();
    void renderFogBands();
    // renderSky's steps from the camera height on, for the frame of a given camera.
    void renderSkyAt(const CPoint3F& camera);

    // ---- Wind ----
    const CPoint3F& getWindVelocity() const { return m_windVelocity; }
    void setWindVelocity(const CPoint3F& velocity);
    static const CPoint3F& GlobalWind();
    // Whether the wind moves the precipitation too.
    bool WindEffectsPrecipitation() const { return m_windEffectPrecipitation; }

    // ---- For the scene host, the cycle and tests ----
    bool UseDaylightCycle() const { return m_useDaylightCycle; }
    RHXu32 TimeScale() const { return m_timeScale > 0 ? RHXu32(m_timeScale) : RHXu32(kDefaultTimeScale); }
    RHXf32 VisibleDistance() const { return m_visibleDistance; }
    RHXf32 FogDistance() const { return m_fogDistance; }
    RHXf32 TexFogScale() const { return m_texFogScale; }
    RHXf32 StaticActFogScale() const { return m_staticActFogScale; }
    RHXu32 NumFogVolumes() const { return m_numFogVolumes; }
    FogVolume* FogVolumes() { return m_fogVolumes; }
    FogVolumeAnim* FogAnims() { return m_fogAnims; }
    CloudLayer* CloudLayers() { return m_cloudLayers; }
    RHXi32 CloudLayerCount() const { return m_cloudLayerCount; }
    const CTextureRef& Face(RHXu32 i) const { return m_skyFaces[i]; }
    bool StormFogShow() const { return m_stormFogShow; }
    bool StormCloudsShow() const { return m_stormCloudsShow; }
    RHXu32 StormFogCurrent() const { return m_stormFogCurrent; }
    RHXf32 SkyRadius() const { return m_skyRadius; }
    RHXf32 BandLimit() const { return m_bandLimit; }
    RHXf32 BandBottom() const { return m_bandBottom; }
    RHXf32 BandTop() const { return m_bandTop; }
    RHXf32 BandAlpha() const { return m_bandAlpha; }
    RHXf32 ZenithAlpha() const { return m_zenithAlpha; }
    const RHXu8* FogColorBytes() const { return m_fogColorBytes; }
    const char* MaterialListName() const { return m_materialList; }

    // Settings a server sky (or a tool) sets before adding, as the mission's fields would.
    void SetMaterialList(const char* path);
    void SetDistances(RHXf32 visible, RHXf32 fog);
    void SetFogColor(const CColorF& colour) { m_fogColor = colour; }
    void SetFogVolume(RHXu32 i, const CPoint3F& volume, const CColorF& colour, bool storm);
    void SetDaylightCycle(bool on, RHXi32 timeScale);
    void SetStormFogTime(RHXu32 startTime) { m_stormFogStartTime = startTime; }
    // The script methods' halves.
    void stormClouds(RHXi32 direction, RHXf32 seconds);
    void stormFog(RHXf32 percentage, RHXf32 seconds);
    void realFog(RHXi32 on, RHXf32 max, RHXf32 min, RHXf32 speed);
    void stormCloudsShow(bool show);
    void stormFogShow(bool show);

    // The preferences ($Config::SkyOn, $Config::CloudsOn, $Config::NumCloudLayers).
    static bool sSkyOn;
    static bool sCloudsOn;
    static RHXi32 sNumCloudLayers;

  private:
    void handFogVolumes();
    void applyWind(const CPoint3F& wind);

    // Persistent fields.
    const char* m_materialList = nullptr;
    const char* m_cloudText[kCloudLayers] = {};
    RHXf32 m_cloudHeightPer[kCloudLayers] = {0.0f, 0.0f, 0.0f};
    RHXf32 m_cloudSpeed[kCloudLayers] = {0.0001f, 0.0002f, 0.0003f};
    RHXf32 m_visibleDistance = 250.0f;
    RHXf32 m_fogDistance = 250.0f;
    CColorF m_fogColor{128.0f, 128.0f, 128.0f, 1.0f};
    bool m_fogStorm[kMaxFogVolumes] = {};
    CPoint3F m_fogVolumeField[kMaxFogVolumes];
    CColorF m_fogVolumeColor[kMaxFogVolumes];
    RHXf32 m_texFogScale = 1.5f;
    RHXf32 m_staticActFogScale = 0.0f;
    CPoint3F m_windVelocity{1.0f, 0.0f, 0.0f};
    bool m_windEffectPrecipitation = false;
    CColorF m_skySolidColor{0.0f, 1.0f, 0.0f, 0.0f};
    bool m_useSkyTextures = true;
    bool m_renderBottomTexture = false;
    bool m_noRenderBans = false;
    bool m_useDaylightCycle = false;
    RHXi32 m_timeScale = kDefaultTimeScale;

    // Run-time state.
    RHXu32 m_numFogVolumes = 0;
    RHXf32 m_fogVolumeTop = 0.0f;
    FogVolume m_fogVolumes[kMaxFogVolumes];
    FogVolumeAnim m_fogAnims[kMaxFogVolumes];
    RHXi32 m_stormCloudsMode = 0;
    RHXf32 m_stormCloudsTime = 0.0f;
    RHXf32 m_stormCloudsRate = 0.0f;
    RHXf32 m_stormCloudsFadeRate = 0.0f;
    bool m_stormCloudsShow = true;
    RHXf32 m_stormFogLevel = 0.0f;
    RHXf32 m_stormFogNextLevel = -1.0f;
    RHXf32 m_stormFogTime = 0.0f;
    RHXi32 m_stormFogDirection = 0;
    RHXi32 m_stormFogIndex = -1;
    RHXu32 m_stormFogStartTime = 0;
    RHXu32 m_stormFogCurrent = 0;
    RHXu32 m_stormFogLastTime = 0;
    bool m_stormFogShow = false;
    RHXi32 m_realFogOn = 0;
    RHXf32 m_realFogMax = 0.0f, m_realFogMin = 0.0f, m_realFogSpeed = 0.0f;
    bool m_fogVolumesDirty = true;
    RHXu8 m_fogColorBytes[4] = {0, 0, 0, 255};
    RHXu8 m_solidColorBytes[3] = {0, 0, 0};
    bool m_colours16Bit = false;
    bool m_coloursPaletted = false;
    CMaterialList m_skyMaterials;
    CTextureRef m_skyFaces[kFaces];
    CloudLayer m_cloudLayers[kCloudLayers];
    RHXi32 m_cloudLayerCount = 0;

    // Geometry.
    RHXf32 m_skyRadius = 0.0f;
    RHXf32 m_boxHalf = 0.0f;
    CPoint3F m_topRing[5], m_bottomRing[5];
    RHXf32 m_texCorner[4][2] = {};
    CPoint3F m_zenithPoint;
    RHXf32 m_bandLimit = 0.0f;
    RHXf32 m_lastSceneVisibleDistance = -1.0f;
    RHXf32 m_windDirection[2] = {1.0f, 0.0f};

    // A frame's fog band.
    RHXf32 m_bandBottom = 0.0f, m_bandTop = 0.0f, m_bandAlpha = 0.0f, m_zenithAlpha = 0.0f;
    CPoint3F m_bandRings[2][17];
    CPoint3F m_cap[8];
    CSceneTraversalState* m_lastRenderState = nullptr;
    RHXu32 m_lastRenderKey = 0;
};
