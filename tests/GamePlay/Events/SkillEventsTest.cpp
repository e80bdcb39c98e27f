// The skill, equipped-skill, cool-down and shortcut-bar events, written by a test encoder with
// the real packet stream and read against a control player on a game connection.
#include "GamePlay/Events/EquipSkillEvent.h"
#include "GamePlay/Events/ItemCoolTimeEvent.h"
#include "GamePlay/Events/ShortcutPanelEvent.h"
#include "GamePlay/Events/SkillCoolTimeEvent.h"
#include "GamePlay/Events/SkillEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemCode.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "Network/ChatProtocolHost.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"
#include "GameplayEventEncoder.h"
#include "ItemTableWriter.h"
#include "SpellTableWriter.h"

namespace
{
RHXu32 gNow = 0;
RHXu32 FakeNow()
{
    return gNow;
}

class RecordingNotices : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char* text) override { notices.emplace_back(text); }
    void AddSystemChatMessage(const char*, RHXu32) override {}
    void ShowSlipMessage(const char*) override {}
    void AddChatLine(const char*) override {}
    std::vector<std::string> notices;
};

// An item shortcut that counts its deletions.
int gItemsDeleted = 0;
class CountedItem : public ItemShortcut
{
  public:
    ~CountedItem() override { ++gItemsDeleted; }
};

SpellRecordFixture Spell(std::int32_t id, std::int32_t level, std::int32_t page = 2)
{
    SpellRecordFixture s;
    s.id = id;
    s.level = level;
    s.page = page;
    s.name = "Skill" + std::to_string(id);
    return s;
}

class SkillEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        gNow = 50000;
        Player::SetTickSource(FakeNow);
        SetChatNoticeSink(&m_notices);
        m_player = std::make_unique<Player>();
        m_connection = std::make_unique<CGameConn>();
        m_connection->SetControlObject(m_player.get());
        const std::vector<std::uint8_t> table = WriteSpellTable(
            {Spell(20001, 1), Spell(20002, 2), Spell(26500, 1), Spell(30001, 1, 0), Spell(30002, 1, 0)});
        g_SpellData.Clear();
        ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "spell.dat"));
        SetLastNetError("%s", "");
        gItemsDeleted = 0;
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        g_SpellData.Clear();
        SetChatNoticeSink(nullptr);
        Player::SetTickSource(nullptr);
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    // Reads events of the given classes, one after the other, from the bytes; the stream's bit
    // position after them.
    template <class... Events> RHXi32 Deliver(const std::vector<RHXu8>& bytes)
    {
        std::vector<RHXu8> copy = bytes;
        CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()));
        (Events().Unpack(m_connection.get(), &stream), ...);
        return stream.GetBitPosition();
    }
    static std::string NetError() { return CNetConn::GetLastErrorBuffer(); }
    PlayerSkillList& Skills() { return m_player->GetSkillList(); }

    // A list-form skill event of learned skills {id, with times}.
    static GameplayEventEncoder SkillList(bool announce, bool clearSkills, const std::vector<RHXu32>& ids)
    {
        GameplayEventEncoder e;
        e.Flag(true).Flag(announce).Flag(false).Flag(false).Flag(clearSkills).Int(static_cast<RHXu32>(ids.size()), 16);
        for (const RHXu32 id : ids)
            e.Flag(true).Int(id, 16).Flag(false);
        e.Flag(false).Int(0, 16);
        return e;
    }

    RecordingNotices m_notices;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CGameConn> m_connection;
};

