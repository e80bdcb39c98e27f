// CGameObject: life cycle, vitals, reach, the collision queue and the game object ghost update.
#include "GamePlay/GameObjects/GameObject.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Common/StringUtil.h"
#include "GamePlay/GameObjects/CameraHooks.h"
#include "GamePlay/GameObjects/GameObjectConvex.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

CClass<CGameObject> CGameObject::sClassRecord("CGameObject", kClassIdGroupObject, kClassGroupDefault,
                                              kEventDirectionAny);

namespace
{
const char* const kBadUpdate = "Invalid game object update.";

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A float as its 32 bits.
RHXf32 ReadRawFloat(CPacketStream* stream)
{
    return std::bit_cast<RHXf32>(stream->ReadInt(32));
}

// Reads a text of at most limit characters; false when it is longer.
bool ReadLimitedString(CPacketStream* stream, char* out, RHXi32 limit)
{
    char text[CPacketStream::kStringBufferBytes] = {};
    stream->ReadString(text);
    const std::size_t length = std::strlen(text);
    if (length > static_cast<std::size_t>(limit))
        return false;
    std::memcpy(out, text, length + 1);
    return true;
}

// Everything one update may carry; applied only when the whole update reads well.
struct GameObjectUpdate
{
    bool motion = false;
    CMatrixF transform;
    CPoint3F velocity{0.0f, 0.0f, 0.0f};
    bool identity = false;
    char name[CGameObject::kNameLength + 1] = {};
    RHXu16 level = 0;
    RHXu32 legionId = 0;
    RHXu8 legionRank = 0;
    char faction[CGameObject::kNameLength + 1] = {};
    RHXf32 verticalScale = 1.0f;
    bool vitals = false;
    bool lifeState = false, deadState = false, alive = false, inBattle = false;
    RHXi32 values[9] = {};
    bool state = false;
    RHXu32 stateWord = 0;
    RHXi32 movement = 0;
    bool statuses = false;
    std::vector<CStatusList::Entry> entries;
    bool damage = false;
    RHXi32 damageRanges[CGameObject::kDamageRangeCount] = {};
};

bool ReadGroups(CPacketStream* stream, GameObjectUpdate& u)
{
    if ((u.motion = stream->ReadFlag()))
    {
        stream->ReadTransform(u.transform);
        u.velocity.x = ReadRawFloat(stream);
        u.velocity.y = ReadRawFloat(stream);
        u.velocity.z = ReadRawFloat(stream);
        if (!Finite(u.velocity))
            return false;
    }
    if ((u.identity = stream->ReadFlag()))
    {
        if (!ReadLimitedString(stream, u.name, CGameObject::kNameLength))
            return false;
        u.level = static_cast<RHXu16>(stream->ReadInt(16));
        u.legionId = stream->ReadInt(32);
        u.legionRank = static_cast<RHXu8>(stream->ReadInt(CGameObject::kLegionRankBits));
        if (!ReadLimitedString(stream, u.faction, CGameObject::kNameLength))
            return false;
        u.verticalScale = ReadRawFloat(stream);
        if (!std::isfinite(u.verticalScale))
            return false;
    }
    if ((u.vitals = stream->ReadFlag()))
    {
        u.lifeState = stream->ReadFlag();
        u.deadState = stream->ReadFlag();
        u.alive = stream->ReadFlag();
        u.inBattle = stream->ReadFlag();
        for (RHXi32& value : u.values)
            value = stream->ReadSignedInt(32);
    }
    if ((u.state = stream->ReadFlag()))
    {
        u.stateWord = stream->ReadInt(32);
        u.movement = stream->ReadSignedInt(32);
    }
    if ((u.statuses = stream->ReadFlag()))
    {
        const RHXu32 count = stream->ReadInt(CGameObject::kStatusCountBits);
        if (count > CStatusList::kCapacity)
            return false;
        for (RHXu32 i = 0; i < count && !stream->GetError(); ++i)
        {
            CStatusList::Entry entry;
            entry.statusId = static_cast<RHXu16>(stream->ReadInt(16));
            entry.remainingMs = stream->ReadInt(32);
            u.entries.push_back(entry);
        }
    }
    if ((u.damage = stream->ReadFlag()))
        for (RHXi32& bound : u.damageRanges)
            bound = stream->ReadSignedInt(32);
    return !stream->GetError();
}
} // namespace

