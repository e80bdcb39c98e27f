// The input state of the main window that the layers above read and set: the modifier bits, the
// window-active, cursor-visible and mouse-locked flags and the IME flags.
#pragma once

#include "Common/Types.h"

// Modifier bits of the InputEvent records.
enum ModifierBit : RHXu32
{
    kModLeftShift = 0x01,
    kModRightShift = 0x02,
    kModLeftControl = 0x04,
    kModRightControl = 0x08,
    kModLeftAlt = 0x10,
    kModRightAlt = 0x20,
};

// Fields of the InputEvent records.
enum InputDeviceType : RHXu16
{
    kInputDeviceMouse = 1,
    kInputDeviceKeyboard = 2,
};
enum InputObjectType : RHXu16
{
    kInputObjectButton = 2,
    kInputObjectKey = 10,
    kInputObjectXAxis = 523,
    kInputObjectYAxis = 524,
    kInputObjectWheel = 525,
};
enum InputAction : RHXu8
{
    kInputActionPress = 1,
    kInputActionRelease = 2,
    kInputActionMove = 3,
    kInputActionRepeat = 4,
    kInputActionCharacter = 5,
};

// The remembered modifier state the window procedure copies into every InputEvent.
RHXu32 GetModifierBits();
void SetModifierBits(RHXu32 bits);

// True while the main window has the focus (true at start).
bool IsWindowActive();
void SetWindowActive(bool active);

// Whether the system cursor is shown (true at start).
bool IsCursorVisible();
void SetCursorVisible(bool visible);

// While locked, the mouse reports relative motion and the cursor is held at the lock point.
bool IsMouseLocked();
// Stores the flag and applies the cursor state (through the window layer's hook).
void SetMouseLocked(bool locked);
// The window layer's ApplyCursorState; null (the default) applies nothing.
void SetApplyCursorStateHook(void (*hook)());

// Set when the system offers double-byte (IME) text input.
bool IsImePresent();
void SetImePresent(bool present);
// Set between the start and the end of an IME composition.
bool IsImeComposing();
void SetImeComposing(bool composing);
