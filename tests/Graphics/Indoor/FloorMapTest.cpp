// Floor plans: the empty plan's exact bytes, the 20-zero-byte form, a plan of each table read and
// written back, the version refusal before anything else, and short tables.
#include <vector>

#include <gtest/gtest.h>

#include "Common/MemoryStream.h"
#include "ConsoleCapture.h"
#include "Graphics/Indoor/FloorMap.h"
#include "InteriorFixture.h"

using namespace InteriorTest;

namespace
{
std::vector<std::uint8_t> Write(const FloorPlanResource& plan)
{
    std::vector<std::uint8_t> buffer(4096);
    CMemoryStream stream(RHXu32(buffer.size()), buffer.data(), false, true);
    EXPECT_TRUE(plan.write(stream));
    buffer.resize(stream.GetPosition());
    return buffer;
}
bool Read(std::vector<std::uint8_t> bytes, FloorPlanResource& plan, RHXu32* consumed = nullptr)
{
    CMemoryStream stream(RHXu32(bytes.size()), bytes.data(), true, false);
    const bool ok = plan.read(stream);
    if (consumed)
        *consumed = stream.GetPosition();
    return ok;
}
} // namespace

TEST(FloorPlan, theEmptyPlanIsExactly32Bytes)
{
    Bytes expected;
    expected.u32(0);
    for (int i = 0; i < 3; ++i)
        expected.u32(13679883);
    for (int i = 0; i < 4; ++i)
        expected.u32(0);
    EXPECT_EQ(Write(FloorPlanResource()), expected.data);

    // Twenty zero bytes (version, three words, no planes) and three zero counts: an empty plan.
    std::vector<std::uint8_t> zeros(32, 0);
    FloorPlanResource plan;
    EXPECT_TRUE(Read(zeros, plan));
    EXPECT_TRUE(plan.mPlaneTable.Empty() && plan.mPointTable.Empty() && plan.mPointLists.Empty() &&
                plan.mAreas.Empty());
}

TEST(FloorPlan, everyTableReadsAndWritesBack)
{
    Bytes b;
    b.u32(0);
    for (std::uint32_t w : {1u, 2u, 3u}) // ignored on reading
        b.u32(w);
    b.u32(1);
    for (float f : {0.0f, 0.0f, 1.0f, -2.5f})
        b.f32(f);
    b.u32(2);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        b.f32(f);
    b.u32(3);
    for (std::uint32_t v : {0u, 1u, 0u})
        b.u32(v);
    b.u32(1);
    b.u16(3);
    b.u32(0);
    b.u32(0);
    FloorPlanResource plan;
    RHXu32 consumed = 0;
    ASSERT_TRUE(Read(b.data, plan, &consumed));
    EXPECT_EQ(consumed, b.data.size());
    ASSERT_EQ(plan.mPlaneTable.Count(), 1u);
    EXPECT_EQ(plan.mPlaneTable[0].d, -2.5f);
    EXPECT_EQ(plan.mPointTable[1].z, 6.0f);
    EXPECT_EQ(plan.mPointLists[1], 1u);
    ASSERT_EQ(plan.mAreas.Count(), 1u);
    EXPECT_EQ(plan.mAreas[0].pointCount, 3);

    std::vector<std::uint8_t> expected = b.data;
    for (int i = 0; i < 3; ++i) // the writer's three words
    {
        expected[4 + 4 * i] = 0x0B;
        expected[5 + 4 * i] = 0xBD;
        expected[6 + 4 * i] = 0xD0;
        expected[7 + 4 * i] = 0x00;
    }
    EXPECT_EQ(Write(plan), expected);

    // Every cut inside the tables fails, naming its table.
    for (std::size_t cut = 20; cut < b.data.size(); ++cut)
    {
        ConsoleCapture console;
        FloorPlanResource shortPlan;
        EXPECT_FALSE(Read(std::vector<std::uint8_t>(b.data.begin(), b.data.begin() + cut), shortPlan)) << cut;
    }
}

TEST(FloorPlan, versionOneIsRefusedBeforeAnythingElseIsRead)
{
    Bytes b;
    b.u32(1);
    for (int i = 0; i < 7; ++i)
        b.u32(0);
    FloorPlanResource plan;
    RHXu32 consumed = 0;
    ConsoleCapture console;
    EXPECT_FALSE(Read(b.data, plan, &consumed));
    EXPECT_EQ(consumed, 4u);
    EXPECT_TRUE(console.Lines().empty());
    CMemoryStream stream(RHXu32(b.data.size()), b.data.data(), true, false);
    EXPECT_EQ(FloorPlanResource::create(stream), nullptr);
}

TEST(FloorPlan, aCountBeyondTheBytesLeftIsRefusedWithItsTable)
{
    Bytes b;
    for (int i = 0; i < 5; ++i)
        b.u32(0);
    b.u32(0x10000000); // points
    ConsoleCapture console;
    FloorPlanResource plan;
    EXPECT_FALSE(Read(b.data, plan));
    EXPECT_TRUE(console.Contains("FLR: mPointTable"));
}
