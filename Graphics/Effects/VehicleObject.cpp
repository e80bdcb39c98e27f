// Vehicles: the tick with its sub-stepped body motion, contacts, impacts and damage, the ghost
// update with its warp, the control state, the emitters and the script method "setFrozenState".
#include "Graphics/Effects/VehicleObject.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <strings.h>
#include <vector>

#include "Graphics/Effects/ParticleEmitter.h"
#include "Graphics/GrafX/MaterialPropertyMap.h"
#include "Graphics/Scene/ClippedPolygonList.h"
#include "Graphics/Scene/CollisionContact.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CVehicleObject> CVehicleObject::sClassRecord("CVehicleObject", kClassIdGroupNone, kClassGroupDefault,
                                                    kEventDirectionAny);

namespace
{
constexpr const char* kBadUpdate = "Invalid vehicle update.";
constexpr const char* kBadControlState = "Invalid vehicle control state.";
constexpr CPoint3F kZero{0.0f, 0.0f, 0.0f};

// Every vehicle shares one clipped polygon list while any is added.
RHXi32 sVehicleCount = 0;
std::unique_ptr<CClippedPolygonList> sPolyList;

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Finite(const CQuaternionF& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

void WriteF32(CPacketStream* s, RHXf32 f)
{
    s->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

RHXf32 ReadF32(CPacketStream* s)
{
    return std::bit_cast<RHXf32>(s->ReadInt(32));
}

void WritePoint(CPacketStream* s, const CPoint3F& p)
{
    WriteF32(s, p.x), WriteF32(s, p.y), WriteF32(s, p.z);
}

CPoint3F ReadPoint(CPacketStream* s)
{
    CPoint3F p;
    p.x = ReadF32(s), p.y = ReadF32(s), p.z = ReadF32(s);
    return p;
}

void WriteQuat(CPacketStream* s, const CQuaternionF& q)
{
    WriteF32(s, q.x), WriteF32(s, q.y), WriteF32(s, q.z), WriteF32(s, q.w);
}

CQuaternionF ReadQuat(CPacketStream* s)
{
    CQuaternionF q;
    q.x = ReadF32(s), q.y = ReadF32(s), q.z = ReadF32(s), q.w = ReadF32(s);
    return q;
}

CMatrixF TransformOf(const CQuaternionF& q, const CPoint3F& p)
{
    CMatrixF m;
    q.ToMatrix(&m);
    m.SetColumn(3, p);
    return m;
}

RHXf32 Clamp(RHXf32 v, RHXf32 limit)
{
    return v > limit ? limit : (v < -limit ? -limit : v);
}

// The steering value as a 0..1 fraction of its range and back; a range of 0 sends the middle.
RHXf32 SteeringFraction(RHXf32 value, RHXf32 max)
{
    return max > 0.0f ? (value + max) / (2.0f * max) : 0.5f;
}

RHXf32 SteeringValue(RHXf32 fraction, RHXf32 max)
{
    return fraction * 2.0f * max - max;
}

// "true" in any case, or a non-zero number.
bool ReadsTrue(const char* text)
{
    return strcasecmp(text, "true") == 0 || std::atof(text) != 0.0;
}

void SetFrozenStateMethod(CObjectBase* object, RHXi32, const char** argv)
{
    static_cast<CVehicleObject*>(object)->SetFrozen(ReadsTrue(argv[2]));
}

CConsoleFunctionDecl gSetFrozenStateDecl("CVehicleObject", "setFrozenState", SetFrozenStateMethod,
                                         "[obj].setFrozenState(t|f)", 3, 3);

// Distance of the nearest convex in the working list at the matrix; a large value without any.
RHXf32 ClosestDistance(CBoxConvex& convex, const CMatrixF& matrix, const CPoint3F& scale)
{
    CConvexPairState* state = convex.FindClosestState(matrix, scale);
    return state ? state->m_dist : 1e30f;
}
} // namespace

CVehicleObject::CVehicleObject()
{
    SetTypeMaskBits(kVehicleObjectType);
    m_body.Reset();
    m_startRot.SetIdentity();
    m_endRot.SetIdentity();
    m_warpStartRot.SetIdentity();
    m_warpEndRot.SetIdentity();
    m_convex.SetObject(this);
}

CVehicleObject::~CVehicleObject() = default;

void CVehicleObject::InitPersistFields()
{
    CGameObject::InitPersistFields();
    CClassBase::AddField("disableMove", TypeBool, OBJECT_FIELD_OFFSET(CVehicleObject, m_disableMove));
}

RHXi32 CVehicleObject::GetVehicleCount()
{
    return sVehicleCount;
}

bool CVehicleObject::HasSharedPolyList()
{
    return sPolyList != nullptr;
}

bool CVehicleObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    auto* data = dynamic_cast<VehicleData*>(dataBlock);
    if (!data || !CGameObject::OnNewDataBlock(dataBlock))
        return false;
    m_data = data;
    return true;
}

bool CVehicleObject::OnAdd()
{
    if (sVehicleCount++ == 0)
        sPolyList = std::make_unique<CClippedPolygonList>();
    if (!CGameObject::OnAdd())
    {
        if (--sVehicleCount == 0)
            sPolyList.reset();
        return false;
    }
    m_body.SetTransform(m_objToWorld);
    m_body.mass = 1.0f;
    m_body.oneOverMass = 1.0f;
    const CBox3F& box = GetObjectBox();
    m_body.SetObjectInertia((box.max - box.min) * 0.5f);
    m_startRot = m_endRot = m_body.angPosition;
    m_renderPos = m_body.linPosition;
    m_posChange = kZero;
    if (IsGhostObject())
        MakeEmitters();
    m_convex.SetObject(this);
    m_convex.m_centre = (box.min + box.max) * 0.5f;
    m_convex.m_halfExtents = (box.max - box.min) * 0.5f;
    return true;
}

void CVehicleObject::MakeEmitters()
{
    if (!m_data)
        return;
    const char* name = m_data->GetName() ? m_data->GetName() : "";
    auto make = [name](ParticleEmitterData* data, const char* message) -> ParticleEmitter* {
        if (!data)
            return nullptr;
        auto* emitter = new ParticleEmitter;
        if (!emitter->OnNewDataBlock(data) || !emitter->Register())
        {
            Con::warnTyped(0, message, name);
            delete emitter;
            return nullptr;
        }
        return emitter;
    };
    m_dustEmitter = make(m_data->dustEmitter, "Could not register dust emitter for class: %s");
    for (RHXi32 i = 0; i < VehicleData::kDamageEmitters; ++i)
        m_damageEmitters[i] = make(m_data->damageEmitterList[i], "Could not register damage emitter for class: %s");
    for (RHXi32 i = 0; i < VehicleData::kSplashEmitters; ++i)
        m_splashEmitters[i] = make(m_data->splashEmitterList[i], "Could not register splash emitter for class: %s");
}

void CVehicleObject::OnRemove()
{
    if (sVehicleCount > 0 && --sVehicleCount == 0)
        sPolyList.reset();
    auto release = [](CObjectRef<ParticleEmitter>& ref) {
        if (ParticleEmitter* emitter = ref.Get())
            emitter->ReleaseAllParticles();
        ref = nullptr;
    };
    release(m_dustEmitter);
    for (auto& ref : m_damageEmitters)
        release(ref);
    for (auto& ref : m_splashEmitters)
        release(ref);
    CGameObject::OnRemove();
}

bool CVehicleObject::HasCollisionBox() const
{
    const CBox3F& box = GetObjectBox();
    return box.max.x > box.min.x && box.max.y > box.min.y && box.max.z > box.min.z;
}

// ---- collision on and off, transforms, mounting, impulses ----

void CVehicleObject::EnableCollision()
{
    CGameObject::EnableCollision();
    for (CGameObject* rider : GetRiders())
        rider->EnableCollision();
}

void CVehicleObject::DisableCollision()
{
    CGameObject::DisableCollision();
    for (CGameObject* rider : GetRiders())
        rider->DisableCollision();
}

void CVehicleObject::ApplyTransform(const CMatrixF& matrix)
{
    m_body.SetTransform(matrix);
    CGameObject::ApplyTransform(matrix);
}

bool CVehicleObject::MountRider(CGameObject* rider, RHXi32 node)
{
    if (!CGameObject::MountRider(rider, node))
        return false;
    CConvexWorkingLink* head = m_convex.WorkingListHead();
    for (CConvexWorkingLink* link = head->workingNext; link != head;)
    {
        CConvexWorkingLink* next = link->workingNext;
        if (link->convex && link->convex->GetObject() == rider)
            link->Free();
        link = next;
    }
    return true;
}

void CVehicleObject::ApplyImpulse(const CPoint3F& point, const CPoint3F& impulse)
{
    const CPoint3F centre = m_data ? m_objToWorld.MulP(m_data->massCenter) : GetWorldPosition();
    const RHXf32 inverseMass = m_data ? m_data->GetInverseMass() : 1.0f;
    m_body.ApplyImpulse(point - centre, impulse * inverseMass);
}

void CVehicleObject::SetFrozen(bool frozen)
{
    m_frozen = frozen;
    SetControlDirty();
}

// ---- the tick ----

void CVehicleObject::SetMove(const CMove* move)
{
    static const CMove kNullMove;
    m_move = move ? *move : kNullMove;
    const RHXf32 max = m_data ? m_data->maxSteeringAngle : 0.0f;
    if (!move)
    {
        m_steering[0] = m_steering[1] = 0.0f;
    }
    else
    {
        m_steering[0] = Clamp(m_steering[0] + move->yawF, max);
        m_steering[1] = Clamp(m_steering[1] + move->pitchF, max);
    }
    if (!move || !move->trigger[3])
        m_jetting = false;
}

void CVehicleObject::UpdateForces(RHXf32) {}

void CVehicleObject::SetRenderDeltaAtRest()
{
    m_renderPos = m_body.linPosition;
    m_posChange = kZero;
    m_startRot = m_endRot = m_body.angPosition;
    CGameObject::ApplyTransform(TransformOf(m_body.angPosition, m_body.linPosition));
}

void CVehicleObject::ProcessTick(const CMove* move)
{
    CGameObject::ProcessTick(move);

    if (m_warpCount < m_warpTicks)
    {
        ++m_warpCount;
        m_renderPos = GetWorldPosition() + m_warpOffset;
        m_startRot = m_endRot;
        m_endRot.Slerp(m_warpStartRot, m_warpEndRot,
                       static_cast<RHXf32>(m_warpCount) / static_cast<RHXf32>(m_warpTicks));
        CGameObject::ApplyTransform(TransformOf(m_endRot, m_renderPos));
        OnWarpStep();
        m_posChange = -m_warpOffset;
        return;
    }

    if (!move)
    {
        if (IsGhostObject())
        {
            if (m_idleTicks <= 0)
                return;
            --m_idleTicks;
            move = &m_move;
        }
    }

    if (m_frozen || !HasCollisionBox())
    {
        SetRenderDeltaAtRest();
        return;
    }

    UpdateWorkingCollisionSet(GetCollisionMask());
    // The stored move is copied before SetMove overwrites it.
    const CMove taken = move ? *move : CMove{};
    SetMove(move ? &taken : nullptr);
    const CPoint3F oldPos = m_body.linPosition;
    const CQuaternionF oldRot = m_body.angPosition;
    m_body.ClearForces();
    UpdateForces(kTickSeconds);
    UpdatePosition(kTickSeconds);

    m_renderPos = m_body.linPosition;
    m_posChange = oldPos - m_body.linPosition;
    m_startRot = oldRot;
    m_endRot = m_body.angPosition;
    CGameObject::ApplyTransform(TransformOf(m_body.angPosition, m_body.linPosition));
    SetMaskBits(kPositionMask);
    UpdateContainer();
}

void CVehicleObject::UpdateWorkingCollisionSet(RHXu32 mask)
{
    const RHXf32 d = m_body.linVelocity.Magnitude() / 32.0f;
    const RHXf32 grow = (d + 1.5625f) * 1.1f + 0.1f;
    CBox3F box;
    m_convex.ObjectWorldBox(&box);
    box.min -= CPoint3F{grow, grow, grow};
    box.max += CPoint3F{grow, grow, grow};
    DisableCollision();
    m_convex.UpdateWorkingList(box, mask);
    EnableCollision();
}

bool CVehicleObject::UpdatePosition(RHXf32 dt)
{
    const CPoint3F scale = GetScale();
    RigidBody copy = m_body;
    const CPoint3F startVelocity = m_body.linVelocity;
    CMatrixF matrix;
    copy.GetTransform(&matrix);
    RHXf32 distance = ClosestDistance(m_convex, matrix, scale);
    RHXf32 step = dt * 0.5f;
    RHXf32 elapsed = 0.0f;
    bool collided = false;
    bool moved = true;
    CCollisionContactList contacts;
    do
    {
        if (distance < kContactTolerance)
        {
            contacts.Clear();
            copy.GetTransform(&matrix);
            m_convex.GetCollisionInfo(matrix, scale, &contacts, kContactListTolerance);
            const bool resolved = ResolveCollisions(copy, contacts);
            ResolveContacts(copy, contacts, step);
            if (resolved)
            {
                copy.ClearForces();
                collided = true;
            }
        }
        copy.Integrate(copy, step);
        copy.GetTransform(&matrix);
        const RHXf32 next = ClosestDistance(m_convex, matrix, scale);
        if (next <= kBackOffDistance && next <= distance)
        {
            step *= 0.25f;
            if (step < kMinStep)
            {
                m_body.linVelocity = m_body.linMomentum = m_body.angMomentum = kZero;
                m_body.UpdateVelocity();
                moved = false;
                break;
            }
            copy = m_body;
            continue;
        }
        m_body = copy;
        distance = next;
        elapsed += step;
        if (step < dt * 0.5f)
            step *= 1.2f;
        if (step > dt - elapsed)
            step = dt - elapsed;
    } while (elapsed < dt);

    if (!collided && moved)
    {
        if (!IsGhostObject())
            m_stuckCount = 0;
        return true;
    }
    if (IsGhostObject())
        return moved;

    const RHXf32 speed = (startVelocity - m_body.linVelocity).Magnitude();
    CPoint3F direction = startVelocity;
    if (direction.x * direction.x <= 0.0001f && direction.y * direction.y <= 0.0001f &&
        direction.z * direction.z <= 0.0001f)
        direction = {0.0f, 0.0f, 1.0f};
    else
        direction *= 1.0f / direction.Magnitude();
    CObjectRef<CVehicleObject> self(this);
    if (m_data && speed > m_data->minImpactSpeed)
        OnImpactVelocity(direction * speed);
    if (!self)
        return moved;
    NotifyCollisions(speed);
    if (!self || !m_data)
        return moved;

    CMatrixF transform;
    m_body.GetTransform(&transform);
    const RHXf32 up = transform(2, 2);
    if (up > kUpsideDown)
    {
        if (up <= m_data->cosStuckAngle)
            ++m_stuckCount;
        else
            m_stuckCount = 0;
        if (m_stuckCount < m_data->stuckTimerTicks)
            return moved;
    }
    char position[96];
    std::snprintf(position, sizeof position, "%f %f %f", m_body.linPosition.x, m_body.linPosition.y,
                  m_body.linPosition.z);
    char type[16];
    std::snprintf(type, sizeof type, "%d", Con::getIntVariable("$DamageType::Ground"));
    Con::callMethod(m_data, 6, "damageObject", GetIdString(), "0", position, "1000", type);
    return moved;
}

bool CVehicleObject::ResolveCollisions(RigidBody& state, const CCollisionContactList& contacts)
{
    constexpr RHXu32 kDirtyKinds = TypeMasks::VehicleObject | TypeMasks::PlayerObject | TypeMasks::ForceFieldObject;
    bool any = false;
    for (RHXi32 pass = 0; pass < kMaxCollisionPasses; ++pass)
    {
        bool resolved = false;
        for (RHXu32 i = 0; i < contacts.count; ++i)
        {
            const CCollisionContact& c = contacts.contacts[i];
            if (!(c.distance < kContactTolerance))
                continue;
            const CPoint3F r = c.point - state.linPosition;
            const RHXf32 vn = CPoint3F::Dot(c.normal, state.GetVelocityAt(r));
            if (c.object && (c.object->GetTypeMask() & kDirtyKinds))
            {
                SetControlDirty();
                if (auto* other = dynamic_cast<CGameObject*>(c.object))
                    other->SetControlDirty();
            }
            if (vn < -kCollisionSpeed)
            {
                state.ResolveContact(state, c.point, c.normal);
                resolved = any = true;
                if (!IsGhostObject() && c.object && (c.object->GetTypeMask() & TypeMasks::GameObject))
                    QueueCollision(static_cast<RHXu32>(c.object->GetId()));
            }
        }
        if (!resolved)
            break;
    }
    return any;
}

void CVehicleObject::ResolveContacts(RigidBody& state, const CCollisionContactList& contacts, RHXf32 t)
{
    CPoint3F force = kZero;
    CPoint3F torque = kZero;
    for (RHXu32 i = 0; i < contacts.count; ++i)
    {
        const CCollisionContact& c = contacts.contacts[i];
        if (!(c.distance < kContactTolerance))
            continue;
        const CPoint3F r = c.point - state.linPosition;
        const CPoint3F v = state.GetVelocityAt(r);
        const RHXf32 vn = CPoint3F::Dot(c.normal, v);
        if (!(vn > -kCollisionSpeed))
            continue;
        const RHXf32 kn = state.GetZeroImpulse(r, c.normal);
        const RHXf32 s = (kContactTolerance - c.distance) / kContactTolerance;
        const RHXf32 o = s * s * kn * kSoftContactStiffness - 2.0f * vn;
        CPoint3F f = c.normal * (o * t);
        const CPoint3F vt = v - c.normal * vn;
        const RHXf32 vtLength = vt.Magnitude();
        if (o > 0.0f && vtLength != 0.0f)
            f -= vt * (state.friction * o / vtLength * t);
        force += f;
        torque += CPoint3F::Cross(r, f);
    }
    state.linMomentum += force;
    state.angMomentum += torque;
    state.UpdateVelocity();
}

void CVehicleObject::NotifyCollisions(RHXf32 speed)
{
    if (!m_data)
        return;
    const RHXf32 threshold = m_data->collDamageThresholdVel;
    const RHXf32 multiplier = m_data->collDamageMultiplier;
    const RHXf32 over = (speed - threshold) * multiplier;
    const RHXf32 damage = over > 0.0f ? over : 0.0f;
    char type[16];
    std::snprintf(type, sizeof type, "%d", Con::getIntVariable("$DamageType::Impact"));
    const std::vector<RHXu32> ids = TakeCollisionQueue();
    CObjectRef<CVehicleObject> self(this);
    for (RHXu32 id : ids)
    {
        if (!self)
            return;
        // Entries are queued without a speed: only the step's damage applies to them.
        auto* object = dynamic_cast<CGameObject*>(LookupObjectById(static_cast<RHXi32>(id)));
        if (!object || damage == 0.0f)
            continue;
        CTimeCriticalObjectData* data = object->GetDataBlock();
        if (!data)
            continue;
        char objectId[16], position[96], amount[32];
        std::snprintf(objectId, sizeof objectId, "%d", object->GetId());
        std::snprintf(position, sizeof position, "%f %f %f", m_body.linPosition.x, m_body.linPosition.y,
                      m_body.linPosition.z);
        std::snprintf(amount, sizeof amount, "%f", damage);
        Con::callMethod(data, 6, "damageObject", objectId, GetIdString(), position, amount, type);
    }
}

void CVehicleObject::InterpolateTick(RHXf32 delta)
{
    CGameObject::InterpolateTick(delta);
    if (m_frozen)
    {
        m_backDelta = 0.0f;
        return;
    }
    m_backDelta = delta;
    CQuaternionF rot;
    rot.Slerp(m_endRot, m_startRot, delta);
    SetRenderTransform(TransformOf(rot, m_renderPos + m_posChange * delta));
}

// ---- effects ----

void CVehicleObject::AdvanceTime(RHXf32 seconds)
{
    CGameObject::AdvanceTime(seconds);
    if (!m_data)
        return;
    const CPoint3F at = GetWorldPosition();
    const CPoint3F velocity = m_body.linVelocity;
    if (ParticleEmitter* dust = m_dustEmitter.Get(); dust && GetContainer())
    {
        CRayInfo hit;
        const CPoint3F below = at - CPoint3F{0.0f, 0.0f, m_data->triggerDustHeight};
        if (GetContainer()->CastRay(at, below, TypeMasks::TerrainObject, &hit))
        {
            const CMaterialPropertyMap* map = CMaterialPropertyMap::find();
            const MaterialMapEntry* entry = map ? map->getEntry(hit.material) : nullptr;
            if (entry)
            {
                const CColorF colours[ParticleEmitter::kKeys] = {
                    {entry->color[0], entry->color[1], entry->color[2], entry->color[3]},
                    {entry->secondColor[0], entry->secondColor[1], entry->secondColor[2], entry->secondColor[3]},
                    {1.0f, 1.0f, 1.0f, 0.0f},
                    {1.0f, 1.0f, 1.0f, 0.0f},
                };
                dust->SetColors(colours);
                const CPoint3F from = hit.point + CPoint3F{0.0f, 0.0f, m_data->dustHeight};
                dust->EmitParticles(from, from, hit.normal, velocity, static_cast<RHXu32>(seconds * 1000.0f));
            }
        }
    }
    bool splashing = false;
    for (const auto& ref : m_splashEmitters)
        splashing = splashing || ref.Get();
    if (splashing)
    {
        CRayInfo hit;
        const CBox3F& box = GetObjectBox();
        const CPoint3F top = at + CPoint3F{0.0f, 0.0f, box.max.z - box.min.z};
        if (gClientObjectDB.CastRay(top, at, TypeMasks::WaterObject, &hit))
        {
            RHXf32 speed = velocity.Magnitude();
            if (speed < m_data->splashVelEpsilon)
                speed = 0.0f;
            const RHXu32 ms = static_cast<RHXu32>(speed * m_data->splashFreqMod * seconds);
            for (const auto& ref : m_splashEmitters)
                if (ParticleEmitter* splash = ref.Get())
                    splash->EmitParticles(hit.point, hit.point, {0.0f, 0.0f, 1.0f}, velocity, ms);
        }
    }
}

// ---- the control state ----

void CVehicleObject::WriteControlState(CGameConn* connection, CPacketStream* s)
{
    CGameObject::WriteControlState(connection, s);
    WriteF32(s, m_steering[0]);
    WriteF32(s, m_steering[1]);
    WritePoint(s, m_body.linPosition);
    WriteQuat(s, m_body.angPosition);
    WritePoint(s, m_body.linMomentum);
    WritePoint(s, m_body.angMomentum);
    s->WriteFlag(m_disableMove);
    s->WriteFlag(m_frozen);
    s->SetCompressionPoint(m_body.linPosition);
}

void CVehicleObject::ReadControlState(CGameConn* connection, CPacketStream* s)
{
    CGameObject::ReadControlState(connection, s);
    const RHXf32 yaw = ReadF32(s);
    const RHXf32 pitch = ReadF32(s);
    const CPoint3F position = ReadPoint(s);
    const CQuaternionF rotation = ReadQuat(s);
    const CPoint3F linear = ReadPoint(s);
    const CPoint3F angular = ReadPoint(s);
    const bool disableMove = s->ReadFlag();
    const bool frozen = s->ReadFlag();
    if (s->GetError() || !std::isfinite(yaw) || !std::isfinite(pitch) || !Finite(position) || !Finite(rotation) ||
        !Finite(linear) || !Finite(angular))
    {
        SetLastNetError("%s", kBadControlState);
        return;
    }
    m_steering[0] = yaw;
    m_steering[1] = pitch;
    m_body.linPosition = position;
    m_body.angPosition = rotation;
    m_body.linMomentum = linear;
    m_body.angMomentum = angular;
    m_body.UpdateVelocity();
    m_disableMove = disableMove;
    m_frozen = frozen;
    s->SetCompressionPoint(m_body.linPosition);
}

// ---- the ghost update ----

RHXu32 CVehicleObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                  RHXu32& remaining2)
{
    const RHXu32 left = CGameObject::PackUpdate(connection, mask, mask2, s, remaining2);
    s->WriteFlag(m_jetting);
    const bool controlled =
        connection && GetControllingConnection() && static_cast<CNetConn*>(GetControllingConnection()) == connection;
    if (s->WriteFlag(controlled && (mask & kInitialUpdateMask) == 0))
        return left;
    const RHXf32 max = m_data ? m_data->maxSteeringAngle : 0.0f;
    s->WriteFloat(SteeringFraction(m_steering[0], max), kSteeringBits);
    s->WriteFloat(SteeringFraction(m_steering[1], max), kSteeringBits);
    m_move.Pack(*s);
    s->WriteFlag(m_frozen);
    if (s->WriteFlag((mask & kPositionMask) != 0))
    {
        s->WritePackedPosition(m_body.linPosition, kPositionScale);
        WriteQuat(s, m_body.angPosition);
        WritePoint(s, m_body.linMomentum);
        WritePoint(s, m_body.angMomentum);
    }
    return left;
}

