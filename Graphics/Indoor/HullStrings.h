// The byte-coded strings of interior collision hulls: the feature string of a hull point (the
// vertices, edges and faces around it) and the polygon string of a hull (its polygons with
// plane-group masks). The decoders check every count and number against the bytes and the
// string's own tables, since the strings come from files.
#pragma once

#include "Common/Types.h"

// Feature string: V, V hull point numbers; E, E pairs of vertex numbers; F, then per face C, a
// plane number and C vertex numbers (fan order).
class CHullFeatureString
{
  public:
    struct Face
    {
        RHXu32 pointCount;
        RHXu8 plane;
        const RHXu8* vertices; // pointCount numbers below vertexCount
    };

    // False when the string runs past size or a vertex number is not below V.
    bool decode(const RHXu8* data, RHXu32 size);
    // Face number index (false when there is no such face).
    bool face(RHXu32 index, Face& out) const;

    RHXu32 vertexCount = 0;
    const RHXu8* vertices = nullptr;
    RHXu32 edgeCount = 0;
    const RHXu8* edges = nullptr; // edgeCount pairs
    RHXu32 faceCount = 0;
    const RHXu8* faces = nullptr;
    RHXu32 faceBytes = 0;
};

// Polygon string: P, P plane masks; N (2 bytes, high byte first), N point masks; S, then per
// surface C, a mask, a plane number and C point numbers (2 bytes each, high byte first).
class CHullPolygonString
{
  public:
    struct Polygon
    {
        RHXu32 pointCount;
        RHXu8 mask;
        RHXu8 plane;
        const RHXu8* points;
        RHXu32 point(RHXu32 i) const { return RHXu32(points[2 * i]) << 8 | points[2 * i + 1]; }
    };

    // False when the string runs past size, a plane number is not below P or a point number is
    // not below N.
    bool decode(const RHXu8* data, RHXu32 size);
    // Walks the polygons: start with offset 0; each call reads the polygon at offset and moves
    // offset to the next one.
    void polygon(RHXu32& offset, Polygon& out) const;
    // The bytes the whole string takes.
    RHXu32 size() const { return RHXu32(end - begin); }

    RHXu32 planeCount = 0;
    const RHXu8* planeMasks = nullptr;
    RHXu32 pointCount = 0;
    const RHXu8* pointMasks = nullptr;
    RHXu32 polygonCount = 0;
    const RHXu8* polygons = nullptr;
    const RHXu8* begin = nullptr;
    const RHXu8* end = nullptr;
};
