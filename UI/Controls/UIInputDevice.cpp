// The input capture controls: which events they report and how.
#include "UI/Controls/UIInputDevice.h"

#include <cstdio>

#include "Input/ActionMap.h"
#include "Input/InputState.h"
#include "Input/KeyCodes.h"
#include "Platform/GameEvent.h"
#include "Platform/ReportHandler.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Core/UIStyle.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<CUIInputDevice> CUIInputDevice::sClassRecord("CUIInputDevice");
CUIClass<CUIKeySetButton> CUIKeySetButton::sClassRecord("CUIKeySetButton");

namespace
{
// Object types of buttons and axes as binding screens name them.
constexpr RHXu16 kObjectMouseButton = 2;
constexpr RHXu16 kObjectAxis = 3;

// The modifier's own key name ("lshift" ...).
void ModifierName(RHXu32 code, char* name)
{
    if (!CActionMap::getKeyString(code, name))
        name[0] = '\0';
}

void ScriptSetMouseOverStatus(CObjectBase* o, RHXi32, const char** argv)
{
    static_cast<CUIKeySetButton*>(o)->SetHover(ConsoleTextIsTrue(argv[2]));
}
} // namespace

// ---- CUIInputDevice ----

CClassBase* CUIInputDevice::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIInputDevice::InitScriptMethods()
{
    RegisterScriptMethodsIn("CUIInputDevice");
}

bool CUIInputDevice::IsModifierKey(RHXu32 code)
{
    return code >= KEY_LCONTROL && code <= KEY_RSHIFT;
}

void CUIInputDevice::RaiseInputEvent(CUIControlBase* control, const char* device, const char* event)
{
    if (!control->IsAdded())
        return;
    CUIControlBase::DispatchGuard guard;
    Con::callMethod(control, 3, "OnInputEvent", device, event);
}

bool CUIInputDevice::OnWakeUp()
{
    if (!m_profile)
        if (auto* style = dynamic_cast<CUIStyle*>(LookupObject("UIInputDeviceProperty")))
            SetProfile(style);
    if (!CUIControlBase::OnWakeUp())
        return false;
    CaptureMouse();
    FocusSelf();
    return true;
}

void CUIInputDevice::OnSleep()
{
    CUIControlBase::OnSleep();
    ReleaseMouse();
    DropFocus();
}

bool CUIInputDevice::OnRawInput(const void* inputEvent)
{
    const auto& e = *static_cast<const InputEvent*>(inputEvent);
    char device[CActionMap::kMaxDeviceName + 1];
    if (e.action == kInputActionPress)
    {
        const bool key = e.objType == kInputObjectKey && !IsModifierKey(e.objInst);
        if (!key && e.objType != kObjectMouseButton && e.objType != kObjectAxis)
            return false;
        if (!CActionMap::GetDeviceName(e.deviceType, e.deviceInst, device))
            return false;
        RaiseInputEvent(this, device, CActionMap::buildEventText(e));
        return true;
    }
    if (e.action == kInputActionRelease && e.objType == kInputObjectKey && IsModifierKey(e.objInst))
    {
        char name[CActionMap::kMaxDeviceName + 1];
        ModifierName(e.objInst, name);
        RaiseInputEvent(this, "keyboard", name);
        return true;
    }
    return false;
}

// ---- CUIKeySetButton ----

CUIKeySetButton::CUIKeySetButton()
{
    m_extent = {140, 30};
}

CClassBase* CUIKeySetButton::GetClassRecord() const
{
    return &sClassRecord;
}

void CUIKeySetButton::InitPersistFields()
{
    UIButton::InitPersistFields();
    CClassBase::AddField("index", TypeS32, OBJECT_FIELD_OFFSET(CUIKeySetButton, m_index));
}

void CUIKeySetButton::InitScriptMethods()
{
    RegisterButtonMethodsIn("CUIKeySetButton");
    Con::addVoidMethod("CUIKeySetButton", "SetMouseOverStatus", ScriptSetMouseOverStatus, "ctrl.EnableButton(type)", 3,
                       3);
}

void CUIKeySetButton::OnMouseDown(const UIEvent& event)
{
    UIButton::OnMouseDown(event);
    CUIStyle* profile = GetProfile();
    if (profile && profile->m_canKeyFocus)
    {
        char index[16];
        std::snprintf(index, sizeof index, "%d", m_index);
        {
            CUIControlBase::DispatchGuard guard;
            Con::callFunction(2, "ShowKeySetMsg", index);
        }
        CaptureMouse();
        FocusSelf();
    }
    InvalidateSelf();
}

bool CUIKeySetButton::OnRawInput(const void* inputEvent)
{
    const auto& e = *static_cast<const InputEvent*>(inputEvent);
    if (e.objType != kInputObjectKey)
        return false;
    const bool modifier = CUIInputDevice::IsModifierKey(e.objInst);
    if (e.action == kInputActionPress && !modifier)
    {
        char device[CActionMap::kMaxDeviceName + 1];
        if (!CActionMap::GetDeviceName(e.deviceType, e.deviceInst, device))
            return false;
        CUIInputDevice::RaiseInputEvent(this, device, CActionMap::buildEventText(e));
    }
    else if (e.action == kInputActionRelease && modifier)
    {
        char name[CActionMap::kMaxDeviceName + 1];
        ModifierName(e.objInst, name);
        CUIInputDevice::RaiseInputEvent(this, "keyboard", name);
    }
    else
        return false;
    ReleaseMouse();
    DropFocus();
    SetHover(false);
    return true;
}
