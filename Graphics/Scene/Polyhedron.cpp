// The convex polyhedron: the transformed box builder and the debug drawing.
#include "Graphics/Scene/Polyhedron.h"

#include "Graphics/GrafX/GLFunctionTable.h"

void CPolyhedron::BuildBox(const CMatrixF& matrix, const CBox3F& box)
{
    const CPoint3F extent = box.max - box.min;
    const CPoint3F X = matrix.GetColumn(0) * extent.x;
    const CPoint3F Y = matrix.GetColumn(1) * extent.y;
    const CPoint3F Z = matrix.GetColumn(2) * extent.z;
    const CPoint3F p0 = matrix.MulP(box.min);

    m_points.Resize(8);
    m_points[0] = p0;
    m_points[1] = p0 + Y;
    m_points[2] = p0 + X + Y;
    m_points[3] = p0 + X;
    for (RHXu32 i = 0; i < 4; ++i)
        m_points[i + 4] = m_points[i] + Z;

    CPoint3F nx = X;
    CPoint3F ny = Y;
    CPoint3F nz = Z;
    nx.Normalize();
    ny.Normalize();
    nz.Normalize();
    auto plane = [](const CPoint3F& n, const CPoint3F& through) {
        return CPlaneF{n.x, n.y, n.z, -CPoint3F::Dot(n, through)};
    };
    m_planes.Resize(6);
    m_planes[0] = plane(-nx, p0);
    m_planes[1] = plane(ny, m_points[2]);
    m_planes[2] = plane(nx, m_points[2]);
    m_planes[3] = plane(-ny, p0);
    m_planes[4] = plane(-nz, p0);
    m_planes[5] = plane(nz, m_points[4]);

    m_edges.Resize(12);
    for (RHXu32 i = 0; i < 4; ++i)
    {
        const RHXu32 next = (i + 1) % 4;
        const RHXu32 previous = (i + 3) % 4;
        m_edges[i * 3 + 0] = {{i, 4}, {i, next}};
        m_edges[i * 3 + 1] = {{5, i}, {i + 4, next + 4}};
        m_edges[i * 3 + 2] = {{previous, i}, {i, i + 4}};
    }
}

void CPolyhedron::Render() const
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glBegin || !gl.glVertex3f || !gl.glColor3f || !gl.glEnd)
        return;
    const RHXu32 pointCount = m_points.Count();
    auto valid = [pointCount](const Edge& e) { return e.vertex[0] < pointCount && e.vertex[1] < pointCount; };

    gl.glColor3f(1.0f, 0.0f, 1.0f);
    gl.glBegin(GL_LINES);
    for (RHXu32 i = 0; i < m_edges.Count(); ++i)
    {
        const Edge& e = m_edges[i];
        if (!valid(e))
            continue;
        const CPoint3F& a = m_points[e.vertex[0]];
        const CPoint3F& b = m_points[e.vertex[1]];
        gl.glVertex3f(a.x, a.y, a.z);
        gl.glVertex3f(b.x, b.y, b.z);
    }
    gl.glEnd();

    gl.glColor3f(1.0f, 1.0f, 1.0f);
    gl.glBegin(GL_LINES);
    for (RHXu32 p = 0; p < m_planes.Count(); ++p)
    {
        CPoint3F sum{0.0f, 0.0f, 0.0f};
        RHXu32 n = 0;
        for (RHXu32 i = 0; i < m_edges.Count(); ++i)
        {
            const Edge& e = m_edges[i];
            if ((e.face[0] != p && e.face[1] != p) || !valid(e))
                continue;
            sum += m_points[e.vertex[0]];
            sum += m_points[e.vertex[1]];
            n += 2;
        }
        if (n == 0)
            continue;
        const CPoint3F mid = sum * (1.0f / static_cast<RHXf32>(n));
        const CPoint3F tip = mid + m_planes[p].Normal() * 0.2f;
        gl.glVertex3f(mid.x, mid.y, mid.z);
        gl.glVertex3f(tip.x, tip.y, tip.z);
    }
    gl.glEnd();
}
