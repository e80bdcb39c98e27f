// Terrain surface references on the test hill: the 36 weights of the square under a reference,
// a kind outside the table, a reference too high above the ground, the ghost's start and the
// update that moves it.
#include <gtest/gtest.h>

#include "ConsoleCapture.h"
#include "Graphics/Landscape/TerrainSurfaceReference.h"
#include "TerrainBlockFixture.h"

namespace
{
CMatrixF At(const CPoint3F& p)
{
    CMatrixF m;
    m.Identity();
    m.SetColumn(3, p);
    return m;
}
} // namespace

class TerrainSurfaceReferenceTest : public TerrainBlockTest
{
  protected:
    void SetUp() override
    {
        TerrainBlockTest::SetUp();
        TerrainSurfaceTable::Clear();
    }
    void TearDown() override
    {
        for (CObjectBase* object : m_made)
            object->DeleteObject();
        TerrainSurfaceTable::Clear();
        TerrainBlockTest::TearDown();
    }
    // Gives squares (x, y) weights that tell them apart: slot i holds x + y + i (the hill's
    // terrain has maps in slots 0 and 1 only; the others read 0).
    static void Paint(CTerrainObject& block, RHXi32 x, RHXi32 y)
    {
        RHXu8 weights[36];
        for (RHXu8 i = 0; i < 36; ++i)
            weights[i] = RHXu8(x + y + i);
        block.getFile()->setAlphaValues(x, y, weights);
    }
    CTerrainSurfaceReference* Reference(const CPoint3F& at, RHXi32 surface, bool ghost)
    {
        auto* r = new CTerrainSurfaceReference;
        if (ghost)
            r->SetNetFlags(r->GetNetFlags() | CNetObject::IsGhost);
        r->m_surfaceType = surface;
        r->ApplyTransform(At(at));
        EXPECT_TRUE(r->Register());
        m_made.push_back(r);
        return r;
    }
    std::vector<CObjectBase*> m_made;
};

TEST_F(TerrainSurfaceReferenceTest, aServerReferenceRecordsTheWeightsOfTheSquareUnderItAndTheLastOneOwnsTheEntry)
{
    CTerrainObject* block = Block();
    ASSERT_NE(block, nullptr);
    // Square (3, 130) lies on the flat ground (the hill's peak is at vertex 64 of each 128).
    Paint(*block, 3, 130);
    Paint(*block, 5, 130);
    RHXu8 expected[36];
    block->GetMaterialWeights(3, 130, expected);
    // x 3 x 8 = 24, y 130 x 8 = 1040 from the block's origin; 3 units off still rounds to it.
    const CPoint3F o = block->GetWorldPosition();
    Reference({o.x + 24.0f + 3.0f, o.y + 1040.0f - 3.0f, 10.0f}, 9, false);
    const TerrainSurfaceTable::Entry& grass = TerrainSurfaceTable::Get(9);
    ASSERT_EQ(grass.recorded, 1);
    ASSERT_NE(grass.weights, nullptr);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ((*grass.weights)[static_cast<std::size_t>(i)], expected[i]) << i;
    EXPECT_EQ((*grass.weights)[1], 3 + 130 + 1);
    EXPECT_EQ((*grass.weights)[4], 0);

    Reference({o.x + 40.0f, o.y + 1040.0f, 10.0f}, 9, false);
    EXPECT_EQ((*TerrainSurfaceTable::Get(9).weights)[0], 5 + 130) << "the one sampled last owns the entry";
    EXPECT_STREQ(TerrainSurfaceTable::Name(9), "Grass");
    EXPECT_STREQ(TerrainSurfaceTable::Name(15), "PSnow");

    // 350 units above the ground: nothing within 300.
    Reference({o.x + 24.0f, o.y + 1040.0f, 350.0f}, 14, false);
    EXPECT_EQ(TerrainSurfaceTable::Get(14).recorded, 0);
}

TEST_F(TerrainSurfaceReferenceTest, aGhostSamplesAfterTheStartAndAgainAfterAnUpdateAndAKindOutsideTheTableNever)
{
    CTerrainObject* ghostBlock = Ghost();
    ASSERT_NE(ghostBlock, nullptr);
    Paint(*ghostBlock, 3, 130);
    Paint(*ghostBlock, 7, 130);
    const CPoint3F o = ghostBlock->GetWorldPosition();
    CTerrainSurfaceReference* ref = Reference({o.x + 24.0f, o.y + 1040.0f, 10.0f}, 2, true);
    EXPECT_EQ(TerrainSurfaceTable::Get(2).recorded, 0) << "a ghost waits for the start";
    {
        ConsoleCapture console(1);
        env.Eval("StartSurfaceReferencer();");
    }
    EXPECT_TRUE(ref->IsStarted());
    ASSERT_EQ(TerrainSurfaceTable::Get(2).recorded, 1);
    EXPECT_EQ((*TerrainSurfaceTable::Get(2).weights)[0], 3 + 130);

    // An update moves it to square 7 and samples again.
    CTerrainSurfaceReference server;
    server.m_surfaceType = 2;
    server.ApplyTransform(At({o.x + 56.0f, o.y + 1040.0f, 10.0f}));
    std::vector<RHXu8> buffer(256, 0);
    CPacketStream out(buffer.data(), RHXi32(buffer.size()));
    RHXu32 left2 = 0;
    server.PackUpdate(nullptr, CTerrainSurfaceReference::kReferenceMask, 0, &out, left2);
    CPacketStream in(buffer.data(), RHXi32(buffer.size()));
    ref->UnpackUpdate(nullptr, &in);
    EXPECT_EQ((*TerrainSurfaceTable::Get(2).weights)[0], 7 + 130);

    // "SurfaceType" 20 from an update: no entry is touched.
    server.m_surfaceType = 20;
    std::vector<RHXu8> again(256, 0);
    CPacketStream out2(again.data(), RHXi32(again.size()));
    server.PackUpdate(nullptr, CTerrainSurfaceReference::kReferenceMask, 0, &out2, left2);
    CPacketStream in2(again.data(), RHXi32(again.size()));
    ref->UnpackUpdate(nullptr, &in2);
    EXPECT_EQ(ref->m_surfaceType, 20);
    for (RHXi32 s = 0; s < TerrainSurfaceTable::kSurfaceCount; ++s)
        EXPECT_EQ(TerrainSurfaceTable::Get(s).recorded, s == 2 ? 1 : 0) << s;
}

TEST_F(TerrainSurfaceReferenceTest, startingWithoutTheGroupWarns)
{
    RootGroupDeleteNamedGroup("TerrainSurfaceGroup");
    ConsoleCapture console;
    env.Eval("StartSurfaceReferencer();");
    EXPECT_TRUE(console.Contains("CTerrainSurfaceReference - Cannot locate the 'TerrainSurfaceGroup', this is bad!"));
}
