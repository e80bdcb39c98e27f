// The cast state: the transitions of the server's updates with the script calls, addons, sounds,
// link effects and missiles they make; the cast bar's ticks; the three area shapes with a target
// cap; glide's cool-down bar; a cast carried in a ghost update.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameplayDoubles.h"
#include "GamePlay/GameObjects/ObjectAddonRepository.h"
#include "GamePlay/GameObjects/PlayerHooks.h"
#include "GamePlay/GameObjects/SpellCast.h"
#include "GamePlay/GameObjects/SpellCastHost.h"
#include "GhostedObjects.h"
#include "Network/PacketStream.h"
#include "SpellTableWriter.h"

using namespace GameplayDoubles;

namespace
{
constexpr RHXi32 kCastAddon = 501, kReleaseAddon = 502, kHitAddon = 503;

// Records what the cast asks of the effects and sound layers.
class RecordingCastHost : public CSpellCastHost
{
  public:
    RecordingCastHost() { SetSpellCastHost(this); }
    ~RecordingCastHost() override { SetSpellCastHost(nullptr); }
    bool LaunchMissile(const MissileDataPtr& data, const SpellEndpoint& source, const SpellEndpoint& target) override
    {
        missiles.push_back({data, source.object.Get(), target.object.Get()});
        return true;
    }
    void PlayLinkEffects(RHXi32 id, CGameObject* source, CGameObject* target, const CPoint3F*) override
    {
        links.push_back({id, source, target});
    }
    void RemoveBeam(RHXi32 id) override { removedBeams.push_back(id); }
    RHXu32 PlaySound(const char* profile, const CPoint3F&) override
    {
        sounds.emplace_back(profile);
        return ++lastChannel;
    }
    void StopSound(RHXu32 channel) override { stopped.push_back(channel); }

