// The depth-sorted polygon list: the viewer-facing filter, the nearest-first ordering with its
// extent, plane-side and projected-overlap tests, splits and bounded swaps, and the partition of
// outlines over the sorted polygons.
#include "Graphics/Scene/DepthSortList.h"

#include <algorithm>
#include <cstdlib>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Script/Console/Console.h"

namespace
{
// Polygons whose normal y is at least this do not face the viewer.
constexpr RHXf32 kFacingLimit = -0.05f;
// Squared on-plane band of a split, relative to |n|^2.
constexpr RHXf32 kSplitBand = 0.0005f;

RHXf32 Side2D(const CPoint3F& a, const CPoint3F& b, const CPoint3F& p)
{
    return (b.x - a.x) * (p.z - a.z) - (b.z - a.z) * (p.x - a.x);
}

// +1 or -1: the winding of the ring in the x-z plane (0 for a degenerate ring).
RHXf32 Orientation2D(const std::vector<CPoint3F>& ring)
{
    RHXf32 area = 0.0f;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        area += ring[j].x * ring[i].z - ring[i].x * ring[j].z;
    return area > 0.0f ? 1.0f : (area < 0.0f ? -1.0f : 0.0f);
}

CPoint3F Mean(const std::vector<CPoint3F>& ring)
{
    CPoint3F sum{0.0f, 0.0f, 0.0f};
    for (const CPoint3F& p : ring)
        sum += p;
    return ring.empty() ? sum : sum * (1.0f / static_cast<RHXf32>(ring.size()));
}

// True when p lies inside (strict) or not beyond (loose) every edge line of the ring.
bool InsideRing(const std::vector<CPoint3F>& ring, RHXf32 orientation, const CPoint3F& p, bool strict)
{
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    {
        const RHXf32 s = Side2D(ring[j], ring[i], p) * orientation;
        if (strict ? s <= 0.0f : s < 0.0f)
            return false;
    }
    return true;
}

bool Opposite(RHXf32 a, RHXf32 b)
{
    return (a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f);
}
} // namespace

void CDepthSortList::Set(const CMatrixF& viewMatrix, const CPoint3F& extents)
{
    SetBaseMatrix(viewMatrix);
    SetCullNormal({0.0f, 1.0f, 0.0f});
    m_half = extents * 0.5f;
    ClearClipPlanes();
    AddClipPlane({-1.0f, 0.0f, 0.0f, -m_half.x});
    AddClipPlane({1.0f, 0.0f, 0.0f, -m_half.x});
    AddClipPlane({0.0f, -1.0f, 0.0f, 0.0f});
    AddClipPlane({0.0f, 1.0f, 0.0f, -2.0f * m_half.y});
    AddClipPlane({0.0f, 0.0f, -1.0f, -m_half.z});
    AddClipPlane({0.0f, 0.0f, 1.0f, -m_half.z});
}

void CDepthSortList::Clear()
{
    CClippedPolygonList::Clear();
    m_extents.Clear();
    m_sorted.Clear();
    m_currentPosition = -1;
    m_furthest = 0;
    m_ordered = false;
}

bool CDepthSortList::GetMapping(CMatrixF* matrix, CBox3F* box)
{
    *matrix = GetBaseMatrix();
    matrix->Inverse();
    *box = {{-m_half.x, 0.0f, -m_half.z}, {m_half.x, 2.0f * m_half.y, m_half.z}};
    return true;
}

void CDepthSortList::End()
{
    if (m_polygons.Empty())
        return;
    const CPolygonRecord& record = m_polygons.Last().record;
    if (record.plane.y >= kFacingLimit)
    {
        while (m_indices.Count() > record.vertexStart)
            m_indices.PopBack();
        m_polygons.PopBack();
        return;
    }
    if (!ClipPolygon())
        return;
    const RHXu32 index = m_polygons.Count() - 1;
    m_extents.PushBack(ComputeExtents(index));
    m_sorted.PushBack(index);
    m_ordered = false;
}

std::vector<CPoint3F> CDepthSortList::PolygonPoints(RHXu32 polygon) const
{
    std::vector<CPoint3F> out;
    const CPolygonRecord& r = m_polygons[polygon].record;
    out.reserve(r.vertexCount);
    for (RHXu32 i = 0; i < r.vertexCount; ++i)
        out.push_back(m_vertices[m_indices[r.vertexStart + i]].point);
    return out;
}

CDepthSortList::Extents CDepthSortList::ComputeExtents(RHXu32 polygon) const
{
    Extents e{1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f};
    for (const CPoint3F& p : PolygonPoints(polygon))
    {
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
        e.minZ = std::min(e.minZ, p.z);
        e.maxZ = std::max(e.maxZ, p.z);
    }
    return e;
}

