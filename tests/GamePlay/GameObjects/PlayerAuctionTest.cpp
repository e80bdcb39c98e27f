// The auction house: the bid and deposit rules as exact integers, the search filters and their
// requests, the page information and paging, the selection's buttons, the requests of bidding,
// buying, withdrawing and putting up with their refusals, the price text rules and their message
// boxes, and the rows of the item window.
#include <memory>
#include <string>
#include <vector>

#include "ConsoleCapture.h"
#include "GamePlay/Events/EventDialogs.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/Interface/SystemMessageTable.h"
#include "GameplayDoubles.h"
#include "PlayerItemsTestSupport.h"
#include "Script/Objects/ObjectRegistry.h"
#include "UI/Controls/UIButtonBase.h"
#include "UI/Core/UIControlBase.h"

namespace
{
// A control that keeps the value written to it, as the windows' texts.
class RecordingText : public CUIControlBase
{
  public:
    const char* GetScriptValue() override { return m_value.c_str(); }
    void SetScriptValue(const char* value) override { m_value = value ? value : ""; }

  private:
    std::string m_value;
};

// The message boxes asked for, by text.
class RecordingDialogs : public IEventDialogs
{
  public:
    RecordingDialogs() { IEventDialogs::Set(this); }
    ~RecordingDialogs() override { IEventDialogs::Set(nullptr); }
    void ShowOkDialog(const char* text) override { boxes.emplace_back(text); }
    std::vector<std::string> boxes;
};

constexpr RHXu32 kPlayerId = 700;

class PlayerAuctionTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        SetGameplayRequestPoster(&m_poster);
        m_controls = std::make_unique<GameplayDoubles::ControlRegistry>();
        for (const char* window : {"GUIWindow31", "GUIWindow71"})
        {
            for (const char* button :
                 {"_Auction_Query", "_Auction_Btn_refur", "_Auction_Btn_attention", "_Auction1_Btn_loot",
                  "_Auction1_Btn_Buy", "_Auction_Cancel", "_Auction2_Btn_Sale"})
                ASSERT_TRUE(m_controls->Add(std::string(window) + button, new CUIButtonBase()));
            for (const char* text : {"_Auction2_Txt_Price", "_Auction2_Txt_PriceSale", "_Auction2_Txt_Cost",
                                     "_Auction2_Txt_left", "_ItemName_2"})
                ASSERT_TRUE(m_controls->Add(std::string(window) + text, new RecordingText()));
        }
        m_player = std::make_unique<Player>();
        m_player->m_playerId = kPlayerId;
        m_player->m_operationFlags = Player::OperationAuction;
        m_player->SetMoney(1000);
        m_goods = &Template("ITEM05_1_001", 5, 1);
        m_goods->BasePrice = 120;
        m_goods->Name = "<color:FF0000>Red";
    }
    void TearDown() override
    {
        m_player.reset();
        m_controls.reset();
        SetGameplayRequestPoster(nullptr);
        PlayerItemsTestBase::TearDown();
    }
    // The request at that place: code and int values.
    static std::string Request(const GameplayDoubles::CapturingGameConn& connection, RHXu32 index)
    {
        const CClientGamePlayEvent* posted = connection.Posted(index);
        if (!posted)
            return "none";
        std::string text = std::to_string(posted->GetRequestCode());
        for (RHXi32 i = 0; i < posted->GetIntCount(); ++i)
            text += " " + std::to_string(posted->GetIntArg(i));
        return text;
    }
    static std::vector<std::string> Requests(const GameplayDoubles::CapturingGameConn& connection)
    {
        std::vector<std::string> all;
        for (RHXu32 i = 0; i < connection.PostedCount(); ++i)
            all.push_back(Request(connection, i));
        return all;
    }
    static CUIControlBase* Control(const std::string& name)
    {
        return dynamic_cast<CUIControlBase*>(LookupObject(name.c_str()));
    }
    static bool Enabled(const std::string& name)
    {
        return dynamic_cast<CUIButtonBase*>(LookupObject(name.c_str()))->IsEnabled();
    }
    static std::string Text(const std::string& name) { return Control(name)->GetScriptValue(); }
    static void Type(const std::string& name, const char* text) { Control(name)->SetScriptValue(text); }
    static AuctionEntry Offer(RHXi32 id, RHXi32 start, RHXi32 buyNow, RHXi32 bid, RHXi32 seller = 1, RHXi32 bidder = 0)
    {
        AuctionEntry entry;
        entry.offerId = id;
        entry.startPrice = start;
        entry.buyNowPrice = buyNow;
        entry.currentBid = bid;
        entry.sellerId = seller;
        entry.bidderId = bidder;
        return entry;
    }

    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::ControlRegistry> m_controls;
    std::unique_ptr<Player> m_player;
    ItemTemplate* m_goods = nullptr;
};
} // namespace

