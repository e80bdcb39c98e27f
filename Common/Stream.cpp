// Byte stream interface: status names, the string forms, text lines, typed values and the stream CRC.
#include "Common/Stream.h"

#include <bit>
#include <cstring>
#include <zlib.h>

#include "Common/StringTable.h"

namespace
{
// ComputeStreamCRC reads the stream through a buffer of this size.
constexpr RHXu32 kCrcChunkSize = 4096;

template <typename T> void ToLittleEndian(unsigned char (&bytes)[sizeof(T)])
{
    if constexpr (std::endian::native == std::endian::big)
        for (std::size_t i = 0; i < sizeof(T) / 2; ++i)
            std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
}
} // namespace

template <typename T> bool CStream::ReadValue(T& value)
{
    unsigned char bytes[sizeof(T)];
    if (!Read(sizeof(T), bytes))
        return false;
    ToLittleEndian<T>(bytes);
    std::memcpy(&value, bytes, sizeof(T));
    return true;
}

template <typename T> bool CStream::WriteValue(T value)
{
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    ToLittleEndian<T>(bytes);
    return Write(sizeof(T), bytes);
}

template bool CStream::ReadValue(RHXi8&);
template bool CStream::ReadValue(RHXu8&);
template bool CStream::ReadValue(RHXi16&);
template bool CStream::ReadValue(RHXu16&);
template bool CStream::ReadValue(RHXi32&);
template bool CStream::ReadValue(RHXu32&);
template bool CStream::ReadValue(RHXf32&);
template bool CStream::ReadValue(RHXf64&);
template bool CStream::WriteValue(RHXi8);
template bool CStream::WriteValue(RHXu8);
template bool CStream::WriteValue(RHXi16);
template bool CStream::WriteValue(RHXu16);
template bool CStream::WriteValue(RHXi32);
template bool CStream::WriteValue(RHXu32);
template bool CStream::WriteValue(RHXf32);
template bool CStream::WriteValue(RHXf64);

const char* CStream::GetStatusName(RHXi32 status)
{
    switch (status)
    {
    case StreamOk:
        return "StreamOk";
    case StreamIOError:
        return "StreamIOError";
    case StreamEOS:
        return "StreamEOS";
    case StreamIllegalCall:
        return "StreamIllegalCall";
    case StreamClosed:
        return "StreamClosed";
    case StreamUnknownError:
        return "StreamUnknownError";
    default:
        return "Invalid CStream::Status";
    }
}

bool CStream::ReadExact(RHXu32 size, void* buffer)
{
    if (size == 0)
        return true;
    const RHXu32 before = GetPosition();
    if (!Read(size, buffer))
        return false;
    // Every stream of the family counts its position, the zip and package streams included.
    return GetPosition() - before == size;
}

bool CStream::ReadString(char* buffer)
{
    buffer[0] = '\0';
    RHXu8 length = 0;
    if (!ReadUInt8(length))
        return false;
    return ReadStringBody(length, buffer);
}

bool CStream::WriteString(const char* text, RHXi32 maxLength)
{
    std::size_t length = text ? std::strlen(text) : 0;
    if (maxLength < 0)
        maxLength = 0;
    if (maxLength > kMaxStringLength)
        maxLength = kMaxStringLength;
    if (length > static_cast<std::size_t>(maxLength))
        length = static_cast<std::size_t>(maxLength);
    const RHXu8 n = static_cast<RHXu8>(length);
    if (!WriteUInt8(n))
        return false;
    return Write(n, text);
}

const char* CStream::ReadInternedString(bool caseSensitive)
{
    // Never null: a failed read gives what arrived (often the empty text); the status tells.
    char buffer[kStringBufferSize];
    ReadString(buffer);
    return gStringTable->Intern(buffer, caseSensitive);
}

bool CStream::ReadLongString(RHXu32 bufferSize, char* buffer)
{
    buffer[0] = '\0';
    RHXu32 length = 0;
    if (!ReadUInt32(length))
        return false;
    if (length > bufferSize)
    {
        SetStatus(StreamIOError);
        return false;
    }
    return ReadStringBody(length, buffer);
}

bool CStream::ReadStringBody(RHXu32 length, char* buffer)
{
    const RHXu32 before = GetPosition();
    if (Read(length, buffer))
    {
        buffer[length] = '\0';
        return true;
    }
    // Keep only what arrived, so the buffer never holds bytes that were not read.
    RHXu32 arrived = GetPosition() - before;
    if (arrived > length)
        arrived = 0;
    buffer[arrived] = '\0';
    return false;
}

bool CStream::WriteLongString(RHXu32 maxLength, const char* text)
{
    std::size_t length = text ? std::strlen(text) : 0;
    if (length > maxLength)
        length = maxLength;
    const RHXu32 n = static_cast<RHXu32>(length);
    if (!WriteUInt32(n))
        return false;
    return Write(n, text);
}

bool CStream::ReadLine(char* buffer, RHXu32 bufferSize)
{
    if (bufferSize == 0)
        return false;
    RHXu32 stored = 0;
    bool readAny = false;
    for (;;)
    {
        char c = 0;
        if (!Read(1, &c))
            break;
        readAny = true;
        if (c == '\n')
            break;
        if (c == '\r')
            continue;
        if (stored + 1 >= bufferSize)
            break; // buffer full: this character is dropped, the rest of the line stays
        buffer[stored++] = c;
    }
    buffer[stored] = '\0';
    return readAny;
}

bool CStream::WriteLine(const char* text)
{
    const RHXu32 length = text ? static_cast<RHXu32>(std::strlen(text)) : 0;
    if (!Write(length, text))
        return false;
    return Write(2, "\r\n");
}

RHXu32 ComputeStreamCRC(CStream& stream, RHXu32 initial)
{
    unsigned char chunk[kCrcChunkSize];
    stream.SetPosition(0);
    RHXu32 remaining = stream.GetStreamSize();
    uLong crc = initial;
    while (remaining > 0)
    {
        const RHXu32 n = remaining < kCrcChunkSize ? remaining : kCrcChunkSize;
        if (!stream.Read(n, chunk))
            break;
        crc = crc32(crc, chunk, n);
        remaining -= n;
    }
    stream.SetPosition(0);
    return static_cast<RHXu32>(crc);
}
