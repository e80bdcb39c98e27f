// The help tip window: the tooltip the canvas feeds each frame, drawn by itself or through a label.
#pragma once

#include <string>

#include "Math/Color.h"
#include "Math/Point.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"

class CUITextLabel;

// Main thread only. Script class "UIScreenTip". The most recently constructed tip is the process's
// tip, which the canvas feeds every drawn frame and draws above all layers. A short one-line text
// is drawn by the tip itself; a longer or multi-line one goes to the label "GUIHelpTipText" inside
// "GUIWindow01_Top", shown after a delay on the system tick clock.
class UIScreenTip : public CUIControlBase
{
  public:
    // Characters per line of the measure.
    static constexpr RHXi32 kMaxLineChars = 41;
    // Milliseconds between tip updates (the label waits at least this long after an owner change).
    static constexpr RHXu32 kShowDelay = 300;
    static constexpr const char* kLabelName = "GUIHelpTipText";
    static constexpr const char* kTopWindowName = "GUIWindow01_Top";

    UIScreenTip();
    // Clears the process's tip when it is this one.
    ~UIScreenTip() override;

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<UIScreenTip> sClassRecord;

    void OnRender(const CPoint2I& offset, const CRectI& updateRect) override;

    // ---- Slots added after the control base's, in this order ----
    // A missing or empty text hides the label and forgets the owner; the same owner with a text no
    // longer than before leaves the tip in place.
    virtual void SetTip(RHXi32 x, RHXi32 y, CUIControlBase* owner, const char* text);
    virtual void SetTipBackground(bool on);
    virtual void SetTipBackgroundColor(const CColorI& color);

    // The process's tip, or null.
    static UIScreenTip* Current();

    // What the lists and trees call: the tip for the owner at a canvas point (an empty text hides
    // it). It goes to the installed handler when there is one, else to the process's tip.
    static void ShowTip(const CPoint2I& point, CUIControlBase* owner, const char* text);
    // A handler in place of the process's tip (tests of the callers record tips with it); null
    // removes it.
    using ShowTipHandler = void (*)(const CPoint2I& point, CUIControlBase* owner, const char* text);
    static void SetShowTipHandler(ShowTipHandler handler);

    // The system tick clock the delay runs on (GetRealTimeMs unless a test installs another).
    using TickSource = RHXu32 (*)();
    static void SetTickSource(TickSource source); // null: GetRealTimeMs

    // The measure of a tip text: lines and the longest segment (capped at kMaxLineChars). Tags
    // ("<" to the next ">" on the same line) are skipped; a "<" with no ">" on its line is text.
    static void MeasureText(const char* text, RHXu32 length, RHXi32& lines, RHXi32& longest);

    // Positions the tip (or the label) for the anchor point; nothing without a profile font.
    void LayoutTip(RHXi32 x, RHXi32 y);
    void UpdateTip();

    bool IsSelfDrawn() const { return m_selfDrawn; }
    const CRectI& GetBackgroundRect() const { return m_backgroundRect; }
    const CPoint2I& GetAnchor() const { return m_anchor; }
    CUIControlBase* GetOwner() const;
    RHXi32 GetLineHeight() const { return m_lineHeight; }

  private:
    CUITextLabel* FindLabel();
    CUIControlBase* FindTopWindow();

    // The owner's text is copied: a list's row text may go while the tip still shows it.
    std::string m_tipText;
    bool m_selfDrawn = false;
    CPoint2I m_anchor{0, 0};
    bool m_hasBackground = false;
    CColorI m_backgroundColor{0, 0, 0, 255};
    CRectI m_backgroundRect{};
    RHXi32 m_lineHeight = 0;
    CPoint2I m_pendingPoint{1, 1};
    RHXu32 m_lastUpdateTick = 0;
    RHXu32 m_currentTick = 0;
    // Controls are held by object id: any of them may be deleted while the tip waits.
    RHXi32 m_labelId = 0;
    CUIControlBase* m_owner = nullptr;
    RHXi32 m_ownerId = 0;
    RHXi32 m_topWindowId = 0;
};
