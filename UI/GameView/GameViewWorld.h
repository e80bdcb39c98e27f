// IGameViewWorld: the shell's camera, field of view and world render, as the game views reach them.
#pragma once

#include "Common/Types.h"
#include "UI/GameView/CameraQuery.h"

// The shell sits above the views; it registers one implementation at start-up. Until it does,
// the default answers that there is no world: no camera, nothing drawn, the field of view at its
// default of 90 degrees. Main thread only.
class IGameViewWorld
{
  public:
    static constexpr RHXf32 kDefaultFov = 90.0f;

    virtual ~IGameViewWorld() = default;

    // Fills the query from the game connection's control camera; false without one.
    virtual bool GetCameraQuery(CameraQuery&) { return false; }
    // Degrees: the target field of view.
    virtual RHXf32 GetCameraFov() { return kDefaultFov; }
    virtual void SetCameraFov(RHXf32) {}
    virtual void ResetCameraFov() {}
    // Once per frame, before the query.
    virtual void UpdateCameraFov() {}
    // The 3-D scene into the current viewport.
    virtual void RenderGameWorld() {}
    // The full-screen flash, fade and under-water overlays after the world.
    virtual void RenderCameraOverlays(const CameraQuery&) {}
    // The game connection's damage flash, white-out and black-out level (each reaching 1 covers
    // the screen); false without a game connection.
    virtual bool GetScreenCover(RHXf32& damageFlash, RHXf32& whiteOut, RHXf32& blackOut)
    {
        (void)damageFlash, (void)whiteOut, (void)blackOut;
        return false;
    }
    // The smoothed frame rate of the main loop, frames per second; 0 before one is measured.
    virtual RHXf32 GetFrameRate() { return 0.0f; }
    // True while the mission's static lighting pass runs (the game views draw nothing then).
    virtual bool IsSceneLightingRunning() { return false; }

    // The registered implementation, never null (the default when none is registered).
    static IGameViewWorld& Get();
    // Null restores the default.
    static void Set(IGameViewWorld* world);
};
