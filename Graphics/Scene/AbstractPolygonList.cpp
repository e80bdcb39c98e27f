// The polygon sink's shared part: the mapping of points and planes, the interest normal, the box
// writer and the debug drawing of the keeping kinds.
#include "Graphics/Scene/AbstractPolygonList.h"

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Math/Geometry.h"

CAbstractPolygonList::CAbstractPolygonList()
{
    m_baseMatrix.Identity();
    m_transform.Identity();
    GetIdentityTransform(&m_planeMapping);
}

CAbstractPolygonList::~CAbstractPolygonList()
{
    m_interest = false;
}

bool CAbstractPolygonList::GetMapping(CMatrixF*, CBox3F*)
{
    return false;
}

bool CAbstractPolygonList::AcceptsMappedPlane(const CPlaneF& plane) const
{
    return !m_interest || CPoint3F::Dot(m_interestNormal, plane.Normal()) < 0.0f;
}

bool CAbstractPolygonList::AcceptsPlaneIndex(RHXu32 index)
{
    return !m_interest || AcceptsMappedPlane(GetPlane(index));
}

bool CAbstractPolygonList::AcceptsPlane(const CPlaneF& plane)
{
    return !m_interest || AcceptsMappedPlane(MapPlane(plane));
}

void CAbstractPolygonList::SetTransform(const CMatrixF& matrix, const CPoint3F& scale)
{
    m_transform.SetProduct(m_baseMatrix, matrix);
    m_scale = scale;
    m_planeMapping.Set(m_transform, m_scale);
}

void CAbstractPolygonList::SetInterestNormal(const CPoint3F& normal)
{
    m_interest = true;
    m_interestNormal = normal;
}

CPoint3F CAbstractPolygonList::MapPoint(const CPoint3F& p) const
{
    return m_transform.MulP({p.x * m_scale.x, p.y * m_scale.y, p.z * m_scale.z});
}

CPlaneF CAbstractPolygonList::MapPlane(const CPlaneF& plane) const
{
    CPoint3F n = m_planeMapping.inverseTranspose.MulV(plane.Normal());
    n.NormalizeUnit();
    // A point of the plane, carried through the same mapping as the points.
    const CPoint3F on = MapPoint(plane.Normal() * -plane.d);
    CPlaneF out;
    out.x = n.x;
    out.y = n.y;
    out.z = n.z;
    out.d = -CPoint3F::Dot(n, on);
    return out;
}

void CAbstractPolygonList::AddBox(const CBox3F& box)
{
    const CPoint3F m = box.min;
    const CPoint3F e = box.max - box.min;
    const RHXu32 first = AddPoint(m);
    AddPoint(m + CPoint3F{0.0f, e.y, 0.0f});
    AddPoint(m + CPoint3F{e.x, e.y, 0.0f});
    AddPoint(m + CPoint3F{e.x, 0.0f, 0.0f});
    AddPoint(m + CPoint3F{e.x, 0.0f, e.z});
    AddPoint(m + CPoint3F{0.0f, 0.0f, e.z});
    AddPoint(m + CPoint3F{0.0f, e.y, e.z});
    AddPoint(m + CPoint3F{e.x, e.y, e.z});
    static const RHXu32 kFaces[6][4] = {{3, 2, 1, 0}, {7, 4, 5, 6}, {0, 5, 4, 3},
                                        {6, 5, 0, 1}, {7, 6, 1, 2}, {4, 7, 2, 3}};
    for (RHXu32 face = 0; face < 6; ++face)
    {
        Begin(0, face);
        for (RHXu32 corner : kFaces[face])
            Vertex(first + corner);
        PlaneFromPoints(first + kFaces[face][0], first + kFaces[face][1], first + kFaces[face][2]);
        End();
    }
}

void CAbstractPolygonList::DrawPolygons(const void* points, RHXu32 pointStride, RHXu32 pointCount,
                                        const RHXu32* indices, const void* polygons, RHXu32 polygonStride,
                                        RHXu32 polygonCount, bool skipMaterialMinusOne)
{
    const GLFunctionTable& gl = GLActiveTable;
    if (!gl.glVertexPointer || !gl.glDrawElements || pointCount == 0 || polygonCount == 0)
        return;
    auto polygonAt = [&](RHXu32 i) {
        return reinterpret_cast<const CPolygonRecord*>(static_cast<const RHXu8*>(polygons) + i * polygonStride);
    };
    // GL reads the corners straight from the arrays: a corner that names no stored point would
    // send it past their end.
    auto drawable = [&](const CPolygonRecord* polygon) {
        for (RHXu32 k = 0; k < polygon->vertexCount; ++k)
            if (indices[polygon->vertexStart + k] >= pointCount)
                return false;
        return true;
    };
    gl.glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(pointStride), points);
    gl.glEnableClientState(GL_VERTEX_ARRAY);

    gl.glEnable(GL_BLEND);
    gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.glDisable(GL_CULL_FACE);
    gl.glColor4f(1.0f, 0.0f, 0.0f, 0.25f);
    for (RHXu32 i = 0; i < polygonCount; ++i)
    {
        const CPolygonRecord* polygon = polygonAt(i);
        if ((skipMaterialMinusOne && polygon->material == 0xFFFFFFFFu) || !drawable(polygon))
            continue;
        gl.glDrawElements(GL_POLYGON, static_cast<GLsizei>(polygon->vertexCount), GL_UNSIGNED_INT,
                          indices + polygon->vertexStart);
    }

    gl.glDisable(GL_BLEND);
    gl.glColor4f(0.6f, 0.6f, 0.6f, 1.0f);
    for (RHXu32 i = 0; i < polygonCount; ++i)
    {
        const CPolygonRecord* polygon = polygonAt(i);
        if (!drawable(polygon))
            continue;
        gl.glDrawElements(GL_LINE_LOOP, static_cast<GLsizei>(polygon->vertexCount), GL_UNSIGNED_INT,
                          indices + polygon->vertexStart);
    }
    gl.glDisableClientState(GL_VERTEX_ARRAY);
}
