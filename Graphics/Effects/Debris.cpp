// Debris: the datablock's fields, checks, shape loading and packed form; the piece's start, flight
// under gravity, spin, bounces, last-bounce actions, trail, fade and drawing.
#include "Graphics/Effects/Debris.h"

#include <cmath>
#include <cstdio>

#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorPartInstance.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Graphics/Effects/EffectConnection.h"
#include "Graphics/Effects/EffectPacking.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/LightingHost.h"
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
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<DebrisData> DebrisData::sClassRecord("DebrisData", kClassIdGroupDataBlock, kClassGroupDefault,
                                            kEventDirectionAny);
CClass<Debris> Debris::sClassRecord("Debris", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);

namespace
{
constexpr RHXf32 kDegreesToRadians = 0.017453293f;
constexpr RHXu32 kTextureKind = 4;
constexpr RHXf32 kSpriteSize = 0.1f;

const char* NameOf(const CObjectBase* object)
{
    return object && object->GetName() ? object->GetName() : "";
}

const char* Intern(const char* text)
{
    return gStringTable ? gStringTable->Intern(text ? text : "", false) : "";
}

RHXf32 RandF()
{
    return GetGlobalRandomGen().RandF();
}

bool ScriptInitialize(CObjectBase* object, RHXi32, const char** argv)
{
    auto* debris = dynamic_cast<Debris*>(object);
    if (!debris)
        return false;
    CPoint3F position{0.0f, 0.0f, 0.0f};
    CPoint3F velocity{0.0f, 0.0f, 0.0f};
    std::sscanf(argv[2], "%f %f %f", &position.x, &position.y, &position.z);
    std::sscanf(argv[3], "%f %f %f", &velocity.x, &velocity.y, &velocity.z);
    debris->Initialize(position, velocity);
    return true;
}

void WriteRaw32(CPacketStream& stream, const void* value)
{
    stream.writeBits(32, value);
}
void WriteRawBool(CPacketStream& stream, bool value)
{
    const RHXu8 byte = value ? 1 : 0;
    stream.writeBits(8, &byte);
}
RHXf32 ReadRawF32(CPacketStream& stream)
{
    RHXf32 value = 0.0f;
    stream.readBits(32, &value);
    return value;
}
RHXi32 ReadRawS32(CPacketStream& stream)
{
    RHXi32 value = 0;
    stream.readBits(32, &value);
    return value;
}
bool ReadRawBool(CPacketStream& stream)
{
    RHXu8 byte = 0;
    stream.readBits(8, &byte);
    return byte != 0;
}
} // namespace

// The datablock pointer field type (console type 36).
using DebrisDataPtrType = DataBlockPtrType<DebrisData, "DebrisData">;

void Con::registerDebrisDataPtrType()
{
    Con::registerType("DebrisDataPtr", TypeDebrisDataPtr, sizeof(DebrisData*), DebrisDataPtrType::Get, DebrisDataPtrType::Set);
}

// ---- DebrisData ----

