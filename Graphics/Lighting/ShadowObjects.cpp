// The shadow casters of a lighting run and the static-mesh triangle trees.
#include "Graphics/Lighting/ShadowObjects.h"

#include <cmath>

#include "Graphics/Indoor/InteriorStaticMesh.h"
#include "Graphics/Lighting/LightManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Graphics/Scene/RenderableObject.h"
#include "Math/Geometry.h"

namespace
{
CDynamicArray<CRenderableObject*> gShadowCasters;
std::unordered_map<const InteriorStaticMesh*, std::unique_ptr<qlShadowObjects::qlObjectInfo>> gMeshInfos;
CDynamicArray<void*> gCandidates;
RHXu32 gLargestCandidateCount = 0;
qlShadowObjects::InteriorLookup gInteriorLookup = nullptr;
// Plane distances within this of 0 leave the verdict to the exact test.
constexpr RHXf32 kPlaneMargin = 1e-3f;

RHXf32 axisValue(const CPoint3F& p, RHXi32 axis)
{
    return axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
}

void addCaster(CRenderableObject* object, void*)
{
    gShadowCasters.PushBack(object);
}
} // namespace

void qlShadowObjects::gather(CObjectDB& container)
{
    gShadowCasters.Clear();
    container.ForEachObject(CLightManager::kShadowCasterTypeMask, &addCaster, nullptr);
}

const CDynamicArray<CRenderableObject*>& qlShadowObjects::getShadowCasters()
{
    return gShadowCasters;
}

void qlShadowObjects::SetInteriorLookup(InteriorLookup lookup)
{
    gInteriorLookup = lookup;
}

qlShadowObjects::InteriorLookup qlShadowObjects::GetInteriorLookup()
{
    return gInteriorLookup;
}

RHXu32 qlShadowObjects::getObjectInfoCount()
{
    return static_cast<RHXu32>(gMeshInfos.size());
}

void qlShadowObjects::clearMeshInfos()
{
    gMeshInfos.clear();
    gShadowCasters.Free();
    gCandidates.Free();
    gLargestCandidateCount = 0;
}

void qlShadowObjects::buildInfo(const InteriorStaticMesh& mesh, qlObjectInfo& info)
{
    info.worldToObject = mesh.transform;
    info.worldToObject.Inverse();

    RHXu32 total = 0;
    for (const InteriorStaticMesh::Primitive& primitive : mesh.primitives)
        total += primitive.indexCount;
    info.triangles.Resize(total);
    RHXu32 count = 0;
    const RHXu32 pointCount = mesh.points.Count();
    const auto point = [&](RHXu32 indexSlot) -> const CPoint3F*
    {
        if (indexSlot >= mesh.indices.Count() || mesh.indices[indexSlot] >= pointCount)
            return nullptr;
        return &mesh.points[mesh.indices[indexSlot]];
    };
    for (const InteriorStaticMesh::Primitive& primitive : mesh.primitives)
    {
        if (primitive.indexCount <= 2)
            continue;
        // The strip's winding against the mean normal of its first three vertices.
        bool flipped = false;
        {
            const CPoint3F* p[3] = {point(primitive.firstIndex), point(primitive.firstIndex + 1),
                                    point(primitive.firstIndex + 2)};
            if (p[0] != nullptr && p[1] != nullptr && p[2] != nullptr)
            {
                CPoint3F mean{0.0f, 0.0f, 0.0f};
                for (RHXu32 k = 0; k < 3; ++k)
                {
                    const RHXu16 index = mesh.indices[primitive.firstIndex + k];
                    if (index < mesh.normals.Count())
                        mean += mesh.normals[index];
                }
                mean *= 0.3333f;
                const CPoint3F face = CPoint3F::Cross(*p[1] - *p[0], *p[2] - *p[0]);
                flipped = CPoint3F::Dot(face, mean) < 0.0f;
            }
        }
        for (RHXu32 i = 2; i < primitive.indexCount; ++i)
        {
            const CPoint3F* a = point(primitive.firstIndex + i - 2);
            const CPoint3F* b = point(primitive.firstIndex + i - 1);
            const CPoint3F* c = point(primitive.firstIndex + i);
            if (a == nullptr || b == nullptr || c == nullptr)
                continue;
            if (!flipped == ((i & 1) != 0))
                std::swap(a, b);
            Triangle& triangle = info.triangles[count++];
            const CPoint3F* v[3] = {a, b, c};
            for (RHXu32 k = 0; k < 3; ++k)
            {
                triangle.vertices[3 * k] = v[k]->x;
                triangle.vertices[3 * k + 1] = v[k]->y;
                triangle.vertices[3 * k + 2] = v[k]->z;
            }
            CPoint3F normal = CPoint3F::Cross(*b - *a, *c - *a);
            if (normal.LenSquared() <= 1e-8f)
                normal = {0.0f, 0.0f, 1.0f};
            else
                normal *= 1.0f / std::sqrt(normal.LenSquared());
            triangle.normal = normal;
            triangle.distance = -CPoint3F::Dot(normal, *a);
            triangle.box.min = {std::min({a->x, b->x, c->x}), std::min({a->y, b->y, c->y}),
                                std::min({a->z, b->z, c->z})};
            triangle.box.max = {std::max({a->x, b->x, c->x}), std::max({a->y, b->y, c->y}),
                                std::max({a->z, b->z, c->z})};
        }
    }
    info.triangles.Resize(count);

    // An axis whose middle plane cuts more than half of the triangles is never split on.
    const CPoint3F centre = mesh.box.Centre();
    RHXi32 excluded = qlOccluderTree::kNoAxis;
    RHXu32 bestCut = 0;
    for (RHXi32 axis = 0; axis < 3; ++axis)
    {
        const RHXf32 c = axisValue(centre, axis);
        RHXu32 cut = 0;
        for (const Triangle& triangle : info.triangles)
            if (axisValue(triangle.box.min, axis) < c && axisValue(triangle.box.max, axis) > c)
                ++cut;
        if (cut > bestCut && cut * 2 > count)
        {
            bestCut = cut;
            excluded = axis;
        }
    }
    info.tree.init(mesh.box, excluded);
    // The array is complete: the tree keeps pointers into it.
    for (Triangle& triangle : info.triangles)
        info.tree.insert(triangle.box, &triangle);
}

