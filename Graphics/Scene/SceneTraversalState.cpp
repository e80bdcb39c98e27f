// The traversal state: zone view states and clip planes, filing render images, the translucent
// sort tree and the drawing passes of one view.
#include "Graphics/Scene/SceneTraversalState.h"

#include <cmath>

#include "Common/StringUtil.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/SceneGraph.h"

namespace
{
// A camera this far or more behind the far plane means the view is mirrored: the planes turn.
constexpr RHXf32 kMirroredFarSide = -0.005f;
// Start values of the union of zone frustums.
constexpr RHXf64 kFrustumStart = 1.0e10;

CPlaneF Negated(const CPlaneF& p)
{
    return {-p.x, -p.y, -p.z, -p.d};
}

int CompareOpaque(const void* a, const void* b)
{
    const CSceneGraphState* x = *static_cast<CSceneGraphState* const*>(a);
    const CSceneGraphState* y = *static_cast<CSceneGraphState* const*>(b);
    if (x->sortKind != y->sortKind)
        return x->sortKind < y->sortKind ? -1 : 1;
    if (x->materialKey != y->materialKey)
        return x->materialKey < y->materialKey ? -1 : 1;
    return 0;
}

int CompareMaterial(const void* a, const void* b)
{
    const CSceneGraphState* x = *static_cast<CSceneGraphState* const*>(a);
    const CSceneGraphState* y = *static_cast<CSceneGraphState* const*>(b);
    return x->materialKey == y->materialKey ? 0 : (x->materialKey < y->materialKey ? -1 : 1);
}

int ComparePlaneSize(const void* a, const void* b)
{
    const CSceneGraphState* x = *static_cast<CSceneGraphState* const*>(a);
    const CSceneGraphState* y = *static_cast<CSceneGraphState* const*>(b);
    return x->planeSize == y->planeSize ? 0 : (x->planeSize > y->planeSize ? -1 : 1);
}

// Farthest first; at equal distances the tie flag goes first.
int CompareDistance(const void* a, const void* b)
{
    const CSceneGraphState* x = *static_cast<CSceneGraphState* const*>(a);
    const CSceneGraphState* y = *static_cast<CSceneGraphState* const*>(b);
    if (x->distanceSquared != y->distanceSquared)
        return x->distanceSquared > y->distanceSquared ? -1 : 1;
    if (x->tieFirst != y->tieFirst)
        return x->tieFirst == 1 ? -1 : 1;
    return 0;
}

void SortImages(CDynamicArray<CSceneGraphState*>& list, int (*compare)(const void*, const void*))
{
    if (list.Count() > 1)
        QuickSort(list.Data(), list.Count(), sizeof(CSceneGraphState*), compare);
}

void DeleteImages(CDynamicArray<CSceneGraphState*>& list)
{
    for (CSceneGraphState* image : list)
        delete image;
    list.Clear();
}

// The centre and half-axes of the object's box as the render transform places it.
void OrientedBox(CRenderableObject* object, CPoint3F* centre, CPoint3F axes[3])
{
    const CBox3F& box = object->GetObjectBox();
    const CPoint3F& k = object->GetScale();
    const CMatrixF& m = object->GetRenderTransform();
    const CPoint3F c = box.Centre();
    *centre = m.MulP({c.x * k.x, c.y * k.y, c.z * k.z});
    const CPoint3F half = (box.max - box.min) * 0.5f;
    axes[0] = m.GetColumn(0) * (k.x * half.x);
    axes[1] = m.GetColumn(1) * (k.y * half.y);
    axes[2] = m.GetColumn(2) * (k.z * half.z);
}
} // namespace

CSceneTraversalState::CSceneTraversalState(CSceneTraversalState* parent, RHXu32 zoneCount, RHXf64 left, RHXf64 right,
                                           RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist,
                                           const RHXi32 viewport[4], const CPoint3F& camera,
                                           const CMatrixF& viewMatrix, RHXf32 fogDistance, RHXf32 visibleDistance,
                                           const CColorF& fogColour, RHXu32 fogVolumeCount,
                                           const CFogVolume* fogVolumes, const CTextureRef& environment,
                                           RHXf32 visibleDistanceFactor)
{
    Reset(parent, zoneCount, left, right, bottom, top, nearDist, farDist, viewport, camera, viewMatrix, fogDistance,
          visibleDistance, fogColour, fogVolumeCount, fogVolumes, environment, visibleDistanceFactor);
}

