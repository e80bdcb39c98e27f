// Ghosting on the receiving side: the ghost section read from a map server's writer, the gameplay
// hooks, ghosting messages, ghost-always objects and the net object's dirty masks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GhostSectionWriter.h"
#include "NetConnTestSupport.h"
#include "Network/GhostEvents.h"
#include "Network/GhostHooks.h"
#include "Network/NetObject.h"
#include "Platform/Clock.h"
#include "Script/Console/Console.h"
#include "Script/Objects/GroupBase.h"
#include "Script/Objects/RootSets.h"
#include "Script/Objects/SetBase.h"

using namespace NetConnTest;

namespace
{
int gGhostsAlive = 0;

// Sorts first among the ghostable classes of the test program: class id 0.
class AAGhost : public CNetObject
{
  public:
    AAGhost() { ++gGhostsAlive; }
    ~AAGhost() override { --gGhostsAlive; }
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<AAGhost> sClassRecord;
    static CClassBase* ParentClassRecord() { return &CNetObject::sClassRecord; }
    static void InitPersistFields() {}

    // The update: the type mask (2 bits: player, NPC) and an 8-bit value.
    void UnpackUpdate(CNetConn*, CPacketStream* stream) override
    {
        const RHXu32 kind = stream->ReadInt(2);
        m_typeMask = (kind & 1 ? kGhostTypePlayer : 0) | (kind & 2 ? kGhostTypeNpc : 0);
        value = static_cast<int>(stream->ReadInt(8));
        ++updates;
    }
    RHXu32 PackUpdate(CNetConn*, RHXu32, RHXu32, CPacketStream* stream, RHXu32& remaining2) override
    {
        stream->WriteInt(0, 2);
        stream->WriteInt(static_cast<RHXu32>(value), 8);
        remaining2 = 0;
        return 0;
    }
    int value = 0;
    int updates = 0;
};
CClass<AAGhost> AAGhost::sClassRecord("AAGhost", kClassIdGroupObject);

// Refuses to be registered.
class ABRefusedGhost : public AAGhost
{
  public:
    CClassBase* GetClassRecord() const override { return &sClassRecord; }
    static CClass<ABRefusedGhost> sClassRecord;
    bool OnAdd() override { return false; }
};
CClass<ABRefusedGhost> ABRefusedGhost::sClassRecord("ABRefusedGhost", kClassIdGroupObject);

struct RecordingHooks : IGhostPlayerTable, IGhostLocalPlayer, IGhostPlayView
{
    std::vector<std::string> calls;
    CNetObject* busyWith = nullptr;
    void AddPlayer(CNetObject*) override { calls.emplace_back("add player"); }
    void RemovePlayer(CNetObject*) override { calls.emplace_back("remove player"); }
    void RefreshNpcHeadMark(CNetObject*) override { calls.emplace_back("npc mark"); }
    void RemoveNpc(CNetObject*) override { calls.emplace_back("remove npc"); }
    bool IsBusyWith(CNetObject* object) override { return object == busyWith; }
    void DropFromSelections(CNetObject*) override { calls.emplace_back("drop selection"); }
};

class GhostConn : public CNetConn
{
  public:
    explicit GhostConn(bool ghostTo = true) : CNetConn(false, ghostTo, true) {}
};

GhostSectionWriter::Record Del(RHXi32 index)
{
    GhostSectionWriter::Record record;
    record.index = index;
    record.deleted = true;
    return record;
}

std::function<void(CPacketStream&)> Update(RHXu32 kind, RHXu32 value)
{
    return [=](CPacketStream& s) {
        s.WriteInt(kind, 2);
        s.WriteInt(value, 8);
    };
}

class Ghosts : public ConnFixture
{
  protected:
    void SetUp() override
    {
        ConnFixture::SetUp();
        gGhostsAlive = 0;
        GhostHooks::SetPlayerTable(&hooks);
        GhostHooks::SetLocalPlayer(&hooks);
        GhostHooks::SetPlayView(&hooks);
        conn = new GhostConn;
        ASSERT_TRUE(conn->Register());
        GetRootGroup()->AddObject(conn);
    }
    void TearDown() override
    {
        GhostHooks::SetPlayerTable(nullptr);
        GhostHooks::SetLocalPlayer(nullptr);
        GhostHooks::SetPlayView(nullptr);
        ConnFixture::TearDown();
        EXPECT_EQ(gGhostsAlive, 0) << "the connection's group deletes its ghosts";
    }
    void Read(const std::vector<GhostSectionWriter::Record>& records, RHXi32 width = 0)
    {
        bytes.assign(256, 0);
        CPacketStream out(bytes.data(), 256);
        GhostSectionWriter::Write(out, records, width);
        bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
        ReadBytes(bytes);
    }
    void ReadBytes(Bytes data)
    {
        SetLastNetError("%s", "");
        CPacketStream in(data.data(), static_cast<RHXi32>(data.size()));
        conn->ghostReadPacket(&in);
        streamError = in.GetError();
    }
    AAGhost* At(RHXi32 index) { return dynamic_cast<AAGhost*>(conn->ResolveGhost(index)); }
    static RHXi32 Id(CClassBase& record) { return record.m_classId; }

