// Datablock transfer: the event's bits, new and refreshed datablocks, refused classes, the
// sender's window of 16, and the mission checksum.
#include "GamePlay/Events/DataBlockEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "DataBlockTransfer.h"
#include "GamePlay/Events/EventCatalogue.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/DataBlockObject.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
using Bytes = std::vector<RHXu8>;

// Sorts first among the datablock classes: class id 128. Packs one 16-bit value.
class AATestDataBlock : public CDataBlockObject
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<AATestDataBlock> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CDataBlockObject::sClassRecord; }
    static void InitPersistFields() { CDataBlockObject::InitPersistFields(); }
    void Pack(CPacketStream& stream) override { stream.WriteInt(value, 16); }
    void Unpack(CPacketStream& stream) override { value = stream.ReadInt(16); }
    bool PreLoad(bool, char* errorText, std::size_t size) override
    {
        ++preloads;
        if (!failText.empty())
            std::snprintf(errorText, size, "%s", failText.c_str());
        return failText.empty();
    }
    RHXu32 value = 0;
    int preloads = 0;
    std::string failText;
};
CClass<AATestDataBlock> AATestDataBlock::sClassRecord("AATestDataBlock", kClassIdGroupDataBlock);

class DataBlocks : public testing::Test
{
  protected:
    void SetUp() override
    {
        LinkEventClasses();
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        Con::evaluate("function onDataBlockObjectReceived(%i, %t) { $received = $received @ %i @ \"/\" @ %t @ \" \"; }");
        conn = new CNetConn(false, false, true);
        ASSERT_TRUE(conn->Register());
        GetRootGroup()->AddObject(conn);
        CNetConn::SetServerConnection(conn);
    }
    void TearDown() override
    {
        CNetConn::SetServerConnection(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    // Unpacks and processes one datablock event read from bytes, as the connection does.
    void Receive(Bytes bytes)
    {
        SetLastNetError("%s", "");
        CPacketStream in(bytes.data(), static_cast<RHXi32>(bytes.size()));
        CDataBlockEvent event;
        event.Unpack(conn, &in);
        if (CNetConn::GetLastError()[0] == '\0')
            event.Process(conn);
    }
    static Bytes Event(RHXi32 id, RHXi32 classField, RHXi32 index, RHXi32 total, RHXu32 value)
    {
        Bytes bytes(16, 0);
        CPacketStream out(bytes.data(), 16);
        out.WriteFlag(true);
        out.WriteInt(static_cast<RHXu32>(id - 3), 10);
        out.WriteInt(static_cast<RHXu32>(classField), 7);
        out.WriteInt(static_cast<RHXu32>(index), 10);
        out.WriteInt(static_cast<RHXu32>(total), 11);
        out.WriteInt(value, 16);
        bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
        return bytes;
    }
    static AATestDataBlock* Find(RHXi32 id) { return dynamic_cast<AATestDataBlock*>(ObjectRegistry::IdDictionary()->Find(id)); }

    CNetConn* conn = nullptr;
};
} // namespace

TEST_F(DataBlocks, aNewDatablockIsRegisteredUnderItsIdInTheConnectionsGroup)
{
    ASSERT_EQ(AATestDataBlock::sClassRecord.m_classId, 128);
    const Bytes bytes = Event(7, 0, 0, 1, 0x1234);
    // 1 | 7 - 3 (10) | class 128 - 128 (7) | index 0 (10) | total 1 (11) | 0x1234 (16)
    EXPECT_EQ(bytes, (Bytes{0x09, 0x00, 0x00, 0x10, 0x00, 0x1A, 0x09}));
    Receive(bytes);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    AATestDataBlock* block = Find(7);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->value, 0x1234u);
    EXPECT_EQ(block->GetGroup(), conn);
    EXPECT_EQ(block->preloads, 1);
    EXPECT_EQ(Con::getVariable("received"), std::string("0/1 "));
}

