// CConcretePolygonList: the polygon list that keeps every polygon written into it.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/Scene/AbstractPolygonList.h"

class CConcretePolygonList : public CAbstractPolygonList
{
  public:
    static constexpr RHXu32 kReservedIndices = 100;

    CConcretePolygonList();

    // A concrete list counts as holding something whatever was written.
    bool IsEmpty() const override { return false; }
    RHXu32 AddPoint(const CPoint3F& point) override;
    RHXu32 AddPlane(const CPlaneF& plane) override;
    void Begin(RHXu32 material, RHXu32 surfaceKey) override;
    void PlaneByIndex(RHXu32 index) override;
    void Plane(const CPlaneF& plane) override;
    void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) override;
    void Vertex(RHXu32 index) override;
    void End() override;
    CPlaneF GetPlane(RHXu32 index) const override;

    // Empties points, planes, indices and polygons.
    void Clear();
    // Debug drawing: polygons of material -1 are not filled.
    void Render() const;

    CDynamicArray<CPolygonRecord> m_polygons;
    CDynamicArray<CPoint3F> m_points;
    CDynamicArray<RHXu32> m_indices;
    CDynamicArray<CPlaneF> m_planes;
};
