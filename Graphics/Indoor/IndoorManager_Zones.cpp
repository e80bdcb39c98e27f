// Detail levels of interiors: the zone of a point, the zones of a box or an oriented box and the
// solid-leaf surfaces a box touches, answered from the BSP tree.
#include <algorithm>

#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/ZonePolyhedron.h"

namespace
{
constexpr RHXu32 kZoneWorkReserve = 128, kSurfaceWorkReserve = 256, kPlaneStackReserve = 64;
constexpr RHXu16 kNoZoneMark = 0x7FFF;

struct WorkEntry
{
    RHXi32 edgeHead;
    RHXu32 planeDepth;
    RHXu16 child;
};

// The working structures of one box query, kept for the life of the program so that the steady
// state allocates nothing.
struct SplitWalkState
{
    explicit SplitWalkState(RHXu32 workReserve)
    {
        work.Resize(workReserve);
        work.Clear();
        planeStack.Resize(kPlaneStackReserve);
        planeStack.Clear();
    }
    ZonePolyhedron polyhedron;
    CDynamicArray<WorkEntry> work;
    CDynamicArray<RHXu16> planeStack;
};

CPlaneF FlippedPlane(const Interior& level, RHXu16 planeRef)
{
    CPlaneF plane = level.planes[Interior::planeIndex(planeRef)];
    if (planeRef & Interior::kPlaneFlipBit)
        plane = CPlaneF{-plane.x, -plane.y, -plane.z, -plane.d};
    return plane;
}

void PopPlanes(CDynamicArray<RHXu16>& stack, RHXu32 depth)
{
    stack.Resize(stack.Count() - std::min(depth, stack.Count()));
}

void AddZoneOnce(RHXu16 zone, RHXu16* zoneList, RHXu32& count)
{
    for (RHXu32 i = 0; i < count; ++i)
        if (zoneList[i] == zone)
            return;
    zoneList[count++] = zone;
}

RHXi32 LinkEdge(ZonePolyhedron& poly, const ZonePolyhedron::Edge& edge, RHXi32& head)
{
    ZonePolyhedron::Edge copy = edge;
    copy.next = head;
    poly.edges.PushBack(copy);
    head = RHXi32(poly.edges.Count() - 1);
    return head;
}

// Splits the piece with the edge list at head by the plane into a front and a back list.
void SplitPiece(ZonePolyhedron& poly, const CPlaneF& plane, RHXi32 head, RHXi32& frontHead, RHXi32& backHead)
{
    poly.faces.PushBack({0});
    poly.faces.PushBack({0});
    const RHXi32 frontCap = RHXi32(poly.faces.Count() - 2), backCap = frontCap + 1;
    const RHXi32 pointsBefore = RHXi32(poly.points.Count());
    ++poly.splitTag;
    const RHXi32 tag = 2 * poly.splitTag;
    frontHead = backHead = -1;
    const auto classify = [&](RHXi32 index)
    {
        ZonePolyhedron::Point& p = poly.points[RHXu32(index)];
        if (p.sideTag < tag)
            // NaN coordinates count as on the plane (the front side).
            p.sideTag = (plane.DistToPlane(CPoint3F{p.x, p.y, p.z}) < 0.0f) ? tag + 1 : tag;
        return p.sideTag;
    };
    for (RHXi32 e = head; e != -1;)
    {
        // Copy: appending edges may move the array.
        const ZonePolyhedron::Edge edge = poly.edges[RHXu32(e)];
        e = edge.next;
        const RHXi32 sideA = classify(edge.pointA), sideB = classify(edge.pointB);
        if (sideA == sideB)
        {
            LinkEdge(poly, edge, sideA == tag ? frontHead : backHead);
            continue;
        }
        const ZonePolyhedron::Point& a = poly.points[RHXu32(edge.pointA)];
        const ZonePolyhedron::Point& b = poly.points[RHXu32(edge.pointB)];
        if (!poly.addEdgePlanePoint(plane, CPoint3F{a.x, a.y, a.z}, CPoint3F{b.x, b.y, b.z}))
            continue;
        const RHXi32 newPoint = RHXi32(poly.points.Count() - 1);
        const RHXi32 frontPoint = sideA == tag ? edge.pointA : edge.pointB;
        const RHXi32 backPoint = sideA == tag ? edge.pointB : edge.pointA;
        LinkEdge(poly, {backPoint, newPoint, edge.faceA, edge.faceB, 0}, backHead);
        LinkEdge(poly, {frontPoint, newPoint, edge.faceA, edge.faceB, 0}, frontHead);
        for (RHXi32 face : {edge.faceA, edge.faceB})
        {
            const RHXi32 last = poly.faces[RHXu32(face)].lastSplitPoint;
            if (last < pointsBefore)
            {
                poly.faces[RHXu32(face)].lastSplitPoint = newPoint;
                continue;
            }
            LinkEdge(poly, {last, newPoint, face, backCap, 0}, backHead);
            LinkEdge(poly, {last, newPoint, face, frontCap, 0}, frontHead);
        }
    }
}

// The walk shared by the box queries: shortcut(node, depth) may settle a node without splitting;
// leaf(child, planeStack) handles a leaf the piece reaches.
template <typename Shortcut, typename Leaf>
void SplitWalk(const Interior& level, SplitWalkState& state, Shortcut shortcut, Leaf leaf)
{
    ZonePolyhedron& poly = state.polyhedron;
    state.work.Clear();
    state.planeStack.Clear();
    state.work.PushBack(WorkEntry{poly.edgeLists[0], 0, 0});
    while (!state.work.Empty())
    {
        const WorkEntry entry = state.work.Last();
        state.work.PopBack();
        if (Interior::isLeaf(entry.child))
        {
            leaf(entry.child, state.planeStack);
            PopPlanes(state.planeStack, entry.planeDepth);
            continue;
        }
        const Interior::BSPNode& node = level.bspNodes[entry.child];
        if (shortcut(node))
        {
            PopPlanes(state.planeStack, entry.planeDepth);
            continue;
        }
        RHXi32 frontHead, backHead;
        SplitPiece(poly, FlippedPlane(level, node.planeRef), entry.edgeHead, frontHead, backHead);
        if (frontHead != -1 && backHead != -1)
        {
            state.planeStack.PushBack(node.planeRef);
            state.work.PushBack(WorkEntry{frontHead, entry.planeDepth + 1, node.frontChild});
            state.work.PushBack(WorkEntry{backHead, 0, node.backChild});
        }
        else if (frontHead != -1)
            state.work.PushBack(WorkEntry{frontHead, entry.planeDepth, node.frontChild});
        else if (backHead != -1)
            state.work.PushBack(WorkEntry{backHead, entry.planeDepth, node.backChild});
        else
            PopPlanes(state.planeStack, entry.planeDepth);
    }
}

SplitWalkState& ZoneQueryState()
{
    static SplitWalkState state(kZoneWorkReserve);
    return state;
}

SplitWalkState& SurfaceQueryState()
{
    static SplitWalkState state(kSurfaceWorkReserve);
    return state;
}

const CMatrixF& IdentityMatrix()
{
    static const CMatrixF identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    return identity;
}
} // namespace

