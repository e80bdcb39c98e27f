// The link-effect table and its effects: a one-record version 3 file worked byte by byte from the
// layout, the same record as version 2, cut files, later records of an id, texts filling their
// fields; the effects and beams a record plays between two monsters; and the stages of a link
// effect on a fake tick clock (delay, straight flight after a moving target, the arc's height
// half-way, impacts with and without an animation, the impact light found by name and deleted
// with the effect), and the first-person rules.
#include <gtest/gtest.h>

#include <cstring>

#include "Common/MemoryStream.h"
#include "GamePlay/Common/GameplayUtilities.h"
#include "GamePlay/GameObjects/Player.h"
#include "Network/GameConn.h"
#include "Graphics/Actor/ActorHandler.h"
#include "Graphics/Effects/AutoDirectDataTable.h"
#include "Graphics/Effects/AutoDirectObject.h"
#include "Graphics/Effects/Beam.h"
#include "Graphics/Lighting/LightObject.h"
#include "Graphics/Scene/ObjectDB.h"
#include "ParticleTestSupport.h"
#include "SpellVisualTestSupport.h"

using namespace SpellVisualTesting;
using ParticleTesting::Bytes;

namespace
{
constexpr const char* kBolt = "Data/Effects/SpellBolt.dts";
constexpr const char* kSpark = "Data/Effects/SpellSpark.dts";
// A shape without any of the sequences an effect plays.
constexpr const char* kCrate = "Data/Scene/Crate/Crate.dts";

RHXu32 gNow = 1000;
RHXu32 FakeTicks()
{
    return gNow;
}
int gFades = 0;
void ScriptFadeScreen(CObjectBase*, RHXi32, const char**)
{
    ++gFades;
}

// One sub-entry's values, written at the offsets of the layout.
struct SubEntry
{
    bool link = false;
    RHXf32 delay = 0.0f;
    RHXu8 node = 0;
    RHXf32 speed = 0.0f;
    bool arc = false;
    RHXf32 roll = 0.0f, height = 0.0f;
    std::string travel, impact, light;
    bool beam = false;
    RHXi32 beamValue = 0;
    RHXu8 segments = 0;
    std::string texture;

