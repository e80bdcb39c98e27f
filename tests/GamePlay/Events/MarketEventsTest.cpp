// The auction sale list and the point market events, written by a test encoder (and one as
// hand-worked bytes) and read against a control player on a game connection: the lists and their
// items, the page information and the windows' buttons, the market page of at most 12 entries,
// the purchase lists of kinds 1 and 2 with their totals, and cut events that change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Events/GetSaleListEvent.h"
#include "GamePlay/Events/YuanBaoMarkEvent.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemRepository.h"
#include "GamePlay/Items/MarketInfoTable.h"
#include "GameplayDoubles.h"
#include "GameplayEventEncoder.h"
#include "ItemTableWriter.h"
#include "MarketTableWriter.h"
#include "Network/GameConn.h"
#include "Network/NetConn.h"
#include "Network/PacketStream.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"

namespace
{
constexpr RHXu32 kPotion = 50001; // ITEM05_0_001
constexpr RHXu32 kElixir = 50002; // ITEM05_0_002

class MarketEventsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GameplayDoubles::StartScriptWorld();
        ItemRecordFixture potion;
        potion.itemId = kPotion;
        potion.code = "ITEM05_0_001";
        potion.name = "Potion";
        potion.kind = 5;
        ItemRecordFixture elixir = potion;
        elixir.itemId = kElixir;
        elixir.code = "ITEM05_0_002";
        const std::vector<std::uint8_t> items = ItemTableWriter::WriteRepository({potion, elixir});
        g_ItemRepository.Clear();
        ASSERT_TRUE(g_ItemRepository.LoadBytes(items.data(), items.size(), "test"));
        MarketRecordFixture first, second, unknownItem;
        first.key = "YB01";
        first.title = "ITEM05_0_001";
        first.caption = "Potion of the plain";
        first.flags = 0x8;
        first.texts = {"one", "two", "three"};
        second.key = "YB02";
        second.title = "ITEM05_0_002";
        unknownItem.key = "YB09";
        unknownItem.title = "ITEM09_9_999";
        const std::vector<std::uint8_t> table = MarketTableWriter::Write({first, second, unknownItem});
        MarketInfoTable::Instance().LoadBytes(table.data(), table.size(), "market");
        m_console = std::make_unique<GameplayDoubles::RecordingConsole>();
        for (const char* name : {"ShowPageNo", "SetPaymentNumber", "UpdatePaymentWndBtn", "GUIWindow71_Set_MaxPage1"})
            m_console->Define(name);
        m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
        for (const char* name :
             {"GUIWindow71_Auction_Query", "GUIWindow71_Auction_Btn_refur", "GUIWindow31_Auction_Btn_refur"})
        {
            auto* button = new CUIButtonBase();
            button->SetEnabledState(false);
            ASSERT_TRUE(m_controls->Add(name, button));
        }
        m_player = std::make_unique<Player>();
        m_connection = std::make_unique<CGameConn>();
        m_connection->SetControlObject(m_player.get());
        SetLastNetError("%s", "");
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        m_controls.reset();
        m_console.reset();
        MarketInfoTable::Instance().Clear();
        g_ItemRepository.Clear();
        SetLastNetError("%s", "");
        GameplayDoubles::StopScriptWorld();
    }
    // Reads one event of class E from the bytes; answers the bits read.
    template <class E> RHXi32 Deliver(const std::vector<RHXu8>& bytes)
    {
        std::vector<RHXu8> copy = bytes;
        copy.resize(copy.size() + 1, 0);
        CPacketStream stream(copy.data(), static_cast<RHXi32>(bytes.size()));
        E().Unpack(m_connection.get(), &stream);
        return stream.GetBitPosition();
    }
    // An item offer: the fields, then the 78-byte record of the item id and count.
    static void ItemOffer(GameplayEventEncoder& e, RHXu32 id, const char* seller, RHXu32 bidder, RHXu32 itemId,
                          RHXu32 count)
    {
        e.Int(id, 32).Int(900, 32).Text(seller).Int(bidder, 32).Text("Rook");
        e.Int(100, 32).Int(300, 32).Int(120, 32).Int(7, 32).Int(3, 8).Int(0xBEEF, 16);
        e.Int(5, 8).Text("note");
        std::vector<RHXu8> record(78, 0);
        record[8] = static_cast<RHXu8>(itemId);
        record[9] = static_cast<RHXu8>(itemId >> 8);
        record[20] = static_cast<RHXu8>(count);
        for (RHXu8 byte : record)
            e.Int(byte, 8);
    }
    static RHXu32 IdOf(const ItemShortcut* item) { return item && item->Item ? item->Item->GetItemId() : 0; }
    static bool Enabled(const char* name) { return dynamic_cast<CUIButtonBase*>(LookupObject(name))->IsEnabled(); }

    std::unique_ptr<GameplayDoubles::RecordingConsole> m_console;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<CGameConn> m_connection;
};
} // namespace

