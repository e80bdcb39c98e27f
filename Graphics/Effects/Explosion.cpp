// Explosions: the datablock's fields, checks, shape loading and packed form; the explosion's delay,
// going off (debris, sub-explosions, shape, burst, emitters), ticks, frames and drawing; and the
// script function "calcExplosionCoverage".
#include "Graphics/Effects/Explosion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Effects/CameraFX.h"
#include "Graphics/Effects/CameraFXManager.h"
#include "Graphics/Effects/Debris.h"
#include "Graphics/Effects/EffectConnection.h"
#include "Graphics/Effects/EffectPacking.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneGraphState.h"
#include "Graphics/Scene/SceneTraversalState.h"
#include "Math/Geometry.h"
#include "Math/Quaternion.h"
#include "Math/RandomGen.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/DataBlockPtrType.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<ExplosionData> ExplosionData::sClassRecord("ExplosionData", kClassIdGroupDataBlock, kClassGroupDefault,
                                                  kEventDirectionAny);
CClass<Explosion> Explosion::sClassRecord("Explosion", kClassIdGroupNone, kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr RHXf32 kTwoPi = 6.28318530717958647692f;
// The console type id the "shockwave" field is declared with; no such type is registered.
constexpr RHXi32 kShockwaveType = 27;
constexpr RHXu32 kKeyCountBits = 3;

const char* NameOf(const CObjectBase* object)
{
    return object && object->GetName() ? object->GetName() : "";
}

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "", false) : "";
}

// The datablock of that id when it is of class T, else null.
template <typename T> T* ResolveId(RHXi32 id)
{
    return dynamic_cast<T*>(LookupObjectById(id));
}

// (RandI mod (2v + 1)) - v added to base, all unsigned, as the durations are drawn.
RHXu32 Spread(RHXi32 base, RHXi32 variance)
{
    const RHXu32 v = static_cast<RHXu32>(variance);
    return static_cast<RHXu32>(base) - v + static_cast<RHXu32>(ExplosionRandom().RandI()) % (2u * v + 1u);
}

RHXu32 ToBits(RHXf32 value)
{
    return static_cast<RHXu32>(static_cast<RHXi32>(value));
}

CPoint3F WorldPosition(const CRenderableObject& object)
{
    return object.GetTransform().GetColumn(3);
}
} // namespace

CRandomGenLC& ExplosionRandom()
{
    static CRandomGenLC generator(static_cast<RHXi32>(0xdeadbeefu));
    return generator;
}

// The datablock pointer field type (console type 26).
using ExplosionDataPtrType = DataBlockPtrType<ExplosionData, "ExplosionData">;

void Con::registerExplosionDataPtrType()
{
    Con::registerType("ExplosionDataPtr", TypeExplosionDataPtr, sizeof(ExplosionData*), ExplosionDataPtrType::Get,
                      ExplosionDataPtrType::Set);
}

// ---- ExplosionData ----

ExplosionData::ExplosionData() = default;

