// View frustum helpers: culling planes of the camera, clipping windings to planes, portal frustums.
#include "Graphics/GrafX/ViewFrustum.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "Graphics/GrafX/GLLog.h"
#include "Graphics/GrafX/GSurface.h"

namespace
{

// The side planes are built through the near corners pushed this much further out, so that the
// three points of each plane are well apart.
constexpr RHXf64 kCornerScale = 1000.0;
constexpr RHXf64 kNoBounds = 1e10;

// The portal planes (far, left, right, top, bottom) and the projection-and-camera matrix of the
// last computePortalFrustum.
CPlaneF gPortalPlanes[5];
CMatrixF gPortalMatrix;

CPoint3F Corner(RHXf64 x, RHXf64 y, RHXf64 z, RHXf64 scale)
{
    CPoint3F p;
    p.Set(static_cast<RHXf32>(x * scale), static_cast<RHXf32>(y * scale), static_cast<RHXf32>(z * scale));
    return p;
}

// Far plane through the far point facing the camera; side planes through the camera and a pair of corners.
void BuildPlanes(const CPoint3F& camera, const CPoint3F& farPoint, const CPoint3F& tl, const CPoint3F& tr,
                 const CPoint3F& bl, const CPoint3F& br, CPlaneF& farPlane, CPlaneF& leftPlane, CPlaneF& rightPlane,
                 CPlaneF& topPlane, CPlaneF& bottomPlane)
{
    farPlane.Set(farPoint, camera - farPoint);
    leftPlane.Set(camera, tl, bl);
    rightPlane.Set(camera, br, tr);
    topPlane.Set(camera, tr, tl);
    bottomPlane.Set(camera, bl, br);
}

CPoint3F Crossing(const CPoint3F& from, RHXf32 fromDistance, const CPoint3F& to, const CPlaneF& plane)
{
    const CPoint3F edge = to - from;
    const RHXf32 t = -fromDistance / (plane.x * edge.x + plane.y * edge.y + plane.z * edge.z);
    return from + edge * t;
}

} // namespace

