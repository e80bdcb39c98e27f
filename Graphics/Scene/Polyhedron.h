// CPolyhedron: a convex body as points, outward planes and edges (the swept volume of movers and
// the volume of zones and triggers).
#pragma once

#include "Common/DynamicArray.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CPolyhedron
{
  public:
    // The two faces an edge separates and its two end points, all indices.
    struct Edge
    {
        RHXu32 face[2];
        RHXu32 vertex[2];
    };

    CDynamicArray<CPoint3F> m_points;
    CDynamicArray<CPlaneF> m_planes;
    CDynamicArray<Edge> m_edges;

    // The box transformed by the matrix: 8 points, 6 planes, 12 edges. The four bottom points
    // run p0, p0 + Y, p0 + X + Y, p0 + X; points 4 to 7 are the same plus Z.
    void BuildBox(const CMatrixF& matrix, const CBox3F& box);
    // Debug drawing: the edges in magenta and a short white normal from the middle of each face's
    // edges. Nothing is drawn without a bound GL table.
    void Render() const;
};