void CDepthSortList::InitialOrder()
{
    std::sort(m_sorted.Data(), m_sorted.Data() + m_sorted.Count(),
              [this](RHXu32 a, RHXu32 b) { return m_extents[a].minY < m_extents[b].minY; });
    m_currentPosition = -1;
    m_furthest = 0;
    m_ordered = true;
}

void CDepthSortList::Sort()
{
    InitialOrder();
    while (SortNext())
    {
    }
}

bool CDepthSortList::ProjectedOverlap(RHXu32 a, RHXu32 b) const
{
    const std::vector<CPoint3F> A = PolygonPoints(a);
    const std::vector<CPoint3F> B = PolygonPoints(b);
    if (B.empty())
        return true;
    if (A.empty())
        return false;
    const RHXf32 oa = Orientation2D(A);
    const RHXf32 ob = Orientation2D(B);
    for (size_t i = 0, j = A.size() - 1; i < A.size(); j = i++)
    {
        const CPoint3F& a0 = A[j];
        const CPoint3F& a1 = A[i];
        for (size_t k = 0, l = B.size() - 1; k < B.size(); l = k++)
        {
            const CPoint3F& b0 = B[l];
            const CPoint3F& b1 = B[k];
            if (Opposite(Side2D(a0, a1, b0), Side2D(a0, a1, b1)) && Opposite(Side2D(b0, b1, a0), Side2D(b0, b1, a1)))
                return true;
        }
        const CPoint3F mid = (a0 + a1) * 0.5f;
        if (ob != 0.0f && InsideRing(B, ob, mid, true))
            return true;
    }
    if (oa != 0.0f && InsideRing(A, oa, Mean(B), false))
        return true;
    return ob != 0.0f && InsideRing(B, ob, Mean(A), false);
}

bool CDepthSortList::SplitPoints(const std::vector<CPoint3F>& points, const CPoint3F& n, RHXf32 c, bool partition,
                                 std::vector<CPoint3F>& front, std::vector<CPoint3F>& back)
{
    front.clear();
    back.clear();
    if (points.empty())
        return false;
    const RHXf32 band = n.LenSquared() * kSplitBand * kSplitBand;
    auto classify = [&](const CPoint3F& v) {
        const RHXf32 d = CPoint3F::Dot(n, v) - c;
        if (d * d <= band)
            return 0;
        return d > 0.0f ? 1 : -1;
    };
    bool anyFront = false;
    bool anyBack = false;
    const CPoint3F* previous = &points.back();
    int previousSide = classify(*previous);
    for (const CPoint3F& current : points)
    {
        const int side = classify(current);
        if ((previousSide > 0 && side < 0) || (previousSide < 0 && side > 0))
        {
            const RHXf32 dp = CPoint3F::Dot(n, *previous) - c;
            const RHXf32 dc = CPoint3F::Dot(n, current) - c;
            const RHXf32 t = dp / (dp - dc);
            const CPoint3F cut = *previous + (current - *previous) * t;
            front.push_back(cut);
            back.push_back(cut);
        }
        if (side >= 0)
            front.push_back(current);
        if (side <= 0)
            back.push_back(current);
        anyFront |= side > 0;
        anyBack |= side < 0;
        previous = &current;
        previousSide = side;
    }
    if (partition)
    {
        if (!anyFront)
            front.clear();
        if (!anyBack)
            back.clear();
        return true;
    }
    if (front.size() < 3 || back.size() < 3 || !anyFront || !anyBack)
    {
        front.clear();
        back.clear();
        return false;
    }
    return true;
}

RHXu32 CDepthSortList::StorePolygon(const CPolygonRecord& model, const std::vector<CPoint3F>& ring, RHXi32 replace)
{
    CPolygonRecord record = model;
    record.vertexStart = m_indices.Count();
    record.vertexCount = static_cast<RHXu32>(ring.size());
    for (const CPoint3F& p : ring)
    {
        m_vertices.PushBack({p, 0});
        m_indices.PushBack(m_vertices.Count() - 1);
    }
    if (replace >= 0)
    {
        const RHXu32 index = static_cast<RHXu32>(replace);
        m_polygons[index].record = record;
        m_extents[index] = ComputeExtents(index);
        return index;
    }
    m_polygons.PushBack({record, m_polygons.Empty() ? 1u : m_polygons[0].flags});
    const RHXu32 index = m_polygons.Count() - 1;
    m_extents.PushBack(ComputeExtents(index));
    return index;
}

