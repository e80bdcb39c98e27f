// The shop, trade and mail windows' script functions, called through the console against a control
// player on a capturing game connection.
#include "GamePlay/Interface/ItemWindowFunctions.h"
#include "GamePlay/Interface/MailAuctionRankFunctions.h"
#include "GamePlay/Interface/MailSendingFunctions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Common/StringTable.h"
#include "GamePlay/Common/ClientGameplayState.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "GamePlay/GameObjects/Player.h"
#include "GamePlay/Items/ItemShortcut.h"
#include "GameplayDoubles.h"
#include "Script/Console/Console.h"
#include "Script/Console/ConsoleTypes.h"
#include "Script/Objects/RootSets.h"

namespace
{
class ItemWindowFunctionsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        CStringTable::Create();
        Con::registerBuiltinTypes();
        Con::init();
        CreateRootSets();
        RegisterItemWindowFunctions();
        RegisterMailAuctionRankFunctions();
        RegisterMailSendingFunctions();
        SetGameplayRequestPoster(&m_poster);
        m_connection = std::make_unique<GameplayDoubles::CapturingGameConn>();
        m_player = std::make_unique<Player>();
        m_connection->SetControlObject(m_player.get());
    }
    void TearDown() override
    {
        m_connection->SetControlObject(nullptr);
        m_connection.reset();
        m_player.reset();
        SetGameplayRequestPoster(nullptr);
        GetClientGameplayState().CancelAction();
        DeleteRootSets();
        Con::shutdown();
        CStringTable::Destroy();
    }
    static std::string Eval(const std::string& expression)
    {
        return Con::evaluate(("return " + expression + ";").c_str());
    }
    std::string Request(RHXu32 index) const
    {
        const CClientGamePlayEvent* posted = m_connection->Posted(index);
        if (!posted)
            return "none";
        std::string text = std::to_string(posted->GetRequestCode());
        for (RHXi32 i = 0; i < posted->GetShortCount(); ++i)
            text += " " + std::to_string(posted->GetShortArg(i));
        return text;
    }

    CClientRequestPoster m_poster;
    std::unique_ptr<GameplayDoubles::CapturingGameConn> m_connection;
    std::unique_ptr<Player> m_player;
};
} // namespace

TEST_F(ItemWindowFunctionsTest, theTradeSwitchAndTheShopCloseSendTheirRequests)
{
    // ForbidTrade forbids (1) unless told "true" or a non-zero number.
    for (const char* argument : {"\"TRUE\"", "1", "\"false\"", "0", "\"x\""})
        Con::evaluate(("ForbidTrade(" + std::string(argument) + ");").c_str());
    Con::evaluate("ChangeTradeSwitch(); GamePlay::SetTradeSwitch();");
    Con::evaluate("GamePlay::CloseNpcShop();");
    ASSERT_EQ(m_connection->PostedCount(), 8u);
    const char* const expected[] = {"32 4 0", "32 4 0", "32 4 1", "32 4 1", "32 4 1", "32 4 0", "32 4 0", "10 2"};
    for (RHXu32 i = 0; i < 8; ++i)
        EXPECT_EQ(Request(i), expected[i]) << i;
    // The commits need their windows open.
    m_player->AddShopGoods(OwnItemShortcut(new ItemShortcut()));
    Con::evaluate("BuyItemsYes(); SaleItemsYes();");
    EXPECT_EQ(m_connection->PostedCount(), 8u);
}

TEST_F(ItemWindowFunctionsTest, theMailFunctionsReadAndLeaveTheMailbox)
{
    for (RHXu32 id : {4u, 9u})
    {
        MailEntry mail;
        mail.money = static_cast<RHXi32>(id * 100);
        ASSERT_TRUE(m_player->AddMail(id, std::move(mail)));
    }
    EXPECT_EQ(Eval("GamePlay::GetCurrentMailListSize()"), "2");
    Con::evaluate("GamePlay::SetMailIndexX(2);");
    EXPECT_EQ(Eval("GamePlay::GetCurMailID()"), "9");
    Con::evaluate("GamePlay::SetCurMailIndexX(1);");
    EXPECT_EQ(Eval("GamePlay::GetCurMailID()"), "4");
    EXPECT_EQ(Eval("GetMailData(9, 2)"), "900");
    EXPECT_EQ(Eval("GetMailData(5, 2)"), "0");

    ASSERT_TRUE(m_player->SetInventorySlot(3, OwnItemShortcut(new ItemShortcut())));
    m_player->GetInventorySlot(3)->State = Player::kReservedForMail;
    Con::evaluate("LeaveSendOffice();");
    EXPECT_EQ(m_player->GetInventorySlot(3)->State, 0);
    EXPECT_EQ(m_player->GetMailCount(), 2);
    Con::evaluate("LeavePostoffice();");
    EXPECT_EQ(m_player->GetMailCount(), 0);
    ASSERT_EQ(m_connection->PostedCount(), 2u);
    EXPECT_EQ(Request(0), "6 3");
    EXPECT_EQ(Request(1), "6 2");
}
