// Trigger objects: the volume and its clip list, the entry and leave checks of the local player,
// the box convex, the ghost update and the movement step's registration.
#include "GamePlay/GameObjects/TriggerObject.h"

#include <algorithm>
#include <cmath>

#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/PlayerMovement.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Network/ControlObject.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<CTriggerObjectData> CTriggerObjectData::sClassRecord("CTriggerObjectData", kClassIdGroupDataBlock,
                                                            kClassGroupDefault, kEventDirectionAny);
CClass<CTriggerObject> CTriggerObject::sClassRecord("CTriggerObject", kClassIdGroupObject, kClassGroupDefault,
                                                    kEventDirectionAny);

namespace
{
// Every item of the volume's lists is whole 32-bit words: a point 3, a plane 4, an edge 4.
constexpr RHXi64 kWordBits = 32;

CTriggerObject::ControlPlayerSource sControlPlayerSource = nullptr;

RHXi32 GetNumObjectsMethod(CObjectBase* object, RHXi32, const char**)
{
    CTriggerObject* trigger = dynamic_cast<CTriggerObject*>(object);
    return trigger ? static_cast<RHXi32>(trigger->GetNumObjects()) : 0;
}

CConsoleFunctionDecl gGetNumObjectsDecl("CTriggerObject", "getNumObjects", GetNumObjectsMethod,
                                        "[TriggerObject].getNumObjects()", 2, 2);

RHXu32 ReadWord(CPacketStream* stream)
{
    RHXu32 value = 0;
    stream->Read(sizeof value, &value);
    return value;
}

RHXf32 ReadFloat(CPacketStream* stream)
{
    RHXf32 value = 0.0f;
    stream->Read(sizeof value, &value);
    return value;
}

void WriteWord(CPacketStream* stream, RHXu32 value)
{
    stream->Write(sizeof value, &value);
}

void WriteFloat(CPacketStream* stream, RHXf32 value)
{
    stream->Write(sizeof value, &value);
}

// A count read from a peer; false (with the stream's error set) when its items cannot all be in
// the rest of the packet.
bool ReadCount(CPacketStream* stream, RHXi64 wordsEach, RHXu32* count)
{
    *count = ReadWord(stream);
    const RHXi64 left = static_cast<RHXi64>(stream->GetReadLimit()) - stream->GetBitPosition();
    if (stream->GetError() || static_cast<RHXi64>(*count) * wordsEach * kWordBits > left)
    {
        stream->SetError();
        return false;
    }
    return true;
}

// The movement step's check: every trigger object offered is told the player may have entered.
class CTriggerMovementCheck : public IMovementTriggers
{
  public:
    void PotentialEnterObject(CRenderableObject* trigger, CGameObject* player) override
    {
        if (CTriggerObject* object = dynamic_cast<CTriggerObject*>(trigger))
            object->PotentialEnterObject(player);
    }
};
CTriggerMovementCheck gTriggerMovementCheck;
} // namespace

// ---- CTriggerObjectData ----

void CTriggerObjectData::InitPersistFields()
{
    CTimeCriticalObjectData::InitPersistFields();
}

void CTriggerObjectData::Pack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Pack(stream);
    stream.Write(sizeof m_tickPeriodMs, &m_tickPeriodMs);
}

void CTriggerObjectData::Unpack(CPacketStream& stream)
{
    CTimeCriticalObjectData::Unpack(stream);
    stream.Read(sizeof m_tickPeriodMs, &m_tickPeriodMs);
}

// ---- CTriggerObject ----

CTriggerObject::CTriggerObject()
{
    m_typeMask |= kTriggerType;
}

CTriggerObject::~CTriggerObject()
{
    m_convexList.DeleteAll();
}

void CTriggerObject::InitPersistFields()
{
    CTimeCriticalObject::InitPersistFields();
    Con::registerTriggerPolyhedronType();
    CClassBase::AddField("polyhedron", TypeTriggerPolyhedron, OBJECT_FIELD_OFFSET(CTriggerObject, m_polyhedron));
}

void CTriggerObject::SetControlPlayerSource(ControlPlayerSource source)
{
    sControlPlayerSource = source;
}

