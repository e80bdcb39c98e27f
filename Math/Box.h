// Boxes: the axis-aligned CBox3F and the oriented COrientedBox3F, with their segment and overlap tests.
#pragma once

#include <algorithm>

#include "Math/Matrix.h"
#include "Math/Point.h"

// Axis-aligned box; valid when min <= max on every axis.
struct CBox3F
{
    CPoint3F min, max;

    CPoint3F Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f}; }
    // The point clamped into [min, max] per axis.
    CPoint3F GetClosestPoint(const CPoint3F& p) const
    {
        return {std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y), std::clamp(p.z, min.z, max.z)};
    }
    // Segment from start to end against the box (slab method). On a hit t is the entry fraction and
    // normal the face entered; a segment starting inside gives t = 0 and leaves normal unwritten. A
    // miss writes neither output.
    bool CollideLine(const CPoint3F& start, const CPoint3F& end, RHXf32* t, CPoint3F* normal) const;
};

// Oriented box: centre, three axes (unit unless a transform scaled them) and half extents along them.
struct COrientedBox3F
{
    CPoint3F centre;
    CPoint3F axis[3];
    CPoint3F halfExtents;

    // Centre of the box, unit world axes, half the box size.
    void SetFromBox(const CBox3F& box);
    // Centre = M.centre, each axis = upper 3x3 . axis (not re-normalised), half extents kept.
    void Transform(const CMatrixF& m);
    void SetFromBoxAndMatrix(const CBox3F& box, const CMatrixF& m)
    {
        SetFromBox(box);
        Transform(m);
    }
    // Separating-axis test; touching boxes overlap.
    bool Overlaps(const COrientedBox3F& other) const;
};

// The box against the oriented box centred at the matrix translation with the matrix columns as
// axes and the given half extents. Separating-axis test; touching boxes overlap.
bool BoxOverlapsOrientedBox(const CBox3F& box, const CPoint3F& halfExtents, const CMatrixF& m);