TEST_F(MarketEventsTest, aSaleListPageFillsItsListWithItemsAndPageInformation)
{
    m_player->m_auctionWindowKind = Player::kItemAuctionWindow;
    AuctionEntry stale;
    m_player->AddAuctionEntry(Player::kAuctionSearch, std::move(stale));
    // Two item offers and an offer of points into the search list, cleared first, with page 2 of 5.
    // The seller name of 23 bytes is cut to 19 at a character boundary ("浣" is two bytes).
    GameplayEventEncoder list;
    list.Flag(true).Int(3, 4).Flag(true).Flag(true).Int(0, 8);
    ItemOffer(list, 41, "ABCDEFGHIJKLMNOPQR浣XYZ", 0, kPotion, 4);
    ItemOffer(list, 42, "Fern", m_player->m_playerId, kElixir, 1);
    list.Int(43, 32).Int(901, 32).Text("Briar").Int(0, 32).Text("").Int(0, 32).Int(500, 32).Int(0, 32).Int(0, 32);
    list.Int(25, 8).Int(2, 16);
    list.Int(1, 16).Int(5, 16);
    EXPECT_EQ(Deliver<GetSaleListEvent>(list.Bytes()), list.Bits());
    EXPECT_EQ(CNetConn::GetLastError(), std::string());
    ASSERT_EQ(m_player->GetAuctionListSize(Player::kAuctionSearch), 3);
    const AuctionEntry* first = m_player->GetAuctionEntry(Player::kAuctionSearch, 0);
    EXPECT_EQ(first->offerId, 41);
    EXPECT_EQ(first->sellerId, 900);
    EXPECT_STREQ(first->sellerName, "ABCDEFGHIJKLMNOPQR");
    EXPECT_STREQ(first->bidderName, "Rook");
    EXPECT_EQ(first->startPrice, 100);
    EXPECT_EQ(first->buyNowPrice, 300);
    EXPECT_EQ(first->currentBid, 120);
    EXPECT_EQ(first->price4, 7);
    EXPECT_EQ(first->category, 3);
    EXPECT_EQ(first->extraValue, 0xBEEF);
    EXPECT_EQ(first->extraByte, 5);
    EXPECT_STREQ(first->note, "note");
    EXPECT_EQ(IdOf(first->item.get()), kPotion);
    EXPECT_EQ(first->item->Count, 4);
    EXPECT_EQ(IdOf(m_player->GetAuctionEntry(0, 1)->item.get()), kElixir);
    const AuctionEntry* points = m_player->GetAuctionEntry(Player::kAuctionSearch, 2);
    ASSERT_NE(points->item, nullptr) << "an offer of points has an empty shortcut";
    EXPECT_EQ(points->item->Item, nullptr);
    EXPECT_EQ(points->buyNowPrice, 500);
    EXPECT_EQ(m_player->GetShortcutBySlotType(32, 1, 0), m_player->GetAuctionEntry(0, 1)->item.get());
    EXPECT_EQ(m_player->GetAuctionQuery(Player::kAuctionSearch).page, 1);
    EXPECT_EQ(m_player->GetAuctionQuery(Player::kAuctionSearch).pageCount, 5);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"GUIWindow71_Set_MaxPage1(5,2,3)"});
    EXPECT_TRUE(Enabled("GUIWindow71_Auction_Query"));
    EXPECT_FALSE(Enabled("GUIWindow71_Auction_Btn_refur"));

    // The watched list, cleared with no entries and no page: emptied, nothing else.
    m_player->AddAuctionEntry(Player::kAuctionAttention, AuctionEntry());
    GameplayEventEncoder empty;
    empty.Flag(true).Int(0, 4).Flag(true).Flag(false).Int(1, 8);
    EXPECT_EQ(Deliver<GetSaleListEvent>(empty.Bytes()), empty.Bits());
    EXPECT_EQ(m_player->GetAuctionListSize(Player::kAuctionAttention), 0);
    EXPECT_FALSE(Enabled("GUIWindow71_Auction_Btn_refur"));
    // With the money window open, a watched page re-enables that window's refresh button.
    m_player->m_auctionWindowKind = Player::kMoneyAuctionWindow;
    GameplayEventEncoder watched;
    watched.Flag(true).Int(0, 4).Flag(false).Flag(true).Int(1, 8).Int(0, 16).Int(1, 16);
    EXPECT_EQ(Deliver<GetSaleListEvent>(watched.Bytes()), watched.Bits());
    EXPECT_TRUE(Enabled("GUIWindow31_Auction_Btn_refur"));
    EXPECT_FALSE(Enabled("GUIWindow71_Auction_Btn_refur"));

    // Cut anywhere (by whole bytes off its end), the event is refused and the lists stay as they were.
    const RHXi32 tail = list.Bits() % 8 ? list.Bits() % 8 : 8;
    for (RHXi32 drop : {tail, tail + 8, tail + 624, list.Bits() - 40})
    {
        SetLastNetError("%s", "");
        Deliver<GetSaleListEvent>(list.Bytes(drop));
        EXPECT_EQ(CNetConn::GetLastError(), std::string("Invalid packet in GetSaleListEvent::Unpack()")) << drop;
        EXPECT_EQ(m_player->GetAuctionListSize(Player::kAuctionSearch), 3) << drop;
    }
}