    RecordingHooks hooks;
    GhostConn* conn = nullptr;
    Bytes bytes;
    bool streamError = false;
};
} // namespace

TEST_F(Ghosts, theWriterFollowsTheSectionFormat)
{
    ASSERT_EQ(Id(AAGhost::sClassRecord), 0);
    EXPECT_EQ(GhostSectionWriter::IndexWidth(7), 3);
    EXPECT_EQ(GhostSectionWriter::IndexWidth(1000), 10);
    Bytes out(16, 0);
    CPacketStream stream(out.data(), 16);
    // 1 | width 10 - 3 = 7 (4) | 1 | 1000 (10) | 0 | class 0 (7) | 0x5C (8) | 0
    GhostSectionWriter::Write(stream, {{1000, false, 0, [](CPacketStream& s) { s.WriteInt(0x5C, 8); }}});
    out.resize(static_cast<std::size_t>(stream.GetBytePosition()));
    EXPECT_EQ(out, (Bytes{0x2F, 0xFA, 0x00, 0x5C, 0x00}));
}

TEST_F(Ghosts, newGhostsAreCreatedUpdatedAndDeleted)
{
    Read({{1000, false, Id(AAGhost::sClassRecord), Update(1, 0x5C)}, {5, false, Id(AAGhost::sClassRecord), Update(0, 7)}});
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    AAGhost* ghost = At(1000);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->value, 0x5C);
    EXPECT_EQ(ghost->GetNetFlags(), static_cast<RHXu32>(CNetObject::IsGhost));
    EXPECT_EQ(ghost->GetNetIndex(), 1000);
    EXPECT_EQ(conn->GetGhostIndex(ghost), 1000);
    EXPECT_TRUE(ghost->IsAdded());
    EXPECT_EQ(ghost->GetGroup(), conn);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"add player"}));

    // A delete for the empty slot 3 consumes only its index and flag: the update of 5 after it
    // reads whole.
    Read({Del(3), {5, false, -1, Update(0, 0x11)}});
    // 1 | width 3 - 3 = 0 | 1, 3, delete 1 | 1, 5, 0, kind 0 (2), 0x11 (8) | 0
    EXPECT_EQ(bytes, (Bytes{0xE1, 0x2E, 0x22, 0x00}));
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(At(5)->value, 0x11);
    EXPECT_EQ(At(5)->updates, 2);

    Con::evaluate("function CloseWindow(%id) { $closed = %id; }");
    hooks.busyWith = ghost;
    hooks.calls.clear();
    Read({Del(1000)});
    EXPECT_EQ(At(1000), nullptr);
    EXPECT_EQ(gGhostsAlive, 1);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"remove player", "drop selection"}));
    EXPECT_EQ(Con::getVariable("closed"), std::string("53"));
}

TEST_F(Ghosts, hooksFollowTheTypeBits)
{
    Read({{1, false, Id(AAGhost::sClassRecord), Update(2, 1)}});
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"npc mark"}));
    hooks.calls.clear();
    Read({Del(1)});
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"remove npc"}));
    GhostHooks::SetPlayerTable(nullptr);
    GhostHooks::SetLocalPlayer(nullptr);
    GhostHooks::SetPlayView(nullptr);
    Read({{1, false, Id(AAGhost::sClassRecord), Update(3, 1)}, Del(1)});
    EXPECT_STREQ(CNetConn::GetLastError(), "") << "unregistered hooks do nothing";
}

