// SpellCast: the casting state a game object's ghost update carries after its own groups.
#pragma once

#include "Common/Types.h"

class CPacketStream;

// The casting subsystem is not built yet. Until it is, Unpack reads the part's leading flag and,
// when a cast follows (flag set), declares the packet bad since its layout cannot be read;
// Tick does nothing. Servers that send no cast write the flag clear.
class SpellCast
{
  public:
    // The step of one game tick, in seconds.
    static constexpr RHXf32 kTickSeconds = 0.03125f;

    // False (and SetLastNetError) when a cast follows: not available yet.
    bool Unpack(CPacketStream* stream);
    void Tick(RHXf32 seconds);
    bool IsCasting() const { return false; }
};
