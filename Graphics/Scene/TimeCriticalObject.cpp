// Time-critical objects and their datablock: registration on either side, datablock binding and
// its ghost update, update priorities, process-list links and the script methods.
#include "Graphics/Scene/TimeCriticalObject.h"

#include <cmath>
#include <strings.h>

#include "Common/StringTable.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Objects/DataBlockPtrType.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CTimeCriticalObject> CTimeCriticalObject::sClassRecord("CTimeCriticalObject", kClassIdGroupObject,
                                                              kClassGroupDefault, kEventDirectionAny);
CClass<CTimeCriticalObjectData> CTimeCriticalObjectData::sClassRecord("CTimeCriticalObjectData",
                                                                      kClassIdGroupDataBlock, kClassGroupDefault,
                                                                      kEventDirectionAny);

namespace
{
CProcessListMembership* sClientList = nullptr;
CProcessListMembership* sServerList = nullptr;
TimeCriticalDataFinder sSources[static_cast<RHXu32>(TimeCriticalDataSource::Count)] = {};

// The type bit of player objects and of projectiles, for the interest term of the priority.
constexpr RHXu32 kPlayerType = 0x8000;
constexpr RHXu32 kProjectileType = 0x200000;
constexpr RHXf32 kPlayerInterest = 0.75f;
constexpr RHXf32 kProjectileInterest = 0.3f;
constexpr RHXf32 kApproachInterest = 0.2f;
// A camera exactly at the object's centre still gives a direction.
constexpr RHXf32 kNearestDistance = 0.001f;

CTimeCriticalObjectData* AsTimeCriticalData(CObjectBase* object)
{
    return dynamic_cast<CTimeCriticalObjectData*>(object);
}

// ---- script methods ----
RHXi32 GetDataBlockMethod(CObjectBase* object, RHXi32, const char**)
{
    CTimeCriticalObject* self = dynamic_cast<CTimeCriticalObject*>(object);
    return self && self->GetDataBlock() ? self->GetDataBlock()->GetId() : 0;
}

bool SetDataBlockMethod(CObjectBase* object, RHXi32, const char** argv)
{
    CTimeCriticalObject* self = dynamic_cast<CTimeCriticalObject*>(object);
    CTimeCriticalObjectData* dataBlock = AsTimeCriticalData(LookupObject(argv[2]));
    if (!self || !dataBlock)
        return false;
    return self->BindDataBlock(dataBlock);
}

constexpr const char* kClass = "CTimeCriticalObject";
CConsoleFunctionDecl gGetDataBlockDecl(kClass, "GetDataBlock", GetDataBlockMethod, "obj.GetDataBlock()", 2, 2);
CConsoleFunctionDecl gSetDataBlockDecl(kClass, "SetDataBlock", SetDataBlockMethod, "obj.SetDataBlock(DataBlock)", 3,
                                       3);
} // namespace

// The datablock pointer field type (console type 25).
using CTimeCriticalObjectDataPtrType = DataBlockPtrType<CTimeCriticalObjectData, "CTimeCriticalObjectData">;

void Con::registerTimeCriticalDataPtrType()
{
    Con::registerType("TimeCriticalDataPtr", TypeTimeCriticalDataPtr, sizeof(CTimeCriticalObjectData*), CTimeCriticalObjectDataPtrType::Get,
                      CTimeCriticalObjectDataPtrType::Set);
}

void SetTimeCriticalProcessLists(CProcessListMembership* client, CProcessListMembership* server)
{
    sClientList = client;
    sServerList = server;
}

CProcessListMembership* GetClientProcessListMembership()
{
    return sClientList;
}

CProcessListMembership* GetServerProcessListMembership()
{
    return sServerList;
}

void SetTimeCriticalDataSource(TimeCriticalDataSource source, TimeCriticalDataFinder finder)
{
    if (source < TimeCriticalDataSource::Count)
        sSources[static_cast<RHXu32>(source)] = finder;
}

TimeCriticalDataFinder GetTimeCriticalDataSource(TimeCriticalDataSource source)
{
    return source < TimeCriticalDataSource::Count ? sSources[static_cast<RHXu32>(source)] : nullptr;
}

// ---- CTimeCriticalObjectData ----

void CTimeCriticalObjectData::InitPersistFields()
{
    CDataBlockObject::InitPersistFields();
    CClassBase::AddField("Category", TypeCaseString, OBJECT_FIELD_OFFSET(CTimeCriticalObjectData, m_category));
    CClassBase::AddField("ClassName", TypeString, OBJECT_FIELD_OFFSET(CTimeCriticalObjectData, m_className));
}