void DebrisData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
    Con::registerParticleEmitterDataPtrType();
    Con::registerExplosionDataPtrType();
    Con::registerDebrisDataPtrType();
    using D = DebrisData;
    CClassBase::AddField("texture", TypeString, OBJECT_FIELD_OFFSET(D, texture));
    CClassBase::AddField("emitters", Con::TypeParticleEmitterDataPtr, OBJECT_FIELD_OFFSET(D, emitterList), kEmitters);
    CClassBase::AddField("explosion", Con::TypeExplosionDataPtr, OBJECT_FIELD_OFFSET(D, explosion));
    CClassBase::AddField("elasticity", TypeF32, OBJECT_FIELD_OFFSET(D, elasticity));
    CClassBase::AddField("friction", TypeF32, OBJECT_FIELD_OFFSET(D, friction));
    CClassBase::AddField("numBounces", TypeS32, OBJECT_FIELD_OFFSET(D, numBounces));
    CClassBase::AddField("bounceVariance", TypeS32, OBJECT_FIELD_OFFSET(D, bounceVariance));
    CClassBase::AddField("minSpinSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, minSpinSpeed));
    CClassBase::AddField("maxSpinSpeed", TypeF32, OBJECT_FIELD_OFFSET(D, maxSpinSpeed));
    CClassBase::AddField("render2D", TypeBool, OBJECT_FIELD_OFFSET(D, render2D));
    CClassBase::AddField("shapeFile", TypeFilename, OBJECT_FIELD_OFFSET(D, shapeName));
    CClassBase::AddField("explodeOnMaxBounce", TypeBool, OBJECT_FIELD_OFFSET(D, explodeOnMaxBounce));
    CClassBase::AddField("staticOnMaxBounce", TypeBool, OBJECT_FIELD_OFFSET(D, staticOnMaxBounce));
    CClassBase::AddField("snapOnMaxBounce", TypeBool, OBJECT_FIELD_OFFSET(D, snapOnMaxBounce));
    CClassBase::AddField("lifetime", TypeF32, OBJECT_FIELD_OFFSET(D, lifetime));
    CClassBase::AddField("lifetimeVariance", TypeF32, OBJECT_FIELD_OFFSET(D, lifetimeVariance));
    CClassBase::AddField("velocity", TypeF32, OBJECT_FIELD_OFFSET(D, velocity));
    CClassBase::AddField("velocityVariance", TypeF32, OBJECT_FIELD_OFFSET(D, velocityVariance));
    CClassBase::AddField("fade", TypeBool, OBJECT_FIELD_OFFSET(D, fade));
    CClassBase::AddField("useRadiusMass", TypeBool, OBJECT_FIELD_OFFSET(D, useRadiusMass));
    CClassBase::AddField("baseRadius", TypeF32, OBJECT_FIELD_OFFSET(D, baseRadius));
    CClassBase::AddField("gravModifier", TypeF32, OBJECT_FIELD_OFFSET(D, gravModifier));
    CClassBase::AddField("terminalVelocity", TypeF32, OBJECT_FIELD_OFFSET(D, terminalVelocity));
    CClassBase::AddField("ignoreWater", TypeBool, OBJECT_FIELD_OFFSET(D, ignoreWater));
}

bool DebrisData::OnAdd()
{
    if (!CTimeCriticalObjectData::OnAdd())
        return false;
    const char* name = NameOf(this);
    for (RHXu32 i = 0; i < kEmitters; ++i)
    {
        if (emitterList[i] || emitterIds[i] == 0)
            continue;
        emitterList[i] = dynamic_cast<ParticleEmitterData*>(LookupObjectById(emitterIds[i]));
        if (!emitterList[i])
            Con::error("DebrisData::OnAdd: Invalid packet, bad datablockId(emitter): 0x%x",
                       static_cast<RHXu32>(emitterIds[i]));
    }
    if (!explosion && explosionId != 0)
    {
        explosion = dynamic_cast<ExplosionData*>(LookupObjectById(explosionId));
        if (!explosion)
            Con::error("DebrisData::OnAdd: Invalid packet, bad datablockId(explosion): 0x%x",
                       static_cast<RHXu32>(explosionId));
    }
    if (texture && *texture)
        m_texture.set(texture, kTextureKind, false);
    else
        m_texture.release();

    if (velocityVariance > velocity)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: velocityVariance invalid", name);
        velocityVariance = velocity;
    }
    if (friction < -10.0f || friction > 10.0f)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: friction invalid", name);
        friction = 0.2f;
    }
    if (elasticity < -10.0f || elasticity > 10.0f)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: elasticity invalid", name);
        elasticity = 0.2f;
    }
    if (lifetime < 0.0f || lifetime > 1000.0f)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: lifetime invalid", name);
        lifetime = 3.0f;
    }
    if (lifetimeVariance < 0.0f || lifetimeVariance > lifetime)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: lifetimeVariance invalid", name);
        lifetimeVariance = 0.0f;
    }
    if (static_cast<RHXu32>(numBounces) > 10000u)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: numBounces invalid", name);
        numBounces = 3;
    }
    if (static_cast<RHXu32>(bounceVariance) > static_cast<RHXu32>(numBounces))
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: bounceVariance invalid", name);
        bounceVariance = 0;
    }
    if (minSpinSpeed < -10000.0f || minSpinSpeed > 10000.0f || minSpinSpeed > maxSpinSpeed)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: minSpinSpeed invalid", name);
        minSpinSpeed = maxSpinSpeed - 1.0f;
    }
    if (maxSpinSpeed < -10000.0f || maxSpinSpeed > 10000.0f)
    {
        Con::warnTyped(0, "DebrisData(%s)::OnAdd: maxSpinSpeed invalid", name);
        maxSpinSpeed = 0.0f;
    }
    return true;
}