void CDepthSortList::Swap(RHXu32 k, RHXu32& r)
{
    const RHXu32 current = static_cast<RHXu32>(m_currentPosition);
    const RHXu32 moved = m_sorted[k];
    m_sorted.Erase(k);
    m_sorted.Insert(current, moved);
    m_furthest = std::max(m_furthest, current + r);
    r = 1;
    m_swapped = true;
}

void CDepthSortList::SplitOrSwap(RHXu32& r)
{
    const RHXu32 current = static_cast<RHXu32>(m_currentPosition);
    const RHXu32 k = current + r;
    const RHXu32 C = m_sorted[current];
    const RHXu32 Q = m_sorted[k];
    const CPlaneF planeC = m_polygons[C].record.plane;
    const CPlaneF planeQ = m_polygons[Q].record.plane;
    const std::vector<CPoint3F> pointsC = PolygonPoints(C);
    const std::vector<CPoint3F> pointsQ = PolygonPoints(Q);

    if (!m_swapped)
    {
        const bool cBehindQ = std::all_of(pointsC.begin(), pointsC.end(),
                                          [&](const CPoint3F& v) { return planeQ.DistToPlane(v) <= kDepthBand; });
        const bool qInFrontOfC = std::all_of(pointsQ.begin(), pointsQ.end(),
                                             [&](const CPoint3F& v) { return planeC.DistToPlane(v) >= -kDepthBand; });
        if (cBehindQ || qInFrontOfC)
        {
            Swap(k, r);
            return;
        }
    }

    std::vector<CPoint3F> front, back;
    if (SplitPoints(pointsC, planeQ.Normal(), -planeQ.d, false, front, back))
    {
        const CPolygonRecord model = m_polygons[C].record;
        StorePolygon(model, front, static_cast<RHXi32>(C));
        const RHXu32 K = StorePolygon(model, back, -1);
        m_sorted.Insert(current + 1, K);
        r += 1;
        m_furthest += 1;
        m_swapped = false;
        return;
    }
    if (SplitPoints(pointsQ, planeC.Normal(), -planeC.d, false, front, back))
    {
        const CPolygonRecord model = m_polygons[Q].record;
        const RHXu32 F = StorePolygon(model, front, -1);
        StorePolygon(model, back, static_cast<RHXi32>(Q));
        m_sorted.Insert(current, F);
        r = 0;
        m_furthest += 1;
        m_swapped = false;
        return;
    }
    const RHXu32 before = m_swapCounter++;
    if (before > 2 * (m_sorted.Count() - current))
        return;
    Swap(k, r);
}

bool CDepthSortList::SortNext()
{
    ++m_currentPosition;
    if (static_cast<RHXu32>(m_currentPosition) >= m_sorted.Count())
    {
        m_currentPosition = static_cast<RHXi32>(m_sorted.Count());
        return false;
    }
    m_swapCounter = 0;
    m_swapped = false;
    const RHXu32 current = static_cast<RHXu32>(m_currentPosition);
    for (RHXu32 r = 1;; ++r)
    {
        const RHXu32 k = current + r;
        if (k >= m_sorted.Count())
            break;
        const RHXu32 C = m_sorted[current];
        const RHXu32 Q = m_sorted[k];
        const Extents& ec = m_extents[C];
        const Extents& eq = m_extents[Q];
        if (k > m_furthest && ec.maxY <= eq.minY + kDepthBand)
            break;
        if (ec.minX >= eq.maxX || ec.maxX <= eq.minX || ec.minZ >= eq.maxZ || ec.maxZ <= eq.minZ)
            continue;
        const CPlaneF planeC = m_polygons[C].record.plane;
        const CPlaneF planeQ = m_polygons[Q].record.plane;
        const std::vector<CPoint3F> pointsQ = PolygonPoints(Q);
        if (std::all_of(pointsQ.begin(), pointsQ.end(),
                        [&](const CPoint3F& v) { return planeC.DistToPlane(v) <= kDepthBand; }))
            continue;
        const std::vector<CPoint3F> pointsC = PolygonPoints(C);
        if (std::all_of(pointsC.begin(), pointsC.end(),
                        [&](const CPoint3F& v) { return planeQ.DistToPlane(v) >= -kDepthBand; }))
            continue;
        if (ProjectedOverlap(C, Q))
            SplitOrSwap(r);
    }
    return true;
}