CGameObject::CGameObject()
{
    m_typeMask |= kGameObjectType;
}

CGameObject::~CGameObject()
{
    // Riders do not keep riding a mount that is gone (this object's own entry in its mount's
    // list clears by itself, as a reference to it).
    for (CGameObject* rider : GetRiders())
        rider->Unmount();
    m_convexList.DeleteAll();
}

bool CGameObject::MountRider(CGameObject* rider, RHXi32 node)
{
    if (!rider || rider == this || node < 0)
        return false;
    // A mount chain never loops: this object may not ride the rider.
    for (const CGameObject* mount = this; mount; mount = mount->GetMountObject())
        if (mount->GetMountObject() == rider)
            return false;
    if (rider->GetMountObject() == this)
    {
        rider->m_mountNode = node;
        return true;
    }
    rider->Unmount();
    rider->m_mountObject = this;
    rider->m_mountNode = node;
    m_riders.emplace_back(rider);
    return true;
}

void CGameObject::Unmount()
{
    CGameObject* mount = m_mountObject.Get();
    if (!mount)
        return;
    std::erase_if(mount->m_riders, [this](const CObjectRef<CGameObject>& r) { return !r || r == this; });
    m_mountObject = nullptr;
    m_mountNode = -1;
    OnUnmount();
}

void CGameObject::OnUnmount()
{
    SetMaskBits(kMountMask);
}

std::vector<CGameObject*> CGameObject::GetRiders() const
{
    std::vector<CGameObject*> riders;
    for (const CObjectRef<CGameObject>& rider : m_riders)
        if (rider && rider->GetMountObject() == this)
            riders.push_back(rider.Get());
    return riders;
}

void CGameObject::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
}

bool CGameObject::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    if (JoinsSceneOnAdd())
        AddToContainerAndScene();
    return true;
}

void CGameObject::OnRemove()
{
    RemoveFromContainerAndScene();
    CTimeCriticalObject::OnRemove();
}

bool CGameObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    CGameObjectData* data = dynamic_cast<CGameObjectData*>(dataBlock);
    if (!data || !CTimeCriticalObject::OnNewDataBlock(dataBlock))
        return false;
    m_cameraFov = data->m_cameraDefaultFov;
    // A shape that does not load leaves the object without a body model; the object itself stays.
    BuildBodyModel();
    return true;
}

CGameObjectData* CGameObject::GetGameObjectData() const
{
    return dynamic_cast<CGameObjectData*>(m_dataBlock);
}

void CGameObject::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    if (m_spellCast.IsCasting())
    {
        m_spellCast.Tick(SpellCast::kTickSeconds);
        OnCastStateChanged(m_spellCast.GetState());
    }
    for (QueuedCollision& entry : m_collisions)
        entry.ageMs += kTickMs;
    std::erase_if(m_collisions, [](const QueuedCollision& entry) { return entry.ageMs >= kCollisionQueueMs; });
    // Timed addons leave when their time is up.
    constexpr RHXf32 tickSeconds = kTickMs / 1000.0f;
    std::erase_if(m_addons, [](AttachedAddon& addon) {
        if (addon.secondsLeft <= 0.0f)
            return false;
        addon.secondsLeft -= tickSeconds;
        return addon.secondsLeft <= 1e-6f;
    });
}

