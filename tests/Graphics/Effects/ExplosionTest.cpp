// Explosions: the packed datablock against bits worked from its layout, the OnAdd corrections and
// the class-checked id resolution, shape loading, and the explosion's life on a hand-ticked
// process list: its delay, the shape's sequence as lifetime, burst and emitters, sub-explosions,
// the generation and cycle limits, the debris count and the camera shake.
#include <gtest/gtest.h>

#include <set>

#include "ExplosionTestSupport.h"
#include "Graphics/Effects/CameraFX.h"
#include "Graphics/Effects/ParticleEmitter.h"
#include "Network/PacketStream.h"

using namespace EffectTesting;

namespace
{
using Bits = std::vector<RHXu8>;

void ExpectSameBits(const Bits& actual, const Bits& expected, RHXi32 bits)
{
    for (RHXi32 bit = 0; bit < bits; ++bit)
        ASSERT_EQ((actual[bit / 8] >> (bit % 8)) & 1, (expected[bit / 8] >> (bit % 8)) & 1) << "bit " << bit;
}

class ExplosionTest : public EffectFixture
{
  protected:
    // A datablock that lives two seconds unless the set-up says otherwise.
    ExplosionData* Registered(const char* name, void (*setup)(ExplosionData&) = nullptr)
    {
        auto* data = new ExplosionData;
        data->lifetimeMS = 2000;
        if (setup)
            setup(*data);
        return Register(data, name);
    }
};

// The datablock of the golden bits: a received burst emitter id, debris and emitter references,
// a sub-explosion, a 64 ms delay, three size keys.
void FillGolden(ExplosionData& d)
{
    d.explosionShape = "boom.dts";
    d.particleEmitterId = 7;
    d.particleDensity = 25;
    d.particleRadius = 1.5f;
    d.faceViewer = true;
    d.explosionScale = {2.0f, 1.0f, 0.5f};
    d.playSpeed = 1.5f;
    d.debrisThetaMin = 10.0f;
    d.debrisThetaMax = 170.0f;
    d.debrisPhiMin = 20.0f;
    d.debrisPhiMax = 350.0f;
    d.debrisNum = 12;
    d.debrisNumVariance = 3;
    d.debrisVelocity = 2.5f;
    d.debrisVelocityVariance = 0.5f;
    d.delayMS = 64;
    d.delayVariance = 32;
    d.lifetimeMS = 1000;
    d.lifetimeVariance = 0;
    d.offset = 0.25f;
    d.shakeCamera = true;
    d.camShakeFreq = {10.0f, 11.0f, 12.0f};
    d.camShakeAmp = {1.0f, 2.0f, 3.0f};
    d.debrisId = 5;
    d.emitterIds[1] = 9;
    d.explosionIds[0] = 6;
    d.times[0] = 0.0f, d.times[1] = 0.5f, d.times[2] = 2.0f, d.times[3] = 2.0f;
    d.sizes[0] = {1, 1, 1}, d.sizes[1] = {2, 2, 2}, d.sizes[2] = {0.5f, 0.5f, 0.5f};
}
} // namespace

