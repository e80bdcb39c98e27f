// Particle emitters: the emitter datablock (what is emitted, how often, where to and how fast) and
// the client-side emitter object that owns, moves, ages and draws its live particles.
#pragma once

#include <cstddef>
#include <vector>

#include "Common/Types.h"
#include "Graphics/Effects/ParticleData.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CStream;

// Console type 31: an emitter datablock pointer, read and set by the datablock's name.
namespace Con
{
constexpr RHXi32 TypeParticleEmitterDataPtr = 31;
void registerParticleEmitterDataPtrType();
} // namespace Con

class ParticleEmitterData : public CTimeCriticalObjectData
{
  public:
    // The fixed part of an emitter record of the repository file, before its particle records.
    static constexpr RHXu32 kRecordSize = 85;

    ParticleEmitterData() = default;
    // Destroys the particle datablocks it owns.
    ~ParticleEmitterData() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<ParticleEmitterData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    static void InitPersistFields();

    // The base add, then the checks with their warnings; the particle list from "particles".
    bool OnAdd() override;
    // The particle list again from the id list.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;

    // Reads an emitter record with its particle records, which this datablock then owns; false
    // when the record is cut short (the whole particle records read are kept). The values the
    // emitters rely on are brought into range without a message.
    bool ReadRecord(CStream& stream);
    // The corrections of OnAdd that keep the emission arithmetic defined, applied silently.
    void ClampSilently();
    // Empties the particle list, destroying the datablocks this datablock owns.
    void ClearParticleList();
    // Appends a particle datablock that this datablock then owns (the repository's).
    void AdoptParticle(CParticleData* particle);

    const std::vector<CParticleData*>& GetParticles() const { return m_particles; }

    RHXi32 ejectionPeriodMS = 100;
    RHXi32 periodVarianceMS = 0;
    RHXf32 ejectionVelocity = 2.0f;
    RHXf32 velocityVariance = 1.0f;
    RHXf32 ejectionOffset = 0.0f;
    RHXf32 thetaMin = 0.0f;
    RHXf32 thetaMax = 90.0f;
    RHXf32 phiReferenceVel = 0.0f;
    RHXf32 phiVariance = 360.0f;
    bool overrideAdvance = false;
    bool orientParticles = false;
    bool orientOnVelocity = true;
    const char* particleString = "";
    RHXi32 lifetimeMS = 0;
    RHXi32 lifetimeVarianceMS = 0;
    bool useEmitterSizes = false;
    bool useEmitterColors = false;

  private:
    std::vector<CParticleData*> m_particles;
    std::vector<RHXi32> m_particleIds;
    // Set for the datablocks read from the repository, which own their particle datablocks; the
    // particles of a script-declared list belong to the object system.
    bool m_ownsParticles = false;
};

// Made by other objects (never ghosted): construct, OnNewDataBlock, Register; EmitParticles once
// per frame; ReleaseAllParticles when done, after which the emitter deletes itself. It joins the
// client process list, container and scene graph on its first emission. Main thread only.
class ParticleEmitter : public CTimeCriticalObject
{
  public:
    static constexpr RHXu32 kKeys = 4;

    ParticleEmitter();
    ~ParticleEmitter() override;

    // False unless the datablock is an emitter datablock.
    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    // The renderable add (not a process-list member yet) and the emitter's lifetime.
    bool OnAdd() override;
    void OnRemove() override;
    // Deletes the emitter when flagged or empty with the delete-when-empty flag.
    void ProcessTick(const CMove* move) override;
    // Ages, retires and moves the particles.
    void AdvanceTime(RHXf32 seconds) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // Emits what falls due in ms milliseconds along the segment from start to end.
    void EmitParticles(const CPoint3F& start, const CPoint3F& end, const CPoint3F& axis, const CPoint3F& velocity,
                       RHXu32 ms);
    // Emits count particles at once at random points of the half box of radius r above centre.
    void EmitParticlesInVolume(const CPoint3F& ignored, const CPoint3F& centre, const CPoint3F& axis, RHXf32 radius,
                               const CPoint3F& velocity, RHXu32 count);
    // Every particle back to the pool at once; the emitter deletes itself at its next tick (at
    // once when it never joined the process list, where no tick would reach it).
    void ReleaseAllParticles();
    void DeleteWhenEmpty() { m_deleteWhenEmpty = true; }
    void SetSizes(const RHXf32 sizes[kKeys]);
    void SetColors(const CColorF colors[kKeys]);

    // One step of a particle: forces, motion, then colour and size from the keys.
    void UpdateParticle(Particle* particle, RHXu32 ms);
    // The object box around the live particles (in world coordinates), then re-binned.
    void UpdateBoundingBox();

    // The quad corners RenderObject would draw for a particle, without GL (four points, each
    // with its texture coordinates); false when the particle is not drawn. basis is the
    // billboard basis, camera the traversal's camera position.
    bool ParticleQuad(const Particle* particle, const CMatrixF& basis, const CPoint3F& camera, CPoint3F corners[4],
                      RHXf32 texCoords[8]) const;

    ParticleEmitterData* GetEmitterData() const { return m_emitterData; }
    const Particle* GetParticles() const { return m_particles; }
    RHXu32 GetParticleCount() const;
    // The emitter's four key colours (SetColors).
    const CColorF* GetColors() const { return m_colors; }
    RHXu32 GetPendingMs() const { return m_nextParticleTime; }
    RHXu32 GetClock() const { return m_internalClock; }
    RHXi32 GetLifetime() const { return m_lifetimeMS; }
    bool IsDeleteWhenEmpty() const { return m_deleteWhenEmpty; }
    bool IsDeleteAtNextTick() const { return m_deleteAtNextTick; }
    bool IsInScene() const { return m_sceneGraph != nullptr || m_joined; }

  private:
    void AddParticle(const CPoint3F& position, const CPoint3F& axis, const CPoint3F& velocity,
                     const CPoint3F& tiltAxis);
    // The particle just added leaves again when it would not outlive the rest of the interval.
    void AdvanceNewParticle(RHXu32 ms);
    void JoinWorld();
    void ReleaseParticles();
    void SetupLighting(bool wanted);
    void ApplyParticleColor(const Particle* particle);
    void RenderBillboard(const Particle* particle, const CPoint3F corners[4], const CMatrixF& basis, RHXf32 spinFactor);
    void RenderOriented(const Particle* particle, const CPoint3F& camera);

    ParticleEmitterData* m_emitterData = nullptr;
    Particle* m_particles = nullptr;
    RHXu32 m_internalClock = 0;
    RHXu32 m_nextParticleTime = 0;
    CPoint3F m_lastPosition{0.0f, 0.0f, 0.0f};
    bool m_hasLastPosition = false;
    bool m_deleteWhenEmpty = false;
    bool m_deleteAtNextTick = false;
    bool m_joined = false;
    RHXi32 m_lifetimeMS = 0;
    RHXi32 m_elapsedTimeMS = 0;
    RHXf32 m_sizes[kKeys] = {1.0f, 1.0f, 1.0f, 1.0f};
    CColorF m_colors[kKeys] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    bool m_lightingInUse = false;
    bool m_glLighting = false;
    CTextureRef m_whiteTexture;
};