bool CGameObject::AttachAddon(RHXu32 id, RHXi32 mountPoint, RHXf32 value, RHXf32 seconds, bool firstFlag,
                              bool secondFlag)
{
    if (!std::isfinite(seconds) || seconds < 0.0f || !std::isfinite(value))
        return false;
    boost::shared_ptr<const GameObjectAddonData> data = CObjectAddonRepository::Instance().Find(id);
    if (!data)
        return false;
    DetachAddon(id);
    m_addons.push_back({data, mountPoint, value, seconds, firstFlag, secondFlag});
    return true;
}

void CGameObject::DetachAddon(RHXu32 id)
{
    std::erase_if(m_addons, [id](const AttachedAddon& addon) { return addon.GetId() == id; });
}

const CGameObject::AttachedAddon* CGameObject::FindAddon(RHXu32 id) const
{
    for (const AttachedAddon& addon : m_addons)
        if (addon.GetId() == id)
            return &addon;
    return nullptr;
}

void CGameObject::InterpolateTick(RHXf32 delta)
{
    CTimeCriticalObject::InterpolateTick(delta);
}

void CGameObject::AdvanceTime(RHXf32 seconds)
{
    CTimeCriticalObject::AdvanceTime(seconds);
    // The body model's threads move with the frame time; its node transforms (and with them the
    // link points) follow at once.
    if (m_bodyModel)
    {
        m_bodyModel->AdvanceTime(seconds);
        m_bodyModel->Animate();
    }
}

RHXu32 CGameObject::PackUpdate(CNetConn*, RHXu32, RHXu32, CPacketStream*, RHXu32& remaining2)
{
    remaining2 = 0;
    return 0;
}

void CGameObject::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CTimeCriticalObject::UnpackUpdate(connection, stream);
    // A datablock no repository holds already made the packet bad: read no further.
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    GameObjectUpdate u;
    if (!ReadGroups(stream, u))
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    SpellCast::Update cast;
    SpellCast::Read(connection, stream, cast);
    if (stream->GetError() || !UnpackKindPart(stream))
    {
        if (CNetConn::GetLastError()[0] == '\0')
            SetLastNetError("%s", kBadUpdate);
        return;
    }
    if (stream->GetError())
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    if (u.motion)
    {
        ApplyTransform(u.transform);
        m_velocity = u.velocity;
    }
    if (u.identity)
    {
        std::memcpy(m_objectName, u.name, sizeof m_objectName);
        std::memcpy(m_factionName, u.faction, sizeof m_factionName);
        m_level = u.level;
        m_legionId = u.legionId;
        m_legionRank = u.legionRank;
        m_verticalScale = u.verticalScale;
    }
    if (u.vitals)
    {
        m_lifeState = u.lifeState ? kDead : kAlive;
        m_deadState = u.deadState;
        m_alive = u.alive;
        m_inBattle = u.inBattle;
        m_hp = u.values[0], m_baseMaxHP = u.values[1], m_bonusMaxHP = u.values[2];
        m_sp = u.values[3], m_baseMaxSP = u.values[4], m_bonusMaxSP = u.values[5];
        m_esp = u.values[6], m_baseMaxESP = u.values[7], m_bonusMaxESP = u.values[8];
    }
    if (u.state)
    {
        m_stateWord = u.stateWord;
        m_movementValue = u.movement;
    }
    if (u.statuses)
        m_statusList.Replace(u.entries);
    if (u.damage)
        std::copy(std::begin(u.damageRanges), std::end(u.damageRanges), m_damageRanges);
    // The cast applies last: its rules read the caster's new state.
    if (cast.present)
    {
        m_spellCast.Apply(connection, cast);
        OnCastStateChanged(m_spellCast.GetState());
    }
}

void CGameObject::ReadControlState(CGameConn*, CPacketStream*) {}

void CGameObject::WriteControlState(CGameConn*, CPacketStream*) {}

void CGameObject::SetControllingConnection(CGameConn* connection)
{
    m_controllingConnection = connection;
    SetMaskBits(kControlledMask);
}

