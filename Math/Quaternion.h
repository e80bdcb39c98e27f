// Rotations: quaternions, axis-angle pairs and Euler angles, converted to matrices through the
// routine table.
#pragma once

#include "Math/Matrix.h"
#include "Math/Point.h"

// Rotation angles in radians about the x, y and z axes.
struct CEulerF
{
    RHXf32 x, y, z;

    void Set(RHXf32 nx, RHXf32 ny, RHXf32 nz)
    {
        x = nx;
        y = ny;
        z = nz;
    }
    void ToMatrix(CMatrixF* out) const { MathRoutineTable.EulerToMatrix(this, out); }
};

// w is the scalar part; the identity is (0, 0, 0, 1). The matrix of q is the transpose of the usual
// column-vector rotation of q, so the matrix of a x b is matrix(b) x matrix(a).
struct CQuaternionF
{
    // Below this squared vector part a quaternion converts to the identity matrix.
    static constexpr RHXf32 kIdentityEpsilon = 1e-19f;
    // When 1 - cos(angle) is at most this, Slerp and Extrapolate interpolate linearly.
    static constexpr RHXf32 kSlerpEpsilon = 1e-5f;

    RHXf32 x, y, z, w;

    void Set(RHXf32 nx, RHXf32 ny, RHXf32 nz, RHXf32 nw)
    {
        x = nx;
        y = ny;
        z = nz;
        w = nw;
    }
    void SetIdentity() { Set(0.0f, 0.0f, 0.0f, 1.0f); }
    RHXf32 Dot(const CQuaternionF& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    // Divides by the length; a length of exactly 0 gives the identity.
    void Normalize();
    // The rotation matrix (not normalised first); a near-zero vector part gives the identity.
    void ToMatrix(CMatrixF* out) const;
    // The exact inverse of ToMatrix for rotation matrices (trace method).
    void SetFromMatrix(const CMatrixF& m);
    // this = a (x) b, the Hamilton product.
    void Mul(const CQuaternionF& a, const CQuaternionF& b);
    // Spherical interpolation along the shorter arc; the result is not re-normalised.
    void Slerp(const CQuaternionF& q0, const CQuaternionF& q1, RHXf32 t);
    // The r for which Slerp(q0, r, t) gives q1; t must not be 0.
    void Extrapolate(const CQuaternionF& q0, const CQuaternionF& q1, RHXf32 t);
};

// Axis and angle in radians.
struct CAxisAngleF
{
    RHXf32 x, y, z; // axis
    RHXf32 angle;

    void Set(const CPoint3F& axis, RHXf32 a)
    {
        x = axis.x;
        y = axis.y;
        z = axis.z;
        angle = a;
    }
    // (axis . sin(angle / 2), cos(angle / 2)).
    void ToQuaternion(CQuaternionF* out) const;
    // Through the quaternion; a near-zero axis gives the identity.
    void ToMatrix(CMatrixF* out) const;
    // Matrix to quaternion to axis and angle; a rotation of 0 gives the axis (1, 0, 0).
    void SetFromMatrix(const CMatrixF& m);
};