TEST_F(SkillEventsTest, theListFormMatchesHandWorkedBitsAndAddsTheSkillWithItsCoolDown)
{
    GameplayEventEncoder e;
    e.Flag(true).Flag(false).Flag(false).Flag(false);           // leading, announce, list form
    e.Flag(false).Int(1, 16);                                   // keep the skills; one entry
    e.Flag(true).Int(20001, 16).Flag(true).Int(500, 32).Int(1900, 32);
    e.Flag(false).Int(0, 16);                                   // no tabbed skills
    const std::vector<RHXu8> expected = {0x21, 0x00, 0x60, 0x88, 0x53, 0xFA, 0x00, 0x00,
                                         0x00, 0xB6, 0x03, 0x00, 0x00, 0x00, 0x00};
    ASSERT_EQ(e.Bytes(), expected);
    EXPECT_EQ(Deliver<SkillEvent>(e.Bytes()), 120);
    EXPECT_EQ(NetError(), "");
    const SkillEntry* entry = m_player->FindSkill(20001);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->CoolDownEnd, 50500u);
    EXPECT_EQ(entry->CoolDownDuration, 2000) << "the total time and 100";
    EXPECT_EQ(Skills().GetLearnedIds(), std::vector<RHXi32>{20001});
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You have learned the skill Skill20001."});
}

TEST_F(SkillEventsTest, onlySkillsNewToTheListAreAnnounced)
{
    struct Case
    {
        const char* what;
        bool announce, clear;
        std::vector<RHXu32> known, sent;
        std::vector<std::string> notices;
    };
    const Case cases[] = {
        {"named gain", true, false, {}, {20001}, {"You have got the skill Skill20001."}},
        {"unnamed gain", true, false, {}, {26500}, {""}},
        {"promotion", false, false, {}, {20002}, {"Your skill Skill20002 level promoted!"}},
        {"a full refresh", false, true, {20001}, {20001, 20002, 26500}, {}},
        {"known before a new one", false, false, {20001}, {20001, 20002}, {"Your skill Skill20002 level promoted!"}},
        {"new before a known one", false, false, {20002}, {20001, 20002}, {"You have learned the skill Skill20001."}},
        {"unknown ids", true, false, {}, {0, 7, 65535}, {}},
    };
    for (const Case& c : cases)
    {
        m_player->ClearSkills();
        for (const RHXu32 id : c.known)
            Skills().AddSkill(static_cast<RHXi32>(id), 0, 0);
        m_notices.notices.clear();
        Deliver<SkillEvent>(SkillList(c.announce, c.clear, c.sent).Bytes());
        EXPECT_EQ(m_notices.notices, c.notices) << c.what;
        EXPECT_EQ(NetError(), "") << c.what;
    }
}

TEST_F(SkillEventsTest, a102ndSkillIsRefusedAndTheNextEventStillReads)
{
    std::vector<SpellRecordFixture> spells;
    std::vector<RHXu32> ids;
    for (std::int32_t i = 0; i < 102; ++i)
    {
        spells.push_back(Spell(21000 + i, 1));
        ids.push_back(static_cast<RHXu32>(21000 + i));
    }
    const std::vector<std::uint8_t> table = WriteSpellTable(spells);
    ASSERT_TRUE(g_SpellData.LoadBytes(table.data(), table.size(), "more.dat"));
    GameplayEventEncoder e = SkillList(false, true, ids);
    e.Flag(true).Flag(true).Flag(true).Int(30001, 16); // equip: remove one
    const RHXi32 bits = e.Bits();
    Skills().AddEquippedId(30001);
    EXPECT_EQ((Deliver<SkillEvent, EquipSkillEvent>(e.Bytes())), bits);
    EXPECT_EQ(Skills().GetSkillCount(), 101u);
    EXPECT_EQ(m_player->FindSkill(21101), nullptr);
    EXPECT_TRUE(Skills().GetEquippedIds().empty());
}