TEST_F(Ghosts, endGhostingDeletesEveryGhostAndTheNextUpdateMakesANewOne)
{
    Read({{1, false, Id(AAGhost::sClassRecord), Update(0, 1)}, {9, false, Id(AAGhost::sClassRecord), Update(0, 2)}});
    ASSERT_EQ(gGhostsAlive, 2);
    conn->handleGhostMessage(GhostingMessageEvent::EndGhosting, 0, 0);
    EXPECT_EQ(gGhostsAlive, 0);
    EXPECT_EQ(At(1), nullptr);
    conn->handleGhostMessage(GhostingMessageEvent::EndGhosting, 0, 0);
    Read({{1, false, Id(AAGhost::sClassRecord), Update(0, 3)}});
    ASSERT_NE(At(1), nullptr);
    EXPECT_EQ(At(1)->value, 3);
}

TEST_F(Ghosts, aGhostDeletedByItsGroupLeavesItsSlot)
{
    Read({{4, false, Id(AAGhost::sClassRecord), Update(0, 1)}});
    At(4)->DeleteObject();
    EXPECT_EQ(conn->ResolveGhost(4), nullptr);
    EXPECT_EQ(conn->ResolveGhost(-1), nullptr);
    EXPECT_EQ(conn->resolveGhostParent(16384), nullptr);
}

TEST_F(Ghosts, badSectionsStopWithTheirTextsAndTouchNothingOutside)
{
    const std::string last = std::string("(last EVENT class is ") + CNetConn::GetLastEventClassName() + ")";
    Read({{20000, false, Id(AAGhost::sClassRecord), Update(0, 1)}}, 15);
    EXPECT_EQ(CNetConn::GetLastError(), "Invalid packet from ghostReadPacket 3 " + last);

    Read({{2, false, 127, Update(0, 1)}});
    EXPECT_EQ(CNetConn::GetLastError(), "Invalid packet from ghostReadPacket 1 " + last);
    EXPECT_EQ(At(2), nullptr);

    Read({{2, false, Id(ABRefusedGhost::sClassRecord), Update(0, 1)}, {3, false, Id(AAGhost::sClassRecord), Update(0, 1)}});
    EXPECT_EQ(CNetConn::GetLastError(), "Invalid packet from ghostReadPacket 2 " + last);
    EXPECT_EQ(conn->ResolveGhost(2), nullptr);
    EXPECT_EQ(At(3), nullptr) << "reading stopped";
    EXPECT_EQ(gGhostsAlive, 0) << "the refused ghost was deleted";

    // A section cut before its end flag: 1, width 0, 1, index 1, update... and then nothing.
    Read({{1, false, Id(AAGhost::sClassRecord), Update(0, 1)}});
    Bytes cut(bytes.begin(), bytes.end() - 1);
    conn->handleGhostMessage(GhostingMessageEvent::EndGhosting, 0, 0);
    ReadBytes(cut);
    EXPECT_TRUE(streamError);
    EXPECT_EQ(CNetConn::GetLastError(), "Invalid packet from ghostReadPacket 4 " + last);
}

TEST_F(Ghosts, ghostingMessages)
{
    conn->handleGhostMessage(GhostingMessageEvent::GhostAlwaysDone, 77, 0);
    EXPECT_EQ(conn->GetGhostingSequence(), 77u);
    ASSERT_EQ(conn->GetOrderedSendQueueLength(), 1u);
    Bytes out(64, 0);
    CPacketStream stream(out.data(), 64);
    CPacketNotify notice;
    conn->EventWritePacket(&stream, &notice);
    CPacketStream in(out.data(), 64);
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_TRUE(in.ReadFlag());
    EXPECT_FALSE(in.ReadFlag());
    EXPECT_EQ(in.ReadInt(7), 0u);
    EXPECT_EQ(in.ReadInt(6), static_cast<RHXu32>(GhostingMessageEvent::sClassRecord.m_classId - kClassIdGroupEvent));
    EXPECT_EQ(in.ReadInt(8), 77u) << "the sequence's first raw byte";
    EXPECT_EQ(in.ReadInt(24), 0u);
    EXPECT_EQ(in.ReadInt(3), 1u) << "answered with type 1";
    EXPECT_EQ(in.ReadInt(15), 0u);
    conn->EventPacketReceived(&notice);

    Con::evaluate("function onGhostAlwaysStarted(%n) { $started = %n; }");
    conn->handleGhostMessage(GhostingMessageEvent::GhostAlwaysStarting, 0, 12);
    EXPECT_EQ(Con::getVariable("started"), std::string("12"));

    auto* server = new GhostConn(false);
    ASSERT_TRUE(server->Register());
    GetRootGroup()->AddObject(server);
    SetLastNetError("%s", "");
    server->handleGhostMessage(GhostingMessageEvent::ReadyForNormalGhosts, 5, 0);
    EXPECT_FALSE(server->IsGhosting());
    server->handleGhostMessage(GhostingMessageEvent::ReadyForNormalGhosts, 0, 0);
    EXPECT_TRUE(server->IsGhosting());
    server->handleGhostMessage(GhostingMessageEvent::EndGhosting, 0, 0);
    EXPECT_EQ(std::string(CNetConn::GetLastError()).rfind("Invalid packet from handleGhostMessage (last EVENT class is ", 0), 0u);
}