void CSceneTraversalState::Reset(CSceneTraversalState* parent, RHXu32 zoneCount, RHXf64 left, RHXf64 right,
                                 RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist, const RHXi32 viewport[4],
                                 const CPoint3F& camera, const CMatrixF& viewMatrix, RHXf32 fogDistance,
                                 RHXf32 visibleDistance, const CColorF& fogColour, RHXu32 fogVolumeCount,
                                 const CFogVolume* fogVolumes, const CTextureRef& environment,
                                 RHXf32 visibleDistanceFactor)
{
    Finish();
    m_parent = parent;
    m_camera = camera;
    m_near = nearDist;
    m_far = farDist;
    m_visibleDistanceFactor = visibleDistanceFactor;
    m_viewOwner = nullptr;
    m_viewKey = -1;
    m_fogColour = fogColour;
    m_fogDistance = fogDistance;
    m_visibleDistance = visibleDistance;
    m_fogScale = 0.0f;
    m_fogVolumeCount = fogVolumeCount;
    m_fogVolumes = fogVolumes;
    m_environment = environment;
    m_flip = 0;
    m_viewMatrix = viewMatrix;
    m_noZoneTests = 0;
    m_showTerrain = 0;
    m_baseState = CZoneViewState{};
    m_baseState.frustum[0] = left;
    m_baseState.frustum[1] = right;
    m_baseState.frustum[2] = bottom;
    m_baseState.frustum[3] = top;
    for (int i = 0; i < 4; ++i)
        m_baseState.viewport[i] = viewport[i];
    m_zoneStates.SetCount(zoneCount);
    for (CZoneViewState& zone : m_zoneStates)
        zone = CZoneViewState{};
    // Starting capacities: one frame seldom grows them.
    m_opaque.Reserve(kOpaqueCapacity);
    m_planes.Reserve(kPlaneCapacity);
    m_points.Reserve(kPointCapacity);
    m_afterTree.Reserve(kAfterTreeCapacity);
    m_beforeTree.Reserve(kBeforeTreeCapacity);
    m_last.Reserve(kLastCapacity);
    m_sortTree.Reserve(kSortNodeCapacity);
    m_sortTree.PushBack({{0.0f, 0.0f, 0.0f, 0.0f}, nullptr, CImageSortNode::kLeaf, CImageSortNode::kLeaf, nullptr});
    m_leafImages.Reserve(kLeafGatherCapacity);
    BuildFogBands();
}

void CSceneTraversalState::Finish()
{
    for (CSceneTraversalState* child : m_childStates)
        delete child;
    m_childStates.Clear();
    DeleteImages(m_opaque);
    DeleteImages(m_planes);
    DeleteImages(m_points);
    DeleteImages(m_afterTree);
    DeleteImages(m_beforeTree);
    DeleteImages(m_last);
    m_overflow.Clear();
    m_leafImages.Clear();
    m_environment.release();
    m_sortTree.Clear();
    m_zoneStates.Clear();
    m_portalRequests.Clear();
    m_upperBands.Clear();
    m_lowerBands.Clear();
}

CSceneTraversalState::~CSceneTraversalState()
{
    Finish();
    m_childStates.Free();
    m_opaque.Free();
    m_planes.Free();
    m_points.Free();
    m_afterTree.Free();
    m_beforeTree.Free();
    m_last.Free();
    m_overflow.Free();
    m_leafImages.Free();
    m_sortTree.Free();
    m_zoneStates.Free();
    m_portalRequests.Free();
    m_upperBands.Free();
    m_lowerBands.Free();
}

