// Fuzz target: the terrain block's ghost update, read by an unregistered ghost. A refused update
// leaves the block as it was; one taken leaves a positive square size, relative resource paths
// and at most one run per square.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzConsoleStart.h"
#include "Graphics/Landscape/TerrainObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;

// No leading "/", no ".." component, no "\\" or ":".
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
    if (size > 0x40000)
        return 0;
    CTerrainObject block;
    block.SetNetFlags(block.GetNetFlags() | CNetObject::IsGhost);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CPacketStream stream(const_cast<std::uint8_t*>(data), static_cast<RHXi32>(size), 0);
    block.UnpackUpdate(nullptr, &stream);
    if (CNetConn::GetLastError()[0] != '\0')
    {
        Require(block.GetSquareSize() == CTerrainObject::kDefaultSquareSize);
        Require(block.GetTerrainFileName() == nullptr);
        Require(block.GetEmptySquares().Count() == 0);
        return 0;
    }
    Require(block.GetSquareSize() > 0);
    Require(Relative(block.GetTerrainFileName()) && Relative(block.GetDetailTextureName()) &&
            Relative(block.GetBumpTextureName()));
    Require(block.GetEmptySquares().Count() <= CTerrainObject::kMaxReceivedRuns);
    return 0;
}
