// CameraHooks: the registered camera distance control, near flag and camera-effect list.
#include "GamePlay/GameObjects/CameraHooks.h"

namespace
{
ICameraDistanceControl* gDistanceControl = nullptr;
ICameraNearFlag* gNearFlag = nullptr;
ICameraEffects* gCameraEffects = nullptr;
CameraHooks::ScreenEffectsAdvance gScreenEffectsAdvance = nullptr;
} // namespace

namespace CameraHooks
{
void SetDistanceControl(ICameraDistanceControl* control)
{
    gDistanceControl = control;
}

ICameraDistanceControl* GetDistanceControl()
{
    return gDistanceControl;
}

void SetNearFlag(ICameraNearFlag* flag)
{
    gNearFlag = flag;
}

ICameraNearFlag* GetNearFlag()
{
    return gNearFlag;
}

void SetCameraEffects(ICameraEffects* effects)
{
    gCameraEffects = effects;
}

ICameraEffects* GetCameraEffects()
{
    return gCameraEffects;
}

void SetScreenEffectsAdvance(ScreenEffectsAdvance advance)
{
    gScreenEffectsAdvance = advance;
}

void AdvanceScreenEffects(RHXf32 dt)
{
    if (gScreenEffectsAdvance)
        gScreenEffectsAdvance(dt);
}

void AdvanceLocalCameraEffects(RHXi32 stateValue, RHXf32 dt, bool firstPerson, CMatrixF& renderTransform)
{
    if (!gCameraEffects)
        return;
    if (stateValue == 1)
        gCameraEffects->Clear();
    gCameraEffects->Update(dt);
    if (firstPerson)
        renderTransform.Mul(gCameraEffects->GetCombinedMatrix());
}

void StartLandingShake()
{
    if (gCameraEffects)
        gCameraEffects->StartShake(1.0f, {10.0f, 10.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, 10.0f);
}
} // namespace CameraHooks
