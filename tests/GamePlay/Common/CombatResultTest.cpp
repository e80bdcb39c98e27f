// Combat feedback: each kind's battle line with the player as attacker and as target, the
// message-kind bits, names that do not resolve, the attacker mark, the player frame's refresh
// mark, and a list carried in the player's ghost update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../GameObjects/GhostedObjects.h"
#include "GamePlay/Common/CombatResult.h"
#include "GamePlay/Common/SpellRepository.h"
#include "SpellTableWriter.h"
#include "UI/Core/UIPlayControl.h"
#include "NullPlayControl.h"

namespace
{
// A play control that keeps the battle lines and attacker marks.
class BattlePlayControl : public NullPlayControl
{
  public:
    void AddBattleMessage(RHXu32 bit, const char* text) override { lines.push_back({bit, text}); }
    void ShowAttackerMark(RHXf32 x, RHXf32 y) override { marks.push_back({x, y, 0.0f}); }

    struct Line
    {
        RHXu32 bit;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    std::vector<Line> lines;
    std::vector<CPoint3F> marks;
};

class CombatResultTest : public GhostedObjectsTest
{
  protected:
    void SetUp() override
    {
        GhostedObjectsTest::SetUp();
        SpellRecordFixture heal;
        heal.id = 20001;
        heal.name = "Heal";
        const std::vector<std::uint8_t> table = WriteSpellTable({heal});
        ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
        GhostAll();
        TakePlayerFrameRefresh();
    }
    void TearDown() override
    {
        g_SpellData.Clear();
        GhostedObjectsTest::TearDown();
    }
};

TEST_F(CombatResultTest, eachKindMakesItsLineWithYouForThePlayer)
{
    constexpr RHXi32 you = kPlayerIndex, wolf = kMonsterIndex, none = CombatResult::kNoObject;
    struct Case
    {
        RHXi32 kind, source, target, attackType, hp, es;
        RHXu16 spell;
        const char* line; // null: no line
        RHXu32 bit;
    };
    const Case cases[] = {
        {0, wolf, you, 0, 30, 5, 0, "Hit by Wolf's Kinetic Attack, You lost 30 HP and 5 ES.", 0x2},
        {0, you, wolf, 2, 0, 7, 0, "Hit by You's Laser Attack, Wolf lost 0 HP and 7 ES.", 0x2},
        {0, wolf, you, 1, 12, 0, 20001, "Hit by Wolf's <Heal>, You lost 12 HP and 0 ES.", 0x4},
        {0, wolf, you, 1, 0, 3, 20001, "Hit by Wolf's <Heal>, You lost 0 HP and 3 ES.", 0x4},
        {0, you, you, 0, -50, 0, 20001, "You's <Heal> recovered You 50 HP and 0 ES.", 0x80},
        {0, you, wolf, 5, -4, -1, 0, "You's Aide recovered Wolf 4 HP and 1 ES.", 0x2},
        {0, wolf, you, 0, 0, 0, 0, "Wolf's Kinetic Attack did not hit You.", 0x2},
        {1, you, none, 6, 40, 0, 0, "You lost 40 HP from heavy falling.", 0x200},
        {2, you, wolf, 3, 0, 0, 20001, "You's <Heal> did not hit Wolf.", 0x4},
        {2, wolf, you, 3, 0, 0, 0, "Wolf's EM Attack did not hit You.", 0x2},
        {3, you, wolf, 4, 0, 0, 20001, "Wolf is immune to <You>'s Heal.", 0x4},
        {3, wolf, you, 4, 0, 0, 0, "You is immune to Wolf's BC Attack.", 0x2},
        {4, you, wolf, 0, 0, 0, 0, "You killed Wolf.", 0x20},
        {4, wolf, wolf, 0, 0, 0, 0, "Wolf was killed.", 0x20},
        {4, none, wolf, 0, 0, 0, 0, "Wolf was killed.", 0x20},
        {5, you, wolf, 0, 0, 0, 20001, "You casted Wolf <Heal>.", 0x4},
        {5, wolf, wolf, 0, 0, 0, 20001, "Wolf casted <Heal>.", 0x4},
        {5, wolf, none, 0, 0, 0, 0, "Wolf casted <Kinetic Attack>.", 0x4},
        {6, you, wolf, 1, 90, 2, 20001, "You's <Heal> produced critical strike, which caused Wolf lost 90 HP and 2 ES.",
         0x4},
        {6, wolf, you, 1, 9, 0, 0, "Wolf's TN Attack produced critical strike, which caused You lost 9 HP and 0 ES.",
         0x2},
        // Names that do not resolve, an unknown spell id, and what has no line.
        {2, 300, none, 0, 0, 0, 999, "Unknown's Kinetic Attack did not hit Unknown.", 0x2},
        {7, wolf, you, 0, 10, 0, 0, nullptr, 0},
        {15, wolf, you, 0, 10, 0, 0, nullptr, 0},
        {0, wolf, you, 7, 10, 0, 0, nullptr, 0},
        {0, wolf, you, 15, 10, 0, 20001, "Hit by Wolf's <Heal>, You lost 10 HP and 0 ES.", 0x4},
    };
    BattlePlayControl play;
    for (const Case& c : cases)
    {
        play.lines.clear();
        CombatResult r;
        r.kind = c.kind;
        r.source = c.source;
        r.target = c.target;
        r.attackType = c.attackType;
        r.hp = c.hp;
        r.es = c.es;
        r.spellId = c.spell;
        CombatResult::Format(client, Hero(), r);
        if (c.line)
            EXPECT_EQ(play.lines, (std::vector<BattlePlayControl::Line>{{c.bit, c.line}})) << c.line;
        else
            EXPECT_TRUE(play.lines.empty()) << c.kind << " " << c.attackType;
    }
}

TEST_F(CombatResultTest, anAttackerIsMarkedAndAHitPlayerRefreshesThePlayerFrame)
{
    BattlePlayControl play;
    CombatResult r;
    r.source = kMonsterIndex;
    r.target = kSecondMonsterIndex;
    r.hp = 10;
    CombatResult::Format(client, Hero(), r);
    ASSERT_EQ(play.marks.size(), 1u);
    EXPECT_EQ(play.marks[0].y, 4.0f) << "the wolf's position";
    EXPECT_FALSE(IsPlayerFrameRefreshMarked()) << "a monster was hit";
    r.source = kPlayerIndex;
    r.target = kPlayerIndex;
    CombatResult::Format(client, Hero(), r);
    EXPECT_EQ(play.marks.size(), 1u) << "the player itself is not marked";
    EXPECT_TRUE(TakePlayerFrameRefresh());
    EXPECT_FALSE(IsPlayerFrameRefreshMarked());
}

TEST_F(CombatResultTest, theListInThePlayersUpdateShowsItsLinesAndACutListShowsNone)
{
    BattlePlayControl play;
    PlayerUpdate update;
    update.combatResults = true;
    PlayerUpdate::CombatEntry hit;
    hit.source = kMonsterIndex;
    hit.target = kPlayerIndex;
    hit.hp = 25;
    PlayerUpdate::CombatEntry heal = hit;
    heal.source = kPlayerIndex;
    heal.hp = -8;
    heal.spellId = 20001;
    update.combat = {hit, heal};
    GhostSectionWriter::Record record;
    record.index = kPlayerIndex;
    record.update = [update](CPacketStream& s) { update.Write(s); };
    ServerSends(nullptr, {record});
    ASSERT_STREQ(CNetConn::GetLastError(), "");
    EXPECT_EQ(play.lines, (std::vector<BattlePlayControl::Line>{
                              {0x2, "Hit by Wolf's Kinetic Attack, You lost 25 HP and 0 ES."},
                              {0x80, "You's <Heal> recovered You 8 HP and 0 ES."}}));

    // The reader alone: a list cut short applies nothing.
    std::vector<RHXu8> bytes(64, 0);
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    PlayerUpdate::WriteCombatList(out, {hit, hit});
    CPacketStream cut(bytes.data(), 10);
    play.lines.clear();
    EXPECT_FALSE(CombatResultList::Unpack(client, Hero(), &cut));
    EXPECT_TRUE(play.lines.empty());
    CPacketStream whole(bytes.data(), static_cast<RHXi32>(bytes.size()));
    EXPECT_TRUE(CombatResultList::Unpack(client, Hero(), &whole));
    EXPECT_EQ(play.lines.size(), 2u);
}
} // namespace
