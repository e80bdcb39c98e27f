// The input state of the main window that the layers above read and set: the modifier bits, the
// window-active, cursor-visible and mouse-locked flags and the IME flags.
#include "Input/InputState.h"

namespace
{
RHXu32 gModifierBits = 0;
bool gWindowActive = true;
bool gCursorVisible = true;
bool gMouseLocked = false;
bool gImePresent = false;
bool gImeComposing = false;
void (*gApplyCursorState)() = nullptr;
} // namespace

RHXu32 GetModifierBits()
{
    return gModifierBits;
}

void SetModifierBits(RHXu32 bits)
{
    gModifierBits = bits;
}

bool IsWindowActive()
{
    return gWindowActive;
}

void SetWindowActive(bool active)
{
    gWindowActive = active;
}

bool IsCursorVisible()
{
    return gCursorVisible;
}

void SetCursorVisible(bool visible)
{
    gCursorVisible = visible;
}

bool IsMouseLocked()
{
    return gMouseLocked;
}

void SetMouseLocked(bool locked)
{
    gMouseLocked = locked;
    if (gApplyCursorState)
        gApplyCursorState();
}

void SetApplyCursorStateHook(void (*hook)())
{
    gApplyCursorState = hook;
}

bool IsImePresent()
{
    return gImePresent;
}

void SetImePresent(bool present)
{
    gImePresent = present;
}

bool IsImeComposing()
{
    return gImeComposing;
}

void SetImeComposing(bool composing)
{
    gImeComposing = composing;
}
