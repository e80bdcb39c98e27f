// The connection protocol header: sequence numbers, acknowledgement masks and the delivered or
// lost notices of every UDP packet a connection sends and receives.
#include "Network/ConnProtocol.h"

#include <cstring>

#include "Common/Stream.h"
#include "Network/PacketStream.h"

namespace
{
constexpr RHXu32 kSequenceMask = CConnProtocol::kSequenceModulus - 1;
constexpr RHXi32 kTypeBits = 2;
constexpr RHXi32 kAckCountBits = 3;

// The 9-bit value widened against a reference: the reference's upper bits, one turn further on
// when that falls below the reference.
RHXu32 Widen(RHXu32 low9, RHXu32 reference)
{
    RHXu32 value = low9 | (reference & ~kSequenceMask);
    if (value < reference)
        value += CConnProtocol::kSequenceModulus;
    return value;
}
} // namespace

CConnProtocol::CConnProtocol()
{
    std::memset(m_lastSeqRecvdAtSend, 0, sizeof(m_lastSeqRecvdAtSend));
}

RHXu32 CConnProtocol::AckByteCount() const
{
    const RHXu32 count = (m_lastSeqRecvd - m_lastRecvAckAck + 7) / 8;
    // ProcessRawPacket keeps the ack-ack within 32 of the last sequence received, so the count
    // fits; the clamp only guards a state read back from a damaged demo.
    return count > kMaxAckBytes ? kMaxAckBytes : count;
}

void CConnProtocol::WriteHeader(CPacketStream* stream, PacketType type)
{
    stream->WriteFlag(true);
    stream->WriteFlag((m_connectSequence & 1) != 0);
    stream->WriteInt(m_lastSendSeq & kSequenceMask, kSequenceBits);
    stream->WriteInt(m_lastSeqRecvd & kSequenceMask, kSequenceBits);
    stream->WriteInt(type, kTypeBits);
    const RHXu32 ackBytes = AckByteCount();
    stream->WriteInt(ackBytes, kAckCountBits);
    if (ackBytes != 0)
        stream->WriteInt(m_ackMask, static_cast<RHXi32>(ackBytes * 8));
}

void CConnProtocol::WriteDataHeader(CPacketStream* stream)
{
    ++m_lastSendSeq;
    WriteHeader(stream, DataPacket);
    m_lastSeqRecvdAtSend[m_lastSendSeq % kRingSize] = m_lastSeqRecvd;
}

void CConnProtocol::SendPingPacket()
{
    RHXu8 buffer[kControlPacketBytes];
    CPacketStream stream(buffer, kControlPacketBytes);
    WriteHeader(&stream, PingPacket);
    SendPacket(&stream);
}

void CConnProtocol::SendAckPacket()
{
    RHXu8 buffer[kControlPacketBytes];
    CPacketStream stream(buffer, kControlPacketBytes);
    WriteHeader(&stream, AckPacket);
    SendPacket(&stream);
}

void CConnProtocol::ProcessRawPacket(CPacketStream* stream)
{
    stream->ReadFlag(); // the connection flag: the caller routed the datagram by it
    const bool connectSequenceBit = stream->ReadFlag();
    const RHXu32 sequence9 = stream->ReadInt(kSequenceBits);
    const RHXu32 highestAck9 = stream->ReadInt(kSequenceBits);
    const RHXu32 type = stream->ReadInt(kTypeBits);
    const RHXu32 ackBytes = stream->ReadInt(kAckCountBits);

    if (connectSequenceBit != ((m_connectSequence & 1) != 0) || ackBytes > kMaxAckBytes || type == InvalidPacketType)
        return;
    const RHXu32 ackMask = ackBytes != 0 ? stream->ReadInt(static_cast<RHXi32>(ackBytes * 8)) : 0;
    // A datagram shorter than its header reads as zeros: it is not a packet of this connection.
    if (stream->GetError())
        return;

    const RHXu32 sequence = Widen(sequence9, m_lastSeqRecvd);
    if (sequence > m_lastSeqRecvd + kReceiveWindow)
        return;
    const RHXu32 highestAck = Widen(highestAck9, m_highestAckedSeq);
    if (highestAck > m_lastSendSeq)
        return;

    // The header is accepted: from here on the acknowledgement state always moves.
    m_ackMask <<= sequence - m_lastSeqRecvd;
    if (type == DataPacket)
        m_ackMask |= 1;

    for (RHXu32 i = m_highestAckedSeq + 1; i <= highestAck; ++i)
    {
        const RHXu32 back = highestAck - i;
        const bool delivered = back < 32 && ((ackMask >> back) & 1) != 0;
        HandleNotify(delivered);
        if (delivered)
        {
            m_lastRecvAckAck = m_lastSeqRecvdAtSend[i % kRingSize];
            if (!m_connectionEstablished)
            {
                m_connectionEstablished = true;
                ConnectionEstablished();
            }
        }
    }

    if (sequence - m_lastRecvAckAck > kAckAckReach)
        m_lastRecvAckAck = sequence - kAckAckReach;
    m_highestAckedSeq = highestAck;

    if (type == PingPacket)
        SendAckPacket();
    KeepAlive();
    if (sequence != m_lastSeqRecvd && type == DataPacket)
        HandlePacket(stream);
    m_lastSeqRecvd = sequence;
}

void CConnProtocol::WriteDemoState(CStream& stream)
{
    for (RHXu32 entry : m_lastSeqRecvdAtSend)
        stream.WriteUInt32(entry);
    stream.WriteUInt32(m_lastSeqRecvd);
    stream.WriteUInt32(m_highestAckedSeq);
    stream.WriteUInt32(m_lastSendSeq);
    stream.WriteUInt32(m_ackMask);
    stream.WriteUInt32(m_connectSequence);
    stream.WriteUInt32(m_lastRecvAckAck);
    stream.WriteUInt8(m_connectionEstablished ? 1 : 0);
}

bool CConnProtocol::ReadDemoState(CStream& stream)
{
    RHXu32 words[kRingSize + 6];
    for (RHXu32& word : words)
        if (!stream.ReadUInt32(word))
            return false;
    RHXu8 established = 0;
    if (!stream.ReadUInt8(established))
        return false;
    std::memcpy(m_lastSeqRecvdAtSend, words, sizeof(m_lastSeqRecvdAtSend));
    m_lastSeqRecvd = words[kRingSize];
    m_highestAckedSeq = words[kRingSize + 1];
    m_lastSendSeq = words[kRingSize + 2];
    m_ackMask = words[kRingSize + 3];
    m_connectSequence = words[kRingSize + 4];
    m_lastRecvAckAck = words[kRingSize + 5];
    m_connectionEstablished = established != 0;
    return true;
}
