// The net string table as the interpreter sees it: tagged string constants get an id by text.
// This in-process table stands in until networking provides the real one, which also tells every
// connection about new ids; the interpreter relies only on AddString's id.
#pragma once

#include "Common/Types.h"

class CNetStringTable
{
  public:
    // Ids run from 1 to kMaxEntries - 1 (entry 0 is never used), so an id has at most 4 digits.
    static constexpr RHXu32 kMaxEntries = 4096;
    // Texts are found through a hash of the text modulo this many chains.
    static constexpr RHXu32 kHashChains = 1287;

    // The id of the entry holding text (its reference count raised), or of a new entry with a
    // copy of text and count 1. 0 when every id is in use (the text is not entered).
    static RHXu32 AddString(const char* text);
    // Lowers the entry's count; at 0 the entry returns to the free list.
    static void RemoveString(RHXu32 id);
    // The text of a used entry, or null.
    static const char* LookupString(RHXu32 id);
    static RHXu32 ReferenceCount(RHXu32 id);
    // Frees every entry (engine shutdown, tests).
    static void Clear();
};
