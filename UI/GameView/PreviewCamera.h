// PreviewCamera: the orbit camera of the character previews and the login scene: a focus point
// seen from behind along the camera's forward axis at a distance kept between a minimum and a
// maximum.
#pragma once

#include "Math/Matrix.h"
#include "Math/Point.h"
#include "UI/GameView/CameraQuery.h"

struct PreviewCamera
{
    static constexpr RHXf32 kNearPlane = 0.1f;
    static constexpr RHXf32 kFarPlane = 2100.0f;
    static constexpr RHXf32 kWakeDistance = 3.5f;

    CPoint3F position{0.0f, 1.75f, 1.25f};
    CMatrixF matrix;
    RHXf32 pitch = 0.0f;
    RHXf32 roll = 0.0f;
    RHXf32 yaw = 0.0f;
    CPoint3F focus{-0.75f, 0.0f, 0.0f};
    // Never set by the previews: 0 keeps the distance as it is.
    RHXf32 minimumDistance = 0.0f;
    RHXf32 maximumDistance = 50.0f;
    RHXf32 distance = kWakeDistance;

    PreviewCamera() { matrix.Identity(); }
    // At wake-up: identity matrix at the camera position, no angles, the wake-up distance.
    void Reset();
    // Distance kept in range, camera behind the focus; near 0.1, far 2100, the given field of view
    // and the matrix at the camera position as the transform. Always true.
    bool Fill(CameraQuery& camera, RHXf32 fov);
};
