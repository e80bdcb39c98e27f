// Dynamic objects along looping paths and gliding onto new ones, their script methods and ghost
// update; static game objects following their mount's link point and their ghost update.
#include "GamePlay/GameObjects/DynamicObject.h"

#include "ConsoleCapture.h"
#include "GamePlay/GameObjects/PathManager.h"
#include "GamePlay/GameObjects/StaticGameObject.h"
#include "WorldObjectTestSupport.h"
#include "WorldObjectUpdateWriter.h"

namespace
{
constexpr RHXu32 kLoopId = 77;
constexpr RHXu32 kOtherId = 78;

class DynamicObjectTest : public WorldObjectTest
{
  protected:
    void SetUp() override
    {
        WorldObjectTest::SetUp();
        CPathManager* table = GetMissionPathManager();
        // Out and back along x, 320 ms each way: one lap is 640 ms.
        m_loop = table->AddPath(kLoopId, CPathManager::LoopingLinear);
        table->SetPathData(m_loop, {{0, 0, 0}, {64, 0, 0}}, {320, 320});
        m_other = table->AddPath(kOtherId, CPathManager::LoopingLinear);
        table->SetPathData(m_other, {{0, 100, 0}, {0, 164, 0}}, {320, 320});
        m_data = new CDynamicObjectData;
        m_data->m_pathId = static_cast<RHXi32>(kLoopId);
        m_data->m_synchro = 3;
        m_data->m_dynamicType = 0x7000000 | 0x10;
        m_data->AssignDataBlockId();
        ASSERT_TRUE(m_data->RegisterWithName("CrateData"));
    }
    CDynamicObject* Crate()
    {
        auto* crate = new CDynamicObject;
        EXPECT_TRUE(crate->OnNewDataBlock(m_data));
        EXPECT_TRUE(crate->RegisterWithName("Crate"));
        return crate;
    }
    static void Tick(CDynamicObject& object, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            object.ProcessTick(nullptr);
    }
    RHXi32 m_loop = -1, m_other = -1;
    CDynamicObjectData* m_data = nullptr;
};

TEST_F(DynamicObjectTest, aCrateFollowsALoopingPathThenGlidesOntoANewOne)
{
    CDynamicObject* crate = Crate();
    EXPECT_EQ(crate->GetTypeMask() & 0x10u, 0x10u) << "the datablock's type bits";
    EXPECT_EQ(crate->GetTypeMask() & 0x1000000u, 0u) << "only the low 24 bits";
    Tick(*crate, 3);
    EXPECT_EQ(crate->GetWorldPosition().x, 0.0f) << "static until started";

    Con::evaluate("Crate.setStatic(false);");
    ASSERT_EQ(crate->GetMotionState(), CDynamicObject::Following);
    // The first tick finds the path, which starts the travel at 0.
    Tick(*crate, 1);
    EXPECT_EQ(crate->GetPathIndex(), m_loop);
    EXPECT_EQ(crate->GetTravelTime(), 0u);
    Tick(*crate, 5);
    EXPECT_NEAR(crate->GetWorldPosition().x, 32.0f, 1e-4f);
    // Facing the way it moves: the y axis of its frame points along +x.
    EXPECT_NEAR(crate->GetTransform().GetColumn(1).x, 1.0f, 1e-4f);
    Tick(*crate, 10); // 480 ms: half way back
    EXPECT_NEAR(crate->GetWorldPosition().x, 32.0f, 1e-4f);
    EXPECT_NEAR(crate->GetTransform().GetColumn(1).x, -1.0f, 1e-4f);
    Tick(*crate, 5); // 640 ms: one lap
    EXPECT_NEAR(crate->GetWorldPosition().x, 0.0f, 1e-4f);
    EXPECT_EQ(crate->GetTravelTime(), 0u);

    // Synchro 3: the travel time is marked every fourth tick.
    int marked = 0;
    for (int i = 0; i < 8; ++i)
    {
        crate->ClearMaskBits(~0u);
        crate->ProcessTick(nullptr);
        marked += (crate->GetDirtyMask() & CDynamicObject::kSyncMask) != 0;
    }
    EXPECT_EQ(marked, 2);

    // A glide of one second from the last position to the new path's start.
    Tick(*crate, 2); // 320 ms into the lap after the 8 ticks above: at x = 64
    const CPoint3F from = crate->GetWorldPosition();
    ASSERT_NEAR(from.x, 64.0f, 1e-4f);
    crate->ClearMaskBits(~0u);
    Con::evaluate("Crate.SetNewPath(78, 1);");
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Gliding);
    EXPECT_EQ(crate->GetTransitionTime(), 1000.0f);
    EXPECT_EQ(crate->GetDirtyMask() & (CDynamicObject::kMotionMask | CDynamicObject::kTransformMask),
              CDynamicObject::kMotionMask | CDynamicObject::kTransformMask);
    Tick(*crate, 15); // 480 ms of 1000
    EXPECT_NEAR(crate->GetWorldPosition().x, 64.0f * (1.0f - 0.48f), 1e-3f);
    EXPECT_NEAR(crate->GetWorldPosition().y, 100.0f * 0.48f, 1e-3f);
    Tick(*crate, 17); // 1024 ms: the glide is over
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Following);
    EXPECT_EQ(crate->GetTravelTime(), 0u);
    Tick(*crate, 5);
    EXPECT_NEAR(crate->GetWorldPosition().y, 132.0f, 1e-3f) << "following the new path";

    // The path it already follows: travel time 0, no glide, no mask bit.
    crate->ClearMaskBits(~0u);
    Con::evaluate("Crate.SetNewPath(78, 5);");
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Following);
    EXPECT_EQ(crate->GetTravelTime(), 0u);
    EXPECT_EQ(crate->GetDirtyMask(), 0u);

    // An id no path has: both warnings, the crate stops on its old path.
    ConsoleCapture capture;
    Con::evaluate("Crate.SetNewPath(999, 1);");
    EXPECT_TRUE(capture.Contains("Unable to retrieve path 999 for dynamic object"));
    EXPECT_TRUE(capture.Contains("Cannot find new path with id 999 - halting shape"));
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Static);
    EXPECT_EQ(crate->GetPathIndex(), m_other);
    crate->DeleteObject();
}

