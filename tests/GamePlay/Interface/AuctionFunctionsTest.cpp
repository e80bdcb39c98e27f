// The auction and point market script functions, called through the console against a control
// player on a capturing game connection: each reaches its operation with its arguments read as
// numbers, and the readers answer their stand-in values without a control player.
#include "GamePlay/Interface/AuctionFunctions.h"
#include "GamePlay/Interface/MailAuctionRankFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/StringTable.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
class AuctionFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        RegisterAuctionFunctions();
        // The selected entry's price questions are registered with the mail and rank functions.
        RegisterMailAuctionRankFunctions();
        SetGameplayRequestPoster(&m_poster);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = std::make_unique<Player>();
        m_player->m_operationFlags = Player::OperationAuction;
        m_connection->SetControlObject(m_player.get());
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        SetGameplayRequestPoster(nullptr);
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> all;
        for (RHXu32 n = 0; n < m_connection->PostedCount(); ++n)
        {
            const CClientGamePlayEvent* posted = m_connection->Posted(n);
            std::string text = std::to_string(posted->GetRequestCode());
            for (RHXi32 i = 0; i < posted->GetShortCount(); ++i)
                text += " s" + std::to_string(posted->GetShortArg(i));
            for (RHXi32 i = 0; i < posted->GetIntCount(); ++i)
                text += " " + std::to_string(posted->GetIntArg(i));
            all.push_back(text);
        }
        return all;
    }

    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    std::unique_ptr<Player> m_player;
};
} // namespace

TEST_F(AuctionFunctionsTest, theScriptFunctionsReachTheirOperations)
{
    AuctionEntry offer;
    offer.offerId = 8;
    offer.startPrice = 100;
    offer.currentBid = 100;
    offer.buyNowPrice = 400;
    m_player->AddAuctionEntry(Player::kAuctionAttention, std::move(offer));
    m_player->SetMoney(1000);
    MarketEntry gift;
    gift.recipient = "Rook";
    gift.item = OwnItemShortcut(new ItemShortcut());
    m_player->AddPurchaseEntry(std::move(gift));
    m_player->GetMarketEntry(2).item = OwnItemShortcut(new ItemShortcut());

    Con::evaluate("GamePlay::UpdateSaleRoomData(2, 3, 2, 5, 5); GamePlay::UpdateSaleRoomDataMoney(1, 1, 9);"
                  "GamePlay::SetSalesroomTabPage(0, 1); GamePlay::SelectSaleRoomItem(0, 1, 0);"
                  "GamePlay::SalesroomCompete(0, 105); GamePlay::SalesroomBuy(0); GamePlay::CancelSaleRoomBuyInfo(1);"
                  "GamePlay::GetSaleRoomSellInfos(1); GamePlay::CloseSaleRoom();");
    EXPECT_EQ(Eval("GamePlay::GetSalesroomItemCompetePrice()"), "0") << "the lists went with the close";
    EXPECT_EQ(Eval("SetSMarketPageNo(2) @ GamePlay::SetDeleDMarketItem(1)"), "1");
    EXPECT_EQ(Eval("GetSMarketPageNo()"), "2");
    EXPECT_EQ(Eval("GamePlay::SetAddDMarketItem(2, \"Fern\", \"hi\")"), "1");
    EXPECT_EQ(Eval("GamePlay::SetAddDMarketItem(2, \"Fern\", \"hi\", 4)"), "1");
    EXPECT_EQ(Eval("GamePlay::CanAmendDMarketItem(1)"), "1");
    EXPECT_EQ(Eval("GamePlay::SendYBMarketQuery(3, 1)"), "1");
    Con::evaluate("GamePlay::CloseMarket();");
    const std::vector<std::string> expected = {"55 3 1 0 5 5", "55 25 0 0 1 9", "61 0 105 8 2", "62 0 400 8 2",
                                               "56 25 0 8",    "57 25 0",       "64",           "79 s12",
                                               "78 2 1",       "78 2 4",        "75 s3 s1",     "83"};
    EXPECT_EQ(Requests(), expected);

    m_connection->SetControlObject(nullptr);
    EXPECT_EQ(Eval("GamePlay::CanAmendDMarketItem(1)"), "-1");
    EXPECT_EQ(Eval("GamePlay::GetCurYBPage()"), "-1");
    EXPECT_EQ(Eval("GamePlay::SalesroomItemOwner()"), "0");
}