TEST_F(Ghosts, ghostAlwaysObjectsAreHandedToTheConnection)
{
    Con::evaluate("function onGhostAlwaysObjectReceived() { $received++; }");
    const auto event = [](RHXi32 index, RHXi32 classId, RHXu32 value) {
        Bytes out(16, 0);
        CPacketStream s(out.data(), 16);
        s.WriteInt(static_cast<RHXu32>(index), 14);
        if (s.WriteFlag(classId >= 0))
        {
            s.WriteInt(static_cast<RHXu32>(classId), 7);
            s.WriteInt(0, 2);
            s.WriteInt(value, 8);
        }
        return out;
    };
    SetLastNetError("%s", "");
    Bytes one = event(300, Id(AAGhost::sClassRecord), 9);
    CPacketStream in(one.data(), 16);
    auto* received = new GhostAlwaysObjectEvent;
    received->Unpack(conn, &in);
    EXPECT_TRUE(received->IsValid());
    received->Process(conn);
    delete received;
    ASSERT_NE(At(300), nullptr);
    EXPECT_EQ(At(300)->value, 9);
    EXPECT_TRUE(At(300)->IsAdded());
    EXPECT_EQ(Con::getVariable("received"), std::string("1"));

    Bytes bad = event(301, 127, 0);
    CPacketStream badIn(bad.data(), 16);
    GhostAlwaysObjectEvent refused;
    refused.Unpack(conn, &badIn);
    EXPECT_EQ(std::string(CNetConn::GetLastError()).rfind("Invalid packet from GhostAlwaysObjectEvent", 0), 0u);

    // Without the ghost-to flag the object is deleted; an unprocessed event deletes its own.
    auto* plain = new GhostConn(false);
    ASSERT_TRUE(plain->Register());
    GetRootGroup()->AddObject(plain);
    SetLastNetError("%s", "");
    Bytes two = event(302, Id(AAGhost::sClassRecord), 1);
    CPacketStream in2(two.data(), 16);
    GhostAlwaysObjectEvent toPlain;
    toPlain.Unpack(plain, &in2);
    toPlain.Process(plain);
    EXPECT_EQ(std::string(CNetConn::GetLastError()).rfind("Invalid packet from setGhostAlwaysObject 1", 0), 0u);
    {
        CPacketStream in3(two.data(), 16);
        GhostAlwaysObjectEvent unprocessed;
        unprocessed.Unpack(conn, &in3);
    }
    EXPECT_EQ(gGhostsAlive, 1);
}

TEST_F(Ghosts, dirtyMasksAndScopeAlways)
{
    AAGhost a, b;
    a.SetMaskBits(0x1);
    b.SetMaskBits(0, 0x4);
    EXPECT_EQ(CNetObject::GetDirtyList(), &b);
    EXPECT_EQ(b.GetNextDirty(), &a);
    a.SetMaskBits(0x2);
    EXPECT_EQ(a.GetDirtyMask(), 0x3u);
    a.ClearMaskBits(0x1);
    EXPECT_EQ(b.GetNextDirty(), &a);
    a.ClearMaskBits(0x2);
    EXPECT_EQ(b.GetNextDirty(), nullptr);
    b.ClearMaskBits(0, 0x4);
    EXPECT_EQ(CNetObject::GetDirtyList(), nullptr);

    auto* object = new AAGhost;
    ASSERT_TRUE(object->Register());
    object->SetScopeAlways();
    EXPECT_EQ(object->GetNetFlags() & CNetObject::ScopeAlways, 0u) << "not allowed without 0x100";
    object->SetNetFlags(CNetObject::Ghostable);
    object->SetScopeAlways();
    EXPECT_NE(object->GetNetFlags() & CNetObject::ScopeAlways, 0u);
    EXPECT_EQ(GetRootSet(RootSet::GhostAlwaysSet)->Count(), 1u);
    object->ClearScopeAlways();
    EXPECT_EQ(GetRootSet(RootSet::GhostAlwaysSet)->Count(), 0u);
    object->DeleteObject();
}

