// Beams: ids and removal, the states over the list's advances, following and freezing the ends,
// the jitter of the joints under a seeded global generator, the window projection, and on Mesa a
// beam between two projected points covering its band of pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "Graphics/Effects/Beam.h"
#include "Graphics/GrafX/GSurface.h"
#include "Math/RandomGen.h"
#include "Math/Rect.h"
#include "SpellVisualTestSupport.h"

using namespace SpellVisualTesting;

namespace
{
class BeamTest : public SpellVisualFixture
{
  protected:
    void SetUp() override
    {
        SpellVisualFixture::SetUp();
        BeamList::Clear();
        BeamList::SetProjection(CBeamProjection{});
    }
    void TearDown() override
    {
        BeamList::Clear();
        SpellVisualFixture::TearDown();
    }
    // A camera 5 units before the origin looking down +y over the 64 x 64 window, as the play
    // view saves it, and the window projection the play view draws the beams under.
    void View()
    {
        m_gl.LookAlongY({0.0f, -5.0f, 0.0f});
        CBeamProjection projection;
        GLActiveTable.glGetDoublev(GL_MODELVIEW_MATRIX, projection.modelView);
        GLActiveTable.glGetDoublev(GL_PROJECTION_MATRIX, projection.projection);
        const RHXi32 viewport[4] = {0, 64, 64, -64};
        for (int i = 0; i < 4; ++i)
            projection.viewport[i] = viewport[i];
        BeamList::SetProjection(projection);
    }
};

const CPoint3F kEast{5.0f, 0.0f, 0.0f};
} // namespace

TEST_F(BeamTest, idsCountUpOnlyForAcceptedBeamsAndKeepCountingAfterClear)
{
    CMonsterObject* source = Monster({0, 0, 0});
    // The counter is the program's: earlier beams of this run have taken their ids.
    const RHXi32 last = BeamList::GetLastId();
    EXPECT_EQ(BeamList::AddBeam(nullptr, nullptr, &kEast, 1, 1.0f, nullptr, 5, 10.0f), 0);
    EXPECT_EQ(BeamList::AddBeam(source, nullptr, nullptr, 1, 1.0f, nullptr, 5, 10.0f), 0);
    const RHXi32 first = BeamList::AddBeam(source, nullptr, &kEast, 1, 1.0f, nullptr, 5, 10.0f);
    EXPECT_EQ(first, last + 1);
    const RHXi32 second = BeamList::AddBeam(source, nullptr, &kEast, 1, 1.0f, "", 0, 10.0f);
    EXPECT_EQ(second, last + 2);
    // Segments below 1 become 1; an empty texture name is the default line texture.
    ASSERT_NE(BeamList::Find(second), nullptr);
    EXPECT_EQ(BeamList::Find(second)->GetSegments(), 1);
    EXPECT_EQ(BeamList::Find(second)->GetPoints().size(), 2u);
    EXPECT_FALSE(BeamList::Find(second)->GetTexture().isNull());

    EXPECT_FALSE(BeamList::RemoveBeam(0));
    EXPECT_TRUE(BeamList::RemoveBeam(second + 100));
    EXPECT_EQ(BeamList::Count(), 2u);
    EXPECT_TRUE(BeamList::RemoveBeam(first));
    EXPECT_EQ(BeamList::Count(), 1u);
    EXPECT_EQ(BeamList::Find(first), nullptr);

    BeamList::Clear();
    EXPECT_EQ(BeamList::Count(), 0u);
    EXPECT_EQ(BeamList::AddBeam(source, nullptr, &kEast, 1, 1.0f, nullptr, 5, 10.0f), last + 3);
}

