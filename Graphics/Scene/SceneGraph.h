// CSceneGraph: the scene graph's calls that world objects make (a least form until the scene graph
// with its zones is built; it zones nothing and reports that it added nothing).
#pragma once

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
};

// The client scene graph holds the ghosts, the server scene graph the objects made locally. Null
// until the scene graph exists; world objects then join only their database.
extern CSceneGraph* gClientSceneGraph;
extern CSceneGraph* gServerSceneGraph;
