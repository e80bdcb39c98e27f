// The button base: input rules, clicks by button type, radio groups, sounds, the bound variable and
// the button script methods.
#include "UI/Controls/UIButtonBase.h"

#include <cstdio>

#include "Common/StringTable.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "UI/Core/UIControlHooks.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIButtonBase> CUIButtonBase::sClassRecord("CUIButtonBase");

namespace
{
constexpr const char* kClass = "CUIButtonBase";
// Play modes of the audio profiles.
constexpr RHXi32 kProfileSoundMode = 2;
constexpr RHXi32 kHoverSoundMode = 1;

const CEnumTable::Row kButtonTypeRows[] = {
    {PushButton, "PushButton"}, {ToggleButton, "ToggleButton"}, {RadioButton, "RadioButton"}};
const CEnumTable kButtonTypeTable = {3, kButtonTypeRows};

CUIButtonBase* Self(CObjectBase* object)
{
    return static_cast<CUIButtonBase*>(object);
}

void ScriptPerformClick(CObjectBase* o, RHXi32, const char**)
{
    CUIControlBase::DispatchGuard guard;
    Self(o)->OnLaunch();
}

void ScriptSetText(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetButtonText(argv[2]);
}

const char* ScriptGetText(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->GetButtonText();
}

void ScriptSetChecked(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetCheckedFlag(ConsoleTextIsTrue(argv[2]));
}

void ScriptSetMouseOver(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetHover(ConsoleTextIsTrue(argv[2]));
}

bool ScriptIsChecked(CObjectBase* o, RHXi32, const char**)
{
    return Self(o)->IsCheckedFlag();
}

void ScriptSetEnable(CObjectBase* o, RHXi32, const char** argv)
{
    Self(o)->SetEnable(ConsoleTextIsTrue(argv[2]));
}

bool IsClickKey(const UIEvent& event)
{
    return (event.keyCode == CUIButtonBase::kKeyReturn || event.keyCode == CUIButtonBase::kKeySpace) &&
           event.modifier == 0;
}
} // namespace

CUIButtonBase::CUIButtonBase()
{
    m_buttonText = gStringTable->Intern("Button");
    m_mouseOverCommand = m_mouseLeaveCommand = m_rightMouseCommand = gStringTable->Intern("");
    m_active = true;
    m_bShadow = false;
}

CClassBase* CUIButtonBase::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIButtonBase::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    using C = CUIButtonBase;
    CClassBase::AddField("text", TypeCaseString, OBJECT_FIELD_OFFSET(C, m_buttonText));
    // One colour with the control base's shadow colour, which the justified text draws with.
    CClassBase::AddField("shadowColor", TypeColorF, OBJECT_FIELD_OFFSET(C, m_shadowColor));
    CClassBase::AddField("groupNum", TypeS32, OBJECT_FIELD_OFFSET(C, m_groupNum));
    CClassBase::AddField("buttonType", TypeEnum, OBJECT_FIELD_OFFSET(C, m_buttonType), 1, &kButtonTypeTable);
    CClassBase::AddField("MouseOverCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_mouseOverCommand));
    CClassBase::AddField("RightMouseCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_rightMouseCommand));
    CClassBase::AddField("MouseLeaveCommand", TypeString, OBJECT_FIELD_OFFSET(C, m_mouseLeaveCommand));
    CClassBase::AddField("IsChecked", TypeBool, OBJECT_FIELD_OFFSET(C, m_isChecked));
    CClassBase::AddField("Enable", TypeBool, OBJECT_FIELD_OFFSET(C, m_enable));
}

void CUIButtonBase::InitScriptMethods()
{
    RegisterButtonMethodsIn(kClass);
}

void CUIButtonBase::RegisterButtonMethodsIn(const char* className)
{
    Con::addVoidMethod(className, "performClick", ScriptPerformClick, "() - simulates a button click from script.", 2,
                       2);
    Con::addVoidMethod(className, "setText", ScriptSetText,
                       "(string text) - sets the text of the button to the string.", 3, 3);
    Con::addStringMethod(className, "getText", ScriptGetText, "() - returns the text of the button.", 2, 2);
    Con::addVoidMethod(className, "SetChecked", ScriptSetChecked, "ctrl.SetChecked(value)", 3, 3);
    Con::addVoidMethod(className, "SetMouseOver", ScriptSetMouseOver, "ctrl.SetMouseOver(value)", 3, 3);
    Con::addBoolMethod(className, "IsChecked", ScriptIsChecked, "ctrl.IsChecked()", 2, 2);
    Con::addVoidMethod(className, "SetEnable", ScriptSetEnable, "ctrl.SetEnable(value)", 3, 3);
}

// ---- Native operations ----

void CUIButtonBase::SetButtonText(const char* text)
{
    m_buttonText = gStringTable->Intern(text ? text : "", true);
}

void CUIButtonBase::SetCheckedFlag(bool checked)
{
    m_isChecked = checked;
    m_pressed = false;
    m_rightPressed = false;
    m_hover = false;
    m_captureMemory = 2;
}

void CUIButtonBase::PlayProfileSound(const char* name)
{
    UIControlHooks::PlayInterfaceSound(name, kProfileSoundMode);
}

void CUIButtonBase::RaisePointCallback(const char* name, const CPoint2I& point)
{
    if (!IsAdded())
        return;
    DispatchGuard guard;
    char x[16], y[16];
    std::snprintf(x, sizeof x, "%d", point.x);
    std::snprintf(y, sizeof y, "%d", point.y);
    Con::callMethod(this, 4, name, x, y);
}

// ---- Script value and lifecycle ----

const char* CUIButtonBase::GetScriptValue()
{
    return m_isChecked ? "1" : "0";
}

void CUIButtonBase::SetScriptValue(const char* value)
{
    m_isChecked = ConsoleTextIsTrue(value);
    if (*m_variable)
        SetVariableValue(m_isChecked ? "1" : "0");
    InvalidateSelf();
}

bool CUIButtonBase::OnWakeUp()
{
    if (!CUIControlBase::OnWakeUp())
        return false;
    // A variable that does not exist yet reads as unchecked.
    if (*m_variable)
        m_isChecked = Con::getBoolVariable(m_variable, false);
    return true;
}

void CUIButtonBase::OnSleep()
{
    m_pressed = false;
    m_isChecked = false;
    CUIControlBase::OnSleep();
}

// ---- The click ----

void CUIButtonBase::LaunchButton()
{
    DispatchGuard guard;
    switch (m_buttonType)
    {
    case ToggleButton:
        m_isChecked = !m_isChecked;
        if (*m_variable)
            SetVariableValue(m_isChecked ? "1" : "0");
        break;
    case RadioButton:
        m_isChecked = true;
        NotifySiblings(m_groupNum);
        break;
    default:
        break;
    }
    InvalidateSelf();
    if (m_clickCallback)
        m_clickCallback(m_isChecked, this);
    CUIControlBase::OnLaunch();
}

void CUIButtonBase::SetEnabledState(bool enable)
{
    if (m_enable == enable)
        return;
    m_enable = enable;
    InvalidateSelf();
}

void CUIButtonBase::OnLaunch()
{
    // A disabled button ignores clicks, whichever way they come.
    if (!m_enable)
        return;
    LaunchButton();
}

void CUIButtonBase::OnSiblingMessage(RHXi32 number, CUIControlBase* sender)
{
    if (m_buttonType != RadioButton || m_groupNum != number)
        return;
    InvalidateSelf();
    m_isChecked = sender == this;
}

// ---- Pointer ----

void CUIButtonBase::OnMouseDown(const UIEvent& event)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    CUIControlBase::OnMouseDown(event);
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_canKeyFocus)
        FocusSelf();
    if (profile)
        PlayProfileSound(profile->m_soundButtonDown);
    CaptureMouse();
    m_pressed = true;
    InvalidateSelf();
}

