// The particle repository: a one-record file worked from the layouts, cut files, the silent
// clamps of file records, duplicate and case-different names, and the time-critical lookup slot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "ConsoleCapture.h"
#include "ParticleTestSupport.h"

using namespace ParticleTesting;

namespace
{
class ParticleRepositoryTest : public ParticleFixture
{
};
} // namespace

TEST_F(ParticleRepositoryTest, aOneRecordFileReadsEveryFieldAtItsOffset)
{
    RepositoryRecord r;
    r.name = "Chimney";
    r.period = 40, r.periodVariance = 10, r.velocity = 2.5f, r.velocityVariance = 0.5f, r.offset = 0.25f;
    r.thetaMin = 5.0f, r.thetaMax = 30.0f, r.phiRef = 90.0f, r.phiVariance = 180.0f, r.lifetime = 9000;
    r.lifetimeVariance = 100, r.overrideAdvance = 1, r.orient = 1, r.orientOnVelocity = 0, r.emitterSizes = 1;
    r.emitterColours = 7; // any non-zero byte is true
    r.timeMultiple = 2.0f;
    ParticleRecord smoke;
    smoke.drag = 0.5f, smoke.wind = 0.75f, smoke.gravity = -0.1f, smoke.inherit = 0.2f, smoke.constant = 0.3f;
    smoke.lifetime = 2500, smoke.variance = 300, smoke.spin = 15.0f, smoke.spinMin = -20.0f, smoke.spinMax = 20.0f;
    smoke.invAlpha = 1, smoke.animate = 1, smoke.frames = 9, smoke.fps = 12;
    for (int i = 0; i < 16; ++i)
        smoke.colours[i] = RHXf32(i) / 16.0f;
    smoke.sizes[0] = 0.5f, smoke.sizes[1] = 1.5f, smoke.sizes[2] = 2.5f, smoke.sizes[3] = 3.5f;
    smoke.times[0] = 0.0f, smoke.times[1] = 0.25f, smoke.times[2] = 0.75f, smoke.times[3] = 1.0f;
    smoke.texture = "Data/Effects/smoke";
    ParticleRecord spark;
    spark.lifetime = 400;
    spark.texture = "Data/Effects/spark";
    r.particles = {smoke, spark};
    const std::vector<RHXu8> file = File({r});
    ASSERT_EQ(file.size(), 4u + 32u + 85u + 2u * 210u + 4u + 256u);
    ASSERT_EQ(Load(file), 1u);

    ParticleRepositoryRecord* record = ParticleRepository::Find("Chimney");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->name, "Chimney");
    const ParticleEmitterData& e = record->emitterData;
    EXPECT_EQ(e.ejectionPeriodMS, 40);
    EXPECT_EQ(e.periodVarianceMS, 10);
    EXPECT_EQ(e.ejectionVelocity, 2.5f);
    EXPECT_EQ(e.velocityVariance, 0.5f);
    EXPECT_EQ(e.ejectionOffset, 0.25f);
    EXPECT_EQ(e.thetaMin, 5.0f);
    EXPECT_EQ(e.thetaMax, 30.0f);
    EXPECT_EQ(e.phiReferenceVel, 90.0f);
    EXPECT_EQ(e.phiVariance, 180.0f);
    EXPECT_EQ(e.lifetimeMS, 9000);
    EXPECT_EQ(e.lifetimeVarianceMS, 100);
    EXPECT_TRUE(e.overrideAdvance);
    EXPECT_TRUE(e.orientParticles);
    EXPECT_FALSE(e.orientOnVelocity);
    EXPECT_TRUE(e.useEmitterSizes);
    EXPECT_TRUE(e.useEmitterColors);
    EXPECT_STREQ(e.particleString, "particle names");
    EXPECT_EQ(record->nodeData.timeMultiple, 2.0f);

    ASSERT_EQ(e.GetParticles().size(), 2u);
    const CParticleData& p = *e.GetParticles()[0];
    EXPECT_EQ(p.dragCoefficient, 0.5f);
    EXPECT_EQ(p.windCoefficient, 0.75f);
    EXPECT_EQ(p.gravityCoefficient, -0.1f);
    EXPECT_EQ(p.inheritedVelFactor, 0.2f);
    EXPECT_EQ(p.constantAcceleration, 0.3f);
    EXPECT_EQ(p.lifetimeMS, 2500);
    EXPECT_EQ(p.lifetimeVarianceMS, 300);
    EXPECT_EQ(p.spinSpeed, 15.0f);
    EXPECT_EQ(p.spinRandomMin, -20.0f);
    EXPECT_EQ(p.spinRandomMax, 20.0f);
    EXPECT_TRUE(p.useInvAlpha);
    EXPECT_TRUE(p.animateTexture);
    EXPECT_EQ(p.numFrames, 9) << "until the textures are loaded";
    EXPECT_EQ(p.framesPerSec, 12);
    EXPECT_EQ(p.colors[0].g, 1.0f / 16.0f);
    EXPECT_EQ(p.colors[3].a, 15.0f / 16.0f);
    EXPECT_EQ(p.sizes[2], 2.5f);
    EXPECT_EQ(p.times[1], 0.25f);
    EXPECT_STREQ(p.animTexName[0], "Data/Effects/smoke");
    EXPECT_STREQ(p.animTexName[1], "");
    EXPECT_FALSE(p.allowLighting);
    EXPECT_STREQ(p.textBlock, "block");
    EXPECT_EQ(e.GetParticles()[1]->lifetimeMS, 400);
    EXPECT_STREQ(e.GetParticles()[1]->animTexName[0], "Data/Effects/spark");

    // The lookup slot of the time-critical objects finds the node datablock.
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("Chimney"), &record->nodeData);
    ParticleRepository::Clear();
    EXPECT_EQ(ParticleRepository::Find("Chimney"), nullptr);
    EXPECT_EQ(CTimeCriticalObject::FindDataBlockInSources("Chimney"), nullptr);
}