    struct Missile
    {
        MissileDataPtr data;
        CRenderableObject* source;
        CRenderableObject* target;
    };
    struct Link
    {
        RHXi32 id;
        CGameObject* source;
        CGameObject* target;
    };
    std::vector<Missile> missiles;
    std::vector<Link> links;
    std::vector<RHXi32> removedBeams;
    std::vector<std::string> sounds;
    std::vector<RHXu32> stopped;
    RHXu32 lastChannel = 0;
};

// Every monster is an enemy.
class EnemiesHost : public CPlayerGameplayHost
{
  public:
    EnemiesHost() { SetPlayerGameplayHost(this); }
    ~EnemiesHost() override { SetPlayerGameplayHost(nullptr); }
    bool CheckHostile(const CGameObject*, const CGameObject*, bool& hostile) override
    {
        hostile = true;
        return true;
    }
};

class SpellCastTest : public GhostedObjectsTest
{
  protected:
    void SetUp() override
    {
        GhostedObjectsTest::SetUp();
        for (RHXi32 id : {kCastAddon, kReleaseAddon, kHitAddon})
            ASSERT_TRUE(CObjectAddonRepository::Instance().Register({static_cast<RHXu32>(id), 1, "", 0}));
        m_console = std::make_unique<RecordingConsole>();
        for (const char* name :
             {"InitSpellTimeProgress", "UISetTimeProgress", "ClearSpellTimeProgress", "InitFetchTimeProgress"})
            m_console->Define(name);
        GhostAll();
        client->SetControlObject(Hero());
    }
    void TearDown() override
    {
        client->SetControlObject(nullptr);
        m_console.reset();
        CObjectAddonRepository::Instance().Clear();
        g_SpellData.Clear();
        GhostedObjectsTest::TearDown();
    }
    // The heal: 1 s to cast, range 10, the three addons, the three sounds, link effect 12.
    static SpellData Heal()
    {
        SpellData spell;
        spell.Id = 20001;
        std::snprintf(spell.Name, sizeof spell.Name, "%s", "Heal");
        spell.CastTime = 1000;
        spell.Range = 10;
        spell.CastAddon = kCastAddon;
        spell.ReleaseAddon = kReleaseAddon;
        spell.ReleaseAddonTime = 2000;
        spell.HitAddon = kHitAddon;
        spell.HitAddonTime = 500;
        spell.AreaShape = 1;
        spell.MissileBlock[0] = '1';
        spell.MissileBlock[1] = '2';
        std::snprintf(spell.CastSound, sizeof spell.CastSound, "%s", "Cast_01");
        std::snprintf(spell.ReleaseSound, sizeof spell.ReleaseSound, "%s", "Release_01");
        std::snprintf(spell.LoopSound, sizeof spell.LoopSound, "%s", "Loop_01");
        return spell;
    }
    // Reads one cast part on the client connection: the hero casting at the wolf.
    void Send(SpellCast& cast, RHXi32 state, bool launched = false, RHXu16 id = 20001, RHXu32 castMs = 777)
    {
        GameObjectUpdate::Cast part;
        part.spellId = id;
        part.caster.control = true;
        part.target.index = kMonsterIndex;
        part.castMs = castMs;
        part.state = state;
        part.launched = launched;
        std::vector<RHXu8> bytes(256, 0);
        CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
        GameObjectUpdate::WriteCast(stream, part);
        stream.SetBitPosition(0);
        ASSERT_TRUE(cast.Unpack(client, &stream));
    }
    std::unique_ptr<RecordingConsole> m_console;
    RecordingCastHost m_host;
};

TEST_F(SpellCastTest, preparationReleaseAndClearRunTheirVisualsForTheLocalCaster)
{
    SpellCast cast;
    cast.SetSpell(Heal());
    Send(cast, SpellCast::Preparing);
    EXPECT_EQ(cast.GetState(), SpellCast::Preparing);
    EXPECT_TRUE(cast.IsLocalCaster());
    EXPECT_EQ(cast.GetCaster().GetObject(), Hero());
    EXPECT_EQ(cast.GetTarget().GetObject(), Wolf());
    EXPECT_FLOAT_EQ(cast.GetCastRemaining(), 1.0f) << "the record's full cast time replaces the server's";
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"InitSpellTimeProgress(Heal)"});
    ASSERT_NE(Hero()->FindAddon(kCastAddon), nullptr);
    EXPECT_FLOAT_EQ(Hero()->FindAddon(kCastAddon)->secondsLeft, 1.5f) << "time 0 attaches for 1.5 s";
    EXPECT_EQ(m_host.sounds, std::vector<std::string>{"Cast_01"});

    // Ticks advance the bar at 0.0234375 s each.
    m_console->Clear();
    cast.Tick(SpellCast::kTickSeconds);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"UISetTimeProgress(0.0234375)"});

    // A repeated preparation update begins nothing again; the server's time left counts.
    m_console->Clear();
    Send(cast, SpellCast::Preparing, false, 20001, 500);
    EXPECT_TRUE(m_console->Calls().empty());
    EXPECT_EQ(m_host.sounds.size(), 1u);
    cast.Tick(SpellCast::kTickSeconds);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"UISetTimeProgress(0.523438)"}) << "1 - 0.4765625";

    // Release: the cast addon off, the link effect, the bar cleared, the release addon, sounds.
    m_console->Clear();
    Send(cast, SpellCast::Released, true);
    EXPECT_EQ(Hero()->FindAddon(kCastAddon), nullptr);
    ASSERT_EQ(m_host.links.size(), 1u);
    EXPECT_EQ(m_host.links[0].id, 12);
    EXPECT_EQ(m_host.links[0].source, Hero());
    EXPECT_EQ(m_host.links[0].target, Wolf());
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ClearSpellTimeProgress()"});
    ASSERT_NE(Hero()->FindAddon(kReleaseAddon), nullptr);
    EXPECT_FLOAT_EQ(Hero()->FindAddon(kReleaseAddon)->secondsLeft, 2.0f);
    EXPECT_EQ(m_host.sounds, (std::vector<std::string>{"Cast_01", "Release_01", "Loop_01"}));
    // Shape 1: a missile with the record's block and the hit addon.
    ASSERT_EQ(m_host.missiles.size(), 1u);
    EXPECT_EQ(m_host.missiles[0].data->GetBodyName(), "12");
    EXPECT_EQ(m_host.missiles[0].data->GetAddonId(), kHitAddon);
    EXPECT_EQ(m_host.missiles[0].data->GetAddonDurationMs(), 500);
    EXPECT_EQ(m_host.missiles[0].source, Hero());
    EXPECT_EQ(m_host.missiles[0].target, Wolf());
    // Each further released update with the flag set launches again.
    Send(cast, SpellCast::Released, true);
    EXPECT_EQ(m_host.missiles.size(), 2u);
    EXPECT_EQ(m_host.links.size(), 1u) << "no second release";

    // Back to idle: the bar cleared, the loop stopped, the pending addons taken off.
    m_console->Clear();
    Send(cast, SpellCast::Idle);
    EXPECT_EQ(cast.GetState(), SpellCast::Idle);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ClearSpellTimeProgress()"});
    EXPECT_EQ(m_host.stopped, std::vector<RHXu32>{3}) << "the loop's channel";
    EXPECT_EQ(Hero()->FindAddon(kReleaseAddon), nullptr);
    EXPECT_TRUE(cast.GetPending().empty());
}

