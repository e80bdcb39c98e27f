// The bubble text: a static text that opens its text in a popup bubble when clicked.
#pragma once

#include "Script/Objects/ObjectRef.h"
#include "UI/Controls/UIText.h"

class CUITextLabel;

// Main thread only. Script class "CUIBubbleText" (the static text's fields). While the bubble is
// open the text holds the mouse lock, so the next click anywhere closes it.
class CUIBubbleText : public CUIText
{
  public:
    // The bubble's frame and its label.
    static constexpr RHXi32 kFrameWidth = 300;
    static constexpr RHXi32 kFrameHeight = 55;
    static constexpr const char* kDialogProfile = "style_modaless_dialog";
    static constexpr const char* kLabelProfile = "style_text";

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIText::sClassRecord; }
    static void InitPersistFields() { CUIText::InitPersistFields(); }
    static void InitScriptMethods() {}
    static CUIClass<CUIBubbleText> sClassRecord;

    // Closes an open bubble, then leaves.
    void OnRemove() override;
    // A bubble left open by a text going to sleep would hold the mouse for a control nobody sees.
    void OnSleep() override;
    // Left button: opens the bubble at the pointer, or closes the open one.
    void OnMouseDown(const UIEvent& event) override;

    bool IsOpen() const { return m_open; }
    CUIControlBase* Holder() const { return m_holder.Get(); }
    CUIControlBase* Frame() const { return m_frame.Get(); }
    CUITextLabel* Label() const { return m_label.Get(); }

  private:
    void Open(const CPoint2I& point);
    void Close();

    bool m_open = false;
    CObjectRef<CUIControlBase> m_holder;
    CObjectRef<CUIControlBase> m_frame;
    CObjectRef<CUITextLabel> m_label;
};
