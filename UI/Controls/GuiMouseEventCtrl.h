// The mouse event control: an invisible control that hands every mouse event it receives to the
// interface scripts as callbacks with the modifier bits, the point and the click count.
#pragma once

#include "UI/Core/UIControlBase.h"

// Main thread only. Script class "GuiMouseEventCtrl". Initialising the class sets the
// "$EventModifier::*" variables the callbacks' modifier argument is tested with.
class GuiMouseEventCtrl : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<GuiMouseEventCtrl> sClassRecord;

    void OnMouseDown(const UIEvent& event) override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDragged(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDragged(const UIEvent& event) override;
    void OnMouseMove(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;

    // "lockMouse": hold the canvas mouse lock from a press to its release.
    bool m_lockMouse = false;

  private:
    // Raises the callback with the modifier ("%d", as delivered), the point ("%d %d") and the
    // click count ("%d").
    void Raise(const char* callback, const UIEvent& event);
};
