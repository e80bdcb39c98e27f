// StaticActorUpdateWriter: the server side of static actor ghost updates, field by field.
#include "StaticActorUpdateWriter.h"

#include <bit>

#include "Network/PacketStream.h"

void StaticActorUpdate::Write(CPacketStream& s) const
{
    if (s.WriteFlag(placement.has_value()))
    {
        s.WriteTransform(placement->transform);
        for (RHXf32 f : {placement->scale.x, placement->scale.y, placement->scale.z})
            s.WriteInt(std::bit_cast<RHXu32>(f), 32);
        s.WriteString(placement->shapeName.c_str(), 255);
    }
    if (battle && s.WriteFlag(side.has_value()))
        s.WriteInt(*side & 0x3u, 2);
}

std::vector<RHXu8> StaticActorUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(1024, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
