// Mission markers: the marker's placement, the way point's name, team and hidden flag, the spawn
// sphere's radius and weights, and the "WaypointTeam" console type.
#include "GamePlay/GameObjects/MissionMarker.h"

#include <bit>
#include <cstdio>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<MissionMarker> MissionMarker::sClassRecord("MissionMarker", kClassIdGroupObject, kClassGroupDefault,
                                                  kEventDirectionAny);
CClass<WayPoint> WayPoint::sClassRecord("WayPoint", kClassIdGroupObject, kClassGroupDefault, kEventDirectionAny);
CClass<SpawnSphere> SpawnSphere::sClassRecord("SpawnSphere", kClassIdGroupObject, kClassGroupDefault,
                                              kEventDirectionAny);

namespace
{
constexpr const char* kBadUpdate = "Invalid mission marker update.";

void WriteF32(CPacketStream* s, RHXf32 f)
{
    s->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

RHXf32 ReadF32(CPacketStream* s)
{
    return std::bit_cast<RHXf32>(s->ReadInt(32));
}

const char* GetWaypointTeam(void* data, const CEnumTable*, RHXu32)
{
    char* text = Con::returnBuffer(32);
    std::snprintf(text, 32, "%d", static_cast<RHXi32>(static_cast<WaypointTeam*>(data)->team));
    return text;
}

void SetWaypointTeam(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32);

const char* InternedEmpty()
{
    return gStringTable ? gStringTable->Intern("", false) : "";
}
} // namespace

// ---- MissionMarker ----

MissionMarker::MissionMarker()
{
    SetTypeMaskBits(kMarkerTypeBits);
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
}

void MissionMarker::InitPersistFields()
{
    CGameObject::InitPersistFields();
}

bool MissionMarker::OnAdd()
{
    if (!CGameObject::OnAdd())
        return false;
    return m_markerData != nullptr;
}

void MissionMarker::OnRemove()
{
    CGameObject::OnRemove();
    m_inScene = false;
}

bool MissionMarker::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    m_markerData = dynamic_cast<MissionMarkerData*>(dataBlock);
    if (!m_markerData)
        return false;
    return CGameObject::OnNewDataBlock(dataBlock);
}

void MissionMarker::ApplyFieldEdits()
{
    SetMaskBits(kPlacementMask);
}

void MissionMarker::AttachToScene()
{
    if (m_inScene)
        return;
    AddToContainerAndScene();
    m_inScene = true;
}

void MissionMarker::DetachFromScene()
{
    if (!m_inScene)
        return;
    RemoveFromContainerAndScene();
    m_inScene = false;
}

RHXu32 MissionMarker::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                 RHXu32& remaining2)
{
    const RHXu32 left = CGameObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kPlacementMask) != 0))
    {
        s->WriteTransform(GetTransform());
        WriteF32(s, m_scale.x);
        WriteF32(s, m_scale.y);
        WriteF32(s, m_scale.z);
    }
    return left;
}

bool MissionMarker::UnpackMarkerPart(CPacketStream* s)
{
    if (!s->ReadFlag())
        return !s->GetError();
    CMatrixF transform;
    s->ReadTransform(transform);
    const CPoint3F scale{ReadF32(s), ReadF32(s), ReadF32(s)};
    if (s->GetError())
        return false;
    ApplyTransform(transform);
    SetScale(scale);
    return true;
}

void MissionMarker::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CGameObject::UnpackUpdate(connection, s);
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    if (!UnpackMarkerPart(s))
        SetLastNetError("%s", kBadUpdate);
}

// ---- WayPoint ----

namespace
{
void SetWaypointTeam(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc < 1)
        return;
    auto* value = static_cast<WaypointTeam*>(data);
    value->team = static_cast<RHXu32>(Con::readInt(argv[0]));
    if (value->owner && !value->owner->IsGhostObject())
        value->owner->SetMaskBits(WayPoint::kTeamMask);
}
} // namespace

WayPoint::WayPoint()
{
    m_name = InternedEmpty();
}

