// Connection protocol header: golden header bytes, the receiver's judgement of sequences and
// acknowledgements, and the demo state.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Common/MemoryStream.h"
#include "Network/ConnProtocol.h"
#include "Network/PacketStream.h"

namespace
{
using Bytes = std::vector<RHXu8>;

// A protocol whose connection steps record what the header layer asks of them.
class RecordingProtocol : public CConnProtocol
{
  public:
    void SendPacket(CPacketStream* stream) override
    {
        sent.emplace_back(stream->GetBuffer(), stream->GetBuffer() + stream->GetBytePosition());
    }
    void KeepAlive() override { ++keepAlives; }
    void ConnectionEstablished() override { ++established; }
    void HandleNotify(bool delivered) override { notices.push_back(delivered); }
    void HandlePacket(CPacketStream* stream) override
    {
        ++payloads;
        payloadBitPosition = stream->GetBitPosition();
    }

    // Counters set directly, for states that would take hundreds of packets to reach.
    void SetCounters(RHXu32 lastReceived, RHXu32 highestAcked, RHXu32 lastSend, RHXu32 mask, RHXu32 ackAck)
    {
        m_lastSeqRecvd = lastReceived;
        m_highestAckedSeq = highestAcked;
        m_lastSendSeq = lastSend;
        m_ackMask = mask;
        m_lastRecvAckAck = ackAck;
    }
    RHXu32 RingEntry(RHXu32 sequence) const { return m_lastSeqRecvdAtSend[sequence % kRingSize]; }

    // Writes a data header as CheckPacketSend would, without sending it.
    Bytes DataHeader()
    {
        RHXu8 buffer[16] = {};
        CPacketStream stream(buffer, sizeof(buffer));
        WriteDataHeader(&stream);
        return Bytes(buffer, buffer + stream.GetBytePosition());
    }

    void Receive(const Bytes& bytes)
    {
        Bytes copy = bytes;
        CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()), 0);
        ProcessRawPacket(&stream);
    }

    std::vector<Bytes> sent;
    std::vector<bool> notices;
    int keepAlives = 0;
    int established = 0;
    int payloads = 0;
    RHXi32 payloadBitPosition = -1;
};

// A header as a peer would send it, field by field.
Bytes PeerHeader(bool connectBit, RHXu32 sequence, RHXu32 highestReceived, RHXu32 type, RHXu32 ackBytes,
                 RHXu32 mask = 0, bool payloadByte = false)
{
    RHXu8 buffer[16] = {};
    CPacketStream stream(buffer, sizeof(buffer));
    stream.WriteFlag(true);
    stream.WriteFlag(connectBit);
    stream.WriteInt(sequence & 511, 9);
    stream.WriteInt(highestReceived & 511, 9);
    stream.WriteInt(type, 2);
    stream.WriteInt(ackBytes, 3);
    if (ackBytes != 0 && ackBytes <= 4)
        stream.WriteInt(mask, static_cast<RHXi32>(ackBytes * 8));
    if (payloadByte)
        stream.WriteInt(0xA5, 8);
    return Bytes(buffer, buffer + stream.GetBytePosition());
}

struct ParsedHeader
{
    bool connectBit;
    RHXu32 sequence, highest, type, ackBytes, mask;
};

ParsedHeader Parse(Bytes bytes)
{
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    ParsedHeader h{};
    EXPECT_TRUE(stream.ReadFlag());
    h.connectBit = stream.ReadFlag();
    h.sequence = stream.ReadInt(9);
    h.highest = stream.ReadInt(9);
    h.type = stream.ReadInt(2);
    h.ackBytes = stream.ReadInt(3);
    h.mask = h.ackBytes ? stream.ReadInt(static_cast<RHXi32>(h.ackBytes * 8)) : 0;
    return h;
}

