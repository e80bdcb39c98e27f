// The shape detail-level manager over shapes compiled by the shape tool: the budget, recycling of
// unseen records, applying the choice, the fallback lists and their savings, and part instances
// with their own or their owner's detail table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/StringTable.h"
#include "Graphics/Actor/ActorGeometry.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Actor/ActorPartInstance.h"
#include "Graphics/Actor/ShapeDetailManager.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "ShapeDescription.h"

namespace
{
// Six levels, 600 down to 100 pixels; level i draws the boxes B0..B(5-i), 12 triangles each, so it
// has 72 - 12 i polygons. Part 0 (B0, B1) has a table of its own of two levels (B0 B1, then B0);
// part 1 (B2) uses the shape's levels.
const char* kSixLevels = "node Root - 0 0 0\n"
                         "material tex tex\n"
                         "box B0 Root tex 0 0 0 1 1 1\n"
                         "box B1 Root tex 2 0 0 1 1 1\n"
                         "box B2 Root tex 4 0 0 1 1 1\n"
                         "box B3 Root tex 6 0 0 1 1 1\n"
                         "box B4 Root tex 8 0 0 1 1 1\n"
                         "box B5 Root tex 10 0 0 1 1 1\n"
                         "detail L0 600 B0 B1 B2 B3 B4 B5\n"
                         "detail L1 500 B0 B1 B2 B3 B4\n"
                         "detail L2 400 B0 B1 B2 B3\n"
                         "detail L3 300 B0 B1 B2\n"
                         "detail L4 200 B0 B1\n"
                         "detail L5 100 B0\n"
                         "part B0 B1\n"
                         "partdetail P0 50 B0 B1\n"
                         "partdetail P1 20 B0\n"
                         "part B2\n";

RHXi32 Polygons(RHXi32 level)
{
    return level < 0 ? 0 : 72 - 12 * level;
}

class ShapeDetailManagerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(CShapeDescription::Compile(kSixLevels, m_shape, error)) << error;
        ASSERT_EQ(m_shape.GetDetailCount(), 6u);
        ASSERT_EQ(m_shape.Details()[3].polygonCount, 36u) << "the shape tool counts the triangles";
    }
    std::unique_ptr<CActorHandler> Instance() { return std::make_unique<CActorHandler>(&m_shape, false); }

    CActorGeometry m_shape;
    CShapeDetailManager m_manager;
};

TEST_F(ShapeDetailManagerTest, theBudgetFollowsAutoDetailAndEndFrameNeverReportsLessThanOne)
{
    m_manager.BeginFrame();
    EXPECT_EQ(m_manager.GetBudget(), 20000) << "without a console autoDetail counts as 1";
    EXPECT_EQ(m_manager.EndFrame(), 20000);

    CStringTable::Create();
    Con::registerBuiltinTypes();
    Con::init();
    struct Case
    {
        const char* autoDetail;
        RHXi32 budget, endFrame;
    };
    const Case cases[] = {{"", 20000, 20000},    {"1", 20000, 20000}, {"0.5", 11000, 11000},
                          {"0", 2000, 2000},     {"-1", -16000, 1},   {"0.00001", 2000, 2000}};
    for (const Case& c : cases)
    {
        Con::setVariable("$Config::TS::autoDetail", c.autoDetail);
        const RHXu32 key = m_manager.GetFrameKey();
        m_manager.BeginFrame();
        EXPECT_EQ(m_manager.GetFrameKey(), key + 1);
        EXPECT_TRUE(m_manager.IsInFrame());
        EXPECT_EQ(m_manager.GetBudget(), c.budget) << c.autoDetail;
        EXPECT_EQ(m_manager.EndFrame(), c.endFrame) << c.autoDetail;
        EXPECT_FALSE(m_manager.IsInFrame());
    }
    Con::shutdown();
    CStringTable::Destroy();
}

TEST_F(ShapeDetailManagerTest, fallbackListsStepDownOneLevelAndHoldTheLastForTwoMoreSteps)
{
    struct Case
    {
        RHXf32 size;
        RHXi32 level;
        RHXi16 fallbacks[4];
    };
    const Case cases[] = {
        {350.0f, 3, {4, 5, 5, 5}},
        {120.0f, 5, {5, 5, -1, -1}},
        {900.0f, 0, {1, 2, 3, 4}},
        {210.0f, 4, {5, 5, 5, -1}},
    };
    RHXi32 expectedCount = 0;
    RHXi32 expectedSteps[4] = {};
    std::vector<std::unique_ptr<CActorHandler>> instances;
    m_manager.BeginFrame();
    for (const Case& c : cases)
    {
        instances.push_back(Instance());
        CActorHandler* instance = instances.back().get();
        m_manager.SelectDetail(instance, c.size / 2.0f, 2.0f);
        const CShapeDetailRecord* record = CShapeDetailManager::RecordOf(instance);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->detail, c.level);
        EXPECT_EQ(record->previousDetail, -2) << "a new record";
        EXPECT_FLOAT_EQ(record->negativeSize, -c.size);
        EXPECT_EQ(record->frameKey, m_manager.GetFrameKey());
        const RHXi32 chosen = Polygons(c.level);
        expectedCount += chosen;
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ(record->fallbackLevels[k], c.fallbacks[k]) << "level " << c.level << " step " << k;
            EXPECT_EQ(record->savings[k], chosen - Polygons(c.fallbacks[k])) << "level " << c.level << " step " << k;
            expectedSteps[k] += chosen - Polygons(c.fallbacks[k]);
        }
    }
    EXPECT_FLOAT_EQ(CShapeDetailManager::RecordOf(instances[0].get())->intraDetail, 0.5f) << "350 between 300 and 400";
    EXPECT_EQ(m_manager.GetPolygonCount(), expectedCount);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m_manager.GetStepSaving(k), expectedSteps[k]) << k;
    EXPECT_EQ(m_manager.GetRecordsInUse(), 4u);
    m_manager.EndFrame();
    EXPECT_EQ(m_manager.GetRecordsInUse(), 4u) << "every record was filled this frame";
}

