// CExtrudedPolygonList: the polygon list of swept-volume tests, which sweeps a polyhedron's forward
// faces into prisms and reports the earliest fraction of the motion at which a polygon meets one.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/CollisionContact.h"

class CPolyhedron;

// One face of the swept polyhedron and what the last polygon test found for it.
struct CExtrudedFace
{
    bool active = false; // the face looks along the motion
    CPlaneF plane{0.0f, 0.0f, 1.0f, 0.0f};
    RHXf32 faceDot = 0.0f;   // plane normal . motion
    RHXu64 planeMask = 0;    // the extruded planes that bound this face's prism
    RHXf32 polygonDot = 0.0f; // -(face normal . polygon normal)
    RHXf32 timeShift = 0.0f; // 0.01 / face dot
    RHXf32 time = 0.0f;
    CPoint3F point{0.0f, 0.0f, 0.0f}; // the polygon point nearest the face
    RHXf32 height = 0.0f;             // greatest z of the polygon points within reach
};

// Driven in this order: Extrude, SetVelocity, SetContactList, let the world write its polygons,
// AdjustContactTime. Extruded planes come in pairs (a plane, then its negation); plane k owns bit
// 1 << k of the 64-bit masks. A body that needs more than 64 extruded planes is not swept: the
// list then reports no contacts and warns once per Extrude.
class CExtrudedPolygonList : public CAbstractPolygonList
{
  public:
    static constexpr RHXu32 kMaxExtrudedPlanes = 64;
    // Contacts of the same set lie within this band of the list's t.
    static constexpr RHXf32 kTimeBand = 0.0001f;

    CExtrudedPolygonList();

    void Extrude(const CPolyhedron& polyhedron, const CPoint3F& motion);
    void SetVelocity(const CPoint3F& velocity);
    // Remembers the caller's list and resets it: count 0, t 2.0.
    void SetContactList(CCollisionContactList* list);
    // t := t - contact time shift, clamped to [0, 1], when the list holds contacts.
    void AdjustContactTime();
    // Debug drawing: each contact as a yellow line from its point along its normal.
    void RenderContacts() const;
    // Debug drawing of the sweep: the edges next to forward faces, moved by the motion (grey) and,
    // when t is at most 1, by t times the motion (olive).
    void RenderExtrusion(const CPolyhedron& polyhedron) const;

    bool IsEmpty() const override;
    RHXu32 AddPoint(const CPoint3F& point) override;
    RHXu32 AddPlane(const CPlaneF& plane) override;
    void Begin(RHXu32 material, RHXu32 surfaceKey) override;
    void PlaneByIndex(RHXu32 index) override;
    void Plane(const CPlaneF& plane) override;
    void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) override;
    void Vertex(RHXu32 index) override;
    void End() override;
    CPlaneF GetPlane(RHXu32 index) const override;

    struct ExtrudedVertex
    {
        CPoint3F point;
        RHXu64 mask;
    };

    const CDynamicArray<CExtrudedFace>& GetFaces() const { return m_faces; }
    const CDynamicArray<CPlaneF>& GetExtrudedPlanes() const { return m_extrudedPlanes; }
    RHXf32 GetContactTimeShift() const { return m_contactTimeShift; }
    const CPoint3F& GetNormalizedVelocity() const { return m_normalizedVelocity; }
    // True when the last Extrude needed more planes than the masks hold.
    bool IsOverflowed() const { return m_overflow; }

  private:
    RHXu64 PointMask(const CPoint3F& point) const;
    bool TestFace(CExtrudedFace& face);

    CDynamicArray<ExtrudedVertex> m_vertices;
    CDynamicArray<RHXu32> m_indices;
    CDynamicArray<CExtrudedFace> m_faces;
    CDynamicArray<CPlaneF> m_extrudedPlanes;
    CPoint3F m_motion{0.0f, 0.0f, 0.0f};
    CPoint3F m_velocity{0.0f, 0.0f, 0.0f};
    CPoint3F m_normalizedVelocity{0.0f, 0.0f, 0.0f};
    RHXf32 m_contactTimeShift = 0.0f;
    CPlaneF m_polyPlane{0.0f, 0.0f, 1.0f, 0.0f};
    CRenderableObject* m_polyObject = nullptr;
    RHXu32 m_polyMaterial = 0;
    // A plane index or vertex index that named nothing: the polygon is ignored.
    bool m_polyBad = false;
    CCollisionContactList* m_contacts = nullptr;
    CDynamicArray<CPlaneF> m_writerPlanes;
    bool m_overflow = false;
};
