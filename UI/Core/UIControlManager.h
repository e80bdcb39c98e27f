// The control manager: an invisible control that calls a script function on a timed schedule of
// loops from the frame loop, speeding up or slowing down, and runs a callback when it ends.
#pragma once

#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIControlManager". It ticks from OnRender, so it only runs
// while it is drawn (visible in a shown dialog and inside the redrawn area).
class CUIControlManager : public CUIControlBase
{
  public:
    // How the interval changes (SpeedChangeMode).
    enum SpeedChangeMode : RHXi32
    {
        Normal = 0,
        FrameFast = 1,
        LoopFast = 2,
        FrameSlow = 3,
        LoopSlow = 4,
        FrameFastFusiform = 5,
        LoopFastFusiform = 6,
        FrameSlowFusiform = 7,
        LoopSlowFusiform = 8,
    };

    CUIControlManager();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIControlManager> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnHide() override;
    // The tick on the game clock; draws nothing.
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Back to idle without the callback.
    void Reset();
    // The interval the schedule starts from: a negative Interval counts as 0.
    RHXi32 StartInterval() const { return m_interval < 0 ? 0 : m_interval; }

    // ---- Fields ----
    const char* m_execFunction;
    const char* m_callback;
    RHXi32 m_count = 0;
    RHXi32 m_interval = 0;
    RHXu32 m_lastCallTime = 0;
    bool m_running = false;
    RHXu32 m_callsInLoop = 0;
    RHXu32 m_loopsDone = 0;
    RHXi32 m_loopNum = 0;
    RHXi32 m_stopAt = -1;
    RHXi32 m_speedChangeMode = Normal;
    RHXi32 m_speed = 0;
    RHXi32 m_currentInterval = 0;

  private:
    // The interval change of the mode and the loop counting of one due tick.
    void Advance();
    void EndLoop();
};
