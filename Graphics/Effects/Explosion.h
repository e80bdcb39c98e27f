// Explosions: the explosion datablock (shape, particle burst, emitters, debris spray,
// sub-explosions, size keys, camera shake) and the short-lived client object that plays it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Point.h"
#include "Platform/ResourceManager.h"

class CActorHandler;
class CActorThread;
class CPacketStream;
class CRandomGenLC;
class DebrisData;
class ParticleEmitter;
class ParticleEmitterData;

namespace Con
{
// Console type 26: an explosion datablock pointer, read and set by the datablock's name.
constexpr RHXi32 TypeExplosionDataPtr = 26;
void registerExplosionDataPtrType();
} // namespace Con

// The generator the explosions (and their debris sprays' counts) draw from, seeded 0xdeadbeef.
CRandomGenLC& ExplosionRandom();

class ExplosionData : public CTimeCriticalObjectData
{
  public:
    static constexpr RHXu32 kEmitters = 4;
    static constexpr RHXu32 kSubExplosions = 5;
    static constexpr RHXu32 kKeys = 4;
    static constexpr RHXi32 kMaxShapeName = 255;

    ExplosionData();
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<ExplosionData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    // The fields in their order; registers "ExplosionDataPtr".
    static void InitPersistFields();

    // The base add, the burst emitter by id, the corrections with their warnings, then the other
    // datablocks by id (each checked for its class; a bad id leaves the slot empty). True.
    bool OnAdd() override;
    // Loads the shape and finds its "ambient" sequence; a shape that does not load is the error.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    // The number of size keys the packed form carries: up to and including the first whose time
    // is at least 1, at most 4.
    RHXu32 PackedKeyCount() const;
    bool HasShape() const { return static_cast<bool>(m_shape); }
    const CResourceRef& GetShape() const { return m_shape; }
    RHXi32 GetAmbientSequence() const { return m_ambientSequence; }

    const char* explosionShape = "";
    bool faceViewer = false;
    ParticleEmitterData* particleEmitter = nullptr;
    RHXi32 particleDensity = 10;
    RHXf32 particleRadius = 1.0f;
    CPoint3F explosionScale{1.0f, 1.0f, 1.0f};
    RHXf32 playSpeed = 1.0f;
    ParticleEmitterData* emitterList[kEmitters] = {};
    DebrisData* debris = nullptr;
    // Stored only: nothing reads it.
    void* shockwave = nullptr;
    bool shockwaveOnTerrain = false;
    RHXf32 debrisThetaMin = 0.0f;
    RHXf32 debrisThetaMax = 90.0f;
    RHXf32 debrisPhiMin = 0.0f;
    RHXf32 debrisPhiMax = 360.0f;
    RHXi32 debrisNum = 1;
    RHXi32 debrisNumVariance = 0;
    RHXf32 debrisVelocity = 2.0f;
    RHXf32 debrisVelocityVariance = 0.0f;
    ExplosionData* explosionList[kSubExplosions] = {};
    RHXi32 delayMS = 0;
    RHXi32 delayVariance = 0;
    RHXi32 lifetimeMS = 1000;
    RHXi32 lifetimeVariance = 0;
    RHXf32 offset = 0.0f;
    RHXf32 times[kKeys] = {0.0f, 1.0f, 1.0f, 1.0f};
    CPoint3F sizes[kKeys] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    bool shakeCamera = false;
    CPoint3F camShakeFreq{10.0f, 10.0f, 10.0f};
    CPoint3F camShakeAmp{1.0f, 1.0f, 1.0f};
    RHXf32 camShakeDuration = 1.5f;
    RHXf32 camShakeRadius = 10.0f;
    RHXf32 camShakeFalloff = 10.0f;

    // Received ids, resolved in OnAdd (0: none).
    RHXi32 particleEmitterId = 0;
    RHXi32 emitterIds[kEmitters] = {};
    RHXi32 debrisId = 0;
    RHXi32 explosionIds[kSubExplosions] = {};
    // Received and sent on; nothing resolves it.
    RHXi32 unusedDataBlockId = 0;

    // Set once an explosion of this datablock was dropped (generation or cycle), so that the
    // warning is printed once per datablock.
    bool m_dropWarned = false;

