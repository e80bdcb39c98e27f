// Debris: the packed datablock against bits worked from its layout, the OnAdd corrections, and the
// piece's flight over a flat test floor: bounces with elasticity and friction, the terminal
// velocity, the three last-bounce actions, the lifetime and the fade of its last second.
#include <gtest/gtest.h>

#include "ExplosionTestSupport.h"
#include "Network/PacketStream.h"

using namespace EffectTesting;

namespace
{
using Bits = std::vector<RHXu8>;

class DebrisTest : public EffectFixture
{
  protected:
    DebrisData* Data(void (*setup)(DebrisData&) = nullptr, const char* name = "Chip")
    {
        auto* data = new DebrisData;
        data->lifetime = 10.0f;
        data->numBounces = 5;
        if (setup)
            setup(*data);
        return Register(data, name);
    }
    Debris* Piece(DebrisData* data, const CPoint3F& at, const CPoint3F& velocity)
    {
        auto* piece = new Debris;
        EXPECT_TRUE(piece->OnNewDataBlock(data));
        piece->ApplyTransform(At({0.0f, 0.0f, 0.0f}));
        piece->Initialize(at, velocity);
        if (!piece->Register())
        {
            delete piece;
            return nullptr;
        }
        return piece;
    }
};

void Raw(CPacketStream& g, const void* p)
{
    g.writeBits(32, p);
}
void Byte(CPacketStream& g, RHXu8 b)
{
    g.writeBits(8, &b);
}
} // namespace

TEST_F(DebrisTest, thePackedDatablockFollowsItsLayoutAndReadsBack)
{
    DebrisData d;
    d.elasticity = 0.5f, d.friction = 0.25f, d.numBounces = 4, d.bounceVariance = 1;
    d.minSpinSpeed = -30.0f, d.maxSpinSpeed = 90.0f;
    d.render2D = true, d.snapOnMaxBounce = true;
    d.lifetime = 2.5f, d.lifetimeVariance = 0.5f, d.velocity = 6.0f, d.velocityVariance = 1.0f;
    d.fade = false, d.useRadiusMass = true, d.baseRadius = 0.75f, d.gravModifier = 2.0f, d.terminalVelocity = 20.0f;
    d.ignoreWater = false;
    d.texture = "spark", d.shapeName = "fx/chip.dts";
    d.emitterIds[1] = 8;
    d.explosionId = 12;
    Bits packed(256, 0);
    CPacketStream out(packed.data(), static_cast<RHXi32>(packed.size()));
    d.Pack(out);

    Bits expected(256, 0);
    CPacketStream g(expected.data(), static_cast<RHXi32>(expected.size()));
    const RHXf32 f[] = {0.5f, 0.25f, -30.0f, 90.0f, 2.5f, 0.5f, 6.0f, 1.0f, 0.75f, 2.0f, 20.0f};
    const RHXi32 i[] = {4, 1};
    Raw(g, &f[0]), Raw(g, &f[1]), Raw(g, &i[0]), Raw(g, &i[1]), Raw(g, &f[2]), Raw(g, &f[3]);
    Byte(g, 1), Byte(g, 0), Byte(g, 0), Byte(g, 1);
    Raw(g, &f[4]), Raw(g, &f[5]), Raw(g, &f[2]), Raw(g, &f[3]), Raw(g, &f[6]), Raw(g, &f[7]);
    Byte(g, 0), Byte(g, 1);
    Raw(g, &f[8]), Raw(g, &f[9]), Raw(g, &f[10]);
    Byte(g, 0);
    g.WriteString("spark", 255);
    g.WriteString("fx/chip.dts", 255);
    g.WriteFlag(false);
    g.WriteFlag(true), g.WriteInt(8 - 3, 10);
    g.WriteFlag(true), g.WriteInt(12 - 3, 10);
    ASSERT_EQ(out.GetBitPosition(), g.GetBitPosition());
    for (RHXi32 bit = 0; bit < g.GetBitPosition(); ++bit)
        ASSERT_EQ((packed[bit / 8] >> (bit % 8)) & 1, (expected[bit / 8] >> (bit % 8)) & 1) << "bit " << bit;

    DebrisData back;
    CPacketStream in(packed.data(), static_cast<RHXi32>(packed.size()));
    back.Unpack(in);
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    EXPECT_EQ(back.friction, 0.25f);
    EXPECT_EQ(back.bounceVariance, 1);
    EXPECT_EQ(back.minSpinSpeed, -30.0f);
    EXPECT_TRUE(back.render2D);
    EXPECT_FALSE(back.explodeOnMaxBounce);
    EXPECT_TRUE(back.snapOnMaxBounce);
    EXPECT_FALSE(back.fade);
    EXPECT_TRUE(back.useRadiusMass);
    EXPECT_EQ(back.terminalVelocity, 20.0f);
    EXPECT_FALSE(back.ignoreWater);
    EXPECT_STREQ(back.shapeName, "fx/chip.dts");
    EXPECT_STREQ(back.texture, "spark");
    EXPECT_EQ(back.emitterIds[0], 0);
    EXPECT_EQ(back.emitterIds[1], 8);
    EXPECT_EQ(back.explosionId, 12);
}

