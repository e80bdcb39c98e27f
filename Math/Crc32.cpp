// CRC-32 through zlib.
#include "Math/Crc32.h"

#include <zlib.h>

RHXu32 ComputeCRC32(const void* data, std::size_t length, RHXu32 crc)
{
    if (data == nullptr)
        return RHXu32(crc32(0L, Z_NULL, 0));
    const Bytef* p = static_cast<const Bytef*>(data);
    uLong value = crc;
    // zlib takes a uInt length; longer buffers go through in pieces.
    constexpr std::size_t kPiece = 0x40000000;
    while (length > 0)
    {
        const std::size_t n = length < kPiece ? length : kPiece;
        value = crc32(value, p, uInt(n));
        p += n;
        length -= n;
    }
    return RHXu32(value);
}