TEST_F(MarketEventsTest, theMarketPageKeepsTwelveEntriesAndTakesTheTableTexts)
{
    // Hand-worked: flag, kind 0 (16 bits), has-entries 0 (16), sale type 5 (32) from bit 33.
    GameplayEventEncoder none;
    none.Flag(true).Int(0, 16).Int(0, 16).Int(5, 32);
    ASSERT_EQ(none.Bytes(), (std::vector<RHXu8>{0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00}));
    m_player->m_marketPage = 3;
    EXPECT_EQ(Deliver<YuanBaoMarkEvent>(none.Bytes()), 65);
    EXPECT_EQ(m_player->m_marketType, 5);
    EXPECT_EQ(m_player->m_marketPage, 0);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ShowPageNo(0)"});

    // Fifteen entries: YB01, an absent one, YB09 (its code makes no item), an unknown id, then
    // YB02 eleven times; the last three are read and dropped, and the next event is still in step.
    GameplayEventEncoder page;
    page.Flag(true).Int(0, 16).Int(1, 16).Int(7, 32).Int(15, 4).Int(2, 5).Int(9, 5);
    const char* const ids[] = {"YB01", nullptr, "YB09", "YB77"};
    for (RHXi32 i = 0; i < 15; ++i)
    {
        const char* id = i < 4 ? ids[i] : "YB02";
        page.Flag(id != nullptr);
        if (id)
            page.Text(id).Int(static_cast<RHXu32>(i), 32).Int(10, 32).Int(20, 32);
    }
    const RHXi32 pageBits = page.Bits();
    page.Flag(true).Int(0, 16).Int(0, 16).Int(8, 32);
    std::vector<RHXu8> bytes = page.Bytes();
    std::vector<RHXu8> copy = bytes;
    copy.push_back(0);
    CPacketStream stream(copy.data(), static_cast<RHXi32>(bytes.size()));
    m_console->Clear();
    YuanBaoMarkEvent event;
    event.Unpack(m_connection.get(), &stream);
    EXPECT_EQ(stream.GetBitPosition(), pageBits);
    EXPECT_EQ(event.m_saleType, 7);
    EXPECT_EQ(m_player->m_marketPage, 2);
    EXPECT_EQ(m_player->m_marketPageCount, 9);
    const MarketEntry& yb01 = m_player->GetMarketEntry(0);
    EXPECT_EQ(yb01.flags, 0x8u);
    EXPECT_EQ(yb01.caption, "Potion of the plain");
    EXPECT_EQ(yb01.texts[2], "three");
    EXPECT_EQ(IdOf(yb01.item.get()), kPotion);
    EXPECT_EQ(yb01.item->Count, 1);
    EXPECT_EQ(m_player->GetMarketEntry(1).saleId, "");
    EXPECT_EQ(m_player->GetMarketEntry(2).item, nullptr) << "a code that makes no item";
    EXPECT_EQ(m_player->GetMarketEntry(3).item, nullptr) << "an id the table lacks";
    EXPECT_EQ(m_player->GetMarketEntry(3).values[0], 3);
    EXPECT_EQ(IdOf(m_player->GetMarketPageItem(11)), kElixir);
    EXPECT_EQ(m_player->GetMarketEntry(11).values[0], 11);
    EXPECT_EQ(m_console->Calls(), std::vector<std::string>{"ShowPageNo(15)"});
    YuanBaoMarkEvent().Unpack(m_connection.get(), &stream);
    EXPECT_EQ(m_player->m_marketType, 8);
    EXPECT_EQ(m_player->GetMarketPageItem(0), nullptr) << "the next page cleared this one";
    EXPECT_EQ(CNetConn::GetLastError(), std::string());

    // Cut, nothing changes; another kind reads nothing more.
    Deliver<YuanBaoMarkEvent>(page.Bytes(100));
    EXPECT_EQ(CNetConn::GetLastError(), std::string("Invalid packet in YuanBaoMarkEvent::Unpack()"));
    EXPECT_EQ(m_player->m_marketType, 8);
    GameplayEventEncoder other;
    other.Flag(true).Int(3, 16).Int(0xffff, 16);
    EXPECT_EQ(Deliver<YuanBaoMarkEvent>(other.Bytes()), 17);
}