namespace ViewFrustum
{

void computePlanes(RHXf64 left, RHXf64 right, RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist,
                   const CMatrixF& cameraToWorld, const CPoint3F& cameraPosition, CPlaneF& farPlane, CPlaneF& leftPlane,
                   CPlaneF& rightPlane, CPlaneF& topPlane, CPlaneF& bottomPlane)
{
    const CPoint3F tl = cameraToWorld.MulP(Corner(left, nearDist, top, kCornerScale));
    const CPoint3F tr = cameraToWorld.MulP(Corner(right, nearDist, top, kCornerScale));
    const CPoint3F bl = cameraToWorld.MulP(Corner(left, nearDist, bottom, kCornerScale));
    const CPoint3F br = cameraToWorld.MulP(Corner(right, nearDist, bottom, kCornerScale));
    const CPoint3F farPoint = cameraToWorld.MulP(Corner(0.0, farDist, 0.0, 1.0));
    BuildPlanes(cameraPosition, farPoint, tl, tr, bl, br, farPlane, leftPlane, rightPlane, topPlane, bottomPlane);
}

RHXi32 planeSide(const CPlaneF& plane, const CPoint3F& point)
{
    const RHXf32 d = plane.DistToPlane(point);
    if (d >= kPlaneSideTolerance)
        return 1;
    if (d <= -kPlaneSideTolerance)
        return -1;
    return 0;
}

bool computePortalFrustum(const FrustumExtents& extents, RHXf64 nearDist, RHXf64 farDist, const CRectI& viewport,
                          const PortalPolygon* polygons, RHXu32 polygonCount, const CMatrixF& worldToCamera,
                          FrustumExtents& outExtents, CRectI& outViewport, bool flip)
{
    GLFunctionTable& gl = GLActiveTable;
    CMatrixF projection;
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    GSurface::setFrustum(extents.left, extents.right, extents.bottom, extents.top, nearDist, farDist, false);
    GSurface::getProjectionMatrix(projection);
    gl.glPopMatrix();
    gPortalMatrix.SetProduct(projection, worldToCamera);

    CMatrixF cameraToWorld = worldToCamera;
    cameraToWorld.Inverse();
    CPoint3F camera;
    camera.Set(cameraToWorld.m[3], cameraToWorld.m[7], cameraToWorld.m[11]);
    const CPoint3F tl = cameraToWorld.MulP(Corner(extents.left, nearDist, extents.top, 1.0));
    const CPoint3F tr = cameraToWorld.MulP(Corner(extents.right, nearDist, extents.top, 1.0));
    const CPoint3F bl = cameraToWorld.MulP(Corner(extents.left, nearDist, extents.bottom, 1.0));
    const CPoint3F br = cameraToWorld.MulP(Corner(extents.right, nearDist, extents.bottom, 1.0));
    const CPoint3F farPoint = cameraToWorld.MulP(Corner(0.0, farDist, 0.0, 1.0));
    BuildPlanes(camera, farPoint, tl, tr, bl, br, gPortalPlanes[0], gPortalPlanes[1], gPortalPlanes[2],
                gPortalPlanes[3], gPortalPlanes[4]);
    // A mirrored view's camera matrix turns the corners over, so its side planes face outward and
    // are turned back; the far plane is built from a point and the direction to the camera and
    // faces the camera either way.
    if (flip)
        for (CPlaneF& p : {std::ref(gPortalPlanes[1]), std::ref(gPortalPlanes[2]), std::ref(gPortalPlanes[3]),
                           std::ref(gPortalPlanes[4])})
        {
            p.x = -p.x;
            p.y = -p.y;
            p.z = -p.z;
            p.d = -p.d;
        }

    RHXf64 minX = kNoBounds, maxX = -kNoBounds, minY = kNoBounds, maxY = -kNoBounds;
    bool any = false;
    for (RHXu32 i = 0; i < polygonCount; ++i)
        any = clipPortalToBounds(polygons[i], minX, maxX, minY, maxY) || any;
    if (!any)
        return false;

    const RHXf64 w = extents.right - extents.left;
    const RHXf64 h = extents.top - extents.bottom;
    outExtents.left = extents.left + w * (minX + 1.0) / 2.0;
    outExtents.right = extents.left + w * (maxX + 1.0) / 2.0;
    outExtents.bottom = extents.bottom + h * (minY + 1.0) / 2.0;
    outExtents.top = extents.bottom + h * (maxY + 1.0) / 2.0;
    snapToViewport(extents, viewport, outExtents, outViewport);
    return true;
}

bool clipPortalToBounds(const PortalPolygon& polygon, RHXf64& minX, RHXf64& maxX, RHXf64& minY, RHXf64& maxY)
{
    if (polygon.count == 0 || polygon.count > kMaxPortalPoints)
        return false;
    CPoint3F winding[kMaxWindingPoints];
    RHXu32 count = polygon.count;
    std::memcpy(winding, polygon.points, sizeof(CPoint3F) * count);
    for (const CPlaneF& plane : gPortalPlanes)
    {
        QLUtil::EGClipToPlane(winding, count, plane);
        if (count == 0)
            return false;
    }
    for (RHXu32 i = 0; i < count; ++i)
    {
        CPoint4F p;
        p.Set(winding[i].x, winding[i].y, winding[i].z, 1.0f);
        const CPoint4F q = gPortalMatrix.MulP4(p);
        const RHXf64 x = q.x / static_cast<RHXf64>(q.w);
        const RHXf64 y = q.y / static_cast<RHXf64>(q.w);
        minX = std::fmin(minX, x);
        maxX = std::fmax(maxX, x);
        minY = std::fmin(minY, y);
        maxY = std::fmax(maxY, y);
    }
    minX = std::fmax(minX, -1.0);
    minY = std::fmax(minY, -1.0);
    maxX = std::fmin(maxX, 1.0);
    maxY = std::fmin(maxY, 1.0);
    return true;
}

void snapToViewport(const FrustumExtents& oldExtents, const CRectI& viewport, FrustumExtents& newExtents,
                    CRectI& outRect)
{
    const RHXf64 W = oldExtents.right - oldExtents.left;
    const RHXf64 H = oldExtents.top - oldExtents.bottom;
    const RHXf64 vx = viewport.point.x, vy = viewport.point.y, vw = viewport.extent.x, vh = viewport.extent.y;
    const RHXf64 x0 = vx + vw * (newExtents.left - oldExtents.left) / W;
    const RHXf64 x1 = vx + vw - vw * (oldExtents.right - newExtents.right) / W;
    const RHXf64 y0 = vy + vh * (oldExtents.top - newExtents.top) / H;
    const RHXf64 y1 = vy + vh - vh * (newExtents.bottom - oldExtents.bottom) / H;
    const RHXf64 fx0 = std::floor(x0), cx1 = std::ceil(x1), fy0 = std::floor(y0), cy1 = std::ceil(y1);
    outRect.Set(static_cast<RHXi32>(fx0), static_cast<RHXi32>(fy0), static_cast<RHXi32>(cx1 - fx0),
                static_cast<RHXi32>(cy1 - fy0));
    // The factors come from the extents before they move.
    const RHXf64 xFactor = (newExtents.right - newExtents.left) / vw;
    const RHXf64 yFactor = (newExtents.top - newExtents.bottom) / vh;
    newExtents.left -= (x0 - fx0) * xFactor;
    newExtents.right += (cx1 - x1) * xFactor;
    newExtents.top += (y0 - fy0) * yFactor;
    newExtents.bottom -= (cy1 - y1) * yFactor;
}

} // namespace ViewFrustum

