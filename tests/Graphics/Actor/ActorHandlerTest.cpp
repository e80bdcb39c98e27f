// Shape instances without GL: threads (position, time scale, wrap, transitions), node transforms,
// detail selection, part instances, the shadow mask and the shape variables.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "Common/FileStream.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorPartInstance.h"
#include "Graphics/Actor/ShapeVariables.h"
#include "ResourceEnvironment.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "ShapeDescription.h"
#include "TempDir.h"

namespace
{
constexpr RHXf32 kNaN = std::numeric_limits<RHXf32>::quiet_NaN();
constexpr RHXf32 kInf = std::numeric_limits<RHXf32>::infinity();
constexpr RHXf32 kDegree = 3.14159265f / 180.0f;

std::unique_ptr<CActorGeometry> LoadSample(const char* relative)
{
    const std::string path = std::string(ZEV_SOURCE_DIR) + "/content/" + relative;
    CFileStream stream;
    auto shape = std::make_unique<CActorGeometry>();
    if (!stream.Open(path.c_str(), CFileStream::ModeRead) || !shape->Read(stream))
        ADD_FAILURE() << "cannot load " << path;
    return shape;
}

// The figure's sequences: "Stand" cyclic, 2 s, 3 keys (arms at 0, +10, -10 degrees about x);
// "Attack" 0.8 s, 3 keys (right arm at 0, 90, 15 degrees).
class FigureInstance : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_shape = LoadSample("Data/Character/Player/Player_01.dts");
        m_stand = CActorGeometry::FindSequenceByName(m_shape.get(), "Stand");
        m_attack = CActorGeometry::FindSequenceByName(m_shape.get(), "Attack");
        m_armL = m_shape->FindNode(m_shape->FindName("ArmL"));
        m_armR = m_shape->FindNode(m_shape->FindName("ArmR"));
        ASSERT_GE(m_stand, 0);
        ASSERT_GE(m_attack, 0);
        ASSERT_GE(m_armR, 0);
        m_handler = std::make_unique<CActorHandler>(m_shape.get(), false);
    }
    void TearDown() override
    {
        m_handler.reset();
        ShapeConfig = ShapeConfigVars{};
    }
    // The arm's rotation about x in degrees (its parents do not rotate in the figure).
    RHXf32 ArmAngle(RHXi32 node) const
    {
        const CMatrixF& m = m_handler->GetNodeTransform(node);
        return std::atan2(m.m[9], m.m[5]) / kDegree;
    }

    std::unique_ptr<CActorGeometry> m_shape;
    std::unique_ptr<CActorHandler> m_handler;
    RHXi32 m_stand = -1, m_attack = -1, m_armL = -1, m_armR = -1;
};

TEST_F(FigureInstance, threadPositionsWrapOnCyclicSequencesAndClampOnOthers)
{
    CActorThread* thread = m_handler->AddThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetSequence(), 0);
    EXPECT_EQ(m_handler->GetThreadPos(thread), 0.0f);
    struct Case
    {
        bool cyclic;
        RHXf32 pos, expected;
    };
    const Case cases[] = {
        {true, 0.25f, 0.25f}, {true, 1.25f, 0.25f},  {true, -0.25f, 0.75f}, {true, 1.0f, 0.0f},
        {true, 3.5f, 0.5f},   {false, 1.5f, 1.0f},   {false, -0.5f, 0.0f},  {false, 0.5f, 0.5f},
        {false, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_handler->SetSequence(thread, c.cyclic ? m_stand : m_attack, 0.0f));
        m_handler->SetThreadPos(thread, c.pos);
        EXPECT_FLOAT_EQ(m_handler->GetThreadPos(thread), c.expected) << c.cyclic << " " << c.pos;
        m_handler->SetThreadPos(thread, kNaN);
        EXPECT_FLOAT_EQ(m_handler->GetThreadPos(thread), c.expected);
    }
}

