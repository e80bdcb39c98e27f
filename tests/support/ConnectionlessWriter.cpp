// ConnectionlessWriter: the map server's connectionless answers of the connect handshake.
#include "ConnectionlessWriter.h"

#include "Network/PacketStream.h"

namespace ConnectionlessWriter
{
namespace
{
constexpr RHXu32 kKind = 6;
constexpr RHXu32 kAccepted = 18;
constexpr RHXu32 kAskAccepted = 17;

Bytes Finish(const CPacketStream& stream, const RHXu8* buffer)
{
    return Bytes(buffer, buffer + stream.GetBytePosition());
}
} // namespace

Bytes AskAnswer(RHXu8 status, RHXu32 serverId, RHXu32 clientSequence)
{
    RHXu8 buffer[64] = {};
    CPacketStream stream(buffer, sizeof buffer);
    stream.WriteInt(kKind, 8);
    stream.WriteInt(22, 8);
    stream.WriteInt(status, 8);
    if (status == kAskAccepted)
        stream.WriteInt(serverId, 32);
    stream.WriteInt(clientSequence, 32);
    return Finish(stream, buffer);
}

Bytes ConnectAnswer(RHXu8 status, RHXu32 serverId, RHXu32 clientSequence, const Acceptance& acceptance)
{
    RHXu8 buffer[64] = {};
    CPacketStream stream(buffer, sizeof buffer);
    stream.WriteInt(kKind, 8);
    stream.WriteInt(24, 8);
    stream.WriteInt(status, 8);
    stream.WriteInt(serverId, 32);
    stream.WriteInt(clientSequence, 32);
    if (status == kAccepted)
    {
        stream.WriteInt(acceptance.connectionValue, 32);
        stream.WriteFlag(acceptance.flag);
        stream.WriteInt(acceptance.dayOfWeek, 32);
        stream.WriteInt(acceptance.hours, 32);
        stream.WriteInt(acceptance.minutes, 32);
        stream.WriteInt(acceptance.seconds, 32);
    }
    return Finish(stream, buffer);
}

Bytes Dropped(RHXu32 serverId, RHXu32 clientSequence)
{
    RHXu8 buffer[16] = {};
    CPacketStream stream(buffer, sizeof buffer);
    stream.WriteInt(kKind, 8);
    stream.WriteInt(25, 8);
    stream.WriteInt(serverId, 32);
    stream.WriteInt(clientSequence, 32);
    return Finish(stream, buffer);
}
} // namespace ConnectionlessWriter
