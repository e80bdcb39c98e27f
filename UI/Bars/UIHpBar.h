// UIHpBar: the local player's HP as a three-piece bar from the profile's first three pieces, with
// "hp(max)" as its help text.
#pragma once

#include "UI/Bars/UIMpBar.h"

// Main thread only. Script class "UIHpBar": in scripts a control of its own (its namespace's parent
// is the control base's); in C++ the bar of the family that the player's HP feeds.
class UIHpBar : public UIMpBar
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIHpBar> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // Reads the player: false when nothing is to be drawn.
    bool Update();
};
