// The drop and pick-up-all events against a control player on a capturing game connection: the
// pick-up list they fill and empty, the window and scripts they call, and the requests the client
// posts, with their bits checked.
#include "GamePlay/Events/DropItemEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Common/GameplayHosts.h"
#include "GamePlay/Events/PickupAllItemEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerBody.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "ItemTableWriter.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Console/MathConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
constexpr const char* kPotion = "ITEM05_0_001";
constexpr const char* kHerb = "ITEM01_2_003"; // a mission item
constexpr const char* kArrows = "ITEM08_0_001";
constexpr const char* kSword = "ITEM01_0_001";

struct Entry
{
    const char* code;
    RHXu32 count, dropId, level, first, second;
};

// A drop list: flag, kind 5, list flag, count, list mode and the entries (attribute entry i of
// each entry holds code i and param 2i).
std::vector<RHXu8> DropList(RHXu32 mode, const std::vector<Entry>& entries, RHXi32 dropBits = 0)
{
    GameplayEventEncoder e;
    e.Flag(true).Int(5, 4).Flag(true).Int(static_cast<RHXu32>(entries.size()), 16).Int(mode, 8);
    for (const Entry& entry : entries)
    {
        e.Text(entry.code).Int(entry.count, 16).Int(entry.dropId, 16).Int(entry.level, 8);
        e.Int(entry.first, 16).Int(entry.second, 16);
        for (RHXu32 i = 0; i < 25; ++i)
            e.Int(i, 8).Int(2 * i, 8);
    }
    return e.Bytes(dropBits);
}

std::vector<RHXu8> Taken(RHXu32 dropId)
{
    GameplayEventEncoder e;
    e.Flag(true).Int(7, 4).Int(dropId, 32);
    return e.Bytes();
}

// Writes a client request as the connection would send it.
std::vector<RHXu8> Packed(const CNetworkEvent* event)
{
    std::vector<RHXu8> bytes(16, 0);
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    const_cast<CNetworkEvent*>(event)->Pack(nullptr, &out);
    EXPECT_EQ(out.GetBitPosition(), 36);
    bytes.resize(5);
    return bytes;
}

class DropItemEventTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::registerMathTypes();
        Con::init();
        CreateRootSets();
        std::vector<ItemRecordFixture> records;
        const struct
        {
            RHXu32 id;
            const char* code;
            RHXu32 kind;
        } kinds[] = {{50001, kPotion, 5}, {12003, kHerb, 10}, {80001, kArrows, 8}, {10001, kSword, 1}};
        for (const auto& k : kinds)
        {
            ItemRecordFixture r;
            r.itemId = k.id;
            r.code = k.code;
            r.kind = k.kind;
            r.name = "item";
            r.stackLimit = 20;
            records.push_back(r);
        }
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository(records);
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name : {"OpenPickUpItemWnd", "pickup_ani_start", "CloseGUIWindow28"})
            m_console->Define(name);
        m_player = std::make_unique<Player>();
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_connection->SetControlObject(m_player.get());
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        m_connection.reset();
        m_player.reset();
        m_console.reset();
        ClientGameplayState& state = GetClientGameplayState();
        state.SetCurrentSelectPage(0, -1);
        state.SetPageItemNums(0, -1);
        state.SetMaxPages(0, 1);
        g_ItemRepository.Clear();
        SetLastNetError("%s", "");
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    template <class E> RHXi32 Deliver(const std::vector<RHXu8>& bytes)
    {
        std::vector<RHXu8> copy = bytes;
        copy.resize(copy.size() + 1, 0);
        CPacketStream stream(copy.data(), static_cast<RHXi32>(bytes.size()));
        E().Unpack(m_connection.get(), &stream);
        return stream.GetBitPosition();
    }
    // A quest that still lacks herbs.
    void NeedHerbs()
    {
        MissionState& state = m_player->GetMissionStateMap().Insert(1);
        state.SetVariable("step", "1");
        state.SetVariable("i012003", "0");
        state.SetVariable("i012003n", "3");
    }
    // Each posted request as "class kind value" (value as sent, unsigned).
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> out;
        for (RHXu32 i = 0; i < m_connection->PostedCount(); ++i)
        {
            const CNetworkEvent* event = m_connection->GetOrderedSendEvent(i);
            if (const auto* drop = dynamic_cast<const DropItemEvent*>(event))
                out.push_back("drop " + std::to_string(drop->Kind) + " " + std::to_string(drop->Value));
            else if (const auto* all = dynamic_cast<const PickupAllItemEvent*>(event))
                out.push_back("all " + std::to_string(all->Kind) + " " + std::to_string(all->Value));
            else
                out.push_back("other");
        }
        return out;
    }
    std::vector<RHXi32> DropIds() const
    {
        std::vector<RHXi32> ids;
        for (RHXi32 i = 0; i < m_player->GetPickupListCount(); ++i)
            ids.push_back(static_cast<DropItemShortcut*>(m_player->GetPickupListSlot(i))->DropId);
        return ids;
    }
    static std::string NetError() { return CNetConn::GetLastError(); }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
};