    // The first 872 bytes (a version 2 sub-entry); version 3 adds 4 bytes nobody reads.
    Bytes Write() const
    {
        Bytes b;
        b.U8(link).U8(0).U8(0).U8(0).F32(delay).U8(node).U8(0).U8(0).U8(0).F32(speed);
        b.U8(arc).U8(0).U8(0).U8(0).F32(roll).F32(height);
        b.Text(travel.c_str(), 256).Text(impact.c_str(), 256).Text("", 32).Text(light.c_str(), 32);
        b.U8(beam).U8(0).U8(0).U8(0).S32(beamValue).U8(segments).Text(texture.c_str(), 259);
        return b;
    }
};

Bytes Record(RHXi32 id, const std::vector<SubEntry>& entries, int version)
{
    Bytes b;
    b.S32(id);
    for (std::size_t k = 0; k < 6; ++k)
    {
        b.Append(k < entries.size() ? entries[k].Write() : SubEntry{}.Write());
        if (version == 3)
            b.S32(k < entries.size() ? 0x5A5A5A5A : 0); // the extra field, not read
    }
    return b;
}

std::vector<RHXu8> File(int version, RHXi32 count, const std::vector<Bytes>& records)
{
    Bytes b;
    b.S32(version).S32(count);
    for (const Bytes& r : records)
        b.Append(r);
    return b.data;
}

RHXu32 Read(std::vector<RHXu8> bytes)
{
    CMemoryStream stream(static_cast<RHXu32>(bytes.size()), bytes.data(), true, false);
    return CAutoDirectDataTable::Read(stream);
}

class AutoDirectTest : public SpellVisualFixture
{
  protected:
    void SetUp() override
    {
        SpellVisualFixture::SetUp();
        SetTimeCriticalProcessLists(nullptr, nullptr);
        CAutoDirectDataTable::Clear();
        BeamList::Clear();
        gNow = 1000;
        gFades = 0;
        CAutoDirectObject::SetTickSource(FakeTicks);
        Con::addVoidFunction("FadeScreen", ScriptFadeScreen, "FadeScreen()", 1, 1);
        auto light = std::make_unique<qlLightObjectData>();
        light->AssignName(gStringTable->Intern("SparkLight"));
        LightObjectDataTable::Instance().add(std::move(light));
    }
    void TearDown() override
    {
        for (CAutoDirectObject* effect : Effects())
            effect->DeleteObject();
        CAutoDirectObject::SetTickSource(nullptr);
        CAutoDirectDataTable::Clear();
        BeamList::Clear();
        LightObjectDataTable::Instance().clear();
        SpellVisualFixture::TearDown();
    }
    // The link effects in the client container.
    static std::vector<CAutoDirectObject*> Effects()
    {
        CObjectDB::ResultList found;
        gClientObjectDB.FindAllObjectsInto(nullptr, found, CAutoDirectObject::kTypeBit);
        std::vector<CAutoDirectObject*> effects;
        for (auto& ref : found)
            if (auto* effect = dynamic_cast<CAutoDirectObject*>(ref.Get()))
                effects.push_back(effect);
        return effects;
    }
    // A registered effect of the sub-entry from the caster to the target.
    static RHXi32 Start(const SubEntry& values, CGameObject* source, CGameObject* target, bool impact = true)
    {
        Bytes bytes = values.Write();
        bytes.data.resize(AutoDirectRecord::kSubEntrySize, 0);
        auto* effect = new CAutoDirectObject;
        effect->Init(source, target, nullptr, AutoDirectSubEntry::Parse(bytes.data.data()), impact);
        if (!effect->Register())
        {
            delete effect;
            return 0;
        }
        return effect->GetId();
    }
    static CAutoDirectObject* Effect(RHXi32 id)
    {
        return dynamic_cast<CAutoDirectObject*>(ObjectRegistry::IdDictionary()->Find(id));
    }
    // One tick after ms of the system clock; false once the effect is gone.
    static bool Tick(RHXi32 id, RHXu32 ms)
    {
        gNow += ms;
        if (CAutoDirectObject* effect = Effect(id))
            effect->ProcessTick(nullptr);
        return Effect(id) != nullptr;
    }
};
} // namespace

TEST_F(AutoDirectTest, aVersion3RecordReadsAsTheLayoutSaysAndTheSameRecordAsVersion2ConvertsToIt)
{
    SubEntry first;
    first.link = true, first.delay = 250.9f, first.node = 3, first.speed = 12.5f, first.arc = true;
    first.roll = 0.5f, first.height = 0.25f, first.travel = kBolt, first.impact = kSpark, first.light = "SparkLight";
    SubEntry beam;
    beam.beam = true, beam.beamValue = 2, beam.segments = 5, beam.texture = "Data/Effects/effect_line";
    const Bytes v3 = Record(7001, {first, {}, beam}, 3);
    ASSERT_EQ(v3.data.size(), 5260u);
    EXPECT_EQ(Read(File(3, 1, {v3})), 1u);
    const AutoDirectRecord* record = CAutoDirectDataTable::Find(7001);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::memcmp(record->bytes, v3.data.data(), v3.data.size()), 0);

    const AutoDirectSubEntry e = AutoDirectSubEntry::Parse(record->SubEntry(0));
    EXPECT_TRUE(e.linkEnabled);
    EXPECT_FLOAT_EQ(e.delayMs, 250.9f);
    EXPECT_EQ(e.launchNode, 3);
    EXPECT_FLOAT_EQ(e.speed, 12.5f);
    EXPECT_TRUE(e.arc);
    EXPECT_FLOAT_EQ(e.arcRoll, 0.5f);
    EXPECT_FLOAT_EQ(e.arcHeight, 0.25f);
    EXPECT_EQ(e.travelShape, kBolt);
    EXPECT_EQ(e.impactShape, kSpark);
    EXPECT_EQ(e.lightName, "SparkLight");
    EXPECT_FALSE(e.beamEnabled);
    const AutoDirectSubEntry b = AutoDirectSubEntry::Parse(record->SubEntry(2));
    EXPECT_TRUE(b.beamEnabled);
    EXPECT_EQ(b.beamValue, 2);
    EXPECT_EQ(b.beamSegments, 5);
    EXPECT_EQ(b.beamTexture, "Data/Effects/effect_line");
    EXPECT_FALSE(AutoDirectSubEntry::Parse(record->SubEntry(1)).linkEnabled);

    // Version 2: the same values, with the extra field of each sub-entry zero.
    std::vector<RHXu8> expected = v3.data;
    for (std::size_t k = 0; k < 6; ++k)
        std::memset(expected.data() + 4 + 876 * k + 872, 0, 4);
    CAutoDirectDataTable::Clear();
    EXPECT_EQ(Read(File(2, 1, {Record(7001, {first, {}, beam}, 2)})), 1u);
    ASSERT_NE(CAutoDirectDataTable::Find(7001), nullptr);
    EXPECT_EQ(std::memcmp(CAutoDirectDataTable::Find(7001)->bytes, expected.data(), expected.size()), 0);
}

