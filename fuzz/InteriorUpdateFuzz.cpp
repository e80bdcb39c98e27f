// Fuzz target: an interior instance's ghost update read by an unregistered ghost. Only relative
// resource paths and plain skin names are kept; a short update never reads past its packet.
#include <cctype>
#include <cstdint>
#include <cstring>

#include "Common/FilePath.h"
#include "FuzzConsoleStart.h"
#include "Graphics/Indoor/InteriorInstance.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

bool PlainName(const char* text)
{
    for (const char* c = text; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_' && *c != '-')
            return false;
    return text[0] != '\0';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size > 0x10000)
        return 0;
    CPacketStream stream(const_cast<std::uint8_t*>(data), static_cast<RHXi32>(size), 0);
    CInteriorInstance interior;
    interior.SetNetFlags(interior.GetNetFlags() | CNetObject::IsGhost);
    interior.UnpackUpdate(nullptr, &stream);
    Require(!interior.interiorFile[0] || IsRelativeResourcePath(interior.interiorFile));
    Require(PlainName(interior.getSkinBase()));
    // Without a resource the queries answer nothing.
    Require(interior.GetPointZone({0.0f, 0.0f, 0.0f}) == 0);
    Require(interior.getNumDetailLevels() == 0);
    return 0;
}
