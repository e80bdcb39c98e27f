// The portable math routines, the installed routine table and the choice of processor variants.
#include "Math/MathRoutineTable.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Math/Quaternion.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// The normalise routines rescale only when the squared length (the length, for the double forms)
// lies outside +-kNormalizeEpsilon; shorter vectors get a fixed result instead of a division.
constexpr RHXf32 kNormalizeEpsilon = 1e-5f;
constexpr RHXf64 kNormalizeEpsilonD = 1e-5;

RHXi32 MulDivSigned(RHXi32 a, RHXi32 b, RHXi32 c)
{
    // The 64-bit product cannot overflow; a zero divisor or a quotient that leaves 32 bits has no
    // meaning, and gives 0 and the truncated quotient rather than a trap.
    if (c == 0)
        return 0;
    return RHXi32(RHXu32(RHXu64((RHXi64(a) * b) / c)));
}

RHXu32 MulDivUnsigned(RHXu32 a, RHXu32 b, RHXu32 c)
{
    if (c == 0)
        return 0;
    return RHXu32((RHXu64(a) * b) / c);
}

RHXf32 CatmullRom(RHXf32 t, RHXf32 p0, RHXf32 p1, RHXf32 p2, RHXf32 p3)
{
    return 0.5f *
           ((((3.0f * p1 - 3.0f * p2 + p3 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3)) * t + (p2 - p0)) * t +
            2.0f * p1);
}

void Point2FNormalize(CPoint2F* p)
{
    const RHXf32 s = p->x * p->x + p->y * p->y;
    if (s > kNormalizeEpsilon || s < -kNormalizeEpsilon)
    {
        const RHXf32 f = 1.0f / std::sqrt(s);
        p->x *= f;
        p->y *= f;
    }
    else
        p->Set(1.0f, 1.0f);
}

void Point2FNormalizeTo(CPoint2F* p, RHXf32 length)
{
    const RHXf32 s = p->x * p->x + p->y * p->y;
    if (s > kNormalizeEpsilon || s < -kNormalizeEpsilon)
    {
        const RHXf32 f = length / std::sqrt(s);
        p->x *= f;
        p->y *= f;
    }
    else
        p->Set(1.0f, 1.0f);
}

void Point2DNormalize(CPoint2D* p)
{
    const RHXf64 len = std::sqrt(p->x * p->x + p->y * p->y);
    if (len > kNormalizeEpsilonD || len < -kNormalizeEpsilonD)
    {
        p->x /= len;
        p->y /= len;
    }
    else
        p->x = p->y = 1.0;
}

void Point2DNormalizeTo(CPoint2D* p, RHXf64 length)
{
    const RHXf64 len = std::sqrt(p->x * p->x + p->y * p->y);
    if (len > kNormalizeEpsilonD || len < -kNormalizeEpsilonD)
    {
        const RHXf64 f = length / len;
        p->x *= f;
        p->y *= f;
    }
    else
        p->x = p->y = 1.0;
}

void Point3FNormalize(CPoint3F* p)
{
    const RHXf32 s = p->x * p->x + p->y * p->y + p->z * p->z;
    if (s > kNormalizeEpsilon || s < -kNormalizeEpsilon)
        *p *= 1.0f / std::sqrt(s);
    else
        p->Set(0.0f, 0.0f, 1.0f);
}

void Point3FNormalizeTo(CPoint3F* p, RHXf32 length)
{
    const RHXf32 s = p->x * p->x + p->y * p->y + p->z * p->z;
    if (s > kNormalizeEpsilon || s < -kNormalizeEpsilon)
        *p *= length / std::sqrt(s);
    else
        p->Set(1.0f, 1.0f, 1.0f);
}

void Point3FLerp(const CPoint3F* a, const CPoint3F* b, RHXf32 t, CPoint3F* out)
{
    const RHXf32 u = 1.0f - t;
    out->Set(a->x * u + b->x * t, a->y * u + b->y * t, a->z * u + b->z * t);
}

void Point3DNormalize(CPoint3D* p)
{
    const RHXf64 len = std::sqrt(p->x * p->x + p->y * p->y + p->z * p->z);
    if (len > kNormalizeEpsilonD || len < -kNormalizeEpsilonD)
    {
        p->x /= len;
        p->y /= len;
        p->z /= len;
    }
    else
        p->x = p->y = p->z = 1.0;
}

