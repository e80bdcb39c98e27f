// CSGPlane: the polygon clipper of the interior portal walks.
#pragma once

#include "Common/Types.h"
#include "Math/Plane.h"
#include "Math/Point.h"

namespace CSGPlane
{
// A point counts as in front at this distance or more, behind at minus this or less.
constexpr RHXf32 kSideTolerance = 0.005f;

// Keeps the part of the winding in front of (or on) the plane, in place, starting at the first
// front point; count 0 when no point is in front. capacity is the room of the winding buffer: a
// result that would not fit (only a winding that is not convex can grow by more than one point)
// leaves count 0 and returns false. A point behind the plane where the walk expects none (the
// clipper's own fault) asserts in debug builds; in release the winding is dropped (count 0,
// false) with one console error. NaN coordinates count as on the plane.
bool clipWindingToPlaneFront(const CPlaneF& plane, CPoint3F* winding, RHXu32& count, RHXu32 capacity);
} // namespace CSGPlane