TEST_F(PlayerAuctionTest, theLeastBidAndTheDepositAreTheExactIntegersOfTheirSinglePrecisionFactors)
{
    struct Bid
    {
        RHXi32 start, bid, expected;
    } const bids[] = {
        {0, 500, 0},    {80, 0, 80},           {80, 100, 105},  {1, 20, 21}, {1, 1, 2},
        {1, 40, 42},    {1, 1000, 1050},       {1, 2000, 2100}, {1, 19, 20}, {1, 2147483647, 2147483647},
        {1, 999, 1049}, {1, 1000000, 1050000},
    };
    for (const Bid& b : bids)
        EXPECT_EQ(Player::MinimumBidOf(Offer(1, b.start, 0, b.bid)), b.expected) << b.start << " " << b.bid;

    struct Deposit
    {
        RHXi32 count, value, expected;
    } const deposits[] = {
        {1, 0, 1},    {1, 11, 1},           {1, 12, 1},
        {1, 23, 1},   {1, 24, 2},           {3, 120, 30},
        {7, 100, 58}, {1, 1200000, 100000}, {2, 2147483647, 357913952},
    };
    for (const Deposit& d : deposits)
        EXPECT_EQ(Player::AuctionDeposit(d.count, d.value), d.expected) << d.count << " x " << d.value;
}

TEST_F(PlayerAuctionTest, filtersMapToTheirCategoriesAndTheSearchPageIsKeptAcrossThem)
{
    EXPECT_FALSE(m_player->QueryItemAuction(1, 1, 1, 1, 10)) << "no game connection";
    GameplayDoubles::CapturingGameConn connection;
    struct Filter
    {
        RHXi32 sel1, sel2, sel3, low, high;
        const char* expected; // null: refused
    } const filters[] = {
        {1, 1, 1, 1, 10, "55 0 0 0 1 10"}, {2, 3, 2, 5, 5, "55 3 1 0 5 5"},
        {3, 7, 7, 1, 2, "55 13 6 0 1 2"},  {4, 1, 4, 20, 30, "55 14 3 0 20 30"},
        {5, 7, 1, 1, 1, "55 25 0 0 1 1"},  {0, 1, 1, 1, 1, nullptr},
        {6, 1, 1, 1, 1, nullptr},          {1, 0, 1, 1, 1, nullptr},
        {1, 8, 1, 1, 1, nullptr},          {1, 1, 0, 1, 1, nullptr},
        {1, 1, 8, 1, 1, nullptr},          {1, 1, 1, 0, 5, nullptr},
        {1, 1, 1, 6, 5, nullptr},
    };
    for (const Filter& f : filters)
    {
        const RHXu32 before = connection.PostedCount();
        EXPECT_EQ(m_player->QueryItemAuction(f.sel1, f.sel2, f.sel3, f.low, f.high), f.expected != nullptr)
            << f.sel1 << f.sel2 << f.sel3;
        if (f.expected)
            EXPECT_EQ(Request(connection, before), f.expected) << f.sel1 << f.sel2 << f.sel3;
        else
            EXPECT_EQ(connection.PostedCount(), before) << f.sel1 << f.sel2 << f.sel3;
    }
    EXPECT_FALSE(Enabled("GUIWindow71_Auction_Query")) << "disabled until the answer";
    EXPECT_TRUE(m_player->QueryMoneyAuction(2, 3, 9));
    EXPECT_EQ(Request(connection, connection.PostedCount() - 1), "55 25 1 0 3 9");
    EXPECT_FALSE(Enabled("GUIWindow31_Auction_Query"));
    EXPECT_FALSE(m_player->QueryMoneyAuction(3, 3, 9));

    // Page 3 of 4 arrives; a new filter asks for it again.
    m_player->SetAuctionPageInfo(Player::kAuctionSearch, 2, 4);
    EXPECT_TRUE(m_player->QueryItemAuction(2, 1, 1, 1, 10));
    EXPECT_EQ(Request(connection, connection.PostedCount() - 1), "55 1 0 2 1 10");

    // Dead or outside the auction window nothing goes out.
    const RHXu32 before = connection.PostedCount();
    m_player->m_operationFlags = 0;
    EXPECT_FALSE(m_player->QueryItemAuction(1, 1, 1, 1, 10));
    m_player->m_operationFlags = Player::OperationAuction;
    m_player->m_lifeState = CGameObject::kDead;
    EXPECT_FALSE(m_player->QueryItemAuction(1, 1, 1, 1, 10));
    EXPECT_EQ(connection.PostedCount(), before);
}

