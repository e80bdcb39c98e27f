// Detail levels of interiors: the portal walks that decide which zones a camera (render walk) or
// a point (scope walk) sees, with the records they share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/ViewFrustum.h"
#include "Graphics/Indoor/CSGPlane.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Indoor/InteriorVisibility.h"
#include "Graphics/Scene/SceneTraversalState.h"

InteriorViewContext gInteriorViewContext;

namespace
{
constexpr RHXf64 kFarBound = 1e10;
constexpr RHXf32 kDegenerateEdge = 1e-8f;

// The per-zone accumulators and the rectangles of each depth of the render walk, kept between
// walks.
CDynamicArray<ZoneRectAccumulator> gAccumulators;
std::vector<std::vector<ZoneRect>> gKeptRects;
CDynamicArray<RHXi32> gRenderPath;
// The winding buffers of the two walks.
CDynamicArray<CPoint3F> gRenderWinding;
CDynamicArray<CPoint3F> gScopeWinding;

CPlaneF FlippedPlane(const Interior& level, RHXu16 planeRef)
{
    CPlaneF plane = level.planes[Interior::planeIndex(planeRef)];
    if (planeRef & Interior::kPlaneFlipBit)
        plane = CPlaneF{-plane.x, -plane.y, -plane.z, -plane.d};
    return plane;
}

int PortalSide(const CPlaneF& plane, const CPoint3F& p)
{
    const RHXf32 d = plane.DistToPlane(p);
    return d >= CSGPlane::kSideTolerance ? 1 : d <= -CSGPlane::kSideTolerance ? -1 : 0;
}

bool OnPath(const CDynamicArray<RHXi32>& path, RHXi32 zone)
{
    return std::find(path.begin(), path.end(), zone) != path.end();
}

// Copies the points of a winding range into the buffer, with room for extra points.
RHXu32 LoadWinding(const Interior& level, RHXu32 range, CDynamicArray<CPoint3F>& buffer, RHXu32 extra)
{
    const Interior::WindingRange& r = level.windingRanges[range];
    if (buffer.Count() < r.count + extra)
        buffer.Resize(r.count + extra);
    for (RHXu32 i = 0; i < r.count; ++i)
        buffer[i] = level.points[level.windings[r.start + i]];
    return r.count;
}

void Accumulate(ZoneRectAccumulator& acc, const ZoneRect* rects, RHXu32 count)
{
    if (count == 0)
        return;
    RHXf64 x0 = kFarBound, y0 = kFarBound, x1 = -kFarBound, y1 = -kFarBound;
    for (RHXu32 i = 0; i < count; ++i)
    {
        x0 = std::min(x0, rects[i].x);
        y0 = std::min(y0, rects[i].y);
        x1 = std::max(x1, rects[i].x + rects[i].width);
        y1 = std::max(y1, rects[i].y + rects[i].height);
    }
    if (acc.seen)
    {
        x0 = std::min(x0, acc.rect.x);
        y0 = std::min(y0, acc.rect.y);
        x1 = std::max(x1, acc.rect.x + acc.rect.width);
        y1 = std::max(y1, acc.rect.y + acc.rect.height);
    }
    acc.seen = 1;
    acc.rect = ZoneRect{x0, y0, x1 - x0, y1 - y0};
}

// Fills the view context's window, viewport and matrices from a view record, the current world
// matrix and the render transform.
void SetupView(const CSceneTraversalState& state, const CZoneViewState& record, const CMatrixF& transform,
               const CPoint3F& scale, bool ortho)
{
    InteriorViewContext& view = gInteriorViewContext;
    view.viewFrustum = {record.frustum[0], record.frustum[1], record.frustum[2],
                        record.frustum[3], state.GetNear(),   state.GetFar()};
    view.viewViewport = {record.viewport[0], record.viewport[1], record.viewport[2], record.viewport[3]};
    GLFunctionTable& gl = GLActiveTable;
    CMatrixF projection;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    GSurface::setFrustum(view.viewFrustum.left, view.viewFrustum.right, view.viewFrustum.bottom, view.viewFrustum.top,
                         view.viewFrustum.nearDist, view.viewFrustum.farDist, ortho);
    GSurface::getProjectionMatrix(projection);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
    CMatrixF world;
    GSurface::getWorldMatrix(world);
    CMatrixF toCamera;
    toCamera.SetProduct(world, transform);
    toCamera.Scale(scale);
    view.clipMatrix.SetProduct(projection, toCamera);
    view.cameraMatrix = toCamera;
    view.cameraMatrix.Inverse();
    view.cameraPos = {view.cameraMatrix.m[3], view.cameraMatrix.m[7], view.cameraMatrix.m[11]};
}

struct ScopeWalk
{
    const Interior& level;
    const CPoint3F& point;
    RHXu8* flags;
    CDynamicArray<RHXi32> path;
    CDynamicArray<CPlaneF> clipPlanes;
    struct PlaneSet
    {
        RHXu32 start, count;
    };
    CDynamicArray<PlaneSet> planeSets;

