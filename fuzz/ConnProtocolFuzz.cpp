// Fuzz target: datagrams judged by a connection's protocol header. The first byte says how many
// data packets the connection has sent (low 5 bits) and its connect-sequence bit (bit 5); the
// rest is a list of datagrams, each a length byte (bit 7: send a data packet after it) and that
// many bytes. After every datagram the counters must keep their promises: nothing acknowledged
// that was never sent, one queued notice per unacknowledged packet, an ack mask that fits.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/Clock.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Its packets go nowhere; only their count is kept.
class FuzzConn : public CNetConn
{
  public:
    void SendPacket(CPacketStream*) override { ++sent; }
    int sent = 0;
};

void SendOne(FuzzConn& conn)
{
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    conn.CheckPacketSend();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzConn conn;
    conn.SetConnectSequence((data[0] >> 5) & 1);
    for (int i = 0; i < (data[0] & 0x1F); ++i)
        SendOne(conn);

    std::size_t at = 1;
    while (at < size)
    {
        const RHXu8 control = data[at++];
        const std::size_t length = control & 0x7F;
        const std::size_t take = length < size - at ? length : size - at;
        // An exact copy, so that any read past the datagram is caught by the sanitizer.
        std::vector<RHXu8> datagram(data + at, data + at + take);
        at += take;
        conn.ProcessRawPacket(SetReceivePacketStream(datagram.data(), static_cast<RHXi32>(datagram.size())));
        if (control & 0x80)
            SendOne(conn);

        Check(conn.GetHighestAcknowledged() <= conn.GetLastSendSequence());
        Check(conn.GetLastSendSequence() - conn.GetHighestAcknowledged() == conn.GetNotifyQueueLength());
        Check(conn.GetLastSequenceReceived() - conn.GetLastReceivedAckAck() <= CConnProtocol::kAckAckReach);
    }
    return 0;
}
