// The inventory event, written by a test encoder with the real packet stream and read against a
// control player on a game connection; its chat lines are shown with ExpandItemLinks.
#include "GamePlay/Events/InventoryEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/ItemLinkText.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/GameObjects/PlayerItemListHost.h"
#include "GameplayDoubles.h"
#include "UI/Core/UIControlBase.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/ItemShortcut.h"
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

namespace
{
constexpr RHXu32 kPotion = 50001; // ITEM05_0_001
constexpr RHXu32 kHerb = 12003;   // ITEM01_2_003, a mission item
constexpr RHXu32 kArrows = 80001; // ITEM08_0_001, ammunition

// An entry's head: update flag, quiet, reason, slot.
GameplayEventEncoder& Head(GameplayEventEncoder& e, bool quiet, RHXu32 reason, RHXi32 slot)
{
    return e.Flag(true).Flag(quiet).Int(reason, 5).Signed(slot, 8);
}

class RecordingNotices : public CChatNoticeSink
{
  public:
    void AddNoticeToChat(const char* text) override
    {
        std::string shown;
        ExpandItemLinks(text, shown);
        notices.push_back(shown);
    }
    void AddSystemChatMessage(const char*, RHXu32) override {}
    void ShowSlipMessage(const char*) override {}
    void AddChatLine(const char*) override {}
    void PostMiddleScreenMessage(const char* text, RHXi32 colour, RHXi32) override
    {
        middle.push_back(text + std::string("/") + std::to_string(colour));
    }
    std::vector<std::string> notices;
    std::vector<std::string> middle;
};

class InventoryEventTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.kind = 5;
        potion.name = "Potion";
        potion.stackLimit = 20;
        ItemRecordFixture herb = potion;
        herb.itemId = kHerb;
        herb.code = "ITEM01_2_003";
        herb.kind = 10;
        herb.name = "Herb";
        ItemRecordFixture arrows = potion;
        arrows.itemId = kArrows;
        arrows.code = "ITEM08_0_001";
        arrows.kind = 8;
        arrows.name = "Arrows";
        const std::vector<std::uint8_t> bytes = ItemTableWriter::WriteRepository({potion, herb, arrows});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(bytes.data(), bytes.size(), "test"));
        SetChatNoticeSink(&m_notices);
        m_player = std::make_unique<Player>();
        m_connection = std::make_unique<CGameConn>();
        m_connection->SetControlObject(m_player.get());
        Con::setBoolVariable("$Config::ChatGetItem", true);
        Con::setBoolVariable("$Config::ChatTaskProcess", true);
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        SetChatNoticeSink(nullptr);
        g_ItemRepository.Clear();
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    RHXi32 Deliver(const std::vector<RHXu8>& bytes, int events = 1)
    {
        std::vector<RHXu8> copy = bytes;
        CPacketStream stream(copy.data(), static_cast<RHXi32>(copy.size()));
        for (int i = 0; i < events; ++i)
            InventoryEvent().Unpack(m_connection.get(), &stream);
        return stream.GetBitPosition();
    }
    void Hold(RHXi32 slot, RHXu32 id, RHXi32 count)
    {
        auto* shortcut = new ItemShortcut();
        ASSERT_NE(shortcut->SetItemById(id, count), nullptr);
        ASSERT_TRUE(m_player->SetInventorySlot(slot, OwnItemShortcut(shortcut)));
    }
    RHXi32 CountIn(RHXi32 slot) const
    {
        const ItemShortcut* s = m_player->GetInventorySlot(slot);
        return s ? s->Count : -1;
    }
    static std::string NetError() { return CNetConn::GetLastErrorBuffer(); }

    RecordingNotices m_notices;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CGameConn> m_connection;
};

TEST_F(InventoryEventTest, singleFormHeadBitsAndANewStack)
{
    GameplayEventEncoder e;
    Head(e, false, 3, 2).Item(kPotion, 4);
    // update 1, quiet 0, reason 3 (bits 2-3), sign 0, slot 2 (bit 9), present (bit 15).
    const std::vector<RHXu8> bytes = e.Bytes();
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0x0D);
    EXPECT_EQ(bytes[1], 0x82);
    Deliver(bytes);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(CountIn(2), 4);
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You got the item [Potion]."});
}

