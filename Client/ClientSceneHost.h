// CClientSceneHost: the client's answers to the scene graph's questions about the subsystems
// above it (for now the shape detail-level manager's frame).
#pragma once

#include "Graphics/Scene/SceneGraphHost.h"

// The terrain, sky, decal, lighting and gameplay answers stay the defaults until those
// subsystems exist.
class CClientSceneHost : public ISceneGraphHost
{
  public:
    void BeginDetailFrame() override;
    void EndDetailFrame() override;
};

CClientSceneHost& ClientSceneHost();
