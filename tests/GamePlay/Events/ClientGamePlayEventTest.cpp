// The client request event: its packed bits, the setters' limits and posting it.
#include "GamePlay/Events/ClientGamePlayEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Network/NetConn.h"
#include "Network/PacketStream.h"

namespace
{
using Bytes = std::vector<RHXu8>;

Bytes Packed(CClientGamePlayEvent& event, RHXi32* bits = nullptr)
{
    Bytes bytes(2048, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    event.Pack(nullptr, &stream);
    if (bits)
        *bits = stream.GetBitPosition();
    bytes.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    return bytes;
}
} // namespace

TEST(ClientGamePlayEvent, anEmptyRequestIs23Bits)
{
    CClientGamePlayEvent event(0);
    RHXi32 bits = 0;
    EXPECT_EQ(Packed(event, &bits), (Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(bits, 23);
    EXPECT_EQ(event.GetGuaranteeType(), CNetworkEvent::GuaranteedOrdered);
}

TEST(ClientGamePlayEvent, request74WithFiveShortValues)
{
    CClientGamePlayEvent event(74);
    event.SetShortArgs(5, 1, -1, 0, 300, -32767);
    RHXi32 bits = 0;
    // 74 (8) | 5 (6) | +1, -1, +0, +300, -32767 (sign flag and 15 bits each) | 0 (6) | 0 (3)
    EXPECT_EQ(Packed(event, &bits), (Bytes{0x4A, 0x85, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x96, 0xC0, 0xFF, 0x3F, 0x00}));
    EXPECT_EQ(bits, 103);
}

TEST(ClientGamePlayEvent, request72WithOneShortAndTwoStrings)
{
    CClientGamePlayEvent event(72);
    event.SetShortArgs(1, -2);
    event.SetStringArgs(2, "Bob", "hello there");
    RHXi32 bits = 0;
    const Bytes bytes = Packed(event, &bits);
    // 72 (8) | 1 (6) | -2 (16) | 0 (6) | 2 (3): 39 bits, then the two strings in the stream's code.
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x48, 0x41, 0x01, 0x00}));
    EXPECT_EQ(bytes[4] & 0x7F, 0x20);

    Bytes expected(64, 0);
    CPacketStream reference(expected.data(), 64);
    reference.SetBitPosition(39);
    reference.WriteString("Bob", 255);
    reference.WriteString("hello there", 255);
    EXPECT_EQ(bits, reference.GetBitPosition());
    CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()));
    in.SetBitPosition(39);
    char text[256];
    in.ReadString(text);
    EXPECT_STREQ(text, "Bob");
    in.ReadString(text);
    EXPECT_STREQ(text, "hello there");
}

TEST(ClientGamePlayEvent, textsAreCutAt255AndListsReplaced)
{
    const std::string exact(255, 'a');
    const std::string longer = std::string(255, 'b') + "tail";
    CClientGamePlayEvent event(9);
    event.SetStringArgs(3, "first", "x", "y");
    event.SetStringArgs(2, exact.c_str(), longer.c_str());
    EXPECT_EQ(event.GetStringCount(), 2);
    EXPECT_EQ(std::string(event.GetStringSlot(0), 255), exact);
    EXPECT_EQ(std::string(event.GetStringSlot(1), 255), std::string(255, 'b'));

    Bytes bytes = Packed(event);
    CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
    in.SetBitPosition(8 + 6 + 6 + 3);
    char text[256];
    in.ReadString(text);
    EXPECT_EQ(std::string(text), exact);
    in.ReadString(text);
    EXPECT_EQ(std::string(text), std::string(255, 'b'));

    event.SetShortArgs(3, 7, 8, 9);
    const RHXi32 values[2] = {4, 5};
    event.SetShortArgArray(values, 2);
    EXPECT_EQ(event.GetShortCount(), 2);
    EXPECT_EQ(event.GetShortArg(0), 4);
    event.SetIntArgs(0);
    EXPECT_EQ(event.GetIntCount(), 0);
}

#ifdef NDEBUG
TEST(ClientGamePlayEvent, aCountBeyondTheWireIsCutToIt)
{
    std::vector<RHXi32> values(64, 1);
    CClientGamePlayEvent event(1);
    event.SetShortArgArray(values.data(), 64);
    EXPECT_EQ(event.GetShortCount(), 63);
}
#endif

TEST(ClientGamePlayEvent, postingWithoutAConnectionSendsNothing)
{
    EXPECT_FALSE(PostClientGamePlayEvent(nullptr, new CClientGamePlayEvent(5)));
    CNetConn refusing(false, false, false);
    EXPECT_FALSE(PostClientGamePlayEvent(&refusing, new CClientGamePlayEvent(5)));
    CNetConn accepting(false, false, true);
    EXPECT_TRUE(PostClientGamePlayEvent(&accepting, new CClientGamePlayEvent(5)));
    EXPECT_EQ(accepting.GetOrderedSendQueueLength(), 1u);
    EXPECT_EQ(accepting.GetNextSendEventSequence(), 1);
}
