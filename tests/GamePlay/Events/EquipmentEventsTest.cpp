// The equipment and watched-equipment events, written by a test encoder with the real packet
// stream and read against a control player on a game connection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Events/EquipmentEvent.h"
#include "GamePlay/Events/OtherEquipmentEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/TitleTable.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "ItemTableWriter.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UITextLabel.h"

using namespace std::string_literals;

namespace
{
constexpr RHXu32 kSword = 10001;  // ITEM01_0_001, kind 1
constexpr RHXu32 kRifle = 21001;  // ITEM02_1_001, kind 2 sub-kind 1: an effect of slot 1
constexpr RHXu32 kArmour = 70001; // ITEM07_0_001, kind 7
constexpr RHXi32 kInspectedGhost = 3;

using GameplayDoubles::RecordingConsole;

class EquipmentEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        ItemRecordFixture sword;
        sword.itemId = kSword;
        sword.code = "ITEM01_0_001";
        sword.kind = 1;
        sword.name = "Sword";
        sword.countedTexts[0] = "WEAPON_SWORD";
        ItemRecordFixture rifle = sword;
        rifle.itemId = kRifle;
        rifle.code = "ITEM02_1_001";
        rifle.kind = 2;
        rifle.subKind = 1;
        rifle.number = 1;
        rifle.name = "Rifle";
        rifle.countedTexts[0] = "WEAPON_RIFLE";
        ItemRecordFixture armour = sword;
        armour.itemId = kArmour;
        armour.code = "ITEM07_0_001";
        armour.kind = 7;
        armour.name = "Armour";
        armour.countedTexts[0] = "";
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({sword, rifle, armour});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        // The rifle's template carries an effect (the record writer leaves the flag clear).
        const_cast<ItemTemplate*>(g_ItemRepository.FindById(kRifle))->HasEffect = 1;
        m_console = std::make_unique<RecordingConsole>();
        for (const char* name : {"OpenGUIWindow53", "CloseWindow"})
            m_console->Define(name);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = new Player();
        m_connection->SetGhostAlwaysObject(m_player, 1);
        m_connection->SetControlObject(m_player);
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_console.reset();
        g_ItemRepository.Clear();
        CTitleTable::Instance().Clear();
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    template <class Event> RHXi32 Deliver(const std::vector<RHXu8>& bytes, int events = 1)
    {
        std::vector<RHXu8> copy = bytes;
        CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()));
        for (int i = 0; i < events; ++i)
            Event().Unpack(m_connection.get(), &stream);
        return stream.GetBitPosition();
    }
    void Wear(RHXi32 position, RHXu32 id)
    {
        auto* shortcut = new ItemShortcut();
        ASSERT_NE(shortcut->SetItemById(id, 1), nullptr);
        ASSERT_TRUE(m_player->SetEquipmentItem(position, OwnItemShortcut(shortcut)));
    }
    RHXu32 WornAt(RHXi32 position) const
    {
        const ItemShortcut* s = m_player->GetEquipmentSlot(position);
        return s && s->Item ? s->Item->GetItemId() : 0;
    }
    // The all form with the items of the given positions (absent elsewhere), every position enabled.
    static std::vector<RHXu8> AllForm(RHXu32 reason, std::initializer_list<std::pair<RHXi32, RHXu32>> items)
    {
        GameplayEventEncoder e;
        e.Flag(true).Int(reason, 8).Flag(true);
        for (RHXi32 p = 0; p < EquipmentEvent::kPositions; ++p)
        {
            RHXu32 id = 0;
            for (const auto& [position, item] : items)
                if (position == p)
                    id = item;
            if (id)
                e.Item(id, 1);
            else
                e.Empty();
            e.Flag(true);
        }
        return e.Bytes();
    }
    static std::vector<RHXu8> Single(RHXu32 reason, RHXu32 position, RHXu32 id, bool enabled = true)
    {
        GameplayEventEncoder e;
        e.Flag(true).Int(reason, 8).Flag(false).Int(position, 8);
        if (id)
            e.Item(id, 1);
        else
            e.Empty();
        e.Flag(enabled);
        return e.Bytes();
    }
    static std::string NetError() { return CNetConn::GetLastErrorBuffer(); }

    GameplayDoubles::ScopedChatSink m_chat;
    GameplayDoubles::RecordingSoundSink m_sounds;
    std::unique_ptr<RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    Player* m_player = nullptr; // a ghost of the connection
};