TEST_F(PlayerAuctionTest, pageInformationIsShownAndTheWatchedPagesAreCutWithTheNotice)
{
    GameplayDoubles::ScopedChatSink chat;
    GameplayDoubles::RecordingConsole console;
    for (const char* name : {"GUIWindow71_Set_MaxPage1", "GUIWindow71_Set_MaxPage2", "GUIWindow31_Set_MaxPage2",
                             "GUIWindow71_Set_MaxPage3"})
        console.Define(name);
    GameplayDoubles::CapturingGameConn connection;
    m_player->AddAuctionEntry(Player::kAuctionSearch, Offer(1, 10, 0, 0));
    m_player->SetAuctionPageInfo(Player::kAuctionSearch, 0, 0);
    m_player->SetAuctionPageInfo(Player::kAuctionAttention, 1, 3);
    EXPECT_EQ(m_player->GetAuctionQuery(Player::kAuctionAttention).pageCount, 2);
    ASSERT_TRUE(m_player->ShowAttentionList(true));
    m_player->SetAuctionPageInfo(Player::kAuctionAttention, 0, 2);
    m_player->SetAuctionPageInfo(Player::kAuctionOwn, 4, 5);
    const std::vector<std::string> calls = {"GUIWindow71_Set_MaxPage1(0,1,1)", "GUIWindow71_Set_MaxPage2(2,2,0)",
                                            "GUIWindow31_Set_MaxPage2(1,1,0)", "GUIWindow71_Set_MaxPage3(5,5,0)"};
    EXPECT_EQ(console.Calls(), calls);
    EXPECT_EQ(chat.notices, std::vector<std::string>(2, "Your Attention item number is full."));
    EXPECT_FALSE(Enabled("GUIWindow31_Auction_Btn_refur"));
    EXPECT_FALSE(Enabled("GUIWindow31_Auction_Btn_attention"));

    // Paging stays within the current tab's pages; a count of 0 is one page.
    struct Page
    {
        RHXi32 tab, number;
        bool money;
        const char* expected;
    } const pages[] = {
        {0, 0, false, nullptr},  {0, 2, false, nullptr},     {2, 6, false, nullptr},
        {2, 5, false, "57 0 4"}, {1, 1, true, "56 25 0 -1"}, {1, 3, false, nullptr},
    };
    for (const Page& p : pages)
    {
        m_player->SetAuctionTab(p.money, p.tab);
        const RHXu32 before = connection.PostedCount();
        EXPECT_EQ(m_player->GoToAuctionPage(p.number, p.money), p.expected != nullptr) << p.tab << " " << p.number;
        EXPECT_EQ(Request(connection, before), p.expected ? p.expected : "none") << p.tab << " " << p.number;
    }
    // The search tab asks again with its stored filter (a stored 25 falls back to 0 for items).
    ASSERT_TRUE(m_player->QueryMoneyAuction(1, 2, 4));
    m_player->SetAuctionTab(false, 0);
    EXPECT_TRUE(m_player->GoToAuctionPage(1, false));
    EXPECT_EQ(Request(connection, connection.PostedCount() - 1), "55 0 0 0 2 4");
}