bool CTimeCriticalObjectData::OnAdd()
{
    if (!CDataBlockObject::OnAdd())
        return false;
    const char* name = GetName();
    CClassBase* record = GetClassRecord();
    if (name && record)
    {
        if (m_className && *m_className && strcasecmp(m_className, record->m_className) != 0)
        {
            Con::setParentNamespaceByName(record->m_className, m_className);
            Con::setParentNamespaceByName(m_className, name);
        }
        else
        {
            Con::setParentNamespaceByName(record->m_className, name);
        }
        SetNamespace(Con::findNamespace(name));
    }
    if ((!m_className || !*m_className) && record)
        m_className = gStringTable->Intern(record->m_className);
    return true;
}

bool CTimeCriticalObjectData::PreLoad(bool isServer, char* errorText, std::size_t errorTextSize)
{
    if (!CDataBlockObject::PreLoad(isServer, errorText, errorTextSize))
        return false;
    m_unpacked = false;
    return true;
}

void CTimeCriticalObjectData::Unpack(CPacketStream& stream)
{
    CDataBlockObject::Unpack(stream);
    m_unpacked = true;
}

// ---- CTimeCriticalObject ----

CTimeCriticalObject::CTimeCriticalObject() : m_processNext(this), m_processPrevious(this)
{
    SetNetFlags(GetNetFlags() | Ghostable);
    m_typeMask |= TypeMasks::TimeCriticalObject;
}

CTimeCriticalObject::~CTimeCriticalObject()
{
    UnlinkFromProcessList();
    m_processAfter = nullptr;
}

void CTimeCriticalObject::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    Con::registerTimeCriticalDataPtrType();
    CClassBase::AddField("Datablock", Con::TypeTimeCriticalDataPtr, OBJECT_FIELD_OFFSET(CTimeCriticalObject, m_dataBlock));
    CClassBase::AddField("nameTag", TypeCaseString, OBJECT_FIELD_OFFSET(CTimeCriticalObject, m_nameTag));
    CClassBase::AddField("DataName", TypeString, OBJECT_FIELD_OFFSET(CTimeCriticalObject, m_dataName));
}

bool CTimeCriticalObject::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    UnlinkFromProcessList();
    if (IsGhostObject())
    {
        if (sClientList)
            sClientList->Append(this);
        return true;
    }
    if (!OnNewDataBlock(m_dataBlock))
        return false;
    if (sServerList)
        sServerList->Append(this);
    return true;
}

void CTimeCriticalObject::OnRemove()
{
    UnlinkFromProcessList();
    CRenderableObject::OnRemove();
}

RHXf32 CTimeCriticalObject::GetUpdatePriority(void* scopeQuery, RHXu32 mask, RHXu32 mask2, RHXi32 updateSkips)
{
    const CCameraScopeQuery* query = static_cast<const CCameraScopeQuery*>(scopeQuery);
    if (!query)
        return CRenderableObject::GetUpdatePriority(scopeQuery, mask, mask2, updateSkips);
    const CPoint3F v = GetWorldBox().Centre() - query->cameraPosition;
    RHXf32 d = v.Len();
    if (d == 0.0f)
        d = kNearestDistance;
    const CPoint3F u = v * (1.0f / d);

    const RHXf32 visible = query->visibleDistance;
    const RHXf32 distanceTerm = d < visible ? 1.0f - d / visible : 0.0f;
    const RHXf32 inViewTerm = CPoint3F::Dot(u, query->cameraForward) > query->cosineLimit ? 1.0f : 0.0f;

    CPoint3F velocity{0.0f, 0.0f, 0.0f};
    GetVelocity(&velocity);
    RHXf32 velocityTerm = 0.0f;
    const RHXf32 scale = query->fov * visible;
    if (inViewTerm > 0.0f && scale != 0.0f)
    {
        velocityTerm = CPoint3F::Cross(query->cameraForward, velocity).Len() * query->fov / scale;
        if (!(velocityTerm <= 1.0f))
            velocityTerm = 1.0f;
    }

    RHXf32 interest = 0.0f;
    if (m_typeMask & kPlayerType)
        interest = kPlayerInterest;
    else if (m_typeMask & kProjectileType)
    {
        const RHXf32 approach = -CPoint3F::Dot(velocity, u);
        interest = approach > 0.0f ? kProjectileInterest + kApproachInterest * approach : kProjectileInterest;
    }
    return static_cast<RHXf32>(updateSkips) * 0.5f * kSkipWeight + kInterestWeight * interest +
           kVelocityWeight * velocityTerm + kInViewWeight * inViewTerm + kDistanceWeight * distanceTerm;
}