TEST(ConnProtocolHeader, firstDataPacketCarriesSequenceOneAndNoMask)
{
    // Bits: flag 1, connect bit 0, sequence 1 in bits 2-10, highest 0 in 11-19, type 0 in 20-21,
    // count 0 in 22-24: 25 bits, four bytes.
    RecordingProtocol protocol;
    EXPECT_EQ(protocol.DataHeader(), (Bytes{0x05, 0x00, 0x00, 0x00}));
    EXPECT_EQ(protocol.GetLastSendSequence(), 1u);
}

TEST(ConnProtocolHeader, pingCarriesTheConnectBitAndDoesNotMoveTheSequence)
{
    // After one data packet with connect sequence 1: bit 0 flag, bit 1 connect bit, bit 2 the
    // sequence 1, type 1 at bit 20 (byte 2, bit 4).
    RecordingProtocol protocol;
    protocol.SetConnectSequence(1);
    protocol.DataHeader();
    protocol.SendPingPacket();
    ASSERT_EQ(protocol.sent.size(), 1u);
    EXPECT_EQ(protocol.sent[0], (Bytes{0x07, 0x00, 0x10, 0x00}));
    EXPECT_EQ(protocol.GetLastSendSequence(), 1u);
}

TEST(ConnProtocolHeader, ackWithTwoMaskBytes)
{
    // The peer's data packets 1, 2, 3, 5, 8 and 12 arrive, then its ping. Mask bit k = packet
    // 12 - k: bits 0, 4, 7, 9, 10, 11 = 0x0E91. Count (12 - 0 + 7) / 8 = 2.
    // Bits: flag b0; sequence 0; highest 12 = b13, b14; type 2 = b21; count 2 = b23; mask from
    // b25: bit 0 -> b25, bit 4 -> b29, bit 7 -> b32, bit 9 -> b34, bit 10 -> b35, bit 11 -> b36.
    RecordingProtocol protocol;
    for (RHXu32 s : {1u, 2u, 3u, 5u, 8u, 12u})
        protocol.Receive(PeerHeader(false, s, 0, CConnProtocol::DataPacket, 0));
    EXPECT_EQ(protocol.GetAckMask(), 0x0E91u);
    protocol.Receive(PeerHeader(false, 12, 0, CConnProtocol::PingPacket, 0));
    ASSERT_EQ(protocol.sent.size(), 1u);
    EXPECT_EQ(protocol.sent[0], (Bytes{0x01, 0x60, 0xA0, 0x22, 0x1D, 0x00}));
}

TEST(ConnProtocolHeader, sendSequenceWrapsAfter511)
{
    RecordingProtocol protocol;
    protocol.SetCounters(0, 509, 509, 0, 0);
    std::vector<RHXu32> fields;
    for (int i = 0; i < 4; ++i)
        fields.push_back(Parse(protocol.DataHeader()).sequence);
    EXPECT_EQ(fields, (std::vector<RHXu32>{510, 511, 0, 1}));
    EXPECT_EQ(protocol.GetLastSendSequence(), 513u);
}

TEST(ConnProtocolReceive, sequencesAreWidenedAcrossTheWrap)
{
    RecordingProtocol protocol;
    protocol.SetCounters(509, 0, 0, 1, 509);
    std::vector<RHXu32> widened;
    for (RHXu32 field : {510u, 511u, 0u, 1u})
    {
        protocol.Receive(PeerHeader(false, field, 0, CConnProtocol::DataPacket, 0));
        widened.push_back(protocol.GetLastSequenceReceived());
    }
    EXPECT_EQ(widened, (std::vector<RHXu32>{510, 511, 512, 513}));
    EXPECT_EQ(protocol.payloads, 4);
    EXPECT_EQ(protocol.GetAckMask() & 0xF, 0xFu);
}

