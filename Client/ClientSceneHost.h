// CClientSceneHost: the client's answers to the scene graph's questions about the subsystems
// above it (for now the shape detail-level manager's frame and the light registration).
#pragma once

#include "Graphics/Scene/SceneGraphHost.h"

// The terrain, sky, decal and gameplay answers stay the defaults until those subsystems exist.
class CClientSceneHost : public ISceneGraphHost
{
  public:
    void BeginDetailFrame() override;
    void EndDetailFrame() override;
    // The scene graph's light manager registers the frame's lights (pass 0).
    void CollectSceneLights(CSceneGraph* graph) override;
};

CClientSceneHost& ClientSceneHost();
