// Connections paired in memory: send pacing, rates and their renegotiation, the window,
// notices, simulated loss and delay, keep-alive pings and time-outs, the address table and the
// script methods.
#include <gtest/gtest.h>

#include <cstring>

#include "NetConnTestSupport.h"
#include "Network/NetworkEntry.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Library/EventQueue.h"
#include "Script/Objects/ObjectRegistry.h"

namespace NetConnTest
{
namespace
{
// A data packet of a peer, built by hand: header (sequence, highest received, no mask), then
// the current and maximum rate fields when given.
Bytes PeerDataPacket(RHXu32 sequence, RHXu32 highest, const RHXu32* current, const RHXu32* wanted)
{
    RHXu8 buffer[32] = {};
    CPacketStream stream(buffer, sizeof(buffer));
    stream.WriteFlag(true);
    stream.WriteFlag(false);
    stream.WriteInt(sequence, 9);
    stream.WriteInt(highest, 9);
    stream.WriteInt(CConnProtocol::DataPacket, 2);
    stream.WriteInt(0, 3);
    if (stream.WriteFlag(current != nullptr))
    {
        stream.WriteInt(current[0], 10);
        stream.WriteInt(current[1], 10);
    }
    if (stream.WriteFlag(wanted != nullptr))
    {
        stream.WriteInt(wanted[0], 10);
        stream.WriteInt(wanted[1], 10);
    }
    return Bytes(buffer, buffer + stream.GetBytePosition());
}

void Deliver(CNetConn* conn, Bytes bytes)
{
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()), 0);
    conn->ProcessRawPacket(&stream);
}

// Calls a script method on the connection ("getPing()") and gives its result.
std::string Call(CNetConn* conn, const std::string& call)
{
    return Con::evaluate(("$conn = " + std::string(conn->GetIdString()) + "; return $conn." + call + ";").c_str());
}

RHXi32 RateVariable(const char* name)
{
    return Con::getIntVariable((std::string("Config::CNetworkManager::") + name).c_str());
}
} // namespace

using ConnRates = ConnFixture;

TEST_F(ConnRates, defaultsPaceTheServerConnectionAtOnePacketPer32Ms)
{
    EXPECT_EQ(RateVariable("PacketRateToServer"), 32);
    EXPECT_EQ(RateVariable("PacketRateToClient"), 10);
    EXPECT_EQ(RateVariable("PacketSize"), 500);
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    CNetConn::SetServerConnection(a);
    EXPECT_EQ(CNetConn::GetServerSendInterval(), 32u);
    // What this side asks of the peer: one packet every 1024 / 10 ms of at most 500 bytes.
    EXPECT_EQ(a->GetMaxRate().updateDelay, 102u);
    EXPECT_EQ(a->GetMaxRate().packetSize, 500u);

    a->CheckPacketSend();
    ASSERT_EQ(a->sent.size(), 1u);
    // Header of sequence 1 (25 bits), then the two rate flags clear: nothing to announce.
    EXPECT_EQ(a->sent[0], (Bytes{0x05, 0x00, 0x00, 0x00}));
    for (int ms = 1; ms <= 320; ++ms)
    {
        AdvanceGameTimeMs(1);
        a->CheckPacketSend();
        b->CheckPacketSend();
    }
    EXPECT_EQ(a->sent.size(), 11u);
    EXPECT_EQ(b->GetLastSequenceReceived(), 11u);
}

TEST_F(ConnRates, aChangedMaximumRateTravelsInTheFirstPacket)
{
    Con::setIntVariable("Config::CNetworkManager::PacketRateToClient", 16);
    ProbeConn* a = MakeConn();
    a->forward = false;
    a->CheckPacketSend();
    ASSERT_EQ(a->sent.size(), 1u);
    // Bit 25 current flag 0, bit 26 maximum flag 1, bits 27-36 interval 64 (bit 33), bits 37-46
    // size 500 (bits 39, 41-45): 47 bits.
    EXPECT_EQ(a->sent[0], (Bytes{0x05, 0x00, 0x00, 0x04, 0x82, 0x3E}));
    AdvanceGameTimeMs(200);
    a->CheckPacketSend();
    EXPECT_FALSE(ParseRates(a->sent.at(1)).maxSent);
}

