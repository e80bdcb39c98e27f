// qlPlanarLightMap: the light map of one interior surface or one static-mesh surface, with exact
// polygon coverage, smoothed normals and shadows cast by the scene's shadow casters, the own
// interior's surfaces and the interiors' static meshes.
#pragma once

#include <unordered_map>

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Lighting/LightMap.h"
#include "Math/Box.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CGraphicImage;
class CLightInfo;
class CRenderableObject;
class Interior;
class InteriorStaticMesh;

// What a planar light map needs of the interior instance its surface belongs to.
class qlLightMapInterior
{
  public:
    virtual ~qlLightMapInterior() = default;
    // The instance in the scene: it is never an occluder of its own surfaces, and its transform
    // places its static meshes. Null when the surface is not placed in a scene.
    virtual CRenderableObject* getSceneObject() = 0;
    // The scene zones of the instance (numbered 1 or more).
    virtual void getZones(CDynamicArray<RHXi32>& zones) = 0;
    // The scene zone of a surface of the detail level, -1 when it has none.
    virtual RHXi32 getSurfaceZone(const Interior* detail, RHXi32 surface) = 0;
    // The world segment against the surfaces of the detail level; on a hit, the surface hit
    // (-1 when the hit names none).
    virtual bool castRay(const Interior* detail, const CPoint3F& start, const CPoint3F& end, RHXi32* surface) = 0;
};

// One planar surface's map. Main thread only.
class qlPlanarLightMap : public qlLightMap
{
  public:
    static constexpr RHXi32 kNoSurface = -2;

    struct SurfaceVertex
    {
        CPoint3F position;
        CPoint3F unused;
        CPoint3F normal;
    };
    struct Lexel
    {
        RHXu8 extraSample;
        RHXf64 column, row;
        CPoint3F position;
        CPoint3F normal;
    };
    struct Triangle
    {
        CPoint3F sGradient, tGradient;
        CPoint3F position[3];
        CPoint3F edge[3];
        CPoint3F normal[3];
    };
    // A hit of the shadow cache: the hit object and its surface (-2 for a whole static mesh).
    struct qlOccluder
    {
        const void* object;
        RHXi32 surface;
        bool operator==(const qlOccluder& other) const { return object == other.object && surface == other.surface; }
    };
    // A static mesh of another interior near the surface, in the occluder tree.
    struct StaticMeshOccluder
    {
        CBox3F worldBox;
        const InteriorStaticMesh* mesh;
        CRenderableObject* interior;
    };

    qlPlanarLightMap(RHXu32 width, RHXu32 height, qlLightMapInterior* interior, const Interior* detail, RHXi32 surface,
                     const InteriorStaticMesh* staticMesh, RHXf32 a, RHXf32 b, RHXf32 c, RHXf32 d,
                     const CDynamicArray<SurfaceVertex>& vertices);
    ~qlPlanarLightMap() override = default;

    void setup() override;
    void light(CLightInfo* light) override;
    // Quality fill, blur, then adds the lexels to the RGB bytes of the bitmap's level 0 at column
    // x, row y onward. Lexels that fall outside the bitmap are dropped.
    void mergeIntoBitmap(CGraphicImage* bitmap, RHXi32 x, RHXi32 y);
    // Fills occluderObjects with the shadow casters (but the own interior) whose boxes overlap
    // the box, and occluderTree with the static meshes of the interiors among them that do.
    void gatherOccluders(const CBox3F& box, CRenderableObject* ownInterior);

    // The points the two surfaces of the detail level share (0 when either is not a surface).
    static RHXu32 sharedPointCount(const Interior* detail, RHXi32 first, RHXi32 second);

    CPlaneF plane;
    CDynamicArray<SurfaceVertex> surfaceVertices;
    RHXu8 smoothNormals = 0;
    RHXi32 sAxis = 0, tAxis = 1;
    RHXu8 flipped = 0;
    CBox3F bounds{{3.4028235e38f, 3.4028235e38f, 3.4028235e38f}, {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}};
    CDynamicArray<Lexel> innerLexels;
    CDynamicArray<Lexel> outerLexels;
    qlLightMapInterior* interior;
    const Interior* detail;
    RHXi32 surface;
    const InteriorStaticMesh* staticMesh;
    RHXu8 lit = 0;
    CDynamicArray<Triangle> triangles;
    CDynamicArray<StaticMeshOccluder> meshOccluders;

  private:
    bool insideTriangle(const Triangle& triangle, const CPoint3F& p) const;
    CPoint3F smoothedNormal(const Triangle& triangle, const CPoint3F& p) const;
    bool shadowed(CLightInfo* light, const Lexel& lexel, bool inner, const CPoint3F& from,
                  std::unordered_map<RHXu32, qlOccluder>& cache);
    bool cachedHit(std::unordered_map<RHXu32, qlOccluder>& cache, const qlOccluder& record, bool inner);
};