void Point3DNormalizeTo(CPoint3D* p, RHXf64 length)
{
    const RHXf64 len = std::sqrt(p->x * p->x + p->y * p->y + p->z * p->z);
    if (len > kNormalizeEpsilonD || len < -kNormalizeEpsilonD)
    {
        const RHXf64 f = length / len;
        p->x *= f;
        p->y *= f;
        p->z *= f;
    }
    else
        p->x = p->y = p->z = 1.0;
}

void Point3DLerp(const CPoint3D* a, const CPoint3D* b, RHXf64 t, CPoint3D* out)
{
    const RHXf64 u = 1.0 - t;
    out->x = u * a->x + t * b->x;
    out->y = u * a->y + t * b->y;
    out->z = u * a->z + t * b->z;
}

// Points inside caller records may sit at any byte offset, so they are copied out, not cast.
CPoint3F PointAt(const void* first, RHXi64 offset)
{
    CPoint3F p;
    std::memcpy(&p, static_cast<const char*>(first) + offset, sizeof p);
    return p;
}

void Point3FDotArray(const CPoint3F* v, const void* first, RHXi32 count, RHXi32 stride, RHXf32* out)
{
    for (RHXi32 i = 0; i < count; ++i)
        out[i] = CPoint3F::Dot(*v, PointAt(first, RHXi64(stride) * i));
}

void Point3FDotIndexedArray(const CPoint3F* v, const void* first, RHXi32 count, RHXi32 stride, const RHXi32* index,
                            RHXf32* out)
{
    for (RHXi32 i = 0; i < count; ++i)
        out[i] = CPoint3F::Dot(*v, PointAt(first, RHXi64(stride) * index[i]));
}

void MatrixIdentity(CMatrixF* m)
{
    for (int i = 0; i < 16; ++i)
        m->m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void QuatToMatrix(RHXf32 x, RHXf32 y, RHXf32 z, RHXf32 w, CMatrixF* out)
{
    RHXf32* m = out->m;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + z * w);
    m[2] = 2.0f * (x * z - y * w);
    m[4] = 2.0f * (x * y - z * w);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + x * w);
    m[8] = 2.0f * (x * z + y * w);
    m[9] = 2.0f * (y * z - x * w);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[3] = m[7] = m[11] = m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void SetRows3(CMatrixF* out, RHXf32 a0, RHXf32 a1, RHXf32 a2, RHXf32 b0, RHXf32 b1, RHXf32 b2, RHXf32 c0, RHXf32 c1,
              RHXf32 c2)
{
    const RHXf32 values[16] = {a0, a1, a2, 0.0f, b0, b1, b2, 0.0f, c0, c1, c2, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    std::memcpy(out->m, values, sizeof values);
}

void EulerToMatrix(const CEulerF* e, CMatrixF* out)
{
    const bool hasX = e->x != 0.0f, hasY = e->y != 0.0f, hasZ = e->z != 0.0f;
    if (!hasX && !hasY && !hasZ)
    {
        MatrixIdentity(out);
        return;
    }
    const RHXf32 sx = std::sin(e->x), cx = std::cos(e->x);
    const RHXf32 sy = std::sin(e->y), cy = std::cos(e->y);
    const RHXf32 sz = std::sin(e->z), cz = std::cos(e->z);
    if (hasX && !hasY && !hasZ)
        SetRows3(out, 1.0f, 0.0f, 0.0f, 0.0f, cx, sx, 0.0f, -sx, cx);
    else if (!hasX && hasY && !hasZ)
        SetRows3(out, cy, 0.0f, -sy, 0.0f, 1.0f, 0.0f, sy, 0.0f, cy);
    else if (!hasX && !hasY && hasZ)
        SetRows3(out, cz, sz, 0.0f, -sz, cz, 0.0f, 0.0f, 0.0f, 1.0f);
    else
        SetRows3(out, cz * cy - sz * sy * sx, cz * sy * sx + sz * cy, -sy * cx, -sz * cx, cz * cx, sx,
                 sz * cy * sx + cz * sy, sz * sy - cz * cy * sx, cy * cx);
}

void EulerPositionToMatrix(const CEulerF* e, const CPoint3F* position, CMatrixF* out)
{
    EulerToMatrix(e, out);
    out->m[3] = position->x;
    out->m[7] = position->y;
    out->m[11] = position->z;
}

RHXf32 MatrixDeterminant(const CMatrixF* mat)
{
    const RHXf32* m = mat->m;
    return m[0] * (m[5] * m[10] - m[6] * m[9]) + m[4] * (m[2] * m[9] - m[1] * m[10]) +
           m[8] * (m[1] * m[6] - m[2] * m[5]);
}

void MatrixInverse(CMatrixF* mat)
{
    RHXf32* m = mat->m;
    // A singular 3x3 is not tested: its division gives infinities, never a trap.
    const RHXf32 inv = 1.0f / MatrixDeterminant(mat);
    RHXf32 r[9];
    r[0] = (m[5] * m[10] - m[6] * m[9]) * inv;
    r[1] = (m[2] * m[9] - m[1] * m[10]) * inv;
    r[2] = (m[1] * m[6] - m[2] * m[5]) * inv;
    r[3] = (m[6] * m[8] - m[4] * m[10]) * inv;
    r[4] = (m[0] * m[10] - m[2] * m[8]) * inv;
    r[5] = (m[2] * m[4] - m[0] * m[6]) * inv;
    r[6] = (m[4] * m[9] - m[5] * m[8]) * inv;
    r[7] = (m[1] * m[8] - m[0] * m[9]) * inv;
    r[8] = (m[0] * m[5] - m[1] * m[4]) * inv;
    const RHXf32 tx = m[3], ty = m[7], tz = m[11];
    for (int row = 0; row < 3; ++row)
    {
        m[4 * row + 0] = r[3 * row + 0];
        m[4 * row + 1] = r[3 * row + 1];
        m[4 * row + 2] = r[3 * row + 2];
        m[4 * row + 3] = -(r[3 * row + 0] * tx + r[3 * row + 1] * ty + r[3 * row + 2] * tz);
    }
}

void MatrixAffineInverse(CMatrixF* mat)
{
    RHXf32* m = mat->m;
    const RHXf32 tx = m[3], ty = m[7], tz = m[11];
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[6], m[9]);
    m[3] = -(m[0] * tx + m[1] * ty + m[2] * tz);
    m[7] = -(m[4] * tx + m[5] * ty + m[6] * tz);
    m[11] = -(m[8] * tx + m[9] * ty + m[10] * tz);
}

