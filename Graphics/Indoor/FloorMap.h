// Floor plans of interiors: a resource of planes, points, runs of point indices and areas, with
// its stream form. No file extension is registered for it (the ".dif" loader is the only interior
// loader), so the client itself never loads one.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Math/Plane.h"
#include "Math/Point.h"
#include "Platform/ResourceManager.h"

// Main thread only; nothing changes after read.
class FloorPlanResource : public CVFileBase
{
  public:
    static constexpr RHXu32 kVersion = 0;
    // The three words after the version, ignored by the reader.
    static constexpr RHXu32 kMarkWord = 0x00D0BD0B;

    struct Area
    {
        RHXu16 pointCount;
        RHXu32 pointStart;
        RHXu32 planeIndex;
        bool operator==(const Area&) const = default;
    };

    FloorPlanResource() = default;
    ~FloorPlanResource() override = default;
    FloorPlanResource(const FloorPlanResource&) = delete;
    FloorPlanResource& operator=(const FloorPlanResource&) = delete;

    // The loader form: a new plan read from the stream, or null.
    static CVFileBase* create(CStream& stream);
    // False without a message on a version other than 0; false, with a console error naming the
    // table and element, on a count that cannot fit in the bytes left or a short table.
    bool read(CStream& stream);
    // True when the stream status is StreamOk at the end.
    bool write(CStream& stream) const;

    CDynamicArray<CPlaneF> mPlaneTable;
    CDynamicArray<CPoint3F> mPointTable;
    CDynamicArray<RHXu32> mPointLists;
    CDynamicArray<Area> mAreas;
};