TEST_F(FigureInstance, advancingMovesByTimeTimesScaleOverTheDuration)
{
    struct Case
    {
        const char* what;
        bool cyclic;
        RHXf32 start, scale, dt, expected;
    };
    // Stand lasts 2 s, Attack 0.8 s.
    const Case cases[] = {
        {"quarter", true, 0.0f, 1.0f, 0.5f, 0.25f},
        {"wraps", true, 0.0f, 1.0f, 2.5f, 0.25f},
        {"scale 2", true, 0.0f, 2.0f, 0.5f, 0.5f},
        {"backwards wraps", true, 0.0f, -1.0f, 0.5f, 0.75f},
        {"scale 0 stays", true, 0.4f, 0.0f, 1.0f, 0.4f},
        {"half", false, 0.0f, 1.0f, 0.4f, 0.5f},
        {"clamps at the end", false, 0.5f, 1.0f, 1.0f, 1.0f},
        {"clamps at the start", false, 0.5f, -1.0f, 0.8f, 0.0f},
        {"NaN dt", true, 0.3f, 1.0f, kNaN, 0.3f},
        {"infinite dt", false, 0.3f, 1.0f, kInf, 0.3f},
        {"-infinite dt", true, 0.3f, 1.0f, -kInf, 0.3f},
    };
    CActorThread* thread = m_handler->AddThread();
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_handler->SetSequence(thread, c.cyclic ? m_stand : m_attack, c.start));
        m_handler->SetThreadTimeScale(thread, c.scale);
        m_handler->AdvanceThreadTime(thread, c.dt);
        EXPECT_NEAR(m_handler->GetThreadPos(thread), c.expected, 1e-5f) << c.what;
    }
    // A scale that is not finite is ignored; the duration is the sequence's over the scale.
    ASSERT_TRUE(m_handler->SetSequence(thread, m_stand, 0.0f));
    m_handler->SetThreadTimeScale(thread, 2.0f);
    m_handler->SetThreadTimeScale(thread, kNaN);
    m_handler->SetThreadTimeScale(thread, kInf);
    EXPECT_EQ(m_handler->GetThreadTimeScale(thread), 2.0f);
    EXPECT_FLOAT_EQ(m_handler->GetThreadDuration(thread), 1.0f);
    m_handler->SetThreadTimeScale(thread, -4.0f);
    EXPECT_FLOAT_EQ(m_handler->GetThreadDuration(thread), 0.5f);

    // AdvanceTime moves every thread by the same time.
    CActorThread* second = m_handler->AddThread();
    ASSERT_TRUE(m_handler->SetSequence(second, m_attack, 0.0f));
    m_handler->SetThreadTimeScale(thread, 1.0f);
    m_handler->AdvanceTime(0.2f);
    EXPECT_NEAR(m_handler->GetThreadPos(thread), 0.1f, 1e-6f);
    EXPECT_NEAR(m_handler->GetThreadPos(second), 0.25f, 1e-6f);
}

TEST_F(FigureInstance, badSequencesAndForeignThreadsChangeNothing)
{
    CActorThread* thread = m_handler->AddThread();
    ASSERT_TRUE(m_handler->SetSequence(thread, m_attack, 0.5f));
    for (RHXi32 bad : {-1, 2, 1000})
    {
        EXPECT_FALSE(m_handler->SetSequence(thread, bad, 0.0f)) << bad;
        EXPECT_FALSE(m_handler->TransitionToSequence(thread, bad, 0.0f, 1.0f, true)) << bad;
    }
    EXPECT_FALSE(m_handler->SetSequence(thread, m_stand, kNaN));
    EXPECT_EQ(thread->GetSequence(), m_attack);
    EXPECT_EQ(m_handler->GetThreadPos(thread), 0.5f);
    EXPECT_FALSE(thread->InTransition());

    // A thread of another instance is not this one's.
    CActorHandler other(m_shape.get(), false);
    CActorThread* foreign = other.AddThread();
    EXPECT_FALSE(m_handler->SetSequence(foreign, m_attack, 0.0f));
    m_handler->DestroyThread(foreign);
    EXPECT_EQ(other.GetThreadCount(), 1u);
    m_handler->DestroyThread(thread);
    EXPECT_EQ(m_handler->GetThreadCount(), 0u);
    EXPECT_FALSE(m_handler->SetSequence(nullptr, m_stand, 0.0f));

    // A shape without sequences has no threads.
    auto crate = LoadSample("Data/Scene/Crate/Crate.dts");
    CActorHandler still(crate.get(), false);
    EXPECT_EQ(still.AddThread(), nullptr);
}