void MatrixTranspose(CMatrixF* mat)
{
    RHXf32* m = mat->m;
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[3], m[12]);
    std::swap(m[6], m[9]);
    std::swap(m[7], m[13]);
    std::swap(m[11], m[14]);
}

void MatrixScale(CMatrixF* mat, const CPoint3F* s)
{
    RHXf32* m = mat->m;
    for (int row = 0; row < 4; ++row)
    {
        m[4 * row + 0] *= s->x;
        m[4 * row + 1] *= s->y;
        m[4 * row + 2] *= s->z;
    }
}

void MatrixNormalize(CMatrixF* m)
{
    CPoint3F col0 = m->GetColumn(0);
    CPoint3F col1 = m->GetColumn(1);
    CPoint3F col2 = CPoint3F::Cross(col0, col1);
    col1 = CPoint3F::Cross(col2, col0);
    Point3FNormalize(&col0);
    Point3FNormalize(&col1);
    Point3FNormalize(&col2);
    m->SetColumn(0, col0);
    m->SetColumn(1, col1);
    m->SetColumn(2, col2);
}

void MatrixMulPoint4(const CMatrixF* mat, const CPoint4F* v, CPoint4F* out)
{
    const RHXf32* m = mat->m;
    out->Set(m[0] * v->x + m[1] * v->y + m[2] * v->z + m[3] * v->w,
             m[4] * v->x + m[5] * v->y + m[6] * v->z + m[7] * v->w,
             m[8] * v->x + m[9] * v->y + m[10] * v->z + m[11] * v->w,
             m[12] * v->x + m[13] * v->y + m[14] * v->z + m[15] * v->w);
}