void CUIButtonBase::OnMouseUp(const UIEvent& event)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    ReleaseMouse();
    InvalidateSelf();
    if (m_pressed)
    {
        OnLaunch();
        RaisePointCallback("OnLeftMouseUp", event.point);
    }
    m_pressed = false;
}

void CUIButtonBase::OnRightMouseDown(const UIEvent&)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_canKeyFocus)
        FocusSelf();
    if (profile)
        PlayProfileSound(profile->m_soundRightMouseDown);
    CaptureMouse();
    m_rightPressed = true;
    InvalidateSelf();
}

void CUIButtonBase::OnRightMouseUp(const UIEvent& event)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    ReleaseMouse();
    InvalidateSelf();
    if (m_rightPressed)
    {
        RunCommand(m_rightMouseCommand);
        RaisePointCallback("OnRightMouseUp", event.point);
    }
    m_rightPressed = false;
}

void CUIButtonBase::OnMouseLeave(const UIEvent& event)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    CUIControlBase::OnMouseLeave(event);
    InvalidateSelf();
    if (IsMouseLocked())
    {
        // Remember which button was held, so re-entering with it still held keeps the click.
        if (m_rightPressed)
            m_captureMemory = 1;
        if (m_pressed)
            m_captureMemory = 0;
        m_pressed = false;
        m_rightPressed = false;
    }
    RunCommand(m_mouseLeaveCommand);
    m_hover = false;
}

void CUIButtonBase::OnMouseEnter(const UIEvent& event)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    CUIControlBase::OnMouseEnter(event);
    if (!m_isChecked && m_enable)
        UIControlHooks::PlayInterfaceSound(kHoverSound, kHoverSoundMode);
    InvalidateSelf();
    if (IsMouseLocked())
    {
        if (m_captureMemory == 0)
            m_pressed = true;
        else if (m_captureMemory == 1)
            m_rightPressed = true;
        m_hover = true;
        return;
    }
    if (CUIStyle* profile = GetProfile())
        PlayProfileSound(profile->m_soundButtonOver);
    m_hover = true;
    RunCommand(m_mouseOverCommand);
}

// ---- Keys and accelerators ----

bool CUIButtonBase::OnKeyDown(const UIEvent& event)
{
    if (!m_active)
        return true;
    if (IsClickKey(event))
    {
        if (CUIStyle* profile = GetProfile())
            PlayProfileSound(profile->m_soundButtonDown);
        return true;
    }
    return CUIControlBase::OnKeyDown(event);
}

bool CUIButtonBase::OnKeyUp(const UIEvent& event)
{
    if (!m_active)
        return true;
    if (IsClickKey(event))
    {
        DispatchGuard guard;
        OnLaunch();
        return true;
    }
    return CUIControlBase::OnKeyUp(event);
}

void CUIButtonBase::OnAcceleratorDown(RHXu32)
{
    if (!m_active)
        return;
    m_pressed = true;
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_tab)
        FocusSelf();
}

void CUIButtonBase::OnAcceleratorUp(RHXu32)
{
    if (!m_active)
        return;
    DispatchGuard guard;
    m_pressed = false;
    OnLaunch();
    InvalidateSelf();
}
