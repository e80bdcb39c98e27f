// Feeds arbitrary text to the two readings of the configured screen resolution.
#include <cstdint>
#include <string>

#include "Video/VideoDevice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CDisplayMode mode{1024, 768, 32, 60};
    ParseStartResolution(text.c_str(), mode);
    CDisplayMode stored{1024, 768, 32, 60};
    ParseStoredResolution(text.c_str(), stored);
    return 0;
}