void ExplosionData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    Con::registerParticleEmitterDataPtrType();
    Con::registerExplosionDataPtrType();
    Con::registerDebrisDataPtrType();
    using D = ExplosionData;
    CClassBase::AddField("explosionShape", TypeFilename, OBJECT_FIELD_OFFSET(D, explosionShape));
    CClassBase::AddField("faceViewer", TypeBool, OBJECT_FIELD_OFFSET(D, faceViewer));
    CClassBase::AddField("particleEmitter", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, particleEmitter));
    CClassBase::AddField("particleDensity", TypeS32, OBJECT_FIELD_OFFSET(D, particleDensity));
    CClassBase::AddField("particleRadius", TypeF32, OBJECT_FIELD_OFFSET(D, particleRadius));
    CClassBase::AddField("explosionScale", TypePoint3F, OBJECT_FIELD_OFFSET(D, explosionScale));
    CClassBase::AddField("playSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, playSpeed));
    CClassBase::AddField("emitter", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, emitterList), kEmitters);
    CClassBase::AddField("Debris", Con::TypeDebrisDataPtr, OBJECT_FIELD_OFFSET(D, debris));
    CClassBase::AddField("shockwave", kShockwaveType, OBJECT_FIELD_OFFSET(D, shockwave));
    CClassBase::AddField("shockwaveOnTerrain", TypeBool, OBJECT_FIELD_OFFSET(D, shockwaveOnTerrain));
    CClassBase::AddField("debrisThetaMin", TypeF32, OBJECT_FIELD_OFFSET(D, debrisThetaMin));
    CClassBase::AddField("debrisThetaMax", TypeF32, OBJECT_FIELD_OFFSET(D, debrisThetaMax));
    CClassBase::AddField("debrisPhiMin", TypeF32, OBJECT_FIELD_OFFSET(D, debrisPhiMin));
    CClassBase::AddField("debrisPhiMax", TypeF32, OBJECT_FIELD_OFFSET(D, debrisPhiMax));
    CClassBase::AddField("debrisNum", TypeS32, OBJECT_FIELD_OFFSET(D, debrisNum));
    CClassBase::AddField("debrisNumVariance", TypeS32, OBJECT_FIELD_OFFSET(D, debrisNumVariance));
    CClassBase::AddField("debrisVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, debrisVelocity));
    CClassBase::AddField("debrisVelocityVariance", TypeF32, OBJECT_FIELD_OFFSET(D, debrisVelocityVariance));
    CClassBase::AddField("subExplosion", Con::TypeExplosionDataPtr, OBJECT_FIELD_OFFSET(D, explosionList),
                         kSubExplosions);
    CClassBase::AddField("delayMS", TypeS32, OBJECT_FIELD_OFFSET(D, delayMS));
    CClassBase::AddField("delayVariance", TypeS32, OBJECT_FIELD_OFFSET(D, delayVariance));
    CClassBase::AddField("lifetimeMS", TypeS32, OBJECT_FIELD_OFFSET(D, lifetimeMS));
    CClassBase::AddField("lifetimeVariance", TypeS32, OBJECT_FIELD_OFFSET(D, lifetimeVariance));
    CClassBase::AddField("offset", TypeF32, OBJECT_FIELD_OFFSET(D, offset));
    CClassBase::AddField("times", TypeF32, OBJECT_FIELD_OFFSET(D, times), kKeys);
    CClassBase::AddField("sizes", TypePoint3F, OBJECT_FIELD_OFFSET(D, sizes), kKeys);
    CClassBase::AddField("shakeCamera", TypeBool, OBJECT_FIELD_OFFSET(D, shakeCamera));
    CClassBase::AddField("camShakeFreq", TypePoint3F, OBJECT_FIELD_OFFSET(D, camShakeFreq));
    CClassBase::AddField("camShakeAmp", TypePoint3F, OBJECT_FIELD_OFFSET(D, camShakeAmp));
    CClassBase::AddField("camShakeDuration", TypeF32, OBJECT_FIELD_OFFSET(D, camShakeDuration));
    CClassBase::AddField("camShakeRadius", TypeF32, OBJECT_FIELD_OFFSET(D, camShakeRadius));
    CClassBase::AddField("camShakeFalloff", TypeF32, OBJECT_FIELD_OFFSET(D, camShakeFalloff));
}

