// Game objects: the vitals' clamping, reach, immobility, the collision queue, the ghost update
// against hand-worked golden bits and its bad input, and monsters in the connection's monster set.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Common/StringTable.h"
#include "GameObjectUpdateWriter.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/GameObjectConvex.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "GamePlay/GameObjects/MonsterDataRepository.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "GamePlay/GameObjects/NpcObject.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
// The identity moved to at.
CMatrixF Translation(const CPoint3F& at)
{
    CMatrixF m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    m.SetColumn(3, at);
    return m;
}

class GameObjectTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    template <class T> static void Ghost(T& object)
    {
        object.SetNetFlags(object.GetNetFlags() | CNetObject::IsGhost);
    }
    static void Read(CGameObject& object, const std::vector<RHXu8>& bytes)
    {
        CPacketStream in(const_cast<RHXu8*>(bytes.data()), static_cast<RHXi32>(bytes.size()), 0);
        object.UnpackUpdate(nullptr, &in);
    }
    static void Place(CGameObject& object, const CPoint3F& at, RHXf32 halfWidth)
    {
        object.SetObjectBox({{-halfWidth, -halfWidth, 0.0f}, {halfWidth, halfWidth, 2.0f}});
        object.ApplyTransform(Translation(at));
    }
};

// Bits as they appear in the stream (first written first), packed least significant first.
std::vector<RHXu8> Pack(const std::string& bits)
{
    std::vector<RHXu8> bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            bytes[i / 8] |= static_cast<RHXu8>(1u << (i % 8));
    return bytes;
}

TEST_F(GameObjectTest, vitalsCountBelowZeroAsZeroAndLetTheUnknownValuePass)
{
    struct Case
    {
        RHXi32 current, base, bonus, expectCurrent, expectMax;
    };
    const Case cases[] = {
        {50, 80, 20, 50, 100},
        {-3, -10, 5, 0, 0},
        {0x7fffffff, 0x7fffffff, 100, 0x7fffffff, 0x7fffffff},
        {1, 0x7ffffff0, 0x7ffffff0, 1, 0x7fffffff}, // the sum does not wrap
        {std::numeric_limits<RHXi32>::min(), 10, -20, 0, 0},
    };
    for (const Case& c : cases)
    {
        CGameObject object;
        object.m_hp = object.m_sp = object.m_esp = c.current;
        object.m_baseMaxHP = object.m_baseMaxSP = object.m_baseMaxESP = c.base;
        object.m_bonusMaxHP = object.m_bonusMaxSP = object.m_bonusMaxESP = c.bonus;
        EXPECT_EQ(object.GetCurHP(), c.expectCurrent) << c.current;
        EXPECT_EQ(object.GetCurSP(), c.expectCurrent);
        EXPECT_EQ(object.GetCurESP(), c.expectCurrent);
        EXPECT_EQ(object.GetMaxHP(), c.expectMax) << c.base << " + " << c.bonus;
        EXPECT_EQ(object.GetMaxSP(), c.expectMax);
        EXPECT_EQ(object.GetMaxESP(), c.expectMax);
    }
}

TEST_F(GameObjectTest, reachMeasuresBetweenTheBoxEdgesAndAnObjectReachesItself)
{
    CGameObject a, b;
    Place(a, {0, 0, 0}, 1.0f);
    EXPECT_TRUE(a.IsWithinRange(&a, 0.0f));
    EXPECT_FALSE(a.IsWithinRange(nullptr, 0.0f));
    struct Case
    {
        RHXf32 x, extra;
        bool within;
    };
    // Half widths 1 and 0.5: the gap is x - 1.5; the reach is 5.
    const Case cases[] = {{6.5f, 0.0f, true}, {6.6f, 0.0f, false}, {7.5f, 1.0f, true}, {16.0f, 10.0f, true},
                          {17.0f, 10.0f, false}};
    for (const Case& c : cases)
    {
        Place(b, {c.x, 0, 0}, 0.5f);
        EXPECT_EQ(a.IsWithinRange(&b, c.extra), c.within) << c.x << " extra " << c.extra;
    }
    a.m_reach = 1.0f; // a shorter reach still reaches 5
    Place(b, {6.5f, 0, 0}, 0.5f);
    EXPECT_TRUE(a.IsWithinRange(&b, 0.0f));
}

