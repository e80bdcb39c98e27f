// The trade slots: the offer and withdrawal requests with their refusals, the trade switch
// request, the reservations of the item windows and the end of a trade on both sides, also with
// a partner deleted mid-trade.
#include <string>

#include "ConsoleCapture.h"
#include "GameplayDoubles.h"
#include "GamePlay/Events/GameplayRequestPoster.h"
#include "PlayerItemsTestSupport.h"

namespace
{
RHXu32 gNow = 100000;
RHXu32 FakeNow()
{
    return gNow;
}

class PlayerTradeTest : public PlayerItemsTestBase
{
  protected:
    void SetUp() override
    {
        PlayerItemsTestBase::SetUp();
        SetGameplayRequestPoster(&m_poster);
        Player::SetTickSource(&FakeNow);
        m_plain = &Template("ITEM05_1_001", 5, 1);
        ItemTemplate& cooled = Template("ITEM05_1_002", 5, 1);
        cooled.CooldownGroup = 3;
        m_cooled = &cooled;
    }
    void TearDown() override
    {
        Player::SetTickSource(nullptr);
        SetGameplayRequestPoster(nullptr);
        PlayerItemsTestBase::TearDown();
    }
    // The request at that place: code, short values, int values.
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
        return text;
    }

    CClientRequestPoster m_poster;
    const ItemTemplate* m_plain = nullptr;
    const ItemTemplate* m_cooled = nullptr;
};
} // namespace

TEST_F(PlayerTradeTest, offersAndWithdrawalsGoOutOnlyWhileTheOfferMayChange)
{
    ConsoleCapture console;
    Player player;
    // 0 offered freely; 1 bound; 2 raised (entry 24 of Code 255); 3 cooling down; 4 reserved for
    // the sell list; 5 without template.
    for (RHXi32 i = 0; i < 6; ++i)
        ASSERT_TRUE(player.SetInventorySlot(i, Make(i == 3 ? m_cooled : m_plain)));
    ItemIn(player.GetInventorySlot(1)).BindState = 1;
    ItemIn(player.GetInventorySlot(2)).Attributes[24].Code = 255;
    ASSERT_TRUE(player.SetItemCoolDown(3, 5000, gNow - 1000));
    player.GetInventorySlot(4)->State = Player::kReservedForSale;
    ItemIn(player.GetInventorySlot(5)).SetTemplate(nullptr);
    ASSERT_TRUE(player.SetTradeSlot(7, Make(m_plain)));
    player.m_operationFlags = Player::OperationTrade;

    EXPECT_FALSE(player.AddToTrade(0)) << "no game connection";
    GameplayDoubles::CapturingGameConn connection;
    for (RHXi32 refused : {1, 2, 3, 4, 5, 6, -1, 120})
        EXPECT_FALSE(player.AddToTrade(refused)) << refused;
    EXPECT_EQ(connection.PostedCount(), 0u);

    // The offer may not change once locked or frozen, while dead or outside a trade.
    struct Gate
    {
        RHXi32 tradeState, lifeState;
        RHXu32 flags;
    } const gates[] = {{4, 0, 0x1}, {5, 0, 0x1}, {0, 1, 0x1}, {0, 0, 0x10}};
    for (const Gate& g : gates)
    {
        player.m_tradeState = g.tradeState;
        player.m_lifeState = g.lifeState;
        player.m_operationFlags = g.flags;
        EXPECT_FALSE(player.AddToTrade(0)) << g.tradeState << " " << g.lifeState;
        EXPECT_FALSE(player.RemoveFromTrade(7)) << g.tradeState << " " << g.lifeState;
    }
    EXPECT_EQ(connection.PostedCount(), 0u);
    player.m_tradeState = player.m_lifeState = 0;
    player.m_operationFlags = Player::OperationTrade;

    EXPECT_TRUE(player.AddToTrade(0));
    EXPECT_TRUE(player.RemoveFromTrade(7));
    EXPECT_FALSE(player.RemoveFromTrade(6)) << "an empty trade slot";
    EXPECT_FALSE(console.Contains(" GetTradeSlot error!"));
    EXPECT_FALSE(player.RemoveFromTrade(16));
    EXPECT_TRUE(console.Contains(" GetTradeSlot error!"));
    // The cool-down passed: the item may go now.
    gNow += 5000;
    EXPECT_TRUE(player.AddToTrade(3));
    EXPECT_TRUE(player.SetForbidTrade(1));
    EXPECT_TRUE(player.SetForbidTrade(0));
    ASSERT_EQ(connection.PostedCount(), 5u);
    const char* const expected[] = {"23 s i 0", "24 s i 7", "23 s i 3", "32 s 4 1 i", "32 s 4 0 i"};
    for (RHXu32 i = 0; i < 5; ++i)
        EXPECT_EQ(Request(connection, i), expected[i]) << i;
}