  private:
    CResourceRef m_shape;
    RHXi32 m_ambientSequence = -1;
};

// The line of explosions an explosion comes from: how many explosions lie between it and the one
// that outside code made (0), and the datablocks of those ancestors (and its own), so that a
// datablock naming itself, or a loop of datablocks, ends instead of multiplying without end.
struct ExplosionLineage
{
    // The deepest generation that is still spawned.
    static constexpr RHXu32 kMaxGeneration = 8;

    RHXu32 generation = 0;
    std::vector<const ExplosionData*> datablocks;

    // The lineage of a child of an explosion of this lineage and datablock.
    ExplosionLineage Child(const ExplosionData* own) const;
    // False when an explosion of data with this lineage must not be made (its generation passes
    // the deepest, or data is one of the datablocks); the first refusal per datablock warns.
    bool Allows(ExplosionData* data) const;
};

// Never ghosted. Creators construct it, bind the datablock, apply a transform with the position,
// SetInitialState, and register it (deleting it when that fails). Main thread only.
class Explosion : public CTimeCriticalObject
{
  public:
    static constexpr RHXu32 kTickMs = 32;

    Explosion();
    ~Explosion() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Explosion> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    // Registers the script function "calcExplosionCoverage".
    static void InitPersistFields();

    // Makes, binds, places and registers an explosion of the datablock at the point with the
    // normal; null (nothing made) when the lineage does not allow it or registration fails.
    static Explosion* Spawn(ExplosionData* data, const CMatrixF& transform, const CPoint3F& position,
                            const CPoint3F& normal, RHXf32 densityScale, const ExplosionLineage& parent,
                            const ExplosionData* parentData);

    // Without it (an explosion a script makes) the position is the transform's, the normal up and
    // the density scale 1.
    void SetInitialState(const CPoint3F& position, const CPoint3F& normal, RHXf32 densityScale);
    void SetLineage(ExplosionLineage lineage) { m_lineage = std::move(lineage); }
    const ExplosionLineage& GetLineage() const { return m_lineage; }

    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    bool OnAdd() override;
    void OnRemove() override;
    void ProcessTick(const CMove* move) override;
    void AdvanceTime(RHXf32 seconds) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Goes off: debris, sub-explosions, the shape, the burst and the emitters. True.
    bool Explode();
    // The object scale from the size keys at the current time (unchanged past the last key).
    void UpdateSizeKey();

    ExplosionData* GetExplosionData() const { return m_data; }
    RHXu32 GetCurrentTime() const { return m_currentTime; }
    RHXu32 GetLifetime() const { return m_lifetime; }
    RHXu32 GetDelay() const { return m_delay; }
    bool HasExploded() const { return m_exploded; }
    RHXf32 GetRoll() const { return m_roll; }
    RHXf32 GetDensityScale() const { return m_densityScale; }
    const CPoint3F& GetNormal() const { return m_normal; }
    const CPoint3F& GetInitialPosition() const { return m_position; }
    ParticleEmitter* GetEmitter(RHXu32 i) const { return i < ExplosionData::kEmitters ? m_emitters[i] : nullptr; }
    CActorHandler* GetShapeInstance() const { return m_shapeInstance.get(); }

  private:
    void SpawnDebris();
    void SpawnSubExplosions();
    void SetupRenderTransform(const CPoint3F& camera);

    ExplosionData* m_data = nullptr;
    CPoint3F m_position{0.0f, 0.0f, 0.0f};
    CPoint3F m_normal{0.0f, 0.0f, 1.0f};
    RHXf32 m_densityScale = 1.0f;
    RHXu32 m_currentTime = 0;
    RHXu32 m_lifetime = 1000;
    RHXu32 m_delay = 0;
    bool m_exploded = false;
    RHXf32 m_roll = 0.0f;
    RHXf32 m_fogAmount = 0.0f;
    std::unique_ptr<CActorHandler> m_shapeInstance;
    CActorThread* m_thread = nullptr;
    ParticleEmitter* m_emitters[ExplosionData::kEmitters] = {};
    bool m_joined = false;
    bool m_initialStateSet = false;
    ExplosionLineage m_lineage;
};
