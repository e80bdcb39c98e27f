// Camera effects: the base's clock and the camera shake's phases, falloff and transform.
#include "Graphics/Effects/CameraFX.h"

#include <algorithm>
#include <cmath>

#include "Math/Quaternion.h"
#include "Math/RandomGen.h"

namespace
{
constexpr RHXf32 kTwoPi = 6.28318530717958647692f;
// One unit of offset turns the camera by 10 degrees.
constexpr RHXf32 kRadiansPerUnit = 3.14159265358979323846f / 18.0f;
// RandI's 31-bit values scaled into [0, 1).
constexpr RHXf32 kRandomScale = 1.0f / 2147483648.0f;
} // namespace

CCameraFX::CCameraFX()
{
    m_transform.Identity();
}

void CCameraFX::Update(RHXf32 dt)
{
    m_elapsed += dt;
}

void CCameraShakeEffect::Reset()
{
    m_elapsed = 0.0f;
    m_timeOffset = 0.0f;
    CRandomGenLC& random = GetGlobalRandomGen();
    m_phase1 = static_cast<RHXf32>(static_cast<RHXu32>(random.RandI())) * kRandomScale;
    m_phase2 = static_cast<RHXf32>(static_cast<RHXu32>(random.RandI())) * kRandomScale;
}

void CCameraShakeEffect::UpdateAmplitude()
{
    // A duration of 0 or less is over at once: the end of the curve.
    const RHXf32 t = m_duration > 0.0f ? std::min(m_elapsed / m_duration, 1.0f) : 1.0f;
    const RHXf32 root = 1.0f + m_falloff * t;
    const RHXf32 g = 1.0f / (root * root);
    m_currentAmplitude = m_amplitude * g;
}

void CCameraShakeEffect::Update(RHXf32 dt)
{
    CCameraFX::Update(dt);
    UpdateAmplitude();
    m_offset.x = std::sin((m_elapsed + m_timeOffset) * m_frequency.x * kTwoPi) * m_currentAmplitude.x;
    m_offset.y = std::sin((m_elapsed + m_phase1) * m_frequency.y * kTwoPi) * m_currentAmplitude.y;
    m_offset.z = std::sin((m_elapsed + m_phase2) * m_frequency.z * kTwoPi) * m_currentAmplitude.z;
    CEulerF angles;
    angles.Set(m_offset.x * kRadiansPerUnit, m_offset.y * kRadiansPerUnit, m_offset.z * kRadiansPerUnit);
    angles.ToMatrix(&m_transform);
    m_transform.SetColumn(3, m_offset);
}
