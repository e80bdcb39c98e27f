// The interior resource: one ".dif" file with its detail levels, sub-object interiors and the
// named records (triggers, paths, children, force fields, special nodes) kept for writing back.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Platform/ResourceManager.h"

class CForceField;
class CGraphicImage;
class Interior;

// A trigger volume: a name and a polyhedron of points, planes and edges.
struct InteriorTrigger
{
    struct Triple
    {
        RHXu32 v[3];
    };
    struct Quad
    {
        RHXu32 v[4];
    };
    char name[CStream::kStringBufferSize] = {};
    CDynamicArray<Triple> points;
    CDynamicArray<Quad> planes;
    CDynamicArray<Quad> edges;
    RHXu32 values[3] = {};

    bool read(CStream& stream);
    bool write(CStream& stream) const;
};

struct InteriorPath
{
    struct Node
    {
        RHXu32 v[8];
    };
    char name[CStream::kStringBufferSize] = {};
    CDynamicArray<Node> nodes;
    RHXu32 value = 0;
    bool flag = false;

    bool read(CStream& stream);
    bool write(CStream& stream) const;
};

struct InteriorChild
{
    const char* name = "";
    RHXu32 values[5] = {};
    CDynamicArray<const char*> names;

    bool read(CStream& stream);
    bool write(CStream& stream) const;
};

struct SpecNode
{
    const char* name = "";
    RHXu32 values[3] = {};

    bool read(CStream& stream);
    bool write(CStream& stream) const;
};

// Held by the resource manager and shared by every interior instance that names the file. Nothing
// changes after read. Main thread only.
class CInteriorResource : public CVFileBase
{
  public:
    // The one container version.
    static constexpr RHXu32 kFileVersion = 44;

    CInteriorResource() = default;
    ~CInteriorResource() override;
    CInteriorResource(const CInteriorResource&) = delete;
    CInteriorResource& operator=(const CInteriorResource&) = delete;

    // The ".dif" loader: a new resource read from the stream, or null (nothing read survives).
    static CVFileBase* load(CStream& stream);
    // Fills this empty resource. False, with a console error naming what failed, on a wrong
    // version, any element that cannot be read or is refused by its validation, or a stream that
    // is not StreamOk at the end; the caller then deletes the resource.
    bool read(CStream& stream);
    // Writes the same layout; false, with a console error, when an element cannot be written.
    bool write(CStream& stream) const;
    // Only the preview image: a new image the caller owns, or null.
    static CGraphicImage* readPreview(CStream& stream);
    // Null when every mirror of every level names an existing detail level and a run of its
    // surfaces, else the name of the failed check.
    const char* validateSubObjects() const;

    CDynamicArray<Interior*> detailLevels;
    CDynamicArray<Interior*> subObjectInteriors;
    CDynamicArray<InteriorTrigger*> triggers;
    CDynamicArray<InteriorPath*> paths;
    CDynamicArray<InteriorChild*> children;
    CDynamicArray<CForceField*> forceFields;
    CDynamicArray<SpecNode*> specNodes;
    CGraphicImage* previewImage = nullptr;
};
