// GhostSectionWriter: writes the ghost section of a data packet as a map server sends it.
#pragma once

#include <functional>
#include <vector>

#include "Common/Types.h"

class CPacketStream;

// The server's side of ghosting, from the section's format: a section flag, the index width
// (w - 3 in 4 bits, w the bit width of the highest index, at least 3), then for each record flag
// 1, the index (w bits), the delete flag, the class id (7 bits) of a new ghost, the update; and
// flag 0 at the end. Used by the ghost tests and the stand-in map server.
class GhostSectionWriter
{
  public:
    struct Record
    {
        RHXi32 index = 0;
        bool deleted = false;
        // The class id of a new ghost; -1 for an update of an existing one.
        RHXi32 newClassId = -1;
        // Writes the object's update (nothing when empty).
        std::function<void(CPacketStream&)> update;
    };

    // The width of the indexes in a section whose highest index is this.
    static RHXi32 IndexWidth(RHXi32 highestIndex);
    // A whole section; width 0 takes it from the highest index, another value forces it.
    static void Write(CPacketStream& stream, const std::vector<Record>& records, RHXi32 width = 0);
    // The section flag 0: no ghosts in this packet.
    static void WriteNone(CPacketStream& stream);
};
