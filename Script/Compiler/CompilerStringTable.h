// The compiler's string and float tables: the constants and names a compiled unit refers to.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Common/Types.h"

// Strings in insertion order at byte offsets; each instruction that needs a text holds its offset.
class CompilerStringTable
{
  public:
    // A tagged string is given room for the byte 1 and a decimal net-string id (7 bytes with the
    // terminator) that replace its text when it is first used.
    static constexpr RHXu32 kTaggedLength = 7;

    struct Entry
    {
        std::string text;
        RHXu32 offset;
        RHXu32 length; // text length + 1, at least 7 for a tagged string
        bool tagged;
    };

    void Reset();
    // The offset of the first entry with the same tag flag whose text equals text (exactly with
    // caseSensitive, ignoring the case of A-Z otherwise); else a new entry at the end.
    RHXu32 Add(const char* text, bool caseSensitive = true, bool tagged = false);
    // Add of the value's "%d" / "%g" text, case-sensitive and untagged.
    RHXu32 AddInt(RHXi32 value);
    RHXu32 AddFloat(RHXf64 value);
    // The offset of the first untagged entry equal to text ignoring case, or -1 when there is none.
    RHXi64 FindUntaggedIgnoringCase(const char* text) const;

    RHXu32 TotalSize() const { return m_totalSize; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    // One byte block of the total size with every entry's text at its offset (bytes after an
    // entry's terminator are zero). This is also the table's form in a compiled file.
    std::vector<char> Build() const;

  private:
    std::vector<Entry> m_entries;
    // Entries by case-folded text and tag flag, in insertion order, so lookups need no scan.
    std::unordered_map<std::string, std::vector<RHXu32>> m_index;
    RHXu32 m_totalSize = 0;
};

// 64-bit floats in insertion order; PushFloatConstant holds an index.
class CompilerFloatTable
{
  public:
    void Reset();
    // The index of the first equal value, else the value appended.
    RHXu32 Add(RHXf64 value);
    RHXu32 Count() const { return static_cast<RHXu32>(m_values.size()); }
    std::vector<RHXf64> Build() const { return m_values; }

  private:
    std::vector<RHXf64> m_values;
    std::unordered_map<RHXf64, RHXu32> m_index;
};
