// Feeds arbitrary bytes to the stream's string, long string, line and value readers, through a
// memory stream and through the window filter.
#include <cstdint>
#include <vector>

#include "Common/FilterStream.h"
#include "Common/MemoryStream.h"

namespace
{
void ReadAll(CStream& stream)
{
    char text[CStream::kStringBufferSize];
    char line[64];
    char longText[129];
    for (int round = 0; round < 64; ++round)
    {
        RHXu8 kind = 0;
        if (!stream.ReadUInt8(kind))
            return;
        RHXu32 value;
        switch (kind % 4)
        {
        case 0:
            stream.ReadString(text);
            break;
        case 1:
            stream.ReadLongString(128, longText);
            break;
        case 2:
            stream.ReadLine(line, sizeof(line));
            break;
        default:
            stream.ReadUInt32(value);
            break;
        }
        if (stream.GetStatus() == CStream::StreamIOError)
            stream.SetPosition(stream.GetPosition());
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    CMemoryStream memory(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    ReadAll(memory);
    memory.SetPosition(0);
    ResizeFilterStream window;
    window.AttachStream(&memory);
    if (size > 2)
        window.SetWindow(1, static_cast<RHXu32>(size - 2));
    ReadAll(window);
    return 0;
}
