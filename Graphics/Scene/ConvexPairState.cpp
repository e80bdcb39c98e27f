// The GJK closest-point search of a convex pair, its contact and its debug drawing.
#include "Graphics/Scene/ConvexPairState.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/CollisionContact.h"
#include "Graphics/Scene/Convex.h"
#include "Graphics/Scene/RenderableObject.h"

namespace
{
// The convex's object-to-world matrix with its scale: support points are in the unscaled space.
CMatrixF ScaledToWorld(CConvex* convex)
{
    CMatrixF m = convex->ObjectTransform();
    m.Scale(convex->ObjectScale());
    return m;
}
} // namespace

RHXu32 CConvexPairState::sIterations = 0;
RHXu32 CConvexPairState::sFailures = 0;

CConvexPairState::~CConvexPairState()
{
    Unlink();
}

void CConvexPairState::Set(CConvex* a, CConvex* b, const CMatrixF& matrixA, const CMatrixF& matrixB)
{
    m_a = a;
    m_b = b;
    m_bits = 0;
    m_allBits = 0;
    InitVector(matrixA, matrixB);
    m_firstLink = TakeConvexStateLink();
    m_firstLink->state = this;
    m_secondLink = TakeConvexStateLink();
    m_secondLink->state = this;
}

void CConvexPairState::Unlink()
{
    if (m_firstLink)
        FreeConvexStateLink(m_firstLink);
    if (m_secondLink)
        FreeConvexStateLink(m_secondLink);
    m_firstLink = m_secondLink = nullptr;
}

void CConvexPairState::Swap()
{
    std::swap(m_firstLink, m_secondLink);
    std::swap(m_a, m_b);
    m_v = -m_v;
}

void CConvexPairState::InitVector(const CMatrixF& matrixA, const CMatrixF& matrixB)
{
    const CPoint3F zero{0.0f, 0.0f, 0.0f};
    m_a->SupportPoint(&m_p[0], zero);
    m_b->SupportPoint(&m_q[0], zero);
    m_v = matrixA.MulP(m_p[0]) - matrixB.MulP(m_q[0]);
    m_dist = m_v.Magnitude();
}

void CConvexPairState::ChooseSlot()
{
    m_last = 0;
    m_lastBit = 1;
    while (m_bits & m_lastBit)
    {
        ++m_last;
        m_lastBit <<= 1;
    }
}

CPoint3F CConvexPairState::Support(const CMatrixF& matrixA, const CMatrixF& matrixB, const CMatrixF& inverseA,
                                   const CMatrixF& inverseB)
{
    m_a->SupportPoint(&m_p[m_last], inverseA.MulV(-m_v));
    m_b->SupportPoint(&m_q[m_last], inverseB.MulV(m_v));
    return matrixA.MulP(m_p[m_last]) - matrixB.MulP(m_q[m_last]);
}

void CConvexPairState::ComputeDeterminants()
{
    const RHXu32 last = m_last;
    const RHXu32 lastBit = m_lastBit;
    auto& dp = m_dp;
    auto& det = m_det;
    for (RHXu32 i = 0, bit = 1; i < 4; ++i, bit <<= 1)
        if (m_bits & bit)
            dp[i][last] = dp[last][i] = CPoint3F::Dot(m_y[i], m_y[last]);
    dp[last][last] = CPoint3F::Dot(m_y[last], m_y[last]);

    det[lastBit][last] = 1.0f;
    for (RHXu32 j = 0, sj = 1; j < 4; ++j, sj <<= 1)
    {
        if (!(m_bits & sj))
            continue;
        const RHXu32 s2 = sj | lastBit;
        det[s2][j] = dp[last][last] - dp[last][j];
        det[s2][last] = dp[j][j] - dp[j][last];
        for (RHXu32 k = 0, sk = 1; k < j; ++k, sk <<= 1)
        {
            if (!(m_bits & sk))
                continue;
            const RHXu32 s3 = sk | s2;
            det[s3][k] = det[s2][j] * (dp[j][j] - dp[j][k]) + det[s2][last] * (dp[last][j] - dp[last][k]);
            det[s3][j] = det[sk | lastBit][k] * (dp[k][k] - dp[k][j]) +
                         det[sk | lastBit][last] * (dp[last][k] - dp[last][j]);
            det[s3][last] = det[sk | sj][k] * (dp[k][k] - dp[k][last]) + det[sk | sj][j] * (dp[j][k] - dp[j][last]);
        }
    }
    if (m_allBits == 15)
    {
        det[15][0] = det[14][1] * (dp[1][1] - dp[1][0]) + det[14][2] * (dp[2][1] - dp[2][0]) +
                     det[14][3] * (dp[3][1] - dp[3][0]);
        det[15][1] = det[13][0] * (dp[0][0] - dp[0][1]) + det[13][2] * (dp[2][0] - dp[2][1]) +
                     det[13][3] * (dp[3][0] - dp[3][1]);
        det[15][2] = det[11][0] * (dp[0][0] - dp[0][2]) + det[11][1] * (dp[1][0] - dp[1][2]) +
                     det[11][3] * (dp[3][0] - dp[3][2]);
        det[15][3] = det[7][0] * (dp[0][0] - dp[0][3]) + det[7][1] * (dp[1][0] - dp[1][3]) +
                     det[7][2] * (dp[2][0] - dp[2][3]);
    }
}

