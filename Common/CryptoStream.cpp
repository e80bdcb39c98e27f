// Stream that applies a repeating 16-byte XOR key to the data behind a 4-byte check value.
#include "Common/CryptoStream.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Writes go through a copy of this size at a time, so the caller's bytes stay untouched.
constexpr RHXu32 kWriteChunkSize = 4096;
} // namespace

CCryptoStream::CCryptoStream(CStream* inner, const void* check, const void* key, bool writing) : m_inner(inner)
{
    std::memcpy(m_key, key, kKeySize);
    SetStatus(StreamClosed);
    if (!inner)
        return;
    for (RHXu32 bit : {kCanWrite, kCanRead, kCanSeek})
        if (inner->HasCapability(bit))
            m_capabilities |= bit;
    m_dataStart = inner->GetPosition() + kCheckSize;
    if (writing)
    {
        if (inner->HasCapability(kCanWrite) && inner->Write(kCheckSize, check))
            SetStatus(StreamOk);
    }
    else
    {
        unsigned char found[kCheckSize];
        if (inner->HasCapability(kCanRead) && inner->Read(kCheckSize, found) &&
            std::memcmp(found, check, kCheckSize) == 0)
            SetStatus(StreamOk);
    }
}

bool CCryptoStream::HasCapability(RHXu32 bits) const
{
    return m_status != StreamClosed && (m_capabilities & bits) != 0;
}

RHXu32 CCryptoStream::GetPosition() const
{
    if (m_status == StreamClosed)
        return 0;
    const RHXu32 position = m_inner->GetPosition();
    return position > m_dataStart ? position - m_dataStart : 0;
}

bool CCryptoStream::SetPosition(RHXu32 position)
{
    if (m_status == StreamClosed)
        return false;
    const bool ok = m_inner->SetPosition(position + m_dataStart);
    SetStatus(m_inner->GetStatus());
    return ok;
}

RHXu32 CCryptoStream::GetStreamSize() const
{
    if (m_status == StreamClosed)
        return 0;
    const RHXu32 size = m_inner->GetStreamSize();
    return size > m_dataStart ? size - m_dataStart : 0;
}

void CCryptoStream::Apply(unsigned char* bytes, RHXu32 size, RHXu32 position) const
{
    for (RHXu32 i = 0; i < size; ++i)
        bytes[i] ^= m_key[(position + i) % kKeySize];
}

bool CCryptoStream::Read(RHXu32 size, void* buffer)
{
    if (m_status == StreamClosed)
        return false;
    if (size == 0)
        return true;
    const RHXu32 position = GetPosition();
    const RHXu32 innerBefore = m_inner->GetPosition();
    const bool ok = m_inner->Read(size, buffer);
    SetStatus(m_inner->GetStatus());
    RHXu32 arrived = ok ? size : m_inner->GetPosition() - innerBefore;
    if (arrived > size)
        arrived = 0;
    Apply(static_cast<unsigned char*>(buffer), arrived, position);
    return ok;
}

bool CCryptoStream::Write(RHXu32 size, const void* buffer)
{
    if (m_status == StreamClosed)
        return false;
    if (size == 0)
        return true;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    unsigned char copy[kWriteChunkSize];
    RHXu32 done = 0;
    while (done < size)
    {
        const RHXu32 n = size - done < kWriteChunkSize ? size - done : kWriteChunkSize;
        std::memcpy(copy, bytes + done, n);
        Apply(copy, n, GetPosition());
        const bool ok = m_inner->Write(n, copy);
        SetStatus(m_inner->GetStatus());
        if (!ok)
            return false;
        done += n;
    }
    return true;
}
