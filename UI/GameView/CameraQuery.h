// CameraQuery: what a game view renders one frame of the world from.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Script/Objects/ObjectRef.h"

struct CameraQuery
{
    // The connection's control object (cleared when it is deleted).
    CObjectRef<CObjectBase> cameraObject;
    RHXf32 nearPlane = 0.1f;
    RHXf32 farPlane = 1000.0f;
    // Radians.
    RHXf32 fov = 0.0f;
    CMatrixF cameraTransform;
};
