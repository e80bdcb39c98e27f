// The request-body writer.
#include "GamePlay/Common/MessageWriter.h"

#include <cstring>

bool CMessageWriter::Fits(std::size_t n)
{
    if (m_failed || n > static_cast<std::size_t>(m_end - m_position))
        m_failed = true;
    return !m_failed;
}

bool CMessageWriter::WriteString(const char* text, RHXi32 capacity)
{
    std::size_t length = text ? std::strlen(text) : 0;
    const std::size_t limit = capacity > 1 ? static_cast<std::size_t>(capacity - 1) : 0;
    if (length > limit)
        length = limit;
    // The count is a signed 16-bit field.
    if (length > 0x7FFF)
        length = 0x7FFF;
    if (!Fits(2 + length))
        return false;
    m_position[0] = static_cast<RHXu8>(length);
    m_position[1] = static_cast<RHXu8>(length >> 8);
    if (length)
        std::memcpy(m_position + 2, text, length);
    m_position += 2 + length;
    m_count += static_cast<RHXu32>(2 + length);
    return true;
}