bool CVehicleObject::UnpackKindPart(CPacketStream* s)
{
    // Read whole and checked before the game object applies its own groups, so that a bad
    // vehicle part leaves all of the object as it was.
    PendingUpdate u;
    u.jetting = s->ReadFlag();
    u.stateOnly = s->ReadFlag();
    if (!u.stateOnly)
    {
        const RHXf32 max = m_data ? m_data->maxSteeringAngle : 0.0f;
        u.yaw = SteeringValue(s->ReadFloat(kSteeringBits), max);
        u.pitch = SteeringValue(s->ReadFloat(kSteeringBits), max);
        u.move.Unpack(*s);
        u.frozen = s->ReadFlag();
        u.hasState = s->ReadFlag();
        if (u.hasState)
        {
            s->ReadPackedPosition(u.position, kPositionScale);
            u.rotation = ReadQuat(s);
            u.linear = ReadPoint(s);
            u.angular = ReadPoint(s);
        }
    }
    if (s->GetError() || !Finite(u.position) || !Finite(u.rotation) || !Finite(u.linear) || !Finite(u.angular))
    {
        SetLastNetError("%s", kBadUpdate);
        return false;
    }
    m_pending = u;
    m_hasPending = true;
    return true;
}

void CVehicleObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    m_hasPending = false;
    CGameObject::UnpackUpdate(connection, s);
    if (!m_hasPending || CNetConn::GetLastError()[0] != '\0')
        return;
    m_hasPending = false;
    const PendingUpdate& u = m_pending;
    m_jetting = u.jetting;
    if (u.stateOnly)
        return;
    m_steering[0] = u.yaw;
    m_steering[1] = u.pitch;
    m_move = u.move;
    m_frozen = u.frozen;
    if (!u.hasState)
        return;
    const CPoint3F position = u.position;
    CQuaternionF rotation = u.rotation;
    const CPoint3F linear = u.linear, angular = u.angular;

    m_idleTicks = kIdleTicksAfterUpdate;
    const CPoint3F oldVelocity = m_body.linVelocity;
    rotation.Normalize();
    m_body.linPosition = position;
    m_body.angPosition = rotation;
    m_body.linMomentum = linear;
    m_body.angMomentum = angular;
    m_body.invWorldInertia.Identity();
    {
        // The world inertia follows the new orientation.
        CMatrixF r;
        rotation.ToMatrix(&r);
        CMatrixF rt = r;
        rt.Transpose();
        m_body.invWorldInertia.SetProduct(r, m_body.invObjectInertia);
        m_body.invWorldInertia.Mul(rt);
    }
    m_body.UpdateVelocity();

    if (IsAdded() && !m_frozen)
    {
        const CPoint3F offset = position - GetWorldPosition();
        const RHXf32 length = offset.Magnitude();
        const RHXf32 sum = (m_body.linVelocity.Magnitude() + oldVelocity.Magnitude()) / 64.0f;
        const RHXf32 back = m_backDelta;
        RHXf32 ticks = back;
        const RHXf32 ratio = sum > 0.0f ? length / sum : 0.0f;
        if (sum == 0.0f || ratio > static_cast<RHXf32>(kMaxWarpTicks))
            ticks = back + static_cast<RHXf32>(kMaxWarpTicks);
        else if (ratio > back)
            ticks = back + std::ceil(ratio - back);
        if (back != 0.0f)
        {
            // Start from what is on the screen now, so that the picture does not jump.
            CQuaternionF shown;
            shown.Slerp(m_endRot, m_startRot, back);
            m_renderPos = m_renderPos + m_posChange * back;
            m_endRot = shown;
            m_startRot = shown;
            m_posChange = kZero;
            CGameObject::ApplyTransform(TransformOf(shown, m_renderPos));
        }
        m_warpTicks = static_cast<RHXi32>(std::floor(ticks));
        m_warpCount = 0;
        if (m_warpTicks >= 1)
        {
            m_warpOffset = (position - m_renderPos) * (1.0f / static_cast<RHXf32>(m_warpTicks));
            m_warpStartRot = m_endRot;
            m_warpEndRot = rotation;
            return;
        }
    }
    m_warpTicks = m_warpCount = 0;
    SetRenderDeltaAtRest();
}