TEST_F(DebrisTest, onAddCorrectsBadValuesWithItsWarningsAndChecksTheExplosionsClass)
{
    struct Case
    {
        void (*set)(DebrisData&);
        const char* warning;
        bool (*check)(const DebrisData&);
    };
    const Case cases[] = {
        {[](DebrisData& d) { d.velocity = 1.0f, d.velocityVariance = 2.0f; }, "DebrisData(D)::OnAdd: velocityVariance invalid",
         [](const DebrisData& d) { return d.velocityVariance == 1.0f; }},
        {[](DebrisData& d) { d.friction = 11.0f; }, "DebrisData(D)::OnAdd: friction invalid",
         [](const DebrisData& d) { return d.friction == 0.2f; }},
        {[](DebrisData& d) { d.elasticity = -12.0f; }, "DebrisData(D)::OnAdd: elasticity invalid",
         [](const DebrisData& d) { return d.elasticity == 0.2f; }},
        {[](DebrisData& d) { d.lifetime = 2000.0f; }, "DebrisData(D)::OnAdd: lifetime invalid",
         [](const DebrisData& d) { return d.lifetime == 3.0f; }},
        {[](DebrisData& d) { d.lifetime = 2.0f, d.lifetimeVariance = 3.0f; }, "DebrisData(D)::OnAdd: lifetimeVariance invalid",
         [](const DebrisData& d) { return d.lifetimeVariance == 0.0f; }},
        {[](DebrisData& d) { d.numBounces = -1; }, "DebrisData(D)::OnAdd: numBounces invalid",
         [](const DebrisData& d) { return d.numBounces == 3; }},
        {[](DebrisData& d) { d.numBounces = 2, d.bounceVariance = 3; }, "DebrisData(D)::OnAdd: bounceVariance invalid",
         [](const DebrisData& d) { return d.bounceVariance == 0; }},
        {[](DebrisData& d) { d.minSpinSpeed = 50.0f, d.maxSpinSpeed = 10.0f; }, "DebrisData(D)::OnAdd: minSpinSpeed invalid",
         [](const DebrisData& d) { return d.minSpinSpeed == 9.0f; }},
        {[](DebrisData& d) { d.minSpinSpeed = -20000.0f, d.maxSpinSpeed = 20000.0f; },
         "DebrisData(D)::OnAdd: maxSpinSpeed invalid",
         [](const DebrisData& d) { return d.minSpinSpeed == 19999.0f && d.maxSpinSpeed == 0.0f; }},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        auto* d = new DebrisData;
        c.set(*d);
        ASSERT_TRUE(d->RegisterWithNameAndId("D", DataBlocks::TakeNextId())) << c.warning;
        EXPECT_TRUE(console.Contains(c.warning)) << c.warning;
        EXPECT_TRUE(c.check(*d)) << c.warning;
        d->DeleteObject();
    }
    DebrisData* other = Data();
    ConsoleCapture console;
    auto* d = new DebrisData;
    d->explosionId = other->GetId();
    d->emitterIds[0] = other->GetId();
    Register(d, "Wrong");
    EXPECT_EQ(d->explosion, nullptr) << "a debris datablock is no explosion";
    EXPECT_EQ(d->emitterList[0], nullptr);
    EXPECT_TRUE(console.Contains("DebrisData::OnAdd: Invalid packet, bad datablockId(emitter)"));

    char error[256] = {};
    DebrisData missing;
    missing.shapeName = "fx/none.dts";
    EXPECT_FALSE(missing.PreLoad(false, error, sizeof error));
    EXPECT_STREQ(error, "DebrisData::load: Couldn't load shape \"fx/none.dts\"");
    EXPECT_TRUE(missing.PreLoad(true, error, sizeof error)) << "the server side loads no shape";
}

