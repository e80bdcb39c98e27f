// Particle emitters: the emission schedule worked by hand with the particle generator, one step of
// the forces and the keys, emission in a volume, the emitter's lifetime and the pool.
#include <gtest/gtest.h>

#include <cmath>

#include "ConsoleCapture.h"
#include "Math/RandomGen.h"
#include "ParticleTestSupport.h"

using namespace ParticleTesting;

namespace
{
class ParticleEmitterTest : public ParticleFixture
{
  protected:
    ParticleEmitterData* Data(const RepositoryRecord& record)
    {
        EXPECT_EQ(Load(File({record})), 1u);
        ParticleRepositoryRecord* found = ParticleRepository::Find(record.name.c_str());
        return found ? &found->emitterData : nullptr;
    }
};

const CPoint3F kZero{0.0f, 0.0f, 0.0f};
const CPoint3F kUp{0.0f, 0.0f, 1.0f};
} // namespace

TEST_F(ParticleEmitterTest, aPeriodOf100EmitsTwiceIn250msAndLeaves50Pending)
{
    RepositoryRecord r; // period 100, no variance, speed 1 exactly along the axis
    r.particles[0].lifetime = 5000;
    ParticleEmitter* emitter = Emitter(Data(r));
    ASSERT_NE(emitter, nullptr);
    ParticleRandom().SetSeed(1);
    emitter->EmitParticles({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, kUp, kZero, 250);

    ASSERT_EQ(emitter->GetParticleCount(), 2u);
    const Particle* second = emitter->GetParticles(); // newest first
    const Particle* first = second->next;
    EXPECT_FLOAT_EQ(first->position.x, 4.0f);
    EXPECT_FLOAT_EQ(second->position.x, 8.0f);
    EXPECT_NEAR(first->position.z, 0.15f, 1e-6f) << "advanced by 150 ms at speed 1";
    EXPECT_NEAR(second->position.z, 0.05f, 1e-6f) << "advanced by 50 ms";
    EXPECT_EQ(emitter->GetPendingMs(), 50u);
    EXPECT_EQ(emitter->GetClock(), 250u);
    // Each particle draws theta, phi, speed, datablock and spin: ten draws from the seed 1.
    CRandomGenLC expected(1);
    for (int i = 0; i < 10; ++i)
        expected.RandI();
    EXPECT_EQ(ParticleRandom().GetState(), expected.GetState());
    EXPECT_TRUE(emitter->IsInScene()) << "the first emission joins the world";
    EXPECT_TRUE(m_list.Holds(emitter));

    // Less than the pending time: nothing, the pending time shrinks.
    emitter->EmitParticles(kZero, kZero, kUp, kZero, 30);
    EXPECT_EQ(emitter->GetParticleCount(), 2u);
    EXPECT_EQ(emitter->GetPendingMs(), 20u);
    // Then the pending particle falls due 20 ms into the next call.
    emitter->EmitParticles(kZero, {10.0f, 0.0f, 0.0f}, kUp, kZero, 40);
    ASSERT_EQ(emitter->GetParticleCount(), 3u);
    EXPECT_FLOAT_EQ(emitter->GetParticles()->position.x, 5.0f);
    EXPECT_EQ(emitter->GetPendingMs(), 80u);
}

TEST_F(ParticleEmitterTest, overrideAdvanceLeavesNewParticlesAtTheirBirthPoint)
{
    RepositoryRecord r;
    r.overrideAdvance = 1;
    ParticleEmitter* emitter = Emitter(Data(r));
    emitter->EmitParticles(kZero, kZero, kUp, kZero, 250);
    ASSERT_EQ(emitter->GetParticleCount(), 2u);
    for (const Particle* p = emitter->GetParticles(); p; p = p->next)
        EXPECT_EQ(p->position.z, 0.0f);
}

TEST_F(ParticleEmitterTest, aParticleShorterThanTheRestOfTheIntervalIsNeverSeen)
{
    RepositoryRecord r;
    r.particles[0].lifetime = 100;
    ParticleEmitter* emitter = Emitter(Data(r));
    emitter->EmitParticles(kZero, kZero, kUp, kZero, 250);
    // Born at 100 (150 left) and 200 (50 left): only the second outlives its rest.
    EXPECT_EQ(emitter->GetParticleCount(), 1u);
}

TEST_F(ParticleEmitterTest, oneStepOfDragWindAndGravityAndTheKeys)
{
    RepositoryRecord r;
    ParticleRecord& p = r.particles[0];
    p.drag = 0.5f;
    p.wind = 0.5f;
    p.gravity = 1.0f;
    p.times[0] = 0.0f, p.times[1] = 0.5f, p.times[2] = 1.0f, p.times[3] = 1.0f;
    const RHXf32 reds[4] = {0.0f, 1.0f, 0.5f, 0.25f};
    for (int k = 0; k < 4; ++k)
        p.colours[k * 4] = reds[k];
    p.sizes[0] = 1.0f, p.sizes[1] = 3.0f, p.sizes[2] = 2.0f, p.sizes[3] = 7.0f;
    ParticleEmitter* emitter = Emitter(Data(r));
    CParticleData* d = emitter->GetEmitterData()->GetParticles()[0];

    Particle particle{};
    particle.dataBlock = d;
    particle.velocity = {1.0f, 0.0f, 0.0f};
    particle.totalLifetime = 1000;
    ParticleWindVelocity = {2.0f, 0.0f, 0.0f};
    emitter->UpdateParticle(&particle, 100);
    // a = -0.5 v - 0.5 wind + (0, 0, -9.81) = (-1.5, 0, -9.81); v += a dt; p += v dt.
    EXPECT_NEAR(particle.velocity.x, 0.85f, 1e-6f);
    EXPECT_NEAR(particle.velocity.z, -0.981f, 1e-6f);
    EXPECT_NEAR(particle.position.x, 0.085f, 1e-6f);
    EXPECT_NEAR(particle.position.z, -0.0981f, 1e-6f);
    ParticleWindVelocity = kZero;

    struct Case
    {
        RHXu32 age;
        RHXf32 red, size;
    } cases[] = {{0, 0.0f, 1.0f},    {250, 0.5f, 2.0f},  {500, 1.0f, 3.0f},
                 {750, 0.75f, 2.5f}, {1000, 0.5f, 2.0f}, {1500, 0.25f, 7.0f}};
    for (const Case& c : cases)
    {
        particle.age = c.age;
        emitter->UpdateParticle(&particle, 1);
        EXPECT_NEAR(particle.colour.r, c.red, 1e-5f) << c.age;
        EXPECT_NEAR(particle.size, c.size, 1e-5f) << c.age;
    }

    // Equal neighbouring key times hold the earlier key instead of dividing by 0.
    d->times[1] = 0.0f;
    particle.age = 0;
    emitter->UpdateParticle(&particle, 1);
    EXPECT_EQ(particle.colour.r, 0.0f);
    EXPECT_EQ(particle.size, 1.0f);
}

TEST_F(ParticleEmitterTest, emitterKeysReplaceTheDatablocksWhenAsked)
{
    RepositoryRecord r;
    r.emitterSizes = 1;
    r.emitterColours = 1;
    ParticleEmitter* emitter = Emitter(Data(r));
    const RHXf32 sizes[4] = {4.0f, 6.0f, 6.0f, 6.0f};
    const CColorF colours[4] = {{0, 0, 1, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
    emitter->SetSizes(sizes);
    emitter->SetColors(colours);
    Particle particle{};
    particle.dataBlock = emitter->GetEmitterData()->GetParticles()[0];
    particle.totalLifetime = 1000;
    particle.age = 500;
    emitter->UpdateParticle(&particle, 1);
    EXPECT_FLOAT_EQ(particle.size, 5.0f);
    EXPECT_FLOAT_EQ(particle.colour.g, 0.5f);
    EXPECT_FLOAT_EQ(particle.colour.b, 0.5f);
}

TEST_F(ParticleEmitterTest, volumeEmissionLiesInTheHalfBoxAboveTheCentre)
{
    RepositoryRecord r;
    r.velocity = 0.0f;
    r.particles[0].lifetime = 5000;
    ParticleEmitter* emitter = Emitter(Data(r));
    const CPoint3F centre{5.0f, -3.0f, 2.0f};
    for (const CPoint3F& axis : {CPoint3F{0.0f, 0.0f, 1.0f}, CPoint3F{0.0f, 0.0f, 0.0f}})
    {
        emitter->EmitParticlesInVolume(kZero, centre, axis, 2.0f, kZero, 64);
        for (const Particle* p = emitter->GetParticles(); p; p = p->next)
        {
            const CPoint3F o = p->position - centre;
            EXPECT_LE(std::fabs(o.x), 2.0f);
            EXPECT_LE(std::fabs(o.y), 2.0f);
            EXPECT_GE(o.z, 0.0f) << "above the plane across the axis";
            EXPECT_LT(o.z, 2.0f);
            EXPECT_NEAR(p->orientationAxis.Magnitude(), 1.0f, 1e-4f);
        }
    }
    EXPECT_EQ(emitter->GetParticleCount(), 128u);
    EXPECT_FLOAT_EQ(emitter->GetObjectBox().min.x, 3.0f);
    EXPECT_FLOAT_EQ(emitter->GetObjectBox().max.z, 4.0f);
}

TEST_F(ParticleEmitterTest, aReleasedEmitterDiesAtItsNextTickAndANeverEmittedOneAtOnce)
{
    RepositoryRecord r;
    ParticleEmitterData* data = Data(r);
    ParticleEmitter* used = Emitter(data);
    used->EmitParticles(kZero, kZero, kUp, kZero, 250);
    ASSERT_TRUE(m_list.Holds(used));
    const RHXi32 usedId = used->GetId();
    used->ReleaseAllParticles();
    EXPECT_EQ(used->GetParticleCount(), 0u) << "the particles vanish at once";
    EXPECT_TRUE(Exists(usedId));
    m_list.Tick();
    EXPECT_FALSE(Exists(usedId));

    ParticleEmitter* idle = Emitter(data);
    const RHXi32 idleId = idle->GetId();
    ASSERT_FALSE(m_list.Holds(idle));
    idle->ReleaseAllParticles();
    EXPECT_FALSE(Exists(idleId)) << "no tick would ever reach it";

    // Delete-when-empty lets the particles live on; the emitter goes once they are gone.
    ParticleEmitter* burst = Emitter(data);
    const RHXi32 burstId = burst->GetId();
    burst->EmitParticles(kZero, kZero, kUp, kZero, 100);
    burst->DeleteWhenEmpty();
    m_list.Tick();
    EXPECT_TRUE(Exists(burstId));
    burst->AdvanceTime(1.0f);
    EXPECT_TRUE(burst->IsDeleteAtNextTick());
    m_list.Tick();
    EXPECT_FALSE(Exists(burstId));
}

TEST_F(ParticleEmitterTest, anEmptyParticleListOrAnEndedLifetimeEmitsNothing)
{
    RepositoryRecord empty;
    empty.particles.clear();
    ParticleEmitter* emitter = Emitter(Data(empty));
    emitter->EmitParticles(kZero, kZero, kUp, kZero, 1000);
    emitter->EmitParticlesInVolume(kZero, kZero, kUp, 1.0f, kZero, 5);
    EXPECT_EQ(emitter->GetParticleCount(), 0u);

    RepositoryRecord shortLived;
    shortLived.name = "Short";
    shortLived.lifetime = 50;
    ParticleEmitter* ended = Emitter(Data(shortLived));
    EXPECT_EQ(ended->GetLifetime(), 50);
    ended->AdvanceTime(0.1f);
    ended->EmitParticles(kZero, kZero, kUp, kZero, 1000);
    EXPECT_EQ(ended->GetParticleCount(), 0u);
}

TEST_F(ParticleEmitterTest, agingRetiresParticlesAndThePoolReusesTheirRecords)
{
    RepositoryRecord r;
    r.particles[0].lifetime = 300;
    ParticleEmitter* emitter = Emitter(Data(r));
    emitter->EmitParticles(kZero, kZero, kUp, kZero, 100);
    ASSERT_EQ(emitter->GetParticleCount(), 1u);
    const Particle* born = emitter->GetParticles();
    emitter->AdvanceTime(0.2f);
    EXPECT_EQ(emitter->GetParticles()->age, 200u);
    emitter->AdvanceTime(0.1f);
    EXPECT_EQ(emitter->GetParticleCount(), 0u);
    emitter->EmitParticles(kZero, kZero, kUp, kZero, 100);
    EXPECT_EQ(emitter->GetParticles(), born) << "the released record comes back first";
    EXPECT_EQ(emitter->GetParticles()->age, 0u) << "cleared";

    ParticlePool pool;
    std::vector<Particle*> taken;
    for (RHXu32 i = 0; i < ParticlePool::kBlockSize; ++i)
        taken.push_back(pool.Allocate(nullptr));
    EXPECT_EQ(pool.BlockCount(), 1u);
    EXPECT_EQ(taken[1], taken[0] + 1) << "a block's records are handed out in order";
    pool.Allocate(nullptr);
    EXPECT_EQ(pool.BlockCount(), 2u);
    pool.Release(taken[7]);
    EXPECT_EQ(pool.Allocate(nullptr), taken[7]);
    EXPECT_EQ(pool.BlockCount(), 2u);
}

TEST_F(ParticleEmitterTest, scriptDatablocksAreCheckedWithTheirWarningsAndNamedByTheConsoleType)
{
    ConsoleCapture console;
    Con::evaluate("datablock CParticleData(Puff) { lifetimeMS = 0; lifetimeVarianceMS = 5; "
                  "times[1] = 0.5; times[2] = 0.3; times[3] = 1; };");
    auto* puff = dynamic_cast<CParticleData*>(LookupObject("Puff"));
    ASSERT_NE(puff, nullptr);
    m_owned.push_back(puff->GetId());
    EXPECT_EQ(puff->lifetimeMS, 1);
    EXPECT_EQ(puff->lifetimeVarianceMS, 0);
    EXPECT_EQ(puff->times[2], 0.5f);
    EXPECT_TRUE(console.Contains("CParticleData(Puff) times[2] < times[1]"));

    Con::evaluate("datablock CParticleData(Spinner) { spinRandomMin = 30; spinRandomMax = 10; };");
    EXPECT_EQ(LookupObject("Spinner"), nullptr) << "rejected";
    EXPECT_TRUE(console.Contains("CParticleData(Spinner) spinRandomMin greater than spinRandomMax"));

    Con::evaluate("datablock ParticleEmitterData(PuffEmitter) { ejectionPeriodMS = 0; periodVarianceMS = 4; "
                  "particles = \"Puff Missing\"; };");
    auto* emitterData = dynamic_cast<ParticleEmitterData*>(LookupObject("PuffEmitter"));
    ASSERT_NE(emitterData, nullptr);
    m_owned.push_back(emitterData->GetId());
    EXPECT_EQ(emitterData->ejectionPeriodMS, 1);
    EXPECT_EQ(emitterData->periodVarianceMS, 0);
    ASSERT_EQ(emitterData->GetParticles().size(), 1u);
    EXPECT_EQ(emitterData->GetParticles()[0], puff);
    EXPECT_TRUE(console.Contains("ParticleEmitterData(PuffEmitter) period < 1 ms"));
    EXPECT_TRUE(console.Contains("ParticleEmitterData(PuffEmitter) unable to find particle datablock: Missing"));

    Con::evaluate("datablock ParticleEmitterData(Nothing) { particles = \"Missing\"; };");
    EXPECT_EQ(LookupObject("Nothing"), nullptr);
    EXPECT_TRUE(console.Contains("ParticleEmitterData(Nothing) unable to find any particle datablocks"));

    ParticleEmitterData* slot = nullptr;
    const char* name[] = {"PuffEmitter"};
    Con::setTypedData(Con::TypeParticleEmitterDataPtr, &slot, 0, 1, name);
    EXPECT_EQ(slot, emitterData);
    EXPECT_STREQ(Con::getTypedData(Con::TypeParticleEmitterDataPtr, &slot, 0), "PuffEmitter");
    const char* wrong[] = {"Puff"};
    Con::setTypedData(Con::TypeParticleEmitterDataPtr, &slot, 0, 1, wrong);
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(console.Contains("Object 'Puff' is not a member of the 'ParticleEmitterData' data block class"));
    // Removing the emitter datablock leaves the script's particle datablock alone.
    emitterData->DeleteObject();
    EXPECT_EQ(LookupObject("Puff"), puff);
}
