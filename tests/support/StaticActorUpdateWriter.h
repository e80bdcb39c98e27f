// StaticActorUpdateWriter: writes static actor and battle actor ghost updates as a map server sends them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Common/Types.h"
#include "Math/Matrix.h"
#include "Math/Point.h"

class CPacketStream;

// Written from the layout the client's CStaticActor documents, without linking the client's
// ghost classes (the stand-in map server uses it too):
//   flag                 placement present (update bit 1)
//     transform          CPacketStream::WriteTransform
//     scale              three raw 32-bit floats
//     shape name         CPacketStream::WriteString, at most 255 characters
// and for a battle actor (battle = true) after that:
//   flag                 side present (update bit 2)
//     side               2 bits (0 none, 1, 2; 3 reads as none)
//
// Use: fill the fields, then Write(stream) into a ghost record's update (see GhostSectionWriter),
// or Bytes() for the update alone in whole bytes.
struct StaticActorUpdate
{
    struct Placement
    {
        CMatrixF transform{};
        CPoint3F scale{1.0f, 1.0f, 1.0f};
        std::string shapeName;
    };

    std::optional<Placement> placement;
    bool battle = false;
    // Written only for a battle actor; the low 2 bits are sent.
    std::optional<RHXu8> side;

    void Write(CPacketStream& stream) const;
    std::vector<RHXu8> Bytes() const;
};
