// Buffered disk file stream: one 8 KB-aligned window over a disk file.
#include "Common/FileStream.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "Common/FilePath.h"

namespace
{
constexpr RHXu32 kWindowMask = CFileStream::kWindowSize - 1;
// Appended to the name of a file being replaced: the new contents grow in this file beside it.
constexpr const char* kReplaceSuffix = ".tmp";

// Capabilities of each open mode, by mode number.
constexpr RHXu32 kModeCapabilities[] = {
    CStream::kCanRead | CStream::kCanSeek,
    CStream::kCanWrite | CStream::kCanSeek,
    CStream::kCanRead | CStream::kCanWrite | CStream::kCanSeek,
    CStream::kCanWrite | CStream::kCanSeek,
};
} // namespace

CFileStream::CFileStream()
{
    SetStatus(StreamClosed);
}

CFileStream::~CFileStream()
{
    Close();
}

bool CFileStream::Open(const char* path, RHXi32 mode)
{
    if (m_disk.IsOpen())
        Close();
    EmptyWindow();
    m_dirty = false;
    m_writeFailed = false;
    m_replaceTarget.clear();
    m_replaceTemporary.clear();
    m_position = 0;
    m_diskPosition = 0;
    if (mode < ModeRead || mode > ModeWriteAppend)
    {
        SetStatus(StreamIllegalCall);
        return false;
    }
    const RHXi32 status = m_disk.Open(path, mode);
    if (status != StreamOk)
    {
        SetStatus(static_cast<Status>(status));
        return false;
    }
    m_capabilities = kModeCapabilities[mode];
    SetStatus(StreamOk);
    return true;
}

bool CFileStream::OpenReplacing(const char* path)
{
    if (!path)
    {
        Close();
        SetStatus(StreamUnknownError);
        return false;
    }
    const std::string target = ResolveFilePathForWrite(path);
    // A folder is not a file: refused at the open, as an open of the target itself is.
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
    {
        Close();
        SetStatus(StreamUnknownError);
        return false;
    }
    const std::string temporary = ResolveFilePathForWrite(target + kReplaceSuffix);
    if (!Open(temporary.c_str(), ModeWrite))
        return false;
    m_replaceTarget = target;
    m_replaceTemporary = temporary;
    return true;
}

bool CFileStream::Close()
{
    bool ok = true;
    if (m_disk.IsOpen())
    {
        ok = Flush() && !m_writeFailed;
        if (!m_replaceTarget.empty())
            ok = m_disk.Sync() == StreamOk && ok;
        ok = m_disk.Close() == StreamClosed && ok;
        if (!m_replaceTarget.empty())
        {
            // The rename is atomic: a reader, a crash or a full disk sees the old file or the new
            // one, never a part of it.
            if (ok)
                ok = std::rename(m_replaceTemporary.c_str(), m_replaceTarget.c_str()) == 0;
            if (!ok)
                std::remove(m_replaceTemporary.c_str());
        }
    }
    m_replaceTarget.clear();
    m_replaceTemporary.clear();
    m_writeFailed = false;
    m_capabilities = 0;
    m_position = 0;
    m_diskPosition = 0;
    m_dirty = false;
    EmptyWindow();
    SetStatus(StreamClosed);
    return ok;
}

bool CFileStream::SeekDisk(RHXu32 position)
{
    if (position == m_diskPosition)
        return true;
    const RHXi32 status = m_disk.SetPosition(position, true);
    m_diskPosition = m_disk.GetPosition();
    if (!StatusUsable(status))
    {
        if (m_capabilities & kCanWrite)
            m_writeFailed = true;
        SetStatus(static_cast<Status>(status));
        return false;
    }
    return true;
}

bool CFileStream::ReadDisk(RHXu32 size, void* buffer, RHXu32& got)
{
    got = 0;
    const RHXi32 status = m_disk.Read(size, buffer, &got);
    if (got > size)
        got = 0;
    m_diskPosition += got;
    if (!StatusUsable(status))
    {
        SetStatus(static_cast<Status>(status));
        return false;
    }
    return true;
}

bool CFileStream::Flush()
{
    if (!m_dirty)
        return true;
    m_dirty = false;
    if (!SeekDisk(m_windowStart))
        return false;
    const RHXu32 bytes = m_windowLast - m_windowStart + 1;
    RHXu32 written = 0;
    const RHXi32 status = m_disk.Write(bytes, m_window + (m_windowStart & kWindowMask), &written);
    m_diskPosition += written <= bytes ? written : 0;
    if (!StatusUsable(status) || written != bytes)
    {
        m_writeFailed = true;
        SetStatus(status == StreamOk ? StreamIOError : static_cast<Status>(status));
        return false;
    }
    return true;
}

bool CFileStream::HasCapability(RHXu32 bits) const
{
    return (m_capabilities & bits) != 0;
}

