// Test-side helpers of the map server tests: a bit packer for hand-worked golden bits, and the
// client's datagrams built from their layouts.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Common/Types.h"

namespace MapTest
{
using Bytes = std::vector<RHXu8>;

// Fields as (value, width) pairs, least significant bit first, into bytes: the layout of every
// bit-stream packet.
class Bits
{
  public:
    Bits& Add(RHXu64 value, int width)
    {
        for (int i = 0; i < width; ++i)
        {
            if (m_count % 8 == 0)
                m_bytes.push_back(0);
            if ((value >> i) & 1)
                m_bytes.back() = static_cast<RHXu8>(m_bytes.back() | (1u << (m_count % 8)));
            ++m_count;
        }
        return *this;
    }
    Bits& Fields(std::initializer_list<std::pair<RHXu64, int>> fields)
    {
        for (const auto& [value, width] : fields)
            Add(value, width);
        return *this;
    }
    Bits& Float(float f)
    {
        RHXu32 raw = 0;
        static_assert(sizeof raw == sizeof f);
        __builtin_memcpy(&raw, &f, sizeof raw);
        return Add(raw, 32);
    }
    const Bytes& Get() const { return m_bytes; }
    int Count() const { return m_count; }

  private:
    Bytes m_bytes;
    int m_count = 0;
};

inline Bytes Le32(RHXu32 v)
{
    return {static_cast<RHXu8>(v), static_cast<RHXu8>(v >> 8), static_cast<RHXu8>(v >> 16), static_cast<RHXu8>(v >> 24)};
}

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// 21 as the client sends it.
inline Bytes Ask(RHXu32 sequence)
{
    return Cat({{0x02, 21, 0x06, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(sequence)});
}

// A scenario with the sample account (login values 4097 and 8193, characters 101 and 102 of
// "sample", 201 of "other") and the given [Map] and ghost lines.
inline std::string ScenarioText(const std::string& mapLines)
{
    return "[Account sample]\nPassword = sample\nLoginValue1 = 4097\nLoginValue2 = 8193\n"
           "[Account other]\nPassword = other\n"
           "[Character 101]\nAccount = sample\nName = Aster\nMapId = 1001\nMapName = Sample Plain\n"
           "[Character 102]\nAccount = sample\nName = Briar\nMapId = 1001\nMapName = Sample Plain\n"
           "[Character 201]\nAccount = other\nName = Other\nMapId = 1001\nMapName = Sample Plain\n"
           "[Map]\nId = 1001\nName = Sample Plain\nServerId = 7001\n" +
           mapLines;
}
} // namespace MapTest
