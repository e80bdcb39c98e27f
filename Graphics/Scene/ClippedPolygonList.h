// CClippedPolygonList: the polygon list that clips every polygon to a set of planes and keeps what
// is left; CClippingPolygonList holds what it shares with the early-out list.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/Scene/AbstractPolygonList.h"

// A stored point of a clipping list with the clip planes it lies beyond.
struct CClipVertex
{
    CPoint3F point;
    // Bit i: the point lies on the positive (outer) side of clip plane i.
    RHXu32 outsideMask;
};

// The points, planes, polygons, clip planes and cull normal of the clipping kinds, and the clip
// itself. Owners set the clip planes and the cull normal before writing.
class CClippingPolygonList : public CAbstractPolygonList
{
  public:
    // A vertex's outside mask has one bit per clip plane.
    static constexpr RHXu32 kMaxClipPlanes = 32;
    static constexpr RHXu32 kReservedIndices = 100;

    CClippingPolygonList();

    RHXu32 AddPlane(const CPlaneF& plane) override;
    CPlaneF GetPlane(RHXu32 index) const override;

    // Refused (an assertion in debug builds, false in release builds) once 32 are set.
    bool AddClipPlane(const CPlaneF& plane);
    void ClearClipPlanes() { m_clipPlanes.Clear(); }
    RHXu32 GetClipPlaneCount() const { return m_clipPlanes.Count(); }
    // Polygons whose normal has a positive dot product with it are dropped ((0, 0, 0): none).
    void SetCullNormal(const CPoint3F& normal) { m_cullNormal = normal; }

    // The shared record first, so the debug drawing reads both kinds alike.
    struct Polygon
    {
        CPolygonRecord record;
        RHXu32 flags; // 1 for every polygon
    };

    CDynamicArray<Polygon> m_polygons;
    CDynamicArray<CClipVertex> m_vertices;
    CDynamicArray<RHXu32> m_indices;
    CDynamicArray<CPlaneF> m_planes;
    CDynamicArray<CPlaneF> m_clipPlanes;
    CPoint3F m_cullNormal{0.0f, 0.0f, 0.0f};

  protected:
    // Stores the mapped point with its outside mask; returns its index.
    RHXu32 StorePoint(const CPoint3F& point);
    void BeginPolygon(RHXu32 material, RHXu32 surfaceKey);
    void SetPolygonPlane(const CPlaneF& plane);
    void SetPolygonPlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c);
    // Culls, accepts, rejects or clips the polygon begun last; true when some of it stays.
    bool ClipPolygon();
    void RenderPolygons() const;

  private:
    RHXu32 OutsideMask(const CPoint3F& point) const;
    void RemoveLastPolygon();
    // Cuts the ring (indices from ringStart to the end of the index array) at clip plane j and
    // appends the new ring; false when it has fewer than three corners.
    bool ClipRing(RHXu32 ringStart, RHXu32 ringEnd, RHXu32 j);
};

class CClippedPolygonList : public CClippingPolygonList
{
  public:
    bool IsEmpty() const override { return m_polygons.Empty(); }
    RHXu32 AddPoint(const CPoint3F& point) override { return StorePoint(point); }
    void Begin(RHXu32 material, RHXu32 surfaceKey) override { BeginPolygon(material, surfaceKey); }
    void PlaneByIndex(RHXu32 index) override;
    void Plane(const CPlaneF& plane) override { SetPolygonPlane(MapPlane(plane)); }
    void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) override { SetPolygonPlaneFromPoints(a, b, c); }
    void Vertex(RHXu32 index) override { m_indices.PushBack(index); }
    void End() override { ClipPolygon(); }

    // Empties points, planes, indices and polygons (the clip planes and cull normal stay).
    void Clear();
    // Debug drawing of what survived the clip.
    void Render() const { RenderPolygons(); }
};
