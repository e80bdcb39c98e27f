// The shadow volume tree: polygon and node recycling, volume building, occluder insertion with
// grafting, the lit and shadowed clips, the area queries and the rollback of marked volumes.
#include "Graphics/Scene/ShadowTree.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Graphics/Scene/RenderableObject.h"

namespace
{
RHXi32 ClassifyPoint(const CPlaneF& plane, const CPoint3F& point)
{
    const RHXf32 d = plane.DistToPlane(point);
    if (d >= CShadowTree::kPlaneTolerance)
        return CShadowTree::kFront;
    if (d <= -CShadowTree::kPlaneTolerance)
        return CShadowTree::kBack;
    return CShadowTree::kOn;
}

RHXf64 PointsArea(const CPlaneF& plane, const CPoint3F* points, RHXu32 count)
{
    CPoint3D sum{0.0, 0.0, 0.0};
    for (RHXu32 i = 0; i < count; ++i)
    {
        const CPoint3F& a = points[i];
        const CPoint3F& b = points[(i + 1) % count];
        sum.x += RHXf64(a.y) * b.z - RHXf64(a.z) * b.y;
        sum.y += RHXf64(a.z) * b.x - RHXf64(a.x) * b.z;
        sum.z += RHXf64(a.x) * b.y - RHXf64(a.y) * b.x;
    }
    return std::fabs(plane.x * sum.x + plane.y * sum.y + plane.z * sum.z) / 2.0;
}
} // namespace

CShadowTree::CShadowTree() : m_nodeAllocator(16376), m_polyAllocator(16376) {}

CShadowTree::~CShadowTree()
{
    DeleteSurfaceRecords();
    m_volumes.Free();
    m_planes.Free();
    m_graftList.Free();
    m_nodeAllocator.FreeBlocks();
    m_polyAllocator.FreeBlocks();
}

CShadowPoly* CShadowTree::NewPoly()
{
    CShadowPoly* poly = m_freePolys;
    if (poly)
        m_freePolys = poly->next;
    else
        poly = static_cast<CShadowPoly*>(m_polyAllocator.Alloc(sizeof(CShadowPoly), alignof(CShadowPoly)));
    poly->pointCount = 0;
    poly->plane = {0.0f, 0.0f, 1.0f, 0.0f};
    poly->lastVolumeEnd = nullptr;
    poly->volumeIndex = 0;
    poly->next = nullptr;
    poly->surfaceRecord = nullptr;
    return poly;
}

CShadowPoly* CShadowTree::CopyPoly(const CShadowPoly* poly)
{
    CShadowPoly* copy = NewPoly();
    std::memcpy(static_cast<void*>(copy), poly, sizeof(CShadowPoly));
    copy->lastVolumeEnd = nullptr;
    copy->next = nullptr;
    return copy;
}

void CShadowTree::FreePolys(CShadowPoly* first)
{
    while (first)
    {
        CShadowPoly* next = first->next;
        first->next = m_freePolys;
        m_freePolys = first;
        first = next;
    }
}

CShadowNode* CShadowTree::NewNode()
{
    CShadowNode* node = m_freeNodes;
    if (node)
        m_freeNodes = node->front;
    else
        node = static_cast<CShadowNode*>(m_nodeAllocator.Alloc(sizeof(CShadowNode), alignof(CShadowNode)));
    *node = CShadowNode{nullptr, nullptr, 0, 0, nullptr};
    return node;
}

void CShadowTree::FreeNodes(CShadowNode* node)
{
    if (!node)
        return;
    FreeNodes(node->front);
    FreeNodes(node->back);
    node->back = nullptr;
    node->front = m_freeNodes;
    m_freeNodes = node;
}

RHXu32 CShadowTree::AddPlane(const CPlaneF& plane)
{
    m_planes.PushBack(plane);
    return m_planes.Count() - 1;
}

void CShadowTree::AddSurfaceRecord(CShadowSurfaceRecord* record)
{
    if (record)
        m_surfaceRecords.PushBack(record);
}

void CShadowTree::DeleteSurfaceRecords()
{
    for (CShadowSurfaceRecord* record : m_surfaceRecords)
        delete record;
    m_surfaceRecords.Free();
}

