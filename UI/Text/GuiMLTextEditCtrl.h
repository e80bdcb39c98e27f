// The marked-up text edit: a marked-up label that takes typing, pastes, deletions, line breaks and
// tabs at a caret, moves the caret through the layout and blinks it.
#pragma once

#include "UI/Controls/UITextLabel.h"

// Main thread only. Script class "GuiMLTextEditCtrl" (the label's script methods apply). Texts are
// GBK: the caret is a byte index and every step or deletion takes a double-byte character whole.
class GuiMLTextEditCtrl : public CUITextLabel
{
  public:
    static constexpr RHXu32 kBlinkPeriodMs = 500;

    GuiMLTextEditCtrl();

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUITextLabel::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods() {}
    static CUIClass<GuiMLTextEditCtrl> sClassRecord;

    bool OnWakeUp() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseDown(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    bool OnKeyChar(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;

    // Inserts count bytes at a byte position, within maxChars - 1 bytes and maxLines lines, never
    // leaving half a double-byte character; with nonewline the plain text without mark-up only.
    void InsertChars(const char* bytes, RHXu32 count, RHXu32 position);
    // Deletes the bytes first..last (both included).
    void DeleteRange(RHXu32 first, RHXu32 last);

    bool IsCaretVisible() const { return m_caretVisible; }

    // ---- Persistent field ----
    const char* m_escapeCommand;

  private:
    // $ThisControl and the command, after an edit.
    void RunChangeHook();
    // The start of the character before the caret, searched from the start of the caret's line.
    RHXu32 PreviousCharStart() const;
    void MoveCaret(RHXu8 key);

    bool m_caretVisible = true;
    RHXu32 m_lastBlink = 0;
    RHXi32 m_rememberedX = 0;
    bool m_rememberedXValid = false;
};