TEST_F(GameObjectTest, immobileByStateBitTwentyOrAZeroMovementValue)
{
    CGameObject object;
    EXPECT_FALSE(object.IsImmobile());
    object.m_stateWord = 1u << 20;
    EXPECT_TRUE(object.IsImmobile());
    object.m_stateWord = 1u << 19;
    EXPECT_FALSE(object.IsImmobile());
    object.m_movementValue = 0;
    EXPECT_TRUE(object.IsImmobile());
}

TEST_F(GameObjectTest, aQueuedCollisionIsKeptOncePerObjectAndLeavesAfter250MsOfTicks)
{
    CGameObject object;
    object.QueueCollision(7);
    object.QueueCollision(7);
    object.QueueCollision(9);
    EXPECT_EQ(object.GetCollisionQueueSize(), 2u);
    for (int tick = 0; tick < 7; ++tick) // 224 ms
        object.ProcessTick(nullptr);
    EXPECT_TRUE(object.IsCollisionQueued(7));
    object.ProcessTick(nullptr); // 256 ms
    EXPECT_FALSE(object.IsCollisionQueued(7));
    EXPECT_EQ(object.GetCollisionQueueSize(), 0u);
}

TEST_F(GameObjectTest, cameraFovStaysInTheDatablocksRangeAndFlashesClampToOne)
{
    CGameObject object;
    CGameObjectData data;
    data.m_cameraDefaultFov = 70.0f;
    data.m_cameraMinFov = 30.0f;
    data.m_cameraMaxFov = 100.0f;
    ASSERT_TRUE(object.OnNewDataBlock(&data));
    EXPECT_FLOAT_EQ(object.GetCameraFov(), 70.0f);
    EXPECT_FLOAT_EQ(object.GetDefaultCameraFov(), 70.0f);
    object.SetCameraFov(20.0f);
    EXPECT_FLOAT_EQ(object.GetCameraFov(), 70.0f);
    object.SetCameraFov(100.0f);
    EXPECT_FLOAT_EQ(object.GetCameraFov(), 100.0f);
    EXPECT_FALSE(object.OnNewDataBlock(nullptr));

    object.SetDamageFlash(3.0f);
    EXPECT_FLOAT_EQ(object.GetDamageFlash(), 1.0f);
    object.SetWhiteOut(-1.0f);
    EXPECT_FLOAT_EQ(object.GetWhiteOut(), 0.0f);
    object.SetWhiteOut(std::nanf(""));
    EXPECT_FLOAT_EQ(object.GetWhiteOut(), 0.0f);
}

// One monster update: vitals, state and one status, then the monster part.
GameObjectUpdate GoldenMonsterUpdate()
{
    GameObjectUpdate u;
    GameObjectUpdate::Vitals vitals;
    vitals.dead = false;
    vitals.deadState = false;
    vitals.alive = true;
    vitals.inBattle = true;
    const RHXi32 values[9] = {100, 120, 0, -5, 50, 0, 0, 0, 0};
    std::copy(std::begin(values), std::end(values), vitals.values);
    u.vitals = vitals;
    u.state = GameObjectUpdate::State{1u << 20, 3};
    u.statuses = std::vector<GameObjectUpdate::Status>{{7, 1000}};
    u.monster = GameObjectUpdate::Monster{6, true, false, 3};
    return u;
}

