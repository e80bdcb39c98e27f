// File-name pattern filter: collects the names that match one wildcard pattern, up to a maximum.
#pragma once

#include "Common/Types.h"

class CFilePatternList
{
  public:
    // Longest name compared; longer names are compared by their first 511 characters.
    static constexpr int kMaxNameLength = 511;

    // Stores an upper-cased copy of the pattern and reserves room for maximum names.
    CFilePatternList(const char* pattern, RHXu32 maximum);
    ~CFilePatternList();
    CFilePatternList(const CFilePatternList&) = delete;
    CFilePatternList& operator=(const CFilePatternList&) = delete;

    // False when the list is full; otherwise appends the caller's pointer (not a copy) when the
    // upper-cased name matches the pattern, and says whether it did.
    bool AddIfMatch(const char* name, bool caseSensitive);
    // Frees the pattern copy and the array; count 0.
    void Clear();

    RHXu32 Count() const { return m_count; }
    const char* Name(RHXu32 i) const { return m_names[i]; }

  private:
    char* m_pattern = nullptr;
    RHXu32 m_maximum = 0;
    RHXu32 m_count = 0;
    RHXu32 m_capacity = 0;
    const char** m_names = nullptr;
};