TEST_F(BeamTest, aNewBeamLivesOneAdvanceThenAgesUntilItsLifetimePasses)
{
    CMonsterObject* source = Monster({0, 0, 0});
    const RHXi32 brief = BeamList::AddBeam(source, nullptr, &kEast, 1, 0.0f, nullptr, 5, 10.0f);
    const RHXi32 lasting = BeamList::AddBeam(source, nullptr, &kEast, 1, 0.25f, nullptr, 5, 10.0f);
    EXPECT_EQ(BeamList::Find(brief)->GetState(), Beam::StateNew);

    BeamList::Advance(100); // new -> active, no ageing in this pass
    ASSERT_NE(BeamList::Find(brief), nullptr);
    EXPECT_EQ(BeamList::Find(brief)->GetState(), Beam::StateActive);
    EXPECT_EQ(BeamList::Find(brief)->GetAge(), 0.0f);

    BeamList::Advance(100); // the lifetime-0 beam's age passes 0: it goes
    EXPECT_EQ(BeamList::Find(brief), nullptr);
    ASSERT_NE(BeamList::Find(lasting), nullptr);
    EXPECT_NEAR(BeamList::Find(lasting)->GetAge(), 0.1f, 1e-6f);
    BeamList::Advance(150); // 0.25 is not passed yet
    ASSERT_NE(BeamList::Find(lasting), nullptr);
    BeamList::Advance(1);
    EXPECT_EQ(BeamList::Count(), 0u);
}

TEST_F(BeamTest, theBeamFollowsALivingTargetFreezesAtADeadOrDeletedOneAndEndsWithItsSource)
{
    CMonsterObject* source = Monster({0, 0, 0});
    CMonsterObject* target = Monster({4, 0, 0});
    const RHXi32 id = BeamList::AddBeam(source, target, nullptr, 1, 10.0f, nullptr, 5, 10.0f);
    Beam* beam = BeamList::Find(id);
    ASSERT_NE(beam, nullptr);
    // A monster source starts at its "Link03Point"; a monster target ends at its "Link02Point".
    ExpectNear(beam->GetStartPoint(), {0, 0, kLink03Height});
    ExpectNear(beam->GetEndPoint(), target->GetNodeTransform("Link02Point").GetColumn(3));
    BeamList::Advance(10);

    Place(target, {6, 0, 0});
    BeamList::Advance(10);
    EXPECT_NEAR(beam->GetEndPoint().x, 6.0f, 1e-3f);

    target->m_deadState = true;
    Place(target, {8, 0, 0});
    BeamList::Advance(10);
    EXPECT_NEAR(beam->GetEndPoint().x, 6.0f, 1e-3f);
    EXPECT_EQ(beam->GetState(), Beam::StateActive);

    target->m_deadState = false;
    DeleteMonster(target);
    BeamList::Advance(10);
    EXPECT_NEAR(beam->GetEndPoint().x, 6.0f, 1e-3f);
    ASSERT_NE(BeamList::Find(id), nullptr);

    DeleteMonster(source);
    BeamList::Advance(10);
    EXPECT_EQ(BeamList::Find(id), nullptr);
}

