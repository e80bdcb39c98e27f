// LightUpdateWriter: writes the ghost updates of light objects and of the sun flare as a map
// server sends them.
#pragma once

#include <optional>
#include <string>

#include "Common/Types.h"
#include "Math/Color.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CPacketStream;

// A light object: the time-critical part (datablock flag and name), the attached group, then the
// state group (transform, enable byte, flare scale). Used by the stand-in map server.
struct LightObjectUpdate
{
    std::optional<std::string> dataBlock;
    // Present: the attached group is sent (with the followed position when that is present too).
    std::optional<std::optional<CPoint3F>> attached;
    std::optional<CMatrixF> transform;
    bool enable = true;
    RHXf32 flareScale = 1.0f;

    void Write(CPacketStream& stream) const;
};

// The sun flare's one group with its fields; every animation block is sent as not animated.
struct SunLightUpdate
{
    CMatrixF transform{};
    bool enable = true;
    std::string localFlare = "Data/Scene/Lighting/corona";
    std::string remoteFlare = "Data/Scene/Lighting/corona";
    RHXf32 azimuth = 0.0f;
    RHXf32 elevation = 30.0f;
    bool flareTP = true;
    CColorI colour{255, 255, 255, 255};
    RHXf32 brightness = 1.0f;
    RHXf32 flareSize = 1.0f;
    RHXf32 fadeTime = 0.1f;
    RHXi32 blendMode = 0;
    bool linkFlareSize = false;
    bool singleColourKeys = true;

    void Write(CPacketStream& stream) const;
};