RHXu32 CTimeCriticalObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                       RHXu32& remaining2)
{
    CRenderableObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    remaining2 = 0;
    // The reader takes a name after every set flag, so the flag is only set when a name follows.
    if (stream->WriteFlag((mask & kDataBlockMask) && m_dataBlock))
        stream->WriteString(m_dataBlock->GetName(), kDataBlockNameLength);
    return 0;
}

void CTimeCriticalObject::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    if (!stream->ReadFlag())
        return;
    char name[CPacketStream::kStringBufferBytes] = {};
    stream->ReadString(name);
    m_dataName = gStringTable->Intern(name);
    CTimeCriticalObjectData* dataBlock = FindDataBlockInSources(name);
    if (!dataBlock || !BindDataBlock(dataBlock))
        SetLastNetError("Invalid time-critical object data.");
}

void CTimeCriticalObject::GetVelocity(CPoint3F* out) const
{
    *out = {0.0f, 0.0f, 0.0f};
}

bool CTimeCriticalObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    m_dataBlock = dataBlock;
    if (!dataBlock)
        return false;
    SetMaskBits(kDataBlockMask);
    return true;
}

void CTimeCriticalObject::ProcessTick(const CMove*)
{
    m_lastDelta = 0.0f;
}

void CTimeCriticalObject::InterpolateTick(RHXf32 delta)
{
    m_lastDelta = delta;
}

void CTimeCriticalObject::AdvanceTime(RHXf32) {}

bool CTimeCriticalObject::WriteControlState(CNetConn*, CPacketStream*)
{
    return true;
}

void CTimeCriticalObject::ReadControlState(CNetConn*, CPacketStream*) {}

bool CTimeCriticalObject::BindDataBlock(CTimeCriticalObjectData* dataBlock)
{
    if (!IsGhostObject() && !IsFlagSet(ObjectFlags::Added))
    {
        m_dataBlock = dataBlock;
        return true;
    }
    if (dataBlock != m_dataBlock)
        return OnNewDataBlock(dataBlock);
    return true;
}

bool CTimeCriticalObject::FindDataBlockByName(const char* name, CTimeCriticalObjectData** out)
{
    *out = name && *name ? AsTimeCriticalData(LookupObject(name)) : nullptr;
    return *out != nullptr;
}

CTimeCriticalObjectData* CTimeCriticalObject::FindDataBlockInSources(const char* name)
{
    CTimeCriticalObjectData* found = nullptr;
    if (FindDataBlockByName(name, &found))
        return found;
    for (TimeCriticalDataFinder finder : sSources)
        if (finder && (found = finder(name)) != nullptr)
            return found;
    return nullptr;
}

void CTimeCriticalObject::ProcessAfter(CTimeCriticalObject* object)
{
    m_processAfter = object;
    if (object && object->GetProcessAfter() == this)
        object->ClearProcessAfter();
    if (CProcessListMembership* list = IsGhostObject() ? sClientList : sServerList)
        list->MarkForReorder();
}

void CTimeCriticalObject::ClearProcessAfter()
{
    m_processAfter = nullptr;
}

void CTimeCriticalObject::UnlinkFromProcessList()
{
    m_processPrevious->m_processNext = m_processNext;
    m_processNext->m_processPrevious = m_processPrevious;
    m_processNext = this;
    m_processPrevious = this;
}

void CTimeCriticalObject::LinkAfter(CTimeCriticalObject* object)
{
    m_processPrevious = object;
    m_processNext = object->m_processNext;
    m_processNext->m_processPrevious = this;
    object->m_processNext = this;
}

void CTimeCriticalObject::LinkBefore(CTimeCriticalObject* object)
{
    LinkAfter(object->m_processPrevious);
}

void CTimeCriticalObject::SpliceBefore(CTimeCriticalObject* object)
{
    CTimeCriticalObject* last = m_processPrevious;
    CTimeCriticalObject* before = object->m_processPrevious;
    before->m_processNext = this;
    m_processPrevious = before;
    last->m_processNext = object;
    object->m_processPrevious = last;
}
