// Stream bridges, reader limits and the error log of the bitmap file formats.
#include "Graphics/GrafX/BitmapStreamIO.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Platform/ConsoleOutput.h"

namespace BitmapIO
{
bool SizeAllowed(RHXu64 width, RHXu64 height)
{
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

RHXu32 Remaining(const CStream& stream)
{
    const RHXu32 size = stream.GetStreamSize(), position = stream.GetPosition();
    return position < size ? size - position : 0;
}

std::size_t BridgeRead(CStream& stream, void* buffer, std::size_t size)
{
    std::size_t done = 0;
    auto* bytes = static_cast<RHXu8*>(buffer);
    while (done < size)
    {
        // Streams move at most 4 GB per call; the libraries ask for far less.
        const RHXu32 part = RHXu32(std::min<std::size_t>(size - done, 0x40000000u));
        const RHXu32 before = stream.GetPosition();
        const bool ok = stream.Read(part, bytes + done);
        const RHXu32 after = stream.GetPosition();
        const RHXu32 got = after >= before ? std::min(after - before, part) : 0;
        if (!ok)
            return stream.GetStatus() == CStream::StreamEOS ? done + got : 0;
        done += got;
        if (got < part)
            break;
    }
    return done;
}

bool BridgeWrite(CStream& stream, const void* buffer, std::size_t size)
{
    const auto* bytes = static_cast<const RHXu8*>(buffer);
    while (size)
    {
        const RHXu32 part = RHXu32(std::min<std::size_t>(size, 0x40000000u));
        if (!stream.Write(part, bytes))
            return false;
        bytes += part;
        size -= part;
    }
    return true;
}

void LogError(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Con::error("%s", text);
}
} // namespace BitmapIO