TEST_F(ShapeDetailManagerTest, recordsOfInstancesNotSeenInAFrameAreRecycledAndApplyThenRefuses)
{
    auto seen = Instance();
    auto unseen = Instance();
    EXPECT_FALSE(m_manager.ApplyDetail(seen.get())) << "no record before any selection";
    EXPECT_EQ(seen->GetCurrentDetail(), -1);

    m_manager.BeginFrame();
    m_manager.SelectDetail(seen.get(), 450.0f, 1.0f);
    m_manager.SelectDetail(seen.get(), 250.0f, 1.0f); // twice in a frame: one record
    m_manager.SelectDetail(unseen.get(), 550.0f, 1.0f);
    EXPECT_EQ(m_manager.GetRecordsInUse(), 2u);
    EXPECT_EQ(CShapeDetailManager::RecordOf(seen.get())->previousDetail, 2) << "the first choice of the frame";
    EXPECT_EQ(m_manager.EndFrame(), 20000);

    // The next frame draws at the level chosen while it was prepared, whatever was set since.
    seen->SetCurrentDetail(0, 0.25f);
    EXPECT_TRUE(m_manager.ApplyDetail(seen.get()));
    EXPECT_EQ(seen->GetCurrentDetail(), 4);

    m_manager.BeginFrame();
    m_manager.SelectDetail(seen.get(), 250.0f, 1.0f);
    m_manager.SelectDetail(unseen.get(), 50.0f, 1.0f); // too small to draw: nothing changes here
    EXPECT_NE(CShapeDetailManager::RecordOf(unseen.get()), nullptr) << "it keeps its old record in the frame";
    m_manager.EndFrame();
    EXPECT_EQ(m_manager.GetRecordsInUse(), 1u);
    EXPECT_EQ(m_manager.GetFreeRecords(), 1u);
    EXPECT_EQ(CShapeDetailManager::RecordOf(unseen.get()), nullptr);
    unseen->SetCurrentDetail(1, 1.0f);
    EXPECT_FALSE(m_manager.ApplyDetail(unseen.get()));
    EXPECT_EQ(unseen->GetCurrentDetail(), 1) << "a refused apply changes nothing";

    // The free record is taken again; a destroyed instance's record stops naming it.
    m_manager.BeginFrame();
    auto third = Instance();
    m_manager.SelectDetail(third.get(), 350.0f, 1.0f);
    EXPECT_EQ(m_manager.GetFreeRecords(), 0u);
    const CShapeDetailRecord* record = CShapeDetailManager::RecordOf(third.get());
    third.reset();
    EXPECT_EQ(record->shapeInstance, nullptr);
    m_manager.EndFrame();
}

TEST_F(ShapeDetailManagerTest, partInstancesUseTheirOwnTableOrTheirOwnersLevels)
{
    auto owner = Instance();
    CActorPartInstance* own = CActorPartInstance::Create(owner.get(), 0);
    CActorPartInstance* shared = CActorPartInstance::Create(owner.get(), 1);
    ASSERT_TRUE(own && shared);
    m_manager.BeginFrame();
    m_manager.SelectPartDetail(own, 30.0f, 1.0f);   // its level 1 (20 pixels), its last: 12 polygons
    m_manager.SelectPartDetail(shared, 350.0f, 1.0f); // the shape's level 3
    const CShapeDetailRecord* ownRecord = CShapeDetailManager::RecordOf(own);
    const CShapeDetailRecord* sharedRecord = CShapeDetailManager::RecordOf(shared);
    ASSERT_TRUE(ownRecord && sharedRecord);
    EXPECT_EQ(ownRecord->detail, 1);
    EXPECT_EQ(ownRecord->shapeInstance, nullptr);
    const RHXi16 ownFallbacks[4] = {1, 1, -1, -1};
    const RHXi16 ownSavings[4] = {0, 0, 12, 12};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(ownRecord->fallbackLevels[k], ownFallbacks[k]) << k;
        EXPECT_EQ(ownRecord->savings[k], ownSavings[k]) << k;
    }
    EXPECT_EQ(sharedRecord->detail, 3);
    EXPECT_EQ(sharedRecord->fallbackLevels[0], 4);
    EXPECT_EQ(sharedRecord->savings[0], 12);
    EXPECT_EQ(m_manager.GetPolygonCount(), 12 + 36);
    m_manager.EndFrame();

    own->SetCurrentDetail(0);
    EXPECT_TRUE(m_manager.ApplyPartDetail(own));
    EXPECT_EQ(own->GetCurrentDetail(), 1);
    EXPECT_FALSE(m_manager.ApplyDetail(owner.get())) << "the owner was not selected itself";
    own->Release();
    shared->Release();
}
} // namespace
