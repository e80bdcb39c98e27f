// TerrainUpdateWriter: the server side of terrain block ghost updates, field by field.
#include "TerrainUpdateWriter.h"

#include <bit>

#include "Network/PacketStream.h"

void TerrainUpdate::Write(CPacketStream& s) const
{
    const auto writeRuns = [&]
    {
        s.WriteInt(static_cast<RHXu32>(runs.size()), 32);
        for (RHXu32 run : runs)
            s.WriteInt(run, 32);
    };
    if (s.WriteFlag(initial.has_value()))
    {
        s.WriteInt(initial->fileCrc, 32);
        s.WriteString(initial->terrainFile.c_str(), 255);
        s.WriteString(initial->detailTexture.c_str(), 255);
        s.WriteString(initial->bumpTexture.c_str(), 255);
        s.WriteInt(std::bit_cast<RHXu32>(initial->bumpScale), 32);
        s.WriteInt(std::bit_cast<RHXu32>(initial->bumpOffset), 32);
        s.WriteInt(static_cast<RHXu32>(initial->zeroBumpScale), 32);
        s.WriteInt(static_cast<RHXu32>(initial->squareSize), 32);
        writeRuns();
    }
    else if (s.WriteFlag(emptiesOnly))
        writeRuns();
}

std::vector<RHXu8> TerrainUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(2048 + runs.size() * 4, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
