// Helpers shared by the bitmap file readers and writers: stream bridges, reader limits, error log.
#pragma once

#include <cstddef>

#include "Common/Stream.h"
#include "Common/Types.h"

namespace BitmapIO
{
// Readers refuse images beyond these before allocating: a damaged or hostile header must not make
// the client allocate gigabytes. Textures of this system are at most 2048 pixels per side.
constexpr RHXu32 kMaxSide = 16384;
constexpr RHXu64 kMaxPixels = RHXu64(1) << 24;

// True when width and height are each 1..kMaxSide and their product at most kMaxPixels.
bool SizeAllowed(RHXu64 width, RHXu64 height);

// Bytes left between the position and the end of the stream (0 when past it).
RHXu32 Remaining(const CStream& stream);

// The bridges of the image libraries: the number of bytes actually transferred. A read that stops
// at the end of the stream reports what it got; any other stream failure reports 0.
std::size_t BridgeRead(CStream& stream, void* buffer, std::size_t size);
// True when every byte was written.
bool BridgeWrite(CStream& stream, const void* buffer, std::size_t size);

// Reports a failed load or save as a console error; the readers call it for damaged files and
// library errors.
void LogError(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace BitmapIO