TEST_F(EquipmentEventsTest, theSingleFormsHeadBitsEmptyAPositionAndTakeOffItsEffect)
{
    Wear(5, kRifle);
    m_player->m_itemEffects[1] = {static_cast<RHXi32>(Player::GetItemEffectKey(*m_player->GetEquipmentSlot(5)->Item)),
                                  0};
    // update 1, reason 3 (bits 1-2), all 0 (bit 9), position 5 (bits 10 and 12), absent (bit 18),
    // enabled (bit 19).
    const std::vector<RHXu8> bytes = Single(3, 5, 0, true);
    EXPECT_EQ(bytes, (std::vector<RHXu8>{0x07, 0x14, 0x08}));
    EXPECT_EQ(Deliver<EquipmentEvent>(bytes), 20);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(WornAt(5), 0u);
    EXPECT_EQ(m_player->m_itemEffects[1].key, 0) << "the effect came off with the item";
    EXPECT_TRUE(m_player->IsEquipmentSlotEnabled(5));
    EXPECT_TRUE(m_sounds.sounds.empty());
}

TEST_F(EquipmentEventsTest, theSingleFormPutsOnWithTheEffectAndTheKindsSound)
{
    struct Case
    {
        RHXu32 item;
        const char* sound;
    };
    const Case cases[] = {{kSword, "ITEM_0003"}, {kArmour, "ITEM_0011"}, {kRifle, nullptr}};
    for (const Case& c : cases)
    {
        m_sounds.sounds.clear();
        Deliver<EquipmentEvent>(Single(1, 9, c.item, false));
        EXPECT_EQ(WornAt(9), c.item);
        EXPECT_FALSE(m_player->IsEquipmentSlotEnabled(9));
        EXPECT_EQ(m_sounds.sounds, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
    }
    const RHXu32 key = Player::GetItemEffectKey(*m_player->GetEquipmentSlot(9)->Item);
    EXPECT_EQ(m_player->m_itemEffects[1].key, static_cast<RHXi32>(key));
    // Another item over the rifle takes the rifle's effect off first.
    Deliver<EquipmentEvent>(Single(1, 9, kSword));
    EXPECT_EQ(WornAt(9), kSword);
    EXPECT_EQ(m_player->m_itemEffects[1].key, 0);
}

TEST_F(EquipmentEventsTest, theAllFormRewritesEveryPositionAndSetsTheAttackSoundInStancesOneToThree)
{
    for (RHXi32 stance = 0; stance <= 3; ++stance)
    {
        m_player->SetAttackSound("OLD");
        m_player->m_stance = stance;
        Wear(3, kArmour);
        Deliver<EquipmentEvent>(AllForm(0, {{9, kSword}, {0, kArmour}}));
        EXPECT_EQ(NetError(), "");
        EXPECT_EQ(WornAt(9), kSword);
        EXPECT_EQ(WornAt(0), kArmour);
        EXPECT_EQ(WornAt(3), 0u) << "an absent entry clears";
        EXPECT_TRUE(m_player->IsEquipmentSlotEnabled(25));
        EXPECT_STREQ(m_player->GetAttackSound(), stance == 0 ? "OLD" : "WEAPON_SWORD") << stance;
    }
    EXPECT_TRUE(m_sounds.sounds.empty()) << "the all form plays nothing";
    EXPECT_TRUE(m_chat.notices.empty());
    // An empty weapon position keeps the sound.
    m_player->m_stance = 2;
    Deliver<EquipmentEvent>(AllForm(0, {}));
    EXPECT_STREQ(m_player->GetAttackSound(), "WEAPON_SWORD");
}

TEST_F(EquipmentEventsTest, aRepairInTheAllFormAnnouncesEveryPresentItem)
{
    Deliver<EquipmentEvent>(AllForm(EquipmentEvent::kRepair, {{1, kSword}, {20, kArmour}}));
    EXPECT_EQ(m_chat.notices,
              (std::vector<std::string>{"Item has been repaired Sword.", "Item has been repaired Armour."}));
}

TEST_F(EquipmentEventsTest, refusedPositionsAreConsumedAndCutEventsChangeNothing)
{
    // Positions 26-31 are refused by the slots; the event after them is read in step.
    std::vector<RHXu8> bytes;
    GameplayEventEncoder e;
    for (RHXu32 position : {26u, 31u, 255u})
        e.Flag(true).Int(1, 8).Flag(false).Int(position, 8).Item(kSword, 1).Flag(true);
    e.Flag(true).Int(1, 8).Flag(false).Int(4, 8).Item(kArmour, 1).Flag(true);
    Deliver<EquipmentEvent>(e.Bytes(), 4);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(WornAt(4), kArmour);
    for (RHXi32 p = 0; p < EquipmentEvent::kPositions; ++p)
        EXPECT_EQ(WornAt(p), p == 4 ? kArmour : 0u) << p;

    const std::vector<RHXu8> whole = AllForm(0, {{7, kSword}});
    std::vector<RHXu8> cut(whole.begin(), whole.end() - 2);
    Deliver<EquipmentEvent>(cut);
    EXPECT_EQ(NetError(), "Invalid packet in EquipmentEvent::Unpack()");
    EXPECT_EQ(WornAt(4), kArmour) << "nothing of the cut event was applied";
    EXPECT_EQ(WornAt(7), 0u);
}

class OtherEquipmentEventTest : public EquipmentEventsTest
{
  protected:
    void SetUp() override
    {
        EquipmentEventsTest::SetUp();
        m_inspected = new Player();
        m_inspected->SetName("<b>Vex");
        m_connection->SetGhostAlwaysObject(m_inspected, kInspectedGhost);
        const std::string titles = "ZTB1TITL\x01\0\0\0\x03\0\0\0\x04\0Hero"s;
        ASSERT_TRUE(CTitleTable::Instance().LoadBytes(reinterpret_cast<const RHXu8*>(titles.data()),
                                                      static_cast<RHXu32>(titles.size()), "test"));
        m_label = new CUITextLabel();
        ASSERT_TRUE(m_controls->Add(OtherEquipmentEvent::kNameControl, m_label));
    }
    void TearDown() override
    {
        m_controls.reset();
        EquipmentEventsTest::TearDown();
    }
    static GameplayEventEncoder Head(RHXi32 ghost, bool all)
    {
        GameplayEventEncoder e;
        e.Flag(true).Flag(true).Signed(ghost, OtherEquipmentEvent::kGhostBits).Flag(all);
        return e;
    }
    static std::vector<RHXu8> AllEntries(RHXi32 ghost, RHXi32 slot, RHXu32 id)
    {
        GameplayEventEncoder e = Head(ghost, true);
        for (RHXi32 s = 0; s < OtherEquipmentEvent::kSlots; ++s)
            if (s == slot)
                e.Item(id, 1);
            else
                e.Empty();
        return e.Bytes();
    }
    RHXu32 WatchedAt(RHXi32 slot) const
    {
        const ItemShortcut* s = m_player->GetOtherEquipmentSlot(slot);
        return s && s->Item ? s->Item->GetItemId() : 0;
    }

    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
    Player* m_inspected = nullptr;
    CUITextLabel* m_label = nullptr;
};

TEST_F(OtherEquipmentEventTest, theAllFormFillsTheWatchedSlotsAndOpensTheWindowWithTheEscapedName)
{
    m_inspected->m_currentTitle = 3;
    m_inspected->m_pkValue = 5;
    Deliver<OtherEquipmentEvent>(AllEntries(kInspectedGhost, 25, kSword));
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(WatchedAt(25), kSword);
    EXPECT_EQ(m_player->GetInteractObject(), m_inspected);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenGUIWindow53(,,Hero,)"});
    EXPECT_EQ(std::string(m_label->GetText()), "<spush><color:FF0000>\xA3\xBC"
                                               "b>Vex<spop>");
}

TEST_F(OtherEquipmentEventTest, theNameColourFollowsThePkValueAndTheMarkedState)
{
    struct Case
    {
        RHXi32 pk;
        RHXu16 state;
        const char* colour;
    };
    const Case cases[] = {{12, 0, "860000"}, {10, 0, "860000"}, {9, 8, "FF0000"}, {5, 0, "FF0000"},
                          {4, 0, "FF8787"},  {1, 8, "FF8787"},  {0, 8, "9D38E0"}, {0, 0x400, "FFFFFF"}};
    for (const Case& c : cases)
        EXPECT_EQ(OtherEquipmentEvent::FormatName("Vex", c.pk, c.state), "<spush><color:"s + c.colour + ">Vex<spop>")
            << c.pk << "/" << c.state;
}

TEST_F(OtherEquipmentEventTest, theSingleFormAndUnknownGhostsTakeItemsButOpenNothing)
{
    GameplayEventEncoder single = Head(kInspectedGhost, false);
    single.Int(15, OtherEquipmentEvent::kSlotBits).Item(kArmour, 1);
    Deliver<OtherEquipmentEvent>(single.Bytes());
    EXPECT_EQ(WatchedAt(15), kArmour);
    // An absent single entry keeps the slot.
    GameplayEventEncoder absent = Head(kInspectedGhost, false);
    absent.Int(15, OtherEquipmentEvent::kSlotBits).Empty();
    Deliver<OtherEquipmentEvent>(absent.Bytes());
    EXPECT_EQ(WatchedAt(15), kArmour);
    EXPECT_TRUE(m_console->Calls().empty());

    for (RHXi32 ghost : {-1, 77})
    {
        Deliver<OtherEquipmentEvent>(AllEntries(ghost, 2, kSword));
        EXPECT_EQ(NetError(), "") << ghost;
        EXPECT_EQ(WatchedAt(2), kSword) << ghost;
        EXPECT_EQ(m_player->GetInteractObject(), nullptr) << ghost;
    }
    EXPECT_TRUE(m_console->Calls().empty()) << "no inspected player, no window";

    // The closing form drops the inspected player.
    Deliver<OtherEquipmentEvent>(AllEntries(kInspectedGhost, 2, kSword));
    m_console->Clear();
    GameplayEventEncoder close;
    close.Flag(true).Flag(false);
    Deliver<OtherEquipmentEvent>(close.Bytes());
    EXPECT_EQ(m_player->GetInteractObject(), nullptr);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"CloseWindow(53)"});
}
} // namespace
