// The box convexes: support point, features near a support plane and their faces as polygons.
#include "Graphics/Scene/BoxConvex.h"

#include <utility>

#include "Graphics/Scene/AbstractPolygonList.h"
#include "Graphics/Scene/ConvexFeatureSet.h"
#include "Graphics/Scene/RenderableObject.h"

namespace
{
struct BoxFace
{
    RHXu32 corners[4];
    int axis;
    bool negated;
};

const BoxFace kFaces[6] = {
    {{0, 4, 5, 1}, 1, true}, {{0, 2, 6, 4}, 0, true},  {{3, 7, 6, 2}, 1, false},
    {{3, 1, 5, 7}, 0, false}, {{0, 1, 3, 2}, 2, true}, {{4, 6, 7, 5}, 2, false},
};

struct BoxCorner
{
    RHXu32 neighbours[3];
    // The face holding the corner and neighbours (1, 2), (1, 3) and (2, 3).
    RHXu32 faces[3];
};

const BoxCorner kCorners[8] = {
    {{1, 2, 4}, {4, 0, 1}}, {{0, 3, 5}, {4, 0, 3}}, {{0, 3, 6}, {4, 1, 2}}, {{1, 2, 7}, {4, 3, 2}},
    {{0, 5, 6}, {0, 1, 5}}, {{1, 4, 7}, {0, 3, 5}}, {{2, 4, 7}, {1, 2, 5}}, {{3, 5, 6}, {3, 2, 5}},
};

bool Overlap(const CBox3F& a, const CBox3F& b)
{
    return !(a.min.x > b.max.x || a.min.y > b.max.y || a.min.z > b.max.z || b.min.x > a.max.x ||
             b.min.y > a.max.y || b.min.z > a.max.z);
}
} // namespace

CBoxConvex::CBoxConvex()
{
    m_type = kConvexTypeBox;
}

CPoint3F CBoxConvex::Corner(RHXu32 number) const
{
    return {m_centre.x + ((number & 1) ? m_halfExtents.x : -m_halfExtents.x),
            m_centre.y + ((number & 2) ? m_halfExtents.y : -m_halfExtents.y),
            m_centre.z + ((number & 4) ? m_halfExtents.z : -m_halfExtents.z)};
}

void CBoxConvex::SupportPoint(CPoint3F* out, const CPoint3F& d) const
{
    out->x = m_centre.x + (d.x >= 0.0f ? m_halfExtents.x : -m_halfExtents.x);
    out->y = m_centre.y + (d.y >= 0.0f ? m_halfExtents.y : -m_halfExtents.y);
    out->z = m_centre.z + (d.z >= 0.0f ? m_halfExtents.z : -m_halfExtents.z);
}

void CBoxConvex::CollectFeatures(const CMatrixF& matrix, const CPoint3F& direction, CConvexFeatureSet* features)
{
    features->m_material = kNoPolygonMaterial;
    features->m_object = m_object;
    const RHXu32 c = (direction.x >= 0.0f ? 1u : 0u) | (direction.y >= 0.0f ? 2u : 0u) |
                     (direction.z >= 0.0f ? 4u : 0u);
    const CPoint3F p = Corner(c);
    CPoint3F n = direction;
    n.NormalizeUnit();
    const RHXf32 d = -CPoint3F::Dot(n, p);
    RHXu32 near = 0;
    for (RHXu32 k = 0; k < 3; ++k)
    {
        const RHXf32 distance = CPoint3F::Dot(n, Corner(kCorners[c].neighbours[k])) + d;
        if (-kFeatureBand < distance && distance < kFeatureBand)
            near |= 1u << k;
    }
    switch (near)
    {
    case 0:
        features->AddVertex(matrix.MulP(p));
        return;
    case 1:
    case 2:
    case 4: {
        const RHXu32 neighbour = kCorners[c].neighbours[near == 1 ? 0 : (near == 2 ? 1 : 2)];
        const RHXu32 a = features->AddVertex(matrix.MulP(p));
        const RHXu32 b = features->AddVertex(matrix.MulP(Corner(neighbour)));
        features->AddEdge(a, b);
        return;
    }
    case 3:
    case 5:
    case 6: {
        // Neighbour pairs (1, 2), (1, 3), (2, 3) are the bit sets 3, 5 and 6.
        const BoxFace& face = kFaces[kCorners[c].faces[near == 3 ? 0 : (near == 5 ? 1 : 2)]];
        const RHXu32 first = features->m_vertices.Count();
        for (RHXu32 corner : face.corners)
            features->AddVertex(matrix.MulP(Corner(corner)));
        for (RHXu32 k = 0; k < 4; ++k)
            features->AddEdge(first + k, first + (k + 1) % 4);
        CPoint3F normal = matrix.GetColumn(face.axis);
        if (face.negated)
            normal = -normal;
        features->AddFace(normal, first, first + 1, first + 2);
        features->AddFace(normal, first, first + 2, first + 3);
        return;
    }
    default:
        // Every neighbour near the support plane: no single feature stands out.
        return;
    }
}

void CBoxConvex::AppendPolygons(CAbstractPolygonList* list)
{
    list->SetTransform(ObjectTransform(), ObjectScale());
    list->SetCurrentObject(m_object);
    RHXu32 first = 0;
    for (RHXu32 corner = 0; corner < 8; ++corner)
    {
        const RHXu32 index = list->AddPoint(Corner(corner));
        if (corner == 0)
            first = index;
    }
    for (RHXu32 f = 0; f < 6; ++f)
    {
        const BoxFace& face = kFaces[f];
        list->Begin(kNoPolygonMaterial, f);
        for (RHXu32 corner : face.corners)
            list->Vertex(first + corner);
        list->PlaneFromPoints(first + face.corners[0], first + face.corners[1], first + face.corners[2]);
        list->End();
    }
}

void CBoxConvex::BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                                CConvex* queryConvex)
{
    BuildForObject(owner, ownList, queryBox, queryConvex, kConvexTypeBox, []() { return new CBoxConvex; });
}

void CBoxConvex::BuildForObject(CRenderableObject* owner, CConvex* ownList, const CBox3F& queryBox,
                                CConvex* queryConvex, RHXu32 type, CBoxConvex* (*make)())
{
    ownList->PurgeUnreferenced();
    const CBox3F local = owner->WorldBoxToObjectSpace(queryBox);
    const CBox3F& objectBox = owner->GetObjectBox();
    if (!Overlap(local, objectBox))
        return;
    CConvexWorkingLink* head = queryConvex->WorkingListHead();
    for (CConvexWorkingLink* link = head->workingNext; link != head; link = link->workingNext)
        if (link->convex->GetType() == type && link->convex->GetObject() == owner)
            return;
    CBoxConvex* box = make();
    ownList->LinkConvex(box);
    queryConvex->AddToWorkingList(box);
    box->SetObject(owner);
    box->m_centre = objectBox.Centre();
    box->m_halfExtents = (objectBox.max - objectBox.min) * 0.5f;
}

COrthoBoxConvex::COrthoBoxConvex()
{
    m_orthoTransform.Identity();
}

const CMatrixF& COrthoBoxConvex::ObjectTransform()
{
    if (m_object)
        m_orthoTransform.SetColumn(3, m_object->GetTransform().GetColumn(3));
    return m_orthoTransform;
}
