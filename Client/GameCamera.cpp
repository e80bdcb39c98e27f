// The camera query and the field of view of the game views.
#include "Client/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "Client/ShellWorldServices.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

namespace
{
RHXf32 gCurrentFov = kDefaultCameraFov;
RHXf32 gTargetFov = kDefaultCameraFov;
RHXu32 gLastFovUpdate = 0;

constexpr RHXf32 kDegreesToRadians = 3.14159265358979f * (1.0f / 180.0f);
} // namespace

bool GetCameraQuery(CameraQuery& query)
{
    CShellWorldServices& services = ShellWorldServices();
    CCameraConnection* connection = services.ServerConnection();
    if (!connection)
        return false;
    CMatrixF transform;
    RHXf32 fov = 0.0f;
    if (!connection->GetControlCameraTransform(kCameraQueryTimeStep, transform) ||
        !connection->GetControlCameraFov(fov))
        return false;
    query.cameraObject = connection->GetControlObject();
    query.nearPlane = kCameraNearPlane;
    RHXf32 far = kCameraDefaultFarPlane;
    query.farPlane = services.GetSkyVisibleDistance(far) ? far : kCameraDefaultFarPlane;
    query.fov = fov * kDegreesToRadians;
    query.cameraTransform = transform;
    return true;
}

bool GetCameraTransformAndVelocity(CMatrixF& transform, CPoint3F& velocity)
{
    CCameraConnection* connection = ShellWorldServices().ServerConnection();
    if (!connection)
        return false;
    return connection->GetControlCameraTransform(0.0f, transform) && connection->GetControlObjectVelocity(&velocity);
}

RHXf32 GetCameraFov()
{
    return gTargetFov;
}

void SetCameraFov(RHXf32 degrees)
{
    // NaN is not a field of view: it becomes the narrowest.
    const RHXf32 clamped = std::isnan(degrees) ? kMinCameraFov : std::clamp(degrees, kMinCameraFov, kMaxCameraFov);
    gCurrentFov = gTargetFov = clamped;
}

void ResetCameraFov()
{
    gCurrentFov = gTargetFov = kDefaultCameraFov;
}

void UpdateCameraFov()
{
    if (gTargetFov != gCurrentFov)
        gCurrentFov = gTargetFov;
    if (CCameraConnection* connection = ShellWorldServices().ServerConnection())
    {
        if (connection->IsValidControlCameraFov(gCurrentFov))
            connection->SetControlCameraFov(gCurrentFov);
        else
        {
            // The control camera refused the value: it keeps what it can take, and so do we.
            connection->SetControlCameraFov(gCurrentFov);
            RHXf32 back = 0.0f;
            if (connection->GetControlCameraFov(back))
                gCurrentFov = gTargetFov = back;
        }
    }
    Con::setFloatVariable("cameraFov", gCurrentFov);
    gLastFovUpdate = GetGameTimeMs();
}

RHXf32 GetCurrentCameraFov()
{
    return gCurrentFov;
}

RHXu32 GetCameraFovUpdateTime()
{
    return gLastFovUpdate;
}

void BindCameraFovVariable()
{
    Con::bindVariable("cameraFov", TypeF32, &gCurrentFov);
}
