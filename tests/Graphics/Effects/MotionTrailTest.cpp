// Motion trails: segments ageing out by the event clock whatever the update rate, an update with a
// missing point only ageing, the ribbon's vertices and texture coordinates, and the texture name.
#include <gtest/gtest.h>

#include "Common/StringTable.h"
#include "Graphics/Effects/MotionTrail.h"
#include "Script/Library/EventQueue.h"

namespace
{
class MotionTrailTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        ResetEventQueue();
        AdvanceEventClock(5000); // the event clock is well past 0 when a trail starts
    }
    void TearDown() override
    {
        ResetEventQueue();
        CStringTable::Destroy();
    }
    static void Add(CMotionTrail& trail, RHXf32 x)
    {
        const CPoint3F a{x, 0.0f, 0.0f}, b{x, 0.0f, 1.0f};
        trail.Update(&a, &b);
    }
};
} // namespace

TEST_F(MotionTrailTest, segmentsAgeOutByTheEventClockWhateverTheUpdateRate)
{
    for (RHXu32 stepMs : {10u, 32u, 100u})
    {
        CMotionTrail trail;
        trail.Init(0.3f, 0.02f, 1.0f, 0.8f, 0.0f, 0.8f, nullptr);
        // The first update after Init only adds: the large first step meets an empty trail.
        Add(trail, 0.0f);
        ASSERT_EQ(trail.GetSegmentCount(), 1u) << stepMs;
        RHXu32 age = 0;
        while (age + stepMs < 300)
        {
            AdvanceEventClockBy(stepMs);
            age += stepMs;
            trail.Update(nullptr, nullptr); // a missing point only ages the trail
        }
        EXPECT_EQ(trail.GetSegmentCount(), 1u) << stepMs;
        EXPECT_NEAR(trail.GetSegments().front().life, 1.0f - age / 300.0f, 1e-4f) << stepMs;
        AdvanceEventClockBy(300 - age + 1);
        trail.Update(nullptr, nullptr);
        EXPECT_EQ(trail.GetSegmentCount(), 0u) << stepMs;
    }
}

TEST_F(MotionTrailTest, theRibbonRunsOldestToNewestAlongATAndBackAlongB)
{
    CMotionTrail trail;
    trail.Init(1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "");
    Add(trail, 0.0f);
    EXPECT_TRUE(trail.BuildStrip().empty()); // one segment draws nothing
    AdvanceEventClockBy(250);
    Add(trail, 1.0f);
    AdvanceEventClockBy(250);
    Add(trail, 2.0f);
    const std::vector<CMotionTrail::Vertex> strip = trail.BuildStrip();
    ASSERT_EQ(strip.size(), 12u);
    // Oldest first: A (u = 1 - life, 0), B (u, 1); then newest back to oldest B, A.
    const struct
    {
        RHXf32 x, z, u, v;
    } expected[12] = {{0, 0, 0.5f, 0}, {0, 1, 0.5f, 1}, {1, 0, 0.25f, 0}, {1, 1, 0.25f, 1},
                      {2, 0, 0.0f, 0}, {2, 1, 0.0f, 1}, {2, 1, 0.0f, 1},  {2, 0, 0.0f, 0},
                      {1, 1, 0.25f, 1}, {1, 0, 0.25f, 0}, {0, 1, 0.5f, 1}, {0, 0, 0.5f, 0}};
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(strip[i].position.x, expected[i].x) << i;
        EXPECT_EQ(strip[i].position.z, expected[i].z) << i;
        EXPECT_NEAR(strip[i].u, expected[i].u, 1e-5f) << i;
        EXPECT_EQ(strip[i].v, expected[i].v) << i;
    }
}

TEST_F(MotionTrailTest, aTextureNameIsInternedAndHashedAndAnEmptyOneClearsIt)
{
    CMotionTrail trail;
    trail.SetTexture("Data/Effects/NoSuchTrail");
    ASSERT_NE(trail.GetTextureName(), nullptr);
    EXPECT_EQ(trail.GetTextureName(), gStringTable->Intern("data/effects/nosuchtrail"));
    EXPECT_EQ(trail.GetTextureHash(), StringTableHash("Data/Effects/NoSuchTrail"));
    trail.SetTexture("");
    EXPECT_EQ(trail.GetTextureName(), nullptr);
    EXPECT_EQ(trail.GetTextureHash(), 0u);
    EXPECT_TRUE(trail.GetTexture().isNull());
}
