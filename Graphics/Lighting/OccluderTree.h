// qlOccluderTree: a kd-tree of axis-aligned item boxes that hands a segment the few items whose
// cells it passes. The static lighting keeps static-mesh triangles and static-mesh occluders in it.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Plane.h"
#include "Math/Point.h"

// One node per cell; the root covers the whole tree. An item that straddles a node's split plane
// stays at that node, every other one sinks into the child on its side. Items are opaque pointers
// owned by the caller. Main thread only.
class qlOccluderTree
{
  public:
    // splitAxis of a node that cannot split (no usable extent, or the depth limit).
    static constexpr RHXi32 kNoAxis = 3;
    // Nodes at this depth keep every item they are given.
    static constexpr RHXu32 kMaxDepth = 32;

    qlOccluderTree() = default;
    ~qlOccluderTree();
    qlOccluderTree(const qlOccluderTree&) = delete;
    qlOccluderTree& operator=(const qlOccluderTree&) = delete;

    // Frees the children and items, takes the bounds and chooses the split: the axis of the largest
    // extent above 0 that is not excluded (the lower axis on ties), through the middle of the cell.
    void init(const CBox3F& cellBounds, RHXi32 excluded);
    void insert(const CBox3F& itemBox, void* item);
    // Appends the items of every cell the segment passes. A segment that does not meet the root
    // box collects nothing.
    void collect(const CPoint3F& start, const CPoint3F& end, CDynamicArray<void*>& list) const;

    CPlaneF plane{0.0f, 0.0f, 0.0f, 0.0f};
    CDynamicArray<void*> items;
    qlOccluderTree* front = nullptr;
    qlOccluderTree* back = nullptr;
    RHXi32 splitAxis = kNoAxis;
    RHXi32 excludedAxis = kNoAxis;
    CBox3F bounds{{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}};
    RHXu32 depth = 0;

  private:
    void freeChildren();
    void walk(const CPoint3F& start, const CPoint3F& end, CDynamicArray<void*>& list) const;
    qlOccluderTree* makeChild(bool frontSide);
};
