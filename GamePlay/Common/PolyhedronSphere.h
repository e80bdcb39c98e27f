// PolyhedronSphere: the unit sphere approximated by a triangle mesh built from a regular solid.
#pragma once

#include <vector>

#include "Common/Types.h"

// Level 0 is the base solid (tetrahedron, octahedron or icosahedron), shared by every instance of
// the same solid. Each triangle is three vertices and its normal, (B - A) x (C - A), not
// normalised; the solids are wound so that every normal points toward the centre.
class PolyhedronSphere
{
  public:
    // Three vertices (x, y, z each) and the normal (x, y, z).
    struct Triangle
    {
        RHXf32 v[12];
    };
    struct Level
    {
        RHXi32 triangleCount = 0;
        Triangle* triangles = nullptr;
    };

    // Level 0 from the solid of that many faces (4, 8 or 20), normals computed; any other count
    // gives a sphere without levels.
    explicit PolyhedronSphere(RHXi32 baseFaceCount);
    // Frees every level above 0 (level 0 is the shared base table).
    ~PolyhedronSphere();
    PolyhedronSphere(const PolyhedronSphere&) = delete;
    PolyhedronSphere& operator=(const PolyhedronSphere&) = delete;

    // Sets the normal of every triangle of the level; an absent level is ignored.
    void ComputeNormals(RHXi32 level);

    RHXi32 GetLevelCount() const { return static_cast<RHXi32>(m_levels.size()); }
    // The level, or null when there is none.
    const Level* GetLevel(RHXi32 level) const;

  private:
    std::vector<Level> m_levels;
};