bool ExplosionData::OnAdd()
{
    if (!CTimeCriticalObjectData::OnAdd())
        return false;
    const char* name = NameOf(this);
    if (!particleEmitter && particleEmitterId != 0)
    {
        particleEmitter = ResolveId<ParticleEmitterData>(particleEmitterId);
        if (!particleEmitter)
            Con::error("Error, unable to load particle emitter for m_pExplosionData datablock");
    }
    if (explosionScale.x < 0.01f || explosionScale.y < 0.01f || explosionScale.z < 0.01f)
    {
        Con::warn("ExplosionData(%s)::OnAdd: ExplosionScale components must be >= 0.01", name);
        explosionScale.x = std::max(explosionScale.x, 0.01f);
        explosionScale.y = std::max(explosionScale.y, 0.01f);
        explosionScale.z = std::max(explosionScale.z, 0.01f);
    }
    if (debrisThetaMin < 0.0f)
    {
        Con::warn("ExplosionData(%s) debrisThetaMin < 0.0", name);
        debrisThetaMin = 0.0f;
    }
    if (debrisThetaMax > 180.0f)
    {
        Con::warn("ExplosionData(%s) debrisThetaMax > 180.0", name);
        debrisThetaMax = 180.0f;
    }
    if (debrisThetaMin > debrisThetaMax)
    {
        Con::warn("ExplosionData(%s) debrisThetaMin > debrisThetaMax", name);
        debrisThetaMin = debrisThetaMax;
    }
    if (debrisPhiMin < 0.0f)
    {
        Con::warn("ExplosionData(%s) debrisPhiMin < 0.0", name);
        debrisPhiMin = 0.0f;
    }
    if (debrisPhiMax > 360.0f)
    {
        Con::warn("ExplosionData(%s) debrisPhiMax > 360.0", name);
        debrisPhiMax = 360.0f;
    }
    if (debrisPhiMin > debrisPhiMax)
    {
        Con::warn("ExplosionData(%s) debrisPhiMin > debrisPhiMax", name);
        debrisPhiMin = debrisPhiMax;
    }
    if (debrisNum > 1000)
    {
        Con::warn("ExplosionData(%s) debrisNum > 1000", name);
        debrisNum = 1000;
    }
    if (debrisNumVariance > 1000)
    {
        Con::warn("ExplosionData(%s) debrisNumVariance > 1000", name);
        debrisNumVariance = 1000;
    }
    if (debrisVelocity < 0.1f)
    {
        Con::warn("ExplosionData(%s) debrisVelocity < 0.1", name);
        debrisVelocity = 0.1f;
    }
    if (debrisVelocityVariance > 1000.0f)
    {
        Con::warn("ExplosionData(%s) debrisVelocityVariance > 1000", name);
        debrisVelocityVariance = 1000.0f;
    }
    if (playSpeed < 0.05f)
    {
        Con::warn("ExplosionData(%s) playSpeed < 0.05", name);
        playSpeed = 0.05f;
    }
    if (lifetimeMS < 1)
    {
        Con::warn("ExplosionData(%s) lifetimeMS < 1", name);
        lifetimeMS = 1;
    }
    if (lifetimeVariance > lifetimeMS)
    {
        Con::warn("ExplosionData(%s) lifetimeVariance > lifetimeMS", name);
        lifetimeVariance = lifetimeMS;
    }
    if (delayMS < 0)
    {
        Con::warn("ExplosionData(%s) delayMS < 0", name);
        delayMS = 0;
    }
    if (delayVariance > delayMS)
    {
        Con::warn("ExplosionData(%s) delayVariance > delayMS", name);
        delayVariance = delayMS;
    }
    if (offset < 0.0f)
    {
        Con::warn("ExplosionData(%s) offset < 0.0", name);
        offset = 0.0f;
    }

    if (!debris && debrisId != 0)
    {
        debris = ResolveId<DebrisData>(debrisId);
        if (!debris)
            Con::error("ExplosionData::OnAdd: Invalid packet, bad datablockId(m_pDebrisData): 0x%x",
                       static_cast<RHXu32>(debrisId));
    }
    for (RHXu32 i = 0; i < kEmitters; ++i)
    {
        if (emitterList[i] || emitterIds[i] == 0)
            continue;
        emitterList[i] = ResolveId<ParticleEmitterData>(emitterIds[i]);
        if (!emitterList[i])
            Con::error("ExplosionData::OnAdd: Invalid packet, bad datablockId(particle emitter): 0x%x",
                       static_cast<RHXu32>(emitterIds[i]));
    }
    for (RHXu32 i = 0; i < kSubExplosions; ++i)
    {
        if (explosionList[i] || explosionIds[i] == 0)
            continue;
        explosionList[i] = ResolveId<ExplosionData>(explosionIds[i]);
        if (!explosionList[i])
            Con::error("ExplosionData::OnAdd: Invalid packet, bad datablockId(m_pExplosionData): 0x%x",
                       static_cast<RHXu32>(explosionIds[i]));
    }
    return true;
}

bool ExplosionData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CTimeCriticalObjectData::PreLoad(isServer, errorText, errorTextSize))
        return false;
    if (!explosionShape || !*explosionShape)
    {
        m_shape.Release();
        m_ambientSequence = -1;
        return true;
    }
    m_shape.Assign(gResourceManager ? gResourceManager->Load(explosionShape) : nullptr);
    const CActorGeometry* shape = m_shape.Get<CActorGeometry>();
    if (!shape)
    {
        m_shape.Release();
        m_ambientSequence = -1;
        if (errorText && errorTextSize > 0)
            std::snprintf(errorText, errorTextSize, "ExplosionData: Couldn't load shape \"%s\"", explosionShape);
        return false;
    }
    m_ambientSequence = CActorGeometry::FindSequenceByName(shape, "ambient");
    if (!isServer)
    {
        // Made once so that the shape's materials and textures are loaded before the first blast.
        CActorHandler probe(m_shape);
    }
    return true;
}

