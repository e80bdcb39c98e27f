// The console edit line: a one-line text edit whose Tab completes global functions, global
// variables and an object's methods through the script engine, Shift+Tab backwards.
#pragma once

#include "Script/Objects/ObjectRef.h"
#include "UI/Text/UITextEdit.h"

// Main thread only. Script class "GuiConsoleEditCtrl". The text it runs comes from the local
// keyboard and window scripts only; nothing routes network text into it.
class GuiConsoleEditCtrl : public CUITextEdit
{
  public:
    // Completed text stays within this many characters.
    static constexpr RHXi32 kMaxCompletedText = 1023;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUITextEdit::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<GuiConsoleEditCtrl> sClassRecord;

    bool OnKeyDown(const UIEvent& event) override;

    // One completion step from the caret, forward or backward.
    void Complete(bool forward);
    CObjectBase* CompletionObject() const { return m_completionObject.Get(); }

  private:
    CObjectRef<CObjectBase> m_completionObject;
    RHXi32 m_completionStart = 0;
    RHXi32 m_prefixLength = 0;
    char m_lastText[CUIText::kDisplaySize] = {};
};
