// Registration tables of the script function tests: each row names a function with its usage
// text, its argument counts (the function name counted) and its result kind.
#pragma once

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Script/Runtime/Namespace.h"

struct FunctionRegistration
{
    const char* name;
    const char* usage;
    RHXi32 minArgs;
    RHXi32 maxArgs;
    NamespaceEntryKind kind;
};

// Every row's entry is found in space (null fails) with its usage text, counts and kind.
template <class Rows> void ExpectRegistered(CNamespace* space, const Rows& rows)
{
    ASSERT_NE(space, nullptr);
    for (const FunctionRegistration& row : rows)
    {
        const CNamespaceEntry* entry = space->FindEntry(gStringTable->Intern(row.name));
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_STREQ(entry->m_usage, row.usage) << row.name;
        EXPECT_EQ(entry->m_minArgs, row.minArgs) << row.name;
        EXPECT_EQ(entry->m_maxArgs, row.maxArgs) << row.name;
        EXPECT_EQ(entry->m_kind, row.kind) << row.name;
    }
}
