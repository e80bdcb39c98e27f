// CDepthSortList: the clipped polygon list that keeps the viewer-facing polygons of a view box,
// orders them nearest first (splitting where no order exists) and cuts outlines over them.
#pragma once

#include <vector>

#include "Graphics/Scene/ClippedPolygonList.h"

// List space: the view matrix maps world space into it; y is depth, growing away from the viewer.
// The view box spans x in [-hx, hx], y in [0, 2 hy], z in [-hz, hz]. Fill (Clear, Set, writers),
// sort (Sort, or lazily in DepthPartition), partition, draw. Main thread only.
class CDepthSortList : public CClippedPolygonList
{
  public:
    struct Extents
    {
        RHXf32 minX, maxX, minY, maxY, minZ, maxZ;
    };

    // Two polygons closer than this in depth, or to each other's planes, count as touching.
    static constexpr RHXf32 kDepthBand = 0.01f;

    void Set(const CMatrixF& viewMatrix, const CPoint3F& extents);
    void Clear();
    void End() override;
    bool GetMapping(CMatrixF* matrix, CBox3F* box) override;

    // Sorts the whole list, nearest first.
    void Sort();
    // Cuts the convex outline (list space) into one piece per polygon it falls on, nearest polygon
    // first; each piece goes to outPolygons (vertexStart indexes outPoints) with its points laid
    // onto the polygon's plane. An outline over no polygon adds nothing.
    void DepthPartition(const CPoint3F* points, RHXu32 count, CDynamicArray<CPolygonRecord>& outPolygons,
                        CDynamicArray<CPoint3F>& outPoints);
    // Debug drawing in world space: the polygons in sorted order (red, translucent; when the script
    // variable "$only" holds a number of 0 or more, only that sorted position), then the view box.
    void Render() const;
    // Depth writes while Render draws the polygons (the harness's switch).
    void SetDepthWrites(bool on) { m_depthWrites = on; }

    const CDynamicArray<RHXu32>& GetSorted() const { return m_sorted; }
    const CDynamicArray<Extents>& GetExtents() const { return m_extents; }
    // The points of a kept polygon, in order.
    std::vector<CPoint3F> PolygonPoints(RHXu32 polygon) const;
    // The number of swaps the last SortNext made (bounded by twice the remaining count).
    RHXu32 GetSwapCount() const { return m_swapCounter; }

  private:
    void InitialOrder();
    bool SortNext();
    void SplitOrSwap(RHXu32& r);
    void Swap(RHXu32 k, RHXu32& r);
    bool ProjectedOverlap(RHXu32 a, RHXu32 b) const;
    Extents ComputeExtents(RHXu32 polygon) const;
    // Splits the points by the plane n . v = c into front and back rings; false (and nothing
    // kept) when the split fails in normal use.
    static bool SplitPoints(const std::vector<CPoint3F>& points, const CPoint3F& n, RHXf32 c, bool partition,
                            std::vector<CPoint3F>& front, std::vector<CPoint3F>& back);
    // Stores the ring as a polygon with the record fields of the model; returns its index, or
    // replaces the record at replace when that is a polygon index.
    RHXu32 StorePolygon(const CPolygonRecord& model, const std::vector<CPoint3F>& ring, RHXi32 replace);

    CDynamicArray<Extents> m_extents;
    CDynamicArray<RHXu32> m_sorted;
    CPoint3F m_half{0.0f, 0.0f, 0.0f};
    RHXi32 m_currentPosition = -1;
    RHXu32 m_furthest = 0;
    bool m_ordered = false;
    RHXu32 m_swapCounter = 0;
    bool m_swapped = false;
    bool m_depthWrites = false;
};
