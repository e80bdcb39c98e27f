// Spell missiles between monsters of the sample figure: the launch failures, a particle body
// (which wins over a file of the same name), the sample bolt's sequences from "start" to "end",
// its ribbon and its trail emitter, arrival within 0.8 attaching the addon, a fast accelerating
// missile arriving instead of swinging round its target, and the delivery type that stays.
#include <gtest/gtest.h>

#include <cmath>

#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Effects/Missile.h"
#include "ParticleTestSupport.h"
#include "Script/Library/EventQueue.h"
#include "SpellVisualTestSupport.h"

using namespace SpellVisualTesting;

namespace
{
constexpr const char* kBolt = "Data/Effects/SpellBolt.dts";
constexpr RHXu32 kAddon = 300001;

struct MissileValues
{
    const char* body = kBolt;
    const char* trail = "";
    RHXf32 speed = 10.0f;
    RHXf32 acceleration = 0.0f;
    bool snap = false;
    RHXi32 linkPoint = 3;
    RHXi32 delivery = 1;
    RHXi32 addon = 0;
    RHXi32 addonMs = 0;
};

class MissileTest : public SpellVisualFixture
{
  protected:
    void SetUp() override
    {
        SpellVisualFixture::SetUp();
        SetTimeCriticalProcessLists(&m_list, nullptr);
        CreateParticlePool();
        ResetEventQueue();
        GameObjectAddonData addon;
        addon.id = kAddon;
        CObjectAddonRepository::Instance().Register(addon);
    }
    void TearDown() override
    {
        MissileList::Clear();
        ParticleRepository::Clear();
        DestroyParticlePool();
        SetTimeCriticalProcessLists(nullptr, nullptr);
        CObjectAddonRepository::Instance().Clear();
        ResetEventQueue();
        SpellVisualFixture::TearDown();
    }
    static MissileDataPtr Data(const MissileValues& v)
    {
        auto data = std::make_shared<MissileData>();
        data->SetText(MissileData::kBodyNameOffset, MissileData::kBodyNameBytes, v.body);
        data->SetText(MissileData::kTrailNameOffset, MissileData::kTrailNameBytes, v.trail);
        data->Write(MissileData::kSpeedOffset, v.speed);
        data->Write(MissileData::kAccelerationOffset, v.acceleration);
        data->bytes[MissileData::kSnapOffset] = v.snap ? 1 : 0;
        data->Write(MissileData::kLinkPointOffset, v.linkPoint);
        data->Write(MissileData::kDeliveryOffset, v.delivery);
        data->Write(MissileData::kAddonIdOffset, v.addon);
        data->Write(MissileData::kAddonDurationOffset, v.addonMs);
        return data;
    }
    static SpellEndpoint At(CRenderableObject* object)
    {
        SpellEndpoint endpoint;
        endpoint.object = object;
        return endpoint;
    }
    // A missile from a caster at the origin to a target at distance along x.
    Missile* Launch(const MissileValues& v, RHXf32 distance = 10.0f)
    {
        m_caster = Monster({0, 0, 0});
        m_target = Monster({distance, 0, 0});
        if (!MissileList::Create(Data(v), At(m_caster), At(m_target)))
            return nullptr;
        return MissileList::Get(MissileList::Count() - 1);
    }
    // A particle effect of the repository under the name.
    static void Effect(const char* name)
    {
        ParticleTesting::RepositoryRecord record;
        record.name = name;
        record.period = 10;
        record.particles[0].lifetime = 10000;
        ParticleTesting::Append(ParticleTesting::File({record}));
    }
    // Advances the list by steps of ms until the missile leaves it or the step limit.
    static int StepsUntilDone(RHXu32 ms, int limit)
    {
        for (int step = 1; step <= limit; ++step)
        {
            MissileList::Advance(ms);
            if (MissileList::Count() == 0)
                return step;
        }
        return -1;
    }

    ParticleTesting::ManualProcessList m_list;
    CMonsterObject* m_caster = nullptr;
    CMonsterObject* m_target = nullptr;
};
} // namespace

TEST_F(MissileTest, aLaunchThatFailsLeavesNothingBehind)
{
    CMonsterObject* caster = Monster({0, 0, 0});
    MissileValues unknown;
    unknown.body = "NoSuchEffectOrShape";
    EXPECT_FALSE(MissileList::Create(nullptr, At(caster), At(caster)));
    EXPECT_FALSE(MissileList::Create(Data(unknown), At(caster), At(caster)));
    Effect("Bolt");
    MissileValues effect;
    effect.body = "Bolt";
    EXPECT_FALSE(MissileList::Create(Data(effect), SpellEndpoint{}, At(caster)));
    EXPECT_EQ(MissileList::Count(), 0u);
}

TEST_F(MissileTest, aParticleBodyWinsOverAFileOfTheSameNameFliesAndEndsAtOnceOnArrival)
{
    Effect(kBolt);
    MissileValues v;
    v.speed = 100.0f;
    Missile* missile = Launch(v, 3.0f);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->GetShapeInstance(), nullptr);
    ParticleEmitter* head = missile->GetHeadEmitter();
    ASSERT_NE(head, nullptr);
    const RHXi32 headId = head->GetId();
    EXPECT_EQ(missile->GetObjectBox().max.x, 0.5f);

    MissileList::Advance(32); // launching: at the caster's "Link03Point", one emission
    EXPECT_EQ(missile->GetState(), Missile::StateFlying);
    ExpectNear(missile->GetWorldPosition(), {0, 0, kLink03Height});
    EXPECT_GT(head->GetParticleCount(), 0u);
    const int steps = StepsUntilDone(32, 10);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(headId), nullptr);
}

