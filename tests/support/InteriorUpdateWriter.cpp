// InteriorUpdateWriter: the server side of an interior instance's ghost update, field by field.
#include "InteriorUpdateWriter.h"

#include <cmath>

#include "Network/PacketStream.h"

namespace
{
void WriteTransform(CPacketStream& s, const RHXf32 position[3], RHXf32 yaw, const RHXf32 scale[3])
{
    const RHXf32 c = std::cos(yaw), n = std::sin(yaw);
    const RHXf32 m[16] = {c, -n, 0, position[0], n, c, 0, position[1], 0, 0, 1, position[2], 0, 0, 0, 1};
    for (RHXf32 f : m)
        s.WriteRawFloat(f);
    for (int i = 0; i < 3; ++i)
        s.WriteRawFloat(scale[i]);
}
} // namespace

void InteriorUpdate::Write(CPacketStream& s) const
{
    if (s.WriteFlag(initial.has_value()))
    {
        s.WriteInt(initial->fileCrc, 32);
        s.WriteString(initial->interiorFile.c_str(), 255);
        s.WriteFlag(initial->showTerrainInside);
        WriteTransform(s, position, yaw, scale);
        s.WriteFlag(initial->alarm);
        s.WriteString(initial->skinBase.c_str(), 255);
        s.WriteFlag(initial->glLighting);
        return;
    }
    if (s.WriteFlag(sendTransform))
        WriteTransform(s, position, yaw, scale);
    s.WriteFlag(alarm);
    for (const auto& group : lightGroups)
        if (s.WriteFlag(group.has_value()))
            for (bool on : *group)
                s.WriteFlag(on);
    if (s.WriteFlag(skinBase.has_value()))
        s.WriteString(skinBase->c_str(), 255);
}

std::vector<RHXu8> InteriorUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(4096, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
