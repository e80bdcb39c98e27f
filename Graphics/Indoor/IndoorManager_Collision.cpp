// Detail levels of interiors: the hull search through the hull grid, the hull polygons for
// polygon lists, and the ray cast through the BSP tree.
#include <algorithm>
#include <cmath>

#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ObjectDB.h"

bool InteriorShadowSwitch = false;

namespace
{
constexpr RHXu32 kGridSide = 16;
constexpr RHXf32 kGridCellFraction = 0.0625f;
constexpr RHXu16 kNoPlane = 0xFFFF;
constexpr RHXf32 kShortRayNormal = 0.00001f;
constexpr RHXf32 kZeroRay = 1e-6f;

CPlaneF FlippedPlane(const CDynamicArray<CPlaneF>& planes, RHXu16 planeRef)
{
    CPlaneF plane = planes[Interior::planeIndex(planeRef)];
    if (planeRef & Interior::kPlaneFlipBit)
        plane = CPlaneF{-plane.x, -plane.y, -plane.z, -plane.d};
    return plane;
}

bool HullTouchesBox(const Interior::Hull& hull, const CBox3F& box)
{
    return !(hull.minX > box.max.x || hull.maxX < box.min.x || hull.minY > box.max.y || hull.maxY < box.min.y ||
             hull.minZ > box.max.z || hull.maxZ < box.min.z);
}

// The grid cells [first, end) a query range covers on one axis; an axis of zero size is one cell.
void CellRange(RHXf32 queryMin, RHXf32 queryMax, RHXf32 boundMin, RHXf32 boundMax, RHXu32& first, RHXu32& end)
{
    const RHXf32 cell = (boundMax - boundMin) * kGridCellFraction;
    const RHXf32 lo = std::max(queryMin, boundMin), hi = std::min(queryMax, boundMax);
    if (!(cell > 0.0f))
    {
        first = 0;
        end = lo <= hi ? 1 : 0;
        return;
    }
    const RHXf32 a = std::floor((lo - boundMin) / cell), b = std::ceil((hi - boundMin) / cell);
    first = a > 0.0f ? RHXu32(std::min(a, RHXf32(kGridSide))) : 0;
    end = b > 0.0f ? RHXu32(std::min(b, RHXf32(kGridSide))) : 0;
    // A query that only touches the bounding box still reaches the edge cell.
    if (lo <= hi && end <= first && first < kGridSide)
        end = first + 1;
}

CPoint3F Sub(const CPoint3F& a, const CPoint3F& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
CPoint3F Cross(const CPoint3F& a, const CPoint3F& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
RHXf32 Dot(const CPoint3F& a, const CPoint3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// -1 behind, 1 in front, 0 within the tolerance (NaN distances count as on the plane).
int RaySide(RHXf32 distance)
{
    if (distance >= Interior::kRayPlaneTolerance)
        return 1;
    if (distance <= -Interior::kRayPlaneTolerance)
        return -1;
    return 0;
}
} // namespace

void Interior::advanceHullSearchTag()
{
    if (hullSearchTag == 0 || ++hullSearchTag == 0)
    {
        for (Hull& hull : hulls)
            hull.searchTag = 0;
        hullSearchTag = 1;
    }
}

bool Interior::hullsOverlappingBox(const CBox3F& box, RHXu16* list, RHXu32& count)
{
    advanceHullSearchTag();
    const RHXu32 start = count;
    RHXu32 x0, x1, y0, y1;
    CellRange(box.min.x, box.max.x, boundingBox.min.x, boundingBox.max.x, x0, x1);
    CellRange(box.min.y, box.max.y, boundingBox.min.y, boundingBox.max.y, y0, y1);
    for (RHXu32 x = x0; x < x1; ++x)
        for (RHXu32 y = y0; y < y1; ++y)
        {
            const GridCell& cell = hullGrid[x * kGridSide + y];
            for (RHXu32 i = 0; i < cell.count; ++i)
            {
                const RHXu16 index = hullGridIndices[cell.start + i];
                Hull& hull = hulls[index];
                if (hull.searchTag == hullSearchTag)
                    continue;
                hull.searchTag = hullSearchTag;
                if (HullTouchesBox(hull, box))
                    list[count++] = index;
            }
        }
    return count != start;
}

bool Interior::extraHullsOverlappingBox(const CBox3F& box, RHXu16* list, RHXu32& count) const
{
    for (RHXu32 i = 0; i < extraHulls.Count(); ++i)
        if (HullTouchesBox(extraHulls[i], box))
            list[count++] = RHXu16(i);
    return count != 0;
}

bool Interior::collectHullPolygons(CAbstractPolygonList* list, const CBox3F& worldBox, const CMatrixF& worldToObject,
                                   const CPoint3F& scale)
{
    CBox3F box = worldBox;
    CMatrixF matrix = worldToObject;
    CMatrixF listMatrix;
    CBox3F listBox;
    if (list->GetMapping(&listMatrix, &listBox))
    {
        box = listBox;
        matrix = listMatrix;
    }
    const CPoint3F size = Sub(box.max, box.min);
    const CPoint3F moved = matrix.MulP(box.Centre());
    const CPoint3F centre{moved.x / scale.x, moved.y / scale.y, moved.z / scale.z};
    const auto extent = [&](int row, RHXf32 s)
    {
        return (std::abs(matrix(row, 0)) * size.x + std::abs(matrix(row, 1)) * size.y +
                std::abs(matrix(row, 2)) * size.z) /
               s;
    };
    const CPoint3F reach{extent(0, scale.x), extent(1, scale.y), extent(2, scale.z)};
    const CBox3F candidate{Sub(centre, reach), {centre.x + reach.x, centre.y + reach.y, centre.z + reach.z}};

    static CDynamicArray<RHXu16> found;
    found.Resize(hulls.Count());
    RHXu32 count = 0;
    if (!hullsOverlappingBox(candidate, found.Data(), count))
        return !list->IsEmpty();

    const CPoint3F half{size.x * 0.5f / scale.x, size.y * 0.5f / scale.y, size.z * 0.5f / scale.z};
    CMatrixF oriented = matrix;
    oriented(0, 3) = centre.x;
    oriented(1, 3) = centre.y;
    oriented(2, 3) = centre.z;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const Hull& hull = hulls[found[i]];
        if (hull.staticMeshHull && InteriorShadowSwitch)
            continue;
        const CBox3F hullBox{{hull.minX, hull.minY, hull.minZ}, {hull.maxX, hull.maxY, hull.maxZ}};
        if (!BoxOverlapsOrientedBox(hullBox, half, oriented))
            continue;
        for (RHXu32 s = 0; s < hull.surfaceCount; ++s)
        {
            const RHXu32 ref = hullSurfaces[hull.surfaceStart + s];
            if (ref & kBareSurfaceBit)
            {
                const BareSurface& bare = bareSurfaces[ref & ~kBareSurfaceBit];
                list->Begin(kNoPolygonMaterial, bare.planeRef);
                RHXu32 first[3] = {0, 0, 0};
                for (RHXu32 k = 0; k < bare.windingCount; ++k)
                {
                    const RHXu32 index = list->AddPoint(points[windings[bare.windingStart + k]]);
                    if (k < 3)
                        first[k] = index;
                    list->Vertex(index);
                }
                list->PlaneFromPoints(first[0], first[1], first[2]);
                list->End();
                continue;
            }
            RHXu32 outline[kMaxOutlinePoints], outlineCount = 0;
            getSurfaceOutline(ref, outline, outlineCount);
            list->Begin(kNoPolygonMaterial, surfaces[ref].planeRef);
            for (RHXu32 k = 0; k < outlineCount; ++k)
                list->Vertex(list->AddPoint(points[outline[k]]));
            list->Plane(FlippedPlane(planes, surfaces[ref].planeRef));
            list->End();
        }
    }
    return !list->IsEmpty();
}

bool Interior::castRay(const CPoint3F& start, const CPoint3F& end, CRayInfo& info) const
{
    if (bspNodes.Empty() || !castNode(0, start, end, kNoPlane, 0, info))
        return false;
    const CPoint3F along = Sub(end, start);
    const RHXf32 lengthSquared = Dot(along, along);
    info.t = std::sqrt(lengthSquared) < kZeroRay ? 0.0f : Dot(Sub(info.point, start), along) / lengthSquared;
    return true;
}

bool Interior::castNode(RHXu16 child, const CPoint3F& start, const CPoint3F& end, RHXu16 lastPlane, RHXu32 depth,
                        CRayInfo& info) const
{
    if (isLeaf(child))
    {
        if (!isSolidLeaf(child))
            return false;
        info.point = start;
        info.face = -1;
        if (lastPlane == kNoPlane)
        {
            // The ray began inside solid space: the normal runs from the end back to the start.
            const CPoint3F back = Sub(start, end);
            const RHXf32 lengthSquared = Dot(back, back);
            if (!(lengthSquared > kShortRayNormal))
                info.normal = {0, 0, 1};
            else
            {
                const RHXf32 length = std::sqrt(lengthSquared);
                info.normal = {back.x / length, back.y / length, back.z / length};
            }
            return true;
        }
        const CPlaneF plane = FlippedPlane(planes, lastPlane);
        const int endSide = RaySide(plane.DistToPlane(end));
        info.normal = endSide > 0 ? CPoint3F{-plane.x, -plane.y, -plane.z} : plane.Normal();
        const SolidLeaf& leaf = bspSolidLeaves[leafIndex(child)];
        for (RHXu32 i = 0; i < leaf.surfaceCount && info.face < 0; ++i)
        {
            const RHXu32 ref = solidLeafSurfaces[leaf.surfaceStart + i];
            if ((ref & kBareSurfaceBit) || planeIndex(surfaces[ref].planeRef) != planeIndex(lastPlane))
                continue;
            const CPoint3F normal = FlippedPlane(planes, surfaces[ref].planeRef).Normal();
            RHXu32 outline[kMaxOutlinePoints], count = 0;
            getSurfaceOutline(ref, outline, count);
            bool inside = count != 0;
            for (RHXu32 k = 0; k < count && inside; ++k)
            {
                const CPoint3F& a = points[outline[k]];
                const CPoint3F& b = points[outline[(k + 1) % count]];
                inside = Dot(Cross(Sub(b, a), Sub(start, a)), normal) <= 0.0f;
            }
            if (inside)
                info.face = RHXi32(ref);
        }
        return true;
    }
    // No path of an acyclic tree is longer than the node count.
    if (depth >= bspNodes.Count())
        return false;
    const BSPNode& node = bspNodes[child];
    const CPlaneF plane = FlippedPlane(planes, node.planeRef);
    const RHXf32 startDistance = plane.DistToPlane(start);
    const int s = RaySide(startDistance), e = RaySide(plane.DistToPlane(end));
    if (s >= 0 && e >= 0 && (s | e) != 0)
        return castNode(node.frontChild, start, end, lastPlane, depth + 1, info);
    if (s <= 0 && e <= 0 && (s | e) != 0)
        return castNode(node.backChild, start, end, lastPlane, depth + 1, info);
    if (s == 0 && e == 0)
    {
        // Lying in the plane: both sides, but never straight into a leaf.
        for (RHXu16 side : {node.backChild, node.frontChild})
            if (!isLeaf(side) && castNode(side, start, end, lastPlane, depth + 1, info))
                return true;
        return false;
    }
    const CPoint3F along = Sub(end, start);
    const RHXf32 t = -startDistance / Dot(plane.Normal(), along);
    const CPoint3F mid{start.x + t * along.x, start.y + t * along.y, start.z + t * along.z};
    const RHXu16 first = s > 0 ? node.frontChild : node.backChild;
    const RHXu16 second = s > 0 ? node.backChild : node.frontChild;
    return castNode(first, start, mid, lastPlane, depth + 1, info) ||
           castNode(second, mid, end, node.planeRef, depth + 1, info);
}
