// Decoding the feature and polygon strings of interior collision hulls.
#include "Graphics/Indoor/HullStrings.h"

bool CHullFeatureString::decode(const RHXu8* data, RHXu32 size)
{
    RHXu32 at = 0;
    const auto take = [&](RHXu32 bytes) { return size - at >= bytes; };
    if (!take(1))
        return false;
    vertexCount = data[at++];
    if (!take(vertexCount + 1))
        return false;
    vertices = data + at;
    at += vertexCount;
    edgeCount = data[at++];
    if (!take(2 * edgeCount + 1))
        return false;
    edges = data + at;
    for (RHXu32 i = 0; i < 2 * edgeCount; ++i)
        if (edges[i] >= vertexCount)
            return false;
    at += 2 * edgeCount;
    faceCount = data[at++];
    faces = data + at;
    const RHXu32 facesStart = at;
    for (RHXu32 f = 0; f < faceCount; ++f)
    {
        if (!take(2))
            return false;
        const RHXu32 count = data[at];
        at += 2;
        if (!take(count))
            return false;
        for (RHXu32 i = 0; i < count; ++i)
            if (data[at + i] >= vertexCount)
                return false;
        at += count;
    }
    faceBytes = at - facesStart;
    return true;
}

bool CHullFeatureString::face(RHXu32 index, Face& out) const
{
    if (index >= faceCount)
        return false;
    const RHXu8* at = faces;
    for (RHXu32 f = 0; f < index; ++f)
        at += 2 + at[0];
    out = Face{at[0], at[1], at + 2};
    return true;
}

bool CHullPolygonString::decode(const RHXu8* data, RHXu32 size)
{
    RHXu32 at = 0;
    const auto take = [&](RHXu32 bytes) { return size - at >= bytes; };
    begin = data;
    if (!take(1))
        return false;
    planeCount = data[at++];
    if (!take(planeCount + 2))
        return false;
    planeMasks = data + at;
    at += planeCount;
    pointCount = RHXu32(data[at]) << 8 | data[at + 1];
    at += 2;
    if (!take(pointCount + 1))
        return false;
    pointMasks = data + at;
    at += pointCount;
    polygonCount = data[at++];
    polygons = data + at;
    for (RHXu32 s = 0; s < polygonCount; ++s)
    {
        if (!take(3))
            return false;
        const RHXu32 count = data[at];
        if (data[at + 2] >= planeCount)
            return false;
        at += 3;
        if (!take(2 * count))
            return false;
        for (RHXu32 i = 0; i < count; ++i)
            if ((RHXu32(data[at + 2 * i]) << 8 | data[at + 2 * i + 1]) >= pointCount)
                return false;
        at += 2 * count;
    }
    end = data + at;
    return true;
}

void CHullPolygonString::polygon(RHXu32& offset, Polygon& out) const
{
    const RHXu8* at = polygons + offset;
    out = Polygon{at[0], at[1], at[2], at + 3};
    offset += 3 + 2 * RHXu32(at[0]);
}
