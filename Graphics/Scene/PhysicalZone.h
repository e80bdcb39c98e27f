// PhysicalZone: an invisible convex volume that changes how objects move inside it (velocity and
// gravity factors and an applied force); it answers touch tests and collides as its box.
#pragma once

#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/EarlyOutPolygonList.h"
#include "Graphics/Scene/Polyhedron.h"
#include "Graphics/Scene/RenderableObject.h"

class PhysicalZone : public CRenderableObject
{
  public:
    // Mask bit 1: transform, volume and factors; bit 2: the active flag.
    static constexpr RHXu32 kTransformMask = 0x1;
    static constexpr RHXu32 kActiveMask = 0x2;
    // The clamps applied at registration.
    static constexpr RHXf32 kFactorLimit = 40.0f;
    static constexpr RHXf32 kForceLimit = 40000.0f;

    PhysicalZone();
    ~PhysicalZone() override;

    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<PhysicalZone> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CRenderableObject::sClassRecord; }
    // The base fields, then "velocityMod", "gravityMod", "appliedForce" and "polyhedron".
    static void InitPersistFields();

    // Clamps the factors and the force (one console error each), takes the volume and joins the
    // database and scene.
    bool OnAdd() override;
    void OnRemove() override;
    RHXu32 PackUpdate(CNetConn* connection, RHXu32 mask, RHXu32 mask2, CPacketStream* stream,
                      RHXu32& remaining2) override;
    // A count whose data could not fit in the rest of the packet, or a value that is not finite,
    // makes the packet bad (nothing of it is applied).
    void UnpackUpdate(CNetConn* connection, CPacketStream* stream) override;
    void ApplyTransform(const CMatrixF& matrix) override;
    // One box convex of the object box per query convex.
    void BuildConvex(const CBox3F& box, CConvex* convex) override;

    // The object box becomes the box of the volume's points (-0.5..0.5 without points); the
    // clip list takes the volume's planes.
    void SetPolyhedron(const CPolyhedron& polyhedron);
    // True when the zone is active and some of the object's polygons lie inside the volume.
    bool TestObject(CRenderableObject* object);
    // Not on a ghost; a change marks mask bit 2.
    void SetActive(bool active);

    bool IsActive() const { return m_active != 0; }
    RHXf32 GetVelocityMod() const { return m_velocityMod; }
    RHXf32 GetGravityMod() const { return m_gravityMod; }
    const CPoint3F& GetAppliedForce() const { return m_appliedForce; }
    const CPolyhedron& GetPolyhedron() const { return m_polyhedron; }
    const CEarlyOutPolygonList& GetClipList() const { return m_clipList; }

  private:
    void SetClipTransform();

    RHXf32 m_velocityMod = 1.0f;
    RHXf32 m_gravityMod = 1.0f;
    CPoint3F m_appliedForce{0.0f, 0.0f, 0.0f};
    CPolyhedron m_polyhedron;
    CEarlyOutPolygonList m_clipList;
    RHXu8 m_active = 1;
    CConvex m_convexList;
};
