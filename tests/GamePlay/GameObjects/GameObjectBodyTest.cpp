// The game object's body model over the sample figure: the model made when the datablock binds,
// the object box of its shape, link points and node transforms at the object's place, a ghost of a
// drawn kind joining the client database, a missing shape leaving the object without a model, and
// the figure drawn on Mesa at the render transform.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "ConsoleCapture.h"
#include "GLTestContext.h"
#include "RecordingLightingHost.h"
#include "GamePlay/GameObjects/ActionSequenceTable.h"
#include "GamePlay/GameObjects/MonsterObject.h"
#include "GamePlay/GameObjects/MonsterObjectData.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorRepository.h"
#include "Graphics/GrafX/BitmapLoaders.h"
#include "Graphics/GrafX/GSurface.h"
#include "Graphics/GrafX/TextureManager.h"
#include "Graphics/Scene/ObjectDB.h"
#include "Math/Rect.h"
#include "Network/NetConn.h"
#include "Platform/ResourceManager.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr int kSize = 64;
constexpr const char* kFigure = "Data/Character/Monster/Monster_01.dts";

class GameObjectBodyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_gl.Ok());
        m_env = std::make_unique<ScopedResourceEnvironment>(std::string(ZEV_SOURCE_DIR) + "/content");
        RegisterBitmapLoaders(*gResourceManager);
        RegisterActorGeometryLoader(*gResourceManager);
        const char* folders[] = {"Data"};
        gResourceManager->SetModPaths(1, folders);
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        CTextureManager::init();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        m_data.SetShapeName(kFigure);
    }
    void TearDown() override
    {
        m_monster.reset();
        ShutdownShapeInstances();
        ResetActorRepository();
        CTextureManager::destroy();
        DeleteRootSets();
        Con::shutdown();
        m_env.reset();
    }
    // A monster standing at the point with the figure datablock bound.
    CMonsterObject* Monster(const CPoint3F& at)
    {
        m_monster = std::make_unique<CMonsterObject>();
        CMatrixF place;
        place.Identity();
        place.SetColumn(3, at);
        m_monster->ApplyTransform(place);
        EXPECT_TRUE(m_monster->OnNewDataBlock(&m_data));
        return m_monster.get();
    }
    static void ExpectAt(const CMatrixF& m, const CPoint3F& p)
    {
        const CPoint3F t = m.GetColumn(3);
        EXPECT_NEAR(t.x, p.x, 1e-4f);
        EXPECT_NEAR(t.y, p.y, 1e-4f);
        EXPECT_NEAR(t.z, p.z, 1e-4f);
    }

    GLTestContext m_gl{kSize, kSize};
    std::unique_ptr<ScopedResourceEnvironment> m_env;
    CMonsterObjectData m_data;
    std::unique_ptr<CMonsterObject> m_monster;
};

TEST_F(GameObjectBodyTest, bindingTheDatablockMakesTheBodyModelAndTheObjectBoxOfItsShape)
{
    CMonsterObject* monster = Monster({10, 0, 0});
    ASSERT_NE(monster->GetBodyModel(), nullptr);
    const CBox3F& bounds = ActorRepository::FindShape(kFigure)->GetBounds();
    EXPECT_EQ(monster->GetObjectBox().max.z, bounds.max.z);
    EXPECT_NEAR(monster->GetWorldBox().max.z, 1.8f, 0.05f);
    EXPECT_NEAR(monster->GetWorldBox().min.x, 10.0f + bounds.min.x, 1e-4f);

    // Link points of the figure's default pose: "Link03Point" above the head, "Link08Point" at
    // the right hand (link type 15), "Link02Point" for a node the figure lacks.
    ExpectAt(monster->GetLinkPointByIndex(3), {10, 0, 1.78f});
    CMatrixF hand;
    monster->GetLinkPointTransform(15, 0, &hand);
    ExpectAt(hand, {9.7f, 0, 0.8f});
    monster->GetLinkPointTransform(3, 0, &hand);
    ExpectAt(hand, {10, 0, 1.78f});
    ExpectAt(monster->GetNodeTransform("NoSuchNode"), {10, 0.15f, 1.2f});
    ExpectAt(monster->GetNodeTransform("Head"), {10, 0, 1.5f});
    // Numbers of 0 or less, and link points the figure lacks, give the render transform.
    ExpectAt(monster->GetLinkPointByIndex(0), {10, 0, 0});
    ExpectAt(monster->GetLinkPointByIndex(42), {10, 0, 0});
    monster->GetLinkPointTransform(-1, 0, &hand);
    ExpectAt(hand, {10, 0, 0});
}

