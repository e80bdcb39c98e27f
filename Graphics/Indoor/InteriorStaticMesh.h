// Static meshes of a detail level: free-form textured triangle strips placed inside the building
// with a transform and scale of their own, stored in the level's record.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CActorMaterialList;

// Owned by its detail level, which reads, writes and draws it. The reader checks every count
// against the bytes left; the detail level's validation checks the indices. Main thread only.
class InteriorStaticMesh
{
  public:
    // One draw call: a triangle strip of indices with one diffuse texture and one lightmap.
    struct Primitive
    {
        bool translucent = false; // the pass flag: false opaque pass, true translucent pass
        RHXu32 wrapS = 0, wrapT = 0;
        RHXu32 materialIndex = 0;
        RHXu32 lightmapIndex = 0;
        RHXu32 firstIndex = 0;
        RHXu32 indexCount = 0;
        CPlaneF lightmapSEquation{0.0f, 0.0f, 0.0f, 0.0f};
        CPlaneF lightmapTEquation{0.0f, 0.0f, 0.0f, 0.0f};
        RHXu32 lightmapOffset[2] = {0, 0};
        RHXu32 lightmapSize[2] = {0, 0};
    };
    // Bytes of a primitive in the record.
    static constexpr RHXu64 kPrimitiveBytes = 73;
    // The material list inside the record is in the shape file's layout of this version.
    static constexpr RHXu32 kMaterialListVersion = 24;

    InteriorStaticMesh();
    ~InteriorStaticMesh();
    InteriorStaticMesh(const InteriorStaticMesh&) = delete;
    InteriorStaticMesh& operator=(const InteriorStaticMesh&) = delete;

    // Fills the mesh from one record and recomputes the box. Each embedded image is registered
    // with the texture manager under its material's name and becomes that material's texture (an
    // image that cannot be decoded becomes white); images beyond the material list are read and
    // dropped. False, with a console error, on a count that cannot fit in the bytes left, a
    // material list that cannot be read, or a short stream.
    bool read(CStream& stream);
    // Writes the record; each material's image is embedded when its texture still keeps its
    // bitmap. True when the stream status is StreamOk.
    bool write(CStream& stream) const;
    // box := the bounds of the points (inverted when there are none).
    void computeBounds();
    // Draws the primitives of the pass, the diffuse textures on unit 0 and the lightmaps on unit 1
    // (the other way round with lightmapOnUnit0). Textures are bound only when their GL name
    // changes; the wrap modes of a primitive are set whenever they differ from the ones last set
    // for its texture. Nothing is drawn without a material list or a bound GL table.
    void render(bool translucentPass, bool diffuse, bool lightmap, bool lightmapOnUnit0, RHXi32 lightmapSet,
                RHXi32 lightmapSlot) const;

    bool firstFlag = false;
    bool secondFlag = false;
    CBox3F box{{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    CDynamicArray<Primitive> primitives;
    CDynamicArray<RHXu16> indices;
    CDynamicArray<CPoint3F> points;
    CDynamicArray<CPoint3F> normals;
    CDynamicArray<CPoint2F> diffuseCoords;
    CDynamicArray<CPoint2F> lightmapCoords;
    CActorMaterialList* materialList = nullptr;
};
