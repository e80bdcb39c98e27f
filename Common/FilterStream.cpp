// Filter streams: the base of streams that read another stream, and the window onto part of one.
#include "Common/FilterStream.h"

bool CFilterStream::HasCapability(RHXu32 bits) const
{
    const CStream* inner = GetStream();
    return inner && inner->HasCapability(bits);
}

RHXu32 CFilterStream::GetPosition() const
{
    const CStream* inner = GetStream();
    return inner ? inner->GetPosition() : 0;
}

bool CFilterStream::SetPosition(RHXu32 position)
{
    CStream* inner = GetStream();
    return inner && inner->SetPosition(position);
}

RHXu32 CFilterStream::GetStreamSize() const
{
    const CStream* inner = GetStream();
    return inner ? inner->GetStreamSize() : 0;
}

bool CFilterStream::Read(RHXu32 size, void* buffer)
{
    CStream* inner = GetStream();
    if (!inner)
    {
        SetStatus(StreamClosed);
        return false;
    }
    const bool ok = inner->Read(size, buffer);
    SetStatus(inner->GetStatus());
    return ok;
}

bool CFilterStream::Write(RHXu32, const void*)
{
    return false;
}

ResizeFilterStream::~ResizeFilterStream()
{
    if (m_inner)
        ResizeFilterStream::DetachStream();
}

bool ResizeFilterStream::AttachStream(CStream* inner)
{
    if (!inner)
        return false;
    m_inner = inner;
    m_windowStart = 0;
    m_windowLength = inner->GetStreamSize();
    m_position = 0;
    SetStatus(m_windowLength == 0 ? StreamEOS : StreamOk);
    return true;
}

void ResizeFilterStream::DetachStream()
{
    m_inner = nullptr;
    m_windowStart = 0;
    m_windowLength = 0;
    m_position = 0;
    SetStatus(StreamClosed);
}

bool ResizeFilterStream::SetWindow(RHXu32 start, RHXu32 length)
{
    if (!m_inner)
        return false;
    const RHXu32 innerSize = m_inner->GetStreamSize();
    if (start >= innerSize || length > innerSize - start)
        return false;
    m_windowStart = start;
    m_windowLength = length;
    m_position = 0;
    SetStatus(length == 0 ? StreamEOS : StreamOk);
    return true;
}

RHXu32 ResizeFilterStream::GetPosition() const
{
    return m_inner ? m_position : 0;
}

bool ResizeFilterStream::SetPosition(RHXu32 position)
{
    if (!m_inner)
        return false;
    if (position < m_windowLength)
    {
        m_position = position;
        SetStatus(StreamOk);
        return true;
    }
    m_position = m_windowLength;
    SetStatus(StreamEOS);
    return false;
}

bool ResizeFilterStream::ReadWindow(RHXu32 size, void* buffer)
{
    if (size == 0)
        return true;
    if (!m_inner)
    {
        SetStatus(StreamClosed);
        return false;
    }
    const RHXu32 left = m_windowLength - m_position;
    if (left == 0)
    {
        SetStatus(StreamEOS);
        return false;
    }
    const RHXu32 innerBefore = m_inner->GetPosition();
    const RHXu32 start = m_windowStart + m_position;
    if (!m_inner->SetPosition(start))
    {
        SetStatus(m_inner->GetStatus());
        return false;
    }
    const RHXu32 wanted = size < left ? size : left;
    bool ok = m_inner->Read(wanted, buffer);
    SetStatus(m_inner->GetStatus());
    RHXu32 arrived = m_inner->GetPosition() - start;
    if (arrived > wanted)
        arrived = ok ? wanted : 0;
    m_position += arrived;
    m_inner->SetPosition(innerBefore);
    if (ok && wanted < size)
    {
        // The window ended before the request did.
        SetStatus(StreamEOS);
        ok = false;
    }
    return ok;
}

bool ResizeFilterStream::Read(RHXu32 size, void* buffer)
{
    return ReadWindow(size, buffer);
}

bool ResizeFilterStream::Write(RHXu32, const void*)
{
    return false;
}
