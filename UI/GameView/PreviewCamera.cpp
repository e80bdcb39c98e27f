// The previews' orbit camera.
#include "UI/GameView/PreviewCamera.h"

#include <algorithm>

#include "Math/Quaternion.h"

void PreviewCamera::Reset()
{
    matrix.Identity();
    pitch = roll = yaw = 0.0f;
    matrix.SetColumn(3, position);
    distance = kWakeDistance;
}

bool PreviewCamera::Fill(CameraQuery& camera, RHXf32 fov)
{
    const RHXf32 capped = std::min(distance, maximumDistance);
    distance = minimumDistance >= capped ? minimumDistance : capped;
    CEulerF angles;
    angles.x = pitch;
    angles.y = 0.0f;
    angles.z = yaw;
    MathRoutineTable.EulerToMatrix(&angles, &matrix);
    const CPoint3F forward = matrix.GetColumn(1);
    position = focus - forward * distance;
    camera.nearPlane = kNearPlane;
    camera.farPlane = kFarPlane;
    camera.fov = fov;
    camera.cameraTransform = matrix;
    camera.cameraTransform.SetColumn(3, position);
    return true;
}