RHXu32 CFileStream::GetPosition() const
{
    return m_disk.IsOpen() ? m_position : 0;
}

bool CFileStream::SetPosition(RHXu32 position)
{
    if (!m_disk.IsOpen())
        return false;
    if (WindowValid() && position >= m_windowStart && position <= m_windowLast)
    {
        m_position = position;
        SetStatus(StreamOk);
        return true;
    }
    if (!Flush())
        return false;
    EmptyWindow();
    m_position = position;
    const RHXi32 status = m_disk.SetPosition(position, true);
    m_diskPosition = m_disk.GetPosition();
    SetStatus(static_cast<Status>(status));
    return StatusUsable(status);
}

RHXu32 CFileStream::GetStreamSize() const
{
    if (!m_disk.IsOpen())
        return 0;
    const RHXu32 size = m_disk.GetSize();
    if (m_dirty && m_windowLast + 1 >= size)
        return m_windowLast + 1;
    return size;
}

bool CFileStream::Read(RHXu32 size, void* buffer)
{
    if (size == 0)
        return true;
    if (!m_disk.IsOpen())
        return false;
    if (!(m_capabilities & kCanRead))
    {
        SetStatus(StreamIllegalCall);
        return false;
    }
    // After the end was reached or the device failed, reads fail until the stream is moved. A
    // call refused for a missing capability changed nothing, so it does not stop later reads.
    if (m_status != StreamOk && m_status != StreamIllegalCall)
        return false;

    auto* out = static_cast<unsigned char*>(buffer);
    RHXu32 remaining = size;
    if (WindowValid())
    {
        const RHXu32 available = m_position <= m_windowLast ? m_windowLast + 1 - m_position : 0;
        const RHXu32 n = remaining < available ? remaining : available;
        std::memcpy(out, m_window + (m_position & kWindowMask), n);
        m_position += n;
        out += n;
        remaining -= n;
        if (remaining == 0)
            return true;
        if (!Flush())
            return false;
        EmptyWindow();
    }

    if (!SeekDisk(m_position))
        return false;
    const RHXu32 toBlockEnd = BlockEnd(m_position) - m_position + 1;
    RHXu32 got = 0;
    if (remaining >= toBlockEnd)
    {
        // The rest reaches the block end: straight into the caller's buffer, no copy.
        const bool ok = ReadDisk(remaining, out, got);
        m_position += got;
        if (!ok)
            return false;
    }
    else
    {
        if (!ReadDisk(toBlockEnd, m_window + (m_position & kWindowMask), got))
            return false;
        if (got > 0)
        {
            m_windowStart = m_position;
            m_windowLast = m_position + got - 1;
            const RHXu32 n = remaining < got ? remaining : got;
            std::memcpy(out, m_window + (m_position & kWindowMask), n);
            m_position += n;
            got = n;
        }
    }
    if (got < remaining)
    {
        SetStatus(StreamEOS); // the file ended first: what was there is delivered
        return false;
    }
    SetStatus(StreamOk);
    return true;
}

bool CFileStream::Write(RHXu32 size, const void* buffer)
{
    if (size == 0)
        return true;
    if (!m_disk.IsOpen())
        return false;
    if (!(m_capabilities & kCanWrite))
    {
        SetStatus(StreamIllegalCall);
        return false;
    }
    if (!StatusUsable(m_status) && m_status != StreamIllegalCall)
        return false;

    const auto* in = static_cast<const unsigned char*>(buffer);
    RHXu32 remaining = size;
    if (WindowValid())
    {
        const RHXu32 room = BlockEnd(m_windowStart) + 1 - m_position;
        const RHXu32 n = remaining < room ? remaining : room;
        if (n > 0)
        {
            std::memcpy(m_window + (m_position & kWindowMask), in, n);
            m_position += n;
            in += n;
            remaining -= n;
            if (m_position - 1 > m_windowLast)
                m_windowLast = m_position - 1;
            m_dirty = true;
        }
        if (remaining == 0)
        {
            SetStatus(StreamOk);
            return true;
        }
        if (!Flush())
            return false;
        EmptyWindow();
    }

    if (!SeekDisk(m_position))
        return false;
    if (remaining >= BlockEnd(m_position) - m_position + 1)
    {
        RHXu32 written = 0;
        const RHXi32 status = m_disk.Write(remaining, in, &written);
        if (written > remaining)
            written = 0;
        m_diskPosition += written;
        m_position += written;
        if (!StatusUsable(status) || written != remaining)
        {
            m_writeFailed = true;
            SetStatus(status == StreamOk ? StreamIOError : static_cast<Status>(status));
            return false;
        }
    }
    else
    {
        std::memcpy(m_window + (m_position & kWindowMask), in, remaining);
        m_windowStart = m_position;
        m_position += remaining;
        m_windowLast = m_position - 1;
        m_dirty = true;
    }
    SetStatus(StreamOk);
    return true;
}
