// The MD5 message digest of RFC 1321, computed incrementally, and the exported GetMD5.
#include "Common/MD5.h"

#include <bit>
#include <cstring>
#include <iostream>

#include "Common/Stream.h"

namespace
{
// The sine-derived constants and rotation amounts of RFC 1321, step by step.
constexpr RHXu32 kSine[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Where the padding of finalize stops: 56 bytes into a block, leaving 8 for the bit count.
constexpr RHXu32 kLengthOffset = 56;

void Report(const char* text)
{
    std::cerr << text << std::endl;
}
} // namespace

MD5::MD5()
{
    init();
}

MD5::MD5(std::FILE* file)
{
    init();
    update(file);
    finalize();
}

MD5::MD5(CStream& stream)
{
    init();
    update(stream);
    finalize();
}

void MD5::init()
{
    m_state[0] = 0x67452301;
    m_state[1] = 0xEFCDAB89;
    m_state[2] = 0x98BADCFE;
    m_state[3] = 0x10325476;
    m_count[0] = 0;
    m_count[1] = 0;
    std::memset(m_buffer, 0, sizeof(m_buffer));
    std::memset(m_digest, 0, sizeof(m_digest));
    m_finalized = false;
}

void MD5::update(const RHXu8* input, RHXu32 length)
{
    if (m_finalized)
    {
        Report("MD5::update:  Can't update a finalized digest!");
        return;
    }
    if (length == 0)
        return;
    RHXu32 index = (m_count[0] >> 3) & 63;
    const RHXu32 bits = length << 3;
    m_count[0] += bits;
    if (m_count[0] < bits)
        ++m_count[1];
    m_count[1] += length >> 29;

    RHXu32 used = 0;
    const RHXu32 room = kBlockSize - index;
    if (length >= room)
    {
        std::memcpy(m_buffer + index, input, room);
        transform(m_buffer);
        for (used = room; used + kBlockSize <= length; used += kBlockSize)
            transform(input + used);
        index = 0;
    }
    std::memcpy(m_buffer + index, input + used, length - used);
}

void MD5::update(std::FILE* file)
{
    if (file == nullptr)
        return;
    RHXu8 chunk[kReadChunk];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        update(chunk, static_cast<RHXu32>(got));
    std::fclose(file);
}

void MD5::update(CStream& stream)
{
    RHXu8 chunk[kReadChunk];
    for (;;)
    {
        // A short read delivers what there is and says so only through the position.
        const RHXu32 before = stream.GetPosition();
        const bool ok = stream.Read(kReadChunk, chunk);
        const RHXu32 after = stream.GetPosition();
        const RHXu32 got = after > before && after - before <= kReadChunk ? after - before : 0;
        update(chunk, got);
        if (!ok || got < kReadChunk || stream.GetStatus() != CStream::StreamOk)
            return;
    }
}

void MD5::finalize()
{
    if (m_finalized)
    {
        Report("MD5::finalize:  Already finalized this digest!");
        return;
    }
    RHXu8 bitCount[8];
    for (int i = 0; i < 8; ++i)
        bitCount[i] = static_cast<RHXu8>(m_count[i / 4] >> (8 * (i % 4)));
    static constexpr RHXu8 kPadding[kBlockSize] = {0x80};
    const RHXu32 index = (m_count[0] >> 3) & 63;
    const RHXu32 padding = index < kLengthOffset ? kLengthOffset - index : kBlockSize + kLengthOffset - index;
    update(kPadding, padding);
    update(bitCount, 8);
    for (std::size_t i = 0; i < kDigestSize; ++i)
        m_digest[i] = static_cast<RHXu8>(m_state[i / 4] >> (8 * (i % 4)));
    m_finalized = true;
}

std::unique_ptr<RHXu8[]> MD5::raw_digest() const
{
    if (!m_finalized)
    {
        Report("MD5::raw_digest:  Can't get digest if you haven't finalized the digest!");
        return nullptr;
    }
    auto copy = std::make_unique<RHXu8[]>(kDigestSize);
    std::memcpy(copy.get(), m_digest, kDigestSize);
    return copy;
}

std::unique_ptr<char[]> MD5::hex_digest() const
{
    auto text = std::make_unique<char[]>(kHexDigestSize);
    if (!m_finalized)
    {
        Report("MD5::hex_digest:  Can't get digest if you haven't finalized the digest!");
        return text;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < kDigestSize; ++i)
    {
        text[2 * i] = kDigits[m_digest[i] >> 4];
        text[2 * i + 1] = kDigits[m_digest[i] & 15];
    }
    text[2 * kDigestSize] = '\0';
    return text;
}

void MD5::transform(const RHXu8* block)
{
    RHXu32 x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = RHXu32(block[4 * i]) | (RHXu32(block[4 * i + 1]) << 8) | (RHXu32(block[4 * i + 2]) << 16) |
               (RHXu32(block[4 * i + 3]) << 24);
    RHXu32 a = m_state[0];
    RHXu32 b = m_state[1];
    RHXu32 c = m_state[2];
    RHXu32 d = m_state[3];
    for (int step = 0; step < 64; ++step)
    {
        const int round = step / 16;
        RHXu32 f;
        int word;
        switch (round)
        {
        case 0:
            f = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            word = (5 * step + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const RHXu32 sum = a + f + kSine[step] + x[word];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kShift[round][step % 4]);
    }
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

std::ostream& operator<<(std::ostream& out, const MD5& digest)
{
    return out << digest.hex_digest().get();
}

const unsigned char* GetMD5(const char* data, int length)
{
    if (length < 0 || (data == nullptr && length > 0))
        return nullptr;
    static MD5 shared;
    shared.init();
    shared.update(reinterpret_cast<const RHXu8*>(data), static_cast<RHXu32>(length));
    shared.finalize();
    return shared.m_digest;
}