bool CConvexPairState::IsValidSubset(RHXu32 s) const
{
    for (RHXu32 i = 0, bit = 1; i < 4; ++i, bit <<= 1)
    {
        if (!(m_allBits & bit))
            continue;
        if (s & bit)
        {
            if (m_det[s][i] <= 0.0f)
                return false;
        }
        else if (m_det[s | bit][i] > 0.0f)
            return false;
    }
    return true;
}

CPoint3F CConvexPairState::ComputeVector(RHXu32 s) const
{
    RHXf32 sum = 0.0f;
    CPoint3F v{0.0f, 0.0f, 0.0f};
    for (RHXu32 i = 0, bit = 1; i < 4; ++i, bit <<= 1)
        if (s & bit)
        {
            sum += m_det[s][i];
            v += m_y[i] * m_det[s][i];
        }
    return v * (1.0f / sum);
}

bool CConvexPairState::FindClosest()
{
    ComputeDeterminants();
    for (RHXu32 s = m_bits; s; --s)
    {
        if ((s & m_bits) == s && IsValidSubset(s | m_lastBit))
        {
            m_bits = s | m_lastBit;
            // With four points the origin is inside: v stays as it is.
            if (m_bits != 15)
                m_v = ComputeVector(m_bits);
            return true;
        }
    }
    if (IsValidSubset(m_lastBit))
    {
        m_bits = m_lastBit;
        m_v = m_y[m_last];
        return true;
    }
    return false;
}

bool CConvexPairState::IsDegenerate(const CPoint3F& w) const
{
    for (RHXu32 i = 0, bit = 1; i < 4; ++i, bit <<= 1)
        if ((m_allBits & bit) && m_y[i].x == w.x && m_y[i].y == w.y && m_y[i].z == w.z)
            return true;
    return false;
}

bool CConvexPairState::Intersect(const CMatrixF& matrixA, const CMatrixF& matrixB)
{
    sIterations = 0;
    CMatrixF inverseA = matrixA;
    inverseA.Inverse();
    CMatrixF inverseB = matrixB;
    inverseB.Inverse();
    m_bits = 0;
    m_allBits = 0;
    do
    {
        ChooseSlot();
        const CPoint3F w = Support(matrixA, matrixB, inverseA, inverseB);
        if (CPoint3F::Dot(m_v, w) > 0.0f)
            return false; // v separates the two
        if (IsDegenerate(w))
        {
            ++sFailures;
            return false;
        }
        m_y[m_last] = w;
        m_allBits = m_bits | m_lastBit;
        ++sIterations;
        // Floating-point cycling without an exact repeat would otherwise never end.
        if (sIterations > kMaxIterations || !FindClosest())
        {
            ++sFailures;
            return false;
        }
        if (m_bits >= 15)
            return true;
    } while (m_v.LenSquared() > kOverlapSquared);
    return true;
}

RHXf32 CConvexPairState::Measure(const CMatrixF& matrixA, const CMatrixF& matrixB, const CMatrixF& inverseA,
                                 const CMatrixF& inverseB, const RHXf32* dontCare)
{
    sIterations = 0;
    InitVector(matrixA, matrixB);
    m_bits = 0;
    m_allBits = 0;
    RHXf32 mu = 0.0f; // lower bound of the distance
    bool full = false;
    for (;;)
    {
        ChooseSlot();
        const CPoint3F w = Support(matrixA, matrixB, inverseA, inverseB);
        const RHXf32 nu = m_dist > 0.0f ? CPoint3F::Dot(m_v, w) / m_dist : 0.0f;
        if (nu > mu)
            mu = nu;
        if (dontCare && mu > *dontCare)
            return mu;
        if (std::fabs(m_dist - mu) <= m_dist * kRelativeError)
            return m_dist;
        ++sIterations;
        if (IsDegenerate(w) || sIterations > kMaxIterations)
        {
            ++sFailures;
            return m_dist;
        }
        m_y[m_last] = w;
        m_allBits = m_bits | m_lastBit;
        if (!FindClosest())
        {
            ++sFailures;
            return m_dist;
        }
        m_dist = m_v.Magnitude();
        if (m_bits == 15)
        {
            full = true;
            break;
        }
        if (m_dist <= kStopDistance)
            break;
    }
    if (full && mu <= 0.0f)
    {
        m_dist = 0.0f;
        return 0.0f;
    }
    return m_dist;
}