    void walk(RHXu32 zone);
    void pushPlaneCopy();
    void popPlanes()
    {
        clipPlanes.Resize(planeSets.Last().start);
        planeSets.PopBack();
    }
};

void ScopeWalk::pushPlaneCopy()
{
    const PlaneSet top = planeSets.Last();
    const RHXu32 start = clipPlanes.Count();
    for (RHXu32 i = 0; i < top.count; ++i)
        clipPlanes.PushBack(clipPlanes[top.start + i]);
    planeSets.PushBack(PlaneSet{start, top.count});
}

void ScopeWalk::walk(RHXu32 zone)
{
    flags[zone] = 1;
    const Interior::Zone& z = level.zones[zone];
    for (RHXu32 i = 0; i < z.portalCount; ++i)
    {
        const Interior::Portal& portal = level.portals[level.zonePortals[z.portalStart + i]];
        const int side = PortalSide(FlippedPlane(level, portal.planeRef), point);
        const int own = portal.frontZone == zone ? 1 : -1;
        const RHXu32 other = portal.frontZone == zone ? portal.backZone : portal.frontZone;
        if (other == zone || OnPath(path, RHXi32(other)))
            continue;
        if (side == 0)
        {
            pushPlaneCopy();
            path.PushBack(RHXi32(zone));
            walk(other);
            path.PopBack();
            popPlanes();
            continue;
        }
        if (side != own)
            continue;
        path.PushBack(RHXi32(zone));
        for (RHXu32 w = 0; w < portal.windingCount; ++w)
        {
            const PlaneSet top = planeSets.Last();
            // Each plane adds at most one point to a convex polygon.
            const RHXu32 capacity = level.windingRanges[portal.windingStart + w].count + top.count;
            RHXu32 n = LoadWinding(level, portal.windingStart + w, gScopeWinding, top.count);
            for (RHXu32 p = 0; p < top.count && n > 0; ++p)
                CSGPlane::clipWindingToPlaneFront(clipPlanes[top.start + p], gScopeWinding.Data(), n, capacity);
            if (n == 0)
                continue;
            planeSets.PushBack(PlaneSet{clipPlanes.Count(), n});
            for (RHXu32 j = 0; j < n; ++j)
            {
                const CPoint3F& a = gScopeWinding[j];
                const CPoint3F& b = gScopeWinding[(j + 1) % n];
                const CPoint3F u{point.x - b.x, point.y - b.y, point.z - b.z}, v{a.x - b.x, a.y - b.y, a.z - b.z};
                CPoint3F normal{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                const RHXf32 lengthSquared = normal.x * normal.x + normal.y * normal.y + normal.z * normal.z;
                CPlaneF plane;
                if (lengthSquared <= kDegenerateEdge)
                    plane = CPlaneF{0, 0, 1, -b.z};
                else
                {
                    const RHXf32 length = std::sqrt(lengthSquared);
                    normal = {normal.x / length, normal.y / length, normal.z / length};
                    plane = CPlaneF{normal.x, normal.y, normal.z, -(normal.x * b.x + normal.y * b.y + normal.z * b.z)};
                }
                if (own == -1)
                    plane = CPlaneF{-plane.x, -plane.y, -plane.z, -plane.d};
                clipPlanes.PushBack(plane);
            }
            walk(other);
            popPlanes();
        }
        path.PopBack();
    }
}
} // namespace

bool ZoneRect::intersect(const ZoneRect& other)
{
    const RHXf64 nx = std::max(x, other.x), ny = std::max(y, other.y);
    const RHXf64 right = std::min(x + width, other.x + other.width), top = std::min(y + height, other.y + other.height);
    x = nx;
    y = ny;
    width = right - nx;
    height = top - ny;
    return width > 0 && height > 0;
}

ZoneVisibilitySource ZoneVisibilitySource::FromTraversal(CSceneTraversalState* state, RHXi32 zoneBase,
                                                         RHXi32 outsideZone)
{
    return ZoneVisibilitySource{0, state, zoneBase, outsideZone};
}

ZoneVisibilitySource ZoneVisibilitySource::FromOwnWalk(CSceneTraversalState* state, RHXi32 zoneBase,
                                                       RHXi32 outsideZone)
{
    return ZoneVisibilitySource{1, state, zoneBase, outsideZone};
}

bool ZoneVisibilitySource::isZoneVisible(RHXu32 zone) const
{
    const auto rendered = [&](RHXi32 record)
    {
        return traversalState && record >= 0 && RHXu32(record) < traversalState->GetZoneStateCount() &&
               traversalState->GetZoneState(RHXu32(record)).rendered != 0;
    };
    if (zone == 0)
        return rendered(outsideZone);
    if (ownTraversal == 0)
        return rendered(zoneBase + RHXi32(zone) - 1);
    return zone < gInteriorViewContext.zoneInfos.Count() && gInteriorViewContext.zoneInfos[zone].visible != 0;
}

RHXu32 MergeSortedIndexLists(const RHXu16* a, RHXu32 countA, const RHXu16* b, RHXu32 countB, RHXu16* out)
{
    RHXu32 i = 0, j = 0, n = 0;
    while (i < countA && j < countB)
    {
        if (a[i] < b[j])
            out[n++] = a[i++];
        else if (b[j] < a[i])
            out[n++] = b[j++];
        else
        {
            out[n++] = a[i++];
            ++j;
        }
    }
    while (i < countA)
        out[n++] = a[i++];
    while (j < countB)
        out[n++] = b[j++];
    return n;
}

void SnapZoneWindow(const InteriorViewContext& view, ZoneRenderInfo& info)
{
    const RHXf64 L = view.viewFrustum.left, R = view.viewFrustum.right, B = view.viewFrustum.bottom,
                 T = view.viewFrustum.top;
    const RHXf64 vx = view.viewViewport.x, vy = view.viewViewport.y, vw = view.viewViewport.width,
                 vh = view.viewViewport.height;
    const RHXf64 px0 = vx + vw * (info.left - L) / (R - L), px1 = vx + vw - vw * (R - info.right) / (R - L);
    const RHXf64 x0 = std::max(std::floor(px0), vx);
    RHXf64 x1 = std::min(std::ceil(px1), vx + vw);
    if (x1 - x0 <= 1)
        x1 = x0 + 1;
    info.left -= (px0 - x0) * (R - L) / vw;
    info.right += (x1 - px1) * (R - L) / vw;
    info.pixelX = RHXi32(x0);
    info.pixelWidth = RHXi32(x1 - x0);

    const RHXf64 py0 = vy + vh * (T - info.top) / (T - B), py1 = vy + vh - vh * (info.bottom - B) / (T - B);
    const RHXf64 y0 = std::max(std::floor(py0), vy);
    RHXf64 y1 = std::min(std::ceil(py1), vy + vh);
    if (y1 - y0 <= 1)
        y1 = y0 + 1;
    info.top += (py0 - y0) * (T - B) / vh;
    info.bottom -= (y1 - py1) * (T - B) / vh;
    info.pixelY = RHXi32(y0);
    info.pixelHeight = RHXi32(y1 - y0);
}

bool Interior::projectPortalWinding(RHXu32 range, RHXf64 rect[4]) const
{
    const InteriorViewContext& view = gInteriorViewContext;
    const RHXu32 capacity = windingRanges[range].count + 5;
    RHXu32 n = LoadWinding(*this, range, gRenderWinding, 5);
    for (const CPlaneF* plane : {&view.farPlane, &view.leftPlane, &view.rightPlane, &view.topPlane, &view.bottomPlane})
    {
        CSGPlane::clipWindingToPlaneFront(*plane, gRenderWinding.Data(), n, capacity);
        if (n == 0)
        {
            rect[0] = rect[1] = rect[2] = rect[3] = 0;
            return false;
        }
    }
    RHXf64 minX = kFarBound, minY = kFarBound, maxX = -kFarBound, maxY = -kFarBound;
    for (RHXu32 i = 0; i < n; ++i)
    {
        const CPoint3F& p = gRenderWinding[i];
        const CPoint4F c = view.clipMatrix.MulP4(CPoint4F{p.x, p.y, p.z, 1});
        const RHXf64 x = RHXf64(c.x) / c.w, y = RHXf64(c.y) / c.w;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    rect[0] = std::max(minX, -1.0);
    rect[1] = std::max(minY, -1.0);
    rect[2] = std::min(maxX, 1.0);
    rect[3] = std::min(maxY, 1.0);
    return true;
}

void Interior::traversePortals(const ZoneRect* rects, RHXu32 count, RHXu32 zone, CDynamicArray<RHXi32>& path) const
{
    const InteriorViewContext& view = gInteriorViewContext;
    Accumulate(gAccumulators[zone], rects, count);
    const RHXu32 depth = path.Count();
    // computeZoneVisibility sizes the depths before the walk (a path never holds a zone twice),
    // so no depth's list moves while deeper walks run.
    if (depth >= gKeptRects.size())
        return;
    const Zone& z = zones[zone];
    for (RHXu32 i = 0; i < z.portalCount; ++i)
    {
        const Portal& portal = portals[zonePortals[z.portalStart + i]];
        const int side = PortalSide(FlippedPlane(*this, portal.planeRef), view.cameraPos);
        const int own = portal.frontZone == zone ? 1 : -1;
        const RHXu32 other = portal.frontZone == zone ? portal.backZone : portal.frontZone;
        if (other == zone || OnPath(path, RHXi32(other)))
            continue;
        std::vector<ZoneRect>& kept = gKeptRects[depth];
        kept.clear();
        if (side == own)
        {
            const RHXf64 L = view.viewFrustum.left, R = view.viewFrustum.right, B = view.viewFrustum.bottom,
                         T = view.viewFrustum.top;
            for (RHXu32 w = 0; w < portal.windingCount; ++w)
            {
                RHXf64 ndc[4];
                if (!projectPortalWinding(portal.windingStart + w, ndc))
                    continue;
                const RHXf64 x = L + (R - L) * (ndc[0] + 1) / 2, y = B + (T - B) * (ndc[1] + 1) / 2;
                const ZoneRect projected{x, y, L + (R - L) * (ndc[2] + 1) / 2 - x, B + (T - B) * (ndc[3] + 1) / 2 - y};
                for (RHXu32 r = 0; r < count; ++r)
                {
                    ZoneRect cut = projected;
                    if (cut.intersect(rects[r]))
                        kept.push_back(cut);
                }
            }
            if (kept.empty())
                continue;
        }
        else if (side == 0)
            kept.assign(rects, rects + count);
        else
            continue;
        path.PushBack(RHXi32(zone));
        traversePortals(kept.data(), RHXu32(kept.size()), other, path);
        path.PopBack();
    }
}

void Interior::computeZoneVisibility(RHXi32 start, bool mirrored) const
{
    InteriorViewContext& view = gInteriorViewContext;
    const RHXu32 zoneCount = std::min(zones.Count(), view.zoneInfos.Count());
    if (start < 0 || RHXu32(start) >= zoneCount)
    {
        for (RHXu32 z = 0; z < zoneCount; ++z)
            view.zoneInfos[z] = ZoneRenderInfo{1,
                                               view.viewFrustum.left,
                                               view.viewFrustum.right,
                                               view.viewFrustum.bottom,
                                               view.viewFrustum.top,
                                               view.viewViewport.x,
                                               view.viewViewport.y,
                                               view.viewViewport.width,
                                               view.viewViewport.height};
        return;
    }
    // The walk reaches every zone of the level; zoneInfos entries beyond its size are not written.
    gAccumulators.Resize(zones.Count());
    for (ZoneRectAccumulator& acc : gAccumulators)
        acc.seen = 0;
    for (RHXu32 z = 0; z < zoneCount; ++z)
        view.zoneInfos[z].visible = 0;
    if (gKeptRects.size() < zones.Count() + 1)
        gKeptRects.resize(zones.Count() + 1);
    ViewFrustum::computePlanes(view.viewFrustum.left, view.viewFrustum.right, view.viewFrustum.bottom,
                               view.viewFrustum.top, view.viewFrustum.nearDist, view.viewFrustum.farDist,
                               view.cameraMatrix, view.cameraPos, view.farPlane, view.leftPlane, view.rightPlane,
                               view.topPlane, view.bottomPlane);
    if (mirrored)
        for (CPlaneF* plane : {&view.leftPlane, &view.rightPlane, &view.topPlane, &view.bottomPlane})
            *plane = CPlaneF{-plane->x, -plane->y, -plane->z, -plane->d};
    gRenderPath.Clear();
    const RHXf64 L = view.viewFrustum.left, R = view.viewFrustum.right, B = view.viewFrustum.bottom,
                 T = view.viewFrustum.top;
    const ZoneRect whole{L, B, R - L, T - B};
    traversePortals(&whole, 1, RHXu32(start), gRenderPath);
    for (RHXu32 z = 0; z < zoneCount; ++z)
    {
        if (!gAccumulators[z].seen)
            continue;
        const ZoneRect& r = gAccumulators[z].rect;
        ZoneRenderInfo& info = view.zoneInfos[z];
        info.visible = 1;
        info.left = r.x;
        info.right = r.x + r.width;
        info.bottom = r.y;
        info.top = r.y + r.height;
        SnapZoneWindow(view, info);
    }
}

bool Interior::scopeZones(RHXi32 start, const CPoint3F& point, RHXu8* flags) const
{
    if (start < 0 || RHXu32(start) >= zones.Count())
    {
        for (RHXu32 z = 0; z < zones.Count(); ++z)
            flags[z] = 1;
        return true;
    }
    ScopeWalk walk{*this, point, flags, {}, {}, {}};
    walk.path.Resize(64);
    walk.path.Clear();
    walk.clipPlanes.Resize(1024);
    walk.clipPlanes.Clear();
    walk.planeSets.Resize(64);
    walk.planeSets.Clear();
    walk.planeSets.PushBack(ScopeWalk::PlaneSet{0, 0});
    walk.walk(RHXu32(start));
    return flags[0] != 0;
}

bool Interior::prepareZoneVisibility(CSceneTraversalState& state, RHXu32 frustumZone, RHXi32 startZone,
                                     RHXu32 zoneBase, const CMatrixF& transform, const CPoint3F& scale,
                                     bool modifyBase, bool severalOutside, bool mirrored) const
{
    const bool useBase = modifyBase || severalOutside || frustumZone >= state.GetZoneStateCount();
    const CZoneViewState record = useBase ? state.GetBaseState() : state.GetZoneState(frustumZone);
    SetupView(state, record, transform, scale, false);
    if (zones.Empty())
        return false;
    InteriorViewContext& view = gInteriorViewContext;
    view.zoneInfos.Resize(zones.Count());
    computeZoneVisibility(startZone, mirrored);
    for (RHXu32 z = 1; z < zones.Count(); ++z)
    {
        const RHXu32 index = zoneBase + z - 1;
        if (index >= state.GetZoneStateCount())
            break;
        CZoneViewState& zone = state.GetZoneState(index);
        const ZoneRenderInfo& info = view.zoneInfos[z];
        zone.rendered = info.visible;
        if (!info.visible)
            continue;
        zone.frustum[0] = info.left;
        zone.frustum[1] = info.right;
        zone.frustum[2] = info.bottom;
        zone.frustum[3] = info.top;
        zone.viewport[0] = info.pixelX;
        zone.viewport[1] = info.pixelY;
        zone.viewport[2] = info.pixelWidth;
        zone.viewport[3] = info.pixelHeight;
    }
    const ZoneRenderInfo& outside = view.zoneInfos[0];
    if (modifyBase && outside.visible)
    {
        CZoneViewState& base = state.GetBaseState();
        base.frustum[0] = outside.left;
        base.frustum[1] = outside.right;
        base.frustum[2] = outside.bottom;
        base.frustum[3] = outside.top;
        base.viewport[0] = outside.pixelX;
        base.viewport[1] = outside.pixelY;
        base.viewport[2] = outside.pixelWidth;
        base.viewport[3] = outside.pixelHeight;
    }
    return outside.visible != 0;
}

void Interior::setupRenderZoneVisibility(CSceneTraversalState& state, RHXu32 viewZone, RHXi32 startZone,
                                         const CMatrixF& transform, const CPoint3F& scale, bool mirrored) const
{
    const CZoneViewState record =
        viewZone < state.GetZoneStateCount() ? state.GetZoneState(viewZone) : state.GetBaseState();
    SetupView(state, record, transform, scale, GSurface::isOrtho());
    gInteriorViewContext.zoneInfos.Resize(zones.Count());
    computeZoneVisibility(startZone, mirrored);
}