TEST_F(FigureInstance, animateInterpolatesTheKeysIntoNodeTransforms)
{
    // Without threads every node is at its default pose: ArmL's origin is Hips + Torso + its own.
    const CMatrixF& armL = m_handler->GetNodeTransform(m_armL);
    EXPECT_NEAR(armL.m[3], 0.3f, 1e-6f);
    EXPECT_NEAR(armL.m[7], 0.0f, 1e-6f);
    EXPECT_NEAR(armL.m[11], 1.4f, 1e-6f);
    EXPECT_NEAR(ArmAngle(m_armL), 0.0f, 1e-4f);
    EXPECT_EQ(m_handler->NodeTransforms().size(), m_shape->GetNodeCount());

    CActorThread* thread = m_handler->AddThread();
    ASSERT_TRUE(m_handler->SetSequence(thread, m_stand, 0.0f));
    struct Case
    {
        RHXf32 pos, left, right; // degrees
    };
    // Cyclic, three keys at 0, 1/3 and 2/3, the last running back to the first.
    const Case cases[] = {{1.0f / 6, 5, -5}, {1.0f / 3, 10, -10}, {0.5f, 0, 0}, {2.0f / 3, -10, 10}, {5.0f / 6, -5, 5}};
    for (const Case& c : cases)
    {
        m_handler->SetThreadPos(thread, c.pos);
        m_handler->Animate();
        EXPECT_NEAR(ArmAngle(m_armL), c.left, 1e-3f) << c.pos;
        EXPECT_NEAR(ArmAngle(m_armR), c.right, 1e-3f) << c.pos;
    }
    // The rotated arm carries its children: Link07Point hangs 0.6 below ArmL's origin.
    m_handler->SetThreadPos(thread, 1.0f / 3);
    m_handler->Animate();
    const CMatrixF& link = m_handler->GetNodeTransform(m_shape->FindNode(m_shape->FindName("Link07Point")));
    EXPECT_NEAR(link.m[7], 0.6f * std::sin(10 * kDegree), 1e-5f);
    EXPECT_NEAR(link.m[11], 1.4f - 0.6f * std::cos(10 * kDegree), 1e-5f);

    // A later thread whose sequence moves a node takes it; nodes it leaves alone keep the first's.
    CActorThread* attack = m_handler->AddThread();
    ASSERT_TRUE(m_handler->SetSequence(attack, m_attack, 0.5f)); // the middle key: right arm at 90
    m_handler->Animate();
    EXPECT_NEAR(ArmAngle(m_armR), 90, 1e-3f);
    EXPECT_NEAR(ArmAngle(m_armL), 10, 1e-3f);
    m_handler->DestroyThread(attack);
    m_handler->Animate();
    EXPECT_NEAR(ArmAngle(m_armR), -10, 1e-3f);
}

TEST_F(FigureInstance, transitionsBlendFromThePoseTowardTheTarget)
{
    CActorThread* thread = m_handler->AddThread();
    ASSERT_TRUE(m_handler->SetSequence(thread, m_stand, 1.0f / 3)); // right arm at -10
    // The target holds at its position while the blend runs (continuePlay false).
    ASSERT_TRUE(m_handler->TransitionToSequence(thread, m_attack, 0.5f, 1.0f, false));
    EXPECT_TRUE(thread->InTransition());
    EXPECT_EQ(thread->GetSequence(), m_attack);
    m_handler->Animate();
    EXPECT_NEAR(ArmAngle(m_armR), -10, 1e-3f);
    EXPECT_NEAR(ArmAngle(m_armL), 10, 1e-3f);
    m_handler->AdvanceThreadTime(thread, 0.5f);
    m_handler->Animate();
    EXPECT_NEAR(thread->GetTransitionWeight(), 0.5f, 1e-6f);
    EXPECT_NEAR(ArmAngle(m_armR), 40, 1e-2f); // halfway from -10 to 90
    EXPECT_NEAR(ArmAngle(m_armL), 5, 1e-2f);  // Attack leaves the left arm at rest
    EXPECT_EQ(m_handler->GetThreadPos(thread), 0.5f);
    m_handler->AdvanceThreadTime(thread, 0.5f);
    m_handler->Animate();
    EXPECT_FALSE(thread->InTransition());
    EXPECT_NEAR(ArmAngle(m_armR), 90, 1e-3f);
    EXPECT_NEAR(ArmAngle(m_armL), 0, 1e-3f);
    m_handler->AdvanceThreadTime(thread, 0.2f); // plays again once the blend is over
    EXPECT_NEAR(m_handler->GetThreadPos(thread), 0.75f, 1e-6f);

    // With continuePlay the target advances during the blend; no duration switches at once.
    ASSERT_TRUE(m_handler->TransitionToSequence(thread, m_stand, 0.0f, 1.0f, true));
    m_handler->AdvanceThreadTime(thread, 0.5f);
    EXPECT_NEAR(m_handler->GetThreadPos(thread), 0.25f, 1e-6f);
    ASSERT_TRUE(m_handler->TransitionToSequence(thread, m_attack, 0.5f, 0.0f, true));
    EXPECT_FALSE(thread->InTransition());
    ASSERT_TRUE(m_handler->TransitionToSequence(thread, m_attack, 0.5f, kNaN, true));
    EXPECT_FALSE(thread->InTransition());
    m_handler->Animate();
    EXPECT_NEAR(ArmAngle(m_armR), 90, 1e-3f);
}

