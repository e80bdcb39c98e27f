// SkyUpdateWriter: writes sky and sun ghost updates as a map server sends them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"

class CPacketStream;

// Written from the layout the client's CSkyObject documents, without linking the client's ghost
// classes (the stand-in map server uses it too). f32 and u32 are 32 raw bits, bool8 8 bits.
//   flag initial: materialList (string), fogColor rgb, volume count, bool8 useSkyTextures,
//     bool8 renderBottomTexture, SkySolidColor rgb, bool8 windEffectPrecipitation, flag
//     noRenderBans, bool8 UseDaylightCycle, TimeScale, texFogScale, StaticActFogScale; per volume
//     visible distance, bottom, top, colour rgb, bool8 storm; per cloud layer text, height, speed;
//     wind xyz; storm fog index; flag running storm fog (written clear)
//   then seven clear flags (no later part).
struct SkyUpdate
{
    struct Volume
    {
        RHXf32 visibleDistance = 0, bottom = 0, top = 0;
        RHXf32 colour[3] = {0.5f, 0.5f, 0.5f};
        bool storm = false;
    };
    struct Initial
    {
        std::string materialList;
        RHXf32 fogColor[3] = {0.5f, 0.5f, 0.5f};
        bool useSkyTextures = true;
        bool renderBottomTexture = false;
        RHXf32 solidColor[3] = {0.0f, 1.0f, 0.0f};
        bool windEffectPrecipitation = false;
        bool noRenderBans = false;
        bool useDaylightCycle = false;
        RHXu32 timeScale = 96000;
        RHXf32 texFogScale = 1.5f;
        RHXf32 staticActFogScale = 0.0f;
        std::vector<Volume> volumes;
        std::string cloudText[3];
        RHXf32 cloudHeight[3] = {0, 0, 0};
        RHXf32 cloudSpeed[3] = {0.0001f, 0.0002f, 0.0003f};
        RHXf32 wind[3] = {1, 0, 0};
        RHXi32 stormFogIndex = -1;
    };
    std::optional<Initial> initial;
    // Sent alone (mask 0x2) when set.
    std::optional<std::pair<RHXf32, RHXf32>> distances;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};

// The sun's update: flag, then the light's direction xyz, colour rgba and ambient rgba (f32).
// FromAngles turns a compass azimuth and an elevation in degrees into the direction the server
// sends (minus the unit vector of the clamped yaw and pitch).
struct SunUpdate
{
    RHXf32 direction[3] = {0.0f, 0.707f, -0.707f};
    RHXf32 colour[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    RHXf32 ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};

    void FromAngles(RHXf32 azimuth, RHXf32 elevation);
    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};
