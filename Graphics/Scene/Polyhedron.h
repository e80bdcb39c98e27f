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
    // The box of the points; a volume without points gets the unit box round the origin.
    CBox3F GetPointBounds() const;
    // Debug drawing: the edges in magenta and a short white normal from the middle of each face's
    // edges. Nothing is drawn without a bound GL table.
    void Render() const;

    // The text form of the volume: an origin o and three edge vectors a, b, c, twelve numbers.
    // The box they span becomes 8 points (o, o+a, o+b, o+c, o+a+b, o+a+c, o+b+c, o+a+b+c), six
    // planes whose normals point into the box for a right-handed a, b, c, and 12 edges. False,
    // and the volume untouched, when the text holds other than twelve numbers.
    bool SetFromText(const char* text);
    // The origin, then for each edge touching point 0 (in edge order) the vector to its other end;
    // for a volume made by SetFromText these are a, c, b.
    void FormatText(char* buffer, RHXu32 size) const;
};

// The console type of polyhedron fields (trigger and zone volumes).
constexpr RHXi32 TypeTriggerPolyhedron = 32;
namespace Con
{
// Registers "TriggerPolyhedron"; registering again replaces nothing.
void registerTriggerPolyhedronType();
}
