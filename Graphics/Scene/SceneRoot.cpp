// The scene root: zone 0's manager, its box over the whole world.
#include "Graphics/Scene/SceneRoot.h"

#include "Graphics/Scene/SceneGraph.h"
#include "Graphics/Scene/SceneTraversalState.h"

CSceneRoot::CSceneRoot()
{
    SetObjectBox({{-kWorldExtent, -kWorldExtent, -kWorldExtent}, {kWorldExtent, kWorldExtent, kWorldExtent}});
    ResetWorldBox();
}

CSceneRoot::~CSceneRoot()
{
    if (m_sceneGraph)
        m_sceneGraph->RemoveObjectFromScene(this);
}

bool CSceneRoot::GetOverlappingZones(CRenderableObject*, RHXu32* zones, RHXu32* count)
{
    zones[0] = 0;
    *count = 1;
    return false;
}

bool CSceneRoot::PrepareRenderImage(CSceneTraversalState* state, RHXu32 stateKey, RHXu32, bool)
{
    m_lastTraversalState = state;
    m_lastStateKey = stateKey;
    CZoneViewState& zone0 = state->GetZoneState(0);
    const CZoneViewState& base = state->GetBaseState();
    for (int i = 0; i < 4; ++i)
        zone0.frustum[i] = base.frustum[i];
    for (int i = 0; i < 4; ++i)
        zone0.viewport[i] = base.viewport[i];
    zone0.rendered = 1;
    return false;
}

bool CSceneRoot::ScopeZones(const CPoint3F&, RHXf32, RHXu8* zoneFlags)
{
    zoneFlags[0] = 1;
    return false;
}

bool CSceneRoot::OnSceneAdd(CSceneGraph* graph)
{
    m_sceneGraph = graph;
    graph->RegisterZoneRange(this, 1);
    return true;
}

void CSceneRoot::OnSceneRemove()
{
    if (m_sceneGraph)
        m_sceneGraph->ReleaseZoneRange(this);
    m_zoneRangeStart = -1;
    m_sceneGraph = nullptr;
}