bool DebrisData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CTimeCriticalObjectData::PreLoad(isServer, errorText, errorTextSize))
        return false;
    if (isServer)
        return true;
    return LoadShape(errorText, errorTextSize);
}

bool DebrisData::LoadShape(char* errorText, std::size_t errorTextSize)
{
    if (!shapeName || !*shapeName || m_shape)
        return true;
    m_shapeTried = true;
    m_shape.Assign(gResourceManager ? gResourceManager->Load(shapeName) : nullptr);
    if (!m_shape.Get<CActorGeometry>())
    {
        m_shape.Release();
        if (errorText && errorTextSize > 0)
            std::snprintf(errorText, errorTextSize, "DebrisData::load: Couldn't load shape \"%s\"", shapeName);
        return false;
    }
    // Made once so that the shape's materials and textures are loaded before the first piece.
    CActorHandler probe(m_shape);
    return true;
}

void DebrisData::Pack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Pack(stream);
    PackData(stream);
}

void DebrisData::Unpack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Unpack(stream);
    UnpackData(stream);
}

void DebrisData::PackData(CPacketStream& stream)
{
    using namespace EffectPacking;
    WriteRaw32(stream, &elasticity);
    WriteRaw32(stream, &friction);
    WriteRaw32(stream, &numBounces);
    WriteRaw32(stream, &bounceVariance);
    WriteRaw32(stream, &minSpinSpeed);
    WriteRaw32(stream, &maxSpinSpeed);
    WriteRawBool(stream, render2D);
    WriteRawBool(stream, explodeOnMaxBounce);
    WriteRawBool(stream, staticOnMaxBounce);
    WriteRawBool(stream, snapOnMaxBounce);
    WriteRaw32(stream, &lifetime);
    WriteRaw32(stream, &lifetimeVariance);
    WriteRaw32(stream, &minSpinSpeed);
    WriteRaw32(stream, &maxSpinSpeed);
    WriteRaw32(stream, &velocity);
    WriteRaw32(stream, &velocityVariance);
    WriteRawBool(stream, fade);
    WriteRawBool(stream, useRadiusMass);
    WriteRaw32(stream, &baseRadius);
    WriteRaw32(stream, &gravModifier);
    WriteRaw32(stream, &terminalVelocity);
    WriteRawBool(stream, ignoreWater);
    stream.WriteString(texture ? texture : "", kMaxName);
    stream.WriteString(shapeName ? shapeName : "", kMaxName);
    for (RHXu32 i = 0; i < kEmitters; ++i)
        WriteDataBlockRef(stream, RefId(emitterList[i], emitterIds[i]));
    WriteDataBlockRef(stream, RefId(explosion, explosionId));
}