RHXi32 Interior::zoneAtPoint(const CPoint3F& point) const
{
    if (bspNodes.Empty())
        return -1;
    RHXu16 current = 0;
    // An accepted tree is acyclic, so a walk passes at most every node once; the bound keeps a
    // damaged tree from looping all the same.
    for (RHXu32 steps = 0; steps <= bspNodes.Count(); ++steps)
    {
        const BSPNode& node = bspNodes[current];
        // NaN coordinates count as on the plane (the front side).
        const RHXu16 child =
            FlippedPlane(*this, node.planeRef).DistToPlane(point) < 0.0f ? node.backChild : node.frontChild;
        if (!isLeaf(child))
        {
            current = child;
            continue;
        }
        if (isSolidLeaf(child) || leafIndex(child) == kOutsideZone)
            return -1;
        return leafIndex(child);
    }
    return -1;
}

bool Interior::zonesOverlappingBox(const CBox3F& box, const CMatrixF& toObject, RHXu16* zoneList,
                                   RHXu32& count) const
{
    if (bspNodes.Empty())
        return true;
    SplitWalkState& state = ZoneQueryState();
    state.polyhedron.setFromBox(box, toObject);
    const auto shortcut = [&](const BSPNode& node)
    {
        if (!(node.subtreeZone & kSubtreeZoneBit))
            return false;
        const RHXu16 zone = node.subtreeZone & kPlaneIndexMask;
        if (zone != kNoZoneMark && zone != kOutsideZone)
            AddZoneOnce(zone, zoneList, count);
        return true;
    };
    const auto leaf = [&](RHXu16 child, CDynamicArray<RHXu16>&)
    {
        if (!isSolidLeaf(child) && leafIndex(child) != kOutsideZone)
            AddZoneOnce(leafIndex(child), zoneList, count);
    };
    SplitWalk(*this, state, shortcut, leaf);
    if (count == 0)
        return true;
    bool removed = false;
    for (RHXu32 i = 0; i < count;)
    {
        if (zoneList[i] != 0)
        {
            ++i;
            continue;
        }
        zoneList[i] = zoneList[--count];
        removed = true;
    }
    return removed;
}