void CSceneTraversalState::ComputeZoneClipPlanes(CZoneViewState& zone)
{
    const RHXf32 n = static_cast<RHXf32>(m_near), f = static_cast<RHXf32>(m_far);
    const RHXf32 s = n != 0.0f ? f / n : 0.0f;
    const RHXf32 l = static_cast<RHXf32>(zone.frustum[0]), r = static_cast<RHXf32>(zone.frustum[1]);
    const RHXf32 b = static_cast<RHXf32>(zone.frustum[2]), t = static_cast<RHXf32>(zone.frustum[3]);
    CMatrixF toWorld = m_viewMatrix;
    toWorld.Inverse();
    const CPoint3F lt = toWorld.MulP({s * l, f, s * t});
    const CPoint3F lb = toWorld.MulP({s * l, f, s * b});
    const CPoint3F rt = toWorld.MulP({s * r, f, s * t});
    const CPoint3F rb = toWorld.MulP({s * r, f, s * b});
    zone.planes[0].Set(m_camera, lt, lb);
    zone.planes[1].Set(m_camera, rt, lt);
    zone.planes[2].Set(m_camera, rb, rt);
    zone.planes[3].Set(m_camera, lb, rb);
    zone.planes[4].Set(lt, rt, rb);
    if (zone.planes[4].DistToPlane(m_camera) <= kMirroredFarSide)
        for (CPlaneF& plane : zone.planes)
            plane = Negated(plane);
    zone.planesValid = 1;
}

bool CSceneTraversalState::IsObjectRendered(CRenderableObject* object)
{
    for (CZoneRef* ref = object->m_zoneRefHead; ref; ref = ref->nextOfObject)
    {
        if (ref->zone < 0 || static_cast<RHXu32>(ref->zone) >= m_zoneStates.Count())
            continue;
        CZoneViewState& zone = m_zoneStates[static_cast<RHXu32>(ref->zone)];
        if (!zone.rendered)
            continue;
        if (!zone.planesValid)
            ComputeZoneClipPlanes(zone);
        if (object->HasGlobalBounds())
            return true;
        CPoint3F centre, axes[3];
        OrientedBox(object, &centre, axes);
        bool behind = false;
        for (const CPlaneF& plane : zone.planes)
        {
            const CPoint3F normal = plane.Normal();
            const RHXf32 d = plane.DistToPlane(centre);
            const RHXf32 r = std::fabs(CPoint3F::Dot(normal, axes[0])) + std::fabs(CPoint3F::Dot(normal, axes[1])) +
                             std::fabs(CPoint3F::Dot(normal, axes[2]));
            if (d >= r)
                continue;
            if (-r >= d)
            {
                behind = true;
                break;
            }
        }
        if (!behind)
            return true;
    }
    return false;
}

void CSceneTraversalState::InsertRenderImage(CSceneGraphState* image)
{
    if (!image->isTranslucent)
    {
        m_opaque.PushBack(image);
        return;
    }
    switch (image->sortKind)
    {
    case ImageByPoint:
        m_points.PushBack(image);
        break;
    case ImageByPlane:
        m_planes.PushBack(image);
        break;
    case ImageAfterTree:
        m_afterTree.PushBack(image);
        break;
    case ImageBeforeTree:
        m_beforeTree.PushBack(image);
        break;
    default:
        m_last.PushBack(image);
        break;
    }
}

void CSceneTraversalState::SetImageSortPoint(CRenderableObject* object, CSceneGraphState* image)
{
    const CPoint3F& k = object->GetScale();
    CPoint3F p = object->GetRenderWorldTransform().MulP(m_camera);
    p = {p.x / k.x, p.y / k.y, p.z / k.z};
    const CBox3F& box = object->GetObjectBox();
    p.x = std::fmin(std::fmax(p.x, box.min.x), box.max.x);
    p.y = std::fmin(std::fmax(p.y, box.min.y), box.max.y);
    p.z = std::fmin(std::fmax(p.z, box.min.z), box.max.z);
    image->points[0] = object->GetRenderTransform().MulP({p.x * k.x, p.y * k.y, p.z * k.z});
}

void CSceneTraversalState::AddPortalView(CRenderableObject* object, RHXi32 key, RHXi32 zone, const CPoint3F& point,
                                         bool flip)
{
    m_portalRequests.PushBack({object, key, zone, point, static_cast<RHXu8>(flip ? 1 : 0)});
}

void CSceneTraversalState::SetViewOwner(CRenderableObject* object, RHXi32 key)
{
    m_viewOwner = object;
    m_viewKey = key;
}

CTextureRef CSceneTraversalState::GetEnvironmentMapHandle() const
{
    return m_environment;
}

