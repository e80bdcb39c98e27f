// CameraHooks: the play control's camera distances, the gameplay state's near flag and the
// camera-effect list, as the game objects' cameras reach them from below those libraries.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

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

// The camera-effect list (the effects library registers it).
class ICameraEffects
{
  public:
    virtual ~ICameraEffects() = default;
    // Destroys every running effect.
    virtual void Clear() = 0;
    // Advances the effects by dt seconds and combines them.
    virtual void Update(RHXf32 dt) = 0;
    virtual const CMatrixF& GetCombinedMatrix() const = 0;
    // Starts a camera shake.
    virtual void StartShake(RHXf32 duration, const CPoint3F& frequency, const CPoint3F& amplitude, RHXf32 falloff) = 0;
};

// Registered at start-up; an unregistered hook (null) is skipped: the camera is still pulled in
// front of an obstacle for the frame, but no distance is remembered.
namespace CameraHooks
{
void SetDistanceControl(ICameraDistanceControl* control);
ICameraDistanceControl* GetDistanceControl();
void SetNearFlag(ICameraNearFlag* flag);
ICameraNearFlag* GetNearFlag();
void SetCameraEffects(ICameraEffects* effects);
ICameraEffects* GetCameraEffects();
// The screen effects' per-frame advance (dt in seconds; the effects library registers it).
using ScreenEffectsAdvance = void (*)(RHXf32 dt);
void SetScreenEffectsAdvance(ScreenEffectsAdvance advance);
// Calls the registered advance; nothing without one.
void AdvanceScreenEffects(RHXf32 dt);

// The local player's per-frame step: state value 1 clears the effects first; then they advance by
// dt; in first-person view the render transform becomes render x combined. Without a registered
// list nothing happens.
void AdvanceLocalCameraEffects(RHXi32 stateValue, RHXf32 dt, bool firstPerson, CMatrixF& renderTransform);
// The shake of a hard landing: 1 s, frequency (10, 10, 10), amplitude (1, 1, 1), falloff 10.
void StartLandingShake();
} // namespace CameraHooks