TEST_F(DropItemEventTest, aListOfSevenOpensTwoPagesWithTheEntriesAsSent)
{
    std::vector<Entry> entries;
    for (RHXu32 i = 1; i <= 7; ++i)
        entries.push_back({kPotion, i, 100 + i, 0, 0, 0});
    entries[0] = {kSword, 1, 101, 0x35, 40, 50}; // level: the low 4 bits
    entries[1] = {kArrows, 0, 102, 0, 30, 99};   // count 0 stays 0
    Deliver<DropItemEvent>(DropList(1, entries));
    ASSERT_EQ(NetError(), "");
    EXPECT_EQ(DropIds(), (std::vector<RHXi32>{101, 102, 103, 104, 105, 106, 107}));
    const ItemShortcut* sword = m_player->GetPickupListSlot(0);
    ASSERT_NE(sword->Item, nullptr);
    EXPECT_EQ(sword->Item->GetItemId(), 10001u);
    EXPECT_EQ(sword->Item->StrengthenLevel, 5);
    EXPECT_EQ(sword->Item->CurrentDurability, 40);
    EXPECT_EQ(sword->Item->MaxDurability, 50);
    EXPECT_EQ(sword->Item->Attributes[3].Code, 3);
    EXPECT_EQ(sword->Item->Attributes[24].Param, 48);
    const ItemShortcut* arrows = m_player->GetPickupListSlot(1);
    EXPECT_EQ(arrows->Count, 0);
    EXPECT_EQ(arrows->Item->CurrentAmount, 30);
    EXPECT_EQ(arrows->Item->MaxAmount, 99);
    EXPECT_EQ(arrows->Item->MaxDurability, 0);
    EXPECT_EQ(m_player->GetPickupListSlot(6)->Count, 7);
    EXPECT_EQ(m_player->GetPickupListSlot(7), nullptr);
    const ClientGameplayState& state = GetClientGameplayState();
    EXPECT_EQ(state.GetPageItemNums(0), 5);
    EXPECT_EQ(state.GetMaxPages(0), 2);
    EXPECT_EQ(state.GetCurrentSelectPage(0), 1);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenPickUpItemWnd()"});
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DropItemEventTest, listModesClearAppendAndOpen)
{
    Deliver<DropItemEvent>(DropList(0, {{kPotion, 1, 1, 0, 0, 0}}));
    EXPECT_TRUE(m_console->Calls().empty()) << "mode 0 clears and opens nothing";
    Deliver<DropItemEvent>(DropList(2, {{kPotion, 1, 2, 0, 0, 0}}));
    EXPECT_EQ(DropIds(), (std::vector<RHXi32>{1, 2}));
    EXPECT_TRUE(m_console->Calls().empty()) << "mode 2 appends without a window";
    Deliver<DropItemEvent>(DropList(0, {{kPotion, 1, 3, 0, 0, 0}}));
    EXPECT_EQ(DropIds(), (std::vector<RHXi32>{3}));
    // Kind 5 without a list: the list empties and the window opens on one page.
    GameplayEventEncoder empty;
    empty.Flag(true).Int(5, 4).Flag(false);
    EXPECT_EQ(Deliver<DropItemEvent>(empty.Bytes()), 6);
    EXPECT_EQ(m_player->GetPickupListCount(), 0);
    EXPECT_EQ(GetClientGameplayState().GetMaxPages(0), 1);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenPickUpItemWnd()"});
    // An unknown item code, and one longer than any code, list the entry without a template.
    Deliver<DropItemEvent>(DropList(0, {{"ITEM05_0_001XYZ", 1, 8, 0, 0, 0}, {"ITEM09_9_999", 1, 9, 0, 0, 0}}));
    EXPECT_EQ(DropIds(), (std::vector<RHXi32>{8, 9}));
    EXPECT_EQ(m_player->GetPickupListSlot(0)->Item->Template, nullptr);
    EXPECT_EQ(m_player->GetPickupListSlot(1)->Item->Template, nullptr);
}

