// CTerrainSurfaceReference and TerrainSurfaceTable: a spot of the terrain marked as the sample of
// one surface kind; started, it stores the material weights of the terrain square under it in
// the table entry of its kind.
#pragma once

#include <array>
#include <memory>

#include "Graphics/Scene/RenderableObject.h"

// One entry per surface kind ("Any", "Bare", "Dirt", "Gravel", "Stone", "Rock", "Path", "Trail",
// "Road", "Grass", "Sand", "PGrass", "PSand", "DGrass", "Snow", "PSnow"): whether it was
// recorded and the 36 material weights of the sampled square (0 where the terrain has no map).
class TerrainSurfaceTable
{
  public:
    static constexpr RHXi32 kSurfaceCount = 16;
    static constexpr RHXu32 kWeights = 36;
    using Weights = std::array<RHXu8, kWeights>;
    struct Entry
    {
        RHXu8 recorded = 0;
        std::shared_ptr<Weights> weights;
    };

    static Entry& Get(RHXi32 surface) { return sEntries[static_cast<std::size_t>(surface)]; }
    static const char* Name(RHXi32 surface);
    // Every entry unrecorded and without weights (map change, tests).
    static void Clear();

  private:
    static std::array<Entry, kSurfaceCount> sEntries;
};

// Ghost update: a flag for bit 0x2; when set the transform, "SurfaceType" (32 bits), a flag for
// "ShowPlacementArea", "PlacementAreaHeight" (32 bits) and "PlacementColour" (4 bytes). A ghost
// samples only after "StartSurfaceReferencer", then after every update; a server reference
// samples when it is registered. A "SurfaceType" outside 0..15 samples nothing. Main thread only.
class CTerrainSurfaceReference : public CRenderableObject
{
  public:
    static constexpr RHXu32 kReferenceMask = 0x2;
    static constexpr RHXu32 kReferenceTypeBits = 0x1 | 0x04000000 | 0x10000000;
    static constexpr RHXf32 kSampleDepth = 300.0f;

    CTerrainSurfaceReference();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CTerrainSurfaceReference> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    bool OnAdd() override;
    void OnRemove() override;
    void OnFieldModified(const char* fieldName) override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // Draws nothing and leaves the matrices and the viewport as they were.
    void RenderObject(CSceneTraversalState*, CSceneGraphState*) override {}

    // Samples the terrain into the table entry of "SurfaceType" (a new buffer each time); the
    // entry is marked recorded when the sampling succeeds.
    void RecordSurface();
    // Casts down depth units from position against the terrain and copies the weights of the
    // square under position; false when no terrain is hit.
    bool SampleTerrain(RHXf32 depth, const CPoint3F& position, RHXu8* buffer);
    void Start() { m_started = true; }
    bool IsStarted() const { return m_started; }

    bool m_showPlacementArea = true;
    RHXi32 m_placementAreaHeight = 25;
    CColorF m_placementColour{0.4f, 0.0f, 0.8f, 1.0f};
    RHXi32 m_surfaceType = 0;

  private:
    bool m_started = false;
};

// "StartSurfaceReferencer()": every ghost reference of "TerrainSurfaceGroup" and its inner sets.
void StartSurfaceReferencer();
