// The animated image: a bitmap control that loops through the frames of a material list.
#pragma once

#include "Graphics/GrafX/MaterialList.h"
#include "UI/Controls/UIAnimationFrames.h"
#include "UI/Controls/UIImage.h"

// Main thread only. Script class "CUIAnimatedImage" (the image's fields without "bitmap"). Frames
// advance on the game clock, at most one per draw; the effects' decals drive it natively too.
class CUIAnimatedImage : public CUIImage
{
  public:
    CUIAnimatedImage();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIImage::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<CUIAnimatedImage> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Index 0..29 (others ignored): the frame's name and texture (clamped); repaints.
    void SetFrame(RHXi32 index, const char* name);
    // The shown texture becomes the handle; repaints.
    void SetTexture(const CTextureRef& texture);
    // With reload and a list name the frames are read again; back to frame 0 from now.
    void Restart(bool reload);
    void ResetAnimation() { Restart(false); }
    // The time-driven frame step of a draw (without drawing): the frame moves on when its interval
    // has passed on the game clock, and the shown texture follows it.
    void AdvanceFrame();
    void SetInterval(RHXf32 milliseconds) { m_interval = static_cast<RHXi32>(milliseconds); }
    RHXi32 CurrentFrame() const { return m_currentFrame; }
    RHXi32 FrameCount() const { return m_frameCount; }

    // ---- Fields ----
    RHXi32 m_interval = 0;
    RHXu32 m_lastTime = 0;
    RHXi32 m_accumulated = 0;
    RHXi32 m_currentFrame = 0;
    RHXi32 m_frameCount = 0;
    CMaterialList m_materialList;
    const char* m_materialListName;
    UIAnimationFrames m_frames;

  private:
    void LoadFrames();
};

// Draws a frame texture stretched over (offset, extent) when it is set.
void DrawAnimationFrame(const CTextureRef& texture, const CPoint2I& offset, const CPoint2I& extent);
