// UIHpBar: the local player's HP as a three-piece bar from the profile's first three pieces, with
// "hp(max)" as its help text.
#pragma once

#include "UI/UIControlBase.h"

// Main thread only. Script class "UIHpBar".
class UIHpBar : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIHpBar> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Reads the player: false when nothing is to be drawn.
    bool Update();

    RHXf32 m_ratio = 0;
    RHXi32 m_middleWidth = 0;
    bool m_drawLeft = false;
    bool m_drawMiddle = false;
    bool m_drawRight = false;
    RHXi32 m_leftWidth = 0;
    RHXi32 m_rightWidth = 0;
};
