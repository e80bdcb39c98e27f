// Splashes: the packed datablock against bits worked from its layout, the rings (their points,
// timing, colour keys and alpha), the guards against empty rings and an endless timer, the end of
// ring making, the explosion and emitters of a ghost, and a ghost update with a bad position.
#include <gtest/gtest.h>

#include <cmath>

#include "ExplosionTestSupport.h"
#include "Graphics/Effects/Splash.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"

using namespace EffectTesting;

namespace
{
using Bits = std::vector<RHXu8>;

class SplashTest : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        SplashRandom().SetSeed(static_cast<RHXi32>(0xdeadbeefu));
        CNetConn::GetLastErrorBuffer()[0] = '\0';
    }
    void TearDown() override
    {
        for (RHXi32 id : m_splashes)
            if (CObjectBase* object = ObjectRegistry::IdDictionary()->Find(id))
                object->DeleteObject();
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        EffectFixture::TearDown();
    }
    SplashData* Data(void (*setup)(SplashData&) = nullptr, const char* name = "Drops")
    {
        auto* data = new SplashData;
        if (setup)
            setup(*data);
        Register(data, name);
        char error[256] = {};
        EXPECT_TRUE(data->PreLoad(false, error, sizeof error));
        return data;
    }
    // A ghost splash as the connection would make it, at the point.
    Splash* Ghost(SplashData* data, const CPoint3F& at = {0.0f, 0.0f, 0.0f})
    {
        auto* splash = new Splash;
        splash->SetNetFlags(splash->GetNetFlags() | CNetObject::IsGhost);
        EXPECT_TRUE(splash->OnNewDataBlock(data));
        splash->ApplyTransform(At(at));
        if (!splash->Register())
        {
            delete splash;
            return nullptr;
        }
        m_splashes.push_back(splash->GetId());
        return splash;
    }
    std::vector<RHXi32> m_splashes;
};
} // namespace

