// CameraHooks: the play control's camera distances and the gameplay state's near flag, as the
// third-person camera of game objects reaches them from below those libraries.
#pragma once

#include "Common/Types.h"

// The play control's target and restore camera distances (the game view registers it).
class ICameraDistanceControl
{
  public:
    virtual ~ICameraDistanceControl() = default;
    virtual RHXf32 GetTargetCameraDistance() const = 0;
    // Clamped by the play control to its zoom range.
    virtual void SetTargetCameraDistance(RHXf32 distance) = 0;
    // 0 while no obstacle has pulled the camera in.
    virtual RHXf32 GetRestoreCameraDistance() const = 0;
    virtual void SetRestoreCameraDistance(RHXf32 distance) = 0;
};

// The gameplay state's camera-near flag of the local player.
class ICameraNearFlag
{
  public:
    virtual ~ICameraNearFlag() = default;
    virtual void SetCameraNearFlag(RHXf32 distance) = 0;
};

// Registered at start-up; an unregistered hook (null) is skipped: the camera is still pulled in
// front of an obstacle for the frame, but no distance is remembered.
namespace CameraHooks
{
void SetDistanceControl(ICameraDistanceControl* control);
ICameraDistanceControl* GetDistanceControl();
void SetNearFlag(ICameraNearFlag* flag);
ICameraNearFlag* GetNearFlag();
} // namespace CameraHooks
