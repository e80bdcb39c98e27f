// File-name pattern filter: collects the names that match one wildcard pattern, up to a maximum.
#include "Common/FilePatternList.h"

#include <cstring>

#include "Common/Memory.h"
#include "Common/StringUtil.h"

CFilePatternList::CFilePatternList(const char* pattern, RHXu32 maximum) : m_maximum(maximum), m_capacity(maximum)
{
    m_pattern = StrDup(pattern ? pattern : "", __FILE__, __LINE__);
    UpperCaseAscii(m_pattern);
    m_names = static_cast<const char**>(MemAlloc(sizeof(const char*) * (maximum ? maximum : 1), __FILE__, __LINE__));
}

CFilePatternList::~CFilePatternList()
{
    Clear();
}

bool CFilePatternList::AddIfMatch(const char* name, bool caseSensitive)
{
    if (!m_pattern || m_count >= m_maximum)
        return false;
    char upper[kMaxNameLength + 1];
    std::strncpy(upper, name, kMaxNameLength);
    upper[kMaxNameLength] = '\0';
    UpperCaseAscii(upper);
    if (!MatchWildcard(m_pattern, upper, caseSensitive))
        return false;
    m_names[m_count++] = name;
    return true;
}

void CFilePatternList::Clear()
{
    MemFree(m_pattern);
    MemFree(m_names);
    m_pattern = nullptr;
    m_names = nullptr;
    m_count = 0;
    m_capacity = 0;
    m_maximum = 0;
}