RHXu32 ExplosionData::PackedKeyCount() const
{
    RHXu32 count = 0;
    while (count < kKeys)
    {
        ++count;
        if (times[count - 1] >= 1.0f)
            break;
    }
    return count;
}

void ExplosionData::Pack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Pack(stream);
    PackData(stream);
}

void ExplosionData::Unpack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Unpack(stream);
    UnpackData(stream);
}

void ExplosionData::PackData(CPacketStream& stream)
{
    using namespace EffectPacking;
    stream.WriteString(explosionShape ? explosionShape : "", kMaxShapeName);
    WriteDataBlockRef(stream, unusedDataBlockId);
    WriteDataBlockRef(stream, RefId(particleEmitter, particleEmitterId));
    stream.WriteInt(static_cast<RHXu32>(particleDensity), 14);
    stream.WriteRawFloat(particleRadius);
    stream.WriteFlag(faceViewer);
    if (stream.WriteFlag(explosionScale.x != 1.0f || explosionScale.y != 1.0f || explosionScale.z != 1.0f))
    {
        stream.WriteInt(ToBits(explosionScale.x * 100.0f), 16);
        stream.WriteInt(ToBits(explosionScale.y * 100.0f), 16);
        stream.WriteInt(ToBits(explosionScale.z * 100.0f), 16);
    }
    stream.WriteInt(ToBits(playSpeed * 20.0f), 14);
    stream.WriteInt(ToBits(debrisThetaMin), 8);
    stream.WriteInt(ToBits(debrisThetaMax), 8);
    stream.WriteInt(ToBits(debrisPhiMin), 9);
    stream.WriteInt(ToBits(debrisPhiMax), 9);
    stream.WriteInt(static_cast<RHXu32>(debrisNum), 10);
    stream.WriteInt(static_cast<RHXu32>(debrisNumVariance), 10);
    stream.WriteInt(ToBits(debrisVelocity * 10.0f), 14);
    stream.WriteInt(ToBits(debrisVelocityVariance * 10.0f), 14);
    for (RHXi32 ms : {delayMS, delayVariance, lifetimeMS, lifetimeVariance})
        stream.WriteInt(static_cast<RHXu32>(ms) >> 5, 16);
    stream.WriteRawFloat(offset);
    stream.WriteFlag(shakeCamera);
    for (RHXf32 f : {camShakeFreq.x, camShakeFreq.y, camShakeFreq.z, camShakeAmp.x, camShakeAmp.y, camShakeAmp.z,
                     camShakeDuration, camShakeRadius, camShakeFalloff})
        stream.WriteRawFloat(f);
    WriteDataBlockRef(stream, RefId(debris, debrisId));
    for (RHXu32 i = 0; i < kEmitters; ++i)
        WriteDataBlockRef(stream, RefId(emitterList[i], emitterIds[i]));
    for (RHXu32 i = 0; i < kSubExplosions; ++i)
        WriteDataBlockRef(stream, RefId(explosionList[i], explosionIds[i]));
    const RHXu32 keys = PackedKeyCount();
    stream.WriteInt(keys, kKeyCountBits);
    for (RHXu32 i = 0; i < keys; ++i)
        stream.WriteFloat(times[i], 8);
    for (RHXu32 i = 0; i < keys; ++i)
    {
        stream.WriteInt(ToBits(sizes[i].x * 100.0f), 14);
        stream.WriteInt(ToBits(sizes[i].y * 100.0f), 14);
        stream.WriteInt(ToBits(sizes[i].z * 100.0f), 14);
    }
}

