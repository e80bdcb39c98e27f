// UIExpBar: the progress bar of the local player's way through the current level, with the same
// progress as a percentage in "CUIExpName" and "CUIExpName_First".
#pragma once

#include "UI/Bars/UIProgressBar.h"

// Main thread only. Script class "UIExpBar".
class UIExpBar : public CUIProgressBar
{
  public:
    UIExpBar();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIProgressBar::sClassRecord; }
    static void InitPersistFields() { CUIProgressBar::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIExpBar> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override {}
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    const char* GetPercentText() const { return m_percentText; }

  private:
    void Update();
    char m_percentText[64];
    CObjectRef<CObjectBase> m_nameText;
    CObjectRef<CObjectBase> m_firstNameText;
};
