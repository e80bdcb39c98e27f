// The stream over a file-system reader, with the short-read behaviour of the other streams.
#include "Platform/ResPackStream.h"

void CFileSystemStream::SetReader(const NS_FileSystem::SharedPtr& reader)
{
    m_reader = reader;
    SetStatus(m_reader ? StreamOk : StreamClosed);
}

void CFileSystemStream::ClearReader()
{
    m_reader.Reset();
    SetStatus(StreamClosed);
}

bool CFileSystemStream::HasCapability(RHXu32 bits) const
{
    return m_reader && (bits & (kCanRead | kCanSeek)) != 0;
}

RHXu32 CFileSystemStream::GetPosition() const
{
    return m_reader ? m_reader->Tell() : 0;
}

bool CFileSystemStream::SetPosition(RHXu32 position)
{
    if (!m_reader || !m_reader->SeekTo(position))
        return false;
    // As the other streams: a position at the end says so.
    SetStatus(position == m_reader->Size() ? StreamEOS : StreamOk);
    return true;
}

RHXu32 CFileSystemStream::GetStreamSize() const
{
    return m_reader ? m_reader->Size() : 0;
}

bool CFileSystemStream::Read(RHXu32 size, void* buffer)
{
    if (!m_reader)
    {
        SetStatus(StreamClosed);
        return false;
    }
    if (size == 0)
        return true;
    const RHXu32 got = m_reader->Read(buffer, 1, size);
    if (got == size)
    {
        SetStatus(StreamOk);
        return true;
    }
    SetStatus(m_reader->HasError() && m_reader->Tell() < m_reader->Size() ? StreamIOError : StreamEOS);
    return false;
}

bool CFileSystemStream::Write(RHXu32, const void*)
{
    SetStatus(StreamIllegalCall);
    return false;
}