void ExplosionData::UnpackData(CPacketStream& stream)
{
    using namespace EffectPacking;
    char text[CPacketStream::kStringBufferSize];
    text[0] = '\0';
    stream.ReadString(text);
    explosionShape = Intern(text);
    unusedDataBlockId = ReadDataBlockRef(stream);
    particleEmitter = nullptr;
    particleEmitterId = ReadDataBlockRef(stream);
    particleDensity = static_cast<RHXi32>(stream.ReadInt(14));
    particleRadius = stream.ReadRawFloat();
    faceViewer = stream.ReadFlag();
    if (stream.ReadFlag())
    {
        explosionScale.x = RHXf32(stream.ReadInt(16)) / 100.0f;
        explosionScale.y = RHXf32(stream.ReadInt(16)) / 100.0f;
        explosionScale.z = RHXf32(stream.ReadInt(16)) / 100.0f;
    }
    else
        explosionScale = {1.0f, 1.0f, 1.0f};
    playSpeed = RHXf32(stream.ReadInt(14)) * 0.05f;
    debrisThetaMin = RHXf32(stream.ReadInt(8));
    debrisThetaMax = RHXf32(stream.ReadInt(8));
    debrisPhiMin = RHXf32(stream.ReadInt(9));
    debrisPhiMax = RHXf32(stream.ReadInt(9));
    debrisNum = static_cast<RHXi32>(stream.ReadInt(10));
    debrisNumVariance = static_cast<RHXi32>(stream.ReadInt(10));
    debrisVelocity = RHXf32(stream.ReadInt(14)) * 0.1f;
    debrisVelocityVariance = RHXf32(stream.ReadInt(14)) * 0.1f;
    for (RHXi32* ms : {&delayMS, &delayVariance, &lifetimeMS, &lifetimeVariance})
        *ms = static_cast<RHXi32>(stream.ReadInt(16) << 5);
    offset = stream.ReadRawFloat();
    shakeCamera = stream.ReadFlag();
    for (RHXf32* f : {&camShakeFreq.x, &camShakeFreq.y, &camShakeFreq.z, &camShakeAmp.x, &camShakeAmp.y,
                      &camShakeAmp.z, &camShakeDuration, &camShakeRadius, &camShakeFalloff})
        *f = stream.ReadRawFloat();
    debris = nullptr;
    debrisId = ReadDataBlockRef(stream);
    for (RHXu32 i = 0; i < kEmitters; ++i)
    {
        emitterList[i] = nullptr;
        emitterIds[i] = ReadDataBlockRef(stream);
    }
    for (RHXu32 i = 0; i < kSubExplosions; ++i)
    {
        explosionList[i] = nullptr;
        explosionIds[i] = ReadDataBlockRef(stream);
    }
    // Up to 7 keys can be announced; the surplus beyond the datablock's 4 is read and dropped.
    const RHXu32 keys = stream.ReadInt(kKeyCountBits);
    for (RHXu32 i = 0; i < keys; ++i)
    {
        const RHXf32 t = stream.ReadFloat(8);
        if (i < kKeys)
            times[i] = t;
    }
    for (RHXu32 i = 0; i < keys; ++i)
    {
        CPoint3F size;
        size.x = RHXf32(stream.ReadInt(14)) * 0.01f;
        size.y = RHXf32(stream.ReadInt(14)) * 0.01f;
        size.z = RHXf32(stream.ReadInt(14)) * 0.01f;
        if (i < kKeys)
            sizes[i] = size;
    }
}

// ---- lineage ----

ExplosionLineage ExplosionLineage::Child(const ExplosionData* own) const
{
    ExplosionLineage child;
    child.generation = generation + 1;
    child.datablocks = datablocks;
    if (own)
        child.datablocks.push_back(own);
    return child;
}

bool ExplosionLineage::Allows(ExplosionData* data) const
{
    if (!data)
        return false;
    const bool tooDeep = generation > kMaxGeneration;
    const bool cycle = std::find(datablocks.begin(), datablocks.end(), data) != datablocks.end();
    if (!tooDeep && !cycle)
        return true;
    if (!data->m_dropWarned)
    {
        data->m_dropWarned = true;
        if (cycle)
            Con::warn("Explosion(%s): the datablock is one of its own ancestors; the explosion is not made",
                      NameOf(data));
        else
            Con::warn("Explosion(%s): more than %u generations of explosions; the explosion is not made",
                      NameOf(data), kMaxGeneration);
    }
    return false;
}

// ---- Explosion ----

Explosion::Explosion()
{
    SetTypeMaskBits(TypeMasks::ExplosionObject);
    m_roll = ExplosionRandom().RandF() * kTwoPi;
}

Explosion::~Explosion() = default;

