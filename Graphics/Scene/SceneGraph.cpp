// The scene graph's least form: nothing is zoned, added or drawn, and there is no sky.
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

void CSceneGraph::RenderScene(RHXu32) {}

bool CSceneGraph::GetSkyVisibleDistance(RHXf32&) const
{
    return false;
}
