// CDayNightCycle: the one day-night colour object: keyframes of light colour, sky colour and fog
// band scale over a game day, the current values, and the GL material set-up of daylit surfaces.
#pragma once

#include "Common/DynamicArray.h"
#include "Common/Types.h"
#include "Graphics/Scene/LightInfo.h"
#include "Math/Color.h"
#include "Math/Point.h"

class CSkyObject;
class CSunObject;
class CSunLight;

struct DayNightKeyframe
{
    RHXf32 minute = 0.0f;
    CColorF lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 bandScale = 1.0f;
    CColorF skyColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Nothing moves by itself: the sky's render calls update once per frame, so without a drawn sky
// the colours and the sun's light stay as they were. Main thread only.
class CDayNightCycle
{
  public:
    static constexpr RHXu32 kDefaultTimeScale = 96000;
    static constexpr RHXu32 kKeyframeCount = 26;

    // The first one constructed becomes the global one.
    CDayNightCycle();
    ~CDayNightCycle();
    CDayNightCycle(const CDayNightCycle&) = delete;
    CDayNightCycle& operator=(const CDayNightCycle&) = delete;

    // Appends a keyframe at hour x 60 + minute (at hour 24 the minute is not added).
    void addKeyframe(RHXf32 hour, RHXf32 minute, const CColorF& light, RHXf32 bandScale, const CColorF& sky);
    // Empties the table and adds the 26 rows of the day, sorted by minute.
    void buildKeyframes();
    // ownLight := the light of sunObject, or of sunObjectAlt; nothing without a sun.
    void copySunLight();
    // The per-frame step against the scene's sky and the event clock.
    void update();
    // As update, with the sky and the clock given (update passes the client scene's sky).
    void updateWith(const CSkyObject* sky, RHXu32 now);
    // GL material of daylit surfaces, and its undoing; both only while the scene's sky uses the cycle.
    void applyMaterial(RHXf32 scale);
    void resetMaterial();

    bool active = false;
    CSunObject* sunObject = nullptr;
    CSunObject* sunObjectAlt = nullptr;
    CSunLight* sunLightObject = nullptr;
    CColorF lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    CColorF skyColor{1.0f, 1.0f, 1.0f, 1.0f};
    RHXf32 bandScale = 1.0f;
    CColorF fogColorOut{0.5f, 0.5f, 0.5f, 1.0f};
    CDynamicArray<DayNightKeyframe> keyframes;
    CPoint3F lightDirection{0.57f, 0.57f, -0.57f};
    CLightInfo ownLight;
    CColorF fixedFogColor{0.5f, 0.5f, 0.5f, 1.0f};

  private:
    void updateSunLightStatic();
    void updateSunLightClock(RHXf32 hour, RHXf32 dayFraction, RHXu32 timeScale);
    static bool skyUsesCycle();
};

// The program's cycle (null before the first one is constructed).
extern CDayNightCycle* gDayNightCycle;
// The program's cycle, constructed on first use.
CDayNightCycle& DayNightCycle();
