// PlayerCameraEffects: the local player's camera effects over the camera-effect list.
#include "Graphics/Effects/PlayerCameraEffects.h"

#include "Graphics/Effects/CameraFX.h"
#include "Graphics/Effects/CameraFXManager.h"

PlayerCameraEffects::PlayerCameraEffects(CCameraFXManager* manager) : m_manager(manager) {}

CCameraFXManager& PlayerCameraEffects::Manager() const
{
    return m_manager ? *m_manager : CCameraFXManager::Instance();
}

void PlayerCameraEffects::Clear()
{
    Manager().Clear();
}

void PlayerCameraEffects::Update(RHXf32 dt)
{
    Manager().Update(dt);
}

const CMatrixF& PlayerCameraEffects::GetCombinedMatrix() const
{
    return Manager().GetCombinedMatrix();
}

void PlayerCameraEffects::StartShake(RHXf32 duration, const CPoint3F& frequency, const CPoint3F& amplitude,
                                     RHXf32 falloff)
{
    auto* shake = new CCameraShakeEffect;
    shake->SetDuration(duration);
    shake->SetFrequency(frequency);
    shake->SetAmplitude(amplitude);
    shake->SetFalloff(falloff);
    shake->Reset();
    Manager().Add(shake);
}

void InstallPlayerCameraEffects()
{
    static PlayerCameraEffects effects;
    CameraHooks::SetCameraEffects(&effects);
}
