// Trigger objects: the volume field and its text form, entry and the leave check of the control
// player over ticks, "getNumObjects", the movement step's registration, and the ghost update (a
// round trip, a count beyond the packet, an edge naming a point the volume lacks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/GameObject.h"
#include "GamePlay/GameObjects/TriggerObject.h"
#include "Graphics/Scene/AbstractPolygonList.h"
#include "WorldObjectTestSupport.h"

namespace
{
// A box that hands its six faces to a polygon list, standing in for the player's collision.
class BoxBody : public CRenderableObject
{
  public:
    BoxBody()
    {
        SetObjectBox(CBox3F{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        MoveTo({0, 0, 0});
    }
    void MoveTo(const CPoint3F& at)
    {
        CMatrixF m;
        m.Identity();
        m.SetColumn(3, at);
        ApplyTransform(m);
    }
    bool BuildPolyList(CAbstractPolygonList* list, const CBox3F&, const CPoint4F&) override
    {
        list->SetTransform(GetTransform(), GetScale());
        list->SetCurrentObject(this);
        list->AddBox(GetObjectBox());
        return true;
    }
};

class RecordingTriggerData : public CTriggerObjectData
{
  public:
    void OnEnterTriggerPhysicalSpace(CRenderableObject* object) override { calls.push_back(object == watched ? "enter" : "enter?"); }
    void OnLeaveTriggerPhysicalSpace(CRenderableObject* object) override { calls.push_back(object == watched ? "leave" : "leave?"); }
    std::vector<std::string> calls;
    CRenderableObject* watched = nullptr;
};

CRenderableObject* gControlPlayer = nullptr;
CRenderableObject* ControlPlayer()
{
    return gControlPlayer;
}

class TriggerObjectTest : public WorldObjectTest
{
  protected:
    void SetUp() override
    {
        WorldObjectTest::SetUp();
        CTriggerObject::SetControlPlayerSource(ControlPlayer);
        gControlPlayer = &m_player;
        m_data.watched = &m_player;
    }
    void TearDown() override
    {
        CTriggerObject::SetControlPlayerSource(nullptr);
        gControlPlayer = nullptr;
        WorldObjectTest::TearDown();
    }
    // A registered trigger over 10..12 x 0..3 x 0..4 bound to the recording datablock.
    CTriggerObject* MakeTrigger()
    {
        auto* trigger = new CTriggerObject;
        EXPECT_TRUE(trigger->OnNewDataBlock(&m_data));
        CPolyhedron volume;
        EXPECT_TRUE(volume.SetFromText("0 0 0 2 0 0 0 3 0 0 0 4"));
        trigger->SetTriggerPolyhedron(volume);
        CMatrixF at;
        at.Identity();
        at.SetColumn(3, {10, 0, 0});
        trigger->ApplyTransform(at);
        EXPECT_TRUE(trigger->RegisterWithName("T"));
        return trigger;
    }
    static void Tick(CTriggerObject& trigger, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            trigger.ProcessTick(nullptr);
    }
    BoxBody m_player;
    RecordingTriggerData m_data;
};
} // namespace

TEST_F(TriggerObjectTest, thePolyhedronFieldIsSetFromTextAndReadsBackWithTheLastTwoVectorsSwapped)
{
    CTriggerObject* trigger = MakeTrigger();
    EXPECT_EQ(trigger->GetTypeMask() & CTriggerObject::kTriggerType, CTriggerObject::kTriggerType);
    Con::evaluate("T.polyhedron = \"1 2 3 2 0 0 0 3 0 0 0 4\";");
    EXPECT_EQ(trigger->GetPolyhedron().m_points.Count(), 8u);
    EXPECT_EQ(std::string(Con::evaluate("return T.polyhedron;")),
              "1.0000000 2.0000000 3.0000000 2.0000000 0.0000000 0.0000000 0.0000000 0.0000000 4.0000000 "
              "0.0000000 3.0000000 0.0000000");
    trigger->DeleteObject();
}

TEST_F(TriggerObjectTest, theControlPlayerEntersOnceAndItsLeavingIsNoticedOnTheFifthTick)
{
    CTriggerObject* trigger = MakeTrigger();
    BoxBody monster;
    monster.MoveTo({11, 1, 1});
    trigger->PotentialEnterObject(&monster);
    EXPECT_EQ(trigger->GetNumObjects(), 0u) << "only the control player enters";

    m_player.MoveTo({8, 1, 1});
    trigger->PotentialEnterObject(&m_player);
    EXPECT_EQ(trigger->GetNumObjects(), 0u) << "outside the volume";
    m_player.MoveTo({11, 1, 1});
    trigger->PotentialEnterObject(&m_player);
    trigger->PotentialEnterObject(&m_player);
    EXPECT_EQ(trigger->GetNumObjects(), 1u);
    EXPECT_EQ(std::string(Con::evaluate("return T.getNumObjects();")), "1");
    EXPECT_EQ(m_data.calls, (std::vector<std::string>{"enter"}));

    Tick(*trigger, 5); // the fifth tick checks and finds it still inside
    m_player.MoveTo({20, 1, 1});
    Tick(*trigger, 4);
    EXPECT_EQ(trigger->GetNumObjects(), 1u) << "the leave check runs once every fifth tick";
    Tick(*trigger, 1);
    EXPECT_EQ(trigger->GetNumObjects(), 0u);
    EXPECT_EQ(m_data.calls, (std::vector<std::string>{"enter", "leave"}));
    Tick(*trigger, 10);
    EXPECT_EQ(m_data.calls.size(), 2u);
    trigger->DeleteObject();
}

TEST_F(TriggerObjectTest, anEmptyVolumeIsNeverEnteredAndAScaledOneTestsTheScaledVolume)
{
    CTriggerObject empty;
    EXPECT_TRUE(empty.OnNewDataBlock(&m_data));
    empty.SetTriggerPolyhedron(CPolyhedron());
    EXPECT_EQ(empty.GetObjectBox().min.x, -0.5f);
    EXPECT_EQ(empty.GetObjectBox().max.z, 0.5f);
    m_player.MoveTo({0, 0, 0});
    empty.PotentialEnterObject(&m_player);
    EXPECT_EQ(empty.GetNumObjects(), 0u);

    CTriggerObject* trigger = MakeTrigger();
    trigger->SetScale({2, 2, 2});
    trigger->ApplyTransform(trigger->GetTransform());
    m_player.MoveTo({13.5f, 1, 1}); // beyond 12, inside 14
    trigger->PotentialEnterObject(&m_player);
    EXPECT_EQ(trigger->GetNumObjects(), 1u);
    trigger->DeleteObject();
}

TEST_F(TriggerObjectTest, theGhostUpdateCarriesTransformScaleAndVolumeWhateverTheMask)
{
    CTriggerObject* sender = MakeTrigger();
    sender->SetScale({1, 2, 1});
    CTriggerObject ghost;
    Ghost(ghost);
    Read(ghost, Packed(*sender, 0));
    EXPECT_STREQ(LastNetError(), "");
    ASSERT_EQ(ghost.GetPolyhedron().m_points.Count(), 8u);
    EXPECT_EQ(ghost.GetPolyhedron().m_planes.Count(), 6u);
    ASSERT_EQ(ghost.GetPolyhedron().m_edges.Count(), 12u);
    EXPECT_EQ(ghost.GetPolyhedron().m_edges[9].vertex[1], 7u);
    EXPECT_EQ(ghost.GetScale().y, 2.0f);
    EXPECT_EQ(ghost.GetWorldBox().min.x, 10.0f);
    EXPECT_EQ(ghost.GetWorldBox().max.y, 6.0f);

    // The ghost's volume is tested where the update placed it.
    ASSERT_TRUE(ghost.OnNewDataBlock(&m_data));
    m_player.MoveTo({11, 5, 1});
    ghost.PotentialEnterObject(&m_player);
    EXPECT_EQ(ghost.GetNumObjects(), 1u);
    sender->DeleteObject();
}

TEST_F(TriggerObjectTest, aCountBeyondThePacketIsRefusedAndABadEdgeLeavesTheVolumeEmpty)
{
    // The empty volume's update ends in its three counts; the point count is forged.
    CTriggerObject empty;
    empty.SetTriggerPolyhedron(CPolyhedron());
    std::vector<RHXu8> bytes = Packed(empty, 0);
    {
        std::vector<RHXu8> probe(1024, 0);
        CPacketStream out(probe.data(), static_cast<RHXi32>(probe.size()));
        RHXu32 remaining2 = 0;
        empty.PackUpdate(nullptr, 0, 0, &out, remaining2);
        CPacketStream patch(bytes.data(), static_cast<RHXi32>(bytes.size()));
        patch.SetBitPosition(out.GetBitPosition() - 96);
        patch.WriteInt(0x10000000u, 32);
    }
    CTriggerObject ghost;
    Ghost(ghost);
    CPolyhedron before;
    ASSERT_TRUE(before.SetFromText("0 0 0 1 0 0 0 1 0 0 0 1"));
    ghost.SetTriggerPolyhedron(before);
    Read(ghost, bytes);
    EXPECT_NE(std::string(LastNetError()), "");
    EXPECT_EQ(ghost.GetPolyhedron().m_points.Count(), 8u) << "nothing of a bad update is applied";

    CNetConn::GetLastErrorBuffer()[0] = '\0';
    CTriggerObject sender;
    CPolyhedron bad;
    ASSERT_TRUE(bad.SetFromText("0 0 0 2 0 0 0 3 0 0 0 4"));
    bad.m_edges[3].vertex[1] = 8;
    sender.SetTriggerPolyhedron(bad);
    ConsoleCapture console;
    CTriggerObject badGhost;
    Ghost(badGhost);
    Read(badGhost, Packed(sender, 0));
    EXPECT_STREQ(LastNetError(), "");
    EXPECT_TRUE(console.Contains("an edge names a point or plane the volume does not have"));
    EXPECT_EQ(badGhost.GetPolyhedron().m_points.Count(), 0u);
    EXPECT_EQ(badGhost.GetPolyhedron().m_edges.Count(), 0u);
    ASSERT_TRUE(badGhost.OnNewDataBlock(&m_data));
    m_player.MoveTo({0, 0, 0});
    badGhost.PotentialEnterObject(&m_player);
    EXPECT_EQ(badGhost.GetNumObjects(), 0u);
}