TEST_F(SkillEventsTest, theRemoveAndTabbedFormsAndTheEquippedIds)
{
    Skills().AddSkill(30001, 0, 0);
    // Tabbed: a cleared list of two, one already... filed by the tab the server sends.
    GameplayEventEncoder tabbed;
    tabbed.Flag(true).Flag(false).Flag(false).Flag(false).Flag(false).Int(0, 16);
    tabbed.Flag(true).Int(2, 16);
    tabbed.Flag(true).Int(30001, 16).Int(6, 8).Flag(false);
    tabbed.Flag(true).Int(30002, 16).Int(20, 8).Flag(true).Int(0, 32).Int(0, 32);
    Deliver<SkillEvent>(tabbed.Bytes());
    EXPECT_EQ(Skills().GetTabList(6), std::vector<RHXi32>{30001});
    EXPECT_EQ(Skills().GetTabList(2), std::vector<RHXi32>{30002}) << "tab 20 is filed under 2";
    ASSERT_NE(Skills().FindSecondarySkill(30002), nullptr);
    EXPECT_EQ(Skills().FindSecondarySkill(30002)->CoolDownDuration, 100);

    GameplayEventEncoder remove;
    remove.Flag(true).Flag(true).Flag(true).Int(30001, 16).Int(6, 8);
    Deliver<SkillEvent>(remove.Bytes());
    EXPECT_EQ(m_player->FindSkill(30001), nullptr);
    EXPECT_EQ(Skills().FindSecondarySkill(30001), nullptr);
    EXPECT_TRUE(Skills().GetTabList(6).empty());
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You have lost the skill Skill30001."});

    Skills().AddLearnedId(20001);
    GameplayEventEncoder clearLearned;
    clearLearned.Flag(true).Flag(false).Flag(false).Flag(true);
    Deliver<SkillEvent>(clearLearned.Bytes());
    EXPECT_TRUE(Skills().GetLearnedIds().empty());

    GameplayEventEncoder equip;
    equip.Flag(true).Flag(true).Flag(false).Flag(false).Int(2, 16).Int(20001, 16).Int(20002, 16);
    equip.Flag(true).Flag(true).Flag(false).Flag(true).Int(1, 16).Int(26500, 16);
    Deliver<EquipSkillEvent, EquipSkillEvent>(equip.Bytes());
    EXPECT_EQ(Skills().GetEquippedIds(), std::vector<RHXi32>{26500});
}

TEST_F(SkillEventsTest, coolDownGroupsRestartAsTheirFormSays)
{
    for (RHXi32 i = 0; i < Player::kSkillCoolDownGroups; ++i)
        m_player->m_skillCoolDowns[i] = {i == 3 ? 5000u : 800u, 1000};
    GameplayEventEncoder all;
    all.Flag(true).Flag(true);
    for (RHXi32 i = 0; i < Player::kSkillCoolDownGroups; ++i)
        all.Int(7000, 32);
    Deliver<SkillCoolTimeEvent>(all.Bytes());
    EXPECT_EQ(m_player->m_skillCoolDowns[3].startMs, 1000u) << "5000 ms stored keeps its start";
    EXPECT_EQ(m_player->m_skillCoolDowns[3].lengthMs, 7000u);
    EXPECT_EQ(m_player->m_skillCoolDowns[4].startMs, 50000u) << "800 ms stored restarts";
    EXPECT_EQ(m_player->m_skillCoolDowns[4].lengthMs, 7000u);

    GameplayEventEncoder items;
    items.Flag(true).Flag(true);
    for (RHXi32 i = 0; i < Player::kItemCoolDownGroups; ++i)
        items.Int(100u + static_cast<RHXu32>(i), 32);
    items.Flag(true).Flag(false).Int(12, 4).Int(999, 32); // group 12: read and ignored
    items.Flag(true).Flag(false).Int(10, 4).Int(333, 32);
    items.Flag(true).Flag(false).Int(15, 4).Int(444, 32); // a skill group beyond none: 15 exists
    const RHXi32 bits = items.Bits();
    gNow = 60000;
    EXPECT_EQ((Deliver<ItemCoolTimeEvent, ItemCoolTimeEvent, ItemCoolTimeEvent, SkillCoolTimeEvent>(items.Bytes())),
              bits);
    EXPECT_EQ(m_player->m_itemCoolDowns[0].lengthMs, 100u);
    EXPECT_EQ(m_player->m_itemCoolDowns[0].startMs, 60000u);
    EXPECT_EQ(m_player->m_itemCoolDowns[10].lengthMs, 333u);
    EXPECT_EQ(m_player->m_skillCoolDowns[15].lengthMs, 444u);
    EXPECT_EQ(m_player->m_skillCoolDowns[15].startMs, 60000u);
    EXPECT_EQ(NetError(), "");
}

