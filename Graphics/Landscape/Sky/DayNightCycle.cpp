// The day-night colour cycle: the keyframe table, the static and clock modes, and the GL
// material of surfaces lit by the light of the day.
#include "Graphics/Landscape/Sky/DayNightCycle.h"

#include <algorithm>
#include <cmath>

#include "Graphics/GrafX/GLFunctionTable.h"
#include "Graphics/Landscape/Sky/SkyObject.h"
#include "Graphics/Landscape/Sky/SunObject.h"
#include "Graphics/Scene/SceneGraph.h"
#include "Math/Geometry.h"
#include "Script/Library/EventQueue.h"

CDayNightCycle* gDayNightCycle = nullptr;

namespace
{
// The band scale follows the sky's visible distance relative to this one.
constexpr RHXf32 kBandDistanceUnit = 1.0f / 220.0f;
// The sun's ambient is this fraction of the light of the day.
constexpr RHXf32 kAmbientShare = 0.375f;
constexpr RHXf32 kMinSpan = 0.01f;

struct Row
{
    RHXf32 hour, minute;
    RHXf32 light[3];
    RHXf32 band;
    RHXf32 sky[3];
};

// Hour, minute, light colour, band scale, sky colour.
constexpr Row kDay[CDayNightCycle::kKeyframeCount] = {
    {0, 0, {0.15f, 0.15f, 0.2f}, 1, {0.15f, 0.15f, 0.2f}},   {1, 0, {0.25f, 0.25f, 0.35f}, 1, {0.25f, 0.25f, 0.35f}},
    {2, 0, {0.25f, 0.25f, 0.4f}, 1, {0.25f, 0.25f, 0.4f}},   {3, 0, {0.2f, 0.2f, 0.35f}, 1, {0.2f, 0.2f, 0.35f}},
    {4, 0, {0.25f, 0.25f, 0.4f}, 1, {0.25f, 0.25f, 0.4f}},   {5, 0, {0.25f, 0.25f, 0.3f}, 1, {0.25f, 0.25f, 0.3f}},
    {6, 0, {0.3f, 0.3f, 0.25f}, 0.75f, {0.9f, 0.5f, 0.4f}},  {7, 0, {0.35f, 0.35f, 0.3f}, 1, {0.9f, 0.7f, 0.4f}},
    {8, 0, {0.45f, 0.45f, 0.35f}, 1.5f, {0.95f, 0.8f, 0.5f}}, {9, 0, {0.6f, 0.55f, 0.35f}, 2.5f, {0.95f, 0.95f, 0.6f}},
    {10, 0, {0.7f, 0.65f, 0.55f}, 2.5f, {0.7f, 0.65f, 0.55f}}, {11, 0, {0.8f, 0.8f, 0.8f}, 1.5f, {0.8f, 0.8f, 0.8f}},
    {12, 0, {0.9f, 0.9f, 0.9f}, 1, {0.9f, 0.9f, 0.9f}},      {13, 0, {1, 1, 1}, 1, {1, 1, 1}},
    {14, 0, {0.9f, 0.9f, 0.9f}, 1, {0.9f, 0.9f, 0.9f}},      {15, 0, {0.9f, 0.9f, 0.9f}, 1, {0.9f, 0.9f, 0.9f}},
    {16, 0, {0.8f, 0.75f, 0.75f}, 1, {0.8f, 0.75f, 0.75f}},  {17, 0, {0.7f, 0.65f, 0.65f}, 1, {0.7f, 0.65f, 0.65f}},
    {18, 0, {0.7f, 0.65f, 0.65f}, 3, {0.8f, 0.6f, 0.3f}},    {18, 30, {0.65f, 0.54f, 0.4f}, 2.75f, {0.75f, 0.5f, 0.4f}},
    {19, 0, {0.55f, 0.45f, 0.25f}, 2.5f, {0.65f, 0.3f, 0.3f}}, {20, 0, {0.3f, 0.3f, 0.3f}, 1.25f, {0.7f, 0.4f, 0.2f}},
    {21, 0, {0.25f, 0.25f, 0.3f}, 1, {0.8f, 0.3f, 0.2f}},    {22, 0, {0.25f, 0.25f, 0.4f}, 1, {0.25f, 0.25f, 0.4f}},
    {23, 0, {0.2f, 0.2f, 0.35f}, 1, {0.2f, 0.2f, 0.35f}},    {24, 0, {0.15f, 0.15f, 0.2f}, 1, {0.15f, 0.15f, 0.2f}},
};

CColorF Lerp(const CColorF& a, const CColorF& b, RHXf32 t)
{
    return {a.r * (1 - t) + b.r * t, a.g * (1 - t) + b.g * t, a.b * (1 - t) + b.b * t,
            a.a * (1 - t) + b.a * t};
}

const CSkyObject* SceneSky()
{
    return gClientSceneGraph ? dynamic_cast<const CSkyObject*>(gClientSceneGraph->GetSky()) : nullptr;
}
} // namespace

