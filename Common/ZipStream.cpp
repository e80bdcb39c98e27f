// Filter streams that deflate what is written to them and inflate what is read (raw deflate data).
#include "Common/ZipStream.h"

#include <cstring>
#include <zlib.h>

#include "Common/Memory.h"

namespace
{
// Raw deflate data: negative window bits mean no zlib header or trailer, window 2^15.
constexpr int kRawWindowBits = -15;
constexpr int kMemoryLevel = 9;

z_stream* NewZipState()
{
    auto* zip = static_cast<z_stream*>(MemAlloc(sizeof(z_stream), "Common/ZipStream", __LINE__));
    if (zip)
        std::memset(zip, 0, sizeof(z_stream));
    return zip;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// CZipReadStream

CZipReadStream::~CZipReadStream()
{
    if (m_zip)
        CZipReadStream::DetachStream();
}

bool CZipReadStream::AttachStream(CStream* inner)
{
    if (m_zip)
        DetachStream();
    if (!inner)
        return false;
    m_zip = NewZipState();
    m_input = static_cast<unsigned char*>(MemAlloc(kInputBufferSize, "Common/ZipStream", __LINE__));
    if (!m_zip || !m_input || inflateInit2(m_zip, kRawWindowBits) != Z_OK)
    {
        MemFree(m_zip);
        MemFree(m_input);
        m_zip = nullptr;
        m_input = nullptr;
        SetStatus(StreamClosed);
        return false;
    }
    m_inner = inner;
    m_start = inner->GetPosition();
    m_position = 0;
    m_endReached = false;
    Refill();
    SetStatus(StreamOk);
    return true;
}

void CZipReadStream::DetachStream()
{
    if (m_zip)
    {
        inflateEnd(m_zip);
        MemFree(m_zip);
        m_zip = nullptr;
    }
    MemFree(m_input);
    m_input = nullptr;
    m_inner = nullptr;
    m_start = 0;
    m_uncompressedSize = 0;
    m_position = 0;
    m_endReached = false;
    SetStatus(StreamClosed);
}

bool CZipReadStream::HasCapability(RHXu32 bits) const
{
    return m_zip && (bits & (kCanRead | kCanSeek)) != 0;
}

bool CZipReadStream::Refill()
{
    const RHXu32 position = m_inner->GetPosition();
    const RHXu32 size = m_inner->GetStreamSize();
    const RHXu32 left = position < size ? size - position : 0;
    const RHXu32 wanted = left < kInputBufferSize ? left : kInputBufferSize;
    RHXu32 arrived = 0;
    if (wanted)
    {
        if (m_inner->Read(wanted, m_input))
            arrived = wanted;
        else
        {
            arrived = m_inner->GetPosition() - position;
            if (arrived > wanted)
                arrived = 0;
        }
    }
    m_zip->next_in = m_input;
    m_zip->avail_in = arrived;
    return arrived > 0;
}

bool CZipReadStream::Read(RHXu32 size, void* buffer)
{
    if (size == 0)
        return true;
    if (!m_zip)
    {
        SetStatus(StreamClosed);
        return false;
    }
    // After the end, damage or a truncation, reads fail until the stream is rewound; a refused
    // write changed nothing.
    if (m_status != StreamOk && m_status != StreamIllegalCall)
        return false;
    if (m_endReached)
    {
        SetStatus(StreamEOS);
        return false;
    }
    m_zip->next_out = static_cast<Bytef*>(buffer);
    m_zip->avail_out = size;
    bool innerDry = false;
    Status outcome = StreamOk;
    while (m_zip->avail_out > 0)
    {
        if (m_zip->avail_in == 0 && !innerDry)
            innerDry = !Refill();
        const uInt outBefore = m_zip->avail_out;
        const uInt inBefore = m_zip->avail_in;
        const int rc = inflate(m_zip, Z_SYNC_FLUSH);
        if (rc == Z_STREAM_END)
        {
            m_endReached = true;
            if (m_zip->avail_out > 0)
                outcome = StreamEOS; // the data ended before the request did
            break;
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR)
        {
            outcome = StreamIOError; // damaged data
            break;
        }
        const bool progress = m_zip->avail_out != outBefore || m_zip->avail_in != inBefore;
        if (!progress && m_zip->avail_in == 0 && innerDry)
        {
            outcome = StreamEOS; // the inner data ended before the end marker
            break;
        }
        if (!progress && m_zip->avail_in > 0)
        {
            outcome = StreamIOError; // inflate refuses input it holds: cannot go on
            break;
        }
    }
    m_position += size - m_zip->avail_out;
    m_zip->next_out = nullptr;
    m_zip->avail_out = 0;
    SetStatus(outcome);
    return outcome == StreamOk;
}

bool CZipReadStream::Rewind()
{
    CStream* inner = m_inner;
    const RHXu32 start = m_start;
    const RHXu32 uncompressedSize = m_uncompressedSize;
    DetachStream();
    if (!inner->SetPosition(start))
    {
        // Keep the stream usable at its start even when the inner seek said end of data.
        if (inner->GetPosition() != start)
            return false;
    }
    if (!AttachStream(inner))
        return false;
    m_uncompressedSize = uncompressedSize;
    return true;
}

bool CZipReadStream::SetPosition(RHXu32 position)
{
    if (!m_zip)
        return false;
    if (position == 0)
        return Rewind();
    if (position > m_uncompressedSize)
        return false;
    if (position < m_position && !Rewind())
        return false;
    unsigned char scratch[kSkipChunkSize];
    while (m_position < position)
    {
        const RHXu32 left = position - m_position;
        if (!Read(left < kSkipChunkSize ? left : kSkipChunkSize, scratch))
            return false;
    }
    return true;
}

bool CZipReadStream::Write(RHXu32, const void*)
{
    SetStatus(m_zip ? StreamIllegalCall : StreamClosed);
    return false;
}

// ---------------------------------------------------------------------------------------------
// CZipWriteStream

CZipWriteStream::~CZipWriteStream()
{
    if (m_zip)
        CZipWriteStream::DetachStream();
}

bool CZipWriteStream::AttachStream(CStream* inner)
{
    if (m_zip)
        DetachStream();
    if (!inner)
        return false;
    m_zip = NewZipState();
    m_output = static_cast<unsigned char*>(MemAlloc(kOutputBufferSize, "Common/ZipStream", __LINE__));
    if (!m_zip || !m_output ||
        deflateInit2(m_zip, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kRawWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
            Z_OK)
    {
        MemFree(m_zip);
        MemFree(m_output);
        m_zip = nullptr;
        m_output = nullptr;
        SetStatus(StreamClosed);
        return false;
    }
    m_inner = inner;
    m_zip->next_out = m_output;
    m_zip->avail_out = kOutputBufferSize;
    SetStatus(StreamOk);
    return true;
}

bool CZipWriteStream::FlushOutput(RHXu32 bytes)
{
    const bool ok = bytes == 0 || m_inner->Write(bytes, m_output);
    m_zip->next_out = m_output;
    m_zip->avail_out = kOutputBufferSize;
    if (!ok)
        SetStatus(m_inner->GetStatus() == StreamOk ? StreamIOError : m_inner->GetStatus());
    return ok;
}

bool CZipWriteStream::Write(RHXu32 size, const void* buffer)
{
    if (size == 0)
        return true;
    if (!m_zip)
    {
        SetStatus(StreamClosed);
        return false;
    }
    m_zip->next_in = static_cast<Bytef*>(const_cast<void*>(buffer));
    m_zip->avail_in = size;
    while (m_zip->avail_in > 0)
    {
        if (m_zip->avail_out == 0 && !FlushOutput(kOutputBufferSize))
        {
            m_zip->next_in = nullptr;
            m_zip->avail_in = 0;
            return false;
        }
        if (deflate(m_zip, Z_NO_FLUSH) == Z_STREAM_ERROR)
        {
            SetStatus(StreamUnknownError);
            return false;
        }
    }
    m_zip->next_in = nullptr;
    SetStatus(StreamOk);
    return true;
}

void CZipWriteStream::DetachStream()
{
    if (m_zip)
    {
        m_zip->next_in = nullptr;
        m_zip->avail_in = 0;
        bool ok = true;
        for (;;)
        {
            const int rc = deflate(m_zip, Z_FINISH);
            if (rc == Z_STREAM_END)
                break;
            if (rc != Z_OK && rc != Z_BUF_ERROR)
            {
                ok = false;
                break;
            }
            if (m_zip->avail_out == 0 && !FlushOutput(kOutputBufferSize))
            {
                ok = false;
                break;
            }
        }
        if (ok)
            FlushOutput(kOutputBufferSize - m_zip->avail_out);
        deflateEnd(m_zip);
        MemFree(m_zip);
        m_zip = nullptr;
    }
    MemFree(m_output);
    m_output = nullptr;
    m_inner = nullptr;
    SetStatus(StreamClosed);
}

bool CZipWriteStream::HasCapability(RHXu32 bits) const
{
    return m_zip && (bits & kCanWrite) != 0;
}

RHXu32 CZipWriteStream::GetPosition() const
{
    return m_zip ? static_cast<RHXu32>(m_zip->total_in) : 0;
}

bool CZipWriteStream::SetPosition(RHXu32)
{
    return false;
}

bool CZipWriteStream::Read(RHXu32, void*)
{
    SetStatus(m_zip ? StreamIllegalCall : StreamClosed);
    return false;
}
