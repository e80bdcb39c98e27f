// The swept-volume polygon list: extrusion of the forward faces, per-point plane masks, the
// prism clip of each written polygon and the earliest-contact bookkeeping.
#include "Graphics/Scene/ExtrudedPolygonList.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Scene/Polyhedron.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// A point lies beyond an extruded plane when it is this far or more on its positive side.
constexpr RHXf32 kPlaneBand = 0.01f;
constexpr RHXf32 kActiveDot = 0.0001f;

RHXu64 Bit(RHXu32 k)
{
    return RHXu64{1} << k;
}

// Reserves capacity once so the clipping of every query reuses the same storage.
template <typename T>
void Reserve(CDynamicArray<T>& array, RHXu32 count)
{
    array.Resize(count);
    array.Clear();
}

CPlaneF Negated(const CPlaneF& p)
{
    return {-p.x, -p.y, -p.z, -p.d};
}
} // namespace

CExtrudedPolygonList::CExtrudedPolygonList()
{
    Reserve(m_vertices, 64);
    Reserve(m_indices, 128);
    Reserve(m_extrudedPlanes, 64);
    Reserve(m_writerPlanes, 64);
}

void CExtrudedPolygonList::Extrude(const CPolyhedron& polyhedron, const CPoint3F& motion)
{
    m_vertices.Clear();
    m_indices.Clear();
    m_extrudedPlanes.Clear();
    m_writerPlanes.Clear();
    m_contactTimeShift = 0.0f;
    m_overflow = false;
    m_motion = motion;

    const RHXu32 planeCount = polyhedron.m_planes.Count();
    m_faces.Resize(planeCount);
    RHXu32 needed = 0;
    for (RHXu32 i = 0; i < planeCount; ++i)
    {
        CExtrudedFace& face = m_faces[i];
        face = CExtrudedFace{};
        face.plane = polyhedron.m_planes[i];
        face.faceDot = CPoint3F::Dot(face.plane.Normal(), motion);
        face.active = face.faceDot > kActiveDot;
        if (face.active)
            needed += 2;
    }
    const RHXu32 pointCount = polyhedron.m_points.Count();
    auto edgeUsable = [&](const CPolyhedron::Edge& e) {
        return e.face[0] < planeCount && e.face[1] < planeCount && e.vertex[0] < pointCount &&
               e.vertex[1] < pointCount && (m_faces[e.face[0]].active || m_faces[e.face[1]].active);
    };
    for (RHXu32 i = 0; i < polyhedron.m_edges.Count(); ++i)
        if (edgeUsable(polyhedron.m_edges[i]))
            needed += 2;
    if (needed > kMaxExtrudedPlanes)
    {
        // Beyond 64 planes the masks cannot hold a bit each: the body is not swept at all.
        Con::warn("Swept volume: the body needs %u extruded planes (at most %u); no contacts reported.", needed,
                  kMaxExtrudedPlanes);
        m_overflow = true;
        for (RHXu32 i = 0; i < planeCount; ++i)
            m_faces[i].active = false;
        return;
    }

    for (RHXu32 i = 0; i < planeCount; ++i)
    {
        CExtrudedFace& face = m_faces[i];
        if (!face.active)
            continue;
        face.timeShift = kPlaneBand / face.faceDot;
        face.planeMask = Bit(m_extrudedPlanes.Count());
        m_extrudedPlanes.PushBack(Negated(face.plane));
        m_extrudedPlanes.PushBack(face.plane);
    }
    for (RHXu32 i = 0; i < polyhedron.m_edges.Count(); ++i)
    {
        const CPolyhedron::Edge& e = polyhedron.m_edges[i];
        if (!edgeUsable(e))
            continue;
        const CPoint3F& first = polyhedron.m_points[e.vertex[0]];
        const CPoint3F& second = polyhedron.m_points[e.vertex[1]];
        CPoint3F n = CPoint3F::Cross(motion, second - first);
        CPlaneF plane;
        const RHXf32 lenSq = n.LenSquared();
        if (lenSq > 1e-8f)
        {
            n = n * (1.0f / std::sqrt(lenSq));
            plane = {n.x, n.y, n.z, -CPoint3F::Dot(n, first)};
        }
        else
        {
            plane = {0.0f, 0.0f, 1.0f, -first.z};
        }
        const RHXu32 k = m_extrudedPlanes.Count();
        m_extrudedPlanes.PushBack(plane);
        m_extrudedPlanes.PushBack(Negated(plane));
        m_faces[e.face[0]].planeMask |= Bit(k);
        m_faces[e.face[1]].planeMask |= Bit(k + 1);
    }
}

