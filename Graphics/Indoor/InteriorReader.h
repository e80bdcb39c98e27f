// Field readers and writers shared by the interior file formats: values, counted lists whose counts
// are checked against the bytes left before anything is sized, and short texts.
#pragma once

#include <cstring>
#include <type_traits>

#include "Common/DynamicArray.h"
#include "Common/Stream.h"
#include "Common/Types.h"
#include "Platform/ConsoleOutput.h"

namespace InteriorIO
{
// The bytes between the position and the end of the stream.
inline RHXu64 Remaining(const CStream& stream)
{
    const RHXu32 size = stream.GetStreamSize();
    const RHXu32 position = stream.GetPosition();
    return size > position ? size - position : 0;
}

// Reads a list count and refuses it, with a console error naming the list, when count elements of
// at least minBytes each cannot fit in what is left (the product is taken in 64 bits).
inline bool ReadCount(CStream& stream, RHXu32& count, RHXu64 minBytes, const char* what)
{
    count = 0;
    if (!stream.ReadUInt32(count))
        return false;
    if (RHXu64(count) * minBytes > Remaining(stream))
    {
        Con::errorTyped(0, "Interior file: the %s count %u does not fit in the %llu bytes left", what, count,
                        static_cast<unsigned long long>(Remaining(stream)));
        count = 0;
        return false;
    }
    return true;
}

// A counted list: the count (checked against minBytes per element), the array sized to it, then
// each element (value-initialised first) through readOne. Stops at the first failure.
template <typename T, typename F>
bool ReadList(CStream& stream, CDynamicArray<T>& array, RHXu64 minBytes, const char* what, F&& readOne)
{
    RHXu32 count = 0;
    if (!ReadCount(stream, count, minBytes, what))
        return false;
    array.Resize(count);
    for (RHXu32 i = 0; i < count; ++i)
    {
        array[i] = T{};
        if (!readOne(array[i]))
            return false;
    }
    return true;
}

// A counted list of plain little-endian values, read as one block (the count check bounds the
// block by the bytes left, so its size fits in 32 bits).
template <typename T> bool ReadValues(CStream& stream, CDynamicArray<T>& array, const char* what)
{
    static_assert(std::is_arithmetic_v<T>, "a block read needs plain values");
    RHXu32 count = 0;
    if (!ReadCount(stream, count, sizeof(T), what))
        return false;
    array.Resize(count);
    return count == 0 || stream.ReadExact(RHXu32(count * sizeof(T)), array.Data());
}

template <typename T> bool WriteValues(CStream& stream, const CDynamicArray<T>& array)
{
    bool ok = stream.WriteUInt32(array.Count());
    for (RHXu32 i = 0; ok && i < array.Count(); ++i)
    {
        const T value = array[i];
        ok = stream.Write(sizeof(T), &value);
    }
    return ok;
}

template <typename T, typename F> bool WriteList(CStream& stream, const CDynamicArray<T>& array, F&& writeOne)
{
    bool ok = stream.WriteUInt32(array.Count());
    for (RHXu32 i = 0; ok && i < array.Count(); ++i)
        ok = writeOne(array[i]);
    return ok;
}

// start + count within size, in 64 bits.
inline bool InRange(RHXu64 start, RHXu64 count, RHXu64 size)
{
    return start + count <= size;
}

// The 8-bit length text form into a buffer of CStream::kStringBufferSize bytes.
inline bool ReadText(CStream& stream, char* buffer)
{
    return stream.ReadString(buffer);
}
inline bool WriteText(CStream& stream, const char* text)
{
    return stream.WriteString(text, CStream::kMaxStringLength);
}
} // namespace InteriorIO