TEST_F(GameObjectBodyTest, withoutABodyModelLinkPointsAreTheRenderTransformAndNodesTheScaledIdentity)
{
    ConsoleCapture console;
    m_data.SetShapeName("Data/Character/Monster/Missing.dts");
    CMonsterObject* monster = Monster({4, 5, 6});
    EXPECT_EQ(monster->GetBodyModel(), nullptr);
    EXPECT_TRUE(console.Contains("Missing.dts does not load"));
    ExpectAt(monster->GetLinkPointByIndex(3), {4, 5, 6});
    monster->SetScale({2, 2, 2});
    const CMatrixF node = monster->GetNodeTransform("Head");
    ExpectAt(node, {0, 0, 0});
    EXPECT_EQ(node.m[0], 2.0f);
    EXPECT_EQ(monster->GetAddonNodeTransform(7).m[0], 1.0f);

    monster->PlaceAddonAtPoint({1, 2, 3});
    monster->PlaceAddonAtPoint({std::numeric_limits<RHXf32>::quiet_NaN(), 0, 0});
    ASSERT_TRUE(monster->HasDestinationMark());
    EXPECT_EQ(monster->GetDestinationMark().y, 2.0f);
}

TEST_F(GameObjectBodyTest, aMonsterGhostJoinsTheClientDatabaseWhenRegisteredAndLeavesWhenDeleted)
{
    auto* ghost = new CMonsterObject;
    ghost->SetNetFlags(ghost->GetNetFlags() | CNetObject::IsGhost);
    ASSERT_TRUE(ghost->OnNewDataBlock(&m_data));
    ASSERT_TRUE(ghost->Register());
    EXPECT_EQ(ghost->GetContainer(), &gClientObjectDB);
    int found = 0;
    gClientObjectDB.FindObjects(CBox3F{{-0.1f, -0.1f, 1.0f}, {0.1f, 0.1f, 1.1f}}, 0xFFFFFFFFu,
                                [](CRenderableObject*, void* count) { ++*static_cast<int*>(count); }, &found);
    EXPECT_EQ(found, 1);
    ghost->DeleteObject();
    found = 0;
    gClientObjectDB.FindObjects(CBox3F{{-0.1f, -0.1f, 1.0f}, {0.1f, 0.1f, 1.1f}}, 0xFFFFFFFFu,
                                [](CRenderableObject*, void* count) { ++*static_cast<int*>(count); }, &found);
    EXPECT_EQ(found, 0);
}

TEST_F(GameObjectBodyTest, theFigureIsDrawnAtTheRenderTransform)
{
    CMonsterObject* monster = Monster({0, 4, -0.9f});
    m_gl.LookAlongY();
    GLActiveTable.glEnable(GL_DEPTH_TEST);
    monster->RenderObject(nullptr, nullptr);
    // The chest (z 0.95..1.45 in the figure, so 0.05..0.55 here, 4 units away) covers the middle
    // column just above the centre; the monster texture is a red and cream checker.
    unsigned char chest[4];
    m_gl.ReadPixel(32, 28, chest);
    EXPECT_GT(chest[0], 150);
    EXPECT_GT(chest[0], chest[2] + 20);
    // Beside the figure the view stays clear.
    m_gl.ExpectPixels({{4, 28, CColorI{0, 0, 0, 255}}, {60, 28, CColorI{0, 0, 0, 255}}}, 8);

    // Drawn again under the lights the light manager sets up for it (a grey light from the
    // camera's side): the chest at half its colour, GL lighting off after the draw.
    RecordingLightingHost lighting;
    ILightingHost::Set(&lighting);
    m_gl.LookAlongY();
    GLActiveTable.glEnable(GL_DEPTH_TEST);
    monster->RenderObject(nullptr, nullptr);
    ILightingHost::Set(nullptr);
    EXPECT_EQ(lighting.calls, (std::vector<std::string>{"setup", "reset"}));
    EXPECT_EQ(lighting.objects, std::vector<CRenderableObject*>{monster});
    EXPECT_FALSE(GLActiveTable.glIsEnabled(GL_LIGHTING));
    unsigned char lit[4];
    m_gl.ReadPixel(32, 28, lit);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(lit[c], chest[c] * RecordingLightingHost::kLevel, 3) << c;
}
} // namespace

