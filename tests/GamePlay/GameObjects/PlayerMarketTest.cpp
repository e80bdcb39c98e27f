// The point market: the requests of browsing, buying, gifts and the purchase list with their exact
// values, the query throttle on a fake clock, the refusals and their red messages, and the gift
// texts of the purchase page.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GameplayDoubles.h"
#include "PlayerItemsTestSupport.h"

namespace
{
RHXu32 gNow = 100000;
RHXu32 FakeNow()
{
    return gNow;
}

class PlayerMarketTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        SetGameplayRequestPoster(&m_poster);
        Player::SetTickSource(&FakeNow);
        m_goods = &Template("ITEM05_1_001", 5, 1);
        m_player = std::make_unique<Player>();
        m_player->SetName("Briar");
    }
    void TearDown() override
    {
        m_player.reset();
        GetClientGameplayState().SetPurchasePending(false);
        Player::SetTickSource(nullptr);
        SetGameplayRequestPoster(nullptr);
        PlayerItemsTestBase::TearDown();
    }
    // The request at that place: code, short values, int values, texts.
    static std::string Request(const GameplayDoubles::CapturingGameConn& connection, RHXu32 index)
    {
        const CClientGamePlayEvent* posted = connection.Posted(index);
        if (!posted)
            return "none";
        std::string text = std::to_string(posted->GetRequestCode()) + " s";
        for (RHXi32 i = 0; i < posted->GetShortCount(); ++i)
            text += " " + std::to_string(posted->GetShortArg(i));
        text += " i";
        for (RHXi32 i = 0; i < posted->GetIntCount(); ++i)
            text += " " + std::to_string(posted->GetIntArg(i));
        for (RHXi32 i = 0; i < posted->GetStringCount(); ++i)
            text +=
                std::string(" '") + std::string(posted->GetStringSlot(i), strnlen(posted->GetStringSlot(i), 255)) + "'";
        return text;
    }
    static std::vector<std::string> Requests(const GameplayDoubles::CapturingGameConn& connection)
    {
        std::vector<std::string> all;
        for (RHXu32 i = 0; i < connection.PostedCount(); ++i)
            all.push_back(Request(connection, i));
        return all;
    }
    void AddPurchase(const char* recipient, const char* message, bool withItem = true)
    {
        MarketEntry entry;
        entry.recipient = recipient;
        entry.message = message;
        if (withItem)
            entry.item = Make(m_goods);
        m_player->AddPurchaseEntry(std::move(entry));
    }

    CClientRequestPoster m_poster;
    const ItemTemplate* m_goods = nullptr;
    std::unique_ptr<Player> m_player;
};
} // namespace

TEST_F(PlayerMarketTest, marketQueriesAreThrottledAndNeedAConnection)
{
    GameplayDoubles::ScopedChatSink chat;
    EXPECT_FALSE(m_player->QueryPointMarket(1, 0)) << "no game connection";
    GameplayDoubles::CapturingGameConn connection;
    EXPECT_TRUE(m_player->QueryPointMarket(1, 0)) << "no connection before does not hold the next back";
    gNow += 50;
    EXPECT_FALSE(m_player->QueryPointMarket(2, 1));
    gNow += 49;
    EXPECT_FALSE(m_player->QueryPointMarket(2, 1)) << "99 ms after the last";
    gNow += 1;
    EXPECT_TRUE(m_player->QueryPointMarket(3, 2));
    EXPECT_EQ(m_player->GetMarketQuerySaleType(), 3);
    EXPECT_EQ(m_player->GetMarketQueryPage(), 2);
    // The clock wraps: 100 ms are still 100 ms.
    gNow = 0xffffffc0u;
    EXPECT_TRUE(m_player->QueryPointMarket(4, 0));
    gNow += 0x60;
    EXPECT_FALSE(m_player->QueryPointMarket(4, 1));
    EXPECT_EQ(Requests(connection), (std::vector<std::string>{"75 s 1 0 i", "75 s 3 2 i", "75 s 4 0 i"}));
    ASSERT_EQ(chat.middleLines.size(), 3u);
    EXPECT_EQ(chat.middleLines[0].text, "System is busy, please try later!");
    EXPECT_EQ(chat.middleLines[0].colourCode, 2);
}