struct ClampCase
{
    const char* variable;
    const char* value;
    RHXi32 stored;
};

class ConnRateClamps : public ConnFixture, public testing::WithParamInterface<ClampCase>
{
};

TEST_P(ConnRateClamps, checkMaxRateWritesTheClampedValueBack)
{
    ProbeConn* conn = MakeConn();
    const std::string name = std::string("Config::CNetworkManager::") + GetParam().variable;
    Con::setVariable(name.c_str(), GetParam().value);
    Call(conn, "checkMaxRate()");
    EXPECT_EQ(RateVariable(GetParam().variable), GetParam().stored);
    EXPECT_EQ(CNetConn::GetServerSendInterval(), 1024u / static_cast<RHXu32>(RateVariable("PacketRateToServer")));
    EXPECT_EQ(conn->GetMaxRate().updateDelay, 1024u / static_cast<RHXu32>(RateVariable("PacketRateToClient")));
    EXPECT_EQ(conn->GetMaxRate().packetSize, static_cast<RHXu32>(RateVariable("PacketSize")));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConnRateClamps,
    testing::Values(ClampCase{"PacketRateToServer", "100", 32}, ClampCase{"PacketRateToServer", "2", 8},
                    ClampCase{"PacketRateToServer", "-3", 8}, ClampCase{"PacketRateToServer", "fast", 8},
                    ClampCase{"PacketRateToClient", "0", 1}, ClampCase{"PacketRateToClient", "40", 32},
                    ClampCase{"PacketRateToClient", "abc", 1}, ClampCase{"PacketSize", "1000", 700},
                    ClampCase{"PacketSize", "50", 200}, ClampCase{"PacketSize", "600", 600}));

TEST_F(ConnRates, thePeersWishIsBoundedByOurMaximumAndSentBack)
{
    ProbeConn* a = MakeConn();
    a->forward = false;
    // The peer's current rate 50/600 and its wish 50/600, against our maximum 102/500.
    const RHXu32 peer[2] = {50, 600};
    Deliver(a, PeerDataPacket(1, 0, peer, peer));
    EXPECT_EQ(a->GetCurrentRate().updateDelay, 102u);
    EXPECT_EQ(a->GetCurrentRate().packetSize, 500u);
    a->CheckPacketSend();
    RateFields fields = ParseRates(a->sent.at(0));
    EXPECT_TRUE(fields.currentSent);
    EXPECT_EQ(fields.currentInterval, 102u);
    EXPECT_EQ(fields.currentSize, 500u);
    AdvanceGameTimeMs(200);
    a->CheckPacketSend();
    EXPECT_FALSE(ParseRates(a->sent.at(1)).currentSent);

    // A slower, smaller wish is taken as it is.
    const RHXu32 slow[2] = {200, 300};
    Deliver(a, PeerDataPacket(2, 0, nullptr, slow));
    EXPECT_EQ(a->GetCurrentRate().updateDelay, 200u);
    EXPECT_EQ(a->GetCurrentRate().packetSize, 300u);
}

TEST_F(ConnRates, rateFieldsCutShortAreABadPacketAndChangeNoRate)
{
    ProbeConn* a = MakeConn();
    Bytes packet = PeerDataPacket(1, 0, nullptr, nullptr);
    packet.resize(4);
    packet[3] |= 0x02; // bit 25: the current-rate flag set, its 20 bits missing
    Deliver(a, packet);
    EXPECT_EQ(a->GetCurrentRate().updateDelay, 102u);
    EXPECT_EQ(a->GetCurrentRate().packetSize, 500u);
    EXPECT_EQ(a->reads, 0);
    ASSERT_EQ(a->errors.size(), 1u);
}

TEST_F(ConnRates, aLostRateChangeIsSentAgain)
{
    Con::setIntVariable("Config::CNetworkManager::PacketRateToClient", 16);
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    a->SetSimulatedNetParams(1.0f, 0); // packet 1, with the maximum rate, is lost
    a->CheckPacketSend();
    ASSERT_TRUE(a->sent.empty());
    EXPECT_TRUE(a->GetNotifyQueueHead()->maxRateChanged);
    a->SetSimulatedNetParams(0.0f, 0);
    AdvanceGameTimeMs(102);
    a->CheckPacketSend();
    EXPECT_FALSE(ParseRates(a->sent.at(0)).maxSent);
    EXPECT_EQ(b->GetLastSequenceReceived(), 2u);

    b->CheckPacketSend(); // acknowledges 2 only
    EXPECT_EQ(a->dropped, 1);
    EXPECT_EQ(a->delivered, 1);
    AdvanceGameTimeMs(102);
    a->CheckPacketSend();
    const RateFields again = ParseRates(a->sent.at(1));
    EXPECT_TRUE(again.maxSent);
    EXPECT_EQ(again.maxInterval, 64u);
    EXPECT_EQ(again.maxSize, 500u);
}