TEST_F(GameObjectTest, aMonsterUpdateMatchesHandWorkedBitsAndTheReaderTakesEveryField)
{
    const std::string z24(24, '0');
    const std::string zero32 = "0" + std::string(31, '0');
    // Signed 32-bit values: the sign, then the magnitude in 31 bits, least significant first.
    const std::string golden = std::string("0") // no datablock name
                               + "0" + "0"      // no motion, no identity
                               + "1" + "0011"   // vitals: alive and in battle
                               + "0" + "0010011" + z24 // 100
                               + "0" + "0001111" + z24 // 120
                               + zero32                // 0
                               + "1" + "1010000" + z24 // -5
                               + "0" + "0100110" + z24 // 50
                               + zero32 + zero32 + zero32 + zero32
                               + "1" + std::string(20, '0') + "1" + std::string(11, '0') // state word bit 20
                               + "0" + "1100000" + z24                                   // movement 3
                               + "1" + "100000" + "1110000000000000"                     // 1 status, id 7
                               + "0001011111" + std::string(22, '0')                     // 1000 ms
                               + "0"                                                     // no damage ranges
                               + "0"                                                     // no cast
                               + "0110" + "1" + "0" + "11000000";                        // state 6, dead, camp 3
    const std::vector<RHXu8> expected = Pack(golden);
    EXPECT_EQ(GoldenMonsterUpdate().Bytes(), expected);

    CMonsterObject monster;
    EXPECT_TRUE(monster.GetTypeMask() & TypeMasks::MonsterObject);
    Ghost(monster);
    Read(monster, expected);
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_TRUE(monster.m_alive);
    EXPECT_TRUE(monster.m_inBattle);
    EXPECT_EQ(monster.GetLifeState(), CControlObject::kAlive);
    EXPECT_EQ(monster.GetCurHP(), 100);
    EXPECT_EQ(monster.GetMaxHP(), 120);
    EXPECT_EQ(monster.GetCurSP(), 0);
    EXPECT_EQ(monster.GetMaxSP(), 50);
    EXPECT_TRUE(monster.IsImmobile());
    EXPECT_EQ(monster.m_movementValue, 3);
    ASSERT_EQ(monster.GetStatusList().Count(), 1u);
    EXPECT_EQ(monster.GetStatusList().GetEntries()[0].statusId, 7);
    EXPECT_EQ(monster.GetStatusList().GetEntries()[0].remainingMs, 1000u);
    EXPECT_TRUE(monster.GetStatusList().GetEntries()[0].newlyGained);
    EXPECT_EQ(monster.GetMonsterState(), 6);
    EXPECT_TRUE(monster.IsDead());
    EXPECT_TRUE(monster.GetDeadFlag());
    EXPECT_FALSE(monster.IsLootOwner());
    EXPECT_EQ(monster.GetCamp(), 3);

    // The same status again is no longer new; a new id is.
    GameObjectUpdate again;
    again.statuses = std::vector<GameObjectUpdate::Status>{{7, 500}, {8, 100}};
    again.monster = GameObjectUpdate::Monster{7, true, true, 3};
    Read(monster, again.Bytes());
    ASSERT_EQ(monster.GetStatusList().Count(), 2u);
    EXPECT_FALSE(monster.GetStatusList().GetEntries()[0].newlyGained);
    EXPECT_TRUE(monster.GetStatusList().GetEntries()[1].newlyGained);
    EXPECT_EQ(monster.GetCurHP(), 100) << "groups not sent keep their values";
    EXPECT_TRUE(monster.IsLootOwner());
}

