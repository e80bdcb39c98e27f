// Quaternion arithmetic, interpolation and the conversions between rotation forms.
#include "Math/Quaternion.h"

#include <algorithm>
#include <cmath>

void CQuaternionF::Normalize()
{
    const RHXf32 len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0.0f)
    {
        SetIdentity();
        return;
    }
    const RHXf32 inv = 1.0f / len;
    x *= inv;
    y *= inv;
    z *= inv;
    w *= inv;
}

void CQuaternionF::ToMatrix(CMatrixF* out) const
{
    if (x * x + y * y + z * z < kIdentityEpsilon)
        MathRoutineTable.MatrixIdentity(out);
    else
        MathRoutineTable.QuatToMatrix(x, y, z, w, out);
}

void CQuaternionF::SetFromMatrix(const CMatrixF& m)
{
    const RHXf32 tr = m(0, 0) + m(1, 1) + m(2, 2);
    if (tr > 0.0f)
    {
        const RHXf32 s = std::sqrt(tr + 1.0f);
        w = s * 0.5f;
        const RHXf32 f = 0.5f / s;
        x = (m(1, 2) - m(2, 1)) * f;
        y = (m(2, 0) - m(0, 2)) * f;
        z = (m(0, 1) - m(1, 0)) * f;
        return;
    }
    int i = 0;
    if (m(1, 1) > m(0, 0))
        i = 1;
    if (m(2, 2) > m(i, i))
        i = 2;
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const RHXf32 s = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
    const RHXf32 f = 0.5f / s;
    RHXf32 q[3];
    q[i] = s * 0.5f;
    q[j] = (m(i, j) + m(j, i)) * f;
    q[k] = (m(i, k) + m(k, i)) * f;
    x = q[0];
    y = q[1];
    z = q[2];
    w = (m(j, k) - m(k, j)) * f;
}

void CQuaternionF::Mul(const CQuaternionF& a, const CQuaternionF& b)
{
    // Through temporaries, so this may be a or b.
    const RHXf32 nw = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
    const RHXf32 nx = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
    const RHXf32 ny = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
    const RHXf32 nz = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
    Set(nx, ny, nz, nw);
}

void CQuaternionF::Slerp(const CQuaternionF& q0, const CQuaternionF& q1, RHXf32 t)
{
    RHXf32 c = q0.Dot(q1);
    RHXf32 sign = 1.0f;
    if (c < 0.0f)
    {
        c = -c;
        sign = -1.0f;
    }
    RHXf32 k0, k1;
    if (1.0f - c > kSlerpEpsilon)
    {
        const RHXf32 theta = std::acos(c);
        const RHXf32 sinTheta = std::sin(theta);
        k0 = std::sin((1.0f - t) * theta) / sinTheta;
        k1 = std::sin(t * theta) / sinTheta;
    }
    else
    {
        k0 = 1.0f - t;
        k1 = t;
    }
    k1 *= sign;
    Set(k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w);
}

void CQuaternionF::Extrapolate(const CQuaternionF& q0, const CQuaternionF& q1, RHXf32 t)
{
    RHXf32 c = q0.Dot(q1);
    RHXf32 sign = 1.0f;
    if (c < 0.0f)
    {
        c = -c;
        sign = -1.0f;
    }
    RHXf32 k0, k1;
    if (1.0f - c > kSlerpEpsilon)
    {
        const RHXf32 theta = std::acos(c);
        const RHXf32 sinTheta = std::sin(theta);
        k1 = std::sin(theta / t) / sinTheta;
        k0 = -std::sin((1.0f - t) * theta / t) / sinTheta;
    }
    else
    {
        k1 = 1.0f / t;
        k0 = -(1.0f - t) / t;
    }
    k1 *= sign;
    Set(k0 * q0.x + k1 * q1.x, k0 * q0.y + k1 * q1.y, k0 * q0.z + k1 * q1.z, k0 * q0.w + k1 * q1.w);
}

void CAxisAngleF::ToQuaternion(CQuaternionF* out) const
{
    const RHXf32 s = std::sin(angle * 0.5f);
    out->Set(x * s, y * s, z * s, std::cos(angle * 0.5f));
}

void CAxisAngleF::ToMatrix(CMatrixF* out) const
{
    CQuaternionF q;
    ToQuaternion(&q);
    q.ToMatrix(out);
}

void CAxisAngleF::SetFromMatrix(const CMatrixF& m)
{
    CQuaternionF q;
    q.SetFromMatrix(m);
    // Rounding can carry w a hair past 1, where acos and the square root have no value.
    const RHXf32 w = std::clamp(q.w, -1.0f, 1.0f);
    angle = 2.0f * std::acos(w);
    const RHXf32 s = std::sqrt(1.0f - w * w);
    if (s == 0.0f)
    {
        x = 1.0f;
        y = 0.0f;
        z = 0.0f;
        return;
    }
    x = q.x / s;
    y = q.y / s;
    z = q.z / s;
}
