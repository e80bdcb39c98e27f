// Camera effects: the timed camera disturbance base CCameraFX and the camera shake.
#pragma once

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

// A disturbance of the local player's view that lasts for a while; the camera-effect list
// advances it every frame and multiplies its transform into the camera. Main thread only.
class CCameraFX
{
  public:
    static constexpr RHXf32 kDefaultDuration = 1.0f;

    // Elapsed 0, duration 1 s, identity transform.
    CCameraFX();
    virtual ~CCameraFX() = default;

    // Adds dt seconds to the elapsed time.
    virtual void Update(RHXf32 dt);

    RHXf32 GetElapsed() const { return m_elapsed; }
    RHXf32 GetDuration() const { return m_duration; }
    void SetDuration(RHXf32 seconds) { m_duration = seconds; }
    const CMatrixF& GetTransform() const { return m_transform; }
    // The effect has run its whole duration.
    bool IsFinished() const { return m_elapsed >= m_duration; }

  protected:
    RHXf32 m_elapsed = 0.0f;
    RHXf32 m_duration = kDefaultDuration;
    CMatrixF m_transform;
};

// Three sine waves, one per axis, whose strength dies away over the duration: the transform turns
// by offset x 10 degrees about each axis and moves by offset. Callers start one with: construct,
// set duration, frequency, amplitude and falloff, Reset, then CCameraFXManager::Add.
class CCameraShakeEffect : public CCameraFX
{
  public:
    static constexpr RHXf32 kDefaultFalloff = 10.0f;

    CCameraShakeEffect() = default;

    // Starts afresh: elapsed 0, the time offset of the first axis 0, and the phases of the second
    // and third axes RandI x 2^-31 of the global generator, in that order (each in [0, 1)).
    void Reset();
    // The current amplitude: amplitude / (1 + falloff x min(elapsed / duration, 1))^2 per axis.
    void UpdateAmplitude();
    // Advances the elapsed time, the amplitude and the three waves into the transform.
    void Update(RHXf32 dt) override;

    void SetFrequency(const CPoint3F& cyclesPerSecond) { m_frequency = cyclesPerSecond; }
    void SetAmplitude(const CPoint3F& amplitude) { m_amplitude = amplitude; }
    void SetFalloff(RHXf32 falloff) { m_falloff = falloff; }
    const CPoint3F& GetFrequency() const { return m_frequency; }
    const CPoint3F& GetAmplitude() const { return m_amplitude; }
    const CPoint3F& GetCurrentAmplitude() const { return m_currentAmplitude; }
    RHXf32 GetFalloff() const { return m_falloff; }
    RHXf32 GetTimeOffset() const { return m_timeOffset; }
    RHXf32 GetPhase1() const { return m_phase1; }
    RHXf32 GetPhase2() const { return m_phase2; }
    // The displacement of the last Update (its x 10 degrees of turn per unit, per axis).
    const CPoint3F& GetOffset() const { return m_offset; }

  private:
    CPoint3F m_frequency{0.0f, 0.0f, 0.0f};
    CPoint3F m_amplitude{0.0f, 0.0f, 0.0f};
    CPoint3F m_currentAmplitude{0.0f, 0.0f, 0.0f};
    RHXf32 m_timeOffset = 0.0f;
    RHXf32 m_phase1 = 0.0f;
    RHXf32 m_phase2 = 0.0f;
    RHXf32 m_falloff = kDefaultFalloff;
    CPoint3F m_offset{0.0f, 0.0f, 0.0f};
};