void CSceneTraversalState::LoadProjection(const RHXf64 frustum[4], const RHXi32 viewport[4])
{
    GLActiveTable.glMatrixMode(GL_PROJECTION);
    GLActiveTable.glLoadIdentity();
    GSurface::setFrustum(frustum[0], frustum[1], frustum[2], frustum[3], m_near, m_far);
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    CRectI rect;
    rect.Set(viewport[0], viewport[1], viewport[2], viewport[3]);
    GSurface::setViewport(rect);
}

void CSceneTraversalState::SetupBaseProjection()
{
    LoadProjection(m_baseState.frustum, m_baseState.viewport);
}

void CSceneTraversalState::SetupZoneProjection(RHXu32 zone)
{
    if (zone < m_zoneStates.Count())
        LoadProjection(m_zoneStates[zone].frustum, m_zoneStates[zone].viewport);
}

void CSceneTraversalState::SetupObjectProjection(CRenderableObject* object)
{
    RHXf64 frustum[4] = {kFrustumStart, -kFrustumStart, kFrustumStart, -kFrustumStart};
    CRectI viewport;
    viewport.Set(0, 0, 0, 0);
    bool any = false;
    for (CZoneRef* ref = object->m_zoneRefHead; ref; ref = ref->nextOfObject)
    {
        if (ref->zone < 0 || static_cast<RHXu32>(ref->zone) >= m_zoneStates.Count())
            continue;
        const CZoneViewState& zone = m_zoneStates[static_cast<RHXu32>(ref->zone)];
        if (!zone.rendered)
            continue;
        frustum[0] = std::fmin(frustum[0], zone.frustum[0]);
        frustum[1] = std::fmax(frustum[1], zone.frustum[1]);
        frustum[2] = std::fmin(frustum[2], zone.frustum[2]);
        frustum[3] = std::fmax(frustum[3], zone.frustum[3]);
        CRectI rect;
        rect.Set(zone.viewport[0], zone.viewport[1], zone.viewport[2], zone.viewport[3]);
        if (!any)
            viewport = rect;
        else
            viewport.unionWith(rect);
        any = true;
    }
    const RHXi32 vp[4] = {viewport.point.x, viewport.point.y, viewport.extent.x, viewport.extent.y};
    LoadProjection(frustum, vp);
}

// ---- The sort tree ----

void CSceneTraversalState::InsertPlaneImage(RHXu32 node, CSceneGraphState* image, bool owning)
{
    while (!m_sortTree[node].IsLeaf())
    {
        const CPlaneF plane = m_sortTree[node].plane;
        int front = 0;
        RHXf32 sum = 0.0f;
        for (const CPoint3F& p : image->points)
        {
            const RHXf32 d = plane.DistToPlane(p);
            sum += d;
            front += d >= 0.0f;
        }
        if (front == 4)
            node = m_sortTree[node].front;
        else if (front == 0)
            node = m_sortTree[node].back;
        else
        {
            // Split: a copy goes down each side, and the side most of the image lies on draws it.
            const RHXu32 frontChild = m_sortTree[node].front;
            const RHXu32 backChild = m_sortTree[node].back;
            InsertPlaneImage(frontChild, image, owning && sum >= 0.0f);
            owning = owning && sum < 0.0f;
            node = backChild;
        }
    }
    if (m_sortTree.Count() + 2 > kMaxSortNodes)
    {
        // The node budget is spent: this leaf stays whole, and the drawing copy goes to the
        // after-tree images, so the image is still drawn exactly once.
        if (owning)
            m_overflow.PushBack(image);
        return;
    }
    const RHXu16 frontIndex = static_cast<RHXu16>(m_sortTree.Count());
    const RHXu16 backIndex = static_cast<RHXu16>(m_sortTree.Count() + 1);
    const CImageSortNode emptyLeaf{{0.0f, 0.0f, 0.0f, 0.0f}, nullptr, CImageSortNode::kLeaf, CImageSortNode::kLeaf,
                                   nullptr};
    m_sortTree.PushBack(emptyLeaf);
    m_sortTree.PushBack(emptyLeaf);
    CImageSortNode& split = m_sortTree[node];
    split.plane = image->plane;
    split.front = frontIndex;
    split.back = backIndex;
    if (owning)
        split.planeImage = image;
}