// The plane under the transform M x diag(scale): the normal goes through the inverse transpose of a
// rigid M with the inverse scale, the point -d.n through the scale and M.
void MatrixTransformPlane(const CMatrixF* m, const CPoint3F* scale, const CPlaneF* plane, CPlaneF* out)
{
    CMatrixF n = *m;
    const CPoint3F t = m->GetColumn(3);
    n.m[3] = n.m[7] = n.m[11] = 0.0f;
    n.m[12] = -(m->m[0] * t.x + m->m[4] * t.y + m->m[8] * t.z);
    n.m[13] = -(m->m[1] * t.x + m->m[5] * t.y + m->m[9] * t.z);
    n.m[14] = -(m->m[2] * t.x + m->m[6] * t.y + m->m[10] * t.z);
    n.m[15] = 1.0f;
    const CPoint3F invScale{1.0f / scale->x, 1.0f / scale->y, 1.0f / scale->z};
    MatrixScale(&n, &invScale);

    CPoint3F normal = n.MulV(plane->Normal());
    Point3FNormalize(&normal);
    Point3FNormalize(&normal);

    CPoint3F p = plane->Normal() * -plane->d;
    p.Set(p.x * scale->x, p.y * scale->y, p.z * scale->z);
    p = m->MulP(p);

    out->x = normal.x;
    out->y = normal.y;
    out->z = normal.z;
    out->d = -CPoint3F::Dot(normal, p);
}

void MatrixTransformBox(const CMatrixF* mat, CPoint3F* min, CPoint3F* max)
{
    const RHXf32 oldMin[3] = {min->x, min->y, min->z};
    const RHXf32 oldMax[3] = {max->x, max->y, max->z};
    RHXf32 newMin[3] = {mat->m[3], mat->m[7], mat->m[11]};
    RHXf32 newMax[3] = {mat->m[3], mat->m[7], mat->m[11]};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const RHXf32 p = (*mat)(i, j) * oldMin[j];
            const RHXf32 q = (*mat)(i, j) * oldMax[j];
            newMin[i] += p < q ? p : q;
            newMax[i] += p < q ? q : p;
        }
    min->Set(newMin[0], newMin[1], newMin[2]);
    max->Set(newMax[0], newMax[1], newMax[2]);
}

constexpr MathRoutineSet kPortableRoutines = {
    MulDivSigned,
    MulDivUnsigned,
    CatmullRom,
    Point2FNormalize,
    Point2FNormalizeTo,
    Point2DNormalize,
    Point2DNormalizeTo,
    Point3FNormalize,
    Point3FNormalizeTo,
    Point3FLerp,
    Point3DNormalize,
    Point3DNormalizeTo,
    Point3DLerp,
    Point3FDotArray,
    Point3FDotIndexedArray,
    QuatToMatrix,
    EulerToMatrix,
    EulerPositionToMatrix,
    MatrixIdentity,
    MatrixInverse,
    MatrixAffineInverse,
    MatrixTranspose,
    MatrixScale,
    MatrixNormalize,
    MatrixDeterminant,
    MathVariants::MatrixMultiplyPortable,
    MatrixMulPoint4,
    MatrixTransformPlane,
    MatrixTransformBox,
};
} // namespace

MathRoutineSet MathRoutineTable = kPortableRoutines;

void MathVariants::MatrixMultiplyPortable(const CMatrixF* a, const CMatrixF* b, CMatrixF* out)
{
    const RHXf32* x = a->m;
    const RHXf32* y = b->m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out->m[4 * r + c] =
                x[4 * r] * y[c] + x[4 * r + 1] * y[4 + c] + x[4 * r + 2] * y[8 + c] + x[4 * r + 3] * y[12 + c];
}

namespace
{
#if defined(__x86_64__)
// SSE and SSE2 are part of the 64-bit x86 architecture: every processor that runs this build has
// them, whatever the processor record says (its detection reads the SSE bit for one vendor only).
constexpr RHXu32 kArchitectureFeatures = ProcessorSSE;
#else
constexpr RHXu32 kArchitectureFeatures = 0;
#endif
} // namespace

void InitMathLibrary(RHXu32 requested, RHXu32 detectedFeatures)
{
    const RHXu32 available = detectedFeatures | kArchitectureFeatures;
    const RHXu32 flags = requested != 0 ? (requested & available) : available;
    MathRoutineTable = kPortableRoutines;
    // A processor with MMX and 3DNow! would take the 3DNow! multiply here; that instruction set
    // does not exist in 64-bit builds, so those processors keep the portable one.
    if (flags & ProcessorSSE)
        MathRoutineTable.MatrixMultiply = MathVariants::MatrixMultiplySSE;
    // A blank line after the choice, as plain console printing (which the console discards).
    Con::printf(" ");
}
