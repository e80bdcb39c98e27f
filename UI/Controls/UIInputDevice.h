// The two controls of the key-binding screens that capture the next input: CUIInputDevice (keys,
// mouse buttons and axes) and CUIKeySetButton (a button that waits for a key).
#pragma once

#include "UI/Controls/UIButton.h"

struct InputEvent;

// Main thread only. Script class "CUIInputDevice". Holds the mouse and the focus while awake and
// raises "OnInputEvent"(device, event text) for the first input that a binding can use.
class CUIInputDevice : public CUIControlBase
{
  public:
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields() { CUIControlBase::InitPersistFields(); }
    static void InitScriptMethods();
    static CUIClass<CUIInputDevice> sClassRecord;

    bool OnWakeUp() override;
    void OnSleep() override;
    bool OnRawInput(const void* inputEvent) override;

    // True for the key codes of the six modifier keys.
    static bool IsModifierKey(RHXu32 code);
    // Raises "OnInputEvent" on control with the device text and the event text.
    static void RaiseInputEvent(CUIControlBase* control, const char* device, const char* event);
};

// Main thread only. Script class "CUIKeySetButton": pressed, it calls "ShowKeySetMsg"(index) and
// waits for a key, which it reports through "OnInputEvent".
class CUIKeySetButton : public UIButton
{
  public:
    CUIKeySetButton();
    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &UIButton::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIKeySetButton> sClassRecord;

    void OnMouseDown(const UIEvent& event) override;
    bool OnRawInput(const void* inputEvent) override;

    RHXi32 m_index = 0;
};
