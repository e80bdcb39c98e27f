// View frustum helpers: culling planes of the camera, clipping windings to planes, portal frustums.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Math/Rect.h"

// The largest winding the clipper handles; one plane adds at most one point to a convex winding.
constexpr RHXu32 kMaxWindingPoints = 128;
// The largest portal polygon of the interiors.
constexpr RHXu32 kMaxPortalPoints = 32;
// A point this close to a plane counts as on it.
constexpr RHXf32 kPlaneSideTolerance = 0.005f;

// Left, right, bottom and top of a frustum, measured at the near distance (world frame: y forward).
struct FrustumExtents
{
    RHXf64 left, right, bottom, top;
};

// A portal polygon as the interiors keep it.
struct PortalPolygon
{
    CPoint3F points[kMaxPortalPoints];
    RHXu32 count;
};

namespace ViewFrustum
{

// The five culling planes in world space, each with the inside of the frustum in front.
void computePlanes(RHXf64 left, RHXf64 right, RHXf64 bottom, RHXf64 top, RHXf64 nearDist, RHXf64 farDist,
                   const CMatrixF& cameraToWorld, const CPoint3F& cameraPosition, CPlaneF& farPlane, CPlaneF& leftPlane,
                   CPlaneF& rightPlane, CPlaneF& topPlane, CPlaneF& bottomPlane);

// 1 in front, -1 behind, 0 on the plane (within kPlaneSideTolerance).
RHXi32 planeSide(const CPlaneF& plane, const CPoint3F& point);

// Narrows the frustum to what the visible portal polygons cover and returns the matching pixel
// rectangle of the viewport; false when no polygon is visible. Needs a current GL context (the
// projection is built through the drawing layer). With flip set the planes face outward.
bool computePortalFrustum(const FrustumExtents& extents, RHXf64 nearDist, RHXf64 farDist, const CRectI& viewport,
                          const PortalPolygon* polygons, RHXu32 polygonCount, const CMatrixF& worldToCamera,
                          FrustumExtents& outExtents, CRectI& outViewport, bool flip);

// Clips a copy of the polygon by the portal planes the last computePortalFrustum built; when
// anything is left, widens the bounds (normalised device x and y, clamped to -1..1).
bool clipPortalToBounds(const PortalPolygon& polygon, RHXf64& minX, RHXf64& maxX, RHXf64& minY, RHXf64& maxY);

// Turns new extents into whole pixels of the viewport and widens them to those pixels.
void snapToViewport(const FrustumExtents& oldExtents, const CRectI& viewport, FrustumExtents& newExtents,
                    CRectI& outRect);

} // namespace ViewFrustum

namespace QLUtil
{

// Keeps the part of a convex winding in front of (or on) the plane, in place. A winding wholly
// behind, with fewer than one point in front, with a point that is not a number or with more than
// kMaxWindingPoints points becomes empty (count 0).
void EGClipToPlane(CPoint3F* winding, RHXu32& count, const CPlaneF& plane);

} // namespace QLUtil
