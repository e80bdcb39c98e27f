// Segment-box and separating-axis box tests.
#include "Math/Box.h"

#include <cmath>

namespace
{
RHXf32 Component(const CPoint3F& p, int i)
{
    return i == 0 ? p.x : (i == 1 ? p.y : p.z);
}

CPoint3F UnitAxis(int i, RHXf32 sign)
{
    CPoint3F n{0.0f, 0.0f, 0.0f};
    (i == 0 ? n.x : (i == 1 ? n.y : n.z)) = sign;
    return n;
}

// The 15 separating-axis tests of box A (unit axes as the frame) against box B, given R[i][j] =
// A axis i . B axis j, the centre offset t in A's frame and the half extents a and b. Tests run in
// the engine's order: A's axes, B's axes, then the nine cross products A_i x B_j. Separation
// needs a strict excess, so touching boxes overlap.
bool SeparatingAxisOverlap(const RHXf32 R[3][3], const RHXf32 t[3], const RHXf32 a[3], const RHXf32 b[3])
{
    RHXf32 absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            absR[i][j] = std::fabs(R[i][j]);

    for (int i = 0; i < 3; ++i)
    {
        const RHXf32 rb = absR[i][0] * b[0] + absR[i][1] * b[1] + absR[i][2] * b[2];
        if (std::fabs(t[i]) > a[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j)
    {
        const RHXf32 ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const RHXf32 dist = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(dist) > ra + b[j])
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j)
        {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const RHXf32 ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const RHXf32 rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const RHXf32 dist = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(dist) > ra + rb)
                return false;
        }
    }
    return true;
}
} // namespace

bool CBox3F::CollideLine(const CPoint3F& start, const CPoint3F& end, RHXf32* t, CPoint3F* normal) const
{
    RHXf32 tEnter = 0.0f, tExit = 1.0f;
    bool entered = false;
    CPoint3F enterNormal{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
    {
        const RHXf32 s = Component(start, i), e = Component(end, i);
        const RHXf32 lo = Component(min, i), hi = Component(max, i);
        RHXf32 entry, exit;
        CPoint3F candidate;
        if (e > s)
        {
            if (s > hi || e < lo)
                return false;
            entry = s < lo ? (lo - s) / (e - s) : 0.0f;
            exit = e > hi ? (hi - s) / (e - s) : 1.0f;
            candidate = UnitAxis(i, -1.0f);
        }
        else
        {
            // Equal coordinates land here: the divisions are reached only when the start lies
            // outside the slab, which has already returned a miss.
            if (e > hi || s < lo)
                return false;
            entry = s > hi ? (hi - s) / (e - s) : 0.0f;
            exit = e < lo ? (lo - s) / (e - s) : 1.0f;
            candidate = UnitAxis(i, 1.0f);
        }
        if (entry > tEnter)
        {
            tEnter = entry;
            enterNormal = candidate;
            entered = true;
        }
        if (exit < tExit)
            tExit = exit;
        if (tEnter > tExit)
            return false;
    }
    *t = tEnter;
    if (entered)
        *normal = enterNormal;
    return true;
}

void COrientedBox3F::SetFromBox(const CBox3F& box)
{
    centre = box.Centre();
    axis[0].Set(1.0f, 0.0f, 0.0f);
    axis[1].Set(0.0f, 1.0f, 0.0f);
    axis[2].Set(0.0f, 0.0f, 1.0f);
    halfExtents = (box.max - box.min) * 0.5f;
}

void COrientedBox3F::Transform(const CMatrixF& m)
{
    centre = m.MulP(centre);
    for (CPoint3F& a : axis)
        a = m.MulV(a);
}

bool COrientedBox3F::Overlaps(const COrientedBox3F& other) const
{
    RHXf32 R[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R[i][j] = CPoint3F::Dot(axis[i], other.axis[j]);
    const CPoint3F d = other.centre - centre;
    const RHXf32 t[3] = {CPoint3F::Dot(d, axis[0]), CPoint3F::Dot(d, axis[1]), CPoint3F::Dot(d, axis[2])};
    const RHXf32 a[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    const RHXf32 b[3] = {other.halfExtents.x, other.halfExtents.y, other.halfExtents.z};
    return SeparatingAxisOverlap(R, t, a, b);
}

bool BoxOverlapsOrientedBox(const CBox3F& box, const CPoint3F& halfExtents, const CMatrixF& m)
{
    // The world box's axes are the unit axes, so R is the matrix's upper 3x3 itself.
    RHXf32 R[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            R[i][j] = m(i, j);
    const CPoint3F c = box.Centre();
    const RHXf32 t[3] = {m.m[3] - c.x, m.m[7] - c.y, m.m[11] - c.z};
    const RHXf32 a[3] = {(box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f,
                         (box.max.z - box.min.z) * 0.5f};
    const RHXf32 b[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    return SeparatingAxisOverlap(R, t, a, b);
}