void CSceneTraversalState::InsertPointImage(CSceneGraphState* image)
{
    RHXu32 node = 0;
    while (!m_sortTree[node].IsLeaf())
        node = m_sortTree[node].plane.DistToPlane(image->points[0]) >= 0.0f ? m_sortTree[node].front
                                                                            : m_sortTree[node].back;
    image->nextInLeaf = m_sortTree[node].images;
    m_sortTree[node].images = image;
}

void CSceneTraversalState::BuildSortTree()
{
    m_sortTree.SetCount(1);
    m_sortTree[0] = {{0.0f, 0.0f, 0.0f, 0.0f}, nullptr, CImageSortNode::kLeaf, CImageSortNode::kLeaf, nullptr};
    m_overflow.Clear();
    SortImages(m_opaque, CompareOpaque);
    SortImages(m_points, CompareMaterial);
    SortImages(m_planes, ComparePlaneSize);
    for (CSceneGraphState* image : m_planes)
        InsertPlaneImage(0, image, true);
    for (CSceneGraphState* image : m_points)
    {
        image->nextInLeaf = nullptr;
        InsertPointImage(image);
    }
}

// ---- Drawing ----

void CSceneTraversalState::DrawImage(CSceneGraphState* image, CDynamicArray<CSceneGraphState*>* order)
{
    if (order)
        order->PushBack(image);
    else if (image->object)
        image->object->RenderObject(this, image);
}

void CSceneTraversalState::DrawLeaf(RHXu32 node, CDynamicArray<CSceneGraphState*>* order)
{
    const RHXu32 first = m_leafImages.Count();
    for (CSceneGraphState* image = m_sortTree[node].images; image; image = image->nextInLeaf)
    {
        image->distanceSquared = (image->points[0] - m_camera).LenSquared();
        m_leafImages.PushBack(image);
    }
    const RHXu32 count = m_leafImages.Count() - first;
    if (count > 1)
        QuickSort(m_leafImages.Data() + first, count, sizeof(CSceneGraphState*), CompareDistance);
    // By index: a nested drawing may grow the list and move its storage.
    for (RHXu32 i = first; i < first + count; ++i)
        DrawImage(m_leafImages[i], order);
    m_leafImages.SetCount(first);
}

void CSceneTraversalState::DrawSortTreeNode(RHXu32 node, CDynamicArray<CSceneGraphState*>* order)
{
    if (m_sortTree[node].IsLeaf())
    {
        DrawLeaf(node, order);
        return;
    }
    // Farther side first: nearer geometry is always drawn later.
    const bool cameraInFront = m_sortTree[node].plane.DistToPlane(m_camera) >= 0.0f;
    const RHXu32 farSide = cameraInFront ? m_sortTree[node].back : m_sortTree[node].front;
    const RHXu32 nearSide = cameraInFront ? m_sortTree[node].front : m_sortTree[node].back;
    DrawSortTreeNode(farSide, order);
    if (CSceneGraphState* image = m_sortTree[node].planeImage)
        DrawImage(image, order);
    DrawSortTreeNode(nearSide, order);
}

void CSceneTraversalState::CollectTranslucentOrder(CDynamicArray<CSceneGraphState*>& out)
{
    DrawSortTreeNode(0, &out);
    for (CSceneGraphState* image : m_overflow)
        out.PushBack(image);
    for (CSceneGraphState* image : m_afterTree)
        out.PushBack(image);
    for (CSceneGraphState* image : m_last)
        out.PushBack(image);
}

void CSceneTraversalState::DrawImages()
{
    BuildSortTree();
    bool clipped = false;
    if (m_viewOwner)
    {
        CPlaneF plane{0.0f, 0.0f, 1.0f, 0.0f};
        m_viewOwner->GetPortalPlane(static_cast<RHXu32>(m_viewKey), &plane);
        if (m_flip)
            plane = Negated(plane);
        const GLdouble equation[4] = {plane.x, plane.y, plane.z, plane.d};
        GLActiveTable.glClipPlane(GL_CLIP_PLANE0, equation);
        GLActiveTable.glEnable(GL_CLIP_PLANE0);
        clipped = true;
    }
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    GLActiveTable.glPushMatrix();
    GSurface::setWorldMatrix(m_viewMatrix);
    for (CSceneGraphState* image : m_opaque)
        DrawImage(image, nullptr);
    for (CSceneGraphState* image : m_beforeTree)
        DrawImage(image, nullptr);
    DrawSortTreeNode(0, nullptr);
    for (CSceneGraphState* image : m_overflow)
        DrawImage(image, nullptr);
    for (CSceneGraphState* image : m_afterTree)
        DrawImage(image, nullptr);
    for (CSceneGraphState* image : m_last)
        DrawImage(image, nullptr);
    GLActiveTable.glMatrixMode(GL_MODELVIEW);
    GLActiveTable.glPopMatrix();
    if (clipped)
        GLActiveTable.glDisable(GL_CLIP_PLANE0);
}

