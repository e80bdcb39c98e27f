// WaterUpdateWriter: the server side of a water block's ghost update, field by field.
#include "WaterUpdateWriter.h"

#include "Math/Matrix.h"
#include "Network/PacketStream.h"

void WaterUpdate::Write(CPacketStream& s) const
{
    s.WriteFlag(tile);
    CMatrixF transform;
    transform.Identity();
    transform.SetColumn(3, CPoint3F{position[0], position[1], position[2]});
    s.WriteTransform(transform);
    for (RHXf32 f : scale)
        s.WriteRawFloat(f);
    for (const std::string& name : textures)
        s.WriteString(name.c_str(), 255);
    s.WriteInt(liquidType, 32);
    for (RHXf32 f : five)
        s.WriteRawFloat(f);
    s.WriteInt(removeWetEdges ? 1u : 0u, 8);
    s.WriteInt(useDepthMask ? 1u : 0u, 8);
    for (RHXf32 f : twelve)
        s.WriteRawFloat(f);
    for (RHXu8 c : specularColor)
        s.WriteInt(c, 8);
    s.WriteRawFloat(specularPower);
    for (RHXu8 c : waterColor)
        s.WriteInt(c, 8);
    s.WriteFlag(depthMaskDirty);
}

std::vector<RHXu8> WaterUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(4096, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