CDayNightCycle::CDayNightCycle()
{
    if (!gDayNightCycle)
        gDayNightCycle = this;
}

CDayNightCycle::~CDayNightCycle()
{
    if (gDayNightCycle == this)
        gDayNightCycle = nullptr;
}

CDayNightCycle& DayNightCycle()
{
    static CDayNightCycle cycle;
    return gDayNightCycle ? *gDayNightCycle : cycle;
}

void CDayNightCycle::addKeyframe(RHXf32 hour, RHXf32 minute, const CColorF& light, RHXf32 band, const CColorF& sky)
{
    DayNightKeyframe frame;
    frame.minute = hour * 60.0f + (hour == 24.0f ? 0.0f : minute);
    frame.lightColor = light;
    frame.bandScale = band;
    frame.skyColor = sky;
    keyframes.PushBack(frame);
}

void CDayNightCycle::buildKeyframes()
{
    keyframes.Clear();
    for (const Row& row : kDay)
        addKeyframe(row.hour, row.minute, {row.light[0], row.light[1], row.light[2], 1.0f}, row.band,
                    {row.sky[0], row.sky[1], row.sky[2], 1.0f});
}

void CDayNightCycle::copySunLight()
{
    if (CSunObject* sun = sunObject ? sunObject : sunObjectAlt)
        ownLight = sun->sunLight;
}

void CDayNightCycle::update()
{
    updateWith(SceneSky(), GetEventClock());
}

void CDayNightCycle::updateWith(const CSkyObject* sky, RHXu32 now)
{
    if (sky && !sky->UseDaylightCycle())
    {
        // Static mode: the sun's own light. The scene's sun-light object is not moved here: no
        // sun-light object ever registers with the cycle yet.
        lightColor = ownLight.color;
        skyColor = ownLight.ambient;
        lightDirection = ownLight.direction;
        fogColorOut = fixedFogColor;
        return;
    }
    const RHXu32 scale = sky ? sky->TimeScale() : kDefaultTimeScale;
    const RHXu32 position = now % scale;
    const RHXf32 hours = RHXf32(position) / RHXf32(scale) * 24.0f;
    const RHXf32 h = std::floor(hours);
    const RHXf32 m = h * 60.0f + (hours - h) * 60.0f;
    if (keyframes.Count() == 0)
    {
        lightColor = {1.0f, 1.0f, 1.0f, 1.0f};
        return;
    }
    if (keyframes.Count() == 1)
    {
        lightColor = keyframes[0].lightColor;
        return;
    }
    for (RHXu32 i = 0; i + 1 < keyframes.Count(); ++i)
    {
        const DayNightKeyframe& a = keyframes[i];
        const DayNightKeyframe& b = keyframes[i + 1];
        if (!(a.minute <= m && m <= b.minute))
            continue;
        RHXf32 span = b.minute - a.minute;
        if (std::fabs(span) < kMinSpan)
            span = kMinSpan;
        const RHXf32 t = (m - a.minute) / span;
        lightColor = Lerp(a.lightColor, b.lightColor, t);
        skyColor = Lerp(a.skyColor, b.skyColor, t);
        fogColorOut = skyColor;
        bandScale = a.bandScale * (1 - t) + b.bandScale * t;
        if (sky)
            bandScale *= sky->VisibleDistance() * kBandDistanceUnit;
    }
    lightDirection = {0.57f, 0.57f, -0.57f};
    if (sunObject)
    {
        sunObject->sunLight.direction = lightDirection;
        sunObject->sunLight.color = lightColor;
        sunObject->sunLight.ambient = {lightColor.r * kAmbientShare, lightColor.g * kAmbientShare,
                                       lightColor.b * kAmbientShare, lightColor.a * kAmbientShare};
    }
}

bool CDayNightCycle::skyUsesCycle()
{
    const CSkyObject* sky = SceneSky();
    return sky && sky->UseDaylightCycle();
}

void CDayNightCycle::applyMaterial(RHXf32 scale)
{
    if (!skyUsesCycle())
        return;
    GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMaterialfv || !gl.glLightModelfv || !gl.glTexEnvi || !gl.glEnable || !gl.glNormal3f)
        return;
    const GLfloat emission[4] = {std::clamp(lightColor.r * scale, 0.0f, 1.0f),
                                 std::clamp(lightColor.g * scale, 0.0f, 1.0f),
                                 std::clamp(lightColor.b * scale, 0.0f, 1.0f), 1.0f};
    const GLfloat black[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1};
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    gl.glEnable(GL_LIGHTING);
    gl.glNormal3f(0.0f, 0.0f, 1.0f);
}

void CDayNightCycle::resetMaterial()
{
    if (!skyUsesCycle())
        return;
    GLFunctionTable& gl = GLActiveTable;
    if (!gl.glMaterialfv || !gl.glDisable)
        return;
    const GLfloat none[4] = {0, 0, 0, 0};
    gl.glDisable(GL_LIGHTING);
    gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
}