CRenderableObject* CTriggerObject::GetControlPlayer()
{
    if (sControlPlayerSource)
        return sControlPlayerSource();
    CGameConn* connection = dynamic_cast<CGameConn*>(CNetConn::GetServerConnection());
    return connection ? dynamic_cast<CRenderableObject*>(connection->GetControlPlayer()) : nullptr;
}

bool CTriggerObject::OnAdd()
{
    if (!CTimeCriticalObject::OnAdd())
        return false;
    const CPolyhedron copy = m_polyhedron;
    SetTriggerPolyhedron(copy);
    AddToContainerAndScene();
    return true;
}

void CTriggerObject::OnRemove()
{
    m_convexList.DeleteAll();
    RemoveFromContainerAndScene();
    CTimeCriticalObject::OnRemove();
}

void CTriggerObject::AttachToScene()
{
    SetNetFlags(GetNetFlags() | 0x100);
    SetScopeAlways();
}

void CTriggerObject::DetachFromScene()
{
    SetNetFlags(GetNetFlags() & ~0x100u);
    ClearScopeAlways();
}

void CTriggerObject::SetTriggerPolyhedron(const CPolyhedron& polyhedron)
{
    m_polyhedron = polyhedron;
    SetObjectBox(m_polyhedron.GetPointBounds());
    const CMatrixF transform = m_objToWorld;
    ApplyTransform(transform);

    m_clipList.SetClipVolume(m_polyhedron);
    SetClipTransform();
}

void CTriggerObject::SetClipTransform()
{
    m_clipList.SetObjectSpace(m_worldToObj, GetScale());
}

void CTriggerObject::ApplyTransform(const CMatrixF& matrix)
{
    CRenderableObject::ApplyTransform(matrix);
    // A ghost's clip list follows its transform too: otherwise a moved trigger would be tested
    // where the update before placed it.
    SetClipTransform();
    if (!IsGhostObject())
        SetMaskBits(kTransformMask);
}

void CTriggerObject::BuildConvex(const CBox3F& box, CConvex* convex)
{
    CBoxConvex::BuildForObject(this, &m_convexList, box, convex);
}

bool CTriggerObject::OnNewDataBlock(CTimeCriticalObjectData* dataBlock)
{
    CTriggerObjectData* data = dynamic_cast<CTriggerObjectData*>(dataBlock);
    if (!data)
        return false;
    m_triggerData = data;
    return CTimeCriticalObject::OnNewDataBlock(dataBlock);
}

bool CTriggerObject::TestObject(CRenderableObject* object)
{
    if (!object || m_polyhedron.m_points.Empty())
        return false;
    m_clipList.Clear();
    const CBox3F& box = GetWorldBox();
    const CPoint3F centre = box.Centre();
    const CPoint3F reach = box.max - centre;
    const CPoint4F sphere{centre.x, centre.y, centre.z, reach.Len()};
    object->BuildPolyList(&m_clipList, box, sphere);
    return !m_clipList.IsEmpty();
}

void CTriggerObject::PotentialEnterObject(CRenderableObject* object)
{
    CRenderableObject* player = GetControlPlayer();
    if (!player || object != player)
        return;
    if (m_inside.count(player) != 0)
        return;
    if (!TestObject(player))
        return;
    m_inside.emplace(player, CObjectRef<CRenderableObject>(player));
    if (m_triggerData)
        m_triggerData->OnEnterTriggerPhysicalSpace(player);
}

void CTriggerObject::ProcessTick(const CMove* move)
{
    CTimeCriticalObject::ProcessTick(move);
    if (m_inside.empty())
        return;
    const RHXu32 period = m_triggerData ? m_triggerData->m_tickPeriodMs : CTriggerObjectData::kDefaultTickPeriodMs;
    if (static_cast<RHXu64>(period) + m_baseMs >= m_elapsedMs)
    {
        m_elapsedMs += kTickMs;
        return;
    }
    m_elapsedMs = 0;
    m_baseMs = 0;
    CRenderableObject* player = GetControlPlayer();
    auto it = player ? m_inside.find(player) : m_inside.end();
    if (it == m_inside.end() || TestObject(player))
        return;
    m_inside.erase(it);
    if (m_triggerData)
        m_triggerData->OnLeaveTriggerPhysicalSpace(player);
}