void Explosion::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
    Con::addFloatFunction(
        "calcExplosionCoverage",
        [](CObjectBase*, RHXi32, const char** argv) -> RHXf32 {
            CPoint3F position{0.0f, 0.0f, 0.0f};
            std::sscanf(argv[1], "%f %f %f", &position.x, &position.y, &position.z);
            auto* object = dynamic_cast<CRenderableObject*>(LookupObject(argv[2]));
            if (!object)
            {
                Con::warn("calcExplosionCoverage: couldn't find object: %s", argv[2]);
                return 1.0f;
            }
            if (object->IsGhostObject() || !object->GetContainer())
            {
                Con::warn("calcExplosionCoverage: object is on the client, or not in the container system");
                return 1.0f;
            }
            const RHXu32 mask = static_cast<RHXu32>(std::strtoul(argv[3], nullptr, 10));
            const CBox3F& box = object->GetObjectBox();
            const CPoint3F scale = object->GetScale();
            CPoint3F centre{(box.min.x + box.max.x) * 0.5f * scale.x, (box.min.y + box.max.y) * 0.5f * scale.y,
                            (box.min.z + box.max.z) * 0.5f * scale.z};
            const CPoint3F target = object->GetTransform().MulP(centre);
            CObjectDB* db = object->GetContainer();
            object->DisableCollision();
            RHXf32 result = 1.0f;
            CRayInfo info;
            if (db->CastRay(position, target, mask, &info))
            {
                const CPoint3F raised{position.x, position.y, position.z + 1.0f};
                CRayInfo up;
                CRayInfo across;
                result = !db->CastRay(position, raised, mask, &up) && !db->CastRay(raised, target, mask, &across)
                             ? 1.0f
                             : 0.0f;
            }
            object->EnableCollision();
            return result;
        },
        "calcExplosionCoverage(\"x y z\", object, coverageMask)", 4, 4);
}

Explosion* Explosion::Spawn(ExplosionData* data, const CMatrixF& transform, const CPoint3F& position,
                            const CPoint3F& normal, RHXf32 densityScale, const ExplosionLineage& parent,
                            const ExplosionData* parentData)
{
    ExplosionLineage lineage = parentData ? parent.Child(parentData) : parent;
    if (!lineage.Allows(data))
        return nullptr;
    auto* explosion = new Explosion;
    explosion->OnNewDataBlock(data);
    explosion->ApplyTransform(transform);
    explosion->SetInitialState(position, normal, densityScale);
    explosion->SetLineage(std::move(lineage));
    if (!explosion->Register())
    {
        delete explosion;
        return nullptr;
    }
    return explosion;
}

void Explosion::SetInitialState(const CPoint3F& position, const CPoint3F& normal, RHXf32 densityScale)
{
    m_position = position;
    m_normal = normal;
    m_densityScale = densityScale;
    m_fogAmount = 0.0f;
    m_initialStateSet = true;
}

bool Explosion::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    auto* data = dynamic_cast<ExplosionData*>(dataBlock);
    if (!data)
        return false;
    m_data = data;
    return CTimeCriticalObject::OnNewDataBlock(dataBlock);
}

bool Explosion::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd() || !m_data)
        return false;
    // A script that makes an explosion gives only its transform: the explosion goes off there.
    if (!m_initialStateSet)
        m_position = WorldPosition(*this);
    m_delay = Spread(m_data->delayMS, m_data->delayVariance);
    m_lifetime = Spread(m_data->lifetimeMS, m_data->lifetimeVariance);

    if (std::fabs(m_data->offset) > 0.001f)
    {
        CRandomGenLC& random = ExplosionRandom();
        CPoint3F v;
        v.x = 2.0f * random.RandF() - 1.0f;
        v.y = random.RandF();
        v.z = 2.0f * random.RandF() - 1.0f;
        v.NormalizeUnit();
        v *= m_data->offset;
        CMatrixF frame;
        MatrixFromDirection(&frame, m_normal);
        const CPoint3F moved = frame.MulV(v);
        CMatrixF transform = GetTransform();
        transform.SetColumn(3, transform.GetColumn(3) + moved);
        ApplyTransform(transform);
    }

    IEffectConnection& connection = EffectConnection();
    CPoint3F player;
    if (m_data->shakeCamera && connection.GetControlObjectPosition(player))
    {
        const RHXf32 d = (WorldPosition(*this) - player).Magnitude();
        if (m_data->camShakeRadius > d)
        {
            const RHXf32 k = d / m_data->camShakeRadius * 10.0f + 1.0f;
            auto* shake = new CCameraShakeEffect;
            shake->SetDuration(m_data->camShakeDuration);
            shake->SetFrequency(m_data->camShakeFreq);
            shake->SetAmplitude(m_data->camShakeAmp * (1.0f / (k * k)));
            shake->SetFalloff(m_data->camShakeFalloff);
            shake->Reset();
            CCameraFXManager::Instance().Add(shake);
        }
    }

    if (m_delay == 0 && !Explode())
        return false;

    gClientObjectDB.AddObject(this);
    if (gClientSceneGraph)
        gClientSceneGraph->AddObjectToScene(this);
    m_joined = true;
    UnlinkFromProcessList();
    if (CProcessListMembership* list = GetClientProcessListMembership())
        list->Append(this);
    if (CGroupBase* group = connection.GetObjectGroup())
        group->AddObject(this);
    return true;
}