using ConnSending = ConnFixture;

TEST_F(ConnSending, aFullWindowStopsDataUntilTheFirstAcknowledgement)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    for (int i = 0; i < 40; ++i)
    {
        AdvanceGameTimeMs(1000);
        a->CheckPacketSend();
    }
    EXPECT_EQ(a->sent.size(), 30u);
    EXPECT_EQ(a->GetNotifyQueueLength(), 30u);
    // Pings are not held back by the window.
    a->SendPingPacket();
    EXPECT_EQ(a->sent.size(), 31u);

    b->CheckPacketSend();
    EXPECT_EQ(a->delivered, 30);
    EXPECT_EQ(a->GetNotifyQueueLength(), 0u);
    AdvanceGameTimeMs(1000);
    a->CheckPacketSend();
    EXPECT_EQ(a->sent.size(), 32u);
}

TEST_F(ConnSending, writersSeeTheRatesPacketSizeAndTheWholeRecordIsSent)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    a->payloadBytes = 600; // crosses the 500-byte packet size; the stream holds 1500
    a->CheckPacketSend();
    ASSERT_EQ(a->sent.size(), 1u);
    EXPECT_EQ(a->sent[0].size(), 604u); // 27 bits of header and flags + 4800 bits
    EXPECT_EQ(b->reads, 1);
    EXPECT_TRUE(b->errors.empty());
}

TEST_F(ConnSending, simulatedLossDropsEveryPacketAfterBuildingIt)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    Call(a, "setSimulatedNetParams(1, 0)");
    EXPECT_EQ(a->GetSimulatedLoss(), 1.0f);
    for (int i = 0; i < 5; ++i)
    {
        a->CheckPacketSend();
        AdvanceGameTimeMs(102);
    }
    EXPECT_EQ(a->sent.size(), 0u);
    EXPECT_EQ(a->GetLastSendSequence(), 5u);
    EXPECT_EQ(b->GetLastSequenceReceived(), 0u);

    Call(a, "setSimulatedNetParams(0, 0)");
    a->CheckPacketSend();
    b->CheckPacketSend();
    EXPECT_EQ(a->dropped, 5);
    EXPECT_EQ(a->delivered, 1);
}

TEST_F(ConnSending, simulatedDelayHoldsThePacketInTheScheduler)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    a->SetSimulatedNetParams(0.0f, 100);
    a->CheckPacketSend();
    EXPECT_EQ(GetQueuedEventCount(), 1u);
    AdvanceEventClockBy(99);
    EXPECT_EQ(b->GetLastSequenceReceived(), 0u);
    AdvanceEventClockBy(1);
    EXPECT_EQ(b->GetLastSequenceReceived(), 1u);

    // A connection deleted with a delayed packet queued takes the event with it.
    AdvanceGameTimeMs(200);
    a->CheckPacketSend();
    EXPECT_EQ(GetQueuedEventCount(), 1u);
    a->DeleteObject();
    EXPECT_EQ(GetQueuedEventCount(), 0u);
}

TEST_F(ConnSending, setSimulatedNetParamsRefusesTextsThatAreNoNumbers)
{
    ProbeConn* a = MakeConn();
    a->SetSimulatedNetParams(0.25f, 40);
    Call(a, "setSimulatedNetParams(\"lots\", 0)");
    EXPECT_EQ(a->GetSimulatedLoss(), 0.25f);
    EXPECT_EQ(a->GetSimulatedDelay(), 40u);
    Call(a, "setSimulatedNetParams(7, -5)");
    EXPECT_EQ(a->GetSimulatedLoss(), 1.0f);
    EXPECT_EQ(a->GetSimulatedDelay(), 0u);
}

