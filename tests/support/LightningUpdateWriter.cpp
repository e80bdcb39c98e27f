// The lightning ghost update in the order the client reads it.
#include "LightningUpdateWriter.h"

#include "Network/PacketStream.h"

void LightningUpdate::Write(CPacketStream& s) const
{
    if (s.WriteFlag(dataBlock.has_value()))
        s.WriteString(dataBlock->c_str(), 32);
    if (s.WriteFlag(state.has_value()))
    {
        const State& v = *state;
        for (RHXf32 f : {v.position[0], v.position[1], v.position[2], v.scale[0], v.scale[1], v.scale[2], v.strikeWidth,
                         v.chanceToHitTarget, v.strikeRadius, v.boltStartRadius, v.color[0], v.color[1], v.color[2],
                         v.fadeColor[0], v.fadeColor[1], v.fadeColor[2]})
            s.WriteRawFloat(f);
        s.WriteInt(v.useFog ? 1u : 0u, 8);
        s.WriteInt(static_cast<RHXu32>(v.strikesPerMinute), 32);
    }
}
