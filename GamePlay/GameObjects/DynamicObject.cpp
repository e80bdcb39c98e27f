// Dynamic objects: travel along a path, gliding onto a new path, the ghost update and the two
// script methods.
#include "GamePlay/GameObjects/DynamicObject.h"

#include <bit>
#include <cmath>

#include "GamePlay/GameObjects/PathManager.h"
#include "Math/Geometry.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CDynamicObjectData> CDynamicObjectData::sClassRecord("CDynamicObjectData", kClassIdGroupDataBlock,
                                                            kClassGroupDefault, kEventDirectionAny);
CClass<CDynamicObject> CDynamicObject::sClassRecord("CDynamicObject", kClassIdGroupObject, kClassGroupDefault,
                                                    kEventDirectionAny);

namespace
{
constexpr const char* kBadUpdate = "Invalid dynamic object update.";
constexpr const char* kNoPath = "Unable to retrieve path %d for dynamic object";

bool NearZero(const CPoint3F& v)
{
    return v.x * v.x <= 0.0001f && v.y * v.y <= 0.0001f && v.z * v.z <= 0.0001f;
}

void WriteF32(CPacketStream* s, RHXf32 f)
{
    s->WriteInt(std::bit_cast<RHXu32>(f), 32);
}

RHXf32 ReadF32(CPacketStream* s)
{
    return std::bit_cast<RHXf32>(s->ReadInt(32));
}

void SetStaticMethod(CObjectBase* object, RHXi32, const char** argv)
{
    auto* self = static_cast<CDynamicObject*>(object);
    if (!self->IsServerObject())
        return;
    self->SetMotionState(Con::textIsTrue(argv[2]) ? CDynamicObject::Static : CDynamicObject::Following);
}

void SetNewPathMethod(CObjectBase* object, RHXi32, const char** argv)
{
    auto* self = static_cast<CDynamicObject*>(object);
    if (!self->IsServerObject())
        return;
    self->SwitchPath(Con::readInt(argv[2]), Con::readInt(argv[3]));
}

constexpr const char* kDataClass = "CDynamicObjectData";
CConsoleFunctionDecl gCheckDeployPosDecl(kDataClass, "checkDeployPos", CheckDeployPosMethod,
                                         "data.checkDeployPos(transform)", 3, 3);
CConsoleFunctionDecl gGetDeployTransformDecl(kDataClass, "getDeployTransform", GetDeployTransformMethod,
                                             "data.getDeployTransform(position, normal)", 4, 4);
constexpr const char* kClass = "CDynamicObject";
CConsoleFunctionDecl gSetStaticDecl(kClass, "setStatic", SetStaticMethod, "obj.setStatic(bool)", 3, 3);
CConsoleFunctionDecl gSetNewPathDecl(kClass, "SetNewPath", SetNewPathMethod, "obj.SetNewPath(path,delay)", 4, 4);
} // namespace

// ---- the datablock ----

CDynamicObjectData::CDynamicObjectData()
{
    m_shadowParameter1 = kShadowParameter1;
    m_shadowParameter2 = kShadowParameter2;
}

void CDynamicObjectData::InitPersistFields()
{
    CGameObjectData::InitPersistFields();
    CClassBase::AddField("DynamicType", TypeS32, OBJECT_FIELD_OFFSET(CDynamicObjectData, m_dynamicType));
    CClassBase::AddField("PathID", TypeS32, OBJECT_FIELD_OFFSET(CDynamicObjectData, m_pathId));
    CClassBase::AddField("Synchro", TypeS32, OBJECT_FIELD_OFFSET(CDynamicObjectData, m_synchro));
}

void CDynamicObjectData::Pack(CPacketStream& stream)
{
    CGameObjectData::Pack(stream);
    PackData(stream);
}

void CDynamicObjectData::Unpack(CPacketStream& stream)
{
    CGameObjectData::Unpack(stream);
    UnpackData(stream);
}

void CDynamicObjectData::PackData(CPacketStream& stream)
{
    for (RHXi32 v : {m_dynamicType, m_pathId, m_synchro})
        stream.WriteInt(static_cast<RHXu32>(v), 32);
}

void CDynamicObjectData::UnpackData(CPacketStream& stream)
{
    m_dynamicType = static_cast<RHXi32>(stream.ReadInt(32));
    m_pathId = static_cast<RHXi32>(stream.ReadInt(32));
    m_synchro = static_cast<RHXi32>(stream.ReadInt(32));
}