TEST_F(ConnSending, aPartnerThatIsGoneDropsThePacket)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    b->DeleteObject();
    a->CheckPacketSend();
    EXPECT_EQ(a->sent.size(), 1u);
    EXPECT_EQ(a->GetNotifyQueueLength(), 1u);
}

using ConnNotices = ConnFixture;

TEST_F(ConnNotices, roundTripTimeIsARunningAverage)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    a->CheckPacketSend();
    AdvanceGameTimeMs(120);
    b->CheckPacketSend();
    EXPECT_FLOAT_EQ(a->GetRoundTripTime(), 60.0f); // (0 + 120) / 2
    AdvanceGameTimeMs(1000);
    a->CheckPacketSend();
    AdvanceGameTimeMs(20);
    b->CheckPacketSend();
    EXPECT_FLOAT_EQ(a->GetRoundTripTime(), 40.0f); // (60 + 20) / 2
    EXPECT_EQ(Call(a, "getPing()"), "40");
}

TEST_F(ConnNotices, removalReportsEveryOutstandingNoticeLost)
{
    ProbeConn* a = MakeConn();
    a->forward = false;
    for (int i = 0; i < 3; ++i)
    {
        a->CheckPacketSend();
        AdvanceGameTimeMs(200);
    }
    CNetConn::SetServerConnection(a);
    a->Unregister();
    EXPECT_EQ(a->dropped, 3);
    EXPECT_EQ(CNetConn::GetServerConnection(), nullptr);
    EXPECT_EQ(CNetConn::GetConnectionList(), nullptr);
    delete a;
}

TEST_F(ConnNotices, anEmptyQueueAssertsInDebugAndIsIgnoredOtherwise)
{
    ProbeConn* a = MakeConn();
    EXPECT_DEBUG_DEATH(a->HandleNotify(true), "never sent");
#ifdef NDEBUG
    EXPECT_EQ(a->delivered, 0);
#endif
}

TEST_F(ConnNotices, aReadersErrorTextReachesConnectionError)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    b->errorOnRead = "bad event";
    a->CheckPacketSend();
    ASSERT_EQ(b->errors.size(), 1u);
    EXPECT_EQ(b->errors[0], "bad event 1");
    // The next good packet starts from an empty text.
    b->errorOnRead.clear();
    AdvanceGameTimeMs(200);
    a->CheckPacketSend();
    EXPECT_EQ(b->errors.size(), 1u);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
}

using ConnKeepAlive = ConnFixture;

TEST_F(ConnKeepAlive, aSilentPeerIsPingedEverySixSecondsAndGivenUpAfterTheEighth)
{
    ProbeConn* a = MakeConn();
    a->forward = false;
    a->SetNetworkConnection(true);
    const RHXu32 start = GetGameTimeMs();
    a->KeepAlive();
    std::vector<RHXu32> pings;
    RHXu32 timedOutAt = 0;
    for (RHXu32 t = 100; t <= 70000 && !timedOutAt; t += 100)
    {
        AdvanceGameTimeMs(100);
        const size_t before = a->sent.size();
        if (a->CheckTimeout(GetGameTimeMs()))
            timedOutAt = t;
        if (a->sent.size() > before)
            pings.push_back(GetGameTimeMs() - start);
    }
    EXPECT_EQ(pings, (std::vector<RHXu32>{6100, 12200, 18300, 24400, 30500, 36600, 42700, 48800}));
    EXPECT_EQ(timedOutAt, 54900u);
    for (const Bytes& ping : a->sent)
        EXPECT_EQ(ParseRates(ping).type, static_cast<RHXu32>(CConnProtocol::PingPacket));
}

TEST_F(ConnKeepAlive, anAnswerResetsTheCountAndOnlyNetworkConnectionsArePinged)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    AdvanceGameTimeMs(7000);
    EXPECT_FALSE(a->CheckTimeout(GetGameTimeMs()));
    EXPECT_TRUE(a->sent.empty());

    a->SetNetworkConnection(true);
    EXPECT_FALSE(a->CheckTimeout(GetGameTimeMs()));
    // The ping reached b, whose ack came straight back and reset the count.
    EXPECT_EQ(a->sent.size(), 1u);
    EXPECT_EQ(b->sent.size(), 1u);
    EXPECT_EQ(a->GetPingSendCount(), 0u);
}

