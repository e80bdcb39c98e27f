// The registration point of the net string table for the interpreter.
#include "Script/Runtime/NetStringTable.h"

namespace
{
INetStringTable* gTable = nullptr;
}

namespace NetStrings
{
void Register(INetStringTable* table)
{
    gTable = table;
}

INetStringTable* Registered()
{
    return gTable;
}

RHXu32 AddString(const char* text)
{
    return gTable ? gTable->AddString(text ? text : "") : 0;
}

void Release(RHXu32 id)
{
    if (gTable)
        gTable->Release(id);
}

const char* GetString(RHXu32 id)
{
    return gTable ? gTable->GetString(id) : nullptr;
}
} // namespace NetStrings