TEST_F(PlayerAuctionTest, theSelectionSetsTheButtonsAndTheRequestsNameTheOfferAndItsTab)
{
    GameplayDoubles::ScopedChatSink chat;
    m_player->AddAuctionEntry(Player::kAuctionSearch, Offer(11, 100, 0, 0));
    m_player->AddAuctionEntry(Player::kAuctionSearch, Offer(12, 0, 300, 0));
    m_player->AddAuctionEntry(Player::kAuctionSearch, Offer(13, 100, 2000, 200));
    m_player->AddAuctionEntry(Player::kAuctionAttention, Offer(21, 50, 90, 60));
    m_player->AddAuctionEntry(Player::kAuctionOwn, Offer(31, 10, 0, 0, kPlayerId));
    m_player->AddAuctionEntry(7, Offer(14, 1, 0, 0)) /* any other list value is the search list */;
    EXPECT_EQ(m_player->GetAuctionListSize(Player::kAuctionSearch), 4);

    struct Selection
    {
        RHXi32 tab, index;
        bool loot, buy;
    } const selections[] = {
        {0, 0, true, false}, {0, 1, false, true}, {0, 2, true, true}, {0, -1, false, false}, {0, 4, false, false}};
    for (const Selection& s : selections)
    {
        m_player->SelectAuctionEntry(false, s.tab, s.index);
        EXPECT_EQ(Enabled("GUIWindow71_Auction1_Btn_loot"), s.loot) << s.index;
        EXPECT_EQ(Enabled("GUIWindow71_Auction1_Btn_Buy"), s.buy) << s.index;
    }
    m_player->SelectAuctionEntry(true, 1, 0);
    EXPECT_TRUE(Enabled("GUIWindow31_Auction_Btn_attention"));
    m_player->SetPointCurrency(77);
    m_player->SelectAuctionEntry(true, 2, 0);
    EXPECT_TRUE(Enabled("GUIWindow31_Auction_Cancel"));
    EXPECT_EQ(Text("GUIWindow31_Auction2_Txt_left"), "77");
    EXPECT_FALSE(m_player->IsOwnAuctionOffer()) << "the current tab has no selection";
    m_player->SetAuctionTab(true, 2);
    EXPECT_TRUE(m_player->IsOwnAuctionOffer());

    GameplayDoubles::CapturingGameConn connection;
    // Tab 0, entry 2: bid 200, buy-now 2000, the least bid 210.
    m_player->SetAuctionTab(false, 0);
    m_player->SelectAuctionEntry(false, 0, 2);
    EXPECT_EQ(m_player->GetMinimumBid(), 210);
    EXPECT_FALSE(m_player->IsOwnAuctionOffer());
    EXPECT_TRUE(m_player->IsAtBuyNowPrice(2000));
    EXPECT_FALSE(m_player->IsAtBuyNowPrice(1999));
    EXPECT_FALSE(m_player->BidAuction(false, 0));
    EXPECT_TRUE(m_player->BidAuction(false, 210));
    EXPECT_FALSE(m_player->BidAuction(false, 1001)) << "more than the money";
    EXPECT_FALSE(m_player->BuyAuctionNow(false)) << "2000 is more than the money";
    m_player->SetMoney(5000);
    EXPECT_TRUE(m_player->BuyAuctionNow(false));
    // Entry 1 takes no bids; the watched entry names list code 2; the own offer is withdrawn.
    m_player->SelectAuctionEntry(false, 0, 1);
    EXPECT_FALSE(m_player->BidAuction(false, 500));
    m_player->SetAuctionTab(true, 1);
    EXPECT_TRUE(m_player->BidAuction(true, 63));
    EXPECT_TRUE(m_player->BuyAuctionNow(true));
    EXPECT_TRUE(m_player->DropAttentionEntry(true));
    m_player->SetAuctionTab(false, 2);
    EXPECT_TRUE(m_player->CancelOwnOffer(false));
    m_player->SelectAuctionEntry(false, 2, 1);
    EXPECT_FALSE(m_player->CancelOwnOffer(false)) << "nothing selected";
    const std::vector<std::string> expected = {"61 0 210 13 1", "62 0 2000 13 1", "61 1 63 21 2",
                                               "62 1 90 21 2",  "56 25 0 21",     "63 0 31"};
    EXPECT_EQ(Requests(connection), expected);
    EXPECT_EQ(chat.notices, std::vector<std::string>(2, gSystemMessages.GetText(45)));
}