TEST_F(ConnKeepAlive, theTimeStepDeletesATimedOutServerConnectionAndGoesBackToLogin)
{
    static int handlerCalls;
    handlerCalls = 0;
    Con::evaluate("function DisConnectBackToLogin() { $backToLogin = $backToLogin + 1; }");
    SetServerTimeoutHandler([] { ++handlerCalls; });
    ProbeConn* a = MakeConn();
    a->forward = false;
    a->SetNetworkConnection(true);
    a->KeepAlive();
    CNetConn::SetServerConnection(a);
    ProbeConn::sPings = 0;
    for (int step = 0; step < 200 && CNetConn::GetServerConnection(); ++step)
    {
        AdvanceGameTimeMs(500);
        NetTimeStep();
        NetTimeStep(); // a second call in the same 1500 ms does nothing
    }
    SetServerTimeoutHandler(nullptr);
    EXPECT_EQ(CNetConn::GetServerConnection(), nullptr);
    EXPECT_EQ(ProbeConn::sPings, 8);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(Con::getIntVariable("backToLogin"), 1);
}

using ConnAddresses = ConnFixture;

NetAddress Address(RHXu8 a, RHXu8 b, RHXu8 c, RHXu8 d, RHXu16 port)
{
    NetAddress address{};
    address.type = kNetAddressIp;
    address.netNum[0] = a;
    address.netNum[1] = b;
    address.netNum[2] = c;
    address.netNum[3] = d;
    address.port = port;
    return address;
}

TEST_F(ConnAddresses, connectionsAreFoundByAddressWithinTheirBucket)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    // Keys 1 and 4096 (the address bytes as a little-endian word) share bucket 1.
    const NetAddress first = Address(1, 0, 0, 0, 3180);
    const NetAddress second = Address(0, 16, 0, 0, 3180);
    a->SetNetAddress(first);
    b->SetNetAddress(second);
    EXPECT_EQ(CNetConn::FindByAddress(first), a);
    EXPECT_EQ(CNetConn::FindByAddress(second), b);
    EXPECT_EQ(CNetConn::FindByAddress(Address(1, 0, 0, 0, 3181)), nullptr);

    a->SetNetAddress(Address(10, 0, 0, 5, 3180));
    EXPECT_EQ(CNetConn::FindByAddress(first), nullptr);
    EXPECT_EQ(CNetConn::FindByAddress(second), b);
    EXPECT_EQ(CNetConn::FindByAddress(Address(10, 0, 0, 5, 3180)), a);
    EXPECT_EQ(Call(a, "getAddress()"), "10.0.0.5:3180");

    b->DeleteObject();
    EXPECT_EQ(CNetConn::FindByAddress(second), nullptr);
    EXPECT_EQ(CNetConn::FindByAddress(Address(10, 0, 0, 5, 3180)), a);
}

TEST_F(ConnAddresses, scriptMethodsOfAConnection)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    Pair(a, b);
    EXPECT_EQ(Call(a, "getAddress()"), "local");
    EXPECT_EQ(Call(a, "getPacketLoss()"), "0");
    Call(a, "TransmitPaths()");
    EXPECT_TRUE(a->ArePathsTransmitted());
    Call(a, "clearPaths()");
    EXPECT_FALSE(a->ArePathsTransmitted());
    // A connection made by class name from script: no ghosting, no events.
    Con::evaluate("new CNetConn(ScriptConn);");
    auto* made = dynamic_cast<CNetConn*>(LookupObject("ScriptConn"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsGhostFrom());
    EXPECT_FALSE(made->IsGhostTo());
    EXPECT_FALSE(made->AreEventsAllowed());
    made->DeleteObject();
}

TEST_F(ConnAddresses, theConnectionListHoldsRegisteredConnectionsNewestFirst)
{
    ProbeConn* a = MakeConn();
    ProbeConn* b = MakeConn();
    EXPECT_EQ(CNetConn::GetConnectionList(), b);
    EXPECT_EQ(b->GetNextConnection(), a);
    b->DeleteObject();
    EXPECT_EQ(CNetConn::GetConnectionList(), a);
    EXPECT_EQ(a->GetNextConnection(), nullptr);
}
} // namespace NetConnTest
