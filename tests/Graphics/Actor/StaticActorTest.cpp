// Static actors on the sample crate: class records and fields, registration, the database, the
// hull ray cast, the convex and polygon list, the ghost update (golden bits) and the battle actors.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/Actor/ActorStaticConvex.h"
#include "Graphics/Actor/BattleStaticActor.h"
#include "Graphics/Actor/StaticActor.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ConcretePolygonList.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "StaticActorFixture.h"
#include "StaticActorUpdateWriter.h"
#include "TempDir.h"

namespace
{
const char* const kCrate = "Data/Scene/Crate/Crate.dts";

// Bits as they appear in the stream (first written first), packed least significant first.
std::vector<RHXu8> Pack(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

// A 32-bit value in stream order (least significant bit first).
std::string Bits32(RHXu32 v)
{
    std::string s;
    for (int i = 0; i < 32; ++i)
        s += (v >> i) & 1u ? '1' : '0';
    return s;
}

// A box that collides as its box, to own the query convex.
class Mover : public CRenderableObject
{
  public:
    explicit Mover(const CPoint3F& at)
    {
        m_typeMask = TypeMasks::GameObject;
        SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        ApplyTransform(Translation(at));
    }
};

void Collect(CRenderableObject* object, void* data)
{
    static_cast<std::vector<CRenderableObject*>*>(data)->push_back(object);
}

} // namespace

class StaticActorTest : public ::testing::Test, public StaticActorFixture
{
};

TEST_F(StaticActorTest, theClassRecordsHaveTheirGroupsBasesAndFieldsInOrder)
{
    struct Row
    {
        CClassBase* record;
        const char* name;
        const char* base;
        RHXi32 idGroup;
        std::vector<const char*> lastFields;
    };
    const Row rows[] = {
        {&CStaticActor::sClassRecord, "CStaticActor", "CRenderableObject", kClassIdGroupObject,
         {"position", "rotation", "scale", "duplicate", "shapeName", "castShadows"}},
        {&CBattleStaticActor::sClassRecord, "CBattleStaticActor", "CStaticActor", kClassIdGroupObject,
         {"shapeName", "castShadows"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.record->m_className, row.name);
        EXPECT_EQ(row.record->m_idGroup, row.idGroup);
        EXPECT_GE(row.record->m_classId, 0);
        ASSERT_NE(row.record->m_namespace, nullptr);
        ASSERT_NE(row.record->m_namespace->m_parent, nullptr);
        EXPECT_STREQ(row.record->m_namespace->m_parent->m_name, row.base);
        const RHXu32 count = row.record->m_fields.Count();
        ASSERT_GE(count, row.lastFields.size());
        const RHXu32 first = count - static_cast<RHXu32>(row.lastFields.size());
        for (std::size_t i = 0; i < row.lastFields.size(); ++i)
            EXPECT_STREQ(row.record->m_fields[first + static_cast<RHXu32>(i)].m_name, row.lastFields[i]);
    }
    CStaticActor actor;
    EXPECT_EQ(actor.GetTypeMask(), 0x1u | 0x4000000u | 0x10000000u);
    EXPECT_EQ(actor.GetNetFlags() & (0x40u | 0x100u), 0x40u | 0x100u);
}

TEST_F(StaticActorTest, aScriptMadeCrateLoadsItsShapeJoinsTheDatabaseAndIsHitOnItsHullFace)
{
    Eval(std::string("new CStaticActor(Crate1) { shapeName = \"") + kCrate +
         "\"; position = \"10 20 0\"; castShadows = true; };");
    auto* crate = dynamic_cast<CStaticActor*>(Find("Crate1"));
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(crate->GetShapeInstance(), nullptr);
    EXPECT_EQ(crate->GetTypeMask() & TypeMasks::ShadowCasterObject, TypeMasks::ShadowCasterObject);
    EXPECT_EQ(crate->GetContainer(), &gServerObjectDB);
    // The crate's bounds: a metre each way standing on its origin (the bands reach 2 cm further).
    EXPECT_NEAR(crate->GetWorldBox().min.z, 0.0f, 1e-5f);
    EXPECT_NEAR(crate->GetWorldBox().max.z, 1.0f, 1e-5f);

    std::vector<CRenderableObject*> found;
    gServerObjectDB.FindObjects({{9, 19, 0}, {11, 21, 1}}, TypeMasks::StaticObject, Collect, &found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], crate);

    // From the south along +y at half height: the hull's face y = 19.5, 4.5 m into the 10 m segment.
    CRayInfo hit;
    ASSERT_TRUE(gServerObjectDB.CastRay({10, 15, 0.5f}, {10, 25, 0.5f}, TypeMasks::StaticObject, &hit));
    EXPECT_EQ(hit.object, crate);
    EXPECT_NEAR(hit.t, 0.45f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 19.5f, 1e-4f);
    // Above the crate and from inside it: nothing.
    EXPECT_FALSE(gServerObjectDB.CastRay({10, 15, 1.5f}, {10, 25, 1.5f}, TypeMasks::StaticObject, &hit));
    EXPECT_FALSE(gServerObjectDB.CastRay({10, 20, 0.5f}, {10, 25, 0.5f}, TypeMasks::StaticObject, &hit));

    // The fields set later by a script take effect and read back.
    EXPECT_EQ(Eval("return Crate1.shapeName;"), kCrate);
    Eval("Crate1.castShadows = false;");
    EXPECT_EQ(crate->GetTypeMask() & TypeMasks::ShadowCasterObject, 0u);
    ConsoleCapture console;
    Eval("Crate1.shapeName = \"Data/Scene/Gone.dts\";");
    EXPECT_EQ(crate->GetShapeInstance(), nullptr);
    EXPECT_TRUE(console.Contains("Gone.dts"));
    EXPECT_FALSE(gServerObjectDB.CastRay({10, 15, 0.5f}, {10, 25, 0.5f}, TypeMasks::StaticObject, &hit));
}

TEST_F(StaticActorTest, theWorkingListFindsOneHullConvexAtTheAnalyticDistanceAndThePolygonsFaceOut)
{
    CStaticActor* crate = AddCrate({10, 20, 0});
    Mover mover({13, 20, 0.5f});
    ASSERT_TRUE(gServerObjectDB.AddObject(&mover));
    CBoxConvex query;
    query.SetObject(&mover);
    query.m_halfExtents = {0.5f, 0.5f, 0.5f};

    const CBox3F reach{{8, 18, -1}, {15, 22, 2}};
    mover.DisableCollision();
    query.UpdateWorkingList(reach, TypeMasks::StaticObject);
    query.UpdateWorkingList(reach, TypeMasks::StaticObject); // a second update adds nothing
    mover.EnableCollision();
    std::vector<CConvex*> working;
    for (CConvexWorkingLink* l = query.WorkingListHead()->workingNext; l != query.WorkingListHead(); l = l->workingNext)
        working.push_back(l->convex);
    ASSERT_EQ(working.size(), 1u);
    ASSERT_EQ(working[0]->GetType(), CActorStaticConvex::kConvexTypeActorStatic);
    EXPECT_EQ(working[0]->GetObject(), crate);

    // The hull spans x 9.5..10.5; the mover's box starts at 12.5.
    CConvexPairState state;
    state.Set(working[0], &query, crate->GetTransform(), mover.GetTransform());
    EXPECT_NEAR(state.Distance(crate->GetTransform(), mover.GetTransform()), 2.0f, 1e-4f);

    // The box hull's twelve triangles, every plane 0.5 from the centre and facing away from it.
    CConcretePolygonList list;
    ASSERT_TRUE(crate->BuildPolyList(&list, reach, {0, 0, 0, 0}));
    ASSERT_EQ(list.m_polygons.Count(), 12u);
    for (RHXu32 i = 0; i < list.m_polygons.Count(); ++i)
        EXPECT_NEAR(list.m_polygons[i].plane.DistToPlane({10, 20, 0.5f}), -0.5f, 1e-5f) << i;
    CConcretePolygonList far;
    EXPECT_FALSE(crate->BuildPolyList(&far, {{50, 50, 0}, {51, 51, 1}}, {0, 0, 0, 0}));
}

TEST_F(StaticActorTest, aMissingShapeLeavesTheActorWithoutInstanceAndAConsoleError)
{
    ConsoleCapture console;
    auto* actor = new CStaticActor;
    actor->SetShapeName("Data/Scene/Nothing.dts");
    ASSERT_TRUE(actor->Register());
    Keep(actor);
    EXPECT_EQ(actor->GetShapeInstance(), nullptr);
    EXPECT_TRUE(console.Contains("unable to load shape \"Data/Scene/Nothing.dts\""));
    CRayInfo hit;
    EXPECT_FALSE(actor->CastRay({0, -5, 0}, {0, 5, 0}, &hit));
    CConcretePolygonList list;
    EXPECT_FALSE(actor->BuildPolyList(&list, {{-1, -1, -1}, {1, 1, 1}}, {0, 0, 0, 0}));
}

// The update written by hand: flag 1, position (1, 2, 3) and the identity rotation (quaternion
// x, y, z = 0, w not negative), scale (1, 1, 2), the empty name (Huffman flag 0, length 0), and
// for a battle actor the side flag and side 2.
TEST_F(StaticActorTest, theGhostUpdateHasTheDocumentedBitsAndTheWriterMatchesIt)
{
    const std::string staticBits = "1" + Bits32(0x3F800000) + Bits32(0x40000000) + Bits32(0x40400000) +
                                   Bits32(0) + Bits32(0) + Bits32(0) + "0" + Bits32(0x3F800000) +
                                   Bits32(0x3F800000) + Bits32(0x40000000) + "0" + "00000000";
    const std::string battleBits = staticBits + "1" + "01";

    StaticActorUpdate update;
    update.placement = StaticActorUpdate::Placement{Translation({1, 2, 3}), {1, 1, 2}, ""};
    EXPECT_EQ(update.Bytes(), Pack(staticBits));
    update.battle = true;
    update.side = 2;
    EXPECT_EQ(update.Bytes(), Pack(battleBits));

    // The client's own PackUpdate writes the same bits.
    CBattleStaticActor actor;
    actor.SetScale({1, 1, 2});
    actor.ApplyTransform(Translation({1, 2, 3}));
    actor.SetSide(2);
    std::vector<RHXu8> buffer(256, 0);
    CPacketStream out(buffer.data(), static_cast<RHXi32>(buffer.size()));
    RHXu32 remaining2 = 0;
    actor.PackUpdate(nullptr, CStaticActor::kUpdateMask | CBattleStaticActor::kSideMask, 0, &out, remaining2);
    buffer.resize(static_cast<std::size_t>(out.GetBytePosition()));
    EXPECT_EQ(buffer, Pack(battleBits));
}

TEST_F(StaticActorTest, aGhostUpdatePlacesTheActorAndLoadsTheShapeWhenTheNameChanges)
{
    auto* ghost = new CStaticActor;
    Ghost(*ghost);
    StaticActorUpdate update;
    update.placement = StaticActorUpdate::Placement{Translation({5, 6, 7}), {2, 2, 2}, kCrate};
    Read(*ghost, update.Bytes());
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_STREQ(ghost->GetShapeName(), kCrate);
    ASSERT_TRUE(ghost->Register());
    Keep(ghost);
    ASSERT_NE(ghost->GetShapeInstance(), nullptr);
    EXPECT_EQ(ghost->GetContainer(), &gClientObjectDB);
    EXPECT_NEAR(ghost->GetWorldBox().max.z, 7.0f + 2.0f, 1e-4f);

    // The same name again keeps the instance; an unknown one drops it.
    const CActorHandler* instance = ghost->GetShapeInstance();
    update.placement->transform = Translation({8, 6, 7});
    Read(*ghost, update.Bytes());
    EXPECT_EQ(ghost->GetShapeInstance(), instance);
    EXPECT_NEAR(ghost->GetWorldPosition().x, 8.0f, 1e-6f);
    ConsoleCapture console;
    update.placement->shapeName = "Data/Scene/Unknown.dts";
    Read(*ghost, update.Bytes());
    EXPECT_EQ(ghost->GetShapeInstance(), nullptr);
    EXPECT_TRUE(console.Contains("Unknown.dts"));
    // An update without its placement changes nothing.
    Read(*ghost, StaticActorUpdate{}.Bytes());
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_NEAR(ghost->GetWorldPosition().x, 8.0f, 1e-6f);
}

TEST_F(StaticActorTest, aBadGhostUpdateChangesNothingAndMarksThePacketBad)
{
    StaticActorUpdate good;
    good.placement = StaticActorUpdate::Placement{Translation({5, 6, 7}), {1, 1, 1}, kCrate};
    StaticActorUpdate nan = good;
    nan.placement->scale.y = std::numeric_limits<RHXf32>::quiet_NaN();
    std::vector<RHXu8> cut = good.Bytes();
    cut.resize(cut.size() - 2);
    for (const std::vector<RHXu8>& bytes : {nan.Bytes(), cut})
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        CStaticActor actor;
        Ghost(actor);
        Read(actor, bytes);
        EXPECT_STREQ(CNetConn::GetLastError(), "Invalid static actor update.");
        EXPECT_STREQ(actor.GetShapeName(), "");
        EXPECT_EQ(actor.GetWorldPosition().x, 0.0f);
        EXPECT_EQ(actor.GetScale().y, 1.0f);
    }
}