TEST(ConnProtocolReceive, theWindowIsThirtyOnePacketsAhead)
{
    RecordingProtocol protocol;
    protocol.Receive(PeerHeader(false, 1, 0, CConnProtocol::DataPacket, 0));
    ASSERT_EQ(protocol.GetAckMask(), 1u);

    protocol.Receive(PeerHeader(false, 41, 0, CConnProtocol::DataPacket, 0));
    EXPECT_EQ(protocol.GetLastSequenceReceived(), 1u);
    EXPECT_EQ(protocol.GetAckMask(), 1u);
    EXPECT_EQ(protocol.keepAlives, 1);

    protocol.Receive(PeerHeader(false, 32, 0, CConnProtocol::DataPacket, 0));
    EXPECT_EQ(protocol.GetLastSequenceReceived(), 32u);
    EXPECT_EQ(protocol.GetAckMask(), 0x80000001u);
    EXPECT_EQ(protocol.payloads, 2);
    EXPECT_EQ(protocol.keepAlives, 2);
}

TEST(ConnProtocolReceive, acksGiveOneNoticePerPacketInSendingOrder)
{
    RecordingProtocol protocol;
    for (int i = 0; i < 3; ++i)
        protocol.DataHeader();
    // Mask bits 2, 1, 0 for packets 1, 2, 3: 1, 0, 1.
    protocol.Receive(PeerHeader(false, 0, 3, CConnProtocol::AckPacket, 1, 0b101));
    EXPECT_EQ(protocol.notices, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(protocol.GetHighestAcknowledged(), 3u);
    EXPECT_TRUE(protocol.IsConnectionEstablished());
    EXPECT_EQ(protocol.established, 1);
    EXPECT_EQ(protocol.payloads, 0);
}

TEST(ConnProtocolReceive, theAckAckFollowsWhatTheDeliveredPacketAcknowledged)
{
    RecordingProtocol protocol;
    for (RHXu32 s = 1; s <= 5; ++s)
        protocol.Receive(PeerHeader(false, s, 0, CConnProtocol::DataPacket, 0));
    protocol.DataHeader(); // our packet 1, sent when we had received 5
    EXPECT_EQ(protocol.RingEntry(1), 5u);
    protocol.Receive(PeerHeader(false, 5, 1, CConnProtocol::AckPacket, 1, 1));
    EXPECT_EQ(protocol.GetLastReceivedAckAck(), 5u);
    // Nothing newer than 5 is unknown to the peer: the next header carries no mask.
    EXPECT_EQ(Parse(protocol.DataHeader()).ackBytes, 0u);
}

TEST(ConnProtocolReceive, aPingIsAnsweredByExactlyOneAck)
{
    RecordingProtocol protocol;
    for (int i = 0; i < 5; ++i)
        protocol.DataHeader();
    protocol.Receive(PeerHeader(false, 0, 0, CConnProtocol::PingPacket, 0));
    ASSERT_EQ(protocol.sent.size(), 1u);
    const ParsedHeader ack = Parse(protocol.sent[0]);
    EXPECT_EQ(ack.type, static_cast<RHXu32>(CConnProtocol::AckPacket));
    EXPECT_EQ(ack.sequence, 5u);
    EXPECT_EQ(protocol.payloads, 0);
    EXPECT_EQ(protocol.keepAlives, 1);
}

TEST(ConnProtocolReceive, aDuplicateRefreshesTheKeepAliveButIsNotReadAgain)
{
    RecordingProtocol protocol;
    protocol.Receive(PeerHeader(false, 1, 0, CConnProtocol::DataPacket, 0, 0, true));
    protocol.Receive(PeerHeader(false, 1, 0, CConnProtocol::DataPacket, 0, 0, true));
    EXPECT_EQ(protocol.payloads, 1);
    EXPECT_EQ(protocol.keepAlives, 2);
    // The payload starts right after the 25 header bits.
    EXPECT_EQ(protocol.payloadBitPosition, 25);
}

// Headers that must be dropped without a notice, a keep-alive or a change of state.
struct DroppedCase
{
    const char* what;
    Bytes datagram;
};

class ConnProtocolDropped : public testing::TestWithParam<DroppedCase>
{
};

TEST_P(ConnProtocolDropped, changesNothing)
{
    RecordingProtocol protocol;
    protocol.Receive(PeerHeader(false, 1, 0, CConnProtocol::DataPacket, 0));
    protocol.DataHeader();
    protocol.DataHeader();
    const RHXu32 received = protocol.GetLastSequenceReceived();
    const RHXu32 mask = protocol.GetAckMask();
    const int keepAlives = protocol.keepAlives;

    protocol.Receive(GetParam().datagram);
    EXPECT_EQ(protocol.GetLastSequenceReceived(), received);
    EXPECT_EQ(protocol.GetAckMask(), mask);
    EXPECT_EQ(protocol.GetHighestAcknowledged(), 0u);
    EXPECT_EQ(protocol.keepAlives, keepAlives);
    EXPECT_TRUE(protocol.notices.empty());
    EXPECT_TRUE(protocol.sent.empty());
    EXPECT_EQ(protocol.payloads, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, ConnProtocolDropped,
    testing::Values(DroppedCase{"foreignConnectBit", PeerHeader(true, 2, 2, CConnProtocol::DataPacket, 0)},
                    DroppedCase{"ackCountOverFour", PeerHeader(false, 2, 2, CConnProtocol::DataPacket, 5)},
                    DroppedCase{"typeThree", PeerHeader(false, 2, 2, CConnProtocol::InvalidPacketType, 0)},
                    DroppedCase{"fortyAhead", PeerHeader(false, 41, 2, CConnProtocol::DataPacket, 0)},
                    DroppedCase{"ackAboveLastSent", PeerHeader(false, 2, 3, CConnProtocol::AckPacket, 1, 7)},
                    DroppedCase{"zeroLength", Bytes{}}, DroppedCase{"cutShortMask", Bytes{0x01, 0x00, 0x80, 0x00}}),
    [](const testing::TestParamInfo<DroppedCase>& info) { return std::string(info.param.what); });

TEST(ConnProtocolDemoState, isOneHundredFiftyThreeBytesInFieldOrder)
{
    RecordingProtocol protocol;
    protocol.SetConnectSequence(0x11223344);
    protocol.SetCounters(7, 2, 3, 0x0F, 4);
    protocol.DataHeader(); // ring entry 4 = 7; last send 4
    // Acknowledges 3 and 4; the ack-ack becomes what we had received when we sent 4.
    protocol.Receive(PeerHeader(false, 7, 4, CConnProtocol::AckPacket, 1, 0b11));

    RHXu8 bytes[200] = {};
    CMemoryStream out(sizeof(bytes), bytes, false, true);
    protocol.WriteDemoState(out);
    EXPECT_EQ(out.GetPosition(), 153u);
    auto word = [&](std::size_t offset)
    {
        RHXu32 v;
        std::memcpy(&v, bytes + offset, 4);
        return v;
    };
    EXPECT_EQ(word(4 * 4), 7u);        // ring entry of sequence 4
    EXPECT_EQ(word(128), 7u);          // last sequence received
    EXPECT_EQ(word(132), 4u);          // highest acknowledged
    EXPECT_EQ(word(136), 4u);          // last send sequence
    EXPECT_EQ(word(140), 0x0Fu);       // ack mask
    EXPECT_EQ(word(144), 0x11223344u); // connect sequence
    EXPECT_EQ(word(148), 7u);          // last received ack-ack
    EXPECT_EQ(bytes[152], 1);          // established

    RecordingProtocol copy;
    CMemoryStream in(153, bytes, true, false);
    ASSERT_TRUE(copy.ReadDemoState(in));
    EXPECT_EQ(copy.GetLastSequenceReceived(), 7u);
    EXPECT_EQ(copy.GetLastSendSequence(), 4u);
    EXPECT_EQ(copy.GetConnectSequence(), 0x11223344u);
    EXPECT_TRUE(copy.IsConnectionEstablished());

    RecordingProtocol shortRead;
    CMemoryStream cut(100, bytes, true, false);
    EXPECT_FALSE(shortRead.ReadDemoState(cut));
    EXPECT_EQ(shortRead.GetConnectSequence(), 0u);
}
} // namespace