TEST_F(PlayerAuctionTest, anItemIsPutUpTakenBackAndOfferedWithItsDeposit)
{
    GameplayDoubles::ScopedChatSink chat;
    // 0 free; 1 bound; 2 raised (entry 24 of Code 255); 3 reserved for trade; 4 a mission item.
    for (RHXi32 i = 0; i < 4; ++i)
        ASSERT_TRUE(m_player->SetInventorySlot(i, Make(m_goods, 3)));
    ASSERT_TRUE(m_player->SetInventorySlot(4, Make(&Template("ITEM10_1_001", 10, 1))));
    ItemIn(m_player->GetInventorySlot(1)).BindState = 1;
    ItemIn(m_player->GetInventorySlot(2)).Attributes[24].Code = 255;
    m_player->GetInventorySlot(3)->State = Player::kReservedForTrade;
    GameplayDoubles::CapturingGameConn connection;
    for (RHXi32 refused : {1, 2, 3, 4, 5, -1, 120})
        EXPECT_FALSE(m_player->PutItemToAuction(refused)) << refused;
    EXPECT_FALSE(m_player->TakeBackAuctionItem()) << "nothing put up";
    EXPECT_TRUE(m_player->PutItemToAuction(0));

    // The server's copy: the name without its tags' effect, the value 3 x 120, the deposit for 48 h.
    Con::setVariable("$Auction_Time", "48");
    m_player->SetAuctionItem(Make(m_goods, 3));
    EXPECT_EQ(Text("GUIWindow71_ItemName_2"), "<spush><color:FFFFFF><<spush><spop>color:FF0000>Red<spop>");
    EXPECT_EQ(Text("GUIWindow71_Auction2_Txt_Price"), "360");
    EXPECT_EQ(Text("GUIWindow71_Auction2_Txt_Cost"), "30");
    EXPECT_TRUE(Enabled("GUIWindow71_Auction2_Btn_Sale"));
    m_player->UpdateAuctionDeposit(0, 0);
    EXPECT_EQ(Text("GUIWindow71_Auction2_Txt_Cost"), "");
    m_player->UpdateAuctionDeposit(0, 24);
    EXPECT_TRUE(m_player->TakeBackAuctionItem());

    // The offer itself: the prices fit the kind, the hours are 24, 48 or 72, the deposit covered.
    struct Listing
    {
        RHXi32 start, buyNow, kind, deposit, hours;
        bool sent;
    } const offers[] = {
        {10, 20, 0, 30, 24, true}, {10, 0, 1, 30, 48, true},  {0, 20, 2, 30, 72, true},    {20, 20, 0, 30, 24, false},
        {0, 20, 0, 30, 24, false}, {10, 5, 1, 30, 24, false}, {5, 20, 2, 30, 24, false},   {10, 0, 1, 30, 36, false},
        {10, 0, 1, 0, 24, false},  {10, 0, 3, 30, 24, false}, {10, 0, 1, 1001, 24, false},
    };
    for (const Listing& o : offers)
        EXPECT_EQ(m_player->AddAuctionItem(false, o.start, o.buyNow, o.kind, o.deposit, o.hours), o.sent)
            << o.start << " " << o.buyNow << " " << o.kind << " " << o.hours;
    m_player->SetPointCurrency(40);
    EXPECT_TRUE(m_player->AddAuctionItem(true, 0, 9, 2, 40, 24));
    EXPECT_FALSE(m_player->AddAuctionItem(true, 0, 9, 2, 41, 24));
    // A worn item cannot go up.
    ItemIn(m_player->GetAuctionItem()).CurrentDurability = 50;
    m_goods->Kind = 1;
    EXPECT_FALSE(m_player->AddAuctionItem(false, 10, 0, 1, 30, 24));
    const std::vector<std::string> expected = {
        "58 0", "59", "60 0 10 20 0 30 24", "60 0 10 0 1 30 48", "60 0 0 20 2 30 72", "60 1 0 9 2 40 24"};
    EXPECT_EQ(Requests(connection), expected);
    std::vector<std::string> notices(7, "Add auction item failed");
    notices.push_back(gSystemMessages.GetText(45));
    notices.push_back(gSystemMessages.GetText(46));
    notices.push_back("Items without maximum durability can't be put into Auction");
    EXPECT_EQ(chat.notices, notices);
}

