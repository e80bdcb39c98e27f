// CEarlyOutPolygonList: the clipping list that only finds out whether anything at all lies inside
// its planes, and stops all work at the first hit.
#pragma once

#include "Graphics/Scene/ClippedPolygonList.h"

class CPolyhedron;

class CEarlyOutPolygonList : public CClippingPolygonList
{
  public:
    bool IsEmpty() const override { return m_hit == 0; }
    // A point inside every clip plane is a hit by itself; after a hit points are not stored (0).
    RHXu32 AddPoint(const CPoint3F& point) override;
    void Begin(RHXu32 material, RHXu32 surfaceKey) override;
    void PlaneByIndex(RHXu32 index) override;
    void Plane(const CPlaneF& plane) override;
    void PlaneFromPoints(RHXu32 a, RHXu32 b, RHXu32 c) override;
    void Vertex(RHXu32 index) override;
    // Clips the polygon; one that survives is a hit.
    void End() override;

    // Empties points, planes, indices and polygons and clears the hit (clip planes and the cull
    // normal stay).
    void Clear();
    void Render() const { RenderPolygons(); }
    // Clears the list and takes the volume's planes as its clip planes. The list keeps what lies on
    // the negative side of every clip plane, but volumes made from their text form have planes
    // facing into the box: each plane is turned, where needed, so that the middle of the volume's
    // points lies on its negative side. The volume itself is unchanged.
    void SetClipVolume(const CPolyhedron& volume);
    // The base matrix: world space into an object's space with the object's scale taken out (a
    // scale of 0 on an axis gives 0 there).
    void SetObjectSpace(const CMatrixF& worldToObject, const CPoint3F& scale);

    RHXu32 m_hit = 0;
};
