// Small helpers of the bitmap tests: byte builders and memory streams over them.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Common/MemoryStream.h"
#include "Common/Types.h"

using Bytes = std::vector<RHXu8>;

// Appends little-endian fields to a byte vector.
struct ByteWriter
{
    Bytes bytes;
    ByteWriter& u8(RHXu32 v)
    {
        bytes.push_back(RHXu8(v));
        return *this;
    }
    ByteWriter& u16(RHXu32 v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32(RHXu32 v) { return u16(v).u16(v >> 16); }
    ByteWriter& text(const char* t)
    {
        bytes.insert(bytes.end(), t, t + std::strlen(t));
        return *this;
    }
    ByteWriter& raw(const Bytes& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    ByteWriter& fill(std::size_t count, RHXu8 v)
    {
        bytes.insert(bytes.end(), count, v);
        return *this;
    }
};

// Runs a reader over a copy of bytes.
inline bool ReadFrom(const Bytes& bytes, const std::function<bool(CStream&)>& reader)
{
    Bytes copy = bytes;
    CMemoryStream stream(RHXu32(copy.size()), copy.data(), true, false);
    return reader(stream);
}

// Runs a writer into a scratch block and returns what it wrote (empty with ok false on failure).
inline Bytes WriteWith(const std::function<bool(CStream&)>& writer, bool* ok = nullptr, std::size_t capacity = 1 << 24)
{
    Bytes scratch(capacity);
    CMemoryStream stream(RHXu32(scratch.size()), scratch.data(), false, true);
    const bool result = writer(stream);
    if (ok)
        *ok = result;
    scratch.resize(result ? stream.GetPosition() : 0);
    return scratch;
}

inline Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count)
{
    return Bytes(bytes.begin() + from, bytes.begin() + from + count);
}
