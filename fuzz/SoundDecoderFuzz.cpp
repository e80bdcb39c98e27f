// Feeds bytes to the sound decoder as a sound file held in memory, and decodes what it accepts.
#include <cstdint>
#include <vector>

#include "Audio/Backend/SoundDecoder.h"
#include "Audio/Backend/SoundLayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CSoundDecoder decoder;
    if (decoder.Open(data, size) != SoundLayer::Ok)
        return 0;
    // Very long claims are read in pieces, as a stream would be.
    std::vector<RHXi16> block(4096 * 2);
    for (int i = 0; i < 64 && decoder.Read(block.data(), 4096) > 0; ++i)
    {
    }
    decoder.Rewind();
    return 0;
}