TEST_F(BeamTest, jointsAfterTheFirstPointJitterBetweenHalfAndAllOfTheAmplitude)
{
    View();
    CMonsterObject* source = Monster({-1, 0, -kLink03Height});
    const CPoint3F end{1.0f, 0.0f, 0.0f};
    SetRandomSeed(1234);
    const RHXi32 id = BeamList::AddBeam(source, nullptr, &end, 1, 10.0f, nullptr, 5, 10.0f);
    const Beam* beam = BeamList::Find(id);
    ASSERT_TRUE(beam->IsProjected());
    // A horizontal beam: the band's side is the window's y axis.
    const std::vector<CPoint3F>& points = beam->GetPoints();
    const std::vector<CPoint3F> corners = beam->BuildQuads();
    ASSERT_EQ(corners.size(), 20u);
    const RHXf32 sideSign = corners[1].y - points[0].y > 0.0f ? 1.0f : -1.0f;
    // The first point never moves sideways.
    EXPECT_NEAR(std::fabs(corners[1].y - points[0].y), 10.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(corners[2].y - points[0].y), 10.0f, 1e-3f);
    for (int i = 0; i < 5; ++i)
    {
        // Far plus and far minus of segment i straddle point i + 1 by the joint's offset t.
        const RHXf32 t = sideSign * ((corners[4 * i].y + corners[4 * i + 3].y) * 0.5f - points[i + 1].y);
        EXPECT_GE(std::fabs(t), 5.0f - 1e-3f) << i;
        EXPECT_LT(std::fabs(t), 10.0f + 1e-3f) << i;
        // The next segment's near corners share that offset.
        if (i < 4)
        {
            EXPECT_NEAR(sideSign * ((corners[4 * i + 5].y + corners[4 * i + 6].y) * 0.5f - points[i + 1].y), t, 1e-3f);
        }
    }
    // The same seed draws the same band; a single segment never jitters.
    SetRandomSeed(1234);
    const std::vector<CPoint3F> again = beam->BuildQuads();
    EXPECT_EQ(again[12].y, corners[12].y);
    const RHXi32 straight = BeamList::AddBeam(source, nullptr, &end, 1, 10.0f, nullptr, 1, 10.0f);
    const std::vector<CPoint3F> single = BeamList::Find(straight)->BuildQuads();
    EXPECT_NEAR(std::fabs(single[0].y - BeamList::Find(straight)->GetPoints()[1].y), 10.0f, 1e-3f);
}

TEST_F(BeamTest, thePointsProjectToTheWindowAndABeamBehindTheViewerIsNotDrawable)
{
    View();
    CMonsterObject* source = Monster({0, 0, -kLink03Height});
    const CPoint3F ahead{0.0f, 0.0f, 0.0f};
    Beam* beam = BeamList::Find(BeamList::AddBeam(source, nullptr, &ahead, 1, 1.0f, nullptr, 2, 10.0f));
    ASSERT_TRUE(beam->IsProjected());
    // The origin is the middle of the window, at a depth between 0 and 1 (kept negated).
    ExpectNear(beam->GetPoints()[2], {32.0f, 32.0f, beam->GetPoints()[2].z});
    EXPECT_LT(beam->GetPoints()[2].z, 0.0f);
    EXPECT_GT(beam->GetPoints()[2].z, -1.0f);

    const CPoint3F behind{0.0f, -10.0f, 0.0f};
    Beam* hidden = BeamList::Find(BeamList::AddBeam(source, nullptr, &behind, 1, 1.0f, nullptr, 2, 10.0f));
    EXPECT_FALSE(hidden->IsProjected());
    CPoint3F window;
    EXPECT_FALSE(BeamList::GetProjection().Project(behind, window));
}

TEST_F(BeamTest, onMesaABeamBetweenTwoProjectedPointsCoversItsBand)
{
    View();
    CMonsterObject* source = Monster({-2, 0, -kLink03Height});
    const CPoint3F end{2.0f, 0.0f, 0.0f};
    const CPoint3F behind{0.0f, -10.0f, 0.0f};
    BeamList::AddBeam(source, nullptr, &end, 1, 10.0f, nullptr, 1, 10.0f);
    BeamList::AddBeam(source, nullptr, &behind, 1, 10.0f, nullptr, 1, 10.0f); // skipped, not drawn wild
    GSurface::setClipRect(CRectI{{0, 0}, {64, 64}});
    BeamList::Render();
    // From x = 32 - 0.4 x 32 to 32 + 0.4 x 32 along the middle row, 20 pixels wide across it,
    // opaque in the texture's middle and clear at its edges.
    m_gl.ExpectPixels({{32, 32, {255, 255, 255, 255}},
                       {24, 31, {255, 255, 255, 255}},
                       {40, 33, {255, 255, 255, 255}},
                       {32, 47, {0, 0, 0, 255}},
                       {32, 17, {0, 0, 0, 255}},
                       {8, 32, {0, 0, 0, 255}},
                       {56, 32, {0, 0, 0, 255}},
                       {32, 60, {0, 0, 0, 255}}},
                      8);
}