namespace
{
TEST_F(GameObjectBodyTest, theContainerCombinesThePhysicalZonesTheObjectStandsIn)
{
    Con::evaluate("new PhysicalZone(Slow) { polyhedron = \"0 0 0 4 0 0 0 4 0 0 0 4\"; position = \"-2 -2 0\";"
                  " velocityMod = 0.5; gravityMod = 2; appliedForce = \"0 0 10\"; };"
                  "new PhysicalZone(Slower) { polyhedron = \"0 0 0 4 0 0 0 4 0 0 0 4\"; position = \"-2 -2 0\";"
                  " velocityMod = 0.5; appliedForce = \"1 0 0\"; };");
    CMonsterObject* monster = Monster({0, 0, 0});
    monster->UpdateContainer();
    EXPECT_EQ(monster->GetContainerVelocityFactor(), 0.25f);
    EXPECT_EQ(monster->GetContainerGravityFactor(), 2.0f);
    EXPECT_EQ(monster->GetContainerForce().x, 1.0f);
    EXPECT_EQ(monster->GetContainerForce().z, 10.0f);
    EXPECT_EQ(monster->GetWaterCoverage(), 0.0f);

    Con::evaluate("Slower.Deactivate();");
    monster->UpdateContainer();
    EXPECT_EQ(monster->GetContainerVelocityFactor(), 0.5f);

    CMatrixF away;
    away.Identity();
    away.SetColumn(3, {20, 0, 0});
    monster->ApplyTransform(away);
    monster->UpdateContainer();
    EXPECT_EQ(monster->GetContainerVelocityFactor(), 1.0f);
    EXPECT_EQ(monster->GetContainerForce().z, 0.0f);
}

TEST_F(GameObjectBodyTest, anImpactReachesTheDatablocksScriptCallback)
{
    auto* data = new CMonsterObjectData;
    data->SetShapeName(kFigure);
    data->AssignDataBlockId();
    ASSERT_TRUE(data->RegisterWithName("FigureData"));
    Con::evaluate("function CMonsterObjectData::onImpact(%this, %obj, %velocity) { $impact = %this.getName() SPC %velocity; }");
    CMonsterObject monster;
    ASSERT_TRUE(monster.OnNewDataBlock(data));
    monster.OnImpactVelocity({0, 0, -12.5f});
    EXPECT_STREQ(Con::getVariable("$impact"), "FigureData 0 0 -12.5");
    Con::setVariable("$impact", "");
    monster.OnImpactVelocity({std::numeric_limits<RHXf32>::infinity(), 0, 0});
    EXPECT_STREQ(Con::getVariable("$impact"), "");
    data->DeleteObject();
}
} // namespace

namespace
{
TEST_F(GameObjectBodyTest, theBodyModelPlaysTheStandingSequenceOfTheActionTableWithTheFrameTime)
{
    ASSERT_TRUE(ActionSequenceTable::Instance().Load("Data/ActionSequence.dat"));
    CMonsterObject* monster = Monster({0, 0, 0});
    ASSERT_NE(monster->GetBodyModel(), nullptr);
    EXPECT_EQ(monster->GetBodyModel()->GetThreadCount(), 1u);
    CMatrixF before;
    monster->GetLinkPointTransform(16, 0, &before); // the left hand
    monster->AdvanceTime(0.5f);
    CMatrixF after;
    monster->GetLinkPointTransform(16, 0, &after);
    EXPECT_GT(std::fabs(after.GetColumn(3).y - before.GetColumn(3).y), 0.01f);
    ActionSequenceTable::Instance().Clear();

    // Without the table the figure keeps its default pose.
    m_monster.reset();
    CMonsterObject* still = Monster({0, 0, 0});
    EXPECT_EQ(still->GetBodyModel()->GetThreadCount(), 0u);
}
} // namespace