TEST_F(SpellCastTest, anInstantSkillBeginsAndFinishesInOneUpdateAndShortCastsShowNoBar)
{
    SpellData spell = Heal();
    spell.CastTime = 250;
    SpellCast cast;
    cast.SetSpell(spell);
    Send(cast, SpellCast::Released, true);
    // No bar for 0.25 s, but the cast addon and sound, then the release and the launch.
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ClearSpellTimeProgress()"});
    EXPECT_EQ(m_host.sounds, (std::vector<std::string>{"Cast_01", "Release_01", "Loop_01"}));
    EXPECT_EQ(m_host.links.size(), 1u);
    EXPECT_EQ(m_host.missiles.size(), 1u) << "the server's launched flag of this update";
    EXPECT_TRUE(cast.IsLaunched());

    // A cast time of 0 reports the bar complete.
    SpellCast instant;
    spell.CastTime = 0;
    instant.SetSpell(spell);
    Send(instant, SpellCast::Preparing);
    m_console->Clear();
    instant.Tick(SpellCast::kTickSeconds);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"UISetTimeProgress(1)"});
}

TEST_F(SpellCastTest, theTickClearsWhenTheCasterCannotGoOnAndChannellingRunsOut)
{
    SpellCast cast;
    cast.SetSpell(Heal());
    Send(cast, SpellCast::Preparing);
    Hero()->GetStatusList().m_flags = 0x2; // a state that stops casting
    cast.Tick(SpellCast::kTickSeconds);
    EXPECT_EQ(cast.GetState(), SpellCast::Idle);
    EXPECT_EQ(Hero()->FindAddon(kCastAddon), nullptr);
    Hero()->GetStatusList().m_flags = 0;

    // Channelling for 0.05 s: one tick goes on, the second runs out.
    GameObjectUpdate::Cast part;
    part.spellId = 20001;
    part.caster.control = true;
    part.channelMs = 50;
    part.state = SpellCast::Channelling;
    std::vector<RHXu8> bytes(256, 0);
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    GameObjectUpdate::WriteCast(stream, part);
    stream.SetBitPosition(0);
    ASSERT_TRUE(cast.Unpack(client, &stream));
    cast.Tick(SpellCast::kTickSeconds);
    EXPECT_EQ(cast.GetState(), SpellCast::Channelling);
    cast.Tick(SpellCast::kTickSeconds);
    EXPECT_EQ(cast.GetState(), SpellCast::Idle);

    // A caster that no longer resolves stops the update after its fields.
    SpellCast lost;
    lost.SetSpell(Heal());
    part.caster.control = false;
    part.caster.index = 300;
    part.state = SpellCast::Preparing;
    CPacketStream again(bytes.data(), static_cast<RHXi32>(bytes.size()));
    GameObjectUpdate::WriteCast(again, part);
    again.SetBitPosition(0);
    m_console->Clear();
    ASSERT_TRUE(lost.Unpack(client, &again));
    EXPECT_EQ(lost.GetState(), SpellCast::Preparing);
    EXPECT_TRUE(m_console->Calls().empty());
    EXPECT_TRUE(m_host.sounds.size() == 1u) << "only the first cast's sound";
}