qlShadowObjects::qlObjectInfo* qlShadowObjects::getObjectInfo(const InteriorStaticMesh* mesh)
{
    auto found = gMeshInfos.find(mesh);
    if (found != gMeshInfos.end())
        return found->second.get();
    auto info = std::make_unique<qlObjectInfo>();
    buildInfo(*mesh, *info);
    qlObjectInfo* result = info.get();
    gMeshInfos.emplace(mesh, std::move(info));
    return result;
}

bool qlShadowObjects::castRayStaticMesh(const CPoint3F& start, const CPoint3F& end, const InteriorStaticMesh* mesh)
{
    if (mesh == nullptr)
        return false;
    ++gLightingStatistics.staticMeshCastRayMeshCount;
    qlObjectInfo* info = getObjectInfo(mesh);
    const CPoint3F& scale = mesh->scale;
    if (scale.x == 0.0f || scale.y == 0.0f || scale.z == 0.0f)
        return false;
    CPoint3F a = info->worldToObject.MulP(start);
    CPoint3F b = info->worldToObject.MulP(end);
    a = {a.x / scale.x, a.y / scale.y, a.z / scale.z};
    b = {b.x / scale.x, b.y / scale.y, b.z / scale.z};
    RHXf32 t = 0.0f;
    CPoint3F normal;
    if (!mesh->box.CollideLine(a, b, &t, &normal))
        return false;
    gCandidates.Clear();
    if (gCandidates.Capacity() < gLargestCandidateCount)
    {
        gCandidates.Resize(gLargestCandidateCount);
        gCandidates.Clear();
    }
    info->tree.collect(a, b, gCandidates);
    gLargestCandidateCount = std::max(gLargestCandidateCount, gCandidates.Count());
    gLightingStatistics.staticMeshBVPTPotentialOccluderCount += gCandidates.Count();
    const CPoint3F delta = b - a;
    const CPoint3D startD{a.x, a.y, a.z};
    const CPoint3D deltaD{delta.x, delta.y, delta.z};
    // The segment's own box: a triangle whose box misses it cannot be hit.
    const CBox3F span{{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                      {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}};
    for (void* item : gCandidates)
    {
        const Triangle& triangle = *static_cast<const Triangle*>(item);
        if (CPoint3F::Dot(triangle.normal, delta) >= 0.0f)
            continue;
        ++gLightingStatistics.staticMeshSurfaceOccluderCount;
        const CBox3F& box = triangle.box;
        if (box.min.x > span.max.x || box.max.x < span.min.x || box.min.y > span.max.y || box.max.y < span.min.y ||
            box.min.z > span.max.z || box.max.z < span.min.z)
            continue;
        // Both ends clearly on one side of the triangle's plane: the exact test could not hit.
        const RHXf32 da = CPoint3F::Dot(triangle.normal, a) + triangle.distance;
        const RHXf32 db = CPoint3F::Dot(triangle.normal, b) + triangle.distance;
        if ((da > kPlaneMargin && db > kPlaneMargin) || (da < -kPlaneMargin && db < -kPlaneMargin))
            continue;
        const RHXf64* v = triangle.vertices;
        if (SegmentTriangleTestD(startD, deltaD, {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}))
            return true;
    }
    return false;
}
