// The marked-up text label: a multi-line text in the interface mark-up, with its growing buffer
// and limits, lazy reflow, scrolling of its parent scroll container, links ("onURL") and game
// links (walking there).
#pragma once

#include "Math/Color.h"
#include "Math/Point.h"
#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "CUITextLabel". The text lives in the control base's mark-up
// buffer, which the label grows in steps of 1024 bytes; the engine lays it out when needed.
class CUITextLabel : public CUIControlBase
{
  public:
    // Buffer capacities are multiples of this.
    static constexpr RHXu32 kCapacityStep = 1024;
    // A release this close (pixels, straight line) to the press moves the caret to it.
    static constexpr RHXi32 kClickSlop = 3;
    // The cursor mode of the gameplay state over a link, and elsewhere.
    static constexpr RHXi32 kLinkCursorMode = 12;

    // The play view's walk to a game link's position; the default asks the play control
    // (the play control's NavigateToPoint). Tests install their own.
    using Navigator = void (*)(RHXf32 x, RHXf32 y, RHXf32 z);
    static void SetNavigator(Navigator navigator); // null: the default

    CUITextLabel();
    ~CUITextLabel() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUITextLabel> sClassRecord;

    const char* GetScriptValue() override;
    void SetScriptValue(const char* value) override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void BeforeFrame() override;
    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    void SetBounds(const CPoint2I& position, const CPoint2I& extent) override;
    void OnParentResized(const CPoint2I& referenceExtent, const CPoint2I& newExtent) override;

    // ---- Slot added after the control base's ----
    // Lays the text out, then scrolls the parent scroll container to the caret's line.
    virtual void Reflow();

    // Replaces the text with its first length bytes (at most maxChars - 1 when maxChars is above
    // 0, never ending inside a double-byte character). The text may lie inside the label's own
    // buffer: it is copied before the old buffer goes. Caret 0, reflow pending, parent scrolled
    // to the top.
    void AssignText(const char* text, RHXu32 length);
    // Appends within maxChars - 1 bytes; with reformat as AssignText's end, else the new text
    // waits for the next reflow something else asks for.
    void AppendText(const char* text, RHXu32 length, bool reformat);
    // True when the position had to be clamped to 0..length.
    bool SetCaretPosition(RHXi32 position);
    // Scrolls the parent scroll container so that the tag is at the top; a warning when no
    // laid-out tag has the id.
    void ScrollToTag(RHXi32 id);
    void ScrollToTop();
    // Reflows now when awake; otherwise the console error and nothing.
    void ForceReflow();

    const char* GetText() const { return m_text; }
    RHXu32 GetTextLength() const { return m_textLength; }
    RHXu32 GetTextCapacity() const { return m_textCapacity; }
    RHXu32 GetCaret() const { return m_caret; }
    bool NeedsReflow() const { return m_needsReflow; }
    // How many times the text was laid out (the tests' way to see that reflow is lazy).
    RHXu32 GetReflowCount() const { return m_reflowCount; }

    // ---- Layout queries for the label and the edit (reflowing first when needed) ----
    void EnsureLayout();
    // The line that holds a byte position: the first whose end is at or after it (the last line
    // for a position past every line); null without a layout.
    const UIMarkupTags::Line* LineAtPosition(RHXu32 position) const;
    // The x of a byte position within its line.
    RHXi32 PositionX(const UIMarkupTags::Line* line, RHXu32 position) const;
    // The byte position under x within a line.
    RHXu32 PositionInLine(const UIMarkupTags::Line* line, RHXi32 x) const;
    // The byte position under a control-local point; clamped tells whether it lay outside the text.
    RHXu32 PositionAt(const CPoint2I& local, bool& clamped) const;
    RHXi32 LineCount() const;

    // ---- Persistent fields (the others are the engine's state in the control base) ----
    RHXi32 m_maxChars = -1;
    bool m_extendBound = false;
    bool m_noNewline = false;

  protected:
    // Scrolls the parent scroll container so that the caret's line is in view.
    void ScrollCaretIntoView();
    // The parent scroll container, or null.
    class CUIScrollBar* ParentScroll() const;
    // The text changed: the layout is stale and a reflow is due.
    void MarkTextChanged();
    // Moves the text into a new buffer of the given capacity (kept text and terminator fit).
    void Regrow(RHXu32 capacity);
    // Set for the marked-up edit: links in its text are not clickable.
    bool m_isEdit = false;
    RHXu32 m_caret = 0;
    bool m_needsReflow = true;

  private:
    bool IsQuestLabel() const;
    // Ends a link press: the link's active flag goes back to what it was before the press.
    void UnmarkPressedLink();
    bool m_pressed = false;
    RHXu8 m_pressedLinkWasActive = 0;
    CPoint2I m_pressPoint{0, 0};
    RHXu32 m_pressPosition = 0;
    RHXu32 m_reflowCount = 0;
};