TEST_F(AutoDirectTest, cutFilesKeepTheWholeRecordsReadAndOtherVersionsReadNothing)
{
    SubEntry a, b;
    a.speed = 1.0f;
    b.speed = 2.0f;
    // A count larger than the data: the whole records before the cut stay.
    std::vector<RHXu8> cut = File(3, 5, {Record(1, {a}, 3), Record(2, {a}, 3)});
    cut.resize(cut.size() - 100);
    EXPECT_EQ(Read(cut), 1u);
    EXPECT_NE(CAutoDirectDataTable::Find(1), nullptr);
    EXPECT_EQ(CAutoDirectDataTable::Find(2), nullptr);
    // A later record of an id replaces the earlier one.
    EXPECT_EQ(Read(File(3, 2, {Record(1, {a}, 3), Record(1, {b}, 3)})), 2u);
    EXPECT_EQ(CAutoDirectDataTable::Count(), 1u);
    EXPECT_FLOAT_EQ(AutoDirectSubEntry::Parse(CAutoDirectDataTable::Find(1)->SubEntry(0)).speed, 2.0f);
    // Another version, or a header cut short, reads nothing more.
    CAutoDirectDataTable::Clear();
    EXPECT_EQ(Read(File(4, 1, {Record(9, {a}, 3)})), 0u);
    EXPECT_EQ(Read({3, 0, 0, 0, 1}), 0u);
    EXPECT_EQ(CAutoDirectDataTable::Count(), 0u);
    // A missing file leaves the table as it is.
    EXPECT_FALSE(CAutoDirectDataTable::Load("Data/NoSuchAutoDirectData.fed"));
}

TEST_F(AutoDirectTest, textsThatFillTheirFieldsAreCutAtTheFieldsEnd)
{
    std::vector<RHXu8> entry(AutoDirectRecord::kSubEntrySize, 'x');
    const AutoDirectSubEntry e = AutoDirectSubEntry::Parse(entry.data());
    EXPECT_EQ(e.travelShape.size(), 256u);
    EXPECT_EQ(e.impactShape.size(), 256u);
    EXPECT_EQ(e.lightName.size(), 32u);
    EXPECT_EQ(e.beamTexture.size(), 259u);
}

