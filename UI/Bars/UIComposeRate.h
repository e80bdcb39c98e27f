// The compose bars of the embed window: UIComposeRate, the success rate of the items placed in
// the embed slots, and UIComposeBar, a three-piece bar of the player's compose progress.
#pragma once

#include "Script/Objects/ObjectRef.h"
#include "UI/Bars/UIProgressBar.h"

struct UIEmbedItemView;

// Main thread only. Script class "UIComposeRate": the rate as the bar and as "%.1f%%" in
// "GUIWindow78_succeful_proportion".
class UIComposeRate : public CUIProgressBar
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIProgressBar::sClassRecord; }
    static void InitPersistFields() { CUIProgressBar::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIComposeRate> sClassRecord;

    void BeforeFrame() override {}
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // The rate in percent of the items in embed slots 1, 2 and 3.
    static RHXf32 ComputeRate(const UIEmbedItemView& left, const UIEmbedItemView& main, const UIEmbedItemView& right);
    RHXf32 GetRate() const { return m_rate; }

  private:
    void Update();
    RHXf32 m_rate = 0;
    CObjectRef<CObjectBase> m_text;
};

// Main thread only. Script class "UIComposeBar". Nothing in the client sets the head and tail
// widths or the compose start time yet, so the bar draws only once they are given.
class UIComposeBar : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIComposeBar> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    RHXf32 m_elapsed = 0;
    bool m_drawHead = false;
    bool m_drawMiddle = false;
    bool m_drawTail = false;
    RHXi32 m_middleWidth = 0;
    RHXi32 m_headWidth = 0;
    RHXi32 m_tailWidth = 0;
};
