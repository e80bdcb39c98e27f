// Byte-buffer helpers shared by the cipher and digest tests: hex texts and reproducible fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const std::uint8_t* bytes, std::size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
    {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

inline std::string ToHex(const Bytes& bytes)
{
    return ToHex(bytes.data(), bytes.size());
}

// count bytes from a fixed linear congruential sequence, different for every seed.
inline Bytes Pattern(std::size_t count, std::uint32_t seed)
{
    Bytes bytes(count);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (auto& b : bytes)
    {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// Reverses the order of the four 4-byte groups of a 16-byte block, keeping each group's bytes.
inline Bytes ReverseGroups(const std::uint8_t* block)
{
    Bytes out(16);
    for (int g = 0; g < 4; ++g)
        for (int b = 0; b < 4; ++b)
            out[4 * g + b] = block[4 * (3 - g) + b];
    return out;
}
