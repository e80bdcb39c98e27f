// Deciphers arbitrary bytes as a received frame body with any id and key, then checks that
// enciphering gives the bytes back wherever the suite's rules say it must.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Common/CipherSuite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const RHXi32 id = static_cast<RHXi32>(data[0] % 10) - 1; // -1 to 8: one id outside the table
    const std::size_t keyLength = data[1] % 20;
    if (size < 2 + keyLength)
        return 0;
    std::string key(reinterpret_cast<const char*>(data + 2), keyLength);
    key.resize(std::strlen(key.c_str())); // up to the first zero byte, as a text key
    const std::uint8_t* body = data + 2 + keyLength;
    const std::size_t length = size - 2 - keyLength;

    CCipherSuite suite;
    suite.SetKey(id, key.c_str()); // a refused key leaves the zero key: the round trip must hold anyway
    std::vector<RHXu8> plain(length + 1);
    std::vector<RHXu8> again(length + 1);
    const bool deciphered = suite.Decrypt(body, plain.data(), static_cast<RHXi32>(length));
    if (id < 0 && deciphered)
        __builtin_trap();
    if (!deciphered)
        return 0;
    if (!suite.Encrypt(plain.data(), again.data(), static_cast<RHXi32>(length)))
        __builtin_trap();
    // MARS and Serpent cannot restore a cut last block; everything else must come back exactly.
    const std::size_t exact = (id == CipherMars || id == CipherSerpent) ? length - length % 16 : length;
    if (std::memcmp(again.data(), body, exact) != 0)
        __builtin_trap();
    return 0;
}