void DebrisData::UnpackData(CPacketStream& stream)
{
    using namespace EffectPacking;
    elasticity = ReadRawF32(stream);
    friction = ReadRawF32(stream);
    numBounces = ReadRawS32(stream);
    bounceVariance = ReadRawS32(stream);
    minSpinSpeed = ReadRawF32(stream);
    maxSpinSpeed = ReadRawF32(stream);
    render2D = ReadRawBool(stream);
    explodeOnMaxBounce = ReadRawBool(stream);
    staticOnMaxBounce = ReadRawBool(stream);
    snapOnMaxBounce = ReadRawBool(stream);
    lifetime = ReadRawF32(stream);
    lifetimeVariance = ReadRawF32(stream);
    minSpinSpeed = ReadRawF32(stream);
    maxSpinSpeed = ReadRawF32(stream);
    velocity = ReadRawF32(stream);
    velocityVariance = ReadRawF32(stream);
    fade = ReadRawBool(stream);
    useRadiusMass = ReadRawBool(stream);
    baseRadius = ReadRawF32(stream);
    gravModifier = ReadRawF32(stream);
    terminalVelocity = ReadRawF32(stream);
    ignoreWater = ReadRawBool(stream);
    char text[CPacketStream::kStringBufferSize];
    text[0] = '\0';
    stream.ReadString(text);
    texture = Intern(text);
    text[0] = '\0';
    stream.ReadString(text);
    shapeName = Intern(text);
    for (RHXu32 i = 0; i < kEmitters; ++i)
    {
        emitterList[i] = nullptr;
        emitterIds[i] = ReadDataBlockRef(stream);
    }
    explosion = nullptr;
    explosionId = ReadDataBlockRef(stream);
}

// ---- Debris ----

Debris::Debris()
{
    SetTypeMaskBits(TypeMasks::DebrisObject);
    m_bouncesLeft = GetGlobalRandomGen().RandI() & 1;
    m_lifetime = 1.0f + 9.0f * RandF();
    m_lastPosition = GetTransform().GetColumn(3);
    m_initialTransform.Identity();
}

Debris::~Debris()
{
    m_shapeInstance.reset();
    if (m_partInstance)
    {
        CActorPartInstance* part = m_partInstance;
        m_partInstance = nullptr;
        part->Release();
    }
}

void Debris::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
    CClassBase::AddField("lifetime", TypeF32, OBJECT_FIELD_OFFSET(Debris, m_lifetime));
    Con::addBoolMethod("Debris", "Initialize", ScriptInitialize, "obj.Initialize( position, velocity )", 4, 4);
}

void Debris::Initialize(const CPoint3F& position, const CPoint3F& velocity)
{
    SetPosition(position);
    m_velocity = velocity;
}

void Debris::SetLineage(ExplosionLineage lineage, const ExplosionData* parentData)
{
    m_lineage = std::move(lineage);
    m_parentData = parentData;
}

bool Debris::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    auto* data = dynamic_cast<DebrisData*>(dataBlock);
    if (!data)
        return false;
    m_data = data;
    return CTimeCriticalObject::OnNewDataBlock(dataBlock);
}

