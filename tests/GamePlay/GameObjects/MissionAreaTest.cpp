// The mission area (its current area, the script methods, the ghost update against hand-worked
// bits) and the mission markers: way points, spawn spheres and their "WaypointTeam" type.
#include "GamePlay/GameObjects/MissionArea.h"

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/GameObjectData.h"
#include "GamePlay/GameObjects/MissionMarker.h"
#include "Script/Objects/SetBase.h"
#include "WorldObjectTestSupport.h"
#include "WorldObjectUpdateWriter.h"

namespace
{
class MissionAreaTest : public WorldObjectTest
{
  protected:
    void SetUp() override
    {
        WorldObjectTest::SetUp();
        CMissionArea::CurrentArea.Set(768, 768, 512, 512);
    }
};

bool SameArea(const CRectI& r, RHXi32 x, RHXi32 y, RHXi32 w, RHXi32 h)
{
    return r.point.x == x && r.point.y == y && r.extent.x == w && r.extent.y == h;
}

TEST_F(MissionAreaTest, scriptsReadAndSetTheAreaAndAServerAreaSendsIt)
{
    Con::evaluate("new CMissionArea(Area);");
    EXPECT_STREQ(Con::evaluate("return Area.getArea();"), "768 768 512 512");
    auto* area = dynamic_cast<CMissionArea*>(LookupObject("Area"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(CMissionArea::FindInstance(), area);
    area->ClearMaskBits(~0u);

    Con::evaluate("Area.setArea(\"west\", 1, 2, 3);");
    EXPECT_STREQ(Con::evaluate("return Area.getArea();"), "0 1 2 3");
    EXPECT_TRUE(SameArea(CMissionArea::CurrentArea, 0, 1, 2, 3));
    EXPECT_EQ(area->GetDirtyMask() & CMissionArea::kAreaMask, CMissionArea::kAreaMask);

    // Fewer than four numbers: the usage text, nothing changes.
    ConsoleCapture capture;
    Con::evaluate("Area.setArea(5, 6);");
    EXPECT_TRUE(capture.Contains("missionArea.setArea(x, y, w, h);"));
    EXPECT_STREQ(Con::evaluate("return Area.getArea();"), "0 1 2 3");

    // A second server-side area is refused and the first stays current.
    capture.Clear();
    Con::evaluate("new CMissionArea(Second) { area = \"9 9 9 9\"; };");
    EXPECT_TRUE(capture.Contains("CMissionArea::OnAdd - CMissionArea already instantiated!"));
    EXPECT_EQ(LookupObject("Second"), nullptr);
    EXPECT_TRUE(SameArea(CMissionArea::CurrentArea, 0, 1, 2, 3));
}

TEST_F(MissionAreaTest, theGhostUpdateMatchesHandWorkedBitsAndLeavesTheCurrentAreaAlone)
{
    const std::string bits = "1" + Bits(10, 32) + Bits(static_cast<RHXu32>(-20), 32) + Bits(300, 32) +
                             Bits(400, 32) + FloatBits(1500.0f) + FloatBits(25.0f);
    MissionAreaUpdate update;
    update.area = MissionAreaUpdate::Area{10, -20, 300, 400, 1500.0f, 25.0f};
    EXPECT_EQ(update.Bytes(), PackBits(bits));

    auto* ghost = new CMissionArea;
    Ghost(*ghost);
    Read(*ghost, update.Bytes());
    EXPECT_TRUE(SameArea(ghost->GetArea(), 10, -20, 300, 400));
    EXPECT_EQ(ghost->GetFlightCeiling(), 1500.0f);
    EXPECT_EQ(ghost->GetFlightCeilingRange(), 25.0f);
    EXPECT_TRUE(SameArea(CMissionArea::CurrentArea, 768, 768, 512, 512)) << "the update alone";
    EXPECT_EQ(Packed(*ghost, CMissionArea::kAreaMask), PackBits(bits));
    EXPECT_EQ(Packed(*ghost, 0), PackBits("0"));

    // Added, the ghost becomes the current area; so does a second ghost added later.
    ASSERT_TRUE(ghost->Register());
    EXPECT_TRUE(SameArea(CMissionArea::CurrentArea, 10, -20, 300, 400));
    auto* second = new CMissionArea;
    Ghost(*second);
    update.area->x = 77;
    Read(*second, update.Bytes());
    ASSERT_TRUE(second->Register());
    EXPECT_EQ(CMissionArea::CurrentArea.point.x, 77);
    // A later update changes the ghost's own area only.
    update.area->x = 5;
    Read(*ghost, update.Bytes());
    EXPECT_EQ(ghost->GetArea().point.x, 5);
    EXPECT_EQ(CMissionArea::CurrentArea.point.x, 77);

    // setArea on a ghost: the error, nothing changes.
    ConsoleCapture capture;
    ghost->AssignName("GhostArea");
    Con::evaluate("GhostArea.setArea(1, 1, 1, 1);");
    EXPECT_TRUE(capture.Contains("CMissionArea::cSetArea - cannot alter client object!"));
    EXPECT_EQ(ghost->GetArea().point.x, 5);

    // A cut update changes nothing.
    std::vector<RHXu8> cut = update.Bytes();
    cut.resize(6);
    Read(*ghost, cut);
    EXPECT_EQ(ghost->GetArea().point.x, 5);
    ghost->DeleteObject();
    second->DeleteObject();
    EXPECT_EQ(CMissionArea::CurrentArea.point.x, 77) << "the current area outlives its object";
}

class MissionMarkerTest : public WorldObjectTest
{
  protected:
    MissionMarkerData* MarkerData()
    {
        auto* data = new MissionMarkerData;
        data->AssignDataBlockId();
        EXPECT_TRUE(data->RegisterWithName("MarkerData"));
        return data;
    }
};

TEST_F(MissionMarkerTest, markersNeedTheirDatablockAndStayOutOfTheScene)
{
    MissionMarkerData* data = MarkerData();
    auto* plain = new CGameObjectData;
    plain->AssignDataBlockId();
    ASSERT_TRUE(plain->RegisterWithName("PlainData"));

    WayPoint refused;
    EXPECT_FALSE(refused.OnNewDataBlock(plain));
    EXPECT_FALSE(refused.Register()) << "no marker datablock bound";

    auto* point = new WayPoint;
    ASSERT_TRUE(point->OnNewDataBlock(data));
    point->ClearMaskBits(~0u);
    // The team set before the add marks nothing; after a server-side add it marks the team bit.
    point->SetFieldText(gStringTable->Intern("team"), nullptr, "4");
    EXPECT_EQ(point->GetDirtyMask() & WayPoint::kTeamMask, 0u);
    ASSERT_TRUE(point->Register());
    EXPECT_EQ(point->GetContainer(), nullptr);
    EXPECT_EQ(point->GetTypeMask() & MissionMarker::kMarkerTypeBits, MissionMarker::kMarkerTypeBits);
    EXPECT_EQ(point->GetDirtyMask() & (WayPoint::kNameMask | WayPoint::kTeamMask),
              WayPoint::kNameMask | WayPoint::kTeamMask);
    point->ClearMaskBits(~0u);
    point->SetFieldText(gStringTable->Intern("team"), nullptr, "9");
    EXPECT_EQ(point->GetTeam(), 9u);
    EXPECT_STREQ(point->GetFieldText(gStringTable->Intern("team"), nullptr), "9");
    EXPECT_EQ(point->GetDirtyMask() & WayPoint::kTeamMask, WayPoint::kTeamMask);

    // Hiding marks the hidden bit and leaves the scene as it was.
    point->ClearMaskBits(~0u);
    point->SetHidden(true);
    EXPECT_TRUE(point->GetHiddenFlag());
    EXPECT_EQ(point->GetDirtyMask() & WayPoint::kHiddenMask, WayPoint::kHiddenMask);
    EXPECT_FALSE(point->IsInScene());

    // An emptied name passes the field edits as the interned empty text.
    point->SetFieldText(gStringTable->Intern("name"), nullptr, "");
    point->ApplyFieldEdits();
    EXPECT_EQ(point->GetLabel(), gStringTable->Intern(""));
    point->DeleteObject();
}

TEST_F(MissionMarkerTest, wayPointAndSpawnSphereGhostsReadTheirGroups)
{
    // The way point's team and hidden groups, hand-worked.
    const std::string wayBits = kEmptyGameObjectPart + "0" + "0" + "1" + Bits(7, 32) + "1" + "1";
    MissionMarkerUpdate way;
    way.kind = MissionMarkerUpdate::WayPoint;
    way.team = 7;
    way.hidden = true;
    EXPECT_EQ(way.Bytes(), PackBits(wayBits));

    auto* point = new WayPoint;
    Ghost(*point);
    way.placement = PlacementPart{Translation({3, 4, 5}), {2, 2, 2}};
    way.name = "Gate";
    Read(*point, way.Bytes());
    EXPECT_STREQ(LastNetError(), "");
    EXPECT_EQ(point->GetTeam(), 7u);
    EXPECT_TRUE(point->GetHiddenFlag());
    EXPECT_STREQ(point->GetLabel(), "Gate");
    EXPECT_EQ(point->GetWorldPosition().y, 4.0f);
    EXPECT_EQ(point->GetScale().x, 2.0f);
    // Bound to its datablock and added, the ghost joins "WayPointSet" and leaves it when deleted.
    MissionMarkerData* data = MarkerData();
    ASSERT_TRUE(point->OnNewDataBlock(data));
    ASSERT_TRUE(point->Register());
    EXPECT_TRUE(GetRootSet(RootSet::WayPointSet)->IsMember(point));
    point->DeleteObject();
    EXPECT_EQ(GetRootSet(RootSet::WayPointSet)->Count(), 0u);

    // The spawn sphere's group, hand-worked, and its own pack of the same group.
    const std::string sphereBits =
        kEmptyGameObjectPart + "0" + "1" + FloatBits(5.0f) + FloatBits(1.0f) + FloatBits(2.0f) + FloatBits(3.0f);
    MissionMarkerUpdate sphere;
    sphere.kind = MissionMarkerUpdate::SpawnSphere;
    sphere.sphere = std::vector<RHXf32>{5.0f, 1.0f, 2.0f, 3.0f};
    EXPECT_EQ(sphere.Bytes(), PackBits(sphereBits));
    SpawnSphere ghost;
    Ghost(ghost);
    Read(ghost, sphere.Bytes());
    EXPECT_EQ(ghost.m_radius, 5.0f);
    EXPECT_EQ(ghost.m_outdoorWeight, 3.0f);
    EXPECT_EQ(Packed(ghost, SpawnSphere::kSphereMask), PackBits(sphereBits.substr(kEmptyGameObjectPart.size())));

    // A cut update is refused and keeps the old values.
    std::vector<RHXu8> cut = sphere.Bytes();
    cut.resize(cut.size() - 3);
    CNetConn::GetLastErrorBuffer()[0] = '\0';
    sphere.sphere = std::vector<RHXf32>{9.0f, 9.0f, 9.0f, 9.0f};
    Read(ghost, cut);
    EXPECT_STRNE(LastNetError(), "");
    EXPECT_EQ(ghost.m_radius, 5.0f);
}
} // namespace