TEST_F(DynamicObjectTest, setStaticReadsTheConsoleTruthAndAZeroDelayEndsTheGlideAtOnce)
{
    CDynamicObject* crate = Crate();
    struct Case
    {
        const char* text;
        RHXu32 state;
    };
    const Case cases[] = {{"TRUE", 0}, {"false", 1}, {"1", 0}, {"0", 1}, {"2.5", 0}, {"word", 1}};
    for (const Case& c : cases)
    {
        Con::evaluate((std::string("Crate.setStatic(\"") + c.text + "\");").c_str());
        EXPECT_EQ(crate->GetMotionState(), c.state) << c.text;
    }
    Tick(*crate, 1);
    const CPoint3F before = crate->GetWorldPosition();
    Con::evaluate("Crate.SetNewPath(78, 0);");
    Tick(*crate, 1);
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Following);
    EXPECT_EQ(crate->GetWorldPosition().x, before.x) << "no blended position is applied";

    // A ghost ignores both methods.
    Ghost(*crate);
    Con::evaluate("Crate.setStatic(true);");
    EXPECT_EQ(crate->GetMotionState(), CDynamicObject::Following);
    crate->DeleteObject();
}

TEST_F(DynamicObjectTest, theGhostUpdateMatchesHandWorkedBitsAndAnUnknownPathGivesNoMotion)
{
    const std::string travelBits = "1" + Bits(96, 32) + Bits(1, 32) + "000";
    DynamicObjectUpdate update;
    update.travel = DynamicObjectUpdate::Travel{96, 1};
    EXPECT_EQ(update.Bytes(), PackBits(kEmptyGameObjectPart + travelBits));

    CDynamicObject ghost;
    Ghost(ghost);
    Read(ghost, update.Bytes());
    EXPECT_STREQ(LastNetError(), "");
    EXPECT_EQ(ghost.GetTravelTime(), 96u);
    EXPECT_EQ(ghost.GetMotionState(), CDynamicObject::Following);
    EXPECT_EQ(Packed(ghost, CDynamicObject::kTravelMask), PackBits(travelBits));

    // A glide onto path index 5, which the (empty) network table does not hold: unresolved, and
    // the ghost does not move.
    ASSERT_TRUE(ghost.OnNewDataBlock(m_data));
    update.travel.reset();
    update.motion = DynamicObjectUpdate::Motion{2, 64.0f, 5, 0};
    Read(ghost, update.Bytes());
    EXPECT_EQ(ghost.GetMotionState(), CDynamicObject::Gliding);
    EXPECT_EQ(ghost.GetPathIndex(), -1);
    ConsoleCapture capture;
    for (int i = 0; i < 10; ++i)
        ghost.ProcessTick(nullptr);
    EXPECT_EQ(ghost.GetWorldPosition().x, 0.0f);
    EXPECT_EQ(ghost.GetWorldPosition().y, 0.0f);

    // With the path in the network table the index holds.
    CPathManager* net = GetNetworkPathManager();
    for (int i = 0; i < 6; ++i)
        net->SetPathData(net->AddPath(0, CPathManager::LoopingLinear), {{1, 1, 1}}, {100});
    Read(ghost, update.Bytes());
    EXPECT_EQ(ghost.GetPathIndex(), 5);

    // A cut update is refused.
    std::vector<RHXu8> cut = update.Bytes();
    cut.resize(cut.size() - 2);
    Read(ghost, cut);
    EXPECT_STRNE(LastNetError(), "");
}

