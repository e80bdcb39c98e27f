// The button base: press, release and click rules with the capture memory, the right-button
// command, hover and leave commands, sounds, Return and Space, accelerators, push, toggle and radio
// behaviour, the bound script variable and the button script methods.
#pragma once

#include "Math/Color.h"
#include "Math/Rect.h"
#include "UI/Core/UIControlBase.h"

// The behaviour of a click (console type enumval "buttonType").
enum ButtonType : RHXi32
{
    PushButton = 0,
    ToggleButton = 1,
    RadioButton = 2,
};

// Main thread only. Created by scripts by class name; native code may install a click callback.
class CUIButtonBase : public CUIControlBase
{
  public:
    // Called after every click with the checked state and the button.
    using ClickCallback = void (*)(bool checked, CUIButtonBase* button);
    // Key codes of the keys that click a focused button.
    static constexpr RHXu8 kKeyReturn = 3;
    static constexpr RHXu8 kKeySpace = 10;
    // The hover sound's audio profile.
    static constexpr const char* kHoverSound = "GUI_0003";

    CUIButtonBase();

    CClassBase* GetClassRecord() const override;
    static CClassBase* ParentClassRecord() { return &CUIControlBase::sClassRecord; }
    static void InitPersistFields();
    static void InitScriptMethods();
    static CUIClass<CUIButtonBase> sClassRecord;
    // The button-base script methods, registered in a class's namespace (every button class
    // registers them again).
    static void RegisterButtonMethodsIn(const char* className);

    const char* GetScriptValue() override;
    void SetScriptValue(const char* value) override;
    bool OnWakeUp() override;
    void OnSleep() override;
    void OnLaunch() override;
    void OnMouseUp(const UIEvent& event) override;
    void OnMouseDown(const UIEvent& event) override;
    void OnRightMouseUp(const UIEvent& event) override;
    void OnRightMouseDown(const UIEvent& event) override;
    void OnMouseEnter(const UIEvent& event) override;
    void OnMouseLeave(const UIEvent& event) override;
    bool OnKeyDown(const UIEvent& event) override;
    bool OnKeyUp(const UIEvent& event) override;
    void OnAcceleratorDown(RHXu32 index) override;
    void OnAcceleratorUp(RHXu32 index) override;
    void OnSiblingMessage(RHXi32 number, CUIControlBase* sender) override;

    // ---- Native operations ----
    // The label, interned; no repaint.
    void SetButtonText(const char* text);
    const char* GetButtonText() const { return m_buttonText; }
    // The checked state; pressed, hover and both press counters are cleared, so a fresh state
    // never replays a stale press. No repaint, no variable, no group update.
    void SetCheckedFlag(bool checked);
    bool IsCheckedFlag() const { return m_isChecked; }
    void SetClickCallback(ClickCallback callback) { m_clickCallback = callback; }
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hover; }
    void SetHover(bool hover) { m_hover = hover; }
    bool IsEnabled() const { return m_enable; }
    void SetEnable(bool enable) { m_enable = enable; }
    // Enables or disables the button as the item windows do (a disabled button ignores clicks)
    // and repaints it.
    void SetEnabledState(bool enable);

    // ---- State (declaration order of the design) ----
    const char* m_buttonText;
    const char* m_mouseOverCommand;
    const char* m_mouseLeaveCommand;
    const char* m_rightMouseCommand;
    ClickCallback m_clickCallback = nullptr;
    bool m_pressed = false;
    bool m_rightPressed = false;
    bool m_hover = false;
    RHXi32 m_captureMemory = 2; // 0 left, 1 right, 2 none yet
    RHXi32 m_buttonType = PushButton;
    RHXi32 m_groupNum = -1;
    bool m_isChecked = false;
    bool m_enable = true;

  protected:
    // The base's click behaviour (type, callback, command), for subclasses that gate it.
    void LaunchButton();
    // Plays one of the profile's sounds (mode 2).
    void PlayProfileSound(const char* name);
    // Runs a command field with $ThisControl set.
    void RunCommand(const char* text) { RunScript(text); }
    // Raises a callback with the pointer's x and y.
    void RaisePointCallback(const char* name, const CPoint2I& point);
};


// A rectangle field that SetBounds rescales: the script-given value is kept as the reference and
// every rescale starts from it, so repeated resizes do not drift.
struct ScaledRectField
{
    CRectI reference{};
    bool captured = false;
    // Records the current value as the reference unless one is recorded.
    void Capture(const CRectI& value)
    {
        if (!captured)
        {
            reference = value;
            captured = true;
        }
    }
    // The script gave a new value: it becomes the reference.
    void Reset(const CRectI& value)
    {
        reference = value;
        captured = true;
    }
    // value = the reference scaled by extent over initial extent (a zero initial extent skips).
    void Apply(CRectI& value, const CPoint2I& initialExtent, const CPoint2I& extent)
    {
        Capture(value);
        if (initialExtent.x == 0 || initialExtent.y == 0)
            return;
        value = reference;
        CUIControlBase::ScaleRect(value, initialExtent, extent);
    }
};
