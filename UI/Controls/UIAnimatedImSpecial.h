// The special animated image: frames named after a base name, played for a number of loops with
// an interval that speeds up or slows down, ending on a stop frame with a delayed callback.
#pragma once

#include "UI/Controls/UIAnimationFrames.h"
#include "UI/Controls/UIImage.h"

// Main thread only. Script class "CUIAnimatedImSpecial". Runs on the game clock while animating;
// at most one frame step per draw.
class CUIAnimatedImSpecial : public CUIImage
{
  public:
    // "speedmode": how the interval changes, per frame or per loop, and "fusiform" turning round
    // after half the loops.
    enum SpeedMode : RHXi32
    {
        FrameFast = 0,
        LoopFast = 1,
        FrameSlow = 2,
        LoopSlow = 3,
        FrameFastFusiform = 4,
        LoopFastFusiform = 5,
        FrameSlowFusiform = 6,
        LoopSlowFusiform = 7,
    };

    CUIAnimatedImSpecial();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIAnimatedImSpecial> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    void SetAnimating(bool animating);
    void ResetTiming();
    void SetInterval(RHXf32 milliseconds) { m_interval = static_cast<RHXi32>(milliseconds); }
    // Index 0..29 (others ignored): the frame's name and its texture (type 1, clamped).
    void SetImage(RHXi32 index, const char* name);
    RHXi32 CurrentFrame() const { return m_currentFrame; }
    RHXi32 CurrentInterval() const { return m_currentInterval; }
    RHXi32 LoopsDone() const { return m_loopsDone; }
    bool IsAnimating() const { return m_animating; }

    // ---- Fields ----
    RHXi32 m_interval = 1;
    RHXu32 m_lastTime = 0;
    RHXi32 m_reservedTime = 0;
    RHXi32 m_currentFrame = 0;
    UIAnimationFrames m_frames;
    const char* m_frameBaseName;
    const char* m_callback;
    RHXi32 m_frameCount = 0;
    bool m_animating = false;
    RHXi32 m_loopCount = 0;
    RHXi32 m_loopsDone = 0;
    RHXi32 m_currentInterval = 1;
    RHXi32 m_stopFrame = 30;
    RHXi32 m_speedStep = 0;
    RHXi32 m_speedMode = FrameFast;
    RHXi32 m_callbackDelay = 500;

  private:
    // The frame step of one due draw: the stop rule, then the speed mode.
    void Step(RHXu32 now, RHXi64 elapsed);
    // End of sequence: past the last frame a loop is done and frame 0 comes again. True at the end.
    bool EndOfSequence();
};
