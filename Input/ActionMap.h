// Action maps: key descriptors and bindings. Not built yet: this is the least form of the descriptor
// parser that the interface controls call; the action map issue replaces it.
#pragma once

#include "Common/Types.h"

// What a text naming an input event parses to. Only modifiers and code take part in matching.
struct EventDescriptor
{
    RHXu8 modifiers = 0;  // normalised: shift 0x03, ctrl 0x0C, alt 0x30
    RHXu8 objectType = 0; // 10 key, 2 mouse button, 3 axis or point-of-view hat
    RHXu16 objectCode = 0;
};

class CActionMap
{
  public:
    // Parses "modifier-words key" into a descriptor. Not built yet: no text parses (false).
    static bool createEventDescriptor(const char* text, EventDescriptor* descriptor)
    {
        (void)text;
        (void)descriptor;
        return false;
    }
};
