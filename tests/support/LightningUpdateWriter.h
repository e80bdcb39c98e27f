// LightningUpdateWriter: writes the ghost update of a lightning storm as a map server sends it.
#pragma once

#include <optional>
#include <string>

#include "Common/Types.h"

class CPacketStream;

// The time-critical part (datablock flag and name), then the state group behind its flag: the
// storm's centre and extent, the strike settings, the colours, the fog flag and the strike rate.
// Used by the tests and the stand-in map server.
struct LightningUpdate
{
    struct State
    {
        RHXf32 position[3] = {0.0f, 0.0f, 0.0f};
        RHXf32 scale[3] = {1.0f, 1.0f, 1.0f};
        RHXf32 strikeWidth = 2.5f, chanceToHitTarget = 0.5f, strikeRadius = 20.0f, boltStartRadius = 20.0f;
        RHXf32 color[3] = {1.0f, 1.0f, 1.0f};
        RHXf32 fadeColor[3] = {0.1f, 0.1f, 1.0f};
        bool useFog = true;
        RHXi32 strikesPerMinute = 12;
    };
    std::optional<std::string> dataBlock;
    std::optional<State> state;

    void Write(CPacketStream& stream) const;
};
