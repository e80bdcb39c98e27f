// Deciphering streams for data under the traditional ZIP encryption (the three-key PKWARE scheme).
#include "Common/ZipCryptStream.h"

#include <zlib.h>

#include "Common/StringTable.h"

namespace
{
constexpr RHXu32 kInitialKeys[3] = {0x12345678u, 0x23456789u, 0x34567890u};
constexpr RHXu32 kKeyMultiplier = 134775813u;

const RHXu32* CrcTable()
{
    // zlib's table of the standard CRC-32; its entries are 32-bit values whatever z_crc_t is.
    static RHXu32 table[256];
    static bool filled = false;
    if (!filled)
    {
        const auto* zlibTable = get_crc_table();
        for (int i = 0; i < 256; ++i)
            table[i] = static_cast<RHXu32>(zlibTable[i]);
        filled = true;
    }
    return table;
}

inline RHXu32 Crc32Byte(const RHXu32* table, RHXu32 crc, RHXu8 byte)
{
    return table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}

inline void UpdateKeys(RHXu32 (&key)[3], const RHXu32* table, RHXu8 plain)
{
    key[0] = Crc32Byte(table, key[0], plain);
    key[1] = (key[1] + (key[0] & 0xFFu)) * kKeyMultiplier + 1;
    key[2] = Crc32Byte(table, key[2], static_cast<RHXu8>(key[1] >> 24));
}

inline RHXu8 DecryptByte(const RHXu32 (&key)[3])
{
    const RHXu32 temp = (key[2] | 2u) & 0xFFFFu;
    return static_cast<RHXu8>((temp * (temp ^ 1u)) >> 8);
}

const char* InternPassword(const char* password)
{
    // A password keeps its letter case: "Key" and "key" give different keys.
    return password ? gStringTable->Intern(password, true) : nullptr;
}
} // namespace

void ZipCryptKeys::Init(const char* password)
{
    crcTable = CrcTable();
    key[0] = kInitialKeys[0];
    key[1] = kInitialKeys[1];
    key[2] = kInitialKeys[2];
    if (password)
        for (const char* p = password; *p; ++p)
            UpdateKeys(key, crcTable, static_cast<RHXu8>(*p));
}

void ZipCryptKeys::Clear()
{
    key[0] = key[1] = key[2] = 0;
}

void ZipCryptKeys::Decrypt(unsigned char* bytes, RHXu32 size)
{
    if (!crcTable)
        crcTable = CrcTable();
    for (RHXu32 i = 0; i < size; ++i)
    {
        const RHXu8 plain = static_cast<RHXu8>(bytes[i] ^ DecryptByte(key));
        UpdateKeys(key, crcTable, plain);
        bytes[i] = plain;
    }
}

// ---------------------------------------------------------------------------------------------
// CZipCryptRStream

CZipCryptRStream::CZipCryptRStream()
{
    m_keys.Init(nullptr);
}

CZipCryptRStream::~CZipCryptRStream()
{
    if (m_inner)
        CZipCryptRStream::DetachStream();
}

void CZipCryptRStream::SetPassword(const char* password)
{
    m_password = InternPassword(password);
    m_keys.Init(m_password);
}

void CZipCryptRStream::SetDataEnd(RHXu32 end)
{
    m_end = end;
    m_endSet = true;
}

bool CZipCryptRStream::AttachStream(CStream* inner)
{
    if (!inner)
        return false;
    m_inner = inner;
    m_start = inner->GetPosition();
    unsigned char header[ZipCryptKeys::kHeaderSize];
    if (!inner->Read(ZipCryptKeys::kHeaderSize, header))
    {
        m_inner = nullptr;
        SetStatus(StreamClosed);
        return false;
    }
    m_keys.Decrypt(header, ZipCryptKeys::kHeaderSize);
    m_dataStart = inner->GetPosition();
    if (!m_endSet)
        m_end = inner->GetStreamSize();
    SetStatus(StreamOk);
    return true;
}

void CZipCryptRStream::DetachStream()
{
    m_inner = nullptr;
    m_keys.Clear();
    SetStatus(StreamClosed);
}

bool CZipCryptRStream::Read(RHXu32 size, void* buffer)
{
    if (!m_inner)
    {
        SetStatus(StreamClosed);
        return false;
    }
    if (size == 0)
        return true;
    const RHXu32 position = m_inner->GetPosition();
    const RHXu32 left = position < m_end ? m_end - position : 0;
    const RHXu32 wanted = size < left ? size : left;
    if (wanted == 0)
    {
        SetStatus(StreamEOS);
        return false;
    }
    bool ok = m_inner->Read(wanted, buffer);
    SetStatus(m_inner->GetStatus());
    RHXu32 arrived = ok ? wanted : m_inner->GetPosition() - position;
    if (arrived > wanted)
        arrived = 0;
    m_keys.Decrypt(static_cast<unsigned char*>(buffer), arrived);
    if (ok && wanted < size)
    {
        SetStatus(StreamEOS);
        ok = false;
    }
    return ok;
}

bool CZipCryptRStream::SetPosition(RHXu32 position)
{
    if (!m_inner || position > m_end || position < m_dataStart)
        return false;
    if (position < m_inner->GetPosition())
    {
        CStream* inner = m_inner;
        const RHXu32 start = m_start;
        DetachStream();
        m_keys.Init(m_password);
        inner->SetPosition(start);
        if (inner->GetPosition() != start || !AttachStream(inner))
            return false;
        if (position == m_dataStart)
            return true;
    }
    bool ok = true;
    unsigned char scratch[kSkipChunkSize];
    while (m_inner->GetPosition() < position)
    {
        const RHXu32 left = position - m_inner->GetPosition();
        ok = Read(left < kSkipChunkSize ? left : kSkipChunkSize, scratch);
        if (!ok)
            break;
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// ResizeFilterStream2

bool ResizeFilterStream2::AttachStream(CStream* inner)
{
    if (!ResizeFilterStream::AttachStream(inner))
        return false;
    m_attachPosition = inner->GetPosition();
    return true;
}

void ResizeFilterStream2::DetachStream()
{
    m_keys.Clear();
    m_attachPosition = 0;
    ResizeFilterStream::DetachStream();
}

void ResizeFilterStream2::SetPassword(const char* password)
{
    if (!password)
    {
        m_password = nullptr;
        return;
    }
    m_password = InternPassword(password);
    m_keys.Init(m_password);
    if (!m_inner || !m_inner->SetPosition(m_attachPosition))
        return;
    unsigned char header[ZipCryptKeys::kHeaderSize];
    if (!m_inner->Read(ZipCryptKeys::kHeaderSize, header))
        return;
    m_keys.Decrypt(header, ZipCryptKeys::kHeaderSize);
    // The header is not data: the window starts after it and is that much shorter.
    m_windowStart += ZipCryptKeys::kHeaderSize;
    m_windowLength = m_windowLength > ZipCryptKeys::kHeaderSize ? m_windowLength - ZipCryptKeys::kHeaderSize : 0;
    m_position = 0;
}

bool ResizeFilterStream2::SetPosition(RHXu32)
{
    return false;
}

bool ResizeFilterStream2::Read(RHXu32 size, void* buffer)
{
    const RHXu32 before = m_position;
    const bool ok = ReadWindow(size, buffer);
    m_keys.Decrypt(static_cast<unsigned char*>(buffer), m_position - before);
    return ok;
}
