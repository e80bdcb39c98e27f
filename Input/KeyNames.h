// The names of key, button and axis codes that event texts use, and the short table of names that
// stand for typed characters.
#pragma once

#include "Common/Types.h"

// Object types of named codes: keyboard keys, mouse buttons, axes and point-of-view hats.
constexpr RHXu8 kObjectTypeKey = 10;
constexpr RHXu8 kObjectTypeButton = 2;
constexpr RHXu8 kObjectTypeAxis = 3;

// The first name of the code ("return" for 3, "alt" for 5); null when the code has none.
const char* KeyNameFromCode(RHXu32 code);
// The code and object type of a name, without regard to case; false when no row has the name.
bool KeyCodeFromName(const char* name, RHXu8* objectType, RHXu16* code);

// The character a character name stands for ("grave" 0x60), without regard to case; 0 for none.
RHXu16 CharacterFromName(const char* name);
// The name of a character; null when it has none.
const char* CharacterName(RHXu16 character);