void WayPoint::InitPersistFields()
{
    MissionMarker::InitPersistFields();
    Con::registerType("WaypointTeam", TypeWaypointTeam, sizeof(WaypointTeam), GetWaypointTeam, SetWaypointTeam);
    CClassBase::AddField("name", TypeCaseString, OBJECT_FIELD_OFFSET(WayPoint, m_name));
    CClassBase::AddField("team", TypeWaypointTeam, OBJECT_FIELD_OFFSET(WayPoint, m_team));
}

bool WayPoint::OnAdd()
{
    if (!MissionMarker::OnAdd())
        return false;
    if (IsGhostObject())
        AddToSet("WayPointSet");
    else
    {
        m_team.owner = this;
        SetMaskBits(kNameMask | kTeamMask);
    }
    return true;
}

void WayPoint::ApplyFieldEdits()
{
    SetMaskBits(kPlacementMask);
    if (!m_name || !*m_name)
        m_name = InternedEmpty();
    SetMaskBits(kNameMask | kTeamMask);
}

void WayPoint::SetHidden(bool hidden)
{
    if (!IsGhostObject())
        SetMaskBits(kHiddenMask);
    CObjectBase::SetHidden(hidden);
}

RHXu32 WayPoint::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s, RHXu32& remaining2)
{
    const RHXu32 left = MissionMarker::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kNameMask) != 0))
        s->WriteString(GetLabel(), 255);
    if (s->WriteFlag((mask & kTeamMask) != 0))
        s->WriteInt(m_team.team, 32);
    if (s->WriteFlag((mask & kHiddenMask) != 0))
        s->WriteFlag(IsHidden());
    return left;
}

void WayPoint::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CGameObject::UnpackUpdate(connection, s);
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    if (!UnpackMarkerPart(s))
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    char name[CPacketStream::kStringBufferBytes] = {};
    const bool hasName = s->ReadFlag();
    if (hasName)
        s->ReadString(name);
    const bool hasTeam = s->ReadFlag();
    const RHXu32 team = hasTeam ? s->ReadInt(32) : 0;
    const bool hasHidden = s->ReadFlag();
    const bool hidden = hasHidden && s->ReadFlag();
    if (s->GetError())
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    if (hasName)
        m_name = gStringTable ? gStringTable->Intern(name, false) : "";
    if (hasTeam)
        m_team.team = team;
    if (hasHidden)
        CObjectBase::SetHidden(hidden);
}

// ---- SpawnSphere ----

void SpawnSphere::InitPersistFields()
{
    MissionMarker::InitPersistFields();
    CClassBase::AddField("radius", TypeF32, OBJECT_FIELD_OFFSET(SpawnSphere, m_radius));
    CClassBase::AddField("sphereWeight", TypeF32, OBJECT_FIELD_OFFSET(SpawnSphere, m_sphereWeight));
    CClassBase::AddField("indoorWeight", TypeF32, OBJECT_FIELD_OFFSET(SpawnSphere, m_indoorWeight));
    CClassBase::AddField("outdoorWeight", TypeF32, OBJECT_FIELD_OFFSET(SpawnSphere, m_outdoorWeight));
}

bool SpawnSphere::OnAdd()
{
    if (!MissionMarker::OnAdd())
        return false;
    if (!IsGhostObject())
        SetMaskBits(kSphereMask);
    return true;
}

void SpawnSphere::ApplyFieldEdits()
{
    SetMaskBits(kPlacementMask);
    SetMaskBits(kSphereMask);
}

RHXu32 SpawnSphere::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                               RHXu32& remaining2)
{
    const RHXu32 left = MissionMarker::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kSphereMask) != 0))
        for (RHXf32 v : {m_radius, m_sphereWeight, m_indoorWeight, m_outdoorWeight})
            WriteF32(s, v);
    return left;
}

void SpawnSphere::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CGameObject::UnpackUpdate(connection, s);
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    if (!UnpackMarkerPart(s))
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    if (!s->ReadFlag())
        return;
    RHXf32 v[4];
    for (RHXf32& f : v)
        f = ReadF32(s);
    if (s->GetError())
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    m_radius = v[0], m_sphereWeight = v[1], m_indoorWeight = v[2], m_outdoorWeight = v[3];
}