TEST_F(PlayerTradeTest, tradeSlotsOwnTheirItemsAndRefuseOtherIndexes)
{
    ConsoleCapture console;
    Player player;
    ASSERT_TRUE(player.SetTradeSlot(0, Make(m_plain)));
    ASSERT_TRUE(player.SetTradeSlot(15, Make(m_plain)));
    ASSERT_TRUE(player.SetTradeSlot(15, Make(m_plain)));
    EXPECT_EQ(CountedShortcut::alive, 2) << "the replaced item is freed";
    for (RHXi32 index : {-1, 16})
        EXPECT_FALSE(player.SetTradeSlot(index, Make(m_plain))) << index;
    EXPECT_TRUE(console.Contains(" SetTradeSlot error!"));
    EXPECT_EQ(CountedShortcut::alive, 2) << "a refused item is freed";
    EXPECT_EQ(player.GetTradeSlot(16), nullptr);
    player.ClearTradeSlot(16);
    player.ClearTradeSlot(0);
    EXPECT_EQ(player.GetTradeSlot(0), nullptr);
    EXPECT_EQ(CountedShortcut::alive, 1);

    // Keeping the items leaves them in their slots; the rest of the side ends.
    Player partner;
    player.SetInteractObject(&partner);
    player.SetInteractObject(&partner);
    player.m_tradeState = Player::kTradeLocked;
    ASSERT_TRUE(player.SetTradeMoney(500));
    player.ClearTrade(true);
    EXPECT_EQ(player.GetInteractObject(), nullptr);
    EXPECT_EQ(player.m_tradeState, 0);
    EXPECT_EQ(player.GetTradeMoney(), 0);
    EXPECT_NE(player.GetTradeSlot(15), nullptr);
    player.ClearTrade(false);
    EXPECT_EQ(player.GetTradeSlot(15), nullptr);
    EXPECT_EQ(CountedShortcut::alive, 0);
}

TEST_F(PlayerTradeTest, theEndOfATradeReleasesOnlyTradeReservationsOnBothSides)
{
    Player player;
    // Inventory reservations: trade (2), sell list (3), mail (5).
    const RHXi32 states[] = {2, 3, 5, 2, 0};
    for (RHXi32 i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(player.SetInventorySlot(i, Make(m_plain)));
        player.GetInventorySlot(i)->State = states[i];
    }
    ASSERT_TRUE(player.SetInventorySlot(119, Make(m_plain)));
    player.GetInventorySlot(119)->State = 2;
    ASSERT_TRUE(player.SetTradeSlot(0, Make(m_plain)));
    ASSERT_TRUE(player.SetTradeMoney(999999999));
    {
        auto* partner = new Player();
        ASSERT_TRUE(partner->SetTradeSlot(1, Make(m_plain)));
        player.SetInteractObject(partner);
        // Slot type 5 shows the partner's offer until the partner goes.
        EXPECT_EQ(player.GetShortcutBySlotType(5, 1, 0), partner->GetTradeSlot(1));
        partner->DeleteObject();
    }
    EXPECT_EQ(player.GetInteractObject(), nullptr) << "the partner was deleted mid-trade";
    EXPECT_EQ(player.GetShortcutBySlotType(5, 1, 0), nullptr);
    player.EndTradeBoth(dynamic_cast<Player*>(player.GetInteractObject()));
    const RHXi32 after[] = {0, 3, 5, 0, 0};
    for (RHXi32 i = 0; i < 5; ++i)
        EXPECT_EQ(player.GetInventorySlot(i)->State, after[i]) << i;
    EXPECT_EQ(player.GetInventorySlot(119)->State, 0);
    EXPECT_EQ(player.GetTradeSlot(0), nullptr);
    EXPECT_EQ(player.GetTradeMoney(), 0);

    // With a partner both sides end.
    Player partner;
    ASSERT_TRUE(partner.SetInventorySlot(9, Make(m_plain)));
    partner.GetInventorySlot(9)->State = 2;
    ASSERT_TRUE(partner.SetTradeSlot(2, Make(m_plain)));
    partner.m_tradeState = Player::kTradeLocked;
    player.SetInteractObject(&partner);
    player.EndTradeBoth(&partner);
    EXPECT_EQ(partner.GetInventorySlot(9)->State, 0);
    EXPECT_EQ(partner.GetTradeSlot(2), nullptr);
    EXPECT_EQ(partner.m_tradeState, 0);
    EXPECT_EQ(player.GetInteractObject(), nullptr);
    player.ReleaseReservedItems(5);
    EXPECT_EQ(player.GetInventorySlot(2)->State, 0);
    EXPECT_EQ(player.GetInventorySlot(1)->State, 3);
}