// The crate: two levels, "High" at 48 pixels (36 triangles) and "Low" at 8 (12 triangles).
class CrateDetail : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_shape = LoadSample("Data/Scene/Crate/Crate.dts");
        m_handler = std::make_unique<CActorHandler>(m_shape.get(), false);
    }
    void TearDown() override
    {
        m_handler.reset();
        ShapeConfig = ShapeConfigVars{};
    }
    std::unique_ptr<CActorGeometry> m_shape;
    std::unique_ptr<CActorHandler> m_handler;
};

TEST_F(CrateDetail, sizesChooseTheFirstLevelNotAboveThemWithTheIntraDetail)
{
    EXPECT_EQ(m_handler->GetCurrentDetail(), -1);
    EXPECT_EQ(m_handler->GetLastDetail(), 1);
    EXPECT_EQ(m_handler->GetDetailPolygonCount(0), 36u);
    EXPECT_EQ(m_handler->GetDetailPolygonCount(1), 12u);
    EXPECT_EQ(m_handler->GetDetailPolygonCount(2), 0u);
    struct Case
    {
        const char* what;
        RHXf32 adjust;
        RHXi32 skip;
        RHXf32 size;
        RHXi32 detail;
        RHXf32 intra;
    };
    const Case cases[] = {
        {"well above", 1, 0, 100, 0, 1},
        {"at the first", 1, 0, 48, 0, 1},
        {"just below the first", 1, 0, 47, 1, 39.0f / 40},
        {"between", 1, 0, 28, 1, 0.5f},
        {"at the last", 1, 0, 8, 1, 0},
        {"below the last", 1, 0, 7.9f, -1, 1},
        {"zero", 1, 0, 0, -1, 1},
        {"negative", 1, 0, -5, -1, 1},
        {"NaN", 1, 0, kNaN, -1, 1},
        {"infinite", 1, 0, kInf, 0, 1},
        {"adjust doubles", 2, 0, 24, 0, 1},
        {"adjust doubles the last", 2, 0, 4, 1, 0},
        {"adjust halves", 0.5f, 0, 60, 1, 0.55f},
        {"adjust NaN counts as 1", kNaN, 0, 48, 0, 1},
        {"skip one", 1, 1, 100, 1, 1},
        {"skip one, between", 1, 1, 28, 1, 0.5f},
        {"skip one, below the last", 1, 1, 7, -1, 1},
        {"skip beyond the levels", 1, 9, 100, 1, 1},
        {"skip negative", 1, -3, 100, 0, 1},
    };
    for (const Case& c : cases)
    {
        ShapeConfig.detailAdjust = c.adjust;
        ShapeConfig.skipDetailLevels = c.skip;
        EXPECT_EQ(m_handler->SelectDetailBySize(c.size), c.detail) << c.what;
        EXPECT_EQ(m_handler->GetCurrentDetail(), c.detail) << c.what;
        EXPECT_NEAR(m_handler->GetCurrentIntraDetail(), c.intra, 1e-6f) << c.what;
    }
}

