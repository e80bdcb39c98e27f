// PlayerCameraEffects: the camera-effect list as the local player's per-frame step reaches it.
#pragma once

#include "GamePlay/GameObjects/CameraHooks.h"

class CCameraFXManager;

// Speaks for one camera-effect list (the global one by default). Main thread only.
class PlayerCameraEffects : public ICameraEffects
{
  public:
    explicit PlayerCameraEffects(CCameraFXManager* manager = nullptr);
    void Clear() override;
    void Update(RHXf32 dt) override;
    const CMatrixF& GetCombinedMatrix() const override;
    // Construct, set duration, frequency, amplitude and falloff, Reset, add to the list.
    void StartShake(RHXf32 duration, const CPoint3F& frequency, const CPoint3F& amplitude, RHXf32 falloff) override;

  private:
    CCameraFXManager& Manager() const;
    CCameraFXManager* m_manager;
};

// Registers the global list with the game objects (start-up).
void InstallPlayerCameraEffects();
