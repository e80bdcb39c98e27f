// The static-actor placements of a client object list file (its first section).
#pragma once

#include <string>
#include <vector>

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CStream;

// One placed static actor.
struct StaticActorPlacement
{
    static constexpr RHXu8 kCastsShadows = 0x1;

    std::string shapeName; // the ".dts" path
    CMatrixF transform;
    CPoint3F scale{1.0f, 1.0f, 1.0f};
    RHXu8 flags = 0;
};

// Section 1 of a client object list file. The file has no header: the section starts at byte 0,
// little-endian throughout:
//   count   u32, read as signed; 0 or less means no records
//   per record:
//     name length u8, then that many bytes of the ".dts" path (no terminator)
//     transform   16 f32, row by row
//     scale       3 f32 (x, y, z)
//     flags       u8 (0x1: casts shadows; other bits are kept but mean nothing)
// The next section begins right after the last record.
class StaticActorPlacementList
{
  public:
    // Appends the section's records read from the stream's position. A record whose transform or
    // scale is not finite, or whose name is empty, is skipped (its bytes are still consumed). A
    // truncated section keeps the records read so far, refuses the rest with a console line and
    // returns false; the stream then stands where the data ran out.
    static bool Read(CStream& stream, std::vector<StaticActorPlacement>& records);
    // Writes the section in the layout above (names longer than 255 bytes are refused: false).
    static bool Write(CStream& stream, const std::vector<StaticActorPlacement>& records);
};