TEST_F(GameObjectTest, motionIdentityAndDamageRoundTripAndBodiesReadTheirPart)
{
    GameObjectUpdate u;
    GameObjectUpdate::Motion motion;
    motion.transform = Translation({10.0f, -4.0f, 2.5f});
    motion.velocity = {1.0f, 2.0f, 0.0f};
    u.motion = motion;
    u.identity = GameObjectUpdate::Identity{"Wolf", 12, 4001, 5, "Clan", 1.5f};
    u.damage = std::vector<RHXi32>{1, 2, 3, 4, -5, 6};
    u.body = GameObjectUpdate::Body{true, 9000};

    CPlayerBody body;
    Ghost(body);
    Read(body, u.Bytes());
    EXPECT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_TRUE(body.GetTypeMask() & CPlayerBody::kBodyType);
    EXPECT_EQ(body.GetWorldPosition().x, 10.0f);
    EXPECT_EQ(body.GetWorldPosition().z, 2.5f);
    EXPECT_EQ(body.GetVelocity().y, 2.0f);
    EXPECT_STREQ(body.GetObjectName(), "Wolf");
    EXPECT_STREQ(body.GetFactionNameString(), "Clan");
    EXPECT_EQ(body.m_level, 12);
    EXPECT_EQ(body.m_legionId, 4001u);
    EXPECT_EQ(body.m_legionRank, 5);
    EXPECT_FLOAT_EQ(body.m_verticalScale, 1.5f);
    EXPECT_EQ(body.GetMinDamage(0), 1);
    EXPECT_EQ(body.GetMaxDamage(0), 2);
    EXPECT_EQ(body.GetDamageRanges()[4], -5);
    EXPECT_TRUE(body.GetBodyFlag());
    EXPECT_EQ(body.GetOwnerPlayerId(), 9000u);

    GameObjectUpdate monsterBody;
    monsterBody.monster = GameObjectUpdate::Monster{2, false, true, 1};
    monsterBody.body = GameObjectUpdate::Body{true, 77};
    CMonsterBody corpse;
    Ghost(corpse);
    Read(corpse, monsterBody.Bytes());
    EXPECT_EQ(corpse.GetCamp(), 1);
    EXPECT_EQ(corpse.GetOwnerPlayerId(), 77u);
}

TEST_F(GameObjectTest, badUpdatesAreRefusedWholeAndKeepThePreviousState)
{
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    const RHXf32 inf = std::numeric_limits<RHXf32>::infinity();
    struct Case
    {
        const char* what;
        GameObjectUpdate update;
        const char* error;
    };
    std::vector<Case> cases;
    {
        GameObjectUpdate u = GoldenMonsterUpdate();
        u.motion = GameObjectUpdate::Motion{Translation({0, 0, 0}), {nan, 0.0f, 0.0f}};
        cases.push_back({"a NaN velocity", u, "Invalid game object update."});
    }
    {
        GameObjectUpdate u = GoldenMonsterUpdate();
        u.identity = GameObjectUpdate::Identity{"Wolf", 1, 0, 0, "", inf};
        cases.push_back({"an infinite vertical scale", u, "Invalid game object update."});
    }
    {
        GameObjectUpdate u = GoldenMonsterUpdate();
        u.identity = GameObjectUpdate::Identity{std::string(33, 'n'), 1, 0, 0, "", 1.0f};
        cases.push_back({"a name of 33", u, "Invalid game object update."});
    }
    {
        GameObjectUpdate u = GoldenMonsterUpdate();
        u.statuses = std::vector<GameObjectUpdate::Status>(CStatusList::kCapacity + 1);
        cases.push_back({"a status count over the capacity", u, "Invalid game object update."});
    }
    {
        GameObjectUpdate u = GoldenMonsterUpdate();
        u.dataBlock = "NoSuchMonster";
        cases.push_back({"an unknown datablock", u, "Invalid time-critical object data."});
    }
    for (const Case& c : cases)
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        CMonsterObject monster;
        Ghost(monster);
        monster.m_hp = 42;
        Read(monster, c.update.Bytes());
        EXPECT_STREQ(CNetConn::GetLastError(), c.error) << c.what;
        EXPECT_EQ(monster.m_hp, 42) << c.what;
        EXPECT_EQ(monster.GetStatusList().Count(), 0u) << c.what;
    }

    // A stream cut short, and a cast part cut short.
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    std::vector<RHXu8> cut = GoldenMonsterUpdate().Bytes();
    cut.resize(cut.size() / 2);
    CMonsterObject monster;
    Ghost(monster);
    Read(monster, cut);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid game object update.");
    EXPECT_EQ(monster.GetCurHP(), 0);

    CNetConn::GetLastErrorBuffer()[0] = '\0';
    const std::vector<RHXu8> castBits = Pack("0000000" "1");
    Read(monster, castBits);
    EXPECT_STREQ(CNetConn::GetLastError(), "Invalid game object update.");
    EXPECT_FALSE(monster.GetSpellCast().IsCasting());
}