TEST_F(MarketEventsTest, purchaseListsTakeTheirTotalsAndKindTwoCountsAsItReads)
{
    // Kind 1: YB01 as a gift, an absent entry, an id the table lacks: one entry listed.
    GameplayEventEncoder purchases;
    purchases.Flag(true).Int(1, 16).Int(1, 16).Int(3, 4).Int(1, 5).Int(2, 5).Int(640, 32);
    purchases.Flag(true).Text("YB01").Int(1, 32).Int(2, 32).Int(3, 32).Int(4, 32).Text("Rook").Text("for you");
    purchases.Flag(false);
    purchases.Flag(true).Text("YB77").Int(1, 32).Int(2, 32).Int(3, 32).Int(4, 32).Text("").Text("");
    EXPECT_EQ(Deliver<YuanBaoMarkEvent>(purchases.Bytes()), purchases.Bits());
    ASSERT_EQ(m_player->GetPurchaseListSize(), 1);
    const MarketEntry* gift = m_player->GetPurchaseEntry(0);
    EXPECT_EQ(gift->recipient, "Rook");
    EXPECT_EQ(gift->message, "for you");
    EXPECT_EQ(gift->values[3], 4);
    EXPECT_EQ(IdOf(m_player->GetMarketListItem(0)), kPotion);
    EXPECT_EQ(m_player->m_purchasePageCount, 2);
    EXPECT_EQ(m_console->Calls(), (std::vector<std::string>{"SetPaymentNumber(640)", "UpdatePaymentWndBtn(3)"}));

    // Kind 2 twice: each list's total runs over its own entries; every present entry is listed,
    // and the market entries carry no sale id, so they take no texts and no item.
    const auto both = [](RHXu32 third)
    {
        GameplayEventEncoder e;
        e.Flag(true).Int(2, 16).Int(1, 16).Int(4, 32).Int(1, 4).Int(0, 5).Int(2, 5);
        e.Flag(true).Int(9, 32).Int(9, 32).Int(9, 32);
        e.Int(3, 16);
        e.Flag(true).Text("YB02").Text("second").Int(0, 32).Int(0, 32).Int(third, 32).Int(0, 32).Text("").Text("");
        e.Flag(false);
        e.Flag(true).Text("YB77").Text("").Int(0, 32).Int(0, 32).Int(third * 2, 32).Int(0, 32).Text("Fern").Text("hi");
        return e;
    };
    for (RHXu32 third : {100u, 7u})
    {
        m_console->Clear();
        const GameplayEventEncoder e = both(third);
        EXPECT_EQ(Deliver<YuanBaoMarkEvent>(e.Bytes()), e.Bits());
        const std::string t = std::to_string(third), t3 = std::to_string(third * 3);
        EXPECT_EQ(m_console->Calls(),
                  (std::vector<std::string>{"SetPaymentNumber(" + t + ")", "SetPaymentNumber(" + t + ")",
                                            "SetPaymentNumber(" + t3 + ")"}));
        ASSERT_EQ(m_player->GetPurchaseListSize(), 2);
        EXPECT_EQ(IdOf(m_player->GetMarketListItem(0)), kElixir);
        EXPECT_EQ(m_player->GetMarketListItem(1), nullptr);
        EXPECT_EQ(m_player->GetPurchaseEntry(1)->recipient, "Fern");
        EXPECT_EQ(m_player->m_marketPageCount, 3) << "kept plus 1";
        EXPECT_EQ(m_player->GetMarketEntry(0).values[2], 9);
        EXPECT_EQ(m_player->GetMarketPageItem(0), nullptr);
    }

    // A purchase count the packet cannot hold is refused without filling a list.
    GameplayEventEncoder huge;
    huge.Flag(true).Int(2, 16).Int(0, 16).Int(4, 32).Int(0xffff, 16).Flag(false);
    Deliver<YuanBaoMarkEvent>(huge.Bytes());
    EXPECT_EQ(CNetConn::GetLastError(), std::string("Invalid packet in YuanBaoMarkEvent::Unpack()"));
    EXPECT_EQ(m_player->GetPurchaseListSize(), 2);
}
