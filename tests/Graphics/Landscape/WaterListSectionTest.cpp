// The client object list's water section: golden bytes of a record, short sections, the counts
// that read nothing, and the blocks the manager makes from the records.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/MemoryStream.h"
#include "Graphics/Landscape/WaterListSection.h"
#include "Graphics/Landscape/WaterObject.h"
#include "Script/Objects/ObjectRegistry.h"
#include "TerrainFixtures.h"

namespace
{
void PutF32(std::vector<RHXu8>& out, RHXf32 f)
{
    RHXu8 b[4];
    std::memcpy(b, &f, 4);
    out.insert(out.end(), b, b + 4);
}

void PutU32(std::vector<RHXu8>& out, RHXu32 v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(RHXu8(v >> (8 * i)));
}

// One record as the file layout gives it, with seven empty strings: a matrix translated to
// (10, 20, 3), scale (64, 32, 5), Lava, and the other fields the defaults but "specularPower" 8.
std::vector<RHXu8> GoldenSection()
{
    std::vector<RHXu8> out;
    PutU32(out, 1);
    const RHXf32 matrix[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 3, 0, 0, 0, 1};
    for (RHXf32 f : matrix)
        PutF32(out, f);
    for (RHXf32 f : {64.0f, 32.0f, 5.0f})
        PutF32(out, f);
    for (int i = 0; i < 7; ++i)
        out.push_back(0);
    PutU32(out, 4);
    for (RHXf32 f : {1.0f, 15.0f, 1.0f, 0.75f, 0.4f})
        PutF32(out, f);
    out.push_back(0);
    out.push_back(1);
    for (RHXf32 f : {20.0f, 0.03f, 1.0f, 1.0f, 50.0f, 60.0f, 0.5f, 0.0f, 0.0f, 0.1f, 0.05f, 0.5f})
        PutF32(out, f);
    for (RHXu8 c : {255, 128, 0, 255})
        out.push_back(c);
    PutF32(out, 8.0f);
    return out;
}
} // namespace

TEST(WaterList, aRecordWithEmptyStringsIs165BytesAndReadsAndWritesTheGoldenBytes)
{
    std::vector<RHXu8> bytes = GoldenSection();
    ASSERT_EQ(bytes.size(), 4u + WaterListRecord::kFixedBytes);
    bytes.push_back(0xEE); // the next section's first byte
    CMemoryStream in(RHXu32(bytes.size()), bytes.data(), true, false);
    std::vector<WaterListRecord> records;
    ASSERT_TRUE(readWaterList(&in, records));
    EXPECT_EQ(in.GetPosition(), 4u + WaterListRecord::kFixedBytes);
    ASSERT_EQ(records.size(), 1u);
    const WaterListRecord& r = records[0];
    EXPECT_EQ(r.transform(0, 3), 10.0f);
    EXPECT_EQ(r.transform(1, 3), 20.0f);
    EXPECT_EQ(r.scale.y, 32.0f);
    EXPECT_EQ(r.liquidType, 4u);
    EXPECT_FALSE(r.removeWetEdges);
    EXPECT_TRUE(r.useDepthMask);
    EXPECT_EQ(r.tessShore, 60.0f);
    EXPECT_NEAR(r.specularColor.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(r.specularPower, 8.0f);
    for (const std::string& name : r.textureNames)
        EXPECT_TRUE(name.empty());

    std::vector<RHXu8> written(512, 0);
    CMemoryStream out(RHXu32(written.size()), written.data(), false, true);
    ASSERT_TRUE(writeWaterList(out, records));
    written.resize(out.GetPosition());
    bytes.pop_back();
    EXPECT_EQ(written, bytes);
}

TEST(WaterList, shortSectionsKeepWhatWasReadAndCountsBelowOneReadNothing)
{
    std::vector<RHXu8> two = GoldenSection();
    two[0] = 2;
    const std::vector<RHXu8> one = GoldenSection();
    two.insert(two.end(), one.begin() + 4, one.end() - 9); // the second record is cut
    CMemoryStream in(RHXu32(two.size()), two.data(), true, false);
    std::vector<WaterListRecord> records;
    EXPECT_FALSE(readWaterList(&in, records));
    EXPECT_EQ(records.size(), 1u);
    EXPECT_FALSE(readWaterList(nullptr, records));

    for (RHXi32 count : {0, -1})
    {
        std::vector<RHXu8> bytes;
        PutU32(bytes, RHXu32(count));
        bytes.push_back(0x7F);
        CMemoryStream s(RHXu32(bytes.size()), bytes.data(), true, false);
        std::vector<WaterListRecord> none;
        EXPECT_TRUE(readWaterList(&s, none)) << count;
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(s.GetPosition(), 4u) << "the next section starts after the count";
    }
}

TEST(WaterList, theManagerMakesOneLocalBlockPerRecord)
{
    TerrainEnvironment env;
    CTextureManager::init();
    {
        std::vector<RHXu8> bytes = GoldenSection();
        CMemoryStream in(RHXu32(bytes.size()), bytes.data(), true, false);
        CWaterListSection section;
        ASSERT_TRUE(section.Read(in));
        ClientObjectManager manager;
        section.CreateObjects(manager);
        ASSERT_EQ(manager.GetCreatedIds().size(), 1u);
        auto* block = dynamic_cast<CWaterObject*>(ObjectRegistry::IdDictionary()->Find(manager.GetCreatedIds()[0]));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->liquidType, 4u);
        EXPECT_EQ(block->specularPower, 8.0f);
        EXPECT_EQ(block->GetNetFlags() & CNetObject::Ghostable, 0u) << "a local block of a local manager";
        EXPECT_TRUE(block->tile);
        EXPECT_EQ(block->normalMapTexture[0], '\0');
        EXPECT_NEAR(block->waterColor.g, 0.22f, 1e-6f);
        EXPECT_EQ(block->GetSurfaceHeight(), 8.0f);
        block->DeleteObject();
    }
    CTextureManager::destroy();
}
