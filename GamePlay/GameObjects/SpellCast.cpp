// SpellCast: the placeholder reader of the cast part (no cast can be read until casting exists).
#include "GamePlay/GameObjects/SpellCast.h"

#include "Network/NetConn.h"
#include "Network/PacketStream.h"

bool SpellCast::Unpack(CPacketStream* stream)
{
    if (!stream->ReadFlag())
        return true;
    // Not available: the casting subsystem owns this layout and is not built yet.
    SetLastNetError("Invalid spell cast data.");
    return false;
}

void SpellCast::Tick(RHXf32) {}
