// CSceneGraphState: one render image, the unit of work an object submits to a traversal state and
// draws later through its RenderObject; sorted by kind, material, point or plane.
#pragma once

#include <cstddef>

#include "Common/BlockPool.h"
#include "Common/Types.h"
#include "Math/Plane.h"
#include "Math/Point.h"

class CRenderableObject;

// The storage of every render image, kept from frame to frame; DestroySceneGraphs releases it.
extern CBlockPool gRenderImagePool;

// Where an image goes and how it is ordered (the translucent ones; every opaque image goes to the
// opaque list and is ordered by kind, then material key).
enum ImageSortKind : RHXi32
{
    ImageSky = 0,
    ImageTerrain = 1,
    ImageDefault = 2,
    ImageByPoint = 3,   // placed in the sort tree by its sort point
    ImageByPlane = 4,   // its plane splits the sort tree
    ImageAfterTree = 5, // drawn after the sort tree
    ImageLast = 6,
    ImageBeforeTree = 7, // after the opaque images, before the sort tree
};

// Derived images (interiors, sub-objects, addons, motion trails) add their fields after these.
// An image belongs to the traversal state it is inserted into and is deleted with it; its storage
// (of every derived kind too) comes from the render image pool and goes back there, so the images
// of a steady frame reuse the blocks of the last one.
class CSceneGraphState
{
  public:
    CSceneGraphState() = default;
    virtual ~CSceneGraphState() = default;

    static void* operator new(std::size_t size) { return gRenderImagePool.Take(size); }
    static void operator delete(void* block, std::size_t size) { gRenderImagePool.Give(block, size); }

    CRenderableObject* object = nullptr;
    RHXu8 isTranslucent = 0;
    // Goes first among translucent images at an equal distance.
    RHXu8 tieFirst = 0;
    RHXu8 spare = 0;
    RHXi32 sortKind = ImageDefault;
    CPlaneF plane{0.0f, 0.0f, 1.0f, 0.0f};
    // The first is the sort point of a point-sorted image; all four the quad of a plane image.
    CPoint3F points[4] = {};
    // Plane images are inserted larger first.
    RHXf32 planeSize = 0.0f;
    // Filled while a leaf of the sort tree is drawn.
    RHXf32 distanceSquared = 0.0f;
    // Second key of opaque images: a texture or material identity the object chooses.
    RHXu32 materialKey = 0;
    CSceneGraphState* nextInLeaf = nullptr;
};
