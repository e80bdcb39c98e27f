// Feeds bytes to the sound table and audio profile readers (the first byte picks the table), then
// writes every record read and reads it back, which must give the same record. No sound system
// exists, so nothing is loaded or played.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Audio/AudioProfile.h"
#include "Audio/SoundRecord.h"
#include "Common/MemoryStream.h"
#include "Common/StringTable.h"

namespace
{
bool Start()
{
    CStringTable::Create();
    return true;
}

template <typename Record> void RoundTrip(const Record& record)
{
    std::vector<std::uint8_t> bytes(1024);
    CMemoryStream out(static_cast<RHXu32>(bytes.size()), bytes.data(), false, true);
    if (!record.Write(out))
        std::abort();
    CMemoryStream in(out.GetPosition(), bytes.data(), true, false);
    Record again;
    if (!again.Read(in) || in.GetPosition() != out.GetPosition())
        std::abort();
    if (std::strcmp(again.name, record.name) != 0)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = Start();
    (void)ready;
    if (size < 1)
        return 0;
    std::vector<std::uint8_t> copy(data + 1, data + size);
    CMemoryStream stream(static_cast<RHXu32>(copy.size()), copy.data(), true, false);
    if (data[0] & 1)
    {
        ReadAudioProfileTable(stream);
        for (auto& entry : GetAudioProfileTable())
            RoundTrip(*entry.second);
        GetAudioProfileTable().clear();
    }
    else
    {
        ReadSoundTable(stream);
        for (auto& entry : GetSoundTable())
            RoundTrip(*entry.second);
        GetSoundTable().clear();
    }
    return 0;
}
