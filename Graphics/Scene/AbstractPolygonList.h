// CAbstractPolygonList: the sink that objects and convexes write their polygons into when a query
// asks for them (points and planes first, then polygons that name them by index).
#pragma once

#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Math/ScaledTransform.h"

class CRenderableObject;

// The material a writer passes when a polygon has none.
constexpr RHXu32 kNoPolygonMaterial = 0;

// One polygon of the keeping kinds: its plane, the object and material it came from, and its
// run of entries in the kind's index array.
struct CPolygonRecord
{
    CPlaneF plane;
    CRenderableObject* object;
    RHXu32 material;
    RHXu32 vertexStart;
    RHXu32 vertexCount;
    RHXu32 surfaceKey;
};

// Writers give points and planes in their object space; the list maps them into its own space at
// once (list space = base matrix x the writer's object-to-world matrix x the writer's scale). A
// writer sets the transform and the current object, then for each polygon calls Begin, Vertex for
// each corner, one of Plane, PlaneByIndex or PlaneFromPoints, and End.
// Lists never fail. Main thread only; one query fills and reads a list at a time.
class CAbstractPolygonList
{
  public:
    CAbstractPolygonList();
    virtual ~CAbstractPolygonList();
    CAbstractPolygonList(const CAbstractPolygonList&) = delete;
    CAbstractPolygonList& operator=(const CAbstractPolygonList&) = delete;

    // The fourteen operations every writer speaks, in slot order.
    virtual bool IsEmpty() const = 0;
    // Stores the mapped point; returns its index.
    virtual RHXu32 AddPoint(const CPoint3F& point) = 0;
    // Stores the mapped plane; consecutive calls give consecutive indices.
    virtual RHXu32 AddPlane(const CPlaneF& plane) = 0;
    virtual void Begin(RHXu32 material, RHXu32 surfaceKey) = 0;
    // The current polygon's plane is the stored plane of that index.
    virtual void PlaneByIndex(RHXu32 index) = 0;
    // The plane (writer's space) is mapped and becomes the current polygon's plane.
    virtual void Plane(const CPlaneF& plane) = 0;
    // The plane through three stored points becomes the current polygon's plane.
    virtual void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) = 0;
    virtual void Vertex(RHXu32 index) = 0;
    virtual void End() = 0;
    // A list that works in a space of its own gives its mapping and query box; the others: false.
    virtual bool GetMapping(CMatrixF* matrix, CBox3F* box);
    virtual bool AcceptsPlaneIndex(RHXu32 index);
    virtual bool AcceptsPlane(const CPlaneF& plane);
    virtual CPlaneF GetPlane(RHXu32 index) const = 0;

    // transform := base matrix x matrix; the plane mapping is rebuilt with the scale.
    void SetTransform(const CMatrixF& matrix, const CPoint3F& scale);
    // Planes facing along the normal (dot product 0 or more) are of no interest from now on.
    void SetInterestNormal(const CPoint3F& normal);
    void ClearInterestNormal() { m_interest = false; }
    bool HasInterestNormal() const { return m_interest; }
    // Six quadrilaterals of the axis-aligned box (writer's space), material 0, keys 0 to 5.
    void AddBox(const CBox3F& box);

    void SetCurrentObject(CRenderableObject* object) { m_object = object; }
    CRenderableObject* GetCurrentObject() const { return m_object; }
    // The mapping from world space into the list's space (identity unless its owner sets it).
    void SetBaseMatrix(const CMatrixF& matrix) { m_baseMatrix = matrix; }
    const CMatrixF& GetBaseMatrix() const { return m_baseMatrix; }
    const CMatrixF& GetTransform() const { return m_transform; }
    const CPoint3F& GetScale() const { return m_scale; }

  protected:
    // A point of the writer's space in the list's space: transform . (scale * p).
    CPoint3F MapPoint(const CPoint3F& point) const;
    // A plane of the writer's space in the list's space (normals through the inverse transpose).
    CPlaneF MapPlane(const CPlaneF& plane) const;
    // The interest test of a plane already in the list's space.
    bool AcceptsMappedPlane(const CPlaneF& plane) const;
    // Debug drawing shared by the keeping kinds: the points (one every pointStride bytes), each
    // polygon filled in translucent red, then outlined in grey. Polygon records start with a
    // CPolygonRecord and follow each other every polygonStride bytes. Nothing is drawn without a
    // bound GL table.
    static void DrawPolygons(const void* points, RHXu32 pointStride, RHXu32 pointCount, const RHXu32* indices,
                             const void* polygons, RHXu32 polygonStride, RHXu32 polygonCount,
                             bool skipMaterialMinusOne);

    CRenderableObject* m_object = nullptr;
    CMatrixF m_baseMatrix;
    CMatrixF m_transform;
    CPoint3F m_scale{1.0f, 1.0f, 1.0f};
    CScaledTransform m_planeMapping;
    bool m_interest = false;
    CPoint3F m_interestNormal{0.0f, 0.0f, 0.0f};
};
