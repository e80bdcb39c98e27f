// The compiler's string and float tables.
#include "Script/Compiler/CompilerStringTable.h"

#include <cstring>

#include "Common/StringUtil.h"

namespace
{
std::string IndexKey(const char* text, bool tagged)
{
    std::string key(text);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    key.push_back(tagged ? 't' : 'u');
    return key;
}
} // namespace

void CompilerStringTable::Reset()
{
    m_entries.clear();
    m_index.clear();
    m_totalSize = 0;
}

RHXu32 CompilerStringTable::Add(const char* text, bool caseSensitive, bool tagged)
{
    std::vector<RHXu32>& candidates = m_index[IndexKey(text, tagged)];
    for (RHXu32 i : candidates)
    {
        // Every candidate already equals text ignoring case and has the same tag flag.
        if (!caseSensitive || m_entries[i].text == text)
            return m_entries[i].offset;
    }
    RHXu32 length = static_cast<RHXu32>(std::strlen(text)) + 1;
    if (tagged && length < kTaggedLength)
        length = kTaggedLength;
    candidates.push_back(static_cast<RHXu32>(m_entries.size()));
    m_entries.push_back(Entry{text, m_totalSize, length, tagged});
    m_totalSize += length;
    return m_entries.back().offset;
}

RHXu32 CompilerStringTable::AddInt(RHXi32 value)
{
    char number[256];
    FormatString(number, sizeof(number), "%d", value);
    return Add(number, true, false);
}

RHXu32 CompilerStringTable::AddFloat(RHXf64 value)
{
    char number[256];
    FormatString(number, sizeof(number), "%g", value);
    return Add(number, true, false);
}

RHXi64 CompilerStringTable::FindUntaggedIgnoringCase(const char* text) const
{
    auto it = m_index.find(IndexKey(text, false));
    if (it == m_index.end() || it->second.empty())
        return -1;
    return m_entries[it->second.front()].offset;
}

std::vector<char> CompilerStringTable::Build() const
{
    std::vector<char> block(m_totalSize, 0);
    for (const Entry& e : m_entries)
        std::memcpy(block.data() + e.offset, e.text.c_str(),
                    e.text.size() + 1 > e.length ? e.length : e.text.size() + 1);
    return block;
}

void CompilerFloatTable::Reset()
{
    m_values.clear();
    m_index.clear();
}

RHXu32 CompilerFloatTable::Add(RHXf64 value)
{
    // Equality as the comparison of doubles: 0.0 and -0.0 share an entry, a NaN never matches.
    auto it = m_index.find(value);
    if (it != m_index.end())
        return it->second;
    const auto index = static_cast<RHXu32>(m_values.size());
    m_values.push_back(value);
    if (value == value)
        m_index.emplace(value, index);
    return index;
}
