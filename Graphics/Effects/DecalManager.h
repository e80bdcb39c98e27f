// The decal manager: every placed decal in one pool, aged, faded and drawn in one translucent pass
// of the client scene.
#pragma once

#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Point.h"

class CDecalData;

// One placed decal.
struct CDecalInstance
{
    static constexpr RHXu32 kGridSide = 5;
    static constexpr RHXu32 kGridVertices = kGridSide * kGridSide;

    CDecalData* data = nullptr;
    // A ground decal's 5 x 5 grid (row j, column i at j * 5 + i); a four-corner decal uses the first
    // four (vertexCount 4).
    CPoint3F vertices[kGridVertices] = {};
    RHXu32 vertexCount = 0;
    RHXi32 created = 0; // game time of the add, ms
    RHXf32 alpha = 1.0f;
    RHXi32 kind = 0;
    CDecalInstance* nextFree = nullptr;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    CPoint3F normal{0.0f, 0.0f, 0.0f};
};

// Decal kinds.
enum DecalKind : RHXi32
{
    DecalRemove = 1,     // removed at the next prepare
    DecalFullOpacity = 2, // opaque for its whole life (still removed after the timeout)
    DecalAnimated = 3,   // the datablock's animated image advances before the texture is bound
    DecalNoTexture = 4,  // no texture is bound for it
    DecalPermanent = 5,  // never fades nor times out
};

class CDecalManager : public CRenderableObject
{
  public:
    static constexpr RHXu32 kBlockSize = 256;
    // Rays drop each ground vertex from this far above it to this far below the decal's position.
    static constexpr RHXf32 kRayRise = 40.0f;
    static constexpr RHXf32 kRayDrop = 100.0f;
    // Lifts: off the surface along the normal, and above a ray's hit.
    static constexpr RHXf32 kSurfaceLift = 0.008f;
    static constexpr RHXf32 kHitLift = 0.5f;
    // An oriented decal whose direction is this close to its normal has no orientation.
    static constexpr RHXf32 kMaxDirectionDot = 0.98f;

    // $Config::decalsOn, $Config::Decal::maxNumDecals, $Config::Decal::decalTimeout (ms).
    static bool sDecalsOn;
    static RHXi32 sMaxNumDecals;
    static RHXi32 sDecalTimeout;

    CDecalManager();
    ~CDecalManager() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<CDecalManager> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    // Binds the three settings.
    static void InitPersistFields();

    // The start-up load: the global manager, added to the client database and scene (a second
    // call keeps the first).
    static CDecalManager* Create();
    // Shutdown: takes it out of both and deletes it.
    static void Destroy();

    // A 5 x 5 grid of side 2 x size around the position, across the normal, each vertex dropped
    // onto the terrain and interiors below; null when the limit is 0 or no ray meets anything.
    CDecalInstance* AddGroundDecal(RHXf32 size, const CPoint3F& position, const CPoint3F& normal, CDecalData* data,
                                   RHXi32 kind, RHXf32 userValue1, RHXf32 userValue2);
    // A four-corner decal of the datablock's half-size around the position.
    CDecalInstance* AddDecal(const CPoint3F& position, const CPoint3F& normal, CDecalData* data, RHXi32 kind,
                             RHXf32 userValue1, RHXf32 userValue2);
    // The same turned toward direction; null when direction lies within the normal's 0.98.
    CDecalInstance* AddOrientedDecal(const CPoint3F& position, const CPoint3F& normal, const CPoint3F& direction,
                                     CDecalData* data, RHXi32 kind, RHXf32 userValue1, RHXf32 userValue2);
    // Every decal of the datablock goes back to the pool.
    void RemoveDecalsOf(const CDecalData* data);

    // Once per traversal: one translucent image, the ageing and fading, the sort by datablock.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;
    // Draws every decal in array order, binding a texture only when the datablock changes.
    void DrawDecals();

    const std::vector<CDecalInstance*>& GetDecals() const { return m_decals; }
    RHXu32 GetBlockCount() const { return RHXu32(m_blocks.size()); }
    RHXu32 GetFreeCount() const;

  private:
    // The common start of the adds: the limit, the oldest pushed out, a record filled in.
    CDecalInstance* BeginAdd(const CPoint3F& position, const CPoint3F& normal, CDecalData* data, RHXi32 kind,
                             RHXf32 userValue1, RHXf32 userValue2);
    void FinishAdd(CDecalInstance* decal);
    CDecalInstance* AllocInstance();
    void FreeInstance(CDecalInstance* decal);
    void SetFourCorners(CDecalInstance* decal, const CPoint3F& t1, const CPoint3F& t2);

    std::vector<CDecalInstance*> m_decals;
    std::vector<std::unique_ptr<CDecalInstance[]>> m_blocks;
    CDecalInstance* m_freeList = nullptr;
    bool m_needsSort = false;
    CSceneTraversalState* m_lastState = nullptr;
    RHXu32 m_lastKey = 0;
    bool m_prepared = false;
};

extern CDecalManager* gDecalManager;
