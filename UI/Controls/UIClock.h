// CUIClock: a running minutes-and-seconds clock on the game clock.
#pragma once

#include "Math/Color.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUIClock".
class CUIClock : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIClock> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // The clock shows that many seconds now.
    void SetTime(RHXf32 seconds);
    // Seconds shown now.
    RHXf32 GetTime() const;
    // "mm:ss" of the time shown now (the hours dropped) into out (at least 16 bytes).
    void FormatTime(char* out, RHXu32 size) const;

    bool m_showFill = true;
    bool m_showFrame = true;
    CColorF m_fillColor{0, 0, 0, 0.5f};
    CColorF m_frameColor{0, 1, 0, 1};
    CColorF m_textColor{0, 1, 0, 1};
    RHXi32 m_timeOffset = 0;
};
