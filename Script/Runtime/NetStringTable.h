// The net string table as the interpreter sees it: tagged string constants get an id by text.
// The table itself belongs to networking (below it in the build is only this interface); the
// network start-up registers it here, and so do the script runner and the script tests.
#pragma once

#include "Common/Types.h"

// What the interpreter needs of the net string table.
class INetStringTable
{
  public:
    virtual ~INetStringTable() = default;
    // The id of the entry holding exactly this text (its count raised) or of a new entry; 0 when
    // no id is free.
    virtual RHXu32 AddString(const char* text) = 0;
    // Lowers the entry's count; at 0 the id is free again.
    virtual void Release(RHXu32 id) = 0;
    // The text of an id in use, or null.
    virtual const char* GetString(RHXu32 id) const = 0;
};

namespace NetStrings
{
// Registers the table the calls below go to; null removes it.
void Register(INetStringTable* table);
INetStringTable* Registered();
// 0 when no table is registered (the tagged string then carries id 0, which no connection sends).
RHXu32 AddString(const char* text);
void Release(RHXu32 id);
const char* GetString(RHXu32 id);
} // namespace NetStrings
