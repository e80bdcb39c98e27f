// MapConnProtocol: sequences, acknowledgement masks and notices of the map server's connections.
#include "MapConnProtocol.h"

#include "Network/PacketStream.h"

void MapConnProtocol::WriteHeader(CPacketStream& stream, PacketType type)
{
    if (type == kData)
        ++m_lastSendSequence;
    RHXu32 ackBytes = (m_lastReceived - m_lastReceivedAckAck + 7) / 8;
    if (ackBytes > 4)
        ackBytes = 4;
    stream.WriteFlag(true);
    stream.WriteInt(m_connectSequence & 1, 1);
    stream.WriteInt(m_lastSendSequence & 511, 9);
    stream.WriteInt(m_lastReceived & 511, 9);
    stream.WriteInt(type, 2);
    stream.WriteInt(ackBytes, 3);
    if (ackBytes)
        stream.WriteInt(ackBytes == 4 ? m_ackMask : m_ackMask & ((1u << (8 * ackBytes)) - 1), 8 * ackBytes);
    if (type == kData)
        m_ring[m_lastSendSequence % kWindow] = m_lastReceived;
}

MapConnProtocol::Received MapConnProtocol::ReadHeader(CPacketStream& stream)
{
    Received result;
    stream.ReadFlag();
    const RHXu32 connectBit = stream.ReadInt(1);
    RHXu32 sequence = stream.ReadInt(9);
    RHXu32 ack = stream.ReadInt(9);
    const RHXu32 type = stream.ReadInt(2);
    const RHXu32 ackBytes = stream.ReadInt(3);
    if (connectBit != (m_connectSequence & 1) || ackBytes > 4 || type == 3)
        return result;
    const RHXu32 mask = ackBytes ? stream.ReadInt(8 * ackBytes) : 0;
    if (stream.GetError())
        return result;

    sequence |= m_lastReceived & ~511u;
    if (sequence < m_lastReceived)
        sequence += 512;
    if (sequence > m_lastReceived + (kWindow - 1))
        return result;
    ack |= m_highestAcknowledged & ~511u;
    if (ack < m_highestAcknowledged)
        ack += 512;
    if (ack > m_lastSendSequence)
        return result;

    const RHXu32 shift = sequence - m_lastReceived;
    m_ackMask = shift >= 32 ? 0 : m_ackMask << shift;
    if (type == kData)
        m_ackMask |= 1;
    for (RHXu32 i = m_highestAcknowledged + 1; i <= ack; ++i)
    {
        const RHXu32 back = ack - i;
        const bool delivered = back < 32 && ((mask >> back) & 1) != 0;
        result.notices.push_back(delivered);
        if (delivered)
            m_lastReceivedAckAck = m_ring[i % kWindow];
    }
    if (sequence - m_lastReceivedAckAck > kWindow)
        m_lastReceivedAckAck = sequence - kWindow;
    m_highestAcknowledged = ack;
    result.accepted = true;
    result.type = type;
    result.newData = sequence != m_lastReceived && type == kData;
    m_lastReceived = sequence;
    return result;
}