RHXu32 CTriggerObject::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                  RHXu32& remaining2)
{
    const RHXu32 result = CTimeCriticalObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    stream->WriteTransform(m_objToWorld);
    WriteFloat(stream, m_scale.x);
    WriteFloat(stream, m_scale.y);
    WriteFloat(stream, m_scale.z);
    WriteWord(stream, m_polyhedron.m_points.Count());
    for (RHXu32 i = 0; i < m_polyhedron.m_points.Count(); ++i)
    {
        const CPoint3F& p = m_polyhedron.m_points[i];
        WriteFloat(stream, p.x);
        WriteFloat(stream, p.y);
        WriteFloat(stream, p.z);
    }
    WriteWord(stream, m_polyhedron.m_planes.Count());
    for (RHXu32 i = 0; i < m_polyhedron.m_planes.Count(); ++i)
    {
        const CPlaneF& plane = m_polyhedron.m_planes[i];
        WriteFloat(stream, plane.x);
        WriteFloat(stream, plane.y);
        WriteFloat(stream, plane.z);
        WriteFloat(stream, plane.d);
    }
    WriteWord(stream, m_polyhedron.m_edges.Count());
    for (RHXu32 i = 0; i < m_polyhedron.m_edges.Count(); ++i)
    {
        const CPolyhedron::Edge& edge = m_polyhedron.m_edges[i];
        WriteWord(stream, edge.face[0]);
        WriteWord(stream, edge.face[1]);
        WriteWord(stream, edge.vertex[0]);
        WriteWord(stream, edge.vertex[1]);
    }
    return result;
}

void CTriggerObject::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CTimeCriticalObject::UnpackUpdate(connection, stream);
    CMatrixF transform;
    stream->ReadTransform(transform);
    CPoint3F scale;
    scale.x = ReadFloat(stream);
    scale.y = ReadFloat(stream);
    scale.z = ReadFloat(stream);
    CPolyhedron polyhedron;
    RHXu32 count = 0;
    if (!ReadCount(stream, 3, &count))
    {
        SetLastNetError("CTriggerObject: point count %u does not fit in the packet", count);
        return;
    }
    polyhedron.m_points.Resize(count);
    for (RHXu32 i = 0; i < count; ++i)
    {
        CPoint3F& p = polyhedron.m_points[i];
        p.x = ReadFloat(stream);
        p.y = ReadFloat(stream);
        p.z = ReadFloat(stream);
    }
    if (!ReadCount(stream, 4, &count))
    {
        SetLastNetError("CTriggerObject: plane count %u does not fit in the packet", count);
        return;
    }
    polyhedron.m_planes.Resize(count);
    for (RHXu32 i = 0; i < count; ++i)
    {
        CPlaneF& plane = polyhedron.m_planes[i];
        plane.x = ReadFloat(stream);
        plane.y = ReadFloat(stream);
        plane.z = ReadFloat(stream);
        plane.d = ReadFloat(stream);
    }
    if (!ReadCount(stream, 4, &count))
    {
        SetLastNetError("CTriggerObject: edge count %u does not fit in the packet", count);
        return;
    }
    polyhedron.m_edges.Resize(count);
    bool edgesValid = true;
    for (RHXu32 i = 0; i < count; ++i)
    {
        CPolyhedron::Edge& edge = polyhedron.m_edges[i];
        edge.face[0] = ReadWord(stream);
        edge.face[1] = ReadWord(stream);
        edge.vertex[0] = ReadWord(stream);
        edge.vertex[1] = ReadWord(stream);
        // The text form and the debug drawing walk the edges by index into the points and planes.
        if (edge.vertex[0] >= polyhedron.m_points.Count() || edge.vertex[1] >= polyhedron.m_points.Count() ||
            edge.face[0] >= polyhedron.m_planes.Count() || edge.face[1] >= polyhedron.m_planes.Count())
            edgesValid = false;
    }
    if (stream->GetError())
    {
        SetLastNetError("CTriggerObject: bad trigger update");
        return;
    }
    if (!edgesValid)
    {
        Con::warn("CTriggerObject: an edge names a point or plane the volume does not have; the volume "
                  "is left empty.");
        polyhedron = CPolyhedron();
    }
    SetTriggerPolyhedron(polyhedron);
    SetScale(scale);
    ApplyTransform(transform);
}

void InstallTriggerMovementCheck()
{
    PlayerMovement::SetTriggers(&gTriggerMovementCheck);
}