TEST_F(AutoDirectTest, playEffectsStartsTheEnabledLinkEffectsAndBeamsOfTheRecord)
{
    CMonsterObject* caster = Monster({0, 0, 0});
    CMonsterObject* target = Monster({10, 0, 0});
    SubEntry flight;
    flight.link = true, flight.speed = 5.0f, flight.travel = kBolt;
    SubEntry impactOnly;
    impactOnly.link = true, impactOnly.impact = kSpark;
    SubEntry nothing; // link enabled without any shape: refused, leaves nothing
    nothing.link = true;
    SubEntry beam;
    beam.beam = true, beam.beamValue = 3, beam.segments = 5, beam.node = 1;
    Read(File(3, 1, {Record(42, {flight, {}, impactOnly, nothing, beam}, 3)}));

    CAutoDirectDataTable::PlayEffects(41, caster, target, nullptr); // unknown: nothing
    EXPECT_TRUE(Effects().empty());
    CAutoDirectDataTable::PlayEffects(42, caster, target, nullptr);
    EXPECT_EQ(Effects().size(), 2u);
    ASSERT_EQ(BeamList::Count(), 1u);
    const Beam* added = BeamList::Find(BeamList::GetLastId());
    EXPECT_FLOAT_EQ(added->GetLifetime(), 3.0f);
    EXPECT_EQ(added->GetSegments(), 5);
    EXPECT_FLOAT_EQ(added->GetJitter(), 10.0f);
    for (CAutoDirectObject* effect : Effects())
        EXPECT_TRUE(effect->GetImpactSwitch());
    // Without a source nothing starts; without a target object the position serves.
    for (CAutoDirectObject* effect : Effects())
        effect->DeleteObject();
    CAutoDirectDataTable::PlayEffects(42, nullptr, target, nullptr);
    EXPECT_TRUE(Effects().empty());
    const CPoint3F point{3, 4, 0};
    CAutoDirectDataTable::PlayEffects(42, caster, nullptr, &point);
    ASSERT_EQ(Effects().size(), 2u);
    ExpectNear(Effects()[0]->GetTargetPoint(), point);
}

TEST_F(AutoDirectTest, aStraightFlightWaitsItsDelayThenFollowsAMovingTargetToItsImpact)
{
    CMonsterObject* caster = Monster({0, 0, 0});
    CMonsterObject* target = Monster({10, 0, 0});
    SubEntry e;
    e.link = true, e.delay = 100.0f, e.speed = 10.0f, e.travel = kBolt, e.impact = kSpark, e.light = "SparkLight";
    const RHXi32 id = Start(e, caster, target);
    ASSERT_NE(id, 0);
    ASSERT_TRUE(Tick(id, 60));
    EXPECT_EQ(Effect(id)->GetStage(), CAutoDirectObject::StageWaiting);
    EXPECT_EQ(Effect(id)->GetRemainingDelay(), 40);
    ASSERT_TRUE(Tick(id, 60)); // the delay is over: it leaves the caster's "Link03Point"
    EXPECT_EQ(Effect(id)->GetStage(), CAutoDirectObject::StageFlying);
    ExpectNear(Effect(id)->GetCurrentPoint(), {0, 0, kLink03Height});
    ASSERT_NE(Effect(id)->GetShapeInstance(), nullptr);

    ASSERT_TRUE(Tick(id, 500)); // 5 units along the way
    const CPoint3F link02 = target->GetNodeTransform("Link02Point").GetColumn(3);
    EXPECT_NEAR(std::sqrt((Effect(id)->GetCurrentPoint() - CPoint3F{0, 0, kLink03Height}).LenSquared()), 5.0f, 1e-3f);
    Place(target, {6, 0, 0}); // the target moves: the effect follows it
    ASSERT_TRUE(Tick(id, 32));
    EXPECT_NEAR(Effect(id)->GetTargetPoint().x, link02.x - 4.0f, 1e-3f);
    int ticks = 0;
    while (Effect(id)->GetStage() == CAutoDirectObject::StageFlying && ++ticks < 100)
        ASSERT_TRUE(Tick(id, 32));
    ASSERT_EQ(Effect(id)->GetStage(), CAutoDirectObject::StageImpact);
    ExpectNear(Effect(id)->GetWorldPosition(), Effect(id)->GetTargetPoint());
    // The light, found by its name, stands 1 above the target point.
    qlLightObject* light = Effect(id)->GetLight();
    ASSERT_NE(light, nullptr);
    const RHXi32 lightId = light->GetId();
    EXPECT_EQ(light->getLightObjectData(), LightObjectDataTable::Instance().find("SparkLight"));
    EXPECT_NEAR(light->GetWorldPosition().z, Effect(id)->GetTargetPoint().z + 1.0f, 1e-4f);
    // The impact lasts as long as its animation.
    ASSERT_TRUE(Tick(id, 32));
    CActorHandler* shape = Effect(id)->GetShapeInstance();
    ASSERT_EQ(shape->GetThreadCount(), 1u);
    shape->AdvanceTime(1.0f);
    EXPECT_FALSE(Tick(id, 32));
    EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(lightId), nullptr);
}

