// A scene object that is its box for ray casts: the floors and walls that tests and benchmarks
// cast rays against without a terrain or an interior.
#pragma once

#include "Graphics/Scene/RenderableObject.h"
#include "Graphics/Scene/ObjectDB.h"

class BoxRayObject : public CRenderableObject
{
  public:
    BoxRayObject(const CBox3F& box, RHXu32 typeMask)
    {
        m_typeMask = typeMask;
        SetObjectBox(box);
        ResetWorldBox();
        ResetRenderWorldBox();
    }
    // A floor of terrain (or of the type given) whose top is the plane z, from -halfSide to halfSide.
    static CBox3F Floor(RHXf32 halfSide, RHXf32 z) { return {{-halfSide, -halfSide, z - 1.0f}, {halfSide, halfSide, z}}; }

    bool CastRay(const CPoint3F& start, const CPoint3F& end, CRayInfo* info) override
    {
        RHXf32 t;
        CPoint3F normal;
        if (!GetObjectBox().CollideLine(start, end, &t, &normal))
            return false;
        info->t = t;
        info->object = this;
        info->normal = normal;
        return true;
    }
};

// The floor of terrain the effect tests stand their scenes on.
class TestFloor : public BoxRayObject
{
  public:
    TestFloor(RHXf32 halfSide, RHXf32 z, RHXu32 mask = TypeMasks::TerrainObject) : BoxRayObject(Floor(halfSide, z), mask)
    {
    }
};