TEST_F(SplashTest, thePackedDatablockFollowsItsLayoutAndReadsBack)
{
    SplashData d;
    d.scale = {1.0f, 2.0f, 3.0f};
    d.lifetimeMS = 1500, d.lifetimeVariance = 100, d.numSegments = 12, d.velocity = 4.0f, d.acceleration = 2.0f;
    d.ejectionFreq = 8.0f, d.ringLifetime = 0.75f;
    d.explosionId = 40;
    d.emitterIds[2] = 5;
    d.colors[1] = {1.0f, 0.0f, 0.5f, 1.0f};
    d.times[1] = 0.25f;
    d.textureName[0] = "ring";
    Bits packed(512, 0);
    CPacketStream out(packed.data(), static_cast<RHXi32>(packed.size()));
    d.Pack(out);

    Bits expected(512, 0);
    CPacketStream g(expected.data(), static_cast<RHXi32>(expected.size()));
    CStream& raw = g;
    for (RHXf32 f : {1.0f, 2.0f, 3.0f})
        raw.WriteFloat(f);
    for (RHXi32 i : {0, 0, 1500, 100})
        raw.WriteInt32(i);
    raw.WriteFloat(4.0f);  // width
    raw.WriteInt32(12);    // numSegments
    for (RHXf32 f : {4.0f, 0.0f, 2.0f, 1.0f, 3.0f, 8.0f, 45.0f, 0.75f, 0.5f})
        raw.WriteFloat(f);
    g.WriteFlag(true), g.WriteInt(40 - 3, 10);
    g.WriteFlag(false), g.WriteFlag(false), g.WriteFlag(true), g.WriteInt(5 - 3, 10);
    const RHXu8 colours[] = {255, 255, 255, 255, 255, 0, 128, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    raw.Write(sizeof colours, colours);
    for (RHXf32 t : {0.0f, 0.25f, 1.0f, 1.0f})
        raw.WriteFloat(t);
    g.WriteString("ring", 255);
    g.WriteString("", 255);
    ASSERT_EQ(out.GetBitPosition(), g.GetBitPosition());
    for (RHXi32 bit = 0; bit < g.GetBitPosition(); ++bit)
        ASSERT_EQ((packed[bit / 8] >> (bit % 8)) & 1, (expected[bit / 8] >> (bit % 8)) & 1) << "bit " << bit;

    SplashData back;
    CPacketStream in(packed.data(), static_cast<RHXi32>(packed.size()));
    back.Unpack(in);
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    EXPECT_EQ(back.scale.y, 2.0f);
    EXPECT_EQ(back.lifetimeVariance, 100);
    EXPECT_EQ(back.numSegments, 12);
    EXPECT_EQ(back.ringLifetime, 0.75f);
    EXPECT_EQ(back.explosionId, 40);
    EXPECT_EQ(back.emitterIds[2], 5);
    EXPECT_NEAR(back.colors[1].b, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(back.times[1], 0.25f);
    EXPECT_STREQ(back.textureName[0], "ring");
}

TEST_F(SplashTest, aRingHasOnePointMoreThanItsSegmentsOnTheStartCircle)
{
    SplashData* d = Data([](SplashData& s) { s.startRadius = 2.0f, s.velocity = 4.0f, s.ejectionAngle = 60.0f; });
    Splash* splash = Ghost(d, {10.0f, 0.0f, 5.0f});
    ASSERT_NE(splash, nullptr);
    std::unique_ptr<SplashRing> ring = splash->CreateRing();
    ASSERT_NE(ring, nullptr);
    ASSERT_EQ(ring->points.size(), 11u);
    const RHXf32 step = 2.0f * 3.14159265f / 11.0f; // 32.727 degrees
    for (std::size_t i = 0; i < ring->points.size(); ++i)
    {
        const CPoint3F r = ring->points[i].position - CPoint3F{10.0f, 0.0f, 5.0f};
        EXPECT_NEAR(r.Magnitude(), 2.0f, 1e-4f);
        EXPECT_NEAR(r.z, 0.0f, 1e-5f);
        if (i > 0)
        {
            const CPoint3F q = ring->points[i - 1].position - CPoint3F{10.0f, 0.0f, 5.0f};
            EXPECT_NEAR(std::acos(CPoint3F::Dot(r, q) / 4.0f), step, 1e-3f) << i;
        }
        // At the full speed, tilted 60 degrees from vertical.
        EXPECT_NEAR(ring->points[i].velocity.Magnitude(), 4.0f, 1e-4f);
        EXPECT_NEAR(ring->points[i].velocity.z, 2.0f, 1e-4f);
    }
}

TEST_F(SplashTest, ringsComeAtTheEjectionFrequencyAndStopWhenTheSplashEnds)
{
    SplashData* d = Data([](SplashData& s) { s.lifetimeMS = 640, s.ringLifetime = 10.0f; });
    Splash* splash = Ghost(d);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetLifetime(), 640u);
    splash->AdvanceTime(0.016f);
    EXPECT_EQ(splash->GetRings().size(), 1u) << "the first frame makes the first ring";
    for (int frame = 1; frame < 13; ++frame) // to 208 ms
        splash->AdvanceTime(0.016f);
    EXPECT_EQ(splash->GetRings().size(), 2u);
    for (int frame = 13; frame < 26; ++frame) // to 416 ms
        splash->AdvanceTime(0.016f);
    EXPECT_EQ(splash->GetRings().size(), 3u);
    for (int tick = 0; tick < 20; ++tick)
        m_list.Tick();
    EXPECT_TRUE(splash->HasEnded());
    splash->AdvanceTime(1.0f);
    EXPECT_EQ(splash->GetRings().size(), 3u) << "an ended splash makes no rings";
}

TEST_F(SplashTest, noSegmentsOrNoFrequencyMakeNoRings)
{
    for (auto setup : {+[](SplashData& s) { s.numSegments = 0; }, +[](SplashData& s) { s.ejectionFreq = 0.0f; },
                       +[](SplashData& s) { s.ejectionFreq = -2.0f; }})
    {
        SplashData* d = Data(setup);
        Splash* splash = Ghost(d);
        ASSERT_NE(splash, nullptr);
        for (int frame = 0; frame < 40; ++frame)
            splash->AdvanceTime(0.05f);
        EXPECT_TRUE(splash->GetRings().empty());
        EXPECT_EQ(splash->CreateRing() == nullptr, d->numSegments < 1);
        splash->DeleteObject();
        d->DeleteObject();
    }
}

TEST_F(SplashTest, aRingsAlphaRisesOverItsFirstHalfThenFallsAndItsColourFollowsTheKeys)
{
    SplashRing ring;
    ring.lifetime = 2.0f;
    struct Case
    {
        RHXf32 elapsed, alpha;
    };
    for (const Case& c : {Case{0.5f, 0.5f}, Case{0.98f, 0.98f}, Case{1.2f, 0.4f}, Case{1.9f, 0.05f}})
    {
        ring.elapsedTime = c.elapsed;
        EXPECT_NEAR(ring.Alpha(), c.alpha, 1e-5f) << c.elapsed;
    }

    // The colour of a step is taken at the ring's age after the step before. Keys at 0, 0, 1, 1: a
    // ring's first colour step (age 0) sits on the two equal times and keeps the earlier key.
    SplashData* d = Data([](SplashData& s) {
        s.ringLifetime = 1.0f;
        s.times[1] = 0.0f, s.times[2] = 1.0f, s.times[3] = 1.0f;
        s.colors[0] = {0, 0, 0, 1}, s.colors[1] = {1, 0, 0, 1}, s.colors[2] = {0, 1, 0, 1}, s.colors[3] = {0, 0, 1, 1};
    });
    Splash* splash = Ghost(d);
    ASSERT_NE(splash, nullptr);
    splash->AdvanceTime(0.01f); // the first ring, age 0
    ASSERT_EQ(splash->GetRings().size(), 1u);
    const SplashRing* first = splash->GetRings()[0].get();
    ASSERT_EQ(first->elapsedTime, 0.0f);
    splash->AdvanceTime(0.25f);
    EXPECT_EQ(first->color.r, 0.0f);
    EXPECT_EQ(first->color.g, 0.0f);
    splash->AdvanceTime(0.0001f); // the colour at age 0.25: a quarter from red to green
    EXPECT_NEAR(first->color.r, 0.75f, 1e-3f);
    EXPECT_NEAR(first->color.g, 0.25f, 1e-3f);
}

TEST_F(SplashTest, afterTheEndRingPointsSpeedUpAlongTheirMotion)
{
    SplashData* d = Data([](SplashData& s) { s.acceleration = 2.0f, s.lifetimeMS = 32, s.ringLifetime = 10.0f; });
    Splash* splash = Ghost(d);
    ASSERT_NE(splash, nullptr);
    SplashRing ring;
    ring.points.push_back({{0, 0, 0}, {3, 0, 0}});
    splash->UpdateRing(ring, 0.5f);
    EXPECT_NEAR(ring.points[0].velocity.x, 3.0f, 1e-5f);
    EXPECT_NEAR(ring.points[0].velocity.z, -4.9f, 1e-5f);
    m_list.Tick();
    ASSERT_TRUE(splash->HasEnded());
    ring.points[0].velocity = {3, 0, 0};
    splash->UpdateRing(ring, 0.5f);
    EXPECT_NEAR(ring.points[0].velocity.x, 4.0f, 1e-5f);
    EXPECT_NEAR(ring.points[0].velocity.z, -4.9f, 1e-5f);
}

TEST_F(SplashTest, aGhostStartsItsEmittersAndExplosionAndABadExplosionIdStartsNone)
{
    ParticleEmitterData* spray = EmitterData("Spray");
    ExplosionData* pop = Register(new ExplosionData, "Pop");
    SplashData* d = Data([](SplashData&) {});
    d->emitterList[1] = spray;
    d->explosion = pop;
    Splash* splash = Ghost(d, {1.0f, 2.0f, 3.0f});
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetEmitter(0), nullptr);
    EXPECT_NE(splash->GetEmitter(1), nullptr);
    ASSERT_EQ(CountExplosions(), 1u);
    auto* e = static_cast<Explosion*>(Live(TypeMasks::ExplosionObject)[0]);
    EXPECT_EQ(e->GetInitialPosition().z, 3.0f);
    EXPECT_EQ(e->GetLineage().generation, 0u);

    ConsoleCapture console;
    auto* bad = new SplashData;
    bad->explosionId = d->GetId();
    bad->emitterIds[0] = d->GetId();
    Register(bad, "Bad");
    char error[256] = {};
    EXPECT_TRUE(bad->PreLoad(false, error, sizeof error));
    EXPECT_EQ(bad->explosion, nullptr);
    EXPECT_EQ(bad->emitterList[0], nullptr);
    char text[128];
    std::snprintf(text, sizeof text, "SplashData::PreLoad: Invalid packet, bad datablockId(m_pExplosionData): %d",
                  d->GetId());
    EXPECT_TRUE(console.Contains(text)) << text;
    EXPECT_TRUE(console.Contains("SplashData::OnAdd: Invalid packet, bad datablockId(particle emitter)"));
}