void CShadowTree::MakeVolume(CShadowPoly* poly, const CObjectLightRecord& light)
{
    if (!poly || light.kind != kDirectionalLightKind)
        return;
    const CPoint3F extrusion = light.direction * kExtrusionLength;
    const RHXu32 volumeIndex = m_volumes.Count();
    m_volumes.PushBack(nullptr);
    CShadowNode** link = &m_volumes[volumeIndex];
    const RHXu32 count = poly->pointCount > CShadowPoly::kMaxPoints ? CShadowPoly::kMaxPoints : poly->pointCount;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const CPoint3F& a = poly->points[i];
        const CPoint3F& b = poly->points[(i + 1) % count];
        if (a.x == b.x && a.y == b.y && a.z == b.z)
            continue;
        CPlaneF plane;
        plane.Set(a, b, b + extrusion);
        CShadowNode* node = NewNode();
        node->planeIndex = AddPlane(plane);
        node->volumeIndex = volumeIndex;
        *link = node;
        link = &node->front;
    }
    CShadowNode* node = NewNode();
    node->planeIndex = AddPlane(poly->plane);
    node->volumeIndex = volumeIndex;
    *link = node;
    poly->volumeIndex = volumeIndex;
}

RHXi32 CShadowTree::ClassifyPoly(const CShadowPoly* poly, const CPlaneF& plane)
{
    bool front = false, back = false;
    const RHXu32 count = poly->pointCount > CShadowPoly::kMaxPoints ? CShadowPoly::kMaxPoints : poly->pointCount;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const RHXi32 side = ClassifyPoint(plane, poly->points[i]);
        front |= side == kFront;
        back |= side == kBack;
        if (front && back)
            return kSpanning;
    }
    if (front)
        return kFront;
    return back ? kBack : kOn;
}

void CShadowTree::SplitPoly(const CShadowPoly* poly, const CPlaneF& plane, CShadowPoly** front, CShadowPoly** back,
                            RHXf64* droppedArea)
{
    // A half gains at most two crossing points, so the halves are gathered in room for two more
    // points than a polygon holds and built only when they fit.
    constexpr RHXu32 kRoom = CShadowPoly::kMaxPoints + 2;
    CPoint3F frontPoints[kRoom], backPoints[kRoom];
    RHXu32 frontCount = 0, backCount = 0;
    const RHXu32 count = poly->pointCount > CShadowPoly::kMaxPoints ? CShadowPoly::kMaxPoints : poly->pointCount;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const CPoint3F& p = poly->points[i];
        const CPoint3F& q = poly->points[(i + 1) % count];
        const RHXi32 side = ClassifyPoint(plane, p);
        const RHXi32 nextSide = ClassifyPoint(plane, q);
        if (side == kOn)
        {
            frontPoints[frontCount++] = p;
            backPoints[backCount++] = p;
            continue;
        }
        (side == kFront ? frontPoints[frontCount++] : backPoints[backCount++]) = p;
        if ((side == kFront && nextSide == kBack) || (side == kBack && nextSide == kFront))
        {
            const CPoint3F edge = q - p;
            const RHXf32 denominator = CPoint3F::Dot(plane.Normal(), edge);
            const RHXf32 t = denominator == 0.0f ? 1.0e20f : -plane.DistToPlane(p) / denominator;
            const CPoint3F crossing = p + edge * t;
            frontPoints[frontCount++] = crossing;
            backPoints[backCount++] = crossing;
        }
    }
    auto build = [&](const CPoint3F* points, RHXu32 n) -> CShadowPoly* {
        if (n > CShadowPoly::kMaxPoints)
        {
            if (droppedArea)
                *droppedArea += PointsArea(poly->plane, points, n);
            return nullptr;
        }
        CShadowPoly* half = NewPoly();
        half->pointCount = n;
        std::memcpy(half->points, points, sizeof(CPoint3F) * n);
        half->plane = poly->plane;
        half->lastVolumeEnd = poly->lastVolumeEnd;
        half->volumeIndex = poly->volumeIndex;
        half->surfaceRecord = poly->surfaceRecord;
        return half;
    };
    *front = build(frontPoints, frontCount);
    *back = build(backPoints, backCount);
}

void CShadowTree::MarkVolume(RHXu32 volumeIndex)
{
    if (!m_firstMarked && volumeIndex < m_volumes.Count())
        m_firstMarked = m_volumes[volumeIndex];
}

void CShadowTree::AddVolumeIndex(CShadowSurfaceRecord* record, RHXu32 volumeIndex)
{
    if (!record)
        return;
    for (RHXu32 index : record->volumeIndexes)
        if (index == volumeIndex)
            return;
    record->volumeIndexes.PushBack(volumeIndex);
}