// ---- Fog ----
// Haze rises from 0 at the fog distance to 1 at the visible distance; the fog volumes become
// height bands walked outward from the camera. A band of no height holds no path, so the walks
// skip it (it would otherwise divide by a zero height difference).

namespace
{
// The fog scale when the fog and visible distances are equal (haze then steps from 0 to 1).
constexpr RHXf32 kEqualDistanceFogScale = 1000.0f;

bool Clear(RHXf32 fog) { return fog < 1.0f; }
} // namespace

RHXf32 CSceneTraversalState::GetHaze(RHXf32 distance) const
{
    if (distance <= m_fogDistance)
        return 0.0f;
    if (distance > m_visibleDistance)
        return 1.0f;
    const RHXf32 t = (distance - m_fogDistance) * m_fogScale - 1.0f;
    return 1.0f - t * t;
}

RHXf32 CSceneTraversalState::WalkBands(RHXf32 distance, RHXf32 dz, CFogColourEntry* out, RHXu32* count) const
{
    const CDynamicArray<CFogBand>& bands = dz >= 0.0f ? m_upperBands : m_lowerBands;
    RHXf32 v = std::fabs(dz);
    RHXf32 d = distance;
    RHXf32 sum = 0.0f;
    for (const CFogBand& band : bands)
    {
        if (!(band.height > 0.0f))
            continue;
        RHXf32 amount = 0.0f;
        const bool ends = v < band.height;
        const RHXf32 path = ends ? d : band.height / v * d;
        if (band.active)
        {
            amount = band.factor * path;
            sum += amount;
            if (out && *count < kMaxFogColourEntries)
                out[(*count)++] = {band.colour.r, band.colour.g, band.colour.b, amount};
        }
        if (ends)
            break;
        d -= path;
        v -= band.height;
    }
    return sum;
}

RHXf32 CSceneTraversalState::GetHazeAndFog(RHXf32 distance, RHXf32 dz) const
{
    if (distance > m_visibleDistance)
        return 1.0f;
    const RHXf32 fog = GetHaze(distance) + WalkBands(distance, dz, nullptr, nullptr);
    return fog < 1.0f ? fog : 1.0f;
}

RHXf32 CSceneTraversalState::GetBandFog(RHXf32 distance, RHXf32 dz) const
{
    return WalkBands(distance, dz, nullptr, nullptr);
}

RHXf32 CSceneTraversalState::GetSingleBandFog(RHXf32 distance, RHXf32 dz, RHXu32 index) const
{
    const CDynamicArray<CFogBand>& bands = dz >= 0.0f ? m_upperBands : m_lowerBands;
    if (index >= bands.Count() || !bands[index].active)
        return 0.0f;
    const CFogBand& band = bands[index];
    const RHXf32 v = std::fabs(dz);
    if (v < band.height)
        return band.factor * distance;
    return band.height / v * distance * band.factor;
}

void CSceneTraversalState::CollectBandColours(RHXf32 distance, RHXf32 dz, CFogColourEntry* out, RHXu32* count) const
{
    *count = 0;
    WalkBands(distance, dz, out, count);
}

