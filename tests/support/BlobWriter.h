// BlobWriter: the little-endian data blocks of server notices as the server writes them: bytes,
// 16- and 32-bit numbers, 16-bit counted texts and raw runs, and the zlib-compressed form (item
// records come from ItemTableWriter::WriteItemData).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BlobWriter
{
  public:
    using Bytes = std::vector<std::uint8_t>;

    BlobWriter& U8(std::uint32_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    BlobWriter& U16(std::uint32_t value) { return U8(value).U8(value >> 8); }
    BlobWriter& U32(std::uint32_t value) { return U16(value).U16(value >> 16); }
    // The 16-bit count, then the bytes.
    BlobWriter& Text(const std::string& text)
    {
        U16(static_cast<std::uint32_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    template <class Range> BlobWriter& Raw(const Range& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // That many copies of a byte.
    BlobWriter& Fill(std::size_t count, std::uint8_t value = 0)
    {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

    // The bytes compressed with zlib's compress.
    static Bytes Compressed(const Bytes& bytes);

  private:
    Bytes m_bytes;
};