TEST_F(DataBlocks, aSecondEventForTheSameIdRefreshesTheObjectInPlace)
{
    Receive(Event(9, 0, 0, 2, 1));
    AATestDataBlock* first = Find(9);
    ASSERT_NE(first, nullptr);
    first->failText = "cannot resolve";
    Receive(Event(9, 0, 1, 2, 77));
    EXPECT_EQ(Find(9), first) << "same object, same id";
    EXPECT_EQ(first->value, 77u);
    EXPECT_EQ(first->preloads, 2);
    EXPECT_STREQ(CNetConn::GetLastError(), "cannot resolve") << "the preload's text makes the packet bad";
    EXPECT_EQ(Con::getVariable("received"), std::string("0/2 1/2 "));
}

TEST_F(DataBlocks, aClassThatIsNotADatablockEndsTheConnection)
{
    // Class field 127 is id 255, an event class.
    SetLastNetError("%s", "");
    Bytes section(16, 0);
    CPacketStream out(section.data(), 16);
    out.WriteFlag(false);
    out.WriteFlag(true);
    out.WriteFlag(false);
    out.WriteInt(0, 7);
    out.WriteInt(static_cast<RHXu32>(CDataBlockEvent::sClassRecord.m_classId - kClassIdGroupEvent), 6);
    const Bytes body = Event(11, 127, 0, 1, 5);
    for (std::size_t i = 0; i < 39; ++i)
        out.WriteFlag((body[i / 8] >> (i % 8)) & 1);
    out.WriteInt(5, 16);
    out.WriteFlag(false);
    CPacketStream in(section.data(), 16);
    conn->eventReadPacket(&in);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid packet in CDataBlockEvent::Unpack()");
    EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(11), nullptr);
    EXPECT_EQ(Con::getVariable("received"), std::string(""));
}

TEST_F(DataBlocks, anEventWithoutDataConsumesOneBitAndCallsNothing)
{
    Bytes bytes{0x00, 0xFF};
    CPacketStream in(bytes.data(), 2);
    CDataBlockEvent event;
    event.Unpack(conn, &in);
    event.Process(conn);
    EXPECT_EQ(in.GetBitPosition(), 1);
    EXPECT_FALSE(event.HasData());
    EXPECT_EQ(Con::getVariable("received"), std::string(""));
}

