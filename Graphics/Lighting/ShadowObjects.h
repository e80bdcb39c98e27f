// qlShadowObjects: the scene's shadow casters gathered for a lighting run, and the per-mesh
// triangle trees that let shadow rays test interior static meshes triangle by triangle.
#pragma once

#include <memory>
#include <unordered_map>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Lighting/OccluderTree.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CObjectDB;
class CRenderableObject;
class Interior;
class InteriorStaticMesh;

// Process-wide state of the static lighting; main thread only. Mesh infos are built on the first
// ray against a mesh and kept (with the mesh transform of that moment) until clearMeshInfos.
class qlShadowObjects
{
  public:
    // One triangle of a mesh in its object space.
    struct Triangle
    {
        RHXf64 vertices[9];
        CPoint3F normal;
        RHXf32 distance;
        CBox3F box;
    };
    struct qlObjectInfo
    {
        CMatrixF worldToObject;
        qlOccluderTree tree;
        CDynamicArray<Triangle> triangles;
    };
    // An interior instance's detail level, for the static meshes of other interiors that cast
    // shadows; null when the object is not an interior instance or has no such level.
    using InteriorLookup = const Interior* (*)(CRenderableObject* object, RHXu32 detail);

    // Empties the shadow-caster list and adds every object of the container with the
    // shadow-caster type, in container order.
    static void gather(CObjectDB& container);
    static const CDynamicArray<CRenderableObject*>& getShadowCasters();
    // Whether the segment (in the space the mesh is placed in) hits a triangle of the mesh that
    // faces the segment's start.
    static bool castRayStaticMesh(const CPoint3F& start, const CPoint3F& end, const InteriorStaticMesh* mesh);
    // The info of the mesh, built when missing.
    static qlObjectInfo* getObjectInfo(const InteriorStaticMesh* mesh);
    static RHXu32 getObjectInfoCount();
    // Frees the mesh infos and the caster list.
    static void clearMeshInfos();

    static void SetInteriorLookup(InteriorLookup lookup);
    static InteriorLookup GetInteriorLookup();

  private:
    static void buildInfo(const InteriorStaticMesh& mesh, qlObjectInfo& info);
};
