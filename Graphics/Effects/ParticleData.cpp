// The particle datablock: its fields, the checks of a script-declared one, the texture load, the
// repository record reader and the birth of a particle.
#include "Graphics/Effects/ParticleData.h"

#include <cstring>

#include "Common/Stream.h"
#include "Common/StringTable.h"
#include "Math/RandomGen.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CParticleData> CParticleData::sClassRecord("CParticleData", kClassIdGroupDataBlock, kClassGroupDefault,
                                                  kEventDirectionAny);

CPoint3F ParticleWindVelocity{0.0f, 0.0f, 0.0f};

CRandomGenLC& ParticleRandom()
{
    static CRandomGenLC generator(1);
    return generator;
}

namespace
{
RHXf32 F32At(const RHXu8* r, RHXu32 offset)
{
    RHXf32 value;
    std::memcpy(&value, r + offset, sizeof value);
    return value;
}

RHXi32 S32At(const RHXu8* r, RHXu32 offset)
{
    RHXi32 value;
    std::memcpy(&value, r + offset, sizeof value);
    return value;
}

// A 32-byte text of the file: up to its first zero, at most 31 characters.
const char* TextAt(const RHXu8* r, RHXu32 offset)
{
    char text[32];
    std::memcpy(text, r + offset, sizeof text - 1);
    text[sizeof text - 1] = 0;
    return gStringTable ? gStringTable->Intern(text) : "";
}
} // namespace

CParticleData::CParticleData()
{
    for (const char*& name : animTexName)
        name = "";
    for (CColorF& c : colors)
        c = {1.0f, 1.0f, 1.0f, 1.0f};
    for (RHXf32& s : sizes)
        s = 1.0f;
    times[0] = 0.0f;
    times[1] = 1.0f;
    times[2] = 2.0f;
    times[3] = 2.0f;
}

void CParticleData::InitPersistFields()
{
    CDataBlockObject::InitPersistFields();
    CClassBase::AddField("dragCoefficient", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, dragCoefficient));
    CClassBase::AddField("windCoefficient", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, windCoefficient));
    CClassBase::AddField("gravityCoefficient", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, gravityCoefficient));
    CClassBase::AddField("inheritedVelFactor", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, inheritedVelFactor));
    CClassBase::AddField("constantAcceleration", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, constantAcceleration));
    CClassBase::AddField("lifetimeMS", TypeS32, OBJECT_FIELD_OFFSET(CParticleData, lifetimeMS));
    CClassBase::AddField("lifetimeVarianceMS", TypeS32, OBJECT_FIELD_OFFSET(CParticleData, lifetimeVarianceMS));
    CClassBase::AddField("spinSpeed", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, spinSpeed));
    CClassBase::AddField("spinRandomMin", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, spinRandomMin));
    CClassBase::AddField("spinRandomMax", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, spinRandomMax));
    CClassBase::AddField("useInvAlpha", TypeBool, OBJECT_FIELD_OFFSET(CParticleData, useInvAlpha));
    CClassBase::AddField("animateTexture", TypeBool, OBJECT_FIELD_OFFSET(CParticleData, animateTexture));
    CClassBase::AddField("framesPerSec", TypeS32, OBJECT_FIELD_OFFSET(CParticleData, framesPerSec));
    CClassBase::AddField("textureName", TypeFilename, OBJECT_FIELD_OFFSET(CParticleData, animTexName));
    CClassBase::AddField("animTexName", TypeString, OBJECT_FIELD_OFFSET(CParticleData, animTexName), kMaxTextures);
    CClassBase::AddField("colors", TypeColorF, OBJECT_FIELD_OFFSET(CParticleData, colors), kKeys);
    CClassBase::AddField("sizes", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, sizes), kKeys);
    CClassBase::AddField("times", TypeF32, OBJECT_FIELD_OFFSET(CParticleData, times), kKeys);
    CClassBase::AddField("allowLighting", TypeBool, OBJECT_FIELD_OFFSET(CParticleData, allowLighting));
}