TEST_F(ExplosionTest, thePackedDatablockFollowsItsLayoutAndReadsBack)
{
    ExplosionData d;
    FillGolden(d);
    Bits packed(512, 0);
    CPacketStream out(packed.data(), static_cast<RHXi32>(packed.size()));
    d.Pack(out);
    ASSERT_FALSE(out.GetError());

    Bits expected(512, 0);
    CPacketStream g(expected.data(), static_cast<RHXi32>(expected.size()));
    g.WriteString("boom.dts", 255);
    g.WriteFlag(false);                              // the unused reference
    g.WriteFlag(true), g.WriteInt(7 - 3, 10);        // burst emitter
    g.WriteInt(25, 14);                              // particleDensity
    g.WriteRawFloat(1.5f);                           // particleRadius
    g.WriteFlag(true);                               // faceViewer
    g.WriteFlag(true), g.WriteInt(200, 16), g.WriteInt(100, 16), g.WriteInt(50, 16);
    g.WriteInt(30, 14);                              // playSpeed x 20
    g.WriteInt(10, 8), g.WriteInt(170, 8), g.WriteInt(20, 9), g.WriteInt(350, 9);
    g.WriteInt(12, 10), g.WriteInt(3, 10);
    g.WriteInt(25, 14), g.WriteInt(5, 14);           // velocities x 10
    g.WriteInt(2, 16), g.WriteInt(1, 16), g.WriteInt(31, 16), g.WriteInt(0, 16); // 32 ms units
    g.WriteRawFloat(0.25f);
    g.WriteFlag(true);
    for (RHXf32 f : {10.0f, 11.0f, 12.0f, 1.0f, 2.0f, 3.0f, 1.5f, 10.0f, 10.0f})
        g.WriteRawFloat(f);
    g.WriteFlag(true), g.WriteInt(5 - 3, 10);        // debris
    g.WriteFlag(false), g.WriteFlag(true), g.WriteInt(9 - 3, 10), g.WriteFlag(false), g.WriteFlag(false);
    g.WriteFlag(true), g.WriteInt(6 - 3, 10);        // sub-explosions
    for (int i = 0; i < 4; ++i)
        g.WriteFlag(false);
    g.WriteInt(3, 3);                                // keys up to the first time >= 1
    g.WriteInt(0, 8), g.WriteInt(127, 8), g.WriteInt(255, 8);
    for (RHXu32 s : {100u, 200u, 50u})
        g.WriteInt(s, 14), g.WriteInt(s, 14), g.WriteInt(s, 14);
    ASSERT_EQ(out.GetBitPosition(), g.GetBitPosition());
    ExpectSameBits(packed, expected, g.GetBitPosition());

    ExplosionData back;
    CPacketStream in(packed.data(), static_cast<RHXi32>(packed.size()));
    back.Unpack(in);
    EXPECT_FALSE(in.GetError());
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    EXPECT_STREQ(back.explosionShape, "boom.dts");
    EXPECT_EQ(back.particleEmitterId, 7);
    EXPECT_EQ(back.unusedDataBlockId, 0);
    EXPECT_EQ(back.particleDensity, 25);
    EXPECT_TRUE(back.faceViewer);
    EXPECT_FLOAT_EQ(back.explosionScale.x, 2.0f);
    EXPECT_FLOAT_EQ(back.explosionScale.z, 0.5f);
    EXPECT_FLOAT_EQ(back.playSpeed, 1.5f);
    EXPECT_EQ(back.debrisPhiMax, 350.0f);
    EXPECT_FLOAT_EQ(back.debrisVelocity, 2.5f);
    EXPECT_EQ(back.delayMS, 64);
    EXPECT_EQ(back.delayVariance, 32);
    EXPECT_EQ(back.lifetimeMS, 992) << "whole 32 ms units";
    EXPECT_EQ(back.camShakeFreq.y, 11.0f);
    EXPECT_EQ(back.debrisId, 5);
    EXPECT_EQ(back.emitterIds[0], 0);
    EXPECT_EQ(back.emitterIds[1], 9);
    EXPECT_EQ(back.explosionIds[0], 6);
    EXPECT_NEAR(back.times[1], 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(back.times[2], 1.0f) << "unit floats saturate";
    EXPECT_FLOAT_EQ(back.sizes[2].y, 0.5f);

    // times 0, 1, 1, 1 packs two keys; the scale flag is clear for 1 1 1.
    ExplosionData plain;
    EXPECT_EQ(plain.PackedKeyCount(), 2u);
    plain.times[1] = 0.2f, plain.times[2] = 0.4f, plain.times[3] = 0.6f;
    EXPECT_EQ(plain.PackedKeyCount(), 4u);
}

TEST_F(ExplosionTest, aPackedKeyCountAboveFourIsReadAndTheSurplusDropped)
{
    ExplosionData d;
    Bits packed(512, 0);
    CPacketStream out(packed.data(), static_cast<RHXi32>(packed.size()));
    d.Pack(out);
    // Rewrite the key part: 7 keys, times then sizes, then a marker after them.
    const RHXi32 keyStart = out.GetBitPosition() - (3 + 2 * 8 + 2 * 42);
    out.SetBitPosition(keyStart);
    out.WriteInt(7, 3);
    for (int i = 0; i < 7; ++i)
        out.WriteFloat(i / 6.0f, 8);
    for (int i = 0; i < 7; ++i)
        out.WriteInt(100 + i, 14), out.WriteInt(100 + i, 14), out.WriteInt(100 + i, 14);
    out.WriteInt(0x2A, 8);
    ExplosionData back;
    CPacketStream in(packed.data(), static_cast<RHXi32>(packed.size()));
    back.Unpack(in);
    EXPECT_NEAR(back.times[3], 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(back.sizes[3].x, 1.03f);
    EXPECT_EQ(in.ReadInt(8), 0x2Au) << "every announced key was read";
}

TEST_F(ExplosionTest, onAddCorrectsBadValuesWithItsWarnings)
{
    struct Case
    {
        void (*set)(ExplosionData&);
        const char* warning;
        bool (*check)(const ExplosionData&);
    };
    const Case cases[] = {
        {[](ExplosionData& d) { d.explosionScale = {0.001f, 2.0f, -1.0f}; },
         "ExplosionData(E)::OnAdd: ExplosionScale components must be >= 0.01",
         [](const ExplosionData& d) { return d.explosionScale.x == 0.01f && d.explosionScale.y == 2.0f && d.explosionScale.z == 0.01f; }},
        {[](ExplosionData& d) { d.debrisThetaMin = -5.0f; }, "ExplosionData(E) debrisThetaMin < 0.0",
         [](const ExplosionData& d) { return d.debrisThetaMin == 0.0f; }},
        {[](ExplosionData& d) { d.debrisThetaMax = 200.0f; }, "ExplosionData(E) debrisThetaMax > 180.0",
         [](const ExplosionData& d) { return d.debrisThetaMax == 180.0f; }},
        {[](ExplosionData& d) { d.debrisThetaMin = 100.0f, d.debrisThetaMax = 50.0f; },
         "ExplosionData(E) debrisThetaMin > debrisThetaMax", [](const ExplosionData& d) { return d.debrisThetaMin == 50.0f; }},
        {[](ExplosionData& d) { d.debrisPhiMin = -1.0f; }, "ExplosionData(E) debrisPhiMin < 0.0",
         [](const ExplosionData& d) { return d.debrisPhiMin == 0.0f; }},
        {[](ExplosionData& d) { d.debrisPhiMax = 400.0f; }, "ExplosionData(E) debrisPhiMax > 360.0",
         [](const ExplosionData& d) { return d.debrisPhiMax == 360.0f; }},
        {[](ExplosionData& d) { d.debrisPhiMin = 300.0f, d.debrisPhiMax = 100.0f; },
         "ExplosionData(E) debrisPhiMin > debrisPhiMax", [](const ExplosionData& d) { return d.debrisPhiMin == 100.0f; }},
        {[](ExplosionData& d) { d.debrisNum = 5000; }, "ExplosionData(E) debrisNum > 1000",
         [](const ExplosionData& d) { return d.debrisNum == 1000; }},
        {[](ExplosionData& d) { d.debrisNumVariance = 2000; }, "ExplosionData(E) debrisNumVariance > 1000",
         [](const ExplosionData& d) { return d.debrisNumVariance == 1000; }},
        {[](ExplosionData& d) { d.debrisVelocity = 0.0f; }, "ExplosionData(E) debrisVelocity < 0.1",
         [](const ExplosionData& d) { return d.debrisVelocity == 0.1f; }},
        {[](ExplosionData& d) { d.debrisVelocityVariance = 5000.0f; }, "ExplosionData(E) debrisVelocityVariance > 1000",
         [](const ExplosionData& d) { return d.debrisVelocityVariance == 1000.0f; }},
        {[](ExplosionData& d) { d.playSpeed = 0.0f; }, "ExplosionData(E) playSpeed < 0.05",
         [](const ExplosionData& d) { return d.playSpeed == 0.05f; }},
        {[](ExplosionData& d) { d.lifetimeMS = 0; }, "ExplosionData(E) lifetimeMS < 1",
         [](const ExplosionData& d) { return d.lifetimeMS == 1; }},
        {[](ExplosionData& d) { d.lifetimeMS = 100, d.lifetimeVariance = 300; }, "ExplosionData(E) lifetimeVariance > lifetimeMS",
         [](const ExplosionData& d) { return d.lifetimeVariance == 100; }},
        {[](ExplosionData& d) { d.delayMS = -5; }, "ExplosionData(E) delayMS < 0",
         [](const ExplosionData& d) { return d.delayMS == 0; }},
        {[](ExplosionData& d) { d.delayMS = 10, d.delayVariance = 20; }, "ExplosionData(E) delayVariance > delayMS",
         [](const ExplosionData& d) { return d.delayVariance == 10; }},
        {[](ExplosionData& d) { d.offset = -1.0f; }, "ExplosionData(E) offset < 0.0",
         [](const ExplosionData& d) { return d.offset == 0.0f; }},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        auto* d = new ExplosionData;
        c.set(*d);
        ASSERT_TRUE(d->RegisterWithNameAndId("E", DataBlocks::TakeNextId())) << c.warning;
        EXPECT_TRUE(console.Contains(c.warning)) << c.warning;
        EXPECT_TRUE(c.check(*d)) << c.warning;
        d->DeleteObject();
    }
    // Each check works on what the one before left: a delay of -5 with variance 3 ends at 0 and 0.
    ConsoleCapture console;
    ExplosionData* d = Registered("Chained", [](ExplosionData& e) { e.delayMS = -5, e.delayVariance = 3; });
    EXPECT_EQ(d->delayMS, 0);
    EXPECT_EQ(d->delayVariance, 0);
}

TEST_F(ExplosionTest, receivedIdsResolveOnlyToDatablocksOfTheRightClass)
{
    ExplosionData* other = Registered("Other");
    auto* debris = Register(new DebrisData, "Chips");
    ConsoleCapture console;
    ExplosionData* d = Registered("Ids", [](ExplosionData&) {});
    d->DeleteObject();
    d = new ExplosionData;
    d->debrisId = other->GetId();           // an explosion where debris belongs
    d->explosionIds[0] = debris->GetId();   // debris where an explosion belongs
    d->explosionIds[1] = other->GetId();    // right
    d->emitterIds[2] = 900;                 // nothing
    d->particleEmitterId = debris->GetId(); // debris where an emitter belongs
    Register(d, "Ids");
    EXPECT_EQ(d->debris, nullptr);
    EXPECT_EQ(d->explosionList[0], nullptr);
    EXPECT_EQ(d->explosionList[1], other);
    EXPECT_EQ(d->emitterList[2], nullptr);
    EXPECT_EQ(d->particleEmitter, nullptr);
    char text[128];
    std::snprintf(text, sizeof text, "ExplosionData::OnAdd: Invalid packet, bad datablockId(m_pDebrisData): 0x%x",
                  other->GetId());
    EXPECT_TRUE(console.Contains(text)) << text;
    std::snprintf(text, sizeof text, "ExplosionData::OnAdd: Invalid packet, bad datablockId(m_pExplosionData): 0x%x",
                  debris->GetId());
    EXPECT_TRUE(console.Contains(text)) << text;
    EXPECT_TRUE(console.Contains("ExplosionData::OnAdd: Invalid packet, bad datablockId(particle emitter): 0x384"));
    EXPECT_TRUE(console.Contains("Error, unable to load particle emitter for m_pExplosionData datablock"));
}

TEST_F(ExplosionTest, preLoadLoadsTheShapeAndFindsItsAmbientSequence)
{
    const char* box = "node Root - 0 0 0\nmaterial m none\nbox B Root m 0 0 0 1 1 1\ndetail High 16 B\n";
    ASSERT_TRUE(WriteShape("fx/blast.dts", std::string(box) + "sequence ambient 0.5\n  key\n  key\nend\n"));
    ASSERT_TRUE(WriteShape("fx/still.dts", box));
    char error[256] = {};

    ExplosionData missing;
    missing.explosionShape = "fx/nothing.dts";
    EXPECT_FALSE(missing.PreLoad(false, error, sizeof error));
    EXPECT_STREQ(error, "ExplosionData: Couldn't load shape \"fx/nothing.dts\"");

    ExplosionData none;
    EXPECT_TRUE(none.PreLoad(false, error, sizeof error));
    EXPECT_FALSE(none.HasShape());

    ExplosionData* still = Registered("Still", [](ExplosionData& d) { d.explosionShape = "fx/still.dts"; });
    ASSERT_TRUE(still->PreLoad(false, error, sizeof error)) << error;
    EXPECT_TRUE(still->HasShape());
    EXPECT_EQ(still->GetAmbientSequence(), -1);
    // Without the sequence the lifetime stays the datablock's.
    Explosion* e = Blast(still);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetLifetime(), 2000u);
    EXPECT_EQ(e->GetShapeInstance(), nullptr);

    ExplosionData* blast = Registered("Blast", [](ExplosionData& d) {
        d.explosionShape = "fx/blast.dts";
        d.playSpeed = 2.0f;
        d.explosionScale = {2.0f, 3.0f, 4.0f};
    });
    ASSERT_TRUE(blast->PreLoad(false, error, sizeof error)) << error;
    EXPECT_EQ(blast->GetAmbientSequence(), 0);
    e = Blast(blast);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->GetShapeInstance(), nullptr);
    // 0.5 s at twice the speed: 250 ms, counted from the explosion.
    EXPECT_EQ(e->GetLifetime(), 250u);
    EXPECT_EQ(e->GetCurrentTime(), 0u);
    EXPECT_EQ(e->GetScale().y, 3.0f);
    const RHXi32 id = e->GetId();
    for (int i = 0; i < 7; ++i)
        m_list.Tick();
    EXPECT_TRUE(Exists(id)) << "224 ms";
    m_list.Tick();
    EXPECT_FALSE(Exists(id)) << "256 ms";
}