void CExtrudedPolygonList::SetVelocity(const CPoint3F& velocity)
{
    m_velocity = velocity;
    const RHXf32 tol = CPoint3F::kLenTolerance;
    if (velocity.x * velocity.x <= tol && velocity.y * velocity.y <= tol && velocity.z * velocity.z <= tol)
    {
        m_normalizedVelocity = {0.0f, 0.0f, 0.0f};
        ClearInterestNormal();
        return;
    }
    m_normalizedVelocity = velocity;
    m_normalizedVelocity.Normalize();
    SetInterestNormal(m_normalizedVelocity);
}

void CExtrudedPolygonList::SetContactList(CCollisionContactList* list)
{
    m_contacts = list;
    if (list)
    {
        list->count = 0;
        list->t = 2.0f;
    }
}

void CExtrudedPolygonList::AdjustContactTime()
{
    if (!m_contacts || m_contacts->count == 0)
        return;
    m_contacts->t = std::clamp(m_contacts->t - m_contactTimeShift, 0.0f, 1.0f);
}

bool CExtrudedPolygonList::IsEmpty() const
{
    return !m_contacts || m_contacts->count == 0;
}

RHXu64 CExtrudedPolygonList::PointMask(const CPoint3F& point) const
{
    RHXu64 mask = 0;
    for (RHXu32 m = 0; m + 1 < m_extrudedPlanes.Count(); m += 2)
        mask |= m_extrudedPlanes[m].DistToPlane(point) >= kPlaneBand ? Bit(m) : Bit(m + 1);
    return mask;
}

RHXu32 CExtrudedPolygonList::AddPoint(const CPoint3F& point)
{
    const CPoint3F mapped = MapPoint(point);
    m_vertices.PushBack({mapped, PointMask(mapped)});
    return m_vertices.Count() - 1;
}

RHXu32 CExtrudedPolygonList::AddPlane(const CPlaneF& plane)
{
    m_writerPlanes.PushBack(MapPlane(plane));
    return m_writerPlanes.Count() - 1;
}

void CExtrudedPolygonList::Begin(RHXu32 material, RHXu32)
{
    m_polyObject = m_object;
    m_polyMaterial = material;
    m_polyBad = false;
    m_indices.Clear();
}

void CExtrudedPolygonList::PlaneByIndex(RHXu32 index)
{
    if (index >= m_writerPlanes.Count())
    {
        m_polyBad = true;
        return;
    }
    m_polyPlane = m_writerPlanes[index];
}

void CExtrudedPolygonList::Plane(const CPlaneF& plane)
{
    m_polyPlane = MapPlane(plane);
}

void CExtrudedPolygonList::PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c)
{
    const RHXu32 n = m_vertices.Count();
    if (a >= n || b >= n || c >= n)
    {
        m_polyBad = true;
        return;
    }
    m_polyPlane.Set(m_vertices[a].point, m_vertices[b].point, m_vertices[c].point);
}

void CExtrudedPolygonList::Vertex(RHXu32 index)
{
    if (index >= m_vertices.Count())
        m_polyBad = true;
    m_indices.PushBack(index);
}

CPlaneF CExtrudedPolygonList::GetPlane(RHXu32 index) const
{
    return index < m_writerPlanes.Count() ? m_writerPlanes[index] : CPlaneF{0.0f, 0.0f, 1.0f, 0.0f};
}