bool Debris::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd() || !m_data)
        return false;
    const DebrisData& d = *m_data;
    for (RHXu32 i = 0; i < DebrisData::kEmitters; ++i)
    {
        if (!d.emitterList[i])
            continue;
        auto* emitter = new ParticleEmitter;
        emitter->OnNewDataBlock(d.emitterList[i]);
        if (!emitter->Register())
        {
            Con::warn("Could not register emitter for particle of class: %s", NameOf(m_data));
            delete emitter;
            continue;
        }
        m_emitters[i] = emitter;
    }
    if (m_emitters[0])
    {
        const RHXf32 sizes[ParticleEmitter::kKeys] = {m_size * 0.5f, m_size, m_size * 1.5f, m_size * 1.5f};
        m_emitters[0]->SetSizes(sizes);
    }
    if (m_emitters[1])
    {
        const RHXf32 sizes[ParticleEmitter::kKeys] = {0.0f, m_size * 0.5f, m_size, m_size};
        m_emitters[1]->SetSizes(sizes);
    }

    const RHXu32 variance = static_cast<RHXu32>(d.bounceVariance);
    m_bouncesLeft = static_cast<RHXi32>(static_cast<RHXu32>(d.numBounces) - variance +
                                        static_cast<RHXu32>(GetGlobalRandomGen().RandI()) % (2u * variance + 1u));
    const RHXf32 e = 2.0f * RandF() - 1.0f;
    m_lifetime = d.lifetime + d.lifetimeVariance * (2.0f * e - 1.0f);
    m_spin.x = d.minSpinSpeed + RandF() * (d.maxSpinSpeed - d.minSpinSpeed);
    m_spin.y = 0.0f;
    const RHXf32 s = d.minSpinSpeed + RandF() * (d.maxSpinSpeed - d.minSpinSpeed);
    m_spin.z = (0.1f + 0.4f * RandF()) * s;
    m_elasticity = d.elasticity;
    m_friction = d.friction;

    // A datablock a client script declared was preloaded as a server's, without its shape.
    if (!d.HasShape() && !d.ShapeTried() && d.shapeName && *d.shapeName)
    {
        char error[256] = {};
        if (!m_data->LoadShape(error, sizeof error))
            Con::warn("%s", error);
    }
    const CActorGeometry* shape = d.GetShape().Get<CActorGeometry>();
    SetObjectBox(shape ? shape->GetBounds() : CBox3F{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}});
    if (shape)
        m_shapeInstance = std::make_unique<CActorHandler>(d.GetShape());
    if (m_partInstance)
    {
        m_radius = m_partInstance->GetRadius() * 0.5f;
        SetObjectBox(m_partInstance->GetBox());
    }
    ResetWorldBox();
    m_initialTransform = GetTransform();

    if (d.velocity != 0.0f)
    {
        const RHXf32 v = d.velocityVariance;
        const RHXf32 speed = d.velocity + (-v + RandF() * 2.0f * v);
        CPoint3F direction = m_velocity;
        if (direction.Magnitude() > 0.0001f)
            direction.NormalizeUnit();
        m_velocity = direction * speed;
    }
    if (d.useRadiusMass)
    {
        if (d.baseRadius > m_radius)
            m_radius = d.baseRadius;
        const RHXf32 k = d.baseRadius / m_radius;
        m_elasticity *= k;
        m_friction *= k;
        m_spin = m_spin * k;
    }
    m_lastPosition = GetTransform().GetColumn(3);

    gClientObjectDB.AddObject(this);
    if (gClientSceneGraph)
        gClientSceneGraph->AddObjectToScene(this);
    m_joined = true;
    UnlinkFromProcessList();
    if (CProcessListMembership* list = GetClientProcessListMembership())
        list->Append(this);
    if (CGroupBase* group = EffectConnection().GetObjectGroup())
        group->AddObject(this);
    return true;
}

void Debris::OnRemove()
{
    for (ParticleEmitter*& emitter : m_emitters)
    {
        if (!emitter)
            continue;
        ParticleEmitter* e = emitter;
        emitter = nullptr;
        e->ReleaseAllParticles();
    }
    if (m_partInstance)
    {
        CActorPartInstance* part = m_partInstance;
        m_partInstance = nullptr;
        part->Release();
    }
    if (m_joined)
    {
        RemoveFromContainerAndScene();
        m_joined = false;
    }
    CTimeCriticalObject::OnRemove();
}

void Debris::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    if (m_lifetime <= 0.0f)
        DeleteObject();
}

void Debris::AdvanceTime(RHXf32 dt)
{
    CTimeCriticalObject::AdvanceTime(dt);
    m_elapsed += dt;
    m_lifetime -= dt;
    if (m_lifetime <= 0.0f)
    {
        m_lifetime = 0.0f;
        return;
    }
    m_lastPosition = GetTransform().GetColumn(3);
    if (!m_atRest && m_data)
    {
        Rotate(dt);
        CPoint3F p = GetTransform().GetColumn(3);
        Integrate(p, dt);
        if (Bounce(p, dt))
        {
            --m_bouncesLeft;
            if (m_bouncesLeft <= 0)
            {
                if (m_data->explodeOnMaxBounce)
                {
                    Explode();
                    m_lifetime = 0.0f;
                }
                if (m_data->snapOnMaxBounce)
                {
                    // The flattened forward axis is made unit length: a shorter one would give a
                    // frame that shrinks the piece and leans it.
                    const CPoint3F forward = GetTransform().GetColumn(1);
                    CPoint3F flat{forward.x, forward.y, 0.0f};
                    if (flat.Magnitude() > 0.0001f)
                        flat.NormalizeUnit();
                    else
                        flat = {0.0f, 1.0f, 0.0f};
                    CMatrixF upright;
                    MatrixFromDirection(&upright, flat);
                    const CPoint3F position = GetTransform().GetColumn(3);
                    upright.SetColumn(3, {position.x, position.y, position.z + 0.1f});
                    ApplyTransform(upright);
                }
                if (m_data->staticOnMaxBounce)
                    m_atRest = true;
            }
        }
        else
            SetPosition(p);
    }
    EmitTrail(dt);
}

