// Fuzz target: the sky's and the sun's ghost updates, read by unregistered ghosts (the first byte
// picks which). The sky keeps at most three fog volumes and three cloud layers and only a
// relative material list path; the sun takes eleven floats or nothing.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzConsoleStart.h"
#include "Graphics/Landscape/Sky/SkyObject.h"
#include "Graphics/Landscape/Sky/SunObject.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

bool Relative(const char* path)
{
    if (!path)
        return true;
    const std::string text = std::string("/") + path + "/";
    return path[0] != '/' && text.find("/../") == std::string::npos && !std::strchr(path, '\\') &&
           !std::strchr(path, ':');
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    CPacketStream stream(const_cast<std::uint8_t*>(data + 1), static_cast<RHXi32>(size - 1), 0);
    if (data[0] & 1)
    {
        CSunObject sun;
        sun.SetNetFlags(sun.GetNetFlags() | CNetObject::IsGhost);
        const CColorF before = sun.sunLight.color;
        sun.UnpackUpdate(nullptr, &stream);
        if (stream.GetError())
            Require(std::memcmp(&before, &sun.sunLight.color, sizeof before) == 0);
        return 0;
    }
    CSkyObject sky;
    sky.SetNetFlags(sky.GetNetFlags() | CNetObject::IsGhost);
    sky.UnpackUpdate(nullptr, &stream);
    Require(sky.NumFogVolumes() <= CSkyObject::kMaxFogVolumes);
    Require(sky.CloudLayerCount() >= 0 && sky.CloudLayerCount() <= RHXi32(CSkyObject::kCloudLayers));
    Require(Relative(sky.MaterialListName()));
    // A frame's animations on whatever arrived.
    sky.advanceStormFog();
    sky.stepRealFog();
    return 0;
}
