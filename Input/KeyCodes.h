// The engine's key codes and the tables that turn keyboard scan codes and virtual keys into them.
#pragma once

#include "Common/Types.h"

// Key codes of keys that the window layer settles by hand (left and right forms, caps lock) and
// that the tables below do not name otherwise.
enum InputKeyCode : RHXu16
{
    KEY_NULL = 0,
    KEY_BACKSPACE = 1,
    KEY_TAB = 2,
    KEY_RETURN = 3,
    KEY_CONTROL = 4,
    KEY_ALT = 5,
    KEY_SHIFT = 6,
    KEY_PAUSE = 7,
    KEY_CAPSLOCK = 8,
    KEY_ESCAPE = 9,
    KEY_SPACE = 10,
    KEY_0 = 23,
    KEY_A = 33,
    KEY_EQUALS = 61,
    KEY_NUMPAD0 = 70,
    KEY_NUMPADENTER = 86,
    KEY_F1 = 87,
    KEY_F4 = 90,
    KEY_LCONTROL = 113,
    KEY_RCONTROL = 114,
    KEY_LALT = 115,
    KEY_RALT = 116,
    KEY_LSHIFT = 117,
    KEY_RSHIFT = 118,
    KEY_LESSTHAN = 128,
    KEY_BUTTON0 = 256,
    KEY_ANYKEY = 0xFFFE,
};

// The highest key code of a keyboard key (the layout table has one entry per code 0..kMaxKeyCode).
constexpr RHXu16 kMaxKeyCode = 128;

// One row of the key-code table: a keyboard scan code (the set-1 code, plus 0x80 for extended
// keys; 0 = none) and a virtual-key code (0 = none) for each key code that has either.
struct KeyCodeRow
{
    RHXu16 code;
    RHXu8 scanCode;
    RHXu8 virtualKey;
};

// The rows in key-code order; count in *count.
const KeyCodeRow* GetKeyCodeRows(int* count);

// By the scan-code column; 0 for scan codes without a row.
RHXu16 KeyCodeFromScanCode(RHXu8 scanCode);
// The reverse; 0 for codes without a scan code.
RHXu8 ScanCodeFromKeyCode(RHXu16 code);
// By the virtual-key column; 0 for virtual keys without a row.
RHXu8 KeyCodeFromVirtualKey(RHXu8 virtualKey);
