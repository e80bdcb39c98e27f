// CMessageReader: bounded little-endian reads and counted strings.
#include "Network/MessageReader.h"

#include <cstring>

void CMessageReader::Start(const RHXu8* begin, const RHXu8* end)
{
    m_position = begin;
    m_end = end < begin ? begin : end;
    m_consumed = 0;
    m_failed = false;
}

bool CMessageReader::Take(RHXi32 n)
{
    if (m_failed || n < 0 || static_cast<RHXu32>(n) > Remaining())
    {
        m_failed = true;
        return false;
    }
    return true;
}

bool CMessageReader::Skip(RHXi32 n)
{
    if (!Take(n))
        return false;
    m_position += n;
    m_consumed += static_cast<RHXu32>(n);
    return true;
}

bool CMessageReader::ReadU8(RHXu8& out)
{
    out = 0;
    if (!Take(1))
        return false;
    out = m_position[0];
    return Skip(1);
}

bool CMessageReader::ReadU16(RHXu16& out)
{
    out = 0;
    if (!Take(2))
        return false;
    out = static_cast<RHXu16>(m_position[0] | m_position[1] << 8);
    return Skip(2);
}

bool CMessageReader::ReadU32(RHXu32& out)
{
    out = 0;
    if (!Take(4))
        return false;
    out = static_cast<RHXu32>(m_position[0]) | static_cast<RHXu32>(m_position[1]) << 8 |
          static_cast<RHXu32>(m_position[2]) << 16 | static_cast<RHXu32>(m_position[3]) << 24;
    return Skip(4);
}

bool CMessageReader::ReadI8(RHXi8& out)
{
    RHXu8 value;
    const bool ok = ReadU8(value);
    out = static_cast<RHXi8>(value);
    return ok;
}

bool CMessageReader::ReadI16(RHXi16& out)
{
    RHXu16 value;
    const bool ok = ReadU16(value);
    out = static_cast<RHXi16>(value);
    return ok;
}

bool CMessageReader::ReadBytes(void* destination, RHXi32 n)
{
    if (n <= 0)
        return !m_failed;
    if (!Take(n))
    {
        std::memset(destination, 0, static_cast<std::size_t>(n));
        return false;
    }
    std::memcpy(destination, m_position, static_cast<std::size_t>(n));
    return Skip(n);
}

bool CMessageReader::ReadString(char* destination, RHXi32 capacity)
{
    destination[0] = '\0';
    RHXi16 count = 0;
    if (!ReadI16(count))
        return false;
    // The whole stored string must lie inside the body, however much of it is kept.
    if (!Take(count))
        return false;
    const RHXi32 kept = count < capacity - 1 ? count : capacity - 1;
    std::memcpy(destination, m_position, static_cast<std::size_t>(kept));
    destination[kept] = '\0';
    return Skip(count);
}