void CGameObject::GetEyeTransform(CMatrixF* out) const
{
    const CBox3F& box = GetObjectBox();
    const CPoint3F head{(box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f, box.max.z};
    *out = GetRenderTransform();
    out->SetColumn(3, GetRenderTransform().MulP(head));
}

bool CGameObject::IsFirstPerson() const
{
    return IsGhostObject() && m_controllingConnection &&
           m_controllingConnection->GetControlObject() == static_cast<const CObjectBase*>(this) &&
           m_controllingConnection->IsFirstPerson();
}

bool CGameObject::GetCameraTransform(RHXu8, RHXf32 pitch, RHXf32 yaw, RHXf32 zoom, CMatrixF& out)
{
    if (!std::isfinite(pitch) || !std::isfinite(yaw) || !std::isfinite(zoom))
        return false;
    CMatrixF eye;
    GetEyeTransform(&eye);
    const CPoint3F eyePoint = eye.GetColumn(3);
    if (IsFirstPerson())
    {
        out = eye;
        if (ICameraNearFlag* flag = CameraHooks::GetNearFlag())
            flag->SetCameraNearFlag(0.0f);
        return true;
    }

    // The axes: right stays level, forward looks at the eye from the camera.
    const RHXf32 height = pitch - static_cast<RHXf32>(M_PI);
    const CPoint3F right{std::cos(yaw), std::sin(yaw), 0.0f};
    const CPoint3F forward{-std::sin(yaw) * std::cos(height), std::cos(yaw) * std::cos(height),
                           -std::sin(height)};
    const CPoint3F up = CPoint3F::Cross(right, forward);

    // The distance the player chose: the remembered one while pulled in, else the larger of the
    // current and the target distance (the zoom may still be moving out).
    ICameraDistanceControl* control = CameraHooks::GetDistanceControl();
    const RHXf32 restore = control ? control->GetRestoreCameraDistance() : 0.0f;
    const RHXf32 target = control ? control->GetTargetCameraDistance() : zoom;
    RHXf32 distance = std::max(zoom, 0.0f);
    const RHXf32 wanted = restore > 0.0f ? restore : std::max(distance, target);

    // The limit an obstacle sets (the object itself is not one).
    RHXf32 limit = wanted;
    bool blocked = false;
    if (wanted > 0.0f)
    {
        CRayInfo hit;
        DisableCollision();
        blocked = gClientObjectDB.CastRay(eyePoint, eyePoint - forward * wanted, kCameraObstacleMask, &hit);
        EnableCollision();
        if (blocked)
            limit = std::max(hit.t * wanted - kCameraObstacleGap, 0.0f);
    }
    distance = std::min(distance, limit);

    if (control)
    {
        const RHXf32 current = control->GetTargetCameraDistance();
        if (blocked && current > limit)
        {
            if (restore <= 0.0f)
                control->SetRestoreCameraDistance(wanted);
            control->SetTargetCameraDistance(limit);
        }
        else if (restore > 0.0f)
        {
            if (!blocked && restore - current <= kCameraEaseStep)
            {
                control->SetTargetCameraDistance(restore);
                control->SetRestoreCameraDistance(0.0f);
            }
            else
                control->SetTargetCameraDistance(std::min(current + kCameraEaseStep, limit));
        }
    }

    out.Identity();
    out.SetColumn(0, right);
    out.SetColumn(1, forward);
    out.SetColumn(2, up);
    out.SetColumn(3, eyePoint - forward * distance);
    if (ICameraNearFlag* flag = CameraHooks::GetNearFlag())
        flag->SetCameraNearFlag(distance);
    return true;
}

RHXf32 CGameObject::GetDefaultCameraFov() const
{
    const CGameObjectData* data = GetGameObjectData();
    return data ? data->m_cameraDefaultFov : CGameObjectData::kDefaultCameraFov;
}

bool CGameObject::IsValidCameraFov(RHXf32 fov)
{
    const CGameObjectData* data = GetGameObjectData();
    const RHXf32 low = data ? data->m_cameraMinFov : CGameObjectData::kDefaultCameraMinFov;
    const RHXf32 high = data ? data->m_cameraMaxFov : CGameObjectData::kDefaultCameraMaxFov;
    return fov >= low && fov <= high;
}

void CGameObject::SetCameraFov(RHXf32 fov)
{
    if (IsValidCameraFov(fov))
        m_cameraFov = fov;
}

bool CGameObject::IsImmobile() const
{
    return (m_stateWord & kImmobileStateBit) != 0 || m_movementValue == 0;
}

RHXi32 CGameObject::ClampVital(RHXi32 value)
{
    return value < 0 ? 0 : value;
}

RHXi32 CGameObject::MaxVital(RHXi32 base, RHXi32 bonus)
{
    if (base == kVitalPassThrough)
        return base;
    // Summed wide so that a large bonus cannot wrap to a negative maximum.
    const RHXi64 sum = static_cast<RHXi64>(base) + bonus;
    if (sum < 0)
        return 0;
    return sum > kVitalPassThrough ? kVitalPassThrough : static_cast<RHXi32>(sum);
}

bool CGameObject::IsWithinRange(const CRenderableObject* other, RHXf32 extraDistance) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    const CBox3F& mine = GetWorldBox();
    const CBox3F& theirs = other->GetWorldBox();
    const RHXf32 centreDistance = (theirs.Centre() - mine.Centre()).Len();
    const RHXf32 halfWidths = 0.5f * (mine.max.x - mine.min.x) + 0.5f * (theirs.max.x - theirs.min.x);
    return centreDistance - halfWidths - extraDistance <= GetReach();
}

