// Fuzz target: a water block's ghost update read by an unregistered ghost, or (first byte odd) the
// client object list's water section. A short update changes nothing; only relative texture paths
// are kept; the section stops at its first short record.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Common/FilePath.h"
#include "Common/MemoryStream.h"
#include "FuzzConsoleStart.h"
#include "Graphics/Landscape/WaterListSection.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Network/PacketStream.h"

namespace
{
using FuzzConsole::Require;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsole::StartOnce();
    if (size < 1 || size > 0x10000)
        return 0;
    if (data[0] & 1)
    {
        std::vector<std::uint8_t> bytes(data + 1, data + size);
        CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
        std::vector<WaterListRecord> records;
        readWaterList(&stream, records);
        Require(records.size() * WaterListRecord::kFixedBytes + 4 <= bytes.size() || records.empty());
        return 0;
    }
    CPacketStream stream(const_cast<std::uint8_t*>(data + 1), static_cast<RHXi32>(size - 1), 0);
    CWaterObject water;
    water.SetNetFlags(water.GetNetFlags() | CNetObject::IsGhost);
    const RHXf32 before = water.GetSurfaceHeight();
    water.UnpackUpdate(nullptr, &stream);
    if (stream.GetError())
        Require(water.GetSurfaceHeight() == before);
    for (const char* name : {water.surfaceTexture, water.normalMapTexture, water.submergeTexture[0]})
        Require(!name || !name[0] || IsRelativeResourcePath(name) || water.GetSurfaceTexture().isNull());
    Require(water.GetFluid().blocksX() >= 1 && water.GetFluid().blocksX() <= 32);
    Require(water.GetFluid().blocksY() >= 1 && water.GetFluid().blocksY() <= 32);
    // A point query and a frame's geometry on whatever arrived.
    water.isUnderwater({0.0f, 0.0f, 0.0f}, true);
    bool under = false;
    water.GetFluid().buildGeometry(&under);
    return 0;
}