bool CSceneTraversalState::IsNotFullyFoggedInBands(RHXf32 d, RHXf32 h, RHXf32 nearDz, RHXf32 farDz,
                                                   const CDynamicArray<CFogBand>& bands) const
{
    if (bands.Count() == 0)
        return true;
    // The slant path through band b up to the object's far end; a far end level with the camera
    // has no slant, the path then runs straight through the band.
    auto throughBand = [&](const CFogBand& b) {
        if (!(farDz > 0.0f))
            return Clear(b.factor * d + h);
        return Clear(std::sqrt(d * d + farDz * farDz - nearDz * nearDz) * (b.height / farDz) * b.factor + h);
    };
    const CFogBand& b0 = bands[0];
    if (!b0.active && b0.height > nearDz)
        return true;
    if (b0.active)
    {
        if (b0.height > nearDz)
        {
            if (Clear(b0.factor * d + h))
                return true;
            if (b0.height > farDz)
                return false;
        }
        return throughBand(b0);
    }
    if (bands.Count() < 2)
        return true;
    const CFogBand& b1 = bands[1];
    const RHXf32 reach = b0.height + b1.height;
    if (nearDz > reach)
        return throughBand(b1);
    const RHXf32 inB1 = nearDz > 0.0f ? b1.factor / nearDz * (nearDz - b0.height) * d : b1.factor * d;
    if (Clear(inB1 + h))
        return true;
    if (reach > farDz)
        return false;
    return throughBand(b1);
}

bool CSceneTraversalState::IsNotFullyFogged(RHXf32 distance, RHXf32 top, RHXf32 bottom) const
{
    RHXf32 h = 0.0f;
    if (distance > m_fogDistance)
    {
        const RHXf32 t = (distance - m_fogDistance) * m_fogScale - 1.0f;
        h = 1.0f - t * t;
    }
    const RHXf32 z = m_camera.z;
    if (top < z)
        return IsNotFullyFoggedInBands(distance, h, z - top, z - bottom, m_lowerBands);
    if (bottom > z)
        return IsNotFullyFoggedInBands(distance, h, bottom - z, top - z, m_upperBands);
    if (m_upperBands.Count() == 0 || m_lowerBands.Count() == 0)
        return true;
    const CFogBand& up = m_upperBands[0];
    if (!up.active || Clear(up.factor * distance + h))
        return true;
    const RHXf32 above = top - z;
    if (above > up.height && Clear(std::sqrt(above * above + distance * distance) * (up.height / above) * up.factor + h))
        return true;
    const CFogBand& low = m_lowerBands[0];
    const RHXf32 below = z - bottom;
    if (low.height > below)
        return false;
    if (!(below > 0.0f))
        return true; // an empty band holds no fog
    return Clear(std::sqrt(below * below + distance * distance) * (low.height / below) * low.factor + h);
}

void CSceneTraversalState::BuildFogBands()
{
    m_fogScale = m_visibleDistance == m_fogDistance ? kEqualDistanceFogScale
                                                    : 1.0f / (m_visibleDistance - m_fogDistance);
    m_upperBands.Clear();
    m_lowerBands.Clear();
    if (!m_fogVolumes)
        return;
    const RHXu32 count = m_fogVolumeCount < kMaxFogVolumes ? m_fogVolumeCount : kMaxFogVolumes;
    // A volume that fogs completely over no distance at all fogs any path through it fully; a
    // huge finite factor says so without an infinity reaching the sums.
    auto factorOf = [this](const CFogVolume& v) {
        const RHXf32 span = v.visibleDistance * m_visibleDistanceFactor;
        return span > 0.0f ? v.strength / span : kOpaqueBandFactor;
    };
    const RHXf32 z = m_camera.z;
    RHXf32 level = z;
    for (RHXu32 i = 0; i < count; ++i)
    {
        const CFogVolume& v = m_fogVolumes[i];
        if (v.maxHeight <= z)
            continue;
        if (v.minHeight > level)
        {
            m_upperBands.PushBack({0, v.minHeight - level, 0.0f, CColorF{0.0f, 0.0f, 0.0f, 0.0f}});
            level = v.minHeight;
        }
        m_upperBands.PushBack({1, v.maxHeight - level, factorOf(v), v.colour});
        level = v.maxHeight;
    }
    RHXi32 first = -1;
    for (RHXu32 i = 0; i < count; ++i)
        if (m_fogVolumes[i].minHeight < z)
            first = static_cast<RHXi32>(i);
    level = z;
    for (RHXi32 i = first; i >= 0; --i)
    {
        const CFogVolume& v = m_fogVolumes[i];
        if (level > v.maxHeight)
        {
            m_lowerBands.PushBack({0, level - v.maxHeight, 0.0f, CColorF{0.0f, 0.0f, 0.0f, 0.0f}});
            level = v.maxHeight;
        }
        m_lowerBands.PushBack({1, level - v.minHeight, factorOf(v), v.colour});
        level = v.minHeight;
    }
}
