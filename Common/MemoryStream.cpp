// Stream over a memory block that the caller owns and keeps alive.
#include "Common/MemoryStream.h"

#include <cstring>

CMemoryStream::CMemoryStream(RHXu32 size, void* data, bool allowRead, bool allowWrite)
    : m_size(size), m_data(static_cast<unsigned char*>(data)),
      m_capabilities((allowRead ? kCanRead : 0u) | (allowWrite ? kCanWrite : 0u))
{
    SetStatus(StreamOk);
}

CMemoryStream::~CMemoryStream()
{
    m_data = nullptr;
    m_size = 0;
    SetStatus(StreamClosed);
}

bool CMemoryStream::HasCapability(RHXu32 bits) const
{
    if (m_status == StreamClosed)
        return false;
    return ((m_capabilities | kCanSeek) & bits) != 0;
}

bool CMemoryStream::SetPosition(RHXu32 position)
{
    m_position = position;
    if (position > m_size)
    {
        SetStatus(StreamUnknownError);
        return false;
    }
    SetStatus(position == m_size ? StreamEOS : StreamOk);
    return true;
}

bool CMemoryStream::Read(RHXu32 size, void* buffer)
{
    if (size == 0)
        return true;
    if (!(m_capabilities & kCanRead))
    {
        SetStatus(StreamIllegalCall);
        return false;
    }
    const RHXu32 available = Available();
    const RHXu32 n = size < available ? size : available;
    if (n)
        std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    if (n < size)
    {
        SetStatus(StreamEOS);
        return false;
    }
    SetStatus(StreamOk);
    return true;
}

bool CMemoryStream::Write(RHXu32 size, const void* buffer)
{
    if (size == 0)
        return true;
    if (!(m_capabilities & kCanWrite))
    {
        SetStatus(StreamIllegalCall);
        return false;
    }
    const RHXu32 available = Available();
    const RHXu32 n = size < available ? size : available;
    if (n)
        std::memcpy(m_data + m_position, buffer, n);
    m_position += n;
    SetStatus(m_position >= m_size ? StreamEOS : StreamOk);
    return n == size;
}