void CShadowTree::InsertOccluder(CShadowNode** link, CShadowPoly* poly)
{
    if (!link || !poly)
        return;
    if (CShadowNode* node = *link)
    {
        switch (ClassifyPoly(poly, m_planes[node->planeIndex]))
        {
        case kFront:
        case kOn:
            InsertFront(link, poly);
            return;
        case kBack:
            InsertBack(link, poly);
            return;
        default:
        {
            // A part too large to be stored is dropped: its share of the occluder casts no shadow.
            CShadowPoly *front, *back;
            SplitPoly(poly, m_planes[node->planeIndex], &front, &back, nullptr);
            FreePolys(poly);
            if (front)
                InsertFront(link, front);
            if (back)
                InsertBack(link, back);
            return;
        }
        }
    }
    // Open space: the polygon's volume is grafted here. A polygon without a volume casts nothing.
    if (poly->volumeIndex < m_volumes.Count())
    {
        CShadowNode** target = link;
        for (const CShadowNode* source = m_volumes[poly->volumeIndex]; source; source = source->front)
        {
            CShadowNode* copy = NewNode();
            copy->planeIndex = source->planeIndex;
            copy->volumeIndex = source->volumeIndex;
            copy->surfaceRecord = source->surfaceRecord;
            *target = copy;
            target = &copy->front;
        }
        if (poly->surfaceRecord)
            MarkVolume(poly->volumeIndex);
        if (poly->lastVolumeEnd)
            AddVolumeIndex(poly->lastVolumeEnd->surfaceRecord, poly->volumeIndex);
    }
    FreePolys(poly);
}

void CShadowTree::InsertFront(CShadowNode** link, CShadowPoly* poly)
{
    CShadowNode* node = *link;
    if (node->front)
    {
        InsertOccluder(&node->front, poly);
        return;
    }
    // Inside the node's volume: the polygon and its volume are hidden and add nothing to the tree.
    if (poly->surfaceRecord)
        MarkVolume(poly->volumeIndex);
    AddVolumeIndex(poly->surfaceRecord, node->volumeIndex);
    FreePolys(poly);
}

void CShadowTree::InsertBack(CShadowNode** link, CShadowPoly* poly)
{
    CShadowNode* node = *link;
    if (poly->surfaceRecord && !node->surfaceRecord && !node->back)
    {
        MarkVolume(poly->volumeIndex);
        m_graftList.PushBack(link);
    }
    if (!node->front)
        poly->lastVolumeEnd = node;
    InsertOccluder(&node->back, poly);
}

void CShadowTree::ClipLitParts(CShadowNode* node, CShadowPoly** outList, CShadowPoly* poly)
{
    while (poly)
    {
        if (!node)
        {
            PushPoly(outList, poly);
            return;
        }
        const CPlaneF& plane = m_planes[node->planeIndex];
        switch (ClassifyPoly(poly, plane))
        {
        case kFront:
            if (!node->front)
            {
                FreePolys(poly);
                return;
            }
            node = node->front;
            break;
        case kBack:
        case kOn:
            if (!node->back)
            {
                PushPoly(outList, poly);
                return;
            }
            node = node->back;
            break;
        default:
        {
            // A part too large to be stored counts as lit.
            CShadowPoly *front, *back;
            SplitPoly(poly, plane, &front, &back, &m_droppedLitArea);
            FreePolys(poly);
            if (front)
            {
                if (node->front)
                    ClipLitParts(node->front, outList, front);
                else
                    FreePolys(front);
            }
            poly = back;
            node = node->back;
            break;
        }
        }
    }
}

void CShadowTree::ClipShadowedParts(CShadowNode* node, CShadowPoly** outList, CShadowPoly* poly)
{
    while (poly)
    {
        if (!node)
        {
            PushPoly(outList, poly);
            return;
        }
        const CPlaneF& plane = m_planes[node->planeIndex];
        switch (ClassifyPoly(poly, plane))
        {
        case kFront:
            if (!node->front)
            {
                PushPoly(outList, poly);
                return;
            }
            node = node->front;
            break;
        case kBack:
            FreePolys(poly);
            return;
        case kOn:
            PushPoly(outList, poly);
            return;
        default:
        {
            CShadowPoly *front, *back;
            SplitPoly(poly, plane, &front, &back, nullptr);
            FreePolys(poly);
            FreePolys(back);
            poly = front;
            if (poly && !node->front)
            {
                PushPoly(outList, poly);
                return;
            }
            node = node->front;
            break;
        }
        }
    }
}

bool CShadowTree::IsAnyPartShadowed(CShadowNode* node, CShadowPoly* poly)
{
    if (!poly)
        return false;
    if (!node)
    {
        FreePolys(poly);
        return false;
    }
    const CPlaneF& plane = m_planes[node->planeIndex];
    switch (ClassifyPoly(poly, plane))
    {
    case kFront:
    case kOn:
        if (!node->front)
        {
            FreePolys(poly);
            return true;
        }
        return IsAnyPartShadowed(node->front, poly);
    case kBack:
        if (!node->back)
        {
            FreePolys(poly);
            return false;
        }
        return IsAnyPartShadowed(node->back, poly);
    default:
        break;
    }
    if (!node->front)
    {
        FreePolys(poly);
        return true;
    }
    CShadowPoly *front, *back;
    RHXf64 dropped = 0.0;
    SplitPoly(poly, plane, &front, &back, &dropped);
    FreePolys(poly);
    // A part too large to be stored is taken as shadowed: the answer errs towards testing further.
    if (!front || IsAnyPartShadowed(node->front, front))
    {
        FreePolys(back);
        return true;
    }
    if (!back)
        return true;
    return IsAnyPartShadowed(node->back, back);
}