// ---- the object ----

CDynamicObject::CDynamicObject()
{
    SetTypeMaskBits(kDynamicTypeBits);
}

void CDynamicObject::InitPersistFields()
{
    CGameObject::InitPersistFields();
}

CPathManager* CDynamicObject::GetPathTable() const
{
    return IsGhostObject() ? GetNetworkPathManager() : GetMissionPathManager();
}

bool CDynamicObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    m_data = dynamic_cast<CDynamicObjectData*>(dataBlock);
    return m_data && CGameObject::OnNewDataBlock(dataBlock);
}

bool CDynamicObject::OnAdd()
{
    if (!CGameObject::OnAdd() || !m_data)
        return false;
    SetTypeMaskBits(static_cast<RHXu32>(m_data->m_dynamicType) & 0xFFFFFFu);
    AddToContainerAndScene();
    return true;
}

void CDynamicObject::OnRemove()
{
    RemoveFromContainerAndScene();
    CGameObject::OnRemove();
}

void CDynamicObject::ApplyTransform(const CMatrixF& matrix)
{
    CRenderableObject::ApplyTransform(matrix);
    SetMaskBits(kTransformMask);
}

bool CDynamicObject::SetPathById(CPathManager* table, RHXi32 id)
{
    const RHXi32 index = table ? table->FindPath(static_cast<RHXu32>(id)) : -1;
    if (index < 0)
    {
        Con::warn(kNoPath, id);
        return false;
    }
    m_pathIndex = index;
    m_travelTime = 0;
    return true;
}

void CDynamicObject::SetMotionState(RHXu32 state)
{
    m_motionState = state;
    SetMaskBits(kMotionMask);
}

bool CDynamicObject::ComputePathPosition(CPoint3F& position, CPoint3F& direction)
{
    CPathManager* table = GetPathTable();
    if (!table || !m_data)
        return false;
    if (m_pathIndex == -1 && !SetPathById(table, m_data->m_pathId))
        return false;
    if (!table->IsValidPath(m_pathIndex))
        return false;
    const RHXu32 total = table->GetTotalTime(m_pathIndex);
    if (table->GetPathType(m_pathIndex) < CPathManager::LoopingLinear)
    {
        if (m_travelTime >= total)
            return false;
    }
    else
    {
        // A loop of no length has nowhere to go.
        if (total == 0)
            return false;
        m_travelTime %= total;
    }
    CPoint3F at = m_lastPosition;
    if (!table->GetPosition(m_pathIndex, m_travelTime, at))
        return false;
    position = at;
    direction = position - m_lastPosition;
    if (NearZero(direction))
        direction = {0.0f, 1.0f, 0.0f};
    else
        direction.Normalize();
    m_lastPosition = position;
    return true;
}

void CDynamicObject::ProcessTick(const CMove* move)
{
    CGameObject::ProcessTick(move);
    if (CGameObject* mount = GetMountObject())
    {
        CMatrixF at;
        mount->GetLinkPointTransform(GetMountNode(), 0, &at);
        CRenderableObject::ApplyTransform(at);
        SetRenderTransform(at);
        return;
    }
    switch (m_motionState)
    {
    case Static:
        break;
    case Following:
    {
        m_travelTime += kTickMs;
        CPoint3F position, direction;
        if (ComputePathPosition(position, direction))
        {
            CMatrixF m;
            MatrixFromDirection(&m, direction);
            m.SetColumn(3, position);
            CRenderableObject::ApplyTransform(m);
        }
        break;
    }
    case Gliding:
    {
        m_travelTime += kTickMs;
        if (static_cast<RHXf32>(m_travelTime) >= m_transitionTime)
        {
            m_travelTime = 0;
            m_motionState = Following;
            if (IsServerObject())
                SetMaskBits(kMotionMask | kTransformMask);
            break;
        }
        CPathManager* table = GetPathTable();
        CPoint3F start = m_lastPosition;
        if (!table || !table->GetPosition(m_pathIndex, 0, start))
            break;
        const RHXf32 t = static_cast<RHXf32>(m_travelTime) / m_transitionTime;
        CMatrixF m = GetTransform();
        m.SetColumn(3, {m_lastPosition.x * (1.0f - t) + start.x * t, m_lastPosition.y * (1.0f - t) + start.y * t,
                        m_lastPosition.z * (1.0f - t) + start.z * t});
        CRenderableObject::ApplyTransform(m);
        break;
    }
    default:
        Con::warn("Unknown dynamic shape state");
        break;
    }
    if (IsServerObject() && m_data && m_data->m_synchro != 0)
    {
        ++m_syncCounter;
        if (m_syncCounter > static_cast<RHXu32>(m_data->m_synchro))
        {
            m_syncCounter = 0;
            SetMaskBits(kSyncMask);
        }
    }
}