TEST_F(ExplosionTest, aDelayedExplosionGoesOffInTheTickAfterItsDelayAndDiesAtItsLifetime)
{
    ExplosionData* d = Registered("Late", [](ExplosionData& e) { e.delayMS = 64, e.lifetimeMS = 160; });
    Explosion* e = Blast(d);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(m_list.Holds(e));
    EXPECT_EQ(e->GetDelay(), 64u);
    EXPECT_FALSE(e->HasExploded());
    m_list.Tick();
    m_list.Tick();
    EXPECT_FALSE(e->HasExploded()) << "64 ms is not past the delay";
    m_list.Tick();
    EXPECT_TRUE(e->HasExploded());
    EXPECT_EQ(e->GetCurrentTime(), 96u);
    const RHXi32 id = e->GetId();
    m_list.Tick();
    EXPECT_TRUE(Exists(id));
    m_list.Tick();
    EXPECT_FALSE(Exists(id)) << "160 ms";

    ExplosionData* now = Registered("Now");
    e = Blast(now);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->HasExploded()) << "delay 0 goes off inside OnAdd";
}

TEST_F(ExplosionTest, itBurstsRunsItsFourEmittersAndStartsItsSubExplosions)
{
    ParticleEmitterData* spark = EmitterData("Spark");
    ASSERT_NE(spark, nullptr);
    ExplosionData* child = Registered("Child");
    ExplosionData* d = Registered("Parent");
    d->particleEmitter = spark;
    d->particleDensity = 9;
    for (ParticleEmitterData*& slot : d->emitterList)
        slot = spark;
    d->explosionList[0] = child;
    d->explosionList[3] = child;
    Explosion* e = Explosion::Spawn(d, At({1, 2, 3}), {1, 2, 3}, {0, 0, 1}, 0.5f, ExplosionLineage{}, nullptr);
    ASSERT_NE(e, nullptr);
    for (RHXu32 i = 0; i < 4; ++i)
        EXPECT_NE(e->GetEmitter(i), nullptr) << i;
    EXPECT_EQ(CountExplosions(), 3u) << "the explosion and its two sub-explosions";
    for (CObjectBase* o : Live(TypeMasks::ExplosionObject))
    {
        auto* x = static_cast<Explosion*>(o);
        if (x == e)
            continue;
        EXPECT_EQ(x->GetExplosionData(), child);
        EXPECT_EQ(x->GetLineage().generation, 1u);
        EXPECT_EQ(x->GetDensityScale(), 1.0f);
        EXPECT_EQ(x->GetInitialPosition().z, 3.0f);
    }
    // The burst: 9 x 0.5 particles, truncated, in an emitter of its own.
    bool burstFound = false;
    for (CObjectBase* o : Live(0xFFFFFFFFu))
        if (auto* emitter = dynamic_cast<ParticleEmitter*>(o); emitter && emitter->IsDeleteWhenEmpty())
        {
            burstFound = true;
            EXPECT_EQ(emitter->GetParticleCount(), 4u);
        }
    EXPECT_TRUE(burstFound);
    e->AdvanceTime(0.1f);
    EXPECT_GT(e->GetEmitter(0)->GetParticleCount(), 0u);
    ParticleEmitter* emitter = e->GetEmitter(2);
    e->DeleteObject();
    EXPECT_TRUE(emitter->IsDeleteWhenEmpty()) << "the emitters are released with the explosion";
    EXPECT_EQ(emitter->GetParticleCount(), 0u);
}

