// Geometry queries: segment against triangle, yaw and pitch, frames from a direction, random cone
// directions, scaled box and plane transforms, and the identity transform record.
#pragma once

#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Math/ScaledTransform.h"

// |det| at or below this: the segment runs parallel to the triangle's plane and misses.
constexpr RHXf32 kSegmentTriangleEpsilon = 1e-5f;

// Two-sided test of the segment start .. start + delta against the triangle c0, c1, c2. On a hit t
// is the fraction along the segment (0 to 1 inclusive) and uv the barycentric weights of c1 and c2.
// A miss leaves the outputs unspecified.
bool SegmentTriangleIntersect(const CPoint3F& start, const CPoint3F& delta, const CPoint3F& c0, const CPoint3F& c1,
                              const CPoint3F& c2, RHXf32* t, CPoint2F* uv);
// The same verdict in doubles.
bool SegmentTriangleTestD(const CPoint3D& start, const CPoint3D& delta, const CPoint3D& c0, const CPoint3D& c1,
                          const CPoint3D& c2);

// Yaw from +y towards +x in [0, 2pi); pitch the elevation, measured against the larger of |x|
// and |y| rather than the true horizontal length.
void VectorToYawPitch(const CPoint3F& direction, RHXf32* yaw, RHXf32* pitch);
// (sin yaw . cos pitch, cos yaw . cos pitch, sin pitch).
void YawPitchToVector(CPoint3F* direction, RHXf32 yaw, RHXf32 pitch);
// A frame with the direction (not re-normalised) as its y axis, x = direction x up and z = x x y;
// a vertical direction takes x = (0, -1, 0). No translation.
void MatrixFromDirection(CMatrixF* out, const CPoint3F& direction);
// The direction tilted by a random angle in [tiltMin, tiltMax] and turned about itself by one in
// [spinMin, spinMax] (degrees), drawn from the math library's own generator.
void RandomConeDirection(CPoint3F* out, const CPoint3F& direction, RHXf32 tiltMin, RHXf32 tiltMax, RHXf32 spinMin,
                         RHXf32 spinMax);
// The axis-aligned box around the box scaled by (sx, sy, sz) and then transformed by matrix.
void TransformBoxScaled(const CBox3F& box, const CMatrixF& matrix, RHXf32 sx, RHXf32 sy, RHXf32 sz, CBox3F* out);
// The plane under matrix x diag(scale), through the routine table.
inline void TransformPlane(const CMatrixF& matrix, const CPoint3F& scale, const CPlaneF& plane, CPlaneF* out)
{
    MathRoutineTable.MatrixTransformPlane(&matrix, &scale, &plane, out);
}
// Copies the identity record: identity matrix, unit scale and their inverse transpose.
void GetIdentityTransform(CScaledTransform* out);