bool CParticleData::OnAdd()
{
    if (!CDataBlockObject::OnAdd())
        return false;
    const char* name = GetName() ? GetName() : "";
    if (dragCoefficient < 0.0f)
    {
        Con::warn("CParticleData(%s) m_fDrag coeff less than 0", name);
        dragCoefficient = 0.0f;
    }
    if (lifetimeMS < 1)
    {
        Con::warn("CParticleData(%s) lifetime < 1 ms", name);
        lifetimeMS = 1;
    }
    if (lifetimeVarianceMS >= lifetimeMS)
    {
        Con::warn("CParticleData(%s) lifetimeVariance >= lifetime", name);
        lifetimeVarianceMS = lifetimeMS - 1;
    }
    if (spinSpeed > 10000.0f || spinSpeed < -10000.0f)
    {
        Con::warn("CParticleData(%s) spinSpeed invalid", name);
        return false;
    }
    if (spinRandomMin > 10000.0f || spinRandomMin < -10000.0f)
    {
        Con::warn("CParticleData(%s) spinRandomMin invalid", name);
        spinRandomMin = -360.0f;
        return false;
    }
    if (spinRandomMin > spinRandomMax)
    {
        Con::warn("CParticleData(%s) spinRandomMin greater than spinRandomMax", name);
        spinRandomMin = spinRandomMax - (spinRandomMin - spinRandomMax);
        return false;
    }
    if (spinRandomMax > 10000.0f || spinRandomMax < -10000.0f)
    {
        Con::warn("CParticleData(%s) spinRandomMax invalid", name);
        spinRandomMax = 360.0f;
        return false;
    }
    if (static_cast<RHXu32>(numFrames) > kMaxTextures)
    {
        Con::warn("CParticleData(%s) numFrames invalid", name);
        numFrames = kMaxTextures;
        return false;
    }
    if (static_cast<RHXu32>(framesPerSec) > 200u)
    {
        Con::warn("CParticleData(%s) framesPerSec invalid", name);
        framesPerSec = 20;
        return false;
    }
    times[0] = 0.0f;
    for (RHXu32 i = 1; i < kKeys; ++i)
        if (times[i - 1] > times[i])
        {
            Con::warn("CParticleData(%s) times[%u] < times[%u]", name, i, i - 1);
            times[i] = times[i - 1];
        }
    return true;
}

void CParticleData::ClampSilently()
{
    if (dragCoefficient < 0.0f)
        dragCoefficient = 0.0f;
    if (lifetimeMS < 1)
        lifetimeMS = 1;
    if (lifetimeVarianceMS >= lifetimeMS)
        lifetimeVarianceMS = lifetimeMS - 1;
    if (static_cast<RHXu32>(numFrames) > kMaxTextures)
        numFrames = kMaxTextures;
    if (static_cast<RHXu32>(framesPerSec) > 200u)
        framesPerSec = 20;
    // Keys that are not in order (or not numbers) would make the interpolation meaningless.
    times[0] = 0.0f;
    for (RHXu32 i = 1; i < kKeys; ++i)
        if (!(times[i] >= times[i - 1]))
            times[i] = times[i - 1];
}

bool CParticleData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    CDataBlockObject::PreLoad(isServer, errorText, errorTextSize);
    numFrames = 0;
    for (RHXu32 i = 0; i < kMaxTextures; ++i)
        if (animTexName[i] && *animTexName[i])
        {
            m_textures[i].set(animTexName[i], TextureWorld, false);
            ++numFrames;
        }
    return true;
}

bool CParticleData::ReadRecord(CStream& stream)
{
    RHXu8 r[kRecordSize];
    const bool whole = stream.ReadExact(kRecordSize, r);
    if (whole)
    {
        std::memcpy(textBlock, r, sizeof textBlock);
        dragCoefficient = F32At(r, 32);
        windCoefficient = F32At(r, 36);
        gravityCoefficient = F32At(r, 40);
        inheritedVelFactor = F32At(r, 44);
        constantAcceleration = F32At(r, 48);
        lifetimeMS = S32At(r, 52);
        lifetimeVarianceMS = S32At(r, 56);
        spinSpeed = F32At(r, 60);
        spinRandomMin = F32At(r, 64);
        spinRandomMax = F32At(r, 68);
        useInvAlpha = r[72] != 0;
        animateTexture = r[73] != 0;
        numFrames = S32At(r, 74);
        framesPerSec = S32At(r, 78);
        for (RHXu32 k = 0; k < kKeys; ++k)
        {
            colors[k] = {F32At(r, 82 + k * 16), F32At(r, 86 + k * 16), F32At(r, 90 + k * 16), F32At(r, 94 + k * 16)};
            sizes[k] = F32At(r, 146 + k * 4);
            times[k] = F32At(r, 162 + k * 4);
        }
        animTexName[0] = TextAt(r, 178);
        allowLighting = false;
    }
    ClampSilently();
    return whole;
}

void CParticleData::InitializeParticle(Particle* p, const CPoint3F& inheritedVelocity)
{
    CRandomGenLC& random = ParticleRandom();
    p->dataBlock = this;
    p->velocity += inheritedVelocity * inheritedVelFactor;
    p->acceleration = p->velocity * constantAcceleration;
    p->totalLifetime = static_cast<RHXu32>(lifetimeMS);
    if (lifetimeVarianceMS != 0)
    {
        const RHXu32 v = static_cast<RHXu32>(lifetimeVarianceMS);
        p->totalLifetime += static_cast<RHXu32>(random.RandI()) % (2u * v + 1u) - v;
    }
    p->spinSpeed = spinRandomMin + random.RandF() * (spinRandomMax - spinRandomMin) + spinSpeed;
}