void Debris::Rotate(RHXf32 dt)
{
    CMatrixF rotation;
    CEulerF{m_spin.x * dt * kDegreesToRadians, m_spin.y * dt * kDegreesToRadians, m_spin.z * dt * kDegreesToRadians}
        .ToMatrix(&rotation);
    CMatrixF transform = GetTransform();
    const CPoint3F position = transform.GetColumn(3);
    transform.Mul(rotation);
    transform.SetColumn(3, position);
    ApplyTransform(transform);
}

void Debris::Integrate(CPoint3F& p, RHXf32 dt)
{
    const RHXf32 limit = m_data ? m_data->terminalVelocity : 0.0f;
    const RHXf32 speed = m_velocity.Magnitude();
    if (limit > 0.0001f && speed > limit)
        m_velocity = m_velocity * (limit / speed);
    else
        m_velocity.z += (m_data ? m_data->gravModifier : 1.0f) * kGravity * dt;
    p += m_velocity * dt;
}

bool Debris::Bounce(const CPoint3F& p, RHXf32 dt)
{
    const CPoint3F start = GetTransform().GetColumn(3);
    const CPoint3F d = p - start;
    const RHXf32 length = d.Magnitude();
    if (length == 0.0f)
        return false;
    const CPoint3F u = d * (1.0f / length);
    const CPoint3F e = p + u * m_radius;
    RHXu32 mask = TypeMasks::TerrainObject | TypeMasks::InteriorObject;
    if (m_data && !m_data->ignoreWater)
        mask |= TypeMasks::WaterObject;
    CObjectDB* db = GetContainer() ? GetContainer() : &gClientObjectDB;
    CRayInfo info;
    if (!db->CastRay(start, e, mask, &info))
        return false;
    const CPoint3F& n = info.normal;
    m_velocity = m_velocity - n * (2.0f * CPoint3F::Dot(m_velocity, n));
    m_velocity = m_velocity - (m_velocity - n * CPoint3F::Dot(m_velocity, n)) * m_friction;
    m_velocity = m_velocity * m_elasticity;
    const RHXf32 reach = (e - start).Magnitude();
    SetPosition(start + u * (info.t * length / reach) + m_velocity * dt);
    m_spin = m_spin * m_elasticity;
    return true;
}

void Debris::EmitTrail(RHXf32 dt)
{
    const CPoint3F position = GetTransform().GetColumn(3);
    CPoint3F axis = -m_velocity;
    if (axis.Magnitude() > 0.0f)
        axis.NormalizeUnit();
    else
        axis = {0.0f, 0.0f, 1.0f};
    const RHXf32 ms = dt * 1000.0f;
    const RHXu32 whole = ms > 0.0f ? static_cast<RHXu32>(ms) : 0u;
    for (ParticleEmitter* emitter : m_emitters)
        if (emitter)
            emitter->EmitParticles(m_lastPosition, position, axis, m_velocity, whole);
}

void Debris::Explode()
{
    if (!m_data || !m_data->explosion)
        return;
    const CPoint3F position = GetTransform().GetColumn(3);
    CMatrixF transform;
    transform.Identity();
    transform.SetColumn(3, position);
    Explosion::Spawn(m_data->explosion, transform, position, {0.0f, 0.0f, 1.0f}, 1.0f, m_lineage, m_parentData);
}

RHXf32 Debris::GetAlpha() const
{
    if (m_data && m_data->fade && m_lifetime < 1.0f)
        return m_lifetime;
    return 1.0f;
}

