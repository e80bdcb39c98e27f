// The vehicle datablock: defaults, the packed form against hand-worked bits, the preload's
// warnings and the emitter resolution that checks the class of what an id names.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>

#include "ExplosionTestSupport.h"
#include "Graphics/Effects/VehicleData.h"
#include "Network/PacketStream.h"

using namespace EffectTesting;

namespace
{
using Buffer = std::vector<RHXu8>;
using VehicleDataTest = EffectFixture;

void F32(CPacketStream& g, RHXf32 f)
{
    g.WriteInt(std::bit_cast<RHXu32>(f), 32);
}
} // namespace

TEST_F(VehicleDataTest, defaultsAndFieldsReadFromScriptNames)
{
    auto* d = Register(new VehicleData, "Cart");
    EXPECT_EQ(d->m_drag, 0.7f);
    EXPECT_EQ(d->m_density, 4.0f);
    EXPECT_EQ(d->m_shadowParameter1, 0.7f);
    EXPECT_EQ(d->m_shadowParameter2, 0.2f);
    EXPECT_EQ(d->maxSteeringAngle, 0.785f);
    EXPECT_EQ(d->stuckTimerTicks, 1);
    EXPECT_EQ(d->stuckTimerAngle, 180.0f);
    EXPECT_STREQ(Con::evaluate("return Cart.maxSteerinAngle;"), "0.785");
    EXPECT_STREQ(Con::evaluate("return Cart.collDamageMultiplier;"), "0.05");
    Con::evaluate("Cart.damageEmitterOffset[1] = \"1 2 3\"; Cart.stuckTimerTicks = 7;");
    EXPECT_EQ(d->damageEmitterOffset[1].z, 3.0f);
    EXPECT_EQ(d->stuckTimerTicks, 7);
}

TEST_F(VehicleDataTest, thePackedPartFollowsItsLayoutAndReadsBackTheIds)
{
    VehicleData d;
    RHXf32 value = 1.0f;
    for (RHXf32* f : {&d.bodyRestitution, &d.bodyFriction, &d.minImpactSpeed, &d.softImpactSpeed, &d.hardImpactSpeed,
                      &d.minRollSpeed, &d.maxSteeringAngle, &d.maxDrag, &d.minDrag, &d.jetForce, &d.jetEnergyDrain,
                      &d.minJetEnergy, &d.cameraOffset, &d.cameraLag, &d.triggerDustHeight, &d.dustHeight,
                      &d.numDmgEmitterAreas, &d.exitSplashSoundVelocity, &d.softSplashSoundVelocity,
                      &d.mediumSplashSoundVelocity, &d.hardSplashSoundVelocity})
        *f = value++;
    d.damageEmitterIds[1] = 40;
    d.damageEmitterOffset[0] = {0.5f, 0.25f, 2.0f};
    d.damageLevelTolerance[1] = 0.75f;
    d.splashFreqMod = 120.0f, d.splashVelEpsilon = 0.25f, d.collDamageThresholdVel = 8.0f;
    d.collDamageMultiplier = 0.5f;
    d.stuckTimerTicks = 9;

    Buffer packed(512, 0);
    CPacketStream out(packed.data(), static_cast<RHXi32>(packed.size()));
    d.PackData(out);

    Buffer expected(512, 0);
    CPacketStream g(expected.data(), static_cast<RHXi32>(expected.size()));
    for (int i = 1; i <= 21; ++i)
        F32(g, static_cast<RHXf32>(i));
    g.WriteFlag(false);                                     // dust
    g.WriteFlag(false), g.WriteFlag(true), g.WriteInt(37, 10); // damage 1: id 40 - 3
    g.WriteFlag(false);
    g.WriteFlag(false), g.WriteFlag(false); // splashes
    for (RHXf32 f : {0.5f, 0.25f, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.75f, 120.0f, 0.25f, 8.0f, 0.5f})
        F32(g, f);
    ASSERT_EQ(out.GetBitPosition(), g.GetBitPosition());
    ASSERT_EQ(out.GetBitPosition(), 21 * 32 + 6 + 10 + 12 * 32);
    for (RHXi32 bit = 0; bit < g.GetBitPosition(); ++bit)
        ASSERT_EQ((packed[bit / 8] >> (bit % 8)) & 1, (expected[bit / 8] >> (bit % 8)) & 1) << "bit " << bit;

    VehicleData back;
    CPacketStream in(packed.data(), static_cast<RHXi32>(packed.size()));
    back.UnpackData(in);
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    EXPECT_EQ(back.bodyRestitution, 1.0f);
    EXPECT_EQ(back.hardSplashSoundVelocity, 21.0f);
    EXPECT_EQ(back.dustId, 0);
    EXPECT_EQ(back.damageEmitterIds[0], 0);
    EXPECT_EQ(back.damageEmitterIds[1], 40);
    EXPECT_EQ(back.damageEmitterOffset[0].z, 2.0f);
    EXPECT_EQ(back.damageLevelTolerance[1], 0.75f);
    EXPECT_EQ(back.collDamageMultiplier, 0.5f);
    EXPECT_EQ(back.stuckTimerTicks, 1) << "the stuck settings do not travel";
}

