// The occluder tree's split choice, insertion and segment walk.
#include "Graphics/Lighting/OccluderTree.h"

namespace
{
RHXf32 axisValue(const CPoint3F& p, RHXi32 axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

RHXf32& axisRef(CPoint3F& p, RHXi32 axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

bool insideBox(const CBox3F& box, const CPoint3F& p)
{
    return box.min.x <= p.x && p.x < box.max.x && box.min.y <= p.y && p.y < box.max.y && box.min.z <= p.z &&
           p.z < box.max.z;
}
} // namespace

qlOccluderTree::~qlOccluderTree()
{
    freeChildren();
}

void qlOccluderTree::freeChildren()
{
    delete front;
    delete back;
    front = nullptr;
    back = nullptr;
}

void qlOccluderTree::init(const CBox3F& cellBounds, RHXi32 excluded)
{
    freeChildren();
    items.Free();
    bounds = cellBounds;
    excludedAxis = excluded;
    splitAxis = kNoAxis;
    plane = {0.0f, 0.0f, 0.0f, 0.0f};
    if (depth >= kMaxDepth)
        return;
    const CPoint3F extent = bounds.max - bounds.min;
    RHXf32 best = 0.0f;
    for (RHXi32 axis = 0; axis < 3; ++axis)
    {
        const RHXf32 e = axisValue(extent, axis);
        // NaN extents fail the comparison and never split.
        if (axis != excludedAxis && e > best)
        {
            best = e;
            splitAxis = axis;
        }
    }
    if (splitAxis == kNoAxis)
        return;
    CPoint3F normal{0.0f, 0.0f, 0.0f};
    axisRef(normal, splitAxis) = 1.0f;
    plane = {normal.x, normal.y, normal.z, -(axisValue(bounds.min, splitAxis) + best * 0.5f)};
}

qlOccluderTree* qlOccluderTree::makeChild(bool frontSide)
{
    qlOccluderTree*& child = frontSide ? front : back;
    if (child == nullptr)
    {
        CBox3F cell = bounds;
        const RHXf32 split = -plane.d;
        if (frontSide)
            axisRef(cell.min, splitAxis) = split;
        else
            axisRef(cell.max, splitAxis) = split;
        child = new qlOccluderTree;
        child->depth = depth + 1;
        child->init(cell, excludedAxis);
    }
    return child;
}

void qlOccluderTree::insert(const CBox3F& itemBox, void* item)
{
    qlOccluderTree* node = this;
    for (;;)
    {
        if (node->splitAxis == kNoAxis)
        {
            node->items.PushBack(item);
            return;
        }
        const bool minFront = node->plane.DistToPlane(itemBox.min) > 0.0f;
        const bool maxFront = node->plane.DistToPlane(itemBox.max) > 0.0f;
        if (minFront != maxFront)
        {
            node->items.PushBack(item);
            return;
        }
        node = node->makeChild(minFront);
    }
}

void qlOccluderTree::collect(const CPoint3F& start, const CPoint3F& end, CDynamicArray<void*>& list) const
{
    CPoint3F from = start;
    if (!insideBox(bounds, start) || !insideBox(bounds, end))
    {
        RHXf32 t = 0.0f;
        CPoint3F normal;
        if (!bounds.CollideLine(start, end, &t, &normal) || !(t >= 0.0f && t <= 1.0f))
            return;
        from = start + (end - start) * t;
    }
    walk(from, end, list);
}

void qlOccluderTree::walk(const CPoint3F& start, const CPoint3F& end, CDynamicArray<void*>& list) const
{
    const qlOccluderTree* node = this;
    CPoint3F a = start;
    CPoint3F b = end;
    while (node != nullptr)
    {
        for (void* item : node->items)
            list.PushBack(item);
        if (node->front == nullptr && node->back == nullptr)
            return;
        const RHXf32 da = node->plane.DistToPlane(a);
        const RHXf32 db = node->plane.DistToPlane(b);
        const bool aFront = da > 0.0f;
        const bool bFront = db > 0.0f;
        if (aFront == bFront)
        {
            node = aFront ? node->front : node->back;
            continue;
        }
        const CPoint3F delta = b - a;
        const RHXf32 t = -da / CPoint3F::Dot(node->plane.Normal(), delta);
        const CPoint3F x = t <= 0.0f ? a : a + delta * t;
        const CPoint3F frontEnd = aFront ? a : b;
        const CPoint3F backEnd = aFront ? b : a;
        if (node->front != nullptr)
            node->front->walk(frontEnd, x, list);
        node = node->back;
        a = x;
        b = backEnd;
    }
}
