// InteriorUpdateWriter: writes an interior instance's ghost updates as a map server sends them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"

class CPacketStream;

// Written from the layout the client's CInteriorInstance documents, without linking the client's
// ghost classes (the stand-in map server uses it too). Raw bit runs, f32 as raw 32 bits:
//   flag                      initial part present (mask bit 0x1)
//     file CRC                32 bits
//     interior file           CPacketStream::WriteString, at most 255 characters
//     flag                    show terrain inside
//     transform               16 f32 (row-major, translation in column 3)
//     scale                   3 f32
//     flag                    alarm
//     skin base               string, at most 255 characters
//     flag                    GL lighting
//   when the initial flag is clear:
//   flag transform (0x2), then the transform and the scale; flag alarm; per light group from the
//   first (mask bit 0x8) on, a flag and, when set, one flag per light of the group; flag skin
//   (0x800), then the skin base.
struct InteriorUpdate
{
    struct Initial
    {
        RHXu32 fileCrc = 0;
        std::string interiorFile;
        bool showTerrainInside = false;
        bool alarm = false;
        std::string skinBase = "base";
        bool glLighting = false;
    };

    std::optional<Initial> initial;
    RHXf32 position[3] = {0, 0, 0};
    RHXf32 yaw = 0; // radians, about z
    RHXf32 scale[3] = {1, 1, 1};
    // Later updates.
    bool sendTransform = false;
    bool alarm = false;
    // Per group that the receiver's lights fill (in order): null for a clear flag, else the
    // lights' active flags.
    std::vector<std::optional<std::vector<bool>>> lightGroups;
    std::optional<std::string> skinBase;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};
