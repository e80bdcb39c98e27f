// UIJunXian: the military-rank display, a progress bar of the local player's merit against the
// merit table entry of the player's rank, with the rank's name in "GUIWindow09_junxian".
#pragma once

#include "UI/Bars/UIProgressBar.h"

// Main thread only. Script class "UIJunXian".
class UIJunXian : public CUIProgressBar
{
  public:
    static constexpr RHXi32 kRankCount = 18;
    // The name of a rank index 0..17, null for any other.
    static const char* RankName(RHXi32 rank);

    UIJunXian();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIProgressBar::sClassRecord; }
    static void InitPersistFields() { CUIProgressBar::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<UIJunXian> sClassRecord;

    bool OnWakeUp() override;
    void BeforeFrame() override {}
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    const char* GetRankNameText() const { return m_rankName; }
    RHXi32 GetRankIndex() const { return m_rank; }

  private:
    void Update();
    char m_text[64];
    char m_rankName[64];
    RHXi32 m_rank = 0;
    CObjectRef<CObjectBase> m_window;
};
