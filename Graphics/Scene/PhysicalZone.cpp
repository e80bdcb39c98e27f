// The physical zone: registration clamps, the volume and its clip list, touch tests, the box
// convex, the script methods and the ghost update.
#include "Graphics/Scene/PhysicalZone.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Scene/BoxConvex.h"
#include "Network/NetConn.h"
#include "Common/StreamMath.h"
#include "Network/PacketStream.h"
#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleFunctionDecl.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<PhysicalZone> PhysicalZone::sClassRecord("PhysicalZone", kClassIdGroupObject, kClassGroupDefault,
                                                kEventDirectionAny);

namespace
{
// Every item of the volume's lists is whole 32-bit words: a point 3, a plane 4, an edge 4.
constexpr RHXi32 kWordBits = 32;

RHXf32 Clamped(RHXf32 value, RHXf32 limit)
{
    return value < -limit ? -limit : (value > limit ? limit : value);
}

void SetActiveMethod(CObjectBase* object, bool active)
{
    if (PhysicalZone* zone = dynamic_cast<PhysicalZone*>(object))
        zone->SetActive(active);
}

void ActivateMethod(CObjectBase* object, RHXi32, const char**)
{
    SetActiveMethod(object, true);
}

void DeactivateMethod(CObjectBase* object, RHXi32, const char**)
{
    SetActiveMethod(object, false);
}

CConsoleFunctionDecl gActivateDecl("PhysicalZone", "Activate", ActivateMethod, "obj.Activate()", 2, 2);
CConsoleFunctionDecl gDeactivateDecl("PhysicalZone", "Deactivate", DeactivateMethod, "obj.Deactivate()", 2, 2);

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// A count read from a peer, refused when its items cannot all be in the rest of the packet.
bool ReadCount(CPacketStream* stream, RHXu32 wordsEach, RHXu32* count)
{
    *count = stream->ReadInt(32);
    const RHXi64 left = static_cast<RHXi64>(stream->GetReadLimit()) - stream->GetBitPosition();
    return !stream->GetError() && static_cast<RHXi64>(*count) * wordsEach * kWordBits <= left;
}
} // namespace

PhysicalZone::PhysicalZone()
{
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    m_typeMask |= TypeMasks::PhysicalZoneObject;
}

PhysicalZone::~PhysicalZone()
{
    m_convexList.DeleteAll();
}

void PhysicalZone::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    Con::registerTriggerPolyhedronType();
    CClassBase::AddField("velocityMod", TypeF32, OBJECT_FIELD_OFFSET(PhysicalZone, m_velocityMod));
    CClassBase::AddField("gravityMod", TypeF32, OBJECT_FIELD_OFFSET(PhysicalZone, m_gravityMod));
    CClassBase::AddField("appliedForce", TypePoint3F, OBJECT_FIELD_OFFSET(PhysicalZone, m_appliedForce));
    CClassBase::AddField("polyhedron", TypeTriggerPolyhedron, OBJECT_FIELD_OFFSET(PhysicalZone, m_polyhedron));
}

bool PhysicalZone::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    if (m_velocityMod < -kFactorLimit || m_velocityMod > kFactorLimit)
    {
        Con::error("PhysicalZone: velocity mod out of range.  [-40, 40]");
        m_velocityMod = Clamped(m_velocityMod, kFactorLimit);
    }
    if (m_gravityMod < -kFactorLimit || m_gravityMod > kFactorLimit)
    {
        Con::error("PhysicalZone: GravityMod out of range.  [-40, 40]");
        m_gravityMod = Clamped(m_gravityMod, kFactorLimit);
    }
    RHXf32* force[3] = {&m_appliedForce.x, &m_appliedForce.y, &m_appliedForce.z};
    static const char* const kNames[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
    {
        if (*force[i] < -kForceLimit || *force[i] > kForceLimit)
        {
            Con::error("PhysicalZone: applied force: %s out of range.  [-40000, 40000]", kNames[i]);
            *force[i] = Clamped(*force[i], kForceLimit);
        }
    }
    const CPolyhedron copy = m_polyhedron;
    SetPolyhedron(copy);
    AddToContainerAndScene();
    return true;
}