TEST_F(ExplosionTest, selfNamingDatablocksCyclesAndDeepChainsStop)
{
    for (RHXi32 delay : {0, 64})
    {
        ConsoleCapture console;
        ExplosionData* self = Registered("Self");
        self->delayMS = delay;
        self->explosionList[0] = self;
        self->explosionList[1] = self;
        ASSERT_NE(Blast(self), nullptr);
        for (int i = 0; i < 5; ++i)
            m_list.Tick();
        EXPECT_EQ(CountExplosions(), 1u) << "delay " << delay;
        RHXu32 warnings = 0;
        for (const std::string& line : console.Lines())
            warnings += line.find("Explosion(Self)") != std::string::npos;
        EXPECT_EQ(warnings, 1u) << "once per datablock";
        for (CObjectBase* o : Live(TypeMasks::ExplosionObject))
            o->DeleteObject();
        self->DeleteObject();
    }

    // A -> B -> A: two explosions.
    ExplosionData* a = Registered("A");
    ExplosionData* b = Registered("B");
    a->explosionList[0] = b;
    b->explosionList[0] = a;
    ASSERT_NE(Blast(a), nullptr);
    EXPECT_EQ(CountExplosions(), 2u);
    for (CObjectBase* o : Live(TypeMasks::ExplosionObject))
        o->DeleteObject();

    // Ten distinct datablocks in a chain: generations 0 to 8 go off, the tenth is dropped.
    ExplosionData* chain[10];
    for (int i = 0; i < 10; ++i)
        chain[i] = Registered(("C" + std::to_string(i)).c_str());
    for (int i = 0; i < 9; ++i)
        chain[i]->explosionList[0] = chain[i + 1];
    ConsoleCapture console;
    ASSERT_NE(Blast(chain[0]), nullptr);
    EXPECT_EQ(CountExplosions(), 9u);
    std::set<RHXu32> generations;
    for (CObjectBase* o : Live(TypeMasks::ExplosionObject))
        generations.insert(static_cast<Explosion*>(o)->GetLineage().generation);
    EXPECT_EQ(generations.size(), 9u);
    EXPECT_EQ(*generations.rbegin(), 8u);
    EXPECT_TRUE(console.Contains("Explosion(C9)"));
}