TEST_F(AutoDirectTest, anArchedFlightRisesByTheHeightFactorTimesHalfTheDistanceHalfWay)
{
    for (const RHXf32 roll : {0.0f, 1.5707964f})
    {
        CMonsterObject* caster = Monster({0, 0, -kLink03Height});
        CMonsterObject* target = Monster({20, 0, 0});
        target->SetScale({1, 1, 1});
        SubEntry e;
        e.link = true, e.speed = 10.0f, e.travel = kBolt, e.arc = true, e.height = 0.5f, e.roll = roll;
        const RHXi32 id = Start(e, caster, target);
        ASSERT_NE(id, 0);
        // Aim straight along x: the target's "Link02Point" (0, 0.15, 1.2) moved to height 0.
        Place(target, {20, -0.15f, -1.2f});
        ASSERT_TRUE(Tick(id, 0)); // leaves at (0, 0, 0), half distance 10
        ASSERT_TRUE(Tick(id, 500));
        ASSERT_TRUE(Tick(id, 500));
        ASSERT_TRUE(Tick(id, 500)); // 10 units from the target before this step: the top of the arc
        const CPoint3F at = Effect(id)->GetWorldPosition();
        EXPECT_NEAR(at.x, 15.0f, 1e-3f) << roll;
        // The side is the direction crossed with up, (0, -1, 0), turned about x by the roll.
        const RHXf32 side = roll == 0.0f ? -at.y : std::fabs(at.z);
        EXPECT_NEAR(side, 5.0f, 1e-3f) << roll;
        Effect(id)->DeleteObject();
    }
}

TEST_F(AutoDirectTest, impactsWithoutAnAnimationOrAShapeEndAtOnceAndAnEarlyDeleteTakesTheLight)
{
    CMonsterObject* caster = Monster({0, 0, 0});
    CMonsterObject* target = Monster({1, 0, 0}); // closer than 2: starts at the target
    SubEntry still;
    still.link = true, still.impact = kCrate;
    RHXi32 id = Start(still, caster, target);
    ASSERT_NE(id, 0);
    EXPECT_FALSE(Tick(id, 32)); // impact without a thread: over at once

    SubEntry missing;
    missing.link = true, missing.speed = 1.0f, missing.travel = kBolt, missing.impact = "Data/Effects/NoSuch.dts";
    id = Start(missing, caster, target);
    ASSERT_TRUE(Tick(id, 32));
    EXPECT_FALSE(Tick(id, 32)); // arrives; no impact shape: no impact stage

    SubEntry lit;
    lit.link = true, lit.impact = kSpark, lit.light = "SparkLight";
    id = Start(lit, caster, target);
    ASSERT_TRUE(Tick(id, 32));
    ASSERT_EQ(Effect(id)->GetStage(), CAutoDirectObject::StageImpact);
    const RHXi32 lightId = Effect(id)->GetLight()->GetId();
    Effect(id)->DeleteObject();
    EXPECT_EQ(ObjectRegistry::IdDictionary()->Find(lightId), nullptr);

    SubEntry unknownLight = lit;
    unknownLight.light = "NoSuchLight";
    id = Start(unknownLight, caster, target);
    ASSERT_TRUE(Tick(id, 32));
    EXPECT_EQ(Effect(id)->GetLight(), nullptr);
    // A deleted source ends a waiting effect.
    SubEntry waiting = lit;
    waiting.delay = 1000.0f;
    id = Start(waiting, caster, target);
    DeleteMonster(caster);
    EXPECT_FALSE(Tick(id, 2000));
}

