// Shared fixtures of the connection tests: a started console with the root sets, and a
// connection that records what its layers above would see.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace NetConnTest
{
using Bytes = std::vector<RHXu8>;

// A connection whose payload and notice steps record what they see. Its packets still go where
// a connection's go (the paired partner or the socket) unless forwarding is switched off.
class ProbeConn : public CNetConn
{
  public:
    void SendPacket(CPacketStream* stream) override;
    void WritePacket(CPacketStream* stream, CPacketNotify* notice) override;
    void ReadPacket(CPacketStream* stream) override;
    void PacketReceived(CPacketNotify* notice) override;
    void PacketDropped(CPacketNotify* notice) override;
    void ConnectionError(const char* text) override;

    std::vector<Bytes> sent;
    bool forward = true;
    RHXi32 payloadBytes = 0; // written by WritePacket after the rate fields
    std::string errorOnRead; // declared bad by ReadPacket when not empty
    int reads = 0;
    int delivered = 0;
    int dropped = 0;
    std::vector<std::string> errors;
    // Pings sent by any probe (the count outlives a deleted probe).
    static int sPings;
};

// The rate fields of a data packet after its header.
struct RateFields
{
    bool currentSent = false;
    RHXu32 currentInterval = 0, currentSize = 0;
    bool maxSent = false;
    RHXu32 maxInterval = 0, maxSize = 0;
    RHXu32 type = 0;
};
RateFields ParseRates(Bytes bytes);

// The console started with the built-in types, the root sets made, the rate variables at their
// defaults and the game clock moved on by two seconds; everything undone afterwards.
class ConnFixture : public testing::Test
{
  protected:
    void SetUp() override;
    void TearDown() override;

    // A registered probe in RootGroup (deleted with the root sets).
    static ProbeConn* MakeConn();
    // Each hands its packets to the other's ProcessRawPacket.
    static void Pair(CNetConn* a, CNetConn* b);
};
} // namespace NetConnTest
