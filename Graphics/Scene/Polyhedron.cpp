// The convex polyhedron: the transformed box builder, the debug drawing and the text form of the
// "TriggerPolyhedron" console type.
#include "Graphics/Scene/Polyhedron.h"

#include <algorithm>
#include <cstdio>

#include "Platform/ConsoleOutput.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Runtime/Interpreter.h"

#include "Graphics/GrafX/GLFunctionTable.h"

CBox3F CPolyhedron::GetPointBounds() const
{
    if (m_points.Empty())
        return CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    CBox3F box{{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}};
    for (RHXu32 i = 0; i < m_points.Count(); ++i)
    {
        const CPoint3F& p = m_points[i];
        box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
        box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
    }
    return box;
}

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

bool CPolyhedron::SetFromText(const char* text)
{
    RHXf32 v[12];
    if (!text || std::sscanf(text, "%f %f %f %f %f %f %f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                             &v[6], &v[7], &v[8], &v[9], &v[10], &v[11]) != 12)
        return false;
    const CPoint3F o{v[0], v[1], v[2]};
    const CPoint3F a{v[3], v[4], v[5]};
    const CPoint3F b{v[6], v[7], v[8]};
    const CPoint3F c{v[9], v[10], v[11]};

    m_points.Resize(8);
    m_points[0] = o;
    m_points[1] = o + a;
    m_points[2] = o + b;
    m_points[3] = o + c;
    m_points[4] = o + a + b;
    m_points[5] = o + a + c;
    m_points[6] = o + b + c;
    m_points[7] = o + a + b + c;

    auto plane = [](CPoint3F n, const CPoint3F& through) {
        n.Normalize();
        return CPlaneF{n.x, n.y, n.z, -CPoint3F::Dot(n, through)};
    };
    m_planes.Resize(6);
    m_planes[0] = plane(CPoint3F::Cross(c, a), m_points[0]);
    m_planes[1] = plane(CPoint3F::Cross(a, b), m_points[0]);
    m_planes[2] = plane(CPoint3F::Cross(b, c), m_points[0]);
    m_planes[3] = plane(CPoint3F::Cross(b, a), m_points[7]);
    m_planes[4] = plane(CPoint3F::Cross(c, b), m_points[7]);
    m_planes[5] = plane(CPoint3F::Cross(a, c), m_points[7]);

    // Faces, then end points, of each edge.
    static constexpr RHXu32 kEdges[12][4] = {{0, 1, 0, 1}, {0, 4, 1, 5}, {0, 3, 5, 3}, {0, 2, 3, 0},
                                             {3, 2, 3, 6}, {2, 5, 6, 2}, {2, 1, 2, 0}, {4, 1, 1, 4},
                                             {1, 5, 4, 2}, {4, 5, 4, 7}, {3, 4, 5, 7}, {3, 5, 7, 6}};
    m_edges.Resize(12);
    for (RHXu32 i = 0; i < 12; ++i)
        m_edges[i] = Edge{{kEdges[i][0], kEdges[i][1]}, {kEdges[i][2], kEdges[i][3]}};
    return true;
}

void CPolyhedron::FormatText(char* buffer, RHXu32 size) const
{
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    if (m_points.Empty())
        return;
    const CPoint3F origin = m_points[0];
    CPoint3F vectors[3] = {};
    RHXu32 found = 0;
    for (RHXu32 i = 0; i < m_edges.Count() && found < 3; ++i)
    {
        const Edge& edge = m_edges[i];
        RHXu32 other;
        if (edge.vertex[0] == 0)
            other = edge.vertex[1];
        else if (edge.vertex[1] == 0)
            other = edge.vertex[0];
        else
            continue;
        if (other < m_points.Count())
            vectors[found++] = m_points[other] - origin;
    }
    std::snprintf(buffer, size, "%7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f %7.7f", origin.x,
                  origin.y, origin.z, vectors[0].x, vectors[0].y, vectors[0].z, vectors[1].x, vectors[1].y,
                  vectors[1].z, vectors[2].x, vectors[2].y, vectors[2].z);
}

namespace
{
constexpr RHXu32 kPolyhedronTextSize = 1024;

const char* GetPolyhedron(void* data, const CEnumTable*, RHXu32)
{
    char* text = Con::returnBuffer(kPolyhedronTextSize);
    static_cast<const CPolyhedron*>(data)->FormatText(text, kPolyhedronTextSize);
    return text;
}

void SetPolyhedron(void* data, RHXi32 argc, const char** argv, const CEnumTable*, RHXu32)
{
    if (argc != 1)
    {
        Con::printf("(TypeTriggerPolyhedron) multiple args not supported for polyhedra");
        return;
    }
    if (!static_cast<CPolyhedron*>(data)->SetFromText(argv[0]))
        Con::printf("Bad polyhedron!");
}
} // namespace

void Con::registerTriggerPolyhedronType()
{
    Con::registerType("TriggerPolyhedron", TypeTriggerPolyhedron, sizeof(CPolyhedron), GetPolyhedron, SetPolyhedron);
}
