// Geometry queries built on the math value types.
#include "Math/Geometry.h"

#include <algorithm>
#include <cmath>

#include "Math/Quaternion.h"
#include "Math/RandomGen.h"

namespace
{
// The float yaw wraps into [0, 2pi) with this constant.
constexpr RHXf32 kTwoPi = 6.2831855f;
// Degrees to radians: the float value of pi / 180, held as a double.
constexpr RHXf64 kDegToRad = 0.017453293005625408;
// The cone generator's fixed seed.
constexpr RHXi32 kConeSeed = RHXi32(0xDEADBEEFu);

CRandomGenLC& ConeGenerator()
{
    static CRandomGenLC gen(kConeSeed);
    return gen;
}

RHXf64 DotD(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
CPoint3D SubD(const CPoint3D& a, const CPoint3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
} // namespace

bool SegmentTriangleIntersect(const CPoint3F& start, const CPoint3F& delta, const CPoint3F& c0, const CPoint3F& c1,
                              const CPoint3F& c2, RHXf32* t, CPoint2F* uv)
{
    const CPoint3F e1 = c1 - c0, e2 = c2 - c0;
    const CPoint3F P = CPoint3F::Cross(delta, e2);
    const RHXf32 det = CPoint3F::Dot(P, e1);
    if (det >= -kSegmentTriangleEpsilon && det <= kSegmentTriangleEpsilon)
        return false;
    const CPoint3F T = start - c0;
    const CPoint3F Q = CPoint3F::Cross(T, e1);
    const RHXf32 U = CPoint3F::Dot(T, P);
    const RHXf32 V = CPoint3F::Dot(Q, delta);
    if (det > 0.0f)
    {
        if (U < 0.0f || U > det || V < 0.0f || U + V > det)
            return false;
    }
    else if (U > 0.0f || U < det || V > 0.0f || U + V < det)
        return false;
    const RHXf32 hit = CPoint3F::Dot(Q, e2) / det;
    if (hit < 0.0f || hit > 1.0f)
        return false;
    *t = hit;
    uv->Set(U / det, V / det);
    return true;
}

bool SegmentTriangleTestD(const CPoint3D& start, const CPoint3D& delta, const CPoint3D& c0, const CPoint3D& c1,
                          const CPoint3D& c2)
{
    constexpr RHXf64 eps = kSegmentTriangleEpsilon;
    const CPoint3D e1 = SubD(c1, c0), e2 = SubD(c2, c0);
    const CPoint3D P = CPoint3D::Cross(delta, e2);
    const RHXf64 det = DotD(P, e1);
    if (det >= -eps && det <= eps)
        return false;
    const CPoint3D T = SubD(start, c0);
    const CPoint3D Q = CPoint3D::Cross(T, e1);
    const RHXf64 U = DotD(T, P);
    const RHXf64 V = DotD(Q, delta);
    if (det > 0.0)
    {
        if (U < 0.0 || U > det || V < 0.0 || U + V > det)
            return false;
    }
    else if (U > 0.0 || U < det || V > 0.0 || U + V < det)
        return false;
    const RHXf64 hit = DotD(Q, e2) / det;
    return hit >= 0.0 && hit <= 1.0;
}

void VectorToYawPitch(const CPoint3F& d, RHXf32* yaw, RHXf32* pitch)
{
    RHXf32 y = std::atan2(d.x, d.y);
    if (y < 0.0f)
        y += kTwoPi;
    *yaw = y;
    const RHXf32 p = std::atan2(std::fabs(d.z), std::max(std::fabs(d.x), std::fabs(d.y)));
    *pitch = d.z < 0.0f ? -p : p;
}

void YawPitchToVector(CPoint3F* direction, RHXf32 yaw, RHXf32 pitch)
{
    CEulerF e;
    CMatrixF pitchMatrix, yawMatrix;
    e.Set(-pitch, 0.0f, 0.0f);
    e.ToMatrix(&pitchMatrix);
    e.Set(0.0f, 0.0f, yaw);
    e.ToMatrix(&yawMatrix);
    *direction = yawMatrix.MulV(pitchMatrix.GetColumn(1));
}

void MatrixFromDirection(CMatrixF* out, const CPoint3F& f)
{
    CPoint3F r{f.y, -f.x, 0.0f}; // f x (0, 0, 1)
    if (r.Len() == 0.0f)
        r.Set(0.0f, -1.0f, 0.0f);
    r.Normalize();
    const CPoint3F u = CPoint3F::Cross(r, f);
    MathRoutineTable.MatrixIdentity(out);
    out->SetColumn(0, r);
    out->SetColumn(1, f);
    out->SetColumn(2, u);
}

void RandomConeDirection(CPoint3F* out, const CPoint3F& direction, RHXf32 tiltMin, RHXf32 tiltMax, RHXf32 spinMin,
                         RHXf32 spinMax)
{
    CMatrixF frame;
    MatrixFromDirection(&frame, direction);
    const CPoint3F tiltAxis = frame.GetColumn(0);

    CRandomGenLC& gen = ConeGenerator();
    const RHXf32 tilt = tiltMin + gen.RandF() * (tiltMax - tiltMin);
    const RHXf32 spin = spinMin + gen.RandF() * (spinMax - spinMin);

    CAxisAngleF rotation;
    CMatrixF m;
    rotation.Set(tiltAxis, RHXf32(tilt * kDegToRad));
    rotation.ToMatrix(&m);
    const CPoint3F tilted = m.MulV(direction);
    rotation.Set(direction, RHXf32(spin * kDegToRad));
    rotation.ToMatrix(&m);
    *out = m.MulV(tilted);
}

void TransformBoxScaled(const CBox3F& box, const CMatrixF& matrix, RHXf32 sx, RHXf32 sy, RHXf32 sz, CBox3F* out)
{
    const auto transformed = [&](RHXf32 x, RHXf32 y, RHXf32 z) { return matrix.MulP({x * sx, y * sy, z * sz}); };
    const CPoint3F c = box.Centre();
    const CPoint3F start = transformed(c.x, c.y, c.z);
    out->min = start;
    out->max = start;
    for (int corner = 0; corner < 8; ++corner)
    {
        const CPoint3F p = transformed(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                       corner & 4 ? box.max.z : box.min.z);
        out->min.Set(std::min(out->min.x, p.x), std::min(out->min.y, p.y), std::min(out->min.z, p.z));
        out->max.Set(std::max(out->max.x, p.x), std::max(out->max.y, p.y), std::max(out->max.z, p.z));
    }
}

void GetIdentityTransform(CScaledTransform* out)
{
    static bool built = false;
    static CScaledTransform identity;
    if (!built)
    {
        CMatrixF m;
        MathRoutineTable.MatrixIdentity(&m);
        identity.Set(m, {1.0f, 1.0f, 1.0f});
        built = true;
    }
    *out = identity;
}