TEST_F(CrateDetail, setCurrentDetailRefusesLevelsOutsideAndClampsTheIntraDetail)
{
    struct Case
    {
        RHXi32 detail;
        RHXf32 intra;
        RHXi32 expectedDetail;
        RHXf32 expectedIntra;
    };
    const Case cases[] = {{1, 0.5f, 1, 0.5f}, {0, 2, 0, 1}, {0, -1, 0, 0}, {1, kNaN, 1, 0},
                          {2, 0.5f, -1, 0.5f}, {-1, 0.5f, -1, 0.5f}, {-7, 1, -1, 1}};
    for (const Case& c : cases)
    {
        m_handler->SetCurrentDetail(c.detail, c.intra);
        EXPECT_EQ(m_handler->GetCurrentDetail(), c.expectedDetail) << c.detail;
        EXPECT_EQ(m_handler->GetCurrentIntraDetail(), c.expectedIntra) << c.detail;
    }
    // No detail: nothing opaque or translucent, no shadow mask.
    EXPECT_FALSE(m_handler->HasOpaqueParts());
    EXPECT_FALSE(m_handler->HasTranslucentParts());
    RHXu32 bits[32] = {};
    EXPECT_FALSE(m_handler->RenderShadowMask(32, CMatrixF{}, bits));
}

TEST_F(CrateDetail, theShadowMaskCoversTheCurrentDetailThroughTheTransform)
{
    // Seen from above: x to the right, y up the mask, 16 pixels a metre, the origin in the middle.
    CMatrixF transform{{16, 0, 0, 16, 0, -16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 1}};
    RHXu32 bits[32 * 32 / 32];
    auto at = [&](int x, int y) { return (bits[y * 1 + x / 32] >> (x % 32)) & 1u; };
    EXPECT_FALSE(m_handler->RenderShadowMask(48, transform, bits)); // not a multiple of 32
    m_handler->SetCurrentDetail(1);
    ASSERT_TRUE(m_handler->RenderShadowMask(32, transform, bits));
    // The body covers -0.5..0.5: pixels 8 to 24 each way.
    EXPECT_EQ(at(16, 16), 1u);
    EXPECT_EQ(at(9, 9), 1u);
    EXPECT_EQ(at(23, 23), 1u);
    EXPECT_EQ(at(6, 16), 0u);
    EXPECT_EQ(at(16, 26), 0u);
    EXPECT_EQ(at(0, 0), 0u);
    int set = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            set += int(at(x, y));
    EXPECT_GE(set, 16 * 16);
    EXPECT_LE(set, 17 * 17);
    // A transform that throws the points far away draws nothing and stays inside the bitmap.
    CMatrixF far{{16, 0, 0, 1e30f, 0, -16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 1}};
    ASSERT_TRUE(m_handler->RenderShadowMask(32, far, bits));
    EXPECT_EQ(at(16, 16), 0u);
}

TEST_F(FigureInstance, partInstancesMeasureTheirMeshesAndUseTheirDetailTables)
{
    EXPECT_EQ(CActorPartInstance::Create(m_handler.get(), 2), nullptr);
    EXPECT_EQ(CActorPartInstance::Create(nullptr, 0), nullptr);
    CActorPartInstance* body = CActorPartInstance::Create(m_handler.get(), 0);
    CActorPartInstance* head = CActorPartInstance::Create(m_handler.get(), 1);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetRefCount(), 1);

    // The skull: a box of half extents 0.12 0.12 0.13 about (0, 0, 0.13) on the head at z 1.5.
    EXPECT_NEAR(head->GetBox().min.x, -0.12f, 1e-5f);
    EXPECT_NEAR(head->GetBox().max.y, 0.12f, 1e-5f);
    EXPECT_NEAR(head->GetBox().min.z, 1.5f, 1e-5f);
    EXPECT_NEAR(head->GetBox().max.z, 1.76f, 1e-5f);
    EXPECT_NEAR(head->GetRadius(), std::sqrt(0.12f * 0.12f * 2 + 0.13f * 0.13f), 1e-5f);
    EXPECT_NEAR(body->GetBox().min.z, 0.0f, 1e-5f); // the thighs reach the ground

    // The body uses the shape's levels, limited to its meshes; the head its own table.
    EXPECT_FALSE(body->HasOwnDetails());
    EXPECT_TRUE(head->HasOwnDetails());
    const RHXi32 chest = 0, skull = 1, thighL = 4, thighR = 5; // mesh order of the description
    EXPECT_EQ(body->GetDetailMeshes(1), (std::vector<RHXu32>{chest, thighL, thighR}));
    EXPECT_EQ(body->GetDetailMeshes(0).size(), 5u);
    EXPECT_EQ(head->GetDetailMeshes(0), (std::vector<RHXu32>{skull}));
    EXPECT_TRUE(head->GetDetailMeshes(1).empty());
    EXPECT_TRUE(head->GetDetailMeshes(2).empty());
    EXPECT_EQ(head->SelectDetailBySize(40), 0);
    EXPECT_EQ(head->SelectDetailBySize(10), 1);
    EXPECT_NEAR(head->GetCurrentIntraDetail(), 4.0f / 26, 1e-6f);
    EXPECT_EQ(head->SelectDetailBySize(5), -1);
    head->SetCurrentDetail(7, 0.5f);
    EXPECT_EQ(head->GetCurrentDetail(), -1);
    head->Render(1); // nothing to draw: no GL is touched

    head->AddRef();
    EXPECT_EQ(head->GetRefCount(), 2);
    head->Release();
    EXPECT_EQ(head->GetRefCount(), 1);
    head->Release(); // deleted (the sanitizer sees any use after this)
    body->Release();
}

