// Points and vectors of two, three and four components: the plain value types of the world.
#pragma once

#include <cmath>

#include "Common/Types.h"
#include "Math/MathRoutineTable.h"

// Like every math value type these have no initialising constructor: a default-constructed value
// holds whatever its storage held; code that needs zero says so (SetZero, Set).

struct CPoint2I
{
    RHXi32 x, y;

    void Set(RHXi32 nx, RHXi32 ny)
    {
        x = nx;
        y = ny;
    }
};

struct CPoint2F
{
    RHXf32 x, y;

    void Set(RHXf32 nx, RHXf32 ny)
    {
        x = nx;
        y = ny;
    }
    CPoint2F operator+(const CPoint2F& o) const { return {x + o.x, y + o.y}; }
    CPoint2F operator-(const CPoint2F& o) const { return {x - o.x, y - o.y}; }
    CPoint2F operator*(RHXf32 s) const { return {x * s, y * s}; }
    // Loose comparison: each component within 0.1.
    bool Equal(const CPoint2F& o) const { return std::fabs(x - o.x) < 0.1f && std::fabs(y - o.y) < 0.1f; }
    // Unit vector through the routine table; a near-zero vector becomes (1, 1).
    void Normalize() { MathRoutineTable.Point2FNormalize(this); }
};
inline CPoint2F operator*(RHXf32 s, const CPoint2F& p)
{
    return p * s;
}

struct CPoint2D
{
    RHXf64 x, y;

    CPoint2D operator*(RHXf64 s) const { return {x * s, y * s}; }
};

struct CPoint3F
{
    // Tolerance of Len and the inline Normalize: each squared component, and the length.
    static constexpr RHXf32 kLenTolerance = 0.0001f;
    // Component tolerance of Equal.
    static constexpr RHXf32 kEqualTolerance = 0.0001f;

    RHXf32 x, y, z;

    void Set(RHXf32 nx, RHXf32 ny, RHXf32 nz)
    {
        x = nx;
        y = ny;
        z = nz;
    }
    void SetZero() { x = y = z = 0.0f; }

    CPoint3F operator+(const CPoint3F& o) const { return {x + o.x, y + o.y, z + o.z}; }
    CPoint3F operator-(const CPoint3F& o) const { return {x - o.x, y - o.y, z - o.z}; }
    CPoint3F operator*(RHXf32 s) const { return {x * s, y * s, z * s}; }
    CPoint3F operator-() const { return {-x, -y, -z}; }
    CPoint3F& operator+=(const CPoint3F& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    CPoint3F& operator-=(const CPoint3F& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    CPoint3F& operator*=(RHXf32 s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    static CPoint3F Cross(const CPoint3F& a, const CPoint3F& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static RHXf32 Dot(const CPoint3F& a, const CPoint3F& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

    // The exact length, no tolerance.
    RHXf32 Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    RHXf32 LenSquared() const { return x * x + y * y + z * z; }
    // The length, or 0 when every squared component is at most 0.0001 (so short vectors count as
    // zero even when their true length is above the tolerance).
    RHXf32 Len() const
    {
        if (x * x <= kLenTolerance && y * y <= kLenTolerance && z * z <= kLenTolerance)
            return 0.0f;
        return std::sqrt(x * x + y * y + z * z);
    }
    // Divides by Len when that exceeds 0.0001; shorter vectors stay as they are.
    void Normalize()
    {
        const RHXf32 len = Len();
        if (len > kLenTolerance)
            *this *= 1.0f / len;
    }
    // Unit vector through the routine table; a near-zero vector becomes (0, 0, 1).
    void NormalizeUnit() { MathRoutineTable.Point3FNormalize(this); }
    // Each component within 0.0001.
    bool Equal(const CPoint3F& o) const
    {
        return std::fabs(x - o.x) < kEqualTolerance && std::fabs(y - o.y) < kEqualTolerance &&
               std::fabs(z - o.z) < kEqualTolerance;
    }
};
inline CPoint3F operator*(RHXf32 s, const CPoint3F& p)
{
    return p * s;
}

struct CPoint3D
{
    RHXf64 x, y, z;

    CPoint3D operator*(RHXf64 s) const { return {x * s, y * s, z * s}; }
    static CPoint3D Cross(const CPoint3D& a, const CPoint3D& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

struct CPoint4F
{
    RHXf32 x, y, z, w;

    void Set(RHXf32 nx, RHXf32 ny, RHXf32 nz, RHXf32 nw)
    {
        x = nx;
        y = ny;
        z = nz;
        w = nw;
    }
    CPoint4F& operator-=(const CPoint4F& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    // Multiplies by 1/s, as the engine does.
    CPoint4F& operator/=(RHXf32 s)
    {
        const RHXf32 inv = 1.0f / s;
        x *= inv;
        y *= inv;
        z *= inv;
        w *= inv;
        return *this;
    }
};
