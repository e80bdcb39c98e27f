// CUISkillProgressBar: the timed skill bar that fills or drains over a duration by the system tick
// clock, may follow the mouse cursor and raises "CloseProgress" when it has run out.
#pragma once

#include "UI/Bars/UIProgressBar.h"

// Main thread only. Script class "CUISkillProgressBar".
class CUISkillProgressBar : public CUIProgressBar
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIProgressBar::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUISkillProgressBar> sClassRecord;

    void BeforeFrame() override {}
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Starts a run of that many milliseconds (a negative duration counts as 0).
    void StartSkillBar(RHXi32 durationMs);
    // Stops the run and raises "CloseProgress" (also while idle).
    void EndSkillBar();
    bool IsRunning() const { return m_running != 0; }

    RHXi32 m_skillProgressType = 0; // 0 fills, 1 drains
    RHXi32 m_skillTimeType = 0;     // 1: timed
    bool m_followCursor = false;
    RHXu32 m_durationMs = 0;
    RHXu32 m_elapsedMs = 0;
    RHXu8 m_running = 0;

  private:
    void Update();
};