TEST(ShapeInstanceSharing, instancesOfAShapeShareTheirDataUntilTheLastGoes)
{
    auto shape = LoadSample("Data/Scene/Crate/Crate.dts");
    const RHXu32 before = SharedShapeDataCount();
    {
        CActorHandler a(shape.get(), false);
        CActorHandler b(shape.get(), false);
        EXPECT_EQ(SharedShapeDataCount(), before + 1);
        EXPECT_EQ(a.GetMaterialList(), nullptr); // made without materials
        a.CloneMaterialList();
        EXPECT_FALSE(a.OwnsMaterialList());
    }
    EXPECT_EQ(SharedShapeDataCount(), before);
    // After the shutdown step, an instance still alive keeps working and a new one starts afresh.
    auto survivor = std::make_unique<CActorHandler>(shape.get(), false);
    ShutdownShapeInstances();
    EXPECT_EQ(SharedShapeDataCount(), 0u);
    survivor->SetCurrentDetail(0);
    EXPECT_TRUE(survivor->HasOpaqueParts());
    CActorHandler fresh(shape.get(), false);
    EXPECT_EQ(SharedShapeDataCount(), 1u);
    survivor.reset();
    EXPECT_EQ(SharedShapeDataCount(), 1u);

    // A null shape gives an instance of nothing.
    CActorHandler empty(static_cast<const CActorGeometry*>(nullptr), false);
    EXPECT_EQ(empty.AddThread(), nullptr);
    EXPECT_EQ(empty.SelectDetailBySize(100), -1);
    EXPECT_EQ(empty.GetLastDetail(), -1);
    EXPECT_EQ(empty.GetNodeTransform(0).m[0], 1.0f);
}

class ShapeVariables : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_env = std::make_unique<ScopedResourceEnvironment>(m_dir.Path());
        Con::registerBuiltinTypes();
        Con::init();
    }
    void TearDown() override
    {
        Con::shutdown();
        Con::clearTypes();
        ShapeConfig = ShapeConfigVars{};
        m_env.reset();
    }
    TempDir m_dir;
    std::unique_ptr<ScopedResourceEnvironment> m_env;
};

TEST_F(ShapeVariables, theDetailVariablesAreBoundKeepingEarlierValuesAndFogIsLeftToTheVideoLayer)
{
    // The video layer has bound the fog switch already; a value set before registration is kept.
    bool videoFogTexture = false;
    Con::bindVariable("$Config::TS::fogTexture", TypeBool, &videoFogTexture);
    Con::setVariable("$Config::TS::skipDetailLevels", "2");
    RegisterShapeVariables();
    EXPECT_EQ(ShapeConfig.skipDetailLevels, 2);
    EXPECT_FLOAT_EQ(ShapeConfig.detailAdjust, 1.0f);
    EXPECT_EQ(Con::getFloatVariable("$Config::TS::detailAdjust"), 1.0f);
    Con::setVariable("$Config::TS::detailAdjust", "1.5");
    EXPECT_FLOAT_EQ(ShapeConfig.detailAdjust, 1.5f);
    Con::setVariable("$config::ts::SKIPDETAILLEVELS", "0");
    EXPECT_EQ(ShapeConfig.skipDetailLevels, 0);
    Con::setVariable("$Config::TS::fogTexture", "1");
    EXPECT_TRUE(videoFogTexture);
}

} // namespace
