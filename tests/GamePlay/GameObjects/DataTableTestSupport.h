// Shared helpers of the game-object table tests: the string table the datablock names need and a
// byte view of golden texts.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Common/Types.h"

// Starts the string table for a test when none runs, and stops it again.
class ScopedStringTable
{
  public:
    ScopedStringTable() : m_owned(gStringTable == nullptr)
    {
        if (m_owned)
            CStringTable::Create();
    }
    ~ScopedStringTable()
    {
        if (m_owned)
            CStringTable::Destroy();
    }

  private:
    bool m_owned;
};

inline const RHXu8* Bytes(const std::string& text)
{
    return reinterpret_cast<const RHXu8*>(text.data());
}

inline RHXu32 Size(const std::string& text)
{
    return static_cast<RHXu32>(text.size());
}