void CDynamicObject::InterpolateTick(RHXf32 delta)
{
    CGameObject::InterpolateTick(delta);
    if (CGameObject* mount = GetMountObject())
    {
        CMatrixF at;
        mount->GetRenderLinkPointTransform(GetMountNode(), 0, &at);
        SetRenderTransform(at);
    }
}

void CDynamicObject::SwitchPath(RHXi32 pathId, RHXi32 delaySeconds)
{
    const RHXi32 oldIndex = m_pathIndex;
    if (!SetPathById(GetMissionPathManager(), pathId))
    {
        Con::warn("Cannot find new path with id %d - halting shape", pathId);
        m_pathIndex = oldIndex;
        SetMotionState(Static);
        return;
    }
    if (m_pathIndex == oldIndex)
        return;
    m_transitionTime = static_cast<RHXf32>(static_cast<RHXu32>(delaySeconds) * 1000u);
    m_travelTime = 0;
    m_motionState = Gliding;
    SetMaskBits(kMotionMask | kTransformMask);
}

RHXu32 CDynamicObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                  RHXu32& remaining2)
{
    const RHXu32 left = CGameObject::PackUpdate(connection, mask, mask2, s, remaining2);
    if (s->WriteFlag((mask & kTravelMask) != 0))
    {
        s->WriteInt(m_travelTime, 32);
        s->WriteInt(m_motionState, 32);
    }
    if (s->WriteFlag((mask & kTransformMask) != 0))
    {
        s->WriteTransform(GetTransform());
        WriteF32(s, m_scale.x);
        WriteF32(s, m_scale.y);
        WriteF32(s, m_scale.z);
        s->WriteInt(m_travelTime, 32);
    }
    if (s->WriteFlag((mask & kMotionMask) != 0))
    {
        s->WriteInt(m_motionState, 32);
        if (m_motionState == Gliding)
        {
            WriteF32(s, m_transitionTime);
            s->WriteInt(static_cast<RHXu32>(m_pathIndex), 32);
        }
        s->WriteInt(m_travelTime, 32);
    }
    if (s->WriteFlag((mask & kSyncMask) != 0))
        s->WriteInt(m_travelTime, 32);
    return left;
}

void CDynamicObject::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CGameObject::UnpackUpdate(connection, s);
    if (CNetConn::GetLastError()[0] != '\0')
        return;
    // Everything is read first and applied once the whole update proved sound.
    RHXu32 travel = m_travelTime, state = m_motionState;
    RHXf32 transition = m_transitionTime;
    RHXi32 pathIndex = m_pathIndex;
    bool hasTransform = false, hasPath = false;
    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    if (s->ReadFlag())
    {
        travel = s->ReadInt(32);
        state = s->ReadInt(32);
    }
    if (s->ReadFlag())
    {
        hasTransform = true;
        s->ReadTransform(transform);
        scale = {ReadF32(s), ReadF32(s), ReadF32(s)};
        travel = s->ReadInt(32);
    }
    if (s->ReadFlag())
    {
        state = s->ReadInt(32);
        if (state == Gliding)
        {
            transition = ReadF32(s);
            pathIndex = static_cast<RHXi32>(s->ReadInt(32));
            hasPath = true;
        }
        travel = s->ReadInt(32);
    }
    if (s->ReadFlag())
        travel = s->ReadInt(32);
    if (s->GetError() || !std::isfinite(transition) || !std::isfinite(scale.x) || !std::isfinite(scale.y) ||
        !std::isfinite(scale.z))
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    if (hasTransform)
    {
        CRenderableObject::ApplyTransform(transform);
        SetRenderTransform(transform);
        SetScale(scale);
    }
    if (hasPath)
    {
        // A path index the network table does not hold is not followed: unresolved.
        CPathManager* table = GetPathTable();
        m_pathIndex = table && table->IsValidPath(pathIndex) ? pathIndex : -1;
    }
    m_travelTime = travel;
    m_motionState = state;
    m_transitionTime = transition;
}