TEST_F(SpellCastTest, glideShowsItsCoolDownWhenItsCastIsCleared)
{
    SpellData glide;
    glide.Id = 1;
    glide.CoolDown = 3000;
    SpellCast cast;
    cast.SetSpell(glide);
    Send(cast, SpellCast::Preparing, false, 1);
    Send(cast, SpellCast::Idle, false, 1);
    EXPECT_EQ(m_console->Calls().back(), "InitFetchTimeProgress(2100,Glide is cooling down.)");
}

TEST_F(SpellCastTest, areaShapesMarkAtMostTheMaximumOfValidTargets)
{
    EnemiesHost enemies;
    struct Case
    {
        const char* what;
        RHXi32 shape;
        RHXi32 maxTargets;
        std::vector<bool> marked; // wolf, bear, boar
    };
    const Case cases[] = {
        {"a circle of 10 round the hero, capped at 2", 4, 2, {}},
        {"a line 7 ahead, 2 wide", 3, 5, {true, true, false}},
        {"a cone of 45 degrees ahead", 2, 5, {true, true, false}},
    };
    for (const Case& c : cases)
    {
        for (CMonsterObject* monster : {Wolf(), Bear(), Boar()})
            monster->DetachAddon(kHitAddon);
        SpellData spell;
        spell.Id = 20002;
        spell.TargetFlags = SpellData::kTargetHostile;
        spell.HitAddon = kHitAddon;
        spell.AreaShape = c.shape;
        spell.AreaRadius = 10.0f;
        spell.Range = 7;
        spell.LineWidth = 2.0f;
        spell.ConeAngle = 45.0f;
        spell.MaxTargets = c.maxTargets;
        SpellCast cast;
        cast.SetSpell(spell);
        TargetRef hero(Hero());
        cast.BeginCast(hero, hero, false);
        cast.Launch();
        const std::vector<bool> marked = {Wolf()->FindAddon(kHitAddon) != nullptr,
                                          Bear()->FindAddon(kHitAddon) != nullptr,
                                          Boar()->FindAddon(kHitAddon) != nullptr};
        if (c.marked.empty())
            EXPECT_EQ(std::count(marked.begin(), marked.end(), true), 2) << c.what;
        else
            EXPECT_EQ(marked, c.marked) << c.what;
        EXPECT_EQ(Rowan()->FindAddon(kHitAddon), nullptr) << c.what << ": the NPC is no target";
        EXPECT_EQ(Hero()->FindAddon(kHitAddon), nullptr) << c.what << ": nor the caster";
    }
    // A monster's cone gathers nothing.
    SpellData cone;
    cone.Id = 20003;
    cone.HitAddon = kHitAddon;
    cone.AreaShape = 2;
    cone.AreaRadius = 10.0f;
    cone.ConeAngle = 180.0f;
    cone.MaxTargets = 5;
    for (CMonsterObject* monster : {Wolf(), Bear(), Boar()})
        monster->DetachAddon(kHitAddon);
    SpellCast cast;
    cast.SetSpell(cone);
    TargetRef wolf(Wolf());
    cast.BeginCast(wolf, wolf, false);
    cast.Launch();
    EXPECT_EQ(Bear()->FindAddon(kHitAddon), nullptr);
    EXPECT_EQ(Boar()->FindAddon(kHitAddon), nullptr);
}

TEST_F(SpellCastTest, aCastInTheHerosGhostUpdateSetsItsCastState)
{
    const std::vector<std::uint8_t> table = [] {
        SpellRecordFixture heal;
        heal.id = 20001;
        heal.name = "Heal";
        heal.castTime = 2000;
        return WriteSpellTable({heal});
    }();
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
    PlayerUpdate hero;
    hero.object.cast = GameObjectUpdate::Cast{};
    hero.object.cast->spellId = 20001;
    hero.object.cast->caster.control = true;
    hero.object.cast->state = SpellCast::Preparing;
    GhostSectionWriter::Record record;
    record.index = kPlayerIndex;
    record.update = [hero](CPacketStream& s) { hero.Write(s); };
    ServerSends(nullptr, {record});
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(Hero()->GetSpellCast().GetState(), SpellCast::Preparing);
    EXPECT_EQ(Hero()->m_castState, SpellCast::Preparing);
    EXPECT_FALSE(Hero()->IsCurrentSkillActive());
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"InitSpellTimeProgress(Heal)"});
}
} // namespace