TEST_F(ExplosionTest, aNearbyPlayerIsShakenBySquaredDistanceAndOneAtTheRadiusIsNot)
{
    ExplosionData* d = Registered("Shake", [](ExplosionData& e) {
        e.shakeCamera = true;
        e.camShakeRadius = 10.0f;
        e.camShakeAmp = {36.0f, 72.0f, 108.0f};
        e.camShakeDuration = 2.0f;
        e.camShakeFalloff = 5.0f;
        e.camShakeFreq = {3.0f, 4.0f, 5.0f};
    });
    m_connection.hasPlayer = true;
    m_connection.player = {10.0f, 0.0f, 0.0f};
    ASSERT_NE(Blast(d), nullptr);
    EXPECT_EQ(CCameraFXManager::Instance().Count(), 0u);

    m_connection.player = {0.0f, 5.0f, 0.0f};
    ASSERT_NE(Blast(d), nullptr);
    ASSERT_EQ(CCameraFXManager::Instance().Count(), 1u);
    auto* shake = dynamic_cast<CCameraShakeEffect*>(CCameraFXManager::Instance().LastPayload());
    ASSERT_NE(shake, nullptr);
    EXPECT_FLOAT_EQ(shake->GetAmplitude().x, 1.0f);
    EXPECT_FLOAT_EQ(shake->GetAmplitude().y, 2.0f);
    EXPECT_FLOAT_EQ(shake->GetAmplitude().z, 3.0f);
    EXPECT_EQ(shake->GetDuration(), 2.0f);
    EXPECT_EQ(shake->GetFalloff(), 5.0f);
    EXPECT_EQ(shake->GetFrequency().z, 5.0f);
    EXPECT_EQ(shake->GetElapsed(), 0.0f);

    m_connection.hasPlayer = false;
    ASSERT_NE(Blast(d), nullptr);
    EXPECT_EQ(CCameraFXManager::Instance().Count(), 1u) << "no control object, no shake";
}