TEST_F(SkillEventsTest, theBarTakesSkillsAndItemsAndRefusedEntriesAreConsumed)
{
    Skills().AddSkill(20001, 0, 0);
    auto* old = new CountedItem();
    ASSERT_TRUE(m_player->SetShortcutPanelSlot(4, old));
    GameplayEventEncoder e;
    e.Flag(true).Signed(4, 8).Flag(true).Flag(true).Int(20001, 20).SkillShortcut(20001); // replaces the item
    e.Flag(true).Signed(5, 8).Flag(true).Flag(true).Int(30002, 20).SkillShortcut(30002); // not learned
    e.Flag(true).Signed(24, 8).Flag(true).Flag(false).Body(7, 3);                // beyond the bar
    e.Flag(true).Signed(127, 8).Flag(true).Flag(true).Int(20001, 20).SkillShortcut(20001);
    e.Flag(true).Signed(23, 8).Flag(true).Flag(false).Body(7, 3);
    const RHXi32 bits = e.Bits();
    EXPECT_EQ((Deliver<ShortcutPanelEvent, ShortcutPanelEvent, ShortcutPanelEvent, ShortcutPanelEvent,
                       ShortcutPanelEvent>(e.Bytes())),
              bits);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(gItemsDeleted, 1);
    EXPECT_EQ(m_player->GetShortcutPanelSlot(4), m_player->GetSkillShortcut(20001));
    EXPECT_EQ(m_player->GetShortcutPanelSlot(5), nullptr);
    ShortcutObject* item = m_player->GetShortcutPanelSlot(23);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetType(), ItemShortcut::kItemKind);
    EXPECT_EQ(static_cast<ItemShortcut*>(item)->Count, 3);

    // The whole bar (any position below 0): position 0 a skill, the rest empty.
    for (const RHXi32 all : {-127, -1})
    {
        GameplayEventEncoder bar;
        bar.Flag(true).Signed(all, 8).Flag(true).Flag(true).Int(20001, 20).SkillShortcut(20001);
        for (RHXi32 i = 1; i < Player::kShortcutPanelSlots; ++i)
            bar.Flag(false);
        EXPECT_EQ(Deliver<ShortcutPanelEvent>(bar.Bytes()), bar.Bits()) << all;
        EXPECT_EQ(m_player->GetShortcutPanelSlot(0), m_player->GetSkillShortcut(20001));
        for (RHXi32 i = 1; i < Player::kShortcutPanelSlots; ++i)
            EXPECT_EQ(m_player->GetShortcutPanelSlot(i), nullptr) << i;
    }
    // -128 has no sign-and-magnitude form: its sign bit and the magnitude's low 7 bits (0) read
    // as position 0, one entry.
    GameplayEventEncoder minimum;
    minimum.Flag(true).Flag(true).Int(0, 7).Flag(false);
    EXPECT_EQ(Deliver<ShortcutPanelEvent>(minimum.Bytes()), 10);
    EXPECT_EQ(m_player->GetShortcutPanelSlot(0), nullptr);
    ASSERT_TRUE(m_player->SetShortcutPanelSlot(0, m_player->GetSkillShortcut(20001)));
    // The skill on the bar goes: the slot is empty, nothing reads the freed shortcut.
    GameplayEventEncoder remove;
    remove.Flag(true).Flag(false).Flag(true).Int(20001, 16).Int(2, 8);
    Deliver<SkillEvent>(remove.Bytes());
    EXPECT_EQ(m_player->FindSkill(20001), nullptr);
    for (RHXi32 i = 0; i < Player::kShortcutPanelSlots; ++i)
    {
        if (const ShortcutObject* slot = m_player->GetShortcutPanelSlot(i))
        {
            ADD_FAILURE() << "slot " << i << " still holds a shortcut of type " << slot->GetType();
        }
    }
}

