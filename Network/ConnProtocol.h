// The connection protocol header: sequence numbers, acknowledgement masks and the delivered or
// lost notices of every UDP packet a connection sends and receives.
#pragma once

#include "Common/Types.h"

class CPacketStream;
class CStream;

// The first layer of every connection. It numbers the data packets, acknowledges the peer's data
// packets with a bit mask and turns the peer's acknowledgements into one HandleNotify call per
// data packet sent, in sending order. It never resends: what a lost packet carried is the
// business of the layers that wrote it. Ping and ack packets carry the header alone.
//
// Header, in stream order (least significant bit first): connection flag (1 bit, always 1),
// connect-sequence bit (1), send sequence mod 512 (9), highest received mod 512 (9), packet type
// (2), ack byte count n (3, at most 4), the low 8n bits of the ack mask.
//
// Main thread only.
class CConnProtocol
{
  public:
    enum PacketType : RHXu32
    {
        DataPacket = 0,
        PingPacket = 1,
        AckPacket = 2,
        InvalidPacketType = 3,
    };

    // The ring remembers, for each of the last 32 data packets sent, what we had received then.
    static constexpr RHXu32 kRingSize = 32;
    // Sequences travel in 9 bits and are widened by the receiver.
    static constexpr RHXu32 kSequenceBits = 9;
    static constexpr RHXu32 kSequenceModulus = 1u << kSequenceBits;
    // A data packet more than this far ahead of the last one received lies outside the window.
    static constexpr RHXu32 kReceiveWindow = 31;
    // The ack mask reaches back at most this many sequences (4 bytes of mask).
    static constexpr RHXu32 kMaxAckBytes = 4;
    static constexpr RHXu32 kAckAckReach = 32;
    // WriteDemoState: 32 ring words, six counters of 4 bytes and the established byte.
    static constexpr RHXu32 kDemoStateBytes = kRingSize * 4 + 6 * 4 + 1;
    // Ping and ack packets are built in a stack buffer of this size (25 header bits + 32 mask bits).
    static constexpr RHXi32 kControlPacketBytes = 16;

    // All counters 0.
    CConnProtocol();
    virtual ~CConnProtocol() = default;
    CConnProtocol(const CConnProtocol&) = delete;
    CConnProtocol& operator=(const CConnProtocol&) = delete;

    // The protocol state as demo bytes: the ring, last sequence received, highest acknowledged,
    // last send sequence, ack mask, connect sequence and last received ack-ack as 4 bytes each,
    // then the established flag as one byte (153 bytes).
    virtual void WriteDemoState(CStream& stream);
    // Reads what WriteDemoState wrote; a short read leaves the state as it was.
    virtual bool ReadDemoState(CStream& stream);
    // Reads and judges the header of a received connection packet. A header that names a foreign
    // connect sequence, a count over 4 bytes, type 3, a sequence outside the window or an ack of
    // a sequence never sent (or a datagram too short for its header) is dropped without any
    // notice or state change. Otherwise the acknowledgements become notices, a ping is answered
    // by one ack, KeepAlive runs, and a new data packet goes to HandlePacket with the stream
    // positioned after the header.
    virtual void ProcessRawPacket(CPacketStream* stream);
    virtual void SendPacket(CPacketStream* stream) = 0;
    virtual void KeepAlive() = 0;
    // After the first delivered notice of the connection.
    virtual void ConnectionEstablished() {}
    // One call per data packet sent, oldest first.
    virtual void HandleNotify(bool delivered) = 0;
    // The payload of a new data packet.
    virtual void HandlePacket(CPacketStream* stream) = 0;

    // The next send sequence, the header of a data packet, and the ring entry for it.
    void WriteDataHeader(CPacketStream* stream);
    // A header-only packet of type ping or ack, handed to SendPacket at once. The send sequence
    // does not move.
    void SendPingPacket();
    void SendAckPacket();

    RHXu32 GetLastSequenceReceived() const { return m_lastSeqRecvd; }
    RHXu32 GetHighestAcknowledged() const { return m_highestAckedSeq; }
    RHXu32 GetLastSendSequence() const { return m_lastSendSeq; }
    RHXu32 GetAckMask() const { return m_ackMask; }
    RHXu32 GetLastReceivedAckAck() const { return m_lastRecvAckAck; }
    RHXu32 GetConnectSequence() const { return m_connectSequence; }
    void SetConnectSequence(RHXu32 sequence) { m_connectSequence = sequence; }
    bool IsConnectionEstablished() const { return m_connectionEstablished; }

  protected:
    void WriteHeader(CPacketStream* stream, PacketType type);
    // Ack bytes the next header carries: enough to reach back to the last received ack-ack.
    RHXu32 AckByteCount() const;

    RHXu32 m_lastSeqRecvdAtSend[kRingSize];
    RHXu32 m_lastSeqRecvd = 0;
    RHXu32 m_highestAckedSeq = 0;
    RHXu32 m_lastSendSeq = 0;
    RHXu32 m_ackMask = 0;
    RHXu32 m_connectSequence = 0;
    RHXu32 m_lastRecvAckAck = 0;
    bool m_connectionEstablished = false;
};