TEST_F(PlayerAuctionTest, thePriceTextsChooseTheOfferKindOrTheMessageBox)
{
    GameplayDoubles::ScopedChatSink chat;
    RecordingDialogs dialogs;
    GameplayDoubles::CapturingGameConn connection;
    m_player->SetAuctionItem(Make(m_goods, 3));
    Type("GUIWindow71_Auction2_Txt_Cost", "30");
    struct Texts
    {
        const char* start;
        const char* buyNow;
        const char* outcome; // the request, the box or the notice
    } const texts[] = {
        {"", "", "Starting price and buy-now price can not be blank at the same time!"},
        {"1234567890", "", "Starting price is too high!"},
        {"12", "1234567890", "Buy-now price is too high!"},
        {"1234567890", "1234567890", "Starting price is too high!"},
        {"50", "50", "Buy-now price can't be lower than starting price\xA3\xA1"},
        {"60", "50", "Buy-now price can't be lower than starting price\xA3\xA1"},
        {"50", "", "60 0 50 0 1 30 24"},
        {"", "70", "60 0 0 70 2 30 24"},
        {"50", "70", "60 0 50 70 0 30 24"},
        {"5x", "", "Add auction item failed"},
        {"-5", "", "Add auction item failed"},
        {"0", "", "Add auction item failed"},
    };
    for (const Texts& t : texts)
    {
        Type("GUIWindow71_Auction2_Txt_Price", t.start);
        Type("GUIWindow71_Auction2_Txt_PriceSale", t.buyNow);
        dialogs.boxes.clear();
        chat.notices.clear();
        const RHXu32 before = connection.PostedCount();
        m_player->SubmitAuctionItem(false, 24);
        std::string outcome = connection.PostedCount() > before ? Request(connection, before) : "";
        if (!dialogs.boxes.empty())
            outcome = dialogs.boxes.front();
        if (!chat.notices.empty())
            outcome = chat.notices.front();
        EXPECT_EQ(outcome, t.outcome) << "'" << t.start << "' '" << t.buyNow << "'";
        EXPECT_EQ(Text("GUIWindow71_Auction2_Txt_Price"), t.start) << "the item window keeps its texts";
    }

    // The money window offers "$AuctionMoney_Money" points and empties its texts; none offered: nothing.
    m_player->SetPointCurrency(500);
    Type("GUIWindow31_Auction2_Txt_Price", "40");
    m_player->SubmitAuctionItem(true, 72);
    EXPECT_EQ(Text("GUIWindow31_Auction2_Txt_Price"), "40");
    EXPECT_EQ(connection.PostedCount(), 3u);
    Con::setVariable("$AuctionMoney_Money", "200");
    m_player->SubmitAuctionItem(true, 72);
    EXPECT_EQ(Request(connection, 3), "60 1 40 0 1 200 72");
    EXPECT_EQ(Text("GUIWindow31_Auction2_Txt_Price"), "");
}

