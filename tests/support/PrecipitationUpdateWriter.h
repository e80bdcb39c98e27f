// PrecipitationUpdateWriter: writes the ghost update of a precipitation object as a map server
// sends it.
#pragma once

#include <optional>
#include <string>

#include "Common/Types.h"

class CPacketStream;

// The time-critical part (datablock flag and name), then the settings group, the percentage and
// the storm change, each behind its flag. Used by the tests and the stand-in map server.
struct PrecipitationUpdate
{
    struct Settings
    {
        RHXi32 numDrops = 5000;
        RHXf32 minSpeed = 1.5f, maxSpeed = 2.0f, boxWidth = 200.0f, boxHeight = 100.0f, minMass = 0.75f,
               maxMass = 0.85f, maxTurbulence = 0.1f, turbulenceSpeed = 0.2f;
        bool useTurbulence = false, rotateWithCamVel = true, doCollision = true;
    };
    struct Storm
    {
        RHXf32 target = 1.0f;
        RHXi32 ms = 0;
    };
    std::optional<std::string> dataBlock;
    std::optional<Settings> settings;
    std::optional<RHXf32> percentage;
    std::optional<Storm> storm;

    void Write(CPacketStream& stream) const;
};
