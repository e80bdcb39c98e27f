// Time-critical objects and their datablock: registration on the two sides, the "Datablock" field
// and script methods, the datablock's namespaces, update priorities, the datablock's ghost update
// (golden bits) with its lookup sources, process-after links and the ring primitives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "Graphics/Scene/TimeCriticalObject.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/ObjectRegistry.h"
#include "Script/Objects/RootSets.h"

namespace
{
// Records which objects each side's list was given and whether it was marked for re-order.
class ListDouble : public CProcessListMembership
{
  public:
    void Append(CTimeCriticalObject* object) override { appended.push_back(object); }
    void MarkForReorder() override { ++reorders; }
    std::vector<CTimeCriticalObject*> appended;
    int reorders = 0;
};

// An object with a settable velocity and type mask.
class Mover : public CTimeCriticalObject
{
  public:
    void GetVelocity(CPoint3F* out) const override { *out = velocity; }
    void SetType(RHXu32 mask) { m_typeMask = mask; }
    CPoint3F velocity{0.0f, 0.0f, 0.0f};
};

// The fake lookup sources: each finds the one datablock it was given, by name, and logs the ask.
std::vector<std::string> gAsked;
CTimeCriticalObjectData* gMonsterData = nullptr;
CTimeCriticalObjectData* gNpcData = nullptr;
CTimeCriticalObjectData* FindIn(const char* source, CTimeCriticalObjectData* held, const char* name)
{
    gAsked.push_back(source);
    return held && std::strcmp(held->GetName(), name) == 0 ? held : nullptr;
}
CTimeCriticalObjectData* FindMonster(const char* name)
{
    return FindIn("monster", gMonsterData, name);
}
CTimeCriticalObjectData* FindNpc(const char* name)
{
    return FindIn("npc", gNpcData, name);
}
CTimeCriticalObjectData* FindPlayer(const char* name)
{
    return FindIn("player", nullptr, name);
}

class TimeCriticalObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        SetTimeCriticalProcessLists(&client, &server);
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        gAsked.clear();
    }
    void TearDown() override
    {
        for (CObjectBase* object : owned)
            object->DeleteObject();
        for (RHXu32 i = 0; i < static_cast<RHXu32>(TimeCriticalDataSource::Count); ++i)
            SetTimeCriticalDataSource(static_cast<TimeCriticalDataSource>(i), nullptr);
        gMonsterData = gNpcData = nullptr;
        SetTimeCriticalProcessLists(nullptr, nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    CTimeCriticalObjectData* AddData(const char* name, const char* className = "")
    {
        auto* data = new CTimeCriticalObjectData;
        data->SetDataField("ClassName", className);
        data->AssignDataBlockId();
        EXPECT_TRUE(data->RegisterWithName(name));
        owned.push_back(data);
        return data;
    }
    template <class T> T* Keep(T* object)
    {
        owned.push_back(object);
        return object;
    }
    static std::string Eval(const std::string& text) { return Con::evaluate(text.c_str()); }

    ListDouble client, server;
    std::vector<CObjectBase*> owned;
};

TEST_F(TimeCriticalObjectTest, aNewObjectIsGhostableAndTimeCriticalAndItsClassHasTheThreeFields)
{
    CTimeCriticalObject object;
    EXPECT_EQ(object.GetNetFlags() & CNetObject::Ghostable, CNetObject::Ghostable);
    EXPECT_EQ(object.GetTypeMask() & TypeMasks::TimeCriticalObject, TypeMasks::TimeCriticalObject);
    EXPECT_FALSE(object.IsProcessLinked());
    EXPECT_TRUE(object.m_tickEnabled);
    EXPECT_EQ(object.GetDataBlock(), nullptr);

    CClassBase& record = CTimeCriticalObject::sClassRecord;
    EXPECT_STREQ(record.m_className, "CTimeCriticalObject");
    EXPECT_EQ(record.m_idGroup, kClassIdGroupObject);
    EXPECT_GE(record.m_classId, 0);
    EXPECT_EQ(CTimeCriticalObjectData::sClassRecord.m_idGroup, kClassIdGroupDataBlock);
    EXPECT_STREQ(Con::getTypeName(Con::TypeTimeCriticalDataPtr), "TimeCriticalDataPtr");
    for (const char* name : {"Datablock", "nameTag", "DataName"})
        EXPECT_NE(record.FindField(gStringTable->Intern(name)), nullptr) << name;
    EXPECT_NE(CTimeCriticalObjectData::sClassRecord.FindField(gStringTable->Intern("Category")), nullptr);
}

TEST_F(TimeCriticalObjectTest, aLocalObjectNeedsItsDatablockToRegisterAndThenJoinsTheServerList)
{
    CTimeCriticalObjectData* data = AddData("LampData");
    auto* bare = new CTimeCriticalObject;
    EXPECT_FALSE(bare->RegisterWithName("Bare"));
    EXPECT_EQ(LookupObject("Bare"), nullptr) << "refused objects stay unregistered";
    delete bare;
    EXPECT_TRUE(server.appended.empty());

    auto* lamp = Keep(new CTimeCriticalObject);
    lamp->SetDataField("Datablock", "LampData");
    EXPECT_EQ(lamp->GetDataBlock(), data);
    ASSERT_TRUE(lamp->Register());
    EXPECT_EQ(server.appended, std::vector<CTimeCriticalObject*>{lamp});
    EXPECT_TRUE(client.appended.empty());
    EXPECT_EQ(lamp->GetDirtyMask() & CTimeCriticalObject::kDataBlockMask, CTimeCriticalObject::kDataBlockMask);

    // A ghost joins the client list without a datablock: it comes with the first update.
    auto* ghost = Keep(new CTimeCriticalObject);
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    ASSERT_TRUE(ghost->Register());
    EXPECT_EQ(client.appended, std::vector<CTimeCriticalObject*>{ghost});
    EXPECT_EQ(ghost->GetDataBlock(), nullptr);
}

TEST_F(TimeCriticalObjectTest, theDatablockFieldTakesOnlyTimeCriticalDatablocksAndOneArgument)
{
    CTimeCriticalObjectData* data = AddData("BoltData");
    auto* other = Keep(new CDataBlockObject);
    other->AssignDataBlockId();
    ASSERT_TRUE(other->RegisterWithName("PlainData"));
    CTimeCriticalObject object;
    CTimeCriticalObjectData* slot = nullptr;

    const char* one[] = {"BoltData"};
    Con::setTypedData(Con::TypeTimeCriticalDataPtr, &slot, 0, 1, one);
    EXPECT_EQ(slot, data);
    EXPECT_STREQ(Con::getTypedData(Con::TypeTimeCriticalDataPtr, &slot, 0), "BoltData");
    const char* two[] = {"BoltData", "PlainData"};
    Con::setTypedData(Con::TypeTimeCriticalDataPtr, &slot, 0, 2, two);
    EXPECT_EQ(slot, data) << "several arguments change nothing";
    const char* plain[] = {"PlainData"};
    Con::setTypedData(Con::TypeTimeCriticalDataPtr, &slot, 0, 1, plain);
    EXPECT_EQ(slot, nullptr) << "another class's datablock leaves none";
    EXPECT_STREQ(Con::getTypedData(Con::TypeTimeCriticalDataPtr, &slot, 0), "");
}

TEST_F(TimeCriticalObjectTest, theScriptMethodsBindOnlyTimeCriticalDatablocks)
{
    CTimeCriticalObjectData* first = AddData("FirstData");
    CTimeCriticalObjectData* second = AddData("SecondData");
    auto* object = Keep(new CTimeCriticalObject);
    object->SetDataField("Datablock", "FirstData");
    ASSERT_TRUE(object->RegisterWithName("Torch"));
    object->ClearMaskBits(~0u);
    EXPECT_EQ(Eval("return Torch.GetDataBlock();"), std::to_string(first->GetId()));
    EXPECT_EQ(Eval("return Torch.SetDataBlock(Torch);"), "0") << "an object that is no time-critical datablock";
    EXPECT_EQ(Eval("return Torch.SetDataBlock(NoSuchData);"), "0");
    EXPECT_EQ(object->GetDataBlock(), first);
    EXPECT_EQ(Eval("return Torch.SetDataBlock(SecondData);"), "1");
    EXPECT_EQ(object->GetDataBlock(), second);
    EXPECT_NE(object->GetDirtyMask() & CTimeCriticalObject::kDataBlockMask, 0u) << "a new datablock goes to the ghosts";
}

TEST_F(TimeCriticalObjectTest, aDatablocksMethodsAreFoundByItsNameThenItsClassNameThenItsClass)
{
    Eval("function CTimeCriticalObjectData::where(%this) { return \"class\"; }"
         "function Flames::where(%this) { return \"flames\"; }"
         "function FireData::where(%this) { return \"own \" @ Parent::where(%this); }");
    CTimeCriticalObjectData* fire = AddData("FireData", "Flames");
    CTimeCriticalObjectData* smoke = AddData("SmokeData");
    EXPECT_EQ(Eval("return FireData.where();"), "own flames");
    EXPECT_EQ(Eval("return SmokeData.where();"), "class");
    EXPECT_STREQ(smoke->m_className, "CTimeCriticalObjectData") << "an empty ClassName names the class";
    EXPECT_STREQ(fire->m_className, "Flames");

    char error[64] = {};
    CPacketStream stream(error, 0);
    fire->Unpack(stream);
    EXPECT_TRUE(fire->m_unpacked);
    EXPECT_TRUE(fire->PreLoad(false, error, sizeof error));
    EXPECT_FALSE(fire->m_unpacked);
}

struct PriorityCase
{
    const char* what;
    RHXu32 type;
    CPoint3F centre;
    CPoint3F velocity;
    RHXi32 skips;
    RHXf32 expected;
};

TEST_F(TimeCriticalObjectTest, updatePrioritiesWeighViewDistanceVelocityAndInterest)
{
    // Camera at the origin looking along +y, a 90 degree cone, 100 units of sight.
    CCameraScopeQuery query;
    query.cameraForward = {0.0f, 1.0f, 0.0f};
    query.fov = 1.5f;
    query.cosineLimit = 0.7071f;
    query.visibleDistance = 100.0f;
    const PriorityCase cases[] = {
        // In view at 50 (distance 0.5 x 0.4), sideways speed 20 (20/100 x 0.4), player 0.75 x 0.2.
        {"player in view", TypeMasks::PlayerObject, {0, 50, 0}, {20, 0, 0}, 0, 1.0f + 0.2f + 0.08f + 0.15f},
        // Coming toward the camera at speed 2: interest 0.3 + 0.2 x 2; velocity along the view: 0.
        {"projectile coming", TypeMasks::ProjectileObject, {0, 25, 0}, {0, -2, 0}, 0,
         1.0f + 0.3f + 0.2f * (0.3f + 0.4f)},
        // Moving away: the base interest only; three missed updates add 0.3.
        {"projectile leaving", TypeMasks::ProjectileObject, {0, 25, 0}, {0, 2, 0}, 3,
         0.3f + 1.0f + 0.3f + 0.2f * 0.3f},
        // Behind the camera: no view, no velocity term.
        {"behind", 0, {0, -10, 0}, {50, 0, 0}, 0, 0.4f * 0.9f},
        // Beyond the visible distance, in view.
        {"far", 0, {0, 150, 0}, {0, 0, 0}, 0, 1.0f},
    };
    for (const PriorityCase& c : cases)
    {
        Mover object;
        object.SetType(c.type | TypeMasks::TimeCriticalObject);
        object.SetPosition(c.centre);
        object.velocity = c.velocity;
        EXPECT_NEAR(object.GetUpdatePriority(&query, 0, 0, c.skips), c.expected, 1e-4f) << c.what;
    }
    Mover object;
    EXPECT_FLOAT_EQ(object.GetUpdatePriority(nullptr, 0, 0, 4), 0.4f) << "without a camera: the base priority";
}

// The bits of a stream in the order written, as '0' and '1'.
std::string StreamBits(const RHXu8* bytes, RHXi32 count)
{
    std::string bits;
    for (RHXi32 k = 0; k < count; ++k)
        bits += ((bytes[k / 8] >> (k % 8)) & 1) ? '1' : '0';
    return bits;
}

TEST_F(TimeCriticalObjectTest, theDatablockNameTravelsHuffmanCodedBehindItsFlag)
{
    CTimeCriticalObjectData* data = AddData("abcab");
    auto* object = Keep(new CTimeCriticalObject);
    object->SetDataField("Datablock", "abcab");
    ASSERT_TRUE(object->Register());

    RHXu8 buffer[32] = {};
    CPacketStream out(buffer, sizeof buffer);
    RHXu32 remaining2 = 7;
    EXPECT_EQ(object->PackUpdate(nullptr, CTimeCriticalObject::kDataBlockMask, 0, &out, remaining2), 0u);
    EXPECT_EQ(remaining2, 0u);
    // Flag; the string's coded flag and its 5 characters in 8 bits; a 1001, b 1101110, c 00011.
    const std::string golden = std::string("1") + "1" + "10100000" + "1001" + "1101110" + "00011" + "1001" + "1101110";
    ASSERT_EQ(out.GetBitPosition(), static_cast<RHXi32>(golden.size()));
    EXPECT_EQ(StreamBits(buffer, out.GetBitPosition()), golden);

    // Without bit 2 only a clear flag is written.
    RHXu8 clear[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    CPacketStream none(clear, sizeof clear);
    object->PackUpdate(nullptr, 0x1, 0, &none, remaining2);
    EXPECT_EQ(none.GetBitPosition(), 1);
    EXPECT_EQ(clear[0] & 1, 0);
    // Bit 2 without a datablock: no name can follow, so the flag stays clear for the reader.
    CTimeCriticalObject empty;
    RHXu8 nothing[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    CPacketStream noName(nothing, sizeof nothing);
    empty.PackUpdate(nullptr, CTimeCriticalObject::kDataBlockMask, 0, &noName, remaining2);
    EXPECT_EQ(noName.GetBitPosition(), 1);
    EXPECT_EQ(nothing[0] & 1, 0);

    // A ghost reading those bits binds the datablock and records its name.
    CTimeCriticalObject ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream in(buffer, out.GetBytePosition(), 0);
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_EQ(ghost.GetDataBlock(), data);
    EXPECT_STREQ(ghost.GetDataName(), "abcab");
    EXPECT_STREQ(CNetConn::GetLastError(), "");

    // A clear flag leaves the ghost without a datablock.
    CTimeCriticalObject bare;
    bare.SetNetFlags(bare.GetNetFlags() | CNetObject::IsGhost);
    CPacketStream clearIn(clear, sizeof clear, 0);
    bare.UnpackUpdate(nullptr, &clearIn);
    EXPECT_EQ(bare.GetDataBlock(), nullptr);
    EXPECT_EQ(bare.GetDataName(), nullptr);
}

// Writes the update of a datablock name, as the server would send it.
std::vector<RHXu8> NameUpdate(const char* name)
{
    std::vector<RHXu8> bytes(64, 0);
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    out.WriteFlag(true);
    out.WriteString(name, CTimeCriticalObject::kDataBlockNameLength);
    bytes.resize(static_cast<std::size_t>(out.GetBytePosition()));
    return bytes;
}

TEST_F(TimeCriticalObjectTest, aGhostsDatablockIsLookedUpSourceBySourceAndAnUnknownNameIsABadPacket)
{
    SetTimeCriticalDataSource(TimeCriticalDataSource::MonsterDataRepository, FindMonster);
    SetTimeCriticalDataSource(TimeCriticalDataSource::NpcDataRepository, FindNpc);
    SetTimeCriticalDataSource(TimeCriticalDataSource::PlayerDataRepository, FindPlayer);
    // Table datablocks are not registered script objects.
    CTimeCriticalObjectData monster, npc;
    monster.AssignName("Wolf");
    npc.AssignName("Merchant");
    gMonsterData = &monster;
    gNpcData = &npc;

    CTimeCriticalObject ghost;
    ghost.SetNetFlags(ghost.GetNetFlags() | CNetObject::IsGhost);
    std::vector<RHXu8> update = NameUpdate("Merchant");
    CPacketStream in(update.data(), static_cast<RHXi32>(update.size()), 0);
    ghost.UnpackUpdate(nullptr, &in);
    EXPECT_EQ(ghost.GetDataBlock(), &npc);
    EXPECT_EQ(gAsked, (std::vector<std::string>{"monster", "npc"})) << "the search stops at the first source that has it";

    gAsked.clear();
    update = NameUpdate("Nobody");
    CPacketStream unknown(update.data(), static_cast<RHXi32>(update.size()), 0);
    ghost.UnpackUpdate(nullptr, &unknown);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid time-critical object data.");
    EXPECT_EQ(ghost.GetDataBlock(), &npc) << "the old datablock stays";
    EXPECT_STREQ(ghost.GetDataName(), "Nobody");
    EXPECT_EQ(gAsked, (std::vector<std::string>{"monster", "npc", "player"})) << "empty slots find nothing";
}

TEST_F(TimeCriticalObjectTest, aPairNeverWaitsForEachOtherAndADeletedTargetLetsGo)
{
    CTimeCriticalObjectData* data = AddData("MoteData");
    auto make = [&](const char* name) {
        auto* object = new CTimeCriticalObject;
        object->SetDataField("Datablock", "MoteData");
        EXPECT_TRUE(object->RegisterWithName(name));
        return object;
    };
    (void)data;
    CTimeCriticalObject* a = Keep(make("A"));
    CTimeCriticalObject* b = Keep(make("B"));
    CTimeCriticalObject* c = make("C");
    a->ProcessAfter(b);
    b->ProcessAfter(a);
    EXPECT_EQ(b->GetProcessAfter(), a);
    EXPECT_EQ(a->GetProcessAfter(), nullptr) << "the later call wins";
    EXPECT_EQ(server.reorders, 2);
    EXPECT_EQ(client.reorders, 0) << "local objects mark the server list";

    a->ProcessAfter(a);
    EXPECT_EQ(a->GetProcessAfter(), nullptr) << "an object never waits for itself";
    a->ProcessAfter(c);
    c->DeleteObject();
    EXPECT_EQ(a->GetProcessAfter(), nullptr);
    b->ClearProcessAfter();
    EXPECT_EQ(b->GetProcessAfter(), nullptr);
}

TEST_F(TimeCriticalObjectTest, theRingPrimitivesLinkUnlinkAndSpliceWholeRings)
{
    CTimeCriticalObject head, a, b, x, y;
    auto order = [](CTimeCriticalObject& start, std::vector<CTimeCriticalObject*> expected) {
        std::vector<CTimeCriticalObject*> forward, backward;
        CTimeCriticalObject* p = &start;
        do
        {
            forward.push_back(p);
            p = p->ProcessNext();
        } while (p != &start && forward.size() < 10);
        p = &start;
        do
        {
            backward.insert(backward.begin(), p->ProcessPrevious());
            p = p->ProcessPrevious();
        } while (p != &start && backward.size() < 10);
        EXPECT_EQ(forward, expected);
        std::vector<CTimeCriticalObject*> rotated(expected.begin(), expected.end());
        EXPECT_EQ(backward, rotated) << "the previous links mirror the next links";
    };
    a.LinkBefore(&head);
    b.LinkAfter(&a);
    order(head, {&head, &a, &b});
    // x and y form a ring of their own, spliced in before b: x, y then b.
    y.LinkAfter(&x);
    x.SpliceBefore(&b);
    order(head, {&head, &a, &x, &y, &b});
    x.UnlinkFromProcessList();
    EXPECT_FALSE(x.IsProcessLinked());
    order(head, {&head, &a, &y, &b});
    y.UnlinkFromProcessList();
    a.UnlinkFromProcessList();
    b.UnlinkFromProcessList();
    EXPECT_FALSE(head.IsProcessLinked());
}
} // namespace