void Explosion::OnRemove()
{
    for (ParticleEmitter*& emitter : m_emitters)
    {
        if (!emitter)
            continue;
        ParticleEmitter* e = emitter;
        emitter = nullptr;
        e->ReleaseAllParticles();
    }
    if (m_joined)
    {
        RemoveFromContainerAndScene();
        m_joined = false;
    }
    CTimeCriticalObject::OnRemove();
}

void Explosion::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    m_currentTime += kTickMs;
    if (m_currentTime >= m_lifetime)
    {
        DeleteObject();
        return;
    }
    if (m_currentTime > m_delay && !m_exploded)
        Explode();
}

bool Explosion::Explode()
{
    m_exploded = true;
    SpawnDebris();
    SpawnSubExplosions();

    if (m_data->HasShape() && m_data->GetAmbientSequence() >= 0)
    {
        m_shapeInstance = std::make_unique<CActorHandler>(m_data->GetShape());
        m_thread = m_shapeInstance->AddThread();
        if (m_thread)
        {
            m_shapeInstance->SetSequence(m_thread, m_data->GetAmbientSequence(), 0.0f);
            m_shapeInstance->SetThreadTimeScale(m_thread, m_data->playSpeed);
            m_currentTime = 0;
            m_lifetime = static_cast<RHXu32>(m_shapeInstance->GetThreadDuration(m_thread) * 1000.0f);
        }
        const CPoint3F& s = GetScale();
        SetScale({s.x * m_data->explosionScale.x, s.y * m_data->explosionScale.y, s.z * m_data->explosionScale.z});
        if (const CActorGeometry* shape = m_shapeInstance->GetShape())
            SetObjectBox(shape->GetBounds());
        ResetWorldBox();
    }

    if (m_data->particleEmitter)
    {
        auto* burst = new ParticleEmitter;
        burst->OnNewDataBlock(m_data->particleEmitter);
        if (burst->Register())
        {
            const RHXf32 count = RHXf32(m_data->particleDensity) * m_densityScale;
            burst->EmitParticlesInVolume(m_position, m_position, m_normal, m_data->particleRadius,
                                         {0.0f, 0.0f, 0.0f}, count > 0.0f ? static_cast<RHXu32>(count) : 0u);
            burst->DeleteWhenEmpty();
        }
        else
            delete burst;
    }

    for (RHXu32 i = 0; i < ExplosionData::kEmitters; ++i)
    {
        if (!m_data->emitterList[i])
            continue;
        auto* emitter = new ParticleEmitter;
        emitter->OnNewDataBlock(m_data->emitterList[i]);
        if (!emitter->Register())
        {
            Con::warn("Could not register emitter for particle of class: %s", NameOf(m_data));
            delete emitter;
            continue;
        }
        m_emitters[i] = emitter;
    }
    return true;
}

void Explosion::SpawnDebris()
{
    DebrisData* debrisData = m_data->debris;
    if (!debrisData)
        return;
    // Drawn unsigned the count would wrap when the variance exceeds the number: signed, at least 0.
    const RHXi64 variance = m_data->debrisNumVariance;
    const RHXi64 draw = static_cast<RHXu32>(ExplosionRandom().RandI()) % static_cast<RHXu32>(2 * variance + 1);
    const RHXi64 count = std::max<RHXi64>(0, RHXi64(m_data->debrisNum) - variance + draw);
    const CPoint3F start = WorldPosition(*this) + CPoint3F{0.0f, 0.0f, 0.5f};
    const ExplosionLineage lineage = m_lineage;
    for (RHXi64 i = 0; i < count; ++i)
    {
        CPoint3F direction;
        RandomConeDirection(&direction, m_normal, m_data->debrisThetaMin, m_data->debrisThetaMax, m_data->debrisPhiMin,
                            m_data->debrisPhiMax);
        const RHXf32 speed =
            m_data->debrisVelocity + m_data->debrisVelocityVariance * (2.0f * ExplosionRandom().RandF() - 1.0f);
        auto* piece = new Debris;
        piece->OnNewDataBlock(debrisData);
        piece->ApplyTransform(GetTransform());
        piece->Initialize(start, direction * speed);
        piece->SetLineage(lineage, m_data);
        if (!piece->Register())
        {
            Con::warn("Could not register m_pDebrisData for class: %s", NameOf(m_data));
            delete piece;
        }
    }
}

