// The mouse event control: its nine callbacks, the optional mouse lock and the modifier constants.
#include "UI/Controls/GuiMouseEventCtrl.h"

#include <cstdio>

#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

CUIClass<GuiMouseEventCtrl> GuiMouseEventCtrl::sClassRecord("GuiMouseEventCtrl");

CClassBase* GuiMouseEventCtrl::GetClassRecord() const
{
    return &sClassRecord;
}

void GuiMouseEventCtrl::InitPersistFields()
{
    CUIControlBase::InitPersistFields();
    CClassBase::AddField("lockMouse", TypeBool, OBJECT_FIELD_OFFSET(GuiMouseEventCtrl, m_lockMouse));
}

void GuiMouseEventCtrl::InitScriptMethods()
{
    // The modifier bits of the input events, for a bitwise and in the callbacks.
    static const struct
    {
        const char* name;
        RHXi32 value;
    } kModifiers[] = {
        {"$EventModifier::LSHIFT", 1}, {"$EventModifier::RSHIFT", 2}, {"$EventModifier::SHIFT", 3},
        {"$EventModifier::LCTRL", 4},  {"$EventModifier::RCTRL", 8},  {"$EventModifier::CTRL", 12},
        {"$EventModifier::LALT", 16},  {"$EventModifier::RALT", 32},  {"$EventModifier::ALT", 48},
    };
    for (const auto& m : kModifiers)
        Con::setIntVariable(m.name, m.value);
}

void GuiMouseEventCtrl::Raise(const char* callback, const UIEvent& event)
{
    if (!IsAdded())
        return;
    char modifier[8], point[32], clicks[8];
    std::snprintf(modifier, sizeof modifier, "%d", event.modifier);
    std::snprintf(point, sizeof point, "%d %d", event.point.x, event.point.y);
    std::snprintf(clicks, sizeof clicks, "%d", event.clickCount);
    DispatchGuard guard;
    Con::callMethod(this, 4, callback, modifier, point, clicks);
}

void GuiMouseEventCtrl::OnMouseDown(const UIEvent& event)
{
    if (m_lockMouse)
        CaptureMouse();
    Raise("OnLeftMouseDown", event);
}

void GuiMouseEventCtrl::OnMouseUp(const UIEvent& event)
{
    if (m_lockMouse)
        ReleaseMouse();
    Raise("OnLeftMouseUp", event);
}

void GuiMouseEventCtrl::OnMouseDragged(const UIEvent& event)
{
    Raise("OnLeftMouseDrag", event);
}

void GuiMouseEventCtrl::OnRightMouseDown(const UIEvent& event)
{
    if (m_lockMouse)
        CaptureMouse();
    Raise("OnRightMouseDown", event);
}

void GuiMouseEventCtrl::OnRightMouseUp(const UIEvent& event)
{
    if (m_lockMouse)
        ReleaseMouse();
    Raise("OnRightMouseUp", event);
}

void GuiMouseEventCtrl::OnRightMouseDragged(const UIEvent& event)
{
    Raise("OnRightMouseDrag", event);
}

void GuiMouseEventCtrl::OnMouseMove(const UIEvent& event)
{
    Raise("OnMouseMove", event);
}

void GuiMouseEventCtrl::OnMouseEnter(const UIEvent& event)
{
    Raise("OnMouseOver", event);
}

void GuiMouseEventCtrl::OnMouseLeave(const UIEvent& event)
{
    Raise("OnMouseLeave", event);
}