TEST_F(PlayerAuctionTest, rowsShowWhoLeadsAndCloseEmptiesEverything)
{
    for (RHXi32 n = 1; n <= 4; ++n)
        for (const char* name :
             {"GUIWindow71_Item", "GUIWindow71_ItemCurrentPrice_text", "GUIWindow71_ItemCurrentPrice"})
            ASSERT_TRUE(m_controls->Add(name + std::to_string(n), new RecordingText()));
    for (const char* name :
         {"GUIWindow71_Item_loot1", "GUIWindow71_ItemCurrentPrice_loot_text1", "GUIWindow71_ItemCurrentPrice_loot1"})
        ASSERT_TRUE(m_controls->Add(name, new RecordingText()));
    // No bidder; the seller bid; the player leads; another player leads on a watched offer.
    m_player->AddAuctionEntry(0, Offer(1, 10, 0, 0));
    m_player->AddAuctionEntry(0, Offer(2, 10, 0, 15, 5, 5));
    m_player->AddAuctionEntry(0, Offer(3, 10, 0, 0, 5, kPlayerId));
    m_player->AddAuctionEntry(0, Offer(4, 0, 0, 0, 5, 9));
    m_player->AddAuctionEntry(1, Offer(4, 0, 0, 30, 5, 9));
    m_player->ShowAuctionPage();
    const char* const backgrounds[] = {"item_viewback_1", "item_viewback_1", "item_viewback_3", "item_viewback_2"};
    const char* const prices[] = {"<spush><color:FFFFFF>10<spop>", "<spush><color:FFFFFF>15<spop>",
                                  "<spush><color:29EF01>10<spop>", ""};
    const char* const colours[] = {"FFFFFF", "FFFFFF", "29EF01", "FF0000"};
    for (RHXi32 n = 1; n <= 4; ++n)
    {
        const std::string row = std::to_string(n);
        const std::string background =
            Control("GUIWindow71_Item" + row)->GetFieldText(gStringTable->Intern("BackgroundFilename"), nullptr);
        EXPECT_EQ(background, std::string("Client/GUI/Skins_en/") + backgrounds[n - 1] + ".png") << n;
        EXPECT_EQ(Text("GUIWindow71_ItemCurrentPrice" + row), prices[n - 1]) << n;
        EXPECT_EQ(Text("GUIWindow71_ItemCurrentPrice_text" + row),
                  std::string("<spush><color:") + colours[n - 1] + ">Current<spop>")
            << n;
    }
    EXPECT_EQ(Text("GUIWindow71_ItemCurrentPrice_loot1"), "<spush><color:FF0000>30<spop>");
    // The money window's rows have no "Current" text; its one search row shows the first offer.
    for (const char* name : {"GUIWindow31_Money1", "GUIWindow31_Money_CurrentPrice1"})
        ASSERT_TRUE(m_controls->Add(name, new RecordingText()));
    m_player->ShowMoneyAuctionPage();
    EXPECT_EQ(Text("GUIWindow31_Money_CurrentPrice1"), "<spush><color:FFFFFF>10<spop>");
    EXPECT_EQ(
        std::string(Control("GUIWindow31_Money1")->GetFieldText(gStringTable->Intern("BackgroundFilename"), nullptr)),
        "Client/GUI/Skins_en/item_viewback_1.png");

    // Closing tells the server and empties the lists and the auction slot.
    GameplayDoubles::CapturingGameConn connection;
    m_player->SetAuctionItem(Make(m_goods));
    m_player->CloseSaleRoom();
    EXPECT_EQ(Requests(connection), std::vector<std::string>{"64"});
    for (RHXi32 list = 0; list < Player::kAuctionLists; ++list)
        EXPECT_EQ(m_player->GetAuctionListSize(list), 0) << list;
    EXPECT_EQ(m_player->GetAuctionItem(), nullptr);
    EXPECT_FALSE(Enabled("GUIWindow71_Auction2_Btn_Sale"));
    m_player->ShowAuctionPage();
    EXPECT_EQ(Text("GUIWindow71_ItemCurrentPrice1"), "") << "a row past the list is emptied";
    EXPECT_EQ(CountedShortcut::alive, 0);
}
