// The scene graph: well-known objects, settings, zone ranges and object zoning with a test zone
// manager, the reference pool, the zone of a point and the network scope query.
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "Network/GameConn.h"
#include "SceneGraphTestObjects.h"
#include "StubControlObject.h"

namespace
{
using ZoneList = std::vector<RHXu32>;

class SceneGraphTest : public ::testing::Test, public SceneFixture
{
  protected:
    void SetUp() override { ISceneGraphHost::Set(&host); }
    void TearDown() override { ISceneGraphHost::Set(nullptr); }
    TestSceneHost host;
};

TEST_F(SceneGraphTest, startsWithItsDefaultsAndTheRootOwnsZoneZero)
{
    EXPECT_FALSE(graph->IsClient());
    EXPECT_EQ(&graph->GetContainer(), &gServerObjectDB);
    EXPECT_EQ(graph->GetFogDistance(), 250.0f);
    EXPECT_EQ(graph->GetVisibleDistance(), 500.0f);
    EXPECT_EQ(graph->GetFogColor().r, 128.0f);
    EXPECT_EQ(graph->GetFogColor().a, 1.0f);
    EXPECT_EQ(graph->GetFogTextureValueScale(), 1.0f);
    EXPECT_EQ(graph->GetStaticActorFogScale(), 0.0f);
    EXPECT_TRUE(graph->IsFogDirty());
    EXPECT_FALSE(graph->GetMirrorFlag());
    EXPECT_EQ(graph->GetZoneRefBlockCount(), 1u);
    EXPECT_EQ(graph->GetZoneCount(), 1u);
    EXPECT_EQ(graph->GetZoneOwner(0), root.get());
    EXPECT_EQ(root->m_zoneRangeStart, 0);
    EXPECT_TRUE(graph->IsZoneManager(root.get()));
    EXPECT_TRUE(root->GetSceneGraph() == graph.get());
}

TEST_F(SceneGraphTest, recordsTheWellKnownObjectsByTypeBitAndForgetsThemOnRemoval)
{
    auto* terrain = Add<TestBox>(TypeMasks::TerrainObject, MakeBox(-100, -100, -1, 100, 100, 0));
    host.sky = nullptr;
    auto sky = std::make_unique<TestBox>(TypeMasks::EnvironmentObject, MakeBox(0, 0, 0, 1, 1, 1));
    host.sky = sky.get();
    host.terrain = terrain;
    // The terrain was added before the host knew it: the failed cast is stored as null.
    EXPECT_EQ(graph->GetTerrain(), nullptr);
    graph->RemoveObjectFromScene(terrain);
    graph->AddObjectToScene(terrain);
    EXPECT_EQ(graph->GetTerrain(), terrain);
    graph->AddObjectToScene(sky.get());
    EXPECT_EQ(graph->GetSky(), sky.get());
    EXPECT_EQ(graph->GetFogTextureValueScale(), 0.5f);
    EXPECT_EQ(graph->GetStaticActorFogScale(), 0.25f);
    auto* water1 = Add<TestBox>(TypeMasks::WaterObject, MakeBox(0, 0, 0, 1, 1, 1));
    auto* water2 = Add<TestBox>(TypeMasks::WaterObject, MakeBox(0, 0, 0, 1, 1, 1));
    auto* water3 = Add<TestBox>(TypeMasks::WaterObject, MakeBox(0, 0, 0, 1, 1, 1));
    graph->RemoveObjectFromScene(water2);
    CDynamicArray<CRenderableObject*> water;
    graph->GetWaterObjects(water);
    ASSERT_EQ(water.Count(), 2u);
    EXPECT_EQ(water[0], water1);
    EXPECT_EQ(water[1], water3);
    water.Free();
    graph->RemoveObjectFromScene(sky.get());
    graph->RemoveObjectFromScene(terrain);
    EXPECT_EQ(graph->GetSky(), nullptr);
    EXPECT_EQ(graph->GetTerrain(), nullptr);
    // An object in no scene graph is left alone.
    graph->RemoveObjectFromScene(terrain);
}

TEST_F(SceneGraphTest, settingsMarkTheFogDirtyAndFogVolumesAreClampedToThree)
{
    graph->ClearFogDirty();
    graph->SetFogDistance(100.0f);
    EXPECT_TRUE(graph->IsFogDirty());
    graph->ClearFogDirty();
    graph->SetVisibleDistance(900.0f);
    EXPECT_TRUE(graph->IsFogDirty());
    graph->SetFogColor(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(graph->GetFogColor().b, 0.3f);
    CFogVolume volumes[5];
    for (int i = 0; i < 5; ++i)
        volumes[i].minHeight = static_cast<RHXf32>(i);
    graph->SetFogVolumes(5, volumes);
    EXPECT_EQ(graph->GetFogVolumeCount(), 3u);
    EXPECT_EQ(graph->GetFogVolumes()[2].minHeight, 2.0f);
    graph->SetFogVolumes(0, volumes);
    EXPECT_EQ(graph->GetFogVolumeCount(), 0u);
}

TEST_F(SceneGraphTest, withTheRootAloneEveryObjectIsInZoneZero)
{
    auto* a = Add<TestBox>(1u, MakeBox(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(a->m_zoneCount, 1);
    EXPECT_EQ(Zones(a), ZoneList{0});
    CRenderableObject* manager = nullptr;
    RHXu32 zone = 99;
    graph->FindZoneAtPoint({5, 5, 5}, &manager, &zone);
    EXPECT_EQ(manager, root.get());
    EXPECT_EQ(zone, 0u);
}

TEST_F(SceneGraphTest, objectsAreZonedByTheManagersTheyOverlap)
{
    auto* interior = Add<TestZoneManager>(MakeBox(0, 0, 0, 40, 10, 10), 4u);
    ASSERT_EQ(interior->m_zoneRangeStart, 1);
    EXPECT_EQ(graph->GetZoneCount(), 5u);
    // A manager is never in its own zones: only the root's.
    EXPECT_EQ(Zones(interior), ZoneList{0});

    struct Case
    {
        const char* what;
        CBox3F box;
        ZoneList zones; // the object's list: reverse order of collection
    };
    const Case cases[] = {
        {"inside one slice", MakeBox(1, 1, 1, 2, 2, 2), {1}},
        {"across two slices", MakeBox(8, 1, 1, 12, 2, 2), {1, 2}},
        {"reaching outside", MakeBox(35, 1, 1, 45, 2, 2), {0, 4}},
        {"touching the manager's side", MakeBox(40, 1, 1, 41, 2, 2), {0, 4}},
        {"larger than the manager on every axis", MakeBox(-1, -1, -1, 41, 11, 11), {0}},
        {"away from it", MakeBox(100, 0, 0, 101, 1, 1), {0}},
    };
    for (const Case& c : cases)
    {
        auto* object = Add<TestBox>(1u, c.box);
        ZoneList expected = c.zones;
        ZoneList got = Zones(object);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << c.what;
        EXPECT_EQ(object->m_zoneCount, static_cast<RHXi32>(c.zones.size())) << c.what;
        EXPECT_EQ(graph->GetZoneOwner(Zones(object).front()), Zones(object).front() == 0 ? static_cast<CRenderableObject*>(root.get()) : interior)
            << c.what;
    }
    // The object's list holds the zones in reverse order of collection: outer (root) first.
    auto* straddling = Add<TestBox>(1u, MakeBox(35, 1, 1, 45, 2, 2));
    EXPECT_EQ(Zones(straddling), (ZoneList{0, 4}));

    CRenderableObject* manager = nullptr;
    RHXu32 zone = 0;
    graph->FindZoneAtPoint({25, 5, 5}, &manager, &zone);
    EXPECT_EQ(manager, interior);
    EXPECT_EQ(zone, 3u);
    graph->FindZoneAtPoint({50, 5, 5}, &manager, &zone);
    EXPECT_EQ(manager, root.get());
    EXPECT_EQ(zone, 0u);
}

TEST_F(SceneGraphTest, movingAnObjectReZonesItAndAManagerArrivingLaterPicksUpItsObjects)
{
    auto* object = Add<TestBox>(1u, MakeBox(1, 1, 1, 2, 2, 2));
    EXPECT_EQ(Zones(object), ZoneList{0});
    auto* interior = Add<TestZoneManager>(MakeBox(0, 0, 0, 40, 10, 10), 2u);
    EXPECT_EQ(Zones(object), ZoneList{static_cast<RHXu32>(interior->m_zoneRangeStart)});
    object->SetPosition({30, 0, 0});
    EXPECT_EQ(Zones(object), ZoneList{static_cast<RHXu32>(interior->m_zoneRangeStart) + 1});
    object->SetPosition({300, 0, 0});
    EXPECT_EQ(Zones(object), ZoneList{0});
    // Removal of the object returns its references: zone lists hold no stale entries.
    object->SetPosition({1, 0, 0});
    graph->RemoveObjectFromScene(object);
    EXPECT_EQ(object->m_zoneCount, 0);
    EXPECT_EQ(object->m_zoneRefHead, nullptr);
    EXPECT_EQ(graph->GetZoneRecord(static_cast<RHXu32>(interior->m_zoneRangeStart))->firstRef, nullptr);
}

TEST_F(SceneGraphTest, releasedZoneNumbersAreNeverReusedAndTheirObjectsAreReZoned)
{
    auto* first = Add<TestZoneManager>(MakeBox(0, 0, 0, 10, 10, 10), 3u);
    auto* inside = Add<TestBox>(1u, MakeBox(1, 1, 1, 2, 2, 2));
    EXPECT_EQ(Zones(inside), ZoneList{1});
    graph->RemoveObjectFromScene(first);
    EXPECT_EQ(first->m_zoneRangeStart, -1);
    EXPECT_FALSE(graph->IsZoneManager(first));
    EXPECT_EQ(graph->GetZoneOwner(1), nullptr);
    EXPECT_EQ(graph->GetZoneCount(), 4u);
    EXPECT_EQ(graph->GetLiveZoneCount(), 1u);
    // A manager removed while objects are zoned in it leaves them in the open world.
    EXPECT_EQ(Zones(inside), ZoneList{0});
    EXPECT_EQ(inside->m_zoneCount, 1);
    auto* second = Add<TestZoneManager>(MakeBox(0, 0, 0, 10, 10, 10), 2u);
    EXPECT_EQ(second->m_zoneRangeStart, 4);
    EXPECT_EQ(graph->GetZoneCount(), 6u);
    EXPECT_EQ(Zones(inside), ZoneList{4});
    // Releasing a manager without a range does nothing.
    graph->ReleaseZoneRange(first);
    EXPECT_EQ(graph->GetLiveZoneCount(), 3u);
}

TEST_F(SceneGraphTest, releasingTheRootsRangeLeavesItsObjectsReadyToBePlacedAgain)
{
    auto* object = Add<TestBox>(1u, MakeBox(1, 1, 1, 2, 2, 2));
    graph->ReleaseZoneRange(root.get());
    // Its only zone went: no count without references, so the next PlaceObject zones it.
    EXPECT_EQ(object->m_zoneCount, 0);
    EXPECT_EQ(object->m_zoneRefHead, nullptr);
    auto* interior = Add<TestZoneManager>(MakeBox(0, 0, 0, 10, 10, 10), 1u);
    graph->ClearObjectZones(object);
    graph->PlaceObject(object);
    EXPECT_EQ(Zones(object), ZoneList{static_cast<RHXu32>(interior->m_zoneRangeStart)});
}

TEST_F(SceneGraphTest, anObjectGetsAtMost128ZonesAndTheOverflowIsReported)
{
    auto* interior = Add<TestZoneManager>(MakeBox(0, 0, 0, 1280, 10, 10), 128u);
    struct Case
    {
        CBox3F box;
        bool reported;
    };
    // Wholly inside across every slice: 128 zones; reaching outside adds the root's zone 0.
    for (const Case& c : {Case{MakeBox(0.5f, 1, 1, 1279.5f, 2, 2), false}, Case{MakeBox(-1, 1, 1, 1281, 2, 2), true}})
    {
        ConsoleCapture console;
        auto* object = Add<TestBox>(1u, c.box);
        EXPECT_EQ(object->m_zoneCount, 128);
        EXPECT_EQ(console.Contains("Zone Overflow!  Object will NOT render correctly.  Copying out as many as possible"),
                  c.reported);
        // The first 128 collected (the manager's zones, walked first) are kept.
        const ZoneList zones = Zones(object);
        EXPECT_EQ(std::count(zones.begin(), zones.end(), 0u), 0);
    }
    (void)interior;
}

TEST_F(SceneGraphTest, theReferencePoolGrowsByBlocksAndReusesWhatComesBack)
{
    std::vector<CZoneRef*> taken;
    for (RHXu32 i = 0; i < CSceneGraph::kZoneRefBlock + 1; ++i)
        taken.push_back(graph->TakeZoneRef());
    EXPECT_EQ(graph->GetZoneRefBlockCount(), 2u);
    CZoneRef* back = taken.back();
    graph->GiveBackZoneRef(back);
    EXPECT_EQ(graph->TakeZoneRef(), back);
    for (CZoneRef* ref : taken)
        graph->GiveBackZoneRef(ref);
    EXPECT_EQ(graph->GetZoneRefBlockCount(), 2u);
}

TEST_F(SceneGraphTest, scopeTakesVisibleObjectsAndMonstersRememberTheTime)
{
    RecordingConnection connection;
    auto place = [&](RHXu32 mask, RHXf32 x, RHXu32 netFlags) {
        auto* object = Add<TestBox>(mask, MakeBox(x, 0, 0, x + 2, 2, 2));
        object->SetNetFlags(netFlags);
        return object;
    };
    auto* near = place(1u, 10, CNetObject::Ghostable);
    auto* monster = place(TypeMasks::MonsterObject, 20, CNetObject::Ghostable);
    auto* farAway = place(1u, 200, CNetObject::Ghostable);
    auto* edge = place(1u, 99, CNetObject::Ghostable);        // centre beyond, sphere within
    auto* always = place(1u, 5, CNetObject::Ghostable | 0x40); // scoped through scope-always instead
    auto* local = place(1u, 5, 0);
    auto* owned = place(0x20000000u, 300, CNetObject::Ghostable);
    host.owned = owned;
    monster->m_lastScopedTime = 12345;
    graph->ScopeVisibleObjects({0, 0, 0}, 100.0f, &connection);
    EXPECT_TRUE(connection.Scoped(near));
    EXPECT_TRUE(connection.Scoped(monster));
    EXPECT_TRUE(connection.Scoped(edge));
    EXPECT_FALSE(connection.Scoped(farAway));
    EXPECT_FALSE(connection.Scoped(always));
    EXPECT_FALSE(connection.Scoped(local));
    // A connection that is no game connection has no player: nothing is owned.
    EXPECT_FALSE(connection.Scoped(owned));
    EXPECT_EQ(monster->m_lastScopedTime, GetEventClock());
    EXPECT_NE(monster->m_lastScopedTime, 12345u);
    // Each object once.
    EXPECT_EQ(std::count(connection.scoped.begin(), connection.scoped.end(), near), 1);
}

// The player's object on a game connection: a control object with the player type bit.
class TestPlayer : public TestBox, public StubControlObject
{
  public:
    TestPlayer() : TestBox(TypeMasks::PlayerObject, MakeBox(0, 0, 0, 1, 1, 1)), StubControlObject("player") {}
};

class RecordingGameConn : public CGameConn
{
  public:
    void AddToScope(CNetObject* object) override { scoped.push_back(object); }
    std::vector<CNetObject*> scoped;
};

TEST_F(SceneGraphTest, beyondTheDistanceOnlyThePlayersOwnBit29ObjectsStayInScope)
{
    TestPlayer player;
    RecordingGameConn connection;
    connection.SetControlObject(&player);
    ASSERT_EQ(connection.GetControlPlayer(), &player);
    auto place = [&](RHXu32 mask) {
        auto* object = Add<TestBox>(mask, MakeBox(300, 0, 0, 302, 2, 2));
        object->SetNetFlags(CNetObject::Ghostable);
        return object;
    };
    auto* owned = place(0x20000000u);
    auto* someoneElses = place(0x20000000u);
    auto* plain = place(1u);
    host.owned = owned;
    graph->ScopeVisibleObjects({0, 0, 0}, 100.0f, &connection);
    EXPECT_EQ(connection.scoped, std::vector<CNetObject*>{owned});
    (void)someoneElses;
    (void)plain;
    connection.SetControlObject(nullptr);
}

TEST_F(SceneGraphTest, theUpwardScopeWalkReportsAManagerOutsideExactlyOneZoneAndGoesOn)
{
    auto* outer = Add<TestZoneManager>(MakeBox(0, 0, 0, 40, 10, 10), 2u);
    auto* inner = Add<TestZoneManager>(MakeBox(15, 1, 1, 25, 9, 9), 1u); // across both of outer's zones
    ASSERT_EQ(inner->m_zoneCount, 2);
    auto* inOuter = Add<TestBox>(1u, MakeBox(2, 2, 2, 3, 3, 3));
    auto* outside = Add<TestBox>(1u, MakeBox(60, 2, 2, 61, 3, 3));
    inOuter->SetNetFlags(CNetObject::Ghostable);
    outside->SetNetFlags(CNetObject::Ghostable);
    inner->SetNetFlags(CNetObject::Ghostable);
    outer->SetNetFlags(CNetObject::Ghostable | CNetObject::ScopeAlways);
    RecordingConnection connection;
    ConsoleCapture console;
    graph->ScopeVisibleObjects({20, 5, 5}, 100.0f, &connection);
    EXPECT_TRUE(console.Contains("Error, must have one and one one zone to be a traversal root.   has 2"));
    EXPECT_TRUE(connection.Scoped(inner));
    // The walk went on to the outer manager, which is scoped through scope-always instead.
    EXPECT_FALSE(connection.Scoped(outer));
    EXPECT_TRUE(connection.Scoped(inOuter));
    EXPECT_TRUE(connection.Scoped(outside));
}
} // namespace

namespace
{
TEST(SceneGraphs, theLoadStepMakesBothSidesWithTheirRootsAndShutdownDeletesThem)
{
    CreateSceneGraphs();
    ASSERT_NE(gClientSceneGraph, nullptr);
    ASSERT_NE(gServerSceneGraph, nullptr);
    CSceneGraph* client = gClientSceneGraph;
    EXPECT_TRUE(client->IsClient());
    EXPECT_FALSE(gServerSceneGraph->IsClient());
    EXPECT_EQ(client->GetSceneRoot(), gClientSceneRoot);
    EXPECT_EQ(gServerSceneGraph->GetSceneRoot(), gServerSceneRoot);
    EXPECT_EQ(client->GetZoneOwner(0), gClientSceneRoot);
    EXPECT_EQ(gServerSceneGraph->GetZoneOwner(0), gServerSceneRoot);
    CreateSceneGraphs();
    EXPECT_EQ(gClientSceneGraph, client) << "made once";
    // A ghost added now joins the client side and its zone 0.
    TestBox ghost(1u, MakeBox(0, 0, 0, 1, 1, 1));
    ghost.SetNetFlags(CNetObject::IsGhost);
    ghost.AddToContainerAndScene();
    EXPECT_EQ(ghost.GetSceneGraph(), client);
    EXPECT_EQ(ghost.m_zoneCount, 1);
    DestroySceneGraphs();
    EXPECT_EQ(gClientSceneGraph, nullptr);
    EXPECT_EQ(gServerSceneGraph, nullptr);
    EXPECT_EQ(gClientSceneRoot, nullptr);
    EXPECT_EQ(gServerSceneRoot, nullptr);
    // The ghost outlived its scene graph: it forgot it, and deleting it later is safe.
    EXPECT_EQ(ghost.GetSceneGraph(), nullptr);
    EXPECT_EQ(ghost.m_zoneCount, 0);
}
} // namespace
