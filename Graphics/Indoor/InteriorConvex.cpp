// The collision convex of an interior hull: its support point, features and polygons, read from
// the hull's point list and its feature and polygon strings.
#include "Graphics/Indoor/InteriorConvex.h"

#include <cmath>

#include "Graphics/Indoor/HullStrings.h"
#include "Graphics/Indoor/IndoorManager.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Math/MathRoutineTable.h"

namespace
{
constexpr RHXf32 kShortNormal = 1e-8f;

// The tables of the hull's set.
struct HullTables
{
    const Interior::Hull& hull;
    const CDynamicArray<RHXu32>& hullPoints;
    const CDynamicArray<CPoint3F>& points;
    const CDynamicArray<RHXu32>& featureOffsets;
    const CDynamicArray<RHXu8>& featureStrings;
    const CDynamicArray<RHXu16>& polyPlanes;
    const CDynamicArray<RHXu32>& polyPoints;
    const CDynamicArray<RHXu8>& polyStrings;
    bool extra;

    static HullTables Of(const Interior& level, RHXi32 id)
    {
        if (id >= 0)
            return {level.hulls[RHXu32(id)], level.hullPoints,  level.points,     level.hullFeatureOffsets,
                    level.hullFeatureStrings, level.polyPlanes, level.polyPoints, level.polyStrings,
                    false};
        return {level.extraHulls[RHXu32(~id)], level.extraHullPoints,  level.extraPoints,     level.extraHullFeatureOffsets,
                level.extraHullFeatureStrings,  level.extraPolyPlanes, level.extraPolyPoints, level.extraPolyStrings,
                true};
    }
    const CPoint3F& point(RHXu32 k) const { return points[hullPoints[hull.pointStart + k]]; }
};

CPoint3F FaceNormal(const CPoint3F& p0, const CPoint3F& p1, const CPoint3F& p2)
{
    const CPoint3F a{p0.x - p1.x, p0.y - p1.y, p0.z - p1.z}, b{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const CPoint3F n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const RHXf32 lengthSquared = n.x * n.x + n.y * n.y + n.z * n.z;
    if (!(lengthSquared > kShortNormal))
        return {0, 0, 1};
    const RHXf32 length = std::sqrt(lengthSquared);
    return {n.x / length, n.y / length, n.z / length};
}
} // namespace

CInteriorConvex::CInteriorConvex(Interior* level, RHXi32 id) : interior(level), hullId(id)
{
    m_type = kConvexTypeInterior;
    const Interior::Hull& hull = HullTables::Of(*level, id).hull;
    box = CBox3F{{hull.minX, hull.minY, hull.minZ}, {hull.maxX, hull.maxY, hull.maxZ}};
}

void CInteriorConvex::BoxInTransform(CBox3F* out, const CMatrixF& matrix, const CPoint3F& scale)
{
    out->min = {box.min.x * scale.x, box.min.y * scale.y, box.min.z * scale.z};
    out->max = {box.max.x * scale.x, box.max.y * scale.y, box.max.z * scale.z};
    CMatrixF m = matrix;
    MathRoutineTable.MatrixTransformBox(&m, &out->min, &out->max);
}

void CInteriorConvex::ObjectWorldBox(CBox3F* out)
{
    BoxInTransform(out, ObjectTransform(), ObjectScale());
}

RHXu32 CInteriorConvex::SupportIndex(const CPoint3F& direction) const
{
    const HullTables tables = HullTables::Of(*interior, hullId);
    RHXu32 best = 0;
    RHXf32 bestDot = 0;
    for (RHXu32 k = 0; k < tables.hull.pointCount; ++k)
    {
        const CPoint3F& p = tables.point(k);
        const RHXf32 dot = p.x * direction.x + p.y * direction.y + p.z * direction.z;
        // Strictly greater: on a tie the first point stays.
        if (k == 0 || dot > bestDot)
        {
            best = k;
            bestDot = dot;
        }
    }
    return best;
}

void CInteriorConvex::SupportPoint(CPoint3F* out, const CPoint3F& direction) const
{
    const HullTables tables = HullTables::Of(*interior, hullId);
    *out = tables.hull.pointCount ? tables.point(SupportIndex(direction)) : box.Centre();
}

void CInteriorConvex::CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features)
{
    features->m_material = 0;
    features->m_object = m_object;
    const HullTables tables = HullTables::Of(*interior, hullId);
    if (tables.hull.pointCount == 0)
        return;
    const RHXu32 k = SupportIndex(direction);
    const RHXu32 offset = tables.featureOffsets[tables.hull.pointStart + k];
    CHullFeatureString string;
    if (offset > tables.featureStrings.Count() ||
        !string.decode(tables.featureStrings.Data() + offset, tables.featureStrings.Count() - offset))
        return;
    for (RHXu32 v = 0; v < string.vertexCount; ++v)
        if (string.vertices[v] >= tables.hull.pointCount)
            return;
    RHXu32 mapped[256];
    for (RHXu32 v = 0; v < string.vertexCount; ++v)
        mapped[v] = features->AddVertex(matrix.MulP(tables.point(string.vertices[v])));
    for (RHXu32 e = 0; e < string.edgeCount; ++e)
        features->AddEdge(mapped[string.edges[2 * e]], mapped[string.edges[2 * e + 1]]);
    CHullFeatureString::Face face{};
    for (RHXu32 f = 0; string.face(f, face); ++f)
        for (RHXu32 i = 2; i < face.pointCount; ++i)
        {
            const RHXu32 a = mapped[face.vertices[0]], b = mapped[face.vertices[i - 1]], c = mapped[face.vertices[i]];
            const CPoint3F normal =
                FaceNormal(features->m_vertices[a], features->m_vertices[b], features->m_vertices[c]);
            features->AddFace(normal, a, b, c);
        }
}

