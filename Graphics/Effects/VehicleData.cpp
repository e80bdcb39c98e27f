// The vehicle datablock: fields, preload checks, emitter resolution and the packed form.
#include "Graphics/Effects/VehicleData.h"

#include <bit>
#include <cmath>

#include "Graphics/Effects/EffectPacking.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<VehicleData> VehicleData::sClassRecord("VehicleData", kClassIdGroupNone, kClassGroupDefault,
                                              kEventDirectionAny);

namespace
{
constexpr const char* kDataClass = "VehicleData";
CConsoleFunctionDecl gCheckDeployPosDecl(kDataClass, "checkDeployPos", CheckDeployPosMethod,
                                         "data.checkDeployPos(transform)", 3, 3);
CConsoleFunctionDecl gGetDeployTransformDecl(kDataClass, "getDeployTransform", GetDeployTransformMethod,
                                             "data.getDeployTransform(position, normal)", 4, 4);

void WriteF32(CPacketStream& s, RHXf32 f)
{
    s.WriteInt(std::bit_cast<RHXu32>(f), 32);
}

RHXf32 ReadF32(CPacketStream& s)
{
    return std::bit_cast<RHXf32>(s.ReadInt(32));
}

// The emitter datablock of that id; null (with the error) when the id names none or an object of
// another class.
ParticleEmitterData* ResolveEmitter(RHXi32 id, const char* slot)
{
    auto* data = dynamic_cast<ParticleEmitterData*>(LookupObjectById(id));
    if (!data)
        Con::errorTyped(0, "VehicleData::PreLoad Invalid packet, bad datablockId(%s): 0x%x", slot,
                        static_cast<RHXu32>(id));
    return data;
}
} // namespace

VehicleData::VehicleData()
{
    m_drag = 0.7f;
    m_density = 4.0f;
    m_shadowParameter1 = kShadowParameter1;
    m_shadowParameter2 = kShadowParameter2;
}