TEST_F(InventoryEventTest, gainTextsFollowTheReasonTableAndTheSetting)
{
    CItem potion;
    potion.SetTemplateByCode("ITEM05_0_001");
    struct Case
    {
        RHXi32 reason, count;
        const char* shown;
    };
    const Case cases[] = {
        {1, 2, "You bought the item [Potion] (x2)."}, {4, 0, "You picked up the item [Potion]."},
        {12, 0, "Your item [Potion] dropped."},       {14, 0, "You got [Potion] (x1)."},
        {16, 5, ""},                                  {0, 0, ""},
        {0, 3, "You got [Potion] (x3)."},             {25, 1, "You got [Potion] (x1)."},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        ExpandItemLinks(InventoryEvent::FormatItemGainText(&potion, c.reason, c.count), shown);
        EXPECT_EQ(shown, c.shown) << c.reason;
    }
    EXPECT_STREQ(InventoryEvent::FormatItemGainText(nullptr, 3, 0), "");
    Con::setBoolVariable("$Config::ChatGetItem", false);
    EXPECT_STREQ(InventoryEvent::FormatItemGainText(&potion, 3, 0), "");
    GameplayEventEncoder e;
    Head(e, false, 3, 2).Item(kPotion, 4);
    Deliver(e.Bytes());
    EXPECT_EQ(CountIn(2), 4) << "the slot changes without the texts";
}

TEST_F(InventoryEventTest, anUpdateReportsTheCountDifference)
{
    Hold(5, kPotion, 3);
    GameplayEventEncoder e;
    Head(e, false, 1, 5).Item(kPotion, 5);
    Deliver(e.Bytes());
    EXPECT_EQ(CountIn(5), 5);
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You bought the item [Potion] (x2)."});

    // Reason 5 names the lost item before the slot is rewritten; a quiet one says nothing.
    m_notices.notices.clear();
    GameplayEventEncoder lost;
    Head(lost, false, 5, 5).Flag(false);
    Deliver(lost.Bytes());
    EXPECT_EQ(CountIn(5), -1);
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You lost the item [Potion]."});
    m_notices.notices.clear();
    GameplayEventEncoder quiet;
    Head(quiet, true, 3, 6).Item(kPotion, 1);
    Deliver(quiet.Bytes());
    EXPECT_EQ(CountIn(6), 1);
    EXPECT_TRUE(m_notices.notices.empty());
}

TEST_F(InventoryEventTest, pagesClearAbsentSlotsAndKeepThePendingItem)
{
    Hold(0, kPotion, 1);
    Hold(9, kPotion, 2);
    Hold(10, kPotion, 7);
    GameplayEventEncoder drop;
    Head(drop, false, 12, -1);
    for (int i = 0; i < 10; ++i)
        drop.Flag(false);
    drop.Flag(false);
    Deliver(drop.Bytes());
    EXPECT_EQ(CountIn(0), -1);
    EXPECT_EQ(CountIn(9), -1);
    EXPECT_EQ(CountIn(10), 7) << "outside the page";
    EXPECT_EQ(m_notices.notices, (std::vector<std::string>{"Your item [Potion] dropped.", "Your item [Potion] dropped."}));
    EXPECT_EQ(m_player->GetPendingItemSlot(), nullptr);

    // Reason 1 says nothing of absent entries; a page with a pending item fills that slot.
    Hold(11, kPotion, 1);
    m_notices.notices.clear();
    GameplayEventEncoder buy;
    Head(buy, false, 1, -2).Item(kPotion, 3);
    for (int i = 1; i < 10; ++i)
        buy.Flag(false);
    buy.Item(kHerb, 1);
    Deliver(buy.Bytes());
    EXPECT_EQ(CountIn(10), 3);
    EXPECT_EQ(CountIn(11), -1);
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You bought the item [Potion] (x0)."});
    ASSERT_NE(m_player->GetPendingItemSlot(), nullptr);
    EXPECT_EQ(m_player->GetPendingItemSlot()->Item->GetItemId(), kHerb);
}

