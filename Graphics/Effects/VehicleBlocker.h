// VehicleBlocker: an invisible box that takes part in collision only, where vehicles must not
// pass; vehicles whose collision mask includes its type meet it as a box convex.
#pragma once

#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/RenderableObject.h"

// "dimensions" holds half the width in x, half the depth in y and the full height in z: the box
// stands on the origin, (-x, -y, 0) to (x, y, z). Always in scope. The ghost update (no mask bits
// tested): the transform as 16 raw floats, the scale and the dimensions (3 raw floats each); a
// value that is not finite or a read past the end makes the update bad and the blocker keeps its
// state. Main thread only.
class VehicleBlocker : public CRenderableObject
{
  public:
    static constexpr RHXu32 kVehicleBlockerType = 0x100000;

    VehicleBlocker();
    ~VehicleBlocker() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<VehicleBlocker> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    static void InitPersistFields();

    // The box from the dimensions; joins its database and scene.
    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    // One box convex of the blocker for a query convex whose box meets the blocker's world box and
    // that does not work with one already.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;

    void SetDimensions(const CPoint3F& dimensions);
    const CPoint3F& GetDimensions() const { return m_dimensions; }
    CConvex& GetConvexList() { return m_convexList; }

  private:
    CPoint3F m_dimensions{0.0f, 0.0f, 0.0f};
    // Heads the list of the blocker's convexes (deleted with it).
    CConvex m_convexList;
};
