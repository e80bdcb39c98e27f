// Precipitation: rain or snow around the camera. Its datablock (drop and splash textures, sizes,
// splash time, billboard mode) comes from the precipitation table read at start-up; the object
// is a ghost that the map server sends with the drop and box settings and a storm percentage.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CStream;
class CRandomGenLC;

class PrecipitationData : public CTimeCriticalObjectData
{
  public:
    static constexpr RHXu32 kRecordSize = 592;
    static constexpr RHXu32 kNameBytes = 32;
    static constexpr RHXu32 kPathBytes = 256;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<PrecipitationData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    static void InitPersistFields();

    // Fills the datablock from one 592-byte record; false (nothing changed) when the stream ends
    // first. Names and paths not ended in their fields are cut at the field's end.
    bool ReadRecord(CStream& stream);
    void ReadRecordBytes(const RHXu8* record);

    const char* dropTexture = "";
    const char* splashTexture = "";
    RHXf32 dropSize = 0.5f;
    RHXf32 splashSize = 0.5f;
    RHXi32 splashMS = 250;
    bool useTrueBillboards = true;
    // The record's second name: kept, read by nothing.
    const char* secondName = "";
};

// The one table of precipitation datablocks, filled in the load step and kept to process exit.
// Keys are interned names (so letter case does not matter). Main thread only.
class PrecipitationTable
{
  public:
    static constexpr RHXi32 kVersion = 1;

    // Opens the path through the resource manager: false (table unchanged) when it cannot; true
    // otherwise, also for another version (which reads nothing).
    static bool Load(const char* path);
    // Reads a whole file: the version, the count, the records. A count larger than the data keeps
    // the whole records read; a name already present keeps the first datablock. Returns the
    // number of records read whole.
    static RHXu32 Read(CStream& stream);
    static PrecipitationData* Find(const char* name);
    static RHXu32 Count();
    static void Clear();
};

// One drop, reused when it wraps through the box.
struct PrecipitationDrop
{
    RHXf32 speed = 0.0f;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    CPoint3F renderPosition{0.0f, 0.0f, 0.0f};
    RHXf32 phase = 0.0f;
    RHXf32 mass = 1.0f;
    RHXi32 cell = 0;
    bool toRender = false;
    bool valid = true;
    CPoint3F cutoff{0.0f, 0.0f, -1000.0f};
    PrecipitationDrop* splashNext = nullptr;
    PrecipitationDrop* splashPrevious = nullptr;
    RHXu32 splashStart = 0;
    RHXi32 splashFrame = 0;
    PrecipitationDrop* next = nullptr;
};

// Where the drops learn the camera: the control object's camera of the game connection unless
// another is set. Each query is false while there is none.
class IPrecipitationCamera
{
  public:
    virtual bool HasConnection() = 0;
    virtual bool GetCameraTransform(CMatrixF& out) = 0;
    virtual bool GetCameraFov(RHXf32& out) = 0;
    virtual bool GetCameraVelocity(CPoint3F& out) = 0;

  protected:
    ~IPrecipitationCamera() = default;
};

// One vertex of the shared drop and splash arrays (20 bytes).
struct PrecipitationVertex
{
    RHXf32 x, y, z, s, t;
};

// Main thread only.
class Precipitation : public CTimeCriticalObject
{
  public:
    // Drops a single object keeps at most, whatever the server sends (20 times the default).
    static constexpr RHXu32 kMaxDrops = 100000;
    // Quads of one draw call: their indices stay within 16 bits.
    static constexpr RHXu32 kQuadsPerDraw = 16384;
    static constexpr RHXu32 kTypeBit = 0x200000;
    static constexpr RHXu32 kFieldsMask = 0x4;
    static constexpr RHXu32 kPercentageMask = 0x8;
    static constexpr RHXu32 kStormMask = 0x10;
    // Terrain, interiors, water, static shapes and static actors stop the drops.
    static constexpr RHXu32 kCutoffMask = 0x400401C;