bool CShadowTree::IsPointInShadow(const CShadowNode* node, const CPoint3F& point) const
{
    while (node)
    {
        switch (ClassifyPoint(m_planes[node->planeIndex], point))
        {
        case kFront:
            if (!node->front)
                return true;
            node = node->front;
            break;
        case kBack:
            node = node->back;
            break;
        default:
            if (!node->front || IsPointInShadow(node->front, point))
                return true;
            node = node->back;
            break;
        }
    }
    return false;
}

RHXf64 CShadowTree::PolyListArea(const CShadowPoly* first)
{
    RHXf64 area = 0.0;
    for (; first; first = first->next)
        area += PointsArea(first->plane, first->points,
                           first->pointCount > CShadowPoly::kMaxPoints ? CShadowPoly::kMaxPoints : first->pointCount);
    return area;
}

RHXf64 CShadowTree::LitArea(CShadowNode* node, CShadowPoly* poly)
{
    m_droppedLitArea = 0.0;
    CShadowPoly* lit = nullptr;
    ClipLitParts(node, &lit, poly);
    const RHXf64 area = PolyListArea(lit) + m_droppedLitArea;
    FreePolys(lit);
    m_droppedLitArea = 0.0;
    return area;
}

RHXf64 CShadowTree::LitAreaAgainstVolumes(CShadowPoly* list, const CDynamicArray<RHXu32>& volumes)
{
    m_droppedLitArea = 0.0;
    for (RHXu32 volumeIndex : volumes)
    {
        if (!list)
            break;
        if (volumeIndex >= m_volumes.Count())
            continue;
        CShadowPoly* lit = nullptr;
        while (list)
        {
            CShadowPoly* poly = list;
            list = poly->next;
            poly->next = nullptr;
            ClipLitParts(m_volumes[volumeIndex], &lit, poly);
        }
        list = lit;
    }
    const RHXf64 area = PolyListArea(list) + m_droppedLitArea;
    FreePolys(list);
    m_droppedLitArea = 0.0;
    return area;
}

void CShadowTree::RollBackVolumes()
{
    if (!m_root || !m_firstMarked)
        return;
    CShadowNode* marked = m_firstMarked;
    const RHXu32 volumeIndex = marked->volumeIndex;
    m_planes.Resize(marked->planeIndex);
    for (RHXu32 i = volumeIndex; i < m_volumes.Count(); ++i)
        FreeNodes(m_volumes[i]);
    m_volumes.Resize(volumeIndex);
    if (m_graftList.Empty() && m_root->volumeIndex == volumeIndex)
    {
        FreeNodes(m_root);
        m_root = nullptr;
    }
    else
    {
        // Newest grafts first: a later graft can lie inside an earlier one, never the other way.
        for (RHXu32 i = m_graftList.Count(); i-- > 0;)
        {
            CShadowNode* node = *m_graftList[i];
            if (!node)
                continue;
            FreeNodes(node->back);
            node->back = nullptr;
        }
    }
    m_graftList.Clear();
    // Volumes from the marked one on that were inserted without a surface record were grafted at
    // links the list does not hold; they go too, so no node names a plane that was cut away.
    PruneVolumesFrom(&m_root, volumeIndex);
    DeleteSurfaceRecords();
    m_firstMarked = nullptr;
}

void CShadowTree::PruneVolumesFrom(CShadowNode** link, RHXu32 volumeIndex)
{
    CShadowNode* node = *link;
    if (!node)
        return;
    if (node->volumeIndex >= volumeIndex)
    {
        FreeNodes(node);
        *link = nullptr;
        return;
    }
    PruneVolumesFrom(&node->front, volumeIndex);
    PruneVolumesFrom(&node->back, volumeIndex);
}

void CShadowTree::PushPoly(CShadowPoly** list, CShadowPoly* poly)
{
    poly->next = *list;
    *list = poly;
}

void CShadowTree::MovePolys(CShadowPoly** list, CShadowPoly* first)
{
    while (first)
    {
        CShadowPoly* next = first->next;
        PushPoly(list, first);
        first = next;
    }
}
