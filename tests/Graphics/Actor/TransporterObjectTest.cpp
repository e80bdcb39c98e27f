// Transporters on the sample crate: their type bits and fields, the one box convex a working-list
// query finds at the analytic distance, and no convex without a shape.
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "Graphics/Actor/TransporterObject.h"
#include "Graphics/Scene/BoxConvex.h"
#include "Graphics/Scene/ConvexPairState.h"
#include "Graphics/Scene/ObjectDB.h"
#include "StaticActorFixture.h"

namespace
{
class Walker : public CRenderableObject
{
  public:
    explicit Walker(const CPoint3F& at)
    {
        m_typeMask = TypeMasks::PlayerObject;
        SetObjectBox({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
        ApplyTransform(Translation(at));
    }
};

std::vector<CConvex*> Working(CConvex& query)
{
    std::vector<CConvex*> out;
    for (CConvexWorkingLink* l = query.WorkingListHead()->workingNext; l != query.WorkingListHead(); l = l->workingNext)
        out.push_back(l->convex);
    return out;
}
} // namespace

class TransporterObjectTest : public ::testing::Test, public StaticActorFixture
{
  protected:
    CTransporterObject* AddGate(const char* shape, const CPoint3F& at)
    {
        auto* gate = new CTransporterObject;
        gate->ApplyTransform(Translation(at));
        gate->SetShapeName(shape);
        EXPECT_TRUE(gate->Register());
        return Keep(gate);
    }
};

TEST_F(TransporterObjectTest, aGateIsNoStaticSceneryAndKeepsItsTransferFields)
{
    CTransporterObject* gate = AddGate("Data/Scene/Crate/Crate.dts", {10, 20, 0});
    gate->AssignName("Gate");
    EXPECT_EQ(gate->GetTypeMask() & CTransporterObject::kClearedTypeBits, 0u);
    EXPECT_NE(gate->GetTypeMask() & CTransporterObject::kTransporterType, 0u);
    EXPECT_NE(gate->GetNetFlags() & CNetObject::ScopeAlways, 0u);
    EXPECT_EQ(Eval("return Gate.TargetSceneID;"), "");
    Eval("Gate.TargetSceneID = \"MAP1002\"; Gate.TargetPos = \"1 2 3\"; Gate.TargetYaw = 1.5;");
    EXPECT_STREQ(gate->m_targetSceneId, "MAP1002");
    EXPECT_EQ(gate->m_targetPos.z, 3.0f);
    EXPECT_EQ(gate->m_targetYaw, 1.5f);
}

TEST_F(TransporterObjectTest, theWorkingListFindsOneBoxConvexAtTheAnalyticDistanceAndNoneWithoutAShape)
{
    CTransporterObject* gate = AddGate("Data/Scene/Crate/Crate.dts", {10, 20, 0});
    Walker walker({13, 20, 0.5f});
    ASSERT_TRUE(gServerObjectDB.AddObject(&walker));
    CBoxConvex query;
    query.SetObject(&walker);
    query.m_halfExtents = {0.5f, 0.5f, 0.5f};
    const CBox3F reach{{8, 18, -1}, {15, 22, 2}};
    walker.DisableCollision();
    query.UpdateWorkingList(reach, CTransporterObject::kTransporterType);
    query.UpdateWorkingList(reach, CTransporterObject::kTransporterType);
    walker.EnableCollision();
    std::vector<CConvex*> working = Working(query);
    ASSERT_EQ(working.size(), 1u) << "a second query adds no second box";
    EXPECT_EQ(working[0]->GetType(), kConvexTypeBox);
    EXPECT_EQ(working[0]->GetObject(), gate);
    // The box is the shape's bounds: the crate's bands reach x 10.52; the walker's box starts at 12.5.
    CConvexPairState state;
    state.Set(working[0], &query, gate->GetTransform(), walker.GetTransform());
    EXPECT_NEAR(state.Distance(gate->GetTransform(), walker.GetTransform()), 1.98f, 1e-4f);
    // Static scenery queries do not meet it.
    CBoxConvex scenery;
    scenery.SetObject(&walker);
    walker.DisableCollision();
    scenery.UpdateWorkingList(reach, TypeMasks::StaticObject);
    walker.EnableCollision();
    EXPECT_TRUE(Working(scenery).empty());
    gServerObjectDB.RemoveObject(&walker);

    ConsoleCapture console;
    CTransporterObject* broken = AddGate("Data/Scene/Gate/missing.dts", {30, 20, 0});
    EXPECT_EQ(broken->GetShapeInstance(), nullptr);
    CBoxConvex none;
    none.SetObject(&walker);
    broken->BuildConvex({{25, 15, -5}, {35, 25, 5}}, &none);
    EXPECT_TRUE(Working(none).empty());
}
