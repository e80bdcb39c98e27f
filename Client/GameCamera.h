// The game views' camera: the camera query from the game connection and the player's field of view.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"
#include "UI/GameView/CameraQuery.h"

// The query's fixed near plane, and its far plane when the client scene has no sky.
constexpr RHXf32 kCameraNearPlane = 0.1f;
constexpr RHXf32 kCameraDefaultFarPlane = 1000.0f;
// The time step of the query's control-camera transform, in seconds (one tick).
constexpr RHXf32 kCameraQueryTimeStep = 0.032f;
// Degrees.
constexpr RHXf32 kDefaultCameraFov = 90.0f;
constexpr RHXf32 kMinCameraFov = 15.0f;
constexpr RHXf32 kMaxCameraFov = 90.0f;

// Fills every field from the server connection's control camera; false without a connection, a
// camera transform or a field of view.
bool GetCameraQuery(CameraQuery& query);
// The control camera's transform (time step 0) and the control object's velocity; false without a
// connection or when either fails.
bool GetCameraTransformAndVelocity(CMatrixF& transform, CPoint3F& velocity);

// The field of view in degrees. The target and the current value are always set together.
RHXf32 GetCameraFov();
// Clamped to kMinCameraFov..kMaxCameraFov.
void SetCameraFov(RHXf32 degrees);
void ResetCameraFov();
// Once per frame: the current value takes the target, goes to the connection's control camera and
// into the "cameraFov" mirror. The play control animates its own zoom; nothing eases here.
void UpdateCameraFov();
// The current value (what "cameraFov" mirrors) and the game time of the last update.
RHXf32 GetCurrentCameraFov();
RHXu32 GetCameraFovUpdateTime();
// Binds "cameraFov" to the current value (float).
void BindCameraFovVariable();
