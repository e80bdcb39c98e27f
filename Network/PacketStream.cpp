// The bit stream of the UDP game protocol: bits, integers, quantised floats, vectors, transforms,
// packed positions and Huffman-coded strings over a caller's buffer, and the global send and
// receive streams.
#include "Network/PacketStream.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "Common/Memory.h"
#include "Math/Quaternion.h"
#include "Network/HuffmanStringCoder.h"
#include "Platform/ConsoleOutput.h"

namespace
{
// Bits 0 to n - 1 set (n from 0 to 8).
RHXu8 LowMask(RHXi32 n)
{
    return static_cast<RHXu8>((1u << n) - 1u);
}

// 2^n - 1, the largest value of n bits (n from 1 to 32).
RHXu32 FloatMaximum(RHXi32 n)
{
    return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
}

// 2^n - 1 as the float the quantised forms scale by; from 25 bits on it rounds up to 2^n.
RHXf32 FloatScale(RHXi32 n)
{
    return static_cast<RHXf32>(FloatMaximum(n));
}

// The truncated single-precision product as n bits. The clamp is done in integer terms: the
// float scale of a wide field is 2^n, whose truncation would not fit the field (and at 32 bits
// would not fit the integer type), so the top of the range writes all ones.
RHXu32 TruncateToBits(RHXf32 v, RHXi32 n)
{
    if (!(v > 0.0f))
        return 0;
    const RHXu32 maximum = FloatMaximum(n);
    if (static_cast<RHXf64>(v) >= static_cast<RHXf64>(maximum))
        return maximum;
    return static_cast<RHXu32>(v);
}

bool IsFinite(const CPoint3F& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

RHXu8 gSendBuffer[kPacketStreamBufferSize];
CPacketStream gSendStream(gSendBuffer, kPacketStreamBufferSize);
CPacketStream gReceiveStream(nullptr, 0, 0);
} // namespace

CPacketStream::CPacketStream(void* buffer, RHXi32 byteSize, RHXi32 writeSize)
{
    SetBuffer(buffer, byteSize, writeSize);
}

void CPacketStream::SetBuffer(void* buffer, RHXi32 byteSize, RHXi32 writeSize)
{
    if (byteSize < 0)
        byteSize = 0;
    if (writeSize < 0)
        writeSize = byteSize;
    m_buffer = static_cast<RHXu8*>(buffer);
    m_byteSize = byteSize;
    m_bitPosition = 0;
    m_error = false;
    m_compressed = false;
    m_readLimit = byteSize * 8;
    m_writeLimit = writeSize * 8;
    SetStatus(StreamOk);
}

bool CPacketStream::Fits(RHXi32 n, RHXi32 limit) const
{
    return m_bitPosition >= 0 && static_cast<RHXi64>(m_bitPosition) + n <= limit;
}

void CPacketStream::writeBits(RHXi32 n, const void* source)
{
    if (n <= 0)
        return;
    if (!Fits(n, m_writeLimit))
    {
        m_error = true;
        Con::error("writeBits() Out of range write");
        return;
    }
    const RHXu8* src = static_cast<const RHXu8*>(source);
    RHXu8* dst = m_buffer + m_bitPosition / 8;
    const RHXi32 shift = m_bitPosition & 7;
    const RHXi32 wholeBytes = n / 8;
    const RHXi32 tailBits = n & 7;
    m_bitPosition += n;
    if (shift == 0)
    {
        std::memcpy(dst, src, static_cast<std::size_t>(wholeBytes));
        if (tailBits)
            dst[wholeBytes] = src[wholeBytes] & LowMask(tailBits);
        return;
    }
    // The bits below the position in the first byte stay; each source byte is split across two
    // destination bytes; whatever lies above the last written bit is cleared.
    RHXu32 acc = dst[0] & LowMask(shift);
    for (RHXi32 i = 0; i < wholeBytes; ++i)
    {
        acc |= static_cast<RHXu32>(src[i]) << shift;
        dst[i] = static_cast<RHXu8>(acc);
        acc >>= 8;
    }
    RHXi32 pending = shift;
    if (tailBits)
    {
        acc |= static_cast<RHXu32>(src[wholeBytes] & LowMask(tailBits)) << shift;
        pending += tailBits;
    }
    for (RHXi32 i = wholeBytes; pending > 0; ++i, pending -= 8)
    {
        dst[i] = static_cast<RHXu8>(acc);
        acc >>= 8;
    }
}

void CPacketStream::readBits(RHXi32 n, void* destination)
{
    if (n <= 0)
        return;
    if (!Fits(n, m_readLimit))
    {
        m_error = true;
        return;
    }
    RHXu8* dst = static_cast<RHXu8*>(destination);
    const RHXu8* src = m_buffer + m_bitPosition / 8;
    const RHXi32 shift = m_bitPosition & 7;
    const RHXi32 bytes = (n + 7) / 8;
    const RHXi32 tailBits = n & 7;
    // Index (relative to src) of the last byte holding bits of the read: nothing past it is read.
    const RHXi32 last = (shift + n - 1) / 8;
    m_bitPosition += n;
    if (shift == 0)
        std::memcpy(dst, src, static_cast<std::size_t>(bytes));
    else
        for (RHXi32 i = 0; i < bytes; ++i)
        {
            RHXu32 v = static_cast<RHXu32>(src[i]) >> shift;
            if (i + 1 <= last)
                v |= static_cast<RHXu32>(src[i + 1]) << (8 - shift);
            dst[i] = static_cast<RHXu8>(v);
        }
    if (tailBits)
        dst[bytes - 1] &= LowMask(tailBits);
}

bool CPacketStream::WriteFlag(bool flag)
{
    if (!Fits(1, m_writeLimit))
    {
        m_error = true;
        Con::error("WriteFlag() Out of range write");
        return false;
    }
    const RHXu8 bit = static_cast<RHXu8>(1u << (m_bitPosition & 7));
    RHXu8& byte = m_buffer[m_bitPosition / 8];
    // Like writeBits, the bits above the written one are cleared.
    byte = static_cast<RHXu8>((byte & (bit - 1u)) | (flag ? bit : 0u));
    ++m_bitPosition;
    return flag;
}

bool CPacketStream::ReadFlag()
{
    if (!Fits(1, m_readLimit))
    {
        m_error = true;
        return false;
    }
    const bool flag = (m_buffer[m_bitPosition / 8] >> (m_bitPosition & 7)) & 1u;
    ++m_bitPosition;
    return flag;
}

void CPacketStream::WriteInt(RHXu32 value, RHXi32 n)
{
    // The common case of the packet writers, without the byte loops of writeBits: the value is
    // placed into the (at most five) bytes it touches in one 64-bit word.
    if (n <= 0)
        return;
    if (n > 32)
        n = 32;
    if (!Fits(n, m_writeLimit))
    {
        m_error = true;
        Con::error("writeBits() Out of range write");
        return;
    }
    RHXu8* dst = m_buffer + m_bitPosition / 8;
    const RHXi32 shift = m_bitPosition & 7;
    const RHXi32 count = (shift + n + 7) / 8;
    const RHXu64 bits = n == 32 ? value : value & ((1u << n) - 1u);
    RHXu64 word = (dst[0] & LowMask(shift)) | bits << shift;
    for (RHXi32 i = 0; i < count; ++i, word >>= 8)
        dst[i] = static_cast<RHXu8>(word);
    m_bitPosition += n;
}

RHXu32 CPacketStream::ReadInt(RHXi32 n)
{
    if (n <= 0)
        return 0;
    if (n > 32)
        n = 32;
    if (!Fits(n, m_readLimit))
    {
        m_error = true;
        return 0;
    }
    // Only the bytes that hold bits of the value are read.
    const RHXu8* src = m_buffer + m_bitPosition / 8;
    const RHXi32 shift = m_bitPosition & 7;
    const RHXi32 count = (shift + n + 7) / 8;
    RHXu64 word = 0;
    for (RHXi32 i = 0; i < count; ++i)
        word |= static_cast<RHXu64>(src[i]) << (8 * i);
    m_bitPosition += n;
    const RHXu32 value = static_cast<RHXu32>(word >> shift);
    return n == 32 ? value : value & ((1u << n) - 1u);
}

void CPacketStream::WriteSignedInt(RHXi32 value, RHXi32 n)
{
    // The magnitude in unsigned arithmetic, so the most negative value does not overflow.
    const RHXu32 bits = static_cast<RHXu32>(value);
    if (WriteFlag(value < 0))
        WriteInt(0u - bits, n - 1);
    else
        WriteInt(bits, n - 1);
}

RHXi32 CPacketStream::ReadSignedInt(RHXi32 n)
{
    const bool negative = ReadFlag();
    const RHXu32 magnitude = ReadInt(n - 1);
    return static_cast<RHXi32>(negative ? 0u - magnitude : magnitude);
}

void CPacketStream::WriteFloat(RHXf32 f, RHXi32 n)
{
    WriteInt(TruncateToBits(f * FloatScale(n), n), n);
}

RHXf32 CPacketStream::ReadFloat(RHXi32 n)
{
    return static_cast<RHXf32>(ReadInt(n)) / FloatScale(n);
}

void CPacketStream::WriteSignedFloat(RHXf32 f, RHXi32 n)
{
    WriteInt(TruncateToBits((f + 1.0f) * 0.5f * FloatScale(n), n), n);
}

RHXf32 CPacketStream::ReadSignedFloat(RHXi32 n)
{
    return 2.0f * static_cast<RHXf32>(ReadInt(n)) / FloatScale(n) - 1.0f;
}

void CPacketStream::WriteUnitVector(const CPoint3F& vector, RHXi32 n)
{
    constexpr RHXf32 kPi = std::numbers::pi_v<RHXf32>;
    const RHXf32 phi = std::atan2(vector.x, vector.y) / kPi;
    const RHXf32 theta = std::atan2(vector.z, std::sqrt(vector.x * vector.x + vector.y * vector.y)) * 2.0f / kPi;
    WriteSignedFloat(phi, n + 1);
    WriteSignedFloat(theta, n);
}

void CPacketStream::ReadUnitVector(CPoint3F& vector, RHXi32 n)
{
    constexpr RHXf32 kPi = std::numbers::pi_v<RHXf32>;
    const RHXf32 phi = ReadSignedFloat(n + 1) * kPi;
    const RHXf32 theta = ReadSignedFloat(n) * kPi / 2.0f;
    vector.x = std::sin(phi) * std::cos(theta);
    vector.y = std::cos(phi) * std::cos(theta);
    vector.z = std::sin(theta);
}

void CPacketStream::WriteRawFloat(RHXf32 f)
{
    RHXu32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    WriteInt(bits, 32);
}

RHXf32 CPacketStream::ReadRawFloat()
{
    const RHXu32 bits = ReadInt(32);
    RHXf32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void CPacketStream::WriteTransform(const CMatrixF& matrix)
{
    const CPoint3F position = matrix.GetColumn(3);
    WriteRawFloat(position.x);
    WriteRawFloat(position.y);
    WriteRawFloat(position.z);
    CQuaternionF q;
    q.SetFromMatrix(matrix);
    q.Normalize();
    WriteRawFloat(q.x);
    WriteRawFloat(q.y);
    WriteRawFloat(q.z);
    WriteFlag(q.w < 0.0f);
}

void CPacketStream::ReadTransform(CMatrixF& matrix)
{
    CPoint3F position;
    position.x = ReadRawFloat();
    position.y = ReadRawFloat();
    position.z = ReadRawFloat();
    CQuaternionF q;
    q.x = ReadRawFloat();
    q.y = ReadRawFloat();
    q.z = ReadRawFloat();
    const bool negativeW = ReadFlag();
    RHXf32 s = q.x * q.x + q.y * q.y + q.z * q.z;
    if (!(s < 1.0f))
        s = 1.0f;
    q.w = std::sqrt(1.0f - s);
    if (negativeW)
        q.w = -q.w;
    CMatrixF result;
    q.ToMatrix(&result);
    result.SetColumn(3, position);
    bool finite = true;
    for (RHXf32 element : result.m)
        finite = finite && std::isfinite(element);
    if (!finite || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
    {
        m_error = true;
        matrix.Identity();
        return;
    }
    matrix = result;
}

void CPacketStream::SetCompressionPoint(const CPoint3F& point)
{
    m_compressed = true;
    m_compressionPoint = point;
}

void CPacketStream::ClearCompressionPoint()
{
    m_compressed = false;
}

void CPacketStream::WritePackedPosition(const CPoint3F& point, RHXf32 scale)
{
    const RHXf32 inv = 1.0f / scale;
    RHXu32 sizeClass = 3;
    CPoint3F v{0.0f, 0.0f, 0.0f};
    if (m_compressed)
    {
        v = point - m_compressionPoint;
        const RHXf32 d = v.Magnitude() * inv;
        // A NaN distance fails every test and goes raw.
        if (d < 32768.0f)
            sizeClass = 0;
        else if (d < 131072.0f)
            sizeClass = 1;
        else if (d < 524288.0f)
            sizeClass = 2;
    }
    WriteInt(sizeClass, 2);
    if (sizeClass == 3)
    {
        WriteRawFloat(point.x);
        WriteRawFloat(point.y);
        WriteRawFloat(point.z);
        return;
    }
    // Each component is at most the distance, so it fits the class's signed width.
    const RHXi32 bits = kPackedPositionBits[sizeClass];
    WriteSignedInt(static_cast<RHXi32>(v.x * inv), bits);
    WriteSignedInt(static_cast<RHXi32>(v.y * inv), bits);
    WriteSignedInt(static_cast<RHXi32>(v.z * inv), bits);
}

void CPacketStream::ReadPackedPosition(CPoint3F& point, RHXf32 scale)
{
    const RHXu32 sizeClass = ReadInt(2);
    CPoint3F result;
    if (sizeClass == 3)
    {
        result.x = ReadRawFloat();
        result.y = ReadRawFloat();
        result.z = ReadRawFloat();
    }
    else
    {
        const RHXi32 bits = kPackedPositionBits[sizeClass];
        result.x = static_cast<RHXf32>(ReadSignedInt(bits));
        result.y = static_cast<RHXf32>(ReadSignedInt(bits));
        result.z = static_cast<RHXf32>(ReadSignedInt(bits));
        result = result * scale + m_compressionPoint;
    }
    if (!IsFinite(result))
    {
        m_error = true;
        return;
    }
    point = result;
}

bool CPacketStream::WriteString(const char* text, RHXi32 maxLength)
{
    if (!text)
        text = "";
    if (maxLength < 0)
        maxLength = 0;
    if (maxLength > kMaxStringLength)
        maxLength = kMaxStringLength;
    CHuffmanStringCoder& coder = GetHuffmanStringCoder();
    // The flag is sticky; the result tells about this string only.
    const bool earlierError = m_error;
    m_error = false;
    bool prefixed = false;
    if (m_stringBuffer)
    {
        RHXi32 shared = 0;
        while (shared < maxLength && text[shared] && m_stringBuffer[shared] == text[shared])
            ++shared;
        std::strncpy(m_stringBuffer, text, static_cast<std::size_t>(maxLength));
        m_stringBuffer[maxLength] = '\0';
        if (WriteFlag(shared > 2))
        {
            WriteInt(static_cast<RHXu32>(shared), 8);
            coder.WriteBuffer(*this, text + shared, maxLength - shared);
            prefixed = true;
        }
    }
    if (!prefixed)
        coder.WriteBuffer(*this, text, maxLength);
    const bool whole = !m_error;
    m_error = m_error || earlierError;
    return whole;
}

bool CPacketStream::ReadString(char* destination)
{
    CHuffmanStringCoder& coder = GetHuffmanStringCoder();
    char decoded[kStringBufferBytes];
    RHXi32 length = 0;
    const bool earlierError = m_error;
    m_error = false;
    bool whole = false;
    if (m_stringBuffer && ReadFlag())
    {
        const RHXi32 offset = static_cast<RHXi32>(ReadInt(8));
        whole = !m_error && coder.ReadBuffer(*this, decoded, length);
        // The string buffer holds 255 characters: a longer string is malformed, and neither the
        // buffer nor the destination takes any of it.
        if (whole && offset + length > kMaxStringLength)
        {
            m_error = true;
            return false;
        }
        if (whole)
        {
            std::memcpy(m_stringBuffer + offset, decoded, static_cast<std::size_t>(length) + 1);
            std::memcpy(destination, m_stringBuffer, kStringBufferBytes);
        }
    }
    else if (!m_error)
    {
        whole = coder.ReadBuffer(*this, decoded, length);
        if (whole)
        {
            std::memcpy(destination, decoded, static_cast<std::size_t>(length) + 1);
            if (m_stringBuffer)
                std::memcpy(m_stringBuffer, decoded, static_cast<std::size_t>(length) + 1);
        }
    }
    if (!whole)
    {
        m_error = true;
        destination[0] = '\0';
    }
    m_error = m_error || earlierError;
    return whole;
}

bool CPacketStream::HasCapability(RHXu32) const
{
    return true;
}

RHXu32 CPacketStream::GetPosition() const
{
    return m_bitPosition < 0 ? 0u : static_cast<RHXu32>(GetBytePosition());
}

bool CPacketStream::SetPosition(RHXu32 position)
{
    // Positions beyond what 32-bit bit positions hold lie past every limit.
    const RHXu32 maxByte = 0x7FFFFFFFu / 8;
    m_bitPosition = static_cast<RHXi32>((position > maxByte ? maxByte : position) * 8);
    return true;
}

bool CPacketStream::Read(RHXu32 size, void* buffer)
{
    if (size == 0)
        return true;
    const RHXi32 before = m_bitPosition;
    if (size > 0x0FFFFFFFu)
        m_error = true;
    else
        readBits(static_cast<RHXi32>(size * 8), buffer);
    if (m_bitPosition == before)
    {
        SetStatus(StreamEOS);
        return false;
    }
    return true;
}

bool CPacketStream::Write(RHXu32 size, const void* buffer)
{
    if (size == 0)
        return true;
    const RHXi32 before = m_bitPosition;
    if (size > 0x0FFFFFFFu)
    {
        m_error = true;
        Con::error("writeBits() Out of range write");
    }
    else
        writeBits(static_cast<RHXi32>(size * 8), buffer);
    if (m_bitPosition == before)
    {
        SetStatus(StreamEOS);
        return false;
    }
    return true;
}

ResizeBitStream::ResizeBitStream(RHXi32 increment, RHXi32 initialSize)
    : CPacketStream(nullptr, 0), m_increment(increment < 1 ? 1 : increment)
{
    if (initialSize <= 0)
        initialSize = 2 * m_increment;
    void* buffer = MEM_ALLOC(static_cast<std::size_t>(initialSize));
    if (buffer)
    {
        std::memset(buffer, 0, static_cast<std::size_t>(initialSize));
        SetBuffer(buffer, initialSize);
    }
}

ResizeBitStream::~ResizeBitStream()
{
    MemFree(m_buffer);
}

bool ResizeBitStream::Validate()
{
    const RHXi32 position = static_cast<RHXi32>(GetPosition());
    if (m_byteSize >= position + m_increment)
        return true;
    const RHXi32 newSize = position + 2 * m_increment;
    void* grown = MemRealloc(m_buffer, static_cast<std::size_t>(newSize));
    if (!grown)
        return false;
    std::memset(static_cast<RHXu8*>(grown) + m_byteSize, 0, static_cast<std::size_t>(newSize - m_byteSize));
    m_buffer = static_cast<RHXu8*>(grown);
    m_byteSize = newSize;
    m_readLimit = newSize * 8;
    m_writeLimit = newSize * 8;
    return true;
}

CPacketStream* GetPacketStream(RHXi32 readableSize)
{
    if (readableSize <= 0 || readableSize > kPacketStreamBufferSize)
        readableSize = kPacketStreamBufferSize;
    gSendStream.SetBuffer(gSendBuffer, readableSize, kPacketStreamBufferSize);
    // A string buffer belongs to one packet; none may outlive it on the global stream.
    gSendStream.SetStringBuffer(nullptr);
    return &gSendStream;
}

CPacketStream* SetReceivePacketStream(const void* datagram, RHXi32 length)
{
    if (length < 0)
        length = 0;
    if (length > kPacketStreamBufferSize)
        length = kPacketStreamBufferSize;
    // Write size 0: the receive stream is never written, so the buffer may be the caller's const data.
    gReceiveStream.SetBuffer(const_cast<void*>(datagram), length, 0);
    gReceiveStream.SetStringBuffer(nullptr);
    return &gReceiveStream;
}

CPacketStream* GetReceivePacketStream()
{
    return &gReceiveStream;
}

NetError SendPacketStreamTo(const NetAddress& address)
{
    return SocketSendTo(address, gSendBuffer, gSendStream.GetBytePosition());
}