TEST_F(SplashTest, aGhostUpdateMovesTheSplashAndANonFinitePositionIsABadUpdate)
{
    SplashData* d = Data();
    Splash* splash = Ghost(d);
    ASSERT_NE(splash, nullptr);
    struct Case
    {
        CPoint3F at;
        bool good;
    };
    const Case cases[] = {{{4.0f, 5.0f, 6.0f}, true}, {{NAN, 0.0f, 0.0f}, false}, {{0.0f, INFINITY, 0.0f}, false}};
    for (const Case& c : cases)
    {
        CNetConn::GetLastErrorBuffer()[0] = '\0';
        Bits packet(64, 0);
        CPacketStream out(packet.data(), static_cast<RHXi32>(packet.size()));
        out.WriteFlag(false); // no datablock part
        out.WriteFlag(true);
        out.WriteRawFloat(c.at.x), out.WriteRawFloat(c.at.y), out.WriteRawFloat(c.at.z);
        CPacketStream in(packet.data(), static_cast<RHXi32>(packet.size()));
        splash->UnpackUpdate(nullptr, &in);
        if (c.good)
        {
            EXPECT_STREQ(CNetConn::GetLastError(), "");
            EXPECT_EQ(splash->GetTransform().GetColumn(3).z, 6.0f);
        }
        else
        {
            EXPECT_STRNE(CNetConn::GetLastError(), "");
            EXPECT_EQ(splash->GetTransform().GetColumn(3).z, 6.0f) << "the bad position is not applied";
        }
    }
}