class StaticGameObjectTest : public WorldObjectTest
{
};

TEST_F(StaticGameObjectTest, aPropFollowsItsMountAndStaysWhereItLeftIt)
{
    auto* plain = new CGameObjectData;
    plain->AssignDataBlockId();
    ASSERT_TRUE(plain->RegisterWithName("Plain"));
    auto* data = new CStaticGameObjectData;
    data->AssignDataBlockId();
    ASSERT_TRUE(data->RegisterWithName("PropData"));
    EXPECT_EQ(data->m_shadowParameter1, 0.7f);
    EXPECT_STREQ(Con::evaluate("return PropData.checkDeployPos(\"0 0 0\");"), "0");

    CStaticGameObject prop;
    EXPECT_FALSE(prop.OnNewDataBlock(plain));
    ASSERT_TRUE(prop.OnNewDataBlock(data));
    EXPECT_EQ(prop.GetTypeMask() & CStaticGameObject::kStaticTypeBits, CStaticGameObject::kStaticTypeBits);

    CGameObject cart;
    cart.ApplyTransform(Translation({5, 0, 0}));
    ASSERT_TRUE(cart.MountRider(&prop, 1));
    prop.ProcessTick(nullptr);
    EXPECT_EQ(prop.GetWorldPosition().x, 5.0f);
    cart.ApplyTransform(Translation({9, 0, 0}));
    prop.ProcessTick(nullptr);
    EXPECT_EQ(prop.GetWorldPosition().x, 9.0f);
    EXPECT_EQ(prop.GetRenderPosition().x, 9.0f);
    cart.SetRenderTransform(Translation({10, 0, 0}));
    prop.InterpolateTick(0.5f);
    EXPECT_EQ(prop.GetRenderPosition().x, 10.0f);

    prop.ClearMaskBits(~0u);
    prop.Unmount();
    EXPECT_EQ(prop.GetDirtyMask() & CStaticGameObject::kPlacementMask, CStaticGameObject::kPlacementMask);
    cart.ApplyTransform(Translation({20, 0, 0}));
    prop.ProcessTick(nullptr);
    EXPECT_EQ(prop.GetWorldPosition().x, 9.0f) << "left where it was";
}

TEST_F(StaticGameObjectTest, theGhostUpdateMatchesHandWorkedBits)
{
    // The transform: the translation, then the identity's quaternion x, y, z and a clear w sign.
    const std::string placementBits = "1" + FloatBits(1) + FloatBits(2) + FloatBits(3) + FloatBits(0) + FloatBits(0) +
                                      FloatBits(0) + "0" + FloatBits(2) + FloatBits(2) + FloatBits(0.5f);
    StaticGameObjectUpdate update;
    update.placement = PlacementPart{Translation({1, 2, 3}), {2, 2, 0.5f}};
    EXPECT_EQ(update.Bytes(), PackBits(kEmptyGameObjectPart + placementBits));
    CStaticGameObject ghost;
    Ghost(ghost);
    Read(ghost, update.Bytes());
    EXPECT_STREQ(LastNetError(), "");
    EXPECT_EQ(ghost.GetWorldPosition().z, 3.0f);
    EXPECT_EQ(ghost.GetRenderPosition().y, 2.0f);
    EXPECT_EQ(ghost.GetScale().z, 0.5f);
    EXPECT_EQ(Packed(ghost, CStaticGameObject::kPlacementMask), PackBits(placementBits));
}
} // namespace
