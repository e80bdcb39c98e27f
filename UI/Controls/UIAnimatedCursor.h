// The animated cursor: a drawn cursor whose bitmap steps through the frames of a material list.
#pragma once

#include "Graphics/GrafX/MaterialList.h"
#include "UI/Controls/UIAnimationFrames.h"
#include "UI/Core/UICursor.h"

// Main thread only. Script class "CUIAnimatedCursor". Frames advance on the game clock, at most
// one per draw.
class CUIAnimatedCursor : public CUICursor
{
  public:
    CUIAnimatedCursor();
    ~CUIAnimatedCursor() override;
    CClassBase* GetClassRecord() const override;
    static CClass<CUIAnimatedCursor> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CUICursor::sClassRecord; }
    static void InitPersistFields();

    // The cursor's add, then the frames of the material list; frame 0 is shown and gives the size.
    bool OnAdd() override;
    void OnRemove() override;
    // The frame step, then the shown frame at its own size at the point (white).
    void Render(const CPoint2I& point) override;

    // Index 0..29 (others ignored): the frame's name and texture (clamped); empty name, empty slot.
    void SetFrame(RHXi32 index, const char* name);
    void SetInterval(RHXf32 milliseconds) { m_interval = static_cast<RHXi32>(milliseconds); }
    RHXi32 CurrentFrame() const { return m_currentFrame; }
    RHXi32 FrameCount() const { return m_frameCount; }
    const CTextureRef& ShownTexture() const { return m_texture; }

    // ---- Fields ----
    RHXi32 m_interval = 0;
    RHXu32 m_lastTime = 0;
    RHXi32 m_accumulated = 0;
    RHXi32 m_currentFrame = 0;
    RHXi32 m_frameCount = 0;
    CMaterialList m_materialList;
    const char* m_materialListName;
    UIAnimationFrames m_frames;
};
