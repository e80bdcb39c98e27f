// VehicleData: the datablock of a vehicle: contact settings of its body, steering and jet, the
// camera, the dust, damage and splash emitters with their placement and thresholds, splash sound
// speeds, collision damage and the stuck timer that turns a toppled vehicle into ground damage.
#pragma once

#include <cstddef>

#include "GamePlay/GameObjects/GameObjectData.h"
#include "Math/Point.h"

class CPacketStream;
class ParticleEmitterData;

// Vehicle datablocks are not among those a server sends (class-id group -1): they come from
// scripts. The packed form (after the game-object part) is, every float a raw 32-bit item:
// bodyRestitution, bodyFriction, minImpactSpeed, softImpactSpeed, hardImpactSpeed, minRollSpeed,
// maxSteerinAngle, maxDrag, minDrag, jetForce, jetEnergyDrain, minJetEnergy, cameraOffset,
// cameraLag, triggerDustHeight, dustHeight, numDmgEmitterAreas and the four splash sound speeds;
// the dust, three damage and two splash emitters each as a flag and, when set, the datablock id
// minus 3 in 10 bits; the two damage emitter offsets (3 floats each), the two damage level
// tolerances, then splashFreqMod, splashVelEpsilon, collDamageThresholdVel and
// collDamageMultiplier. The stuck settings do not travel. Main thread only.
class VehicleData : public CGameObjectData
{
  public:
    static constexpr RHXi32 kDamageEmitters = 3;
    static constexpr RHXi32 kSplashEmitters = 2;
    static constexpr RHXi32 kDamageOffsets = 2;
    static constexpr RHXi32 kDamageLevels = 2;
    static constexpr RHXf32 kShadowParameter1 = 0.7f;
    static constexpr RHXf32 kShadowParameter2 = 0.2f;

    VehicleData();

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<VehicleData> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CGameObjectData::sClassRecord; }
    // The game-object fields, then those of the vehicle, from "jetForce" to "stuckTimerAngle".
    static void InitPersistFields();

    // The game-object add; a "mass" of 0 or less is reported (the body takes inverse mass 0).
    bool OnAdd() override;
    // The game-object preload; with the server flag the stuck settings are checked (warnings) and
    // the cosine of the stuck angle kept; the mass centre to 0; each empty emitter with a received
    // id is looked up, and an id that names no emitter datablock leaves it empty with an error.
    bool PreLoad(bool isServer, char* errorText, std::size_t errorTextSize) override;
    void Pack(CPacketStream& stream) override;
    void Unpack(CPacketStream& stream) override;
    void PackData(CPacketStream& stream);
    void UnpackData(CPacketStream& stream);

    // 1 / "mass", or 0 for a mass of 0 or less.
    RHXf32 GetInverseMass() const { return m_mass > 0.0f ? 1.0f / m_mass : 0.0f; }

    RHXf32 jetForce = 500.0f;
    RHXf32 jetEnergyDrain = 0.8f;
    RHXf32 minJetEnergy = 1.0f;
    RHXf32 bodyRestitution = 1.0f;
    RHXf32 bodyFriction = 0.0f;
    RHXf32 minImpactSpeed = 25.0f;
    RHXf32 softImpactSpeed = 25.0f;
    RHXf32 hardImpactSpeed = 50.0f;
    RHXf32 minRollSpeed = 0.0f;
    RHXf32 maxSteeringAngle = 0.785f;
    RHXf32 maxDrag = 0.0f;
    RHXf32 minDrag = 0.0f;
    RHXf32 cameraOffset = 0.0f;
    RHXf32 cameraLag = 0.0f;
    ParticleEmitterData* dustEmitter = nullptr;
    RHXf32 triggerDustHeight = 3.0f;
    RHXf32 dustHeight = 1.0f;
    ParticleEmitterData* damageEmitterList[kDamageEmitters] = {};
    ParticleEmitterData* splashEmitterList[kSplashEmitters] = {};
    CPoint3F damageEmitterOffset[kDamageOffsets] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    RHXf32 damageLevelTolerance[kDamageLevels] = {0.0f, 0.0f};
    RHXf32 numDmgEmitterAreas = 0.0f;
    RHXf32 splashFreqMod = 300.0f;
    RHXf32 splashVelEpsilon = 0.5f;
    RHXf32 exitSplashSoundVelocity = 2.0f;
    RHXf32 softSplashSoundVelocity = 1.0f;
    RHXf32 mediumSplashSoundVelocity = 2.0f;
    RHXf32 hardSplashSoundVelocity = 3.0f;
    RHXf32 collDamageThresholdVel = 20.0f;
    RHXf32 collDamageMultiplier = 0.05f;
    RHXi32 stuckTimerTicks = 1;
    RHXf32 stuckTimerAngle = 180.0f;

    // The ids received over the network (0: none), resolved by PreLoad.
    RHXi32 dustId = 0;
    RHXi32 damageEmitterIds[kDamageEmitters] = {};
    RHXi32 splashEmitterIds[kSplashEmitters] = {};
    // cos(stuckTimerAngle) with the angle's number taken as radians (set by a server preload).
    RHXf32 cosStuckAngle = 0.0f;
    CPoint3F massCenter{0.0f, 0.0f, 0.0f};
};