TEST_F(DropItemEventTest, missionItemsNoQuestNeedsAreDiscardedWithTheirDropId)
{
    // Nothing needs the herb: a drop of only herbs opens the window with no items.
    Deliver<DropItemEvent>(DropList(1, {{kHerb, 1, 0x1234, 0, 0, 0}}));
    EXPECT_EQ(m_player->GetPickupListCount(), 0);
    EXPECT_EQ(GetClientGameplayState().GetMaxPages(0), 1);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"OpenPickUpItemWnd()"});
    ASSERT_EQ(Requests(), std::vector<std::string>{"drop 4 4660"});
    // Kind 4 (4 bits), value 0x1234 (32 bits), low bits first.
    EXPECT_EQ(Packed(m_connection->GetOrderedSendEvent(0)), (std::vector<RHXu8>{0x44, 0x23, 0x01, 0x00, 0x00}));
    // A quest that still lacks herbs keeps them.
    NeedHerbs();
    Deliver<DropItemEvent>(DropList(0, {{kHerb, 2, 5, 0, 0, 0}}));
    EXPECT_EQ(DropIds(), std::vector<RHXi32>{5});
    EXPECT_EQ(m_connection->PostedCount(), 1u);
}

TEST_F(DropItemEventTest, takenEntriesPlayTheAnimationAndTheLastClosesTheWindow)
{
    Deliver<DropItemEvent>(DropList(2, {{kPotion, 1, 1, 0, 0, 0}, {kPotion, 1, 2, 0, 0, 0}, {kPotion, 1, 3, 0, 0, 0}}));
    EXPECT_EQ(Deliver<DropItemEvent>(Taken(2)), 37);
    EXPECT_EQ(DropIds(), (std::vector<RHXi32>{1, 3}));
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"pickup_ani_start()"});
    m_console->Clear();
    Deliver<DropItemEvent>(Taken(9)); // unlisted: nothing goes, the animation still plays
    EXPECT_EQ(DropIds(), (std::vector<RHXi32>{1, 3}));
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"pickup_ani_start()"});
    m_console->Clear();
    CPlayerBody target;
    GetClientGameplayState().SetTargetObject(&target);
    GetClientGameplayState().SetSelectObject(&target);
    Deliver<DropItemEvent>(Taken(1));
    Deliver<DropItemEvent>(Taken(3));
    EXPECT_EQ(m_player->GetPickupListCount(), 0);
    EXPECT_EQ(m_console->Calls(),
              (std::vector<std::string>{"pickup_ani_start()", "pickup_ani_start()", "CloseGUIWindow28()"}));
    EXPECT_EQ(GetClientGameplayState().GetTargetObject(), nullptr);
    EXPECT_EQ(GetClientGameplayState().GetSelectObject(), nullptr);
    // Id 0 clears the whole list.
    Deliver<DropItemEvent>(DropList(2, {{kPotion, 1, 1, 0, 0, 0}, {kPotion, 1, 2, 0, 0, 0}}));
    m_player->RemoveFromPickupList(0);
    EXPECT_EQ(m_player->GetPickupListCount(), 0);
}

TEST_F(DropItemEventTest, aCutEventChangesNothingAndSendsNothing)
{
    Deliver<DropItemEvent>(DropList(2, {{kPotion, 1, 1, 0, 0, 0}}));
    const std::vector<RHXu8> bytes = DropList(0, {{kHerb, 1, 7, 0, 0, 0}, {kPotion, 1, 8, 0, 0, 0}}, 9);
    Deliver<DropItemEvent>(bytes);
    EXPECT_NE(NetError(), "");
    EXPECT_EQ(DropIds(), std::vector<RHXi32>{1});
    EXPECT_EQ(m_connection->PostedCount(), 0u);
    EXPECT_TRUE(m_console->Calls().empty());
    // Without a control player the whole event is read past.
    SetLastNetError("%s", "");
    m_connection->SetControlObject(nullptr);
    const std::vector<RHXu8> list = DropList(1, {{kHerb, 1, 7, 0, 0, 0}});
    const RHXi32 unplayed = Deliver<DropItemEvent>(list);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(m_connection->PostedCount(), 0u);
    EXPECT_TRUE(m_console->Calls().empty());
    m_connection->SetControlObject(m_player.get());
    EXPECT_EQ(Deliver<DropItemEvent>(list), unplayed);
    EXPECT_EQ(m_connection->PostedCount(), 1u);
}