TEST_F(DataBlocks, theSenderKeepsSixteenInFlightAndReportsTheLastDelivery)
{
    std::vector<std::unique_ptr<AATestDataBlock>> blocks;
    std::vector<CDataBlockObject*> group;
    for (int i = 0; i < 20; ++i)
    {
        blocks.push_back(std::make_unique<AATestDataBlock>());
        blocks.back()->value = static_cast<RHXu32>(i);
        blocks.back()->RenewModifyKey();
        group.push_back(blocks.back().get());
    }
    auto* server = new CNetConn(false, false, true);
    ASSERT_TRUE(server->Register());
    GetRootGroup()->AddObject(server);
    DataBlockTransfer transfer(server, group);
    std::vector<RHXi32> done;
    transfer.onDone = [&](RHXi32 sequence) { done.push_back(sequence); };
    transfer.Start(4);
    EXPECT_EQ(server->GetOrderedSendQueueLength(), 16u);

    Bytes buffer(4000, 0);
    CPacketStream out(buffer.data(), 4000);
    CPacketNotify notice;
    server->EventWritePacket(&out, &notice);
    server->EventPacketReceived(&notice);
    EXPECT_EQ(server->GetOrderedSendQueueLength(), 4u) << "each delivery opened the slot 16 places on";
    EXPECT_TRUE(done.empty());

    // The client reads the packet: 16 datablocks with their values.
    CNetConn::SetServerConnection(conn);
    SetLastNetError("%s", "");
    CPacketStream in(buffer.data(), 4000);
    conn->eventReadPacket(&in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");

    CPacketStream out2(buffer.data(), 4000);
    CPacketNotify second;
    server->EventWritePacket(&out2, &second);
    server->EventPacketReceived(&second);
    EXPECT_EQ(done, (std::vector<RHXi32>{4}));
    const RHXi32 key = transfer.GetDeliveredKey();
    EXPECT_EQ(key, blocks.back()->GetModifyKey());
    transfer.Start(5);
    EXPECT_EQ(done, (std::vector<RHXi32>{4, 5})) << "nothing above the delivered key: done at once";
    server->DeleteObject();
}

TEST_F(DataBlocks, theMissionChecksumIsStoredOnTheGameConnection)
{
    SetMissionCRCEvent sent(0x12345678);
    Bytes bytes(8, 0);
    CPacketStream out(bytes.data(), 8);
    sent.Pack(nullptr, &out);
    EXPECT_EQ(out.GetBitPosition(), 32);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
    CPacketStream in(bytes.data(), 8);
    SetMissionCRCEvent received;
    EXPECT_EQ(received.GetChecksum(), -1);
    received.Unpack(nullptr, &in);
    CGameConn game;
    received.Process(&game);
    EXPECT_EQ(game.GetMissionCRC(), 0x12345678);
}

// A game connection's demo start block opens with every datablock of ids 3 to 1026 as a flag 1 and
// the datablock event's packed form (index in id order, total the count), then a flag 0; played
// back, each is made again as the event would make it.
TEST_F(DataBlocks, theDemoStartBlockOpensWithTheDatablocksAndPlaysThemBack)
{
    Receive(Event(7, 0, 0, 2, 0x1234));
    Receive(Event(9, 0, 1, 2, 0x00FF));
    ASSERT_NE(Find(7), nullptr);
    ASSERT_NE(Find(9), nullptr);
    auto* recorded = new CGameConn;
    ASSERT_TRUE(recorded->Register());
    GetRootGroup()->AddObject(recorded);
    Bytes block(4096, 0);
    CPacketStream out(block.data(), static_cast<RHXi32>(block.size()));
    recorded->WriteDemoStartBlock(&out);

    // 1 | 1, 7 - 3 (10), class 0 (7), index 0 (10), total 2 (11), 0x1234 (16)
    // 1 | 1, 9 - 3 (10), class 0 (7), index 1 (10), total 2 (11), 0x00FF (16) | 0
    Bytes expected(32, 0);
    CPacketStream golden(expected.data(), static_cast<RHXi32>(expected.size()));
    const auto entry = [&golden](RHXu32 id, RHXu32 index, RHXu32 value)
    {
        golden.WriteFlag(true);
        golden.WriteFlag(true);
        golden.WriteInt(id - 3, 10);
        golden.WriteInt(0, 7);
        golden.WriteInt(index, 10);
        golden.WriteInt(2, 11);
        golden.WriteInt(value, 16);
    };
    entry(7, 0, 0x1234);
    entry(9, 1, 0x00FF);
    golden.WriteFlag(false);
    const RHXi32 bits = golden.GetBitPosition();
    ASSERT_EQ(bits, 2 * 56 + 1);
    for (RHXi32 bit = 0; bit < bits; ++bit)
        ASSERT_EQ((block[bit / 8] >> (bit % 8)) & 1, (expected[bit / 8] >> (bit % 8)) & 1) << "bit " << bit;

    Find(7)->DeleteObject();
    Find(9)->DeleteObject();
    Con::setVariable("received", "");
    auto* played = new CGameConn;
    ASSERT_TRUE(played->Register());
    GetRootGroup()->AddObject(played);
    SetLastNetError("%s", "");
    CPacketStream in(block.data(), out.GetBytePosition());
    EXPECT_TRUE(played->ReadDemoStartBlock(&in));
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    ASSERT_NE(Find(7), nullptr);
    ASSERT_NE(Find(9), nullptr);
    EXPECT_EQ(Find(7)->value, 0x1234u);
    EXPECT_EQ(Find(9)->value, 0x00FFu);
    EXPECT_EQ(Con::getVariable("received"), std::string("0/2 1/2 "));
}