void CInteriorConvex::AppendPolygons(CAbstractPolygonList* list)
{
    list->SetTransform(ObjectTransform(), ObjectScale());
    list->SetCurrentObject(m_object);
    const HullTables tables = HullTables::Of(*interior, hullId);
    const RHXu32 at = tables.hull.polyStringStart;
    CHullPolygonString string;
    if (at > tables.polyStrings.Count() ||
        !string.decode(tables.polyStrings.Data() + at, tables.polyStrings.Count() - at) || string.planeCount == 0)
        return;
    const auto planeOf = [&](RHXu32 i)
    {
        const RHXu16 ref = tables.polyPlanes[tables.hull.polyPlaneStart + i];
        if (tables.extra)
            // Extra plane references carry no flip; validation only bounds their low 15 bits.
            return interior->extraPlanes[ref < interior->extraPlanes.Count() ? ref : Interior::planeIndex(ref)];
        CPlaneF plane = interior->planes[Interior::planeIndex(ref)];
        if (ref & Interior::kPlaneFlipBit)
            plane = CPlaneF{-plane.x, -plane.y, -plane.z, -plane.d};
        return plane;
    };
    RHXu32 firstPlane = 0;
    RHXu32 accepted = 0;
    for (RHXu32 i = 0; i < string.planeCount; ++i)
    {
        const RHXu32 index = list->AddPlane(planeOf(i));
        if (i == 0)
            firstPlane = index;
    }
    for (RHXu32 i = 0; i < string.planeCount; ++i)
        if (list->AcceptsPlaneIndex(firstPlane + i))
            accepted |= string.planeMasks[i];
    if (accepted == 0)
        return;
    static CDynamicArray<RHXu32> listIndex;
    listIndex.Resize(string.pointCount);
    const CDynamicArray<CPoint3F>& pointTable = tables.points;
    constexpr RHXu32 kNotAdded = 0xFFFFFFFFu;
    for (RHXu32 i = 0; i < string.pointCount; ++i)
        listIndex[i] = kNotAdded;
    for (RHXu32 i = 0; i < string.pointCount; ++i)
        if (string.pointMasks[i] & accepted)
            listIndex[i] = list->AddPoint(pointTable[tables.polyPoints[tables.hull.polyPointStart + i]]);
    RHXu32 offset = 0;
    CHullPolygonString::Polygon polygon{};
    for (RHXu32 s = 0; s < string.polygonCount; ++s)
    {
        string.polygon(offset, polygon);
        bool complete = (polygon.mask & accepted) != 0;
        // A damaged string may give a polygon a point whose mask was not accepted.
        for (RHXu32 k = 0; k < polygon.pointCount && complete; ++k)
            complete = listIndex[polygon.point(k)] != kNotAdded;
        if (!complete)
            continue;
        list->Begin(kNoPolygonMaterial, tables.polyPlanes[tables.hull.polyPlaneStart + polygon.plane]);
        for (RHXu32 k = 0; k < polygon.pointCount; ++k)
            list->Vertex(listIndex[polygon.point(k)]);
        list->PlaneByIndex(firstPlane + polygon.plane);
        list->End();
    }
}