TEST_F(DropItemEventTest, pickupAllReasonsAndDiscards)
{
    GameplayDoubles::RecordingSoundSink sounds;
    Deliver<DropItemEvent>(DropList(2, {{kPotion, 1, 1, 0, 0, 0}}));
    // Reason 12 without a list: the list empties and everything is asked for.
    GameplayEventEncoder takeAll;
    takeAll.Flag(true).Int(1, 4).Int(12, 8).Flag(false);
    EXPECT_EQ(Deliver<PickupAllItemEvent>(takeAll.Bytes()), 14);
    EXPECT_EQ(m_player->GetPickupListCount(), 0);
    EXPECT_EQ(Requests(), std::vector<std::string>{"all 3 0"});
    EXPECT_EQ(Packed(m_connection->GetOrderedSendEvent(0)), (std::vector<RHXu8>{0x03, 0, 0, 0, 0}));
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"ITEM_0010"});
    // A list: unneeded herbs are discarded by drop id, nothing is listed; reason 1 keeps the list.
    Deliver<DropItemEvent>(DropList(2, {{kPotion, 1, 1, 0, 0, 0}}));
    GameplayEventEncoder collected;
    collected.Flag(true).Int(1, 4).Int(1, 8).Flag(true).Int(3, 16);
    collected.Text(kHerb).Int(21, 16).Text(kPotion).Int(22, 16).Text(kHerb).Int(23, 16);
    Deliver<PickupAllItemEvent>(collected.Bytes());
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(DropIds(), std::vector<RHXi32>{1});
    EXPECT_EQ(Requests(), (std::vector<std::string>{"all 3 0", "all 2 21", "all 2 23"}));
    // Reason 0 clears the list first.
    GameplayEventEncoder cleared;
    cleared.Flag(true).Int(1, 4).Int(0, 8).Flag(true).Int(0, 16);
    Deliver<PickupAllItemEvent>(cleared.Bytes());
    EXPECT_EQ(m_player->GetPickupListCount(), 0);
    // A cut list sends nothing.
    Deliver<PickupAllItemEvent>(collected.Bytes(8));
    EXPECT_NE(NetError(), "");
    EXPECT_EQ(m_connection->PostedCount(), 3u);
}

TEST_F(DropItemEventTest, requestsOfTheClient)
{
    GameplayDoubles::RecordingSoundSink sounds;
    CPlayerBody body;
    body.SetNetIndex(0x21);
    CGameplayPlayerHost host;
    EXPECT_TRUE(host.OpenLootWindow(*m_player, &body, false));
    EXPECT_TRUE(host.OpenLootWindow(*m_player, &body, true));
    EXPECT_TRUE(m_player->CancelPickup());
    EXPECT_TRUE(m_player->RequestPickupAll());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"drop 0 33", "all 0 33", "drop 1 0", "all 3 0"}));
    // Kind 0, value 0x21: the kind's 4 bits, then the value's low bits.
    EXPECT_EQ(Packed(m_connection->GetOrderedSendEvent(0)), (std::vector<RHXu8>{0x10, 0x02, 0, 0, 0}));
    EXPECT_EQ(Packed(m_connection->GetOrderedSendEvent(2)), (std::vector<RHXu8>{0x01, 0, 0, 0, 0}));
    EXPECT_EQ(sounds.sounds, std::vector<std::string>{"ITEM_0010"});
    // Without a game connection nothing is sent or played.
    m_connection.reset();
    EXPECT_FALSE(m_player->CancelPickup());
    EXPECT_FALSE(m_player->RequestPickupAll());
    EXPECT_FALSE(host.OpenLootWindow(*m_player, &body, false));
    EXPECT_EQ(sounds.sounds.size(), 1u);
}
} // namespace

// In a game packet the texts share prefixes through the packet's string buffer: the event reads its
// codes (the second one only its differing tail) against that buffer, and its check of the whole
// event before applying it reads them the same way.
TEST_F(DropItemEventTest, aListInAGamePacketReadsItsCodesAgainstThePacketsStringBuffer)
{
    std::vector<RHXu8> bytes(512, 0);
    char written[CPacketStream::kStringBufferBytes] = {};
    CPacketStream out(bytes.data(), static_cast<RHXi32>(bytes.size()));
    out.SetStringBuffer(written);
    out.WriteFlag(true);
    out.WriteInt(5, 4);
    out.WriteFlag(true);
    out.WriteInt(2, 16);
    out.WriteInt(0, 8);
    for (const char* code : {kPotion, kArrows})
    {
        out.WriteString(code);
        out.WriteInt(1, 16);
        out.WriteInt(7, 16);
        out.WriteInt(0, 8);
        out.WriteInt(0, 16);
        out.WriteInt(0, 16);
        for (int i = 0; i < 25; ++i)
            out.WriteInt(0, 16);
    }
    // The packet ends with the event.
    char read[CPacketStream::kStringBufferBytes] = {};
    CPacketStream in(bytes.data(), out.GetBytePosition());
    in.SetStringBuffer(read);
    DropItemEvent().Unpack(m_connection.get(), &in);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(in.GetBitPosition(), out.GetBitPosition());
    ASSERT_EQ(m_player->GetPickupListCount(), 2);
    EXPECT_EQ(m_player->GetPickupListSlot(1)->Item->GetItemId(), 80001u);
    EXPECT_STREQ(read, kArrows) << "the packet's buffer holds the last text read";
}
