// Splashes: the splash datablock and the ghosted impact effect with its spreading rings of points,
// its emitters and its explosion.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Common/Types.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CPacketStream;
class CRandomGenLC;
class ExplosionData;
class ParticleEmitter;
class ParticleEmitterData;

namespace Con
{
// Console type 28: a splash datablock pointer, read and set by the datablock's name.
constexpr RHXi32 TypeSplashDataPtr = 28;
void registerSplashDataPtrType();
} // namespace Con

// The generator the splashes draw from, seeded 0xdeadbeef.
CRandomGenLC& SplashRandom();

class SplashData : public CTimeCriticalObjectData
{
  public:
    static constexpr RHXu32 kEmitters = 3;
    static constexpr RHXu32 kKeys = 4;
    static constexpr RHXu32 kTextures = 2;
    static constexpr RHXi32 kMaxName = 255;

    SplashData() = default;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<SplashData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObjectData::sClassRecord; }
    // The fields in their order; registers "SplashDataPtr".
    static void InitPersistFields();

    // On the client the emitters by id (checked for their class) and the textures; on both sides
    // the explosion by id. True unless the base step fails.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    const CTextureRef& GetTexture(RHXu32 i) const { return m_textures[i % kTextures]; }

    CPoint3F scale{1.0f, 1.0f, 1.0f};
    ParticleEmitterData* emitterList[kEmitters] = {};
    RHXi32 delayMS = 0;
    RHXi32 delayVariance = 0;
    RHXi32 lifetimeMS = 1000;
    RHXi32 lifetimeVariance = 0;
    RHXf32 width = 4.0f;
    RHXi32 numSegments = 10;
    RHXf32 velocity = 5.0f;
    RHXf32 height = 0.0f;
    RHXf32 acceleration = 0.0f;
    RHXf32 times[kKeys] = {0.0f, 1.0f, 1.0f, 1.0f};
    CColorF colors[kKeys] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    const char* textureName[kTextures] = {"", ""};
    RHXf32 texWrap = 1.0f;
    RHXf32 texFactor = 3.0f;
    RHXf32 ejectionFreq = 5.0f;
    RHXf32 ejectionAngle = 45.0f;
    RHXf32 ringLifetime = 1.0f;
    RHXf32 startRadius = 0.5f;
    ExplosionData* explosion = nullptr;

    // Received ids, resolved in PreLoad (0: none).
    RHXi32 emitterIds[kEmitters] = {};
    RHXi32 explosionId = 0;

  private:
    CTextureRef m_textures[kTextures];
};

// One ring of a splash: its points (position and velocity each), colour, age and texture row.
struct SplashRing
{
    struct Point
    {
        CPoint3F position;
        CPoint3F velocity;
    };
    std::vector<Point> points;
    CColorF color{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 lifetime = 1.0f;
    RHXf32 elapsedTime = 0.0f;
    RHXf32 v = 0.0f;

    // 2t over the first half of the ring's life, then 1 - t (t = elapsed / lifetime).
    RHXf32 Alpha() const;
};

// Ghost update: after the time-critical part, a flag for mask bit 0x1 and then the initial
// position (three raw floats). Main thread only.
class Splash : public CTimeCriticalObject
{
  public:
    static constexpr RHXu32 kInitialMask = 0x1;
    static constexpr RHXu32 kTickMs = 32;
    static constexpr RHXf32 kGravity = 9.8f;

    Splash();
    ~Splash() override;
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<Splash> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CTimeCriticalObject::sClassRecord; }
    static void InitPersistFields() { CTimeCriticalObject::InitPersistFields(); }

    bool OnNewDataBlock(CTimeCriticalObjectData* dataBlock) override;
    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A position that is not finite makes the update bad (the last net error) and is not applied.
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    void ProcessTick(const CMove* move) override;
    void AdvanceTime(RHXf32 seconds) override;
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    void RenderObject(CSceneTraversalState* state, CSceneGraphState* image) override;

    // A new ring at the splash's position: numSegments + 1 points on a circle of "startRadius",
    // moving outwards and upwards at "ejectionAngle" from vertical. Null with fewer than one
    // segment, where a ring has no band to draw.
    std::unique_ptr<SplashRing> CreateRing() const;
    void UpdateRing(SplashRing& ring, RHXf32 dt) const;
    void UpdateRingColors();
    void EmitRings(RHXf32 dt);
    // Draws the rings as bands between consecutive rings (fixed-function GL, world coordinates).
    void RenderRings();

    void SetInitialPosition(const CPoint3F& position) { m_initialPosition = position; }
    SplashData* GetSplashData() const { return m_data; }
    const std::vector<std::unique_ptr<SplashRing>>& GetRings() const { return m_rings; }
    RHXu32 GetLifetime() const { return m_lifetime; }
    RHXu32 GetTickClock() const { return m_tickClock; }
    bool HasEnded() const { return m_ended; }
    RHXf32 GetRingTimer() const { return m_ringTimer; }
    ParticleEmitter* GetEmitter(RHXu32 i) const { return i < SplashData::kEmitters ? m_emitters[i] : nullptr; }

  private:
    void SpawnExplosion();
    void RenderRingPair(const SplashRing& a, const SplashRing& b);

    SplashData* m_data = nullptr;
    ParticleEmitter* m_emitters[SplashData::kEmitters] = {};
    std::vector<std::unique_ptr<SplashRing>> m_rings;
    RHXu32 m_tickClock = 0;
    RHXu32 m_lifetime = 1000;
    bool m_ended = false;
    RHXf32 m_ringTimer = 0.0f;
    RHXf32 m_elapsedTime = 0.0f;
    CPoint3F m_initialPosition{0.0f, 0.0f, 0.0f};
    CPoint3F m_initialNormal{0.0f, 0.0f, 1.0f};
    bool m_joined = false;
};