TEST_F(PlayerMarketTest, purchaseListRequestsCarryTheirPagesAbsoluteIndexes)
{
    GameplayDoubles::ScopedChatSink chat;
    GameplayDoubles::CapturingGameConn connection;
    EXPECT_FALSE(m_player->BuyPurchaseList());
    EXPECT_EQ(m_player->SendGift(0, "", "hello", 1), -1);
    EXPECT_EQ(m_player->SendGift(0, "Rook", "hello", 1), -1) << "market entry 0 holds no item";
    m_player->GetMarketEntry(11).item = Make(m_goods);
    EXPECT_EQ(m_player->SendGift(11, "Rook", "hello", 3), 1);
    EXPECT_EQ(m_player->SendGift(12, "Rook", "hello", 3), -1);

    AddPurchase("Rook", "for you");
    AddPurchase("Briar", "");
    AddPurchase("Fern", "", false);
    m_player->m_purchasePage = 2;
    EXPECT_TRUE(m_player->BuyPurchaseList());
    EXPECT_TRUE(GetClientGameplayState().IsPurchasePending());
    EXPECT_TRUE(m_player->RemovePurchaseEntry(1));
    EXPECT_TRUE(m_player->AmendPurchaseEntry(1, "Rook", "for you, friend"));
    EXPECT_FALSE(m_player->AmendPurchaseEntry(1, "Rook", "for you")) << "nothing changed";
    EXPECT_TRUE(m_player->AmendPurchaseEntry(2, "Fern", ""));
    for (RHXi32 refused : {0, 3, 4})
    {
        EXPECT_FALSE(m_player->RemovePurchaseEntry(refused)) << refused;
        EXPECT_FALSE(m_player->AmendPurchaseEntry(refused, "Rook", "x")) << refused;
    }
    EXPECT_TRUE(m_player->SetPurchaseCount(4, 9));
    EXPECT_TRUE(m_player->QueryPurchaseList(3));
    m_player->SetMarketState(true);
    EXPECT_EQ(m_player->m_operationFlags, static_cast<RHXu32>(Player::OperationPointMarket));
    m_player->CloseMarket();
    EXPECT_EQ(m_player->m_operationFlags, 0u);
    EXPECT_EQ(m_player->GetMarketQuerySaleType(), -1);
    EXPECT_EQ(m_player->GetMarketQueryPage(), -1);
    const std::vector<std::string> expected = {
        "78 s i 11 3 'Rook' 'hello'", "76 s i",     "79 s 12 i", "80 s i 8 'Rook' 'for you, friend'",
        "80 s i 9 'Fern' ''",         "81 s i 4 9", "82 s 3 i",  "83 s i"};
    EXPECT_EQ(Requests(connection), expected);
    std::vector<std::string> messages;
    for (const auto& line : chat.middleLines)
        messages.push_back(line.text);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"Please choose the item to buy!", "Please choose a friend to deliver!"}));
}

TEST_F(PlayerMarketTest, giftTextsAreShownAndAmendedOnlyForOthersOnTheFirstFourPlaces)
{
    GameplayDoubles::RecordingConsole console;
    console.Define("GUIWindow64_DonateItemModifyText");
    EXPECT_FALSE(m_player->ShowGiftTexts(1)) << "an empty page";
    AddPurchase("Rook", "for you");
    AddPurchase("Briar", "mine");
    AddPurchase("Fern", "no item", false);
    AddPurchase("Fern", "four");
    AddPurchase("Fern", "five");
    struct Place
    {
        RHXi32 position;
        bool amend, shown;
    } const places[] = {{0, false, false}, {1, true, true},  {2, false, true}, {3, false, true},
                        {4, true, true},   {5, false, true}, {6, false, false}};
    for (const Place& p : places)
    {
        EXPECT_EQ(m_player->CanAmendPurchaseEntry(p.position), p.amend) << p.position;
        EXPECT_EQ(m_player->ShowGiftTexts(p.position), p.shown) << p.position;
    }
    const std::vector<std::string> calls = {
        "GUIWindow64_DonateItemModifyText(Rook,for you)", "GUIWindow64_DonateItemModifyText(Briar,mine)",
        "GUIWindow64_DonateItemModifyText(Fern,four)", "GUIWindow64_DonateItemModifyText(Fern,five)"};
    EXPECT_EQ(console.Calls(), calls);
    EXPECT_EQ(m_player->GetMarketListItem(2), nullptr);
    EXPECT_NE(m_player->GetMarketListItem(4), nullptr);
    EXPECT_EQ(m_player->GetMarketListItem(5), nullptr);
    m_player->GetMarketEntry(3).item = Make(m_goods);
    m_player->ClearMarketPage();
    EXPECT_EQ(m_player->GetMarketPageItem(3), nullptr);
    m_player->ClearPurchaseList();
    EXPECT_EQ(CountedShortcut::alive, 0);
}
