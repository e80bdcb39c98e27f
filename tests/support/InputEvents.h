// Builders of the input records the window procedure posts, for tests that drive the interface
// with keys, mouse buttons, mouse axes and characters.
#pragma once

#include "Input/InputState.h"
#include "Platform/GameEvent.h"

namespace TestInput
{
constexpr RHXu16 kLeftButton = 256;

// A mouse button pressed or released.
inline InputEvent Button(RHXu16 button, bool press, RHXu8 modifier = 0)
{
    InputEvent e{};
    e.deviceType = kInputDeviceMouse;
    e.objType = kInputObjectButton;
    e.objInst = button;
    e.action = press ? kInputActionPress : kInputActionRelease;
    e.modifier = modifier;
    return e;
}

// The left mouse button pressed or released.
inline InputEvent Button(bool press)
{
    return Button(kLeftButton, press);
}

// A move of the mouse along one axis (kInputObjectXAxis, kInputObjectYAxis, kInputObjectWheel).
inline InputEvent Axis(RHXu16 axis, RHXf32 value, RHXu8 modifier = 0)
{
    InputEvent e{};
    e.deviceType = kInputDeviceMouse;
    e.objType = axis;
    e.fValue = value;
    e.modifier = modifier;
    return e;
}

// A key event with its action (press, release, repeat) and the character it carries, if any.
inline InputEvent Key(RHXu16 code, RHXu8 action, RHXu8 modifier = 0, RHXu16 character = 0)
{
    InputEvent e{};
    e.deviceType = kInputDeviceKeyboard;
    e.objType = kInputObjectKey;
    e.objInst = code;
    e.action = action;
    e.modifier = modifier;
    e.ascii = character;
    return e;
}

// A key pressed.
inline InputEvent KeyPress(RHXu16 code, RHXu8 modifier = 0)
{
    return Key(code, kInputActionPress, modifier);
}

// A typed character: one byte, or the lead and trail bytes of a two-byte character.
inline InputEvent Char(RHXu8 lead, RHXu8 trail = 0)
{
    InputEvent e{};
    e.deviceType = kInputDeviceKeyboard;
    e.objType = kInputObjectKey;
    e.action = kInputActionCharacter;
    e.ascii = lead;
    e.secondByte = trail;
    return e;
}
} // namespace TestInput