TEST_F(Ghosts, aDemoStartBlockRecreatesEveryGhost)
{
    conn->handleGhostMessage(GhostingMessageEvent::GhostAlwaysDone, 0x01020304, 0);
    Read({{4, false, Id(AAGhost::sClassRecord), Update(0, 40)}, {1000, false, Id(AAGhost::sClassRecord), Update(0, 99)}});
    Bytes block(64, 0);
    CPacketStream out(block.data(), 64);
    conn->GhostWriteStartBlock(&out);
    // sequence 04 03 02 01 | 1, index 4 (14), class 0 (7), kind 0 (2), 40 (8) | ...
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), (Bytes{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(out.GetBitPosition(), 32 + 2 * (1 + 14 + 7 + 2 + 8) + 1);

    auto* played = new GhostConn;
    ASSERT_TRUE(played->Register());
    GetRootGroup()->AddObject(played);
    SetLastNetError("%s", "");
    CPacketStream in(block.data(), 64);
    played->GhostReadStartBlock(&in);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(played->GetGhostingSequence(), 0x01020304u);
    auto* four = dynamic_cast<AAGhost*>(played->ResolveGhost(4));
    auto* thousand = dynamic_cast<AAGhost*>(played->ResolveGhost(1000));
    ASSERT_NE(four, nullptr);
    ASSERT_NE(thousand, nullptr);
    EXPECT_EQ(four->value, 40);
    EXPECT_EQ(thousand->value, 99);
    EXPECT_EQ(thousand->GetGroup(), played);
    EXPECT_TRUE(thousand->IsAdded());
}

namespace
{
// A map server's connection: its event section, then the ghost section it is given.
class StandInServerConn : public CNetConn
{
  public:
    StandInServerConn() : CNetConn(false, false, true) {}
    void WritePacket(CPacketStream* stream, CPacketNotify* notice) override
    {
        EventWritePacket(stream, notice);
        GhostSectionWriter::Write(*stream, records);
        records.clear();
    }
    std::vector<GhostSectionWriter::Record> records;
};

class RecordingGhostConn : public GhostConn
{
  public:
    void ConnectionError(const char* text) override { errors.emplace_back(text); }
    std::vector<std::string> errors;
};
} // namespace

TEST_F(Ghosts, dataPacketsCarryEventsThenGhostsAndABadOneIsReported)
{
    auto* server = new StandInServerConn;
    auto* client = new RecordingGhostConn;
    ASSERT_TRUE(server->Register());
    ASSERT_TRUE(client->Register());
    GetRootGroup()->AddObject(server);
    GetRootGroup()->AddObject(client);
    Pair(server, client);
    CNetConn::SetServerConnection(client);

    Con::evaluate("function onGhostAlwaysStarted(%n) { $started = %n; }");
    server->PostNetEvent(new GhostingMessageEvent(1, GhostingMessageEvent::GhostAlwaysStarting, 3));
    server->records = {{7, false, Id(AAGhost::sClassRecord), Update(0, 21)}};
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    server->CheckPacketSend();
    EXPECT_EQ(Con::getVariable("started"), std::string("3"));
    auto* ghost = dynamic_cast<AAGhost*>(client->ResolveGhost(7));
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->value, 21);
    EXPECT_TRUE(client->errors.empty());

    server->records = {{20000, false, Id(AAGhost::sClassRecord), Update(0, 1)}};
    AdvanceGameTimeMs(CNetConn::kRateTimeBase);
    server->CheckPacketSend();
    ASSERT_EQ(client->errors.size(), 1u);
    EXPECT_EQ(client->errors[0].rfind("Invalid packet from ghostReadPacket 3", 0), 0u);
    client->DeleteObject();
    EXPECT_EQ(gGhostsAlive, 0) << "the connection's group deleted its ghost";
}
