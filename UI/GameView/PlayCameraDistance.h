// CPlayCameraDistance: the play control's target and restore camera distances, as the game
// objects' cameras reach them.
#pragma once

#include "GamePlay/GameObjects/CameraHooks.h"

// Main thread only. Forwards to the play control; while there is none it answers as if no
// control were registered: the target is the connection's camera distance, nothing is being
// restored, and the setters change nothing.
class CPlayCameraDistance : public ICameraDistanceControl
{
  public:
    RHXf32 GetTargetCameraDistance() const override;
    void SetTargetCameraDistance(RHXf32 distance) override;
    RHXf32 GetRestoreCameraDistance() const override;
    void SetRestoreCameraDistance(RHXf32 distance) override;
};
