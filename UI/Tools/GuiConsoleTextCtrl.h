// The evaluated text control: shows the value of a script expression, evaluated every frame.
#pragma once

#include "Platform/ResourceManager.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "GuiConsoleTextCtrl". It evaluates its expression by design; the
// expression comes from window scripts only, and nothing routes network text into it.
class GuiConsoleTextCtrl : public CUIControlBase
{
  public:
    // The shown text holds at most this many characters of the value.
    static constexpr std::size_t kShownLength = 254;

    GuiConsoleTextCtrl();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<GuiConsoleTextCtrl> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    const char* GetScriptValue() override;

    // ---- Slot added after the control base's ----
    // Interns the expression (null: none), takes the profile's font and repaints.
    virtual void SetExpression(const char* expression);

    const char* Shown() const { return m_shown; }

    const char* m_expression;

  private:
    void TakeFont();
    char m_shown[kShownLength + 1] = {};
    CResourceRef m_font;
};