TEST_F(ParticleRepositoryTest, cutFilesKeepTheWholeRecordsRead)
{
    RepositoryRecord a, b;
    a.name = "First";
    b.name = "Second";
    std::vector<RHXu8> file = File({a, b});
    const std::size_t recordBytes = (file.size() - 4) / 2;
    struct Case
    {
        std::size_t cut; // bytes taken off the end
        RHXu32 records;
    } cases[] = {{0, 2}, {1, 1}, {256, 1}, {recordBytes, 1}, {recordBytes + 1, 0}, {file.size() - 2, 0}};
    for (const Case& c : cases)
    {
        std::vector<RHXu8> bytes(file.begin(), file.end() - static_cast<std::ptrdiff_t>(c.cut));
        EXPECT_EQ(Load(bytes), c.records) << c.cut;
        EXPECT_EQ(ParticleRepository::Count(), c.records) << c.cut;
    }
    // A count beyond the data, 0 or negative reads what is there and no more.
    EXPECT_EQ(Load(File({a}, 1000)), 1u);
    EXPECT_EQ(Load(File({}, 0)), 0u);
    EXPECT_EQ(Load(File({a}, -3)), 0u);
    // A particle count beyond the data keeps nothing of the cut record.
    RepositoryRecord many;
    many.countOnFile = 50;
    EXPECT_EQ(Load(File({many})), 0u);
    EXPECT_EQ(ParticleRepository::Count(), 0u);
}

