// TriggerUpdateWriter: writes a trigger ghost's update as a map server sends it: the time-critical
// part (datablock flag and name), then always the transform, the scale and the volume's points,
// planes and edges (every number as 4 raw bytes). Used by the stand-in map server and the tests.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Math/Matrix.h"

class CPacketStream;

struct TriggerUpdate
{
    struct Edge
    {
        RHXu32 face[2];
        RHXu32 vertex[2];
    };

    std::optional<std::string> dataBlock;
    CMatrixF transform{};
    RHXf32 scale[3] = {1.0f, 1.0f, 1.0f};
    std::vector<std::array<RHXf32, 3>> points;
    std::vector<std::array<RHXf32, 4>> planes;
    std::vector<Edge> edges;

    // The volume of an axis-aligned box from min to max as the text form spans it (origin min,
    // the three edge vectors along x, y and z): 8 points, 6 planes facing into the box, 12 edges.
    void SetBox(const RHXf32 min[3], const RHXf32 max[3]);
    void Write(CPacketStream& stream) const;
};
