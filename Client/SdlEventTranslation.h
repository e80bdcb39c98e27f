// Turns SDL events into the main window's message records (key, character, mouse, window, text
// input and composition messages), so the window procedure runs on the same records everywhere.
#pragma once

#include <SDL.h>

#include "Common/Types.h"

// The virtual key, the set-1 scan code (without the extended bit) and the extended flag of a key.
// False for keys without a row (they become code 0). With num lock off the keypad digits and the
// keypad decimal give the virtual keys of the navigation keys they double as.
struct SdlKeyTranslation
{
    RHXu8 virtualKey;
    RHXu8 scanCode;
    bool extended;
};
bool TranslateSdlScancode(SDL_Scancode scancode, bool numLock, SdlKeyTranslation* out);

// Posts the records of one event; true when it gave any.
bool TranslateSdlEvent(const SDL_Event& event);
// Takes every pending SDL event and posts its records (the window message source).
void TranslateSdlEvents();
// Forgets a composition in progress (the translation's own view of it).
void ResetSdlComposition();
