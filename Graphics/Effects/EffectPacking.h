// What the packed effect datablocks share: a reference to another datablock travels as a flag and,
// when set, the datablock's id minus 3 in 10 bits (ids 3 to 1026); durations in milliseconds
// travel in units of 32 ms.
#pragma once

#include "Common/Types.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectBase.h"

namespace EffectPacking
{
constexpr RHXi32 kFirstDataBlockId = 3;
constexpr RHXi32 kDataBlockIdBits = 10;

// Writes the flag and, for an id that is not 0, the id minus 3.
inline void WriteDataBlockRef(CPacketStream& stream, RHXi32 id)
{
    if (stream.WriteFlag(id != 0))
        stream.WriteInt(static_cast<RHXu32>(id - kFirstDataBlockId), kDataBlockIdBits);
}
// The id, 0 when the flag is clear.
inline RHXi32 ReadDataBlockRef(CPacketStream& stream)
{
    if (!stream.ReadFlag())
        return 0;
    return static_cast<RHXi32>(stream.ReadInt(kDataBlockIdBits)) + kFirstDataBlockId;
}
// The id a reference is written with: the bound datablock's, else the received one.
inline RHXi32 RefId(const CObjectBase* bound, RHXi32 receivedId)
{
    return bound ? bound->GetId() : receivedId;
}
} // namespace EffectPacking