TEST_F(AutoDirectTest, withTheImpactSwitchOffTheFlightEndsInOneFadeScreenCall)
{
    CMonsterObject* caster = Monster({0, 0, 0});
    CMonsterObject* target = Monster({4, 0, 0});
    SubEntry e;
    e.link = true, e.speed = 100.0f, e.travel = kBolt, e.impact = kSpark, e.light = "SparkLight";
    const RHXi32 id = Start(e, caster, target, false);
    ASSERT_TRUE(Tick(id, 0));
    EXPECT_EQ(Effect(id)->GetStage(), CAutoDirectObject::StageFlying); // the flight is shown
    EXPECT_FALSE(Tick(id, 100));
    EXPECT_EQ(gFades, 1);
}

TEST_F(AutoDirectTest, aTargetAtTheLocalPlayerInFirstPersonFliesTenTimesFasterAndFadesTheScreen)
{
    auto* connection = new CGameConn;
    ASSERT_TRUE(connection->Register());
    CNetConn::SetServerConnection(connection);
    auto player = std::make_unique<Player>();
    Place(player.get(), {8, 0, 0});
    connection->SetControlObject(player.get());
    CMonsterObject* caster = Monster({0, 0, 0});
    SubEntry e;
    e.link = true, e.speed = 10.0f, e.travel = kBolt, e.impact = kSpark;
    Read(File(3, 1, {Record(5, {e}, 3)}));

    CAutoDirectDataTable::PlayEffects(5, caster, player.get(), nullptr);
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_TRUE(Effects()[0]->GetImpactSwitch()); // not in first person: shown as usual
    EXPECT_FLOAT_EQ(Effects()[0]->GetSpeed(), 10.0f);
    Effects()[0]->DeleteObject();

    player->SetOptionWord(Player::OptionFirstPerson);
    CAutoDirectDataTable::PlayEffects(5, caster, player.get(), nullptr);
    ASSERT_EQ(Effects().size(), 1u);
    CAutoDirectObject* effect = Effects()[0];
    EXPECT_FALSE(effect->GetImpactSwitch());
    EXPECT_FLOAT_EQ(effect->GetSpeed(), 100.0f);
    const RHXi32 id = effect->GetId();
    ASSERT_TRUE(Tick(id, 0));
    EXPECT_EQ(Effect(id)->GetStage(), CAutoDirectObject::StageFlying);
    int ticks = 0;
    while (Tick(id, 32) && ++ticks < 100)
    {
    }
    EXPECT_LT(ticks, 100);
    EXPECT_EQ(gFades, 1);

    connection->SetControlObject(nullptr);
    CNetConn::SetServerConnection(nullptr);
    connection->DeleteObject();
}

TEST_F(AutoDirectTest, theSampleTableHoldsTheArchedBoltWithItsSparkAndLightAndABeam)
{
    ASSERT_TRUE(CAutoDirectDataTable::Load("Data/AutoDirectData.fed"));
    const AutoDirectRecord* record = CAutoDirectDataTable::Find(1);
    ASSERT_NE(record, nullptr);
    const AutoDirectSubEntry bolt = AutoDirectSubEntry::Parse(record->SubEntry(0));
    EXPECT_TRUE(bolt.linkEnabled && bolt.arc);
    EXPECT_EQ(bolt.travelShape, kBolt);
    EXPECT_EQ(bolt.impactShape, kSpark);
    EXPECT_EQ(bolt.lightName, "SparkLight");
    EXPECT_TRUE(AutoDirectSubEntry::Parse(record->SubEntry(1)).beamEnabled);
    // The shapes load and the light is a datablock of the sample light table.
    EXPECT_TRUE(ActorRepository::InitializeActor(kBolt));
    EXPECT_TRUE(ActorRepository::InitializeActor(kSpark));
    LightObjectDataTable::Instance().clear();
    ASSERT_TRUE(LightObjectDataTable::load("Data/LightObjectData.ld"));
    EXPECT_NE(LightObjectDataTable::Instance().find("SparkLight"), nullptr);
}