void Explosion::SpawnSubExplosions()
{
    const CPoint3F position = GetTransform().GetColumn(3);
    for (ExplosionData* sub : m_data->explosionList)
        if (sub)
            Spawn(sub, GetTransform(), position, m_normal, 1.0f, m_lineage, m_data);
}

void Explosion::AdvanceTime(RHXf32 seconds)
{
    CTimeCriticalObject::AdvanceTime(seconds);
    if (seconds == 0.0f)
        return;
    const CPoint3F position = WorldPosition(*this);
    const RHXf32 ms = seconds * 1000.0f;
    const RHXu32 whole = ms > 0.0f ? static_cast<RHXu32>(ms) : 0u;
    for (ParticleEmitter* emitter : m_emitters)
        if (emitter)
            emitter->EmitParticles(position, position, m_normal, {0.0f, 0.0f, 0.0f}, whole);
    if (m_shapeInstance && m_thread)
        m_shapeInstance->AdvanceThreadTime(m_thread, seconds);
}

void Explosion::UpdateSizeKey()
{
    if (m_lifetime == 0)
        return;
    const RHXf32 t = RHXf32(m_currentTime) / RHXf32(m_lifetime);
    for (RHXu32 i = 1; i < ExplosionData::kKeys; ++i)
    {
        if (m_data->times[i] < t)
            continue;
        const RHXf32 span = m_data->times[i] - m_data->times[i - 1];
        // Equal key times hold the earlier key instead of dividing by zero.
        const RHXf32 f = span > 0.0f ? (t - m_data->times[i - 1]) / span : 0.0f;
        const CPoint3F& a = m_data->sizes[i - 1];
        const CPoint3F& b = m_data->sizes[i];
        SetScale({a.x * (1.0f - f) + b.x * f, a.y * (1.0f - f) + b.y * f, a.z * (1.0f - f) + b.z * f});
        return;
    }
}

bool Explosion::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || !state || !state->IsObjectRendered(this))
        return false;
    const CPoint3F position = WorldPosition(*this);
    if (m_shapeInstance)
    {
        const CPoint3F camera = state->GetCamera();
        m_fogAmount = state->GetHazeAndFog((position - camera).Len(), position.z - camera.z);
    }
    else
        m_fogAmount = 0.0f;
    InsertTranslucentImage(state, ImageByPoint);
    return false;
}

void Explosion::SetupRenderTransform(const CPoint3F& camera)
{
    const CPoint3F position = WorldPosition(*this);
    CMatrixF frame;
    if (m_data->faceViewer)
    {
        CPoint3F forward = position - camera;
        if (forward.Len() > 0.0f)
            forward.NormalizeUnit();
        else
            forward = {0.0f, 1.0f, 0.0f};
        MatrixFromDirection(&frame, forward);
        CMatrixF roll;
        CEulerF{0.0f, m_roll, 0.0f}.ToMatrix(&roll);
        frame.Mul(roll);
    }
    else
        MatrixFromDirection(&frame, m_normal);
    frame.SetColumn(3, position);
    GSurface::multWorldMatrix(frame);
}

void Explosion::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    GLFunctionTable& gl = GLActiveTable;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    if (state)
        state->SetupObjectProjection(this);
    SetupRenderTransform(state ? state->GetCamera() : WorldPosition(*this));
    UpdateSizeKey();
    const CPoint3F& scale = GetScale();
    gl.glScalef(scale.x, scale.y, scale.z);
    if (m_shapeInstance)
    {
        m_shapeInstance->Animate();
        if (m_shapeInstance->GetCurrentDetail() < 0)
            m_shapeInstance->SetCurrentDetail(0);
        RHXf32 fog = m_fogAmount;
        if (m_densityScale == 1.0f)
            m_shapeInstance->SetupFog(fog, state ? state->GetFogColour() : CColorF{0, 0, 0, 1});
        else
        {
            fog = 0.0f;
            const RHXf32 alpha = (1.0f - fog) * m_densityScale;
            m_shapeInstance->SetAlpha(alpha);
            m_shapeInstance->SetTranslucent(alpha < 0.99f);
        }
        m_shapeInstance->Render();
    }
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPopMatrix();
}
