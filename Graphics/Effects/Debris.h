// Debris: the debris datablock (shape or sprite, bounces, spin, lifetime, trail emitters, the
// explosion of its last bounce) and the client-side piece an explosion flings out.
#pragma once

#include <cstddef>
#include <memory>

#include "Common/Types.h"
#include "Graphics/Effects/Explosion.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "Platform/ResourceManager.h"

class CActorHandler;
class CActorPartInstance;
class CPacketStream;
class ParticleEmitter;
class ParticleEmitterData;

namespace Con
{
// Console type 36: a debris datablock pointer, read and set by the datablock's name.
constexpr RHXi32 TypeDebrisDataPtr = 36;
void registerDebrisDataPtrType();
} // namespace Con

class DebrisData : public CTimeCriticalObjectData
{
  public:
    static constexpr RHXu32 kEmitters = 2;
    static constexpr RHXi32 kMaxName = 255;

    DebrisData() = default;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<DebrisData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    // The fields in their order; registers "DebrisDataPtr".
    static void InitPersistFields();

    // The base add, the emitters and the explosion by id (checked for their class), the texture,
    // then the corrections with their warnings. True.
    bool OnAdd() override;
    // Loads the shape on the client; a shape that does not load is the error.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    // Loads "shapeFile" once (nothing for an empty name); false with the error text when the
    // shape does not load.
    bool LoadShape(char* errorText, std::size_t errorTextSize);
    bool HasShape() const { return static_cast<bool>(m_shape); }
    // A load was tried (so that a missing shape is reported once, not by every piece).
    bool ShapeTried() const { return m_shapeTried; }
    const CResourceRef& GetShape() const { return m_shape; }
    const CTextureRef& GetTexture() const { return m_texture; }

    const char* texture = "";
    ParticleEmitterData* emitterList[kEmitters] = {};
    ExplosionData* explosion = nullptr;
    RHXf32 elasticity = 0.3f;
    RHXf32 friction = 0.2f;
    RHXi32 numBounces = 0;
    RHXi32 bounceVariance = 0;
    RHXf32 minSpinSpeed = 0.0f;
    RHXf32 maxSpinSpeed = 0.0f;
    bool render2D = false;
    const char* shapeName = "";
    bool explodeOnMaxBounce = false;
    bool staticOnMaxBounce = false;
    bool snapOnMaxBounce = false;
    RHXf32 lifetime = 3.0f;
    RHXf32 lifetimeVariance = 0.0f;
    RHXf32 velocity = 0.0f;
    RHXf32 velocityVariance = 0.0f;
    bool fade = true;
    bool useRadiusMass = false;
    RHXf32 baseRadius = 1.0f;
    RHXf32 gravModifier = 1.0f;
    RHXf32 terminalVelocity = 0.0f;
    bool ignoreWater = true;

    // Received ids, resolved in OnAdd (0: none).
    RHXi32 emitterIds[kEmitters] = {};
    RHXi32 explosionId = 0;

  private:
    CResourceRef m_shape;
    CTextureRef m_texture;
    bool m_shapeTried = false;
};

// Made by explosions (or the script method "Initialize"): bind the datablock, give it a
// transform, Initialize, register. Main thread only.
class Debris : public CTimeCriticalObject
{
  public:
    static constexpr RHXf32 kGravity = -9.81f;

    Debris();
    ~Debris() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Debris> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    // "lifetime"; the script method "Initialize".
    static void InitPersistFields();

    void Initialize(const CPoint3F& position, const CPoint3F& velocity);
    // The lineage of the explosion that made the piece (its own explosion is the next generation).
    void SetLineage(ExplosionLineage lineage, const ExplosionData* parentData);

    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    bool OnAdd() override;
    void OnRemove() override;
    void ProcessTick(const CMove* move) override;
    void AdvanceTime(RHXf32 seconds) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // p += velocity x dt under gravity, or the velocity cut to the terminal speed.
    void Integrate(CPoint3F& p, RHXf32 dt);
    // The ray from the position to p (and the radius beyond); on a hit the velocity is reflected,
    // slowed and the position set at the hit; true.
    bool Bounce(const CPoint3F& p, RHXf32 dt);
    void Rotate(RHXf32 dt);
    // The datablock's explosion at the piece's position.
    void Explode();
    // The alpha the piece draws with: the remaining lifetime during its last second with "fade".
    RHXf32 GetAlpha() const;

    DebrisData* GetDebrisData() const { return m_data; }
    void GetVelocity(CPoint3F* out) const override { *out = m_velocity; }
    const CPoint3F& GetVelocity() const { return m_velocity; }
    void SetVelocity(const CPoint3F& v) { m_velocity = v; }
    RHXf32 GetLifetime() const { return m_lifetime; }
    void SetLifetime(RHXf32 seconds) { m_lifetime = seconds; }
    RHXi32 GetBouncesLeft() const { return m_bouncesLeft; }
    const CPoint3F& GetSpin() const { return m_spin; }
    RHXf32 GetRadius() const { return m_radius; }
    RHXf32 GetElasticity() const { return m_elasticity; }
    RHXf32 GetFriction() const { return m_friction; }
    bool IsAtRest() const { return m_atRest; }
    ParticleEmitter* GetEmitter(RHXu32 i) const { return i < DebrisData::kEmitters ? m_emitters[i] : nullptr; }

    // Persistent: the remaining lifetime in seconds.
    RHXf32 m_lifetime = 0.0f;

  private:
    void EmitTrail(RHXf32 dt);
    void Render2D(CSceneTraversalState* state);

    RHXi32 m_bouncesLeft = 0;
    RHXf32 m_size = 2.0f;
    CPoint3F m_lastPosition{0.0f, 0.0f, 0.0f};
    CPoint3F m_velocity{0.0f, 0.0f, 4.0f};
    DebrisData* m_data = nullptr;
    RHXf32 m_elapsed = 0.0f;
    std::unique_ptr<CActorHandler> m_shapeInstance;
    CActorPartInstance* m_partInstance = nullptr;
    CMatrixF m_initialTransform;
    CPoint3F m_spin{0.0f, 0.0f, 0.0f};
    RHXf32 m_radius = 0.2f;
    bool m_atRest = false;
    RHXf32 m_elasticity = 0.3f;
    RHXf32 m_friction = 0.2f;
    ParticleEmitter* m_emitters[DebrisData::kEmitters] = {};
    bool m_joined = false;
    ExplosionLineage m_lineage;
    const ExplosionData* m_parentData = nullptr;
};