void VehicleData::InitPersistFields()
{
    using D = VehicleData;
    CGameObjectData::InitPersistFields();
    CClassBase::AddField("jetForce", TypeF32, OBJECT_FIELD_OFFSET(D, jetForce));
    CClassBase::AddField("jetEnergyDrain", TypeF32, OBJECT_FIELD_OFFSET(D, jetEnergyDrain));
    CClassBase::AddField("minJetEnergy", TypeF32, OBJECT_FIELD_OFFSET(D, minJetEnergy));
    CClassBase::AddField("bodyRestitution", TypeF32, OBJECT_FIELD_OFFSET(D, bodyRestitution));
    CClassBase::AddField("bodyFriction", TypeF32, OBJECT_FIELD_OFFSET(D, bodyFriction));
    CClassBase::AddField("minImpactSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, minImpactSpeed));
    CClassBase::AddField("softImpactSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, softImpactSpeed));
    CClassBase::AddField("hardImpactSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, hardImpactSpeed));
    CClassBase::AddField("minRollSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, minRollSpeed));
    CClassBase::AddField("maxSteerinAngle", TypeF32, OBJECT_FIELD_OFFSET(D, maxSteeringAngle));
    CClassBase::AddField("maxDrag", TypeF32, OBJECT_FIELD_OFFSET(D, maxDrag));
    CClassBase::AddField("minDrag", TypeF32, OBJECT_FIELD_OFFSET(D, minDrag));
    CClassBase::AddField("cameraOffset", TypeF32, OBJECT_FIELD_OFFSET(D, cameraOffset));
    CClassBase::AddField("cameraLag", TypeF32, OBJECT_FIELD_OFFSET(D, cameraLag));
    CClassBase::AddField("dustEmitter", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, dustEmitter));
    CClassBase::AddField("triggerDustHeight", TypeF32, OBJECT_FIELD_OFFSET(D, triggerDustHeight));
    CClassBase::AddField("dustHeight", TypeF32, OBJECT_FIELD_OFFSET(D, dustHeight));
    CClassBase::AddField("damageEmitter", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, damageEmitterList),
                         kDamageEmitters);
    CClassBase::AddField("splashEmitter", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, splashEmitterList),
                         kSplashEmitters);
    CClassBase::AddField("damageEmitterOffset", TypePoint3F, OBJECT_FIELD_OFFSET(D, damageEmitterOffset),
                         kDamageOffsets);
    CClassBase::AddField("damageLevelTolerance", TypeF32, OBJECT_FIELD_OFFSET(D, damageLevelTolerance),
                         kDamageLevels);
    CClassBase::AddField("numDmgEmitterAreas", TypeF32, OBJECT_FIELD_OFFSET(D, numDmgEmitterAreas));
    CClassBase::AddField("splashFreqMod", TypeF32, OBJECT_FIELD_OFFSET(D, splashFreqMod));
    CClassBase::AddField("splashVelEpsilon", TypeF32, OBJECT_FIELD_OFFSET(D, splashVelEpsilon));
    CClassBase::AddField("exitSplashSoundVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, exitSplashSoundVelocity));
    CClassBase::AddField("softSplashSoundVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, softSplashSoundVelocity));
    CClassBase::AddField("mediumSplashSoundVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, mediumSplashSoundVelocity));
    CClassBase::AddField("hardSplashSoundVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, hardSplashSoundVelocity));
    CClassBase::AddField("collDamageThresholdVel", TypeF32, OBJECT_FIELD_OFFSET(D, collDamageThresholdVel));
    CClassBase::AddField("collDamageMultiplier", TypeF32, OBJECT_FIELD_OFFSET(D, collDamageMultiplier));
    CClassBase::AddField("stuckTimerTicks", TypeS32, OBJECT_FIELD_OFFSET(D, stuckTimerTicks));
    CClassBase::AddField("stuckTimerAngle", TypeF32, OBJECT_FIELD_OFFSET(D, stuckTimerAngle));
}

bool VehicleData::OnAdd()
{
    if (!CGameObjectData::OnAdd())
        return false;
    if (!(m_mass > 0.0f))
        Con::warnTyped(0, "VehicleData(%s): mass %g is not above 0; the vehicle cannot be moved.",
                       GetName() ? GetName() : "", static_cast<double>(m_mass));
    return true;
}

bool VehicleData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CGameObjectData::PreLoad(isServer, errorText, errorTextSize))
        return false;
    if (isServer)
    {
        if (stuckTimerTicks < 1)
        {
            Con::warnTyped(0, "VehicleData::PreLoad: stuck timer ticks must be >= 1");
            stuckTimerTicks = 1;
        }
        if (stuckTimerAngle < 0.0f || stuckTimerAngle > 180.0f)
        {
            Con::warnTyped(0, "VehicleData::PreLoad: stuck timer angle must be in range [0, 180]");
            stuckTimerAngle = stuckTimerAngle < 0.0f ? 0.0f : 180.0f;
        }
        // The number is taken as radians as it stands.
        cosStuckAngle = std::cos(stuckTimerAngle);
    }
    massCenter = {0.0f, 0.0f, 0.0f};
    if (!dustEmitter && dustId != 0)
        dustEmitter = ResolveEmitter(dustId, "dustEmitter");
    for (RHXi32 i = 0; i < kDamageEmitters; ++i)
        if (!damageEmitterList[i] && damageEmitterIds[i] != 0)
            damageEmitterList[i] = ResolveEmitter(damageEmitterIds[i], "damageEmitter");
    for (RHXi32 i = 0; i < kSplashEmitters; ++i)
        if (!splashEmitterList[i] && splashEmitterIds[i] != 0)
            splashEmitterList[i] = ResolveEmitter(splashEmitterIds[i], "splashEmitter");
    return true;
}

void VehicleData::Pack(CPacketStream& stream)
{
    CGameObjectData::Pack(stream);
    PackData(stream);
}

void VehicleData::Unpack(CPacketStream& stream)
{
    CGameObjectData::Unpack(stream);
    UnpackData(stream);
}

void VehicleData::PackData(CPacketStream& s)
{
    using namespace EffectPacking;
    for (RHXf32 f : {bodyRestitution, bodyFriction, minImpactSpeed, softImpactSpeed, hardImpactSpeed, minRollSpeed,
                     maxSteeringAngle, maxDrag, minDrag, jetForce, jetEnergyDrain, minJetEnergy, cameraOffset, cameraLag,
                     triggerDustHeight, dustHeight, numDmgEmitterAreas, exitSplashSoundVelocity,
                     softSplashSoundVelocity, mediumSplashSoundVelocity, hardSplashSoundVelocity})
        WriteF32(s, f);
    WriteDataBlockRef(s, RefId(dustEmitter, dustId));
    for (RHXi32 i = 0; i < kDamageEmitters; ++i)
        WriteDataBlockRef(s, RefId(damageEmitterList[i], damageEmitterIds[i]));
    for (RHXi32 i = 0; i < kSplashEmitters; ++i)
        WriteDataBlockRef(s, RefId(splashEmitterList[i], splashEmitterIds[i]));
    for (const CPoint3F& p : damageEmitterOffset)
        for (RHXf32 f : {p.x, p.y, p.z})
            WriteF32(s, f);
    for (RHXf32 f : damageLevelTolerance)
        WriteF32(s, f);
    for (RHXf32 f : {splashFreqMod, splashVelEpsilon, collDamageThresholdVel, collDamageMultiplier})
        WriteF32(s, f);
}

void VehicleData::UnpackData(CPacketStream& s)
{
    using namespace EffectPacking;
    for (RHXf32* f : {&bodyRestitution, &bodyFriction, &minImpactSpeed, &softImpactSpeed, &hardImpactSpeed,
                      &minRollSpeed, &maxSteeringAngle, &maxDrag, &minDrag, &jetForce, &jetEnergyDrain, &minJetEnergy,
                      &cameraOffset, &cameraLag, &triggerDustHeight, &dustHeight, &numDmgEmitterAreas,
                      &exitSplashSoundVelocity, &softSplashSoundVelocity, &mediumSplashSoundVelocity,
                      &hardSplashSoundVelocity})
        *f = ReadF32(s);
    dustId = ReadDataBlockRef(s);
    for (RHXi32& id : damageEmitterIds)
        id = ReadDataBlockRef(s);
    for (RHXi32& id : splashEmitterIds)
        id = ReadDataBlockRef(s);
    for (CPoint3F& p : damageEmitterOffset)
        for (RHXf32* f : {&p.x, &p.y, &p.z})
            *f = ReadF32(s);
    for (RHXf32& f : damageLevelTolerance)
        f = ReadF32(s);
    for (RHXf32* f : {&splashFreqMod, &splashVelEpsilon, &collDamageThresholdVel, &collDamageMultiplier})
        *f = ReadF32(s);
}
