// The three-piece bar of the HP-bar family that nothing feeds: it draws only what its fields say.
#pragma once

#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "UIMpBar".
class UIMpBar : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIMpBar> sClassRecord;

    // The base wake, active, the profile's pieces cut; the end widths from pieces 0 and 2.
    bool OnWakeUp() override;
    // Left, middle and right pieces as the flags say; no frame, no children.
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    RHXf32 m_ratio = 0;
    RHXi32 m_middleWidth = 0;
    bool m_drawLeft = false;
    bool m_drawMiddle = false;
    bool m_drawRight = false;
    RHXi32 m_leftWidth = 0;
    RHXi32 m_rightWidth = 0;

  protected:
    // The three pieces at the offset as the fields say (the profile's pieces already cut).
    void DrawPieces(CUIStyle* profile, const CPoint2I& offset);
    static constexpr RHXu32 kBarPieces = 3;
};
