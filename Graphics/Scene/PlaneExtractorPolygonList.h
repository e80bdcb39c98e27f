// CPlaneExtractorPolygonList: the polygon list that keeps only the distinct planes of what is
// written into it, in an array its caller owns.
#pragma once

#include "Common/DynamicArray.h"
#include "Graphics/Scene/AbstractPolygonList.h"

class CPlaneExtractorPolygonList : public CAbstractPolygonList
{
  public:
    // A new plane repeats an earlier one when the distances differ by less than this and the
    // normals lie within about 20 degrees (the cosine below).
    static constexpr RHXf32 kSameDistance = 100.0f;
    static constexpr RHXf32 kSameNormalCosine = 0.9396900f;

    // The extractor holds no polygons, so it always counts as empty.
    bool IsEmpty() const override { return true; }
    RHXu32 AddPoint(const CPoint3F& point) override;
    RHXu32 AddPlane(const CPlaneF& plane) override;
    // Appends a plane slot to the output array.
    void Begin(RHXu32 material, RHXu32 surfaceKey) override;
    void PlaneByIndex(RHXu32 index) override;
    void Plane(const CPlaneF& plane) override;
    void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) override;
    void Vertex(RHXu32) override {}
    // Drops the new plane when it repeats an earlier one.
    void End() override;
    CPlaneF GetPlane(RHXu32 index) const override;

    // Where the planes go (the caller keeps the array); nothing is written while it is null.
    void SetOutput(CDynamicArray<CPlaneF>* output) { m_output = output; }
    // Empties the points and planes.
    void Clear();

    CDynamicArray<CPoint3F> m_points;
    CDynamicArray<CPlaneF> m_planes;

  private:
    CPlaneF* LastOutput();

    CDynamicArray<CPlaneF>* m_output = nullptr;
};