TEST_F(InventoryEventTest, refusedSlotsAreConsumedAndCutEventsChangeNothing)
{
    GameplayEventEncoder e;
    Head(e, false, 3, 125).Item(kPotion, 9); // past the inventory
    Head(e, false, 3, -13);                  // a page past the inventory
    for (int i = 0; i < 10; ++i)
        e.Item(kPotion, 1);
    e.Item(kPotion, 1);
    Head(e, false, 3, 3).Item(kPotion, 2);
    Deliver(e.Bytes(), 3);
    EXPECT_EQ(NetError(), "");
    EXPECT_EQ(CountIn(3), 2) << "the event after the refused ones is read in step";
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You got the item [Potion]."});

    // Without a control player the event is read past, not applied.
    GameplayEventEncoder two;
    Head(two, false, 3, 4).Item(kPotion, 1);
    Head(two, false, 3, 4).Item(kPotion, 6);
    std::vector<RHXu8> bytes = two.Bytes();
    CPacketStream stream(bytes.data(), static_cast<RHXi32>(bytes.size()));
    m_connection->SetControlObject(nullptr);
    InventoryEvent().Unpack(m_connection.get(), &stream);
    m_connection->SetControlObject(m_player.get());
    InventoryEvent().Unpack(m_connection.get(), &stream);
    EXPECT_EQ(CountIn(4), 6);

    Hold(0, kPotion, 1);
    GameplayEventEncoder cut;
    Head(cut, false, 3, -1);
    for (int i = 0; i < 9; ++i)
        cut.Flag(false);
    cut.Item(kPotion, 4).Flag(false);
    Deliver(cut.Bytes(40));
    EXPECT_NE(NetError(), "");
    EXPECT_EQ(CountIn(0), 1) << "a truncated page clears nothing";
    EXPECT_EQ(CountIn(9), -1);
}

TEST_F(InventoryEventTest, questItemsShowTheirProgress)
{
    MissionState& quest = m_player->GetMissionStateMap().Insert(7);
    quest.SetVariable("i012003", "0");
    quest.SetVariable("i012003n", "3");
    GameplayEventEncoder e;
    Head(e, false, 4, 1).Item(kHerb, 1);
    Deliver(e.Bytes());
    EXPECT_EQ(m_notices.notices, std::vector<std::string>{"You picked up the item [Herb]."});
    EXPECT_EQ(m_notices.middle, std::vector<std::string>{"Got Herb: 1/3. /0"});
}
TEST_F(InventoryEventTest, theShopCounterShowsFreeSlotsOnlyWhileTheShopIsOpen)
{
    OwnedItemShortcut goods = OwnItemShortcut(new ItemShortcut());
    goods->SetItemById(kPotion, 1);
    m_player->AddShopGoods(std::move(goods));
    m_player->m_bagFlags = 0x1; // slots 0-39 usable
    Hold(0, kPotion, 1);
    auto* remain = new CUIControlBase;
    ASSERT_TRUE(remain->RegisterWithName("GUIWindow70_Inventory_Remain"));
    remain->SetMarkupText("untouched");

    GameplayEventEncoder e;
    Head(e, true, 1, 1).Item(kPotion, 1);
    Deliver(e.Bytes());
    EXPECT_STREQ(remain->GetMarkupText(), "untouched") << "the shop window is closed";

    m_player->m_operationFlags |= Player::OperationShopBuy;
    Deliver(e.Bytes());
    EXPECT_STREQ(remain->GetMarkupText(), "(38/40)") << "two of the 40 usable bag slots held";

    OwnedItemShortcut arrows = OwnItemShortcut(new ItemShortcut());
    arrows->SetItemById(kArrows, 1);
    m_player->ClearShopLists();
    m_player->AddShopGoods(std::move(arrows)); // an ammunition shop counts the ammunition slots
    m_player->GetItemSlots().SetAmmoSlotCount(5);
    Hold(100, kArrows, 1);
    Deliver(e.Bytes());
    EXPECT_STREQ(remain->GetMarkupText(), "(4/5)");

    m_player->m_deadState = true;
    remain->SetMarkupText("untouched");
    Deliver(e.Bytes());
    EXPECT_STREQ(remain->GetMarkupText(), "untouched") << "nothing while dead";
    remain->DeleteObject();
}
} // namespace