bool CExtrudedPolygonList::TestFace(CExtrudedFace& face)
{
    const RHXu32 savedVertices = m_vertices.Count();
    const RHXu32 savedIndices = m_indices.Count();
    auto restore = [&](bool result) {
        m_vertices.Resize(savedVertices);
        m_indices.Resize(savedIndices);
        return result;
    };

    const RHXu64 J = face.planeMask;
    RHXu32 ringStart = 0;
    RHXu32 ringEnd = savedIndices;
    if (ringEnd < 3)
        return restore(false);

    // Whole-polygon rejection by masks: a bit of J that every vertex carries puts the polygon
    // outside the prism.
    RHXu64 all = J;
    for (RHXu32 k = ringStart; k < ringEnd; ++k)
    {
        const RHXu64 mask = m_vertices[m_indices[k]].mask & J;
        all &= mask;
    }
    if (all)
        return restore(false);

    const RHXu32 planeCount = m_extrudedPlanes.Count();
    for (RHXu32 i = 0; i < planeCount; ++i)
    {
        const RHXu64 bit = Bit(i);
        if (!(J & bit))
            continue;
        bool has = false;
        bool lacks = false;
        for (RHXu32 k = ringStart; k < ringEnd; ++k)
        {
            if (m_vertices[m_indices[k]].mask & bit)
                has = true;
            else
                lacks = true;
        }
        if (has && !lacks)
            return restore(false);
        if (!has)
            continue;

        // The mask of plane i flips where the distance to the pair's first plane is the band.
        const CPlaneF& pairPlane = m_extrudedPlanes[i & ~1u];
        const RHXu32 newStart = m_indices.Count();
        RHXu32 previous = m_indices[ringEnd - 1];
        for (RHXu32 k = ringStart; k < ringEnd; ++k)
        {
            const RHXu32 current = m_indices[k];
            const bool prevOut = (m_vertices[previous].mask & bit) != 0;
            const bool curOut = (m_vertices[current].mask & bit) != 0;
            if (prevOut != curOut)
            {
                const CPoint3F from = m_vertices[previous].point;
                const CPoint3F to = m_vertices[current].point;
                const RHXf32 da = pairPlane.DistToPlane(from) - kPlaneBand;
                const RHXf32 db = pairPlane.DistToPlane(to) - kPlaneBand;
                const RHXf32 t = (da != db) ? da / (da - db) : 0.0f;
                ExtrudedVertex cut{from + (to - from) * t, 0};
                // Only the next plane of J that would cut it matters for what follows.
                for (RHXu32 later = i + 1; later < planeCount; ++later)
                {
                    if (!(J & Bit(later)))
                        continue;
                    const RHXf32 d = m_extrudedPlanes[later & ~1u].DistToPlane(cut.point);
                    const bool beyond = (later & 1u) ? d < kPlaneBand : d >= kPlaneBand;
                    if (beyond)
                    {
                        cut.mask = Bit(later);
                        break;
                    }
                }
                m_vertices.PushBack(cut);
                m_indices.PushBack(m_vertices.Count() - 1);
            }
            if (!curOut)
                m_indices.PushBack(current);
            previous = current;
        }
        ringStart = newStart;
        ringEnd = m_indices.Count();
        if (ringEnd - ringStart < 3)
            return restore(false);
    }

    RHXf32 least = 1e30f;
    RHXf32 height = -1e30f;
    CPoint3F nearest{0.0f, 0.0f, 0.0f};
    for (RHXu32 k = ringStart; k < ringEnd; ++k)
    {
        const CPoint3F& p = m_vertices[m_indices[k]].point;
        const RHXf32 dist = face.plane.DistToPlane(p);
        if (dist <= least)
        {
            nearest = p;
            least = std::max(dist, 0.0f);
        }
        if (dist < face.faceDot)
            height = std::max(height, p.z);
    }
    if (!(least < face.faceDot + kPlaneBand))
        return restore(false);
    face.time = least / face.faceDot;
    face.point = nearest;
    face.height = height;
    return restore(true);
}

