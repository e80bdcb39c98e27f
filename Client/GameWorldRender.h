// The world render of the game views and the full-screen overlays over it, and the debug wire cube.
#pragma once

#include "Common/Types.h"
#include "UI/GameView/CameraQuery.h"

// The under-water tint of the liquid kinds 0-3 and the white of the flash.
constexpr RHXf32 kUnderWaterTint[4] = {0.2f, 0.6f, 0.6f, 0.3f};
constexpr RHXf32 kFlashColour[3] = {1.0f, 1.0f, 0.92f};

// The client scene of every object type into the current viewport, with the depth test on (and
// off again after), the scratch block released before and after, then the collision test's debug
// render. A water report left from an earlier frame is dropped first: only this frame's counts.
void RenderGameWorld();
// The flash, the fade and the liquid the eye is in, each as a full-screen quad (or the lava
// effect), over whatever was drawn; only when the query's camera object is a game object. The
// liquid report is cleared once its overlay is drawn; for any other camera it stays for the
// world render of the next frame, which drops it.
void RenderCameraOverlays(const CameraQuery& query);
// A cube of half size s around the centre as the line loops of its six faces, each corner in its
// colour.
void DrawWireCube(RHXf32 s, RHXf32 x, RHXf32 y, RHXf32 z);

// Makes the functions above (and the camera query and field of view) the game views' world.
void RegisterGameViewWorld(RHXf32 (*frameRate)() = nullptr);
// Withdraws it when it is the registered one.
void UnregisterGameViewWorld();