TEST_F(DebrisTest, aBounceReflectsTheVelocityTakesFrictionAlongTheFloorAndKeepsTheElasticShare)
{
    AddFloor(0.0f);
    DebrisData* d = Data([](DebrisData& e) { e.elasticity = 0.5f, e.friction = 0.2f, e.gravModifier = 0.0f; });
    struct Case
    {
        CPoint3F velocity, after;
    };
    // Straight down leaves with half the speed straight up. (4, 0, -2): reflected (4, 0, 2),
    // friction takes 0.2 of the (4, 0, 0) along the floor: (3.2, 0, 2), half of that (1.6, 0, 1).
    const Case cases[] = {{{0, 0, -6}, {0, 0, 3}}, {{4, 0, -2}, {1.6f, 0, 1}}};
    for (const Case& c : cases)
    {
        Debris* piece = Piece(d, {0.0f, 0.0f, 0.05f}, c.velocity);
        ASSERT_NE(piece, nullptr);
        piece->AdvanceTime(0.05f);
        EXPECT_NEAR(piece->GetVelocity().x, c.after.x, 1e-4f);
        EXPECT_NEAR(piece->GetVelocity().y, c.after.y, 1e-4f);
        EXPECT_NEAR(piece->GetVelocity().z, c.after.z, 1e-4f);
        EXPECT_EQ(piece->GetBouncesLeft(), 4);
        EXPECT_GT(piece->GetTransform().GetColumn(3).z, 0.0f) << "placed back above the floor";
        piece->DeleteObject();
    }
    // Without a floor in the way the piece flies on under gravity.
    DebrisData* free = Data([](DebrisData&) {}, "Free");
    Debris* piece = Piece(free, {0.0f, 0.0f, 10.0f}, {1, 0, 0});
    ASSERT_NE(piece, nullptr);
    piece->AdvanceTime(0.5f);
    EXPECT_NEAR(piece->GetVelocity().z, -9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(piece->GetTransform().GetColumn(3).x, 0.5f, 1e-4f);
    EXPECT_NEAR(piece->GetTransform().GetColumn(3).z, 10.0f - 9.81f * 0.25f, 1e-4f);
}

TEST_F(DebrisTest, aPieceAboveTheTerminalVelocityIsCutToItWithoutGravity)
{
    DebrisData* d = Data([](DebrisData& e) { e.terminalVelocity = 5.0f; });
    Debris* piece = Piece(d, {0.0f, 0.0f, 100.0f}, {8, 0, 0});
    ASSERT_NE(piece, nullptr);
    CPoint3F p{0.0f, 0.0f, 100.0f};
    piece->Integrate(p, 0.1f);
    EXPECT_FLOAT_EQ(piece->GetVelocity().x, 5.0f);
    EXPECT_EQ(piece->GetVelocity().z, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    piece->Integrate(p, 0.1f);
    EXPECT_NEAR(piece->GetVelocity().z, -0.981f, 1e-5f) << "at the limit gravity works again";
}

TEST_F(DebrisTest, theLastBounceExplodesSnapsUprightOrComesToRest)
{
    AddFloor(0.0f);
    ExplosionData* blast = Register(new ExplosionData, "Pop");
    DebrisData* exploding = Data([](DebrisData& e) { e.numBounces = 2, e.explodeOnMaxBounce = true; }, "Exploding");
    exploding->explosion = blast;
    DebrisData* snapping = Data([](DebrisData& e) { e.numBounces = 1, e.snapOnMaxBounce = true; }, "Snapping");
    DebrisData* resting = Data([](DebrisData& e) { e.numBounces = 1, e.staticOnMaxBounce = true; }, "Resting");

    Debris* piece = Piece(exploding, {0.0f, 0.0f, 0.05f}, {0, 0, -6});
    ASSERT_NE(piece, nullptr);
    piece->AdvanceTime(0.02f);
    EXPECT_EQ(piece->GetBouncesLeft(), 1);
    EXPECT_EQ(CountExplosions(), 0u);
    piece->SetVelocity({0, 0, -6});
    piece->AdvanceTime(0.02f);
    EXPECT_EQ(CountExplosions(), 1u) << "the second hit explodes";
    EXPECT_EQ(piece->GetLifetime(), 0.0f);
    const RHXi32 id = piece->GetId();
    m_list.Tick();
    EXPECT_FALSE(Exists(id));

    piece = Piece(snapping, {0.0f, 0.0f, 0.05f}, {0, 0, -6});
    ASSERT_NE(piece, nullptr);
    CMatrixF tilted;
    CEulerF{0.5f, 0.3f, 0.0f}.ToMatrix(&tilted);
    tilted.SetColumn(3, {0.0f, 0.0f, 0.05f});
    piece->ApplyTransform(tilted);
    piece->AdvanceTime(0.02f);
    const CMatrixF& m = piece->GetTransform();
    EXPECT_NEAR(m.GetColumn(1).z, 0.0f, 1e-5f) << "forward laid flat";
    EXPECT_NEAR(m.GetColumn(2).z, 1.0f, 1e-5f) << "standing upright";
    EXPECT_FALSE(piece->IsAtRest());

    piece = Piece(resting, {0.0f, 0.0f, 0.05f}, {0, 0, -6});
    ASSERT_NE(piece, nullptr);
    piece->AdvanceTime(0.02f);
    EXPECT_TRUE(piece->IsAtRest());
    const CPoint3F where = piece->GetTransform().GetColumn(3);
    piece->AdvanceTime(0.5f);
    EXPECT_EQ(piece->GetTransform().GetColumn(3).z, where.z) << "a resting piece moves no more";
}

TEST_F(DebrisTest, thePieceFadesOverItsLastSecondAndIsDeletedWhenItsLifetimeEnds)
{
    DebrisData* fading = Data([](DebrisData& e) { e.lifetime = 1.5f, e.gravModifier = 0.0f; });
    DebrisData* solid = Data([](DebrisData& e) { e.lifetime = 1.5f, e.fade = false, e.gravModifier = 0.0f; }, "Solid");
    Debris* a = Piece(fading, {0.0f, 0.0f, 50.0f}, {0, 0, 0});
    Debris* b = Piece(solid, {0.0f, 0.0f, 50.0f}, {0, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(a->GetLifetime(), 1.5f) << "no variance: exactly the datablock's";
    struct Step
    {
        RHXf32 dt, alpha;
    };
    for (const Step& s : {Step{0.25f, 1.0f}, Step{0.5f, 0.75f}, Step{0.5f, 0.25f}})
    {
        a->AdvanceTime(s.dt);
        b->AdvanceTime(s.dt);
        EXPECT_NEAR(a->GetAlpha(), s.alpha, 1e-5f);
        EXPECT_EQ(b->GetAlpha(), 1.0f);
    }
    const RHXi32 id = a->GetId();
    m_list.Tick();
    EXPECT_TRUE(Exists(id));
    a->AdvanceTime(0.5f);
    EXPECT_EQ(a->GetLifetime(), 0.0f);
    m_list.Tick();
    EXPECT_FALSE(Exists(id));
}

TEST_F(DebrisTest, aWaterSurfaceStopsThePieceOnlyWhenWaterIsNotIgnored)
{
    AddFloor(0.0f, TypeMasks::WaterObject);
    DebrisData* ignoring = Data([](DebrisData& e) { e.elasticity = 0.5f; });
    DebrisData* bouncing = Data([](DebrisData& e) { e.elasticity = 0.5f, e.ignoreWater = false; }, "Wet");
    Debris* a = Piece(ignoring, {0.0f, 0.0f, 0.05f}, {0, 0, -6});
    Debris* b = Piece(bouncing, {0.0f, 0.0f, 0.05f}, {0, 0, -6});
    a->AdvanceTime(0.02f);
    b->AdvanceTime(0.02f);
    EXPECT_LT(a->GetVelocity().z, 0.0f);
    EXPECT_GT(b->GetVelocity().z, 0.0f);
}

TEST_F(DebrisTest, theLifetimeSpreadRunsFromThreeVariancesBelowToOneAboveAndSpentPiecesGoAtTheirFirstStep)
{
    DebrisData* d = Data([](DebrisData& e) { e.lifetime = 2.0f, e.lifetimeVariance = 1.0f, e.gravModifier = 0.0f; });
    std::vector<RHXi32> spent;
    std::vector<RHXi32> alive;
    RHXf32 lowest = 10.0f;
    RHXf32 highest = -10.0f;
    for (int i = 0; i < 200; ++i)
    {
        Debris* piece = Piece(d, {0.0f, 0.0f, 50.0f}, {0, 0, 0});
        ASSERT_NE(piece, nullptr);
        const RHXf32 life = piece->GetLifetime();
        EXPECT_GT(life, -1.0f);
        EXPECT_LT(life, 3.0f);
        lowest = std::min(lowest, life);
        highest = std::max(highest, life);
        (life - 0.016f <= 0.0f ? spent : alive).push_back(piece->GetId());
        piece->AdvanceTime(0.016f);
    }
    EXPECT_LT(lowest, 0.0f) << "the spread reaches below zero";
    EXPECT_GT(highest, 2.5f);
    ASSERT_FALSE(spent.empty());
    m_list.Tick();
    for (RHXi32 id : spent)
        EXPECT_FALSE(Exists(id));
    for (RHXi32 id : alive)
        EXPECT_TRUE(Exists(id));
}
