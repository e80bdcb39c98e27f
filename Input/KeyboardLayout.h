// The keyboard layout table: the characters each key code gives alone, with shift and with AltGr,
// read from the X keyboard map, or a built-in US layout when there is no X display.
#pragma once

#include "Common/Types.h"

// One entry per key code 0..128; entries 0..8 stay empty. A character of 0 means none.
// Characters are GBK: single bytes below 0x80, double-byte characters as (lead << 8) | trail.
struct KeyboardLayoutEntry
{
    RHXu16 upper;
    RHXu8 upperIsDead;
    RHXu16 lower;
    RHXu8 lowerIsDead;
    RHXu16 altgr;
    RHXu8 altgrIsDead;
};

// The keysyms a key gives at its plain, shift and AltGr levels (X keysym values, 0 = none).
struct KeySymLevels
{
    RHXu32 plain;
    RHXu32 shift;
    RHXu32 altgr;
};

// Where a layout is read from: fills the levels of the key with this scan code (set 1, plus 0x80
// for extended keys) and returns true, or false when the key is not on the keyboard.
using KeySymSource = bool (*)(void* context, RHXu8 scanCode, KeySymLevels* levels);

// (Re)builds the table from the X keyboard map of the display, or from the built-in US layout
// when the video driver is not X11 or no X display can be opened.
void BuildKeyboardLayout();
// Builds the table from a source (every code 9..128 that has a scan code is asked once).
void BuildKeyboardLayoutFrom(KeySymSource source, void* context);
// The built-in US layout, as a source.
bool UsLayoutKeySyms(void* context, RHXu8 scanCode, KeySymLevels* levels);
// Reads the X keyboard map of the default display; false (table unchanged) when there is none.
bool BuildKeyboardLayoutFromX();

// The character a keysym types (GBK, as in the table; 0 for none); *dead is set for dead keysyms,
// which give their spacing character.
RHXu16 KeySymToCharacter(RHXu32 keySym, bool* dead);
// A Unicode code point as a GBK character (0 when GBK has no form for it).
RHXu16 CodePointToGbkCharacter(RHXu32 codePoint);

const KeyboardLayoutEntry& GetKeyboardLayoutEntry(RHXu16 code);

// The first code 9..128 whose lower, failing that upper, failing that altgr character is c; else 0.
RHXu16 AsciiToKeyCode(RHXu16 character);
// which: 0 lower, 1 upper, 2 altgr. 0 for codes above 128, other values of which, or no character.
RHXu16 KeyCodeToAscii(RHXu16 code, int which);

// The character of a key by the keyboard state: AltGr picks the altgr level, else shift the upper
// one; caps lock swaps lower and upper for letter keys. Backspace, tab and return give 8, 9 and 13. *dead (may be null)
// tells a dead key.
RHXu16 KeyCodeCharacter(RHXu16 code, bool shift, bool capsLock, bool altgr, bool* dead);
