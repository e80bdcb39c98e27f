// MapConnProtocol: the map server's side of the connection packet header.
#pragma once

#include <vector>

#include "Common/Types.h"

class CPacketStream;

// The header every connection packet starts with (least significant bit first): connection flag
// 1, the connect sequence's lowest bit, send sequence mod 512 (9), highest received mod 512 (9),
// type (2: 0 data, 1 ping, 2 ack), ack byte count n (3, at most 4), then 8n bits of ack mask. Data
// packets are numbered from 1; the peer's acknowledgements become one notice per sent data packet,
// delivered or lost, oldest first. The server's own copy, written from the header's definition.
class MapConnProtocol
{
  public:
    enum PacketType : RHXu32
    {
        kData = 0,
        kPing = 1,
        kAck = 2,
    };
    static constexpr RHXu32 kWindow = 32;

    explicit MapConnProtocol(RHXu32 connectSequence = 0) : m_connectSequence(connectSequence) {}

    // A data header increases the send sequence first and remembers what was received then.
    void WriteHeader(CPacketStream& stream, PacketType type);

    struct Received
    {
        bool accepted = false;
        RHXu32 type = 0;
        // The payload of a data packet not seen before follows the header.
        bool newData = false;
        // One entry per data packet of ours the header settles, oldest first.
        std::vector<bool> notices;
    };
    // Reads and judges a header; a refused one changes nothing.
    Received ReadHeader(CPacketStream& stream);

    RHXu32 LastSendSequence() const { return m_lastSendSequence; }
    RHXu32 LastReceived() const { return m_lastReceived; }
    RHXu32 HighestAcknowledged() const { return m_highestAcknowledged; }
    // Data packets sent and not yet settled.
    RHXu32 Outstanding() const { return m_lastSendSequence - m_highestAcknowledged; }

  private:
    RHXu32 m_connectSequence = 0;
    RHXu32 m_ring[kWindow] = {};
    RHXu32 m_lastReceived = 0;
    RHXu32 m_highestAcknowledged = 0;
    RHXu32 m_lastSendSequence = 0;
    RHXu32 m_ackMask = 0;
    RHXu32 m_lastReceivedAckAck = 0;
};
