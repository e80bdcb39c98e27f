// CSceneGraph: the scene graph's calls that world objects and the shell make (a least form until the
// scene graph with its zones is built; it zones nothing, reports that it added nothing and draws
// nothing).
#pragma once

#include "Common/Types.h"

class CRenderableObject;

class CSceneGraph
{
  public:
    virtual ~CSceneGraph() = default;
    // Adds the object and zones it (through its OnSceneAdd). Not available yet: false, nothing
    // added.
    virtual bool AddObjectToScene(CRenderableObject* object);
    // Takes the object out of the scene (through its OnSceneRemove). Not available yet: nothing.
    virtual void RemoveObjectFromScene(CRenderableObject* object);
    // Puts the object into the zones its box overlaps. Not available yet: no zone.
    virtual void PlaceObject(CRenderableObject* object);
    // Takes the object out of every zone. Not available yet: nothing.
    virtual void ClearObjectZones(CRenderableObject* object);
    // Draws the scene's objects of the type mask from the camera loaded into GL. Not available
    // yet: nothing is drawn.
    virtual void RenderScene(RHXu32 typeMask);
    // The visible distance of the scene's current sky; false while it has none. Not available
    // yet: there is no sky, so false.
    virtual bool GetSkyVisibleDistance(RHXf32& distance) const;
};

// The client scene graph holds the ghosts, the server scene graph the objects made locally. Null
// until the scene graph exists; world objects then join only their database.
extern CSceneGraph* gClientSceneGraph;
extern CSceneGraph* gServerSceneGraph;
