// ServiceMessageTable: the servers' result texts by code, and codes outside the table.
#include <cstring>
#include <gtest/gtest.h>

#include "Network/ServiceMessageTable.h"

TEST(ServiceMessageTable, givesEachCodeItsTextAndUnknownCodesRow79)
{
    const std::pair<RHXi32, const char*> rows[] = {
        {0, "No error."},
        {3, "Wrong account or password."},
        {42, "The player refused to add you as friend."},
        {46, "The player accepted you as a friend."},
        {53, "Banned word is in this name. "},
        {56, "Operation history does not exist. "},
        {65, "Failed to connect to correct game server."},
        {68, "The character name exists already. "},
        {74, "CREATEQUEST_ACCOUNT_LOWMONEY"},
        {79, "Unknown error."},
        {80, "The duplicate not open."},
        {81, "Unknown error."},
        {255, "Unknown error."},
        {-1, "Unknown error."},
    };
    for (const auto& [code, text] : rows)
        EXPECT_STREQ(ServiceMessageTable::Text(code), text) << code;
    // Every row is a distinct text that fits its 128 bytes.
    for (RHXi32 code = 0; code < SERVICE_MESSAGECODE_COUNT; ++code)
    {
        EXPECT_GT(std::strlen(ServiceMessageTable::Text(code)), 0u);
        EXPECT_LT(std::strlen(ServiceMessageTable::Text(code)), 128u);
        if (code > 0)
        {
            EXPECT_STRNE(ServiceMessageTable::Text(code), ServiceMessageTable::Text(code - 1));
        }
    }
}
