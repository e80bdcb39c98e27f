// Vehicle blockers: the box, the ghost update and the box convex.
#include "Graphics/Effects/VehicleBlocker.h"

#include <cmath>

#include "Common/StreamMath.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/MathConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CClass<VehicleBlocker> VehicleBlocker::sClassRecord("VehicleBlocker", kClassIdGroupObject, kClassGroupDefault,
                                                    kEventDirectionAny);

namespace
{
constexpr const char* kBadUpdate = "Invalid vehicle blocker update.";

bool Finite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

bool Overlap(const CBox3F& a, const CBox3F& b)
{
    return !(a.min.x > b.max.x || a.min.y > b.max.y || a.min.z > b.max.z || b.min.x > a.max.x ||
             b.min.y > a.max.y || b.min.z > a.max.z);
}

CBox3F BoxOf(const CPoint3F& d)
{
    return {{-d.x, -d.y, 0.0f}, {d.x, d.y, d.z}};
}
} // namespace

VehicleBlocker::VehicleBlocker()
{
    SetNetFlags(GetNetFlags() | ScopeAlways | Ghostable);
    SetTypeMaskBits(kVehicleBlockerType);
}

VehicleBlocker::~VehicleBlocker()
{
    m_convexList.DeleteAll();
}

void VehicleBlocker::InitPersistFields()
{
    CRenderableObject::InitPersistFields();
    CClassBase::AddField("dimensions", TypePoint3F, OBJECT_FIELD_OFFSET(VehicleBlocker, m_dimensions));
}

void VehicleBlocker::SetDimensions(const CPoint3F& dimensions)
{
    m_dimensions = dimensions;
    SetObjectBox(BoxOf(dimensions));
    ResetWorldBox();
}

bool VehicleBlocker::OnAdd()
{
    if (!CRenderableObject::OnAdd())
        return false;
    SetObjectBox(BoxOf(m_dimensions));
    ResetWorldBox();
    SetRenderTransform(m_objToWorld);
    AddToContainerAndScene();
    return true;
}

void VehicleBlocker::OnRemove()
{
    m_convexList.DeleteAll();
    RemoveFromContainerAndScene();
    CRenderableObject::OnRemove();
}

RHXu32 VehicleBlocker::PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* s,
                                  RHXu32& remaining2)
{
    const RHXu32 left = CRenderableObject::PackUpdate(connection, mask, mask2, s, remaining2);
    s->WriteMatrixF(GetTransform());
    const CPoint3F& scale = GetScale();
    for (RHXf32 f : {scale.x, scale.y, scale.z, m_dimensions.x, m_dimensions.y, m_dimensions.z})
        s->WriteFloat(f);
    return left;
}

void VehicleBlocker::UnpackUpdate(CNetConn* connection, CPacketStream* s)
{
    CRenderableObject::UnpackUpdate(connection, s);
    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f}, dimensions{0.0f, 0.0f, 0.0f};
    bool read = s->ReadMatrixF(transform);
    for (RHXf32* f : {&scale.x, &scale.y, &scale.z, &dimensions.x, &dimensions.y, &dimensions.z})
        read = s->ReadFloat(*f) && read;
    bool finite = Finite(scale) && Finite(dimensions);
    for (RHXf32 f : transform.m)
        finite = finite && std::isfinite(f);
    if (!read || s->GetError() || !finite)
    {
        SetLastNetError("%s", kBadUpdate);
        return;
    }
    m_dimensions = dimensions;
    SetObjectBox(BoxOf(dimensions));
    SetScale(scale);
    ApplyTransform(transform);
}

void VehicleBlocker::BuildConvex(const CBox3F& box, CConvex* convex)
{
    m_convexList.PurgeUnreferenced();
    if (!Overlap(GetWorldBox(), box))
        return;
    CConvexWorkingLink* head = convex->WorkingListHead();
    for (CConvexWorkingLink* link = head->workingNext; link != head; link = link->workingNext)
        if (link->convex && link->convex->GetType() == kConvexTypeBox && link->convex->GetObject() == this)
            return;
    auto* boxConvex = new CBoxConvex;
    const CBox3F& objectBox = GetObjectBox();
    boxConvex->SetObject(this);
    boxConvex->m_centre = objectBox.Centre();
    boxConvex->m_halfExtents = (objectBox.max - objectBox.min) * 0.5f;
    m_convexList.LinkConvex(boxConvex);
    convex->AddToWorkingList(boxConvex);
}