TEST_F(SkillEventsTest, aTruncatedEventChangesNothing)
{
    Skills().AddSkill(20001, 0, 0);
    Skills().AddEquippedId(20001);
    ASSERT_TRUE(m_player->SetShortcutPanelSlot(0, m_player->GetSkillShortcut(20001)));
    m_player->m_itemCoolDowns[2] = {5, 6};
    GameplayEventEncoder skills = SkillList(false, true, {20002, 26500});
    GameplayEventEncoder bar;
    bar.Flag(true).Signed(-1, 8);
    for (RHXi32 i = 0; i < Player::kShortcutPanelSlots; ++i)
        bar.Flag(false);
    GameplayEventEncoder equip;
    equip.Flag(true).Flag(true).Flag(false).Flag(true).Int(2, 16).Int(20002, 16).Int(20001, 16);
    GameplayEventEncoder cool;
    cool.Flag(true).Flag(true);
    for (RHXi32 i = 0; i < Player::kItemCoolDownGroups; ++i)
        cool.Int(1, 32);
    const struct
    {
        const char* what;
        const GameplayEventEncoder& encoder;
        int event;
    } cases[] = {{"skills", skills, 0}, {"bar", bar, 1}, {"equip", equip, 2}, {"cool", cool, 3}};
    for (const auto& c : cases)
    {
        SetLastNetError("%s", "");
        const std::vector<RHXu8> cut = c.encoder.Bytes(8);
        switch (c.event)
        {
        case 0: Deliver<SkillEvent>(cut); break;
        case 1: Deliver<ShortcutPanelEvent>(cut); break;
        case 2: Deliver<EquipSkillEvent>(cut); break;
        default: Deliver<ItemCoolTimeEvent>(cut); break;
        }
        EXPECT_NE(NetError().find("Invalid packet in"), std::string::npos) << c.what;
        EXPECT_NE(m_player->FindSkill(20001), nullptr) << c.what;
        EXPECT_EQ(m_player->FindSkill(20002), nullptr) << c.what;
        EXPECT_EQ(m_player->GetShortcutPanelSlot(0), m_player->GetSkillShortcut(20001)) << c.what;
        EXPECT_EQ(Skills().GetEquippedIds(), std::vector<RHXi32>{20001}) << c.what;
        EXPECT_EQ(m_player->m_itemCoolDowns[2].lengthMs, 5u) << c.what;
    }
    EXPECT_TRUE(m_notices.notices.empty());
}

// A tabbed skill granted by a worn item goes under the tab of the item's kind when the tabbed
// list was cleared; without such an item, or with the list kept, the server's tab stays.
TEST_F(SkillEventsTest, aTabbedSkillOfAWornItemTakesTheTabOfTheItemsKind)
{
    ItemRecordFixture gun;
    gun.itemId = 31002;
    gun.code = ItemIdToCode(gun.itemId);
    gun.kind = 3;
    gun.subKind = 2;
    gun.wideAttribute[9] = 30001; // attribute 45
    const std::vector<std::uint8_t> items = ItemTableWriter::WriteRepository({gun});
    ASSERT_TRUE(g_ItemRepository.LoadBytes(items.data(), items.size(), "items"));
    OwnedItemShortcut worn = MakeOwnedItemShortcut(gun.code.c_str(), 1);
    ASSERT_TRUE(worn);
    ASSERT_TRUE(m_player->SetEquipmentItem(3, std::move(worn)));
    struct Case
    {
        bool clear;
        RHXu32 id;
        RHXi32 tab;
    } const cases[] = {{true, 30001, 4}, {true, 30002, 9}, {false, 30001, 9}};
    for (const Case& c : cases)
    {
        Skills().ClearSecondary();
        GameplayEventEncoder e;
        e.Flag(true).Flag(false).Flag(false).Flag(false).Flag(false).Int(0, 16);
        e.Flag(c.clear).Int(1, 16).Flag(true).Int(c.id, 16).Int(9, 8).Flag(false);
        Deliver<SkillEvent>(e.Bytes());
        EXPECT_EQ(Skills().GetTabList(c.tab), std::vector<RHXi32>{static_cast<RHXi32>(c.id)}) << c.id << " " << c.clear;
    }
    m_player->ClearEquipmentItem(3);
    g_ItemRepository.Clear();
}
} // namespace