TEST_F(ExplosionTest, theOffsetMovesTheExplosionByItsLengthInFrontOfTheSurface)
{
    for (RHXf32 offset : {0.001f, 2.0f})
    {
        ExplosionData* d = Registered("Off");
        d->offset = offset;
        Explosion* e = Blast(d, {5.0f, 5.0f, 5.0f});
        ASSERT_NE(e, nullptr);
        const CPoint3F moved = e->GetTransform().GetColumn(3) - CPoint3F{5.0f, 5.0f, 5.0f};
        if (offset < 0.01f)
            EXPECT_EQ(moved.Magnitude(), 0.0f);
        else
        {
            EXPECT_NEAR(moved.Magnitude(), 2.0f, 1e-4f);
            EXPECT_GE(moved.z, 0.0f) << "in front of a surface facing up";
        }
        e->DeleteObject();
        d->DeleteObject();
    }
}

TEST_F(ExplosionTest, theDebrisCountNeverWrapsWhenTheVarianceExceedsTheNumber)
{
    auto* chips = new DebrisData;
    chips->lifetime = 100.0f;
    Register(chips, "Chips");
    ExplosionData* d = Registered("Spray", [](ExplosionData& e) { e.debrisNum = 2, e.debrisNumVariance = 5; });
    d->debris = chips;
    std::set<std::size_t> seen;
    for (int i = 0; i < 60; ++i)
    {
        ASSERT_NE(Blast(d), nullptr);
        const std::size_t n = CountDebris();
        EXPECT_LE(n, 7u);
        seen.insert(n);
        for (CObjectBase* o : Live(TypeMasks::ExplosionObject | TypeMasks::DebrisObject))
            o->DeleteObject();
    }
    EXPECT_TRUE(seen.count(0)) << "counts below 0 become none";
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(ExplosionTest, theSizeKeysBlendAndEqualTimesHoldTheEarlierKey)
{
    ExplosionData* d = Registered("Keys", [](ExplosionData& e) {
        e.lifetimeMS = 1000;
        e.times[0] = 0.0f, e.times[1] = 0.5f, e.times[2] = 0.5f, e.times[3] = 1.0f;
        e.sizes[0] = {1, 1, 1}, e.sizes[1] = {3, 3, 3}, e.sizes[2] = {7, 7, 7}, e.sizes[3] = {9, 9, 9};
    });
    Explosion* e = Blast(d);
    ASSERT_NE(e, nullptr);
    for (int i = 0; i < 8; ++i)
        m_list.Tick(); // 256 ms
    e->UpdateSizeKey();
    EXPECT_NEAR(e->GetScale().x, 1.0f + 2.0f * 0.512f, 1e-4f);
    for (int i = 0; i < 8; ++i)
        m_list.Tick(); // 512 ms: past the equal pair
    e->UpdateSizeKey();
    EXPECT_NEAR(e->GetScale().x, 7.0f + 2.0f * 0.024f, 1e-4f);

    // Two first keys at time 0: at the start the first key holds (no division by the zero span).
    ExplosionData* flat = Registered("FlatKeys", [](ExplosionData& x) {
        x.times[0] = 0.0f, x.times[1] = 0.0f, x.times[2] = 1.0f, x.times[3] = 1.0f;
        x.sizes[0] = {2, 2, 2}, x.sizes[1] = {5, 5, 5};
    });
    e = Blast(flat);
    ASSERT_NE(e, nullptr);
    e->UpdateSizeKey();
    EXPECT_EQ(e->GetScale().x, 2.0f);
}

TEST_F(ExplosionTest, deletingTheConnectionGroupDeletesItsEffects)
{
    auto* group = new CGroupBase;
    ASSERT_TRUE(group->Register());
    m_connection.group = group;
    ExplosionData* d = Registered("Grouped");
    Explosion* e = Blast(d);
    ASSERT_NE(e, nullptr);
    const RHXi32 id = e->GetId();
    EXPECT_EQ(e->GetGroup(), group);
    group->DeleteObject();
    m_connection.group = nullptr;
    EXPECT_FALSE(Exists(id));
}

TEST_F(ExplosionTest, anExplosionAScriptMakesGoesOffAtItsTransform)
{
    auto* chips = new DebrisData;
    chips->lifetime = 100.0f;
    Register(chips, "ScriptChips");
    Con::evaluate("datablock ExplosionData(ScriptBlast) { debrisNum = 3; Debris = ScriptChips; lifetimeMS = 500; };");
    ExplosionData* d = dynamic_cast<ExplosionData*>(LookupObject("ScriptBlast"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->debris, chips);
    Con::evaluate("$blast = new Explosion() { Datablock = ScriptBlast; position = \"4 5 6\"; };");
    auto* e = dynamic_cast<Explosion*>(LookupObject(Con::getVariable("$blast")));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->HasExploded());
    EXPECT_EQ(e->GetInitialPosition().z, 6.0f);
    ASSERT_EQ(CountDebris(), 3u);
    const auto* chip = static_cast<Debris*>(Live(TypeMasks::DebrisObject)[0]);
    EXPECT_NEAR(chip->GetTransform().GetColumn(3).z, 6.5f, 1e-4f)
        << "the chips start half a unit above the blast";
}