void CDepthSortList::DepthPartition(const CPoint3F* points, RHXu32 count, CDynamicArray<CPolygonRecord>& outPolygons,
                                    CDynamicArray<CPoint3F>& outPoints)
{
    if (!points || count < 3)
        return;
    if (!m_ordered)
        InitialOrder();
    std::vector<std::vector<CPoint3F>> pending{std::vector<CPoint3F>(points, points + count)};
    std::vector<std::vector<CPoint3F>> next;
    std::vector<CPoint3F> front, back;
    for (RHXu32 j = 0; !pending.empty(); ++j)
    {
        while (m_currentPosition < static_cast<RHXi32>(j) && SortNext())
        {
        }
        if (j >= m_sorted.Count())
            break;
        const RHXu32 S = m_sorted[j];
        const CPolygonRecord record = m_polygons[S].record;
        const std::vector<CPoint3F> ring = PolygonPoints(S);
        const RHXf32 orientation = Orientation2D(ring);
        if (ring.size() < 3 || orientation == 0.0f || record.plane.y == 0.0f)
            continue;
        next.clear();
        for (std::vector<CPoint3F>& piece : pending)
        {
            std::vector<CPoint3F> inside = piece;
            for (size_t i = 0, p = ring.size() - 1; i < ring.size() && !inside.empty(); p = i++)
            {
                const CPoint3F& a = ring[p];
                const CPoint3F& b = ring[i];
                // A vertical plane through the edge whose positive side holds the polygon.
                CPoint3F n{a.z - b.z, 0.0f, b.x - a.x};
                if (orientation < 0.0f)
                    n = -n;
                const RHXf32 c = CPoint3F::Dot(n, a);
                SplitPoints(inside, n, c, true, front, back);
                if (!back.empty())
                    next.push_back(back);
                inside.swap(front);
            }
            if (inside.size() < 3)
                continue;
            CPolygonRecord out = record;
            out.vertexStart = outPoints.Count();
            out.vertexCount = static_cast<RHXu32>(inside.size());
            for (CPoint3F v : inside)
            {
                v.y = -(record.plane.x * v.x + record.plane.z * v.z + record.plane.d) / record.plane.y;
                outPoints.PushBack(v);
            }
            outPolygons.PushBack(out);
        }
        pending.swap(next);
    }
}

void CDepthSortList::Render() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glPushMatrix || !gl.glMultMatrixf || !gl.glPopMatrix || !gl.glBegin || !gl.glVertex3f || !gl.glEnd ||
        !gl.glColor4f || !gl.glDepthMask || !gl.glEnable || !gl.glDisable || !gl.glBlendFunc)
        return;
    CMatrixF toWorld = GetBaseMatrix();
    toWorld.Inverse();
    // GL takes column-major matrices; ours are row-major.
    CMatrixF columns = toWorld;
    columns.Transpose();
    gl.glPushMatrix();
    gl.glMultMatrixf(columns.m);

    RHXi32 only = -1;
    const char* onlyText = Con::getVariable("$only");
    if (onlyText && *onlyText)
    {
        char* end = nullptr;
        const long value = std::strtol(onlyText, &end, 10);
        if (end != onlyText)
            only = static_cast<RHXi32>(value);
    }

    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_CULL_FACE);
    gl.glEnable(GL_DEPTH_TEST);
    gl.glDepthMask(m_depthWrites ? GL_TRUE : GL_FALSE);
    gl.glColor4f(1.0f, 0.0f, 0.0f, 0.25f);
    for (RHXu32 s = 0; s < m_sorted.Count(); ++s)
    {
        if (only >= 0 && static_cast<RHXu32>(only) != s)
            continue;
        gl.glBegin(GL_POLYGON);
        for (const CPoint3F& p : PolygonPoints(m_sorted[s]))
            gl.glVertex3f(p.x, p.y, p.z);
        gl.glEnd();
    }
    gl.glDisable(GL_BLEND);

    // The view box: six outlined faces, one colour per corner.
    const CPoint3F lo{-m_half.x, 0.0f, -m_half.z};
    const CPoint3F hi{m_half.x, 2.0f * m_half.y, m_half.z};
    auto corner = [&](int i) {
        return CPoint3F{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    };
    static const int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& face : kFaces)
    {
        gl.glBegin(GL_LINE_LOOP);
        for (int i : face)
        {
            gl.glColor4f((i & 1) ? 1.0f : 0.3f, (i & 2) ? 1.0f : 0.3f, (i & 4) ? 1.0f : 0.3f, 1.0f);
            const CPoint3F p = corner(i);
            gl.glVertex3f(p.x, p.y, p.z);
        }
        gl.glEnd();
    }
    gl.glDepthMask(GL_TRUE);
    gl.glPopMatrix();
}