RHXi32 CGameObject::GetMinDamage(RHXi32) const
{
    return m_damageRanges[0];
}

RHXi32 CGameObject::GetMaxDamage(RHXi32) const
{
    return m_damageRanges[1];
}

void CGameObject::BuildConvex(const CBox3F& box, CConvex* convex)
{
    CGameObjectConvex::BuildForObject(this, &m_convexList, box, convex);
}

RHXf32 CGameObject::GetMass() const
{
    const CGameObjectData* data = GetGameObjectData();
    return data ? data->m_mass : 1.0f;
}

RHXf32 CGameObject::GetInverseMass() const
{
    const RHXf32 mass = GetMass();
    return mass > 0.0f ? 1.0f / mass : 0.0f;
}

std::vector<RHXu32> CGameObject::TakeCollisionQueue()
{
    std::vector<RHXu32> ids;
    ids.reserve(m_collisions.size());
    for (const QueuedCollision& entry : m_collisions)
        ids.push_back(entry.objectId);
    m_collisions.clear();
    return ids;
}

void CGameObject::QueueCollision(RHXu32 objectId)
{
    if (!IsCollisionQueued(objectId))
        m_collisions.push_back({objectId, 0});
}

bool CGameObject::IsCollisionQueued(RHXu32 objectId) const
{
    return std::any_of(m_collisions.begin(), m_collisions.end(),
                       [objectId](const QueuedCollision& entry) { return entry.objectId == objectId; });
}

void CGameObject::SetDamageFlash(RHXf32 value)
{
    m_damageFlash = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void CGameObject::SetWhiteOut(RHXf32 value)
{
    m_whiteOut = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

void CGameObject::SetObjectName(const char* name)
{
    GbkCopy(m_objectName, sizeof m_objectName, name ? name : "");
}

bool CGameObject::IsSightBlocked(const CGameObject* other) const
{
    if (!other)
        return false;
    const CPoint3F raise{0.0f, 0.0f, kSightHeight};
    CObjectDB* database = GetContainer() ? GetContainer() : &gClientObjectDB;
    CRayInfo info;
    return database->CastRay(GetWorldPosition() + raise, other->GetWorldPosition() + raise, kSightMask, &info);
}