TEST_F(VehicleDataTest, preloadCorrectsTheStuckSettingsWithItsWarningsOnTheServerPathOnly)
{
    struct Case
    {
        RHXi32 ticks;
        RHXf32 angle;
        const char* warning;
        RHXi32 ticksAfter;
        RHXf32 angleAfter;
    };
    const Case cases[] = {
        {0, 90.0f, "VehicleData::PreLoad: stuck timer ticks must be >= 1", 1, 90.0f},
        {3, -5.0f, "VehicleData::PreLoad: stuck timer angle must be in range [0, 180]", 3, 0.0f},
        {3, 200.0f, "VehicleData::PreLoad: stuck timer angle must be in range [0, 180]", 3, 180.0f},
        {2, 90.0f, nullptr, 2, 90.0f},
    };
    char error[256] = {};
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        VehicleData d;
        d.stuckTimerTicks = c.ticks;
        d.stuckTimerAngle = c.angle;
        d.massCenter = {1, 1, 1};
        ASSERT_TRUE(d.PreLoad(true, error, sizeof error));
        EXPECT_EQ(d.stuckTimerTicks, c.ticksAfter);
        EXPECT_EQ(d.stuckTimerAngle, c.angleAfter);
        // The angle's number is taken as radians.
        EXPECT_FLOAT_EQ(d.cosStuckAngle, std::cos(c.angleAfter));
        EXPECT_EQ(d.massCenter.x, 0.0f);
        if (c.warning)
            EXPECT_TRUE(console.Contains(c.warning)) << c.warning;
        else
            EXPECT_TRUE(console.Lines().empty());
    }
    VehicleData client;
    client.stuckTimerTicks = 0;
    ASSERT_TRUE(client.PreLoad(false, error, sizeof error));
    EXPECT_EQ(client.stuckTimerTicks, 0) << "a client preload leaves the stuck settings alone";
}

TEST_F(VehicleDataTest, receivedEmitterIdsResolveOnlyToEmitterDatablocks)
{
    Register(new CParticleData, "Grain");
    auto* dust = new ParticleEmitterData;
    dust->particleString = "Grain";
    Register(dust, "Dust");
    auto* other = Register(new VehicleData, "NotAnEmitter");
    ConsoleCapture console;
    VehicleData d;
    d.dustId = dust->GetId();
    d.damageEmitterIds[2] = other->GetId();
    d.splashEmitterIds[0] = 1000;
    char error[256] = {};
    ASSERT_TRUE(d.PreLoad(false, error, sizeof error)) << "bad ids do not fail the preload";
    EXPECT_EQ(d.dustEmitter, dust);
    EXPECT_EQ(d.damageEmitterList[2], nullptr) << "a vehicle datablock is no emitter";
    EXPECT_EQ(d.splashEmitterList[0], nullptr);
    char text[128];
    std::snprintf(text, sizeof text, "VehicleData::PreLoad Invalid packet, bad datablockId(damageEmitter): 0x%x",
                  static_cast<RHXu32>(other->GetId()));
    EXPECT_TRUE(console.Contains(text)) << text;
    EXPECT_TRUE(console.Contains("VehicleData::PreLoad Invalid packet, bad datablockId(splashEmitter): 0x3e8"));
    EXPECT_FALSE(console.Contains("bad datablockId(dustEmitter)"));
}

TEST_F(VehicleDataTest, aMassOfZeroIsReportedAndGivesNoInverseMass)
{
    ConsoleCapture console;
    auto* d = new VehicleData;
    d->m_mass = 0.0f;
    Register(d, "Anchor");
    EXPECT_TRUE(console.Contains("VehicleData(Anchor): mass 0 is not above 0"));
    EXPECT_EQ(d->GetInverseMass(), 0.0f);
    d->m_mass = 4.0f;
    EXPECT_EQ(d->GetInverseMass(), 0.25f);
}