TEST_F(StaticActorTest, theBattleSideComesFromTheUpdateAndThreeIsNoSide)
{
    struct Case
    {
        std::optional<RHXu8> side;
        RHXu8 expected;
    };
    const Case cases[] = {{2, 2}, {std::nullopt, 2}, {3, 0}, {1, 1}};
    CBattleStaticActor actor;
    Ghost(actor);
    for (const Case& c : cases)
    {
        StaticActorUpdate update;
        update.battle = true;
        update.side = c.side;
        Read(actor, update.Bytes());
        EXPECT_STREQ(CNetConn::GetLastError(), "");
        EXPECT_EQ(actor.GetSide(), c.expected) << int(c.side.value_or(9));
    }
    // A placement cut short: the side that follows it is not applied either.
    StaticActorUpdate update;
    update.placement = StaticActorUpdate::Placement{Translation({5, 6, 7}), {1, 1, 1}, "Data/Scene/Crate/Crate.dts"};
    update.battle = true;
    update.side = 2;
    std::vector<RHXu8> cut = update.Bytes();
    cut.resize(cut.size() - 2);
    Read(actor, cut);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid battle actor update.");
    EXPECT_EQ(actor.GetSide(), 1);
    EXPECT_EQ(actor.GetWorldPosition().x, 0.0f);
}

TEST_F(StaticActorTest, theBattleActorListFollowsRegistrationAndDeletion)
{
    EXPECT_EQ(BattleActorList::GetCount(), 0u);
    auto* a = new CBattleStaticActor;
    auto* b = new CBattleStaticActor;
    a->SetShapeName(kCrate);
    b->SetShapeName(kCrate);
    EXPECT_EQ(BattleActorList::GetCount(), 0u); // not registered yet
    ASSERT_TRUE(a->Register());
    ASSERT_TRUE(b->Register());
    ASSERT_EQ(BattleActorList::GetCount(), 2u);
    EXPECT_EQ(BattleActorList::GetItem(0), a);
    EXPECT_EQ(BattleActorList::GetItem(1), b);
    EXPECT_EQ(BattleActorList::GetItem(2), nullptr);
    a->DeleteObject();
    ASSERT_EQ(BattleActorList::GetCount(), 1u);
    EXPECT_EQ(BattleActorList::GetItem(0), b);
    b->DeleteObject();
    EXPECT_EQ(BattleActorList::GetCount(), 0u);
}