TEST_F(GameObjectTest, aSamplePlainMonsterJoinsTheMonsterSetFindsItsDatablockAndAnswersTheControlInterface)
{
    ScopedResourceEnvironment env(std::string(ZEV_SOURCE_DIR) + "/content");
    const char* folders[] = {"Data"};
    gResourceManager->SetModPaths(1, folders);
    MonsterDataRepository& repository = MonsterDataRepository::Instance();
    repository.Clear();
    ASSERT_TRUE(repository.Load("Data/MonsterRepository.dat"));

    CGameConn connection;
    CNetConn::SetServerConnection(&connection);
    {
        auto monster = std::make_unique<CMonsterObject>();
        EXPECT_EQ(connection.GetMonsterSet().count(monster.get()), 1u);
        Ghost(*monster);
        GameObjectUpdate u = GoldenMonsterUpdate();
        u.dataBlock = "Monster_01";
        Read(*monster, u.Bytes());
        EXPECT_STREQ(CNetConn::GetLastError(), "");
        ASSERT_NE(monster->GetMonsterData(), nullptr);
        EXPECT_EQ(monster->GetMonsterData(), repository.Find("Monster_01"));

        CControlObject* control = monster.get();
        control->SetControllingConnection(&connection);
        EXPECT_EQ(control->GetControllingConnection(), &connection);
        EXPECT_TRUE(control->IsImmobile());
        EXPECT_EQ(control->GetMountedObject(), nullptr);
        EXPECT_STREQ(control->GetPlayerName(), "");
        EXPECT_EQ(control->GetLifeState(), CControlObject::kAlive);
        CMatrixF camera;
        ASSERT_TRUE(control->GetCameraTransform(0, 3.14159265f, 0.0f, 0.0f, camera));
        CMatrixF eye;
        monster->GetEyeTransform(&eye);
        // No distance: the camera sits at the eye.
        EXPECT_FLOAT_EQ(camera.GetColumn(3).y, eye.GetColumn(3).y);
        EXPECT_FLOAT_EQ(camera.GetColumn(3).z, eye.GetColumn(3).z);
        EXPECT_FALSE(monster->CanAttackTarget(monster.get()));
    }
    EXPECT_TRUE(connection.GetMonsterSet().empty());
    // A monster made while the connection served leaves its set even after the server changed.
    auto early = std::make_unique<CMonsterObject>();
    CNetConn::SetServerConnection(nullptr);
    EXPECT_EQ(connection.GetMonsterSet().size(), 1u);
    early.reset();
    EXPECT_TRUE(connection.GetMonsterSet().empty());
    repository.Clear();

    // Without a server connection a monster joins no set and leaves none.
    CMonsterObject loose;
    EXPECT_TRUE(connection.GetMonsterSet().empty());
}

TEST_F(GameObjectTest, theKindsAcceptOnlyTheirOwnDatablocks)
{
    CGameObjectData plain;
    CMonsterObjectData monsterData;
    CTimeCriticalObjectData bare;
    CMonsterObject monster;
    CNpcObject npc;
    CGameObject object;
    EXPECT_FALSE(object.OnNewDataBlock(&bare));
    EXPECT_TRUE(object.OnNewDataBlock(&plain));
    EXPECT_FALSE(monster.OnNewDataBlock(&plain));
    EXPECT_TRUE(monster.OnNewDataBlock(&monsterData));
    EXPECT_FALSE(npc.OnNewDataBlock(&monsterData));
    EXPECT_TRUE(object.GetTypeMask() & CGameObject::kGameObjectType);
    EXPECT_FALSE(object.GetPvPFlag());
}
} // namespace

