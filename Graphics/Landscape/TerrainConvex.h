// CTerrainConvex: the collision convex of one terrain square, or of one of its two triangles when
// the square is a valley (not convex from below).
#pragma once

#include "Graphics/Scene/Convex.h"

class CTerrainObject;

// Points p0 = (x, y), p1 = (x, y + 1), p2 = (x + 1, y + 1), p3 = (x + 1, y) of the square in the
// block's local space (heights in world units). A split square is cut p0-p2 into (p0, p1, p2) and
// (p0, p2, p3); an unsplit one p1-p3 into (p0, p1, p3) and (p1, p2, p3). Each square reports the
// edges of its x = x0 and y = y1 sides only (its neighbours report the other two), and the
// diagonal of a split pair belongs to the second triangle alone, so an edge shared by two convexes
// of the terrain enters a feature set once.
class CTerrainConvex : public CConvex
{
  public:
    CTerrainConvex();
    ~CTerrainConvex() override;

    // Both give the stored world box, whatever the arguments.
    void BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale) override;
    void ObjectWorldBox(CBox3F* out) override;
    // The vertex farthest along the direction, in the block's local space; the earlier vertex of
    // the list wins a tie.
    void SupportPoint(CPoint3F* out, const CPoint3F& direction) const override;
    // The vertices (mapped by the matrix), the edges the convex owns and its faces with their
    // stored normals; the direction does not matter.
    void CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features) override;
    // The faces, keyed 0 (first triangle) and 1 (second), material 0.
    void AppendPolygons(CAbstractPolygonList* list) override;

    // The points of the convex, as indices 0..3 into m_points; returns their count (3 or 4).
    RHXu32 VertexList(RHXu32 out[4]) const;
    // Makes the two convexes each other's partner; the first keeps m_first.
    static void Pair(CTerrainConvex* first, CTerrainConvex* second);

    CTerrainConvex* m_partner = nullptr; // cleared when the partner goes first
    bool m_paired = false;               // one of two triangles (stays set when the partner goes)
    bool m_first = true;
    bool m_split = false;
    RHXi32 m_squareKey = 0; // x x 65536 + (y & 0xFFFF) of the unwrapped square
    RHXu32 m_material = 0;  // the square record's material
    CPoint3F m_points[4]{};
    CPoint3F m_normal1{0.0f, 0.0f, 1.0f};
    CPoint3F m_normal2{0.0f, 0.0f, 1.0f};
    CBox3F m_worldBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
};