bool Debris::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    if (!EnterTraversal(state, stateKey) || !state || !state->IsObjectRendered(this))
        return false;
    if (!m_shapeInstance && !m_partInstance && !(m_data && m_data->render2D))
        return false;
    const RHXf32 distance = (GetTransform().GetColumn(3) - state->GetCamera()).Magnitude();
    if (m_shapeInstance && SelectShapeDetail(m_shapeInstance.get(), distance, GetLargestScale()) < 0)
        return false;
    if (!m_shapeInstance && m_partInstance && m_partInstance->GetCurrentDetail() < 0)
        m_partInstance->SetCurrentDetail(0);
    InsertTranslucentImage(state, ImageByPoint);
    return false;
}

void Debris::RenderObject(CSceneTraversalState* state, CSceneGraphState*)
{
    GLFunctionTable& gl = GLActiveTable;
    GLint viewport[4] = {0, 0, 0, 0};
    gl.glGetIntegerv(GL_VIEWPORT, viewport);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    if (state)
        state->SetupObjectProjection(this);
    const RHXf32 alpha = GetAlpha();
    const bool shapeDetail = m_shapeInstance && m_shapeInstance->GetCurrentDetail() >= 0;
    const bool partDetail = !m_shapeInstance && m_partInstance && m_partInstance->GetCurrentDetail() >= 0;
    if (shapeDetail || partDetail)
    {
        gl.glPushMatrix();
        GSurface::multWorldMatrix(GetTransform());
        const CPoint3F& scale = GetScale();
        gl.glScalef(scale.x, scale.y, scale.z);
        ILightingHost& lighting = ILightingHost::Get();
        lighting.SetupGLLighting(this);
        const CPoint3F position = GetTransform().GetColumn(3);
        if (m_shapeInstance)
        {
            RHXf32 fog = 0.0f;
            CColorF fogColour{0.0f, 0.0f, 0.0f, 1.0f};
            if (state)
            {
                fog = state->GetHazeAndFog((position - state->GetCamera()).Magnitude(),
                                           position.z - state->GetCamera().z);
                fogColour = state->GetFogColour();
            }
            m_shapeInstance->SetupFog(fog, fogColour);
            m_shapeInstance->SetAlpha(alpha);
            m_shapeInstance->SetTranslucent(alpha < 1.0f);
            m_shapeInstance->Render(0);
            m_shapeInstance->SetAlpha(1.0f);
            m_shapeInstance->SetTranslucent(false);
        }
        else
            m_partInstance->Render(m_partInstance->GetCurrentDetail());
        lighting.ResetGLLights();
        gl.glPopMatrix();
    }
    Render2D(state);
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    GSurface::resetRenderState();
}

void Debris::Render2D(CSceneTraversalState*)
{
    if (!m_data || !m_data->render2D)
        return;
    GLFunctionTable& gl = GLActiveTable;
    const CTextureRef& texture = m_data->GetTexture();
    gl.glEnable(GL_TEXTURE_2D);
    gl.glBindTexture(GL_TEXTURE_2D, texture.isNull() ? 0 : texture.getGLName());
    gl.glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The camera's right and up axes in world space are the first two rows of the model-view.
    GLfloat view[16] = {};
    gl.glGetFloatv(GL_MODELVIEW_MATRIX, view);
    const CPoint3F right = CPoint3F{view[0], view[4], view[8]} * (kSpriteSize * 0.5f);
    const CPoint3F up = CPoint3F{view[1], view[5], view[9]} * (kSpriteSize * 0.5f);
    const CPoint3F c = GetTransform().GetColumn(3);
    const CPoint3F corners[4] = {c - right - up, c + right - up, c + right + up, c - right + up};
    const RHXf32 st[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    gl.glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
    {
        gl.glTexCoord2f(st[2 * i], st[2 * i + 1]);
        gl.glVertex3f(corners[i].x, corners[i].y, corners[i].z);
    }
    gl.glEnd();
    gl.glDisable(GL_TEXTURE_2D);
    gl.glDisable(GL_BLEND);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}