    Precipitation();
    ~Precipitation() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Precipitation> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    void ApplyFieldEdits();
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // Binds the table's entry for "DataName" (the datablock passed is not used) and loads its
    // textures; false when the table has none.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    void ProcessTick(const CMove* move) override;
    void InterpolateTick(RHXf32 delta) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 startZone, bool modify) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Moves the percentage to x (clamped to 0..1) over ms milliseconds of game time.
    void ModifyStorm(RHXf32 x, RHXi32 ms);
    // Brings the drop list to numDrops x percentage x density drops.
    void FillDropList();
    // The drop count the settings ask for: in double precision, 0 for a negative or non-finite
    // product, at most kMaxDrops.
    RHXu32 WantedDropCount(RHXf32 percentage) const;

    // Builds the drop quads (vertices and indices) for a camera at eye with the camera matrix
    // rows right and up, as the drop pass draws them; the number of quads.
    RHXu32 BuildDropQuads(const CPoint3F& eye, const CPoint3F& right, const CPoint3F& up,
                          const CPoint3F& cameraVelocity, CDynamicArray<PrecipitationVertex>& vertices,
                          CDynamicArray<RHXu16>& indices) const;
    RHXu32 BuildSplashQuads(const CPoint3F& right, const CPoint3F& up, CDynamicArray<PrecipitationVertex>& vertices,
                            CDynamicArray<RHXu16>& indices) const;
    // The builders append the vertices of every quad and the indices of at most kQuadsPerDraw
    // quads: each draw call starts its vertex arrays at its first quad, so one index run serves
    // every call.
    // Draws the quads in calls of at most quadsPerDraw (at most kQuadsPerDraw) quads each, with
    // 16-bit indices; the number of draw calls.
    static RHXu32 DrawQuads(const CDynamicArray<PrecipitationVertex>& vertices, const CDynamicArray<RHXu16>& indices,
                            RHXu32 quads, RHXu32 quadsPerDraw = kQuadsPerDraw);
    // The six indices (two triangles) of the quad at that place in its draw call.
    static void AppendQuadIndices(CDynamicArray<RHXu16>& indices, RHXu32 quadInCall);

    // The camera source (null: the game connection's control camera).
    static void SetCamera(IPrecipitationCamera* camera);
    // The generator of every precipitation draw (seeded 0xdeadbeef at start).
    static CRandomGenLC& Random();

    PrecipitationData* GetPrecipitationData() const;
    RHXu32 GetDropCount() const { return m_dropCount; }
    PrecipitationDrop* GetDrops() const { return m_drops; }
    PrecipitationDrop* GetSplashes() const { return m_splashes; }
    RHXf32 GetPercentage() const { return m_percentage; }
    void SetPercentage(RHXf32 p) { m_percentage = p; }
    const CPoint3F& GetBoxMin() const { return m_boxMin; }
    const CPoint3F& GetBoxMax() const { return m_boxMax; }
    bool SplashesOn() const { return !m_splashTexture.isNull() && m_splashTexture.getGLName() != 0; }
    const CTextureRef& GetDropTexture() const { return m_dropTexture; }
    // The name the table entry is found by (what a ghost receives as its datablock name).
    void SetDataName(const char* name);

    // The persistent fields.
    RHXf32 minSpeed = 1.5f;
    RHXf32 maxSpeed = 2.0f;
    RHXf32 minMass = 0.75f;
    RHXf32 maxMass = 0.85f;
    RHXf32 maxTurbulence = 0.1f;
    RHXf32 turbulenceSpeed = 0.2f;
    bool rotateWithCamVel = true;
    bool useTurbulence = false;
    RHXi32 numDrops = 5000;
    RHXf32 boxWidth = 200.0f;
    RHXf32 boxHeight = 100.0f;
    bool doCollision = true;

  private:
    static IPrecipitationCamera& Camera();
    bool BoxUsable() const;
    CPoint3F GetWindVelocity() const;
    void InitDrop(PrecipitationDrop* drop);
    void InitDropInBox(PrecipitationDrop* drop);
    void WrapDrop(PrecipitationDrop* drop, const CPoint3F& wind);
    void FindDropCutoff(PrecipitationDrop* drop, const CPoint3F& wind);
    void AddSplash(PrecipitationDrop* drop);
    void RemoveSplash(PrecipitationDrop* drop);
    void DeleteDrops();
    void LoadTextures();
    void RenderDrops(CSceneTraversalState* state);
    void RenderSplashes();

    RHXf32 m_percentage = 1.0f;
    bool m_stormInProgress = false;
    RHXu32 m_stormStart = 0;
    RHXi32 m_stormDuration = 0;
    RHXf32 m_stormStartPercentage = 1.0f;
    RHXf32 m_stormTarget = 1.0f;
    PrecipitationDrop* m_drops = nullptr;
    RHXu32 m_dropCount = 0;
    PrecipitationDrop* m_splashes = nullptr;
    CTextureRef m_dropTexture;
    CTextureRef m_splashTexture;
    RHXf32 m_dropAtlas[16][8] = {};
    RHXf32 m_splashAtlas[4][8] = {};
    CPoint3F m_boxMin{0.0f, 0.0f, 0.0f};
    CPoint3F m_boxMax{0.0f, 0.0f, 0.0f};
    CSceneTraversalState* m_lastState = nullptr;
    RHXu32 m_lastStateKey = 0;
};