namespace QLUtil
{

void EGClipToPlane(CPoint3F* winding, RHXu32& count, const CPlaneF& plane)
{
    const RHXu32 n = count;
    if (n == 0 || n > kMaxWindingPoints)
    {
        count = 0;
        return;
    }
    RHXf32 distance[kMaxWindingPoints];
    RHXi32 side[kMaxWindingPoints];
    RHXu32 first = n;
    for (RHXu32 i = 0; i < n; ++i)
    {
        distance[i] = plane.DistToPlane(winding[i]);
        // A point or plane that is not a number has no side: the winding is unusable.
        if (std::isnan(distance[i]))
        {
            count = 0;
            return;
        }
        side[i] = ViewFrustum::planeSide(plane, winding[i]);
        if (side[i] == 1 && first == n)
            first = i;
    }
    if (first == n)
    {
        count = 0;
        return;
    }

    CPoint3F scratch[kMaxWindingPoints];
    RHXu32 out = 0;
    auto emit = [&](const CPoint3F& p)
    {
        if (out >= kMaxWindingPoints)
            return false;
        scratch[out++] = p;
        return true;
    };
    RHXu32 current = first;
    for (RHXu32 steps = 0;; ++steps)
    {
        // Every step outputs a point or moves past behind ones; a walk longer than that is a fault.
        if (side[current] < 0 || steps > 2 * n)
        {
            GLLogError("QLUtil::EGClipToPlane: error in polygon clipper");
            count = 0;
            return;
        }
        const RHXu32 next = (current + 1) % n;
        if (next == first)
        {
            if (!emit(winding[current]))
                break;
            std::memcpy(winding, scratch, sizeof(CPoint3F) * out);
            count = out;
            return;
        }
        if (side[next] >= 0)
        {
            if (!emit(winding[current]))
                break;
            current = next;
            continue;
        }
        // The edge leaves the front: output the current point and, when it is not on the plane
        // already, where the edge crosses it.
        if (!emit(winding[current]))
            break;
        if (side[current] == 1 && !emit(Crossing(winding[current], distance[current], winding[next], plane)))
            break;
        // Skip the points behind; the last of them moves onto the plane where its edge comes back.
        RHXu32 last = next;
        RHXu32 back = (next + 1) % n;
        while (side[back] < 0)
        {
            last = back;
            back = (back + 1) % n;
        }
        winding[last] = Crossing(winding[last], distance[last], winding[back], plane);
        distance[last] = 0.0f;
        side[last] = 0;
        current = last;
    }
    GLLogError("MaxWindingPoints exceeded in scenegraph.  Fatal error.");
    count = 0;
}

} // namespace QLUtil
