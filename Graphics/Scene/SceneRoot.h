// CSceneRoot: the object that owns zone 0, the open world, of its scene graph.
#pragma once

#include "Graphics/Scene/RenderableObject.h"

// Its box spans the whole world. It is the first object added to its scene graph, so the one
// zone it registers is zone 0, and it is the last stop of every upward zone walk.
class CSceneRoot : public CRenderableObject
{
  public:
    static constexpr RHXf32 kWorldExtent = 1.0e10f;

    CSceneRoot();
    ~CSceneRoot() override;

    // Zone 0, and false: the object lies in no outer zone.
    bool GetOverlappingZones(CRenderableObject* object, RHXu32* zones, RHXu32* count) override;
    // Remembers the state and key, gives zone 0 the state's base frustum and viewport and marks it
    // rendered; false, there is no enclosing zone.
    bool PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32 zone, bool modifyBase) override;
    // Zone 0 is seen; false.
    bool ScopeZones(const CPoint3F& camera, RHXf32 distance, RHXu8* zoneFlags) override;
    // Registers a range of one zone.
    bool OnSceneAdd(CSceneGraph* graph) override;
    // Releases the range.
    void OnSceneRemove() override;
};