TEST_F(ParticleRepositoryTest, fileRecordsAreClampedSilentlyWhereTheArithmeticNeedsIt)
{
    ConsoleCapture console;
    RepositoryRecord r;
    r.period = 0;
    r.periodVariance = 5;
    r.timeMultiple = 0.0f;
    r.particles[0].lifetime = 0;
    r.particles[0].variance = 3;
    r.particles[0].frames = -4;
    r.particles[0].times[1] = 0.8f, r.particles[0].times[2] = 0.2f;
    RepositoryRecord nan;
    nan.name = "NotANumber";
    nan.timeMultiple = std::numeric_limits<RHXf32>::quiet_NaN();
    nan.period = -20;
    ASSERT_EQ(Load(File({r, nan})), 2u);
    const ParticleRepositoryRecord* record = ParticleRepository::Find("Smoke");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->emitterData.ejectionPeriodMS, 1);
    EXPECT_EQ(record->emitterData.periodVarianceMS, 0);
    EXPECT_EQ(record->nodeData.timeMultiple, 0.01f);
    const CParticleData& p = *record->emitterData.GetParticles()[0];
    EXPECT_EQ(p.lifetimeMS, 1);
    EXPECT_EQ(p.lifetimeVarianceMS, 0);
    EXPECT_EQ(p.numFrames, 50);
    EXPECT_EQ(p.times[2], 0.8f);
    EXPECT_EQ(ParticleRepository::Find("NotANumber")->nodeData.timeMultiple, 1.0f);
    EXPECT_EQ(ParticleRepository::Find("NotANumber")->emitterData.ejectionPeriodMS, 1);
    EXPECT_TRUE(console.Lines().empty()) << "shipped data gets no warnings";

    // A period of 0 on file no longer emits for ever: 1 ms apart, 20 particles in 20 ms.
    ParticleEmitter* emitter = Emitter(const_cast<ParticleEmitterData*>(&record->emitterData));
    emitter->EmitParticles({0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 20);
    EXPECT_LE(emitter->GetParticleCount(), 20u);
}

TEST_F(ParticleRepositoryTest, namesAreCaseSensitiveFirstWinsAndFullNamesAreCutTo31)
{
    RepositoryRecord first, again, other, full;
    first.name = "Smoke";
    first.timeMultiple = 3.0f;
    again.name = "Smoke";
    again.timeMultiple = 4.0f;
    other.name = "smoke";
    full.name = std::string(32, 'N');
    ASSERT_EQ(Load(File({first, again, other, full})), 4u);
    EXPECT_EQ(ParticleRepository::Count(), 3u);
    EXPECT_EQ(ParticleRepository::Find("Smoke")->nodeData.timeMultiple, 3.0f);
    EXPECT_NE(ParticleRepository::Find("smoke"), ParticleRepository::Find("Smoke"));
    EXPECT_NE(ParticleRepository::Find(std::string(31, 'N').c_str()), nullptr);
    EXPECT_EQ(ParticleRepository::Find(nullptr), nullptr);
}

// The sample repository that zevparticles writes from content/ParticleSources/.
TEST_F(ParticleRepositoryTest, theSampleRepositoryHoldsTheSmokeAndTheSparks)
{
    std::ifstream in(std::string(ZEV_SOURCE_DIR) + "/content/Data/ParticleRepository.dat", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<RHXu8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(Load(bytes), 2u);
    const ParticleRepositoryRecord* smoke = ParticleRepository::Find("ChimneySmoke");
    const ParticleRepositoryRecord* sparks = ParticleRepository::Find("Sparks");
    ASSERT_NE(smoke, nullptr);
    ASSERT_NE(sparks, nullptr);
    ASSERT_EQ(smoke->emitterData.GetParticles().size(), 1u);
    EXPECT_TRUE(smoke->emitterData.GetParticles()[0]->useInvAlpha);
    EXPECT_STREQ(smoke->emitterData.GetParticles()[0]->animTexName[0], "Data/Effects/smoke");
    ASSERT_EQ(sparks->emitterData.GetParticles().size(), 1u);
    EXPECT_FALSE(sparks->emitterData.GetParticles()[0]->useInvAlpha);
    EXPECT_GT(sparks->emitterData.GetParticles()[0]->gravityCoefficient, 0.0f);
}