void PhysicalZone::OnRemove()
{
    m_convexList.DeleteAll();
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

void PhysicalZone::SetPolyhedron(const CPolyhedron& polyhedron)
{
    m_polyhedron = polyhedron;
    SetObjectBox(m_polyhedron.GetPointBounds());
    const CMatrixF transform = m_objToWorld;
    ApplyTransform(transform);

    m_clipList.SetClipVolume(m_polyhedron);
    SetClipTransform();
}

void PhysicalZone::SetClipTransform()
{
    m_clipList.SetObjectSpace(m_worldToObj, GetScale());
}

void PhysicalZone::ApplyTransform(const CMatrixF& matrix)
{
    CRenderableObject::ApplyTransform(matrix);
    SetClipTransform();
    if (!IsGhostObject())
        SetMaskBits(kTransformMask);
}

bool PhysicalZone::TestObject(CRenderableObject* object)
{
    if (!m_active || !object)
        return false;
    m_clipList.Clear();
    const CBox3F& box = object->GetWorldBox();
    const CPoint3F centre = box.Centre();
    const CPoint3F half = (box.max - box.min) * 0.5f;
    const CPoint4F sphere{centre.x, centre.y, centre.z, half.Len()};
    object->BuildPolyList(&m_clipList, box, sphere);
    return !m_clipList.IsEmpty();
}

void PhysicalZone::BuildConvex(const CBox3F& box, CConvex* convex)
{
    CBoxConvex::BuildForObject(this, &m_convexList, box, convex);
}

void PhysicalZone::SetActive(bool active)
{
    if (IsGhostObject())
        return;
    const RHXu8 value = active ? 1 : 0;
    if (value == m_active)
        return;
    m_active = value;
    SetMaskBits(kActiveMask);
}

RHXu32 PhysicalZone::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                                RHXu32& remaining2)
{
    CRenderableObject::PackUpdate(connection, mask, mask2, stream, remaining2);
    if (stream->WriteFlag((mask & kTransformMask) != 0))
    {
        stream->WriteMatrixF(m_objToWorld);
        stream->WritePoint3F(m_scale);
        stream->WriteInt(m_polyhedron.m_points.Count(), 32);
        for (RHXu32 i = 0; i < m_polyhedron.m_points.Count(); ++i)
            stream->WritePoint3F(m_polyhedron.m_points[i]);
        stream->WriteInt(m_polyhedron.m_planes.Count(), 32);
        for (RHXu32 i = 0; i < m_polyhedron.m_planes.Count(); ++i)
            stream->WritePlaneF(m_polyhedron.m_planes[i]);
        stream->WriteInt(m_polyhedron.m_edges.Count(), 32);
        for (RHXu32 i = 0; i < m_polyhedron.m_edges.Count(); ++i)
        {
            const CPolyhedron::Edge& edge = m_polyhedron.m_edges[i];
            stream->WriteInt(edge.face[0], 32);
            stream->WriteInt(edge.face[1], 32);
            stream->WriteInt(edge.vertex[0], 32);
            stream->WriteInt(edge.vertex[1], 32);
        }
        stream->WriteRawFloat(m_velocityMod);
        stream->WriteRawFloat(m_gravityMod);
        stream->WriteRawFloat(m_appliedForce.x);
        stream->WriteRawFloat(m_appliedForce.y);
        stream->WriteRawFloat(m_appliedForce.z);
    }
    stream->WriteFlag(m_active != 0);
    return 0;
}

void PhysicalZone::UnpackUpdate(CNetConn* connection, CPacketStream* stream)
{
    CRenderableObject::UnpackUpdate(connection, stream);
    if (stream->ReadFlag())
    {
        CMatrixF transform;
        CPoint3F scale;
        CPolyhedron polyhedron;
        stream->ReadMatrixF(transform);
        stream->ReadPoint3F(scale);
        bool finite = Finite(scale);
        for (int i = 0; i < 16; ++i)
            finite = finite && std::isfinite(transform.m[i]);
        RHXu32 count = 0;
        if (!ReadCount(stream, 3, &count))
        {
            SetLastNetError("PhysicalZone: point count %u does not fit in the packet", count);
            return;
        }
        polyhedron.m_points.Resize(count);
        for (RHXu32 i = 0; i < count; ++i)
        {
            stream->ReadPoint3F(polyhedron.m_points[i]);
            finite = finite && Finite(polyhedron.m_points[i]);
        }
        if (!ReadCount(stream, 4, &count))
        {
            SetLastNetError("PhysicalZone: plane count %u does not fit in the packet", count);
            return;
        }
        polyhedron.m_planes.Resize(count);
        for (RHXu32 i = 0; i < count; ++i)
        {
            CPlaneF& plane = polyhedron.m_planes[i];
            stream->ReadPlaneF(plane);
            finite = finite && std::isfinite(plane.x) && std::isfinite(plane.y) && std::isfinite(plane.z) &&
                     std::isfinite(plane.d);
        }
        if (!ReadCount(stream, 4, &count))
        {
            SetLastNetError("PhysicalZone: edge count %u does not fit in the packet", count);
            return;
        }
        polyhedron.m_edges.Resize(count);
        for (RHXu32 i = 0; i < count; ++i)
        {
            CPolyhedron::Edge& edge = polyhedron.m_edges[i];
            edge.face[0] = stream->ReadInt(32);
            edge.face[1] = stream->ReadInt(32);
            edge.vertex[0] = stream->ReadInt(32);
            edge.vertex[1] = stream->ReadInt(32);
            // The edge lists are walked by index into the points and planes (extents, clipping):
            // an index outside them is refused before anything is stored.
            if (edge.vertex[0] >= polyhedron.m_points.Count() || edge.vertex[1] >= polyhedron.m_points.Count() ||
                edge.face[0] >= polyhedron.m_planes.Count() || edge.face[1] >= polyhedron.m_planes.Count())
            {
                SetLastNetError("PhysicalZone: edge %u names a point or plane the zone does not have", i);
                return;
            }
        }
        const RHXf32 velocity = stream->ReadRawFloat();
        const RHXf32 gravity = stream->ReadRawFloat();
        CPoint3F force;
        force.x = stream->ReadRawFloat();
        force.y = stream->ReadRawFloat();
        force.z = stream->ReadRawFloat();
        finite = finite && std::isfinite(velocity) && std::isfinite(gravity) && Finite(force);
        if (stream->GetError() || !finite)
        {
            SetLastNetError("PhysicalZone: bad zone update");
            return;
        }
        m_velocityMod = velocity;
        m_gravityMod = gravity;
        m_appliedForce = force;
        SetPolyhedron(polyhedron);
        SetScale(scale);
        ApplyTransform(transform);
    }
    m_active = stream->ReadFlag() ? 1 : 0;
}
