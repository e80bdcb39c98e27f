// CClientSceneHost: the client's answers to the scene graph's questions about the subsystems
// above it (the shape detail-level manager's frame, the terrain block and the light registration).
#pragma once

#include "Graphics/Scene/SceneGraphHost.h"

// The sky, decal and gameplay answers stay the defaults until those subsystems exist.
class CClientSceneHost : public ISceneGraphHost
{
  public:
    // A CTerrainObject; its height through getHeight (terrain object space is terrain-local) and
    // its height range from the summary of the whole grid.
    bool IsTerrainObject(CRenderableObject* object) override;
    bool GetTerrainHeight(CRenderableObject* terrain, RHXf32 x, RHXf32 y, RHXf32* height) override;
    bool GetTerrainHeightRange(CRenderableObject* terrain, RHXu16* minHeight, RHXu16* maxHeight) override;
    void BeginDetailFrame() override;
    void EndDetailFrame() override;
    // The scene graph's light manager registers the frame's lights (pass 0).
    void CollectSceneLights(CSceneGraph* graph) override;
};

CClientSceneHost& ClientSceneHost();