RHXf32 CConvexPairState::Distance(const CMatrixF& matrixA, const CMatrixF& matrixB)
{
    CMatrixF inverseA = matrixA;
    inverseA.Inverse();
    CMatrixF inverseB = matrixB;
    inverseB.Inverse();
    return Measure(matrixA, matrixB, inverseA, inverseB, nullptr);
}

RHXf32 CConvexPairState::DistanceWithin(const CMatrixF& matrixA, const CMatrixF& matrixB, RHXf32 dontCare,
                                        const CMatrixF* inverseA, const CMatrixF* inverseB)
{
    if (inverseA && inverseB)
        return Measure(matrixA, matrixB, *inverseA, *inverseB, &dontCare);
    CMatrixF ownA = matrixA;
    ownA.Inverse();
    CMatrixF ownB = matrixB;
    ownB.Inverse();
    return Measure(matrixA, matrixB, ownA, ownB, &dontCare);
}

void CConvexPairState::ComputeClosestPoints(CPoint3F* onA, CPoint3F* onB) const
{
    RHXf32 sum = 0.0f;
    CPoint3F a{0.0f, 0.0f, 0.0f};
    CPoint3F b{0.0f, 0.0f, 0.0f};
    for (RHXu32 i = 0, bit = 1; i < 4; ++i, bit <<= 1)
        if (m_bits & bit)
        {
            sum += m_det[m_bits][i];
            a += m_p[i] * m_det[m_bits][i];
            b += m_q[i] * m_det[m_bits][i];
        }
    if (sum == 0.0f)
    {
        // No simplex yet: the last support points.
        *onA = m_p[m_last];
        *onB = m_q[m_last];
        return;
    }
    *onA = a * (1.0f / sum);
    *onB = b * (1.0f / sum);
}

void CConvexPairState::ComputeContact(const CMatrixF& matrixA, CCollisionContact* out) const
{
    if (m_bits)
    {
        CPoint3F onA, onB;
        ComputeClosestPoints(&onA, &onB);
        out->point = matrixA.MulP(onA);
        out->normal = out->point - ScaledToWorld(m_b).MulP(onB);
    }
    else
    {
        out->point = matrixA.MulP(m_p[m_last]);
        out->normal = m_v;
    }
    out->normal.NormalizeUnit();
    out->object = m_b->GetObject();
}

void DrawPointCross(const CPoint3F& p, RHXf32 halfSize)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glVertex3f || !gl.glEnd)
        return;
    gl.glBegin(GL_LINES);
    gl.glVertex3f(p.x - halfSize, p.y, p.z);
    gl.glVertex3f(p.x + halfSize, p.y, p.z);
    gl.glVertex3f(p.x, p.y - halfSize, p.z);
    gl.glVertex3f(p.x, p.y + halfSize, p.z);
    gl.glVertex3f(p.x, p.y, p.z - halfSize);
    gl.glVertex3f(p.x, p.y, p.z + halfSize);
    gl.glEnd();
}

void CConvexPairState::Render() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glColor3f)
        return;
    const CMatrixF toWorldA = ScaledToWorld(m_a);
    const CMatrixF toWorldB = ScaledToWorld(m_b);
    gl.glColor3f(1.0f, 1.0f, 0.0f);
    for (RHXu32 i = 0, bit = 1; i < 4; ++i, bit <<= 1)
        if (m_allBits & bit)
        {
            DrawPointCross(toWorldA.MulP(m_p[i]));
            DrawPointCross(toWorldB.MulP(m_q[i]));
        }
    CPoint3F onA = m_p[0];
    CPoint3F onB = m_q[0];
    if (m_bits)
        ComputeClosestPoints(&onA, &onB);
    const CPoint3F a = toWorldA.MulP(onA);
    const CPoint3F b = toWorldB.MulP(onB);
    gl.glBegin(GL_LINES);
    gl.glVertex3f(a.x, a.y, a.z);
    gl.glVertex3f(b.x, b.y, b.z);
    gl.glEnd();
}