TEST_F(MissileTest, theShapeBodyPlaysStartThenEffectInFlightAndEndAfterArrival)
{
    MissileValues v;
    v.speed = 2.0f;
    v.trail = "Data/Effects/spark";
    Missile* missile = Launch(v, 3.0f);
    ASSERT_NE(missile, nullptr);
    ASSERT_NE(missile->GetShapeInstance(), nullptr);
    EXPECT_EQ(missile->GetHeadEmitter(), nullptr);
    EXPECT_GE(missile->GetTrailStartNode(), 0);
    EXPECT_GE(missile->GetTrailEndNode(), 0);

    MissileList::Advance(32);
    EXPECT_STREQ(missile->GetSequenceName(), "start");
    // The trail name is no particle effect: a ribbon between "TrailStart" and "TrailEnd".
    EXPECT_EQ(missile->GetRibbon().GetLifetime(), Missile::kRibbonLifetime);
    for (int i = 0; i < 7; ++i) // 0.224 s: "start" (0.2 s) has ended
    {
        AdvanceEventClockBy(32);
        MissileList::Advance(32);
    }
    EXPECT_STREQ(missile->GetSequenceName(), "effect");
    EXPECT_EQ(missile->GetState(), Missile::StateFlying);
    EXPECT_GE(missile->GetRibbon().GetSegmentCount(), 2u);
    // Fly on: the cyclic "effect" stays until the arrival, which switches to "end".
    int steps = 0;
    while (missile->GetState() == Missile::StateFlying && ++steps < 100)
        MissileList::Advance(32);
    ASSERT_EQ(missile->GetState(), Missile::StateArriving);
    MissileList::Advance(32);
    EXPECT_STREQ(missile->GetSequenceName(), "end");
    EXPECT_EQ(MissileList::Count(), 1u);
    EXPECT_GT(StepsUntilDone(32, 20), 5); // "end" plays its 0.2 s
}

TEST_F(MissileTest, aTrailEffectEmitsFromTheParticlePointOfTheShape)
{
    Effect("Sparks");
    MissileValues v;
    v.speed = 1.0f;
    v.trail = "Sparks";
    Missile* missile = Launch(v);
    ASSERT_NE(missile, nullptr);
    ParticleEmitter* trail = missile->GetTrailEmitter();
    ASSERT_NE(trail, nullptr);
    MissileList::Advance(32);
    EXPECT_EQ(trail->GetParticleCount(), 0u); // the launch emits from the head only
    MissileList::Advance(32);
    MissileList::Advance(32);
    EXPECT_GT(trail->GetParticleCount(), 0u);
    EXPECT_EQ(missile->GetRibbon().GetSegmentCount(), 0u);
}

TEST_F(MissileTest, arrivalAttachesTheAddonForItsDurationOrOneAndAHalfSeconds)
{
    for (RHXi32 ms : {2500, 0})
    {
        MissileValues v;
        v.speed = 0.0f; // no speed and no acceleration: arrives at its first flying update
        v.addon = static_cast<RHXi32>(kAddon);
        v.addonMs = ms;
        Missile* missile = Launch(v);
        ASSERT_NE(missile, nullptr);
        MissileList::Advance(32);
        const CPoint3F launched = missile->GetWorldPosition();
        MissileList::Advance(32);
        EXPECT_EQ(missile->GetState(), Missile::StateArriving) << ms;
        ExpectNear(missile->GetWorldPosition(), launched);
        const CGameObject::AttachedAddon* addon = m_target->FindAddon(kAddon);
        ASSERT_NE(addon, nullptr) << ms;
        EXPECT_FLOAT_EQ(addon->secondsLeft, ms ? 2.5f : 1.5f);
        MissileList::Clear();
    }
}

TEST_F(MissileTest, aFastAcceleratingMissileArrivesAtTheTargetInsteadOfSwingingRoundIt)
{
    MissileValues v;
    v.body = "Bolt";
    v.speed = 60.0f;
    v.acceleration = 400.0f;
    v.addon = static_cast<RHXi32>(kAddon);
    Effect("Bolt");
    Missile* missile = Launch(v, 7.0f);
    ASSERT_NE(missile, nullptr);
    MissileList::Advance(32);
    int steps = 0;
    while (missile->GetState() == Missile::StateFlying && ++steps < 50)
        MissileList::Advance(32);
    EXPECT_EQ(missile->GetState(), Missile::StateArriving);
    EXPECT_LE(steps, 4);
    ExpectNear(missile->GetWorldPosition(), missile->GetTargetPoint());
    EXPECT_NE(m_target->FindAddon(kAddon), nullptr);
}

TEST_F(MissileTest, deliveryTypeFourStaysAtTheTargetForItsLifetimeAndAttachesNothing)
{
    Effect("Glow");
    MissileValues v;
    v.body = "Glow";
    v.delivery = MissileData::kDeliveryStay;
    v.speed = 2.0f; // the lifetime in seconds
    v.addon = static_cast<RHXi32>(kAddon);
    Missile* missile = Launch(v, 5.0f);
    ASSERT_NE(missile, nullptr);
    MissileList::Advance(100);
    ExpectNear(missile->GetWorldPosition(), m_target->GetWorldPosition());
    int steps = 0;
    while (missile->GetState() == Missile::StateFlying && ++steps < 100)
    {
        MissileList::Advance(100);
        ExpectNear(missile->GetWorldPosition(), m_target->GetWorldPosition());
    }
    EXPECT_NEAR(steps, 21, 1); // 20 steps of 0.1 s use the 2 s up, the next one ends the stay
    EXPECT_GT(missile->GetHeadEmitter()->GetParticleCount(), 0u);
    EXPECT_EQ(m_target->FindAddon(kAddon), nullptr);
}
