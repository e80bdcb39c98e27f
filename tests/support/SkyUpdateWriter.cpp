// SkyUpdateWriter: the server side of sky and sun ghost updates, field by field.
#include "SkyUpdateWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "Network/PacketStream.h"

namespace
{
void F(CPacketStream& s, RHXf32 f)
{
    s.WriteInt(std::bit_cast<RHXu32>(f), 32);
}
void B(CPacketStream& s, bool b)
{
    s.WriteInt(b ? 1u : 0u, 8);
}
} // namespace

void SkyUpdate::Write(CPacketStream& s) const
{
    if (s.WriteFlag(initial.has_value()))
    {
        const Initial& i = *initial;
        s.WriteString(i.materialList.c_str(), 255);
        for (RHXf32 c : i.fogColor)
            F(s, c);
        s.WriteInt(static_cast<RHXu32>(i.volumes.size()), 32);
        B(s, i.useSkyTextures);
        B(s, i.renderBottomTexture);
        for (RHXf32 c : i.solidColor)
            F(s, c);
        B(s, i.windEffectPrecipitation);
        s.WriteFlag(i.noRenderBans);
        B(s, i.useDaylightCycle);
        s.WriteInt(i.timeScale, 32);
        F(s, i.texFogScale);
        F(s, i.staticActFogScale);
        for (const Volume& v : i.volumes)
        {
            F(s, v.visibleDistance);
            F(s, v.bottom);
            F(s, v.top);
            for (RHXf32 c : v.colour)
                F(s, c);
            B(s, v.storm);
        }
        for (int layer = 0; layer < 3; ++layer)
        {
            s.WriteString(i.cloudText[layer].c_str(), 255);
            F(s, i.cloudHeight[layer]);
            F(s, i.cloudSpeed[layer]);
        }
        for (RHXf32 w : i.wind)
            F(s, w);
        s.WriteInt(static_cast<RHXu32>(i.stormFogIndex), 32);
        s.WriteFlag(false);
    }
    s.WriteFlag(false); // storm-cloud visibility
    s.WriteFlag(false); // storm-fog visibility
    if (s.WriteFlag(distances.has_value()))
    {
        F(s, distances->first);
        F(s, distances->second);
    }
    for (int part = 0; part < 4; ++part) // storm clouds, storm fog, real fog, wind
        s.WriteFlag(false);
}

std::vector<RHXu8> SkyUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(4096, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}

void SunUpdate::FromAngles(RHXf32 azimuth, RHXf32 elevation)
{
    const RHXf64 k = M_PI / 180.0;
    const RHXf64 yaw = std::clamp(azimuth, 0.0f, 359.0f) * k;
    const RHXf64 pitch = std::clamp(elevation, -360.0f, 360.0f) * k;
    direction[0] = static_cast<RHXf32>(-(std::sin(yaw) * std::cos(pitch)));
    direction[1] = static_cast<RHXf32>(-(std::cos(yaw) * std::cos(pitch)));
    direction[2] = static_cast<RHXf32>(-std::sin(pitch));
}

void SunUpdate::Write(CPacketStream& s) const
{
    s.WriteFlag(true);
    for (RHXf32 d : direction)
        F(s, d);
    for (RHXf32 c : colour)
        F(s, c);
    for (RHXf32 c : ambient)
        F(s, c);
}

std::vector<RHXu8> SunUpdate::Bytes() const
{
    std::vector<RHXu8> bytes(64, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    Write(stream);
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
