// The staged animated image: frames named after a base name, optional stages that play a
// sub-range of them, a callback at the end and another a given number of frames before it.
#pragma once

#include <algorithm>

#include "UI/Controls/UIAnimationFrames.h"
#include "UI/Controls/UIImage.h"

// Main thread only. Script class "CUIAnimatedIm". Runs on the game clock while animating and
// visible; at most one frame step per draw.
class CUIAnimatedIm : public CUIImage
{
  public:
    CUIAnimatedIm();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIAnimatedIm> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Called by the game HUD and the gameplay functions too.
    void SetAnimating(bool animating);
    void SetStage(RHXi32 stage) { m_currentStage = stage; }
    void SetInterval(RHXf32 milliseconds) { m_interval = static_cast<RHXi32>(milliseconds); }
    // Index 0..29 (others ignored): the frame's name and its texture (type 1, clamped).
    void SetImage(RHXi32 index, const char* name);
    RHXi32 CurrentFrame() const { return m_currentFrame; }
    // The frame slot the last draw showed, or -1 when the last draw showed nothing.
    RHXi32 ShownFrame() const { return m_shownFrame; }

    // ---- Fields ----
    RHXi32 m_interval = 1;
    RHXu32 m_lastTime = 0;
    RHXi32 m_accumulated = 0;
    RHXi32 m_currentFrame = 0;
    UIAnimationFrames m_frames;
    const char* m_frameBaseName;
    const char* m_callback;
    const char* m_offsetCallback;
    RHXi32 m_frameCount = 0;
    bool m_animating = false;
    bool m_loop = true;
    RHXi32 m_offset = 0;
    bool m_useStages = false;
    RHXi32 m_currentStage = 1;
    RHXi32 m_stages[UIAnimationFrames::kSlots] = {};

  private:
    RHXi32 StageBound(RHXi32 stage) const { return UIAnimationFrames::ClampIndex(std::max(m_stages[stage], 0)); }
    RHXi32 m_shownFrame = -1;
};
