// The scene graph's least form: nothing is zoned and nothing is added.
#include "Graphics/Scene/SceneGraph.h"

CSceneGraph* gClientSceneGraph = nullptr;
CSceneGraph* gServerSceneGraph = nullptr;

bool CSceneGraph::AddObjectToScene(CRenderableObject*)
{
    return false;
}

void CSceneGraph::RemoveObjectFromScene(CRenderableObject*) {}

void CSceneGraph::PlaceObject(CRenderableObject*) {}

void CSceneGraph::ClearObjectZones(CRenderableObject*) {}