void Interior::zonesOverlappingOrientedBox(const CPoint3F& centre, const CPoint3F& axis0, const CPoint3F& axis1,
                                           const CPoint3F& axis2, RHXu16* zoneList, RHXu32& count) const
{
    if (bspNodes.Empty())
        return;
    struct Pending
    {
        RHXu16 child;
        RHXu32 depth;
    };
    static CDynamicArray<Pending> stack;
    stack.Clear();
    stack.PushBack(Pending{0, 0});
    while (!stack.Empty())
    {
        const Pending entry = stack.Last();
        stack.PopBack();
        if (isLeaf(entry.child))
        {
            if (!isSolidLeaf(entry.child) && leafIndex(entry.child) != kOutsideZone)
                AddZoneOnce(leafIndex(entry.child), zoneList, count);
            continue;
        }
        // No path of an acyclic tree is longer than the node count.
        if (entry.depth >= bspNodes.Count())
            continue;
        const BSPNode& node = bspNodes[entry.child];
        int side = planes[planeIndex(node.planeRef)].WhichSideBox(centre, axis0, axis1, axis2);
        if (node.planeRef & kPlaneFlipBit)
            side = -side;
        // Straddling: the front child is walked first, so it goes on the stack last.
        if (side <= 0)
            stack.PushBack(Pending{node.backChild, entry.depth + 1});
        if (side >= 0)
            stack.PushBack(Pending{node.frontChild, entry.depth + 1});
    }
}

bool Interior::surfacesTouchingBox(const CBox3F& box, CDynamicArray<RHXi32>& out) const
{
    if (bspNodes.Empty())
        return !out.Empty();
    SplitWalkState& state = SurfaceQueryState();
    static SurfaceIndexSet set;
    set.clear();
    state.polyhedron.setFromBox(box, IdentityMatrix());
    const auto leaf = [&](RHXu16 child, CDynamicArray<RHXu16>& planeStack)
    {
        if (!isSolidLeaf(child))
            return;
        const SolidLeaf& solid = bspSolidLeaves[leafIndex(child)];
        for (RHXu32 i = 0; i < solid.surfaceCount; ++i)
        {
            const RHXu32 ref = solidLeafSurfaces[solid.surfaceStart + i];
            const RHXu16 planeRef =
                (ref & kBareSurfaceBit) ? bareSurfaces[ref & ~kBareSurfaceBit].planeRef : surfaces[ref].planeRef;
            for (RHXu16 onStack : planeStack)
                if (planeIndex(onStack) == planeIndex(planeRef))
                {
                    set.insert(ref);
                    break;
                }
        }
    };
    SplitWalk(*this, state, [](const BSPNode&) { return false; }, leaf);
    for (RHXu32 i = 0; i < set.count; ++i)
        if (!(set.values[i] & kBareSurfaceBit))
            out.PushBack(RHXi32(set.values[i]));
    return !out.Empty();
}