void CExtrudedPolygonList::End()
{
    if (!m_contacts || m_contacts->IsFull() || m_overflow || m_polyBad)
        return;
    if (CPoint3F::Dot(m_polyPlane.Normal(), m_normalizedVelocity) > 0.0f)
        return;

    const CPoint3F polyNormal = m_polyPlane.Normal();
    RHXi32 winner = -1;
    bool flipped = false;
    for (int pass = 0; pass < 2 && winner < 0; ++pass)
    {
        for (RHXu32 i = 0; i < m_faces.Count(); ++i)
        {
            CExtrudedFace& face = m_faces[i];
            if (!face.active)
                continue;
            face.polygonDot = -CPoint3F::Dot(face.plane.Normal(), polyNormal);
            const bool wanted = pass == 0 ? face.polygonDot > 0.0f : face.polygonDot <= 0.0f;
            if (!wanted || !TestFace(face))
                continue;
            if (winner < 0 || face.polygonDot > m_faces[static_cast<RHXu32>(winner)].polygonDot)
                winner = static_cast<RHXi32>(i);
        }
        flipped = pass == 1;
    }
    if (winner < 0)
        return;

    const CExtrudedFace& best = m_faces[static_cast<RHXu32>(winner)];
    CCollisionContactList& list = *m_contacts;
    if (best.time > list.t + kTimeBand)
        return;
    if (best.time < list.t - kTimeBand)
    {
        list.count = 0;
        list.t = best.time;
        list.maxHeight = best.height;
        m_contactTimeShift = best.timeShift;
    }
    else
    {
        list.maxHeight = std::max(list.maxHeight, best.height);
        m_contactTimeShift = std::max(m_contactTimeShift, best.timeShift);
    }
    CCollisionContact* contact = list.Add();
    if (!contact)
        return;
    contact->object = m_polyObject;
    contact->material = m_polyMaterial;
    contact->point = best.point;
    contact->normal = flipped ? -best.plane.Normal() : polyNormal;
    contact->face = winner;
    contact->faceDot = best.polygonDot;
}

void CExtrudedPolygonList::RenderContacts() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!m_contacts || !gl.glBegin || !gl.glVertex3f || !gl.glColor3f || !gl.glEnd)
        return;
    gl.glColor3f(1.0f, 1.0f, 0.0f);
    gl.glBegin(GL_LINES);
    for (RHXu32 i = 0; i < m_contacts->count; ++i)
    {
        const CCollisionContact& c = m_contacts->contacts[i];
        const CPoint3F tip = c.point + c.normal;
        gl.glVertex3f(c.point.x, c.point.y, c.point.z);
        gl.glVertex3f(tip.x, tip.y, tip.z);
    }
    gl.glEnd();
}

void CExtrudedPolygonList::RenderExtrusion(const CPolyhedron& polyhedron) const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glVertex3f || !gl.glColor3f || !gl.glEnd)
        return;
    const RHXu32 planeCount = std::min(polyhedron.m_planes.Count(), m_faces.Count());
    const RHXu32 pointCount = polyhedron.m_points.Count();
    const bool hit = m_contacts && m_contacts->t <= 1.0f;
    auto draw = [&](const CPoint3F& offset) {
        gl.glBegin(GL_LINES);
        for (RHXu32 i = 0; i < polyhedron.m_edges.Count(); ++i)
        {
            const CPolyhedron::Edge& e = polyhedron.m_edges[i];
            if (e.vertex[0] >= pointCount || e.vertex[1] >= pointCount)
                continue;
            const bool forward = (e.face[0] < planeCount && m_faces[e.face[0]].active) ||
                                 (e.face[1] < planeCount && m_faces[e.face[1]].active);
            if (!forward)
                continue;
            const CPoint3F a = polyhedron.m_points[e.vertex[0]] + offset;
            const CPoint3F b = polyhedron.m_points[e.vertex[1]] + offset;
            gl.glVertex3f(a.x, a.y, a.z);
            gl.glVertex3f(b.x, b.y, b.z);
        }
        gl.glEnd();
    };
    gl.glColor3f(0.5f, 0.5f, 0.5f);
    draw({0.0f, 0.0f, 0.0f});
    draw(m_motion);
    if (hit)
    {
        gl.glColor3f(0.5f, 0.5f, 0.0f);
        draw(m_motion * m_contacts->t);
    }
}
