// The light object and sun flare updates, written field by field in the readers' order.
#include "LightUpdateWriter.h"

#include "Common/StreamMath.h"
#include "Network/PacketStream.h"

void LightObjectUpdate::Write(CPacketStream& stream) const
{
    if (stream.WriteFlag(dataBlock.has_value()))
        stream.WriteString(dataBlock->c_str(), 32);
    if (stream.WriteFlag(attached.has_value()))
        if (stream.WriteFlag(attached->has_value()))
            for (RHXf32 v : {(*attached)->x, (*attached)->y, (*attached)->z})
                stream.WriteRawFloat(v);
    if (stream.WriteFlag(transform.has_value()))
    {
        stream.WriteTransform(*transform);
        stream.WriteUInt8(enable ? 1 : 0);
        stream.WriteRawFloat(flareScale);
    }
}

void SunLightUpdate::Write(CPacketStream& stream) const
{
    stream.WriteFlag(true);
    stream.WriteTransform(transform);
    stream.WriteUInt8(enable ? 1 : 0);
    stream.WriteString(localFlare.c_str(), 255);
    stream.WriteString(remoteFlare.c_str(), 255);
    stream.CStream::WriteFloat(azimuth);
    stream.CStream::WriteFloat(elevation);
    stream.WriteUInt8(flareTP ? 1 : 0);
    stream.WriteColor(colour);
    stream.CStream::WriteFloat(brightness);
    stream.CStream::WriteFloat(flareSize);
    stream.CStream::WriteFloat(fadeTime);
    stream.WriteInt32(blendMode);
    stream.WriteFlag(linkFlareSize);
    stream.WriteFlag(singleColourKeys);
    // The colour block and the five value blocks: none animated.
    for (int block = 0; block < 6; ++block)
        stream.WriteFlag(false);
}
