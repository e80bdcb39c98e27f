// The records the canvas hands to the controls: the input event record and an accelerator entry.
#pragma once

#include "Common/Types.h"
#include "Math/Point.h"

class CUIControlBase;

// The one record the canvas reuses for every key and mouse handler call.
struct UIEvent
{
    RHXu16 character = 0;  // a key's character, or the lead byte of a double-byte character
    RHXu16 character2 = 0; // the trail byte of a double-byte character, else 0
    RHXu8 modifier = 0;    // modifier bits as delivered (1/2 shift, 4/8 ctrl, 16/32 alt)
    RHXu8 keyCode = 0;     // low byte of the key code
    CPoint2I point{0, 0};  // cursor in canvas coordinates
    RHXu8 clickCount = 0;  // set on button presses only
};

// One accelerator: the control answering it, an index of that control's choosing, and the key
// with its modifiers normalised (shift 3, ctrl 12, alt 48).
struct AcceleratorEntry
{
    CUIControlBase* control = nullptr;
    RHXu32 index = 0;
    RHXu32 keyCode = 0;
    RHXu32 modifier = 0;
};