namespace
{
std::vector<CConvex*> Working(CConvex& query)
{
    std::vector<CConvex*> out;
    for (CConvexWorkingLink* link = query.WorkingListHead()->workingNext; link != query.WorkingListHead();
         link = link->workingNext)
        out.push_back(link->convex);
    return out;
}

TEST_F(GameObjectTest, aGameObjectCollidesAsItsObjectBoxUnderItsOwnConvexKind)
{
    CGameObject object;
    object.SetObjectBox({{-1.0f, -2.0f, 0.0f}, {1.0f, 2.0f, 3.0f}});
    object.ApplyTransform(Translation({10.0f, 0.0f, 0.0f}));
    CConvex query;
    object.BuildConvex({{-5.0f, -5.0f, -5.0f}, {5.0f, 5.0f, 5.0f}}, &query); // misses the box at x 9..11
    EXPECT_TRUE(Working(query).empty());

    const CBox3F near{{8.0f, -1.0f, 0.0f}, {9.5f, 1.0f, 1.0f}};
    object.BuildConvex(near, &query);
    object.BuildConvex(near, &query);
    const std::vector<CConvex*> convexes = Working(query);
    ASSERT_EQ(convexes.size(), 1u) << "one convex per owner and query";
    EXPECT_EQ(convexes[0]->GetType(), CGameObjectConvex::kConvexTypeGameObject);
    EXPECT_NE(convexes[0]->GetType(), static_cast<RHXu32>(kConvexTypeBox));
    EXPECT_EQ(convexes[0]->GetObject(), &object);
    const auto* box = static_cast<const CGameObjectConvex*>(convexes[0]);
    EXPECT_EQ(box->m_centre.z, 1.5f);
    EXPECT_EQ(box->m_halfExtents.y, 2.0f);
}
TEST_F(GameObjectTest, ridersMountOnNodesLeaveWithTheirMaskMarkedAndNeverFormALoop)
{
    CGameObject horse, cart;
    auto rider = std::make_unique<CGameObject>();
    EXPECT_FALSE(rider->IsMounted());
    EXPECT_EQ(rider->GetMountNode(), -1);

    // Refused: no rider, itself, a negative node.
    EXPECT_FALSE(horse.MountRider(nullptr, 0));
    EXPECT_FALSE(horse.MountRider(&horse, 0));
    EXPECT_FALSE(horse.MountRider(rider.get(), -1));
    EXPECT_TRUE(horse.GetRiders().empty());

    ASSERT_TRUE(horse.MountRider(rider.get(), 2));
    EXPECT_EQ(rider->GetMountObject(), &horse);
    EXPECT_EQ(rider->GetMountNode(), 2);
    ASSERT_TRUE(horse.MountRider(rider.get(), 3)) << "another node of the same mount";
    EXPECT_EQ(horse.GetRiders(), std::vector<CGameObject*>{rider.get()});
    EXPECT_EQ(rider->GetMountNode(), 3);
    EXPECT_EQ(rider->GetDirtyMask() & CGameObject::kMountMask, 0u);

    // Moving to another mount leaves the first (and marks the transform for sending).
    ASSERT_TRUE(cart.MountRider(rider.get(), 0));
    EXPECT_TRUE(horse.GetRiders().empty());
    EXPECT_EQ(cart.GetRiders(), std::vector<CGameObject*>{rider.get()});
    EXPECT_NE(rider->GetDirtyMask() & CGameObject::kMountMask, 0u);

    // The cart rides the horse, so the horse may not ride the rider or the cart.
    ASSERT_TRUE(horse.MountRider(&cart, 1));
    EXPECT_FALSE(rider->MountRider(&horse, 0));
    EXPECT_FALSE(cart.MountRider(&horse, 0));
    EXPECT_EQ(horse.GetMountObject(), nullptr);

    // A deleted rider leaves the list; a deleted mount unmounts its riders.
    rider.reset();
    EXPECT_TRUE(cart.GetRiders().empty());
    {
        CGameObject mule;
        auto other = std::make_unique<CGameObject>();
        ASSERT_TRUE(mule.MountRider(other.get(), 0));
        auto doomed = std::make_unique<CGameObject>();
        ASSERT_TRUE(doomed->MountRider(&mule, 1));
        doomed.reset();
        EXPECT_FALSE(mule.IsMounted());
        EXPECT_EQ(mule.GetMountNode(), -1);
        EXPECT_NE(mule.GetDirtyMask() & CGameObject::kMountMask, 0u);
        other->Unmount();
        EXPECT_TRUE(mule.GetRiders().empty());
        other->Unmount(); // not mounted: nothing
    }

    // The mount link is a reference that clears when its object goes.
    auto link = std::make_unique<CGameObject>();
    horse.SetMountLink(link.get());
    EXPECT_EQ(horse.GetMountLink(), link.get());
    link.reset();
    EXPECT_EQ(horse.GetMountLink(), nullptr);
}
TEST_F(GameObjectTest, addonsAttachFromTheRepositoryOncePerIdAndTimedOnesLeaveAfterTheirTicks)
{
    CObjectAddonRepository& repository = CObjectAddonRepository::Instance();
    repository.Clear();
    ASSERT_TRUE(repository.Register({300008, 1, "Effect/Ring.dts", 2}));
    ASSERT_TRUE(repository.Register({110003, 1, "Effect/Notice.dts", 0}));
    CGameObject object;

    // Refused: unknown ids, durations and values that are negative or not finite.
    const RHXf32 nan = std::numeric_limits<RHXf32>::quiet_NaN();
    EXPECT_FALSE(object.AttachAddon(300009, 0, 0.0f, 0.0f, true, true));
    EXPECT_FALSE(object.AttachAddon(300008, 0, 0.0f, -1.0f, false, false));
    EXPECT_FALSE(object.AttachAddon(300008, 0, 0.0f, nan, false, false));
    EXPECT_FALSE(object.AttachAddon(300008, 0, nan, 0.0f, false, false));
    EXPECT_TRUE(object.GetAddons().empty());

    // The selection ring: (0, 0, 0, 1, 1), until detached; attaching again replaces it.
    ASSERT_TRUE(object.AttachAddon(300008, 0, 0.0f, 0.0f, true, true));
    ASSERT_TRUE(object.AttachAddon(300008, 3, 5.0f, 0.0f, false, true));
    ASSERT_EQ(object.GetAddons().size(), 1u);
    const CGameObject::AttachedAddon* ring = object.FindAddon(300008);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->data, repository.Find(300008)) << "the record is shared with the repository";
    EXPECT_EQ(ring->mountPoint, 3);
    EXPECT_EQ(ring->value, 5.0f);
    EXPECT_FALSE(ring->firstFlag);

    // A timed addon of 0.1 s leaves on the fourth tick (128 ms); the untimed one stays.
    ASSERT_TRUE(object.AttachAddon(110003, 0, 0.0f, 0.1f, false, false));
    for (int tick = 0; tick < 3; ++tick)
        object.ProcessTick(nullptr);
    EXPECT_NE(object.FindAddon(110003), nullptr);
    object.ProcessTick(nullptr);
    EXPECT_EQ(object.FindAddon(110003), nullptr);
    EXPECT_NE(object.FindAddon(300008), nullptr);

    object.DetachAddon(110003); // none left: nothing
    object.DetachAddon(300008);
    EXPECT_TRUE(object.GetAddons().empty());
    repository.Clear();
}
} // namespace
